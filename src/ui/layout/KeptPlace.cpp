/*
 * Holds a hidden widget's space through its size policy; a text line also gets a minimum height
 * from its current font.
 */
#include "ui/layout/KeptPlace.h"

#include <QWidget>

namespace vantrel {

void keepPlaceWhenHidden(QWidget* widget, bool kept)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(kept);
    widget->setSizePolicy(policy);
}

void keepLinePlace(QWidget* line)
{
    keepPlaceWhenHidden(line);
    line->setMinimumHeight(line->fontMetrics().lineSpacing());
}

} // namespace vantrel
