/*
 * Draws a row of text segments inside one rounded frame and turns a left click on a segment into
 * the chosen signal. Painting and hit testing both go through segmentRect, so the area that
 * answers a click is the one that is drawn. A press is kept in pressed_ until the release, which
 * decides whether it was a click. A click leaves current_ as it is: the highlight moves only
 * through setCurrentIndex.
 */
#include "ui/SegmentedControl.h"

#include "ui/TextStyles.h"
#include "ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vantrel {
namespace {
constexpr int controlHeight = 22;
constexpr int sidePadding = 10;
constexpr int inset = 2;
constexpr qreal radius = 6;
} // namespace

SegmentedControl::SegmentedControl(QStringList segments, QWidget* parent) : QWidget(parent), segments_(std::move(segments))
{
    TextStyles::apply(this, TextStyle::caption);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    Theme::onAppearanceChanged(this, [this] { update(); });
}

void SegmentedControl::setSegments(const QStringList& segments)
{
    if (segments == segments_)
        return;
    segments_ = segments;
    // The size hint is summed from the texts, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void SegmentedControl::setCurrentIndex(int index)
{
    // An index outside the list becomes -1, which highlights nothing: with three segments, 3 and
    // -5 both clear the selection.
    const int current = index >= 0 && index < segments_.size() ? index : -1;
    if (current == current_)
        return;
    current_ = current;
    update();
}

std::vector<int> SegmentedControl::segmentWidths() const
{
    const QFontMetrics metrics(font());
    std::vector<int> widths;
    for (const QString& segment : segments_)
        widths.push_back(metrics.horizontalAdvance(segment) + 2 * sidePadding);
    return widths;
}

QSize SegmentedControl::sizeHint() const
{
    // Texts 20 and 30 wide give segments of 40 and 50, so the control is 2 * 2 + 90 = 94 wide.
    int width = 2 * inset;
    for (const int segment : segmentWidths())
        width += segment;
    return {width, controlHeight};
}

QRect SegmentedControl::segmentRect(int index) const
{
    const std::vector<int> widths = segmentWidths();
    if (index < 0 || index >= static_cast<int>(widths.size()))
        return {};
    int left = inset;
    for (int i = 0; i < index; ++i)
        left += widths[static_cast<std::size_t>(i)];
    return {left, inset, widths[static_cast<std::size_t>(index)], height() - 2 * inset};
}

std::optional<int> SegmentedControl::segmentAt(QPoint position) const
{
    // The inset around the segments belongs to none of them, so a point there gives nullopt.
    for (int index = 0; index < segments_.size(); ++index)
        if (segmentRect(index).contains(position))
            return index;
    return std::nullopt;
}

void SegmentedControl::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton ? segmentAt(event->position().toPoint()) : std::nullopt;
    update();
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before any return, so no way out leaves a segment looking pressed.
    const std::optional<int> pressed = std::exchange(pressed_, std::nullopt);
    update();
    if (event->button() != Qt::LeftButton || !pressed || segmentAt(event->position().toPoint()) != pressed)
        return;
    if (*pressed == current_)
        return;
    emit chosen(*pressed);
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel so that the one-pixel outline falls on whole pixels.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Theme::color(ThemeColor::border), 1));
    painter.setBrush(Theme::color(ThemeColor::surface2));
    painter.drawRoundedRect(frame, radius, radius);

    painter.setFont(font());
    for (int index = 0; index < segments_.size(); ++index) {
        const QRect segment = segmentRect(index);
        const bool selected = index == current_;
        if (selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::color(ThemeColor::accent));
            painter.drawRoundedRect(QRectF(segment), radius - inset, radius - inset);
        } else if (index > 0 && index - 1 != current_) {
            // A divider stands at a segment's left edge, but not beside the highlight: with four
            // segments and current_ 1, only segment 3 gets one.
            painter.setPen(QPen(Theme::color(ThemeColor::border), 1));
            painter.drawLine(QPointF(segment.left() + 0.5, segment.top() + 4), QPointF(segment.left() + 0.5, segment.bottom() - 3));
        }
        QColor text = selected ? Theme::palette(Theme::appearance()).color(QPalette::HighlightedText) : Theme::color(ThemeColor::text);
        if (pressed_ == index && !selected)
            text.setAlphaF(text.alphaF() * 0.55f);
        painter.setPen(text);
        painter.drawText(segment, Qt::AlignCenter | Qt::TextSingleLine, segments_[index]);
    }
}

} // namespace vantrel
