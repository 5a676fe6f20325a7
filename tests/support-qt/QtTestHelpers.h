#pragma once

#include "ui/DelayScheduler.h"
#include "ui/input/TextClipboard.h"
#include "ui/style/Theme.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vantrel::testing {

// A DelayScheduler on a fake clock: nothing runs until the test advances time.
class FakeScheduler {
public:
    DelayScheduler scheduler();
    // Moves the clock on, running every action that comes due, in order of due time.
    void advance(std::chrono::milliseconds step);
    std::size_t pending() const { return actions_.size(); }
    std::chrono::milliseconds now() const { return now_; }

private:
    struct Pending {
        std::chrono::milliseconds due;
        QPointer<QObject> context;
        std::function<void()> action;
    };
    std::chrono::milliseconds now_{0};
    std::vector<Pending> actions_;
};

// An in-memory clipboard that can refuse writes, as a clipboard owned by a dying process might.
class FakeClipboard : public TextClipboard {
public:
    void setText(const QString& text) override;
    QString text() const override { return text_; }

    bool refuseWrites = false;
    int writes = 0;

private:
    QString text_ = QStringLiteral("earlier content");
};

// An in-memory clipboard that keeps what was written last, nothing at first.
class RecordingClipboard : public TextClipboard {
public:
    void setText(const QString& text) override { text_ = text; }
    QString text() const override { return text_; }

private:
    QString text_;
};

// Lays the widget out at `width` (its own size hint when 0, height from height-for-width) and paints it.
QImage render(QWidget& widget, int width = 0);

// Whether some pixel of the image has this colour (alpha ignored), within a small tolerance.
bool containsColor(const QImage& image, const QColor& color, int tolerance = 2);

// What a screen reader names the widget: the name its accessible interface gives.
QString accessibleName(QWidget* widget);

// Every object of the window's accessibility tree that tells a screen reader it has the keyboard focus,
// each as its widget (or, for an item of a list or a tab of a bar, its control) names it in a failure
// message, then ": " and its accessible name.
std::vector<std::string> focusedObjects(QWidget& window);
// Those of them that are neither the focused control nor an item of it.
std::vector<std::string> focusedBesideTheControl(QWidget& window);

// The colour of the label's text as its palette gives it.
QColor textColor(const QWidget& widget);

// What a user hovering the middle of the widget is shown: the tooltip a help event there brings up (from
// the widget or the first of its parents that answers it), empty when none. The tooltip is gone after.
QString hoverText(QWidget& widget);
// The same, hovering at `at` in the widget.
QString hoverText(QWidget& widget, QPoint at);
// What the pointer resting at `at` in the widget brings up in its window, as Qt delivers it: the help
// event goes to the window's widget under that point (a widget that takes no mouse events never gets it),
// and on from there to the parents. Empty when no tooltip shows; the tooltip is gone after.
QString windowHoverText(QWidget& widget, QPoint at);

// The widget as a failure message names it: its class, its object name and a button's text; "(none)"
// for no widget.
std::string named(const QWidget* widget);

// Runs the event loop until `condition` holds or the timeout passes; returns whether it held.
// (Qt Test's QTRY_ macros report to Qt Test, not to GoogleTest, so tests use this instead.)
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(5));

// How long a test waits for a load over the fake market: generously, the machine may be slow and busy.
inline constexpr std::chrono::seconds loadTimeout{60};

// Forces an appearance for the lifetime of the object.
class ScopedAppearance {
public:
    explicit ScopedAppearance(Appearance appearance) { Theme::forceAppearance(appearance); }
    ~ScopedAppearance() { Theme::forceAppearance(std::nullopt); }
    ScopedAppearance(const ScopedAppearance&) = delete;
    ScopedAppearance& operator=(const ScopedAppearance&) = delete;
};

// The children of `parent` (of that name, if one is given) that it shows: a card a screen has
// replaced stays a hidden child until the event loop comes round to delete it.
template <class T>
std::vector<T*> shownChildren(const QWidget* parent, const QString& name = {})
{
    std::vector<T*> shown;
    if (!parent)
        return shown;
    for (T* child : parent->findChildren<T*>(name))
        if (child->isVisibleTo(parent))
            shown.push_back(child);
    return shown;
}

template <class T>
T* shownChild(const QWidget* parent, const QString& name)
{
    const auto shown = shownChildren<T>(parent, name);
    return shown.empty() ? nullptr : shown.front();
}

} // namespace vantrel::testing
