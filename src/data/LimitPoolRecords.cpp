/*
 * Decodes JSON rows of three stock pools and of a ladder into plain structs, and derives lists
 * from them. The ladder is read from the outside in: LadderData reads its days, a day its boards,
 * the boards their stocks. A stock or day whose fromJson gives none is left out of its list, while
 * other figures out of range just read as absent. Days are brought to one spelling as they are
 * read, and LadderData depends on that to find repeated ones.
 */
#include "data/LimitPoolRecords.h"

#include "data/JsonDecoder.h"
#include "data/ShanghaiDate.h"
#include "data/ValueRange.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <set>

namespace vantrel {
namespace {

// Tab is named separately because Unicode classes it as a control character, like the line feed,
// and not as a space separator.
bool isSpaceSeparator(UChar32 c)
{
    return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR;
}

// Works on code points, not bytes, so a wide space such as U+3000, three bytes in UTF-8, is
// removed whole. The result is a view into `text` and lives no longer than it.
std::string_view trimSpaceSeparators(std::string_view text)
{
    const char* data = text.data();
    std::int32_t begin = 0;
    std::int32_t end = static_cast<std::int32_t>(text.size());
    while (begin < end) {
        std::int32_t next = begin;
        UChar32 c;
        U8_NEXT(data, next, end, c);
        // A negative value marks ill-formed UTF-8: trimming stops there and the bytes stay in the
        // result.
        if (c < 0 || !isSpaceSeparator(c))
            break;
        begin = next;
    }
    // Bounded by the new `begin`, so a text of nothing but spaces ends as an empty view.
    while (end > begin) {
        std::int32_t previous = end;
        UChar32 c;
        U8_PREV(data, begin, previous, c);
        if (c < 0 || !isSpaceSeparator(c))
            break;
        end = previous;
    }
    return text.substr(begin, end - begin);
}

} // namespace

std::vector<std::string> LimitUpItem::themes() const
{
    std::vector<std::string> result;
    const std::string_view reason = limit_up_reason ? std::string_view(*limit_up_reason) : std::string_view();
    std::size_t start = 0;
    // Each piece ends at the next plus or at the end of the text. For "a++b" the pieces are "a",
    // an empty one and "b"; `start` then becomes 5, past the size of 4, which ends the loop. An
    // absent reason makes one pass over an empty piece and gives no themes.
    while (start <= reason.size()) {
        const auto plus = reason.find('+', start);
        const auto end = plus == std::string_view::npos ? reason.size() : plus;
        const auto theme = trimSpaceSeparators(reason.substr(start, end - start));
        if (!theme.empty())
            result.emplace_back(theme);
        start = end + 1;
    }
    return result;
}

LimitUpItem LimitUpItem::fromJson(const json::JsonNode& node)
{
    return {
        .thscode = node.required<std::string>("thscode"),
        .ticker = node.optional<std::string>("ticker"),
        .name = node.required<std::string>("name"),
        .is_st = node.optional<bool>("is_st"),
        .is_new = node.optional<bool>("is_new"),
        .last_price = ValueRanges::price.read(node, "last_price"),
        .price_change_ratio_pct = ValueRanges::changePercent.read(node, "price_change_ratio_pct"),
        .limit_up_time = node.optional<std::string>("limit_up_time"),
        .limit_up_reason = node.optional<std::string>("limit_up_reason"),
        .continue_day_text = node.optional<std::string>("continue_day_text"),
        .continue_day_cnt = IntegerRanges::days.read(node, "continue_day_cnt"),
        .seal_money = ValueRanges::amount.read(node, "seal_money"),
        .max_seal_money = ValueRanges::amount.read(node, "max_seal_money"),
    };
}

LimitDownItem LimitDownItem::fromJson(const json::JsonNode& node)
{
    return {
        .thscode = node.required<std::string>("thscode"),
        .ticker = node.optional<std::string>("ticker"),
        .name = node.required<std::string>("name"),
        .last_price = ValueRanges::price.read(node, "last_price"),
        .price_change_ratio_pct = ValueRanges::changePercent.read(node, "price_change_ratio_pct"),
        .first_limit_time = node.optional<std::string>("first_limit_time"),
        .last_limit_time = node.optional<std::string>("last_limit_time"),
        .turnover_ratio_pct = ValueRanges::rate.read(node, "turnover_ratio_pct"),
    };
}

LimitBreakItem LimitBreakItem::fromJson(const json::JsonNode& node)
{
    return {
        .thscode = node.required<std::string>("thscode"),
        .ticker = node.optional<std::string>("ticker"),
        .name = node.required<std::string>("name"),
        .last_price = ValueRanges::price.read(node, "last_price"),
        .price_change_ratio_pct = ValueRanges::changePercent.read(node, "price_change_ratio_pct"),
        .open_times = IntegerRanges::count.read(node, "open_times"),
        .turnover_ratio_pct = ValueRanges::rate.read(node, "turnover_ratio_pct"),
        .turnover = ValueRanges::amount.read(node, "turnover"),
    };
}

// The board number is judged only after every field has been read, so what a read does with a
// malformed field does not depend on that number.
std::optional<LadderStock> LadderStock::fromJson(const json::JsonNode& node)
{
    LadderStock stock{
        .thscode = node.required<std::string>("thscode"),
        .ticker = node.optional<std::string>("ticker"),
        .name = node.required<std::string>("name"),
    };
    const auto boards = IntegerRanges::days.readRequired(node, "board_num");
    stock.seal_nextday = node.optional<bool>("seal_nextday");
    stock.sign_level = IntegerRanges::level.read(node, "sign_level");
    if (!boards)
        return std::nullopt;
    stock.board_num = *boards;
    return stock;
}

// The tiers hold copies of the stocks. The 7 is a lower bound: a stock with board_num 9 stands in
// that tier and keeps its 9.
std::vector<LadderTier> LadderBoards::tiers() const
{
    return {{2, two_board}, {3, three_board}, {4, four_board}, {5, five_board}, {6, six_board}, {7, seven_over}};
}

std::vector<LadderStock> LadderBoards::all() const
{
    std::vector<LadderStock> result;
    // Pointers spare a copy of each vector; their order has to stay that of tiers().
    for (const auto* tier : {&two_board, &three_board, &four_board, &five_board, &six_board, &seven_over})
        result.insert(result.end(), tier->begin(), tier->end());
    return result;
}

LadderBoards LadderBoards::fromJson(const json::JsonNode& node)
{
    // The stocks of a day, over all its tiers, are one group of rows.
    static constexpr std::array<std::string_view, 6> tierKeys{"two_board",  "three_board", "four_board",
                                                              "five_board", "six_board",   "seven_over"};
    // The keys given to the group are the same six read from it below. A new tier needs a place in
    // both, and in tiers() and all() too.
    json::RowGroup stocks(node, tierKeys);
    return {
        .two_board = stocks.list<LadderStock>("two_board"),
        .three_board = stocks.list<LadderStock>("three_board"),
        .four_board = stocks.list<LadderStock>("four_board"),
        .five_board = stocks.list<LadderStock>("five_board"),
        .six_board = stocks.list<LadderStock>("six_board"),
        .seven_over = stocks.list<LadderStock>("seven_over"),
    };
}

// As with a stock, the boards are read before the date is judged. The date kept is the canonical
// text, not the delivered one, since it serves as the id of the day.
std::optional<LadderDay> LadderDay::fromJson(const json::JsonNode& node)
{
    auto date = ShanghaiDate::canonicalDay(node.required<std::string>("date"));
    auto boards = node.required<LadderBoards>("boards");
    if (!date)
        return std::nullopt;
    return LadderDay{.date = std::move(*date), .boards = std::move(boards)};
}

LadderWindow LadderWindow::fromJson(const json::JsonNode& node)
{
    LadderWindow window{
        .length = IntegerRanges::days.read(node, "length"),
        .date_list = node.optional<std::vector<std::string>>("date_list"),
    };
    // An absent list stays absent, but one whose texts all name no day becomes an empty list.
    // Repeated days are kept here, and `length` is not adjusted to the days that remain.
    if (window.date_list) {
        std::vector<std::string> days;
        for (const std::string& text : *window.date_list)
            if (auto day = ShanghaiDate::canonicalDay(text))
                days.push_back(std::move(*day));
        window.date_list = std::move(days);
    }
    return window;
}

LadderData LadderData::fromJson(const json::JsonNode& node)
{
    LadderData ladder{
        .timestamp = IntegerRanges::time.read(node, "timestamp"),
        .window = node.optional<LadderWindow>("window"),
        .item = node.listOrEmpty<LadderDay>("item"),
    };
    // The ladder is a series over days: a day listed again (also as "20240614" after "2024-06-14")
    // is left out.
    std::set<std::string> listed;
    // insert() reports false for a date already in the set, so the first entry of a day stays and
    // later ones go, whatever their boards hold. The set is captured by reference because the
    // algorithm may copy the predicate, and the copies must share it.
    std::erase_if(ladder.item, [&](const LadderDay& day) { return !listed.insert(day.date).second; });
    return ladder;
}

} // namespace vantrel
