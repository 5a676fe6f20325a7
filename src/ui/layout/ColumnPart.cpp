#include "ui/layout/ColumnPart.h"

namespace vantrel::ColumnParts {

QWidget* column(int spacing, const QString& name)
{
    auto* column = new QWidget;
    column->setObjectName(name);
    // It paints nothing of its own: growing or shrinking repaints only the parts that moved.
    column->setAttribute(Qt::WA_StaticContents);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return column;
}

QWidget* insertColumn(QBoxLayout* page, int index, int spacing, const QString& name)
{
    QWidget* column = ColumnParts::column(spacing, name);
    page->insertWidget(index, column);
    showInColumn(page, column); // at once, not when the layout's queued show comes round
    return column;
}

void showInColumn(QBoxLayout* column, QWidget* part)
{
    QWidget* owner = column->parentWidget();
    QLayout* outermost = owner ? owner->layout() : nullptr;
    if (owner) {
        // At its width, and below what the owner shows until the layout puts it in its place: shown
        // over another part, it would have that part repainted.
        const QRect inside = owner->contentsRect().marginsRemoved(column->contentsMargins());
        const int height = part->hasHeightForWidth() ? part->heightForWidth(inside.width()) : part->sizeHint().height();
        part->setGeometry(inside.left(), owner->height(), inside.width(), height);
    }
    if (outermost)
        outermost->setEnabled(false);
    part->show();
    if (outermost)
        outermost->setEnabled(true);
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
