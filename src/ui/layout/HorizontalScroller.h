#pragma once

#include <QScrollArea>

class QBoxLayout;
class QHelpEvent;
class QKeyEvent;

namespace vantrel {

// A scroll area that scrolls sideways only, its indicator always shown unless told otherwise (the room
// for it is kept either way): as tall as its content, as wide as it is given, the content never
// narrower than it needs.
//
// It lives on a page that scrolls vertically: a vertical wheel turn (or touchpad swipe) over it goes on
// to the page, and only a sideways turn, or Shift with the wheel, scrolls the strip.
//
// A table in it can keep its leading column in view: the content's first `width` points (the column
// and the gap after it) stay at the strip's leading edge while the rest scrolls under them. The column
// is made of pinned painted cells (CellFit::pinned) and pinned widgets (addPinned); what lies under it
// is neither painted nor hovered. A caption that the column or the strip's edge cuts shows its whole
// text on hover.
//
// Where more of the content lies beyond an edge of the strip (the trailing edge, or the leading one
// beside the pinned column), a cue stands over that edge, down its whole height so that some of it is
// in view wherever the page stands; a click on it scrolls the strip a view's width that way.
class HorizontalScroller : public QScrollArea {
    Q_OBJECT
public:
    enum class Edge { leading, trailing };

    explicit HorizontalScroller(QWidget* content, QWidget* parent = nullptr,
                                Qt::ScrollBarPolicy indicator = Qt::ScrollBarAlwaysOn);

    void pinLeadingColumn(int width);

    // Adds `widget` to a line of the content as a part of the pinned column.
    static void addPinned(QBoxLayout* line, QWidget* widget);
    // How far right the pinned column of the strip around `inside` stands in its content: the sideways
    // scroll, or 0 where nothing is pinned.
    static int pinOffset(const QWidget* inside);
    // What the pinned column covers, in `inside`'s coordinates; empty while it covers nothing.
    static QRect pinnedBand(const QWidget* inside);

    // Left and Right scroll the strip around `inside` sideways a step, Home and End to its ends: for a
    // line of a table wider than the strip, which has the focus as a whole. False for another key, or
    // outside a strip.
    static bool scrollByKey(QWidget* inside, const QKeyEvent& key);

    // The cue of more content beyond `edge`, shown only while there is some.
    QWidget* moreCue(Edge edge) const { return edge == Edge::leading ? leadingCue_ : trailingCue_; }
    // Scrolls the strip a view's width (less the pinned column) towards `edge`.
    void scrollTowards(Edge edge);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // A control that the focus reaches comes into view sideways if the strip can show it whole; a line
    // wider than the strip leaves the strip where it is.
    bool focusNextPrevChild(bool next) override;
    // The content's new layout changes the height the area asks for, and what the pinned column hides;
    // a turn over the scroll bar goes where a turn over the strip goes.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static const HorizontalScroller* around(const QWidget* inside);
    void repin();
    void scheduleRepin();
    bool showCutText(const QHelpEvent& help);
    void placeCues();

    int pinnedWidth_ = 0;
    QWidget* leadingCue_;
    QWidget* trailingCue_;
    bool repinScheduled_ = false;
};

} // namespace vantrel
