#pragma once

#include <QWidget>

namespace vantrel {

// The widget of a module screen: it paints the theme's background behind its page (the scroll area
// of the page shows it through) and repaints when the appearance changes.
class ScreenPage : public QWidget {
    Q_OBJECT
public:
    explicit ScreenPage(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vantrel
