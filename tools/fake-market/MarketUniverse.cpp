/*
 * Generates a whole stock market from one seed and answers queries about it as JSON. The
 * constructor fixes the trading calendar, names, stocks and indices; the query methods then
 * compute figures on demand from Random streams started with the seed and a stock or index key,
 * mostly with a day as well, so the order of queries does not matter. limitDay() decides which
 * stocks hit their price limits, quote() turns that into prices, and the pools, ladder, hot lists
 * and dragon-tiger rows build on the two. Bars and financial statements use streams of their own.
 * The limit days cached under limitMutex_ are what changes after construction.
 */
#include "MarketUniverse.h"

#include "ParquetFile.h"

#include "Generation.h"
#include "MarketNames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

namespace vantrel::fakemarket {

using nlohmann::json;

namespace {

constexpr int firstTradingSerial = 7657; // 1990-12-19
// Streaks start from zero at the beginning of the simulated window, so the run-up has to be long
// enough for a streak that was already going by then to have ended. It also caps a streak at 31
// days: the 30 before and the day itself.
constexpr int simulationWarmUp = 30; // trading days simulated before a limit day
constexpr std::int64_t dayMs = 86'400'000;

// A string_view does not convert to std::string implicitly, so the name tables go through this
// before they are joined or stored in JSON.
std::string text(std::string_view view)
{
    return std::string(view);
}

// Writes a number as text with a set count of decimals, for the fields the payloads carry as
// strings: 12.5 with 2 decimals becomes "12.50", trailing zero included.
std::string fixed(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Rounds halves away from zero, the same arithmetic as cents(), but used for percentages, rates
// and bar prices.
double round2(double value)
{
    return std::round(value * 100.0) / 100.0;
}

std::string clockText(int minutes) // minutes of trading since 09:30
{
    // The first 120 minutes are the morning session and the rest continue at 13:00, so the lunch
    // break never appears: 119 gives 11:29, 120 gives 13:00 and 239 gives 14:59. Callers pass 0 to
    // 239.
    const int clock = minutes < 120 ? 9 * 60 + 30 + minutes : 13 * 60 + (minutes - 120);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", clock / 60, clock % 60);
    return buffer;
}

bool isHoliday(int serial)
{
    const auto date = civilDate(serial);
    if (date.month == 1 && date.day == 1)
        return true;
    if (date.month == 5 && date.day <= 3)
        return true;
    if (date.month == 10 && date.day <= 7)
        return true;
    // The spring break begins 0 to 24 days after January 21, so it falls between January 21 and
    // February 20 and cannot cross into another year. The shift comes from the year alone, not
    // from the seed, which gives every seed the same trading calendar.
    const int springStart = daySerial({date.year, 1, 21}) + static_cast<int>(mix(date.year) % 25);
    return serial >= springStart && serial < springStart + 7;
}

// A range of stock codes on one board. count codes are spread evenly over span numbers from first
// on, so span must be at least count or two codes would coincide.
struct Block {
    int first;
    int count;
    int span;
    Board board;
    // Earliest possible listing day of the block's stocks, as a day serial: 18099 is 2019-07-22.
    int listedFrom; // serial
};

// A fixed entry that replaces the generated name, price, share count and industry of the stock
// with this code.
struct FamousStock {
    const char* code;
    const char* name;
    // Must be spelled exactly as in names::industries, because the constructor turns it into a
    // position in that list by searching for it.
    const char* industry;
    double price;
    // Divided by price to get the share count, so 2.0e11 at 10.5 makes about 1.9e10 shares.
    double marketCap;
};

constexpr FamousStock famousStocks[] = {
    {"600519.SH", "贵州茅台", "白酒", 1500, 1.9e12},     {"000858.SZ", "五粮液", "白酒", 140, 5.4e11},
    {"601318.SH", "中国平安", "保险", 45, 8.2e11},       {"600036.SH", "招商银行", "银行", 33, 8.3e11},
    {"000001.SZ", "平安银行", "银行", 10.5, 2.0e11},     {"300750.SZ", "宁德时代", "电池", 190, 8.4e11},
    {"002594.SZ", "比亚迪", "汽车整车", 230, 6.7e11},    {"688981.SH", "中芯国际", "半导体", 48, 3.8e11},
    {"300059.SZ", "东方财富", "证券", 13.5, 2.1e11},     {"601899.SH", "紫金矿业", "工业金属", 16, 4.2e11},
    {"600030.SH", "中信证券", "证券", 20.5, 3.0e11},     {"000333.SZ", "美的集团", "白色家电", 62, 4.3e11},
    {"300033.SZ", "同花顺", "软件开发", 110, 5.9e10},    {"600900.SH", "长江电力", "电力", 27, 6.6e11},
    {"002415.SZ", "海康威视", "计算机设备", 32, 3.0e11}, {"600276.SH", "恒瑞医药", "化学制药", 45, 2.9e11},
    {"000651.SZ", "格力电器", "白色家电", 40, 2.2e11},   {"601888.SH", "中国中免", "零售", 70, 1.45e11},
    {"600809.SH", "山西汾酒", "白酒", 230, 2.8e11},
};

// Well-known companies have been listed for years, so every one has five annual reports and more.
constexpr int famousListingYears = 8;

// A listing known by code and name alone. It is no Stock: it has no quote, bars or statements and
// turns up in the ticker search only.
struct HShare {
    const char* code;
    const char* name;
};
constexpr HShare hongKongListings[] = {
    {"02318.HK", "中国平安"}, {"03968.HK", "招商银行"}, {"06030.HK", "中信证券"}, {"01211.HK", "比亚迪股份"},
    {"00981.HK", "中芯国际"}, {"02899.HK", "紫金矿业"}, {"00700.HK", "腾讯控股"}, {"09988.HK", "阿里巴巴-W"},
};

struct MajorIndex {
    const char* code;
    const char* name;
    // The level from which the index's bars start walking on 2015-01-05, not its level today.
    double level;
};
constexpr MajorIndex majorIndices[] = {
    {"000001.SH", "上证指数", 3000}, {"399001.SZ", "深证成指", 9500}, {"399006.SZ", "创业板指", 1900},
    {"000300.SH", "沪深300", 3500},  {"000688.SH", "科创50", 850},    {"399303.SZ", "国证2000", 7000},
    {"000016.SH", "上证50", 2400},   {"000905.SH", "中证500", 5400},  {"000852.SH", "中证1000", 5600},
};

constexpr std::size_t searchLimit = 20; // A-share items of one ticker search

std::string trimmed(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    auto first = std::find_if_not(text.begin(), text.end(), blank);
    // The backward search stops at first, so for text made of blanks alone both iterators meet at
    // the end and the result is empty instead of a reversed range.
    auto last = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(first), blank).base();
    return std::string(first, last);
}

std::string upperAscii(std::string text)
{
    // Touches the bytes a to z and nothing else. Chinese characters in UTF-8 consist of bytes
    // outside that range, so names pass through intact, whatever the locale.
    for (auto& c : text)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return text;
}

// Empty text does not count as digits. codeQuery() relies on that: a bare "SH" loses its prefix,
// leaves nothing, and is then looked up as part of a name.
bool allDigits(std::string_view text)
{
    return !text.empty() &&
        std::all_of(
            text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A code as people type it: up to six leading digits, bare or with the exchange before or after
// ("600519", "6005", "SH600519", "600519.sh").
struct CodeQuery {
    std::string digits;
    std::string suffix; // ".SH", ".SZ", ".BJ" or empty
};

std::optional<CodeQuery> codeQuery(const std::string& query)
{
    // Upper-casing first lets the exchange be typed in either case: "600519.sh" and "SH600519"
    // both end as digits "600519" with suffix ".SH".
    std::string text = upperAscii(query);
    std::string suffix;
    for (const char* exchange : {"SH", "SZ", "BJ"}) {
        if (text.starts_with(exchange)) {
            text.erase(0, 2);
            suffix = std::string(".") + exchange;
        } else if (text.ends_with(std::string(".") + exchange)) {
            text.resize(text.size() - 3);
            suffix = std::string(".") + exchange;
        }
    }
    // Anything that is not one to six digits by now is reported as no code, which sends the caller
    // to the name search. A seven-digit number therefore searches names too.
    if (!allDigits(text) || text.size() > 6)
        return std::nullopt;
    return CodeQuery{text, suffix};
}

// Pointers into the stock list that was searched and into the constant Hong Kong table, so a
// result is valid only while that stock list stays unchanged.
struct SearchMatches {
    std::vector<const Stock*> stocks;
    std::vector<const HShare*> hongKong;
};

// The ticker search: a code finds the stocks whose ticker begins with it, a name or part of a name
// those whose name holds it (letters in any case); the whole code or name first, then names that
// begin with the text, each group in code order. Hong Kong listings answer names only.
SearchMatches searchMatches(const std::vector<Stock>& stocks, const std::string& query)
{
    SearchMatches found;
    if (query.empty())
        return found;
    // Pairs a rank with its stock, lower ranks first. A code query uses 0 for the full ticker and
    // 1 for a prefix; a name query uses 0 for the whole name, 1 for its beginning and 2 for a
    // match further in.
    std::vector<std::pair<int, const Stock*>> ranked;
    if (const auto code = codeQuery(query)) {
        for (const auto& stock : stocks)
            if (stock.ticker.starts_with(code->digits) &&
                (code->suffix.empty() || stock.thscode.ends_with(code->suffix)))
                ranked.emplace_back(stock.ticker == code->digits ? 0 : 1, &stock);
    } else {
        const auto wanted = upperAscii(query);
        for (const auto& stock : stocks) {
            const auto name = upperAscii(stock.name);
            if (const auto at = name.find(wanted); at != std::string::npos)
                ranked.emplace_back(name == wanted ? 0 : at == 0 ? 1 : 2, &stock);
        }
        for (const auto& listing : hongKongListings)
            if (std::string_view(listing.name).find(query) != std::string_view::npos)
                found.hongKong.push_back(&listing);
    }
    // Compares ranks alone; being stable, the sort keeps the code order in which the stocks were
    // visited within a rank.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The limit is applied after ranking, so an exact match cannot be pushed out by earlier codes
    // that match less well.
    for (std::size_t i = 0; i < ranked.size() && i < searchLimit; ++i)
        found.stocks.push_back(ranked[i].second);
    return found;
}

// Decides which stocks go without cost, inventory and current-item figures; statementJson() and
// indicators() both ask here, so that they agree on it.
bool isFinancial(std::string_view industry)
{
    return std::find(names::financialIndustries.begin(), names::financialIndustries.end(), industry) !=
        names::financialIndustries.end();
}

// A stable ordering of pool rows by one field; rows without the field go last either way.
void sortRows(std::vector<json>& rows, const std::string& field, bool descending)
{
    // This first pass fixes the order of ties. The second sort is stable, so rows with equal
    // values in field stay in code order, whichever direction was asked for, and paging gives the
    // same split on every request.
    std::stable_sort(rows.begin(), rows.end(), [](const json& a, const json& b) {
        return a["thscode"].get<std::string>() < b["thscode"].get<std::string>();
    });
    if (field.empty())
        return;
    std::stable_sort(rows.begin(), rows.end(), [&](const json& a, const json& b) {
        const auto ia = a.find(field);
        const auto ib = b.find(field);
        const bool hasA = ia != a.end() && !ia->is_null();
        const bool hasB = ib != b.end() && !ib->is_null();
        // Settled before descending is looked at, which is why a row lacking the field sinks to
        // the end in both directions. A pool row that carries no seal_money is such a case.
        if (hasA != hasB)
            return hasA;
        if (!hasA)
            return false;
        if (ia->is_number() && ib->is_number()) {
            const auto x = ia->get<double>();
            const auto y = ib->get<double>();
            return descending ? x > y : x < y;
        }
        if (ia->is_string() && ib->is_string()) {
            const auto& x = ia->get_ref<const std::string&>();
            const auto& y = ib->get_ref<const std::string&>();
            return descending ? x > y : x < y;
        }
        return false;
    });
}

} // namespace

// One stock's prices on one trading day. When suspended is set just prev is filled in and the rest
// stays 0, so callers have to test the flag before reading a price.
struct MarketUniverse::Quote {
    bool suspended = false;
    double prev = 0;
    double last = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double pct = 0;
    double change = 0;
    double volume = 0;
    double turnover = 0;
    double turnoverRatio = 0;
};

// One reporting period of a company: where it ends and the day its report comes out, both as day
// serials.
struct MarketUniverse::Period {
    int year;
    int quarter; // 1 … 4
    int endSerial;
    int reportSerial;
};

double Stock::limitPct() const
{
    // The st flag narrows the limit on the two main boards alone; a stock with the flag on another
    // board keeps that board's 20 or 30.
    if (st && (board == Board::shanghaiMain || board == Board::shenzhenMain))
        return 5;
    switch (board) {
    case Board::star:
    case Board::chiNext:
        return 20;
    case Board::beijing:
        return 30;
    default:
        return 10;
    }
}

MarketUniverse::MarketUniverse(std::uint64_t seed, int todaySerial) : seed_(seed)
{
    for (int serial = firstTradingSerial; serial <= todaySerial; ++serial) {
        const int day = weekday(serial);
        if (day != 0 && day != 6 && (serial == firstTradingSerial || !isHoliday(serial)))
            tradingDays_.push_back(serial);
    }
    // For a day before the first trading day the loop collects nothing. The rest of the class
    // takes tradingDays_.back() without checking, so one day is kept in the list.
    if (tradingDays_.empty())
        tradingDays_.push_back(firstTradingSerial);
    const int latest = tradingDays_.back();
    // One empty slot per trading day, filled by limitDay() on first use. Callers hold references
    // into these slots, so the vector must not be resized after this.
    limitDays_.resize(tradingDays_.size());

    for (const auto industry : names::industries)
        industryNames_.emplace_back(industry);
    std::set<std::string> seen;
    for (const auto concept_ : names::concepts) {
        conceptNames_.emplace_back(concept_);
        seen.insert(text(concept_));
    }
    // Fills the theme list up to 300 names by pairing concepts, taken in steps of 7, with a
    // qualifier that changes every third round. A pair seen before is skipped and the loop goes
    // on, so the two tables must be able to yield enough different names or it would not end.
    for (std::size_t i = 0; conceptNames_.size() < 300; ++i) {
        std::string base = text(names::concepts[(i * 7) % names::concepts.size()]);
        // Drops the word for "concept" at the end of the base, so that the qualifier follows the
        // theme itself. The length is counted in bytes, which is what resize() expects.
        if (base.ends_with("概念"))
            base.resize(base.size() - std::string("概念").size());
        auto name = base + text(names::conceptQualifiers[(i / 3) % names::conceptQualifiers.size()]);
        if (seen.insert(name).second)
            conceptNames_.push_back(std::move(name));
    }

    const Block blocks[] = {
        {600000, 900, 1000, Board::shanghaiMain, 7657},  {601000, 300, 1000, Board::shanghaiMain, 12000},
        {603000, 420, 1000, Board::shanghaiMain, 16000}, {605000, 110, 600, Board::shanghaiMain, 18300},
        {688000, 580, 1000, Board::star, 18099},         {1, 470, 999, Board::shenzhenMain, 7657},
        {1200, 80, 800, Board::shenzhenMain, 18700},     {2001, 960, 999, Board::shenzhenMain, 12500},
        {3000, 40, 100, Board::shenzhenMain, 18300},     {300001, 990, 999, Board::chiNext, 14547},
        {301000, 330, 600, Board::chiNext, 18480},       {430000, 50, 1000, Board::beijing, 18946},
        {830000, 120, 9000, Board::beijing, 18946},      {870000, 60, 9000, Board::beijing, 18946},
        {920000, 40, 1000, Board::beijing, 19700},
    };
    // An ordered map, because its order becomes the order of stocks_, and findStock() searches
    // that list by halving it.
    std::map<std::string, Board> codes;
    std::map<std::string, int> listedFrom;
    for (const auto& block : blocks) {
        for (int i = 0; i < block.count; ++i) {
            char code[16];
            // Spreads the codes evenly with gaps: with 900 codes over 1000 numbers from 600000, i
            // = 8 gives 600008 and i = 9 gives 600010, leaving out 600009. The product is taken in
            // 64 bits.
            const int number = block.first + static_cast<int>(static_cast<long long>(i) * block.span / block.count);
            const char* suffix = block.board == Board::beijing                       ? "BJ"
                : (block.board == Board::shanghaiMain || block.board == Board::star) ? "SH"
                                                                                     : "SZ";
            // Pads to six digits, so number 1 becomes "000001.SZ".
            std::snprintf(code, sizeof code, "%06d.%s", number, suffix);
            codes.emplace(code, block.board);
            listedFrom.emplace(code, block.listedFrom);
        }
    }
    for (const auto& famous : famousStocks) {
        const std::string code = famous.code;
        const auto board = code.starts_with("688") ? Board::star
            : code.starts_with("300")              ? Board::chiNext
            : code.ends_with(".SH")                ? Board::shanghaiMain
                                                   : Board::shenzhenMain;
        // emplace() leaves an existing entry alone, so this adds a famous code only if no block
        // has produced it already; a code from a block keeps the block's board and earliest
        // listing day.
        codes.emplace(code, board);
        listedFrom.emplace(code, 7657);
    }

    // The number of name combinations: 30 first characters, 30 second characters and 25 suffixes,
    // 22500 in all, against roughly 5450 stocks.
    constexpr int nameSpace = 30 * 30 * 25;
    int ordinal = 0;
    for (const auto& [code, board] : codes) {
        Stock stock;
        stock.thscode = code;
        stock.ticker = code.substr(0, 6);
        stock.board = board;
        stock.exchange = code.ends_with(".SH") ? "SSE" : code.ends_with(".SZ") ? "SZSE" : "BSE";
        stock.key = hashText(code);
        // The draws below come from one stream in a fixed sequence. Adding, removing or moving one
        // shifts those after it and so changes the listing day, industry, price and themes of the
        // generated stocks.
        Random random{seed, stock.key, 1};
        // 7919 shares no factor with 22500, so different ordinals get different combinations while
        // scattering neighbours: ordinal 0 gives 131, which is first character 11, second
        // character 4 and suffix 0.
        const int namePick = static_cast<int>((static_cast<long long>(ordinal) * 7919 + 131) % nameSpace);
        stock.name = text(names::firstChars[namePick % 30]) + text(names::secondChars[(namePick / 30) % 30]) +
            text(names::suffixes[namePick / 900]);
        const auto famous = std::find_if(std::begin(famousStocks), std::end(famousStocks),
                                         [&](const FamousStock& f) { return code == f.code; });
        stock.famous = famous != std::end(famousStocks);
        const int from = std::max(listedFrom[code], firstTradingSerial);
        // Leaves ordinary stocks at least 400 days of history, and famous ones eight years of 366
        // days, provided their block opened early enough.
        const int lastListing = stock.famous ? latest - famousListingYears * 366 : latest - 400;
        // When the block opened later than lastListing the difference is not positive; the bound
        // is then raised to 1, below() returns 0, and the stock is listed on the block's first
        // day.
        stock.listedSerial = from + random.below(std::max(1, lastListing - from));
        stock.industry = random.below(static_cast<int>(industryNames_.size()));
        // Log-normal around a median of 13, so cheap stocks are common and expensive ones rare;
        // the clamp cuts the tails at 1.6 and 420.
        stock.basePrice = std::clamp(std::exp(std::log(13.0) + 0.75 * random.normal()), 1.6, 420.0);
        // Even on a logarithmic scale from 60 million to 6 billion shares, so half of the
        // generated companies are expected below 600 million.
        stock.shares = std::exp(random.between(std::log(6e7), std::log(6e9)));
        stock.beta = random.between(0.6, 1.5);
        stock.st = !stock.famous && board != Board::beijing && random.chance(0.025);
        if (stock.st)
            stock.name = (random.chance(0.5) ? "*ST" : "ST") + stock.name;
        const int conceptCount = 2 + random.below(4);
        std::set<int> picked;
        // The set rejects repeats, so the loop draws until it holds two to five different themes.
        // They come out in ascending order, and themesOf() later takes the first few of them.
        while (static_cast<int>(picked.size()) < conceptCount)
            picked.insert(random.below(static_cast<int>(conceptNames_.size())));
        stock.concepts.assign(picked.begin(), picked.end());
        // Applied after the generated values have been drawn, so the fixed entry simply overwrites
        // them. Shares are market value over price, which makes price times shares give back the
        // listed market value.
        if (stock.famous) {
            stock.name = famous->name;
            stock.basePrice = famous->price;
            stock.shares = famous->marketCap / famous->price;
            stock.industry = static_cast<int>(
                std::find(industryNames_.begin(), industryNames_.end(), famous->industry) - industryNames_.begin());
        }
        stocks_.push_back(std::move(stock));
        ++ordinal;
    }
    // A dozen stocks listed within the last three weeks.
    for (int i = 0; i < 12; ++i) {
        // Strides through the list so the new listings land on scattered codes. Stocks that are
        // flagged st or famous keep their day, so fewer than twelve may change.
        auto& stock = stocks_[(static_cast<std::size_t>(i) * 401 + 97) % stocks_.size()];
        // Counts back from the latest trading day: i = 0 lands two trading days before it and i =
        // 11 thirteen, so the calendar must hold at least 14 days.
        if (!stock.st && !stock.famous)
            stock.listedSerial = tradingDays_[tradingDays_.size() - 1 - static_cast<std::size_t>(i + 2)];
    }

    int index = 0;
    // The running number is merely the position among the major indices. For industries and themes
    // below, the ordinal is the position in industryNames_ or conceptNames_, the same number the
    // stocks store, and indexConstituents() compares the two.
    for (const auto& major : majorIndices)
        indices_.push_back({major.code, major.name, IndexKind::major, index++, major.level, hashText(major.code)});
    for (std::size_t i = 0; i < industryNames_.size(); ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%06d.TI", 881101 + static_cast<int>(i));
        Random random{seed, hashText(code)};
        indices_.push_back({code, industryNames_[i], IndexKind::industry, static_cast<int>(i),
                            random.between(800, 6000), hashText(code)});
    }
    for (std::size_t i = 0; i < conceptNames_.size(); ++i) {
        char code[16];
        // Theme codes leave a gap after the first 200: i = 199 becomes 885499.TI and i = 200
        // becomes 886200.TI.
        std::snprintf(code, sizeof code, "%06d.TI",
                      i < 200 ? 885300 + static_cast<int>(i) : 886000 + static_cast<int>(i));
        Random random{seed, hashText(code)};
        indices_.push_back({code, conceptNames_[i], IndexKind::conceptTheme, static_cast<int>(i),
                            random.between(600, 3000), hashText(code)});
    }
}

std::optional<std::size_t> MarketUniverse::tradingIndex(int serial) const
{
    // Finds the first trading day not before serial, then checks that it is the day itself. A
    // weekend, a holiday or a day outside the calendar gives no index instead of a neighbouring
    // day.
    const auto it = std::lower_bound(tradingDays_.begin(), tradingDays_.end(), serial);
    if (it == tradingDays_.end() || *it != serial)
        return std::nullopt;
    return static_cast<std::size_t>(it - tradingDays_.begin());
}

// Needs stocks_ in ascending thscode order, which the constructor gets from its map. The result
// points into stocks_, and stockSnapshot() subtracts the start of the list from it to get the
// position.
const Stock* MarketUniverse::findStock(const std::string& thscode) const
{
    const auto it = std::lower_bound(stocks_.begin(), stocks_.end(), thscode,
                                     [](const Stock& stock, const std::string& code) { return stock.thscode < code; });
    return it != stocks_.end() && it->thscode == thscode ? &*it : nullptr;
}

const MarketIndex* MarketUniverse::findIndex(const std::string& thscode) const
{
    // A plain walk, since indices_ is grouped by kind and not sorted by code.
    for (const auto& index : indices_)
        if (index.thscode == thscode)
            return &index;
    return nullptr;
}

// The day's move of the market as a whole, 0.02% on average with a standard deviation of 1.1%. No
// stock key goes into it, so the quotes, the bars and the limit counts of a day share this number
// and rise or fall together.
double MarketUniverse::marketReturn(int serial) const
{
    Random random{seed_, 0x6d61726b6574ULL, static_cast<std::uint64_t>(serial)};
    return 0.0002 + 0.011 * random.normal();
}

// Decides for a day which stocks closed at the upper limit and for how many days running, which
// closed at the lower one, and which touched the upper limit without holding it. The streak
// depends on the days before, so the days from the start of the window are replayed with the same
// per-day draws.
const MarketUniverse::LimitDay& MarketUniverse::limitDay(std::size_t dayIndex) const
{
    // Held through the whole simulation: a second caller waits and then finds the slot filled. The
    // reference handed out outlives the lock, because a filled slot is not written again.
    std::lock_guard lock(limitMutex_);
    if (limitDays_[dayIndex])
        return *limitDays_[dayIndex];
    // Chance of another limit day by the streak so far. It peaks at 0.45 after four or five days
    // and falls to 0.2 from ten on, where the index is capped. Entry 0 is not used, as a stock
    // without a streak takes the base rate.
    static constexpr double carryOn[] = {0, 0.27, 0.36, 0.42, 0.45, 0.45, 0.42, 0.38, 0.33, 0.25, 0.2};
    LimitDay day;
    const std::size_t count = stocks_.size();
    std::vector<int> streak(count, 0);
    // Near the start of the calendar there are fewer days to replay; the test also keeps the
    // unsigned subtraction from wrapping around.
    const std::size_t from = dayIndex >= simulationWarmUp ? dayIndex - simulationWarmUp : 0;
    for (std::size_t k = from; k <= dayIndex; ++k) {
        const int serial = tradingDays_[k];
        // Makes limit hits more frequent on good days: a market return of 1% gives exp(0.35),
        // about 1.42, which lifts the base chance of 0.011 on a main board to 0.0156. The clamp
        // holds the factor between 0.35 and 2.8.
        const double mood = std::clamp(std::exp(35 * marketReturn(serial)), 0.35, 2.8);
        const bool last = k == dayIndex;
        if (last) {
            day.down.assign(count, false);
            day.broken.assign(count, false);
        }
        for (std::size_t i = 0; i < count; ++i) {
            const auto& stock = stocks_[i];
            // A stock has no streak before its listing day, and on the requested day its other two
            // flags stay false as well.
            if (stock.listedSerial > serial) {
                streak[i] = 0;
                continue;
            }
            // Started anew from stock and day, so replaying this day as part of another window
            // meets the same random numbers.
            Random random{seed_, stock.key, static_cast<std::uint64_t>(serial), 2};
            // Boards with a 20 or 30 percent limit reach it less often: their base rate is lower
            // and an ongoing streak continues with 0.6 of the table's chance, so after two days
            // 0.36 becomes 0.216.
            const bool wide = stock.board != Board::shanghaiMain && stock.board != Board::shenzhenMain;
            double base = stock.st ? 0.02 : wide ? (stock.board == Board::beijing ? 0.002 : 0.0035) : 0.011;
            double p = streak[i] > 0 ? carryOn[std::min(streak[i], 10)] * (wide ? 0.6 : 1.0) : base * mood;
            const bool up = random.chance(p);
            streak[i] = up ? streak[i] + 1 : 0;
            // The three outcomes exclude one another, since each later draw requires the earlier
            // ones to have failed; quote() and the pools rely on a stock being in one group at
            // most. Dividing by mood makes lower-limit days more common in a falling market.
            const bool down = !up && random.chance(0.0025 / mood * (stock.st ? 4 : 1));
            const bool broken = !up && !down && random.chance(0.006 * mood);
            if (last) {
                day.down[i] = down;
                day.broken[i] = broken;
            }
        }
    }
    day.streak = std::move(streak);
    limitDays_[dayIndex] = std::move(day);
    return *limitDays_[dayIndex];
}

// Derives a day's prices from the outcome that limitDay() has settled, so a stock in a pool also
// shows the matching price in every snapshot. The closing price is fixed first, and the open, high
// and low are then fitted around it within the limits.
MarketUniverse::Quote MarketUniverse::quote(std::size_t index, std::size_t dayIndex) const
{
    const auto& stock = stocks_[index];
    const int serial = tradingDays_[dayIndex];
    Random random{seed_, stock.key, static_cast<std::uint64_t>(serial), 3};
    Quote q;
    // The level moves in steps: serial / 20 stays the same for twenty calendar days, and with it
    // the drift, whose standard deviation is 12%. prev therefore comes from the base price and not
    // from an earlier quote.
    const double drift = Random{seed_, stock.key, static_cast<std::uint64_t>(serial / 20), 4}.normal() * 0.12;
    q.prev = cents(std::max(1.01, stock.basePrice * std::exp(drift)));
    const auto& limits = limitDay(dayIndex);
    const double limit = stock.limitPct();
    // Limits are rounded to cents like exchange prices: from 10.03 with a 10% limit they are 11.03
    // and 9.03.
    const double upPrice = cents(q.prev * (1 + limit / 100));
    const double downPrice = cents(q.prev * (1 - limit / 100));
    const int streak = limits.streak[index];
    // Tested after the three groups, so a stock that belongs to a pool cannot be suspended, and
    // pool rows can use the prices without looking at the flag.
    q.suspended = streak == 0 && !limits.down[index] && !limits.broken[index] && random.chance(0.004);
    if (q.suspended)
        return q;
    if (streak > 0)
        q.last = upPrice;
    else if (limits.down[index])
        q.last = downPrice;
    else if (limits.broken[index])
        q.last = cents(q.prev * (1 + random.between(2, limit - 1.5) / 100));
    else {
        // An ordinary day follows the market by the stock's beta plus noise of its own. The
        // percentage is held within 90% of the limit, so 9% where the limit is 10.
        const double pct = 100 * (stock.beta * marketReturn(serial) + 0.02 * random.normal());
        q.last = cents(q.prev * (1 + std::clamp(pct, -0.9 * limit, 0.9 * limit) / 100));
    }
    // Taken from the rounded prices, so it agrees with them: a rise from 10.03 to 11.03 reads 9.97
    // and not 10.
    q.pct = round2((q.last / q.prev - 1) * 100);
    q.change = cents(q.last - q.prev);
    // One limit-up day in ten opens at the limit and stays there. Open, high, low and last are
    // then equal, and poolRow() recognises the case by that.
    const bool sealedAtOpen = streak > 0 && random.chance(0.1);
    q.open = sealedAtOpen
        ? q.last
        : std::clamp(cents(q.prev * (1 + (q.pct / 100) * random.unit() * 0.6 + 0.004 * random.normal())), downPrice,
                     upPrice);
    // A stock that closed at the limit or lost it has been there, so its high is the limit price.
    // Otherwise the high starts from the larger of open and last, which keeps it from falling
    // below either.
    q.high = streak > 0 || limits.broken[index]
        ? upPrice
        : std::min(upPrice, cents(std::max(q.open, q.last) * (1 + 0.012 * random.unit())));
    q.low = sealedAtOpen ? q.last : std::max(downPrice, cents(std::min(q.open, q.last) * (1 - 0.012 * random.unit())));
    const bool hot = streak > 0 || limits.broken[index];
    // The share of stock traded, in percent, with a median of 2, or 5 on a day at the upper limit,
    // kept or lost.
    q.turnoverRatio = std::clamp(std::exp(std::log(2.0) + 0.7 * random.normal()) * (hot ? 2.5 : 1), 0.05, 45.0);
    // The first division by 100 turns the percentage into a share, the second with the final
    // factor rounds to whole lots of 100: 6e8 shares at 2% trade 12,000,000.
    q.volume = std::round(stock.shares * q.turnoverRatio / 100 / 100) * 100;
    q.turnover = std::round(q.volume * (q.open + q.high + q.low + q.last) / 4);
    // Rounded only now, so that the volume above is computed from the full value.
    q.turnoverRatio = round2(q.turnoverRatio);
    return q;
}

json MarketUniverse::quoteJson(std::size_t index, std::size_t dayIndex) const
{
    const auto& stock = stocks_[index];
    const auto q = quote(index, dayIndex);
    // A suspended stock answers with a null last price and none of the trading fields, so readers
    // must expect them to be absent.
    if (q.suspended)
        return {{"thscode", stock.thscode}, {"ticker", stock.ticker}, {"last_price", nullptr}, {"prev_price", q.prev}};
    return {{"thscode", stock.thscode},
            {"ticker", stock.ticker},
            {"last_price", q.last},
            {"price_change", q.change},
            {"price_change_ratio_pct", q.pct},
            {"open_price", q.open},
            {"high_price", q.high},
            {"low_price", q.low},
            {"prev_price", q.prev},
            {"volume", q.volume},
            {"turnover", q.turnover}};
}

json MarketUniverse::tickerJson(const Stock& stock) const
{
    return {{"thscode", stock.thscode},   {"ticker", stock.ticker},  {"name", stock.name},
            {"exchange", stock.exchange}, {"asset_type", "a-share"}, {"currency", "CNY"}};
}

json MarketUniverse::tradingDaysPayload() const
{
    json items = json::array();
    for (const int serial : tradingDays_)
        items.push_back({{"date_ms", shanghaiMidnightMs(serial)}, {"date", isoDay(serial)}});
    return {{"timestamp", shanghaiMidnightMs(latestTradingDay()) + 7 * 3'600'000}, {"item", std::move(items)}};
}

json MarketUniverse::tickerSearch(const std::string& query) const
{
    // Blanks around the query are removed first; a query of nothing but blanks becomes empty and
    // finds nothing.
    const auto found = searchMatches(stocks_, trimmed(query));
    json items = json::array();
    for (const auto* stock : found.stocks)
        items.push_back(tickerJson(*stock));
    // These follow the A-shares and do not count toward the limit of 20. Their codes have five
    // digits, hence the shorter cut for the ticker.
    for (const auto* listing : found.hongKong)
        items.push_back({{"thscode", listing->code},
                         {"ticker", std::string(listing->code).substr(0, 5)},
                         {"name", listing->name},
                         {"exchange", "HKEX"},
                         {"asset_type", "hk-share"},
                         {"currency", "HKD"}});
    return {{"timestamp", shanghaiMidnightMs(latestTradingDay())}, {"item", std::move(items)}};
}

json MarketUniverse::indexCatalog(const std::string& tag) const
{
    // An unknown tag leaves kind empty, and the answer is an empty list rather than an error. Two
    // spellings lead to the themes.
    const auto kind = tag == "industry"           ? std::optional(IndexKind::industry)
        : tag == "cn_concept" || tag == "concept" ? std::optional(IndexKind::conceptTheme)
        : tag == "major"                          ? std::optional(IndexKind::major)
                                                  : std::nullopt;
    json items = json::array();
    for (const auto& index : indices_)
        if (kind && index.kind == *kind)
            items.push_back({{"thscode", index.thscode}, {"name", index.name}});
    return {{"timestamp", shanghaiMidnightMs(latestTradingDay())}, {"item", std::move(items)}};
}

json MarketUniverse::indexConstituents(const std::string& thscode) const
{
    json items = json::array();
    const auto* index = findIndex(thscode);
    if (!index)
        return {{"item", items}};
    std::vector<const Stock*> members;
    for (const auto& stock : stocks_) {
        // Industry and theme members are found by the ordinal stored in the stock. A major index
        // has no such link: it takes the stocks on the exchange that its own code suffix names.
        const bool member = index->kind == IndexKind::industry ? stock.industry == index->ordinal
            : index->kind == IndexKind::conceptTheme
            ? std::find(stock.concepts.begin(), stock.concepts.end(), index->ordinal) != stock.concepts.end()
            : (thscode.ends_with(".SH") ? stock.exchange == "SSE" : stock.exchange == "SZSE");
        if (member)
            members.push_back(&stock);
    }
    if (index->kind == IndexKind::major) {
        // Orders by market value at the base price, which does not depend on the day, so the
        // membership of a major index stays the same from day to day.
        std::stable_sort(members.begin(), members.end(), [](const Stock* a, const Stock* b) {
            return a->basePrice * a->shares > b->basePrice * b->shares;
        });
        const std::size_t keep = thscode == "000300.SH" ? 300 : thscode == "000688.SH" ? 50 : 500;
        // min() makes sure the list is only ever shortened; resizing upward would add null
        // pointers, which the loop below dereferences.
        members.resize(std::min(members.size(), keep));
    }
    for (const auto* stock : members)
        items.push_back(tickerJson(*stock));
    return {{"timestamp", shanghaiMidnightMs(latestTradingDay())}, {"item", std::move(items)}};
}

json MarketUniverse::stockSnapshot(const std::vector<std::string>& thscodes) const
{
    json items = json::array();
    const auto latest = tradingDays_.size() - 1;
    // Codes that are not found are left out without an error, so the answer can be shorter than
    // the request. total counts the rows returned.
    for (const auto& code : thscodes)
        if (const auto* stock = findStock(code))
            items.push_back(quoteJson(static_cast<std::size_t>(stock - stocks_.data()), latest));
    // Read before items is moved into the result.
    const auto total = items.size();
    return {{"timestamp", shanghaiMidnightMs(latestTradingDay()) + 7 * 3'600'000},
            {"total", total},
            {"item", std::move(items)}};
}

json MarketUniverse::fullMarketSlice(std::size_t offset, std::size_t limit) const
{
    json items = json::array();
    const auto latest = tradingDays_.size() - 1;
    // An offset at or past the end gives an empty page. total stays the size of the whole market,
    // so a caller can tell how far to go on.
    for (std::size_t i = offset; i < stocks_.size() && i < offset + limit; ++i)
        items.push_back(quoteJson(i, latest));
    return {{"timestamp", shanghaiMidnightMs(latestTradingDay()) + 7 * 3'600'000},
            {"total", stocks_.size()},
            {"item", std::move(items)}};
}

// Walks a closing price day by day from baseLevel and returns the days whose midnight lies between
// startMs and endMs, both included. Stocks and indices share it and differ in beta, volatility and
// volume.
json MarketUniverse::barsJson(std::uint64_t key, double baseLevel, double beta, double volatility, double volumeScale,
                              int firstSerial, std::int64_t startMs, std::int64_t endMs, double scale) const
{
    json items = json::array();
    auto it = std::lower_bound(tradingDays_.begin(), tradingDays_.end(), firstSerial);
    double close = baseLevel;
    for (; it != tradingDays_.end(); ++it) {
        const int serial = *it;
        Random random{seed_, key, static_cast<std::uint64_t>(serial), 5};
        const double previous = close;
        // The move is a logarithmic return. Held to 0.095 either way, it allows at most about
        // 9.97% up and 9.06% down in a day.
        const double move = std::clamp(beta * marketReturn(serial) + volatility * random.normal(), -0.095, 0.095);
        close = previous * std::exp(move);
        const auto dateMs = shanghaiMidnightMs(serial);
        // Days before the range are walked but not returned, because each close builds on the last
        // one. Starting at the range instead would make a day's price depend on the question
        // asked.
        if (dateMs < startMs || dateMs > endMs)
            continue;
        // The open covers about 40% of the day's move from the previous close, plus a little
        // noise, so it tends to lie on the way to the close.
        const double open = previous * std::exp(0.4 * move + 0.003 * random.normal());
        const double high = std::max(open, close) * (1 + 0.01 * random.unit());
        const double low = std::min(open, close) * (1 - 0.01 * random.unit());
        const double volume = std::round(volumeScale * std::exp(0.35 * random.normal()));
        // scale goes into the prices and the turnover but not into the volume or the walk itself,
        // so two scales give the same curve at different heights.
        items.push_back({{"date_ms", dateMs},
                         {"open_price", round2(open * scale)},
                         {"high_price", round2(high * scale)},
                         {"low_price", round2(low * scale)},
                         {"close_price", round2(close * scale)},
                         {"volume", volume},
                         {"turnover", std::round(volume * (open + close) / 2 * scale)}});
    }
    return items;
}

json MarketUniverse::stockHistorical(const std::string& thscode, std::int64_t startMs, std::int64_t endMs,
                                     const std::string& adjust) const
{
    // Checked before the stock is looked up, so a wrong adjust value is an error even for an
    // unknown code, while an unknown code with a valid value gets an empty list. Leaving adjust
    // empty is accepted.
    if (adjust != "forward" && adjust != "backward" && adjust != "none" && !adjust.empty())
        throw ApiFailure(4000, "adjust 取值无效");
    const auto* stock = findStock(thscode);
    if (!stock)
        return {{"item", json::array()}};
    // History reaches back 3653 days, about ten years, or to the listing day if that is later.
    const int first = std::max(stock->listedSerial, latestTradingDay() - 3653);
    // Each year's cash dividend lowers unadjusted prices by its share; forward adjustment lines the
    // past up with today's price, backward with the first day's.
    const int years = civilDate(latestTradingDay()).year - civilDate(first).year;
    // A cut of 1.5% per calendar year between the two dates: ten years make 0.985^10, about 0.86.
    const double dividendFactor = std::pow(0.985, years);
    const double scale = adjust == "forward" ? dividendFactor : adjust == "backward" ? 1.0 : dividendFactor;
    // Dividing by the root sets the walk above the base price, for ten years by a factor of about
    // 1.08. Scaled by the full factor it starts at about 0.93 of the base price, so the two scales
    // lie equally far above and below it in ratio.
    auto items = barsJson(stock->key, stock->basePrice / std::sqrt(dividendFactor), stock->beta, 0.02,
                          stock->shares * 0.02, first, startMs, endMs, scale);
    return {{"timestamp", shanghaiMidnightMs(latestTradingDay())}, {"item", std::move(items)}};
}

json MarketUniverse::indexSnapshot(const std::vector<std::string>& thscodes) const
{
    json items = json::array();
    const auto latestMs = shanghaiMidnightMs(latestTradingDay());
    // Needs two trading days in the calendar, since the change is measured against the day before
    // the latest.
    const auto previousMs = shanghaiMidnightMs(tradingDays_[tradingDays_.size() - 2]);
    for (const auto& code : thscodes) {
        const auto* index = findIndex(code);
        if (!index)
            continue;
        // Asks for exactly the last two days, so bar 0 is the previous day and bar 1 the latest.
        // Going through the history keeps the snapshot equal to the chart, at the price of walking
        // the index from its start each time.
        const auto bars = indexHistorical(code, previousMs, latestMs)["item"];
        // Happens when the calendar ends before the index bars have two days; the index is then
        // left out.
        if (bars.size() < 2)
            continue;
        const double prev = bars[0]["close_price"];
        const double last = bars[1]["close_price"];
        items.push_back({{"thscode", code},
                         {"last_price", last},
                         {"price_change", round2(last - prev)},
                         {"price_change_ratio_pct", round2((last / prev - 1) * 100)},
                         {"open_price", bars[1]["open_price"]},
                         {"high_price", bars[1]["high_price"]},
                         {"low_price", bars[1]["low_price"]},
                         {"prev_price", prev},
                         {"volume", bars[1]["volume"]},
                         {"turnover", bars[1]["turnover"]}});
    }
    const auto total = items.size();
    return {{"timestamp", latestMs + 7 * 3'600'000}, {"total", total}, {"item", std::move(items)}};
}

json MarketUniverse::indexHistorical(const std::string& thscode, std::int64_t startMs, std::int64_t endMs) const
{
    const auto* index = findIndex(thscode);
    if (!index)
        return {{"item", json::array()}};
    // Broad indices swing least on their own, industries more, themes most; this noise comes on
    // top of the market's move.
    const double volatility = index->kind == IndexKind::major ? 0.004
        : index->kind == IndexKind::industry                  ? 0.008
                                                              : 0.011;
    // The last two digits of the key spread the market sensitivity of industries and themes from
    // 0.7 to 1.294, fixed for each index. Major indices follow the market one to one.
    const double beta =
        index->kind == IndexKind::major ? 1.0 : 0.7 + 0.6 * (static_cast<double>(index->key % 100) / 100);
    auto items =
        barsJson(index->key, index->baseLevel, beta, volatility, 3e8, daySerial({2015, 1, 5}), startMs, endMs, 1);
    return {{"timestamp", shanghaiMidnightMs(latestTradingDay())}, {"item", std::move(items)}};
}

// Picks the themes that explain a stock's move on a day: one to three of its own, and with a
// chance of 40% its industry as well. The same stock and day give the same list, so a limit-up
// reason and an anomaly text agree.
std::vector<std::string> MarketUniverse::themesOf(const Stock& stock, std::size_t dayIndex) const
{
    Random random{seed_, stock.key, static_cast<std::uint64_t>(tradingDays_[dayIndex]), 6};
    std::vector<std::string> themes;
    const int count = 1 + random.below(3);
    for (int i = 0; i < count && i < static_cast<int>(stock.concepts.size()); ++i)
        themes.push_back(conceptNames_[stock.concepts[static_cast<std::size_t>(i)]]);
    if (random.chance(0.4))
        themes.push_back(industryNames_[static_cast<std::size_t>(stock.industry)]);
    return themes;
}

// Builds one line of a pool. The caller has to pick the pool the stock is in on that day, since
// nothing is checked here: the limit-up branch expects a streak of at least 1.
json MarketUniverse::poolRow(Pool pool, std::size_t index, std::size_t dayIndex) const
{
    const auto& stock = stocks_[index];
    const auto q = quote(index, dayIndex);
    const int serial = tradingDays_[dayIndex];
    Random random{seed_, stock.key, static_cast<std::uint64_t>(serial), 7};
    json row = {{"thscode", stock.thscode},
                {"ticker", stock.ticker},
                {"name", stock.name},
                {"last_price", q.last},
                {"price_change_ratio_pct", q.pct}};
    if (pool == Pool::limitUp) {
        const int streak = limitDay(dayIndex).streak[index];
        const bool sealedAtOpen = q.open == q.last && q.low == q.last;
        // The exponent grows with the streak, which pulls the time toward the opening. A draw of
        // 0.5 gives minute 78, or 10:48, on the first day, but minute 14, or 09:44, on the fifth.
        const int minute = static_cast<int>(239 * std::pow(random.unit(), 1 + 0.6 * streak));
        auto themes = themesOf(stock, dayIndex);
        std::string reason;
        // One row in ten joins its themes with blanks around the plus sign, so a reader has to
        // split both forms.
        const std::string separator = random.chance(0.1) ? " + " : "+";
        for (const auto& theme : themes)
            reason += (reason.empty() ? "" : separator) + theme;
        // The money waiting at the limit is 2 to 30% of the day's turnover, a fifth of that more
        // for each day of the streak, and at most 3 billion.
        const double seal = std::min(3e9, std::round(q.turnover * random.between(0.02, 0.3) * (1 + 0.2 * streak)));
        row["is_st"] = stock.st;
        // Counted in calendar days from the latest trading day of the whole calendar, not from the
        // day that the pool is asked for.
        row["is_new"] = tradingDays_.back() - stock.listedSerial < 40;
        // A stock sealed from the open gets the fixed time 09:25, before the continuous session
        // that clockText() covers.
        row["limit_up_time"] = sealedAtOpen ? "09:25" : clockText(minute);
        // Some rows go without a reason, and some below without both seal fields; readers and
        // sortRows() have to cope with missing keys.
        if (!random.chance(0.03))
            row["limit_up_reason"] = reason;
        row["continue_day_text"] = streak >= 2 ? std::to_string(streak) + "连板" : "首板";
        row["continue_day_cnt"] = streak;
        if (!random.chance(0.02)) {
            row["seal_money"] = seal;
            row["max_seal_money"] = std::round(seal * random.between(1.0, 2.5));
        }
        row["limit_up_type"] = sealedAtOpen ? "一字板" : "换手板";
        row["open_num"] = 0;
    } else if (pool == Pool::limitDown) {
        const int first = random.below(200);
        row["first_limit_time"] = clockText(first);
        // The second draw is bounded by the minutes that are left, so the last time is not before
        // the first and not after minute 239. As first is at most 199, the bound stays positive.
        row["last_limit_time"] = clockText(first + random.below(240 - first));
        row["turnover_ratio_pct"] = q.turnoverRatio;
    } else {
        // The product of two draws leans toward zero, so one opening is the usual case and seven
        // the most.
        row["open_times"] = 1 + static_cast<int>(7 * random.unit() * random.unit());
        row["turnover_ratio_pct"] = q.turnoverRatio;
        row["turnover"] = q.turnover;
        row["limit_up_time"] = clockText(random.below(200));
    }
    return row;
}

json MarketUniverse::limitPool(Pool pool, const PoolQuery& query) const
{
    std::optional<std::size_t> dayIndex = tradingDays_.size() - 1;
    // Any instant within the Shanghai day will do. If it is no trading day the index stays empty,
    // the pool comes out empty, and the timestamp falls back to the latest trading day.
    if (query.dateMs)
        dayIndex = tradingIndex(shanghaiSerial(*query.dateMs));
    std::vector<json> rows;
    if (dayIndex) {
        // Taken once for the whole loop; poolRow() and quote() then find the same day already
        // cached.
        const auto& limits = limitDay(*dayIndex);
        for (std::size_t i = 0; i < stocks_.size(); ++i) {
            const bool in = pool == Pool::limitUp ? limits.streak[i] > 0
                : pool == Pool::limitDown         ? static_cast<bool>(limits.down[i])
                                                  : static_cast<bool>(limits.broken[i]);
            if (in)
                rows.push_back(poolRow(pool, i, *dayIndex));
        }
    }
    // Sorting comes before paging, so that the pages are consecutive slices of one order.
    sortRows(rows, query.sortField, query.descending);
    // Out-of-range paging is corrected and not rejected: sizes go to 1 to 200 and the first page
    // is 1. A page past the last is empty, with the totals unchanged.
    const auto size = static_cast<std::size_t>(std::clamp(query.size, 1, 200));
    const auto page = static_cast<std::size_t>(std::max(query.page, 1));
    const auto total = rows.size();
    json items = json::array();
    for (std::size_t i = (page - 1) * size; i < total && i < page * size; ++i)
        items.push_back(std::move(rows[i]));
    return {{"timestamp", shanghaiMidnightMs(dayIndex ? tradingDays_[*dayIndex] : latestTradingDay()) + 7 * 3'600'000},
            {"pagination", {{"total", total}, {"pages", (total + size - 1) / size}, {"size", size}, {"page", page}}},
            {"item", std::move(items)}};
}

json MarketUniverse::limitUpLadder() const
{
    static constexpr const char* tierKeys[] = {"two_board",  "three_board", "four_board",
                                               "five_board", "six_board",   "seven_over"};
    const std::size_t latest = tradingDays_.size() - 1;
    // The last ten trading days, or all of them when the calendar is shorter.
    const std::size_t first = latest >= 9 ? latest - 9 : 0;
    json days = json::array();
    json window = json::array();
    for (std::size_t d = first; d <= latest; ++d)
        window.push_back(compactDay(tradingDays_[d]));
    // Goes from the newest day to the oldest, while date_list above runs from oldest to newest.
    // Comparing before decrementing lets the unsigned counter reach 0 without wrapping.
    for (std::size_t d = latest + 1; d-- > first;) {
        const auto& limits = limitDay(d);
        json boards = json::object();
        for (std::size_t i = 0; i < stocks_.size(); ++i) {
            const int streak = limits.streak[i];
            // The ladder starts at two limit days in a row; a first one is left to the limit-up
            // pool.
            if (streak < 2)
                continue;
            const auto& stock = stocks_[i];
            Random random{seed_, stock.key, static_cast<std::uint64_t>(tradingDays_[d]), 8};
            json entry = {
                {"thscode", stock.thscode}, {"ticker", stock.ticker}, {"name", stock.name}, {"board_num", streak}};
            // Tells whether the stock reached the limit again on the following trading day. The
            // latest day has none yet, so the key is missing there. Because the loop runs
            // backward, that following day is already cached.
            if (d < latest)
                entry["seal_nextday"] = limitDay(d + 1).streak[i] > 0;
            if (random.chance(0.3))
                entry["sign_level"] = 1 + random.below(3);
            // A streak of 2 picks key 0 and one of 7 or more picks the last key. A tier comes into
            // being with its first stock, so tiers without stocks are absent from the day.
            boards[tierKeys[std::min(streak, 7) - 2]].push_back(std::move(entry));
        }
        days.push_back({{"date", compactDay(tradingDays_[d])}, {"boards", std::move(boards)}});
    }
    return {{"timestamp", shanghaiMidnightMs(latestTradingDay()) + 7 * 3'600'000},
            {"window", {{"length", window.size()}, {"date_list", window}}},
            {"item", std::move(days)}};
}

// Ranks all stocks by how much attention they would draw on a day and returns their positions in
// stocks_, highest first. salt changes the noise, so that lists made for the same day differ from
// one another.
std::vector<std::size_t> MarketUniverse::hotCandidates(std::size_t dayIndex, std::uint64_t salt) const
{
    const auto& limits = limitDay(dayIndex);
    std::vector<std::pair<double, std::size_t>> scored;
    scored.reserve(stocks_.size());
    for (std::size_t i = 0; i < stocks_.size(); ++i) {
        Random random{seed_, stocks_[i].key, static_cast<std::uint64_t>(tradingDays_[dayIndex]), salt};
        // A streak dominates: three days score 9, against a noise of 0.8. The bonus for over 1e10
        // shares can go to famous stocks only, as generated share counts stay below 6e9.
        const double score = 3.0 * limits.streak[i] + (limits.broken[i] ? 1.5 : 0) + (limits.down[i] ? 1.0 : 0) +
            0.8 * random.normal() + (stocks_[i].shares > 1e10 ? 1.0 : 0);
        scored.emplace_back(score, i);
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::size_t> order;
    for (const auto& [score, i] : scored)
        order.push_back(i);
    return order;
}

json MarketUniverse::hotList(bool skyrocket, const std::string& period) const
{
    if (period != "day" && period != "hour")
        throw ApiFailure(4000, "period 取值无效");
    const std::size_t latest = tradingDays_.size() - 1;
    // Gives the four combinations of list and period salts of their own: 10 and 11 for the normal
    // list, 20 and 21 for the skyrocket list, with the odd one for the hour.
    const std::uint64_t salt = (skyrocket ? 20 : 10) + (period == "hour" ? 1 : 0);
    const auto order = hotCandidates(latest, salt);
    const std::size_t count = skyrocket ? 50 : 100;
    json items = json::array();
    for (std::size_t rank = 1; rank <= count && rank <= order.size(); ++rank) {
        const auto& stock = stocks_[order[rank - 1]];
        Random random{seed_, stock.key, salt, 9};
        json row = {{"thscode", stock.thscode}, {"ticker", stock.ticker}, {"name", stock.name}, {"rank", rank}};
        // Falls with the root of the rank, 400000 at rank 1 and 40000 at rank 100, give or take
        // 10%. Because of that spread, neighbours far down the list need not be in order of heat.
        // It is sent as text.
        row["heat"] =
            fixed(std::max(1000.0, 400000.0 / std::sqrt(static_cast<double>(rank)) * random.between(0.9, 1.1)), 1);
        if (skyrocket) {
            // A whole-number division, so rank 1 climbs by 3000 to 3049 places and rank 50 by 60
            // to 109.
            row["rank_change"] = static_cast<int>(3000 / rank + random.below(50));
            row["rank_trend"] = "up";
        } else if (random.chance(0.1)) {
            // A newcomer has no earlier rank, so it goes without rank_change.
            row["rank_trend"] = "new";
        } else {
            // Even over -40 to 40; the trend word follows from the sign, so the two cannot
            // contradict each other.
            const int change = random.below(81) - 40;
            row["rank_change"] = change;
            row["rank_trend"] = change > 0 ? "up" : change < 0 ? "down" : "flat";
        }
        items.push_back(std::move(row));
    }
    return {{"timestamp", shanghaiMidnightMs(latestTradingDay()) + 7 * 3'600'000}, {"item", std::move(items)}};
}

json MarketUniverse::hotRankTrend(const std::string& thscode, const std::string& startDay,
                                  const std::string& endDay) const
{
    int start = 0;
    int end = 0;
    // Both days are required and may be written in either form parseDay() knows. They need not be
    // trading days, as the bounds below move to the trading days between them.
    if (!parseDay(startDay, start) || !parseDay(endDay, end))
        throw ApiFailure(4000, "start_date 或 end_date 格式错误");
    json items = json::array();
    const auto* stock = findStock(thscode);
    if (!stock)
        return {{"item", items}};
    auto from = std::lower_bound(tradingDays_.begin(), tradingDays_.end(), start);
    // One past the last trading day not after end, so the end day itself is part of the result.
    auto to = std::upper_bound(tradingDays_.begin(), tradingDays_.end(), end);
    if (to - from > 180)
        from = to - 180;
    for (auto it = to; it != from;) {
        const int serial = *--it;
        Random random{seed_, stock->key, static_cast<std::uint64_t>(serial), 10};
        // A slow wave that comes round about every 57 days. The key shifts its phase by up to 49
        // days, so that stocks do not peak together.
        const double wave = std::sin((serial + static_cast<double>(stock->key % 50)) / 9.0);
        const auto rank =
            std::clamp(static_cast<int>(std::exp(std::log(300.0) + 1.2 * wave + 0.5 * random.normal())), 1, 5000);
        items.push_back({{"thscode", stock->thscode},
                         {"ticker", stock->ticker},
                         {"date", isoDay(serial)},
                         {"date_ms", shanghaiMidnightMs(serial)},
                         {"rank", rank}});
    }
    return {{"timestamp", shanghaiMidnightMs(latestTradingDay())}, {"item", std::move(items)}};
}

json MarketUniverse::anomalies(const std::vector<std::string>& tagCodes) const
{
    const std::size_t latest = tradingDays_.size() - 1;
    // Salt 30 gives this list a ranking of its own, apart from those of the hot lists.
    const auto order = hotCandidates(latest, 30);
    json items = json::array();
    for (std::size_t n = 0; n < 80 && n < order.size(); ++n) {
        const auto& stock = stocks_[order[n]];
        Random random{seed_, stock.key, 31};
        const auto& tag = names::anomalyTags[static_cast<std::size_t>(random.below(names::anomalyTags.size()))];
        // Filters after the 80 have been chosen and the tag drawn. An item therefore reads the
        // same with or without a filter, and a filtered answer is a part of the full one, not 80
        // items of that tag.
        if (!tagCodes.empty() && std::find(tagCodes.begin(), tagCodes.end(), tag.code) == tagCodes.end())
            continue;
        json keywords = json::array();
        for (const auto& theme : themesOf(stock, latest))
            keywords.push_back(theme);
        // The text names the first keyword as the driving theme. It must be read here, before
        // keywords is moved into the item, and it is used even when keyword_list is left out.
        const auto lead = keywords.empty() ? std::string("市场") : keywords[0].get<std::string>();
        json item = {{"thscode", stock.thscode},
                     {"stock_name", stock.name},
                     {"tag_code", tag.code},
                     {"tag_name", tag.name},
                     {"time", clockText(random.below(240))},
                     {"analysis_content",
                      stock.name + "盘中" + text(tag.name) + "," + lead + "板块走强,主力资金净流入" +
                          fixed(random.between(0.1, 6), 2) + "亿元。"}};
        if (!random.chance(0.02))
            item["keyword_list"] = std::move(keywords);
        items.push_back(std::move(item));
    }
    return {{"timestamp", shanghaiMidnightMs(latestTradingDay()) + 7 * 3'600'000}, {"item", std::move(items)}};
}

// Builds one listing of a stock for a day, covering one or several days. rangeDays is part of the
// seed, so a stock's one-day and three-day rows carry different figures, while the same row comes
// out alike on each board that shows it.
json MarketUniverse::dragonTigerRow(std::size_t index, std::size_t dayIndex, int rangeDays,
                                    const HotMoneyNets& hotMoneyNets) const
{
    const auto& stock = stocks_[index];
    const auto q = quote(index, dayIndex);
    Random random{seed_, stock.key, static_cast<std::uint64_t>(tradingDays_[dayIndex]), 11,
                  static_cast<std::uint64_t>(rangeDays)};
    // A listing over several days takes the day's turnover times the number of days. Listed stocks
    // come out of limitDay()'s three groups, which are not suspended, so this is based on a traded
    // day.
    const double amount = q.turnover * rangeDays;
    const double buy = std::round(amount * random.between(0.05, 0.3));
    const double sell = std::round(amount * random.between(0.03, 0.25));
    json row = {
        {"thscode", stock.thscode}, {"ticker", stock.ticker},  {"name", stock.name},
        {"change", q.pct / 100},    {"amount", amount},        {"buy_value", buy},
        {"sell_value", sell},       {"net_value", buy - sell}, {"net_rate", round2((buy - sell) / amount * 100)}};
    if (!random.chance(0.03)) {
        json concepts = json::array();
        for (const int concept_ : stock.concepts)
            concepts.push_back({{"name", conceptNames_[static_cast<std::size_t>(concept_)]}});
        row["concept_list"] = std::move(concepts);
    }
    if (random.chance(0.8))
        row["hot_rank"] = 1 + random.below(500);
    // Position in names::dragonTigerReasons: 3 for a listing over several days; for a single day 0
    // after a rise, 2 if more than 20% of the shares also changed hands, and 1 when the price did
    // not rise.
    const std::size_t reason = rangeDays > 1 ? 3 : q.pct > 0 ? (q.turnoverRatio > 20 ? 2 : 0) : 1;
    row["limit_reason"] = text(names::dragonTigerReasons[reason]);
    // Half of the one-day rows go without range_days; on longer ones it is present every time.
    if (rangeDays > 1 || random.chance(0.5))
        row["range_days"] = rangeDays;
    // Four rows in ten have institutional figures. The presence of org_net_value is what puts a
    // row on the "org" board in dragonTiger().
    if (random.chance(0.4)) {
        const double orgNet = std::round(amount * random.between(-0.08, 0.1));
        row["org_net_value"] = orgNet;
        row["org_net_rate"] = round2(orgNet / amount * 100);
        row["org_buy_num"] = random.below(4);
        row["org_sell_num"] = random.below(3);
    }
    // The one-day listing carries what the hot-money groups did in the stock that day, their rows summed.
    const auto hotMoney = hotMoneyNets.find(index);
    // Limited to the one-day row, since the sums cover a single day and would be set against a
    // multi-day amount otherwise.
    if (rangeDays == 1 && hotMoney != hotMoneyNets.end()) {
        row["hot_money_net_value"] = hotMoney->second;
        row["hot_money_net_rate"] = amount > 0 ? json(round2(hotMoney->second / amount * 100)) : json(nullptr);
    }
    return row;
}

// Chooses the day's listings as pairs of stock position and range in days, in code order.
// hotMoneyTrades() draws from this list, so what the groups trade is also listed.
std::vector<std::pair<std::size_t, int>> MarketUniverse::dragonTigerListings(std::size_t dayIndex) const
{
    const int serial = tradingDays_[dayIndex];
    const auto& limits = limitDay(dayIndex);
    std::vector<std::pair<std::size_t, int>> listed;
    for (std::size_t i = 0; i < stocks_.size(); ++i) {
        Random random{seed_, stocks_[i].key, static_cast<std::uint64_t>(serial), 12};
        const bool picked = (limits.streak[i] > 0 && random.chance(0.7)) || (limits.down[i] && random.chance(0.8)) ||
            (limits.broken[i] && random.chance(0.4));
        // The limit is tested once per stock. With 79 entries a stock may still add both its rows,
        // so the list can reach 81.
        if (picked && listed.size() < 80) {
            listed.emplace_back(i, 1);
            // A streak of three days or more may bring a second listing over three days, so a
            // stock can stand in the list twice.
            if (limits.streak[i] >= 3 && random.chance(0.5))
                listed.emplace_back(i, 3);
        }
    }
    return listed;
}

// Lets each group that is active on the day trade a few of the listed stocks. A group's stream
// starts from the day and its number, so it does not depend on how many other groups were active.
std::vector<MarketUniverse::HotMoneyGroupTrades>
MarketUniverse::hotMoneyTrades(std::size_t dayIndex, const std::vector<std::pair<std::size_t, int>>& listed) const
{
    std::vector<HotMoneyGroupTrades> groups;
    // Without listings there is nothing to choose from, and below() must not be given 0.
    if (listed.empty())
        return groups;
    const int serial = tradingDays_[dayIndex];
    for (std::size_t g = 0; g < names::hotMoneyGroups.size(); ++g) {
        Random random{seed_, static_cast<std::uint64_t>(serial), 13, g};
        if (!random.chance(0.75))
            continue;
        HotMoneyGroupTrades group{g, 0, {}};
        std::set<std::size_t> traded;
        const int count = 1 + random.below(5);
        for (int r = 0; r < count; ++r) {
            // Draws up to five times. A stock that comes up again is skipped, so a group may end
            // with fewer trades, but the first draw counts in any case and no group is returned
            // without one.
            const auto index = listed[static_cast<std::size_t>(random.below(static_cast<int>(listed.size())))].first;
            if (!traded.insert(index).second)
                continue;
            const double amount = quote(index, dayIndex).turnover;
            const double net = std::round(amount * random.between(-0.04, 0.09));
            // Purchases are the net amount, if positive, plus up to 2% of turnover bought and sold
            // again, so buying is at least the sum of the positive nets.
            group.buying += std::max(net, 0.0) + std::round(amount * random.between(0.0, 0.02));
            group.trades.push_back({index, net});
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

json MarketUniverse::dragonTiger(const std::string& board, const std::optional<std::string>& day) const
{
    if (board != "all" && board != "org" && board != "hot_money")
        throw ApiFailure(4000, "board_type 取值无效");
    int serial = latestTradingDay();
    // serial keeps the latest trading day unless a day is given, in which case parseDay() replaces
    // it. A real date that is no trading day passes and gives a complete answer with empty lists.
    if (day && !parseDay(*day, serial))
        throw ApiFailure(4000, "date 格式错误");
    json result = {{"timestamp", shanghaiMidnightMs(serial) + 10 * 3'600'000},
                   {"board_type", board},
                   {"trade_date", isoDay(serial)}};
    const auto dayIndex = tradingIndex(serial);
    const auto listed = dayIndex ? dragonTigerListings(*dayIndex) : std::vector<std::pair<std::size_t, int>>{};
    const auto groups = dayIndex ? hotMoneyTrades(*dayIndex, listed) : std::vector<HotMoneyGroupTrades>{};
    // Adds up the nets per stock over all groups before a row is built, so the stock rows show the
    // total of the groups while the group rows show a single trade next to it.
    HotMoneyNets hotMoneyNets;
    for (const auto& group : groups)
        for (const auto& trade : group.trades)
            hotMoneyNets[trade.stock] += trade.net;
    json stockItems = json::array();
    if (board == "hot_money") {
        json groupItems = json::array();
        for (const auto& group : groups) {
            json rows = json::array();
            for (const auto& trade : group.trades) {
                // Reading dayIndex is allowed here and below, because groups and listed have
                // entries only when it is set.
                auto row = dragonTigerRow(trade.stock, *dayIndex, 1, hotMoneyNets);
                const double amount = row["amount"];
                row["hot_money_item_net_value"] = trade.net;
                row["hot_money_item_net_rate"] = amount > 0 ? json(round2(trade.net / amount * 100)) : json(nullptr);
                rows.push_back(std::move(row));
            }
            groupItems.push_back({{"name", text(names::hotMoneyGroups[group.group])},
                                  {"buying", group.buying},
                                  {"rows", std::move(rows)}});
        }
        // The map has one entry per stock, so a stock traded by several groups gets a single row
        // in stock_items, though it appears under every group above.
        for (const auto& [index, net] : hotMoneyNets)
            stockItems.push_back(dragonTigerRow(index, *dayIndex, 1, hotMoneyNets));
        result["hot_money_items"] = std::move(groupItems);
    } else {
        for (const auto& [index, range] : listed) {
            auto row = dragonTigerRow(index, *dayIndex, range, hotMoneyNets);
            // The row is built in full and then dropped, so filtering does not change what the
            // remaining rows say.
            if (board == "org" && !row.contains("org_net_value"))
                continue;
            stockItems.push_back(std::move(row));
        }
    }
    // A stock with both a one-day and a three-day listing counts twice in count and once in
    // stock_count.
    std::set<std::string> distinct;
    for (const auto& row : stockItems)
        distinct.insert(row["thscode"].get<std::string>());
    result["count"] = stockItems.size();
    result["stock_count"] = distinct.size();
    result["stock_items"] = std::move(stockItems);
    return result;
}

// Lists the reports published by the latest trading day, newest first; statements() cuts its limit
// from the front and indicators() searches the list. With quarterly off, it keeps the year-end
// periods.
std::vector<MarketUniverse::Period> MarketUniverse::periodsOf(const Stock& stock, bool quarterly) const
{
    std::vector<Period> periods;
    const int today = tradingDays_.back();
    // Reports begin three years before the listing, but not before 2005.
    const int firstYear = std::max(2005, civilDate(stock.listedSerial).year - 3);
    static constexpr int endMonth[] = {3, 6, 9, 12};
    static constexpr int endDay[] = {31, 30, 30, 31};
    // Latest publication in days after the period's end; up to 19 days are taken off. The first
    // quarter ends on March 31, so its report appears between April 9 and April 28.
    static constexpr int reportLag[] = {28, 58, 29, 105};
    for (int year = civilDate(today).year; year >= firstYear; --year) {
        for (int quarter = 4; quarter >= 1; --quarter) {
            if (!quarterly && quarter != 4)
                continue;
            const int end = daySerial({year, endMonth[quarter - 1], endDay[quarter - 1]});
            Random random{seed_, stock.key, static_cast<std::uint64_t>(end), 14};
            const int report = end + reportLag[quarter - 1] - random.below(20);
            // A period that has ended but is not yet reported stays hidden, so the newest entry
            // can lie a quarter or more back.
            if (report <= today)
                periods.push_back({year, quarter, end, report});
        }
    }
    return periods;
}

// Makes one statement of a company. The revenue and profit above the branches use the same draws
// whatever the kind, so the income, balance and cash-flow statements of a period fit together.
json MarketUniverse::statementJson(const std::string& kind, const Stock& stock, const Period& period) const
{
    // Holds what is typical of the company and restarts identically for each period, while noise
    // belongs to the period. Margins and cost shares thus stay alike from report to report. New
    // draws before the branches would change all three statements.
    Random shape{seed_, stock.key, 15};
    Random noise{seed_, stock.key, static_cast<std::uint64_t>(period.endSerial), 16};
    const bool financial = isFinancial(industryNames_[static_cast<std::size_t>(stock.industry)]);
    // Starts from the market value at 1.5 to 8 times sales. That is the level for 2020: with
    // growth of 10%, 2022 has 1.21 times as much and 2018 about 0.83 times.
    const double scale = stock.basePrice * stock.shares / shape.between(1.5, 8);
    const double growth = shape.between(-0.05, 0.25);
    const double annualRevenue = scale * std::pow(1 + growth, period.year - 2020) * (1 + 0.05 * noise.normal());
    // Figures count from the start of the year, so the second quarter's revenue is 47% of the year
    // and the fourth quarter's is the whole.
    static constexpr double cumulative[] = {0.22, 0.47, 0.72, 1.0};
    const double share = cumulative[period.quarter - 1];
    const double revenue = std::round(annualRevenue * share);
    const double grossMargin = shape.between(0.12, 0.75);
    const double netMargin = std::clamp(shape.between(-0.03, 0.35) + 0.03 * noise.normal(), -0.4, 0.55);
    const double netProfit = std::round(revenue * netMargin);
    json row = {{"thscode", stock.thscode},
                {"ticker", stock.ticker},
                {"fiscal_year", period.year},
                {"fiscal_period", "Q" + std::to_string(period.quarter)},
                {"report_date_ms", shanghaiMidnightMs(period.reportSerial)},
                {"period_end_ms", shanghaiMidnightMs(period.endSerial)},
                {"currency", "CNY"}};
    // Leaves out about one figure in fifty, so readers meet gaps. The value is computed before the
    // call, so a draw from shape is made even if the figure is dropped, and the later ones do not
    // shift.
    const auto put = [&](const char* key, double value) {
        if (!noise.chance(0.02))
            row[key] = std::round(value);
    };
    if (kind == "income") {
        put("operating_income", revenue);
        // Financial companies have no such line in the statement at all, unlike a figure that
        // put() happened to drop.
        if (!financial)
            put("operating_costs", revenue * (1 - grossMargin));
        put("operating_expenses", revenue * (1 - netMargin) * 0.9);
        put("sales_fee", revenue * shape.between(0.01, 0.15));
        put("manage_fee", revenue * shape.between(0.02, 0.08));
        if (!financial)
            put("research_and_development_expenses", revenue * shape.between(0.0, 0.12));
        put("operating_profit", netProfit * 1.25);
        put("interest_expenses", revenue * shape.between(0.0, 0.03));
        put("profit_total", netProfit * 1.22);
        put("income_tax_expense", netProfit * 0.22);
        put("net_profit", netProfit);
        put("parent_holder_net_profit", netProfit * 0.96);
        // Written directly, as put() would round it to a whole number and might leave it out.
        row["basic_eps"] = round2(netProfit * 0.96 / stock.shares);
    } else if (kind == "balance") {
        // Based on the full year's revenue, as a balance is a state and does not add up over the
        // year; it just grows by 2% a quarter, so the third has a factor of 1.06.
        const double assets = annualRevenue * shape.between(1.2, financial ? 12 : 3) * (1 + 0.02 * period.quarter);
        // Debt and equity are split by this one share, so before rounding they add up to the total
        // assets. Financial companies run on 91% debt.
        const double leverage = financial ? 0.91 : shape.between(0.2, 0.75);
        put("assets_total", assets);
        if (!financial) {
            put("total_current_assets", assets * 0.55);
            put("non_current_nets_total", assets * 0.45);
            put("accounts_receivable", annualRevenue * shape.between(0.03, 0.3));
        }
        put("cash", assets * shape.between(0.05, 0.3));
        put("total_debt", assets * leverage);
        put("holder_equity_total", assets * (1 - leverage));
    } else {
        // Reached for any kind other than "income" and "balance". Operating cash follows the
        // profit with a spread, so a loss usually comes with an outflow.
        const double operating = netProfit * (shape.between(0.5, 1.4) + 0.3 * noise.normal());
        const double capex = revenue * shape.between(0.02, 0.15);
        const double invest = -capex * 1.1;
        const double financing = -std::abs(netProfit) * 0.3 + revenue * 0.03 * noise.normal();
        put("act_cash_flow_net", operating);
        put("invest_cash_flow_net", invest);
        put("financing_cash_flow_net", financing);
        put("pay_fixed_assets_etc_cash", capex);
        put("pay_dividends_profits_interest_cash", std::abs(netProfit) * 0.3 * share);
        // The sum of the three flows before rounding, so it can differ by a unit or two from the
        // sum of the printed figures.
        put("cash_equivalents_net_addition", operating + invest + financing);
    }
    return row;
}

json MarketUniverse::statements(const std::string& kind, const std::string& thscode, const std::string& period,
                                int limit) const
{
    if (period != "annual" && period != "quarterly")
        throw ApiFailure(4000, "period 取值无效");
    json items = json::array();
    const auto* stock = findStock(thscode);
    if (!stock)
        return {{"item", items}};
    const auto periods = periodsOf(*stock, period == "quarterly");
    // Takes the newest reports first; a limit outside 1 to 20 is moved to the nearer end, so at
    // least one report is returned if there is any.
    for (std::size_t i = 0; i < periods.size() && i < static_cast<std::size_t>(std::clamp(limit, 1, 20)); ++i) {
        auto row = statementJson(kind, *stock, periods[i]);
        row["period"] = period;
        // An annual report is the fourth-quarter period under another name: since figures
        // accumulate over the year, its values are those of the full year.
        if (period == "annual")
            row["fiscal_period"] = "FY";
        items.push_back(std::move(row));
    }
    return {{"timestamp", shanghaiMidnightMs(latestTradingDay())}, {"item", std::move(items)}};
}

json MarketUniverse::indicators(const std::string& thscode, const std::string& report) const
{
    int year = 0;
    int quarter = 0;
    char tail = 0;
    // sscanf() returns 2 only if nothing follows the quarter digit, and the length rules out
    // shorter years: "2023-2" passes, "23-2" and "2023-12" do not.
    if (std::sscanf(report.c_str(), "%4d-%1d%c", &year, &quarter, &tail) != 2 || report.size() != 6 || quarter < 1 ||
        quarter > 4)
        throw ApiFailure(4000, "report 格式错误,应为 yyyy-N");
    // Returned unchanged, with empty abilities, for an unknown stock or a period without a
    // published report.
    json result = {{"thscode", thscode}, {"report", report}, {"abilities", json::array()}};
    const auto* stock = findStock(thscode);
    if (!stock)
        return result;
    const auto periods = periodsOf(*stock, true);
    const auto periodOf = [&](int fiscalYear) {
        return std::find_if(periods.begin(), periods.end(),
                            [&](const Period& p) { return p.year == fiscalYear && p.quarter == quarter; });
    };
    const auto period = periodOf(year);
    if (period == periods.end())
        return result;
    // Growth compares with the same quarter of the previous year, because the figures accumulate
    // within a year. There is no match for the oldest reports.
    const auto yearAgo = periodOf(year - 1);

    // One period's three statements; a figure is absent where its statement has no such line.
    using Figure = std::optional<double>;
    struct Figures {
        json income, balance, flows;
    };
    // Turns a missing or null figure into an empty value. The helpers below pass emptiness on, so
    // a gap in a statement ends as a null indicator and not as a wrong number.
    const auto figure = [](const json& row, const char* key) {
        const auto it = row.find(key);
        return it == row.end() || it->is_null() ? Figure() : Figure(it->get<double>());
    };
    const auto figuresOf = [&](const Period& p) {
        return Figures{statementJson("income", *stock, p), statementJson("balance", *stock, p),
                       statementJson("cashflow", *stock, p)};
    };
    const auto now = figuresOf(*period);
    const auto ago = yearAgo != periods.end() ? std::optional(figuresOf(*yearAgo)) : std::nullopt;
    const auto income = [&](const char* key) { return figure(now.income, key); };
    const auto balance = [&](const char* key) { return figure(now.balance, key); };
    const auto flows = [&](const char* key) { return figure(now.flows, key); };

    const auto valueText = [](Figure value, int decimals) {
        return value ? json(fixed(*value, decimals)) : json(nullptr);
    };
    // Empty also for a divisor of 0, which would otherwise print as infinity.
    const auto quotient = [](Figure a, Figure b, double scale) {
        return a && b && *b != 0 ? Figure(*a / *b * scale) : std::nullopt;
    };
    const auto percent = [&](Figure a, Figure b) { return valueText(quotient(a, b, 100), 2); };
    const auto times = [&](Figure a, Figure b) { return valueText(quotient(a, b, 1), 2); };
    // The statement is chosen by a pointer to a member of Figures, so one helper reads the same
    // line now and a year ago. Dividing by the absolute value keeps the sign meaningful after a
    // loss: from -100 to 50 is +150%.
    const auto growth = [&](const json Figures::*statement, const char* key, int decimals = 2) {
        if (!ago)
            return json(nullptr);
        const Figure current = figure(now.*statement, key);
        const Figure previous = figure((*ago).*statement, key);
        if (!current || !previous || *previous == 0)
            return json(nullptr);
        return valueText((*current - *previous) / std::abs(*previous) * 100, decimals);
    };
    const auto sum = [](Figure a, Figure b) { return a && b ? Figure(*a + *b) : std::nullopt; };
    const auto share = [](Figure a, double part) { return a ? Figure(*a * part) : std::nullopt; };

    // Banks, brokers and insurers report no cost of sales, inventory or current items: the service
    // writes "--" there.
    const bool financial = isFinancial(industryNames_[static_cast<std::size_t>(stock->industry)]);
    const json notApplicable = "--";
    // Constant for the company; the stream below also takes in the period's end and varies from
    // report to report.
    Random shape{seed_, stock->key, 17};
    Random random{seed_, stock->key, static_cast<std::uint64_t>(period->endSerial), 17};
    const double currentDebtShare = shape.between(0.45, 0.85);
    const double quickShare = shape.between(0.55, 0.9);
    // The yearly rate counts for the part of the year that has passed, and the days below use 90
    // per quarter. Without noise, 8 a year is 4 by mid-year, and 180 / 4 gives the same 45 days as
    // 360 / 8.
    const double inventoryTurnover = shape.between(1.5, 12) * quarter / 4 * (1 + 0.1 * random.normal());
    const double recurringShare = random.between(0.85, 1); // of the profit, without one-off items
    const Figure revenue = income("operating_income");
    const Figure netProfit = income("net_profit");
    const Figure parentProfit = income("parent_holder_net_profit");
    const Figure assets = balance("assets_total");
    const Figure equity = balance("holder_equity_total");
    // Financial companies have no split of their debt, so cash_ratio compares their cash with all
    // of it.
    const Figure currentDebt = share(balance("total_debt"), financial ? 1.0 : currentDebtShare);
    const Figure operatingCash = flows("act_cash_flow_net");
    const Figure capex = flows("pay_fixed_assets_etc_cash");
    const Figure interest = income("interest_expenses");

    // Now and then a value comes with blanks around it, as the service sometimes writes them.
    const auto indicator = [&](const char* id, json value) {
        if (value.is_string() && random.chance(0.04))
            value = " " + value.get<std::string>() + " ";
        return json{{"index_id", id}, {"value", std::move(value)}};
    };
    const auto ability = [](const char* id, json indicators) {
        return json{{"ability", id}, {"indicators", std::move(indicators)}};
    };
    result["abilities"] = json::array({
        ability(
            "growth",
            {indicator("total_assets_growth_ratio", growth(&Figures::balance, "assets_total")),
             indicator("net_profit_yoy_growth_ratio", growth(&Figures::income, "net_profit")),
             indicator("operating_income_yoy_growth_ratio", growth(&Figures::income, "operating_income")),
             indicator("operating_profit_yoy_growth_ratio", growth(&Figures::income, "operating_profit")),
             indicator("calculate_operating_income_yoy_growth_ratio", growth(&Figures::income, "operating_income", 4)),
             indicator("calculate_operating_profit_yoy_growth_ratio", growth(&Figures::income, "operating_profit", 4)),
             indicator("calculate_parent_holder_net_profit_yoy_growth_ratio",
                       growth(&Figures::income, "parent_holder_net_profit", 4)),
             indicator("fixed_asset_invest_expansion_ratio", percent(capex, assets))}),
        ability("profitability",
                {indicator("sale_gross_margin",
                           financial ? notApplicable
                                     : percent(sum(revenue, share(income("operating_costs"), -1)), revenue)),
                 indicator("sale_net_interest_ratio", percent(netProfit, revenue)),
                 indicator("total_assets_net_ratio", percent(netProfit, assets)),
                 indicator("index_deduct_weighted_avg_roe", percent(share(parentProfit, recurringShare), equity)),
                 indicator("index_weighted_avg_roe", percent(parentProfit, equity)),
                 indicator("basic_eps", valueText(income("basic_eps"), 2))}),
        ability("solvency",
                {indicator("current_ratio",
                           financial ? notApplicable : times(balance("total_current_assets"), currentDebt)),
                 indicator("quick_ratio",
                           financial ? notApplicable
                                     : times(share(balance("total_current_assets"), quickShare), currentDebt)),
                 indicator("assets_debt_ratio", percent(balance("total_debt"), assets)),
                 indicator("cash_ratio", percent(balance("cash"), currentDebt)),
                 indicator("earned_interest_multiple", times(sum(income("profit_total"), interest), interest)),
                 indicator("long_term_debt_equity_ratio",
                           times(share(balance("total_debt"), 1 - currentDebtShare), equity))}),
        ability("operation",
                {indicator("total_assets_turnover_ratio", times(revenue, assets)),
                 indicator("inventory_turnover_ratio", financial ? notApplicable : valueText(inventoryTurnover, 2)),
                 indicator("inventory_turnover_days",
                           financial ? notApplicable : valueText(90.0 * quarter / inventoryTurnover, 2)),
                 indicator("current_assets_turnover_ratio",
                           financial ? notApplicable : times(revenue, balance("total_current_assets"))),
                 indicator("receive_account_turnover_ratio",
                           financial ? notApplicable : times(revenue, balance("accounts_receivable")))}),
        ability("cash-flow",
                {indicator("cash_operating_index", times(operatingCash, netProfit)),
                 indicator("operating_cash_flow_net_divide_income", percent(operatingCash, revenue)),
                 indicator("net_profit_cash_content", percent(operatingCash, netProfit)),
                 indicator("operating_cash_net_yoy_growth_ratio", growth(&Figures::flows, "act_cash_flow_net")),
                 indicator("cash_meet_invest_ratio", times(operatingCash, capex))}),
    });
    return result;
}

json MarketUniverse::dumpLink(const std::string& kind, const std::string& baseURL) const
{
    // Asks dumpFile() itself whether the kind exists, so there is no second list of kinds to
    // maintain. The file is built for this and thrown away.
    if (!dumpFile(kind))
        throw ApiFailure(4004, "未知的数据包 " + kind);
    char signature[24];
    // Follows from seed and kind alone, so asking again gives the same signature.
    std::snprintf(signature, sizeof signature, "%016llx", static_cast<unsigned long long>(mix(seed_ ^ hashText(kind))));
    const auto expires = shanghaiMidnightMs(tradingDays_.back()) + 16 * 3'600'000;
    return {{"presigned_url",
             baseURL + "/downloads/" + kind + ".parquet?expires=" + std::to_string(expires / 1000) +
                 "&signature=" + signature},
            {"presigned_url_expires_at", isoDay(tradingDays_.back()) + "T16:15:00+08:00"},
            {"expires_in_seconds", 900}};
}

// Returns the bytes of one data package, or nothing for an unknown kind, which dumpLink() turns
// into an error. The three columns of the factor file and the seven of the bar files are filled in
// step, so entry n of each belongs to the same row.
std::optional<std::string> MarketUniverse::dumpFile(const std::string& kind) const
{
    // A sample of the market, so that a demo download is small: the first stocks, the last days.
    const std::size_t stockCount = std::min<std::size_t>(stocks_.size(), 40);
    if (kind == "adjustment-factors") {
        ParquetColumn codes{"thscode", std::vector<std::string>{}};
        ParquetColumn dates{"date_ms", std::vector<std::int64_t>{}};
        ParquetColumn factors{"adjust_factor", std::vector<double>{}};
        for (std::size_t i = 0; i < stockCount; ++i) {
            const auto& stock = stocks_[i];
            // The same start day and yearly cut as in stockHistorical(), so the factor fits the
            // bars; change both together.
            const int first = std::max(stock.listedSerial, latestTradingDay() - 3653);
            const int years = civilDate(latestTradingDay()).year - civilDate(first).year;
            // std::get() must name the type the column was created with above, or it throws.
            std::get<std::vector<std::string>>(codes.values).push_back(stock.thscode);
            std::get<std::vector<std::int64_t>>(dates.values).push_back(shanghaiMidnightMs(latestTradingDay()));
            std::get<std::vector<double>>(factors.values).push_back(std::pow(0.985, years));
        }
        return parquetFile({codes, dates, factors});
    }
    const std::size_t days = kind == "daily-k" ? 120 : kind == "daily-k-10d" ? 10 : 0;
    if (days == 0)
        return std::nullopt;
    // Counts back from the end with the latest day included: of 100 trading days, the 10-day
    // package starts at position 90. A shorter calendar is taken whole.
    const auto startMs = shanghaiMidnightMs(tradingDays_[tradingDays_.size() - std::min(days, tradingDays_.size())]);
    const auto endMs = shanghaiMidnightMs(latestTradingDay());
    std::vector<std::string> codes;
    std::vector<std::int64_t> dates;
    std::vector<double> open, high, low, close, volume;
    for (std::size_t i = 0; i < stockCount; ++i) {
        // Uses the public history, so a package holds the same prices as a chart request. A stock
        // listed within the range adds fewer rows.
        const json history = stockHistorical(stocks_[i].thscode, startMs, endMs, "none");
        for (const auto& bar : history["item"]) {
            codes.push_back(stocks_[i].thscode);
            dates.push_back(bar["date_ms"].get<std::int64_t>());
            open.push_back(bar["open_price"].get<double>());
            high.push_back(bar["high_price"].get<double>());
            low.push_back(bar["low_price"].get<double>());
            close.push_back(bar["close_price"].get<double>());
            volume.push_back(bar["volume"].get<double>());
        }
    }
    return parquetFile({{"thscode", std::move(codes)},
                        {"date_ms", std::move(dates)},
                        {"open_price", std::move(open)},
                        {"high_price", std::move(high)},
                        {"low_price", std::move(low)},
                        {"close_price", std::move(close)},
                        {"volume", std::move(volume)}});
}

} // namespace vantrel::fakemarket
