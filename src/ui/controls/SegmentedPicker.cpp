/*
 * Builds a row of checkable buttons over a rounded track and keeps their checked states in step
 * with one index. A click travels from a segment through a lambda to picked(index) and moves no
 * selection by itself; that happens when setCurrentIndex is called, which checks one segment and
 * unchecks the rest. The track is painted by the picker and the fill of the chosen segment by that
 * segment, which as a child widget draws over its parent.
 */
#include "ui/controls/SegmentedPicker.h"

#include "ui/input/ButtonKeys.h"
#include "ui/controls/SegmentLook.h"
#include "ui/style/TextStyles.h"
#include "ui/style/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace vantrel {

namespace {

constexpr int pickerHeight = 22;
constexpr int pickerSegmentPadding = 10;
constexpr qreal radius = 6;

class PickerSegment : public QAbstractButton {
public:
    explicit PickerSegment(QWidget* parent) : QAbstractButton(parent)
    {
        TextStyles::apply(this, TextStyle::callout);
        setCheckable(true);
        setAutoExclusive(false); // the picker's owner decides what is selected
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // The height leaves out the 1-pixel margin that the picker's layout adds above and below:
        // 20 + 2 gives the full 22.
        return {QFontMetrics(SegmentLook::measuringFont(font())).horizontalAdvance(text()) + 2 * pickerSegmentPadding,
                pickerHeight - 2};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const SegmentLook look = SegmentLook::of(font(), ThemeColor::text, isChecked(), isEnabled(), isDown());
        if (isChecked()) {
            QPainterPath path;
            // A segment lies 1 pixel inside the track, so a corner radius of 5 runs parallel to
            // the track's 6.
            path.addRoundedRect(QRectF(rect()), radius - 1, radius - 1);
            painter.fillPath(path, look.fill);
        }
        painter.setPen(look.caption);
        painter.setFont(look.font);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Row movement gets the key first; the button's own handling, such as a press by Space,
        // sees just what that leaves.
        if (!moveAlongRow(*this, *event))
            QAbstractButton::keyPressEvent(event);
    }
    // A click reports the pick; the checked state follows the owner's model, not the click.
    void nextCheckState() override {}
};

} // namespace

SegmentedPicker::SegmentedPicker(const QStringList& titles, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    for (int index = 0; index < titles.size(); ++index) {
        auto* segment = new PickerSegment(this);
        segment->setText(titles[index]);
        connect(segment, &QAbstractButton::clicked, this, [this, index] { emit picked(index); });
        row->addWidget(segment);
        segments_.push_back(segment);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Theme::onAppearanceChanged(this, [this] { update(); });
}

void SegmentedPicker::setTitles(const QStringList& titles)
{
    // The segments stay and only change their text, so the indexes captured by the click lambdas
    // remain right. Surplus titles are ignored, and segments beyond a shorter list keep their old
    // text.
    for (std::size_t index = 0; index < segments_.size() && index < static_cast<std::size_t>(titles.size()); ++index) {
        segments_[index]->setText(titles[static_cast<qsizetype>(index)]);
        segments_[index]->updateGeometry();
    }
    // At once, so that the row around the picker makes room at its next layout pass.
    layout()->activate();
    updateGeometry();
}

void SegmentedPicker::setCurrentIndex(int index)
{
    // With 3 segments, 3 or -5 becomes -1, which matches no segment in the loop below and so
    // unchecks them all. An auto-exclusive group would refuse to uncheck its last button.
    current_ = index >= 0 && index < count() ? index : -1;
    for (int i = 0; i < count(); ++i)
        segment(i)->setChecked(i == current_);
}

void SegmentedPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    // The half-pixel inset centres the 1-pixel outline on whole pixels and keeps it inside the
    // widget.
    track.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(track, Theme::color(ThemeColor::surface2));
    painter.setPen(Theme::color(ThemeColor::border));
    painter.drawPath(track);
}

} // namespace vantrel
