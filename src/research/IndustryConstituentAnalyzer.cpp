/*
 * Joins an industry's constituents with their price snapshots and condenses them into breadth
 * counts, change statistics, turnover concentration and short leader lists. The joined members are
 * built first, and all later steps read from them. Members without a usable price stay in the
 * total and the turnover figures but are left out of the change statistics. The result holds
 * copies, so it does not depend on the inputs afterwards.
 */
#include "research/IndustryConstituentAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace vantrel::IndustryConstituentAnalyzer {
namespace {

using Member = IndustryConstituentEvidence::Member;

// In percent, so a change of 10 counts both as up and as limit-like.
constexpr double limitLikeChange = 9.5;
constexpr std::size_t listSize = 8;
constexpr std::size_t topTurnoverMembers = 5;

// Copies the pointed-to members, because the pointers lead into a vector local to run; a shorter
// order gives a shorter list.
std::vector<Member> first(const std::vector<const Member*>& order, std::size_t count)
{
    std::vector<Member> members;
    for (std::size_t i = 0; i < std::min(count, order.size()); ++i)
        members.push_back(*order[i]);
    return members;
}

} // namespace

IndustryConstituentEvidence run(const std::string& thscode, const std::string& name,
                                std::chrono::system_clock::time_point fetchedAt,
                                const std::vector<TickerSearchItem>& constituents,
                                const std::vector<PriceSnapshotItem>& snapshot,
                                const std::optional<PriceSnapshotItem>& indexSnapshot)
{
    // Keys and pointers borrow from snapshot, which outlives this map. emplace keeps the first
    // quote when a code occurs twice.
    std::unordered_map<std::string_view, const PriceSnapshotItem*> quotes;
    for (const PriceSnapshotItem& quote : snapshot)
        quotes.emplace(quote.thscode, &quote);

    IndustryConstituentEvidence evidence{.thscode = thscode, .name = name, .fetchedAt = fetchedAt};
    std::vector<Member> members;
    members.reserve(constituents.size());
    for (const TickerSearchItem& constituent : constituents) {
        // The display name falls back from name to ticker to code, so it is set even for a sparse
        // record.
        Member member{.thscode = constituent.thscode,
                      .name = constituent.name.value_or(constituent.ticker.value_or(constituent.thscode))};
        if (const auto found = quotes.find(constituent.thscode); found != quotes.end()) {
            const PriceSnapshotItem& quote = *found->second;
            // Without a positive last price the change is dropped, but the turnover below is still
            // taken.
            if (quote.last_price.value_or(0) > 0)
                member.change = quote.price_change_ratio_pct;
            member.turnover = quote.turnover;
        }
        members.push_back(std::move(member));
    }

    std::vector<double> changes;
    for (const Member& member : members)
        if (member.change)
            changes.push_back(*member.change);
    const std::size_t n = changes.size();
    evidence.total = static_cast<int>(members.size());
    evidence.priced = static_cast<int>(n);
    for (double change : changes) {
        evidence.up += change > 0;
        evidence.down += change < 0;
        evidence.flat += change == 0;
        evidence.limitUpLike += change >= limitLikeChange;
        evidence.limitDownLike += change <= -limitLikeChange;
    }
    if (n > 0) {
        const double mean = std::accumulate(changes.begin(), changes.end(), 0.0) / static_cast<double>(n);
        evidence.equalWeightChange = mean;
        std::vector<double> sorted = changes;
        std::sort(sorted.begin(), sorted.end());
        // For the changes -1, 0, 2, 5 the index is 2 and the median 2; the two middle values are
        // not averaged.
        evidence.medianChange = sorted[n / 2];
        // The n - 1 divisor needs at least two changes; a single one leaves dispersion empty.
        if (n >= 2) {
            double squares = 0;
            for (double change : changes)
                squares += (change - mean) * (change - mean);
            evidence.dispersion = std::sqrt(squares / static_cast<double>(n - 1));
        }
    }
    if (indexSnapshot)
        evidence.indexChange = indexSnapshot->price_change_ratio_pct;

    std::vector<double> turnovers;
    turnovers.reserve(members.size());
    // A missing turnover counts as 0 here, so it lowers the average, which divides by all members.
    for (const Member& member : members)
        turnovers.push_back(member.turnover.value_or(0));
    evidence.totalTurnover = std::accumulate(turnovers.begin(), turnovers.end(), 0.0);
    if (n > 0)
        evidence.averageTurnover = evidence.totalTurnover / static_cast<double>(members.size());
    if (evidence.totalTurnover > 0) {
        std::vector<double> largest = turnovers;
        std::sort(largest.begin(), largest.end(), std::greater<>());
        // The min keeps the end iterator in range for an industry of fewer than five members.
        const auto top = largest.begin() + static_cast<std::ptrdiff_t>(std::min(largest.size(), topTurnoverMembers));
        evidence.top5TurnoverShare = std::accumulate(largest.begin(), top, 0.0) / evidence.totalTurnover;
    }

    // These pointers lead into members, which must not grow or be reordered from here on.
    std::vector<const Member*> byChange;
    std::vector<const Member*> byTurnover;
    for (const Member& member : members) {
        if (member.change)
            byChange.push_back(&member);
        byTurnover.push_back(&member);
    }
    // The dereference is valid because byChange holds only members with a change. Ties keep
    // constituent order.
    std::stable_sort(
        byChange.begin(), byChange.end(), [](const Member* a, const Member* b) { return *a->change > *b->change; });
    std::stable_sort(byTurnover.begin(), byTurnover.end(), [](const Member* a, const Member* b) {
        return a->turnover.value_or(0) > b->turnover.value_or(0);
    });
    evidence.topGainers = first(byChange, listSize);
    // Reversing puts the weakest first and also reverses tied members. Both lists come from the
    // same order, so they overlap for small industries: with 10 priced members each holds 8 and
    // they share 6.
    std::reverse(byChange.begin(), byChange.end());
    evidence.topLosers = first(byChange, listSize);
    evidence.topTurnover = first(byTurnover, listSize);
    return evidence;
}

} // namespace vantrel::IndustryConstituentAnalyzer
