#include "ui/charts/ChartHover.h"
#include "ui/charts/LabelPlacement.h"
#include "ui/charts/RadarCanvas.h"
#include "ui/charts/TopologyCanvas.h"

#include "ChartTestHost.h"
#include "ChartTestPrinters.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/style/Theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QToolTip>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::ChartHost;
using testing::shownPixels;

std::vector<std::optional<QString>> requests(const QSignalSpy& spy)
{
    std::vector<std::optional<QString>> result;
    for (const QList<QVariant>& call : spy)
        result.push_back(call.at(0).value<std::optional<QString>>());
    return result;
}

QString toolTipAt(QWidget* chart, QPointF position)
{
    QHelpEvent event(QEvent::ToolTip, position.toPoint(), chart->mapToGlobal(position.toPoint()));
    QApplication::sendEvent(chart, &event);
    return QToolTip::text();
}

RadarPoint stock(const QString& code, const QString& name, int rank, double heat,
                 std::optional<QString> tag = std::nullopt)
{
    return RadarPoint{code, name, rank, heat, QStringLiteral("up"), rank == 1, std::move(tag)};
}

std::vector<RadarPoint> threeStocks()
{
    return {stock("600519.SH", "贵州茅台", 1, 12345.678, QStringLiteral("涨停")), stock("000001.SZ", "平安银行", 2, 99),
            stock("300750.SZ", "宁德时代", 3, 9)};
}

class RadarCanvasTest : public ::testing::Test {
protected:
    RadarCanvas* chart = new RadarCanvas(threeStocks());
    ChartHost host{chart};
    QSignalSpy spy{chart, &RadarCanvas::selectionRequested};

    QPointF centreOf(size_t index) const { return chart->dots()[index].centre; }
};

TEST_F(RadarCanvasTest, ClickingADotAsksForItAndClickingTheSelectedOneClearsIt)
{
    testing::click(chart, centreOf(1));
    chart->setSelected(QStringLiteral("000001.SZ"));
    testing::click(chart, centreOf(1));
    testing::click(chart, centreOf(2));
    testing::click(chart, QPointF(5, 5));
    EXPECT_EQ(
        requests(spy),
        (std::vector<std::optional<QString>>{QStringLiteral("000001.SZ"), std::nullopt, QStringLiteral("300750.SZ")}))
        << "a click beside every dot asks for nothing";
    EXPECT_EQ(chart->selected(), QStringLiteral("000001.SZ")) << "the chart keeps no selection of its own";
}

TEST_F(RadarCanvasTest, APressThatEndsOnAnotherDotIsNoTap)
{
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, centreOf(1).toPoint());
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, centreOf(2).toPoint());
    EXPECT_EQ(spy.count(), 0);
    QTest::mouseClick(chart, Qt::RightButton, Qt::NoModifier, centreOf(1).toPoint());
    EXPECT_EQ(spy.count(), 0) << "only the left button taps";
}

TEST_F(RadarCanvasTest, HoverTextNamesTheHeatAndTheTag)
{
    EXPECT_EQ(chart->helpText(chart->placed()[0].point), "贵州茅台 热度 12345.68 · 涨停");
    EXPECT_EQ(chart->helpText(chart->placed()[1].point), "平安银行 热度 99");
    EXPECT_EQ(chart->helpTextAt(centreOf(0)), "贵州茅台 热度 12345.68 · 涨停");
    EXPECT_EQ(chart->helpTextAt(QPointF(5, 5)), std::nullopt);
    EXPECT_TRUE(toolTipAt(chart, centreOf(0)).contains("贵州茅台 热度 12345.68 · 涨停"));
}

// The tooltip label as the platform lays it out, while one shows.
QLabel* shownTipLabel()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible())
            return qobject_cast<QLabel*>(window);
    return nullptr;
}

// A dot's tooltip stands on one line: a rich tooltip wraps between any two ideographs, "快速跳|水".
TEST_F(RadarCanvasTest, ADotsHoverTextIsNeverBrokenInsideATag)
{
    chart->setPoints({stock("1", "东凯信息", 1, 123456.78, QStringLiteral("快速跳水"))});
    toolTipAt(chart, centreOf(0));
    QLabel* tip = shownTipLabel();
    ASSERT_NE(tip, nullptr);
    EXPECT_LT(tip->height(), 2 * tip->fontMetrics().lineSpacing()) << tip->text().toStdString();
    QToolTip::hideText();

    // Wider than a tooltip may be, its lines end where a token ends.
    QStringList words;
    for (int i = 0; i < 12; ++i)
        words << QStringLiteral("急速拉升");
    const QString markup = itemToolTipMarkup(words.join(QStringLiteral(" · ")));
    QString inner = markup;
    inner.remove(QRegularExpression(QStringLiteral("</?p[^>]*>")));
    const QStringList lines = inner.split(QStringLiteral("<br>"));
    EXPECT_GT(lines.size(), 1);
    for (const QString& line : lines)
        EXPECT_EQ(line.count(QStringLiteral("急速拉升")) * 4,
                  line.count(QRegularExpression(QStringLiteral("\\p{Han}"))))
            << line.toStdString();
}

TEST_F(RadarCanvasTest, NamesFromTheListAreNeverReadAsMarkup)
{
    chart->setPoints({stock("1", "<b>粗</b>", 1, 5)});
    const QString shown = toolTipAt(chart, centreOf(0));
    EXPECT_TRUE(shown.contains("&lt;b&gt;")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("<b>"));
}

// Remembers the area of each paint a widget receives.
class PaintedRegions : public QObject {
public:
    explicit PaintedRegions(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

TEST_F(RadarCanvasTest, ANewSelectionRepaintsItsTwoDotsAloneAndShowsWhatAWholePaintWould)
{
    chart->setSelected(QStringLiteral("600519.SH"));
    shownPixels(host.window);
    const PaintedRegions painted(chart);
    chart->setSelected(QStringLiteral("000001.SZ"));
    const QImage partly = shownPixels(host.window);

    ASSERT_EQ(painted.regions.size(), 1u);
    const QRect repainted = painted.regions[0].boundingRect();
    EXPECT_LT(repainted.width() * repainted.height() * 4, chart->width() * chart->height())
        << "the two dots' corner of the chart, not the whole";

    auto* whole = new RadarCanvas(threeStocks(), QStringLiteral("000001.SZ"));
    ChartHost wholeHost{whole};
    EXPECT_EQ(partly, shownPixels(wholeHost.window));

    chart->setSelected(std::nullopt);
    whole->setSelected(std::nullopt);
    EXPECT_EQ(shownPixels(host.window), shownPixels(wholeHost.window)) << "a cleared selection repaints its dot too";
}

TEST_F(RadarCanvasTest, NamesStandUnderTheirDotsClearOfEveryDotTheRankMarksAndEachOther)
{
    std::vector<RadarPoint> crowd;
    for (int rank = 1; rank <= 45; ++rank)
        crowd.push_back(stock(QString::number(rank), QStringLiteral("股票名称%1").arg(rank), rank, 1000.0 / rank));
    chart->setPoints(crowd);
    ASSERT_EQ(chart->size(), QSize(600, 440));
    const auto dots = chart->dots();
    std::vector<LabelObstacle> marks;
    for (std::size_t i = 0; i < dots.size(); ++i)
        if (dots[i].drawn)
            marks.push_back(
                LabelObstacle::circle(dots[i].centre, dots[i].diameter + (chart->placed()[i].point.resonance ? 8 : 0)));
    for (const QRectF& rank : chart->rankMarkBoxes())
        marks.push_back({rank, false});
    const auto boxes = chart->labelBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().first, 0u) << "the hottest stock's name comes first";
    EXPECT_LE(LabelPlacement::clearance(boxes.front().second, dots[0].centre,
                                        RadarGeometry::markDiameter(chart->placed()[0], dots[0])),
              LabelPlacement::markGap)
        << "by its dot, the \"#1\" mark taking the place under it";
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto& [index, box] = boxes[i];
        EXPECT_TRUE(QRectF(chart->rect()).contains(box)) << index;
        for (std::size_t k = i + 1; k < boxes.size(); ++k)
            EXPECT_FALSE(box.intersects(boxes[k].second)) << index << " and " << boxes[k].first;
        for (std::size_t m = 0; m < marks.size(); ++m)
            EXPECT_FALSE(marks[m].intersects(box)) << index << " over mark " << m;
    }
    EXPECT_LT(boxes.size(), dots.size()) << "a crowd leaves some names out";
    // A name left out reads in its dot's hover text.
    for (std::size_t i = 0; i < dots.size(); ++i) {
        const bool named = std::any_of(boxes.begin(), boxes.end(), [&](const auto& box) { return box.first == i; });
        if (!named && dots[i].drawn)
            EXPECT_TRUE(chart->helpTextAt(dots[i].centre)->startsWith(chart->placed()[i].point.name)) << i;
    }
}

TEST_F(RadarCanvasTest, AFreeNameIsDrawnCentredUnderItsDot)
{
    const std::vector<RadarPoint> apart{stock("a", "贵州茅台", 4, 500), stock("b", "平安银行", 11, 50)};
    std::vector<RadarPoint> unnamed = apart;
    for (RadarPoint& point : unnamed)
        point.name.clear();
    chart->setPoints(unnamed);
    const QImage without = shownPixels(host.window);
    chart->setPoints(apart);
    const QImage with = shownPixels(host.window);
    ASSERT_EQ(with.size(), without.size());
    const auto dots = chart->dots();
    for (std::size_t i = 0; i < dots.size(); ++i) {
        // What the name adds to the window within 60 pixels of its dot.
        const QPoint centre = dots[i].centre.toPoint();
        const QRect drawn =
            testing::changedPixels(without, with, chart, QRect(centre - QPoint(60, 60), QSize(121, 121)));
        ASSERT_FALSE(drawn.isEmpty()) << i;
        const QPointF middle = QRectF(drawn).center();
        EXPECT_NEAR(middle.x(), dots[i].centre.x(), 1.5) << i;
        EXPECT_NEAR(middle.y(), dots[i].centre.y() + dots[i].diameter / 2 + RadarGeometry::nameDrop, 2.0) << i;
    }
}

// Whether the image shows `color` in the 3 × 3 points round `at`.
bool showsNear(const QImage& image, QPointF at, const QColor& color)
{
    const qreal scale = image.devicePixelRatio();
    const QRect patch(((at - QPointF(1.5, 1.5)) * scale).toPoint(), QSize(3, 3) * scale);
    return testing::containsColor(image.copy(patch), color, 40);
}

TEST_F(RadarCanvasTest, TheDotTheArrowsReachWearsTheFocusRingClearOfItsOwnAndTheChartKeepsItsFrame)
{
    host.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
    chart->clearFocus(); // the window gave it the focus as it showed; now it comes from the keyboard
    chart->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(chart->hasFocus());
    QTest::keyClick(chart, Qt::Key_Right); // the first dot, on both lists: ringed in the accent colour for it
    ASSERT_TRUE(chart->placed()[0].point.resonance);
    const RadarDotGeometry dot = chart->dots()[0];
    const QImage image = chart->grab().toImage();
    const QColor accent = Theme::color(ThemeColor::accent);

    EXPECT_TRUE(showsNear(image, QPointF(1.5, chart->height() / 2.0), accent)) << "the chart's frame stays";
    // Along the line to the right of the dot, past the ring it wears for being on both lists.
    const double resonanceEdge = (dot.diameter + 8.0) / 2.0 + 1.0;
    std::optional<double> side;
    for (double x = resonanceEdge + 1.5; x < resonanceEdge + 20; x += 0.5)
        if (showsNear(image, dot.centre + QPointF(x, 0), accent))
            side = x;
    ASSERT_TRUE(side.has_value()) << "a ring stands clear of the dot's own";
    // The ring is the focus ring's rounded square, reaching into corners that a circle would not.
    EXPECT_TRUE(showsNear(image, dot.centre + QPointF(*side - 2, *side - 2), accent));
    EXPECT_TRUE(showsNear(image, dot.centre + QPointF(-(*side - 2), -(*side - 2)), accent));
}

TEST_F(RadarCanvasTest, PointsWithoutAHotRankAreLeftOut)
{
    chart->setPoints({RadarPoint{"s", "surge", std::nullopt, 10, "up", true, std::nullopt}});
    EXPECT_TRUE(chart->placed().empty());
    EXPECT_TRUE(chart->dots().empty());
}

TopologyGraph::Node node(const QString& id, TopologyGraph::NodeKind kind, double gross, double net,
                         std::optional<QString> reason = std::nullopt)
{
    return TopologyGraph::Node{id, kind, id, net, gross, std::move(reason)};
}

class TopologyCanvasTest : public ::testing::Test {
protected:
    using Kind = TopologyGraph::NodeKind;

    TopologyCanvas* chart = new TopologyCanvas(
        TopologyGraph{{node("游资甲", Kind::player, 5e7, 3e7),
                       node("贵州茅台", Kind::stock, 8e7, -3e7, "日涨幅偏离值达7%"),
                       node("平安银行", Kind::stock, 2e7, 0), node("白酒", Kind::concept_, 1e7, 0)},
                      {{"游资甲", "贵州茅台", 3e7}, {"贵州茅台", "白酒", -1e7}, {"平安银行", "白酒", 5e6}}},
        std::nullopt, 40);
    ChartHost host{chart, 900};
    QSignalSpy spy{chart, &TopologyCanvas::selectionRequested};

    const TopologyCanvas::ShownNode& shown(const QString& id)
    {
        nodes = chart->shownNodes();
        for (const auto& entry : nodes)
            if (entry.node->id == id)
                return entry;
        throw std::runtime_error("not shown");
    }
    std::vector<TopologyCanvas::ShownNode> nodes;
};

TEST_F(TopologyCanvasTest, ClickingANodeAsksForItAndClickingTheSelectedOneClearsIt)
{
    testing::click(chart, shown("贵州茅台").row.rect.center());
    chart->setSelected(QStringLiteral("贵州茅台"));
    testing::click(chart, shown("贵州茅台").row.labelRect.center());
    testing::click(chart, shown("白酒").row.dotCentre);
    testing::click(chart, QPointF(2, 2)); // beside every node: the selection goes
    QTest::mouseClick(chart, Qt::RightButton, Qt::NoModifier, shown("白酒").row.dotCentre.toPoint());
    QTest::mouseClick(chart, Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(requests(spy),
              (std::vector<std::optional<QString>>{QStringLiteral("贵州茅台"), std::nullopt, QStringLiteral("白酒"),
                                                   std::nullopt}))
        << "only the left button taps";
}

TEST_F(TopologyCanvasTest, SelectionBrightensTheNodeAndItsNeighboursOnly)
{
    chart->setSelected(QStringLiteral("游资甲"));
    EXPECT_TRUE(shown("游资甲").isSelected);
    EXPECT_TRUE(shown("游资甲").active);
    EXPECT_TRUE(shown("贵州茅台").active);
    EXPECT_FALSE(shown("平安银行").active);
    EXPECT_FALSE(shown("白酒").active);
    const auto edges = chart->edgeStrokes();
    EXPECT_EQ(edges[0].opacity, 0.75);
    EXPECT_EQ(edges[1].opacity, 0.08);
}

TEST_F(TopologyCanvasTest, LabelsAndHoverTextCarryTheNetInYuan)
{
    const auto& graph = chart->graph();
    EXPECT_EQ(TopologyCanvas::amountText(graph.nodes[1]), "-3000万");
    EXPECT_EQ(TopologyCanvas::helpText(graph.nodes[1]), "贵州茅台 -3000万 · 日涨幅偏离值达7%");
    EXPECT_EQ(TopologyCanvas::helpText(graph.nodes[2]), "平安银行 0");
    EXPECT_EQ(chart->helpTextAt(shown("贵州茅台").row.dotCentre), "贵州茅台 -3000万 · 日涨幅偏离值达7%");
    EXPECT_EQ(chart->helpTextAt(QPointF(2, 2)), std::nullopt);
}

TEST_F(TopologyCanvasTest, RowsSitOnTheColumnsAndTheStockLimitHidesTheSmallest)
{
    EXPECT_NEAR(shown("游资甲").row.rect.center().x(), 0.12 * chart->width(), 0.5);
    EXPECT_NEAR(shown("白酒").row.rect.center().x(), 0.88 * chart->width(), 0.5);
    EXPECT_LT(shown("贵州茅台").row.dotCentre.x(), 0.5 * chart->width()) << "the label follows the dot";
    EXPECT_GT(shown("白酒").row.dotCentre.x(), 0.88 * chart->width()) << "a concept's label leads its dot";
    chart->setMaxStocks(1);
    EXPECT_EQ(chart->shownNodes().size(), 3u);
    EXPECT_EQ(chart->edgeStrokes().size(), 2u);
    chart->setGraph({});
    EXPECT_TRUE(chart->shownNodes().empty());
}

TEST(TopologyCanvasSizes, RowsFollowANewSizeAcrossAChangeOfSelection)
{
    using Kind = TopologyGraph::NodeKind;
    TopologyCanvas chart(
        TopologyGraph{{node("游资甲", Kind::player, 5e7, 3e7), node("贵州茅台", Kind::stock, 8e7, -3e7)},
                      {{"游资甲", "贵州茅台", 3e7}}});
    chart.resize(1000, 400);
    ASSERT_NEAR(chart.shownNodes()[0].row.rect.center().x(), 120, 0.5);
    chart.resize(500, 300); // never shown, so no resize event comes
    chart.setSelected(QStringLiteral("游资甲"));
    EXPECT_NEAR(chart.shownNodes()[0].row.rect.center().x(), 60, 0.5);
    EXPECT_NEAR(chart.edgeStrokes()[0].end.x(), 250, 0.5);
    EXPECT_NEAR(chart.currentLayout().positions.value("贵州茅台").y(), 150, 0.5);
}

// A day with more flows than the chart works out within its paint: every seat trades every stock.
TopologyGraph busyDay(int seats)
{
    using Kind = TopologyGraph::NodeKind;
    TopologyGraph graph;
    for (int i = 0; i < seats; ++i)
        graph.nodes.push_back(node(QStringLiteral("席位%1").arg(i), Kind::player, 1e7 * (i + 1), 5e6));
    for (int i = 0; i < 20; ++i)
        graph.nodes.push_back(node(QStringLiteral("股票%1").arg(i), Kind::stock, 2e7 * (i + 1), -1e6 * i));
    for (int seat = 0; seat < seats; ++seat) {
        for (int stock = 0; stock < 20; ++stock) {
            graph.edges.push_back({QStringLiteral("席位%1").arg(seat), QStringLiteral("股票%1").arg(stock),
                                   (seat + stock) % 3 ? 1e6 * (seat + 1) : -1e6 * (stock + 1)});
        }
    }
    return graph;
}

QImage painted(TopologyCanvas& chart)
{
    return chart.grab().toImage();
}

TEST(TopologyCanvasEdges, ManyFlowsComeFromTheWorkerAndPaintWhatPaintingThemAtOnceGives)
{
    TopologyCanvas chart(busyDay(20));
    chart.resize(900, 600);
    const QImage nodesOnly = painted(chart);
    ASSERT_TRUE(chart.edgesPending()) << "400 flows go to the worker";
    ASSERT_TRUE(testing::waitUntil([&] { return !chart.edgesPending(); }));
    const QImage whole = painted(chart);
    EXPECT_NE(whole, nodesOnly);

    // A selection and its clearing blend the kept course again on the main thread.
    chart.setSelected(QStringLiteral("席位0"));
    EXPECT_NE(painted(chart), whole);
    chart.setSelected(std::nullopt);
    EXPECT_FALSE(chart.edgesPending()) << "a selection only recolours";
    EXPECT_EQ(painted(chart), whole);

    // A new graph while the old one's course is still worked out: only the new one's is drawn.
    chart.setGraph(busyDay(15));
    painted(chart);
    chart.setGraph(busyDay(20));
    painted(chart);
    ASSERT_TRUE(testing::waitUntil([&] { return !chart.edgesPending(); }));
    EXPECT_EQ(painted(chart), whole);
}

TEST(TopologyCanvasEdges, AChartDeletedWhileTheWorkerRunsEndsCleanly)
{
    // The worker ends after the chart is gone, or while it is being destroyed: it must touch neither.
    for (int round = 0; round < 8; ++round) {
        auto* chart = new TopologyCanvas(busyDay(20));
        chart->resize(900, 600);
        painted(*chart);
        ASSERT_TRUE(chart->edgesPending());
        delete chart;
    }
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A crowded day as the screen draws it: forty stocks of nearly one gross (the largest dots of all) in the
// thousand points the screen gives forty stocks, a dozen seats and as many concepts.
TopologyGraph crowdedDay()
{
    using Kind = TopologyGraph::NodeKind;
    TopologyGraph graph;
    for (int i = 0; i < 12; ++i) {
        graph.nodes.push_back(node(QStringLiteral("席位%1").arg(i), Kind::player, 3e8, 1e8));
        graph.nodes.push_back(node(QStringLiteral("概念%1").arg(i), Kind::concept_, 2e8, -1e8));
    }
    for (int i = 0; i < 40; ++i) {
        graph.nodes.push_back(
            node(QStringLiteral("永城光电%1").arg(i), Kind::stock, 4e8 - 1e6 * i, i % 2 ? 2.5e7 : -3e7));
    }
    return graph;
}

TEST(TopologyCanvasCrowded, NoNodeCoversAnotherOrALabelAndAClickTakesTheNodeUnderIt)
{
    auto* chart = new TopologyCanvas(crowdedDay(), std::nullopt, 40);
    chart->setFixedHeight(1000);
    ChartHost host{chart, 720};
    QSignalSpy spy{chart, &TopologyCanvas::selectionRequested};
    const std::vector<TopologyCanvas::ShownNode> nodes = chart->shownNodes();
    ASSERT_EQ(nodes.size(), 64u);
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (size_t j = i + 1; j < nodes.size(); ++j) {
            EXPECT_FALSE(nodes[i].row.rect.intersects(nodes[j].row.rect))
                << nodes[i].node->label.toStdString() << " and " << nodes[j].node->label.toStdString();
        }
    }
    for (const TopologyCanvas::ShownNode& shown : nodes) {
        for (const QPointF at : {shown.row.dotCentre, shown.row.labelRect.center()}) {
            spy.clear();
            testing::click(chart, at);
            ASSERT_EQ(spy.count(), 1);
            EXPECT_EQ(requests(spy).front(), shown.node->id) << "a click on " << shown.node->label.toStdString();
        }
    }
}

} // namespace
} // namespace vantrel
