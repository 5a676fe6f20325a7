#pragma once

#include <QObject>

class QAbstractButton;
class QApplication;
class QKeyEvent;

namespace vantrel {

// Enter and Return press the focused button as a click would, as Space does of itself: every button
// of the application (push, icon and text buttons, rows, cards, segments, switches) alike. One for the
// whole application, watching its key presses.
class ButtonKeys : public QObject {
public:
    static void install(QApplication& application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

// Left and Up move the focus to the button before `button` in its row (a segmented control's
// segments), Right and Down to the one after it, stopping at either end; true when the key was an
// arrow.
bool moveAlongRow(QAbstractButton& button, const QKeyEvent& key);

} // namespace vantrel
