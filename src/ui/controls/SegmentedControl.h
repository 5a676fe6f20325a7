#pragma once

#include "ui/controls/RoundedPanel.h"

#include <QAbstractButton>
#include <QStringList>

#include <vector>

class QHBoxLayout;

namespace vantrel {

class Segment;

// A row of mutually exclusive segments at the small control size: the picker of a view order, a series
// or a scope. A click on a segment calls `picked` with its index; the control shows the choice the caller
// sets, so a model stays the one owner of the value.
class SegmentedControl : public RoundedPanel {
    Q_OBJECT
public:
    // `caption`: the captions in the caption type, the resting ones muted, on a track with continuous
    // corners two points around the segments, the pointer a hand over them. `callout`: the captions in the
    // callout type, the resting ones in the text colour, on a track with circular corners a point around
    // the segments.
    enum class Look { caption, callout };
    // `alwaysOne`: a segment is always chosen, the first until the caller sets another; an index of no
    // segment is ignored. `noneAllowed`: none is chosen at first, and an index of no segment chooses none.
    enum class Choice { alwaysOne, noneAllowed };

    explicit SegmentedControl(Look look = Look::caption, Choice choice = Choice::alwaysOne, QWidget* parent = nullptr);

    // Replaces the captions, keeping the chosen index when it is still one of them.
    void setSegments(const QStringList& captions);
    // Shows the segment as chosen without reporting a pick.
    void setCurrentIndex(int index);
    int currentIndex() const { return current_; }

    int count() const { return static_cast<int>(segments_.size()); }
    Segment* segment(int index) const { return segments_.at(static_cast<std::size_t>(index)); }

signals:
    // A segment was clicked (also the chosen one); the control changes its choice only by
    // setCurrentIndex.
    void picked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Look look_;
    Choice choice_;
    QHBoxLayout* row_;
    std::vector<Segment*> segments_;
    int current_;
};

// One segment of a segmented control: its caption, filled while it is the chosen one.
class Segment : public QAbstractButton {
    Q_OBJECT
public:
    Segment(const QString& caption, SegmentedControl::Look look, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // A click reports the pick; whether the segment is filled follows the caller's model, not the click.
    void nextCheckState() override {}

private:
    ThemeColor restingCaption_;
};

} // namespace vantrel
