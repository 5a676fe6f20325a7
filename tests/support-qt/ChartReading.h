#pragma once

#include <string>
#include <vector>

namespace vantrel {

class LineChartBase;
class VerticalBars;

namespace testing {

// Faults of a day axis as the chart paints it: the newest day not among its labels, or nothing painted
// where its label stands.
std::vector<std::string> newestDayFaults(const LineChartBase& chart);

// Category labels of a bar chart that read alike, though their categories differ.
std::vector<std::string> alikeLabelFaults(const VerticalBars& chart);

} // namespace testing

} // namespace vantrel
