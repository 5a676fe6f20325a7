#include "quant/GBDT.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace vantrel {
namespace {

using Row = std::int32_t;

double evaluateTree(const GBDT::Forest& forest, std::int32_t root, std::span<const double> row)
{
    const GBDT::Node* node = &forest.nodes[static_cast<std::size_t>(root)];
    while (!node->isLeaf()) {
        const auto next = row[static_cast<std::size_t>(node->feature)] <= node->value ? node->left : node->right;
        node = &forest.nodes[static_cast<std::size_t>(next)];
    }
    return node->value;
}

// Sorts one run of rows with equal feature values into the order of the node's own row list.
void orderTieRun(Row* first, Row* last, const std::vector<Row>& positionInNode)
{
    const auto before = [&](Row a, Row b) { return positionInNode[static_cast<std::size_t>(a)] < positionInNode[static_cast<std::size_t>(b)]; };
    if (last - first > 32) {
        std::stable_sort(first, last, before);
        return;
    }
    for (Row* i = first + 1; i < last; ++i) {
        const Row row = *i;
        Row* j = i;
        for (; j > first && before(row, *(j - 1)); --j)
            *j = *(j - 1);
        *j = row;
    }
}

// Grows one regression tree on the residuals. Every node keeps, per feature, its rows sorted by that
// feature, ties in the order of the node's row list. The root's orders are the presorted columns; a
// child's come from filtering its parent's orders and re-ordering the (rare) runs of equal values,
// so no node sorts from scratch. Orders live in one buffer per depth level, reused across nodes.
class TreeBuilder {
public:
    TreeBuilder(const std::vector<double>& columns, const std::vector<Row>& presorted, std::size_t rows,
                std::size_t features, int minSamplesLeaf)
        : columns_(columns), presorted_(presorted), rows_(rows), features_(features),
          minSamplesLeaf_(minSamplesLeaf), rootList_(rows), stamp_(rows, 0), positionInNode_(rows, 0)
    {
        std::iota(rootList_.begin(), rootList_.end(), Row{0});
    }

    std::int32_t build(const std::vector<double>& residuals, int depth, GBDT::Forest& forest, std::vector<double>& gains)
    {
        residuals_ = &residuals;
        forest_ = &forest;
        gains_ = &gains;
        return buildNode(0, rootList_.data(), rows_, depth, nullptr, 0);
    }

private:
    struct Split {
        std::size_t feature;
        double threshold;
        double gain;
        std::size_t leftCount;
    };

    bool maySplit(std::size_t count, int remainingDepth) const
    {
        return remainingDepth > 0 && static_cast<long long>(count) >= 2LL * minSamplesLeaf_;
    }

    const Row* orders(std::size_t level) const { return level == 0 ? presorted_.data() : buffers_[level - 1].data(); }

    double target(Row row) const { return (*residuals_)[static_cast<std::size_t>(row)]; }
    double feature(std::size_t f, Row row) const { return columns_[f * rows_ + static_cast<std::size_t>(row)]; }

    std::int32_t buildNode(std::size_t level, const Row* list, std::size_t count, int remainingDepth,
                           const Row* parentOrders, std::size_t parentCount)
    {
        const auto index = static_cast<std::int32_t>(forest_->nodes.size());
        forest_->nodes.emplace_back();
        if (maySplit(count, remainingDepth)) {
            if (level > 0)
                deriveOrders(level, parentOrders, parentCount, list, count);
            if (const auto split = bestSplit(orders(level), list, count)) {
                (*gains_)[split->feature] += split->gain;
                const Row* sorted = orders(level) + split->feature * rows_;
                const std::size_t rightCount = count - split->leftCount;
                const auto left = buildNode(level + 1, sorted, split->leftCount, remainingDepth - 1, orders(level), count);
                const auto right = buildNode(level + 1, sorted + split->leftCount, rightCount, remainingDepth - 1,
                                             orders(level), count);
                forest_->nodes[static_cast<std::size_t>(index)] = {static_cast<std::int32_t>(split->feature), left, right,
                                                                   split->threshold};
                return index;
            }
        }
        double sum = 0;
        for (std::size_t p = 0; p < count; ++p)
            sum += target(list[p]);
        forest_->nodes[static_cast<std::size_t>(index)].value = sum / static_cast<double>(count);
        return index;
    }

    void deriveOrders(std::size_t level, const Row* parentOrders, std::size_t parentCount, const Row* list,
                      std::size_t count)
    {
        while (buffers_.size() < level)
            buffers_.emplace_back(features_ * rows_);
        Row* out = buffers_[level - 1].data();
        ++currentStamp_;
        for (std::size_t p = 0; p < count; ++p) {
            const auto row = static_cast<std::size_t>(list[p]);
            stamp_[row] = currentStamp_;
            positionInNode_[row] = static_cast<Row>(p);
        }
        for (std::size_t f = 0; f < features_; ++f) {
            const Row* from = parentOrders + f * rows_;
            Row* to = out + f * rows_;
            std::size_t k = 0;
            for (std::size_t i = 0; i < parentCount; ++i) {
                if (stamp_[static_cast<std::size_t>(from[i])] == currentStamp_)
                    to[k++] = from[i];
            }
            for (std::size_t i = 0; i < count;) {
                std::size_t j = i + 1;
                while (j < count && feature(f, to[j]) == feature(f, to[i]))
                    ++j;
                if (j - i > 1)
                    orderTieRun(to + i, to + j, positionInNode_);
                i = j;
            }
        }
    }

    std::optional<Split> bestSplit(const Row* nodeOrders, const Row* list, std::size_t count) const
    {
        double total = 0;
        for (std::size_t p = 0; p < count; ++p)
            total += target(list[p]);
        const double n = static_cast<double>(count);
        const double base = total * total / n;
        const auto minLeaf = static_cast<long long>(minSamplesLeaf_);

        std::optional<Split> best;
        for (std::size_t f = 0; f < features_; ++f) {
            const Row* sorted = nodeOrders + f * rows_;
            double left = 0;
            for (std::size_t k = 0; k + 1 < count; ++k) {
                left += target(sorted[k]);
                const std::size_t leftCount = k + 1;
                const std::size_t rightCount = count - leftCount;
                if (static_cast<long long>(leftCount) < minLeaf || static_cast<long long>(rightCount) < minLeaf)
                    continue;
                const double v = feature(f, sorted[k]);
                const double w = feature(f, sorted[k + 1]);
                if (!(v < w))
                    continue;
                const double right = total - left;
                const double gain = left * left / static_cast<double>(leftCount) +
                                    right * right / static_cast<double>(rightCount) - base;
                if (best ? gain > best->gain : gain > 1e-12)
                    best = Split{f, (v + w) * 0.5, gain, leftCount};
            }
        }
        return best;
    }

    const std::vector<double>& columns_;
    const std::vector<Row>& presorted_;
    const std::size_t rows_;
    const std::size_t features_;
    const int minSamplesLeaf_;
    std::vector<Row> rootList_;
    std::vector<std::vector<Row>> buffers_; // orders of the node being built at depth level 1, 2, ...
    std::vector<std::uint32_t> stamp_;      // marks the rows of the node whose orders are being derived
    std::uint32_t currentStamp_ = 0;
    std::vector<Row> positionInNode_;
    const std::vector<double>* residuals_ = nullptr;
    GBDT::Forest* forest_ = nullptr;
    std::vector<double>* gains_ = nullptr;
};

} // namespace

GBDT::GBDT(int trees, int depth, double learningRate, int minSamplesLeaf)
    : trees_(trees), depth_(depth), learningRate_(learningRate), minSamplesLeaf_(minSamplesLeaf)
{
}

void GBDT::fit(const std::vector<std::vector<double>>& features, std::span<const double> targets)
{
    if (features.empty() || targets.size() != features.size())
        return;
    const std::size_t rows = features.size();
    const std::size_t width = features.front().size();
    if (std::any_of(features.begin(), features.end(), [&](const auto& row) { return row.size() != width; }))
        return;

    importanceGains_.assign(width, 0.0);
    forest_ = {};
    double sum = 0;
    for (double t : targets)
        sum += t;
    baseline_ = sum / static_cast<double>(rows);

    std::vector<double> columns(width * rows);
    std::vector<Row> presorted(width * rows);
    for (std::size_t f = 0; f < width; ++f) {
        double* column = columns.data() + f * rows;
        for (std::size_t i = 0; i < rows; ++i)
            column[i] = features[i][f];
        Row* order = presorted.data() + f * rows;
        std::iota(order, order + rows, Row{0});
        std::stable_sort(order, order + rows, [&](Row a, Row b) { return column[a] < column[b]; });
    }

    TreeBuilder builder(columns, presorted, rows, width, minSamplesLeaf_);
    std::vector<double> predictions(rows, baseline_);
    std::vector<double> residuals(rows);
    for (int iteration = 0; iteration < trees_; ++iteration) {
        for (std::size_t i = 0; i < rows; ++i)
            residuals[i] = targets[i] - predictions[i];
        const auto root = builder.build(residuals, depth_, forest_, importanceGains_);
        forest_.roots.push_back(root);
        for (std::size_t i = 0; i < rows; ++i)
            predictions[i] = predictions[i] + learningRate_ * evaluateTree(forest_, root, features[i]);
    }
}

double GBDT::predict(std::span<const double> row) const
{
    if (row.size() < importanceGains_.size())
        throw std::invalid_argument("GBDT::predict: the row has fewer values than the training rows");
    double prediction = baseline_;
    for (const auto root : forest_.roots)
        prediction = prediction + learningRate_ * evaluateTree(forest_, root, row);
    return prediction;
}

std::vector<double> GBDT::featureImportance() const
{
    double total = 0;
    for (double gain : importanceGains_)
        total += gain;
    if (!(total > 0))
        return importanceGains_;
    std::vector<double> shares;
    shares.reserve(importanceGains_.size());
    for (double gain : importanceGains_)
        shares.push_back(gain / total);
    return shares;
}

} // namespace vantrel
