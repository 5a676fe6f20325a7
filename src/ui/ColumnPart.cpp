#include "ui/ColumnPart.h"

namespace vantrel::ColumnParts {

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
