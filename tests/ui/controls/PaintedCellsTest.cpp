/*
 * Holds PaintedCells, a single widget that draws many cells itself, against real widgets doing the
 * same job. A CellCase makes either form of a cell from the same arguments, and the builders put
 * one form or the other into equal layouts. The tests then compare size hints and rendered pixels,
 * and for the single row also cell rectangles, shortened texts and hover texts. Both sides have to
 * be resized and laid out alike before they are compared.
 */
#include "ui/controls/PaintedCells.h"

#include "support-qt/QtTestHelpers.h"
#include "ui/controls/Chip.h"
#include "ui/page/ScreenWidgets.h"
#include "ui/style/Glyphs.h"
#include "ui/text/FittedText.h"

#include <QHBoxLayout>
#include <QImage>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace vantrel {
namespace {

// One cell of a row, as a widget and as a painted cell.
struct CellCase {
    // Functions rather than finished cells, because the same cases are built again for each
    // alignment and in both forms. Nothing is made until one is called.
    std::function<QWidget*()> widget;
    std::function<PaintedCells::Cell*(PaintedCells&)> painted;
};

// Carries a CellFit over to the setters of FittedText. A field added to CellFit has to be applied
// here as well, or the widget row no longer matches the painted one.
FittedText* fitted(const QString& text, const QFont& font, Tint color, CellFit fit)
{
    auto* widget = new FittedText(color);
    widget->setFont(font);
    widget->setDigits(fit.digits);
    widget->setAlignment(fit.alignment | Qt::AlignVCenter);
    widget->setCuttable(fit.cuttable);
    widget->setText(text);
    // An unset width leaves the text free, so that the layout decides how much room it gets.
    if (fit.width)
        widget->setFixedWidth(*fit.width);
    return widget;
}

CellCase textCase(const QString& text, const QFont& font, Tint color, CellFit fit = {})
{
    // The arguments are captured by value because the functions run after this call has returned.
    return {[=] { return fitted(text, font, color, fit); },
            [=](PaintedCells& cells) { return cells.text(text, font, color, fit); }};
}

CellCase chipCase(const QString& text, Tint fill, Tint foreground)
{
    return {[=] {
                auto* chip = new Chip(text, fill, foreground);
                // Keeps the label whole in a narrow row, to match the painted chip.
                chip->label()->setCuttable(false);
                return chip;
            },
            [=](PaintedCells& cells) { return cells.chip(text, fill, foreground); }};
}

CellCase glyphCase(const QString& name, Tint color)
{
    return {[=] { return new GlyphView(name, color, 9); },
            [=](PaintedCells& cells) { return cells.glyph(name, color, 9); }};
}

// A row of the cells, 8 apart with a stretch after them, each placed with `alignment`; the painted
// row gets `cells` if given.
QWidget* row(const std::vector<CellCase>& cases, Qt::Alignment alignment, PaintedCells* cells)
{
    // With `cells`, the result is that same object and still belongs to the caller; without it,
    // the caller receives a new widget and has to delete it.
    QWidget* owner = cells ? cells : new QWidget;
    auto* layout = ScreenWidgets::rowLayout(owner, 8);
    for (const CellCase& cell : cases) {
        if (cells) {
            PaintedCells::Cell* item = cell.painted(*cells);
            // QLayout::addItem takes no alignment, so it is set on the item; addWidget below takes
            // it as an argument.
            item->setAlignment(alignment);
            layout->addItem(item);
        } else {
            layout->addWidget(cell.widget(), 0, alignment);
        }
    }
    layout->addStretch(1);
    return owner;
}

QImage rendered(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    // Only the children are drawn, not the widget's own background, so the image needs a defined
    // colour of its own. Otherwise the comparison would read uninitialised pixels wherever nothing
    // is painted.
    image.fill(Qt::darkBlue);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A painted row takes the size its widgets would ask for and draws the same pixels at every width: roomy,
// where its free texts are cut (and say so on hover), and below its least width.
TEST(PaintedCells, LaysOutAndDrawsAsTheWidgetsItStandsFor)
{
    const QFont callout = TextStyles::font(TextStyle::callout, QFont::Medium);
    const QFont caption = TextStyles::font(TextStyle::caption);
    const QFont figures = TextStyles::font(TextStyle::caption, Digits::tabular);
    // The mix covers a fixed width that may be cut, a chip, texts that must stay whole, a glyph, a
    // free text and an empty one. The empty text still counts as a cell, so these seven cases give
    // six entries in shownCells, the glyph being left out.
    const std::vector<CellCase> cases{
        textCase(QStringLiteral("贵州茅台股份"), callout, ThemeColor::text, {.width = 60}),
        chipCase(QStringLiteral("12"), Tint(ThemeColor::up, 0.15), ThemeColor::up),
        textCase(QStringLiteral("09:25:00"), figures, ThemeColor::muted,
                 {std::nullopt, false, Qt::AlignLeft, Digits::tabular}),
        textCase(QStringLiteral("2.1亿"), figures, ThemeColor::muted,
                 {.width = 60, .cuttable = false, .alignment = Qt::AlignRight, .digits = Digits::tabular}),
        glyphCase(QStringLiteral("arrow.up.circle.fill"), ThemeColor::up),
        textCase(QStringLiteral("AI+算力 机器人 低空经济 固态电池"), caption, ThemeColor::muted),
        textCase({}, caption, ThemeColor::muted),
    };
    for (const Qt::Alignment alignment : {Qt::AlignTop, Qt::AlignVCenter}) {
        std::unique_ptr<QWidget> widgets(row(cases, alignment, nullptr));
        auto painted = std::make_unique<PaintedCells>();
        row(cases, alignment, painted.get());
        widgets->show();
        painted->show();
        EXPECT_EQ(painted->sizeHint(), widgets->sizeHint());
        EXPECT_EQ(painted->minimumSizeHint(), widgets->minimumSizeHint());
        for (const int width : {640, 360, 300, 200, 120}) {
            SCOPED_TRACE(width);
            for (QWidget* shown : {widgets.get(), static_cast<QWidget*>(painted.get())}) {
                shown->resize(width, 30);
                // Lays the row out now, so that geometry and pixels are not read while a layout
                // request is still pending.
                shown->layout()->activate();
            }
            // Direct children only: the label inside a chip would otherwise be counted as a cell
            // of its own.
            const auto children = widgets->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            const auto shownCells = painted->shownCells();
            ASSERT_EQ(shownCells.size(), children.size() - 1) << "all but the glyph";
            // Index into shownCells. It moves on only for children that are not glyphs, which
            // keeps the two lists in step.
            std::size_t text = 0;
            for (QWidget* child : children) {
                if (qobject_cast<GlyphView*>(child))
                    continue;
                EXPECT_EQ(shownCells[text].rect, child->geometry()) << shownCells[text].text.toStdString();
                auto* fitted = qobject_cast<FittedText*>(child);
                // A child that is neither a glyph nor a FittedText is taken for a Chip without a
                // check, so a new kind of cell needs its own branch before this line.
                const FittedText* label = fitted ? fitted : static_cast<Chip*>(child)->label();
                EXPECT_EQ(shownCells[text].shown, label->shownText(label->width()));
                // Only a shortened text has to show itself whole on hover, and a cell squeezed to
                // no width offers no point to hover over.
                if (shownCells[text].shown != shownCells[text].text && shownCells[text].rect.width() > 0)
                    EXPECT_EQ(testing::hoverText(*painted, shownCells[text].rect.center()), shownCells[text].text);
                ++text;
            }
            EXPECT_EQ(rendered(*painted), rendered(*widgets));
        }
    }
}

// The layouts a screen nests them in (a column of rows) place and draw them as they would the widgets.
TEST(PaintedCells, NestedLayoutsPlaceThemAsWidgets)
{
    const QFont caption = TextStyles::font(TextStyle::caption);
    const QStringList names{QStringLiteral("中际旭创"), QStringLiteral("工业富联科技"), QStringLiteral("N")};
    // Builds one tree for either form: two columns of three entries, each entry a row of its own.
    // Sharing the code rules out differences in margins and spacing between the two sides.
    const auto build = [&](PaintedCells* cells) {
        QWidget* owner = cells ? cells : new QWidget;
        auto* columns = new QHBoxLayout(owner);
        columns->setContentsMargins(0, 6, 0, 0);
        columns->setSpacing(8);
        for (int c = 0; c < 2; ++c) {
            auto* column = new QVBoxLayout;
            column->setSpacing(3);
            for (const QString& name : names) {
                auto* entry = new QHBoxLayout;
                entry->setSpacing(3);
                const std::vector<CellCase> cases{textCase(name, caption, ThemeColor::text),
                                                  glyphCase(QStringLiteral("xmark.circle"), ThemeColor::down)};
                // Entries in the left column hold a text and a glyph, those in the right one the
                // text alone.
                for (std::size_t i = 0; i < (c == 0 ? 2U : 1U); ++i) {
                    if (cells) {
                        PaintedCells::Cell* item = cases[i].painted(*cells);
                        item->setAlignment(Qt::AlignVCenter);
                        entry->addItem(item);
                    } else {
                        entry->addWidget(cases[i].widget(), 0, Qt::AlignVCenter);
                    }
                }
                entry->addStretch(1);
                // The entry was made without a parent; adding it hands it to the column, as the
                // column is later handed to the outer layout.
                column->addLayout(entry);
            }
            column->addStretch(1);
            columns->addLayout(column, 1);
        }
        return owner;
    };
    std::unique_ptr<QWidget> widgets(build(nullptr));
    auto painted = std::make_unique<PaintedCells>();
    build(painted.get());
    EXPECT_EQ(painted->sizeHint(), widgets->sizeHint());
    EXPECT_EQ(painted->minimumSizeHint(), widgets->minimumSizeHint());
    // Goes from roomy to cramped: at 60 wide, two equal columns with 8 between them would have (60
    // - 8) / 2 = 26 each.
    for (const QSize size : {QSize(400, 90), QSize(150, 70), QSize(60, 70)}) {
        for (QWidget* shown : {widgets.get(), static_cast<QWidget*>(painted.get())}) {
            shown->resize(size);
            shown->layout()->activate();
        }
        EXPECT_EQ(rendered(*painted), rendered(*widgets)) << size.width() << "×" << size.height();
    }
}

} // namespace
} // namespace vantrel
