#pragma once

#include <QPoint>
#include <QWidget>

namespace vantrel::testing {

// One turn of a wheel: `angle` in eighths of a degree as a mouse reports it (120 a notch; y > 0 away
// from the user, x > 0 to the left, as X buttons 4 to 7 give), `pixels` as a touchpad adds them.
struct WheelTurn {
    QPoint angle;
    QPoint pixels;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

inline constexpr WheelTurn wheelDown{{0, -120}, {}};
inline constexpr WheelTurn wheelUp{{0, 120}, {}};
inline constexpr WheelTurn wheelRight{{-120, 0}, {}}; // button 7
inline constexpr WheelTurn wheelLeft{{120, 0}, {}}; // button 6
inline constexpr WheelTurn shiftWheelDown{{0, -120}, {}, Qt::ShiftModifier};
inline constexpr WheelTurn touchpadDown{{0, -96}, {0, -48}}; // two fingers moved up: the page goes down
inline constexpr WheelTurn touchpadRight{{-96, -8}, {-48, -4}}; // two fingers moved left, a little up

// Turns the wheel with the pointer at `at` in `widget` as the windowing system delivers it: a
// spontaneous event to the widget of the window under that point, which Qt then offers to that
// widget's parents in turn until one takes it.
void turnWheel(QWidget& widget, QPoint at, const WheelTurn& turn);
// The same over the middle of the widget.
void turnWheel(QWidget& widget, const WheelTurn& turn);

} // namespace vantrel::testing
