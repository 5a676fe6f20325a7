#include "quant/GBDT.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>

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
    const auto before = [&](Row a, Row b) {
        return positionInNode[static_cast<std::size_t>(a)] < positionInNode[static_cast<std::size_t>(b)];
    };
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

// Grows one regression tree on the residuals. Every node that may split keeps, per feature, its rows
// sorted by that feature with equal values in the order of the node's own row list, exactly as a
// stable sort of that list would give. The root's orders are the columns presorted once per fit; a
// split partitions its node's orders into its children's in one pass and re-orders the runs of equal
// values (only for features that have any), so no node sorts from scratch. Orders live in two buffers
// (left and right child) per depth level, reused across nodes and trees.
class TreeBuilder {
public:
    TreeBuilder(const std::vector<double>& columns, const std::vector<Row>& presorted, std::size_t rows,
                std::size_t features, int minSamplesLeaf)
        : columns_(columns), presorted_(presorted), rows_(rows), features_(features), minSamplesLeaf_(minSamplesLeaf),
          rootList_(rows), featureHasTies_(features, false), side_(rows, 0), positionInNode_(rows, 0),
          leafValue_(rows, 0)
    {
        std::iota(rootList_.begin(), rootList_.end(), Row{0});
        for (std::size_t f = 0; f < features; ++f) {
            const Row* sorted = presorted.data() + f * rows;
            for (std::size_t i = 1; i < rows && !featureHasTies_[f]; ++i)
                featureHasTies_[f] = feature(f, sorted[i]) == feature(f, sorted[i - 1]);
        }
    }

    // Appends one tree to the forest and returns its root.
    std::int32_t build(const std::vector<double>& residuals, int depth, GBDT::Forest& forest,
                       std::vector<double>& gains)
    {
        residuals_ = &residuals;
        forest_ = &forest;
        gains_ = &gains;
        partitionMatchesThresholds_ = true;
        return buildNode(0, rootList_.data(), rows_, depth, presorted_.data());
    }

    // The output of the tree just built for each training row, when its leaves' row lists are exactly
    // the rows that the thresholds send there. A threshold can round up onto the next value (two
    // neighbouring doubles), and then only evaluating the tree tells where that row goes.
    const std::vector<double>* trainingOutputs() const { return partitionMatchesThresholds_ ? &leafValue_ : nullptr; }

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

    double target(Row row) const { return (*residuals_)[static_cast<std::size_t>(row)]; }
    double feature(std::size_t f, Row row) const { return columns_[f * rows_ + static_cast<std::size_t>(row)]; }

    std::int32_t buildNode(std::size_t level, const Row* list, std::size_t count, int remainingDepth, const Row* orders)
    {
        const auto index = static_cast<std::int32_t>(forest_->nodes.size());
        forest_->nodes.emplace_back();
        if (maySplit(count, remainingDepth)) {
            if (const auto split = bestSplit(orders, list, count)) {
                (*gains_)[split->feature] += split->gain;
                const Row* sorted = orders + split->feature * rows_;
                const std::size_t leftCount = split->leftCount;
                const std::size_t rightCount = count - leftCount;
                const int childDepth = remainingDepth - 1;
                Row* leftOrders = nullptr;
                Row* rightOrders = nullptr;
                if (maySplit(leftCount, childDepth) || maySplit(rightCount, childDepth)) {
                    std::tie(leftOrders, rightOrders) = childBuffers(level + 1);
                    partitionOrders(orders, sorted, count, leftCount, split->feature, leftOrders, rightOrders);
                }
                const auto left = buildNode(level + 1, sorted, leftCount, childDepth, leftOrders);
                const auto right = buildNode(level + 1, sorted + leftCount, rightCount, childDepth, rightOrders);
                forest_->nodes[static_cast<std::size_t>(index)] = {static_cast<std::int32_t>(split->feature), left,
                                                                   right, split->threshold};
                if (!(split->threshold < feature(split->feature, sorted[leftCount])))
                    partitionMatchesThresholds_ = false;
                return index;
            }
        }
        double sum = 0;
        for (std::size_t p = 0; p < count; ++p)
            sum += target(list[p]);
        const double mean = sum / static_cast<double>(count);
        forest_->nodes[static_cast<std::size_t>(index)].value = mean;
        for (std::size_t p = 0; p < count; ++p)
            leafValue_[static_cast<std::size_t>(list[p])] = mean;
        return index;
    }

    std::pair<Row*, Row*> childBuffers(std::size_t level)
    {
        while (buffers_.size() < 2 * level)
            buffers_.emplace_back(features_ * rows_);
        return {buffers_[2 * level - 2].data(), buffers_[2 * level - 1].data()};
    }

    // Splits the node's orders into the children's: the split feature's order is the children's row
    // lists themselves; every other order is filtered in one pass, then its runs of equal values are
    // put into the order of the child's row list.
    void partitionOrders(const Row* orders, const Row* sorted, std::size_t count, std::size_t leftCount,
                         std::size_t splitFeature, Row* leftOrders, Row* rightOrders)
    {
        for (std::size_t p = 0; p < count; ++p) {
            const auto row = static_cast<std::size_t>(sorted[p]);
            const bool right = p >= leftCount;
            side_[row] = right ? 1 : 0;
            positionInNode_[row] = static_cast<Row>(right ? p - leftCount : p);
        }
        const std::size_t rightCount = count - leftCount;
        for (std::size_t f = 0; f < features_; ++f) {
            Row* toLeft = leftOrders + f * rows_;
            Row* toRight = rightOrders + f * rows_;
            if (f == splitFeature) {
                std::copy(sorted, sorted + leftCount, toLeft);
                std::copy(sorted + leftCount, sorted + count, toRight);
                continue;
            }
            const Row* from = orders + f * rows_;
            std::size_t l = 0;
            std::size_t r = 0;
            for (std::size_t i = 0; i < count; ++i) {
                const Row row = from[i];
                const std::uint8_t goesRight = side_[static_cast<std::size_t>(row)];
                toLeft[l] = row;
                toRight[r] = row;
                l += 1 - goesRight;
                r += goesRight;
            }
            if (featureHasTies_[f]) {
                orderTieRuns(f, toLeft, leftCount);
                orderTieRuns(f, toRight, rightCount);
            }
        }
    }

    void orderTieRuns(std::size_t f, Row* order, std::size_t count) const
    {
        for (std::size_t i = 0; i < count;) {
            std::size_t j = i + 1;
            while (j < count && feature(f, order[j]) == feature(f, order[i]))
                ++j;
            if (j - i > 1)
                orderTieRun(order + i, order + j, positionInNode_);
            i = j;
        }
    }

    std::optional<Split> bestSplit(const Row* nodeOrders, const Row* list, std::size_t count) const
    {
        double total = 0;
        for (std::size_t p = 0; p < count; ++p)
            total += target(list[p]);
        const double base = total * total / static_cast<double>(count);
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
    std::vector<bool> featureHasTies_;
    std::vector<std::vector<Row>> buffers_; // left and right child orders of depth level 1, 2, ...
    std::vector<std::uint8_t> side_; // of the rows of the node being split: 1 for the right child
    std::vector<Row> positionInNode_; // of those rows: the position in their child's row list
    std::vector<double> leafValue_; // per training row: the leaf output it reached in this tree
    bool partitionMatchesThresholds_ = true;
    const std::vector<double>* residuals_ = nullptr;
    GBDT::Forest* forest_ = nullptr;
    std::vector<double>* gains_ = nullptr;
};

} // namespace

GBDT::GBDT(int trees, int depth, double learningRate, int minSamplesLeaf)
    : trees_(trees), depth_(depth), learningRate_(learningRate), minSamplesLeaf_(minSamplesLeaf)
{}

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
        const std::vector<double>* outputs = builder.trainingOutputs();
        for (std::size_t i = 0; i < rows; ++i) {
            const double output = outputs ? (*outputs)[i] : evaluateTree(forest_, root, features[i]);
            predictions[i] = predictions[i] + learningRate_ * output;
        }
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
