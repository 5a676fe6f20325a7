#pragma once

#include "models/L10nStrings.h"
#include "ui/CollapsibleList.h"
#include "ui/TextStyles.h"
#include "ui/Theme.h"
#include "ui/UiText.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace vantrel {

class FittedText;
class SectionCard;
class ThemedLabel;

// The small building blocks the module screens assemble their cards from.
namespace ScreenParts {

// The gap between two cards side by side.
inline constexpr int rowSpacing = 14;

// Children in a row; with `filler` they keep their natural widths and a stretch takes the rest,
// otherwise they share the width equally.
QWidget* hstack(std::initializer_list<QWidget*> children, int spacing, Qt::Alignment alignment, bool filler);
// Two cards (or columns) side by side, top-aligned, sharing the width.
QWidget* pair(QWidget* left, QWidget* right);

ThemedLabel* label(const QString& text, TextStyle style, Tint color);
ThemedLabel* label(const QString& text, TextStyle style, Tint color, QFont::Weight weight,
                   Digits digits = Digits::proportional);

// One line that is cut when it does not fit; with a width, exactly that wide.
FittedText* line(const QString& text, TextStyle style, Tint color, std::optional<int> width = std::nullopt,
                 Qt::Alignment alignment = Qt::AlignLeft, Digits digits = Digits::proportional);

// A card whose body holds `content`.
SectionCard* card(const QString& title, QWidget* content);

// A collapsible list of records identified by their ids.
template <class Record>
CollapsibleList<Record>* list(std::vector<Record> items, std::function<QWidget*(const Record&)> row, int limit,
                              const L10nStrings& l10n, bool expanded)
{
    auto* result = new CollapsibleList<Record>([](const Record& record) { return uiText(record.id()); }, std::move(row),
                                               {}, limit, CollapsibleListView::texts(l10n));
    result->setItems(std::move(items));
    result->setExpanded(expanded);
    return result;
}

} // namespace ScreenParts

} // namespace vantrel
