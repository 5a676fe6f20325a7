/*
 * Checks how a list of industry constituents and a price snapshot become one evidence record. Each
 * test builds both lists by hand, sends them through run, which fixes the industry code, name and
 * fetch time, and compares the counts, averages and ranked lists that come back. The constituent
 * list decides who is a member; the snapshot only supplies prices, changes and turnovers, joined
 * by code.
 */
#include "research/IndustryConstituentAnalyzer.h"

#include "ResearchFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

using testing::quote;
using Member = IndustryConstituentEvidence::Member;

const auto fetchedAt = testing::instantOfMs(testing::dayMs("2024-06-03"));

TickerSearchItem constituent(std::string code, std::optional<std::string> name = std::nullopt,
                             std::optional<std::string> ticker = std::nullopt)
{
    return {.thscode = std::move(code), .ticker = std::move(ticker), .name = std::move(name)};
}

IndustryConstituentEvidence run(const std::vector<TickerSearchItem>& constituents,
                                const std::vector<PriceSnapshotItem>& snapshot,
                                const std::optional<PriceSnapshotItem>& index = std::nullopt)
{
    return IndustryConstituentAnalyzer::run("881121.TI", "半导体", fetchedAt, constituents, snapshot, index);
}

std::vector<std::string> codesOf(const std::vector<Member>& members)
{
    std::vector<std::string> codes;
    for (const auto& m : members)
        codes.push_back(m.thscode);
    return codes;
}

TEST(IndustryConstituentAnalyzer, NoConstituents)
{
    // A quoted stock is passed although there are no constituents, so it must leave no trace.
    // Comparing the whole record also holds the fields not listed here to their defaults.
    const auto evidence = run({}, {quote("600000.SH", 10, 1, 5)}, quote("881121.TI", 1000, 0.5));
    EXPECT_EQ(evidence,
              (IndustryConstituentEvidence{
                  .thscode = "881121.TI", .name = "半导体", .fetchedAt = fetchedAt, .indexChange = 0.5}));
}

TEST(IndustryConstituentAnalyzer, MembersFromConstituentsAndSnapshot)
{
    // Display names fall back in steps: A has a name, B takes its ticker, and C, with neither,
    // shows its code.
    const std::vector<TickerSearchItem> constituents{constituent("A", "甲"), constituent("B", std::nullopt, "b-ticker"),
                                                     constituent("C"), constituent("D", "丁"), constituent("E", "戊")};
    const std::vector<PriceSnapshotItem> snapshot{
        quote("A", 10, 1.5, 300),
        quote("A", 11, 9, 999), // the first record of a code is used
        quote("B", 0, 2, 50), // suspended: no change, turnover counts
        quote("D", 5, std::nullopt, std::nullopt), // priced, but no change
        quote("X", 5, 3, 7), // not a constituent
    };
    const auto evidence = run(constituents, snapshot);
    EXPECT_EQ(evidence.total, 5);
    // Only A has both a positive price and a change. B's price of 0 discards its change of 2.
    EXPECT_EQ(evidence.priced, 1);
    EXPECT_EQ(evidence.topTurnover,
              (std::vector<Member>{{"A", "甲", 1.5, 300},
                                   {"B", "b-ticker", std::nullopt, 50},
                                   {"C", "C", std::nullopt, std::nullopt},
                                   {"D", "丁", std::nullopt, std::nullopt},
                                   {"E", "戊", std::nullopt, std::nullopt}}));
    EXPECT_EQ(evidence.totalTurnover, 350);
    // The average divides by all five constituents, not by the two with a turnover: (300 + 50) / 5
    // = 70.
    EXPECT_EQ(evidence.averageTurnover, 70);
    EXPECT_EQ(evidence.top5TurnoverShare, 1);
    EXPECT_EQ(evidence.equalWeightChange, 1.5);
    EXPECT_EQ(evidence.medianChange, 1.5);
    // The deviation divides by n - 1, so a single change gives none.
    EXPECT_EQ(evidence.dispersion, std::nullopt);
    EXPECT_EQ(evidence.indexChange, std::nullopt);
}

TEST(IndustryConstituentAnalyzer, CountsAndMoments)
{
    const auto evidence =
        run({constituent("A"), constituent("B"), constituent("C"), constituent("D")},
            {quote("A", 1, 1), quote("B", 1, 2), quote("C", 1, 3), quote("D", 1, 4)}, quote("881121.TI", 900, -0.25));
    EXPECT_EQ(evidence.equalWeightChange, 2.5);
    // With an even count the upper middle value is taken, not the mean of the two: index 4 / 2 = 2
    // of 1, 2, 3, 4 is 3.
    EXPECT_EQ(evidence.medianChange, 3);
    // The squared distances from 2.5 add up to 5, divided by n - 1 = 3.
    EXPECT_DOUBLE_EQ(*evidence.dispersion, std::sqrt(5.0 / 3));
    EXPECT_EQ(evidence.indexChange, -0.25);
    EXPECT_EQ(evidence.totalTurnover, 0);
    EXPECT_EQ(evidence.averageTurnover, 0);
    EXPECT_EQ(evidence.top5TurnoverShare, std::nullopt);

    const auto limits = run(
        {constituent("A"), constituent("B"), constituent("C"), constituent("D"), constituent("E"), constituent("F")},
        {quote("A", 1, 9.5), quote("B", 1, 9.49), quote("C", 1, 0), quote("D", 1, -9.5), quote("E", 1, -9.49),
         quote("F", 1, 20)});
    EXPECT_EQ(limits.up, 3);
    EXPECT_EQ(limits.down, 2);
    EXPECT_EQ(limits.flat, 1);
    // The bounds 9.5 and -9.5 themselves count: A and F are in, B at 9.49 just misses.
    EXPECT_EQ(limits.limitUpLike, 2);
    EXPECT_EQ(limits.limitDownLike, 1);
}

TEST(IndustryConstituentAnalyzer, ListsAndTurnoverShare)
{
    // 20 constituents, 10 priced with changes 5, -1, 5, 2, ... and turnovers 1 … 20.
    std::vector<TickerSearchItem> constituents;
    std::vector<PriceSnapshotItem> snapshot;
    const double changes[] = {5, -1, 5, 2, 0, -3, 7, -1, 1, 4};
    for (int i = 0; i < 20; ++i) {
        const std::string code = "S" + std::to_string(i);
        constituents.push_back(constituent(code));
        // A price of 0 keeps S10 to S19 out of the change lists, yet they hold the largest
        // turnovers.
        snapshot.push_back(quote(code, i < 10 ? 10.0 : 0.0, i < 10 ? changes[i] : 0.0, i + 1.0));
    }
    const auto evidence = run(constituents, snapshot);
    // Lists stop at eight and run on into flat and falling members when too few rose. Ties keep
    // input order, S0 before S2.
    EXPECT_EQ(codesOf(evidence.topGainers), (std::vector<std::string>{"S6", "S0", "S2", "S9", "S3", "S8", "S4", "S1"}));
    // This is the gainers' full ordering read from its end, so ties come out reversed: S7 before
    // S1.
    EXPECT_EQ(codesOf(evidence.topLosers), (std::vector<std::string>{"S5", "S7", "S1", "S4", "S8", "S3", "S9", "S2"}));
    EXPECT_EQ(codesOf(evidence.topTurnover),
              (std::vector<std::string>{"S19", "S18", "S17", "S16", "S15", "S14", "S13", "S12"}));
    EXPECT_EQ(evidence.totalTurnover, 210);
    EXPECT_EQ(evidence.averageTurnover, 210.0 / 20);
    EXPECT_DOUBLE_EQ(*evidence.top5TurnoverShare, (20 + 19 + 18 + 17 + 16) / 210.0);

    const auto few = run({constituent("A"), constituent("B"), constituent("C")},
                         {quote("A", 1, 2), quote("B", 1, -2), quote("C", 1, 2)});
    EXPECT_EQ(codesOf(few.topGainers), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(codesOf(few.topLosers), (std::vector<std::string>{"B", "C", "A"}));
}

} // namespace
} // namespace vantrel
