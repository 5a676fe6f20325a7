/*
 * Draws one line of text from measurements kept between calls: the full advance, the size hint and
 * the fit at one width. Setters drop just what they affect, then ask for a repaint, a new layout
 * or both. Painting takes the fit at the current width, shapes its line if that is not yet done,
 * and draws it in a colour resolved at that moment.
 */
#include "ui/text/FittedText.h"

#include "ui/text/HoverText.h"
#include "ui/text/TextAdvance.h"
#include "ui/text/TextFit.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vantrel {

FittedText::FittedText(Tint color, QWidget* parent) : QWidget(parent), color_(color)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Theme::onAppearanceChanged(this, [this] { update(); });
}

void FittedText::setText(const QString& text)
{
    if (text_ == text)
        return;
    text_ = text;
    textGeometryChanged();
}

void FittedText::textGeometryChanged()
{
    fullAdvance_.reset();
    sizeHint_.reset();
    fitChanged();
    updateGeometry();
}

// The size hint is measured at full size, so a new minimum scale leaves it standing.
void FittedText::fitChanged()
{
    fit_.reset();
    update();
}

void FittedText::setColor(Tint color)
{
    color_ = color;
    update();
}

void FittedText::setDigits(Digits digits)
{
    digits_ = digits;
    textGeometryChanged();
}

void FittedText::setMinimumScale(qreal scale)
{
    minimumScale_ = std::clamp(scale, 0.1, 1.0);
    fitChanged();
}

void FittedText::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void FittedText::setCuttable(bool cuttable)
{
    // Affects only the minimum width, so no measurement is dropped.
    cuttable_ = cuttable;
    updateGeometry();
}

QFont FittedText::drawingFont() const
{
    QFont drawn = font();
    if (digits_ == Digits::tabular) {
        const QFont tabular = TextStyles::font(TextStyle::body, Digits::tabular);
        // Only the families are taken over; size and weight stay the widget's own.
        drawn.setFamilies(tabular.families());
    }
    return drawn;
}

qreal FittedText::fullAdvance() const
{
    if (!fullAdvance_)
        fullAdvance_ = TextAdvance::of(drawingFont(), text_);
    return *fullAdvance_;
}

const FittedText::Fit& FittedText::fitAt(int width) const
{
    // A single width is kept: asking for another replaces the fit, its shaped line included, under
    // any reference still held.
    if (!fit_ || fit_->width != width) {
        TextFit::Line line = TextFit::oneLine(drawingFont(), text_, fullAdvance(), width, minimumScale_);
        fit_ = Fit{width, std::move(line.font), std::move(line.shown), std::nullopt};
    }
    return *fit_;
}

QFont FittedText::fittedFont(int width) const
{
    return fitAt(width).font;
}

QString FittedText::shownText(int width) const
{
    return fitAt(width).shown;
}

QSize FittedText::sizeHint() const
{
    if (!sizeHint_) {
        // Rounded up, as an advance of 80.2 cut to 80 would leave the text short of room.
        sizeHint_ = QSize(static_cast<int>(std::ceil(fullAdvance())),
                          static_cast<int>(std::ceil(QFontMetricsF(drawingFont()).height())));
    }
    return *sizeHint_;
}

QSize FittedText::minimumSizeHint() const
{
    if (!cuttable_)
        return sizeHint();
    return {0, sizeHint().height()};
}

void FittedText::paintEvent(QPaintEvent*)
{
    const Fit& fit = fitAt(width());
    QPainter painter(this);
    if (!fit.line)
        fit.line.emplace(fit.shown, fit.font);
    painter.setPen(Theme::color(color_));
    fit.line->draw(painter, rect(), alignment_);
}

bool FittedText::event(QEvent* event)
{
    // Text that is only scaled down is still whole and gets no tip.
    if (event->type() == QEvent::ToolTip && isShortened() && HoverText::answer(event, this, text_))
        return true;
    return QWidget::event(event);
}

void FittedText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        textGeometryChanged();
    QWidget::changeEvent(event);
}

} // namespace vantrel
