#include "ui/style/FlatScrollBarStyle.h"

#include <QMenuBar>
#include <QPainter>
#include <QStyleOption>

#include <utility>

namespace vantrel {

namespace {

constexpr int handleInset = 3; // across the bar, either side
constexpr double restingOpacity = 0.28; // of the text colour
constexpr double hoveredOpacity = 0.42;
constexpr double pressedOpacity = 0.55;

double handleOpacity(const QStyleOptionSlider& bar)
{
    if (bar.activeSubControls & QStyle::SC_ScrollBarSlider && bar.state & QStyle::State_Sunken)
        return pressedOpacity;
    if (bar.activeSubControls & QStyle::SC_ScrollBarSlider && bar.state & QStyle::State_MouseOver)
        return hoveredOpacity;
    return restingOpacity;
}

} // namespace

FlatScrollBarStyle::FlatScrollBarStyle(QStyle* base) : QProxyStyle(base) {}

void FlatScrollBarStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    if (element == PE_FrameFocusRect)
        return;
    // Fusion outlines the default button in the highlight colour, a second ring beside the focus mark.
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        element == PE_PanelButtonCommand && button && button->features & QStyleOptionButton::DefaultButton) {
        QStyleOptionButton plain(*button);
        plain.features &= ~QStyleOptionButton::DefaultButton;
        QProxyStyle::drawPrimitive(element, &plain, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FlatScrollBarStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    // Fusion lights a menu bar's item only while its menu is open; reached from the keyboard (Alt), the
    // current item shows lit too.
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        element == CE_MenuBarItem && item && item->state & State_Selected && widget && widget->hasFocus()) {
        QStyleOptionMenuItem lit(*item);
        lit.state |= State_Sunken;
        QProxyStyle::drawControl(element, &lit, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

int FlatScrollBarStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returned) const
{
    // Alt alone takes the keyboard to the menu bar, as on the Linux desktops. The bar underlines its
    // mnemonics at all times, as the Chinese titles show theirs written out.
    if (hint == SH_MenuBar_AltKeyNavigation)
        return 1;
    if (hint == SH_UnderlineShortcut && qobject_cast<const QMenuBar*>(widget))
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
}

void FlatScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (bar->minimum == bar->maximum)
        return; // nothing to scroll: the bar keeps its place and shows nothing
    const bool vertical = bar->orientation == Qt::Vertical;
    const QRect slider = subControlRect(control, bar, SC_ScrollBarSlider, widget);
    if (bar->subControls & SC_ScrollBarSlider && slider.isValid()) {
        const QRectF handle = vertical ? QRectF(slider).adjusted(handleInset, 1, -handleInset, -1)
                                       : QRectF(slider).adjusted(1, handleInset, -1, -handleInset);
        const qreal radius = (vertical ? handle.width() : handle.height()) / 2;
        QColor color = bar->palette.color(QPalette::WindowText);
        color.setAlphaF(static_cast<float>(handleOpacity(*bar)));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        painter->drawRoundedRect(handle, radius, radius);
        painter->restore();
    }
    const std::pair<SubControl, PrimitiveElement> arrows[] = {
        {SC_ScrollBarSubLine, vertical ? PE_IndicatorArrowUp : PE_IndicatorArrowLeft},
        {SC_ScrollBarAddLine, vertical ? PE_IndicatorArrowDown : PE_IndicatorArrowRight},
    };
    for (const auto& [part, arrow] : arrows) {
        QStyleOption drawn(*bar);
        drawn.rect = subControlRect(control, bar, part, widget);
        if (bar->subControls & part && drawn.rect.isValid())
            drawPrimitive(arrow, &drawn, painter, widget);
    }
}

} // namespace vantrel
