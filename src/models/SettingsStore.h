#pragma once

#include "models/AppSettings.h"
#include "models/SetAsideFile.h"

#include <filesystem>
#include <optional>

namespace vantrel {

// Owns the program's folder and "settings.json" in it. Used on the main thread.
class SettingsStore {
public:
    static constexpr const char* fileName = "settings.json";

    explicit SettingsStore(std::filesystem::path directory);

    // The program's folder: "Vantrel" in $XDG_DATA_HOME (an absolute path), else in ~/.local/share.
    // Creates and checks nothing.
    static std::filesystem::path defaultDirectory();

    const std::filesystem::path& directory() const { return directory_; }

    // The settings of `directory`'s file when it reads as a JSON object, read without touching
    // anything; `readError` (when given) tells why a file could not be read.
    static std::optional<AppSettings> peekSettings(const std::filesystem::path& directory,
                                                   std::error_code* readError = nullptr);

    // The settings of the file, and a member's default for each member the reader cannot use; the
    // defaults when it is missing. A file that is there but cannot be read (no permission, no regular
    // file, larger than AtomicFile::smallFileLimit) or holds no JSON object is moved aside first
    // (AtomicFile::moveAside) and the defaults are used; when even the move fails, the file stays
    // and this store never writes over it. Never fails.
    AppSettings loadSettings();

    // What the last loadSettings did with an unusable file; none when the file was usable or missing.
    const std::optional<SetAsideFile>& setAside() const { return setAside_; }

    // Writes the settings pretty-printed with sorted keys, whole and atomically: into a temporary
    // file in the folder (created first when missing), flushed to disk, then renamed over the old
    // file, so that a reader sees the old or the new content and a failure leaves the old one. When
    // "settings.json" is a symbolic link, the link stays and the file it leads to is replaced so, its
    // temporary beside it (a link that leads nowhere yet gets its target created).
    // Throws FileError (or the encoder's error) on failure, also for an unusable file that could
    // not be moved aside (file_exists: it is not written over).
    void saveSettings(const AppSettings& settings) const;

    // Removes the temporary files that saves of a killed process left in the folder, and beside the
    // target of a linked "settings.json" (never one still being written, never any other file).
    // Reports nothing.
    void removeStaleTemporaries() const;

private:
    std::filesystem::path directory_;
    std::optional<SetAsideFile> setAside_;
};

} // namespace vantrel
