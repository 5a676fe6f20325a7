#include "ui/input/StockMenu.h"

#include "models/AppViewModel.h"
#include "models/L10nStrings.h"
#include "ui/UiText.h"
#include "ui/input/TextClipboard.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include <map>

namespace vantrel {

// Every widget offered as showing a stock, with its stock (or how to find the one at a point), and the
// one event filter they share: it hands what the user does to them to the menu of their screen.
class StockWidgets : public QObject {
public:
    using StockAt = std::function<std::optional<StockIdentity>(QPoint)>;

    static StockWidgets& shared()
    {
        static auto* widgets = new StockWidgets(QCoreApplication::instance());
        return *widgets;
    }

    void offer(QWidget* widget, StockAt stockAt)
    {
        if (!stocks_.contains(widget)) {
            widget->installEventFilter(this);
            connect(widget, &QObject::destroyed, this, [this, widget] { stocks_.erase(widget); });
        }
        stocks_[widget] = std::move(stockAt);
    }

    // The stock the widget, or the nearest offered widget around it, shows at its centre.
    std::optional<StockIdentity> stockAround(const QWidget* widget) const
    {
        for (const QWidget* level = widget; level; level = level->parentWidget())
            if (const auto found = stocks_.find(level); found != stocks_.end())
                return found->second(level->rect().center());
        return std::nullopt;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = static_cast<QWidget*>(watched);
        const auto found = stocks_.find(widget);
        if (found == stocks_.end())
            return false;
        switch (event->type()) {
        case QEvent::ContextMenu: {
            const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            const auto stock = found->second(menuEvent->pos());
            StockMenu* menu = StockMenu::of(widget);
            if (!stock || !menu)
                return false;
            menu->choose(*stock);
            menu->showMenu(*stock, menuEvent->globalPos());
            return true;
        }
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            pressed_ = press->button() == Qt::LeftButton ? found->second(press->position().toPoint()) : std::nullopt;
            if (pressed_)
                if (StockMenu* menu = StockMenu::of(widget))
                    menu->choose(*pressed_);
            return false;
        }
        case QEvent::MouseButtonRelease: {
            const auto* release = static_cast<QMouseEvent*>(event);
            const auto stock = found->second(release->position().toPoint());
            if (release->button() == Qt::LeftButton && stock && stock == pressed_)
                if (StockMenu* menu = StockMenu::of(widget))
                    menu->open(*stock);
            pressed_.reset();
            return false;
        }
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    std::map<const QWidget*, StockAt> stocks_;
    std::optional<StockIdentity> pressed_;
};

StockIdentity stockIdentity(const std::string& code, const std::string& name)
{
    return {uiText(code), uiText(name)};
}

StockIdentity namedIdentity(const QString& name)
{
    return {QString(), name};
}

StockMenu::StockMenu(QWidget* screen, const AppViewModel& viewModel)
    : QObject(screen), viewModel_(viewModel), clipboard_(&TextClipboard::system())
{
    // The window's: a click on a row leaves the keyboard focus where it was. A field or a selectable
    // text with the focus takes Ctrl+C for itself before the shortcut sees it.
    auto* copy = new QShortcut(QKeySequence::Copy, screen);
    copy->setContext(Qt::WindowShortcut);
    connect(copy, &QShortcut::activated, this, &StockMenu::copyCurrent);
    // Every press and release of the application, seen before the widgets that take them.
    qApp->installEventFilter(this);
}

bool StockMenu::eventFilter(QObject* watched, QEvent* event)
{
    // A press goes on to each parent of the widget pressed until one takes it: it counts once.
    if (event->type() == QEvent::MouseButtonPress && !pressing_) {
        pressing_ = true;
        pressedStock_ = false;
    } else if (event->type() == QEvent::MouseButtonRelease && pressing_) {
        pressing_ = false;
        if (!pressedStock_)
            current_.reset(); // a click beside every stock (on a text to select, say) leaves none to copy
    }
    return QObject::eventFilter(watched, event);
}

void StockMenu::offer(QWidget* widget, StockIdentity stock)
{
    StockWidgets::shared().offer(
        widget, [stock = std::move(stock)](QPoint) { return std::optional(stock); });
}

void StockMenu::offer(QWidget* widget, std::function<std::optional<StockIdentity>(QPoint)> stockAt)
{
    StockWidgets::shared().offer(widget, std::move(stockAt));
}

StockMenu* StockMenu::of(const QWidget* widget)
{
    for (const QWidget* level = widget; level; level = level->parentWidget())
        if (auto* menu = level->findChild<StockMenu*>(QString(), Qt::FindDirectChildrenOnly))
            return menu;
    return nullptr;
}

void StockMenu::showMenu(const StockIdentity& stock, QPoint globalPosition)
{
    if (menu_)
        menu_->close();
    const L10nStrings& texts = viewModel_.interfaceTexts();
    auto* menu = new QMenu(static_cast<QWidget*>(parent()));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!stock.code.isEmpty())
        connect(menu->addAction(uiText(texts.copyCode)), &QAction::triggered, this,
                [this, code = stock.code] { clipboard_->setText(code); });
    QAction* name = menu->addAction(uiText(texts.copyName));
    name->setEnabled(!stock.name.isEmpty());
    connect(name, &QAction::triggered, this, [this, text = stock.name] { clipboard_->setText(text); });
    menu_ = menu;
    connect(menu, &QObject::destroyed, this, [this, menu] {
        if (menu_ == menu)
            menu_ = nullptr;
    });
    menu->popup(globalPosition);
}

void StockMenu::open(const StockIdentity& stock) const
{
    if (open_ && !stock.code.isEmpty())
        open_(stock);
}

void StockMenu::copyCurrent()
{
    const auto focused = StockWidgets::shared().stockAround(QApplication::focusWidget());
    if (const auto stock = focused ? focused : current_)
        clipboard_->setText(stock->code.isEmpty() ? stock->name : stock->code);
}

} // namespace vantrel
