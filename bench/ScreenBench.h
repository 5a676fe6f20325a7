// What the screen benchmarks share: the offscreen application, the application model over the fake
// market on loopback or over the scripted fake provider, and a screen view with the steps a benchmark
// is made of (the load awaited, one full paint), each turn of the main thread timed by the watchdog.
#pragma once

#include "MainThreadWatchdog.h"

#include "app/ProcessMemory.h"
#include "data/CurlTransport.h"
#include "fake-market/FakeMarket.h"
#include "models/AppViewModel.h"
#include "models/SettingsStore.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"
#include "ui/UiSetup.h"

#include <QApplication>
#include <QEvent>
#include <QMetaEnum>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QThread>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace vantrel::bench {

// The application whose every event delivered by the event loop is one turn for the watchdog.
class WatchedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        static const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
        const char* name = types.valueToKey(event->type());
        const MainThreadWatchdog::Turn turn(name ? name : "event");
        return QApplication::notify(receiver, event);
    }
};

// The one QApplication of the program, on the offscreen platform, named after the program, with the
// program's style, font and palette. It lives until the process ends: destroyed among the statics at
// exit, it would outlive what it tears down (its input devices) and crash there.
inline QApplication& application()
{
    static int argc = 1;
    static char* argv[] = {program_invocation_short_name, nullptr};
    keepLargeBlocksForReuse(); // as the program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = [] {
        auto* made = new WatchedApplication(argc, argv);
        installUiDefaults(*made, AppearanceSource::fixed);
        return made;
    }();
    return *app;
}

// The application model wired as the app wires itself, over the fake market on loopback: a
// deployment.json naming the market's address and key, requests through curl.
struct ServedApp {
    ServedApp()
    {
        market.start();
        temporary.write("deployment.json",
                        R"({"apiBaseURL": ")" + market.baseURL() + R"(", "defaultAPIKey": "bench-key"})");
        app = std::make_unique<AppViewModel>(temporary.path(), executor, std::make_shared<CurlTransport>());
    }

    fakemarket::FakeMarket market{{.apiKey = "bench-key", .today = "2024-06-14"}};
    testing::TemporaryDirectory temporary;
    std::shared_ptr<testing::ManualExecutor> executor = std::make_shared<WatchedExecutor>();
    std::unique_ptr<AppViewModel> app;
};

// The application model over the scripted fake provider, its settings in a temporary folder.
struct ProvidedApp {
    testing::TemporaryDirectory temporary;
    std::shared_ptr<testing::FakeDataProvider> provider = std::make_shared<testing::FakeDataProvider>();
    std::shared_ptr<testing::ManualExecutor> executor = std::make_shared<WatchedExecutor>();
    AppViewModel app{SettingsStore(temporary.path()), provider, executor};
};

// The pending events handled (the layout and the window's repaint among them) and the whole widget
// painted once more into an image, which the watchdog leaves out: the program only ever paints what
// its window shows, and that is the repaint the events already made.
inline void paint(QWidget& widget)
{
    QApplication::processEvents();
    const MainThreadWatchdog::Unwatched unwatched;
    benchmark::DoNotOptimize(widget.grab());
}

// Counts the paint events a widget receives, to tell that a turn of the event loop repainted it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count_ += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }

private:
    int count_ = 0;
};

// The window a screen benchmark opens: the size it names, tall enough to lay out and paint every card
// at once, or the one in VANTREL_BENCH_WINDOW ("1240x800") to time the same flows in a window of
// an ordinary size, where only what the window shows is painted.
inline QSize windowSize(QSize page)
{
    const QByteArray chosen = qgetenv("VANTREL_BENCH_WINDOW");
    const QList<QByteArray> sides = chosen.split('x');
    bool wide = false;
    bool high = false;
    const QSize size = sides.size() == 2 ? QSize(sides[0].toInt(&wide), sides[1].toInt(&high)) : QSize();
    return wide && high && !size.isEmpty() ? size : page;
}

// A screen view and the steps its benchmarks are made of. `loading` tells whether the screen's model
// is still at work (none: nothing to await, the executor left alone); the view is made by `open` once
// what it shows first is in place.
template <class View>
class ScreenBench {
public:
    explicit ScreenBench(testing::ManualExecutor& executor, std::function<bool()> loading = {})
        : executor_(executor), loading_(std::move(loading))
    {}

    void open(std::unique_ptr<View> made, QSize size)
    {
        view = std::move(made);
        view->resize(windowSize(size));
    }

    // Runs the main executor until the screen's model has finished its work, and whatever it left
    // queued, with Qt's pending events delivered after each closure as the program's event loop
    // delivers them between two closures (the layout and the repaint of what one changed among them).
    void settle(std::chrono::seconds limit = std::chrono::seconds(30))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            deliver();
            if (!loading_ || !loading_() || !executor_.awaitPost(deadline))
                return;
        }
    }

    // The closures queued on the main executor run and Qt's events delivered, in turns, until
    // neither has any left: a page built over several turns is whole.
    void deliver()
    {
        do {
            // What was retired goes before the layout and paint its retirement asked for, in the order
            // the program's event loop delivers them.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        } while (executor_.runNext());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void paint()
    {
        deliver();
        bench::paint(*view);
    }

    // Shown, loaded and painted once.
    void ready(std::chrono::seconds limit = std::chrono::seconds(30))
    {
        act([this] { view->show(); });
        settle(limit);
        paint();
    }

    std::unique_ptr<View> view;

private:
    testing::ManualExecutor& executor_;
    std::function<bool()> loading_;
};

inline AppViewModel& appOf(ServedApp& served)
{
    return *served.app;
}

inline AppViewModel& appOf(ProvidedApp& provided)
{
    return provided.app;
}

// The interface language switched over: a publish of the application model that changes what every
// card of a screen shows.
inline void switchLanguage(AppViewModel& app)
{
    AppSettings settings = app.settings();
    settings.language = settings.language == AppLanguage::zh ? AppLanguage::en : AppLanguage::zh;
    app.setSettings(settings);
}

// The benchmarks that several screens take, over a `Screen` that is a ScreenBench and one of the apps
// above.

// From showing a new screen to its painted page; making the screen and the app under it is left out.
template <class Screen>
void firstShowToPaintedPage(benchmark::State& state)
{
    application();
    FlowWatch watch(state);
    for (auto _ : state) {
        watch.pause();
        Screen screen;
        watch.resume();
        screen.ready();
    }
}

// A language switch on the shown screen: its cards rebuilt and laid out, and with `painted` the
// whole page painted too.
template <class Screen>
void languageSwitch(benchmark::State& state, bool painted)
{
    application();
    Screen screen;
    screen.ready();
    FlowWatch watch(state);
    for (auto _ : state) {
        act([&] { switchLanguage(appOf(screen)); });
        if (painted)
            screen.paint();
        else
            screen.deliver();
    }
}

// Only the paint of the whole shown page, nothing changed.
template <class Screen>
void paintWholePage(benchmark::State& state)
{
    application();
    Screen screen;
    screen.ready();
    FlowWatch watch(state);
    for (auto _ : state)
        screen.paint();
}

} // namespace vantrel::bench
