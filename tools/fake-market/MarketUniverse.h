#pragma once

// The generated market behind the fake service: about 5,450 stocks on every board, ~90 industry
// and ~300 concept indices, the trading calendar since 1990-12-19, and every answer's `data`
// payload, each a pure function of the seed and the request.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel::fakemarket {

// A request the service refuses with an API code in the envelope.
struct ApiFailure : std::runtime_error {
    ApiFailure(std::int64_t code, const std::string& message) : std::runtime_error(message), code(code) {}
    std::int64_t code;
};

enum class Board { shanghaiMain, star, shenzhenMain, chiNext, beijing };

struct Stock {
    std::string thscode;
    std::string ticker;
    std::string name;
    std::string exchange;
    Board board;
    bool st = false;
    bool famous = false; // a real company under its real name and code
    int listedSerial = 0;
    int industry = 0;
    std::vector<int> concepts;
    double basePrice = 0;
    double shares = 0; // tradable shares
    double beta = 1;
    std::uint64_t key = 0;

    double limitPct() const;
};

enum class IndexKind { major, industry, conceptTheme };

struct MarketIndex {
    std::string thscode;
    std::string name;
    IndexKind kind;
    int ordinal = 0; // within its kind
    double baseLevel = 1000;
    std::uint64_t key = 0;
};

enum class Pool { limitUp, limitDown, limitBreak };

struct PoolQuery {
    std::optional<std::int64_t> dateMs{};
    int page = 1;
    int size = 20;
    std::string sortField{};
    bool descending = true;
};

class MarketUniverse {
public:
    // todaySerial: the Shanghai day the market is "now" (days since 1970-01-01).
    MarketUniverse(std::uint64_t seed, int todaySerial);

    const std::vector<Stock>& stocks() const { return stocks_; }
    const std::vector<MarketIndex>& indices() const { return indices_; }
    const std::vector<int>& tradingDays() const { return tradingDays_; }
    int latestTradingDay() const { return tradingDays_.back(); }

    nlohmann::json tradingDaysPayload() const;
    nlohmann::json tickerSearch(const std::string& query) const;
    nlohmann::json indexCatalog(const std::string& tag) const;
    nlohmann::json indexConstituents(const std::string& thscode) const;
    nlohmann::json stockSnapshot(const std::vector<std::string>& thscodes) const;
    nlohmann::json fullMarketSlice(std::size_t offset, std::size_t limit) const;
    nlohmann::json stockHistorical(const std::string& thscode, std::int64_t startMs, std::int64_t endMs,
                                   const std::string& adjust) const;
    nlohmann::json indexSnapshot(const std::vector<std::string>& thscodes) const;
    nlohmann::json indexHistorical(const std::string& thscode, std::int64_t startMs, std::int64_t endMs) const;
    nlohmann::json limitPool(Pool pool, const PoolQuery& query) const;
    nlohmann::json limitUpLadder() const;
    nlohmann::json hotList(bool skyrocket, const std::string& period) const;
    nlohmann::json hotRankTrend(const std::string& thscode, const std::string& startDay,
                                const std::string& endDay) const;
    nlohmann::json anomalies(const std::vector<std::string>& tagCodes) const;
    nlohmann::json dragonTiger(const std::string& board, const std::optional<std::string>& day) const;
    nlohmann::json statements(const std::string& kind, const std::string& thscode, const std::string& period,
                              int limit) const;
    nlohmann::json indicators(const std::string& thscode, const std::string& report) const;
    nlohmann::json dumpLink(const std::string& kind, const std::string& baseURL) const;
    std::optional<std::string> dumpFile(const std::string& kind) const;

    // How many consecutive days each stock closed at the upper limit on a trading day (0: not at
    // the limit), and whether it hit the lower limit or broke the upper one.
    struct LimitDay {
        std::vector<int> streak;
        std::vector<bool> down;
        std::vector<bool> broken;
    };
    const LimitDay& limitDay(std::size_t dayIndex) const;

private:
    struct Quote;
    struct Period;

    std::optional<std::size_t> tradingIndex(int serial) const;
    const Stock* findStock(const std::string& thscode) const;
    const MarketIndex* findIndex(const std::string& thscode) const;
    double marketReturn(int serial) const;
    Quote quote(std::size_t stock, std::size_t dayIndex) const;
    nlohmann::json quoteJson(std::size_t stock, std::size_t dayIndex) const;
    nlohmann::json tickerJson(const Stock& stock) const;
    nlohmann::json poolRow(Pool pool, std::size_t stock, std::size_t dayIndex) const;
    std::vector<std::string> themesOf(const Stock& stock, std::size_t dayIndex) const;
    // One hot-money group's day: the stocks it traded with its net buying of each.
    struct HotMoneyTrade {
        std::size_t stock;
        double net;
    };
    struct HotMoneyGroupTrades {
        std::size_t group; // in names::hotMoneyGroups
        double buying;
        std::vector<HotMoneyTrade> trades;
    };
    using HotMoneyNets = std::map<std::size_t, double>; // stock → the groups' net buying summed

    // The day's list rows: each stock once for the day, some again over three days.
    std::vector<std::pair<std::size_t, int>> dragonTigerListings(std::size_t dayIndex) const;
    std::vector<HotMoneyGroupTrades> hotMoneyTrades(std::size_t dayIndex,
                                                    const std::vector<std::pair<std::size_t, int>>& listed) const;
    nlohmann::json dragonTigerRow(std::size_t stock, std::size_t dayIndex, int rangeDays,
                                  const HotMoneyNets& hotMoneyNets) const;
    std::vector<std::size_t> hotCandidates(std::size_t dayIndex, std::uint64_t salt) const;
    nlohmann::json barsJson(std::uint64_t key, double baseLevel, double beta, double volatility, double volumeScale,
                            int firstSerial, std::int64_t startMs, std::int64_t endMs, double scale) const;
    std::vector<Period> periodsOf(const Stock& stock, bool quarterly) const;
    nlohmann::json statementJson(const std::string& kind, const Stock& stock, const Period& period) const;

    std::uint64_t seed_;
    std::vector<int> tradingDays_;
    std::vector<Stock> stocks_;
    std::vector<MarketIndex> indices_;
    std::vector<std::string> industryNames_;
    std::vector<std::string> conceptNames_;
    mutable std::vector<std::optional<LimitDay>> limitDays_;
    mutable std::mutex limitMutex_;
};

} // namespace vantrel::fakemarket
