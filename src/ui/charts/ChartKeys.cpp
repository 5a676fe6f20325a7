#include "ui/charts/ChartKeys.h"

#include "ui/AccessibleNames.h"
#include "ui/FocusMark.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace vantrel {

namespace {
constexpr qreal markMargin = 3;
} // namespace

ChartKeys::ChartKeys(QWidget& chart, Items items) : chart_(chart), items_(std::move(items))
{
    chart_.setFocusPolicy(Qt::TabFocus);
    FocusMark::drawnByControl(&chart_);
    if (items_.selected)
        AccessibleNames::setSelected(chart_, false);
}

void ChartKeys::setTitle(const QString& title)
{
    title_ = title;
    if (!current_)
        chart_.setAccessibleName(title_);
}

void ChartKeys::reset()
{
    current_.reset();
    chart_.setAccessibleName(title_);
    tellSelected();
}

bool ChartKeys::handle(QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        QToolTip::hideText();
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step(-1);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step(1);
        return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!current_ || *current_ >= items_.count())
            return false;
        items_.press(*current_);
        tellSelected();
        return true;
    case Qt::Key_Escape:
        if (!QToolTip::isVisible())
            return false;
        QToolTip::hideText();
        return true;
    default:
        return false;
    }
}

void ChartKeys::step(int by)
{
    const int count = items_.count();
    if (count == 0)
        return;
    const int from = current_ && *current_ < count ? *current_ : (by > 0 ? -1 : count);
    current_ = std::clamp(from + by, 0, count - 1);
    showCurrent();
}

void ChartKeys::showCurrent()
{
    const QString text = items_.text(*current_);
    chart_.setAccessibleName(text);
    tellSelected();
    const QRectF bounds = items_.bounds(*current_);
    // Escaped rich text is the one form QToolTip never re-interprets.
    QToolTip::showText(chart_.mapToGlobal(QPointF(bounds.center().x(), bounds.bottom()).toPoint()),
                       Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap), &chart_);
    chart_.update();
}

void ChartKeys::tellSelected()
{
    if (items_.selected)
        AccessibleNames::setSelected(chart_, current_ && *current_ < items_.count() && items_.selected(*current_));
}

void ChartKeys::paintMark(QPainter& painter) const
{
    if (!FocusMark::isMarked(&chart_))
        return;
    if (current_ && *current_ < items_.count())
        FocusMark::paint(painter, items_.bounds(*current_).adjusted(-markMargin, -markMargin, markMargin, markMargin));
    else
        FocusMark::paint(painter, QRectF(chart_.rect()));
}

} // namespace vantrel
