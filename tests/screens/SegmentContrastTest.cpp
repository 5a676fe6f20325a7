// The selected segment of a segmented picker stands out from the others in the real window, measured
// from its pixels, in both appearances: 行业 / 概念 on the market trend screen, 日榜 / 小时榜 and the
// history window on the heat radar.

#include "app/MainWindow.h"
#include "screens/heatradar/HeatRadarView.h"
#include "screens/trend/MarketTrendView.h"
#include "support-qt/QtTestHelpers.h"
#include "support-qt/ServedWindow.h"
#include "ui/controls/SegmentedControl.h"

#include <QHash>
#include <QImage>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

double luminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The segment's area in the grab of its window, clear of the rounded corners.
QRect areaOf(const QWidget& segment)
{
    return QRect(segment.mapTo(segment.window(), QPoint(0, 0)), segment.size()).adjusted(3, 3, -3, -3);
}

// What most of the area is painted in: the segment's fill, the caption being a few strokes on it.
QRgb fillOf(const QImage& grab, const QRect& area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[grab.pixel(x, y)];
    return std::max_element(counts.keyValueBegin(), counts.keyValueEnd(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// The caption's strongest stroke against the fill.
double captionContrast(const QImage& grab, const QRect& area, QRgb fill)
{
    double strongest = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            strongest = std::max(strongest, contrast(grab.pixel(x, y), fill));
    return strongest;
}

// The segments of one picker in the window, and which of them is selected.
struct Segments {
    std::vector<const QWidget*> all;
    int selected = -1;
};

void expectTheSelectedStandsOut(const QImage& grab, const Segments& segments, const std::string& what)
{
    ASSERT_GE(segments.all.size(), 2u) << what;
    ASSERT_GE(segments.selected, 0) << what;
    const QRect selectedArea = areaOf(*segments.all[static_cast<std::size_t>(segments.selected)]);
    const QRgb selected = fillOf(grab, selectedArea);
    for (std::size_t i = 0; i < segments.all.size(); ++i) {
        if (static_cast<int>(i) == segments.selected)
            continue;
        const QRgb other = fillOf(grab, areaOf(*segments.all[i]));
        EXPECT_GE(contrast(selected, other), 3.0)
            << what << ": selected fill " << QColor(selected).name().toStdString() << " against "
            << QColor(other).name().toStdString() << " of segment " << i;
    }
    EXPECT_GE(captionContrast(grab, selectedArea, selected), 4.5) << what << ": the selected caption reads on its fill";
}

template <class Picker>
Segments segmentsOf(const Picker& picker)
{
    Segments result;
    for (int i = 0; i < picker.count(); ++i)
        result.all.push_back(picker.segment(i));
    result.selected = picker.currentIndex();
    return result;
}

class SegmentContrastTest : public ::testing::Test, protected testing::ServedWindow {
protected:
    // Each appearance in turn, the window grabbed as it is then painted.
    void inEachAppearance(const std::function<void(const QImage&, const std::string&)>& check)
    {
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            const testing::ScopedAppearance forced(appearance);
            settle([] { return true; });
            check(app.mainWindow().grab().toImage(), appearance == Appearance::dark ? "dark" : "light");
        }
    }
};

TEST_F(SegmentContrastTest, TheSelectedSegmentStandsOutInBothAppearances)
{
    auto* trend = qobject_cast<MarketTrendView*>(open(AgentModule::marketTrend, {1240, 824}));
    ASSERT_NE(trend, nullptr);
    inEachAppearance([&](const QImage& grab, const std::string& look) {
        expectTheSelectedStandsOut(grab, segmentsOf(*trend->scopePicker()), "行业 / 概念, " + look);
    });

    auto* radar = qobject_cast<HeatRadarView*>(open(AgentModule::heatRadar, {1240, 824}));
    ASSERT_NE(radar, nullptr);
    ASSERT_TRUE(settle([&] { return radar->reportBlock() != nullptr; }));
    inEachAppearance([&](const QImage& grab, const std::string& look) {
        expectTheSelectedStandsOut(grab, segmentsOf(*radar->periodPicker()), "日榜 / 小时榜, " + look);
    });
    // The history card stands lower on the page, once the cards the report brings a turn each are all
    // in place: scrolled into view, as a user would.
    ASSERT_TRUE(settle([&] { return !radar->isBuildingBlock(); }));
    for (QWidget* up = radar->trendPicker()->parentWidget(); up; up = up->parentWidget())
        if (auto* page = qobject_cast<QScrollArea*>(up)) {
            page->ensureWidgetVisible(radar->trendPicker());
            break;
        }
    inEachAppearance([&](const QImage& grab, const std::string& look) {
        expectTheSelectedStandsOut(grab, segmentsOf(*radar->trendPicker()), "history window, " + look);
    });
}

} // namespace
} // namespace vantrel
