#pragma once

#include <functional>

class QObject;

namespace vantrel {

class AppViewModel;
struct L10nStrings;
class Observable;

// Keeps `onChange` subscribed to the model's change notifications for as long as `owner` lives; the
// subscription ends with the owner (or quietly with the model, whichever goes first). Models notify on
// the main thread, so `onChange` runs there and may update widgets in place.
void followModel(QObject* owner, Observable& model, std::function<void()> onChange);

// A screen's redraw: `redraw` runs now, and after each change of the screen's model and of the app's
// model (its settings among them) while `owner` lives; hidden in its window, once it shows again.
void followScreen(QObject* owner, Observable& model, AppViewModel& viewModel, const std::function<void()>& redraw);

// followScreen for a screen with heavy cards. When the model already holds content, the first redraw
// runs with `cardsLater` set, and the cards come in a turn of their own, queued ahead of the first
// paint, so the turn that opens the screen does not also build them. `cardsLater` belongs to `owner`.
void followScreenCardsLater(QObject* owner, Observable& model, AppViewModel& viewModel, bool modelHoldsContent,
                            bool& cardsLater, const std::function<void()>& redraw);

// Calls `apply` with the interface table now, and again each time the interface language changes,
// for as long as `owner` lives: the retranslate path of every view.
void followLanguage(QObject* owner, AppViewModel& viewModel, std::function<void(const L10nStrings&)> apply);

} // namespace vantrel
