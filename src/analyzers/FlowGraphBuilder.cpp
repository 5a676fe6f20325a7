#include "analyzers/FlowGraphBuilder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace vantrel {

namespace {

using Node = FlowGraph::Node;
using Edge = FlowGraph::Edge;
using NodeKind = FlowGraph::NodeKind;

const std::string playerPrefix = "player:";
const std::string institutionSeat = playerPrefix + "机构专用";

std::string stockId(const std::string& code) { return "stock:" + code; }

// Values kept in the order they were first added, found by their key.
template <class T>
class KeyedList {
public:
    T* find(const std::string& key)
    {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : &items_[found->second];
    }

    // The value under the key, added by `make` when the key is new.
    template <class Make>
    T& findOrAdd(const std::string& key, Make&& make)
    {
        const auto [slot, added] = index_.try_emplace(key, items_.size());
        if (added)
            items_.push_back(make());
        return items_[slot->second];
    }

    std::vector<T>& items() { return items_; }

private:
    std::vector<T> items_;
    std::unordered_map<std::string, std::size_t> index_;
};

class GraphCollector {
public:
    // Collects the stock node of the row with its institution edge, unless the stock has its node
    // already, in which case the row adds nothing.
    void addStockOnce(const DragonTigerStock& row)
    {
        const auto id = stockId(row.thscode);
        if (nodes_.find(id))
            return;
        addNode({id, NodeKind::stock, row.name, row.net_value.value_or(0),
            row.buy_value.value_or(0) + row.sell_value.value_or(0), row.change, row.limit_reason});
        if (row.org_net_value && *row.org_net_value != 0)
            addToEdge(institutionSeat, id, *row.org_net_value);
    }

    void addNode(Node node)
    {
        const auto id = node.id;
        nodes_.findOrAdd(id, [&] { return std::move(node); });
    }

    void addToEdge(const std::string& from, const std::string& to, double amount)
    {
        edges_.findOrAdd(from + "→" + to, [&] { return Edge{from, to, 0}; }).value += amount;
    }

    // One node per seat that has edges: net is the sum of its edge values, gross of their magnitudes.
    void addSeatNodes()
    {
        KeyedList<Node> seats;
        for (const auto& edge : edges_.items()) {
            if (!edge.from.starts_with(playerPrefix))
                continue;
            auto& seat = seats.findOrAdd(edge.from, [&] {
                return Node{edge.from, NodeKind::player, edge.from.substr(playerPrefix.size()), 0, 0, std::nullopt, std::nullopt};
            });
            seat.net += edge.value;
            seat.gross += std::abs(edge.value);
        }
        for (auto& seat : seats.items())
            addNode(std::move(seat));
    }

    FlowGraph graph(const std::string& date)
    {
        FlowGraph graph{date, std::move(nodes_.items()), std::move(edges_.items())};
        std::stable_sort(graph.nodes.begin(), graph.nodes.end(), [](const Node& a, const Node& b) { return a.gross > b.gross; });
        std::stable_sort(graph.edges.begin(), graph.edges.end(),
            [](const Edge& a, const Edge& b) { return std::abs(a.value) > std::abs(b.value); });
        return graph;
    }

private:
    KeyedList<Node> nodes_;
    KeyedList<Edge> edges_;
};

std::int64_t rangeDays(const DragonTigerStock& row) { return row.range_days.value_or(1); }

// One row per code of the "all" board, in order of first listing: the row of the shortest
// listing period, the earliest of equal periods.
std::vector<const DragonTigerStock*> stockTable(const std::vector<DragonTigerStock>& items)
{
    std::vector<const DragonTigerStock*> table;
    std::unordered_map<std::string_view, std::size_t> slotOfCode;
    for (const auto& row : items) {
        const auto [slot, added] = slotOfCode.try_emplace(row.thscode, table.size());
        if (added)
            table.push_back(&row);
        else if (rangeDays(row) < rangeDays(*table[slot->second]))
            table[slot->second] = &row;
    }
    return table;
}

struct ConceptGroup {
    std::string name;
    std::vector<const DragonTigerStock*> rows;
    double gross = 0;
};

// A row joins the groups of its first three concepts, each once.
void joinConcepts(KeyedList<ConceptGroup>& groups, const DragonTigerStock& row)
{
    const auto concepts = row.concepts();
    const auto firstThree = std::min<std::size_t>(concepts.size(), 3);
    for (std::size_t i = 0; i < firstThree; ++i) {
        if (std::find(concepts.begin(), concepts.begin() + static_cast<std::ptrdiff_t>(i), concepts[i])
            != concepts.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        groups.findOrAdd(concepts[i], [&] { return ConceptGroup{concepts[i], {}, 0}; }).rows.push_back(&row);
    }
}

std::vector<ConceptGroup> conceptGroups(const std::vector<const DragonTigerStock*>& table, const DragonTigerData& hotMoney,
    std::int64_t maxConcepts)
{
    KeyedList<ConceptGroup> groups;
    std::unordered_set<std::string_view> tableCodes;
    for (const auto* row : table) {
        tableCodes.insert(row->thscode);
        joinConcepts(groups, *row);
    }
    for (const auto& group : hotMoney.hot_money_items) {
        for (const auto& row : group.rows) {
            if (!tableCodes.contains(row.thscode))
                joinConcepts(groups, row);
        }
    }

    std::vector<ConceptGroup> kept;
    for (auto& group : groups.items()) {
        if (group.rows.size() < 2)
            continue;
        for (const auto* row : group.rows)
            group.gross += std::abs(row->net_value.value_or(0));
        kept.push_back(std::move(group));
    }
    std::stable_sort(kept.begin(), kept.end(), [](const ConceptGroup& a, const ConceptGroup& b) {
        if (a.rows.size() != b.rows.size())
            return a.rows.size() > b.rows.size();
        return a.gross > b.gross;
    });
    kept.resize(std::min(kept.size(), static_cast<std::size_t>(std::max<std::int64_t>(maxConcepts, 0))));
    return kept;
}

} // namespace

FlowGraph FlowGraphBuilder::build(const std::string& date, const DragonTigerData& all, const DragonTigerData& hotMoney,
    std::int64_t maxConcepts)
{
    GraphCollector collector;
    const auto table = stockTable(all.stock_items);
    for (const auto* row : table)
        collector.addStockOnce(*row);

    for (const auto& group : hotMoney.hot_money_items) {
        const auto seatId = playerPrefix + group.name;
        for (const auto& row : group.rows) {
            collector.addStockOnce(row);
            const auto amount = row.hot_money_item_net_value.value_or(0);
            if (amount != 0)
                collector.addToEdge(seatId, stockId(row.thscode), amount);
        }
    }
    collector.addSeatNodes();

    for (const auto& group : conceptGroups(table, hotMoney, maxConcepts)) {
        const auto conceptId = "concept:" + group.name;
        double net = 0;
        for (const auto* row : group.rows)
            net += row->net_value.value_or(0);
        collector.addNode({conceptId, NodeKind::concept_, group.name, net, group.gross, std::nullopt, std::nullopt});
        for (const auto* row : group.rows) {
            if (row->net_value && *row->net_value != 0)
                collector.addToEdge(stockId(row->thscode), conceptId, *row->net_value);
        }
    }
    return collector.graph(date);
}

} // namespace vantrel
