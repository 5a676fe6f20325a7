/*
 * Lays out its children by hand, without a Qt layout. Each resize or layout request leads to
 * arrange(), which asks chipsFitting() how many chips stay, places those from the left and counts
 * the others in a last chip. The size hints use the same gap and widths, so what the row asks for
 * matches what it then places.
 */
#include "ui/controls/ChipRow.h"

#include "ui/controls/Chip.h"
#include "ui/text/FittedText.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>

namespace vantrel {

namespace {

QString overflowText(int hidden)
{
    return QStringLiteral("+%1").arg(hidden);
}

} // namespace

ChipRow::ChipRow(QWidget* lead, std::vector<Chip*> chips, QWidget* parent)
    : QWidget(parent), lead_(lead), chips_(std::move(chips))
{
    if (lead_)
        lead_->setParent(this);
    for (Chip* chip : chips_)
        chip->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int ChipRow::leadWidth() const
{
    return lead_ ? lead_->sizeHint().width() : 0;
}

int ChipRow::lineHeight() const
{
    int height = lead_ ? lead_->sizeHint().height() : 0;
    for (const Chip* chip : chips_)
        height = std::max(height, chip->sizeHint().height());
    // Even a row without chips is as tall as one with them, so lines stay level.
    return std::max(height, Chip::standardHeight());
}

int ChipRow::overflowWidth(int hidden) const
{
    return Chip::widthFor(overflowText(hidden));
}

int ChipRow::chipsFitting(int width) const
{
    const int count = static_cast<int>(chips_.size());
    // Where the next chip would start, each chip placed `gap` after what stands before it.
    std::vector<int> ends{lead_ ? leadWidth() : -gap};
    for (const Chip* chip : chips_)
        ends.push_back(ends.back() + gap + chip->sizeHint().width());
    // With every chip shown no count is needed, so its width is left out of this test.
    if (ends.back() <= width)
        return count;
    // With a lead of 40, three chips of 30 and a count of 20, the ends are 40, 76, 112 and 148. At
    // width 120, two chips need 112 + 6 + 20 = 138, one needs 102, so one is shown.
    for (int shown = count - 1; shown > 0; --shown)
        if (ends[static_cast<std::size_t>(shown)] + gap + overflowWidth(count - shown) <= width)
            return shown;
    return 0;
}

QSize ChipRow::sizeHint() const
{
    int width = lead_ ? leadWidth() : -gap;
    for (const Chip* chip : chips_)
        width += gap + chip->sizeHint().width();
    return {std::max(width, 0), lineHeight()};
}

QSize ChipRow::minimumSizeHint() const
{
    // The lead and the count of every chip: the row never widens the page it stands in.
    const int count = static_cast<int>(chips_.size());
    return {leadWidth() + (count > 0 ? gap + overflowWidth(count) : 0), lineHeight()};
}

bool ChipRow::event(QEvent* event)
{
    // A chip or the lead whose hints changed (a new language) asks its parent, the row, for a layout.
    if (event->type() == QEvent::LayoutRequest) {
        // The parent learns of the new hint, and the chips are placed again at once because the
        // row's own size may stay the same and bring no resize.
        updateGeometry();
        arrange();
        return true;
    }
    return QWidget::event(event);
}

void ChipRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void ChipRow::arrange()
{
    const int line = height();
    const auto place = [line](QWidget* widget, int left, int width) {
        const int itemHeight = widget->sizeHint().height();
        widget->setGeometry(left, (line - itemHeight) / 2, width, itemHeight);
        return left + width + gap;
    };
    int left = 0;
    if (lead_)
        left = place(lead_, 0, leadWidth());
    const int shown = chipsFitting(width());
    QStringList hidden;
    for (int i = 0; i < static_cast<int>(chips_.size()); ++i) {
        Chip* chip = chips_[static_cast<std::size_t>(i)];
        chip->setVisible(i < shown);
        if (i < shown)
            left = place(chip, left, chip->sizeHint().width());
        else
            hidden << chip->label()->text();
    }
    if (overflow_)
        overflow_->setVisible(!hidden.isEmpty());
    if (hidden.isEmpty())
        return;
    if (!overflow_) {
        overflow_ = new Chip(QString(), ThemeColor::accentSoft, ThemeColor::muted, this);
        // A child added to a parent already on show stays hidden until shown.
        overflow_->show();
    }
    overflow_->setText(overflowText(static_cast<int>(hidden.size())));
    overflow_->setToolTip(hidden.join(u'\n'));
    place(overflow_, left, overflow_->sizeHint().width());
}

} // namespace vantrel
