#pragma once

#include "ui/style/Theme.h"

#include <QColor>
#include <QFont>

namespace vantrel {

// How a segment of a segmented control is drawn: the selected one filled in the text colour
// with its caption in the page colour and a heavier weight, so that it stands out from the others in
// either appearance; the others show their caption, in `resting`, on the track alone.
struct SegmentLook {
    QColor fill; // transparent for a segment that is not selected
    QColor caption;
    QFont font;

    static SegmentLook of(const QFont& base, ThemeColor resting, bool selected, bool enabled, bool pressed);
    // The font every segment is measured in, so that a segment keeps its width when it is selected.
    static QFont measuringFont(const QFont& base);
};

} // namespace vantrel
