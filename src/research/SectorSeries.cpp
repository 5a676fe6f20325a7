#include "research/SectorSeries.h"

#include "research/PriceRecordsJson.h"

#include <bitset>

namespace vantrel {
namespace {

namespace ondemand = simdjson::ondemand;
using simdjson::SUCCESS;

// Each reader returns false for any value the decoding rules refuse. A key that occurs twice
// keeps its first value, as the document decoder does.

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
    bool isNull = false;
    if (value.is_null().get(isNull) != SUCCESS)
        return false;
    if (isNull)
        return true;
    double number = 0;
    if (value.get_double().get(number) != SUCCESS)
        return false;
    out = number;
    return true;
}

// The optional members of a bar, in the order of its declaration.
constexpr std::string_view barNumberKeys[] = {"open_price", "high_price", "low_price", "close_price", "volume",
                                              "turnover"};

std::optional<double> PriceBar::*const barNumberFields[] = {&PriceBar::open_price,  &PriceBar::high_price,
                                                            &PriceBar::low_price,   &PriceBar::close_price,
                                                            &PriceBar::volume,      &PriceBar::turnover};

bool readBar(ondemand::value value, PriceBar& bar)
{
    ondemand::object object;
    if (value.get_object().get(object) != SUCCESS)
        return false;
    std::bitset<7> seen;
    for (auto member : object) {
        ondemand::field field;
        std::string_view key;
        if (std::move(member).get(field) != SUCCESS || field.unescaped_key().get(key) != SUCCESS)
            return false;
        if (key == "date_ms") {
            if (seen[6])
                continue;
            seen[6] = true;
            if (field.value().get_int64().get(bar.date_ms) != SUCCESS)
                return false;
            continue;
        }
        for (std::size_t i = 0; i < std::size(barNumberKeys); ++i) {
            if (key != barNumberKeys[i])
                continue;
            if (!seen[i] && !readOptionalDouble(field.value(), bar.*barNumberFields[i]))
                return false;
            seen[i] = true;
            break;
        }
    }
    return seen[6];
}

bool readBars(ondemand::value value, std::vector<PriceBar>& bars)
{
    ondemand::array array;
    if (value.get_array().get(array) != SUCCESS)
        return false;
    for (auto element : array) {
        ondemand::value barValue;
        if (std::move(element).get(barValue) != SUCCESS || !readBar(barValue, bars.emplace_back()))
            return false;
    }
    return true;
}

bool readSeries(ondemand::value value, SectorSeries& series)
{
    ondemand::object object;
    if (value.get_object().get(object) != SUCCESS)
        return false;
    bool hasCode = false, hasName = false, hasBars = false;
    for (auto member : object) {
        ondemand::field field;
        std::string_view key;
        if (std::move(member).get(field) != SUCCESS || field.unescaped_key().get(key) != SUCCESS)
            return false;
        bool read = true;
        if (key == "thscode" && !hasCode)
            read = hasCode = readText(field.value(), series.thscode);
        else if (key == "name" && !hasName)
            read = hasName = readText(field.value(), series.name);
        else if (key == "bars" && !hasBars)
            read = hasBars = readBars(field.value(), series.bars);
        if (!read)
            return false;
    }
    return hasCode && hasName && hasBars;
}

} // namespace

std::optional<std::vector<SectorSeries>> SectorSeries::decodeList(simdjson::padded_string_view text)
{
    thread_local ondemand::parser parser;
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
    for (const PriceBar& bar : bars) {
        if (bar.close_price.value_or(0) > 0)
            closes.push_back(*bar.close_price);
    }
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
