#include "data/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vantrel::AtomicFile {
namespace {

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

void writeAll(int fd, std::string_view bytes, const std::string& what)
{
    while (!bytes.empty()) {
        const auto count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throwSystemError(errno, what);
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

} // namespace

void replace(const std::filesystem::path& target, const std::function<void(const Output&)>& produce)
{
    const std::string what = "无法写入 " + target.string();
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0)
        throwSystemError(errno, what);
    try {
        produce([&](std::string_view chunk) { writeAll(file.get(), chunk, what); });
        if (::fsync(file.get()) != 0 || file.close() != 0)
            throwSystemError(errno, what);
        if (::rename(temporary.c_str(), target.c_str()) != 0)
            throwSystemError(errno, what);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // Make the rename itself durable; the new content is in place whatever this gives.
    const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0)
        ::fsync(directory.get());
}

void replace(const std::filesystem::path& target, std::string_view bytes)
{
    replace(target, [bytes](const Output& output) { output(bytes); });
}

std::optional<std::string> read(const std::filesystem::path& file, std::error_code* error)
{
    const auto fail = [error](int code) -> std::optional<std::string> {
        if (error)
            *error = std::error_code(code, std::generic_category());
        return std::nullopt;
    };
    try {
        FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat status {};
        if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0)
            return fail(errno);
        if (!S_ISREG(status.st_mode))
            return fail(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
        std::string content;
        content.reserve(static_cast<std::size_t>(status.st_size));
        char buffer[1 << 16];
        for (;;) {
            const auto count = ::read(fd.get(), buffer, sizeof buffer);
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                return fail(errno);
            }
            if (count == 0) {
                if (error)
                    error->clear();
                return content;
            }
            content.append(buffer, static_cast<std::size_t>(count));
        }
    } catch (const std::exception&) {
        return fail(ENOMEM); // no room for the content
    }
}

} // namespace vantrel::AtomicFile
