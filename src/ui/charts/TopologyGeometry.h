#pragma once

#include "ui/style/Theme.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace vantrel {

// One trading day's fund-flow graph as the topology chart draws it: seats, stocks and concepts joined
// by signed flows.
struct TopologyGraph {
    enum class NodeKind { player, stock, concept_ }; // "concept" is a keyword

    struct Node {
        QString id; // unique in the graph
        NodeKind kind = NodeKind::stock;
        QString label;
        double net = 0.0;
        double gross = 0.0;
        std::optional<QString> reason;
    };

    struct Edge {
        QString from;
        QString to;
        double value = 0.0;
    };

    std::vector<Node> nodes;
    std::vector<Edge> edges;

    // The nodes of one kind, largest gross first; equal grosses keep the graph's order.
    std::vector<const Node*> nodesOf(NodeKind kind) const;
    // The ids joined to `id` by an edge in either direction.
    QSet<QString> neighbors(const QString& id) const;
};

// Node centres and dot radii of the shown nodes.
struct TopologyLayout {
    QHash<QString, QPointF> positions;
    QHash<QString, double> sizes;
};

// One edge ready to stroke: a horizontal S from `start` to `end`.
struct TopologyEdgeStroke {
    QPointF start;
    QPointF control1;
    QPointF control2;
    QPointF end;
    ThemeColor color = ThemeColor::up; // rise red for a zero or positive flow, fall green below
    double opacity = 0.75;
    double width = 1.0;
};

// What the arrow keys read of a shown node: its column and its height in the chart.
struct TopologyKeyNode {
    TopologyGraph::NodeKind kind = TopologyGraph::NodeKind::stock;
    double y = 0.0;
};

enum class TopologyArrow { up, down, left, right };

// The row of one node: label and dot side by side, centred on the node's position.
struct TopologyNodeRow {
    QRectF rect; // also the tap area
    QPointF dotCentre;
    QRectF labelRect;
};

// Where a node's name and amount are drawn, and the backing that keeps them readable over the edges.
struct TopologyLabelPlacement {
    QPointF name; // top-left of the name
    QPointF amount; // top-left of the amount
    QRectF backing; // both texts with a small margin
};

namespace TopologyGeometry {

constexpr double playerColumn = 0.12;
constexpr double stockColumn = 0.5;
constexpr double conceptColumn = 0.88;
constexpr double verticalMargin = 20.0;
constexpr double rowSpacing = 4.0;
constexpr double leastRadius = 6.0;
constexpr double largestRadius = 20.0;
// The least room between two nodes of a column, dots and labels alike.
constexpr double nodeGap = 2.0;

// Three columns (seats, the first `maxStocks` stocks by gross, concepts), each node centred in an even
// share of the height less 20 points at top and bottom; dot radius 6 to 20 by the square root of gross
// against the largest gross of the whole graph, fitted to the column's pitch by `fitRadii`. A negative
// or non-finite gross counts as 0; a negative stock limit as 0; a box under 40 points high stacks each
// column at mid-height.
TopologyLayout layout(const TopologyGraph& graph, int maxStocks, QSizeF box);
// Shrinks the dot radii of one column whose pitch has no room for its largest dot, so that no dot
// reaches into the share of its neighbour, `nodeGap` kept between them: every radius comes nearer the
// least radius by the same share, so that the dots still differ as their grosses do; where even the
// least radius has no room, every dot takes what room there is.
void fitRadii(std::vector<double>& radii, double pitch);

// The selected node and its neighbours; none when nothing is selected.
std::optional<QSet<QString>> highlight(const TopologyGraph& graph, const std::optional<QString>& selected);
bool isActive(const std::optional<QSet<QString>>& highlight, const QString& id);

// The edges whose both ends are shown, in graph order: width 1 to 8 by the square root of the flow
// against the largest flow, bright when both ends are highlighted (or nothing is), faint otherwise.
std::vector<TopologyEdgeStroke> edges(const TopologyGraph& graph, const TopologyLayout& layout,
                                      const std::optional<QSet<QString>>& highlight);

// Seats in the accent colour, concepts muted, stocks by the sign of their net (text colour at zero).
ThemeColor dotColor(const TopologyGraph::Node& node);
// The colour of a net amount: rise red above zero, fall green below, the text colour at zero.
ThemeColor amountColor(double net);

TopologyNodeRow row(TopologyGraph::NodeKind kind, QPointF position, double radius, QSizeF labelSize);
// The name above the amount in `box`, or the amount `gap` after the name on one line when the box is
// lower than both lines (`twoLines` high); against the box's right edge when `rightAligned`.
TopologyLabelPlacement labelPlacement(const QRectF& box, QSizeF name, QSizeF amount, double twoLines, bool rightAligned,
                                      double gap);
// The topmost row (the last drawn) holding `position`.
std::optional<int> rowAt(const std::vector<TopologyNodeRow>& rows, QPointF position);

// Where an arrow key leads from the shown node `from` (none before the first step): Up and Down to the
// node above or below in its column, Left and Right to the node of the column beside (an empty one
// passed over) that stands nearest in height, the upper of two as near. Before the first step Down and
// Right lead to the top node of the first column, Up and Left to the bottom node of the last. None where
// the column or the columns end.
std::optional<int> arrowTarget(const std::vector<TopologyKeyNode>& nodes, std::optional<int> from, TopologyArrow arrow);

} // namespace TopologyGeometry

} // namespace vantrel
