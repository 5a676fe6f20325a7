#pragma once

#include "data/RequestChoices.h"
#include "models/L10nStrings.h"
#include "ui/controls/SectionCard.h"

#include <array>
#include <string>

namespace vantrel {

class AppViewModel;
class LineLimitedText;
class MarketTrendModel;
class SmallButton;

// The full-market data packs of the market trend screen: one button per pack, each handing its
// kind to the model's download, and the model's status line of the latest download step. The card
// keeps no state; the buttons are never disabled, so a click during a download starts another.
class DataPackDownloadCard : public SectionCard {
    Q_OBJECT
public:
    // The packs in button order, each with the interface text of its caption.
    struct Pack {
        MarketDumpKind kind;
        std::string L10nStrings::*caption;
    };
    static const std::array<Pack, 3>& packs();

    DataPackDownloadCard(AppViewModel& viewModel, MarketTrendModel& model, QWidget* parent = nullptr);

    SmallButton* button(MarketDumpKind kind) const;
    // The rest of the button row, wrapped onto as many lines as the text takes (never cut); hidden
    // while the model holds no status.
    LineLimitedText* statusText() const { return status_; }

private:
    void redraw();

    AppViewModel& viewModel_;
    MarketTrendModel& model_;
    std::array<SmallButton*, 3> buttons_{};
    LineLimitedText* status_;
};

} // namespace vantrel
