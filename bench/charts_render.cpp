// Painting the charts into an image on the offscreen platform, and the bubble chart's pointer look-up.
#include "MainThreadWatchdog.h"
#include "app/ProcessMemory.h"
#include "ui/UiSetup.h"
#include "ui/charts/BubbleChart.h"
#include "ui/charts/LineCharts.h"
#include "ui/charts/PeriodBarChart.h"
#include "ui/charts/RadarCanvas.h"
#include "ui/charts/TopologyCanvas.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <thread>

namespace vantrel {
namespace {

// Paints a widget of the given size into an image, the way a repaint of the window does.
void paintInto(QWidget& widget, QImage& image)
{
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
}

void movePointer(QWidget& widget, QPointF position)
{
    QMouseEvent move(QEvent::MouseMove, position, widget.mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

TopologyGraph bigGraph(int nodes, int edges)
{
    // Dragon-tiger amounts are heavy-tailed: a few large flows among many small ones, so the amounts are
    // spread evenly in their logarithm between 1 million and 500 million yuan.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> exponent(6.0, std::log10(5e8));
    const auto amount = [&](std::mt19937& engine) { return std::pow(10.0, exponent(engine)); };
    TopologyGraph graph;
    const int players = nodes / 5;
    const int concepts = nodes / 5;
    const int stocks = nodes - players - concepts;
    const auto add = [&](TopologyGraph::NodeKind kind, const QString& prefix, int count) {
        for (int i = 0; i < count; ++i) {
            const double gross = amount(random);
            graph.nodes.push_back({prefix + QString::number(i), kind, QStringLiteral("节点%1号").arg(i),
                                   (i % 2 ? -0.3 : 0.4) * gross, gross, QStringLiteral("日涨幅偏离值达7%")});
        }
    };
    add(TopologyGraph::NodeKind::player, QStringLiteral("p"), players);
    add(TopologyGraph::NodeKind::stock, QStringLiteral("s"), stocks);
    add(TopologyGraph::NodeKind::concept_, QStringLiteral("c"), concepts);
    for (int i = 0; i < edges; ++i) {
        const QString stock = QStringLiteral("s%1").arg(i % stocks);
        const bool fromSeat = i % 3 != 0;
        const QString other =
            fromSeat ? QStringLiteral("p%1").arg((i * 7) % players) : QStringLiteral("c%1").arg((i * 5) % concepts);
        graph.edges.push_back(
            {fromSeat ? other : stock, fromSeat ? stock : other, (i % 4 ? 1.0 : -1.0) * amount(random)});
    }
    return graph;
}

// A new selection each time: the highlight, the node rows and the edge colours are worked out and the
// edges blended again; only where the edges run is kept from the last paint.
void BM_TopologyPaint(benchmark::State& state)
{
    TopologyCanvas chart(bigGraph(300, 1500), std::nullopt, 300);
    chart.resize(1200, 1000);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    bool select = false;
    for (auto _ : state) {
        chart.setSelected(select ? std::optional<QString>(QStringLiteral("p3")) : std::nullopt);
        select = !select;
        paintInto(chart, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_TopologyPaint)->Unit(benchmark::kMillisecond);

// A new graph each time (a new day): everything, the edges' course included, is worked out anew; the
// course on a worker, while the first paint shows the nodes. Timed up to the paint with the edges; the
// watchdog's longest turn is the longest the main thread was held: the new graph and its first paint,
// the arrival of the edges, or the paint with them.
void BM_TopologyFirstPaint(benchmark::State& state)
{
    using bench::MainThreadWatchdog;
    const TopologyGraph graph = bigGraph(300, 1500);
    TopologyCanvas chart(graph, std::nullopt, 300);
    chart.resize(1200, 1000);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    bench::FlowWatch watch(state);
    for (auto _ : state) {
        {
            const MainThreadWatchdog::Turn turn("new graph");
            chart.setGraph(graph);
        }
        {
            const MainThreadWatchdog::Turn turn("first paint");
            paintInto(chart, image);
        }
        while (chart.edgesPending()) {
            std::this_thread::yield();
            const MainThreadWatchdog::Turn turn("events");
            QCoreApplication::processEvents();
        }
        {
            const MainThreadWatchdog::Turn turn("paint with the edges");
            paintInto(chart, image);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_TopologyFirstPaint)->Unit(benchmark::kMillisecond);

// A repaint with nothing changed (the window uncovered, a tooltip shown).
void BM_TopologyRepaint(benchmark::State& state)
{
    TopologyCanvas chart(bigGraph(300, 1500), std::nullopt, 300);
    chart.resize(1200, 1000);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        paintInto(chart, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_TopologyRepaint)->Unit(benchmark::kMillisecond);

std::vector<RadarPoint> hundredRanked()
{
    std::vector<RadarPoint> points;
    const char* trends[] = {"up", "down", "unknown"};
    for (int i = 0; i < 100; ++i) {
        points.push_back({QString::number(600000 + i), QStringLiteral("股票%1").arg(i), i + 1, 1e6 / (i + 1.0),
                          QString::fromLatin1(trends[i % 3]), i % 4 == 0,
                          i % 5 == 0 ? std::optional<QString>(QStringLiteral("涨停")) : std::nullopt});
    }
    return points;
}

void BM_RadarPaint(benchmark::State& state)
{
    RadarCanvas chart(hundredRanked(), QStringLiteral("600003"));
    chart.resize(600, 440);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        paintInto(chart, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RadarPaint)->Unit(benchmark::kMillisecond);

// A paint after a resize: every name placed anew, then drawn.
void BM_RadarResizedPaint(benchmark::State& state)
{
    RadarCanvas chart(hundredRanked(), QStringLiteral("600003"));
    // Shown off screen, so that each resize reaches the chart at once.
    chart.setAttribute(Qt::WA_DontShowOnScreen);
    chart.show();
    QImage image(QSize(601, 440), QImage::Format_ARGB32_Premultiplied);
    int width = 600;
    for (auto _ : state) {
        width = width == 600 ? 601 : 600;
        chart.resize(width, 440);
        paintInto(chart, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RadarResizedPaint)->Unit(benchmark::kMillisecond);

std::vector<LinePoint> series(int count)
{
    std::vector<LinePoint> points;
    for (int i = 0; i < count; ++i) {
        points.push_back({QStringLiteral("2024-%1-%2")
                              .arg(1 + i / 28, 2, 10, QLatin1Char('0'))
                              .arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                          100 + 20 * std::sin(i * 0.2) + i * 0.1});
    }
    return points;
}

void BM_HoverLinePaint(benchmark::State& state)
{
    HoverLineSeries chart(series(250), ThemeColor::accent, 200, [](double value) { return QString::number(value); });
    chart.resize(800, 200);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        paintInto(chart, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_HoverLinePaint)->Unit(benchmark::kMillisecond);

std::vector<BubbleItem> bubbles(int count)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> percent(-10, 10);
    std::vector<BubbleItem> items;
    for (int i = 0; i < count; ++i) {
        const double x = percent(random);
        items.push_back({QString::number(i), QStringLiteral("行业%1").arg(i), x, percent(random), 0.2 + (i % 10) * 0.3,
                         x >= 0 ? Tint(ThemeColor::up) : Tint(ThemeColor::down), QStringLiteral("涨幅\n动量")});
    }
    return items;
}

// One pointer move that changes what is hovered, followed by the repaint it causes.
void BM_HoverRepaint(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    std::unique_ptr<QWidget> chart;
    std::vector<QPointF> positions;
    if (kind == 0) {
        auto line = std::make_unique<HoverLineSeries>(series(250), ThemeColor::accent, 200,
                                                      [](double value) { return QString::number(value); });
        line->resize(800, 200);
        positions = {line->currentLayout().positions[40], line->currentLayout().positions[200]};
        chart = std::move(line);
        state.SetLabel("hover line, 250 points");
    } else if (kind == 1) {
        auto bubble = std::make_unique<BubbleChart>(bubbles(400), std::nullopt, "x", "y", 400);
        bubble->resize(800, 400);
        positions = {*bubble->position(bubble->items()[3]), *bubble->position(bubble->items()[250])};
        chart = std::move(bubble);
        state.SetLabel("bubble, 400 items");
    } else {
        std::vector<PeriodBarChart::Point> points;
        for (int i = 0; i < 12; ++i)
            points.push_back({2012 + i, QString::number(2012 + i), {1e8 * i, 8e7 * i - 2e8, 5e7}});
        auto bars = std::make_unique<PeriodBarChart>(std::vector<PeriodBarChart::Series>{{"a", ThemeColor::accent},
                                                                                         {"b", ThemeColor::up},
                                                                                         {"c", ThemeColor::down}},
                                                     points, 260);
        bars->resize(800, 260);
        const auto layout = bars->currentLayout();
        positions = {QPointF(layout.x.centre(2), 100), QPointF(layout.x.centre(9), 100)};
        chart = std::move(bars);
        state.SetLabel("period bars, 12 periods x 3");
    }
    chart->show();
    QImage image(chart->size(), QImage::Format_ARGB32_Premultiplied);
    size_t next = 0;
    for (auto _ : state) {
        movePointer(*chart, positions[next]);
        next = 1 - next;
        paintInto(*chart, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_HoverRepaint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_BubbleNearest(benchmark::State& state)
{
    const std::vector<BubbleItem> items = bubbles(400);
    std::vector<BubbleSpot> spots;
    for (const BubbleItem& item : items)
        spots.push_back({item.id, item.x, item.y, item.size});
    const BubblePlot plot = BubblePlot::compute(spots, QRectF(0, 0, 800, 400));
    const BubbleHitIndex index(spots, plot);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> x(0, 800);
    std::uniform_real_distribution<double> y(0, 400);
    std::vector<QPointF> pointers;
    for (int i = 0; i < 1024; ++i)
        pointers.emplace_back(x(random), y(random));
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.nearest(pointers[next]));
        next = (next + 1) & 1023;
    }
}
BENCHMARK(BM_BubbleNearest)->Unit(benchmark::kNanosecond);

} // namespace
} // namespace vantrel

// The widgets need a QApplication that lives for the whole run and ends before the program does.
int main(int argc, char** argv)
{
    vantrel::keepLargeBlocksForReuse(); // as the program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    vantrel::installUiDefaults(application, vantrel::AppearanceSource::fixed);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
