#pragma once

// Shared pieces of the module model tests: the fake provider and a manual main thread, a research
// cache in a real temporary folder, bar and snapshot builders, and a recorder of progress lines.

#include "data/FinancialStatements.h"
#include "data/PriceRecords.h"
#include "models/ModuleModel.h"
#include "research/MarketResearchStore.h"

#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::testing {

using Instant = std::chrono::system_clock::time_point;
inline constexpr std::int64_t dayMs = 86'400'000;

// The fake provider, the main thread the test drains, and a research cache folder.
struct ModelWorld {
    std::shared_ptr<FakeDataProvider> data = std::make_shared<FakeDataProvider>();
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    TemporaryDirectory root;
    std::shared_ptr<MarketResearchStore> store = std::make_shared<MarketResearchStore>(root.path() / "research");

    ModuleModel::Services services() const { return {data, nullptr, main}; }

    // Drains the main thread until `done` holds, also when what it waits for happens on a worker
    // without posting anything (a request reaching the fake provider); false after ten seconds.
    bool pumpUntil(const std::function<bool()>& done) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            main->drain();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Waits, without running the main thread, until something is posted to it; false after ten seconds.
    bool awaitPost() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (main->pending() == 0) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Every file of the cache folder with its content.
    std::map<std::string, std::string> cacheFiles() const
    {
        std::map<std::string, std::string> files;
        std::error_code error;
        for (std::filesystem::directory_iterator it(store->directory(), error), end; !error && it != end;
             it.increment(error)) {
            std::ifstream file(it->path(), std::ios::binary);
            files[it->path().filename().string()] = std::string(std::istreambuf_iterator<char>(file), {});
        }
        return files;
    }
};

// One bar a day at UTC midnight from `firstDay` (days since the epoch), `count` of them, closes
// rising from `firstClose` by 0.5 % a day.
inline std::vector<PriceBar> dailyBars(std::int64_t firstDay, int count, double firstClose = 10)
{
    std::vector<PriceBar> bars;
    double close = firstClose;
    for (int i = 0; i < count; ++i) {
        bars.push_back({.date_ms = (firstDay + i) * dayMs,
                        .open_price = close,
                        .high_price = close * 1.01,
                        .low_price = close * 0.99,
                        .close_price = close,
                        .volume = 1e6,
                        .turnover = 1e8});
        close *= 1.005;
    }
    return bars;
}

inline std::int64_t epochDay(Instant instant)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count() / dayMs;
}

// The bars of every day from `start` up to `end`, as a series request answers.
inline std::vector<PriceBar> barsBetween(Instant start, Instant end, double firstClose = 10)
{
    const std::int64_t first = epochDay(start) + 1;
    return dailyBars(first, static_cast<int>(epochDay(end) - first + 1), firstClose);
}

inline PriceSnapshotItem snapshotItem(std::string code, double change, double turnover = 1e8)
{
    return {.thscode = std::move(code),
            .ticker = std::nullopt,
            .last_price = 10 + change,
            .price_change = change / 10,
            .price_change_ratio_pct = change,
            .open_price = 10,
            .high_price = 11,
            .low_price = 9,
            .prev_price = 10,
            .volume = 1e6,
            .turnover = turnover};
}

// Epoch milliseconds of a day at UTC midnight.
inline std::int64_t dayMsOf(std::chrono::year_month_day day)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::sys_days(day).time_since_epoch()).count();
}

// The three statements of one period, ending on `periodEnd` and disclosed 90 days later.
struct PeriodStatements {
    IncomeStatement income;
    BalanceSheet balance;
    CashFlowStatement cashFlow;
};

inline PeriodStatements periodStatements(const std::string& code, std::int64_t fiscalYear,
                                         const std::string& fiscalPeriod, std::chrono::year_month_day periodEnd,
                                         double scale = 1)
{
    FinancialStatement common;
    common.thscode = code;
    common.fiscal_year = fiscalYear;
    common.fiscal_period = fiscalPeriod;
    common.period_end_ms = dayMsOf(periodEnd);
    common.report_date_ms = common.period_end_ms + 90 * dayMs;
    common.currency = "CNY";
    PeriodStatements period{{common}, {common}, {common}};
    period.income.operating_income = 1000 * scale;
    period.income.operating_profit = 150 * scale;
    period.income.net_profit = 100 * scale;
    period.income.parent_holder_net_profit = 95 * scale;
    period.balance.assets_total = 5000 * scale;
    period.balance.cash = 800 * scale;
    period.balance.accounts_receivable = 200 * scale;
    period.balance.total_debt = 2000 * scale;
    period.balance.holder_equity_total = 3000 * scale;
    period.cashFlow.act_cash_flow_net = 120 * scale;
    period.cashFlow.pay_fixed_assets_etc_cash = 40 * scale;
    return period;
}

// The values one text field of a model took, in order, with "∅" each time it went away.
class TextRecorder {
public:
    using Field = std::function<std::optional<std::string>()>;

    TextRecorder(Observable& model, Field field)
        : field_(std::move(field)), subscription_(model.observe([this] {
              const auto text = field_();
              const std::string shown = text ? *text : "∅";
              if (lines_.empty() || lines_.back() != shown)
                  lines_.push_back(shown);
          }))
    {}

    const std::vector<std::string>& lines() const { return lines_; }

private:
    Field field_;
    std::vector<std::string> lines_;
    Observable::Subscription subscription_;
};

// The progress lines of a module model.
class ProgressRecorder : public TextRecorder {
public:
    explicit ProgressRecorder(ModuleModel& model) : TextRecorder(model, [&model] { return model.progressText(); }) {}
};

} // namespace vantrel::testing
