#pragma once

#include <QWidget>

#include <vector>

namespace vantrel {

class Chip;

// A lead text and a row of chips after it, 6 points apart, each at its own width, all centred on the
// lead's line. The row never wraps: the chips that do not fit whole give way, from the last, to one
// more chip counting them ("+2"), which shows their texts on hover.
class ChipRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int gap = 6;

    // `lead` may be null: the chips then start at the leading edge.
    ChipRow(QWidget* lead, std::vector<Chip*> chips, QWidget* parent = nullptr);

    // The chips given, in their order, whether shown or left out; not the count of those left out.
    const std::vector<Chip*>& chips() const { return chips_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // How many chips fit at `width`; the rest are left out.
    int chipsFitting(int width) const;
    int leadWidth() const;
    int lineHeight() const;
    int overflowWidth(int hidden) const;
    void arrange();

    QWidget* lead_;
    std::vector<Chip*> chips_;
    Chip* overflow_ = nullptr; // made when a chip is first left out
};

} // namespace vantrel
