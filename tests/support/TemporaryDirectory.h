#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::testing {

// A fresh, uniquely named directory under the system's temporary directory, removed with everything
// in it when the object goes.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes `text` to the file `name` inside the directory, replacing it.
    void write(const std::string& name, const std::string& text) const;

    // The content of the file `name` inside the directory; none when it cannot be read.
    std::optional<std::string> read(const std::string& name) const;

    // The names of the entries directly inside the directory, sorted.
    std::vector<std::string> entries() const;

private:
    std::filesystem::path path_;
};

} // namespace vantrel::testing
