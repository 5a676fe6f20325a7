#pragma once

#include "ui/style/TextStyles.h"

#include <QFont>
#include <QSizeF>
#include <QString>

#include <vector>

namespace vantrel::ChartText {

// The system font at a pixel size of its own (the charts' 9- and 10-point texts).
QFont system(int pixelSize, QFont::Weight weight = QFont::Normal, Digits digits = Digits::proportional);

// The axes' captions.
QFont axis();

// The pixel sizes of the names the charts write beside their marks: the radar's and the bubbles'
// names, and the topology's node labels.
inline constexpr int markNamePixels = 9;
inline constexpr int nodeLabelPixels = 10;

// Every font the charts write names of stocks, industries and concepts in.
std::vector<QFont> nameFonts();

// The natural one-line size of a text.
QSizeF size(const QFont& font, const QString& text);
double width(const QFont& font, const QString& text);
double lineHeight(const QFont& font);

// The shared number and yuan texts, as Qt strings.
QString number(double value);
QString yuan(double value);
// An axis value in percent units: the number followed by "%".
QString percentAxis(double value);

} // namespace vantrel::ChartText
