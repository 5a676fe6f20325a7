#pragma once

// The fixed choices a caller makes when asking the market-data API for something. Each case's raw value
// is the exact text that goes into the request, as a query value or a path segment.

#include <array>
#include <optional>
#include <string_view>

namespace vantrel {

// The period over which the hot-stock and skyrocket lists are ranked ("period").
enum class HotListPeriod { day, hour };

// The board filter of the dragon-tiger list ("board_type").
enum class DragonTigerBoard { all, org, hotMoney };

// The downloadable full-market data packs; the raw value is a path segment of the link endpoint.
enum class MarketDumpKind { dailyK, dailyK10d, adjustmentFactors };

// The reporting period of the statement endpoints ("period").
enum class FinancialPeriod { annual, quarterly };

inline constexpr std::array<HotListPeriod, 2> allHotListPeriods{HotListPeriod::day, HotListPeriod::hour};

constexpr std::string_view rawValue(HotListPeriod period)
{
    switch (period) {
    case HotListPeriod::day:
        return "day";
    case HotListPeriod::hour:
        return "hour";
    }
    return {};
}

constexpr std::string_view rawValue(DragonTigerBoard board)
{
    switch (board) {
    case DragonTigerBoard::all:
        return "all";
    case DragonTigerBoard::org:
        return "org";
    case DragonTigerBoard::hotMoney:
        return "hot_money";
    }
    return {};
}

constexpr std::string_view rawValue(MarketDumpKind kind)
{
    switch (kind) {
    case MarketDumpKind::dailyK:
        return "daily-k";
    case MarketDumpKind::dailyK10d:
        return "daily-k-10d";
    case MarketDumpKind::adjustmentFactors:
        return "adjustment-factors";
    }
    return {};
}

constexpr std::string_view rawValue(FinancialPeriod period)
{
    switch (period) {
    case FinancialPeriod::annual:
        return "annual";
    case FinancialPeriod::quarterly:
        return "quarterly";
    }
    return {};
}

// The identity a picker tags a period with: its raw value.
constexpr std::string_view id(HotListPeriod period)
{
    return rawValue(period);
}

// The period whose raw value is exactly `raw` (case-sensitive); none for any other text.
constexpr std::optional<HotListPeriod> hotListPeriodFromRawValue(std::string_view raw)
{
    for (const auto period : allHotListPeriods)
        if (rawValue(period) == raw)
            return period;
    return std::nullopt;
}

} // namespace vantrel
