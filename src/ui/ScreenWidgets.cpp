/*
 * Builds the page of a module screen and the pieces placed on it. scrollingPage() installs itself
 * in the screen it is given and returns the innermost layout, to which the caller adds its rows.
 * The other builders return widgets without a parent, which the caller must place in a layout or
 * own.
 */
#include "ui/ScreenWidgets.h"

#include "ui/FittedText.h"
#include "ui/SectionCard.h"
#include "ui/ThemedLabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vantrel::ScreenWidgets {

// The screen holds the scroll area, which holds a canvas as wide as the viewport, which holds the
// page column. With `maximumWidth` 900 in a viewport of 1200, the column has 150 free on either
// side and its children get 852 between the paddings.
QVBoxLayout* scrollingPage(QWidget* screen, int maximumWidth, int spacing)
{
    auto* scroll = new QScrollArea(screen);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A bar that is always there keeps the column's width steady when the page grows past the
    // viewport.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The page shows the screen's own background, painted in the theme's colour.
    scroll->viewport()->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto* canvas = new QWidget;
    canvas->setAutoFillBackground(false);
    auto* centring = new QHBoxLayout(canvas);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* pageWidget = new QWidget;
    pageWidget->setMaximumWidth(maximumWidth);
    centring->addWidget(pageWidget);
    scroll->setWidget(canvas);

    auto* page = new QVBoxLayout(pageWidget);
    page->setContentsMargins(24, 24, 24, 24);
    page->setSpacing(spacing);
    return page;
}

QWidget* hstack(std::initializer_list<QWidget*> children, int spacing, Qt::Alignment alignment, bool filler)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // Adding a child to the layout makes it a child of the row, so it is deleted along with the
    // row.
    for (QWidget* child : children)
        layout->addWidget(child, filler ? 0 : 1, alignment);
    if (filler)
        layout->addStretch(1);
    return row;
}

QWidget* pair(QWidget* left, QWidget* right)
{
    // Top alignment leaves the width to be filled, so in 1014 each side gets 500, and the shorter
    // one is not stretched to the height of the taller.
    return hstack({left, right}, rowSpacing, Qt::AlignTop, false);
}

ThemedLabel* label(const QString& text, TextStyle style, Tint color, QFont::Weight weight, Digits digits)
{
    auto* result = new ThemedLabel(text, style, color);
    // Set after construction, so this weight and digit style replace the font the label was built
    // with.
    result->setFont(TextStyles::font(style, weight, digits));
    return result;
}

ThemedLabel* label(const QString& text, TextStyle style, Tint color)
{
    return new ThemedLabel(text, style, color);
}

FittedText* line(const QString& text, TextStyle style, Tint color, std::optional<int> width, Qt::Alignment alignment,
                 Digits digits)
{
    auto* result = new FittedText(color);
    result->setFont(TextStyles::font(style, digits));
    result->setDigits(digits);
    result->setMinimumScale(1.0);
    // Vertical centring is added here, so callers pass a horizontal alignment only.
    result->setAlignment(alignment | Qt::AlignVCenter);
    result->setText(text);
    if (width)
        result->setFixedWidth(*width);
    return result;
}

SectionCard* card(const QString& title, QWidget* content)
{
    auto* result = new SectionCard(title);
    result->body()->addWidget(content);
    return result;
}

} // namespace vantrel::ScreenWidgets
