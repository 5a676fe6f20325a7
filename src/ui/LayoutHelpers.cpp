/*
 * Builds a row of widgets or a single line of text. The result has no parent, so the caller must
 * place it in a layout or own it.
 */
#include "ui/LayoutHelpers.h"

#include "ui/FittedText.h"

#include <QHBoxLayout>

namespace vantrel {

QWidget* hstack(std::initializer_list<QWidget*> children, int spacing, Qt::Alignment alignment, bool filler)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // Without `filler`, equal stretches divide the room: three children 10 apart in 320 get cells
    // of 100 each, minimum widths permitting.
    for (QWidget* child : children)
        layout->addWidget(child, filler ? 0 : 1, alignment);
    if (filler)
        layout->addStretch(1);
    return row;
}

FittedText* fittedLine(const QString& text, TextStyle style, Tint color, std::optional<int> width,
                       Qt::Alignment alignment, Digits digits)
{
    auto* result = new FittedText(color);
    result->setFont(TextStyles::font(style, digits));
    result->setDigits(digits);
    result->setMinimumScale(1.0);
    result->setAlignment(alignment | Qt::AlignVCenter);
    result->setText(text);
    if (width)
        result->setFixedWidth(*width);
    return result;
}

} // namespace vantrel
