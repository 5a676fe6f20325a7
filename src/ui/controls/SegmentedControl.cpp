/*
 * Builds a row of buttons on a rounded track and shows one of them, or none, as chosen. A click
 * travels from the segment to the picked signal and changes nothing by itself; the caller answers
 * with setCurrentIndex(), which stores the index and lets refresh() set every segment's checked
 * state from it.
 */
#include "ui/controls/SegmentedControl.h"

#include "ui/controls/SegmentLook.h"
#include "ui/input/ButtonKeys.h"
#include "ui/style/TextStyles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace vantrel {
namespace {

constexpr int segmentHeight = 20;
constexpr int segmentPadding = 10;
constexpr qreal segmentRadius = 5;

// What sets the two looks apart.
struct LookParts {
    TextStyle type;
    ThemeColor restingCaption;
    qreal trackRadius;
    int trackInset; // between the track's edge and the segments
    bool pointingHand;
};

LookParts partsOf(SegmentedControl::Look look)
{
    if (look == SegmentedControl::Look::callout)
        return {TextStyle::callout, ThemeColor::text, 6, 1, false};
    return {TextStyle::caption, ThemeColor::muted, 7, 2, true};
}

} // namespace

Segment::Segment(const QString& caption, SegmentedControl::Look look, QWidget* parent)
    : QAbstractButton(parent), restingCaption_(partsOf(look).restingCaption)
{
    const LookParts parts = partsOf(look);
    setText(caption);
    setCheckable(true);
    // The control alone decides which segment is checked. Automatic exclusion would interfere
    // where no segment may be chosen.
    setAutoExclusive(false);
    if (parts.pointingHand)
        setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    TextStyles::apply(this, parts.type);
    Theme::onAppearanceChanged(this, [this] { update(); });
}

QSize Segment::sizeHint() const
{
    // Measured in the heavier font whether selected or not: a caption 40 wide there gives 40 + 2 *
    // 10 = 60.
    return {QFontMetrics(SegmentLook::measuringFont(font())).horizontalAdvance(text()) + 2 * segmentPadding,
            segmentHeight};
}

void Segment::keyPressEvent(QKeyEvent* event)
{
    // A key that moves along the row is used up here, the others keep their usual button meaning.
    if (!moveAlongRow(*this, *event))
        QAbstractButton::keyPressEvent(event);
}

void Segment::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const SegmentLook look = SegmentLook::of(font(), restingCaption_, isChecked(), isEnabled(), isDown());
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.fill);
        painter.drawRoundedRect(QRectF(rect()), segmentRadius, segmentRadius);
    }
    painter.setPen(look.caption);
    painter.setFont(look.font);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

SegmentedControl::SegmentedControl(Look look, Choice choice, QWidget* parent)
    : RoundedPanel(ThemeColor::surface2, ThemeColor::border, partsOf(look).trackRadius, parent), look_(look),
      choice_(choice), row_(new QHBoxLayout(this)), current_(choice == Choice::alwaysOne ? 0 : -1)
{
    const int inset = partsOf(look).trackInset;
    row_->setContentsMargins(inset, inset, inset, inset);
    row_->setSpacing(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SegmentedControl::setSegments(const QStringList& captions)
{
    // With an equal count the segments are reused, so they keep their focus and their connections.
    if (static_cast<int>(segments_.size()) == captions.size()) {
        for (int i = 0; i < captions.size(); ++i)
            segments_[static_cast<std::size_t>(i)]->setText(captions[i]);
    } else {
        // Deleting a segment also takes it out of the row's layout and ends its connection.
        for (Segment* segment : segments_)
            delete segment;
        segments_.clear();
        for (int i = 0; i < captions.size(); ++i) {
            auto* segment = new Segment(captions[i], look_, this);
            // The captured index stays right because a segment never changes its place: another
            // count rebuilds them all.
            connect(segment, &QAbstractButton::clicked, this, [this, i] { emit picked(i); });
            row_->addWidget(segment);
            segments_.push_back(segment);
        }
        // With index 3 chosen and two new captions, the choice falls back to 0, or to -1 where
        // none is allowed.
        if (current_ >= count())
            current_ = choice_ == Choice::alwaysOne ? 0 : -1;
    }
    for (Segment* segment : segments_)
        segment->updateGeometry();
    refresh();
    // At once, so that the row around the control makes room at its next layout pass.
    row_->activate();
    updateGeometry();
}

void SegmentedControl::setCurrentIndex(int index)
{
    const bool exists = index >= 0 && index < count();
    // With three segments, index 5 leaves the choice alone here, but clears it where none is
    // allowed.
    if (!exists && choice_ == Choice::alwaysOne)
        return;
    current_ = exists ? index : -1;
    refresh();
}

void SegmentedControl::refresh()
{
    // setChecked() does not emit clicked, so showing a choice never reports a pick.
    for (int i = 0; i < count(); ++i)
        segments_[static_cast<std::size_t>(i)]->setChecked(i == current_);
}

void SegmentedControl::paintEvent(QPaintEvent* event)
{
    if (look_ == Look::caption) {
        RoundedPanel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius(), radius());
    painter.fillPath(track, Theme::color(fill()));
    // The outline can be dereferenced unchecked, as the constructor always passes one to the
    // panel.
    painter.setPen(Theme::color(*outline()));
    painter.drawPath(track);
}

} // namespace vantrel
