#pragma once

#include <QLayout>

#include <memory>
#include <vector>

namespace vantrel {

// Two widgets side by side: the second at the trailing edge at its preferred width, the first taking
// the rest; where that leaves the first less than its least width, the second goes onto a line of its
// own below the first, still at the trailing edge. Its height follows its width. On one line the two
// stand centred on each other, or both at the top with `Qt::AlignTop`.
class WrappingRow : public QLayout {
public:
    // Where the second goes on a line of its own: at the trailing edge at its preferred width, or across
    // the whole width (it then stands beside the first at its least width).
    enum class Wrapped { atTrailingEdge, fullWidth };

    WrappingRow(QWidget* owner, QWidget* leading, QWidget* trailing, int spacing,
                Qt::Alignment vertical = Qt::AlignVCenter, Wrapped wrapped = Wrapped::atTrailingEdge);
    ~WrappingRow() override;

    // Whether both fit on one line at `width`.
    bool fitsOneLine(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    bool complete() const { return items_.size() == 2; }
    QLayoutItem* leading() const { return items_[0].get(); }
    QLayoutItem* trailing() const { return items_[1].get(); }
    QSize trailingHint() const; // on one line with the first
    QSize wrappedTrailing(int width) const;
    int offset(int itemHeight, int lineHeight) const;

    Qt::Alignment vertical_;
    Wrapped wrapped_;
    std::vector<std::unique_ptr<QLayoutItem>> items_;
};

} // namespace vantrel
