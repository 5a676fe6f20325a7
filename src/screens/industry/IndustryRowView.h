#pragma once

#include "research/IndustryStrengthReport.h"

#include <QAbstractButton>

#include <string>

namespace vantrel {

class ChangeText;
class Chip;
class FittedText;
struct L10nStrings;

// One industry of the strength lists as a clickable line: rank, name (in the accent while selected),
// score chip, 20-day relative strength, turnover pulse and, when the rank moved, the move; the 5- and
// 60-day strengths are its tooltip. The whole line is the button; clicks on its parts reach it.
class IndustryRowView : public QAbstractButton {
    Q_OBJECT
public:
    IndustryRowView(const IndustryStrengthReport::Row& row, bool isSelected, const L10nStrings& l10n,
                    QWidget* parent = nullptr);

    const std::string& code() const { return code_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    FittedText* rankText() const { return rank_; }
    FittedText* nameText() const { return name_; }
    Chip* scoreChip() const { return score_; }
    ChangeText* strengthText() const { return strength_; }
    FittedText* pulseText() const { return pulse_; }
    // Null when the rank did not move.
    FittedText* shiftText() const { return shift_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string code_;
    bool selected_ = false;
    FittedText* rank_;
    FittedText* name_;
    Chip* score_;
    ChangeText* strength_;
    FittedText* pulse_;
    FittedText* shift_ = nullptr;
};

} // namespace vantrel
