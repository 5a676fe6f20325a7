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

class QWidget;

namespace vantrel {

class FittedText;
class SectionCard;
class ThemedLabel;

// The small builders a screen lays its cards out with.
namespace ScreenParts {

// A row of `children`, `spacing` apart, each aligned by `alignment`. With `filler` the children keep
// their widths and a stretch after them takes the rest; without it they share the width.
QWidget* hstack(std::initializer_list<QWidget*> children, int spacing, Qt::Alignment alignment, bool filler);

// Two cards (or columns) side by side, top-aligned, sharing the width.
QWidget* pair(QWidget* left, QWidget* right, int spacing = 14);

ThemedLabel* label(const QString& text, TextStyle style, Tint color);
ThemedLabel* label(const QString& text, TextStyle style, Tint color, QFont::Weight weight,
                   Digits digits = Digits::proportional);

// One line that is cut when it does not fit; with a width, exactly that wide.
FittedText* line(const QString& text, TextStyle style, Tint color, std::optional<int> width = std::nullopt,
                 Qt::Alignment alignment = Qt::AlignLeft, Digits digits = Digits::proportional);

// A section card holding `content`.
SectionCard* card(const QString& title, QWidget* content);

// A collapsible list of `items`, each row identified by its record's id.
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
