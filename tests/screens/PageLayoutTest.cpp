// Every module screen over the fake market, as the main window shows it: the page column at the widths
// a window of 960 points with the widest sidebar up to a full screen leaves it, in both languages.

#include "models/CashFlowAuditModel.h"
#include "models/DragonTigerTopologyModel.h"
#include "models/DragonTigerWatchModel.h"
#include "models/FinancialHealthModel.h"
#include "models/HeatRadarModel.h"
#include "models/IndustryMatrixModel.h"
#include "models/LimitUpPulseModel.h"
#include "models/MarketTrendModel.h"
#include "screens/cashflow/CashFlowAuditView.h"
#include "screens/health/FinancialHealthView.h"
#include "screens/heatradar/HeatRadarPointRow.h"
#include "screens/heatradar/HeatRadarView.h"
#include "screens/industry/IndustryMatrixView.h"
#include "screens/limitup/LimitUpPulseView.h"
#include "screens/topology/DragonTigerTopologyView.h"
#include "screens/trend/MarketTrendView.h"
#include "screens/trend/StockResearchCard.h"
#include "screens/watch/DragonTigerWatchView.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/PageScroll.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/charts/BarCharts.h"
#include "ui/charts/BubbleChart.h"
#include "ui/charts/LabelPlacement.h"
#include "ui/charts/PeriodBarChart.h"
#include "ui/charts/RadarCanvas.h"
#include "ui/charts/TopologyCanvas.h"
#include "ui/charts/WaterfallChart.h"
#include "ui/controls/Chip.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/PaintedCells.h"
#include "ui/controls/PlainButton.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/layout/WrappingRow.h"
#include "ui/page/ProvenanceCard.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"
#include "ui/text/TokenBreaks.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using std::chrono::seconds;

// One module screen: how it is built, what the user does first so that it has everything to show, whether
// any of its loads still runs, and the buttons that disable themselves while their load runs.
struct ScreenCase {
    const char* name;
    std::function<QWidget*(AppViewModel&)> build;
    std::function<void(AppViewModel&, QWidget&)> fill;
    std::function<bool(AppViewModel&)> busy;
    std::function<std::vector<QAbstractButton*>(QWidget&)> selfDisabling;
};

template <class View>
View& as(QWidget& screen)
{
    return static_cast<View&>(screen);
}

bool moduleBusy(const ModuleModel& model)
{
    return model.isLoading();
}

std::vector<ScreenCase> screenCases()
{
    return {
        {"limitup",
         [](AppViewModel& app) { return new LimitUpPulseView(app, app.limitUpPulse()); },
         {},
         [](AppViewModel& app) { return moduleBusy(app.limitUpPulse()); },
         {}},
        {"topology",
         [](AppViewModel& app) { return new DragonTigerTopologyView(app, app.dragonTigerTopology()); },
         [](AppViewModel& app, QWidget&) {
             auto& model = app.dragonTigerTopology();
             if (model.graph() && !model.graph()->nodes.empty())
                 model.setSelectedNodeID(model.graph()->nodes.front().id);
         },
         [](AppViewModel& app) { return moduleBusy(app.dragonTigerTopology()); },
         {}},
        {"heatradar",
         [](AppViewModel& app) { return new HeatRadarView(app, app.heatRadar()); },
         {},
         [](AppViewModel& app) { return app.heatRadar().isLoading() || app.heatRadar().isLoadingTrend(); },
         {}},
        {"trend", [](AppViewModel& app) { return new MarketTrendView(app, app.marketTrend()); },
         [](AppViewModel& app, QWidget& screen) {
             as<MarketTrendView>(screen).refreshButton()->click();
             app.marketTrend().setStockSymbol("600519.SH");
             screen.findChild<StockResearchCard*>()->researchButton()->click(); // its tiles and factor chips
         },
         [](AppViewModel& app) { return app.marketTrend().isLoading() || app.marketTrend().isLoadingStock(); },
         [](QWidget& screen) -> std::vector<QAbstractButton*> {
             auto& view = as<MarketTrendView>(screen);
             return {view.refreshButton(), view.rebuildButton(),
                     view.findChild<StockResearchCard*>()->researchButton()};
         }},
        {"watch", [](AppViewModel& app) { return new DragonTigerWatchView(app, app.dragonTigerWatch()); },
         [](AppViewModel& app, QWidget&) {
             auto& model = app.dragonTigerWatch();
             if (model.report() && !model.report()->players.empty())
                 model.setSelectedPlayer(model.report()->players.front().name);
             if (model.report() && !model.report()->stocks.empty())
                 model.setSelectedStock(model.report()->stocks.front().thscode);
         },
         [](AppViewModel& app) { return moduleBusy(app.dragonTigerWatch()); },
         [](QWidget& screen) -> std::vector<QAbstractButton*> {
             return {as<DragonTigerWatchView>(screen).refreshButton()};
         }},
        {"industry", [](AppViewModel& app) { return new IndustryMatrixView(app, app.industryMatrix()); },
         [](AppViewModel&, QWidget& screen) { as<IndustryMatrixView>(screen).refreshButton()->click(); },
         [](AppViewModel& app) { return app.industryMatrix().isLoading() || app.industryMatrix().isLoadingEvidence(); },
         [](QWidget& screen) -> std::vector<QAbstractButton*> {
             auto& view = as<IndustryMatrixView>(screen);
             return {view.refreshButton(), view.rebuildButton()};
         }},
        {"cashflow",
         [](AppViewModel& app) { return new CashFlowAuditView(app, app.cashFlowAudit()); },
         {},
         [](AppViewModel& app) { return moduleBusy(app.cashFlowAudit()); },
         [](QWidget& screen) -> std::vector<QAbstractButton*> {
             auto& view = as<CashFlowAuditView>(screen);
             return {view.reloadButton(), view.applyButton()};
         }},
        {"health", [](AppViewModel& app) { return new FinancialHealthView(app, app.financialHealth()); },
         [](AppViewModel& app, QWidget&) {
             app.financialHealth().setQuery("宁德时代");
             app.financialHealth().search();
         },
         [](AppViewModel& app) { return moduleBusy(app.financialHealth()); },
         [](QWidget& screen) -> std::vector<QAbstractButton*> {
             return {as<FinancialHealthView>(screen).searchButton()};
         }},
    };
}

// At today's date, so that the refreshed research series reach the days the trend and industry reports show.
class PageLayoutTest : public ::testing::Test, protected testing::ServedApp {
protected:
    PageLayoutTest() : ServedApp({.apiKey = "test-key"}) {}

    // Builds the screen at `width` and brings it to the state a user reaches first: its load done, the
    // refreshes and selections of `fill` done.
    std::unique_ptr<QWidget> open(const ScreenCase& screen, int width)
    {
        std::unique_ptr<QWidget> view(screen.build(app));
        view->resize(width, 800);
        view->show();
        settle(screen);
        if (screen.fill) {
            screen.fill(app, *view);
            settle(screen);
            // What the fill's clicks opened has come into view.
            EXPECT_TRUE(testing::pageAtRest(*view)) << screen.name;
        }
        return view;
    }

    void settle(const ScreenCase& screen)
    {
        EXPECT_TRUE(executor->runUntil([&] { return !screen.busy(app); }, seconds(60))) << screen.name;
        // The layouts the last change asked for, the grids reflowing at their width after them.
        for (int pass = 0; pass < 4; ++pass)
            QApplication::processEvents();
    }

    static QScrollArea* pageOf(QWidget& view)
    {
        return view.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

// Whether the widget lies inside a scroll area of its own within the page (a wide table that scrolls
// inside its card), where being wider than the page is meant.
bool insideInnerScroller(const QWidget* widget, const QScrollArea* page)
{
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (const auto* area = qobject_cast<const QScrollArea*>(up); area && area != page)
            return true;
    return false;
}

bool carriesFigure(const QString& text)
{
    return std::any_of(
        text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

std::string named(const QWidget& widget)
{
    return std::string(widget.metaObject()->className()) + " " + widget.objectName().toStdString();
}

// A wrapped text shorter than its lines, or a tile's label or value that ends cut.
std::optional<std::string> wrappedTextFault(const LineLimitedText& text)
{
    if (text.height() < text.heightForWidth(text.width()))
        return "\"" + text.text().toStdString() + "\" is " + std::to_string(text.height()) + " high for " +
            std::to_string(text.heightForWidth(text.width()));
    const QStringList lines = text.shownLines();
    if (qobject_cast<const KPITile*>(text.parentWidget()) && !lines.isEmpty() && lines.back().endsWith(QChar(0x2026)))
        return "tile text \"" + text.text().toStdString() + "\" shows \"" + lines.join(u' ').toStdString() + "\"";
    return std::nullopt;
}

// A bar label drawn short of its text, or a chart shorter than its rows.
std::vector<std::string> barLabelFaults(const HorizontalBars& bars)
{
    std::vector<std::string> faults;
    const auto withoutSpaces = [](QString text) { return text.remove(QLatin1Char(' ')); };
    for (std::size_t i = 0; i < bars.items().size(); ++i) {
        const QString& label = bars.items()[i].label;
        const QStringList lines = bars.labelLines(i);
        const bool whole = std::none_of(lines.begin(), lines.end(), [&](const QString& line) {
            return QFontMetricsF(TextStyles::font(TextStyle::caption)).horizontalAdvance(line) >
                bars.currentLayout().rows[i].labelRect.width() + 0.5;
        });
        if (!whole || withoutSpaces(lines.join(QString())) != withoutSpaces(label))
            faults.push_back("bar label \"" + label.toStdString() + "\" shows \"" + lines.join(u'|').toStdString() +
                             "\"");
    }
    if (bars.height() < bars.heightForWidth(bars.width()))
        faults.push_back("bars " + std::to_string(bars.height()) + " high for " +
                         std::to_string(bars.heightForWidth(bars.width())));
    return faults;
}

// A painted chip or figure in tabular digits cut short, as for their widgets below.
std::vector<std::string> paintedCutFaults(const PaintedCells& cells)
{
    std::vector<std::string> faults;
    for (const PaintedCells::ShownCell& cell : cells.shownCells()) {
        if (cell.shown == cell.text || cell.rect.width() <= 0)
            continue;
        if (cell.chip)
            faults.push_back("chip \"" + cell.text.toStdString() + "\" shows \"" + cell.shown.toStdString() + "\"");
        else if (cell.digits == Digits::tabular && carriesFigure(cell.text))
            faults.push_back("figure \"" + cell.text.toStdString() + "\" shows \"" + cell.shown.toStdString() + "\"");
    }
    return faults;
}

// What of the page a user cannot read whole: a sideways scroll bar, content reaching past the page's
// right edge, a figure cut short, a chip, tile label or tile value cut.
std::vector<std::string> layoutFaults(QWidget& view, QScrollArea& page)
{
    std::vector<std::string> faults;
    if (page.horizontalScrollBar()->maximum() > 0)
        faults.push_back("scrolls sideways by " + std::to_string(page.horizontalScrollBar()->maximum()));
    QWidget* canvas = page.widget();
    const auto pastTheEdge = [&](const QWidget* widget) {
        return widget != canvas && widget->width() > 0 &&
            widget->mapTo(canvas, QPoint(widget->width(), 0)).x() > page.viewport()->width();
    };
    for (QWidget* widget : canvas->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&view) || insideInnerScroller(widget, &page))
            continue;
        if (pastTheEdge(widget) && !pastTheEdge(widget->parentWidget()))
            faults.push_back(std::string(widget->metaObject()->className()) + " " + widget->objectName().toStdString() +
                             " reaches past the page's right edge");
        if (auto* bars = qobject_cast<HorizontalBars*>(widget); bars && bars->width() > 0)
            for (const std::string& fault : barLabelFaults(*bars))
                faults.push_back(fault);
        if (auto* wrapped = qobject_cast<LineLimitedText*>(widget); wrapped && wrapped->width() > 0)
            if (const auto fault = wrappedTextFault(*wrapped))
                faults.push_back(*fault);
        if (auto* cells = qobject_cast<PaintedCells*>(widget))
            for (const std::string& fault : paintedCutFaults(*cells))
                faults.push_back(fault);
        auto* text = qobject_cast<FittedText*>(widget);
        if (!text || text->width() <= 0)
            continue;
        const QString shown = text->shownText(text->width());
        if (shown == text->text())
            continue;
        // A chip's name says what its figure is: neither is cut.
        if (qobject_cast<Chip*>(text->parentWidget()))
            faults.push_back("chip \"" + text->text().toStdString() + "\" shows \"" + shown.toStdString() + "\"");
        if (!carriesFigure(text->text()))
            continue;
        const auto* tile = qobject_cast<KPITile*>(text->parentWidget());
        if (text->digits() == Digits::tabular || (tile && tile->valueText() == text))
            faults.push_back("figure \"" + text->text().toStdString() + "\" shows \"" + shown.toStdString() + "\"");
    }
    return faults;
}

// The card a list stands in: its nearest section card, or the list alone.
QWidget& cardOf(CollapsibleListView& list)
{
    for (QWidget* up = list.parentWidget(); up; up = up->parentWidget())
        if (auto* card = qobject_cast<SectionCard*>(up))
            return *card;
    return list;
}

// A shown row of the list outside its card, squeezed below its least height or over the row before it;
// the toggle outside the card.
std::vector<std::string> rowFaults(CollapsibleListView& list)
{
    std::vector<std::string> faults;
    QWidget& card = cardOf(list);
    const auto placed = [&](const QWidget* widget) {
        return QRect(widget->mapTo(&card, QPoint(0, 0)), widget->size());
    };
    QRect previous;
    int index = 0;
    for (const QWidget* row : list.shownRows()) {
        const QRect rect = placed(row);
        const std::string which = "row " + std::to_string(index++) + " of " + std::to_string(list.itemCount());
        if (!card.rect().contains(rect))
            faults.push_back(which + " lies outside its card");
        if (rect.height() < row->minimumSizeHint().height())
            faults.push_back(which + " is squeezed to " + std::to_string(rect.height()));
        if (previous.isValid() && rect.top() < previous.bottom())
            faults.push_back(which + " lies over the row before it");
        previous = rect;
    }
    if (list.toggle()->isVisible() && !card.rect().contains(placed(list.toggle())))
        faults.push_back("the toggle lies outside its card");
    return faults;
}

// Presses every "展开全部" of the page and then its "收起": at once, before any further turn of the event
// loop, the rows show inside their grown card, none over another (a long list the rest of them in the
// next few turns, each laid out likewise), the page reading whole; folded again, the card is as tall
// as before, in the same turn.
std::vector<std::string> foldFaults(QWidget& view, QScrollArea& page)
{
    std::vector<std::string> faults;
    for (CollapsibleListView* list : page.widget()->findChildren<CollapsibleListView*>()) {
        if (!list->isVisibleTo(&view) || !list->toggle()->isVisibleTo(&view))
            continue;
        QWidget& card = cardOf(*list);
        const std::string which = named(card) + " (" + std::to_string(list->itemCount()) + ")";
        const int folded = card.height();
        const auto record = [&](const char* when, const std::vector<std::string>& found) {
            for (const std::string& fault : found)
                faults.push_back(which + " " + when + ": " + fault);
        };
        const auto allShown = [&] { return static_cast<int>(list->shownRows().size()) == list->itemCount(); };
        QTest::mouseClick(list->toggle(), Qt::LeftButton);
        if (card.height() <= folded)
            faults.push_back(which + " did not grow: " + std::to_string(card.height()));
        record("unfolded", rowFaults(*list));
        // A long list shows the rest of its rows over the next few turns, laid out at each.
        for (int turn = 0; turn < 20 && !allShown(); ++turn) {
            QApplication::processEvents();
            record("unfolding", rowFaults(*list));
        }
        if (!allShown())
            faults.push_back(which + " shows " + std::to_string(list->shownRows().size()) + " rows unfolded");
        QApplication::processEvents();
        record("unfolded, settled", rowFaults(*list));
        record("unfolded, settled", layoutFaults(view, page));
        QTest::mouseClick(list->toggle(), Qt::LeftButton);
        record("folded", rowFaults(*list));
        if (card.height() != folded)
            faults.push_back(which + " folded is " + std::to_string(card.height()) + " high, not " +
                             std::to_string(folded));
        QApplication::processEvents();
    }
    return faults;
}

// A look at the page with every list unfolded, folded again afterwards.
void shootUnfolded(QWidget& view, QScrollArea& page, const QString& name)
{
    std::vector<CollapsibleListView*> unfolded;
    for (CollapsibleListView* list : page.widget()->findChildren<CollapsibleListView*>())
        if (list->isVisibleTo(&view) && list->toggle()->isVisibleTo(&view) && !list->isExpanded()) {
            list->toggle()->click();
            unfolded.push_back(list);
        }
    if (unfolded.empty())
        return;
    for (int turn = 0; turn < 40; ++turn)
        QApplication::processEvents();
    const QSize size = view.size();
    view.resize(size.width(), std::max(size.height(), page.widget()->height()));
    QApplication::processEvents();
    testing::saveScreenshot(view, name);
    for (CollapsibleListView* list : unfolded)
        list->toggle()->click();
    view.resize(size);
    QApplication::processEvents();
}

// What of the page's charts a user cannot read: a bar chart with fewer category labels than columns, or
// bubble labels written over each other.
std::vector<std::string> chartFaults(QWidget& view)
{
    std::vector<std::string> faults;
    const auto count = [](const CategoryLabelRow& row, std::size_t items) {
        std::size_t drawn = 0;
        for (const auto& label : row.labels)
            drawn += !label.lines.isEmpty() && !label.lines.front().isEmpty();
        return drawn == items ? std::string()
                              : std::to_string(drawn) + " labels for " + std::to_string(items) + " items";
    };
    for (auto* bars : view.findChildren<VerticalBars*>())
        if (bars->isVisibleTo(&view))
            if (const std::string fault = count(bars->currentLayout().labels, bars->items().size()); !fault.empty())
                faults.push_back("bar chart: " + fault);
    for (auto* bridge : view.findChildren<WaterfallChart*>())
        if (bridge->isVisibleTo(&view)) {
            const auto layout = bridge->currentLayout();
            if (const std::string fault = count(layout.labels, static_cast<std::size_t>(layout.categories.count()));
                !fault.empty())
                faults.push_back("bridge: " + fault);
        }
    for (auto* bubbles : view.findChildren<BubbleChart*>()) {
        const auto boxes = bubbles->labelBoxes();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t k = i + 1; k < boxes.size(); ++k)
                if (boxes[i].second.intersects(boxes[k].second))
                    faults.push_back("bubble labels of " + bubbles->items()[boxes[i].first].label.toStdString() +
                                     " and " + bubbles->items()[boxes[k].first].label.toStdString() + " overlap");
    }
    return faults;
}

// The page's column: the widget the scroll area's canvas centres, and its stack of cards.
QWidget& columnOf(QScrollArea& page)
{
    return *page.widget()->layout()->itemAt(0)->widget();
}

// A page that scrolls on past its last card: below it only the page's margin and foot.
std::optional<std::string> pageEndFault(QScrollArea& page)
{
    QWidget& column = columnOf(page);
    QLayout& stack = *column.layout();
    int foot = stack.contentsMargins().bottom();
    int last = -1;
    for (int i = stack.count() - 1; i >= 0 && last < 0; --i) {
        QLayoutItem* item = stack.itemAt(i);
        if (item->widget() && item->widget()->isVisible())
            last = item->widget()->geometry().bottom() + 1;
        else if (item->spacerItem())
            foot += item->minimumSize().height();
    }
    // Some room for a spacing or two between the parts of the foot, none for a card's height.
    constexpr int slack = 48;
    const int height = page.widget()->height();
    if (last < 0 || height <= page.viewport()->height() || height <= last + foot + slack)
        return std::nullopt;
    return "the page scrolls " + std::to_string(height - last - foot) + " past its last card";
}

// Whether the widget is a card or holds one.
bool holdsCard(QWidget& widget)
{
    return qobject_cast<SectionCard*>(&widget) || widget.findChild<SectionCard*>();
}

// Cards that a row of two puts on a line of their own under the first, short of the row's width.
std::vector<std::string> stackedCardFaults(QWidget& view, QScrollArea& page)
{
    std::vector<std::string> faults;
    for (QWidget* owner : page.widget()->findChildren<QWidget*>()) {
        auto* row = dynamic_cast<WrappingRow*>(owner->layout());
        if (!row || !owner->isVisibleTo(&view) || row->fitsOneLine(owner->width()) || row->count() < 2)
            continue;
        QWidget* below = row->itemAt(1)->widget();
        if (below && below->isVisibleTo(&view) && holdsCard(*below) && below->width() != owner->width())
            faults.push_back(named(*below) + " stacked " + std::to_string(below->width()) + " wide in a row " +
                             std::to_string(owner->width()) + " wide");
    }
    return faults;
}

// The card a chart stands in.
QWidget& enclosingCard(QWidget& chart)
{
    for (QWidget* up = chart.parentWidget(); up; up = up->parentWidget())
        if (auto* card = qobject_cast<SectionCard*>(up))
            return *card;
    return chart;
}

// Labels written over each other, over a mark other than the one they name, or outside their card.
std::vector<std::string> labelFaults(QWidget& chart, const std::vector<std::pair<std::size_t, QRectF>>& boxes,
                                     const std::vector<LabelObstacle>& marks,
                                     const std::function<QString(std::size_t)>& name)
{
    std::vector<std::string> faults;
    QWidget& card = enclosingCard(chart);
    const QRectF inCard = QRectF(card.rect());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto& [index, box] = boxes[i];
        const std::string label = "label " + name(index).toStdString();
        if (!inCard.contains(box.translated(chart.mapTo(&card, QPoint(0, 0)))))
            faults.push_back(label + " reaches outside its card");
        for (std::size_t k = i + 1; k < boxes.size(); ++k)
            if (box.intersects(boxes[k].second))
                faults.push_back(label + " and " + name(boxes[k].first).toStdString() + " overlap");
        for (std::size_t m = 0; m < marks.size(); ++m)
            if (marks[m].intersects(box))
                faults.push_back(label + " lies under mark " + std::to_string(m));
    }
    return faults;
}

// Labels that stand nearer another mark than the one they name, of `dots` by item index.
std::vector<std::string> strayLabelFaults(const std::vector<std::pair<std::size_t, QRectF>>& boxes,
                                          const std::vector<std::optional<LabelObstacle>>& dots,
                                          const std::function<QString(std::size_t)>& name)
{
    std::vector<LabelObstacle> drawn;
    std::vector<std::optional<std::size_t>> drawnIndex;
    for (const auto& dot : dots) {
        drawnIndex.push_back(dot ? std::optional<std::size_t>(drawn.size()) : std::nullopt);
        if (dot)
            drawn.push_back(*dot);
    }
    std::vector<std::string> faults;
    for (const auto& [index, box] : boxes)
        if (!drawnIndex[index] || !LabelPlacement::standsBy(drawn, *drawnIndex[index], box))
            faults.push_back("label " + name(index).toStdString() + " does not stand by its own mark");
    return faults;
}

// The radar's names and the bubbles' labels: clear of each other, of every drawn dot or bubble and of
// the radar's rank marks, inside their card, each by its own mark or on a leader from it.
std::vector<std::string> markLabelFaults(QWidget& view)
{
    std::vector<std::string> faults;
    const auto record = [&](const char* chart, const std::vector<std::string>& found) {
        for (const std::string& fault : found)
            faults.push_back(std::string(chart) + ": " + fault);
    };
    for (RadarCanvas* radar : view.findChildren<RadarCanvas*>()) {
        if (!radar->isVisibleTo(&view))
            continue;
        std::vector<LabelObstacle> marks;
        const auto dots = radar->dots();
        for (std::size_t i = 0; i < dots.size(); ++i)
            if (dots[i].drawn)
                marks.push_back(LabelObstacle::circle(dots[i].centre,
                                                      dots[i].diameter + (radar->placed()[i].point.resonance ? 8 : 0)));
        for (const QRectF& rank : radar->rankMarkBoxes())
            marks.push_back({rank, false});
        const auto boxes = radar->labelBoxes();
        if (boxes.empty())
            faults.push_back("radar: no dot has its name");
        const auto name = [&](std::size_t i) { return radar->placed()[i].point.name; };
        record("radar", labelFaults(*radar, boxes, marks, name));
        std::vector<std::optional<LabelObstacle>> dotsDrawn;
        for (std::size_t i = 0; i < dots.size(); ++i)
            dotsDrawn.push_back(dots[i].drawn
                                    ? std::optional(LabelObstacle::circle(
                                          dots[i].centre, RadarGeometry::markDiameter(radar->placed()[i], dots[i])))
                                    : std::nullopt);
        std::vector<std::pair<std::size_t, QRectF>> byTheirDots;
        const auto leaders = radar->leaders();
        for (const auto& box : boxes)
            if (std::none_of(leaders.begin(), leaders.end(), [&](const auto& line) { return line.first == box.first; }))
                byTheirDots.push_back(box);
        record("radar", strayLabelFaults(byTheirDots, dotsDrawn, name));
    }
    for (TopologyCanvas* graph : view.findChildren<TopologyCanvas*>()) {
        if (!graph->isVisibleTo(&view))
            continue;
        const auto nodes = graph->shownNodes();
        std::vector<LabelObstacle> marks;
        std::vector<std::optional<LabelObstacle>> byNode;
        std::vector<std::pair<std::size_t, QRectF>> boxes;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            marks.push_back(LabelObstacle::circle(nodes[i].row.dotCentre, 2 * nodes[i].radius));
            byNode.push_back(marks.back());
            boxes.emplace_back(i, nodes[i].row.labelRect);
        }
        const auto name = [&](std::size_t i) { return nodes[i].node->label; };
        record("topology", labelFaults(*graph, boxes, marks, name));
        std::vector<std::string> stray;
        for (const auto& [index, box] : boxes)
            if (!LabelPlacement::standsBy(marks, index, box, TopologyGeometry::rowSpacing))
                stray.push_back("label " + name(index).toStdString() + " does not stand by its own mark");
        record("topology", stray);
    }
    for (BubbleChart* bubbles : view.findChildren<BubbleChart*>()) {
        if (!bubbles->isVisibleTo(&view))
            continue;
        std::vector<LabelObstacle> marks;
        std::vector<std::optional<LabelObstacle>> byItem;
        for (const BubbleItem& item : bubbles->items()) {
            const auto centre = bubbles->position(item);
            byItem.push_back(centre ? std::optional(LabelObstacle::circle(
                                          *centre, circleDiameterForArea(BubbleGeometry::area(item.size))))
                                    : std::nullopt);
            if (byItem.back())
                marks.push_back(*byItem.back());
        }
        const auto name = [&](std::size_t i) { return bubbles->items()[i].label; };
        record("bubbles", labelFaults(*bubbles, bubbles->labelBoxes(), marks, name));
        record("bubbles", strayLabelFaults(bubbles->labelBoxes(), byItem, name));
    }
    return faults;
}

// Lines of a ranked list of unequal heights.
std::vector<std::string> pointRowFaults(QWidget& view)
{
    std::vector<std::string> faults;
    std::optional<int> height;
    for (const HeatRadarPointRow* row : view.findChildren<HeatRadarPointRow*>()) {
        if (!row->isVisibleTo(&view))
            continue;
        if (height && row->height() != *height)
            faults.push_back("point row " + row->nameText()->text().toStdString() + " is " +
                             std::to_string(row->height()) + " high, another " + std::to_string(*height));
        height = height.value_or(row->height());
    }
    return faults;
}

// Pages that end at their last card, stacked cards that span their row, mark labels clear of each
// other and of every mark, and point rows of one height.
std::vector<std::string> placementFaults(QWidget& view, QScrollArea& page)
{
    std::vector<std::string> faults = stackedCardFaults(view, page);
    for (auto found : {markLabelFaults(view), pointRowFaults(view)})
        faults.insert(faults.end(), found.begin(), found.end());
    if (const auto fault = pageEndFault(page))
        faults.push_back(*fault);
    return faults;
}

// Where `lines`, the lines `text` is shown on, break inside a token: a word, a figure or a code cut in two
// ("act_cash_flow_ne|t", "≤-|7%", "环比上|期"). A shortened last line ends the check.
std::vector<std::string> tokenCuts(const QString& text, const QStringList& lines)
{
    std::vector<std::string> cuts;
    qsizetype from = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const qsizetype at = text.indexOf(lines[i], from);
        if (at < 0)
            break;
        from = at + lines[i].size();
        if (from < text.size() && !text[from].isSpace() && !TokenBreaks::allowedAt(text, from))
            cuts.push_back("\"" + text.toStdString() + "\" breaks as \"" + lines.join(u'|').toStdString() + "\"");
    }
    return cuts;
}

// What the pointer resting on the middle of `rect` in the widget brings up in the window, every scroller
// around the widget scrolled first to bring the rectangle in sight.
QString hoverInSight(QWidget& widget, QRect rect)
{
    for (QWidget* up = widget.parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            const QPoint middle = widget.mapTo(area->widget(), rect.center());
            area->ensureVisible(middle.x(), middle.y(), rect.width() / 2 + 1, rect.height() / 2 + 1);
        }
    return testing::windowHoverText(widget, rect.center());
}

// Where every scroller of the view stands, to be put back after the hovers have scrolled them.
class ScrollPositions {
public:
    explicit ScrollPositions(QWidget& view)
    {
        for (QScrollArea* area : view.findChildren<QScrollArea*>())
            kept_.push_back({area, area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()});
    }
    ~ScrollPositions()
    {
        for (const Kept& kept : kept_)
            if (kept.area) {
                kept.area->horizontalScrollBar()->setValue(kept.x);
                kept.area->verticalScrollBar()->setValue(kept.y);
            }
    }
    ScrollPositions(const ScrollPositions&) = delete;
    ScrollPositions& operator=(const ScrollPositions&) = delete;

private:
    struct Kept {
        QPointer<QScrollArea> area;
        int x;
        int y;
    };
    std::vector<Kept> kept_;
};

// Texts a user cannot read whole: a wrapped text, bar label or category label broken inside a token; a
// shortened text whose whole text does not show when the pointer rests on it in the window; an endpoint
// line wider than its card.
std::vector<std::string> readingFaults(QWidget& view, QScrollArea& page)
{
    std::vector<std::string> faults;
    const auto add = [&](std::vector<std::string> found) { faults.insert(faults.end(), found.begin(), found.end()); };
    const ScrollPositions kept(view);
    const auto hoverShows = [](QWidget& widget, const QString& text) {
        return hoverInSight(widget, widget.rect()) == text;
    };
    // Qt's tooltip label is a child of the widget it shows for, and goes when the next tooltip shows.
    std::vector<QPointer<QWidget>> widgets;
    for (QWidget* widget : page.widget()->findChildren<QWidget*>())
        widgets.emplace_back(widget);
    for (const QPointer<QWidget>& guarded : widgets) {
        QWidget* widget = guarded.data();
        if (!widget || !widget->isVisibleTo(&view) || widget->width() <= 0)
            continue;
        if (auto* wrapped = qobject_cast<LineLimitedText*>(widget)) {
            add(tokenCuts(wrapped->text(), wrapped->shownLines()));
            if (wrapped->isShortened() && !hoverShows(*wrapped, wrapped->text()))
                faults.push_back("\"" + wrapped->text().toStdString() + "\" is shortened with no hover text");
        }
        if (auto* label = qobject_cast<ThemedLabel*>(widget); label && label->wordWrap())
            add(tokenCuts(label->text(), label->shownLines()));
        if (auto* fitted = qobject_cast<FittedText*>(widget);
            fitted && fitted->isShortened() && !hoverShows(*fitted, fitted->text()))
            faults.push_back("\"" + fitted->text().toStdString() + "\" shows \"" +
                             fitted->shownText(fitted->width()).toStdString() + "\" with no hover text");
        if (auto* cells = qobject_cast<PaintedCells*>(widget))
            for (const PaintedCells::ShownCell& cell : cells->shownCells())
                if (cell.shown != cell.text && cell.rect.width() > 0 && hoverInSight(*cells, cell.rect) != cell.text)
                    faults.push_back("\"" + cell.text.toStdString() + "\" shows \"" + cell.shown.toStdString() +
                                     "\" with no hover text");
        if (auto* bars = qobject_cast<HorizontalBars*>(widget))
            for (std::size_t i = 0; i < bars->items().size(); ++i)
                add(tokenCuts(bars->items()[i].label, bars->labelLines(i)));
        if (auto* bars = qobject_cast<VerticalBars*>(widget)) {
            const CategoryLabelRow labels = bars->currentLayout().labels;
            for (std::size_t i = 0; i < labels.labels.size(); ++i)
                add(tokenCuts(labels.texts[i], labels.labels[i].lines));
        }
        if (auto* card = qobject_cast<ProvenanceCard*>(widget))
            for (const ThemedLabel* endpoint : card->endpointTexts())
                if (endpoint->mapTo(card, QPoint(endpoint->width(), 0)).x() > card->width())
                    faults.push_back("endpoint \"" + endpoint->text().toStdString() + "\" reaches past its card");
    }
    return faults;
}

// A tooltip line shown short of its value: each line reads whole over the rows it is wrapped onto, every
// row within the card.
std::vector<std::string> tooltipFaults(const ChartTooltip& tooltip)
{
    std::vector<std::string> faults;
    const std::vector<QStringList> rows = tooltip.shownRows();
    const ChartTooltipLayout card = tooltip.layout();
    for (qsizetype i = 0; i < tooltip.lines.size(); ++i) {
        const QStringList& shown = rows.at(static_cast<std::size_t>(i + 1));
        const bool fits = std::all_of(shown.begin(), shown.end(), [&](const QString& row) {
            return QFontMetricsF(ChartTooltip::lineFont()).horizontalAdvance(row) <=
                card.rows[static_cast<std::size_t>(i + 1)].width() + 0.5;
        });
        if (!fits || shown.join(u' ') != tooltip.lines[i].simplified())
            faults.push_back("tooltip \"" + tooltip.title.toStdString() + "\" line \"" +
                             tooltip.lines[i].toStdString() + "\" shows \"" + shown.join(u'|').toStdString() + "\"");
    }
    return faults;
}

TEST_F(PageLayoutTest, EveryScreenReadsWholeFromTheNarrowestPageUp)
{
    for (const ScreenCase& screen : screenCases()) {
        setLanguage(AppLanguage::zh);
        const auto view = open(screen, 1240);
        QScrollArea* page = pageOf(*view);
        ASSERT_NE(page, nullptr) << screen.name;
        for (const AppLanguage language : {AppLanguage::zh, AppLanguage::en}) {
            setLanguage(language);
            const char* tag = language == AppLanguage::zh ? "zh" : "en";
            for (const int width : {620, 760, 990, 1240}) {
                view->resize(width, 800);
                settle(screen);
                for (const std::string& fault : layoutFaults(*view, *page))
                    ADD_FAILURE() << screen.name << " " << tag << " at " << width << ": " << fault;
                for (const std::string& fault : chartFaults(*view))
                    ADD_FAILURE() << screen.name << " " << tag << " at " << width << ": " << fault;
                for (const std::string& fault : readingFaults(*view, *page))
                    ADD_FAILURE() << screen.name << " " << tag << " at " << width << ": " << fault;
                for (const std::string& fault : foldFaults(*view, *page))
                    ADD_FAILURE() << screen.name << " " << tag << " at " << width << ": " << fault;
                for (const std::string& fault : placementFaults(*view, *page))
                    ADD_FAILURE() << screen.name << " " << tag << " at " << width << ": " << fault;
                view->resize(width, std::max(800, page->widget()->height()));
                QApplication::processEvents();
                testing::saveScreenshot(*view, QStringLiteral("layout-%1-%2-%3").arg(screen.name).arg(tag).arg(width));
                shootUnfolded(*view, *page,
                              QStringLiteral("layout-%1-%2-%3-unfolded").arg(screen.name).arg(tag).arg(width));
            }
        }
    }
}

TEST_F(PageLayoutTest, ASelfDisablingButtonLeavesThePageWhereItWas)
{
    for (const ScreenCase& screen : screenCases()) {
        if (!screen.selfDisabling)
            continue;
        const auto view = open(screen, 990);
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get())) << screen.name;
        QScrollArea* page = pageOf(*view);
        QScrollBar* bar = page->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << screen.name << ": a page taller than the window";
        for (QAbstractButton* button : screen.selfDisabling(*view)) {
            const std::string what = std::string(screen.name) + " " + button->text().toStdString();
            // The page at the top, the button in sight; then scrolled further down.
            const int inSight = std::clamp(button->mapTo(page->widget(), QPoint(0, 0)).y() - 40, 0, bar->maximum());
            for (const int scrolled : {inSight, std::max(inSight, bar->maximum() / 2)}) {
                bar->setValue(scrolled);
                QApplication::processEvents();
                ASSERT_TRUE(button->isEnabled()) << what;
                button->setFocus(Qt::MouseFocusReason);
                QTest::mouseClick(button, Qt::LeftButton);
                EXPECT_TRUE(screen.busy(app)) << what << ": the press starts a load";
                // The next key typed goes into no field.
                const QWidget* focused = QApplication::focusWidget();
                EXPECT_FALSE(focused && focused->testAttribute(Qt::WA_InputMethodEnabled))
                    << what << ": the focus went to " << focused->metaObject()->className();
                settle(screen);
                EXPECT_EQ(bar->value(), scrolled) << what;
            }
        }
    }
}

// Every kind and mode of the financial health series, every period hovered: each tooltip line shows its value.
TEST_F(PageLayoutTest, EverySeriesTooltipShowsItsValuesWhole)
{
    const ScreenCase health = screenCases().back();
    ASSERT_STREQ(health.name, "health");
    const auto view = open(health, 990);
    auto& model = app.financialHealth();
    for (const AppLanguage language : {AppLanguage::zh, AppLanguage::en})
        for (const FinancialSeriesKind kind : allFinancialSeriesKinds)
            for (const bool singleQuarter : {false, true}) {
                setLanguage(language);
                model.setSeriesKind(kind);
                model.setShowSingleQuarter(singleQuarter);
                QApplication::processEvents();
                // The card is rebuilt at every change: the chart on show, not one on its way out.
                const auto shownChart = [&]() -> PeriodBarChart* {
                    for (auto* chart : view->findChildren<PeriodBarChart*>())
                        if (chart->isVisibleTo(view.get()))
                            return chart;
                    return nullptr;
                };
                ASSERT_NE(shownChart(), nullptr);
                const auto points = shownChart()->points();
                ASSERT_FALSE(points.empty());
                for (const auto& point : points) {
                    model.setHoveredPeriodID(point.id);
                    QApplication::processEvents();
                    const auto tooltip = shownChart()->shownTooltip();
                    ASSERT_TRUE(tooltip.has_value()) << point.label.toStdString();
                    for (const std::string& fault : tooltipFaults(*tooltip))
                        ADD_FAILURE() << rawValue(kind) << (singleQuarter ? " single quarter: " : " year to date: ")
                                      << fault;
                }
            }
}

} // namespace
} // namespace vantrel
