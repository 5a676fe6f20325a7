#pragma once

#include "models/AgentModule.h"

#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace vantrel {

class AppViewModel;
struct L10nStrings;

class GlyphView;
class PlainButton;
class ThemedLabel;

// The title row of a module screen: a back button to the module grid, the module's icon and name, and
// the screen's own controls at the trailing end. Where the row is too narrow for both, the controls
// take a second line of their own, still at the trailing end.
class ModuleHeader : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString name; // the module's name in the interface language
        QString backToModules; // tooltip of the back button
    };

    static Texts texts(AgentModule module, const L10nStrings& l10n);

    // `onBack` clears the selected module; `iconName` is the module's glyph.
    ModuleHeader(QString iconName, Texts texts, std::function<void()> onBack, QWidget* parent = nullptr);
    // The header of `module`'s screen: it follows the application's interface language, and its back
    // button clears the selected module (once the click has been handled, so that the screen that
    // holds the header may be discarded in response).
    ModuleHeader(AppViewModel& viewModel, AgentModule module, QWidget* parent = nullptr);

    void retranslate(const Texts& texts);
    // Appends a control to the trailing end (after the spacer), in the order added.
    void addTrailing(QWidget* control);
    // Adds a control shown only at times (the cancel of a running load) before the trailing controls,
    // on the title's side: its place is kept while it is hidden, so that the other controls never move
    // under the pointer when it comes and goes, and the last of them still ends at the row's edge.
    void addReservedTrailing(QWidget* control);

    PlainButton* backButton() const { return back_; }
    GlyphView* icon() const { return icon_; }
    ThemedLabel* title() const { return title_; }
    // The row of the trailing controls, in the order added.
    QHBoxLayout* trailingRow() const { return trailing_; }

private:
    PlainButton* back_;
    GlyphView* icon_;
    ThemedLabel* title_;
    QHBoxLayout* trailing_;
};

} // namespace vantrel
