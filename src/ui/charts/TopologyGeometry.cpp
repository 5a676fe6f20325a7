#include "ui/charts/TopologyGeometry.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

double usable(double amount)
{
    return std::isfinite(amount) ? amount : 0.0;
}

double grossOf(const TopologyGraph::Node& node)
{
    return std::max(usable(node.gross), 0.0);
}

}  // namespace

std::vector<const TopologyGraph::Node*> TopologyGraph::nodesOf(NodeKind kind) const
{
    std::vector<const Node*> result;
    for (const Node& node : nodes) {
        if (node.kind == kind) {
            result.push_back(&node);
        }
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const Node* a, const Node* b) { return grossOf(*a) > grossOf(*b); });
    return result;
}

QSet<QString> TopologyGraph::neighbors(const QString& id) const
{
    QSet<QString> result;
    for (const Edge& edge : edges) {
        if (edge.from == id) {
            result.insert(edge.to);
        }
        if (edge.to == id) {
            result.insert(edge.from);
        }
    }
    return result;
}

namespace TopologyGeometry {

TopologyLayout layout(const TopologyGraph& graph, int maxStocks, QSizeF box)
{
    double largest = 1.0;
    for (const TopologyGraph::Node& node : graph.nodes) {
        largest = std::max(largest, grossOf(node));
    }
    std::vector<const TopologyGraph::Node*> stocks = graph.nodesOf(TopologyGraph::NodeKind::stock);
    stocks.resize(std::min(stocks.size(), static_cast<size_t>(std::max(maxStocks, 0))));
    const std::vector<std::pair<std::vector<const TopologyGraph::Node*>, double>> columns{
        {graph.nodesOf(TopologyGraph::NodeKind::player), kPlayerColumn},
        {stocks, kStockColumn},
        {graph.nodesOf(TopologyGraph::NodeKind::concept_), kConceptColumn},
    };

    TopologyLayout result;
    const double usableHeight = std::max(box.height() - 2.0 * kVerticalMargin, 0.0);
    const double top = box.height() < 2.0 * kVerticalMargin ? box.height() / 2.0 : kVerticalMargin;
    for (const auto& [nodes, fraction] : columns) {
        const double pitch = usableHeight / static_cast<double>(std::max<size_t>(nodes.size(), 1));
        for (size_t i = 0; i < nodes.size(); ++i) {
            const TopologyGraph::Node& node = *nodes[i];
            result.positions.insert(node.id, QPointF(fraction * box.width(), pitch * (static_cast<double>(i) + 0.5) + top));
            result.sizes.insert(node.id, std::sqrt(grossOf(node) / largest) * 14.0 + 6.0);
        }
    }
    return result;
}

std::optional<QSet<QString>> highlight(const TopologyGraph& graph, const std::optional<QString>& selected)
{
    if (!selected) {
        return std::nullopt;
    }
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
    for (const TopologyGraph::Edge& edge : graph.edges) {
        largest = std::max(largest, std::abs(usable(edge.value)));
    }
    std::vector<TopologyEdgeStroke> strokes;
    strokes.reserve(graph.edges.size());
    for (const TopologyGraph::Edge& edge : graph.edges) {
        const auto from = layout.positions.constFind(edge.from);
        const auto to = layout.positions.constFind(edge.to);
        if (from == layout.positions.constEnd() || to == layout.positions.constEnd()) {
            continue;
        }
        const QPointF p1 = *from;
        const QPointF p2 = *to;
        const double dx = (p2.x() - p1.x()) / 2.0;
        const double value = usable(edge.value);
        const bool bright = isActive(highlight, edge.from) && isActive(highlight, edge.to);
        strokes.push_back({p1, QPointF(p1.x() + dx, p1.y()), QPointF(p2.x() - dx, p2.y()), p2,
                           value >= 0.0 ? ThemeColor::up : ThemeColor::down,
                           bright ? 0.75 : 0.08, std::sqrt(std::abs(value) / largest) * 7.0 + 1.0});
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
    if (net > 0.0) {
        return ThemeColor::up;
    }
    if (net < 0.0) {
        return ThemeColor::down;
    }
    return ThemeColor::text;
}

TopologyNodeRow row(TopologyGraph::NodeKind kind, QPointF position, double radius, QSizeF labelSize)
{
    const double dot = 2.0 * radius;
    const double width = dot + kRowSpacing + labelSize.width();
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
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) {
        if (rows[static_cast<size_t>(i)].rect.contains(position)) {
            return i;
        }
    }
    return std::nullopt;
}

TopologyLabelPlacement labelPlacement(const QRectF& box, QSizeF name, QSizeF amount, double twoLines, bool rightAligned,
                                      double gap)
{
    constexpr double kBackingMargin = 2.0;
    TopologyLabelPlacement placement;
    const auto lineX = [&](QSizeF line) { return rightAligned ? box.right() - line.width() : box.left(); };
    if (box.height() < twoLines) {
        const double left = rightAligned ? box.right() - name.width() - gap - amount.width() : box.left();
        placement.name = QPointF(left, box.center().y() - name.height() / 2.0);
        placement.amount = QPointF(left + name.width() + gap, box.center().y() - amount.height() / 2.0);
    } else {
        placement.name = QPointF(lineX(name), box.top());
        placement.amount = QPointF(lineX(amount), box.bottom() - amount.height());
    }
    placement.backing = QRectF(placement.name, name)
                            .united(QRectF(placement.amount, amount))
                            .adjusted(-kBackingMargin, 0.0, kBackingMargin, 0.0);
    return placement;
}

}  // namespace TopologyGeometry

}  // namespace vantrel
