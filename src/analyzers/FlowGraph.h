#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// One trading day of the dragon-tiger list as a three-layer money-flow graph:
// seats → stocks → concepts.
struct FlowGraph {
    // `concept` is a keyword of the language, hence the trailing underscore of the third case.
    enum class NodeKind { player, stock, concept_ };

    struct Node {
        std::string id{}; // "player:" + seat name, "stock:" + code or "concept:" + concept name
        NodeKind kind = NodeKind::stock;
        std::string label{};
        double net = 0;
        double gross = 0;
        std::optional<double> change{}; // stocks only
        std::optional<std::string> reason{}; // stocks only

        bool operator==(const Node&) const = default;
    };

    struct Edge {
        std::string from{};
        std::string to{};
        double value = 0;

        // `from`, "→" and `to` joined.
        std::string id() const;
        bool operator==(const Edge&) const = default;
    };

    std::string date{};
    std::vector<Node> nodes{}; // by gross, largest first
    std::vector<Edge> edges{}; // by absolute value, largest first

    // The first node with that id; null when there is none.
    const Node* node(std::string_view id) const;
    // The ids at the other end of every edge that touches the id.
    std::set<std::string> neighbors(std::string_view id) const;
    // The nodes of one kind, by gross, largest first (stable).
    std::vector<Node> nodesOf(NodeKind kind) const;

    // The plain-text report the user copies.
    std::string promptText() const;

    bool operator==(const FlowGraph&) const = default;
};

// "player", "stock" or "concept".
std::string_view rawValue(FlowGraph::NodeKind kind);
// The kind whose raw value is exactly `raw`; none for any other text.
std::optional<FlowGraph::NodeKind> nodeKindFromRawValue(std::string_view raw);

} // namespace vantrel
