#pragma once

#include "ui/controls/KPITileValues.h"
#include "ui/controls/RoundedPanel.h"

#include <QString>

#include <optional>

namespace vantrel {

class FittedText;
class LineLimitedText;

// One labelled key figure with an optional caption under it, on the background colour. The label and
// the caption wrap onto further lines where the tile is too narrow for them, rather than being cut.
// A screen reader reads it as one text: "最大回撤 22.27%", then the caption after a comma.
class KPITile : public RoundedPanel {
    Q_OBJECT
public:
    // The room between the tile's edge and what it shows, on every side.
    static constexpr int padding = 12;

    KPITile(QString label, QString value, Tint color = ThemeColor::text, std::optional<QString> caption = std::nullopt,
            QWidget* parent = nullptr);
    explicit KPITile(const KPITileValues& values, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setValue(const QString& value);
    void setColor(Tint color);
    void setCaption(std::optional<QString> caption);
    // The label, value, colour and caption at once.
    void setValues(const KPITileValues& values);
    // The caption's line stays in the tile while there is no caption, so that one that comes later
    // (a date learned after a refresh) does not grow the tile.
    void keepCaptionPlace();
    // A value that is a list rather than one figure (the days of a stock) wraps onto further lines
    // instead of shrinking and being cut; it is then shown by wrappedValueText().
    void setValueWraps(bool wraps);
    // How wide the label and the figure are, each on one line, without the padding.
    int figureWidth() const;

    LineLimitedText* labelText() const { return label_; }
    FittedText* valueText() const { return value_; }
    LineLimitedText* wrappedValueText() const { return wrappedValue_; }
    LineLimitedText* captionText() const { return caption_; }

private:
    void rename();

    LineLimitedText* label_;
    FittedText* value_;
    LineLimitedText* wrappedValue_;
    LineLimitedText* caption_;
};

} // namespace vantrel
