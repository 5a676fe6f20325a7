/*
 * Builds the graph in stages on one collector: stock nodes with their institution edges, the seat
 * edges, then seat nodes summed from those edges, and last the concept nodes with their stock
 * edges. Names and codes are turned into consecutive numbers, so that repeated ones meet in the
 * same node or edge, and edge ids are written only when the final graph is made. The tables and
 * the collector keep pointers and views into the two boards, which must stay alive and unchanged
 * until `graph` has run.
 */
#include "analyzers/FlowGraphBuilder.h"

#include "analyzers/LeadingConcepts.h"
#include "analyzers/ListOrder.h"
#include "analyzers/TextNumbering.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace vantrel {

namespace {

using Node = FlowGraph::Node;
using Edge = FlowGraph::Edge;
using NodeKind = FlowGraph::NodeKind;

// The seat under which a stock's institution amount is entered; a seat group of the same name
// would share its node.
constexpr std::string_view institutionSeat = "机构专用";
constexpr std::size_t noNode = static_cast<std::size_t>(-1);

std::string nodeId(NodeKind kind, std::string_view key)
{
    const auto prefix = rawValue(kind);
    std::string id;
    id.reserve(prefix.size() + 1 + key.size());
    return id.append(prefix).append(":").append(key);
}

// A row without a period counts as a one-day listing, so `stockTable` prefers it to a row of three
// days.
std::int64_t rangeDays(const DragonTigerStock& row)
{
    return row.range_days.value_or(1);
}

// One row per code of the "all" board, in order of first listing: the row of the shortest
// listing period, the earliest of equal periods.
struct StockTable {
    std::vector<const DragonTigerStock*> rows;
    TextNumbering codes;
};

StockTable stockTable(const std::vector<DragonTigerStock>& items)
{
    StockTable table;
    for (const auto& row : items) {
        // A new code gets the next number, which is the index its row is about to take, so a slot
        // equal to the size means first sight. Rows A (3 days), B (1 day), A (1 day) leave the
        // one-day A and then B; another one-day A would change nothing, because only a strictly
        // shorter period replaces.
        const auto slot = table.codes.add(row.thscode);
        if (slot == table.rows.size())
            table.rows.push_back(&row);
        else if (rangeDays(row) < rangeDays(*table.rows[slot]))
            table.rows[slot] = &row;
    }
    return table;
}

// A concept with the rows that name it among their leading concepts; `gross` stays 0 until the
// group has passed the two-row test. The name is a view into one of those rows.
struct ConceptGroup {
    std::string_view name;
    std::vector<const DragonTigerStock*> rows;
    double gross = 0;
};

// Groups rows by concept, drops concepts with fewer than two rows and returns at most
// `maxConcepts` of the others: most rows first, then larger gross, then the order of first
// appearance.
std::vector<ConceptGroup> conceptGroups(const StockTable& table, const DragonTigerData& hotMoney,
                                        std::int64_t maxConcepts)
{
    TextNumbering names;
    std::vector<ConceptGroup> groups;
    const auto join = [&](const DragonTigerStock& row) {
        LeadingConcepts::forEach(row, [&](std::string_view name) {
            const auto number = names.add(name);
            if (number == groups.size())
                groups.push_back({name, {}, 0});
            groups[number].rows.push_back(&row);
        });
    };
    for (const auto* row : table.rows)
        join(*row);
    // Rows of a stock on the "all" board are skipped here, since its row in the table already
    // stands for it.
    for (const auto& group : hotMoney.hot_money_items) {
        for (const auto& row : group.rows)
            if (!table.codes.find(row.thscode))
                join(row);
    }

    std::vector<ConceptGroup> kept;
    for (auto& group : groups) {
        if (group.rows.size() < 2)
            continue;
        for (const auto* row : group.rows)
            group.gross += std::abs(row->net_value.value_or(0));
        kept.push_back(std::move(group));
    }
    ListOrder::stableSort(kept, [](const ConceptGroup& a, const ConceptGroup& b) {
        if (a.rows.size() != b.rows.size())
            return a.rows.size() > b.rows.size();
        return a.gross > b.gross;
    });
    // The limit is raised to 0 before the cast; a negative one would otherwise become a huge
    // unsigned number and keep every group.
    kept.resize(std::min(kept.size(), static_cast<std::size_t>(std::max<std::int64_t>(maxConcepts, 0))));
    return kept;
}

// Nodes and edges as they are collected. Seats, stocks and concepts are numbered by their names
// and codes; an edge is found by the numbers of its two ends.
class GraphCollector {
public:
    // Collects the stock node of the row with its institution edge, unless the stock has its node
    // already, in which case the row adds nothing.
    void addStockOnce(const DragonTigerStock& row)
    {
        const auto stock = stockNumber(row.thscode);
        if (nodeOfStock_[stock] != noNode)
            return;
        // Taken before the push, while the size is still the index the new node will get.
        nodeOfStock_[stock] = nodes_.size();
        nodes_.push_back({nodeId(NodeKind::stock, row.thscode), NodeKind::stock, row.name, row.net_value.value_or(0),
                          row.buy_value.value_or(0) + row.sell_value.value_or(0), row.change, row.limit_reason});
        // Only the row that made the node brings institution money, so a stock listed on both
        // boards does not count it twice.
        if (row.org_net_value && *row.org_net_value != 0)
            addSeatEdge(institutionSeat, row.thscode, *row.org_net_value);
    }

    // Repeated calls for the same seat and stock add up in one edge: 300 and then -100 leave a
    // single edge of 200.
    void addSeatEdge(std::string_view seat, std::string_view code, double amount)
    {
        addToEdge(seatStockEdges_, Ends{NodeKind::player, seatNumber(seat), stockNumber(code)}, amount);
    }

    // Call once per concept: each call appends a node and a name, and the name's index has to
    // equal the number from `concepts_`. Net is the signed sum and gross the sum of magnitudes, so
    // rows of 500 and -200 give net 300 and gross 700.
    void addConcept(const ConceptGroup& group)
    {
        double net = 0;
        for (const auto* row : group.rows)
            net += row->net_value.value_or(0);
        const auto number = concepts_.add(group.name);
        conceptNames_.push_back(group.name);
        nodes_.push_back({nodeId(NodeKind::concept_, group.name), NodeKind::concept_, std::string(group.name), net,
                          group.gross, std::nullopt, std::nullopt});
        for (const auto* row : group.rows) {
            // A row whose net value is missing or 0 belongs to the group but draws no edge.
            if (row->net_value && *row->net_value != 0)
                addToEdge(stockConceptEdges_, Ends{NodeKind::stock, stockNumber(row->thscode), number},
                          *row->net_value);
        }
    }

    // One node per seat that has edges: net is the sum of its edge values, gross of their
    // magnitudes; seats in the order of their first edge.
    void addSeatNodes()
    {
        // Runs after the last seat edge, because an edge added later would be missing from the
        // sums and its seat might have no node.
        std::vector<std::size_t> nodeOfSeat(seats_.size(), noNode);
        for (const auto& edge : edges_) {
            // The other edges start at a stock, whose number would be misread here as a seat's.
            if (edge.ends.fromKind != NodeKind::player)
                continue;
            auto& slot = nodeOfSeat[edge.ends.from];
            if (slot == noNode) {
                slot = nodes_.size();
                const auto name = seatNames_[edge.ends.from];
                nodes_.push_back({nodeId(NodeKind::player, name), NodeKind::player, std::string(name), 0, 0,
                                  std::nullopt, std::nullopt});
            }
            nodes_[slot].net += edge.value;
            nodes_[slot].gross += std::abs(edge.value);
        }
    }

    // Callable only on an expiring collector, since it moves the nodes out. Edge ends are written
    // by the same `nodeId` that named the nodes, which is what makes the ids match.
    FlowGraph graph(const std::string& date) &&
    {
        FlowGraph graph{date, std::move(nodes_), {}};
        graph.edges.reserve(edges_.size());
        for (const auto& edge : edges_) {
            const bool fromSeat = edge.ends.fromKind == NodeKind::player;
            graph.edges.push_back({fromSeat ? nodeId(NodeKind::player, seatNames_[edge.ends.from])
                                            : nodeId(NodeKind::stock, stockCodes_[edge.ends.from]),
                                   fromSeat ? nodeId(NodeKind::stock, stockCodes_[edge.ends.to])
                                            : nodeId(NodeKind::concept_, conceptNames_[edge.ends.to]),
                                   edge.value});
        }
        // Nodes of equal gross keep the order of collection: stocks, then seats, then concepts.
        ListOrder::stableSort(
            graph.nodes, [](const Node& a, const Node& b) { return a.gross > b.gross; });
        ListOrder::stableSort(graph.edges,
                              [](const Edge& a, const Edge& b) { return std::abs(a.value) > std::abs(b.value); });
        return graph;
    }

private:
    struct Ends {
        NodeKind fromKind; // seat → stock or stock → concept
        std::size_t from;
        std::size_t to;
    };
    struct PendingEdge {
        Ends ends;
        double value;
    };
    using EdgeIndex = std::unordered_map<std::uint64_t, std::size_t>;

    // Adds the amount to the edge between the two ends, or starts a new edge from 0. Each layer
    // has its own index because the key leaves out the kind: seat 0 → stock 1 and stock 0 →
    // concept 1 have the same key.
    void addToEdge(EdgeIndex& index, Ends ends, double amount)
    {
        // `from` fills the upper 32 bits and `to` the lower ones, which is unique while numbers
        // stay below 2^32: 2 and 5 give 2 · 4294967296 + 5 = 8589934597.
        const auto key = static_cast<std::uint64_t>(ends.from) << 32 | static_cast<std::uint64_t>(ends.to);
        const auto [slot, added] = index.try_emplace(key, edges_.size());
        if (added)
            edges_.push_back({ends, 0});
        edges_[slot->second].value += amount;
    }

    // A code seen for the first time also gets its entries in `stockCodes_` and `nodeOfStock_`, so
    // both can be indexed by any number handed out here.
    std::size_t stockNumber(std::string_view code)
    {
        const auto number = stocks_.add(code);
        if (number == stockCodes_.size()) {
            stockCodes_.push_back(code);
            nodeOfStock_.push_back(noNode);
        }
        return number;
    }

    std::size_t seatNumber(std::string_view name)
    {
        const auto number = seats_.add(name);
        if (number == seatNames_.size())
            seatNames_.push_back(name);
        return number;
    }

    TextNumbering stocks_;
    std::vector<std::string_view> stockCodes_;
    // Index into `nodes_` by stock number, or `noNode` while the stock has none.
    std::vector<std::size_t> nodeOfStock_;
    TextNumbering seats_;
    std::vector<std::string_view> seatNames_;
    TextNumbering concepts_;
    std::vector<std::string_view> conceptNames_;
    std::vector<Node> nodes_;
    std::vector<PendingEdge> edges_;
    EdgeIndex seatStockEdges_;
    EdgeIndex stockConceptEdges_;
};

} // namespace

FlowGraph FlowGraphBuilder::build(const std::string& date, const DragonTigerData& all, const DragonTigerData& hotMoney,
                                  std::int64_t maxConcepts)
{
    GraphCollector collector;
    const auto table = stockTable(all.stock_items);
    for (const auto* row : table.rows)
        collector.addStockOnce(*row);

    for (const auto& group : hotMoney.hot_money_items) {
        for (const auto& row : group.rows) {
            // Adds only stocks the "all" board did not list, and does so before the edge below, so
            // that the edge's stock end has a node.
            collector.addStockOnce(row);
            const auto amount = row.hot_money_item_net_value.value_or(0);
            if (amount != 0)
                collector.addSeatEdge(group.name, row.thscode, amount);
        }
    }
    collector.addSeatNodes();

    for (const auto& group : conceptGroups(table, hotMoney, maxConcepts))
        collector.addConcept(group);
    return std::move(collector).graph(date);
}

} // namespace vantrel
