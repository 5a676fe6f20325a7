#pragma once

#include "analyzers/FlowGraph.h"
#include "models/L10nStrings.h"
#include "ui/charts/BarCharts.h"
#include "ui/charts/TopologyGeometry.h"
#include "ui/controls/KPITileValues.h"
#include "ui/style/Theme.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// What the dragon-tiger topology screen shows of a fund-flow graph, apart from the widgets that lay
// it out.
namespace DragonTigerTopologyPresentation {

// The seat node that stands for all institution seats together.
inline const std::string institutionNodeID = "player:机构专用";

// The most stocks the canvas draws, and the height it reserves for each.
constexpr int canvasStockLimit = 40;
constexpr int canvasRowHeight = 24;
constexpr int canvasMargin = 40;
constexpr int canvasMinimumHeight = 420;

// The largest flows listed: how many, and how many before the list is unfolded.
constexpr std::size_t edgeListLimit = 30;
constexpr int edgeListFolded = 10;
constexpr std::size_t selectionRowLimit = 20;
constexpr std::size_t barLimit = 14;

using Tile = KPITileValues;

// One flow of the selected node: its direction seen from the node, the node at the other end, and
// the flow's signed amount.
struct SelectionRow {
    QString id;
    bool outgoing = false;
    QString counterparty;
    double value = 0;
    bool operator==(const SelectionRow&) const = default;
};

// One row of the largest-flows list.
struct EdgeRow {
    QString source;
    QString target;
    double value = 0;
    bool operator==(const EdgeRow&) const = default;
};

// The header's date: the displayed day, or "—" before there is one.
QString dateText(const std::string& displayDate);

// The label of the node with that id, or the id itself when the graph has no such node.
QString nodeName(const FlowGraph& graph, const std::string& id);

// The selected node, when an id is selected and the graph holds it.
std::optional<FlowGraph::Node> selectedNode(const FlowGraph& graph, const std::optional<std::string>& selectedID);

// Net inflow, net outflow, institution net and the node counts with the trade date.
std::vector<Tile> summaryTiles(const FlowGraph& graph, const L10nStrings& l10n);

// The canvas height: 24 points per node of its longest column (the drawn stocks, at most 40, the seats
// or the concepts) plus 40, never below 420.
int canvasHeight(const FlowGraph& graph);

// The code in a stock node's id ("stock:600519.SH" → "600519.SH").
QString stockCode(const QString& nodeID);

// The graph as the canvas draws it.
TopologyGraph canvasGraph(const FlowGraph& graph);

// The net tile, and the change tile when the node has a change. A stock's change is a fraction
// (0.0523 for a rise of 5.23 %).
std::vector<Tile> selectionTiles(const FlowGraph::Node& node, const L10nStrings& l10n);

// The node's flows of largest absolute amount, at most 20, equal amounts in graph order.
std::vector<SelectionRow> selectionRows(const FlowGraph& graph, const FlowGraph::Node& node);

// A bar's value label: the bar's value in 10,000 yuan, back in yuan with its unit.
QString barValueLabel(double tenThousands);

// The 14 seats of largest gross, each at its net in 10,000 yuan.
std::vector<BarItem> playerBars(const FlowGraph& graph);

// The 14 concepts of strongest net inflow first (ties in gross order), each at its net in 10,000 yuan.
std::vector<BarItem> conceptBars(const FlowGraph& graph);

// The first 30 edges of the graph, the largest flows.
std::vector<FlowGraph::Edge> listedEdges(const FlowGraph& graph);

EdgeRow edgeRow(const FlowGraph& graph, const FlowGraph::Edge& edge);

} // namespace DragonTigerTopologyPresentation

} // namespace vantrel
