#pragma once

#include "ui/TextStyles.h"
#include "ui/Theme.h"

#include <QFont>
#include <QString>

#include <initializer_list>
#include <optional>

class QVBoxLayout;
class QWidget;

namespace vantrel {

class FittedText;
class SectionCard;
class ThemedLabel;

// The small layout pieces the module screens build their cards from.
namespace ScreenParts {

// A row of `children`, `spacing` apart, each placed with `alignment`; with `filler` they keep their
// natural widths and a stretch takes the rest, otherwise they share the width.
// Fills `screen` with a vertically scrolling page whose column is at most `maximumWidth` wide
// (padding included) and centred; returns the column's layout, `padding` inside its edges with
// `spacing` between its children. The page shows the screen's own background.
QVBoxLayout* scrollingPage(QWidget* screen, int maximumWidth, int padding, int spacing);

QWidget* hstack(std::initializer_list<QWidget*> children, int spacing, Qt::Alignment alignment, bool filler);

ThemedLabel* label(const QString& text, TextStyle style, Tint color);
ThemedLabel* label(const QString& text, TextStyle style, Tint color, QFont::Weight weight,
                   Digits digits = Digits::proportional);

// One line that is cut when it does not fit; with a width, exactly that wide.
FittedText* line(const QString& text, TextStyle style, Tint color, std::optional<int> width = std::nullopt,
                 Qt::Alignment alignment = Qt::AlignLeft, Digits digits = Digits::proportional);

// A section card with `content` as its body.
SectionCard* card(const QString& title, QWidget* content);

} // namespace ScreenParts

} // namespace vantrel
