#include "ui/input/AccessibleNames.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

#include <vector>

namespace vantrel::AccessibleNames {
namespace {

constexpr const char* selectedProperty = "vantrelAccessibleSelected";
constexpr const char* dialogProperty = "vantrelAccessibleDialog";

// An item that reports whether it is the selected one, and that a screen reader presses as a click
// would when it is a button.
class SelectableItem : public QAccessibleWidget {
public:
    explicit SelectableItem(QWidget* item)
        : QAccessibleWidget(item, qobject_cast<QAbstractButton*>(item) ? QAccessible::Button : QAccessible::Client)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State shown = QAccessibleWidget::state();
        shown.selectable = true;
        shown.selected = widget()->property(selectedProperty).toBool();
        return shown;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (button())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && button())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button() const { return qobject_cast<QAbstractButton*>(widget()); }
};

// A combo box named by its accessible name (the label it stands beside); its value is the shown choice.
class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value || (kind == QAccessible::Name && combo()->accessibleName().isEmpty()))
            return combo()->currentText();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            combo()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

// One tab of a tab bar: the current one is selected, and has the focus only while the bar has it.
class BarTab : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    BarTab(QTabBar* bar, int index) : bar_(bar), index_(index) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? bar_->tabText(index_).remove(QLatin1Char('&')) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        return isValid() ? bar_->tabRect(index_).translated(bar_->mapToGlobal(QPoint(0, 0))) : QRect();
    }
    QAccessible::State state() const override
    {
        QAccessible::State shown;
        if (!isValid())
            return shown;
        shown.selectable = true;
        shown.focusable = true;
        shown.selected = bar_->currentIndex() == index_;
        shown.focused = shown.selected && bar_->hasFocus();
        shown.invisible = !bar_->isVisible();
        shown.disabled = !bar_->isTabEnabled(index_);
        return shown;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && isValid())
            bar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> bar_;
    int index_;
};

// A tab bar whose tabs are BarTab.
class TabBarTabs : public QAccessibleWidget {
public:
    explicit TabBarTabs(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    ~TabBarTabs() override
    {
        for (const QAccessible::Id id : tabs_)
            QAccessible::deleteAccessibleInterface(id);
    }

    // Named, unless named otherwise, after the current tab.
    QString text(QAccessible::Text kind) const override
    {
        const QString own = QAccessibleWidget::text(kind);
        return kind == QAccessible::Name && own.isEmpty()
            ? bar()->tabText(bar()->currentIndex()).remove(QLatin1Char('&'))
            : own;
    }

    int childCount() const override { return bar()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        while (static_cast<int>(tabs_.size()) <= index)
            tabs_.push_back(
                QAccessible::registerAccessibleInterface(new BarTab(bar(), static_cast<int>(tabs_.size()))));
        return QAccessible::accessibleInterface(tabs_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (std::size_t i = 0; i < tabs_.size(); ++i)
            if (QAccessible::accessibleInterface(tabs_[i]) == child)
                return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const int index = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }

private:
    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }

    mutable std::vector<QAccessible::Id> tabs_;
};

// A widget whose focus proxy is what has the focus: a tab view (its tab bar), a scroll area's viewport
// (the scroll area).
class FocusedByProxy : public QAccessibleWidget {
public:
    explicit FocusedByProxy(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}

    QAccessible::State state() const override
    {
        QAccessible::State shown = QAccessibleWidget::state();
        shown.focused = false;
        return shown;
    }
};

QAccessibleInterface* applicationInterface(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (widget->property(selectedProperty).isValid())
        return new SelectableItem(widget);
    if (widget->isWindow() && widget->property(dialogProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !combo->isEditable())
        return new NamedComboBox(combo);
    if (auto* bar = qobject_cast<QTabBar*>(widget))
        return new TabBarTabs(bar);
    if (widget->focusProxy() &&
        (qobject_cast<QTabWidget*>(widget) || widget->metaObject() == &QWidget::staticMetaObject))
        return new FocusedByProxy(widget);
    return nullptr;
}

QString joinedParts(const QStringList& parts, const QString& separator)
{
    QStringList shown;
    for (const QString& part : parts)
        if (!part.isEmpty())
            shown << part;
    return shown.join(separator);
}

} // namespace

void install()
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(applicationInterface);
    installed = true;
}

void followToolTip(QAbstractButton& button, const QEvent& event)
{
    if (event.type() == QEvent::ToolTipChange && button.text().isEmpty())
        button.setAccessibleName(button.toolTip());
}

QString row(std::initializer_list<QString> parts)
{
    return joinedParts(QStringList(parts), QStringLiteral(" "));
}

QString row(const QStringList& identity, const QStringList& figures)
{
    return joinedParts({joinedParts(identity, QStringLiteral(" ")), joinedParts(figures, QStringLiteral(", "))},
                       QStringLiteral(", "));
}

void setDialog(QWidget& window)
{
    window.setProperty(dialogProperty, true);
}

void setSelected(QWidget& item, bool selected)
{
    const QVariant before = item.property(selectedProperty);
    if (before.isValid() && before.toBool() == selected)
        return;
    item.setProperty(selectedProperty, selected);
    if (!before.isValid()) {
        // An interface made before the item was selectable (naming it can make one) gives way to one that is.
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&item);
            made && !dynamic_cast<SelectableItem*>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        return;
    }
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(&item, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace vantrel::AccessibleNames
