/*
 * Derives the names screen readers speak: a textless button takes its tooltip at each tooltip
 * change, and a row joins its non-empty parts, so "A", "" and "B" give "A B".
 */
#include "ui/AccessibleNames.h"

#include <QAbstractButton>
#include <QEvent>
#include <QStringList>

namespace vantrel::AccessibleNames {

void followToolTip(QAbstractButton& button, const QEvent& event)
{
    if (event.type() == QEvent::ToolTipChange && button.text().isEmpty())
        button.setAccessibleName(button.toolTip());
}

QString row(std::initializer_list<QString> parts)
{
    QStringList shown;
    for (const QString& part : parts)
        if (!part.isEmpty())
            shown << part;
    return shown.join(QLatin1Char(' '));
}

} // namespace vantrel::AccessibleNames
