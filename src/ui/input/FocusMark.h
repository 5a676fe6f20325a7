#pragma once

#include <QObject>
#include <QPointer>

class QApplication;
class QPainter;
class QRectF;
class QWidget;

namespace vantrel {

// The mark of the control that the keyboard focused: a ring in the accent colour, `ringWidth` pixels
// wide, drawn inside the control's own bounds over whatever the control paints, so that nothing moves.
// It shows while the focus came from the keyboard (Tab, Shift+Tab, arrows, a shortcut) and goes at the
// next mouse press; a mouse user never sees it. A window opened from the keyboard shows it on the control
// that first takes the focus. On a tab bar it rings the current tab. One for the whole application,
// watching its events.
class FocusMark : public QObject {
public:
    static constexpr int ringWidth = 2;

    static void install(QApplication& application);

    // The control that shows the mark; null while none does.
    static QWidget* markedWidget();
    static bool isMarked(const QWidget* widget) { return widget && markedWidget() == widget; }
    // Whether `widget` is the ring laid over the marked control, which shows nothing of the control's own.
    static bool isRing(const QWidget* widget);

    // Leaves the mark to the control itself, which paints it where its focus is (a list around its
    // current row) while it is marked, with `paint`.
    static void drawnByControl(QWidget* control);
    // The ring inside `bounds`.
    static void paint(QPainter& painter, const QRectF& bounds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusMark(QObject* parent) : QObject(parent) {}

    void focusArrived(QWidget* widget, Qt::FocusReason reason);
    void mark(QWidget* widget);
    void unmark();
    static void repaint(QWidget* widget);

    static FocusMark* instance_;
    // Whether the last input was a key rather than a mouse button.
    bool fromKeyboard_ = false;
    QPointer<QWidget> marked_;
    QPointer<QWidget> ring_;
    // The window shown last whose first focus has not yet come.
    QPointer<QWidget> freshWindow_;
    QMetaObject::Connection followTab_;
};

} // namespace vantrel
