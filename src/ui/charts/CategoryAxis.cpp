#include "ui/charts/CategoryAxis.h"

#include "ui/TokenBreaks.h"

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
    if (found == indexByLabel.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

namespace {

// The places between grapheme clusters, where a shortened line may end.
std::vector<int> graphemeEnds(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    std::vector<int> result;
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size(); at = finder.toNextBoundary()) {
        result.push_back(static_cast<int>(at));
    }
    return result;
}

QStringList splitAt(const QString& text, int at)
{
    return {text.left(at).trimmed(), text.mid(at).trimmed()};
}

double widest(const QStringList& lines, const CategoryLabelRow::Measure& width)
{
    double result = 0.0;
    for (const QString& line : lines) {
        result = std::max(result, width(line));
    }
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

// The line cut at a grapheme boundary and ended with "…" so that it fits `room`.
QString shortened(const QString& line, double room, const CategoryLabelRow::Measure& width)
{
    const QString ellipsis(QChar(0x2026));
    std::vector<int> ends = graphemeEnds(line);
    for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
        const QString candidate = line.left(*end).trimmed() + ellipsis;
        if (width(candidate) <= room) {
            return candidate;
        }
    }
    return ellipsis;
}

CategoryLabelRow::Label fitted(const QString& text, double room, const CategoryLabelRow::Measure& width)
{
    if (width(text) <= room) {
        return {{text}, false};
    }
    CategoryLabelRow::Label label{balancedLines(text, width), false};
    for (QString& line : label.lines) {
        if (width(line) > room) {
            line = shortened(line, room, width);
            label.shortened = true;
        }
    }
    return label;
}

}  // namespace

CategoryLabelRow CategoryLabelRow::fit(const std::vector<QString>& texts, const std::vector<double>& centres, double gap,
                                       const Measure& width)
{
    CategoryLabelRow row{centres, texts, {}, 0.0};
    const size_t count = std::min(texts.size(), centres.size());
    row.texts.resize(count);
    row.centres.resize(count);
    std::vector<AxisLabelSlot> labelSlots;
    for (size_t i = 0; i < count; ++i) {
        labelSlots.push_back({centres[i], width(texts[i])});
    }
    const bool oneLine = CategoryAxis::nonOverlapping(labelSlots, gap).size() == count;
    const double pitch = count > 1 ? (centres[count - 1] - centres[0]) / static_cast<double>(count - 1) : 0.0;
    row.room = std::max(pitch - gap, 0.0);
    for (size_t i = 0; i < count; ++i) {
        row.labels.push_back(oneLine ? Label{{texts[i]}, false} : fitted(texts[i], row.room, width));
    }
    if (oneLine) {
        for (const AxisLabelSlot& slot : labelSlots) {
            row.room = std::max(row.room, slot.width);
        }
    }
    return row;
}

int CategoryLabelRow::lineCount() const
{
    int lines = 0;
    for (const Label& label : labels) {
        lines = std::max(lines, static_cast<int>(label.lines.size()));
    }
    return lines;
}

std::optional<QString> CategoryLabelRow::shortenedAt(double x) const
{
    for (size_t i = 0; i < labels.size(); ++i) {
        if (labels[i].shortened && std::abs(x - centres[i]) <= room / 2.0) {
            return texts[i];
        }
    }
    return std::nullopt;
}

namespace CategoryAxis {

std::vector<QString> lineTicks(const std::vector<QString>& xs)
{
    const size_t n = xs.size();
    if (n <= 5) {
        return xs;
    }
    const size_t step = std::max<size_t>(n / 4, 1);
    std::vector<QString> ticks;
    for (size_t index = 0; index < n; index += step) {
        ticks.push_back(xs[index]);
    }
    if (ticks.back() != xs.back()) {
        ticks.push_back(xs.back());
    }
    return ticks;
}

QString lineTickLabel(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    for (int taken = 0; taken < 5; ++taken) {
        if (finder.toPreviousBoundary() <= 0) {
            return text;
        }
    }
    return text.mid(finder.position());
}

std::vector<int> nonOverlapping(const std::vector<AxisLabelSlot>& labelSlots, double gap)
{
    const int count = static_cast<int>(labelSlots.size());
    for (int stride = 1; stride < count; ++stride) {
        bool fits = true;
        for (int index = 0; index + stride < count && fits; index += stride) {
            const AxisLabelSlot& left = labelSlots[static_cast<size_t>(index)];
            const AxisLabelSlot& right = labelSlots[static_cast<size_t>(index + stride)];
            fits = left.centre + left.width / 2.0 + gap <= right.centre - right.width / 2.0;
        }
        if (fits) {
            std::vector<int> shown;
            for (int index = 0; index < count; index += stride) {
                shown.push_back(index);
            }
            return shown;
        }
    }
    return count > 0 ? std::vector<int>{0} : std::vector<int>{};
}

}  // namespace CategoryAxis

}  // namespace vantrel
