/*
 * Chooses the accessibility interface that Qt gives each widget and tells a screen reader of
 * changes Qt would not report. install registers a factory, applicationInterface, which looks
 * first at the properties that setSelected, readAsText, setAlert and setDialog leave on a widget,
 * then at its type. Qt keeps an interface once made, so a mark set later takes effect only if the
 * old interface is dropped, as setSelected and readAsText do. A filter on the application
 * announces control pop-ups, and the remaining functions compose the texts used as names.
 */
#include "ui/input/AccessibleNames.h"

#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace vantrel::AccessibleNames {
namespace {

constexpr const char* selectedProperty = "vantrelAccessibleSelected";
constexpr const char* textProperty = "vantrelAccessibleText";
constexpr const char* dialogProperty = "vantrelAccessibleDialog";
constexpr const char* alertProperty = "vantrelAccessibleAlert";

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
        // Read from the property on each query, so setSelected only has to store the value and
        // send an event.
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
        // click() takes the same path as a mouse click, signals included, and does nothing on a
        // disabled button.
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
        // The value is the shown choice in every case; the name falls back to it only while no
        // accessible name is set.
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
        // A press opens the list as well, although actionNames adds only the menu action.
        if (action == showMenuAction() || action == pressAction())
            combo()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

// A widget read as one text: its name says all it shows.
class ReadText : public QAccessibleWidget {
public:
    explicit ReadText(QWidget* item) : QAccessibleWidget(item, QAccessible::StaticText) {}

    // The three child queries have to agree. Were the inner widgets still reachable, a screen
    // reader would read them in addition to the name that already covers them.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

// A text the application paints itself (a figure, a caption): read as the text it holds. Without a
// name of its own such a widget would be an empty filler.
class PaintedText : public ReadText {
public:
    using ReadText::ReadText;

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return ReadText::text(kind);
        if (const auto* fitted = qobject_cast<const FittedText*>(widget()))
            return fitted->text();
        // The cast relies on applicationInterface making a PaintedText for FittedText and
        // LineLimitedText alone; a further type there needs its own branch here.
        return static_cast<const LineLimitedText*>(widget())->text();
    }
};

// Whether the widget is a pop-up that a control opens (a combo box's list, a date field's calendar);
// menus tell their own opening.
bool isControlPopup(const QWidget& widget)
{
    // The parent is required because PopupWindow takes its name from it.
    return widget.windowType() == Qt::Popup && widget.parentWidget() && !qobject_cast<const QMenu*>(&widget);
}

// Such a pop-up, told as a window of its own named after the control that opened it, active while it
// shows: a screen reader then follows the focus into it.
class PopupWindow : public QAccessibleWidget {
public:
    explicit PopupWindow(QWidget* popup) : QAccessibleWidget(popup, QAccessible::Window) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(kind);
        QAccessibleInterface* opener = QAccessible::queryAccessibleInterface(widget()->parentWidget());
        return opener ? opener->text(QAccessible::Name) : QString();
    }

    QAccessible::State state() const override
    {
        QAccessible::State shown = QAccessibleWidget::state();
        // The same state that PopupTeller announces as changed, so a reader that asks after the
        // event gets the new value.
        shown.active = widget()->isVisible();
        return shown;
    }

    // Matches ApplicationWindows, which lists the pop-up among its children; going up and going
    // down the tree have to give the same relation.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
};

// The application as a screen reader sees it: its windows, and a control's pop-up while it is open
// (left out of Qt's own, an open list or calendar would be nowhere in the tree).
class ApplicationWindows : public QAccessibleObject {
public:
    ApplicationWindows() : QAccessibleObject(qApp) {}

    QAccessibleInterface* parent() const override { return nullptr; }
    int childCount() const override { return static_cast<int>(windows().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const std::vector<QObject*> shown = windows();
        return index >= 0 && index < childCount() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<QObject*> shown = windows();
        // A null child, or one without an object such as a BarTab, searches for a null pointer.
        // windows() leaves those out, so the answer is -1.
        const auto found = std::find(shown.begin(), shown.end(), child ? child->object() : nullptr);
        return found == shown.end() ? -1 : static_cast<int>(found - shown.begin());
    }

    QAccessibleInterface* focusChild() const override
    {
        // An open control pop-up comes before the active window. While a menu is open the active
        // window is still reported.
        QWidget* focused = QApplication::activePopupWidget();
        if (!focused || !isControlPopup(*focused))
            focused = QApplication::activeWindow();
        return focused ? QAccessible::queryAccessibleInterface(focused) : nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? QGuiApplication::applicationDisplayName() : QString();
    }

    QAccessible::Role role() const override { return QAccessible::Application; }
    QAccessible::State state() const override { return {}; }

private:
    static std::vector<QObject*> windows()
    {
        std::vector<QObject*> found;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            // A window without an accessible root, or whose root has no object, is skipped, so the
            // entries of the list are never null.
            QAccessibleInterface* root = window->type() == Qt::Desktop ? nullptr : window->accessibleRoot();
            QObject* shown = root ? root->object() : nullptr;
            if (!shown)
                continue;
            const bool popup = window->type() == Qt::Popup;
            // Ordinary windows are listed even while hidden. A pop-up has to be a control's and
            // visible: an open combo box list is included, a closed one or a menu is not.
            if (!popup ||
                (shown->isWidgetType() && isControlPopup(*static_cast<QWidget*>(shown)) && window->isVisible()))
                found.push_back(shown);
        }
        return found;
    }
};

// The item with the keyboard's place in the pop-up's list or calendar, if it has one.
QAccessibleInterface* currentItem(QWidget& popup)
{
    auto* view = qobject_cast<QAbstractItemView*>(popup.focusWidget());
    // A pop-up without an item view in focus, or with no current item yet, has nothing to
    // announce.
    if (!view || !view->currentIndex().isValid())
        return nullptr;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* table = face ? face->tableInterface() : nullptr;
    return table ? table->cellAt(view->currentIndex().row(), view->currentIndex().column()) : nullptr;
}

// Tells a screen reader of a control's pop-up as it opens and closes, and of the item it opens on: Qt
// tells the later moves in it.
class PopupTeller : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sits on the application and sees the events of all its objects, so the event
        // type is tested before the widget is looked at. It returns false in every case, which
        // lets the event go on to its receiver.
        const bool opens = event->type() == QEvent::Show;
        if ((opens || event->type() == QEvent::Hide) && watched->isWidgetType() &&
            isControlPopup(*static_cast<QWidget*>(watched)))
            tell(*static_cast<QWidget*>(watched), opens);
        return false;
    }

private:
    static void tell(QWidget& popup, bool opens)
    {
        QAccessible::State changed;
        // A state change event marks which states changed, not their new values. Opening and
        // closing therefore send the same event, and the reader gets the value from
        // PopupWindow::state.
        changed.active = true;
        QAccessibleStateChangeEvent activation(&popup, changed);
        QAccessible::updateAccessibility(&activation);
        if (!opens)
            return;
        // The focus goes into the pop-up once it shows.
        QMetaObject::invokeMethod(
            &popup,
            [&popup] {
                // The queued call has the pop-up as its context, so Qt drops it if the pop-up is
                // destroyed first and the captured reference cannot dangle. A pop-up that was
                // closed again in the meantime is caught by isVisible.
                if (QAccessibleInterface* item = currentItem(popup); item && popup.isVisible()) {
                    QAccessibleEvent focus(item, QAccessible::Focus);
                    QAccessible::updateAccessibility(&focus);
                }
            },
            Qt::QueuedConnection);
    }
};

// One tab of a tab bar: the current one is selected, and has the focus only while the bar has it.
class BarTab : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    BarTab(QTabBar* bar, int index) : bar_(bar), index_(index) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast to the action interface has to come before the conversion to void*, because the
        // second base class lies at another address than the object itself.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    // The guarded pointer turns null when the bar is destroyed, and the index can outlast its tab.
    // The methods that read a tab test this first.
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    // A tab is no QObject, so Qt cannot find its interface by object; TabBarTabs keeps it by id
    // instead.
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QString text(QAccessible::Text kind) const override
    {
        // Removes the mnemonic mark, so that "&General" is read as "General".
        return kind == QAccessible::Name && isValid() ? bar_->tabText(index_).remove(QLatin1Char('&')) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        // tabRect is relative to the bar while a screen reader works in screen coordinates: a tab
        // at x = 80 in a bar at 300 is reported at 380.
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
        // The tabs were registered by hand and belong to no object whose end would remove them, so
        // they are released here.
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
        // Fills the list without gaps, so that entry i always stands for tab i: asking for tab 2
        // first makes 0, 1 and 2. Entries stay when tabs are removed, and BarTab::isValid then
        // tells that the index has no tab.
        while (static_cast<int>(tabs_.size()) <= index)
            tabs_.push_back(
                QAccessible::registerAccessibleInterface(new BarTab(bar(), static_cast<int>(tabs_.size()))));
        return QAccessible::accessibleInterface(tabs_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Knows the tabs that child has already handed out; for others the answer is -1.
        for (std::size_t i = 0; i < tabs_.size(); ++i)
            if (QAccessible::accessibleInterface(tabs_[i]) == child)
                return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // tabAt expects a point in the bar's own coordinates and returns -1 where there is no tab.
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
        // QWidget::hasFocus follows the focus proxy, so without this line the widget and its proxy
        // would both claim the focus.
        shown.focused = false;
        return shown;
    }
};

// The order of the tests decides: marks for selection, text and alert win over what the type alone
// would give. The class name Qt passes is ignored, and a null result leaves the object to Qt's
// other factories.
QAccessibleInterface* applicationInterface(const QString&, QObject* object)
{
    if (object && object == qApp)
        return new ApplicationWindows;
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // Tests that the property exists, not that it is true: an item marked false is still
    // selectable, only not selected.
    if (widget->property(selectedProperty).isValid())
        return new SelectableItem(widget);
    if (widget->property(textProperty).isValid())
        return new ReadText(widget);
    if (widget->property(alertProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    if (widget->isWindow() && isControlPopup(*widget))
        return new PopupWindow(widget);
    if (widget->isWindow() && widget->property(dialogProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    if (qobject_cast<FittedText*>(widget) || qobject_cast<LineLimitedText*>(widget))
        return new PaintedText(widget);
    // An editable combo box falls through and keeps Qt's own interface.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !combo->isEditable())
        return new NamedComboBox(combo);
    if (auto* bar = qobject_cast<QTabBar*>(widget))
        return new TabBarTabs(bar);
    // The metaobject comparison admits plain widgets, such as a scroll area's viewport, and shuts
    // out subclasses that declare Q_OBJECT.
    if (widget->focusProxy() &&
        (qobject_cast<QTabWidget*>(widget) || widget->metaObject() == &QWidget::staticMetaObject))
        return new FocusedByProxy(widget);
    return nullptr;
}

QString joinedParts(const QStringList& parts, const QString& separator)
{
    // Empty parts are dropped before joining, so that "a", "" and "b" give "a b" with a single
    // separator.
    QStringList shown;
    for (const QString& part : parts)
        if (!part.isEmpty())
            shown << part;
    return shown.join(separator);
}

// An interface made before the item was marked (naming it can make one) gives way to the one it now has.
void forgetEarlierInterface(QWidget& item)
{
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&item);
    // Interfaces of the two marked kinds are kept, PaintedText among them as a ReadText. Any other
    // is deleted, and the next query goes through the factory again.
    if (made && !dynamic_cast<SelectableItem*>(made) && !dynamic_cast<ReadText*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void install()
{
    static bool installed = false;
    // Needs the QApplication to exist, which also owns the filter. A second filter would announce
    // each pop-up twice, so later calls do nothing.
    if (!installed) {
        QAccessible::installFactory(applicationInterface);
        qApp->installEventFilter(new PopupTeller(qApp));
    }
    installed = true;
}

void followToolTip(QAbstractButton& button, const QEvent& event)
{
    // Qt sends this event after the tooltip has changed, so toolTip() is already the new one. A
    // button with a text is left alone.
    if (event.type() == QEvent::ToolTipChange && button.text().isEmpty())
        button.setAccessibleName(button.toolTip());
}

QString figure(const QString& title, const QString& value)
{
    // A missing value gives an empty string even with a title, so that row leaves the whole figure
    // out. "Load" and "42" give "Load 42".
    if (value.isEmpty() || title.isEmpty())
        return value;
    return title + QLatin1Char(' ') + value;
}

QStringList figures(const QStringList& titles, const QStringList& values)
{
    QStringList result;
    // The values set the length: value() yields an empty title past the end of a shorter list, and
    // that figure is then the bare value.
    for (qsizetype i = 0; i < values.size(); ++i)
        result << figure(titles.value(i), values[i]);
    return result;
}

QString row(std::initializer_list<QString> parts)
{
    return joinedParts(QStringList(parts), QStringLiteral(" "));
}

QString row(const QStringList& identity, const QStringList& figures)
{
    // "Disk" and "A" with the figures "Used 40", "" and "Free 60" give "Disk A, Used 40, Free 60".
    // If either group is empty, no comma is left over.
    return joinedParts({joinedParts(identity, QStringLiteral(" ")), joinedParts(figures, QStringLiteral(", "))},
                       QStringLiteral(", "));
}

void readAsText(QWidget& item)
{
    if (item.property(textProperty).isValid())
        return;
    // The mark comes first, because the query in forgetEarlierInterface may itself make the
    // interface, and the factory has to see the property by then.
    item.setProperty(textProperty, true);
    forgetEarlierInterface(item);
}

void setDialog(QWidget& window)
{
    // Read only when the interface is made, and no earlier one is dropped here, so this has to be
    // called before anything queries the window. The factory heeds it for top-level windows alone.
    window.setProperty(dialogProperty, true);
}

void setSelected(QWidget& item, bool selected)
{
    const QVariant before = item.property(selectedProperty);
    // An unchanged value sends no event, so callers may set the state on each refresh.
    if (before.isValid() && before.toBool() == selected)
        return;
    item.setProperty(selectedProperty, selected);
    // The first mark changes the kind of interface, not just a state, so the old one is dropped
    // and no change is announced.
    if (!before.isValid()) {
        forgetEarlierInterface(item);
        return;
    }
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(&item, changed);
    QAccessible::updateAccessibility(&event);
}

void setAlert(QWidget& item)
{
    // As with setDialog, the mark has to be in place before the item's interface is first asked
    // for.
    item.setProperty(alertProperty, true);
}

} // namespace vantrel::AccessibleNames
