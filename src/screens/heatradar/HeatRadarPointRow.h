#pragma once

#include "analyzers/HeatRadarReport.h"

#include "ui/controls/RowButton.h"

#include <cstdint>
#include <optional>

namespace vantrel {

class Chip;
class FittedText;
struct L10nStrings;

// One stock of the heat radar's lists: rank, name, rank change, anomaly tag and, at the trailing
// edge, the heat. The whole row is one plain button; the selected stock shows by its name's colour.
// A screen reader reads each figure with its title, in the interface language.
class HeatRadarPointRow : public RowButton {
    Q_OBJECT
public:
    HeatRadarPointRow(const HeatRadarReport::RadarPoint& point, std::optional<std::int64_t> rank, bool selected,
                      const L10nStrings& l10n, QWidget* parent = nullptr);

    // The accessible name's titles in another language.
    void retranslate(const L10nStrings& l10n);

    const QString& thscode() const { return thscode_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    FittedText* rankText() const { return rank_; }
    FittedText* nameText() const { return name_; }
    // Null when the row has no rank change or no tag.
    FittedText* changeText() const { return change_; }
    Chip* tagChip() const { return tag_; }
    FittedText* heatText() const { return heat_; }

private:
    QString thscode_;
    bool selected_;
    FittedText* rank_;
    FittedText* name_;
    FittedText* change_ = nullptr;
    Chip* tag_ = nullptr;
    FittedText* heat_;
};

} // namespace vantrel
