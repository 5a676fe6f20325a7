// Compares the quant tools with independent references, answered by tests/quant/reference/
// quant_reference.py under the system Python (python3-sklearn, python3-scipy): the gradient-boosted
// trees with scikit-learn and the rank statistics with SciPy, to 1e-9; the backtest, risk, factor and
// forecaster results with a literal Python rendering of the same rules, bit for bit.

#include "quant/Backtester.h"
#include "quant/FactorMiner.h"
#include "quant/GBDT.h"
#include "quant/GBDTForecaster.h"
#include "quant/QuantMath.h"
#include "quant/RiskAnalyzer.h"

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

// One model fit: x holds a sample per row and a feature per column, y the target of the row with
// the same index, and predict the rows to evaluate afterwards. The same values go to the script
// and to GBDT, so both sides fit identical data.
struct BoostingCase {
    std::string name;
    Matrix x;
    std::vector<double> y;
    Matrix predict;
    int trees;
    int depth;
    double learningRate;
};

// Two lists matched by index, so they must have the same length.
struct RankPair {
    std::vector<double> a;
    std::vector<double> b;
};

// Values on a grid of sixteenths: exact in float32 and far apart compared with scikit-learn's 1e-7
// tolerance for equal feature values.
Matrix gridRows(std::size_t rows, std::size_t width, int levels, std::mt19937& random)
{
    // Both bounds are inclusive, so 40 levels give the values 0/16 to 39/16.
    std::uniform_int_distribution<int> level(0, levels - 1);
    Matrix x(rows, std::vector<double>(width));
    for (auto& row : x)
        for (auto& v : row)
            v = level(random) / 16.0;
    return x;
}

// Builds a regression problem from a seed. Cases are built once for the request and again for the
// comparison, so the same arguments must give the same numbers; the generator is local for that
// reason. The width must be at least 2 because column 1 is read directly.
BoostingCase gridCase(std::string name, std::size_t rows, std::size_t width, int levels, int trees, int depth,
                      double learningRate, unsigned seed)
{
    std::mt19937 random(seed);
    // The rows are drawn first, then the noise, then the unseen rows, all from one generator;
    // changing that order changes the data of the case.
    BoostingCase c{std::move(name), gridRows(rows, width, levels, random), {}, {}, trees, depth, learningRate};
    std::normal_distribution<double> noise(0, 0.2);
    // A sine, a product of two columns and a linear term give the trees both curvature and an
    // interaction to find. The remainder keeps the column index in range when there are fewer than
    // four columns.
    for (const auto& r : c.x)
        c.y.push_back(std::sin(r[0]) + r[1] * r[2 % width] / 10 - 0.5 * r[3 % width] + noise(random));
    // The training rows are predicted too, so a case of 300 rows asks for 360 predictions.
    c.predict = c.x;
    // Unseen rows, half of them exactly on a possible threshold (an odd number of thirty-seconds).
    auto unseen = gridRows(60, width, levels, random);
    // The midpoint of the levels 3/16 and 4/16 is 7/32, so a shifted value can equal a threshold
    // exactly and shows which branch equality takes. scikit-learn sends it left.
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
    // returns[t] is the change from close t to close t + 1, the day after the features end. The
    // last close has no such change, hence the bound: 400 closes give t from 20 to 398, or 379
    // rows.
    for (std::size_t t = 20; t + 1 < closes.size(); ++t) {
        std::vector<double> row;
        // A multiple of 2^-16 below 256 in size fits the 24 significant bits of a float32, so
        // scikit-learn's conversion loses nothing, and distinct values stay about 1.5e-5 apart or
        // more.
        for (double v : GBDTForecaster::featureRow(closes, returns, t))
            row.push_back(std::round(v * 65536) / 65536);
        rows.push_back(std::move(row));
        targets.push_back(returns[t]);
    }
    // The split follows time and is not shuffled: of 379 rows the first 303 train the model and
    // the last 76 are predicted.
    const auto train = static_cast<std::ptrdiff_t>(static_cast<double>(rows.size()) * 0.8);
    BoostingCase c{"forecaster matrix",
                   Matrix(rows.begin(), rows.begin() + train),
                   std::vector<double>(targets.begin(), targets.begin() + train),
                   Matrix(rows.begin() + train, rows.end()),
                   120,
                   3,
                   0.1};
    return c;
}

// The position of a case is its index in the response. In the third case depth 5 allows 32 leaves
// for 200 rows, about six rows a leaf, so the minimum of five rows per leaf comes into play along
// with many equal feature values.
std::vector<BoostingCase> boostingCases()
{
    return {
        forecasterCase(),
        gridCase("grid of 40 levels, 8 features", 300, 8, 40, 120, 3, 0.1, 1),
        gridCase("grid of 6 levels, depth 5", 200, 4, 6, 40, 5, 0.3, 2),
    };
}

// The short lists show the tie rule: 3, 1, 3, 2 ranks as 3.5, 1, 3.5, 2, and four equal values
// rank 2.5 each. rankPairs picks lists by position, so a new list belongs at the end.
std::vector<std::vector<double>> rankLists()
{
    auto wavy = QuantMath::dailyReturns(testing::wavyCloses(300));
    std::vector<double> rounded;
    // Multiplying by 200 before rounding gives steps of 0.005: a return of 0.0123 becomes 2.46,
    // then 2, then 0.01.
    for (double r : wavy)
        rounded.push_back(std::round(r * 200) / 200); // a handful of distinct values, many ties
    return {{3, 1, 3, 2}, {5, 5, 5, 5}, {2, -1, 0, 2, 7, -1, 2}, wavy, rounded};
}

// In the first pair the second list ranks 1, 2, 3.5, 5, 3.5, which gives a correlation of 8 /
// sqrt(95), about 0.82.
std::vector<RankPair> rankPairs()
{
    const auto lists = rankLists();
    const auto& wavy = lists[3];
    const auto& rounded = lists[4];
    // Dropping the first element here and the last one of head pairs a day's return with the next
    // day's and keeps the lengths equal.
    const std::vector<double> lagged(wavy.begin() + 1, wavy.end());
    const std::vector<double> head(wavy.begin(), wavy.end() - 1);
    const std::vector<double> roundedHead(rounded.begin(), rounded.end() - 1);
    return {{{1, 2, 3, 4, 5}, {5, 6, 7, 8, 7}},
            {lists[2], {1, 2, 3, 4, 5, 6, 7}},
            {head, lagged},
            {roundedHead, lagged},
            {rounded, wavy}};
}

// forecastCases takes the stepped series with back(), so it has to stay last.
std::vector<std::vector<double>> toolSeries()
{
    std::vector<double> steps; // plateaus: equal closes, equal returns and exact ties everywhere
    // Integer division holds a level for seven days: 10 on days 0 to 6, 11 on days 7 to 13, up to
    // 13, and back to 10 on day 28.
    for (int i = 0; i < 90; ++i)
        steps.push_back(10 + (i / 7) % 4);
    return {testing::wavyCloses(60),        testing::wavyCloses(137),           testing::wavyCloses(500),
            testing::alternatingCloses(80), testing::risingThenFalling(45, 40), steps};
}

// A price series with the tree count and depth that both the script and GBDTForecaster::run
// receive.
struct ForecastCase {
    std::vector<double> closes;
    int trees;
    int depth;
};

std::vector<ForecastCase> forecastCases()
{
    return {{testing::wavyCloses(90), 10, 2}, {testing::wavyCloses(130), 20, 3}, {toolSeries().back(), 15, 3}};
}

// Runs the reference script once on every case and returns its answer (null when it failed).
nlohmann::json askReference(std::string& failure)
{
    // A failure is reported through the argument, which stays empty on success. The caller must
    // look at it before indexing the response, which is null in that case.
    nlohmann::json request;
    request["boosting"] = nlohmann::json::array();
    // The leaf minimum is not part of BoostingCase; it must equal the last argument given to GBDT
    // in expectSameBoosting, or the two sides grow different trees.
    for (const auto& c : boostingCases())
        request["boosting"].push_back({{"x", c.x},
                                       {"y", c.y},
                                       {"predict", c.predict},
                                       {"trees", c.trees},
                                       {"depth", c.depth},
                                       {"learning_rate", c.learningRate},
                                       {"min_samples_leaf", 5}});
    request["ranks"] = rankLists();
    request["spearman"] = nlohmann::json::array();
    for (const auto& p : rankPairs())
        request["spearman"].push_back({{"a", p.a}, {"b", p.b}});
    request["tools"] = toolSeries();
    request["forecasts"] = nlohmann::json::array();
    for (const auto& c : forecastCases())
        request["forecasts"].push_back({{"closes", c.closes}, {"trees", c.trees}, {"depth", c.depth}});

    // The process id keeps test processes running at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("vantrel-quant-reference-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto requestPath = folder / "request.json";
    const auto responsePath = folder / "response.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the script opens it. The dump writes doubles so that they read back to the same
    // bits, which the exact comparisons depend on.
    std::ofstream(requestPath) << request.dump();
    const std::string script = std::string(VANTREL_SOURCE_DIR) + "/tests/quant/reference/quant_reference.py";
    // The quotes keep a path with spaces together as one argument.
    const std::string command =
        "/usr/bin/python3 '" + script + "' '" + requestPath.string() + "' '" + responsePath.string() + "'";
    nlohmann::json response;
    // The status is the raw value from std::system: on Linux a script that exits with 1 is
    // reported as 256.
    if (const int status = std::system(command.c_str()); status == 0)
        response = nlohmann::json::parse(std::ifstream(responsePath));
    else
        failure = "the reference script failed (" + std::to_string(status) + "): " + command;
    // The response is already in memory, so the folder can go whether or not the script succeeded.
    std::filesystem::remove_all(folder);
    return response;
}

// Compares one tree node by node. The forest keeps its trees one after another in a single node
// list with child indices into that list, while the reference numbers each tree from 0, so the
// root index is subtracted before children are compared.
void expectSameTree(const GBDT::Forest& forest, std::size_t treeIndex, const nlohmann::json& reference,
                    const std::string& label)
{
    const auto root = static_cast<std::size_t>(forest.roots[treeIndex]);
    // A tree ends where the next one starts, and the last one at the end of the list: with roots 0
    // and 15 and 28 nodes, the second tree has 13.
    const auto end = treeIndex + 1 < forest.roots.size() ? static_cast<std::size_t>(forest.roots[treeIndex + 1])
                                                         : forest.nodes.size();
    const auto left = reference["left"].get<std::vector<int>>();
    // The loop indexes both sides by the same i, so unequal counts must stop here. A fatal
    // assertion leaves this function alone; the caller goes on to the next tree.
    ASSERT_EQ(end - root, left.size()) << label << " tree " << treeIndex << ": node count";
    for (std::size_t i = 0; i < left.size(); ++i) {
        const auto& node = forest.nodes[root + i];
        const std::string where = label + " tree " + std::to_string(treeIndex) + " node " + std::to_string(i);
        // scikit-learn marks a leaf with -1 as its left child.
        ASSERT_EQ(node.isLeaf(), left[i] == -1) << where;
        if (node.isLeaf()) {
            // Leaf values come from sums that may be added in a different order, so they get a
            // tolerance. Thresholds are midpoints of values exact in float32 and must match to the
            // bit.
            EXPECT_NEAR(node.value, reference["value"][i].get<double>(), 1e-9) << where;
        } else {
            ASSERT_EQ(node.feature, reference["feature"][i].get<int>()) << where;
            ASSERT_EQ(node.value, reference["threshold"][i].get<double>()) << where;
            // Equal child indices mean the nodes are also stored in the same order, not merely
            // joined in the same shape.
            ASSERT_EQ(static_cast<std::size_t>(node.left) - root, static_cast<std::size_t>(left[i])) << where;
            ASSERT_EQ(static_cast<std::size_t>(node.right) - root, reference["right"][i].get<std::size_t>()) << where;
        }
    }
}

void expectSameBoosting(const nlohmann::json& response)
{
    // Rebuilt from the same seeds as for the request, so index k means the same data on both
    // sides.
    const auto cases = boostingCases();
    ASSERT_EQ(response["boosting"].size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const auto& c = cases[k];
        const auto& reference = response["boosting"][k];
        GBDT model(c.trees, c.depth, c.learningRate, 5);
        model.fit(c.x, c.y);
        EXPECT_NEAR(model.baseline(), reference["baseline"].get<double>(), 1e-12) << c.name;
        // Tree t is read from both lists below, which needs equal counts.
        ASSERT_EQ(model.forest().roots.size(), reference["trees"].size()) << c.name;
        for (std::size_t t = 0; t < model.forest().roots.size(); ++t)
            expectSameTree(model.forest(), t, reference["trees"][t], c.name);
        const auto predictions = reference["predictions"].get<std::vector<double>>();
        ASSERT_EQ(predictions.size(), c.predict.size()) << c.name;
        for (std::size_t i = 0; i < predictions.size(); ++i)
            EXPECT_NEAR(model.predict(c.predict[i]), predictions[i], 1e-9) << c.name << " row " << i;
    }
}

void expectSameRanks(const nlohmann::json& response)
{
    const auto lists = rankLists();
    ASSERT_EQ(response["ranks"].size(), lists.size());
    // An average rank is a whole number or a half, which a double holds exactly, so no tolerance
    // is needed.
    for (std::size_t k = 0; k < lists.size(); ++k)
        EXPECT_EQ(FactorMiner::averageRanks(lists[k]), response["ranks"][k].get<std::vector<double>>()) << "list " << k;
}

void expectSameSpearman(const nlohmann::json& response)
{
    const auto pairs = rankPairs();
    ASSERT_EQ(response["spearman"].size(), pairs.size());
    // A correlation goes through a square root and a division, whose last bits depend on the order
    // of the work.
    for (std::size_t k = 0; k < pairs.size(); ++k)
        EXPECT_NEAR(FactorMiner::spearman(pairs[k].a, pairs[k].b), response["spearman"][k].get<double>(), 1e-12)
            << "pair " << k;
}

void expectSameTools(const nlohmann::json& response)
{
    const auto series = toolSeries();
    ASSERT_EQ(response["tools"].size(), series.size());
    for (std::size_t k = 0; k < series.size(); ++k) {
        SCOPED_TRACE("series " + std::to_string(k));
        const auto& reference = response["tools"][k];
        // The request carries the closes alone, so the script has to use the same 5 and 20 by
        // itself.
        const auto backtest = Backtester::run(series[k], 5, 20);
        const auto& b = reference["backtest"];
        // These checks are exact because Python floats are the same doubles. Reordering a sum on
        // one side can fail them although the mathematics is unchanged.
        EXPECT_EQ(backtest.strategyReturn, b["strategy_return"].get<double>());
        EXPECT_EQ(backtest.holdReturn, b["hold_return"].get<double>());
        EXPECT_EQ(backtest.annualized, b["annualized"].get<double>());
        EXPECT_EQ(backtest.maxDrawdown, b["max_drawdown"].get<double>());
        EXPECT_EQ(backtest.trades, b["trades"].get<int>());
        EXPECT_EQ(backtest.winRate, b["win_rate"].get<double>());
        EXPECT_EQ(backtest.equityCurve, b["equity_curve"].get<std::vector<double>>());

        const auto risk = RiskAnalyzer::run(series[k]);
        const auto& r = reference["risk"];
        EXPECT_EQ(risk.var95, r["var95"].get<double>());
        EXPECT_EQ(risk.var99, r["var99"].get<double>());
        EXPECT_EQ(risk.maxDrawdown, r["max_drawdown"].get<double>());
        EXPECT_EQ(risk.annualVol, r["annual_vol"].get<double>());
        EXPECT_EQ(risk.sharpe, r["sharpe"].get<double>());

        const auto factors = FactorMiner::run(series[k]);
        ASSERT_EQ(factors.rankings.size(), reference["factors"].size());
        // A reference row holds name, information coefficient and spread, compared by position, so
        // the order of the ranking is checked as well, ties included.
        for (std::size_t i = 0; i < factors.rankings.size(); ++i) {
            const auto& f = reference["factors"][i];
            EXPECT_EQ(factors.rankings[i].name, f[0].get<std::string>()) << "rank " << i;
            EXPECT_EQ(factors.rankings[i].ic, f[1].get<double>()) << factors.rankings[i].name;
            EXPECT_EQ(factors.rankings[i].spread, f[2].get<double>()) << factors.rankings[i].name;
        }
    }
}

void expectSameForecasts(const nlohmann::json& response)
{
    const auto cases = forecastCases();
    ASSERT_EQ(response["forecasts"].size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE("forecast " + std::to_string(k));
        const auto& reference = response["forecasts"][k];
        const auto forecast = GBDTForecaster::run(cases[k].closes, cases[k].trees, cases[k].depth);
        EXPECT_EQ(forecast.predictedReturn, reference["predicted_return"].get<double>());
        EXPECT_EQ(forecast.validationHitRate, reference["hit_rate"].get<double>());
        EXPECT_EQ(forecast.trainSamples, reference["train"].get<int>());
        EXPECT_EQ(forecast.validationSamples, reference["validation"].get<int>());
        // The reference importances carry no names; they are matched by position and must follow
        // the forecaster's feature order.
        const auto importance = reference["importance"].get<std::vector<double>>();
        ASSERT_EQ(forecast.featureImportance.size(), importance.size());
        for (std::size_t f = 0; f < importance.size(); ++f)
            EXPECT_EQ(forecast.featureImportance[f].importance, importance[f]) << forecast.featureImportance[f].name;
    }
}

// One test, so that the reference interpreter starts once per test run.
TEST(QuantReference, ToolsMatchScikitLearnSciPyAndTheLiteralRules)
{
    std::string failure;
    const auto response = askReference(failure);
    ASSERT_TRUE(failure.empty()) << failure;
    {
        // The braces end each trace before the next group starts. A fatal failure inside a helper
        // returns from that helper alone, so the later groups still run.
        SCOPED_TRACE("GradientBoostingRegressor");
        expectSameBoosting(response);
    }
    {
        SCOPED_TRACE("rankdata");
        expectSameRanks(response);
    }
    {
        SCOPED_TRACE("spearmanr");
        expectSameSpearman(response);
    }
    {
        SCOPED_TRACE("literal backtest, risk and factors");
        expectSameTools(response);
    }
    {
        SCOPED_TRACE("literal forecaster");
        expectSameForecasts(response);
    }
}

} // namespace
} // namespace vantrel
