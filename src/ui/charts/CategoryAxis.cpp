#include "ui/charts/CategoryAxis.h"

#include <QTextBoundaryFinder>

#include <algorithm>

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
