#include "ui/controls/RowButton.h"

#include "ui/text/HoverText.h"

#include <QHBoxLayout>

namespace vantrel {

RowButton::RowButton(QWidget* content, QWidget* parent) : QAbstractButton(parent), content_(content)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The content's own widgets never take a click: the press and release reach the button.
    content_->setAttribute(Qt::WA_TransparentForMouseEvents);
    HoverText::reachContent(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
}

void RowButton::paintEvent(QPaintEvent*) {}

} // namespace vantrel
