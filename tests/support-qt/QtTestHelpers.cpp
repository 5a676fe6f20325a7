/*
 * Gives widget tests a clock they move by hand, a clipboard that can refuse, and ways to read what
 * a widget paints, says in a tooltip or reports to accessibility. Scheduled actions wait in
 * FakeScheduler until advance() reaches them. The tooltip readers share one path that sends the
 * help event and reads the text before hiding the label again. The focus readers walk the
 * accessible tree and describe each focused object by its nearest widget.
 */
#include "QtTestHelpers.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLayout>
#include <QTest>
#include <QToolTip>

#include <algorithm>

namespace vantrel::testing {

DelayScheduler FakeScheduler::scheduler()
{
    // The returned function holds this scheduler by pointer, so the scheduler must outlive its
    // users.
    return [this](QObject* context, std::chrono::milliseconds delay, std::function<void()> action) {
        actions_.push_back({now_ + delay, QPointer<QObject>(context), std::move(action)});
    };
}

void FakeScheduler::advance(std::chrono::milliseconds step)
{
    // With actions due at 100 and 300, advancing from 0 by 200 runs the first at time 100 and ends
    // at 200. If that action schedules another 50 later, it is due at 150 and runs in the same
    // call.
    const auto target = now_ + step;
    while (true) {
        // Of actions due at the same time, the one scheduled first is found first.
        auto next = std::min_element(actions_.begin(), actions_.end(),
                                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
        if (next == actions_.end() || next->due > target)
            break;
        // Taken out of the list before it runs, since the action may schedule more and so
        // invalidate the iterator.
        Pending due = std::move(*next);
        actions_.erase(next);
        now_ = due.due;
        // An action whose context has been destroyed is dropped without running.
        if (due.context)
            due.action();
    }
    now_ = target;
}

void FakeClipboard::setText(const QString& text)
{
    // Refused writes are counted too, while the old text stays.
    ++writes;
    if (!refuseWrites)
        text_ = text;
}

QImage render(QWidget& widget, int width)
{
    widget.ensurePolished();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QLayout* layout = widget.layout()) {
        // The cached layout is thrown away so that the size hint below reflects the present
        // contents.
        layout->invalidate();
        layout->activate();
    }
    const QSize hint = widget.sizeHint();
    const int w = width > 0 ? width : hint.width();
    const int h = widget.hasHeightForWidth() ? widget.heightForWidth(w) : hint.height();
    widget.resize(w, std::max(h, 1));
    widget.show();
    QApplication::processEvents();
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The window background is left out, so spots the widget does not paint stay transparent.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

bool containsColor(const QImage& image, const QColor& color, int tolerance)
{
    // In this format the colours are not premultiplied and each pixel is one QRgb, as the cast
    // below needs.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        // Only opaque pixels count. The tolerance holds for each channel: with 5, a red of 200
        // matches 195 to 205.
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(line[x]) == 255 && std::abs(qRed(line[x]) - color.red()) <= tolerance &&
                std::abs(qGreen(line[x]) - color.green()) <= tolerance &&
                std::abs(qBlue(line[x]) - color.blue()) <= tolerance)
                return true;
    }
    return false;
}

std::string named(const QWidget* widget)
{
    if (!widget)
        return "(none)";
    std::string text = widget->metaObject()->className();
    if (!widget->objectName().isEmpty())
        text += " " + widget->objectName().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
        text += " \"" + button->text().toStdString() + "\"";
    return text;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    return QTest::qWaitFor(condition, static_cast<int>(timeout.count()));
}

QString hoverText(QWidget& widget)
{
    return hoverText(widget, widget.rect().center());
}

namespace {

// Hidden at once: QToolTip::hideText() leaves the label up for a moment, with its old text.
void hideTooltip()
{
    // The label's class is private to Qt, so it is recognised by its name.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel"))
            window->hide();
}

QString tooltipOf(QWidget& receiver, QPoint at)
{
    // A tooltip left from an earlier call would otherwise be read as this widget's answer.
    hideTooltip();
    QHelpEvent help(QEvent::ToolTip, at, receiver.mapToGlobal(at));
    QApplication::sendEvent(&receiver, &help);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    hideTooltip();
    return shown;
}

} // namespace

QString hoverText(QWidget& widget, QPoint at)
{
    return tooltipOf(widget, at);
}

QString windowHoverText(QWidget& widget, QPoint at)
{
    QWidget* window = widget.window();
    const QPoint inWindow = widget.mapTo(window, at);
    // The event goes to whatever child lies at the point, so a widget covering this one answers in
    // its place.
    QWidget* under = window->childAt(inWindow);
    if (!under)
        under = window;
    return tooltipOf(*under, under->mapFrom(window, inWindow));
}

QColor textColor(const QWidget& widget)
{
    return widget.palette().color(QPalette::WindowText);
}

} // namespace vantrel::testing

namespace vantrel::testing {
namespace {

void collectFocused(QAccessibleInterface* face, QWidget* control, std::vector<std::string>& found, int depth)
{
    // The depth limit ends the walk even if the accessible tree leads back into itself.
    if (!face || depth > 64)
        return;
    // Items without a widget of their own, such as list rows, keep the nearest widget above them.
    if (auto* widget = qobject_cast<QWidget*>(face->object()))
        control = widget;
    if (face->state().focused)
        found.push_back(named(control) + ": " + face->text(QAccessible::Name).toStdString());
    for (int i = 0; i < face->childCount(); ++i)
        collectFocused(face->child(i), control, found, depth + 1);
}

} // namespace

std::vector<std::string> focusedObjects(QWidget& window)
{
    std::vector<std::string> found;
    collectFocused(QAccessible::queryAccessibleInterface(&window), &window, found, 0);
    return found;
}

std::vector<std::string> focusedBesideTheControl(QWidget& window)
{
    // Matches the start of what collectFocused writes, so a focused row inside the focused list is
    // not reported. With no focus widget the prefix is "(none): ", and every focused object is.
    const std::string control = named(QApplication::focusWidget()) + ": ";
    std::vector<std::string> beside;
    for (const std::string& object : focusedObjects(window))
        if (object.compare(0, control.size(), control) != 0)
            beside.push_back(object);
    return beside;
}

} // namespace vantrel::testing
