/*
 * Paints a heat map tile from a value, a scale and an optional text, keeping the last drawn
 * pixmap. The setters and a theme change only store and request a repaint. The paint event then
 * gathers size, pixel ratio, resolved colours and text into one look, and draws a new tile only if
 * that differs from the look last drawn.
 */
#include "ui/charts/HeatCell.h"

#include "ui/charts/ChartText.h"
#include "ui/charts/HeatSparkGeometry.h"
#include "ui/style/Shapes.h"

#include <QPainter>

namespace vantrel {

namespace {

constexpr double cellRadius = 3.0;
constexpr int textPixels = 9;
constexpr int textMargin = 2; // on each side

} // namespace

HeatCell::HeatCell(double value, double scale, std::optional<QString> text, QWidget* parent)
    : QWidget(parent), value_(value), scale_(scale), text_(std::move(text))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Theme::onAppearanceChanged(this, [this] { update(); });
}

void HeatCell::setValue(double value)
{
    value_ = value;
    update();
}

void HeatCell::setScale(double scale)
{
    scale_ = scale;
    update();
}

void HeatCell::setText(std::optional<QString> text)
{
    text_ = std::move(text);
    update();
}

QColor HeatCell::fillColor() const
{
    const double t = HeatCellGeometry::intensity(value_, scale_);
    return Theme::color(Tint(HeatCellGeometry::baseColor(value_), HeatCellGeometry::fillOpacity(t)));
}

QColor HeatCell::textColor() const
{
    return HeatCellGeometry::whiteText(HeatCellGeometry::intensity(value_, scale_)) ? QColor(Qt::white)
                                                                                    : Theme::color(ThemeColor::text);
}

QFont HeatCell::textFont()
{
    return ChartText::system(textPixels, QFont::Normal, Digits::tabular);
}

int HeatCell::widthFor(const QString& text)
{
    // The measured width loses its fraction, which the margins absorb: 20.6 gives 20 + 4 = 24.
    return static_cast<int>(ChartText::width(textFont(), text)) + 2 * textMargin;
}

QSize HeatCell::sizeHint() const
{
    return QSize(48, 18);
}

HeatCell::Look HeatCell::look() const
{
    // Colours go in as resolved RGBA values, so a theme change alters the look without any
    // separate invalidation. Anything new that affects the drawing must be added here, or stale
    // tiles stay on screen.
    return {size(), devicePixelRatioF(), fillColor().rgba(), textColor().rgba(), text_};
}

QPixmap HeatCell::drawTile(const Look& look) const
{
    // The pixmap is sized in device pixels but painted in widget coordinates: 48 x 18 at ratio 2
    // gives 96 x 36 pixels.
    QPixmap tile(look.size * look.pixelRatio);
    tile.setDevicePixelRatio(look.pixelRatio);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), QSizeF(look.size));
    painter.fillPath(continuousRoundedRect(box, cellRadius), QColor::fromRgba(look.fill));
    if (look.label) {
        painter.setPen(QColor::fromRgba(look.text));
        painter.setFont(textFont());
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, *look.label);
    }
    return tile;
}

void HeatCell::paintEvent(QPaintEvent*)
{
    const Look wanted = look();
    if (drawnLook_ != wanted) {
        tile_ = drawTile(wanted);
        drawnLook_ = wanted;
    }
    QPainter(this).drawPixmap(0, 0, tile_);
}

} // namespace vantrel
