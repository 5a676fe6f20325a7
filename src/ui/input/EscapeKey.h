#pragma once

#include <functional>

class QShortcut;
class QWidget;

namespace vantrel {

// Esc in the window of `screen`, while the screen shows, runs `action`: how a screen takes away what a
// click opened (a list to pick from, a selection). It starts disabled; the screen enables it while it
// shows such a thing, so that Esc keeps its ordinary course at every other time.
QShortcut* escapeKey(QWidget* screen, std::function<void()> action);

} // namespace vantrel
