/*
 * Switches a widget's retain-size flag and leaves the rest of its size policy alone.
 */
#include "ui/KeptPlace.h"

#include <QWidget>

namespace vantrel {

void keepPlaceWhenHidden(QWidget* widget, bool kept)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(kept);
    widget->setSizePolicy(policy);
}

} // namespace vantrel
