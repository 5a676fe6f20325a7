/*
 * Merges three concurrently requested lists into one report, and separately fetches the rank
 * history of a selected stock. The history requests carry the token of trendRequests_, not that of
 * their own load context, so a new selection does not stop an older request. Instead finishTrend
 * compares each answer with the current stock and window and drops what no longer matches. Both
 * paths take the time from clock_.
 */
#include "models/HeatRadarModel.h"

#include "analyzers/HeatRadarAnalyzer.h"
#include "data/AShareDataProvider.h"
#include "data/ShanghaiDate.h"
#include "models/RequestGroup.h"

#include <algorithm>

namespace vantrel {

struct HeatRadarModel::Lists {
    std::vector<HotStockItem> hot;
    std::vector<HotStockItem> surge;
    std::vector<AnomalyItem> anomalies;
};

HeatRadarModel::HeatRadarModel(Services services) : ModuleModel(std::move(services)) {}

HeatRadarModel::~HeatRadarModel()
{
    // Destroying a std::stop_source requests no stop, so it is requested here.
    trendRequests_.request_stop();
}

void HeatRadarModel::setPeriod(HotListPeriod period)
{
    assign(period_, period);
}

void HeatRadarModel::load()
{
    // Copied once, so that the requests and the report agree even if setPeriod is called while the
    // load runs.
    const HotListPeriod period = period_;
    run(
        [data = this->data(), period](const LoadContext& load) {
            RequestGroup requests(load.stop());
            auto hot = requests.start([&](std::stop_token stop) { return data->hotStocks(period, stop); });
            auto surge = requests.start([&](std::stop_token stop) { return data->skyrocketList(period, stop); });
            auto anomalies = requests.start([&](std::stop_token stop) { return data->anomalies({}, stop); });
            // Awaited in this order: of two failing lists the hot list's failure is the one reported.
            Lists lists;
            lists.hot = hot.get();
            lists.surge = surge.get();
            try {
                lists.anomalies = anomalies.get();
            } catch (...) {
                // The anomaly rows are optional: the radar goes on without them.
            }
            // The catch above also swallows a cancellation; this check ends the load then instead
            // of returning the lists.
            load.throwIfCancelled();
            return lists;
        },
        [this, period](Lists lists) { publish(period, std::move(lists)); });
}

void HeatRadarModel::publish(HotListPeriod period, Lists lists)
{
    assign(report_, HeatRadarAnalyzer::run(period, lists.hot, lists.surge, lists.anomalies, clock_()));
}

void HeatRadarModel::select(std::optional<std::string> code)
{
    assign(selectedCode_, code);
    assign(rankTrend_, std::vector<HotRankPoint>{});
    if (!code) {
        // A history still on its way is no longer wanted.
        assign(isLoadingTrend_, false);
        return;
    }
    assign(isLoadingTrend_, true);
    const std::int64_t days = trendDays_;
    const auto now = clock_();
    const ShanghaiDate::DayFormatter& dayFormatter = ShanghaiDate::dayFormatter();
    // Counts back whole days of 86,400 seconds: with a window of 7 and a clock on 15 June, the
    // texts are those of 8 June and 15 June.
    const std::string start = dayFormatter.format(now - std::chrono::seconds(days * 86'400));
    const std::string end = dayFormatter.format(now);
    launch([data = this->data(), code = *code, start, end, stop = trendRequests_.get_token()](
               const LoadContext&) { return data->hotRankTrend(code, start, end, stop); },
           [this, code = *code, days](std::vector<HotRankPoint> points) { finishTrend(code, days, std::move(points)); },
           [this, code = *code, days](const std::exception_ptr& error) {
               // A cancellation changes no field; any other failure ends as an empty history,
               // which also clears the busy flag if the selection still matches.
               if (!isCancellation(error))
                   finishTrend(code, days, {});
           });
}

void HeatRadarModel::finishTrend(const std::string& code, std::int64_t days, std::vector<HotRankPoint> points)
{
    // A history asked for another stock or window than the one selected now is dropped; the request
    // of the current selection clears the busy flag when it ends.
    if (selectedCode_ != code || trendDays_ != days)
        return;
    // Points with equal dates keep the order they arrived in.
    std::stable_sort(points.begin(), points.end(),
                     [](const HotRankPoint& a, const HotRankPoint& b) { return a.date < b.date; });
    assign(rankTrend_, std::move(points));
    assign(isLoadingTrend_, false);
}

void HeatRadarModel::setTrendDays(std::int64_t days)
{
    if (std::find(trendDayOptions.begin(), trendDayOptions.end(), days) == trendDayOptions.end())
        return;
    if (days == trendDays_)
        return;
    // Stored before select runs, because select reads it for the start date and tags the request
    // with it; an answer for the old window then fails the comparison in finishTrend.
    assign(trendDays_, days);
    if (selectedCode_)
        select(selectedCode_);
}

} // namespace vantrel
