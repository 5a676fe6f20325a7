#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vantrel {

// The least room a chart leaves between two category labels of its axis.
constexpr double categoryLabelGap = 6.0;

// The categories of a categorical axis: every distinct label once, in order of first appearance, the way a
// categorical scale folds repeated labels into one slot.
struct CategoryDomain {
    std::vector<QString> labels;
    QHash<QString, int> indexByLabel;

    static CategoryDomain of(const std::vector<QString>& labelsInOrder);
    int count() const { return static_cast<int>(labels.size()); }
    std::optional<int> indexOf(const QString& label) const;
};

// One label that wants a place on an axis: its centre and width in pixels.
struct AxisLabelSlot {
    double centre = 0.0;
    double width = 0.0;
};

// The category labels under a bar chart's columns, every column keeping its own: a label that does not
// fit the room between its neighbours is broken onto two lines where a token ends, and one too long for
// two lines, or with no such place, is shortened, its whole text then shown on hover. A shortened line
// keeps at least its first four characters, and more where two categories would otherwise read alike;
// where labels so kept still crowd each other they stand in turns on two or three staggered rows.
struct CategoryLabelRow {
    struct Label {
        QStringList lines; // one or two
        bool shortened = false;
        int firstLine = 0; // the row's line that its first line stands on
    };

    std::vector<double> centres;
    std::vector<QString> texts;
    std::vector<Label> labels;
    double room = 0.0; // the width each label may take, centred on its column, its staggered row's share

    using Measure = std::function<double(const QString&)>;
    // Where every label fits on one line beside its neighbours, `gap` apart, each stays on one line.
    static CategoryLabelRow fit(const std::vector<QString>& texts, const std::vector<double>& centres, double gap,
                                const Measure& width);

    // As many lines as the longest label takes; none without labels.
    int lineCount() const;
    // The whole text of a shortened label when `x` lies under its column, none elsewhere.
    std::optional<QString> shortenedAt(double x) const;
};

namespace CategoryAxis {

// The categories of a line chart that get an x-axis label: every one up to five points, otherwise
// about five taken at a step of a quarter of the points, with the last point's text appended unless it
// is the text taken last.
std::vector<QString> lineTicks(const std::vector<QString>& xs);

// The axis text of a line chart's tick: its last five characters (grapheme clusters).
QString lineTickLabel(const QString& text);

// Indexes into `labelSlots` of the labels to show so that each stays `gap` clear of its neighbours: every
// label where they all fit; else the first, every k-th after it for the smallest k that fits, and the last,
// the inner labels in the last one's way left out; the last alone where even the first does not fit beside it.
std::vector<int> nonOverlapping(const std::vector<AxisLabelSlot>& labelSlots, double gap);

} // namespace CategoryAxis

} // namespace vantrel
