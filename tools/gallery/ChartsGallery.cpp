// Gallery entries of the charts, each in a section card as the screens show them, several with a
// pointer resting on them.
#include "Gallery.h"

#include "ui/charts/BarCharts.h"
#include "ui/charts/BubbleChart.h"
#include "ui/charts/ChartText.h"
#include "ui/charts/HeatCell.h"
#include "ui/charts/LineCharts.h"
#include "ui/charts/PeriodBarChart.h"
#include "ui/charts/RadarCanvas.h"
#include "ui/charts/SparkLine.h"
#include "ui/charts/TopologyCanvas.h"
#include "ui/charts/WaterfallChart.h"
#include "ui/controls/SectionCard.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace vantrel::gallery {
namespace {

// Builds the section card that the entries return and adds the content to its body from top to
// bottom. That order matters to pointAt, which takes the first chart of its type.
std::unique_ptr<QWidget> card(const QString& title, std::vector<QWidget*> content,
                              std::optional<QString> subtitle = std::nullopt)
{
    auto widget = std::make_unique<SectionCard>(title, std::move(subtitle));
    for (QWidget* child : content)
        widget->body()->addWidget(child);
    return widget;
}

// Rests the pointer on a point of the first chart of type T inside the entry.
template <class T>
void pointAt(QWidget& shown, const std::function<QPointF(T&)>& where)
{
    // The search goes through all descendants, so charts wrapped by labelled() are found too. If
    // none matches, the entry is left as it is.
    T* chart = shown.findChild<T*>();
    if (!chart)
        return;
    const QPointF position = where(*chart);
    // The position is in the chart's own coordinates, with the global one derived from it. No
    // button is held, so the chart sees a plain hover, and the real cursor stays where it is.
    QMouseEvent move(QEvent::MouseMove, position, chart->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, which is why an event on the stack
    // is fine here; a posted event would have to live on the heap.
    QApplication::sendEvent(chart, &move);
}

// Makes a repeatable series: a straight trend with a sine wave on top, one point per weekday. With
// start 2200, drift 35 and swing 420, the first value is 2200 and the second 2200 + 35 + 420 *
// sin(0.9), about 2564.
std::vector<LinePoint> tradingDays(int count, double start, double drift, double swing)
{
    std::vector<LinePoint> points;
    // A Monday, so the series opens at the start of a week.
    QDate day(2024, 4, 1);
    for (int i = 0; i < count; ++i) {
        points.push_back({day.toString(Qt::ISODate), start + drift * i + swing * std::sin(i * 0.9)});
        // Day 5 is Friday, and adding 3 lands on Monday. Public holidays are not skipped: 24
        // points run from 2024-04-01 to 2024-05-02 with 1 May among them.
        day = day.addDays(day.dayOfWeek() == 5 ? 3 : 1);
    }
    return points;
}

const GalleryRegistration horizontalBars{
    {"chart-horizontal-bars", 560, [](const GalleryContext& c) {
         // The third bar brings its own tint while the others leave it out, so the entry shows a
         // single highlighted bar next to the colour given for the whole chart.
         auto* ranking = new HorizontalBars({{c.pick("人工智能", "AI"), 18},
                                             {c.pick("机器人概念", "Robotics"), 12},
                                             {c.pick("低空经济", "Low-altitude economy"), 9, Tint(ThemeColor::up)},
                                             {c.pick("固态电池", "Solid-state batteries"), 6},
                                             {c.pick("华为概念", "Huawei suppliers"), 4},
                                             {c.pick("中字头", "State-owned giants"), 1}},
                                            ThemeColor::accent);
         // Mixes signs and sizes, from 6.8e7 to 3.2e8 with one negative amount, to show how bars
         // and labels cope with a value below zero.
         auto* amounts = new HorizontalBars({{c.pick("机构专用", "Institutions"), 3.2e8},
                                             {c.pick("章盟主", "Zhang"), -1.45e8, Tint(ThemeColor::down)},
                                             {c.pick("炒股养家", "Yangjia"), 6.8e7}},
                                            ThemeColor::up);
         // Replaces the label text alone; the bars still work from the raw amounts.
         amounts->setValueLabel([](double value) { return ChartText::yuan(value); });
         auto* empty = new HorizontalBars({}, ThemeColor::accent);
         return card(c.pick("题材涨停家数", "Limit-ups by theme"),
                     {ranking, labelled(c.pick("净买入(含负值)", "Net buying (with a negative)"), amounts),
                      labelled(c.pick("空列表", "Empty"), empty)});
     }}};

const GalleryRegistration verticalBars{
    {"chart-vertical-bars", 560,
     [](const GalleryContext& c) {
         auto* heights = new VerticalBars({{c.pick("首板", "1st"), 52},
                                           {c.pick("二板", "2nd"), 14},
                                           {c.pick("三板", "3rd"), 6},
                                           {c.pick("四板", "4th"), 3},
                                           {c.pick("五板+", "5th+"), 2, Tint(ThemeColor::up)}},
                                          ThemeColor::accent, 150);
         std::vector<BarItem> minutes;
         for (int i = 0; i < 16; ++i)
             minutes.push_back(
                 {QStringLiteral("%1:%2").arg(9 + (i * 15 + 30) / 60).arg((i * 15 + 30) % 60, 2, 10, QLatin1Char('0')),
                  std::round(30 * std::exp(-i * 0.35) + (i % 4))});
         auto* timing = new VerticalBars(minutes, Tint(ThemeColor::accent, 0.8), 130);
         // With all values at zero there is no largest value to scale by, so this shows the
         // chart's answer to a zero maximum.
         auto* zeros = new VerticalBars({{"A", 0}, {"B", 0}, {"C", 0}}, ThemeColor::accent, 90);
         return card(c.pick("连板高度分布", "Board heights"),
                     {heights,
                      labelled(c.pick("封板时间(标签过密时抽稀)", "Sealing times (crowded labels thinned)"), timing),
                      labelled(c.pick("全为零", "All zero"), zeros)});
     }}};

const GalleryRegistration lineSeries{
    {"chart-line-series", 560,
     [](const GalleryContext& c) {
         auto* breadth = new LineSeries(tradingDays(24, 2200, 35, 420), ThemeColor::up, 150);
         // The data stays a fraction and the formatter turns it into a percentage, so the first
         // point, 0.72, is labelled from 72.
         auto* seal = new LineSeries(
             tradingDays(8, 0.72, -0.01, 0.08), ThemeColor::accent, 120,
             [](double value) { return ChartText::number(value * 100) + QLatin1Char('%'); });
         // Equal values leave no spread between minimum and maximum, the case in which a line
         // chart cannot scale by its range.
         auto* flat = new LineSeries({{"W12A", 5}, {"W13A", 5}, {"W14A", 5}}, ThemeColor::down, 100);
         return card(c.pick("上涨家数", "Advancers"),
                     {breadth, labelled(c.pick("封板率(八个交易日)", "Seal rate (eight days)"), seal),
                      labelled(c.pick("平坦序列", "Flat series"), flat)});
     }}};

const GalleryRegistration hoverLine{
    {"chart-hover-line", 560,
     [](const GalleryContext& c) {
         std::vector<LinePoint> ranks;
         // Ranks, where a smaller number is better. The last argument of the chart below puts
         // small values at the top, so the line climbs as the rank improves from 48 to 1.
         const int values[] = {48, 41, 35, 22, 17, 9, 12, 6, 3, 1, 2, 4, 2, 1};
         for (size_t i = 0; i < std::size(values); ++i)
             ranks.push_back({QStringLiteral("2024-05-%1").arg(i + 1, 2, 10, QLatin1Char('0')), double(values[i])});
         const auto rankLabel = [](double value) { return QStringLiteral("#") + ChartText::number(value); };
         auto* trend = new HoverLineSeries(ranks, ThemeColor::accent, 170, rankLabel, true);
         // No points at all, with the same formatter. It must stay after the filled chart in the
         // card, because the pointer step takes the first chart of this type and reads its ninth
         // position.
         auto* empty = new HoverLineSeries({}, ThemeColor::accent, 80, rankLabel);
         return card(
             c.pick("人气排名走势", "Hot-rank trend"),
             {labelled(c.pick("排名越小越靠上;指针停在 05-09", "Smaller ranks on top; pointer on 05-09"), trend),
              labelled(c.pick("无数据", "No data"), empty)});
     },
     [](QWidget& shown) {
         // Index 8 is the ninth day, 2024-05-09, with rank 3. The position is taken from the
         // chart's current layout, so the pointer lands exactly on the drawn point.
         pointAt<HoverLineSeries>(shown, [](HoverLineSeries& chart) { return chart.currentLayout().positions[8]; });
     }}};

const GalleryRegistration heatAndSpark{
    {"chart-heat-cells-and-spark-lines", 560, [](const GalleryContext& c) {
         auto* band = new QWidget;
         auto* grid = new QGridLayout(band);
         grid->setContentsMargins(0, 0, 0, 0);
         grid->setSpacing(3);
         // Runs from falls through zero to rises. The scale passed to the cells is 0.04, so -0.04
         // meets it exactly while -0.061, 0.045 and 0.08 go beyond it, showing both ends of the
         // colour range.
         const double changes[] = {-0.061, -0.04, -0.022, -0.008, 0, 0.004, 0.012, 0.022, 0.031, 0.045, 0.08};
         for (size_t i = 0; i < std::size(changes); ++i) {
             auto* cell = new HeatCell(changes[i], 0.04, ChartText::number(changes[i] * 100) + QLatin1Char('%'));
             cell->setFixedHeight(18);
             grid->addWidget(cell, 0, static_cast<int>(i));
             // The second row repeats the same changes without text, directly under their labelled
             // twins, so the two forms can be compared column by column.
             auto* bare = new HeatCell(changes[i], 0.04);
             bare->setFixedHeight(18);
             grid->addWidget(bare, 1, static_cast<int>(i));
         }
         auto* sparks = new QWidget;
         auto* row = new QGridLayout(sparks);
         row->setContentsMargins(0, 0, 0, 0);
         row->setSpacing(12);
         // The last two series are the edge cases: four equal values have no range to scale by,
         // and a single value has no second point to draw a line to.
         const std::vector<std::pair<std::vector<double>, ThemeColor>> series{
             {{3050, 3062, 3041, 3078, 3090, 3085, 3102, 3120}, ThemeColor::up},
             {{10.2, 9.8, 9.9, 9.1, 8.7, 8.9, 8.2}, ThemeColor::down},
             {{5, 5, 5, 5}, ThemeColor::muted},
             {{1}, ThemeColor::accent},
         };
         for (size_t i = 0; i < series.size(); ++i) {
             auto* line = new SparkLine(series[i].first, series[i].second);
             line->setFixedSize(110, 32);
             row->addWidget(line, 0, static_cast<int>(i));
         }
         return card(c.pick("行业热度带", "Industry heat band"),
                     {band, labelled(c.pick("指数走势(平坦、单值)", "Index sparks (flat, single value)"), sparks)});
     }}};

// Builds 32 fixed points whose modulo rules mix trends, flags and tags without any randomness, so
// the picture is the same on each run. The loop count has to match the number of names.
std::vector<RadarPoint> radarFixture()
{
    const char* names[] = {"贵州茅台", "宁德时代", "比亚迪",   "中际旭创", "赛力斯",   "工业富联", "东方财富",
                           "中国平安", "招商银行", "紫金矿业", "立讯精密", "寒武纪",   "海光信息", "中科曙光",
                           "浪潮信息", "科大讯飞", "润和软件", "拓维信息", "常山北明", "软通动力", "四川长虹",
                           "长城汽车", "江淮汽车", "北方稀土", "万科A",    "保利发展", "中信证券", "光启技术",
                           "航天电子", "洪都航空", "中国卫星", "西部材料"};
    const char* trends[] = {"up", "down", "unknown"};
    std::vector<RadarPoint> points;
    for (int i = 0; i < 32; ++i) {
        std::optional<QString> tag;
        // The first rule wins where both apply: i = 16 satisfies 16 % 7 == 2 and 16 % 11 == 5 and
        // gets 涨停, which leaves 跌停 to i = 5 and i = 27.
        if (i % 7 == 2)
            tag = QStringLiteral("涨停");
        else if (i % 11 == 5)
            tag = QStringLiteral("跌停");
        // Codes simply count up from 300000 and are unrelated to the names. The last point has no
        // rank, to show that case. The third number falls steeply, from 2,000,000 at i = 0 to
        // 2,000,000 / 32^1.6 = 7812.5 at i = 31. The explicit optional<int> is needed because
        // nullopt and an int share no common type.
        points.push_back({QStringLiteral("%1.SZ").arg(300000 + i), QString::fromUtf8(names[i]),
                          i == 31 ? std::nullopt : std::optional<int>(i + 1), 2.0e6 / std::pow(i + 1.0, 1.6),
                          QString::fromLatin1(trends[i % 3]), i % 5 == 1, tag});
    }
    return points;
}

const GalleryRegistration radar{
    {"chart-radar", 640, [](const GalleryContext& c) {
         // The second argument has to equal a code from the fixture; 300003.SZ is the point at i =
         // 3.
         auto* chart = new RadarCanvas(radarFixture(), QStringLiteral("300003.SZ"));
         chart->setFixedHeight(440);
         auto* empty = new RadarCanvas(std::vector<RadarPoint>{});
         empty->setFixedHeight(200);
         return card(c.pick("人气雷达", "Hot-list radar"),
                     {chart, labelled(c.pick("没有上榜股票", "No ranked stock"), empty)},
                     c.pick("红色上升 · 绿色下降 · 金圈共振", "Red rising · green falling · gold ring on both lists"));
     }}};

// Builds a three-layer graph in which seats link to stocks and stocks to concepts. Node ids are
// the names themselves and the edges refer to them, so a name may not appear twice, even in
// different layers. The edge amounts are made up for drawing and do not add up to the net values
// of the nodes.
TopologyGraph topologyFixture()
{
    using Kind = TopologyGraph::NodeKind;
    TopologyGraph graph;
    const std::pair<const char*, double> seats[] = {
        {"机构专用", 4.2e8}, {"章盟主", 2.6e8}, {"炒股养家", 1.9e8}, {"量化打板", 1.2e8}, {"拉萨天团", 0.8e8}};
    const std::pair<const char*, double> stocks[] = {
        {"中际旭创", 3.1e8},  {"赛力斯", -2.2e8},  {"工业富联", 1.6e8}, {"寒武纪", 0.9e8},    {"润和软件", -0.6e8},
        {"拓维信息", 0.45e8}, {"常山北明", 0.3e8}, {"四川长虹", 0},     {"光启技术", -0.2e8}, {"航天电子", 0.15e8}};
    const std::pair<const char*, double> concepts[] = {
        {"算力", 5e8}, {"华为汽车", 2.5e8}, {"鸿蒙", 1.8e8}, {"低空经济", 0.9e8}};
    for (const auto& [name, gross] : seats)
        graph.nodes.push_back(
            {QString::fromUtf8(name), Kind::player, QString::fromUtf8(name), gross * 0.3, gross, std::nullopt});
    // Gross is derived from net with a floor of 2e7: a net of 3.1e8 gives 7.02e8, and the stock
    // with net 0 still gets 2e7, so its gross does not vanish.
    for (const auto& [name, net] : stocks)
        graph.nodes.push_back({QString::fromUtf8(name), Kind::stock, QString::fromUtf8(name), net,
                               std::abs(net) * 2.2 + 2e7, QStringLiteral("日涨幅偏离值达7%")});
    for (const auto& [name, gross] : concepts)
        graph.nodes.push_back(
            {QString::fromUtf8(name), Kind::concept_, QString::fromUtf8(name), 0, gross, std::nullopt});
    for (size_t s = 0; s < std::size(stocks); ++s) {
        const QString stock = QString::fromUtf8(stocks[s].first);
        for (size_t p = 0; p < std::size(seats); ++p) {
            // Links a seat to a stock when their indexes add up to a multiple of 3, which gives
            // each stock one or two seats. An odd sum makes the amount negative: s = 0, p = 0
            // gives +1e8, and s = 0, p = 3 gives -1e8 / 4 = -2.5e7.
            if ((s + p) % 3 == 0)
                graph.edges.push_back(
                    {QString::fromUtf8(seats[p].first), stock, ((s + p) % 2 ? -1.0 : 1.0) * 1e8 / (1.0 + p + s * 0.5)});
        }
        // Concepts are handed out in turn, so each stock has exactly one. The amount is half the
        // stock's net and keeps its sign; the stock with net 0 yields an edge of amount 0.
        graph.edges.push_back(
            {stock, QString::fromUtf8(concepts[s % std::size(concepts)].first), stocks[s].second * 0.5});
    }
    return graph;
}

const GalleryRegistration topology{
    {"chart-topology", 900, [](const GalleryContext& c) {
         // The limit of 40 is above the ten stocks in the fixture, so nothing is cut here; the
         // second canvas uses 6 to show the shortened list.
         auto* all = new TopologyCanvas(topologyFixture(), std::nullopt, 40);
         all->setFixedHeight(420);
         auto* selected = new TopologyCanvas(topologyFixture(), QStringLiteral("章盟主"), 6);
         selected->setFixedHeight(320);
         return card(c.pick("资金流拓扑", "Fund-flow topology"),
                     {all,
                      labelled(c.pick("选中「章盟主」,只显示前 6 只股票", "Seat 章盟主 selected, first 6 stocks shown"),
                               selected)});
     }}};

std::vector<BubbleItem> bubbleFixture(const GalleryContext& c)
{
    const char* names[] = {"半导体",   "白酒",     "银行",   "煤炭", "光伏设备", "电池",     "汽车整车", "通信设备",
                           "软件开发", "医疗器械", "房地产", "证券", "保险",     "有色金属", "航运港口", "游戏"};
    std::vector<BubbleItem> items;
    for (int i = 0; i < 16; ++i) {
        // Sine and cosine scatter the bubbles on both sides of zero in a repeatable way: i = 0
        // lands at x = -1, y = 4.2, and i = 1 at x of about 6.4.
        const double x = std::sin(i * 1.7) * 6.5 + (i % 3) - 1;
        const double y = std::cos(i * 1.3) * 4.2;
        const QString name = QString::fromUtf8(names[i]);
        // The name doubles as the id and is not translated, so a selection by name works in both
        // languages. The size cycles through six steps from 0.2 to 2.95, and the tint follows the
        // sign of x, with zero counted as a rise.
        items.push_back({name, name, x, y, 0.2 + (i % 6) * 0.55, x >= 0 ? Tint(ThemeColor::up) : Tint(ThemeColor::down),
                         c.pick("5日涨幅 ", "5-day change ") + ChartText::number(x) + "%\n" +
                             c.pick("动量 ", "Momentum ") + ChartText::number(y) + "%"});
    }
    return items;
}

const GalleryRegistration bubbles{
    {"chart-bubble", 640,
     [](const GalleryContext& c) {
         auto* chart = new BubbleChart(bubbleFixture(c), QStringLiteral("银行"), c.pick("5日涨幅", "5-day change"),
                                       c.pick("动量", "Momentum"), 340);
         // Has to follow the filled chart in the card, since the pointer step reads the first item
         // of the first bubble chart it finds.
         auto* empty =
             new BubbleChart({}, std::nullopt, c.pick("5日涨幅", "5-day change"), c.pick("动量", "Momentum"), 140);
         return card(c.pick("行业气泡", "Industry bubbles"),
                     {labelled(c.pick("选中「银行」,指针停在「半导体」", "银行 selected, pointer on 半导体"), chart),
                      labelled(c.pick("没有行业", "No industry"), empty)});
     },
     [](QWidget& shown) {
         pointAt<BubbleChart>(
             shown, [](BubbleChart& chart) { return *chart.position(chart.items()[0]) + QPointF(3, 2); });
     }}};

const GalleryRegistration periodBars{
    {"chart-period-bars", 640,
     [](const GalleryContext& c) {
         const std::vector<PeriodBarSeries> series{{c.pick("净利润", "Net profit"), ThemeColor::accent},
                                                   {c.pick("经营现金流", "Operating cash flow"), ThemeColor::up},
                                                   {c.pick("自由现金流", "Free cash flow"), ThemeColor::down}};
         // The values of a period follow the order of the series, so a gap needs std::nullopt in
         // its place: 2021 lacks the second series and 2023 the third. That is different from
         // zero, and 2020 adds a negative value.
         auto* chart = new PeriodBarChart(series,
                                          {{2019, "2019", {4.1e8, 5.2e8, 1.2e8}},
                                           {2020, "2020", {3.6e8, 2.9e8, -0.8e8}},
                                           {2021, "2021", {5.5e8, std::nullopt, 2.1e8}},
                                           {2022, "2022", {6.2e8, 7.8e8, 3.3e8}},
                                           {2023, "2023", {7.1e8, 6.4e8, std::nullopt}}},
                                          240);
         // Names the filled chart so that the hover step can find it without relying on its place
         // among the two charts of this type.
         chart->setObjectName(QStringLiteral("hovered"));
         auto* empty = new PeriodBarChart(series, {}, 120);
         return card(c.pick("利润与现金流", "Profit and cash flow"),
                     {labelled(c.pick("悬停 2020", "Hovering 2020"), chart),
                      labelled(c.pick("没有报告期", "No period"), empty)});
     },
     [](QWidget& shown) {
         if (auto* chart = shown.findChild<PeriodBarChart*>(QStringLiteral("hovered")))
             chart->setHovered(2020);
     }}};

const GalleryRegistration waterfall{
    {"chart-waterfall", 640,
     [](const GalleryContext& c) {
         using Kind = WaterfallStep::Kind;
         // The steps add up: 6.2e8 + 1.6e8 = 7.8e8, then 7.8e8 - 4.5e8 = 3.3e8. Each total
         // therefore meets the end of the delta before it.
         auto* bridge = new WaterfallChart({{c.pick("净利润", "Net profit"), 6.2e8, Kind::total},
                                            {c.pick("应计项", "Accruals"), 1.6e8, Kind::delta},
                                            {c.pick("经营现金流", "Operating CF"), 7.8e8, Kind::total},
                                            {c.pick("资本开支", "Capex"), -4.5e8, Kind::delta},
                                            {c.pick("自由现金流", "Free CF"), 3.3e8, Kind::total}},
                                           230);
         // The hard case: the first total is negative, the middle one is missing, and the deltas
         // of 15,000 and -9,999 are tiny beside 1.2e7. The figures deliberately do not add up to
         // the last total.
         auto* broken = new WaterfallChart({{c.pick("净利润", "Net profit"), -1.2e7, Kind::total},
                                            {c.pick("应计项", "Accruals"), 1.5e4, Kind::delta},
                                            {c.pick("经营现金流", "Operating CF"), std::nullopt, Kind::total},
                                            {c.pick("资本开支", "Capex"), -9999, Kind::delta},
                                            {c.pick("自由现金流", "Free CF"), 4.0e6, Kind::total}},
                                           200);
         return card(c.pick("利润到现金的桥", "Profit-to-cash bridge"),
                     {bridge, labelled(c.pick("缺少经营现金流", "Operating cash flow missing"), broken)});
     }}};

const GalleryRegistration tooltips{
    {"chart-tooltip", 420, [](const GalleryContext& c) {
         // A local widget that paints the tooltips side by side without a chart. It declares no
         // signals or slots and so needs no Q_OBJECT, which a local class could not have.
         class Cards : public QWidget {
         public:
             // Keeps its own cards, because painting happens after the function that builds the
             // entry has returned.
             explicit Cards(std::vector<ChartTooltip> cards) : cards_(std::move(cards)) { setFixedHeight(110); }

         protected:
             void paintEvent(QPaintEvent*) override
             {
                 QPainter painter(this);
                 double x = 0;
                 for (const ChartTooltip& card : cards_) {
                     card.paint(painter, QPointF(x, 0));
                     // Each card starts 16 pixels after the measured width of the one before, so
                     // long text pushes the next card along. There is no wrapping to a second row.
                     x += card.size().width() + 16;
                 }
             }

         private:
             std::vector<ChartTooltip> cards_;
         };
         return card(c.pick("读数卡片", "Read-out cards"),
                     {new Cards({{QStringLiteral("2024-05-09"), {}},
                                 {QStringLiteral("2023"), {c.pick("净利润 7.1亿", "Net profit 7.1亿")}},
                                 {c.pick("半导体", "Semiconductors"),
                                  {c.pick("5日涨幅 +6.2%", "5-day +6.2%"), c.pick("动量 3.1%", "Momentum 3.1%"),
                                   c.pick("成交额 1234.5亿 · 这一行很长会被截断",
                                          "Turnover 1234.5亿 · a long line is cut")}}})});
     }}};

} // namespace
} // namespace vantrel::gallery
