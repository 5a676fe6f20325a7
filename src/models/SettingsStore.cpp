#include "models/SettingsStore.h"

#include "data/AtomicFile.h"
#include "data/FileError.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <pwd.h>
#include <string>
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

// Where a save writes: the file itself, or the file a symbolic link in its place finally leads to
// (kept, say, by a dotfiles manager), so that the link stays and its target gets the new content.
std::filesystem::path writeTarget(std::filesystem::path file)
{
    constexpr int maxLinks = 40; // as the kernel follows
    for (int links = 0; links < maxLinks; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, error)))
            return file;
        const std::filesystem::path next = std::filesystem::read_symlink(file, error);
        if (error)
            return file;
        file = next.is_absolute() ? next : file.parent_path() / next;
    }
    throw FileError(FileError::Operation::write, file, std::errc::too_many_symbolic_link_levels);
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

std::optional<AppSettings> SettingsStore::peekSettings(const std::filesystem::path& directory,
                                                       std::error_code* readError)
{
    const auto text = AtomicFile::read(directory / fileName, AtomicFile::smallFileLimit, readError);
    if (!text)
        return std::nullopt;
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    return json.is_object() ? std::optional(AppSettings::fromJson(json)) : std::nullopt;
}

AppSettings SettingsStore::loadSettings()
{
    setAside_.reset();
    const std::filesystem::path file = directory_ / fileName;
    std::error_code error;
    if (auto settings = peekSettings(directory_, &error))
        return *std::move(settings);
    if (std::error_code missing; error == std::errc::no_such_file_or_directory ||
        !std::filesystem::exists(std::filesystem::symlink_status(file, missing)))
        return AppSettings{}; // nothing there to keep (also when the folder is a file, or a link leads nowhere yet)
    // Unusable as it stands, yet it may hold what the user chose: out of the way, not overwritten.
    SetAsideFile setAside{.file = file, .movedTo = std::nullopt};
    try {
        setAside.movedTo = AtomicFile::moveAside(file);
    } catch (const std::system_error&) {}
    setAside_ = std::move(setAside);
    return AppSettings{};
}

void SettingsStore::saveSettings(const AppSettings& settings) const
{
    if (setAside_ && !setAside_->movedTo)
        throw FileError(FileError::Operation::write, setAside_->file, std::errc::file_exists);
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    if (error)
        throw FileError(FileError::Operation::createFolder, directory_, error);
    AtomicFile::replace(writeTarget(directory_ / fileName), settings.toJson().dump(2));
}

void SettingsStore::removeStaleTemporaries() const
{
    static const std::array<std::string, 1> targets{fileName};
    AtomicFile::removeStaleTemporaries(directory_, targets);
    // A save through a link writes its temporary beside the link's target.
    const std::filesystem::path file = directory_ / fileName;
    try {
        if (const std::filesystem::path target = writeTarget(file); target != file) {
            const std::array<std::string, 1> linked{target.filename().string()};
            AtomicFile::removeStaleTemporaries(target.parent_path(), linked);
        }
    } catch (const std::system_error&) {}
}

} // namespace vantrel
