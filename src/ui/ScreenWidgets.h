#pragma once

#include "ui/CollapsibleList.h"
#include "ui/TextStyles.h"
#include "ui/Theme.h"
#include "ui/UiText.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QVBoxLayout;
class QWidget;

namespace vantrel {

class FittedText;
class SectionCard;
class ThemedLabel;
struct L10nStrings;

// The small builders the module screens assemble their pages from.
namespace ScreenWidgets {

// The spacing of two cards side by side.
constexpr int rowSpacing = 14;

// Fills `screen` with a vertical scroll area holding a page column centred across the width, at most
// `maximumWidth` wide, 24 points of padding around; returns the page's vertical stack.
QVBoxLayout* scrollingPage(QWidget* screen, int maximumWidth, int spacing);

// The children in a row; with `filler` they keep their own widths and a stretch takes the rest,
// without it they share the width.
QWidget* hstack(std::initializer_list<QWidget*> children, int spacing, Qt::Alignment alignment, bool filler);

// Two cards (or columns) side by side, top-aligned, sharing the width.
QWidget* pair(QWidget* left, QWidget* right);

ThemedLabel* label(const QString& text, TextStyle style, Tint color);
ThemedLabel* label(const QString& text, TextStyle style, Tint color, QFont::Weight weight,
                   Digits digits = Digits::proportional);

// One line that is cut when it does not fit; with a width, exactly that wide.
FittedText* line(const QString& text, TextStyle style, Tint color, std::optional<int> width = std::nullopt,
                 Qt::Alignment alignment = Qt::AlignLeft, Digits digits = Digits::proportional);

// A card with a title and one content widget.
SectionCard* card(const QString& title, QWidget* content);

// A folded list of records identified by their `id()`, with the list's own texts of `l10n`.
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

} // namespace ScreenWidgets

} // namespace vantrel
