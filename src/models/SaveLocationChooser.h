#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel {

// Asks the user where to save a file. The GUI implements it with a modal save dialog.
class SaveLocationChooser {
public:
    virtual ~SaveLocationChooser() = default;

    // Proposes `fileName` in a folder of the user's choosing, allowing new folders; returns the
    // confirmed destination, or none when the user cancelled. Main thread; returns once the user
    // has chosen.
    virtual std::optional<std::filesystem::path> chooseSaveLocation(const std::string& fileName) = 0;
};

} // namespace vantrel
