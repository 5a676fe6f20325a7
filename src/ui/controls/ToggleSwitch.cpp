/*
 * Paints a checkable button as a track with a round knob and an optional title. QAbstractButton
 * handles the clicks and keeps the checked state, which paintEvent reads to choose the track's
 * colour and the knob's side. sizeHint and paintEvent share the same track width and gap, so they
 * have to change together.
 */
#include "ui/controls/ToggleSwitch.h"

#include "ui/style/TextStyles.h"
#include "ui/style/Theme.h"

#include <QPainter>

namespace vantrel {

namespace {
constexpr int trackWidth = 26;
constexpr int trackHeight = 15;
constexpr int titleGap = 6;
} // namespace

ToggleSwitch::ToggleSwitch(const QString& title, QWidget* parent) : QAbstractButton(parent)
{
    setText(title);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    TextStyles::apply(this, TextStyle::callout);
    Theme::onAppearanceChanged(this, [this] { update(); });
}

QSize ToggleSwitch::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int title = text().isEmpty() ? 0 : titleGap + metrics.horizontalAdvance(text());
    return {trackWidth + title, std::max(trackHeight, metrics.height())};
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset lets the 1-pixel outline fall on whole pixels: the track runs from x =
    // 0.5 to 25.5 and is 14 high, centred in the widget.
    const QRectF track(0.5, (height() - trackHeight) / 2.0 + 0.5, trackWidth - 1, trackHeight - 1);
    const qreal opacity = isEnabled() ? 1.0 : 0.5;
    // Stays in force for all that follows, so a disabled switch fades its track, knob and title
    // alike.
    painter.setOpacity(opacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::color(isChecked() ? Tint(ThemeColor::accent) : Tint(ThemeColor::elevated)));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    painter.setPen(QPen(Theme::color(ThemeColor::border), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal knob = track.height() - 4;
    // The knob is 14 - 4 = 10 wide and keeps 2 from the track's edge: its left side is at 2.5 when
    // off and at 25.5 - 2 - 10 = 13.5 when on.
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Qt::white));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (text().isEmpty())
        return;
    painter.setPen(Theme::color(ThemeColor::text));
    painter.setFont(font());
    painter.drawText(QRect(trackWidth + titleGap, 0, width() - trackWidth - titleGap, height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

} // namespace vantrel
