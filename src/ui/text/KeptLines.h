#pragma once

#include <QStringList>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace vantrel {

// The lines one text breaks into at the last few widths asked for. A layout pass asks for the height
// at the hinted, the widest and the given width in turn, and each paint for the lines at its own:
// breaking the whole text again at each would cost a text layout per question.
class KeptLines {
public:
    // The lines at `width`, broken by `breakAt` unless kept.
    const QStringList& at(int width, const std::function<QStringList(int)>& breakAt);
    // Forgets every width, once the text or its font has changed.
    void clear() { lines_.clear(); }

private:
    static constexpr std::size_t keptWidths = 4;
    std::vector<std::pair<int, QStringList>> lines_; // the latest first
};

} // namespace vantrel
