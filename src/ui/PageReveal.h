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

// Brings into view what a click opened or filled elsewhere on the page: the page scrolls, briefly
// animated, until the card's top stands near the page's upper edge. A card already in view leaves the
// page where it is, and so does a page the user has scrolled since the click or a click made since
// (the user has gone on to something else).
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

    // The page's position that shows a card at `top`, `height` tall, on a page `viewport` high scrolled to
    // `position`: `position` itself for a card in view, else the one with the card's top near the upper
    // edge.
    static int target(int position, int viewport, int top, int height);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollTo(QScrollArea& page, QWidget& card);
    // No card awaited any more.
    void forget();

    std::optional<int> expected_; // the page's position at the click, while its card is awaited
    std::uint64_t click_ = 0;     // counts the clicks, so that a card answers only its own
    QPointer<QScrollArea> page_;
    QPointer<QPropertyAnimation> animation_;
};

} // namespace vantrel
