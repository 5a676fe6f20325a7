#include "models/SettingsStore.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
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

[[noreturn]] void throwSystemError(int error, const std::string& what)
{
    throw std::system_error(error, std::generic_category(), what);
}

// An open file descriptor that closes itself.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    int get() const { return fd_; }

    // Closes now and reports the failure that a close can bring (a delayed write error).
    int close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

void writeAll(int fd, const std::string& bytes, const std::string& what)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throwSystemError(errno, what);
        }
        written += static_cast<std::size_t>(count);
    }
}

// Replaces `target` with `bytes` through a temporary sibling; the temporary goes on every failure.
void writeAtomically(const std::filesystem::path& target, const std::string& bytes)
{
    const std::string what = "无法写入 " + target.string();
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0)
        throwSystemError(errno, what);
    try {
        writeAll(file.get(), bytes, what);
        if (::fsync(file.get()) != 0 || file.close() != 0)
            throwSystemError(errno, what);
        if (::rename(temporary.c_str(), target.c_str()) != 0)
            throwSystemError(errno, what);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // Make the rename itself durable; the new content is in place whatever this gives.
    FileDescriptor folder(::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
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
        throwSystemError(error.value(), "无法创建 " + directory_.string());
    writeAtomically(directory_ / fileName, settings.toJson().dump(2));
}

} // namespace vantrel
