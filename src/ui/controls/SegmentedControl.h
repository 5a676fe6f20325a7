#pragma once

#include "ui/controls/RoundedPanel.h"

#include <QAbstractButton>
#include <QStringList>

#include <vector>

class QHBoxLayout;

namespace vantrel {

// One segment of a segmented control: its caption, filled while it is the chosen one.
class Segment : public QAbstractButton {
    Q_OBJECT
public:
    explicit Segment(const QString& caption, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// A row of mutually exclusive segments at the small control size, one of which is always chosen: the
// picker of a view order. A click on a segment calls `picked` with its index; the control shows the
// choice the caller sets, so a model stays the one owner of the value.
class SegmentedControl : public RoundedPanel {
    Q_OBJECT
public:
    explicit SegmentedControl(QWidget* parent = nullptr);

    // Replaces the captions, keeping the chosen index when it is still one of them.
    void setSegments(const QStringList& captions);
    void setCurrentIndex(int index);
    int currentIndex() const { return current_; }

    int count() const { return static_cast<int>(segments_.size()); }
    Segment* segment(int index) const { return segments_.at(static_cast<std::size_t>(index)); }

signals:
    // A segment was clicked (also the chosen one); the control changes its choice only by
    // setCurrentIndex.
    void picked(int index);

private:
    void refresh();

    QHBoxLayout* row_;
    std::vector<Segment*> segments_;
    int current_ = 0;
};

} // namespace vantrel
