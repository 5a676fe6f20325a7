#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vantrel {

// Whole-file replacement that a reader never sees half done, and reads that never throw.
namespace AtomicFile {

// Receives the bytes of the new content, chunk by chunk, in order.
using Output = std::function<void(std::string_view chunk)>;

// Replaces `target` with what `produce` hands to its output: the bytes go into a uniquely named
// hidden temporary file in the target's folder (which must exist), are flushed to disk, and the
// temporary is then renamed over the target. If anything fails, `produce` included, the temporary
// is removed, the target keeps its previous content and the failure is rethrown (std::system_error
// for the file operations, unchanged for `produce`).
void replace(const std::filesystem::path& target, const std::function<void(const Output&)>& produce);

void replace(const std::filesystem::path& target, std::string_view bytes);

// The whole content of a regular file; none when it is missing or cannot be read, with the reason
// in `error` when one is given. Never throws.
std::optional<std::string> read(const std::filesystem::path& file, std::error_code* error = nullptr);

} // namespace AtomicFile

} // namespace vantrel
