/*
 * Turns a fund-flow graph into positions, radii, strokes and text places, and answers clicks and
 * arrow keys on the result. `layout` comes first: it ranks the nodes, cuts the stocks to the limit
 * and gives the shown ones a centre and a radius by id. `edges` then looks its ends up in that
 * layout, which drops the flows of cut stocks, and takes its brightness from the set that
 * `highlight` builds. `rowAt` and `arrowTarget` work on lists given by the caller and return
 * indexes into them. No state is kept between calls.
 */
#include "ui/charts/TopologyGeometry.h"

#include "ui/style/SignColor.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// NaN and infinities become 0 here, before they can reach a maximum, a sort or a square root.
double usable(double amount)
{
    return std::isfinite(amount) ? amount : 0.0;
}

double grossOf(const TopologyGraph::Node& node)
{
    // The floor at 0 keeps the square root in `layout` real.
    return std::max(usable(node.gross), 0.0);
}

// The order is the chart's order from left to right, matching the column fractions in `layout`;
// Left and Right in `arrowTarget` step through it.
constexpr TopologyGraph::NodeKind columnKinds[] = {TopologyGraph::NodeKind::player, TopologyGraph::NodeKind::stock,
                                                   TopologyGraph::NodeKind::concept_};

// The indexes of the nodes of each column (seats, stocks, concepts), each from top to bottom.
std::vector<std::vector<int>> keyColumns(const std::vector<TopologyKeyNode>& nodes)
{
    std::vector<std::vector<int>> columns;
    for (const TopologyGraph::NodeKind kind : columnKinds) {
        std::vector<int> column;
        for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
            if (nodes[static_cast<size_t>(i)].kind == kind)
                column.push_back(i);
        // Stable, so nodes at equal height keep the order of their indexes.
        std::stable_sort(column.begin(), column.end(), [&](int a, int b) {
            return nodes[static_cast<size_t>(a)].y < nodes[static_cast<size_t>(b)].y;
        });
        // Empty columns are left out, so `arrowTarget` may take the front or back of each column
        // it gets, and a step sideways passes over a kind with no nodes.
        if (!column.empty())
            columns.push_back(std::move(column));
    }
    return columns;
}

} // namespace

// The pointers lead into `nodes` and hold only while the graph lives and that vector is not
// changed.
std::vector<const TopologyGraph::Node*> TopologyGraph::nodesOf(NodeKind kind) const
{
    std::vector<const Node*> result;
    for (const Node& node : nodes)
        if (node.kind == kind)
            result.push_back(&node);
    std::stable_sort(result.begin(), result.end(),
                     [](const Node* a, const Node* b) { return grossOf(*a) > grossOf(*b); });
    return result;
}

// An id without edges gives an empty set; an edge from a node to itself gives the node's own id.
QSet<QString> TopologyGraph::neighbors(const QString& id) const
{
    QSet<QString> result;
    for (const Edge& edge : edges) {
        if (edge.from == id)
            result.insert(edge.to);
        if (edge.to == id)
            result.insert(edge.from);
    }
    return result;
}

namespace TopologyGeometry {

TopologyLayout layout(const TopologyGraph& graph, int maxStocks, QSizeF box)
{
    // Starting at 1 avoids a division by zero when no node has a gross. It also means that a graph
    // whose largest gross is under 1 does not reach the full radius: 0.25 gives 0.5 * 14 + 6 = 13.
    double largest = 1.0;
    for (const TopologyGraph::Node& node : graph.nodes)
        largest = std::max(largest, grossOf(node));
    std::vector<const TopologyGraph::Node*> stocks = graph.nodesOf(TopologyGraph::NodeKind::stock);
    // The smaller of both counts is taken because `resize` to a larger one would append null
    // pointers, which the loops below dereference.
    stocks.resize(std::min(stocks.size(), static_cast<size_t>(std::max(maxStocks, 0))));
    const std::vector<std::pair<std::vector<const TopologyGraph::Node*>, double>> columns{
        {graph.nodesOf(TopologyGraph::NodeKind::player), playerColumn},
        {stocks, stockColumn},
        {graph.nodesOf(TopologyGraph::NodeKind::concept_), conceptColumn},
    };

    TopologyLayout result;
    const double usableHeight = std::max(box.height() - 2.0 * verticalMargin, 0.0);
    // Under 40 points the usable height and so the pitch are 0: the centres fall on mid-height and
    // `fitRadii` brings the radii down to 0.
    const double top = box.height() < 2.0 * verticalMargin ? box.height() / 2.0 : verticalMargin;
    for (const auto& [nodes, fraction] : columns) {
        // The pitch is each node's share of the height. A box 240 high with four nodes leaves 200,
        // so the pitch is 50 and the centres lie at 45, 95, 145 and 195.
        const double pitch = usableHeight / static_cast<double>(std::max<size_t>(nodes.size(), 1));
        std::vector<double> radii;
        // The square root makes the part above the least radius grow slowly: a quarter of the
        // largest gross gives 0.5 * 14 + 6 = 13.
        for (const TopologyGraph::Node* node : nodes)
            radii.push_back(std::sqrt(grossOf(*node) / largest) * (largestRadius - leastRadius) + leastRadius);
        fitRadii(radii, pitch);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const TopologyGraph::Node& node = *nodes[i];
            result.positions.insert(node.id,
                                    QPointF(fraction * box.width(), pitch * (static_cast<double>(i) + 0.5) + top));
            result.sizes.insert(node.id, radii[i]);
        }
    }
    return result;
}

// With a pitch of 30 the room is 14, so radii of 20, 13 and 6 become 14, 10 and 6.
void fitRadii(std::vector<double>& radii, double pitch)
{
    const double room = std::max((pitch - nodeGap) / 2.0, 0.0);
    const double largest = radii.empty() ? 0.0 : *std::max_element(radii.begin(), radii.end());
    if (largest <= room)
        return;
    // Past this branch the largest radius exceeds the room and the room exceeds the least radius,
    // so the divisor below is above 0.
    if (room <= leastRadius) {
        std::fill(radii.begin(), radii.end(), room);
        return;
    }
    const double share = (room - leastRadius) / (largest - leastRadius);
    for (double& radius : radii)
        radius = leastRadius + (radius - leastRadius) * share;
}

// No selection and a selection without neighbours differ: the first returns no set, which leaves
// everything active, the second a set of one id, which fades the rest.
std::optional<QSet<QString>> highlight(const TopologyGraph& graph, const std::optional<QString>& selected)
{
    if (!selected)
        return std::nullopt;
    QSet<QString> set = graph.neighbors(*selected);
    set.insert(*selected);
    return set;
}

bool isActive(const std::optional<QSet<QString>>& highlight, const QString& id)
{
    return !highlight || highlight->contains(id);
}

std::vector<TopologyEdgeStroke> edges(const TopologyGraph& graph, const TopologyLayout& layout,
                                      const std::optional<QSet<QString>>& highlight)
{
    double largest = 1.0;
    // Edges with a hidden end count too, so a stroke keeps its width when the stock limit changes.
    for (const TopologyGraph::Edge& edge : graph.edges)
        largest = std::max(largest, std::abs(usable(edge.value)));
    std::vector<TopologyEdgeStroke> strokes;
    strokes.reserve(graph.edges.size());
    for (const TopologyGraph::Edge& edge : graph.edges) {
        const auto from = layout.positions.constFind(edge.from);
        const auto to = layout.positions.constFind(edge.to);
        if (from == layout.positions.constEnd() || to == layout.positions.constEnd())
            continue;
        const QPointF p1 = *from;
        const QPointF p2 = *to;
        // Half the signed distance puts both control points at the middle x, each level with its
        // own end, so the curve leaves and arrives horizontally in either direction.
        const double dx = (p2.x() - p1.x()) / 2.0;
        const double value = usable(edge.value);
        const bool bright = isActive(highlight, edge.from) && isActive(highlight, edge.to);
        // A flow of a quarter of the largest gives 0.5 * 7 + 1 = 4.5 wide; a zero or non-finite
        // one is drawn 1 wide in the rising colour.
        strokes.push_back({p1, QPointF(p1.x() + dx, p1.y()), QPointF(p2.x() - dx, p2.y()), p2,
                           value >= 0.0 ? ThemeColor::up : ThemeColor::down, bright ? 0.75 : 0.08,
                           std::sqrt(std::abs(value) / largest) * 7.0 + 1.0});
    }
    return strokes;
}

ThemeColor dotColor(const TopologyGraph::Node& node)
{
    switch (node.kind) {
    case TopologyGraph::NodeKind::player:
        return ThemeColor::accent;
    case TopologyGraph::NodeKind::concept_:
        return ThemeColor::muted;
    case TopologyGraph::NodeKind::stock:
        break;
    }
    return amountColor(node.net);
}

ThemeColor amountColor(double net)
{
    return signColor(net);
}

// The whole row is centred on the position, not the dot. Radius 10 and a label 60 wide at x = 100
// give a row from 58 to 142, with the dot at 68 and the label from 82; a concept is mirrored, with
// its label from 58 and its dot at 132.
TopologyNodeRow row(TopologyGraph::NodeKind kind, QPointF position, double radius, QSizeF labelSize)
{
    const double dot = 2.0 * radius;
    const double width = dot + rowSpacing + labelSize.width();
    const double height = std::max(dot, labelSize.height());
    TopologyNodeRow result;
    result.rect = QRectF(position.x() - width / 2.0, position.y() - height / 2.0, width, height);
    const double labelTop = position.y() - labelSize.height() / 2.0;
    if (kind == TopologyGraph::NodeKind::concept_) {
        result.labelRect = QRectF(QPointF(result.rect.left(), labelTop), labelSize);
        result.dotCentre = QPointF(result.rect.right() - radius, position.y());
    } else {
        result.dotCentre = QPointF(result.rect.left() + radius, position.y());
        result.labelRect = QRectF(QPointF(result.rect.right() - labelSize.width(), labelTop), labelSize);
    }
    return result;
}

std::optional<int> rowAt(const std::vector<TopologyNodeRow>& rows, QPointF position)
{
    // The index is signed so that the countdown can pass 0 and end.
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
        if (rows[static_cast<size_t>(i)].rect.contains(position))
            return i;
    return std::nullopt;
}

std::optional<int> arrowTarget(const std::vector<TopologyKeyNode>& nodes, std::optional<int> from, TopologyArrow arrow)
{
    const std::vector<std::vector<int>> columns = keyColumns(nodes);
    if (columns.empty())
        return std::nullopt;
    const bool forward = arrow == TopologyArrow::down || arrow == TopologyArrow::right;
    // An index outside the list counts as no start, for instance one kept from a longer list.
    if (!from || *from < 0 || *from >= static_cast<int>(nodes.size()))
        return forward ? columns.front().front() : columns.back().back();
    // The search succeeds: `from` is in range here and each node kind has its column.
    const auto column = static_cast<size_t>(
        std::find_if(columns.begin(), columns.end(),
                     [&](const std::vector<int>& nodesOfColumn) {
                         return std::find(nodesOfColumn.begin(), nodesOfColumn.end(), *from) != nodesOfColumn.end();
                     }) -
        columns.begin());
    const std::vector<int>& own = columns[column];
    const auto place = static_cast<size_t>(std::find(own.begin(), own.end(), *from) - own.begin());
    if (arrow == TopologyArrow::up || arrow == TopologyArrow::down) {
        // The end is tested before the index is moved, as an unsigned `place - 1` would wrap round
        // at 0.
        if (forward ? place + 1 >= own.size() : place == 0)
            return std::nullopt;
        return own[forward ? place + 1 : place - 1];
    }
    if (forward ? column + 1 >= columns.size() : column == 0)
        return std::nullopt;
    const double height = nodes[static_cast<size_t>(*from)].y;
    const std::vector<int>& beside = columns[forward ? column + 1 : column - 1];
    // The first of the nearest: the column runs from top to bottom.
    return *std::min_element(beside.begin(), beside.end(), [&](int a, int b) {
        return std::abs(nodes[static_cast<size_t>(a)].y - height) < std::abs(nodes[static_cast<size_t>(b)].y - height);
    });
}

TopologyLabelPlacement labelPlacement(const QRectF& box, QSizeF name, QSizeF amount, double twoLines, bool rightAligned,
                                      double gap)
{
    constexpr double backingMargin = 2.0;
    TopologyLabelPlacement placement;
    const auto lineX = [&](QSizeF line) { return rightAligned ? box.right() - line.width() : box.left(); };
    if (box.height() < twoLines) {
        // Right-aligned, the pair is laid out back from the right edge: a box ending at 100, a
        // name 40 wide, a gap of 6 and an amount 30 wide start the name at 24 and the amount at
        // 70.
        const double left = rightAligned ? box.right() - name.width() - gap - amount.width() : box.left();
        placement.name = QPointF(left, box.center().y() - name.height() / 2.0);
        placement.amount = QPointF(left + name.width() + gap, box.center().y() - amount.height() / 2.0);
    } else {
        // The name holds to the top and the amount to the bottom, so spare height opens between
        // them.
        placement.name = QPointF(lineX(name), box.top());
        placement.amount = QPointF(lineX(amount), box.bottom() - amount.height());
    }
    // The union also covers the gap between the texts; the margin widens it at the sides only.
    placement.backing = QRectF(placement.name, name)
                            .united(QRectF(placement.amount, amount))
                            .adjusted(-backingMargin, 0.0, backingMargin, 0.0);
    return placement;
}

} // namespace TopologyGeometry

} // namespace vantrel
