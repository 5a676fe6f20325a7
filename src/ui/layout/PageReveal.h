#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>

class QPropertyAnimation;
class QScrollArea;
class QWidget;

namespace vantrel {

// Brings into view what a click (or a key) opened or filled elsewhere on the page: the page scrolls,
// briefly animated, by the least that shows the card's title and first lines. A card whose opening is
// in view leaves the page where it is, and so does a page the user has scrolled since the click or a
// click made since (the user has gone on to something else). While the page moves, a press on it is
// not taken by whatever has slid under the pointer; once it has moved, a keyboard focus left out of
// view goes into the card, so that the next Tab goes on from there.
class PageReveal : public QObject {
    Q_OBJECT
public:
    explicit PageReveal(QObject* owner);

    // At a click whose card is opened or filled later (when an answer arrives): the page's position now
    // is where the user left it.
    void expect();
    // The card the click asked for is open or filled: once the page is laid out, the card comes into
    // view, unless the page has moved or another click came since expect(). Does nothing without a
    // click awaiting it.
    void reveal(QWidget* card);
    // Both, for a click whose card the screen opens or fills before the event loop comes round again;
    // `card` names it then (none: nothing to show).
    void afterClick(std::function<QWidget*()> card);

    // The page's position that shows a card at `top` on a page `viewport` high scrolled to `position`:
    // `position` itself while the card's opening is in view, else the nearest one that shows it, a
    // margin from the edge it comes to.
    static int target(int position, int viewport, int top);
    // How much of a card's top is its opening: its title and first lines.
    static constexpr int openingHeight = 140;
    // The room kept between a card brought into view and the page's edge.
    static constexpr int edgeMargin = 12;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollTo(QScrollArea& page, QWidget& card);
    // No card awaited any more.
    void forget();
    bool isMoving() const;
    // Watches the application's presses while a card is awaited or the page moves, and only then.
    void watchPresses();
    // A focus the move has left out of view goes to the card's first control in view, or the card.
    static void followWithFocus(QScrollArea& page, QWidget& card);

    std::optional<int> expected_; // the page's position at the click, while its card is awaited
    std::uint64_t click_ = 0; // counts the clicks, so that a card answers only its own
    QPointer<QScrollArea> page_;
    QPointer<QPropertyAnimation> animation_;
    bool watching_ = false;
};

} // namespace vantrel
