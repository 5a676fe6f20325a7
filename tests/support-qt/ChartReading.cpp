/*
 * Compares what a chart says about its labels with what it paints, and returns each fault as a
 * sentence, so an empty list means none. The day axis is checked twice: by the label texts the
 * chart reports, and by the pixels of a grab where the layout puts the newest label. The bar chart
 * is checked on its computed label row alone.
 */
#include "support-qt/ChartReading.h"

#include "ui/charts/BarCharts.h"
#include "ui/charts/CategoryAxis.h"
#include "ui/charts/ChartPaint.h"
#include "ui/charts/ChartText.h"
#include "ui/charts/LineCharts.h"

#include <QImage>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace vantrel::testing {

namespace {

// How many colours the grab of `widget` holds inside `area` (in the widget's coordinates).
int coloursIn(const QWidget& widget, const QRectF& area)
{
    // grab() is not const, hence the cast.
    const QImage image = const_cast<QWidget&>(widget).grab().toImage();
    const double scale = image.devicePixelRatio();
    // The grab is in device pixels: at a ratio of 2, an area at (10, 20) sized 30 by 12 becomes
    // (20, 40) sized 60 by 24. The rectangle is rounded outwards, then clipped so that pixel()
    // stays inside the image.
    const QRect pixels = QRectF(area.topLeft() * scale, area.size() * scale).toAlignedRect().intersected(image.rect());
    QSet<QRgb> colours;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

} // namespace

std::vector<std::string> newestDayFaults(const LineChartBase& chart)
{
    const auto& points = chart.points();
    if (points.empty())
        return {"no days"};
    const QString newest = CategoryAxis::lineTickLabel(points.back().x);
    const QStringList shown = chart.shownTickLabels();
    std::vector<std::string> faults;
    if (shown.isEmpty() || shown.back() != newest)
        faults.push_back("labels " + shown.join(u' ').toStdString() + ", not the newest day " + newest.toStdString());
    // Where the chart paints the newest day's label: centred under its point, kept inside the chart.
    const LineChartLayout layout = chart.currentLayout();
    const QFont font = ChartText::axis();
    const double width = std::ceil(ChartText::width(font, newest));
    // The newest point's day must be among the layout's categories, as the index is dereferenced
    // unchecked.
    const double centre = layout.x.centre(*layout.categories.indexOf(points.back().x));
    // In a chart 300 wide, a label 40 wide centred at 290 would start at 270; it is moved to 260
    // to end at the edge.
    const double left = std::max(std::min(centre - width / 2.0, chart.width() - width), 0.0);
    const QRectF label(left, layout.plot.bottom() + ChartPaint::bottomAxisGap, width, ChartText::lineHeight(font));
    // A single colour is bare background; text adds at least one more.
    if (coloursIn(chart, label) < 2)
        faults.push_back("nothing painted where the newest day's label " + newest.toStdString() + " stands");
    return faults;
}

std::vector<std::string> alikeLabelFaults(const VerticalBars& chart)
{
    const CategoryLabelRow labels = chart.currentLayout().labels;
    std::vector<std::string> faults;
    // Each pair is compared once, so three labels alike give three faults. Labels and texts share
    // their index, and equal full texts are no fault.
    for (std::size_t i = 0; i < labels.labels.size(); ++i)
        for (std::size_t k = i + 1; k < labels.labels.size(); ++k)
            if (labels.labels[i].lines == labels.labels[k].lines && labels.texts[i] != labels.texts[k])
                faults.push_back(labels.texts[i].toStdString() + " and " + labels.texts[k].toStdString() +
                                 " both read " + labels.labels[i].lines.join(u'|').toStdString());
    return faults;
}

} // namespace vantrel::testing
