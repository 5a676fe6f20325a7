/*
 * Shows the fund-flow graph of a day as a page of cards and passes the user's actions to the
 * model. Day steps, reloads and node selections go to the model, and redraw then compares what the
 * model holds with what was last shown. A new graph or language rebuilds the whole block, while a
 * new selection alone swaps the selection card and the canvas's mark. The block must be built
 * before a selection can be drawn, since the canvas and the card's slot belong to it.
 * DragonTigerTopologyPresentation supplies the values; the code here lays them out in widgets.
 */
#include "screens/topology/DragonTigerTopologyView.h"

#include "app/ScreenRegistry.h"
#include "models/AppViewModel.h"
#include "models/DragonTigerTopologyModel.h"
#include "screens/topology/DragonTigerTopologyPresentation.h"
#include "ui/ModelLink.h"
#include "ui/UiText.h"
#include "ui/charts/BarCharts.h"
#include "ui/charts/TopologyCanvas.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/controls/DateNavigator.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/controls/TileGrid.h"
#include "ui/input/EscapeKey.h"
#include "ui/input/StockMenu.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/layout/ColumnPart.h"
#include "ui/page/CardChip.h"
#include "ui/page/ModuleHeader.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ReportBar.h"
#include "ui/page/ScreenWidgets.h"
#include "ui/style/Glyphs.h"
#include "ui/style/TextStyles.h"
#include "ui/text/FittedText.h"
#include "ui/text/ValueTexts.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace vantrel {

namespace P = DragonTigerTopologyPresentation;

using namespace ScreenWidgets;

namespace {

constexpr int maximumPageWidth = 1200;
// Four tiles side by side need at least 4 × 160 + 3 × 10 = 670, well within the page's maximum
// width.
constexpr int summaryColumn = 160;
constexpr int summaryGap = 10;
// Given to both names of a row in the largest-flows list, so that arrows and targets line up from
// row to row. Selection rows do without it, as their arrow comes first.
constexpr int nameColumn = 110;

QWidget* tileRow(const std::vector<P::Tile>& tiles)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(rowSpacing);
    for (const P::Tile& tile : tiles)
        layout->addWidget(new KPITile(tile), 0, Qt::AlignVCenter);
    // Takes up the spare width, so the tiles stay together at the leading edge instead of
    // spreading out.
    layout->addStretch(1);
    return row;
}

GlyphView* arrow(const QString& name)
{
    return new GlyphView(name, ThemeColor::muted, TextStyles::pixelSize(TextStyle::caption));
}

// Tabular digits have equal widths, so amounts in rows below each other line up.
MoneyText* signedAmount(double value)
{
    auto* amount = new MoneyText(value, true);
    amount->setFont(TextStyles::font(TextStyle::callout, Digits::tabular));
    return amount;
}

// The row's pieces leading to trailing, the amount pushed to the trailing edge.
QWidget* flowRow(std::initializer_list<QWidget*> leading, double value)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Adding a piece to the layout makes the row its parent. The pieces arrive without one and
    // from then on are deleted with the row.
    for (QWidget* piece : leading)
        layout->addWidget(piece, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(signedAmount(value), 0, Qt::AlignVCenter);
    return row;
}

// The items must be in units of 10,000 yuan, as the presentation's bars are, because the value
// label multiplies by that factor. A change of the scale has to be made in both places.
SectionCard* barsCard(const QString& title, std::vector<BarItem> items)
{
    auto* bars = new HorizontalBars(std::move(items), ThemeColor::accent);
    bars->setValueLabel(P::barValueLabel);
    return card(title, bars);
}

} // namespace

DragonTigerTopologyView::DragonTigerTopologyView(AppViewModel& viewModel, DragonTigerTopologyModel& model,
                                                 QWidget* parent)
    : ScreenPage(parent), viewModel_(viewModel), model_(model),
      block_(viewModel.mainExecutor(), QStringLiteral("graphBlock"))
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    page_ = scrollingPage(this, maximumPageWidth);
    new StockMenu(this, viewModel_);
    chip_ = new CardChip(this, viewModel_);

    navigator_ = new DateNavigator(
        P::dateText(model_.displayDate()), DateNavigator::texts(l10n), [this] { model_.stepDay(-1); },
        [this] { model_.stepDay(1); }, [this] { model_.load(std::nullopt); }); // today: the service's latest day
    reload_ = new SmallButton(QStringLiteral("arrow.clockwise"));
    // Asks again for the date the model holds, whereas the today action passes no date.
    connect(reload_, &QAbstractButton::clicked, this, [this] { model_.load(model_.date()); });
    header_ = ScreenWidgets::header(page_, viewModel_, AgentModule::dragonTigerTopology, {navigator_, reload_});

    status_ = ScreenWidgets::statusBar(page_, model_, l10n);
    clearSelection_ = escapeKey(this, [this] { model_.setSelectedNodeID(std::nullopt); });

    reportBar_ = ScreenWidgets::reportBar(page_, l10n);
    // The block goes in ahead of the report bar, so the cards appear between the status and the
    // bar however often they are replaced.
    block_.placeBefore(page_, reportBar_);
    ScreenWidgets::endPage(page_);

    // Comes last because redraw uses the navigator, the status, the report bar and the escape
    // shortcut without null checks; all of them must exist before a change of the model can call
    // it.
    followScreenCardsLater(this, model_, viewModel_, model_.graph().has_value(), cardsLater_, [this] { redraw(); });
}

void DragonTigerTopologyView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Coming back to the screen keeps a graph that is already held, and a load under way is not
    // started twice. If a load ended without a graph, the next show tries again.
    if (!model_.graph() && !model_.isLoading())
        model_.load(model_.date());
}

// Brings the page in line with the model and can be called at any time, since it acts on
// differences from what was last shown. The header parts are updated first, even while the cards
// have to wait.
void DragonTigerTopologyView::redraw()
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    const AppLanguage language = viewModel_.settings().language;
    navigator_->setDate(P::dateText(model_.displayDate()));
    const bool retranslated = shownLanguage_ != language;
    if (retranslated) {
        navigator_->retranslate(DateNavigator::texts(l10n));
        reload_->setToolTip(uiText(l10n.refresh));
        status_->retranslate(ModuleStatusBar::texts(l10n));
        reportBar_->retranslate(ReportBar::texts(l10n));
    }
    shownLanguage_ = language;
    // A disabled shortcut does not fire, so escape clears a selection only when there is one.
    clearSelection_->setEnabled(model_.selectedNodeID().has_value());
    // Leaves before shownGraph_ is touched. The redraw after the wait therefore still finds the
    // held graph different from the shown one and builds the cards.
    if (cardsLater_)
        return;
    const auto& graph = model_.graph();
    // A change of language rebuilds the block even for an equal graph, because the cards are built
    // with their texts and are not retranslated in place.
    if (graph != shownGraph_ || retranslated) {
        if (graph)
            rebuildBlock(*graph, l10n);
        else if (block_.widget()) {
            // These pointers lead into the dropped block. They are cleared with it so that later
            // code, such as the check of edgeList_ in rebuildBlock, does not follow them to
            // deleted widgets.
            block_.drop();
            canvas_ = nullptr;
            selectionSlot_ = nullptr;
            selectionCard_ = nullptr;
            edgeList_ = nullptr;
        }
        reportBar_->setVisible(graph.has_value());
        reportBar_->setReport(graph ? std::optional<QString>(uiLines(graph->promptText())) : std::nullopt);
        shownGraph_ = graph;
        // With a graph, rebuildSelection has already stored this. The line matters when there is
        // no graph, where the selection still has to be recorded as seen.
        shownSelection_ = model_.selectedNodeID();
    } else if (graph && model_.selectedNodeID() != shownSelection_) {
        // The rest of the block stays, so the canvas and the unfolded state of the flow list
        // survive a click on a node.
        rebuildSelection(*graph);
    }
}

// Replaces the whole block in a fixed order: summary, canvas, the selection's slot, then the bars
// and the flow list. Whether a block is on show is read before the old one is dropped, as that
// decides between building at once and in stages.
void DragonTigerTopologyView::rebuildBlock(const FlowGraph& graph, const L10nStrings& l10n)
{
    // The first graph's cards under the canvas come a turn each; a later graph takes the place of the
    // cards on show in one turn, so that the page keeps its height, and its scroll, meanwhile.
    const bool inStages = !block_.widget();
    // The user's choice to unfold the list has to be read before the old list goes; edgesCard
    // passes it on to the new one. If that card was not built yet, the earlier value stands.
    if (edgeList_)
        edgesExpanded_ = edgeList_->isExpanded();
    edgeList_ = nullptr;
    block_.drop();
    QWidget* block = block_.newColumn();
    auto* layout = static_cast<QVBoxLayout*>(block->layout());
    layout->addWidget(summaryRow(graph, l10n));
    layout->addWidget(canvasCard(graph, l10n));
    // An empty layout holds the place between the canvas and the lower cards, so a selection card
    // can come and go without working out a position in the column.
    selectionSlot_ = new QVBoxLayout;
    selectionSlot_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(selectionSlot_);
    selectionCard_ = nullptr;
    using CardBuild = std::function<QWidget*(const FlowGraph&, const L10nStrings&)>;
    // The builders take the graph and texts as arguments instead of capturing them, so that both
    // ways of building can use them: at once with this call's graph, or later with the model's
    // current one.
    const std::vector<CardBuild> lower{
        [this](const FlowGraph& shown, const L10nStrings& texts) {
            return pair(playersCard(shown, texts), conceptsCard(shown, texts));
        },
        [this](const FlowGraph& shown, const L10nStrings& texts) { return edgesCard(shown, texts); },
    };
    if (!inStages)
        for (const CardBuild& card : lower)
            layout->addWidget(card(graph, l10n));
    // Needs canvas_ and selectionSlot_, both set above. The slot already has its place, so the
    // card lands over the lower cards even when those were added first.
    rebuildSelection(graph);
    block_.put(block);
    if (!inStages)
        return;
    std::deque<std::function<void()>> steps;
    // Copies the builder, since the list is gone when later steps run, and reads the graph and
    // texts from the model at that moment. It dereferences the graph, so the model must still hold
    // one then. With the empty step put in front there are three steps: nothing, the two bar
    // cards, the flow list.
    for (const CardBuild& card : lower)
        steps.push_back([this, card] { block_.add(card(*model_.graph(), viewModel_.interfaceTexts())); });
    // A build runs its first step at once: this turn, with the canvas, holds enough already.
    steps.push_front([] {});
    block_.build(std::move(steps));
}

// Marks the selected node on the canvas and replaces the card below it. A selected id that the
// graph does not hold leaves the slot empty, though it is still recorded as shown.
void DragonTigerTopologyView::rebuildSelection(const FlowGraph& graph)
{
    shownSelection_ = model_.selectedNodeID();
    canvas_->setSelected(shownSelection_ ? std::optional<QString>(uiText(*shownSelection_)) : std::nullopt);
    // Deleting a widget also takes it out of its layout, and deleting null does nothing, so the
    // first selection needs no special case. The pointer is cleared at once because the new
    // selection may have no card.
    delete selectionCard_;
    selectionCard_ = nullptr;
    if (const auto node = P::selectedNode(graph, shownSelection_)) {
        selectionCard_ = selectionCard(graph, *node);
        selectionSlot_->addWidget(selectionCard_);
    }
}

QWidget* DragonTigerTopologyView::summaryRow(const FlowGraph& graph, const L10nStrings& l10n) const
{
    const std::vector<P::Tile> tiles = P::summaryTiles(graph, l10n);
    // The four tiles share a wide row rather than leave columns empty, where the count sentence would
    // be cut. As wide as the page's content, the usual case, until the first resize says otherwise.
    auto* grid = tileGrid(tiles,
                          {.minimumColumn = summaryColumn,
                           .gap = summaryGap,
                           .expectedWidth = pageContentWidth(maximumPageWidth),
                           .maximumColumns = static_cast<int>(tiles.size())});
    grid->setObjectName(QStringLiteral("summaryRow"));
    return grid;
}

// Creates the canvas and sets canvas_, which rebuildSelection relies on. The canvas starts without
// a selection, since that method sets it right after, also when a graph is replaced while a node
// stays selected.
QWidget* DragonTigerTopologyView::canvasCard(const FlowGraph& graph, const L10nStrings& l10n)
{
    auto* result = new SectionCard(uiText(l10n.dragonTigerTopologyName), uiText(l10n.topologyHint));
    result->setObjectName(QStringLiteral("canvasCard"));
    canvas_ = new TopologyCanvas(P::canvasGraph(graph), std::nullopt, P::canvasStockLimit);
    canvas_->setFixedHeight(P::canvasHeight(graph));
    canvas_->keys().setTitle(uiText(l10n.dragonTigerTopologyName));
    connect(canvas_, &TopologyCanvas::selectionRequested, this, [this](std::optional<QString> id) {
        // The click changes the model and not the canvas; the mark and the card follow when redraw
        // sees the new id. An empty id clears the selection.
        model_.setSelectedNodeID(id ? std::optional<std::string>(id->toStdString()) : std::nullopt);
        // Passes a function instead of the pointer, because the card is replaced on each change of
        // selection and the current one has to be looked up when it is needed.
        chip_->afterSelection([this] { return selectionCard_; });
    });
    // Keeps its own pointer to this canvas, as canvas_ moves on to another when the block is
    // rebuilt. A point with no node under it yields no stock and so no identity.
    StockMenu::offer(canvas_, [canvas = canvas_](QPoint at) -> std::optional<StockIdentity> {
        const TopologyCanvas::Node* node = canvas->nodeUnder(at);
        if (!node)
            return std::nullopt;
        // Seats and concepts have no stock code in their id, so they are identified by their label
        // alone. The selection card makes the same distinction.
        if (node->kind != TopologyGraph::NodeKind::stock)
            return namedIdentity(node->label);
        return StockIdentity{P::stockCode(node->id), node->label};
    });
    result->body()->addWidget(canvas_);
    return result;
}

// Builds the card from the node and graph passed in and leaves the members alone; rebuildSelection
// keeps the pointer and places the card.
SectionCard* DragonTigerTopologyView::selectionCard(const FlowGraph& graph, const FlowGraph::Node& node) const
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    auto* result =
        new SectionCard(uiText(node.label), node.reason ? std::optional<QString>(uiText(*node.reason)) : std::nullopt);
    result->setObjectName(QStringLiteral("selectionCard"));
    StockMenu::offer(result,
                     node.kind == FlowGraph::NodeKind::stock
                         ? StockIdentity{P::stockCode(uiText(node.id)), uiText(node.label)}
                         : namedIdentity(uiText(node.label)));
    result->body()->addWidget(tileRow(P::selectionTiles(node, l10n)));
    for (const P::SelectionRow& row : P::selectionRows(graph, node)) {
        // The arrow is seen from the selected node: for a flow from A to B, A's card shows a right
        // arrow and B, while B's card shows a left arrow and A.
        auto* flow = flowRow({arrow(row.outgoing ? QStringLiteral("arrow.right") : QStringLiteral("arrow.left")),
                              line(row.counterparty, TextStyle::callout, ThemeColor::text)},
                             row.value);
        // Names the row after its edge, so a single flow can be found among the card's children.
        flow->setObjectName(row.id);
        result->body()->addWidget(flow);
    }
    return result;
}

// The seats come in the graph's own order, unlike the concepts, which conceptBars sorts by net.
SectionCard* DragonTigerTopologyView::playersCard(const FlowGraph& graph, const L10nStrings& l10n) const
{
    auto* result = barsCard(uiText(l10n.topologyPlayers), P::playerBars(graph));
    result->setObjectName(QStringLiteral("playersCard"));
    return result;
}

SectionCard* DragonTigerTopologyView::conceptsCard(const FlowGraph& graph, const L10nStrings& l10n) const
{
    auto* result = barsCard(uiText(l10n.topologyConcepts), P::conceptBars(graph));
    result->setObjectName(QStringLiteral("conceptsCard"));
    return result;
}

// The row function holds a shared copy of the graph, so copying the function does not copy the
// graph again, and a row unfolded after the model has moved on still finds the names that belong
// to its edges.
SectionCard* DragonTigerTopologyView::edgesCard(const FlowGraph& graph, const L10nStrings& l10n)
{
    // Rows are built when they first show, so they keep the names' graph with them.
    const auto row = [names = std::make_shared<const FlowGraph>(graph)](const FlowGraph::Edge& edge) -> QWidget* {
        const P::EdgeRow shown = P::edgeRow(*names, edge);
        return flowRow({line(shown.source, TextStyle::callout, ThemeColor::text, nameColumn),
                        arrow(QStringLiteral("arrow.right")),
                        line(shown.target, TextStyle::callout, ThemeColor::text, nameColumn)},
                       shown.value);
    };
    // Folded, the list shows 10 of at most 30 flows. edgesExpanded_ carries over the state
    // rebuildBlock read from the previous list.
    auto* edges = list<FlowGraph::Edge>(P::listedEdges(graph), row, P::edgeListFolded, l10n, edgesExpanded_);
    // Kept so that the next rebuild can ask whether the list was unfolded; this is why the method
    // is not const like the other lower cards.
    edgeList_ = edges;
    auto* result = card(uiText(l10n.topologyEdges), edges);
    result->setObjectName(QStringLiteral("edgesCard"));
    return result;
}

namespace {

// Constructed during static initialization, which ties the module to this view and its model
// without a call from elsewhere in this code.
const ScreenRegistration registration(AgentModule::dragonTigerTopology,
                                      screenOver<DragonTigerTopologyView>(&AppViewModel::dragonTigerTopology));

} // namespace

} // namespace vantrel
