#pragma once

#include "models/SaveLocationChooser.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::testing {

// The save dialog of the downloads, answered at once: a file in a folder of the test's, or cancelled.
class FakeSaveLocationChooser : public SaveLocationChooser {
public:
    explicit FakeSaveLocationChooser(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::optional<std::filesystem::path> chooseSaveLocation(const std::string& fileName) override
    {
        proposed.push_back(fileName);
        if (cancel)
            return std::nullopt;
        return folder_ / (chosenName.empty() ? fileName : chosenName);
    }

    bool cancel = false;
    std::string chosenName; // empty: the proposed one
    std::vector<std::string> proposed;

private:
    std::filesystem::path folder_;
};

} // namespace vantrel::testing
