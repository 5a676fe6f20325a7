#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QGridLayout;

namespace vantrel {

// The heat band's table: a label column and one equal column per day, each day's cells under its
// date. Where the day columns would be narrower than the cells' texts, the days go into blocks of as
// many columns each, one block under the other with its own dates and the lines' labels again, so
// that every cell shows its whole text.
class HeatBandGrid : public QWidget {
    Q_OBJECT
public:
    struct Line {
        QWidget* label = nullptr;
        std::vector<QWidget*> cells; // one per day
    };
    // Another label of line `line`, for a block after the first.
    using LabelCopy = std::function<QWidget*(std::size_t line)>;

    // Laid out for `expectedWidth` until the first resize gives the real one.
    HeatBandGrid(std::vector<QWidget*> dates, std::vector<Line> lines, int labelWidth, int spacing, int cellWidth,
                 LabelCopy copy, int expectedWidth);

    int blocks() const { return blocks_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(int blocks);

    std::vector<QWidget*> dates_;
    std::vector<Line> lines_;
    std::vector<std::vector<QWidget*>> copies_; // per line, its labels for the second block on
    int labelWidth_;
    int spacing_;
    int cellWidth_;
    LabelCopy copy_;
    int blocks_ = 0;
};

} // namespace vantrel
