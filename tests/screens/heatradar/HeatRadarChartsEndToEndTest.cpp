// The heat radar in the main window over the fake market, as a user reads its charts with the mouse at
// the two window sizes people use most.
#include "screens/heatradar/HeatRadarView.h"

#include "app/MainWindow.h"
#include "app/ModulesView.h"
#include "app/QtMainExecutor.h"
#include "app/RootView.h"
#include "app/SidebarView.h"
#include "app/VantrelApp.h"
#include "data/CurlTransport.h"
#include "models/AppViewModel.h"
#include "models/HeatRadarModel.h"
#include "screens/heatradar/HeatRadarPointRow.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/ChartReading.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/charts/BarCharts.h"
#include "ui/charts/LabelPlacement.h"
#include "ui/charts/LineCharts.h"
#include "ui/charts/RadarCanvas.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/controls/SectionCard.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollArea>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// The drawn dot whose mark's edge lies nearest `box`.
std::size_t nearestDot(const std::vector<RadarPlacedPoint>& placed, const std::vector<RadarDotGeometry>& dots,
                       const QRectF& box)
{
    // Empty until a drawn dot is met, so the first drawn one is taken without a comparison; after
    // that only a strictly smaller distance replaces it, and on a tie the lower index stays.
    std::optional<std::size_t> nearest;
    const auto distance = [&](std::size_t i) {
        // The mark's diameter goes in along with the centre, so a large dot can be nearer than a
        // small one whose centre is closer.
        return LabelPlacement::clearance(box, dots[i].centre, RadarGeometry::markDiameter(placed[i], dots[i]));
    };
    for (std::size_t k = 0; k < dots.size(); ++k)
        if (dots[k].drawn && (!nearest || distance(k) < distance(*nearest)))
            nearest = k;
    // Index 0 also stands for "no dot is drawn", which a caller can't tell from a real answer. The
    // test asserts that more than twenty dots are drawn before it relies on this.
    return nearest.value_or(0);
}

// Runs the whole application with its own Qt executor and network transport, so waiting is done by
// polling a condition up to a time limit, not by stepping an executor by hand. The base class is
// built before the members, which lets `app` take its data directory from there.
class HeatRadarChartsEndToEndTest : public ::testing::Test, protected testing::ServedDeployment {
protected:
    // Used again for each window size on the same application: it sets the clock before the click
    // that opens the module, since the dates a history asks for follow from that clock.
    void openModuleFromTheSidebar(QSize window)
    {
        // The market's own day, so that a history covers its trading days.
        model().setClock([] {
            using namespace std::chrono;
            // 07:00 UTC is 15:00 in Shanghai, so the date is 14 June in both zones.
            return system_clock::time_point(sys_days(year{2024} / June / 14) + hours(7));
        });
        app.mainWindow().resize(window);
        app.mainWindow().show();
        QListWidget* list = app.mainWindow().root()->sidebar()->moduleList();
        // The enum value serves as the row number, so this holds only while the sidebar lists the
        // modules in the enum's order.
        QListWidgetItem* row = list->item(static_cast<int>(AgentModule::heatRadar));
        // The viewport takes an item view's mouse events, and visualItemRect answers in the
        // viewport's coordinates; a click sent to the list itself would miss the row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
    }

    // Null while the window shows another module's screen, which settle() takes as "not ready
    // yet".
    HeatRadarView* screen() const { return qobject_cast<HeatRadarView*>(app.mainWindow().root()->modules()->screen()); }

    HeatRadarModel& model() const { return app.viewModel().heatRadar(); }

    // False when the time runs out, so callers assert on it before they touch a card.
    bool settle() const
    {
        // The screen is tested first because the later terms go through it. A finished load alone
        // is not enough: cards may still be missing when the model is already idle.
        return testing::waitUntil(
            [this] {
                // The report's cards come in turns; the anomaly list is the last.
                return screen() && testing::namedCard(screen()->reportBlock(), "anomaliesCard") &&
                    !model().isLoading() && !model().isLoadingTrend();
            },
            testing::loadTimeout);
    }

    // The tooltip the window shows after the pointer rests at `position` of `widget`, the page scrolled
    // to bring it into view, delivered as Qt delivers it: to the widget under the pointer in the window.
    QString hoverText(QWidget* widget, QPointF position) const
    {
        // Goes up through every ancestor, so that nested scroll areas are each moved, the inner
        // one first. The position is mapped anew for each page, as an inner scroll shifts the
        // widget within the outer one.
        for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (auto* page = qobject_cast<QScrollArea*>(up)) {
                const QPoint at = widget->mapTo(page->widget(), position.toPoint());
                page->ensureVisible(at.x(), at.y(), 30, 30);
            }
        }
        // Pending layout and scroll work must be done before the point is mapped to the window, or
        // the mapping would use the old place.
        QApplication::processEvents();
        QWidget* window = widget->window();
        const QPoint at = widget->mapTo(window, position.toPoint());
        // childAt finds the deepest visible child at that point: a widget lying over the radar
        // would be returned in its stead and fail the check below, and a point over no child gives
        // null and an empty text.
        QWidget* under = window->childAt(at);
        EXPECT_EQ(under, widget) << "the radar lies under the pointer";
        return under ? testing::hoverText(*under, under->mapFrom(window, at)) : QString();
    }

    VantrelApp app{std::make_unique<AppViewModel>(temporary.path(), std::make_shared<QtMainExecutor>(),
                                                  std::make_shared<CurlTransport>())};
};

// Both sizes run within one test on one application, so whatever the model holds after the first
// pass, such as a selected stock, is still there in the second.
const QSize windowSizes[] = {QSize(960, 664), QSize(1240, 824)};

TEST_F(HeatRadarChartsEndToEndTest, EveryDrawnDotNamesItselfOnHoverAndNoNameStandsByAnother)
{
    for (const QSize window : windowSizes) {
        SCOPED_TRACE(window.width());
        openModuleFromTheSidebar(window);
        ASSERT_TRUE(settle());
        RadarCanvas* radar = screen()->radar();
        ASSERT_NE(radar, nullptr);
        // `dots` and `placed` run in parallel: index i is the same stock in both, and the leaders
        // and label boxes refer to stocks by that index too.
        const auto dots = radar->dots();
        const auto& placed = radar->placed();
        // Without this floor the loops below could pass by having nothing to check.
        ASSERT_GT(placed.size(), 60u) << "the fake market ranks its hundred hot stocks";
        const QRectF chart(radar->rect());
        int drawn = 0;
        for (std::size_t i = 0; i < dots.size(); ++i) {
            if (!dots[i].drawn)
                continue;
            ++drawn;
            const double mark = RadarGeometry::markDiameter(placed[i], dots[i]);
            // The square around the whole mark must lie inside the canvas, not just its centre: a
            // mark 12 wide at (100, 50) needs the area from (94, 44) to (106, 56).
            EXPECT_TRUE(chart.contains(QRectF(dots[i].centre - QPointF(mark / 2, mark / 2), QSizeF(mark, mark))))
                << placed[i].point.name.toStdString() << " drawn in part";
        }
        ASSERT_GT(drawn, 20);
        const auto leaders = radar->leaders();
        for (const auto& [index, box] : radar->labelBoxes()) {
            const QString name = placed[index].point.name;
            ASSERT_TRUE(dots[index].drawn) << name.toStdString() << " stands with no dot";
            const auto leader =
                std::find_if(leaders.begin(), leaders.end(), [&](const auto& line) { return line.first == index; });
            // A name off its dot reads as that dot's by its leader, which leaves that dot's edge.
            std::size_t nearest =
                leader == leaders.end() ? index : nearestDot(placed, dots, QRectF(leader->second.p1(), QSizeF()));
            // With no leader the name's own box is measured against the dots; the index set above
            // is then just a starting value that this replaces.
            if (leader == leaders.end())
                nearest = nearestDot(placed, dots, box);
            EXPECT_EQ(nearest, index) << name.toStdString() << " stands by "
                                      << placed[nearest].point.name.toStdString();
            // Its dot, hovered in the window, names it.
            const QString shown = hoverText(radar, dots[index].centre);
            // The heat label after the name is part of the match, so a tooltip for a stock whose
            // longer name merely begins with this one does not pass.
            EXPECT_TRUE(shown.contains(name + QStringLiteral(" 热度 ")))
                << name.toStdString() << ": " << shown.toStdString();
        }
        const auto boxes = radar->labelBoxes();
        // The bound keeps the index valid if fewer points than named ranks are placed. A top stock
        // whose dot is not drawn is excused, since it has nothing for a name to stand by.
        for (std::size_t i = 0; i < std::min<std::size_t>(placed.size(), RadarGeometry::namedRanks); ++i)
            if (dots[i].drawn) {
                EXPECT_TRUE(std::any_of(
                    boxes.begin(), boxes.end(), [&](const auto& box) { return box.first == i; }))
                    << "one of the hottest ten without its name: " << placed[i].point.name.toStdString();
            }
        const auto hot = testing::namedCard(screen()->reportBlock(), "hotCard")->findChild<CollapsibleListView*>();
        ASSERT_NE(hot, nullptr);
        // Counts the folded rows as well, so it can be compared with all the radar's points.
        EXPECT_EQ(hot->itemCount(), static_cast<int>(placed.size())) << "the hot list keeps every stock";
        app.mainWindow().hide();
    }
}

TEST_F(HeatRadarChartsEndToEndTest, TheRankHistoryLabelsItsNewestDayAndNoTwoTagsReadAlike)
{
    for (const QSize window : windowSizes) {
        SCOPED_TRACE(window.width());
        openModuleFromTheSidebar(window);
        ASSERT_TRUE(settle());
        auto* tags = testing::namedCard(screen()->reportBlock(), "tagCard")->findChild<VerticalBars*>();
        ASSERT_NE(tags, nullptr);
        // Each fault is reported on its own without ending the test, so one run lists them all.
        for (const std::string& fault : testing::alikeLabelFaults(*tags))
            ADD_FAILURE() << "anomaly tags: " << fault;

        auto* first = testing::namedCard(screen()->reportBlock(), "hotCard")->findChild<HeatRadarPointRow*>();
        ASSERT_NE(first, nullptr);
        // A click on a selected stock clears the selection, so the row is clicked only when none
        // is held. On the second window size the choice from the first pass may still stand.
        if (model().selectedCode() == std::nullopt)
            QTest::mouseClick(first, Qt::LeftButton);
        // The click starts a history load; the chart exists only after that has ended.
        ASSERT_TRUE(settle());
        ASSERT_NE(screen()->trendChart(), nullptr);
        ASSERT_GT(screen()->trendChart()->points().size(), 10u);
        // Lets the chart be laid out at its final size before its labels are read.
        QApplication::processEvents();
        for (const std::string& fault : testing::newestDayFaults(*screen()->trendChart()))
            ADD_FAILURE() << "rank history: " << fault;
        app.mainWindow().hide();
    }
}

} // namespace
} // namespace vantrel
