#include "ui/charts/HeatCell.h"

#include "ui/Shapes.h"
#include "ui/charts/ChartText.h"
#include "ui/charts/HeatSparkGeometry.h"

#include <QPainter>

namespace vantrel {

namespace {

constexpr double kCornerRadius = 3.0;
constexpr int kTextPixels = 9;

}  // namespace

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

QSize HeatCell::sizeHint() const
{
    return QSize(48, 18);
}

void HeatCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(QRectF(rect()), kCornerRadius), fillColor());
    if (text_) {
        painter.setPen(textColor());
        ShapedLine::reuse(shapedText_, *text_, ChartText::system(kTextPixels, QFont::Normal, Digits::tabular))
            .draw(painter, rect(), Qt::AlignCenter);
    }
}

}  // namespace vantrel
