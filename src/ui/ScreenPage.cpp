/*
 * Fills the widget with the theme's background, looked up at each paint, so a changed appearance
 * needs only a repaint.
 */
#include "ui/ScreenPage.h"

#include "ui/Theme.h"

#include <QPainter>

namespace vantrel {

ScreenPage::ScreenPage(QWidget* parent) : QWidget(parent)
{
    Theme::onAppearanceChanged(this, [this] { update(); });
}

void ScreenPage::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::color(ThemeColor::background));
}

} // namespace vantrel
