/*
 * Keeps a text's broken lines by width, the latest asked for first, so that a full list drops the
 * one longest unasked.
 */
#include "ui/text/KeptLines.h"

#include <algorithm>

namespace vantrel {

const QStringList& KeptLines::at(int width, const std::function<QStringList(int)>& breakAt)
{
    const auto kept =
        std::find_if(lines_.begin(), lines_.end(), [width](const auto& entry) { return entry.first == width; });
    if (kept == lines_.end()) {
        if (lines_.size() == keptWidths)
            lines_.pop_back();
        lines_.emplace(lines_.begin(), width, breakAt(width));
    } else if (kept != lines_.begin()) {
        std::rotate(lines_.begin(), kept, kept + 1);
    }
    // Good until the next call, which may move or drop entries.
    return lines_.front().second;
}

} // namespace vantrel
