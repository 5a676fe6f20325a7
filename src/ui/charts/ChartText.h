#pragma once

#include "ui/TextStyles.h"

#include <QFont>
#include <QSizeF>
#include <QString>

namespace vantrel::ChartText {

// The system font at a pixel size of its own (the charts' 9- and 10-point texts).
QFont system(int pixelSize, QFont::Weight weight = QFont::Normal, Digits digits = Digits::proportional);

// The axes' captions.
QFont axis();

// The natural one-line size of a text.
QSizeF size(const QFont& font, const QString& text);
double width(const QFont& font, const QString& text);
double lineHeight(const QFont& font);

// The shared number and yuan texts, as Qt strings.
QString number(double value);
QString yuan(double value);
// An axis value in percent units: the number followed by "%".
QString percentAxis(double value);

}  // namespace vantrel::ChartText
