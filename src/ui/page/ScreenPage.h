#pragma once

#include <QWidget>

namespace vantrel {

// The widget of a module screen: it paints the theme's background behind its page (the scroll area
// of the page shows it through) and repaints when the appearance changes.
//
// The module area builds a screen once and keeps it while the user is elsewhere; what the screen
// holds for the user's visit alone goes when the visit ends, so that coming back shows it as a new
// screen over the same models would.
class ScreenPage : public QWidget {
    Q_OBJECT
public:
    explicit ScreenPage(QWidget* parent = nullptr);

    // Drops what the screen holds of the visit: every scroll area back at its start, every list
    // folded, no report shown as just copied, no chip pointing to a card. A screen with state of its own adds it.
    virtual void discardViewState();
    // Whether cards of what the screen shows are still to come, a turn each.
    virtual bool isBuildingBlock() const { return false; }

signals:
    // The last card of a block built over several turns is in place.
    void blockBuilt();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vantrel
