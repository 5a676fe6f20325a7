#pragma once

#include "ui/style/Theme.h"

#include <QString>

#include <optional>

namespace vantrel {

// What one key-figure tile shows; screens derive these from their reports.
struct KPITileValues {
    QString label;
    QString value;
    Tint color;
    std::optional<QString> caption{};
    bool operator==(const KPITileValues&) const = default;
};

} // namespace vantrel
