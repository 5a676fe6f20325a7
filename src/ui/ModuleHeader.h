#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace vantrel {

class GlyphView;
class PlainButton;
class ThemedLabel;

// The title row of a module screen: a back button to the module grid, the module's icon and name, and
// the screen's own controls at the trailing end.
class ModuleHeader : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString name;          // the module's name in the interface language
        QString backToModules; // tooltip of the back button
    };

    // `onBack` clears the selected module; `iconName` is the module's glyph.
    ModuleHeader(QString iconName, Texts texts, std::function<void()> onBack, QWidget* parent = nullptr);

    void retranslate(const Texts& texts);
    // Appends a control to the trailing end (after the spacer), in the order added.
    void addTrailing(QWidget* control);

    PlainButton* backButton() const { return back_; }
    GlyphView* icon() const { return icon_; }
    ThemedLabel* title() const { return title_; }

private:
    PlainButton* back_;
    GlyphView* icon_;
    ThemedLabel* title_;
    QHBoxLayout* row_;
};

} // namespace vantrel
