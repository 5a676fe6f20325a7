/*
 * Pins the texts that the request enums turn into and, for the hot-list period, the way back from
 * text, the listing order and the ids. A changed text or order fails here.
 */
#include "data/RequestChoices.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace vantrel {
namespace {

TEST(RequestChoices, RawValuesAreTheApiTexts)
{
    // The expected texts are spelled out because they are not uniform: hotMoney uses an
    // underscore, while the dump kinds use hyphens.
    EXPECT_EQ(rawValue(HotListPeriod::day), "day");
    EXPECT_EQ(rawValue(HotListPeriod::hour), "hour");
    EXPECT_EQ(rawValue(DragonTigerBoard::all), "all");
    EXPECT_EQ(rawValue(DragonTigerBoard::org), "org");
    EXPECT_EQ(rawValue(DragonTigerBoard::hotMoney), "hot_money");
    EXPECT_EQ(rawValue(MarketDumpKind::dailyK), "daily-k");
    EXPECT_EQ(rawValue(MarketDumpKind::dailyK10d), "daily-k-10d");
    EXPECT_EQ(rawValue(MarketDumpKind::adjustmentFactors), "adjustment-factors");
    EXPECT_EQ(rawValue(FinancialPeriod::annual), "annual");
    EXPECT_EQ(rawValue(FinancialPeriod::quarterly), "quarterly");
}

TEST(RequestChoices, HotListPeriodFromRawValueIsExact)
{
    // Matching is exact: another case, a trailing blank, an empty text or an unknown word gives no
    // period rather than a default.
    const struct {
        const char* raw;
        std::optional<HotListPeriod> period;
    } rows[] = {
        {"day", HotListPeriod::day}, {"hour", HotListPeriod::hour}, {"Hour", std::nullopt},
        {"", std::nullopt},          {"week", std::nullopt},        {"day ", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(hotListPeriodFromRawValue(row.raw), row.period);
    }
}

TEST(RequestChoices, HotListPeriodsListInOrderWithTheirIds)
{
    // The array comparison fixes the order as well as the contents.
    EXPECT_EQ(allHotListPeriods, (std::array{HotListPeriod::day, HotListPeriod::hour}));
    EXPECT_EQ(id(HotListPeriod::hour), "hour");
    // Shows that the periods can be hashed, and a size of 2 that no entry is listed twice.
    const std::unordered_set<HotListPeriod> tags(allHotListPeriods.begin(), allHotListPeriods.end());
    EXPECT_EQ(tags.size(), 2u);
}

} // namespace
} // namespace vantrel
