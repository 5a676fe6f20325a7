#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

// Institutions and hot-money seats over a window of dragon-tiger list days.
struct DragonTigerWatchReport {
    struct StockRecord {
        std::string thscode{};
        std::string name{}; // at the first counted appearance
        std::vector<std::string> days{}; // one entry per counted day, in input order
        double netTotal = 0;
        double orgNetTotal = 0;
        double hotMoneyNetTotal = 0; // of the "all" board rows
        std::int64_t orgBuyCount = 0;
        std::int64_t orgSellCount = 0;
        std::optional<double> latestChange{};
        std::optional<std::string> reason{};
        std::vector<std::string> concepts{}; // of the first counted appearance
        std::vector<std::string> players{}; // seats that traded it once it was listed, by first occurrence

        const std::string& id() const { return thscode; }
        bool operator==(const StockRecord&) const = default;
    };

    struct PlayerRecord {
        std::string name{};
        double netTotal = 0;
        double buyTotal = 0;
        double sellTotal = 0; // magnitudes of the selling amounts
        std::int64_t appearances = 0;
        std::vector<std::string> days{}; // distinct, ascending
        std::vector<std::string> stocks{}; // distinct stock names, ascending
        std::vector<std::pair<std::string, std::int64_t>> conceptCounts{}; // most named first

        const std::string& id() const { return name; }
        // A seat is the same seat when its name, net amount and number of rows agree.
        bool operator==(const PlayerRecord& other) const
        {
            return name == other.name && netTotal == other.netTotal && appearances == other.appearances;
        }
    };

    struct DailyRow {
        std::string date{};
        std::string player{};
        std::string thscode{};
        std::string stock{};
        double net = 0;
        std::optional<double> change{};

        std::string id() const { return date + player + thscode; }
        bool operator==(const DailyRow&) const = default;
    };

    std::vector<std::string> dates{};
    std::vector<StockRecord> stocks{};
    std::vector<PlayerRecord> players{};
    std::vector<DailyRow> rows{};
    double orgNetTotal = 0;
    double hotMoneyNetTotal = 0;

    // Stocks the institutions bought on balance, largest first.
    std::vector<StockRecord> orgBuys() const;
    // Stocks the institutions sold on balance, largest selling first.
    std::vector<StockRecord> orgSells() const;
    // Stocks counted on more than one day, most days first, then by signed net amount.
    std::vector<StockRecord> repeated() const;

    // The plain-text report the user copies.
    std::string promptText() const;

    bool operator==(const DragonTigerWatchReport&) const = default;
};

} // namespace vantrel
