#pragma once

#include <QScrollArea>

#include <vector>

namespace vantrel {

class AppViewModel;
class ModuleCard;
class ThemedLabel;
struct L10nStrings;

// The module grid: the heading and one card per module in module order, in a vertical scroll area.
// A click on a card selects its module. Follows the interface language in place.
class ModuleGridView : public QScrollArea {
    Q_OBJECT
public:
    explicit ModuleGridView(AppViewModel& viewModel, QWidget* parent = nullptr);

    const std::vector<ModuleCard*>& cards() const { return cards_; }
    ThemedLabel* title() const { return title_; }
    ThemedLabel* subtitle() const { return subtitle_; }

private:
    void retranslate(const L10nStrings& texts);

    ThemedLabel* title_;
    ThemedLabel* subtitle_;
    std::vector<ModuleCard*> cards_;
};

} // namespace vantrel
