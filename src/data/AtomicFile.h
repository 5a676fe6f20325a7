#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace vantrel {

// Whole-file replacement that a reader never sees half done, reads that never throw nor wait on
// anything but the disk, and the tidying of what a killed write or a damaged file leaves behind.
namespace AtomicFile {

// The most a read takes of a file that holds a handful of settings ("settings.json",
// "deployment.json", a few hundred bytes each): a thousand times their size.
constexpr std::size_t smallFileLimit = std::size_t{1} << 20;

// Receives the bytes of the new content, chunk by chunk, in order.
using Output = std::function<void(std::string_view chunk)>;

// Who may read the new file: its owner alone (the program's own files), or everyone a document of the
// user's is open to: the permissions of the file it replaces, or for a new file what the umask (and
// the folder's default ACL) leaves of 0666.
enum class Access { ownerOnly, document };

// Replaces `target` with what `produce` hands to its output: the bytes go into a uniquely named
// hidden temporary file in the target's folder (which must exist; "." + the stem + "." and six
// letters or digits, the stem being `temporaryStem` or, when that is empty, the target's name),
// locked while it is written, are flushed to disk, and the temporary is then renamed over the
// target. If anything fails, `produce` included, the temporary is removed, the target keeps its
// previous content and the failure is rethrown (FileError for the file operations,
// unchanged for `produce`).
void replace(const std::filesystem::path& target, const std::function<void(const Output&)>& produce,
             Access access = Access::ownerOnly, std::string_view temporaryStem = {});

void replace(const std::filesystem::path& target, std::string_view bytes, Access access = Access::ownerOnly);

// A replacement written whole to its temporary file but not yet put in place, for several files
// that must change together: stage each, and commit them only once all are staged. Staging fails
// as replace() does; a staged replacement destroyed uncommitted removes its temporary and leaves
// the target as it was.
class StagedReplacement {
public:
    StagedReplacement(const std::filesystem::path& target, const std::function<void(const Output&)>& produce,
                      Access access = Access::ownerOnly, std::string_view temporaryStem = {});
    StagedReplacement(StagedReplacement&& other) noexcept;
    StagedReplacement& operator=(StagedReplacement&&) = delete;
    ~StagedReplacement();

    // Renames the temporary over the target; FileError when that fails (the temporary is
    // then removed). Once only.
    void commit();

private:
    std::filesystem::path target_;
    std::string temporary_; // empty once committed or moved from
    int fd_ = -1; // held, and locked, until the rename
};

// Storage for file content that is kept from one read to the next, with spare room after the
// content for parsers that read past its end.
class ReadBuffer {
public:
    std::string_view content() const { return {data_.get(), size_}; }
    const char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    // Gives the storage back.
    void release();

private:
    friend std::error_code readInto(const std::filesystem::path& file, ReadBuffer& buffer, std::size_t limit,
                                    std::size_t spare);
    void reserve(std::size_t bytes);

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Reads the whole regular file into `buffer`, leaving room for at least `spare` bytes after the
// content. Anything else in its place (a folder, a FIFO, a device, also behind a symbolic link) is
// refused without waiting (EISDIR for a folder, EINVAL otherwise), and so is a file of more than
// `limit` bytes (EFBIG), also one that grows past it while it is read. On failure the buffer's
// content is empty and the reason is returned. Never throws.
std::error_code readInto(const std::filesystem::path& file, ReadBuffer& buffer, std::size_t limit,
                         std::size_t spare = 0);

// The whole content of a regular file of at most `limit` bytes, read as readInto does; none when it
// is missing or cannot be read, with the reason in `error` when one is given. Never throws.
std::optional<std::string> read(const std::filesystem::path& file, std::size_t limit, std::error_code* error = nullptr);

// Whether `name` is that of a temporary file that replace() makes for the stem `stem` (a target's
// name, or the temporary stem it was given).
bool isTemporaryOf(std::string_view name, std::string_view stem);

// Removes, directly inside `folder`, the temporary files that replace() left for the given stems
// when the process writing them was killed: those no running write holds. Nothing else is touched,
// a missing folder is no error, and no failure is reported. Returns how many were removed.
int removeStaleTemporaries(const std::filesystem::path& folder, std::span<const std::string> stems);

// Renames `file` out of the way to `file` + ".bad", or ".bad-2", ".bad-3", … when that is taken
// (an earlier damaged file is never replaced), and returns where it went. Throws FileError
// when it cannot be moved.
std::filesystem::path moveAside(const std::filesystem::path& file);

} // namespace AtomicFile

} // namespace vantrel
