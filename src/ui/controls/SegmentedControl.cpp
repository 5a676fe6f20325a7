#include "ui/controls/SegmentedControl.h"

#include "ui/input/ButtonKeys.h"
#include "ui/controls/SegmentLook.h"
#include "ui/style/TextStyles.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vantrel {
namespace {
constexpr int segmentHeight = 20;
constexpr int segmentPadding = 10;
constexpr int inset = 2;
} // namespace

Segment::Segment(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    setText(caption);
    setCheckable(true);
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    TextStyles::apply(this, TextStyle::caption);
    Theme::onAppearanceChanged(this, [this] { update(); });
}

QSize Segment::sizeHint() const
{
    return {QFontMetrics(SegmentLook::measuringFont(font())).horizontalAdvance(text()) + 2 * segmentPadding, segmentHeight};
}

void Segment::keyPressEvent(QKeyEvent* event)
{
    if (!moveAlongRow(*this, *event))
        QAbstractButton::keyPressEvent(event);
}

void Segment::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const SegmentLook look = SegmentLook::of(font(), ThemeColor::muted, isChecked(), isEnabled(), isDown());
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.fill);
        painter.drawRoundedRect(QRectF(rect()), 5, 5);
    }
    painter.setPen(look.caption);
    painter.setFont(look.font);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

SegmentedControl::SegmentedControl(QWidget* parent)
    : RoundedPanel(ThemeColor::surface2, ThemeColor::border, 7, parent), row_(new QHBoxLayout(this))
{
    row_->setContentsMargins(inset, inset, inset, inset);
    row_->setSpacing(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SegmentedControl::setSegments(const QStringList& captions)
{
    if (static_cast<int>(segments_.size()) == captions.size()) {
        for (int i = 0; i < captions.size(); ++i)
            segments_[static_cast<std::size_t>(i)]->setText(captions[i]);
    } else {
        for (Segment* segment : segments_)
            delete segment;
        segments_.clear();
        for (int i = 0; i < captions.size(); ++i) {
            auto* segment = new Segment(captions[i], this);
            connect(segment, &QAbstractButton::clicked, this, [this, i] {
                refresh(); // a click toggles the button itself; the choice stays the caller's
                emit picked(i);
            });
            row_->addWidget(segment);
            segments_.push_back(segment);
        }
        if (current_ >= count())
            current_ = 0;
    }
    for (Segment* segment : segments_)
        segment->updateGeometry();
    refresh();
}

void SegmentedControl::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    current_ = index;
    refresh();
}

void SegmentedControl::refresh()
{
    for (int i = 0; i < count(); ++i)
        segments_[static_cast<std::size_t>(i)]->setChecked(i == current_);
}

} // namespace vantrel
