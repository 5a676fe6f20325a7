/*
 * Reads, cleans, compares and writes the user's settings. fromJson() starts from the defaults and
 * replaces a member only when the JSON value passes its check, so one bad member does not disturb
 * the others. Pools pass through cleanPool(), with sanitizePool() adding the default as a
 * fallback. A new member has to be added to changedMembers(), fromJson() and toJson() alike.
 */
#include "models/AppSettings.h"

#include "data/AShareSymbol.h"
#include "data/UnicodeText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_set>

namespace vantrel {
namespace {

constexpr std::size_t poolLimit = 20;
// Six digits, a point and a two-letter suffix, as in "600519.SH".
constexpr std::size_t codeLength = 9;

// The member `key` when present and not null.
const nlohmann::json* member(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    // The pointer refers into `object` and is valid only while that stays alive and unmodified.
    return &*found;
}

const std::string* stringMember(const nlohmann::json& object, const char* key)
{
    const auto* value = member(object, key);
    return value && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

std::optional<std::vector<std::string>> stringList(const nlohmann::json& value)
{
    if (!value.is_array())
        return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(value.size());
    for (const auto& element : value) {
        // One element of another type rejects the whole list: ["600519.SH", 5] gives none, not a
        // pool of one.
        if (!element.is_string())
            return std::nullopt;
        texts.push_back(element.get<std::string>());
    }
    return texts;
}

bool isCodeShaped(const std::string& code)
{
    if (code.find('.') == std::string::npos)
        return false;
    // For ASCII the byte count serves as the length, which spares splitting the text; other text
    // is counted in user-perceived characters.
    if (UnicodeText::isAscii(code))
        return code.size() == codeLength;
    return UnicodeText::characters(code).size() == codeLength;
}

} // namespace

const std::vector<std::string>& AppSettings::defaultCashFlowPool()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<std::string> pool = {
        "600519.SH", "000858.SZ", "300033.SZ", "000333.SZ", "600900.SH", "300750.SZ",
        "002415.SZ", "600276.SH", "000651.SZ", "601888.SH", "600809.SH", "002594.SZ",
    };
    return pool;
}

bool AppSettings::isSectorTag(std::string_view tag)
{
    return std::find(sectorTags.begin(), sectorTags.end(), tag) != sectorTags.end();
}

bool AppSettings::isWatchDayOption(std::int64_t days)
{
    return std::find(watchDayOptions.begin(), watchDayOptions.end(), days) != watchDayOptions.end();
}

std::vector<std::string> AppSettings::sanitizePool(const std::vector<std::string>& codes)
{
    auto pool = cleanPool(codes);
    return pool.empty() ? defaultCashFlowPool() : pool;
}

std::vector<std::string> AppSettings::cleanPool(const std::vector<std::string>& codes)
{
    std::vector<std::string> pool;
    std::unordered_set<std::string> seen;
    for (const auto& text : codes) {
        // The limit counts accepted codes, so rejected texts and duplicates before it use up no
        // place.
        if (pool.size() == poolLimit)
            break;
        auto code = AShareSymbol::normalize(text);
        // The shape is tested first, so `seen` holds only accepted codes. Texts are compared after
        // normalising: two spellings of one stock count once, at the place of the first.
        if (!isCodeShaped(code) || !seen.insert(code).second)
            continue;
        pool.push_back(std::move(code));
    }
    return pool;
}

std::vector<SettingsMember> AppSettings::changedMembers(const AppSettings& before, const AppSettings& after)
{
    std::vector<SettingsMember> changed;
    if (before.language != after.language)
        changed.push_back(SettingsMember::language);
    if (before.sectorTag != after.sectorTag)
        changed.push_back(SettingsMember::sectorTag);
    if (before.watchDays != after.watchDays)
        changed.push_back(SettingsMember::watchDays);
    if (before.lastModule != after.lastModule)
        changed.push_back(SettingsMember::lastModule);
    if (before.cashFlowPool != after.cashFlowPool)
        changed.push_back(SettingsMember::cashFlowPool);
    return changed;
}

AppSettings AppSettings::fromJson(const nlohmann::json& json)
{
    AppSettings settings;
    if (!json.is_object())
        return settings;
    // Only "en" changes the language; any other text leaves the default.
    if (const auto* language = stringMember(json, "language"); language && *language == "en")
        settings.language = AppLanguage::en;
    if (const auto* tag = stringMember(json, "sectorTag"); tag && isSectorTag(*tag))
        settings.sectorTag = *tag;
    // An unsigned value above the signed range reads as a negative one here, which is never an option.
    if (const auto* days = member(json, "watchDays"); days && days->is_number_integer()) {
        // A 10 is taken and a 7 leaves the default 5. A 5.0 never gets here, because JSON stores
        // it as a floating-point number.
        if (const auto value = days->get<std::int64_t>(); isWatchDayOption(value))
            settings.watchDays = value;
    }
    // An unknown name gives none, the same as an absent member.
    if (const auto* module = stringMember(json, "lastModule"))
        settings.lastModule = agentModule(*module);
    if (const auto* pool = member(json, "cashFlowPool")) {
        // An empty array, or one without a usable code, ends in the default pool through
        // sanitizePool().
        if (const auto codes = stringList(*pool))
            settings.cashFlowPool = sanitizePool(*codes);
    }
    return settings;
}

nlohmann::json AppSettings::toJson() const
{
    nlohmann::json object = {
        {"language", language},
        {"sectorTag", sectorTag},
        {"watchDays", watchDays},
        {"cashFlowPool", cashFlowPool},
    };
    // Leaving the member out round-trips, since fromJson() reads its absence as no module.
    if (lastModule)
        object["lastModule"] = *lastModule;
    return object;
}

} // namespace vantrel
