#pragma once

#include "ui/RoundedPanel.h"

#include <QString>

#include <optional>

namespace vantrel {

class FittedText;

// What one tile shows, as a screen's presentation code derives it.
struct KPITileContent {
    QString label;
    QString value;
    Tint color;
    std::optional<QString> caption;
    bool operator==(const KPITileContent&) const = default;
};

// One labelled key figure with an optional caption line, on the background colour.
class KPITile : public RoundedPanel {
    Q_OBJECT
public:
    KPITile(QString label, QString value, Tint color = ThemeColor::text, std::optional<QString> caption = std::nullopt,
            QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setValue(const QString& value);
    void setColor(Tint color);
    void setCaption(std::optional<QString> caption);

    FittedText* labelText() const { return label_; }
    FittedText* valueText() const { return value_; }
    FittedText* captionText() const { return caption_; }

private:
    FittedText* label_;
    FittedText* value_;
    FittedText* caption_;
};

} // namespace vantrel
