#include "data/AtomicFile.h"

#include "data/AsciiText.h"
#include "data/FileError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace vantrel::AtomicFile {
namespace {

[[noreturn]] void throwFileError(FileError::Operation operation, const std::filesystem::path& path, int error)
{
    throw FileError(operation, path, std::error_code(error, std::generic_category()));
}

// An open file descriptor that closes itself.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    int get() const { return fd_; }

    // Hands the descriptor over; this one closes nothing.
    int release() { return std::exchange(fd_, -1); }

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

void writeAll(int fd, std::string_view bytes, const std::filesystem::path& target)
{
    while (!bytes.empty()) {
        const auto count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throwFileError(FileError::Operation::write, target, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

// Opens a new file at `pattern`, its trailing "XXXXXX" replaced by letters no file of the folder
// has, with `mode` less the umask (or as the folder's default ACL says); -1 with errno on failure.
int createUnique(std::string& pattern, mode_t mode)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::minstd_rand random(std::random_device{}());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (auto letter = pattern.end() - 6; letter != pattern.end(); ++letter)
            *letter = letters[pick(random)];
        const int fd = ::open(pattern.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The temporary file of a replacement, with the permissions `access` asks for.
int createTemporary(std::string& pattern, const std::filesystem::path& target, Access access)
{
    if (access == Access::ownerOnly)
        return ::mkostemp(pattern.data(), O_CLOEXEC);
    struct stat replaced {};
    if (::stat(target.c_str(), &replaced) != 0 || !S_ISREG(replaced.st_mode))
        return createUnique(pattern, 0666);
    const int fd = createUnique(pattern, 0600);
    if (fd >= 0 && ::fchmod(fd, replaced.st_mode & 07777) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        errno = error;
        return -1;
    }
    return fd;
}

// A new temporary file, locked: the lock tells removeStaleTemporaries that it is still being
// written (a killed writer's lock goes with it). One that a tidying removed between its creation and
// the lock is given up for a new one.
FileDescriptor lockedTemporary(std::string& temporary, const std::filesystem::path& target, Access access)
{
    const std::string pattern = temporary;
    for (int attempt = 0;; ++attempt) {
        FileDescriptor file(createTemporary(temporary, target, access));
        if (file.get() < 0)
            throwFileError(FileError::Operation::write, target, errno);
        ::flock(file.get(), LOCK_EX);
        struct stat opened {};
        struct stat named {};
        const bool inPlace = ::fstat(file.get(), &opened) == 0 && ::stat(temporary.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
        if (inPlace || attempt == 2)
            return file;
        temporary = pattern;
    }
}

constexpr std::string_view temporarySuffix = "XXXXXX";

} // namespace

StagedReplacement::StagedReplacement(const std::filesystem::path& target,
                                     const std::function<void(const Output&)>& produce, Access access,
                                     std::string_view temporaryStem)
    : target_(target)
{
    std::string hiddenName(".");
    hiddenName.append(temporaryStem.empty() ? target.filename().string() : std::string(temporaryStem))
        .append(".")
        .append(temporarySuffix);
    std::string temporary = (target.parent_path() / hiddenName).string();
    FileDescriptor file = lockedTemporary(temporary, target, access);
    try {
        // Start the disk writing of each few megabytes while the rest is produced, so that the
        // flush at the end has little left to wait for.
        constexpr off_t flushStep = 4 << 20;
        off_t written = 0;
        off_t flushed = 0;
        produce([&](std::string_view chunk) {
            writeAll(file.get(), chunk, target);
            written += static_cast<off_t>(chunk.size());
            if (written - flushed >= flushStep) {
                ::sync_file_range(file.get(), flushed, written - flushed, SYNC_FILE_RANGE_WRITE);
                flushed = written;
            }
        });
        if (::fsync(file.get()) != 0)
            throwFileError(FileError::Operation::write, target, errno);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    temporary_ = std::move(temporary);
    fd_ = file.release();
}

StagedReplacement::StagedReplacement(StagedReplacement&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::exchange(other.temporary_, {})),
      fd_(std::exchange(other.fd_, -1))
{}

StagedReplacement::~StagedReplacement()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

void StagedReplacement::commit()
{
    FileDescriptor file(std::exchange(fd_, -1));
    if (file.close() != 0 || ::rename(temporary_.c_str(), target_.c_str()) != 0)
        throwFileError(FileError::Operation::write, target_, errno); // the destructor removes the temporary
    temporary_.clear();
    // Make the rename itself durable; the new content is in place whatever this gives.
    const auto folder = target_.parent_path().empty() ? std::filesystem::path(".") : target_.parent_path();
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0)
        ::fsync(directory.get());
}

void replace(const std::filesystem::path& target, const std::function<void(const Output&)>& produce, Access access,
             std::string_view temporaryStem)
{
    StagedReplacement(target, produce, access, temporaryStem).commit();
}

void replace(const std::filesystem::path& target, std::string_view bytes, Access access)
{
    replace(
        target, [bytes](const Output& output) { output(bytes); }, access);
}

void ReadBuffer::release()
{
    data_.reset();
    size_ = 0;
    capacity_ = 0;
}

void ReadBuffer::reserve(std::size_t bytes)
{
    if (bytes <= capacity_)
        return;
    auto grown = std::make_unique_for_overwrite<char[]>(bytes);
    std::copy_n(data_.get(), size_, grown.get());
    data_ = std::move(grown);
    capacity_ = bytes;
}

std::error_code readInto(const std::filesystem::path& file, ReadBuffer& buffer, std::size_t limit, std::size_t spare)
{
    const auto failure = [&buffer](int code) {
        buffer.size_ = 0;
        return std::error_code(code, std::generic_category());
    };
    buffer.size_ = 0;
    try {
        // Without O_NONBLOCK the open of a FIFO would wait for a writer; a regular file ignores it.
        FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        struct stat status {};
        if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0)
            return failure(errno);
        if (!S_ISREG(status.st_mode))
            return failure(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
        const auto size = static_cast<std::size_t>(status.st_size);
        if (size > limit)
            return failure(EFBIG);
        // One byte more than the size shows that the end was reached, also for a file that grew.
        buffer.reserve(size + 1 + spare);
        for (;;) {
            if (buffer.size_ > limit)
                return failure(EFBIG);
            if (buffer.size_ + spare == buffer.capacity_)
                buffer.reserve(buffer.capacity_ * 2);
            const auto count =
                ::read(fd.get(), buffer.data_.get() + buffer.size_, buffer.capacity_ - spare - buffer.size_);
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                return failure(errno);
            }
            if (count == 0)
                return {};
            buffer.size_ += static_cast<std::size_t>(count);
        }
    } catch (const std::exception&) {
        return failure(ENOMEM); // no room for the content
    }
}

std::optional<std::string> read(const std::filesystem::path& file, std::size_t limit, std::error_code* error)
{
    ReadBuffer buffer;
    const std::error_code failure = readInto(file, buffer, limit);
    if (error)
        *error = failure;
    if (failure)
        return std::nullopt;
    return std::string(buffer.content());
}

bool isTemporaryOf(std::string_view name, std::string_view stem)
{
    const std::size_t length = 1 + stem.size() + 1 + temporarySuffix.size();
    if (stem.empty() || name.size() != length || name[0] != '.' || name.substr(1, stem.size()) != stem ||
        name[1 + stem.size()] != '.')
        return false;
    const auto suffix = name.substr(length - temporarySuffix.size());
    return std::all_of(suffix.begin(), suffix.end(), isAsciiAlphanumeric);
}

int removeStaleTemporaries(const std::filesystem::path& folder, std::span<const std::string> stems)
{
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (std::none_of(stems.begin(), stems.end(),
                         [&name](const std::string& stem) { return isTemporaryOf(name, stem); }))
            continue;
        FileDescriptor file(::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY));
        struct stat status {};
        if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue; // a write in progress
        if (::unlink(it->path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

std::filesystem::path moveAside(const std::filesystem::path& file)
{
    constexpr int attempts = 1000;
    int failure = EEXIST;
    for (int n = 1; n <= attempts && failure == EEXIST; ++n) {
        const std::filesystem::path aside = file.string() + (n == 1 ? ".bad" : ".bad-" + std::to_string(n));
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        failure = errno;
    }
    throwFileError(FileError::Operation::moveAside, file, failure);
}

} // namespace vantrel::AtomicFile
