#include "ui/ColumnPart.h"

namespace vantrel::ColumnParts {

QWidget* insertColumn(QBoxLayout* page, int index, int spacing, const QString& name)
{
    auto* column = new QWidget;
    column->setObjectName(name);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    page->insertWidget(index, column);
    column->show(); // at once, not when the layout's queued show comes round
    return column;
}

void retire(QBoxLayout* column, QWidget* part)
{
    part->hide();
    column->removeWidget(part);
    // It stays a hidden child of the column's widget until it goes (moving it to another parent
    // upsets the accessibility tree), behind the card that replaced it, so that a look for a card
    // by its name meets the card on show first.
    part->raise();
    part->deleteLater();
}

} // namespace vantrel::ColumnParts
