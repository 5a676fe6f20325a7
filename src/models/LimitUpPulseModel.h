#pragma once

#include "analyzers/LimitUpPulseReport.h"
#include "data/LimitPoolRecords.h"
#include "models/ModuleModel.h"
#include "models/WallClock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The limit-up sentiment pulse module: one trading day's limit-up, limit-down and limit-break pools
// and the consecutive-limit-up ladder, fetched together and turned into the pulse report. Lives on the
// main thread; every published field below notifies the observers on each assignment.
class LimitUpPulseModel : public ModuleModel {
public:
    explicit LimitUpPulseModel(Services services);
    ~LimitUpPulseModel() override;

    // The report of the latest successful load.
    const std::optional<LimitUpPulseReport>& report() const { return report_; }
    // The pools of the latest successful load, in the order received.
    const std::vector<LimitUpItem>& limitUp() const { return limitUp_; }
    const std::vector<LimitDownItem>& limitDown() const { return limitDown_; }
    const std::vector<LimitBreakItem>& limitBreak() const { return limitBreak_; }
    // Fetched with the first load that succeeds, then reused by every later load.
    const std::optional<LadderData>& ladder() const { return ladder_; }

    // The selected day, "yyyy-MM-dd"; none means the latest day the service has.
    const std::optional<std::string>& date() const { return date_; }
    void setDate(std::optional<std::string> date);

    // The selected day, or today's Shanghai day when none is selected (follows the clock).
    std::string displayDate() const;

    // Selects `date` when one is given (at once), then loads the selected day.
    void load(std::optional<std::string> date = std::nullopt);

    // Loads the trading day before (negative step) or after (any other step) the displayed day, as
    // the trading calendar has them; nothing happens when there is none.
    void stepDay(std::int64_t step);

    void setClock(WallClock clock) { clock_ = std::move(clock); }

private:
    struct Pools;
    void publish(const std::optional<std::string>& takenDate, Pools pools);
    void stepFromCalendar(std::int64_t step);

    std::optional<LimitUpPulseReport> report_;
    std::vector<LimitUpItem> limitUp_;
    std::vector<LimitDownItem> limitDown_;
    std::vector<LimitBreakItem> limitBreak_;
    std::optional<LadderData> ladder_;
    std::optional<std::string> date_;
    WallClock clock_ = systemWallClock();
    // Expires with the model; a calendar answer that arrives later finds it gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace vantrel
