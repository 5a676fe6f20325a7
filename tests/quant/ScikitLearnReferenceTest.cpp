// Compares the gradient-boosted trees and the rank statistics with scikit-learn and SciPy, run once
// for the whole suite by tests/quant/reference/sklearn_reference.py under the system Python.

#include "quant/FactorMiner.h"
#include "quant/GBDT.h"
#include "quant/GBDTForecaster.h"
#include "quant/QuantMath.h"

#include "QuantFixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace vantrel {
namespace {

using Matrix = std::vector<std::vector<double>>;

// The input of one fit and the rows to predict with it; x and y run in parallel, one target for a
// row. SetUpTestSuite sends these fields to the script and the tree test trains GBDT on them.
struct BoostingCase {
    std::string name;
    Matrix x;
    std::vector<double> y;
    Matrix predict;
    int trees;
    int depth;
    double learningRate;
};

// Values at the same index belong together, so both lists need the same length.
struct RankPair {
    std::vector<double> a;
    std::vector<double> b;
};

// Values on a grid of sixteenths: exact in float32 and far apart compared with scikit-learn's 1e-7
// tolerance for equal feature values.
Matrix gridRows(std::size_t rows, std::size_t width, int levels, std::mt19937& random)
{
    // The upper bound is part of the range: 6 levels give 0/16 to 5/16.
    std::uniform_int_distribution<int> level(0, levels - 1);
    Matrix x(rows, std::vector<double>(width));
    for (auto& row : x)
        for (auto& v : row)
            v = level(random) / 16.0;
    return x;
}

// Everything random here derives from the seed. The request and the later comparison each build
// the case anew, and a generator shared between calls would give them different data.
BoostingCase gridCase(std::string name, std::size_t rows, std::size_t width, int levels, int trees, int depth,
                      double learningRate, unsigned seed)
{
    std::mt19937 random(seed);
    // The members are initialized from left to right, so the rows take their draws before the
    // noise below does.
    BoostingCase c{std::move(name), gridRows(rows, width, levels, random), {}, {}, trees, depth, learningRate};
    std::normal_distribution<double> noise(0, 0.2);
    // Columns 0 and 1 are read directly, so two columns are the minimum; the higher ones wrap
    // around in a narrower matrix.
    for (const auto& r : c.x)
        c.y.push_back(std::sin(r[0]) + r[1] * r[2 % width] / 10 - 0.5 * r[3 % width] + noise(random));
    c.predict = c.x;
    // Unseen rows, half of them exactly on a possible threshold (an odd number of thirty-seconds).
    auto unseen = gridRows(60, width, levels, random);
    // A split between neighbouring levels k/16 and (k + 1)/16 lies at (2k + 1)/32. Rows moved
    // there test that a value equal to the threshold goes down the same branch on both sides.
    for (std::size_t i = 0; i < unseen.size(); i += 2)
        for (auto& v : unseen[i])
            v += 1.0 / 32;
    c.predict.insert(c.predict.end(), unseen.begin(), unseen.end());
    return c;
}

// The forecaster's own matrix on a wavy price path, its features rounded to multiples of 2^-16.
BoostingCase forecasterCase()
{
    const auto closes = testing::wavyCloses(400);
    const auto returns = QuantMath::dailyReturns(closes);
    Matrix rows;
    std::vector<double> targets;
    // The features of day t are paired with the return from day t to t + 1, so the loop stops one
    // close before the end.
    for (std::size_t t = 20; t + 1 < closes.size(); ++t) {
        std::vector<double> row;
        // Below 256 in size such a multiple needs no more than the 24 significant bits of a
        // float32, so both libraries split on identical values.
        for (double v : GBDTForecaster::featureRow(closes, returns, t))
            row.push_back(std::round(v * 65536) / 65536);
        rows.push_back(std::move(row));
        targets.push_back(returns[t]);
    }
    // The earlier 80 % trains and the later rows are predicted, in time order. The fraction is cut
    // off: 379 rows give 303.
    const auto train = static_cast<std::ptrdiff_t>(static_cast<double>(rows.size()) * 0.8);
    BoostingCase c{"forecaster matrix", Matrix(rows.begin(), rows.begin() + train),
                   std::vector<double>(targets.begin(), targets.begin() + train), Matrix(rows.begin() + train, rows.end()),
                   120, 3, 0.1};
    return c;
}

// A case is found in the response by its position here, and its name appears in failure messages.
std::vector<BoostingCase> boostingCases()
{
    return {
        forecasterCase(),
        gridCase("grid of 40 levels, 8 features", 300, 8, 40, 120, 3, 0.1, 1),
        gridCase("grid of 6 levels, depth 5", 200, 4, 6, 40, 5, 0.3, 2),
    };
}

// Covers ties of two, a list of equal values, negative numbers and long series with and without
// heavy ties. rankPairs refers to positions 2, 3 and 4.
std::vector<std::vector<double>> rankLists()
{
    auto wavy = QuantMath::dailyReturns(testing::wavyCloses(300));
    std::vector<double> rounded;
    for (double r : wavy)
        rounded.push_back(std::round(r * 200) / 200); // a handful of distinct values, many ties
    return {{3, 1, 3, 2}, {5, 5, 5, 5}, {2, -1, 0, 2, 7, -1, 2}, wavy, rounded};
}

std::vector<RankPair> rankPairs()
{
    const auto lists = rankLists();
    const auto& wavy = lists[3];
    const auto& rounded = lists[4];
    // Shifted by one day against head, so that a return is ranked against the one that follows it.
    const std::vector<double> lagged(wavy.begin() + 1, wavy.end());
    const std::vector<double> head(wavy.begin(), wavy.end() - 1);
    const std::vector<double> roundedHead(rounded.begin(), rounded.end() - 1);
    return {{{1, 2, 3, 4, 5}, {5, 6, 7, 8, 7}}, {lists[2], {1, 2, 3, 4, 5, 6, 7}}, {head, lagged}, {roundedHead, lagged},
            {rounded, wavy}};
}

// Holds the script's answer for the tests of the suite. It is fetched once before the first of
// them, because starting the interpreter and fitting the reference models for each test would
// repeat the same work; the tests then only read it.
class ScikitLearnReference : public ::testing::Test {
protected:
    // A failure is stored as text and raised in SetUp, so that each test of the suite reports it.
    static void SetUpTestSuite()
    {
        nlohmann::json request;
        request["boosting"] = nlohmann::json::array();
        // The leaf minimum of 5 is written here and again where GBDT is constructed; the two must
        // change together.
        for (const auto& c : boostingCases())
            request["boosting"].push_back({{"x", c.x}, {"y", c.y}, {"predict", c.predict}, {"trees", c.trees},
                                           {"depth", c.depth}, {"learning_rate", c.learningRate},
                                           {"min_samples_leaf", 5}});
        request["ranks"] = rankLists();
        request["spearman"] = nlohmann::json::array();
        for (const auto& p : rankPairs())
            request["spearman"].push_back({{"a", p.a}, {"b", p.b}});

        // The process id separates test processes that run at the same time.
        const auto folder = std::filesystem::temp_directory_path() / ("vantrel-sklearn-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const auto requestPath = folder / "request.json";
        const auto responsePath = folder / "response.json";
        // The unnamed stream closes at the end of the statement, so the file is complete when the
        // script reads it.
        std::ofstream(requestPath) << request.dump();
        const std::string script = std::string(VANTREL_SOURCE_DIR) + "/tests/quant/reference/sklearn_reference.py";
        const std::string command = "/usr/bin/python3 '" + script + "' '" + requestPath.string() + "' '" +
                                    responsePath.string() + "'";
        const int status = std::system(command.c_str());
        // The answer is parsed only after a zero status; otherwise the file may be absent or
        // partly written.
        if (status == 0) {
            std::ifstream answer(responsePath);
            response_ = nlohmann::json::parse(answer);
        } else {
            failure_ = "the reference script failed (" + std::to_string(status) + "): " + command;
        }
        // Runs on both paths, after the answer has been read into memory.
        std::filesystem::remove_all(folder);
    }

    // A fatal failure in SetUp keeps the test body from running, so no test indexes a null
    // response.
    void SetUp() override { ASSERT_TRUE(failure_.empty()) << failure_; }

    // Static because GoogleTest creates a new fixture object for each test, while the answer has
    // to outlive them.
    static inline nlohmann::json response_;
    static inline std::string failure_;
};

// Walks one tree in both forms. Node indices in the forest count from the start of the whole list
// and those of the reference from the tree's own root, hence the subtractions of root below.
void expectSameTree(const GBDT::Forest& forest, std::size_t treeIndex, const nlohmann::json& reference, const std::string& label)
{
    const auto root = static_cast<std::size_t>(forest.roots[treeIndex]);
    // The next root marks the end of this tree; the last tree has none and runs to the end of the
    // node list.
    const auto end = treeIndex + 1 < forest.roots.size() ? static_cast<std::size_t>(forest.roots[treeIndex + 1])
                                                         : forest.nodes.size();
    const auto left = reference["left"].get<std::vector<int>>();
    // Guards the loop, which reads both sides at the same index.
    ASSERT_EQ(end - root, left.size()) << label << " tree " << treeIndex << ": node count";
    for (std::size_t i = 0; i < left.size(); ++i) {
        const auto& node = forest.nodes[root + i];
        const std::string where = label + " tree " + std::to_string(treeIndex) + " node " + std::to_string(i);
        ASSERT_EQ(node.isLeaf(), left[i] == -1) << where;
        // The value of a node means two things: the output at a leaf, compared with a tolerance,
        // and the threshold at a split, compared exactly because the features are exact in
        // float32.
        if (node.isLeaf()) {
            EXPECT_NEAR(node.value, reference["value"][i].get<double>(), 1e-9) << where;
        } else {
            ASSERT_EQ(node.feature, reference["feature"][i].get<int>()) << where;
            ASSERT_EQ(node.value, reference["threshold"][i].get<double>()) << where;
            // Matching indices require the same storage order of the nodes, beyond the same shape.
            ASSERT_EQ(static_cast<std::size_t>(node.left) - root, static_cast<std::size_t>(left[i])) << where;
            ASSERT_EQ(static_cast<std::size_t>(node.right) - root, reference["right"][i].get<std::size_t>()) << where;
        }
    }
}

TEST_F(ScikitLearnReference, GradientBoostedTreesMatchScikitLearn)
{
    const auto cases = boostingCases();
    ASSERT_EQ(response_["boosting"].size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const auto& c = cases[k];
        // Cases and answers are matched by position, which the size check above makes valid.
        const auto& reference = response_["boosting"][k];
        GBDT model(c.trees, c.depth, c.learningRate, 5);
        model.fit(c.x, c.y);
        EXPECT_NEAR(model.baseline(), reference["baseline"].get<double>(), 1e-12) << c.name;
        ASSERT_EQ(model.forest().roots.size(), reference["trees"].size()) << c.name;
        // The trees are compared before the predictions, so a wrong split is reported at its node
        // and not just as a wrong total.
        for (std::size_t t = 0; t < model.forest().roots.size(); ++t)
            expectSameTree(model.forest(), t, reference["trees"][t], c.name);
        const auto predictions = reference["predictions"].get<std::vector<double>>();
        ASSERT_EQ(predictions.size(), c.predict.size()) << c.name;
        for (std::size_t i = 0; i < predictions.size(); ++i)
            EXPECT_NEAR(model.predict(c.predict[i]), predictions[i], 1e-9) << c.name << " row " << i;
    }
}

TEST_F(ScikitLearnReference, AverageRanksMatchRankdata)
{
    const auto lists = rankLists();
    ASSERT_EQ(response_["ranks"].size(), lists.size());
    // Tied values share the mean of their places, a whole number or a half, so exact equality is
    // fair.
    for (std::size_t k = 0; k < lists.size(); ++k)
        EXPECT_EQ(FactorMiner::averageRanks(lists[k]), response_["ranks"][k].get<std::vector<double>>()) << "list " << k;
}

TEST_F(ScikitLearnReference, SpearmanMatchesSpearmanr)
{
    const auto pairs = rankPairs();
    ASSERT_EQ(response_["spearman"].size(), pairs.size());
    // The tolerance covers rounding in the square root and the quotient of a correlation.
    for (std::size_t k = 0; k < pairs.size(); ++k)
        EXPECT_NEAR(FactorMiner::spearman(pairs[k].a, pairs[k].b), response_["spearman"][k].get<double>(), 1e-12)
            << "pair " << k;
}

} // namespace
} // namespace vantrel
