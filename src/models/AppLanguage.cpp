/*
 * Translates interface languages to and from their short names: rawValue() serves encoding, and
 * the lookups search allAppLanguages, so both must cover a new language.
 */
#include "models/AppLanguage.h"

#include "models/RawValueCodec.h"

namespace vantrel {

std::string_view rawValue(AppLanguage language)
{
    switch (language) {
    case AppLanguage::zh:
        return "zh";
    case AppLanguage::en:
        return "en";
    }
    // Only a value outside the enumerators gets here.
    return {};
}

std::optional<AppLanguage> appLanguage(std::string_view raw)
{
    return detail::caseNamed(allAppLanguages, raw);
}

void to_json(nlohmann::json& json, AppLanguage language)
{
    json = std::string(rawValue(language));
}

void from_json(const nlohmann::json& json, AppLanguage& language)
{
    language = detail::decodeCase(json, allAppLanguages, "AppLanguage");
}

} // namespace vantrel
