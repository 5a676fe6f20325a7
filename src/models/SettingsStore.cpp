#include "models/SettingsStore.h"

#include "data/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace vantrel {
namespace {

std::filesystem::path homeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return std::filesystem::path("/");
}

} // namespace

SettingsStore::SettingsStore(std::filesystem::path directory) : directory_(std::move(directory)) {}

std::filesystem::path SettingsStore::defaultDirectory()
{
    std::filesystem::path dataHome;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        dataHome = xdg;
    else
        dataHome = homeDirectory() / ".local" / "share";
    return dataHome / "Vantrel";
}

AppSettings SettingsStore::loadSettings() const
{
    std::ifstream file(directory_ / fileName, std::ios::binary);
    if (!file)
        return AppSettings{};
    std::ostringstream text;
    text << file.rdbuf(); // a folder in its place reads as nothing, which parses as no JSON
    return AppSettings::fromJson(nlohmann::json::parse(text.str(), nullptr, false));
}

void SettingsStore::saveSettings(const AppSettings& settings) const
{
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    if (error)
        throw std::system_error(error, "无法创建 " + directory_.string());
    AtomicFile::replace(directory_ / fileName, settings.toJson().dump(2));
}

} // namespace vantrel
