/*
 * Answers questions about a finished graph by linear scans over its node and edge lists, and
 * renders those lists as the report text. Ids are the only link between the two lists: an edge
 * stores the ids of its ends, and `promptText` resolves them through `node` to print labels. The
 * two free functions map node kinds to their raw words and back.
 */
#include "analyzers/FlowGraph.h"

#include "analyzers/ListOrder.h"
#include "analyzers/ReportText.h"
#include "data/MoneyFormat.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

std::string_view rawValue(FlowGraph::NodeKind kind)
{
    using NodeKind = FlowGraph::NodeKind;
    switch (kind) {
    case NodeKind::player:
        return "player";
    case NodeKind::stock:
        return "stock";
    case NodeKind::concept_:
        return "concept";
    }
    return {};
}

std::optional<FlowGraph::NodeKind> nodeKindFromRawValue(std::string_view raw)
{
    using NodeKind = FlowGraph::NodeKind;
    // Searches through `rawValue` itself, so the two directions cannot disagree; a new kind must
    // also be listed here to be found.
    for (const auto kind : {NodeKind::player, NodeKind::stock, NodeKind::concept_})
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

std::string FlowGraph::Edge::id() const
{
    return from + "→" + to;
}

const FlowGraph::Node* FlowGraph::node(std::string_view id) const
{
    const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const Node& node) { return node.id == id; });
    return found == nodes.end() ? nullptr : &*found;
}

std::set<std::string> FlowGraph::neighbors(std::string_view id) const
{
    // An unknown id gives an empty set, and a set lists a neighbor once even when edges run both
    // ways.
    std::set<std::string> result;
    for (const auto& edge : edges) {
        if (edge.from == id)
            result.insert(edge.to);
        if (edge.to == id)
            result.insert(edge.from);
    }
    return result;
}

std::vector<FlowGraph::Node> FlowGraph::nodesOf(NodeKind kind) const
{
    return ListOrder::sortedCopies(
        nodes, [&](const Node& node) { return node.kind == kind; },
        [](const Node& a, const Node& b) { return a.gross > b.gross; });
}

std::string FlowGraph::promptText() const
{
    using ReportText::joined;
    const auto labelAndNet = [](const Node& node) { return node.label + " " + MoneyFormat::yuan(node.net); };
    const auto stockText = [](const Node& node) {
        return node.label + " 净" + MoneyFormat::yuan(node.net) +
            (node.reason ? "[" + *node.reason + "]" : std::string());
    };

    // Ranked by magnitude, so a large outflow stands beside a large inflow: -5 comes before 3.
    const auto largestEdges = ListOrder::sortedCopies(
        edges, ListOrder::everyRecord,
        [](const Edge& a, const Edge& b) { return std::abs(a.value) > std::abs(b.value); }, 12);
    std::vector<std::string> edgeItems;
    for (const auto& edge : largestEdges) {
        // An edge whose end has no node is left out, so the line may hold fewer than 12 edges.
        const auto* from = node(edge.from);
        const auto* to = node(edge.to);
        if (from && to)
            edgeItems.push_back(from->label + "→" + to->label + " " + MoneyFormat::yuan(edge.value));
    }

    const std::vector<std::string> lines = {
        "【龙虎榜资金流拓扑 · " + date + "】",
        "席位净买入(游资 / 机构):" + joined(ReportText::first(nodesOf(NodeKind::player), 12), ";", labelAndNet),
        "股票净买入:" + joined(ReportText::first(nodesOf(NodeKind::stock), 15), ";", stockText),
        "概念资金流:" + joined(ReportText::first(nodesOf(NodeKind::concept_), 10), ";", labelAndNet),
        "最大资金边:" + joined(edgeItems, ";"),
    };
    return joined(lines, "\n");
}

} // namespace vantrel
