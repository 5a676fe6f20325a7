/*
 * Turns a fund-flow graph into the plain values the topology screen shows: tiles, bars, canvas
 * nodes and edges, and rows of flows. The functions share no changing state and read the graph
 * through a const reference, so the view can call them in whatever order its cards are built. Ids
 * tie the pieces together: edges name their ends by id, and nodeName turns an id into a label for
 * the rows. Amounts stay signed and in yuan, except in bars, which hold units of 10,000 yuan until
 * barValueLabel scales them back.
 */
#include "screens/topology/DragonTigerTopologyPresentation.h"

#include "data/MoneyFormat.h"
#include "data/NumberFormat.h"
#include "ui/UiName.h"
#include "ui/UiText.h"
#include "ui/style/SignColor.h"

#include <algorithm>
#include <cmath>

namespace vantrel::DragonTigerTopologyPresentation {

namespace {

QString yuan(double value)
{
    return uiText(MoneyFormat::yuan(value));
}

// Takes the leading nodes in the order given, so a caller that wants another ranking sorts first.
// Fewer than 14 nodes give fewer bars, and none give an empty list. A net of 25,000,000 becomes a
// bar of 2,500, colored by the sign of the unscaled net.
std::vector<BarItem> bars(const std::vector<FlowGraph::Node>& nodes)
{
    std::vector<BarItem> items;
    const std::size_t count = std::min(nodes.size(), barLimit);
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        items.emplace_back(uiName(nodes[i].label), nodes[i].net / 10'000, signColor(nodes[i].net));
    return items;
}

TopologyGraph::NodeKind canvasKind(FlowGraph::NodeKind kind)
{
    switch (kind) {
    case FlowGraph::NodeKind::player:
        return TopologyGraph::NodeKind::player;
    case FlowGraph::NodeKind::stock:
        return TopologyGraph::NodeKind::stock;
    case FlowGraph::NodeKind::concept_:
        return TopologyGraph::NodeKind::concept_;
    }
    // Reached only by a value outside the named kinds; the switch has no default, so a compiler
    // can still warn when a new kind is left out.
    return TopologyGraph::NodeKind::stock;
}

} // namespace

QString dateText(const std::string& displayDate)
{
    return displayDate.empty() ? QStringLiteral("\u2014") : uiText(displayDate);
}

QString nodeName(const FlowGraph& graph, const std::string& id)
{
    const FlowGraph::Node* node = graph.node(id);
    return uiName(node ? node->label : id);
}

// The node is copied out, so the result does not depend on the graph's lifetime. An id that is
// selected but absent from this graph, as can happen when the graph changes, gives no node rather
// than an error.
std::optional<FlowGraph::Node> selectedNode(const FlowGraph& graph, const std::optional<std::string>& selectedID)
{
    if (!selectedID)
        return std::nullopt;
    const FlowGraph::Node* node = graph.node(*selectedID);
    return node ? std::optional<FlowGraph::Node>(*node) : std::nullopt;
}

std::vector<Tile> summaryTiles(const FlowGraph& graph, const L10nStrings& l10n)
{
    // Only stock nodes enter the two sums, each by its own net. Nets of 300, -120 and 50 give an
    // inflow of 350 and an outflow of -120: the outflow keeps its minus sign, and a net of zero
    // counts in neither.
    const auto stocks = graph.nodesOf(FlowGraph::NodeKind::stock);
    double inflow = 0;
    double outflow = 0;
    for (const FlowGraph::Node& stock : stocks)
        if (stock.net > 0)
            inflow += stock.net;
        else if (stock.net < 0)
            outflow += stock.net;
    const FlowGraph::Node* institutions = graph.node(institutionNodeID);
    // A graph without the institution seat shows a total of zero instead of dropping the tile, so
    // the row keeps its four tiles.
    const double institutionNet = institutions ? institutions->net : 0;
    const std::string counts = L10nStrings::fill(l10n.topologyNodeCountFormat,
                                                 {graph.nodesOf(FlowGraph::NodeKind::player).size(), stocks.size(),
                                                  graph.nodesOf(FlowGraph::NodeKind::concept_).size()});
    return {
        {uiText(l10n.topologyNetIn), yuan(inflow), ThemeColor::up},
        {uiText(l10n.topologyNetOut), yuan(outflow), ThemeColor::down},
        {uiText(l10n.orgNetTotal), yuan(institutionNet), signColor(institutionNet)},
        {uiText(counts), uiText(graph.date), ThemeColor::text},
    };
}

int canvasHeight(const FlowGraph& graph)
{
    const auto count = [&](FlowGraph::NodeKind kind) { return graph.nodesOf(kind).size(); };
    // A column of more seats or concepts than drawn stocks takes as much room a node, not less.
    const auto rows =
        static_cast<int>(std::max({std::min<std::size_t>(count(FlowGraph::NodeKind::stock), canvasStockLimit),
                                   count(FlowGraph::NodeKind::player), count(FlowGraph::NodeKind::concept_)}));
    // With 60 stocks, 20 seats and 10 concepts the stocks count as 40, giving 24 × 40 + 40 = 1000.
    // Fifteen rows would give 400, so the minimum of 420 applies; from sixteen rows on, at 424,
    // the rows decide.
    return std::max(canvasRowHeight * rows + canvasMargin, canvasMinimumHeight);
}

QString stockCode(const QString& nodeID)
{
    // An id without this prefix comes back whole.
    static const QString prefix = QStringLiteral("stock:");
    return nodeID.startsWith(prefix) ? nodeID.mid(prefix.size()) : nodeID;
}

// Carries over all nodes and edges, including stocks beyond the drawing limit, which the view
// hands to the canvas separately. Node ids and edge ends go through the same conversion, so they
// still match each other in the result.
TopologyGraph canvasGraph(const FlowGraph& graph)
{
    TopologyGraph result;
    result.nodes.reserve(graph.nodes.size());
    for (const FlowGraph::Node& node : graph.nodes) {
        result.nodes.push_back({uiText(node.id), canvasKind(node.kind), uiName(node.label), node.net, node.gross,
                                node.reason ? std::optional<QString>(uiText(*node.reason)) : std::nullopt});
    }
    result.edges.reserve(graph.edges.size());
    for (const FlowGraph::Edge& edge : graph.edges)
        result.edges.push_back({uiText(edge.from), uiText(edge.to), edge.value});
    return result;
}

std::vector<Tile> selectionTiles(const FlowGraph::Node& node, const L10nStrings& l10n)
{
    std::vector<Tile> tiles{{uiText(l10n.netBuy), yuan(node.net), signColor(node.net)}};
    if (node.change)
        tiles.push_back(
            {uiText(l10n.change), uiText(NumberFormat::percent(*node.change * 100)), signColor(*node.change)});
    return tiles;
}

std::vector<SelectionRow> selectionRows(const FlowGraph& graph, const FlowGraph::Node& node)
{
    // Pointers into graph.edges, which stay valid because the graph is not changed during the
    // call. An edge from the node to itself would be taken once and counted as outgoing.
    std::vector<const FlowGraph::Edge*> touching;
    for (const FlowGraph::Edge& edge : graph.edges)
        if (edge.from == node.id || edge.to == node.id)
            touching.push_back(&edge);
    std::stable_sort(touching.begin(), touching.end(), [](const FlowGraph::Edge* a, const FlowGraph::Edge* b) {
        return std::abs(a->value) > std::abs(b->value);
    });
    // The cut follows the sort, so the largest amounts survive it: of 5, -9 and 7, a limit of two
    // would keep -9 and 7. The min keeps resize from growing the list with null pointers.
    touching.resize(std::min(touching.size(), selectionRowLimit));
    std::vector<SelectionRow> rows;
    rows.reserve(touching.size());
    for (const FlowGraph::Edge* edge : touching) {
        const bool outgoing = edge->from == node.id;
        rows.push_back({uiText(edge->id()), outgoing, nodeName(graph, outgoing ? edge->to : edge->from), edge->value});
    }
    return rows;
}

QString barValueLabel(double tenThousands)
{
    return yuan(tenThousands * 10'000);
}

std::vector<BarItem> playerBars(const FlowGraph& graph)
{
    return bars(graph.nodesOf(FlowGraph::NodeKind::player));
}

std::vector<BarItem> conceptBars(const FlowGraph& graph)
{
    auto concepts = graph.nodesOf(FlowGraph::NodeKind::concept_);
    // Sorts a local copy and leaves the graph's order alone. The sort has to come before bars cuts
    // the list, or a strong concept late in the graph would be lost.
    std::stable_sort(concepts.begin(), concepts.end(),
                     [](const FlowGraph::Node& a, const FlowGraph::Node& b) { return a.net > b.net; });
    return bars(concepts);
}

std::vector<FlowGraph::Edge> listedEdges(const FlowGraph& graph)
{
    // Bounded by the size so that the end iterator stays within the edges. Nothing is sorted here:
    // the largest flows come first only as far as the graph already holds them in that order.
    const auto count = static_cast<std::ptrdiff_t>(std::min(graph.edges.size(), edgeListLimit));
    return {graph.edges.begin(), graph.edges.begin() + count};
}

EdgeRow edgeRow(const FlowGraph& graph, const FlowGraph::Edge& edge)
{
    return {nodeName(graph, edge.from), nodeName(graph, edge.to), edge.value};
}

} // namespace vantrel::DragonTigerTopologyPresentation
