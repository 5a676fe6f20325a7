#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace vantrel {

// A row of mutually exclusive segments of the small control size, one of them selected. The picker
// reports a user's pick and leaves the selection to its owner, which shows its model's value
// through setCurrentIndex.
class SegmentedPicker : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedPicker(const QStringList& titles, QWidget* parent = nullptr);

    void setTitles(const QStringList& titles);
    // Shows the segment as selected without reporting a pick; -1 selects none.
    void setCurrentIndex(int index);
    int currentIndex() const { return current_; }
    int count() const { return static_cast<int>(segments_.size()); }
    QAbstractButton* segment(int index) const { return segments_.at(static_cast<std::size_t>(index)); }

signals:
    // A click on a segment, the selected one included.
    void picked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QAbstractButton*> segments_;
    int current_ = -1;
};

} // namespace vantrel
