#pragma once

#include "models/AppSettings.h"

#include <filesystem>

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

    // The settings of the file; the defaults when it is missing, unreadable or no JSON object, and a
    // member's default for each member the reader cannot use. Never fails.
    AppSettings loadSettings() const;

    // Writes the settings pretty-printed with sorted keys, whole and atomically: into a temporary
    // file in the folder (created first when missing), flushed to disk, then renamed over the old
    // file, so that a reader sees the old or the new content and a failure leaves the old one.
    // Throws std::system_error (or the encoder's error) on failure.
    void saveSettings(const AppSettings& settings) const;

private:
    std::filesystem::path directory_;
};

} // namespace vantrel
