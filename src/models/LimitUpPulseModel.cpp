#include "models/LimitUpPulseModel.h"

#include "analyzers/LimitUpPulseAnalyzer.h"
#include "data/AShareDataProvider.h"
#include "data/ShanghaiDate.h"
#include "data/TradingCalendar.h"
#include "models/RequestGroup.h"

namespace vantrel {

struct LimitUpPulseModel::Pools {
    std::vector<LimitUpItem> limitUp;
    std::vector<LimitDownItem> limitDown;
    std::vector<LimitBreakItem> limitBreak;
    std::optional<LadderData> fetchedLadder; // none when the held ladder was reused
};

namespace {

// The Shanghai start of the selected day; none (the latest pools) without a day or for a text that
// names no day.
std::optional<std::int64_t> requestDay(const std::optional<std::string>& date)
{
    if (!date)
        return std::nullopt;
    const auto day = ShanghaiDate::date(*date);
    if (!day)
        return std::nullopt;
    return ShanghaiDate::startOfDayMs(*day);
}

} // namespace

LimitUpPulseModel::LimitUpPulseModel(Services services) : ModuleModel(std::move(services)) {}

LimitUpPulseModel::~LimitUpPulseModel() = default;

void LimitUpPulseModel::setDate(std::optional<std::string> date)
{
    assign(date_, std::move(date));
}

std::string LimitUpPulseModel::displayDate() const
{
    return date_ ? *date_ : shanghaiToday(clock_);
}

void LimitUpPulseModel::load(std::optional<std::string> date)
{
    if (date)
        setDate(std::move(date));
    const auto taken = date_;
    const bool needsLadder = !ladder_;
    run(
        [data = this->data(), day = requestDay(taken), needsLadder](const LoadContext& load) {
            RequestGroup requests(load.stop());
            auto limitUp = requests.start([&](std::stop_token stop) { return data->limitUpPool(day, stop); });
            auto limitDown = requests.start([&](std::stop_token stop) { return data->limitDownPool(day, stop); });
            auto limitBreak = requests.start([&](std::stop_token stop) { return data->limitBreakPool(day, stop); });
            std::optional<std::future<LadderData>> ladder;
            if (needsLadder)
                ladder = requests.start([&](std::stop_token stop) { return data->limitUpLadder(stop); });
            // Awaited in this order, so the first of them that failed is the load's failure.
            Pools pools;
            pools.limitUp = limitUp.get();
            pools.limitDown = limitDown.get();
            pools.limitBreak = limitBreak.get();
            if (ladder)
                pools.fetchedLadder = ladder->get();
            return pools;
        },
        [this, taken](Pools pools) { publish(taken, std::move(pools)); });
}

void LimitUpPulseModel::publish(const std::optional<std::string>& takenDate, Pools pools)
{
    assign(limitUp_, std::move(pools.limitUp));
    assign(limitDown_, std::move(pools.limitDown));
    assign(limitBreak_, std::move(pools.limitBreak));
    if (pools.fetchedLadder)
        ladder_ = std::move(pools.fetchedLadder);
    notifyObservers(); // the ladder is published again, also when it was reused
    // The report names the day the pools were asked for, also when the selection moved on since.
    const std::string day = takenDate ? *takenDate : shanghaiToday(clock_);
    assign(report_, LimitUpPulseAnalyzer::run(day, limitUp_, limitDown_, limitBreak_, ladder_));
}

void LimitUpPulseModel::stepDay(std::int64_t step)
{
    calendar()->load([this, alive = std::weak_ptr<int>(alive_), step](const TradingCalendar::Days&) {
        if (!alive.expired())
            stepFromCalendar(step);
    });
}

void LimitUpPulseModel::stepFromCalendar(std::int64_t step)
{
    const TradingCalendar& calendar = *this->calendar();
    const std::string current = displayDate();
    // A day that is no trading day steps from the trading day before it.
    const std::string anchor = calendar.latest(current).value_or(current);
    const auto target = step < 0 ? calendar.previous(anchor) : calendar.next(anchor);
    if (target)
        load(*target);
}

} // namespace vantrel
