#pragma once

#include "analyzers/HeatRadarReport.h"
#include "data/HotListRecords.h"
#include "data/RequestChoices.h"
#include "models/ModuleModel.h"
#include "models/WallClock.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace vantrel {

// The market heat and skyrocket radar: the hot list, the skyrocket list and the anomaly list of one
// period, fetched together and merged into the radar report; beside it the selected stock and its
// hot-rank history, a secondary load with a busy flag of its own. Lives on the main thread; every
// published field below notifies the observers on each assignment.
class HeatRadarModel : public ModuleModel {
public:
    // The history windows, in days, that the screen offers.
    static constexpr std::array<std::int64_t, 3> trendDayOptions{7, 14, 30};

    explicit HeatRadarModel(Services services);
    ~HeatRadarModel() override;

    // The list period of the next load; setting it loads nothing.
    HotListPeriod period() const { return period_; }
    void setPeriod(HotListPeriod period);

    // The report of the latest successful load.
    const std::optional<HeatRadarReport>& report() const { return report_; }

    // The selected stock, its hot-rank history (oldest day first) and whether that is being fetched.
    const std::optional<std::string>& selectedCode() const { return selectedCode_; }
    const std::vector<HotRankPoint>& rankTrend() const { return rankTrend_; }
    bool isLoadingTrend() const { return isLoadingTrend_; }
    // The length of the history window in days.
    std::int64_t trendDays() const { return trendDays_; }

    // Loads the three lists of the current period. A load keeps the selection and its history.
    void load();

    // Selects a stock (none clears the selection) and fetches its history over the last `trendDays`.
    // A history is shown only while its stock and window are still the selected ones; one that fails
    // shows as an empty history, without an error text.
    void select(std::optional<std::string> code);

    // Changes the history window to one of `trendDayOptions` and fetches the selected stock's history
    // again; any other value, or the current one, is ignored.
    void setTrendDays(std::int64_t days);

    void setClock(WallClock clock) { clock_ = std::move(clock); }

private:
    struct Lists;
    void publish(HotListPeriod period, Lists lists);
    void finishTrend(const std::string& code, std::int64_t days, std::vector<HotRankPoint> points);

    HotListPeriod period_ = HotListPeriod::day;
    std::optional<HeatRadarReport> report_;
    std::optional<std::string> selectedCode_;
    std::vector<HotRankPoint> rankTrend_;
    bool isLoadingTrend_ = false;
    std::int64_t trendDays_ = 30;
    WallClock clock_ = systemWallClock();
    // Stops the history requests still running when the model goes.
    std::stop_source trendRequests_;
};

} // namespace vantrel
