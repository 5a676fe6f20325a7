#pragma once

#include "models/AgentModule.h"
#include "models/AppLanguage.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// The members of the settings, as the controls that write them know them.
enum class SettingsMember { language, sectorTag, watchDays, lastModule, cashFlowPool };

// The user's choices that outlive the process, kept in "settings.json".
struct AppSettings {
    AppLanguage language = AppLanguage::zh;
    std::string sectorTag = "industry";
    std::int64_t watchDays = 5;
    std::optional<AgentModule> lastModule;
    std::vector<std::string> cashFlowPool = defaultCashFlowPool();

    bool operator==(const AppSettings&) const = default;

    // The valid values, which the settings window and the module screens offer.
    static constexpr std::array<std::string_view, 2> sectorTags = {"industry", "cn_concept"};
    static constexpr std::array<std::int64_t, 4> watchDayOptions = {1, 3, 5, 10};
    static const std::vector<std::string>& defaultCashFlowPool();

    static bool isSectorTag(std::string_view tag);
    static bool isWatchDayOption(std::int64_t days);

    // The one cleaner of every cash-flow pool: each text normalised as a stock code, kept when it is
    // nine characters long with a point and not seen before, at most 20; the default pool when
    // nothing is left.
    static std::vector<std::string> sanitizePool(const std::vector<std::string>& codes);
    // The same without the fallback: empty when no text is a code.
    static std::vector<std::string> cleanPool(const std::vector<std::string>& codes);

    // The members whose values differ between the two.
    static std::vector<SettingsMember> changedMembers(const AppSettings& before, const AppSettings& after);

    // The lenient reader of the file's object. Each member is optional (null counts as absent); a
    // member of the wrong type or with a value outside its options falls back to its own default
    // while the others keep what the file says. Anything but an object gives all defaults.
    static AppSettings fromJson(const nlohmann::json& json);

    // The file's object: every member but "lastModule", which is written only when set.
    nlohmann::json toJson() const;
};

} // namespace vantrel
