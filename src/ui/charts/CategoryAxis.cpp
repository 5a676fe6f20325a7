#include "ui/charts/CategoryAxis.h"

#include "ui/text/TokenBreaks.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace vantrel {

CategoryDomain CategoryDomain::of(const std::vector<QString>& labelsInOrder)
{
    CategoryDomain domain;
    for (const QString& label : labelsInOrder) {
        if (!domain.indexByLabel.contains(label)) {
            domain.indexByLabel.insert(label, domain.count());
            domain.labels.push_back(label);
        }
    }
    return domain;
}

std::optional<int> CategoryDomain::indexOf(const QString& label) const
{
    const auto found = indexByLabel.constFind(label);
    if (found == indexByLabel.constEnd())
        return std::nullopt;
    return *found;
}

namespace {

// The places between grapheme clusters, where a shortened line may end.
std::vector<int> graphemeEnds(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    std::vector<int> result;
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size(); at = finder.toNextBoundary())
        result.push_back(static_cast<int>(at));
    return result;
}

QStringList splitAt(const QString& text, int at)
{
    return {text.left(at).trimmed(), text.mid(at).trimmed()};
}

double widest(const QStringList& lines, const CategoryLabelRow::Measure& width)
{
    double result = 0.0;
    for (const QString& line : lines)
        result = std::max(result, width(line));
    return result;
}

// The two lines of the break whose wider line is the narrowest, at a place where a token ends (the lines
// then shortened if they must be, rather than a word or figure cut in two); the one line of a label with
// no such place.
QStringList balancedLines(const QString& text, const CategoryLabelRow::Measure& width)
{
    QStringList best{text};
    double bestWidth = 0.0;
    for (const qsizetype at : TokenBreaks::of(text)) {
        const QStringList lines = splitAt(text, static_cast<int>(at));
        const double lineWidth = widest(lines, width);
        if (best.size() == 1 || lineWidth <= bestWidth) {
            best = lines;
            bestWidth = lineWidth;
        }
    }
    return best;
}

// How many grapheme clusters a shortened line keeps at least, so that it still reads as its category.
constexpr int leastKeptClusters = 4;

// The line cut at a grapheme boundary and ended with "…" so that it fits `room`, yet keeping at least its
// first `leastKept` clusters; a line of no more clusters stays whole.
QString shortened(const QString& line, double room, int leastKept, const CategoryLabelRow::Measure& width)
{
    const QString ellipsis(QChar(0x2026));
    const std::vector<int> ends = graphemeEnds(line);
    if (static_cast<int>(ends.size()) < leastKept)
        return line;
    const int shortest = leastKept > 0 ? ends[static_cast<size_t>(leastKept - 1)] : 0;
    for (auto end = ends.rbegin(); end != ends.rend() && *end > shortest; ++end) {
        const QString candidate = line.left(*end).trimmed() + ellipsis;
        if (width(candidate) <= room)
            return candidate;
    }
    return line.left(shortest).trimmed() + ellipsis;
}

CategoryLabelRow::Label fitted(const QString& text, double room, int leastKept, const CategoryLabelRow::Measure& width)
{
    if (width(text) <= room)
        return {{text}, false};
    CategoryLabelRow::Label label{balancedLines(text, width), false};
    for (QString& line : label.lines) {
        if (width(line) > room) {
            const QString whole = line;
            line = shortened(whole, room, leastKept, width);
            label.shortened = label.shortened || line != whole;
        }
    }
    return label;
}

// Every label fitted to `room`, each shortened label keeping clusters enough that no two different
// categories read alike.
std::vector<CategoryLabelRow::Label> fittedApart(const std::vector<QString>& texts, double room,
                                                 const CategoryLabelRow::Measure& width)
{
    std::vector<int> leastKept(texts.size(), leastKeptClusters);
    for (;;) {
        std::vector<CategoryLabelRow::Label> labels;
        for (size_t i = 0; i < texts.size(); ++i)
            labels.push_back(fitted(texts[i], room, leastKept[i], width));
        bool alike = false;
        for (size_t i = 0; i < labels.size(); ++i) {
            for (size_t k = i + 1; k < labels.size(); ++k) {
                if (labels[i].lines == labels[k].lines && texts[i] != texts[k]) {
                    for (const size_t index : {i, k}) {
                        if (labels[index].shortened) {
                            ++leastKept[index];
                            alike = true;
                        }
                    }
                }
            }
        }
        if (!alike)
            return labels;
    }
}

// Whether the labels of each staggered row, `rows` columns apart, keep `gap` clear of each other.
bool clearInRows(const std::vector<CategoryLabelRow::Label>& labels, const std::vector<double>& centres, size_t rows,
                 double gap, const CategoryLabelRow::Measure& width)
{
    for (size_t i = 0; i + rows < labels.size(); ++i) {
        const double left = centres[i] + widest(labels[i].lines, width) / 2.0;
        const double right = centres[i + rows] - widest(labels[i + rows].lines, width) / 2.0;
        if (left + gap > right)
            return false;
    }
    return true;
}

// Labels taken in turns onto this many rows at most, each row's neighbours then further apart.
constexpr size_t mostStaggeredRows = 3;

} // namespace

CategoryLabelRow CategoryLabelRow::fit(const std::vector<QString>& texts, const std::vector<double>& centres,
                                       double gap, const Measure& width)
{
    CategoryLabelRow row{centres, texts, {}, 0.0};
    const size_t count = std::min(texts.size(), centres.size());
    row.texts.resize(count);
    row.centres.resize(count);
    std::vector<AxisLabelSlot> labelSlots;
    for (size_t i = 0; i < count; ++i)
        labelSlots.push_back({centres[i], width(texts[i])});
    if (CategoryAxis::nonOverlapping(labelSlots, gap).size() == count) {
        for (size_t i = 0; i < count; ++i) {
            row.labels.push_back({{texts[i]}, false});
            row.room = std::max(row.room, labelSlots[i].width);
        }
        return row;
    }
    const double pitch = count > 1 ? (centres[count - 1] - centres[0]) / static_cast<double>(count - 1) : 0.0;
    size_t rows = 1;
    for (;; ++rows) {
        row.room = std::max(static_cast<double>(rows) * pitch - gap, 0.0);
        row.labels = fittedApart(row.texts, row.room, width);
        if (rows == mostStaggeredRows || rows >= count || clearInRows(row.labels, row.centres, rows, gap, width))
            break;
    }
    int linesEach = 1;
    for (const Label& label : row.labels)
        linesEach = std::max(linesEach, static_cast<int>(label.lines.size()));
    for (size_t i = 0; i < count; ++i)
        row.labels[i].firstLine = static_cast<int>(i % rows) * linesEach;
    return row;
}

int CategoryLabelRow::lineCount() const
{
    int lines = 0;
    for (const Label& label : labels)
        lines = std::max(lines, label.firstLine + static_cast<int>(label.lines.size()));
    return lines;
}

std::optional<QString> CategoryLabelRow::shortenedAt(double x) const
{
    std::optional<size_t> nearest;
    for (size_t i = 0; i < labels.size(); ++i)
        if (!nearest || std::abs(x - centres[i]) < std::abs(x - centres[*nearest]))
            nearest = i;
    if (!nearest || !labels[*nearest].shortened || std::abs(x - centres[*nearest]) > room / 2.0)
        return std::nullopt;
    return texts[*nearest];
}

namespace CategoryAxis {

std::vector<QString> lineTicks(const std::vector<QString>& xs)
{
    const size_t n = xs.size();
    if (n <= 5)
        return xs;
    const size_t step = std::max<size_t>(n / 4, 1);
    std::vector<QString> ticks;
    for (size_t index = 0; index < n; index += step)
        ticks.push_back(xs[index]);
    if (ticks.back() != xs.back())
        ticks.push_back(xs.back());
    return ticks;
}

QString lineTickLabel(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    for (int taken = 0; taken < 5; ++taken)
        if (finder.toPreviousBoundary() <= 0)
            return text;
    return text.mid(finder.position());
}

std::vector<int> nonOverlapping(const std::vector<AxisLabelSlot>& labelSlots, double gap)
{
    const int count = static_cast<int>(labelSlots.size());
    if (count == 0)
        return {};
    const auto clear = [&](int left, int right) {
        const AxisLabelSlot& a = labelSlots[static_cast<size_t>(left)];
        const AxisLabelSlot& b = labelSlots[static_cast<size_t>(right)];
        return a.centre + a.width / 2.0 + gap <= b.centre - b.width / 2.0;
    };
    const int last = count - 1;
    for (int stride = 1; stride < count; ++stride) {
        std::vector<int> shown;
        for (int index = 0; index < last; index += stride)
            shown.push_back(index);
        // The last label stays; the inner ones in its way give way to it.
        while (shown.size() > 1 && !clear(shown.back(), last))
            shown.pop_back();
        bool fits = clear(shown.back(), last);
        for (size_t i = 1; i < shown.size() && fits; ++i)
            fits = clear(shown[i - 1], shown[i]);
        if (fits) {
            shown.push_back(last);
            return shown;
        }
    }
    return {last};
}

} // namespace CategoryAxis

} // namespace vantrel
