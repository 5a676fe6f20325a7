#pragma once

#include "ui/controls/SmallButton.h"
#include "ui/input/ReadingOrder.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>

class QScrollArea;

namespace vantrel {

class AppViewModel;

// Tells where the card a selection opened or filled stands while it is out of view: a small chip at
// the foot of the page on show names it ("↓ 泰锐医疗 · 详情"), and nothing on the page moves. Pressed,
// the chip brings the card's title into view and gives the focus to the card's first control. It goes
// once the card is in view, at the next selection, or with the card. Tab reaches it right after the
// control that made the selection.
class CardChip : public SmallButton, public ReadingOrder::FloatingStop {
    Q_OBJECT
public:
    // For the selections made on `owner`: a screen, or a part of one's page.
    CardChip(QWidget* owner, const AppViewModel& viewModel);

    // At a selection whose card is opened or filled later (when an answer arrives).
    void expect();
    // The card the selection asked for is open or filled: the chip shows while it is out of view. Does
    // nothing without a selection awaiting it.
    void point(QWidget* card);
    // Both, for a selection whose card the screen opens or fills before the event loop comes round
    // again; `card` names it then (none: nothing to point to).
    void afterSelection(std::function<QWidget*()> card);

    // Hides the chip and forgets its card.
    void dismiss();

    // The card pointed to while the chip shows.
    QWidget* card() const;
    // How much of a card's top is its opening, its title and first lines: the card is in view once
    // that shows.
    static constexpr int openingHeight = 140;
    const QWidget* follows() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open();
    // Shows the chip for the card once the page has settled round it: the card stands where it did a
    // turn before.
    void decide(std::uint64_t selection, int turnsLeft, std::optional<QPoint> place);
    // Gone once the card is in view; otherwise at the foot of the view.
    void follow();
    bool cardInView() const;
    // The card's opening, in the page's coordinates.
    QRect openingOnPage() const;

    QPointer<QWidget> owner_;
    const AppViewModel& viewModel_;
    QPointer<QScrollArea> page_;
    // Finds the card anew each time: one rebuilt takes the place of the one first found.
    std::function<QWidget*()> card_;
    // The control that made the selection, and where it stood, for one made anew since.
    mutable QPointer<QWidget> origin_;
    std::optional<ReadingOrder::Place> originPlace_;
    std::uint64_t selection_ = 0; // counts the selections, so that a card answers only its own
    bool awaited_ = false;
};

} // namespace vantrel
