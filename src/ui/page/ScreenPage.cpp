/*
 * Clears what a visit left behind by searching the whole widget tree below the screen, so nested
 * lists, bars, chips and scroll areas need no registration. Painting asks the theme for its colour
 * each time, which is why an appearance change needs no more than an update.
 */
#include "ui/page/ScreenPage.h"

#include "ui/controls/CollapsibleList.h"
#include "ui/page/CardChip.h"
#include "ui/page/ReportBar.h"
#include "ui/style/Theme.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>

namespace vantrel {

ScreenPage::ScreenPage(QWidget* parent) : QWidget(parent)
{
    Theme::onAppearanceChanged(
        this, [this] { update(); });
}

void ScreenPage::discardViewState()
{
    for (CollapsibleListView* list : findChildren<CollapsibleListView*>())
        if (list->isExpanded())
            list->setExpanded(false);
    for (ReportBar* bar : findChildren<ReportBar*>())
        bar->dropCopied();
    for (CardChip* chip : findChildren<CardChip*>())
        chip->dismiss();
    for (QAbstractScrollArea* area : findChildren<QAbstractScrollArea*>())
        for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
            bar->setValue(bar->minimum());
}

void ScreenPage::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::color(ThemeColor::background));
}

} // namespace vantrel
