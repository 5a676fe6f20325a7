#pragma once

#include "analyzers/DragonTigerWatchReport.h"
#include "models/AppLanguage.h"
#include "screens/watch/DragonTigerWatchPresentation.h"
#include "ui/layout/ColumnPart.h"
#include "ui/page/ReportBlock.h"
#include "ui/page/ScreenPage.h"

#include <QPointer>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

class QVBoxLayout;

namespace vantrel {

class AppViewModel;
class CollapsibleListView;
class DragonTigerWatchModel;
class ModuleHeader;
class ModuleStatusBar;
class CardChip;
class ReportBar;
class SectionCard;
class SmallButton;
class TitledPicker;
struct L10nStrings;

// The dragon-tiger institution and hot-money watch: header with the window picker and reload, the
// module's status, and, while the model holds a report, its headline tiles, the institution buying
// and selling lists, the seats beside the selected seat's detail or the repeat listings, the selected
// stock's detail, the daily rows and the report bar. The screen keeps only view state (which lists
// are unfolded); the window and both selections are the model's.
class DragonTigerWatchView : public ScreenPage {
    Q_OBJECT
public:
    DragonTigerWatchView(AppViewModel& viewModel, DragonTigerWatchModel& model, QWidget* parent = nullptr);

    ModuleHeader* header() const { return header_; }
    TitledPicker* windowPicker() const { return picker_; }
    SmallButton* refreshButton() const { return refresh_; }
    ModuleStatusBar* statusBar() const { return status_; }
    ReportBar* reportBar() const { return reportBar_; }
    // The cards of the report; null while the model holds none.
    QWidget* reportBlock() const { return block_.widget(); }
    // Whether cards of the report or language on show are still to come in a later turn.
    bool isBuildingBlock() const override { return block_.pending(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The lists whose unfolded state outlives a rebuild of the cards.
    enum class ListKey { orgBuys, orgSells, repeated, players, rows };
    using StockRecord = DragonTigerWatchReport::StockRecord;
    using PlayerRecord = DragonTigerWatchReport::PlayerRecord;

    void redraw();
    void retranslate(const L10nStrings& l10n);
    // The cards of a new report or language, from the top down, one a turn.
    void showBlock();
    // The first `count` cards of the report on show brought up to date, built again only where what
    // they show changed.
    void placeCards(std::size_t count);
    void dropBlock();
    void readBackFolds();

    QWidget* headlineGrid(const DragonTigerWatchReport& report, const L10nStrings& l10n) const;
    QWidget* institutionRow(const DragonTigerWatchReport& report, const L10nStrings& l10n);
    QWidget* seatRow(const DragonTigerWatchReport& report, const L10nStrings& l10n);
    SectionCard* stockList(const DragonTigerWatchPresentation::StockListContent& content, ListKey key,
                           const L10nStrings& l10n);
    SectionCard* stockCard(const DragonTigerWatchPresentation::StockListContent& content, bool expanded,
                           const L10nStrings& l10n);
    // The least width of the seat row's columns: what the seats and the repeat listings need, whether
    // the listings or a seat's detail stand beside the seats. Measured once a report and language, on
    // `foldedRepeated` when the folded listings are on show.
    int seatColumn(const DragonTigerWatchReport& report, SectionCard& players, const SectionCard* foldedRepeated,
                   const L10nStrings& l10n);
    SectionCard* playersCard(const DragonTigerWatchReport& report, const L10nStrings& l10n);
    SectionCard* playerDetail(const DragonTigerWatchReport& report, const PlayerRecord& player,
                              const L10nStrings& l10n) const;
    SectionCard* stockDetail(const StockRecord& stock, const DragonTigerWatchReport& report,
                             const L10nStrings& l10n) const;
    SectionCard* rowsCard(const DragonTigerWatchReport& report, const L10nStrings& l10n);
    QWidget* stockLine(const StockRecord& stock, double (*value)(const StockRecord&), const QString& valueTitle,
                       bool showOrg, const L10nStrings& l10n);
    QWidget* playerLine(const PlayerRecord& player, const L10nStrings& l10n);

    AppViewModel& viewModel_;
    DragonTigerWatchModel& model_;
    ModuleHeader* header_;
    TitledPicker* picker_;
    SmallButton* refresh_;
    ModuleStatusBar* status_;
    ReportBar* reportBar_;
    QVBoxLayout* page_;
    // What the cards were built from, so that a publish that changes none of it leaves them alone.
    std::optional<DragonTigerWatchReport> shownReport_;
    std::optional<AppLanguage> shownLanguage_;
    std::optional<std::string> shownPlayer_;
    std::optional<std::string> shownStock_;
    // Counts the reports and languages shown: a card that shows nothing else stays while it does.
    std::uint64_t shownGeneration_ = 0;
    ColumnPart<std::uint64_t> headline_;
    ColumnPart<std::pair<std::uint64_t, std::optional<std::string>>> institutions_;
    ColumnPart<std::tuple<std::uint64_t, std::optional<std::string>, std::optional<std::string>>> seats_;
    ColumnPart<std::pair<std::uint64_t, std::string>, SectionCard> stockDetail_;
    ColumnPart<std::uint64_t, SectionCard> rows_;
    // The headline, the institutions, the seats, the stock's detail and the daily rows.
    static constexpr std::size_t cardCount = 5;
    // How many cards from the top show the report and language on show; those below still show
    // what was on show before, or are not there yet, until their turn comes.
    std::size_t placedCards_ = 0;
    ReportBlock block_;
    // Brings the detail a click on a stock or a seat opened into view.
    CardChip* chip_;
    // The window last seen, so that only a change of it reloads.
    std::int64_t shownDays_;
    // Which lists are unfolded, and the lists on show, read back before the cards are rebuilt.
    std::map<ListKey, bool> expanded_;
    std::map<ListKey, QPointer<CollapsibleListView>> lists_;
    // The repeat listings' least width and the generation it was measured for.
    std::optional<std::pair<std::uint64_t, int>> repeatedLeast_;
};

} // namespace vantrel
