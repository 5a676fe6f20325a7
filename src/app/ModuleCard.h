#pragma once

#include "models/AgentModule.h"

#include <QAbstractButton>

namespace vantrel {

class GlyphView;
class ThemedLabel;
struct L10nStrings;

// One module's card on the module grid: its glyph, its name and its description (wrapped onto as many
// lines as it needs, never cut), on a rounded surface at least 150 high. The whole rounded card is the
// button; it has no hover or pressed look of its own, only the keyboard's focus mark. The arrows move
// the focus to the card that lies that way on the grid.
class ModuleCard : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int minimumHeight = 150;

    ModuleCard(AgentModule module, const L10nStrings& texts, QWidget* parent = nullptr);

    void retranslate(const L10nStrings& texts);

    AgentModule module() const { return module_; }
    ThemedLabel* nameLabel() const { return name_; }
    ThemedLabel* descriptionLabel() const { return description_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    AgentModule module_;
    ThemedLabel* name_;
    ThemedLabel* description_;
};

} // namespace vantrel
