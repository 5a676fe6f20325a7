#pragma once

#include "models/AgentModule.h"

#include <functional>

class QWidget;

namespace vantrel {

class AppViewModel;

// Builds a new widget over the application model; the caller takes ownership.
using ViewFactory = std::function<QWidget*(AppViewModel& viewModel)>;

// Where the module screens and the settings view make themselves known, so that the shell builds
// them without naming them. A screen registers itself with a static object in its own source file,
// the one that implements the screen (the program links every GUI file; a test program links the
// file, and so the registration, when it uses the screen):
//
//     const ScreenRegistration registration(AgentModule::heatRadar,
//                                           screenOver<HeatRadarView>(&AppViewModel::heatRadar));
//
// A registration lasts as long as its object. While two registrations for one module live (a test's
// stand-in over the real screen), the newer one is used; when it goes, the older one is back. A
// registration with an empty factory stands for no screen.
// Registrations are made before main() or on the main thread.
class ScreenRegistration {
public:
    ScreenRegistration(AgentModule module, ViewFactory factory);
    ~ScreenRegistration();
    ScreenRegistration(const ScreenRegistration&) = delete;
    ScreenRegistration& operator=(const ScreenRegistration&) = delete;

private:
    AgentModule module_;
};

// The settings window's content, registered the same way:
//
//     const SettingsViewRegistration registration([](AppViewModel& app) { return new SettingsView(app); });
class SettingsViewRegistration {
public:
    explicit SettingsViewRegistration(ViewFactory factory);
    ~SettingsViewRegistration();
    SettingsViewRegistration(const SettingsViewRegistration&) = delete;
    SettingsViewRegistration& operator=(const SettingsViewRegistration&) = delete;
};

// The factory of a screen built over the application model and one of its module models, `module`
// being the application model's accessor of that model.
template <class View, class Model>
ViewFactory screenOver(Model& (AppViewModel::*module)() const)
{
    return [module](AppViewModel& viewModel) -> QWidget* { return new View(viewModel, (viewModel.*module)()); };
}

// The factory of the module's screen; empty while none is registered.
ViewFactory screenFactory(AgentModule module);

// The factory of the settings window's content; empty while none is registered.
ViewFactory settingsViewFactory();

} // namespace vantrel
