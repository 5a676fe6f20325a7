#pragma once

#include "analyzers/FlowGraph.h"
#include "models/AppLanguage.h"
#include "ui/page/ReportBlock.h"
#include "ui/page/ScreenPage.h"

#include <optional>
#include <string>

class QShortcut;
class QVBoxLayout;

namespace vantrel {

class AppViewModel;
class CardChip;
class CollapsibleListView;
class DateNavigator;
class DragonTigerTopologyModel;
class ModuleHeader;
class ModuleStatusBar;
class ReportBar;
class SectionCard;
class SmallButton;
class TopologyCanvas;
struct L10nStrings;

// The dragon-tiger fund-flow dashboard: header with the day navigator and reload, the module's status,
// and, while the model holds a graph, its summary, the topology canvas, the selected node's card, the
// seat and concept bars, the largest flows and the report bar. It fetches nothing itself; every load,
// day step and selection is the model's.
class DragonTigerTopologyView : public ScreenPage {
    Q_OBJECT
public:
    DragonTigerTopologyView(AppViewModel& viewModel, DragonTigerTopologyModel& model, QWidget* parent = nullptr);

    ModuleHeader* header() const { return header_; }
    DateNavigator* navigator() const { return navigator_; }
    SmallButton* reloadButton() const { return reload_; }
    ModuleStatusBar* statusBar() const { return status_; }
    ReportBar* reportBar() const { return reportBar_; }
    // The cards of the graph; null while the model holds none.
    QWidget* graphBlock() const { return block_.widget(); }
    TopologyCanvas* canvas() const { return canvas_; }
    // The card of the selected node; null while no node of the graph is selected.
    SectionCard* selectionCard() const { return selectionCard_; }
    CollapsibleListView* edgeList() const { return edgeList_; }
    bool isBuildingBlock() const override { return block_.pending(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void redraw();
    void rebuildBlock(const FlowGraph& graph, const L10nStrings& l10n);
    void rebuildSelection(const FlowGraph& graph);
    QWidget* summaryRow(const FlowGraph& graph, const L10nStrings& l10n) const;
    QWidget* canvasCard(const FlowGraph& graph, const L10nStrings& l10n);
    SectionCard* selectionCard(const FlowGraph& graph, const FlowGraph::Node& node) const;
    SectionCard* playersCard(const FlowGraph& graph, const L10nStrings& l10n) const;
    SectionCard* conceptsCard(const FlowGraph& graph, const L10nStrings& l10n) const;
    SectionCard* edgesCard(const FlowGraph& graph, const L10nStrings& l10n);

    AppViewModel& viewModel_;
    DragonTigerTopologyModel& model_;
    ModuleHeader* header_;
    DateNavigator* navigator_;
    SmallButton* reload_;
    ModuleStatusBar* status_;
    ReportBar* reportBar_;
    QVBoxLayout* page_;
    TopologyCanvas* canvas_ = nullptr;
    CardChip* chip_ = nullptr;
    QShortcut* clearSelection_;
    QVBoxLayout* selectionSlot_ = nullptr;
    SectionCard* selectionCard_ = nullptr;
    CollapsibleListView* edgeList_ = nullptr;
    // What the block and the selection card were built from, so that a publish that changes neither
    // leaves them alone.
    std::optional<FlowGraph> shownGraph_;
    std::optional<AppLanguage> shownLanguage_;
    std::optional<std::string> shownSelection_;
    // The flow list's expanded flag outlives a rebuild of the block.
    bool edgesExpanded_ = false;
    // While the cards of a held graph wait for their turn.
    bool cardsLater_ = false;
    // The cards under the canvas of the first graph come a turn each.
    ReportBlock block_;
};

} // namespace vantrel
