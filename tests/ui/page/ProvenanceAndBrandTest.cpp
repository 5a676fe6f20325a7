/*
 * Covers a card that states where a page's data comes from, the selectable label its endpoint
 * lines use, and the drawn brand mark. The card takes its fixed wording at construction or on a
 * language switch and its facts through a separate call, and the tests check that neither disturbs
 * the other. Wrapping and copying are tested on a label set up by hand, with mouse and key events
 * sent straight to it. The mark is checked first as numbers, then by looking for its colours in a
 * rendered image.
 */
#include "app/BrandMark.h"
#include "ui/page/ProvenanceCard.h"

#include "support-qt/QtTestHelpers.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

const ProvenanceCard::Texts zh{QStringLiteral("数据说明"),
                               QStringLiteral("数据时间"),
                               QStringLiteral("模式"),
                               QStringLiteral("实时数据:同花顺金融数据 API(api.example.cn),全部计算在本机完成"),
                               QStringLiteral("来源端点"),
                               QStringLiteral("计算口径"),
                               QStringLiteral("非投资建议:本页只做数据观察与视觉穿透,不含组合评价或交易执行")};
const ProvenanceCard::Texts en{
    QStringLiteral("Data provenance"),
    QStringLiteral("Data as of"),
    QStringLiteral("Mode"),
    QStringLiteral("Live data from the Tonghuashun financial data API (api.example.cn), computed on this machine"),
    QStringLiteral("Source endpoints"),
    QStringLiteral("Methodology"),
    QStringLiteral("Not investment advice: this page is observation and visual drill-down only")};

TEST(ProvenanceCard, FourLabelledRowsAndTheNotice)
{
    ProvenanceCard card(zh);
    // The second endpoint carries markup on purpose: it must come out letter for letter, which the
    // plain text format ensures, and not as bold text.
    card.setFacts(QStringLiteral("2024-05-10 15:00"),
                  {QStringLiteral("/api/hot-list"), QStringLiteral("<b>/api/anomaly</b>")},
                  QStringLiteral("热度 = 排名倒数加权"));
    EXPECT_EQ(card.titleText()->text(), zh.dataProvenance);
    EXPECT_TRUE(card.subtitleText()->isHidden());
    const QString labels[] = {zh.dataTime, zh.dataMode, zh.sourceEndpoints, zh.methodology};
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(card.row(index).label->text(), labels[index]);
        EXPECT_EQ(testing::textColor(*card.row(index).label), Theme::color(ThemeColor::muted));
    }
    // A row's value has a general type because rows differ in what they hold. The unchecked cast
    // is for rows 0, 1 and 3, whose value is a single label; the endpoints in row 2 are read
    // through endpointTexts() instead.
    EXPECT_EQ(static_cast<ThemedLabel*>(card.row(0).value)->text(), QStringLiteral("2024-05-10 15:00"));
    EXPECT_EQ(static_cast<ThemedLabel*>(card.row(1).value)->text(), zh.dataModeReal);
    EXPECT_EQ(static_cast<ThemedLabel*>(card.row(3).value)->text(), QStringLiteral("热度 = 排名倒数加权"));

    const auto endpoints = card.endpointTexts();
    // Stops the test here if the count is wrong, since the lines below index into the list.
    ASSERT_EQ(endpoints.size(), 2u);
    EXPECT_EQ(endpoints[1]->text(), QStringLiteral("<b>/api/anomaly</b>"));
    EXPECT_EQ(endpoints[1]->textFormat(), Qt::PlainText);
    EXPECT_TRUE(endpoints[0]->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(endpoints[0]->font().pixelSize(), 10);
    // QFontInfo describes the font actually found on the machine, so a fallback to a proportional
    // font would fail here although the request itself was right.
    EXPECT_TRUE(QFontInfo(endpoints[0]->font()).fixedPitch());

    EXPECT_EQ(card.notice()->text(), zh.notAdvice);
    EXPECT_EQ(testing::textColor(*card.notice()), Theme::color(ThemeColor::accentStrong));
}

TEST(ProvenanceCard, EmptyEndpointsKeepTheRowAndLongTextsWrap)
{
    ProvenanceCard card(zh);
    // Filled first and then emptied, so the test shows that old endpoint lines are removed and not
    // merely that none were ever made.
    card.setFacts(QStringLiteral("—"), {QStringLiteral("/a"), QStringLiteral("/b")}, QStringLiteral("短"));
    card.setFacts(QStringLiteral("—"), {}, QStringLiteral("短"));
    EXPECT_TRUE(card.endpointTexts().empty());
    EXPECT_FALSE(card.row(2).label->isHidden());
    testing::render(card, 420);
    // Taken at the same width of 420 as the long text below, so the difference in height comes
    // from wrapping alone.
    const int shortHeight = card.height();

    card.setFacts(QStringLiteral("—"), {},
                  QString(QStringLiteral("按行业指数日K计算 5/20/60 日相对强度,")).repeated(8));
    testing::render(card, 420);
    EXPECT_GT(card.height(), shortHeight + 30);
    auto* methodology = static_cast<ThemedLabel*>(card.row(3).value);
    EXPECT_TRUE(methodology->wordWrap());
    // A label lower than the height its text needs at this width would lose its last lines.
    EXPECT_GE(methodology->height(), methodology->heightForWidth(methodology->width())) << "never cut";
}

TEST(ProvenanceCard, LanguageSwitchKeepsTheScreensFacts)
{
    ProvenanceCard card(zh);
    card.setFacts(QStringLiteral("2024-05-10"), {QStringLiteral("/api/x")}, QStringLiteral("口径"));
    // The card must put the new wording around the facts it already holds; the screen does not
    // call setFacts again.
    card.retranslate(en);
    EXPECT_EQ(card.titleText()->text(), en.dataProvenance);
    EXPECT_EQ(card.row(0).label->text(), en.dataTime);
    EXPECT_EQ(card.notice()->text(), en.notAdvice);
    EXPECT_EQ(static_cast<ThemedLabel*>(card.row(3).value)->text(), QStringLiteral("口径"));
    EXPECT_EQ(card.endpointTexts().at(0)->text(), QStringLiteral("/api/x"));
}

// An endpoint line the user may select ends where a token ends, not inside "单只" where Qt would break
// it, and a selection over its lines copies the text as written.
TEST(ProvenanceCard, SelectableEndpointLinesEndWhereTokensEndAndCopyWhole)
{
    const QString endpoint =
        QString::fromUtf8("GET /api/a-share/financials/balance-sheets?thscode=…&period=annual&limit=5(单只)");
    // Set up as the card sets up its endpoint lines, the text given last.
    ThemedLabel label(TextStyle::caption, ThemeColor::text);
    label.setFont(TextStyles::monospaced(10));
    label.setWrapping(true);
    label.setSelectable(true);
    // A first text is rendered before the real one, so the endpoint arrives in a label that
    // already has a layout, as when a card is given new facts.
    label.setText(QStringLiteral("/api/x"));
    testing::render(label);
    label.setText(endpoint);
    // Room for the text up to "单" inside the margin QLabel keeps around selectable text, if any: Qt's
    // own lines end between the two ideographs.
    const QFontMetricsF metrics(label.font());
    const auto margin = static_cast<int>(label.findChild<QTextDocument*>()->documentMargin());
    // The text before "只" still includes "单", so the line has room for half of the bracketed
    // token. Rounding up and adding 1 keeps a fraction of a pixel from pushing that character out,
    // and the margin counts on both sides.
    const int width = static_cast<int>(std::ceil(
                          metrics.horizontalAdvance(endpoint.left(endpoint.indexOf(QString::fromUtf8("只")))))) +
        1 + 2 * margin;
    testing::render(label, width);
    // The token in brackets moves to the second line whole, although its first two characters
    // would have fitted on the first.
    EXPECT_EQ(
        label.shownLines(),
        QStringList({QString::fromUtf8("GET /api/a-share/financials/balance-sheets?thscode=…&period=annual&limit=5"),
                     QString::fromUtf8("(单只)")}));
    EXPECT_GE(label.height(), 2 * QFontMetrics(label.font()).lineSpacing()) << "both lines shown";

    // A drag from the first character to past the last, then the copy key.
    const auto send = [&label](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, label.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&label, &event);
    };
    // The drag starts 2 below the top, in the first line, and ends 2 above the bottom, in the
    // last. The buttons argument says what is still held after the event, hence none on release.
    send(QEvent::MouseButtonPress, QPoint(0, 2), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(width / 2, label.height() - 2), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(label.width() - 1, label.height() - 2), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(label.width() - 1, label.height() - 2), Qt::NoButton);
    EXPECT_EQ(label.selectedText(), endpoint);
    // Cleared first, so text found afterwards can only have come from the copy key.
    QApplication::clipboard()->clear();
    QTest::keyClick(&label, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), endpoint) << "no line breaks in the copy";
}

TEST(BrandMark, GeometryAtTwentyFourPoints)
{
    // The line is 0.06 of the size, 24 * 0.06 = 1.44, and the frame is set in by that much on both
    // sides. The corner radius is 0.22 of the size, 5.28. At 10 the same share would give 0.6, and
    // the line is held at 1.0 instead.
    const auto shape = BrandMark::geometry(24);
    EXPECT_DOUBLE_EQ(shape.lineWidth, 1.44);
    EXPECT_DOUBLE_EQ(shape.frame.left(), 1.44);
    EXPECT_DOUBLE_EQ(shape.frame.width(), 24 - 2 * 1.44);
    EXPECT_DOUBLE_EQ(shape.cornerRadius, 5.28);
    EXPECT_DOUBLE_EQ(BrandMark::geometry(10).lineWidth, 1.0);

    // At size 1 the candle rectangles read as plain fractions of the mark. Each wick is centred on
    // its body: 0.3432 + 0.0336 / 2 = 0.36 = 0.29 + 0.14 / 2. The small tolerance absorbs
    // floating-point rounding.
    const auto unit = BrandMark::geometry(1);
    const auto near = [](const QRectF& actual, QRectF expected) {
        EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
        EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
        EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
        EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
    };
    near(unit.rising.body, {0.29, 0.30, 0.14, 0.36});
    near(unit.rising.wick, {0.3432, 0.20, 0.0336, 0.56});
    near(unit.falling.body, {0.57, 0.42, 0.14, 0.20});
    near(unit.falling.wick, {0.6232, 0.34, 0.0336, 0.38});
}

TEST(BrandMark, TintsItsInsideOnlyWhenFilled)
{
    // Fixes the appearance for the whole test, so the mark is painted with the same theme colours
    // that are looked up afterwards.
    testing::ScopedAppearance scoped(Appearance::dark);
    for (const bool filled : {false, true}) {
        BrandMark mark(48, filled);
        EXPECT_EQ(mark.accessibleName(), QStringLiteral("Vantrel"));
        const QImage image = testing::render(mark);
        // Between the frame and the left candle.
        const QColor inside = image.pixelColor(8, 24);
        // At 48 the frame's left side lies at 2.88 and the left candle starts at 0.29 * 48 =
        // 13.92, so x = 8 meets neither. Any opacity there comes from the fill.
        EXPECT_EQ(inside.alpha() > 0, filled);
        EXPECT_TRUE(testing::containsColor(image, Theme::color(ThemeColor::up)));
        EXPECT_TRUE(testing::containsColor(image, Theme::color(ThemeColor::down)));
        EXPECT_TRUE(testing::containsColor(image, Theme::color(ThemeColor::accent)));
    }
}

} // namespace
} // namespace vantrel
