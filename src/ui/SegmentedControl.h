#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

namespace vantrel {

// A picker of one value out of a few, drawn as a row of joined segments of the small control size. It
// keeps its natural size. Only a click on another segment than the selected one reports a choice; the
// owner then stores it in its model and sets the selection back from there.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(QStringList segments = {}, QWidget* parent = nullptr);

    void setSegments(const QStringList& segments);
    const QStringList& segments() const { return segments_; }
    // Out of range: no segment is selected.
    void setCurrentIndex(int index);
    int currentIndex() const { return current_; }

    // Where each segment sits, for drawing and hit testing.
    QRect segmentRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<int> segmentAt(QPoint position) const;
    std::vector<int> segmentWidths() const;

    QStringList segments_;
    int current_ = -1;
    std::optional<int> pressed_;
};

} // namespace vantrel
