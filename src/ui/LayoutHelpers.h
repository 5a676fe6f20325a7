#pragma once

#include "ui/TextStyles.h"
#include "ui/Theme.h"

#include <QString>
#include <QWidget>

#include <initializer_list>
#include <optional>

namespace vantrel {

class FittedText;

// Children side by side, `spacing` apart, each aligned in its cell by `alignment`. With `filler` the
// children keep their natural widths and a stretch takes the rest; without it they share the width.
QWidget* hstack(std::initializer_list<QWidget*> children, int spacing, Qt::Alignment alignment, bool filler);

// One line of text that is cut when it does not fit; with a width, exactly that wide.
FittedText* fittedLine(const QString& text, TextStyle style, Tint color, std::optional<int> width = std::nullopt,
                       Qt::Alignment alignment = Qt::AlignLeft, Digits digits = Digits::proportional);

} // namespace vantrel
