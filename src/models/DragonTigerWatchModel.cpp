#include "models/DragonTigerWatchModel.h"

#include "analyzers/DragonTigerWatchAnalyzer.h"
#include "data/AShareDataProvider.h"
#include "data/TolvaError.h"
#include "data/TradingCalendar.h"
#include "models/ErrorDescriber.h"
#include "models/RequestGroup.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace vantrel {
namespace {

using Days = TradingCalendar::Days;
using Cache = DragonTigerWatchModel::Cache;
using DayBoards = DragonTigerWatchModel::DayBoards;

// Asks the main thread for a value and waits for it on the load's worker: `ask` runs on the main
// thread while the load is live and hands the value to its reply, at once or later. Ends with
// Cancelled when the load is cancelled first.
template <class T>
T askMain(const LoadContext& load, std::function<void(std::function<void(T)> reply)> ask)
{
    struct Slot {
        std::mutex mutex;
        std::condition_variable_any answered;
        std::optional<T> value;
    };
    const auto slot = std::make_shared<Slot>();
    load.onMain([slot, ask = std::move(ask)] {
        ask([slot](T value) {
            {
                std::lock_guard lock(slot->mutex);
                slot->value = std::move(value);
            }
            slot->answered.notify_all();
        });
    });
    std::unique_lock lock(slot->mutex);
    if (!slot->answered.wait(lock, load.stop(), [&] { return slot->value.has_value(); }))
        throw Cancelled{};
    return std::move(*slot->value);
}

// Both boards of one past day, requested together.
DayBoards fetchBoards(const AShareDataProvider& data, const std::string& day, const LoadContext& load)
{
    RequestGroup requests(load.stop());
    auto all = requests.start([&](std::stop_token stop) { return data.dragonTiger(DragonTigerBoard::all, day, stop); });
    auto hotMoney =
        requests.start([&](std::stop_token stop) { return data.dragonTiger(DragonTigerBoard::hotMoney, day, stop); });
    DayBoards boards;
    boards.all = all.get();
    boards.hotMoney = hotMoney.get();
    return boards;
}

// One load of the watch window, on the load's worker: the latest boards, then the window's days one
// after another, each from the cache copy taken when the load began or fetched now. Every pair it
// fetches goes to the model's cache on the main thread while the load is live.
class WindowLoad {
public:
    WindowLoad(std::shared_ptr<AShareDataProvider> data, std::shared_ptr<TradingCalendar> calendar, Cache cached,
               std::int64_t days, std::function<void(std::string, std::shared_ptr<const DayBoards>)> store)
        : data_(std::move(data)), calendar_(std::move(calendar)), cached_(std::move(cached)),
          count_(static_cast<std::size_t>(std::max<std::int64_t>(days, 0))), store_(std::move(store))
    {}

    std::vector<DragonTigerWatchAnalyzer::Day> operator()(const LoadContext& load)
    {
        askMain<bool>(load,
                      [calendar = calendar_](auto reply) { calendar->load([reply](const Days&) { reply(true); }); });

        auto latest = std::make_shared<const DayBoards>(fetchLatest(load));
        const std::string latestDay = *latest->all.trade_date;
        keep(load, latestDay, latest);

        const Days window = askMain<Days>(load, [calendar = calendar_, latestDay, count = count_](auto reply) {
            reply(calendar->days().empty() ? Days{latestDay} : calendar->window(latestDay, count));
        });

        // The window is ascending, so the entries come out oldest first.
        std::vector<DragonTigerWatchAnalyzer::Day> entries;
        for (std::size_t position = 0; position < window.size(); ++position) {
            const std::string& day = window[position];
            load.throwIfCancelled();
            load.progress("龙虎榜 " + std::to_string(position + 1) + "/" + std::to_string(window.size()));
            if (const auto boards = boardsOf(load, day))
                entries.push_back({day, boards->all, boards->hotMoney});
        }
        return entries;
    }

private:
    // The latest lists, the "all" board first: its trade day names the window's last day.
    DayBoards fetchLatest(const LoadContext& load) const
    {
        DayBoards boards;
        boards.all = data_->dragonTiger(DragonTigerBoard::all, std::nullopt, load.stop());
        if (!boards.all.trade_date)
            throw TolvaError::decoding("缺少 trade_date");
        boards.hotMoney = data_->dragonTiger(DragonTigerBoard::hotMoney, std::nullopt, load.stop());
        return boards;
    }

    // The day's boards from the cache, or fetched now; none when either board failed. A cancellation
    // while they are awaited ends the load, so that no report goes out with days missing.
    std::shared_ptr<const DayBoards> boardsOf(const LoadContext& load, const std::string& day)
    {
        if (const auto found = cached_.find(day); found != cached_.end())
            return found->second;
        std::shared_ptr<const DayBoards> boards;
        try {
            boards = std::make_shared<const DayBoards>(fetchBoards(*data_, day, load));
        } catch (...) {
            if (isCancellation(std::current_exception()))
                throw;
            load.throwIfCancelled();
            return nullptr; // left out of the report; tried again by the next load
        }
        keep(load, day, boards);
        return boards;
    }

    void keep(const LoadContext& load, const std::string& day, const std::shared_ptr<const DayBoards>& boards)
    {
        cached_[day] = boards;
        load.onMain([store = store_, day, boards] { store(day, boards); });
    }

    std::shared_ptr<AShareDataProvider> data_;
    std::shared_ptr<TradingCalendar> calendar_;
    Cache cached_;
    std::size_t count_;
    std::function<void(std::string, std::shared_ptr<const DayBoards>)> store_;
};

} // namespace

DragonTigerWatchModel::DragonTigerWatchModel(Services services) : ModuleModel(std::move(services)) {}

DragonTigerWatchModel::~DragonTigerWatchModel() = default;

void DragonTigerWatchModel::setDays(std::int64_t days)
{
    assign(days_, days);
}

void DragonTigerWatchModel::setSelectedPlayer(std::optional<std::string> name)
{
    assign(selectedPlayer_, std::move(name));
}

void DragonTigerWatchModel::setSelectedStock(std::optional<std::string> thscode)
{
    assign(selectedStock_, std::move(thscode));
}

void DragonTigerWatchModel::load()
{
    // The store runs on the main thread, only while the load is live (and so while the model exists).
    auto store = [this](std::string day, std::shared_ptr<const DayBoards> boards) {
        cache_[std::move(day)] = std::move(boards);
    };
    run(WindowLoad(data(), calendar(), cache_, days_, std::move(store)),
        [this](std::vector<DragonTigerWatchAnalyzer::Day> entries) {
            assign(report_, DragonTigerWatchAnalyzer::run(entries));
        });
}

} // namespace vantrel
