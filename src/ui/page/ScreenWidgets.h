#pragma once

#include "models/AgentModule.h"
#include "models/AppSettings.h"
#include "ui/UiText.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/style/TextStyles.h"
#include "ui/style/Theme.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace vantrel {

class AppViewModel;
class FittedText;
class ModuleHeader;
class ModuleModel;
class ModuleStatusBar;
class ProvenanceCard;
class ReportBar;
class SectionCard;
class ThemedLabel;
struct L10nStrings;

// The small builders the module screens assemble their pages from.
namespace ScreenWidgets {

// The spacing of two cards side by side.
constexpr int rowSpacing = 14;
// The spacing of the page's cards one above the other, and the padding round its column.
constexpr int pageSpacing = 16;
constexpr int pagePadding = 24;

// How wide the content of a page at most `maximumWidth` wide gets.
constexpr int pageContentWidth(int maximumWidth)
{
    return maximumWidth - 2 * pagePadding;
}

// A row (or column) layout of `owner` without margins.
QHBoxLayout* rowLayout(QWidget* owner, int spacing);
QVBoxLayout* columnLayout(QWidget* owner, int spacing);

// The scroll area of a page or a form: a control turned off for its work keeps the keyboard focus; one
// that hides or turns itself off otherwise hands it on to the next control that takes no typed text.
QScrollArea* pageScrollArea(QWidget* parent = nullptr);

// Fills `screen` with a vertical scroll area holding a page column centred across the width, at most
// `maximumWidth` wide, the page's padding around; returns the page's vertical stack.
QVBoxLayout* scrollingPage(QWidget* screen, int maximumWidth, int spacing = pageSpacing);

// The module's header, its `trailing` controls in order after the title, added to the page.
ModuleHeader* header(QVBoxLayout* page, AppViewModel& viewModel, AgentModule module,
                     std::initializer_list<QWidget*> trailing);

// The status bar of the module's loading and error, following the model, floating over the page below
// its header (the page's first part; without one, added to the page); its banners keep the page's
// spacing.
ModuleStatusBar* statusBar(QVBoxLayout* page, ModuleModel& model, const L10nStrings& l10n);

// The line that tells why "settings.json" could not be saved: while a change of `member` is unsaved,
// or with no member while any save fails. Follows the application model for as long as it lives;
// hidden, and taking no room, at other times.
ThemedLabel* settingsSaveLine(AppViewModel& viewModel, std::optional<SettingsMember> member);

// The report bar, added to the page.
ReportBar* reportBar(QVBoxLayout* page, const L10nStrings& l10n);

// The card of where the report's data comes from, added to the page.
ProvenanceCard* provenance(QVBoxLayout* page, const L10nStrings& l10n);

// The foot of the page: what is left of the height below the content, and a margin.
void endPage(QVBoxLayout* page);

// The children in a row; with `filler` they keep their own widths and a stretch takes the rest,
// without it they share the width. Like the column below, the row paints nothing of its own: when
// it grows, only what is new in it or moved is repainted.
QWidget* hstack(std::initializer_list<QWidget*> children, int spacing, Qt::Alignment alignment, bool filler);

// The children one above the other, `spacing` apart.
QWidget* vstack(std::initializer_list<QWidget*> children, int spacing);

// Two cards (or columns) side by side, top-aligned, sharing the width.
QWidget* pair(QWidget* left, QWidget* right);

// Two cards side by side sharing the width while both keep their least widths, one above the other
// where they would not; `expectedWidth` is the width it is laid out for until it learns its own. A pair
// whose right card changes with a selection gives the `leastColumn` it stands abreast from whichever
// card it holds, so that whether it stacks depends on the width alone.
QWidget* stackingPair(QWidget* left, QWidget* right, int expectedWidth, std::optional<int> leastColumn = std::nullopt);

ThemedLabel* label(const QString& text, TextStyle style, Tint color);
ThemedLabel* label(const QString& text, TextStyle style, Tint color, QFont::Weight weight,
                   Digits digits = Digits::proportional);

// One line that is cut when it does not fit; with a width, exactly that wide.
FittedText* line(const QString& text, TextStyle style, Tint color, std::optional<int> width = std::nullopt,
                 Qt::Alignment alignment = Qt::AlignLeft, Digits digits = Digits::proportional);

// What became of the widget a page is settled round: parts were put into it or taken out, or the
// parts it holds were refilled in place (their texts changed, none came or went).
enum class Change { parts, refill };

// Lays out the page that holds `changed` at once and from its top down: each level gets its final
// geometry in one pass. Left to the layout requests Qt queues, the innermost level is laid out first
// at its old size, squeezing the cards it holds, and then each level above in turn, resizing (and
// repainting) those cards once more. After a refill the parts inside `changed` whose hints changed
// are laid out first, so that a text that grew has its room in the same pass; parts just put in are
// left to the levels above and to their own queued shows, since laid out before those they would be
// laid out for a size they never get.
void settlePage(QWidget* changed, Change change = Change::parts);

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

// A folded list of `Row` widgets, each filled from its record by `fill`; an update refills the rows on
// show in place, whichever records they then hold, instead of building new ones.
template <class Row, class Record>
CollapsibleList<Record>* refilledList(std::function<void(Row&, const Record&)> fill, int limit, const L10nStrings& l10n)
{
    return new CollapsibleList<Record>(
        [](const Record& record) { return uiText(record.id()); },
        [fill](const Record& record) {
            auto* row = new Row;
            fill(*row, record);
            return row;
        },
        [fill](QWidget* row, const Record& record) { fill(*static_cast<Row*>(row), record); }, limit,
        CollapsibleListView::texts(l10n));
}

} // namespace ScreenWidgets

} // namespace vantrel
