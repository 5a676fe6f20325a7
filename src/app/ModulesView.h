#pragma once

#include "app/GlyphWarmer.h"
#include "models/AgentModule.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace vantrel {

class AppViewModel;
class ModuleGridView;
class NoticeBanner;
class ScreenPage;

// The module area of the main window: the module grid while no module is selected, otherwise the
// selected module's screen, built by the screen registered for it (an empty area until one is).
//
// Each module's screen is built the first time the module is selected and kept from then on, hidden
// while another module or the grid shows: building a screen and its cards again on every visit held
// the main thread for more than a frame. Leaving a screen drops the state of the visit (its scroll
// positions, unfolded lists, unsaved input), so that coming back shows it as a newly built screen
// over the same models would; the module models keep their reports either way. Any other change the
// application model publishes (the same module selected again, a settings change) leaves the screen
// as it is. A keyboard focus that was in the page that leaves, or nowhere, goes to the first control
// of the page that comes (below a screen's header where that shows); until the user next presses a key or the mouse or
// turns the wheel, it goes there again each time the screen has built its cards anew, since the
// control it stood on may have gone with them.
//
// The screens of the modules not opened yet may also be built ahead, while the main thread has
// nothing else to do, so that opening a module for the first time costs about what coming back to it
// costs: the screens, and then the glyphs their fonts will draw the service's names in. A screen built
// ahead stays hidden until its module is opened and asks nothing of the service before: each screen
// loads as it shows.
//
// Above either, until each is closed: the notice of a "deployment.json" that could not be used, of
// a "settings.json" that could not be used at start, and of settings that cannot be saved.
class ModulesView : public QWidget {
    Q_OBJECT
public:
    explicit ModulesView(AppViewModel& viewModel, QWidget* parent = nullptr);

    ModuleGridView* grid() const { return grid_; }
    // The screen of the selected module; null while the grid is shown.
    QWidget* screen() const { return screen_; }
    NoticeBanner* settingsNotice() const { return settingsNotice_; }
    NoticeBanner* saveNotice() const { return saveNotice_; }
    NoticeBanner* deploymentNotice() const { return deploymentNotice_; }

    // Gives the keyboard focus to the page on show as opening it does, unless the focus is in it
    // already: a module (or the grid) chosen with its command opens with the focus in it, wherever
    // the focus was.
    void focusShownPage();

    // Builds the screens of the modules not opened yet, in sidebar order, once the area has shown and
    // a moment has passed: one screen a slice, then its layout at the area's size in the next, with
    // a pause between slices in which the main thread waits for input. A module opened before its
    // turn is built at once, as always. Then, in shorter slices, it warms the glyphs of the fonts the
    // screens asked for.
    void buildScreensAhead();
    // Whether screens are still to be built, or glyphs warmed, ahead.
    bool isBuildingAhead() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showSelection();
    void showScreen(std::optional<AgentModule> selected);
    void showNotices();
    // Gives the keyboard focus to the page's first control, or to a screen's page itself while its cards
    // are still coming, and keeps it there until the user acts.
    void focusOpenedPage(QWidget* page);
    // Gives the keyboard focus to the page's first control in reading order.
    void focusFirstControl(QWidget* page);
    // The next slice of the screens built ahead.
    void buildNextAhead();
    // The next slice of the glyphs warmed ahead, once every screen is built.
    void warmNext();
    std::vector<GlyphWarmer::Job> glyphJobs() const;
    // The screen of the module, built now if it is not yet; null for a module without a screen.
    QWidget* keptScreen(AgentModule module);

    AppViewModel& viewModel_;
    NoticeBanner* deploymentNotice_;
    NoticeBanner* settingsNotice_;
    NoticeBanner* saveNotice_;
    // The grid and the kept screens, one of them shown.
    QVBoxLayout* area_;
    ModuleGridView* grid_;
    // The screens built so far, by module.
    std::array<QPointer<QWidget>, allAgentModules.size()> screens_;
    QPointer<QWidget> screen_;
    std::optional<AgentModule> shown_;
    // The screen opened whose focus is kept on its first control until the user acts.
    QPointer<ScreenPage> opening_;
    bool buildingAhead_ = false;
    // The screen built ahead whose layout is still to be done.
    QPointer<QWidget> toLayOut_;
    // While glyphs are warmed ahead.
    std::optional<GlyphWarmer> warmer_;
    QTimer ahead_;
};

} // namespace vantrel
