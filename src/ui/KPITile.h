#pragma once

#include "ui/RoundedPanel.h"

#include <QString>

#include <optional>

namespace vantrel {

class FittedText;
class LineLimitedText;

// What one tile shows; screens derive these from their reports.
struct KPITileValues {
    QString label;
    QString value;
    Tint color;
    std::optional<QString> caption;
    bool operator==(const KPITileValues&) const = default;
};

// One labelled key figure with an optional caption under it, on the background colour. The caption
// wraps onto further lines where the tile is too narrow for it, rather than being cut.
class KPITile : public RoundedPanel {
    Q_OBJECT
public:
    KPITile(QString label, QString value, Tint color = ThemeColor::text, std::optional<QString> caption = std::nullopt,
            QWidget* parent = nullptr);
    explicit KPITile(const KPITileValues& values, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setValue(const QString& value);
    void setColor(Tint color);
    void setCaption(std::optional<QString> caption);

    FittedText* labelText() const { return label_; }
    FittedText* valueText() const { return value_; }
    LineLimitedText* captionText() const { return caption_; }

private:
    FittedText* label_;
    FittedText* value_;
    LineLimitedText* caption_;
};

} // namespace vantrel
