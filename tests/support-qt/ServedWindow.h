#pragma once

#include "app/VantrelApp.h"
#include "models/AgentModule.h"
#include "support-qt/AppFixtures.h"

#include <QSize>

#include <chrono>
#include <functional>

class QWidget;

namespace vantrel::testing {

// The two window sizes a screen is looked at in: the least content size with the menu bar, and the
// default one a little taller.
inline constexpr QSize windowSizes[] = {{960, 664}, {1240, 824}};

// The application as a user starts it over the fake market on loopback: the main window with its
// sidebar, the Qt main executor, the real data client over curl.
struct ServedWindow : ServedDeployment {
    explicit ServedWindow(fakemarket::FakeMarketOptions options = {.apiKey = "test-key"});

    // Shows the main window at `size` and opens the module with a click on its sidebar row; the
    // module's screen, once shown.
    QWidget* open(AgentModule module, QSize size);
    QWidget* screen() const;
    // Whether no module loads anything and the screen on show has built its page.
    bool isAtRest() const;
    // The main window at another size, its pages laid out anew.
    void resize(QSize size);
    // Runs the event loop until `done`, generously: the machine may be slow and busy.
    static bool settle(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(60));

    VantrelApp app;
};

} // namespace vantrel::testing
