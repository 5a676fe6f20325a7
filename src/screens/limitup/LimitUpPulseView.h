#pragma once

#include "analyzers/LimitUpPulseReport.h"
#include "models/AppLanguage.h"
#include "models/WallClock.h"
#include "ui/page/ReportBlock.h"
#include "ui/page/ScreenPage.h"

#include <optional>

class QVBoxLayout;

namespace vantrel {

class AppViewModel;
class DateNavigator;
class LimitUpPulseModel;
class ModuleHeader;
class ModuleStatusBar;
class ReportBar;
class SmallButton;
struct L10nStrings;

// The limit-up sentiment dashboard: header with the day navigator and reload, the module's status,
// and, while the model holds a report, the report's cards and the report bar. It fetches nothing
// itself; every load and day step is the model's.
class LimitUpPulseView : public ScreenPage {
    Q_OBJECT
public:
    LimitUpPulseView(AppViewModel& viewModel, LimitUpPulseModel& model, QWidget* parent = nullptr);

    // The clock of the today action.
    void setClock(WallClock clock) { clock_ = std::move(clock); }

    ModuleHeader* header() const { return header_; }
    DateNavigator* navigator() const { return navigator_; }
    SmallButton* reloadButton() const { return reload_; }
    ModuleStatusBar* statusBar() const { return status_; }
    ReportBar* reportBar() const { return reportBar_; }
    // The cards of the report; null while the model holds none.
    QWidget* reportBlock() const;
    // Whether parts of the block, built a part a turn after its score and tiles, are still to come.
    bool isBuildingBlock() const override { return block_.pending(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    class Block;

    void redraw();
    void showBlock(const std::optional<LimitUpPulseReport>& report, const L10nStrings& l10n);
    Block* shownBlock() const;

    AppViewModel& viewModel_;
    LimitUpPulseModel& model_;
    WallClock clock_ = systemWallClock();
    ModuleHeader* header_;
    DateNavigator* navigator_;
    SmallButton* reload_;
    ModuleStatusBar* status_;
    ReportBar* reportBar_;
    QVBoxLayout* page_;
    ReportBlock block_;
    // What the block was filled from, so that a publish that changes neither leaves it alone.
    std::optional<LimitUpPulseReport> shownReport_;
    std::optional<AppLanguage> shownLanguage_;
    // While the cards of a held report wait for their turn.
    bool cardsLater_ = false;
};

} // namespace vantrel
