/*
 * Checks gradient-boosted regression trees against PlainBoosting, a slow reference that follows
 * the same training rule. Both are fitted on the same rows, and forests, gains and predictions
 * must match exactly, so the order of sums and the rule for ties matter as much as the formulas. A
 * forest keeps the nodes of all its trees in one vector, with roots and children given as indices
 * into it. Further tests cover rejected input, trees that cannot split, threshold placement, leaf
 * sizes and copies. Random data comes from fixed seeds, so a failure repeats.
 */
#include "quant/GBDT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>

namespace vantrel {
namespace {

using Matrix = std::vector<std::vector<double>>;

// The training rule written out as plainly as possible: every node sorts its own rows for every
// feature. The model under test presorts once per fit and must build bit for bit the same forest.
struct PlainBoosting {
    int trees;
    int depth;
    double learningRate;
    int minSamplesLeaf;
    double baseline = 0;
    // fit appends here without clearing, so one instance serves one fit.
    GBDT::Forest forest;
    std::vector<double> gains;

    struct Split {
        int feature;
        double threshold;
        double gain;
        // Row numbers in the order sorted by the split feature. The children add residuals in this
        // order, which can affect the last bits of their means.
        std::vector<std::size_t> left;
        std::vector<std::size_t> right;
    };

    // Each tree is fitted to what the trees before it left over. x and y need the same length and
    // at least one row, since x[0] gives the number of features and the mean divides by the row
    // count.
    void fit(const Matrix& x, const std::vector<double>& y)
    {
        gains.assign(x[0].size(), 0);
        double sum = 0;
        for (double t : y)
            sum += t;
        baseline = sum / static_cast<double>(y.size());
        std::vector<double> prediction(y.size(), baseline);
        std::vector<std::size_t> all(y.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = i;
        for (int k = 0; k < trees; ++k) {
            std::vector<double> residual(y.size());
            for (std::size_t i = 0; i < y.size(); ++i)
                residual[i] = y[i] - prediction[i];
            const auto root = build(x, residual, all, depth);
            forest.roots.push_back(root);
            // Predictions move by the value the finished tree gives for the row, not by the side
            // it was on during the split; the two differ when a threshold rounds up.
            for (std::size_t i = 0; i < y.size(); ++i)
                prediction[i] = prediction[i] + learningRate * evaluate(root, x[i]);
        }
    }

    // Adds the subtree for the given rows and returns its root's index. A node takes its place
    // before its children are built, and the left subtree comes before the right; the comparison
    // of whole forests depends on this numbering.
    std::int32_t build(const Matrix& x, const std::vector<double>& r, const std::vector<std::size_t>& indices,
                       int remaining)
    {
        // An index, not a reference: building the children can reallocate the node vector.
        const auto index = static_cast<std::int32_t>(forest.nodes.size());
        forest.nodes.emplace_back();
        double sum = 0;
        for (auto i : indices)
            sum += r[i];
        const double mean = sum / static_cast<double>(indices.size());
        // Fewer rows than two minimum leaves cannot be divided, for example 9 rows with a minimum
        // of 5.
        if (remaining > 0 && static_cast<int>(indices.size()) >= 2 * minSamplesLeaf) {
            if (auto split = bestSplit(x, r, indices)) {
                gains[static_cast<std::size_t>(split->feature)] += split->gain;
                const auto left = build(x, r, split->left, remaining - 1);
                const auto right = build(x, r, split->right, remaining - 1);
                // An inner node keeps its threshold in the field where a leaf keeps its mean.
                forest.nodes[static_cast<std::size_t>(index)] = {split->feature, left, right, split->threshold};
                return index;
            }
        }
        forest.nodes[static_cast<std::size_t>(index)].value = mean;
        return index;
    }

    // Tries the boundaries between neighbouring values of each feature and returns the one with
    // the largest drop in squared error, or nothing when no gain exceeds 1e-12.
    std::optional<Split> bestSplit(const Matrix& x, const std::vector<double>& r,
                                   const std::vector<std::size_t>& indices) const
    {
        const std::size_t n = indices.size();
        double s = 0;
        for (auto i : indices)
            s += r[i];
        // Five residuals of -0.5 and five of 0.5 have s = 0 and base 0; parting them gives a gain
        // of 6.25 / 5 + 6.25 / 5 = 2.5.
        const double base = s * s / static_cast<double>(n);
        std::optional<Split> best;
        for (std::size_t f = 0; f < x[0].size(); ++f) {
            // Sorting starts from the node's own row order and is stable, so equal values stay in
            // that order and the running sum adds them predictably.
            auto sorted = indices;
            std::stable_sort(sorted.begin(), sorted.end(), [&](auto a, auto b) { return x[a][f] < x[b][f]; });
            if (n == 1)
                continue;
            double l = 0;
            // Stops before the last row so that the right side keeps at least one, even with a
            // minimum of 0.
            for (std::size_t k = 0; k + 1 < n; ++k) {
                l += r[sorted[k]];
                const std::size_t nl = k + 1;
                const std::size_t nr = n - nl;
                if (static_cast<int>(nl) < minSamplesLeaf || static_cast<int>(nr) < minSamplesLeaf)
                    continue;
                const double v = x[sorted[k]][f];
                const double w = x[sorted[k + 1]][f];
                // No threshold can part equal values; the negated test also skips NaN.
                if (!(v < w))
                    continue;
                const double gain =
                    l * l / static_cast<double>(nl) + (s - l) * (s - l) / static_cast<double>(nr) - base;
                // The strict comparison lets the earliest candidate win a tie: lower feature
                // first, then lower threshold. The 1e-12 floor keeps rounding residue from causing
                // a split.
                if ((!best && gain > 1e-12) || (best && gain > best->gain))
                    best = Split{static_cast<int>(f),
                                 (v + w) * 0.5,
                                 gain,
                                 {sorted.begin(), sorted.begin() + static_cast<long>(nl)},
                                 {sorted.begin() + static_cast<long>(nl), sorted.end()}};
            }
        }
        return best;
    }

    double evaluate(std::int32_t node, const std::vector<double>& row) const
    {
        while (!forest.nodes[static_cast<std::size_t>(node)].isLeaf()) {
            const auto& n = forest.nodes[static_cast<std::size_t>(node)];
            node = row[static_cast<std::size_t>(n.feature)] <= n.value ? n.left : n.right;
        }
        return forest.nodes[static_cast<std::size_t>(node)].value;
    }
};

// Rows of `width` features on a coarse grid of `levels` values, so that equal values are common.
Matrix gridMatrix(std::size_t rows, std::size_t width, int levels, std::mt19937& random)
{
    std::uniform_int_distribution<int> level(0, levels - 1);
    Matrix x(rows, std::vector<double>(width));
    // Multiples of 0.25 and the midpoints between them are exact in a double at this size, so
    // thresholds on the grid do not round.
    for (auto& row : x)
        for (auto& v : row)
            v = level(random) * 0.25;
    return x;
}

// Needs two features or more; the product term joins only from three. The noise advances the
// generator, so a second call on the same x gives other targets.
std::vector<double> noisyTargets(const Matrix& x, std::mt19937& random)
{
    std::normal_distribution<double> noise(0, 0.3);
    std::vector<double> y;
    for (const auto& row : x)
        y.push_back(row[0] - 0.5 * row[1] * row[1] + (row.size() > 2 ? 0.3 * row[2] * row[0] : 0) + noise(random));
    return y;
}

TEST(GBDT, BuildsTheSameForestAsSortingEveryNode)
{
    struct Row {
        std::size_t rows;
        std::size_t width;
        int levels; // few levels: many equal values whose order matters to the sums
        int trees;
        int depth;
        int minSamplesLeaf;
    };
    // The table runs from 1000 levels, where ties are few, to 2, where they are the rule, and
    // includes minimum leaf sizes of 1 and 0.
    const std::vector<Row> rows{
        {300, 8, 1000, 30, 3, 5}, {300, 8, 6, 30, 3, 5}, {200, 4, 3, 25, 4, 2},
        {150, 3, 12, 20, 6, 1},   {60, 5, 4, 10, 3, 0},  {40, 2, 2, 10, 2, 5},
    };
    std::mt19937 random(7);
    for (const auto& row : rows) {
        const auto x = gridMatrix(row.rows, row.width, row.levels, random);
        const auto y = noisyTargets(x, random);
        GBDT model(row.trees, row.depth, 0.1, row.minSamplesLeaf);
        model.fit(x, y);
        PlainBoosting plain{row.trees, row.depth, 0.1, row.minSamplesLeaf, 0, {}, {}};
        plain.fit(x, y);
        const auto label = ::testing::PrintToString(
            std::vector<int>{int(row.rows), int(row.width), row.levels, row.depth, row.minSamplesLeaf});
        EXPECT_EQ(model.baseline(), plain.baseline) << label;
        EXPECT_EQ(model.forest(), plain.forest) << label;
        EXPECT_EQ(model.importanceGains(), plain.gains) << label;
        // Each tree has one root, so more nodes than roots means that at least one tree did split.
        EXPECT_GT(model.forest().nodes.size(), model.forest().roots.size()) << label << " never split";
        for (const auto& r : x) {
            double expected = plain.baseline;
            for (auto root : plain.forest.roots)
                expected = expected + 0.1 * plain.evaluate(root, r);
            ASSERT_EQ(model.predict(r), expected) << label;
        }
    }
}

TEST(GBDT, AThresholdRoundedOntoTheNextValueStillDecidesTheTrainingPredictions)
{
    // Halfway between 1 + 2^-52 and 1 + 2^-51 rounds up to the latter, so rows trained on the right
    // are evaluated on the left; the boosting follows the evaluated tree.
    const double v = 1 + 0x1p-52;
    const double w = 1 + 0x1p-51;
    // v + w needs one bit more than a double holds, and the tie rounds to the even neighbour,
    // which halves to w.
    ASSERT_EQ((v + w) * 0.5, w);
    Matrix x;
    std::vector<double> y;
    for (int i = 0; i < 10; ++i) {
        x.push_back({i % 2 == 0 ? v : w});
        y.push_back(i % 2 == 0 ? 0 : 1 + i);
    }
    GBDT model(3, 1, 0.5, 5);
    model.fit(x, y);
    PlainBoosting plain{3, 1, 0.5, 5, 0, {}, {}};
    plain.fit(x, y);
    EXPECT_EQ(model.forest(), plain.forest);
    EXPECT_EQ(model.forest().nodes[0].value, w);
    // Baseline 3 and a first left leaf of -3 move all ten rows to 3 - 0.5 * 3 = 1.5; following the
    // split instead would put the odd rows at 4.5.
    EXPECT_EQ(model.predict(x[1]), model.predict(x[0]));
}

TEST(GBDT, BadTrainingInputLeavesTheModelUnchanged)
{
    GBDT untrained(10, 3, 0.1, 5);
    const GBDT before = untrained;
    untrained.fit({}, std::vector<double>{});
    untrained.fit({{1}, {2}}, std::vector<double>{1});
    untrained.fit({{1, 2}, {2}}, std::vector<double>{1, 2});
    EXPECT_EQ(untrained, before);
    EXPECT_EQ(untrained.predict(std::vector<double>{3, 4}), 0);
    EXPECT_TRUE(untrained.featureImportance().empty());

    std::mt19937 random(3);
    const auto x = gridMatrix(50, 2, 50, random);
    GBDT trained(5, 2, 0.1, 5);
    trained.fit(x, noisyTargets(x, random));
    const GBDT fitted = trained;
    // A rejected fit must not clear an earlier one: 49 targets do not match 50 rows.
    trained.fit(x, std::vector<double>(49, 1.0));
    EXPECT_EQ(trained, fitted);
}

TEST(GBDT, WithoutTreesPredictsTheMeanTarget)
{
    GBDT model(0, 3, 0.1, 5);
    model.fit({{1, 5}, {2, 6}, {3, 7}}, std::vector<double>{1, 2, 6});
    EXPECT_EQ(model.baseline(), 3);
    EXPECT_TRUE(model.forest().nodes.empty());
    // Two zeros, not an empty list: fit records the width even without trees, and shares of a zero
    // total stay 0.
    EXPECT_EQ(model.importanceGains(), std::vector<double>(2, 0));
    EXPECT_EQ(model.featureImportance(), std::vector<double>(2, 0));
    EXPECT_EQ(model.predict(std::vector<double>{9, 9}), 3);
}

TEST(GBDT, GrowsOnlyLeavesWhenNothingCanSplit)
{
    std::mt19937 random(11);
    const auto varied = gridMatrix(40, 3, 40, random);
    const auto targets = noisyTargets(varied, random);
    struct Row {
        const char* name;
        Matrix x;
        std::vector<double> y;
        int depth;
        int minSamplesLeaf;
    };
    const std::vector<Row> rows{
        {"depth 0", varied, targets, 0, 5},
        {"fewer than two leaves of rows", Matrix(varied.begin(), varied.begin() + 9),
         std::vector<double>(targets.begin(), targets.begin() + 9), 3, 5},
        {"constant features", Matrix(40, {1.0, 2.0, 3.0}), targets, 3, 5},
        {"equal targets", varied, std::vector<double>(40, 0.7), 3, 5},
    };
    for (const auto& row : rows) {
        GBDT model(4, row.depth, 0.1, row.minSamplesLeaf);
        model.fit(row.x, row.y);
        EXPECT_EQ(model.forest().nodes.size(), 4u) << row.name;
        EXPECT_EQ(model.featureImportance(), std::vector<double>(3, 0)) << row.name;
        double sum = 0;
        for (double t : row.y)
            sum += t;
        // The leaves hold mean residuals close to 0, so the prediction stays at the mean target up
        // to rounding.
        EXPECT_NEAR(model.predict(row.x[0]), sum / static_cast<double>(row.y.size()), 1e-12) << row.name;
    }
}

TEST(GBDT, SplitsHalfwayAndSendsTheThresholdLeft)
{
    // Feature 1 separates the rows as well as feature 0 does: the lower feature wins the tie.
    Matrix x;
    std::vector<double> y;
    for (int i = 0; i < 10; ++i) {
        x.push_back({i < 5 ? 0.0 : 1.0, i < 5 ? 10.0 : 20.0});
        y.push_back(i < 5 ? 0 : 1);
    }
    GBDT model(1, 1, 1.0, 5);
    model.fit(x, y);
    const auto& root = model.forest().nodes[0];
    ASSERT_FALSE(root.isLeaf());
    EXPECT_EQ(root.feature, 0);
    EXPECT_EQ(root.value, 0.5);
    // With rate 1 the left leaf cancels the baseline: 0.5 - 0.5 = 0. The 99 has no effect because
    // only feature 0 is split on.
    EXPECT_EQ(model.predict(std::vector<double>{0.5, 99}), 0);
    EXPECT_EQ(model.predict(std::vector<double>{0.5000001, 0}), 1);
    EXPECT_EQ(model.featureImportance(), (std::vector<double>{1, 0}));
    // The tree reads only feature 0, yet a row narrower than the training rows is refused.
    EXPECT_THROW(model.predict(std::vector<double>{0.5}), std::invalid_argument);
}

TEST(GBDT, EveryLeafHoldsAtLeastTheMinimumRows)
{
    std::mt19937 random(5);
    const auto x = gridMatrix(120, 3, 100, random);
    const auto y = noisyTargets(x, random);
    GBDT model(1, 6, 1.0, 7);
    model.fit(x, y);
    // Counts training rows per node by walking the tree, independent of how the fit divided them.
    std::vector<int> reached(model.forest().nodes.size(), 0);
    for (const auto& row : x) {
        std::int32_t node = model.forest().roots[0];
        while (!model.forest().nodes[static_cast<std::size_t>(node)].isLeaf()) {
            const auto& n = model.forest().nodes[static_cast<std::size_t>(node)];
            node = row[static_cast<std::size_t>(n.feature)] <= n.value ? n.left : n.right;
        }
        ++reached[static_cast<std::size_t>(node)];
    }
    int leaves = 0;
    for (std::size_t i = 0; i < reached.size(); ++i) {
        if (model.forest().nodes[i].isLeaf()) {
            ++leaves;
            EXPECT_GE(reached[i], 7) << "leaf " << i;
        }
    }
    // The lower bound shows that the tree really grew; depth 6 allows at most 2^6 = 64 leaves.
    EXPECT_GT(leaves, 4);
    EXPECT_LE(leaves, 64);
}

TEST(GBDT, ACopyIsIndependentOfTheOriginal)
{
    std::mt19937 random(9);
    const auto x = gridMatrix(80, 3, 30, random);
    GBDT model(10, 3, 0.1, 5);
    model.fit(x, noisyTargets(x, random));
    const GBDT copy = model;
    const double before = copy.predict(x[0]);
    // The generator has moved on, so the same rows get new noise and the refit yields another
    // model.
    model.fit(x, noisyTargets(x, random));
    EXPECT_NE(model, copy);
    EXPECT_EQ(copy.predict(x[0]), before);
}

} // namespace
} // namespace vantrel
