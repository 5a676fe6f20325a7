#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string_view>

namespace vantrel {

// The interface languages; Chinese is the default.
enum class AppLanguage { zh, en };

inline constexpr std::array<AppLanguage, 2> allAppLanguages = {AppLanguage::zh, AppLanguage::en};

std::string_view rawValue(AppLanguage language);

// The language whose raw value is exactly `raw`; none for any other text.
std::optional<AppLanguage> appLanguage(std::string_view raw);

// JSON form: the raw value as a single string; decoding a string that names no language throws.
void to_json(nlohmann::json& json, AppLanguage language);
void from_json(const nlohmann::json& json, AppLanguage& language);

} // namespace vantrel
