#include "models/FinancialHealthModel.h"

#include "analyzers/FinancialHealthAnalyzer.h"
#include "data/AShareDataProvider.h"
#include "data/AShareSymbol.h"
#include "data/TolvaError.h"
#include "models/StatementLists.h"

#include <algorithm>
#include <variant>

namespace vantrel {
namespace {

constexpr int quartersKept = 8;

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool isAShare(const TickerSearchItem& item)
{
    const bool assetType = !item.asset_type || *item.asset_type == "a-share";
    const std::string& code = item.thscode;
    return assetType && (code.ends_with(".SH") || code.ends_with(".SZ") || code.ends_with(".BJ"));
}

// The item the query resolves to, or none when the user has to choose among the matches.
std::optional<TickerSearchItem> resolve(const std::vector<TickerSearchItem>& matches, const std::string& query)
{
    const std::string code = AShareSymbol::normalize(query);
    const auto byCode =
        std::find_if(matches.begin(), matches.end(), [&](const auto& item) { return item.thscode == code; });
    if (byCode != matches.end())
        return *byCode;
    if (matches.size() == 1)
        return matches.front();
    const auto byName =
        std::find_if(matches.begin(), matches.end(), [&](const auto& item) { return item.name == query; });
    if (byName != matches.end())
        return *byName;
    return std::nullopt;
}

// The newest statement's indicator report period: of each list's last statement (income, cash
// flow, balance, in this order), the one with the latest period end; the earlier one wins a tie.
std::optional<std::string> latestReportPeriod(const std::vector<IncomeStatement>& income,
                                              const std::vector<BalanceSheet>& balance,
                                              const std::vector<CashFlowStatement>& cashFlow)
{
    const FinancialStatement* latest = nullptr;
    const auto consider = [&latest](const auto& list) {
        if (!list.empty() && (!latest || list.back().period_end_ms > latest->period_end_ms))
            latest = &list.back();
    };
    consider(income);
    consider(cashFlow);
    consider(balance);
    return latest ? latest->indicatorReport() : std::nullopt;
}

// One stock's statements and indicators, as the analyzer takes them.
struct StockStatements {
    TickerSearchItem item{};
    std::vector<IncomeStatement> income{};
    std::vector<BalanceSheet> balance{};
    std::vector<CashFlowStatement> cashFlow{};
    std::optional<FinancialIndicatorsData> indicators{};
    std::optional<std::string> indicatorReport{};
};

// The name the progress lines and the report use: the item's name, or its code without one.
std::string displayName(const TickerSearchItem& item)
{
    return item.name.value_or(item.thscode);
}

// The three statement lists at once, awaited in this order (the first failure stops the others and
// fails the load), then the indicators of the newest report period, which may fail without
// failing the load.
StockStatements loadStock(const AShareDataProvider& data, const LoadContext& load, TickerSearchItem item)
{
    load.progress(displayName(item) + " 三表 8 期…");
    StockStatements stock{.item = std::move(item)};
    const std::string& code = stock.item.thscode;
    StatementLists lists = fetchStatementLists(data, code, FinancialPeriod::quarterly, quartersKept, load.stop());
    stock.income = std::move(lists.income);
    stock.balance = std::move(lists.balance);
    stock.cashFlow = std::move(lists.cashFlow);
    load.throwIfCancelled();

    stock.indicatorReport = latestReportPeriod(stock.income, stock.balance, stock.cashFlow);
    if (stock.indicatorReport) {
        load.progress("财务指标 " + *stock.indicatorReport + "…");
        try {
            stock.indicators = data.financialIndicators(code, *stock.indicatorReport, load.stop());
        } catch (...) {
            // The indicators are optional: the report goes out without them.
        }
        // A load cancelled while it waited for the indicators publishes nothing.
        load.throwIfCancelled();
    }
    return stock;
}

} // namespace

// What a search or load hands to the main thread: candidates to choose from, or one stock's data.
struct FinancialHealthModel::Outcome {
    std::variant<std::vector<TickerSearchItem>, StockStatements> value;
};

FinancialHealthModel::FinancialHealthModel(Services services) : ModuleModel(std::move(services)) {}

FinancialHealthModel::~FinancialHealthModel() = default;

void FinancialHealthModel::setQuery(std::string query)
{
    assign(query_, std::move(query));
}
void FinancialHealthModel::setSeriesKind(FinancialSeriesKind kind)
{
    assign(seriesKind_, kind);
}
void FinancialHealthModel::setShowSingleQuarter(bool show)
{
    assign(showSingleQuarter_, show);
}
void FinancialHealthModel::setHoveredPeriodID(std::optional<std::int64_t> periodEndMs)
{
    assign(hoveredPeriodID_, periodEndMs);
}

void FinancialHealthModel::search()
{
    const std::string query(trimmed(query_));
    if (query.empty())
        return;
    assign(candidates_, std::vector<TickerSearchItem>{});
    run(
        [data = data(), query](const LoadContext& load) -> Outcome {
            auto matches = data->searchTickers(query, load.stop());
            load.throwIfCancelled();
            std::erase_if(matches, [](const TickerSearchItem& item) { return !isAShare(item); });
            if (matches.empty())
                throw TolvaError::noMatchingShare(query);
            if (auto item = resolve(matches, query))
                return {loadStock(*data, load, std::move(*item))};
            return {std::move(matches)};
        },
        [this](Outcome outcome) { publish(std::move(outcome)); });
}

void FinancialHealthModel::dismissCandidates()
{
    assign(candidates_, std::vector<TickerSearchItem>{});
}

void FinancialHealthModel::choose(const TickerSearchItem& item)
{
    assign(candidates_, std::vector<TickerSearchItem>{});
    assign(query_, item.thscode);
    run([data = data(), item](const LoadContext& load) -> Outcome { return {loadStock(*data, load, item)}; },
        [this](Outcome outcome) { publish(std::move(outcome)); });
}

} // namespace vantrel

namespace vantrel {

void FinancialHealthModel::publish(Outcome outcome)
{
    if (auto* candidates = std::get_if<std::vector<TickerSearchItem>>(&outcome.value)) {
        assign(candidates_, std::move(*candidates));
        return;
    }
    auto& stock = std::get<StockStatements>(outcome.value);
    assign(report_,
           FinancialHealthAnalyzer::run(stock.item.thscode, displayName(stock.item), std::chrono::system_clock::now(),
                                        stock.income, stock.balance, stock.cashFlow, std::move(stock.indicators),
                                        std::move(stock.indicatorReport), quartersKept));
    assign(hoveredPeriodID_, std::nullopt);
}

} // namespace vantrel
