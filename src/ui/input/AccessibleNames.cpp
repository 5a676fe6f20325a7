#include "ui/input/AccessibleNames.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>

namespace vantrel::AccessibleNames {
namespace {

constexpr const char* selectedProperty = "vantrelAccessibleSelected";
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

QAccessibleInterface* applicationInterface(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (widget->property(selectedProperty).isValid())
        return new SelectableItem(widget);
    if (widget->property(alertProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !combo->isEditable())
        return new NamedComboBox(combo);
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

void setAlert(QWidget& item)
{
    item.setProperty(alertProperty, true);
}

} // namespace vantrel::AccessibleNames
