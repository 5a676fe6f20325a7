#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// A file of the program that could not be used and was moved out of the way, so that nothing writes
// over what the user may still want from it; or, when even the move failed, left where it was. The
// user is told of it once: the notice stays until they close it.
struct SetAsideFile {
    std::filesystem::path file;
    std::optional<std::filesystem::path> movedTo; // none: left in place

    bool operator==(const SetAsideFile&) const = default;
};

// The notice's line: `movedFormat` with where the file went in place of "%@", or `keptFormat` with
// the file's own path when it was left in place.
std::string setAsideNotice(const SetAsideFile& file, std::string_view movedFormat, std::string_view keptFormat);

} // namespace vantrel
