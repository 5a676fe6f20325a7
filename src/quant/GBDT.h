#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vantrel {

// Gradient-boosted regression trees with squared loss: the mean target plus a learning-rate share of
// each shallow tree fitted to the residuals left by the trees before it. A value: the forest is flat
// node arrays, so copying a model is a few vector copies.
class GBDT {
public:
    // One node of the flat forest. A split sends a row whose feature value is at most `value` (the
    // threshold) to `left`, others to `right`; a leaf (feature < 0) outputs `value`, the mean residual of
    // the training rows that reached it.
    struct Node {
        std::int32_t feature = -1;
        std::int32_t left = -1;
        std::int32_t right = -1;
        double value = 0;

        bool isLeaf() const { return feature < 0; }
        bool operator==(const Node&) const = default;
    };

    // The trained trees in the order they were built; each tree's nodes are stored root first, then
    // its left subtree, then its right subtree.
    struct Forest {
        std::vector<Node> nodes;
        std::vector<std::int32_t> roots;

        bool operator==(const Forest&) const = default;
    };

    GBDT(int trees, int depth, double learningRate, int minSamplesLeaf);

    // Trains from scratch. Leaves the model unchanged when there are no rows, the number of targets
    // differs from the number of rows, or the rows differ in length.
    void fit(const std::vector<std::vector<double>>& features, std::span<const double> targets);

    // baseline + learningRate × each tree's output, added in forest order. Throws std::invalid_argument
    // for a row with fewer values than the training rows.
    double predict(std::span<const double> row) const;

    // Each feature's share of the total split gain; the raw gains when their sum is not above 0.
    std::vector<double> featureImportance() const;

    int trees() const { return trees_; }
    int depth() const { return depth_; }
    double learningRate() const { return learningRate_; }
    int minSamplesLeaf() const { return minSamplesLeaf_; }
    double baseline() const { return baseline_; }
    const Forest& forest() const { return forest_; }
    const std::vector<double>& importanceGains() const { return importanceGains_; }

    bool operator==(const GBDT&) const = default;

private:
    int trees_;
    int depth_;
    double learningRate_;
    int minSamplesLeaf_;
    double baseline_ = 0;
    Forest forest_;
    std::vector<double> importanceGains_;
};

} // namespace vantrel
