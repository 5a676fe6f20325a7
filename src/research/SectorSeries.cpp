#include "research/SectorSeries.h"

#include "data/JsonNumber.h"
#include "research/PriceRecordsJson.h"
#include "research/SectorSeriesUpdater.h"

#include <algorithm>
#include <bitset>

namespace vantrel {
namespace {

namespace ondemand = simdjson::ondemand;
using simdjson::SUCCESS;

// Each reader returns false for any value the decoding rules refuse, and for an object that holds a
// key twice, as the document decoder refuses one.

// The value of a number the reader's own parsing refuses (an exponent of twenty digits, a number
// beyond the doubles), as the document decoder reads it; none for text that is no number.
std::optional<double> refusedNumber(ondemand::value& value)
{
    std::string_view token = value.raw_json_token();
    const auto end = token.find_last_not_of(" \t\n\r");
    return json::numberValue(token.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// Reads through a value the file has no use for: text in it that is no JSON makes the file damaged.
bool skipValue(ondemand::value value)
{
    ondemand::json_type type;
    if (value.type().get(type) != SUCCESS)
        return false;
    switch (type) {
    case ondemand::json_type::array: {
        ondemand::array array;
        if (value.get_array().get(array) != SUCCESS)
            return false;
        for (auto element : array) {
            ondemand::value inner;
            if (std::move(element).get(inner) != SUCCESS || !skipValue(inner))
                return false;
        }
        return true;
    }
    case ondemand::json_type::object: {
        ondemand::object object;
        if (value.get_object().get(object) != SUCCESS)
            return false;
        for (auto member : object) {
            ondemand::field field;
            std::string_view key;
            if (std::move(member).get(field) != SUCCESS || field.unescaped_key().get(key) != SUCCESS ||
                !skipValue(field.value()))
                return false;
        }
        return true;
    }
    case ondemand::json_type::number: {
        ondemand::number number;
        return value.get_number().get(number) == SUCCESS || refusedNumber(value);
    }
    case ondemand::json_type::string: {
        std::string_view text;
        return value.get_string().get(text) == SUCCESS;
    }
    case ondemand::json_type::boolean: {
        bool flag = false;
        return value.get_bool().get(flag) == SUCCESS;
    }
    case ondemand::json_type::null: {
        bool isNull = false;
        return value.is_null().get(isNull) == SUCCESS && isNull;
    }
    }
    return false;
}

// The keys of one object that the reader does not know, to find one that comes twice.
class UnknownKeys {
public:
    // False when the key came before.
    bool add(std::string_view key)
    {
        if (std::find(keys_.begin(), keys_.end(), key) != keys_.end())
            return false;
        keys_.push_back(key);
        return true;
    }

private:
    std::vector<std::string_view> keys_;
};

bool readText(ondemand::value value, std::string& out)
{
    std::string_view text;
    if (value.get_string().get(text) != SUCCESS)
        return false;
    out.assign(text);
    return true;
}

bool readOptionalDouble(ondemand::value value, std::optional<double>& out)
{
    // A failed read leaves the value in place, so null is only looked for once a number is not there.
    double number = 0;
    if (const auto error = value.get_double().get(number); error == SUCCESS || error == simdjson::NUMBER_ERROR) {
        const auto read = error == SUCCESS ? std::optional(number) : refusedNumber(value);
        out = read;
        return read.has_value();
    }
    bool isNull = false;
    return value.is_null().get(isNull) == SUCCESS && isNull;
}

// A bar's time: an integer beyond 64 bits, however written, reads as the nearest bound, which no day
// holds (as the document decoder reads it).
bool readTime(ondemand::value value, std::int64_t& out)
{
    if (value.get_int64().get(out) == SUCCESS)
        return true;
    double number = 0;
    std::optional<double> read;
    if (const auto error = value.get_double().get(number); error == SUCCESS)
        read = number;
    else if (error == simdjson::NUMBER_ERROR)
        read = refusedNumber(value);
    const auto bound = read ? json::boundOfWideInteger(*read) : std::nullopt;
    if (!bound)
        return false;
    out = *bound;
    return true;
}

// Where a bar key's value goes: 0 … 5 its optional numbers in declaration order, 6 the day.
constexpr int dateKey = 6;
constexpr int unknownKey = -1;

int barKey(std::string_view key)
{
    switch (key.size()) {
    case 6:
        return key == "volume" ? 4 : unknownKey;
    case 7:
        return key == "date_ms" ? dateKey : unknownKey;
    case 8:
        return key == "turnover" ? 5 : unknownKey;
    case 9:
        return key == "low_price" ? 2 : unknownKey;
    case 10:
        return key == "open_price" ? 0 : key == "high_price" ? 1 : unknownKey;
    case 11:
        return key == "close_price" ? 3 : unknownKey;
    default:
        return unknownKey;
    }
}

std::optional<double>& barNumber(PriceBar& bar, int key)
{
    std::optional<double>* const fields[] = {&bar.open_price,  &bar.high_price, &bar.low_price,
                                             &bar.close_price, &bar.volume,     &bar.turnover};
    return *fields[key];
}

bool readBar(ondemand::value value, PriceBar& bar)
{
    ondemand::object object;
    if (value.get_object().get(object) != SUCCESS)
        return false;
    std::bitset<7> seen;
    UnknownKeys unknown;
    for (auto member : object) {
        ondemand::field field;
        std::string_view name;
        if (std::move(member).get(field) != SUCCESS || field.unescaped_key().get(name) != SUCCESS)
            return false;
        const int key = barKey(name);
        if (key == unknownKey) {
            if (!unknown.add(name) || !skipValue(field.value()))
                return false;
            continue;
        }
        if (seen[static_cast<std::size_t>(key)])
            return false;
        seen[static_cast<std::size_t>(key)] = true;
        const bool read = key == dateKey ? readTime(field.value(), bar.date_ms)
                                         : readOptionalDouble(field.value(), barNumber(bar, key));
        if (!read)
            return false;
    }
    return seen[dateKey];
}

bool readBars(ondemand::value value, std::vector<PriceBar>& bars)
{
    // Series hold at most 300 bars after an update: room for them saves growing the list.
    constexpr std::size_t usualBars = 300;
    ondemand::array array;
    if (value.get_array().get(array) != SUCCESS)
        return false;
    bars.reserve(usualBars);
    for (auto element : array) {
        ondemand::value barValue;
        PriceBar bar;
        if (std::move(element).get(barValue) != SUCCESS || !readBar(barValue, bar))
            return false;
        // A bar an older build kept with figures no market has, or at a time no day holds, is left
        // out, as an answer's is.
        if (auto checked = PriceBar::checked(std::move(bar)))
            bars.push_back(std::move(*checked));
    }
    // A file written elsewhere may hold its bars out of order or one day twice: they are put as the
    // merge of an update keeps them.
    if (!SeriesMerge::isMerged(bars))
        bars = SeriesMerge::merge(bars, {}, bars.size());
    return true;
}

bool readSeries(ondemand::value value, SectorSeries& series)
{
    ondemand::object object;
    if (value.get_object().get(object) != SUCCESS)
        return false;
    bool hasCode = false, hasName = false, hasBars = false;
    UnknownKeys unknown;
    // A known key read before is as refused as a value that does not read.
    const auto readOnce = [](bool& has, auto read) { return !has && (has = read()); };
    for (auto member : object) {
        ondemand::field field;
        std::string_view key;
        if (std::move(member).get(field) != SUCCESS || field.unescaped_key().get(key) != SUCCESS)
            return false;
        bool read = true;
        if (key == "thscode")
            read = readOnce(hasCode, [&] { return readText(field.value(), series.thscode); });
        else if (key == "name")
            read = readOnce(hasName, [&] { return readText(field.value(), series.name); });
        else if (key == "bars")
            read = readOnce(hasBars, [&] { return readBars(field.value(), series.bars); });
        else
            read = unknown.add(key) && skipValue(field.value());
        if (!read)
            return false;
    }
    return hasCode && hasName && hasBars;
}

} // namespace

std::optional<std::vector<SectorSeries>> SectorSeries::decodeList(simdjson::padded_string_view text)
{
    thread_local ondemand::parser parser;
    // The parser's buffers take some five times the text; after an unusually long one they are given back.
    struct GiveBackLarge {
        ~GiveBackLarge()
        {
            if (parser.capacity() > keptTextCapacity)
                parser = ondemand::parser();
        }
    } giveBack;
    ondemand::document document;
    ondemand::array array;
    if (parser.iterate(text).get(document) != SUCCESS || document.get_array().get(array) != SUCCESS)
        return std::nullopt;
    std::vector<SectorSeries> list;
    for (auto element : array) {
        ondemand::value value;
        if (std::move(element).get(value) != SUCCESS || !readSeries(value, list.emplace_back()))
            return std::nullopt;
    }
    // Whatever follows the array makes the text no JSON document.
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS)
        return std::nullopt;
    return list;
}

std::vector<double> SectorSeries::positiveCloses() const
{
    std::vector<double> closes;
    closes.reserve(bars.size());
    for (const PriceBar& bar : bars)
        if (bar.close_price.value_or(0) > 0)
            closes.push_back(*bar.close_price);
    return closes;
}

void writeJson(JsonWriter& writer, const SectorSeries& series)
{
    writer.beginObject();
    writer.member("thscode", series.thscode);
    writer.member("name", series.name);
    writer.member("bars", series.bars);
    writer.endObject();
}

} // namespace vantrel
