/*
 * Checks how numbers become coloured text and how tiles, cards and chips show it. The formatting
 * tests call static present functions and need no widget. The widget tests ask a text which font
 * and wording it would use at a given width, render cards to read single pixels, or send tooltip
 * events to a shown page. Colours held by a widget are compared as Tint values, while pixels are
 * compared with Theme::color under a scoped appearance, because the resolved colour depends on the
 * current one.
 */
#include "ui/controls/Chip.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/SectionCard.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/layout/HorizontalScroller.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ValueTexts.h"

#include "support-qt/QtTestHelpers.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel {
namespace {

// One row of the formatting tables. The flag is the second argument of present and means something
// different for each class: for ChangeText it says that the value is already in percent, for
// MoneyText it turns on the plus sign and the colours.
struct ValueCase {
    std::optional<double> value;
    bool flag;
    QString text;
    ThemeColor color;
};

TEST(ChangeText, SignDecimalsAndColour)
{
    // Without the flag 0.0123 is a ratio and becomes 1.23%, with it 1.5 stays 1.5%. Sign and
    // colour follow the value before rounding: -0.001 prints as "-0%" and keeps the down colour,
    // while an exact zero gets a plus sign and the neutral text colour.
    const ValueCase table[] = {
        {0.0123, false, "+1.23%", ThemeColor::up},    {1.5, true, "+1.5%", ThemeColor::up},
        {-2, true, "-2%", ThemeColor::down},          {0, true, "+0%", ThemeColor::text},
        {-0.001, true, "-0%", ThemeColor::down},      {std::nullopt, true, "—", ThemeColor::text},
        {std::nullopt, false, "—", ThemeColor::text},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_EQ(ChangeText::present(row.value, row.flag), (ValuePresentation{row.text, row.color}));
    }
    // NaN is a present value, so it does not take the neutral colour of a missing one. Just the
    // colour is pinned here, not the text.
    EXPECT_EQ(ChangeText::present(std::numeric_limits<double>::quiet_NaN(), true).color, Tint(ThemeColor::down));
}

TEST(MoneyText, UnitsSignAndColour)
{
    // The unit is chosen before rounding: 99999999 is still below 1e8, so it stays in 万 and rounds
    // up to 10000万 instead of becoming 1亿. Amounts in 万 are rounded to whole numbers, as -5.6789
    // to -6. With the flag off a negative amount keeps its minus sign but loses its colour.
    const ValueCase table[] = {
        {1.5e8, true, "+1.5亿", ThemeColor::up},
        {-56789, true, "-6万", ThemeColor::down},
        {0, true, "0", ThemeColor::text},
        {-56789, false, "-6万", ThemeColor::text},
        {99999999, false, "10000万", ThemeColor::text},
        {std::nullopt, true, "—", ThemeColor::text},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_EQ(MoneyText::present(row.value, row.flag), (ValuePresentation{row.text, row.color}));
    }
}

TEST(ValueText, MissingTextIsADashInTheDisabledColour)
{
    // The colour passed in applies to a present text alone; for a missing one the disabled colour
    // wins over it.
    EXPECT_EQ(ValueText::present(std::nullopt, ThemeColor::up), (ValuePresentation{"—", ThemeColor::disabled}));
    EXPECT_EQ(ValueText::present(QStringLiteral("12.3"), ThemeColor::up), (ValuePresentation{"12.3", ThemeColor::up}));
}

TEST(ValueTexts, TakeTheFontAroundThemWithTabularFiguresAndTruncate)
{
    // The font is set on the parent and not on the text, so the size and weight found below must
    // have been inherited. The text replaces just the family, with the tabular one first.
    QWidget parent;
    parent.setFont(TextStyles::font(TextStyle::title3, QFont::DemiBold));
    auto* change = new ChangeText(0.0123, false, &parent);
    EXPECT_EQ(change->fittedFont(500).pixelSize(), TextStyles::pixelSize(TextStyle::title3));
    EXPECT_EQ(change->fittedFont(500).weight(), QFont::DemiBold);
    EXPECT_EQ(change->fittedFont(500).families().first(), TextStyles::tabularFamily());
    EXPECT_EQ(change->shownText(500), QStringLiteral("+1.23%"));
    // 40 pixels are too few for the text, so it ends in an ellipsis (U+2026); the 500 used above
    // leave room to spare.
    EXPECT_TRUE(change->shownText(40).endsWith(QChar(0x2026)));
    EXPECT_EQ(change->minimumSizeHint().height(), change->sizeHint().height()) << "never squeezed vertically";

    // The flag changes along with the value: -0.5 is now a percentage and is not multiplied by
    // 100.
    change->setValue(-0.5, true);
    EXPECT_EQ(change->text(), QStringLiteral("-0.5%"));
    EXPECT_EQ(change->color(), Tint(ThemeColor::down));
}

TEST(KPITile, ShrinksItsFigureToSevenTenthsBeforeTruncating)
{
    KPITile tile(QStringLiteral("成交额"), QStringLiteral("12345.67亿"), ThemeColor::up,
                 QStringLiteral("较昨日 +3.2%"));
    FittedText* value = tile.valueText();
    const int full = TextStyles::pixelSize(TextStyle::title3);
    // The width the figure needs at full size. The widths tried below are fractions of it, so the
    // test does not depend on the metrics of the installed font.
    const int natural = value->sizeHint().width();
    EXPECT_EQ(value->fittedFont(natural).pixelSize(), full);
    EXPECT_EQ(value->shownText(natural), value->text());

    // Text width follows font size roughly in proportion, so 85% of the room calls for a size
    // between the floor of 70% and the full one, and no character has to go.
    const int shrunk = value->fittedFont(natural * 85 / 100).pixelSize();
    EXPECT_LT(shrunk, full);
    EXPECT_GE(shrunk, std::ceil(full * 0.7));
    EXPECT_EQ(value->shownText(natural * 85 / 100), value->text()) << "shrinking alone makes it fit";

    // A third of the width is less than even the smallest size needs, so the font stops at its
    // floor and the text is shortened. The floor is rounded up: a 15 pixel font would stop at 11,
    // not at 10.5.
    const int tiny = natural / 3;
    EXPECT_EQ(value->fittedFont(tiny).pixelSize(), static_cast<int>(std::ceil(full * 0.7)));
    EXPECT_TRUE(value->shownText(tiny).endsWith(QChar(0x2026)));
}

TEST(KPITile, ShowsItsLinesInTheirStylesAndUpdatesInPlace)
{
    KPITile tile(QStringLiteral("涨停家数"), QStringLiteral("86"), ThemeColor::up);
    EXPECT_TRUE(tile.captionText()->isHidden()) << "no caption: a two-line tile";
    EXPECT_EQ(tile.labelText()->color(), Tint(ThemeColor::muted));
    EXPECT_EQ(tile.labelText()->font().pixelSize(), TextStyles::pixelSize(TextStyle::caption));
    EXPECT_EQ(tile.valueText()->font().weight(), QFont::DemiBold);
    EXPECT_EQ(tile.valueText()->color(), Tint(ThemeColor::up));
    EXPECT_EQ(tile.fill(), Tint(ThemeColor::background));
    EXPECT_FALSE(tile.outline().has_value());
    // Measured before a caption is set; the growth checked later shows that a hidden caption takes
    // up no height.
    const int twoLines = tile.sizeHint().height();

    tile.setCaption(QStringLiteral("封板率 81%"));
    tile.setValue(QStringLiteral("91"));
    EXPECT_FALSE(tile.captionText()->isHidden());
    EXPECT_GT(tile.sizeHint().height(), twoLines);
    EXPECT_EQ(tile.valueText()->text(), QStringLiteral("91"));
    EXPECT_EQ(tile.layout()->contentsMargins(), QMargins(12, 12, 12, 12));
    EXPECT_EQ(tile.layout()->spacing(), 3);
}

// A figure longer than any real one (twenty digits) never widens its tile or the grid of tiles: it is
// shrunk, then shortened, and hovering it shows it whole. A figure that fits keeps no hover text.
TEST(KPITile, ALongFigureIsShortenedInItsTileAndShownWholeOnHover)
{
    const QString longFigure = QStringLiteral("12345678901234567890亿");
    std::vector<QWidget*> cells;
    // Four tiles fill the one row: 4 * 140 + 3 * 10 = 590 fits into 600. The three short figures
    // show whether the long one takes room from its neighbours.
    for (const QString& value : {longFigure, QStringLiteral("86"), QStringLiteral("1.2%"), QStringLiteral("3")})
        cells.push_back(new KPITile(QStringLiteral("总成交额"), value));
    QWidget page;
    auto* grid = new AdaptiveGrid(cells, 140, 10, 600);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(grid);
    page.resize(600, 400);
    page.show();
    QApplication::processEvents();

    // The page has no margins of its own, so its minimum width is that of the grid, which must not
    // exceed one column of 140 despite the long figure.
    EXPECT_LE(page.minimumSizeHint().width(), 140);
    auto* tile = static_cast<KPITile*>(cells[0]);
    FittedText* value = tile->valueText();
    EXPECT_LE(tile->minimumSizeHint().width(), tile->width());
    EXPECT_LE(value->width(), tile->width());
    EXPECT_TRUE(value->shownText(value->width()).endsWith(QChar(0x2026)))
        << value->shownText(value->width()).toStdString();
    // The font has reached its floor of seven tenths, so shortening came after shrinking and not
    // in its place.
    EXPECT_EQ(value->fittedFont(value->width()).pixelSize(),
              static_cast<int>(std::ceil(TextStyles::pixelSize(TextStyle::title3) * 0.7)));

    // The tooltip the hover shows, as plain text; none when the text leaves the hover unanswered.
    const auto hover = [](QWidget* widget) -> std::optional<QString> {
        // The event is sent directly, so the test needs neither a real pointer nor the hover
        // delay. Qt offers an unanswered tooltip event to the parent widgets in turn, so an
        // ignored one means that no widget around the text answered either.
        const QPoint middle = widget->rect().center();
        QHelpEvent event(QEvent::ToolTip, middle, widget->mapToGlobal(middle));
        QApplication::sendEvent(widget, &event);
        // Acceptance is checked before QToolTip::text() is read, because that may still hold the
        // text of an earlier hover.
        if (!event.isAccepted())
            return std::nullopt;
        return QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
    };
    EXPECT_EQ(hover(value), longFigure);
    // Runs after the long figure's tooltip has been shown, so a leftover text would be noticed if
    // it were taken for an answer.
    EXPECT_EQ(hover(static_cast<KPITile*>(cells[1])->valueText()), std::nullopt);
}

TEST(SectionCard, HeaderAndBodyWithTheCardsSpacing)
{
    SectionCard card(QStringLiteral("题材聚类"));
    card.body()->addWidget(new QLabel(QStringLiteral("body")));
    // The subtitle label exists even without a subtitle, but stays hidden until setSubtitle gives
    // it text.
    EXPECT_TRUE(card.subtitleText()->isHidden());
    EXPECT_EQ(card.titleText()->font().weight(), QFont::DemiBold);
    EXPECT_EQ(card.layout()->spacing(), 10);
    EXPECT_EQ(card.layout()->contentsMargins(), QMargins(16, 16, 16, 16));
    EXPECT_EQ(card.fill(), Tint(ThemeColor::surface));
    EXPECT_EQ(card.outline(), Tint(ThemeColor::border));

    card.setSubtitle(QStringLiteral("按题材内涨停家数"));
    EXPECT_FALSE(card.subtitleText()->isHidden());
    EXPECT_EQ(testing::textColor(*card.subtitleText()), Theme::color(ThemeColor::muted));
}

TEST(SectionCard, PaintsItsFillAndOutlineInTheCurrentAppearance)
{
    // Three points tell the parts of the card apart: half way down lies the fill, in the top row
    // the outline, and the corner pixel keeps alpha 0 because it is outside the rounding.
    for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
        testing::ScopedAppearance scoped(appearance);
        SectionCard card(QStringLiteral("卡片"), QStringLiteral("说明"));
        const QImage image = testing::render(card, 300);
        EXPECT_EQ(image.pixelColor(150, image.height() / 2).rgb(), Theme::color(ThemeColor::surface).rgb());
        EXPECT_EQ(image.pixelColor(150, 0).rgb(), Theme::color(ThemeColor::border).rgb());
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "rounded corner";
        EXPECT_EQ(testing::textColor(*card.titleText()), Theme::color(ThemeColor::text));
    }
}

TEST(SectionCard, ContentScrolledInsideItShowsTheCardsFill)
{
    for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
        testing::ScopedAppearance scoped(appearance);
        SectionCard card(QStringLiteral("卡片"));
        // The content holds nothing but a spacer and paints nothing itself, so the colour at its
        // centre, (100, 60) of 200 by 120, has to come from the card through the scroller. A
        // scroller that filled its own background would hide it.
        auto* content = new QWidget;
        (new QVBoxLayout(content))->addSpacerItem(new QSpacerItem(200, 120, QSizePolicy::Fixed, QSizePolicy::Fixed));
        card.body()->addWidget(new HorizontalScroller(content));
        const QImage image = testing::render(card, 300);
        const QPoint inside = content->mapTo(&card, QPoint(100, 60));
        EXPECT_EQ(image.pixelColor(inside).rgb(), Theme::color(ThemeColor::surface).rgb());
    }
}

TEST(Chip, PadsItsCaptionTextOnItsFill)
{
    testing::ScopedAppearance scoped(Appearance::dark);
    Chip chip(QStringLiteral("3连板"), Tint(ThemeColor::up, 0.15), ThemeColor::up);
    EXPECT_EQ(chip.layout()->contentsMargins(), QMargins(7, 3, 7, 3));
    EXPECT_EQ(chip.radius(), 5);
    EXPECT_EQ(chip.label()->font().pixelSize(), TextStyles::pixelSize(TextStyle::caption));
    // The fill comes first and the text colour second; both replace what the constructor was
    // given.
    chip.setColors(ThemeColor::accentSoft, ThemeColor::accentStrong);
    EXPECT_EQ(chip.fill(), Tint(ThemeColor::accentSoft));
    EXPECT_EQ(chip.label()->color(), Tint(ThemeColor::accentStrong));
}

TEST(PlainText, TextsFromTheApiAreNeverMarkup)
{
    // QLabel guesses the format by default and would read such a text as rich text, hence the
    // check for Qt::PlainText.
    const QString hostile = QStringLiteral("<b>贵州茅台</b><img src=x>");
    ThemedLabel label(hostile, TextStyle::caption, ThemeColor::text);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    KPITile tile(hostile, hostile);
    // At a width of 2000 the text fits on its single line, so the result must equal the input with
    // its tags still in it; text read as markup would have lost them.
    EXPECT_EQ(tile.labelText()->layoutLines(hostile, tile.labelText()->font(), 2000, 1), QStringList{hostile});
}

} // namespace
} // namespace vantrel
