#include "ui/charts/LabelPlacement.h"

#include "ChartTestPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantrel {
namespace {

const QRectF chartBounds(0, 0, 300, 200);

// Labels 40 x 12 whose bottom centres are given, in a 300 x 200 chart, moving at most 24 points.
std::vector<std::optional<QRectF>> placed(const std::vector<QPointF>& anchors,
                                          const std::vector<LabelObstacle>& obstacles = {}, double reach = 24)
{
    std::vector<ChartLabel> labels;
    for (const QPointF anchor : anchors)
        labels.push_back({anchor, QSizeF(40, 12)});
    return LabelPlacement::place(labels, obstacles, chartBounds, reach);
}

TEST(LabelPlacement, ALabelInTheWayMovesJustClearOfIt)
{
    struct Row {
        const char* what;
        std::vector<QPointF> anchors;
        std::vector<LabelObstacle> obstacles;
        std::vector<std::optional<QRectF>> boxes;
    };
    const std::vector<Row> rows{
        {"apart", {{50, 50}, {150, 50}}, {}, {QRectF(30, 38, 40, 12), QRectF(130, 38, 40, 12)}},
        {"low over the first: just below it",
         {{50, 50}, {60, 55}},
         {},
         {QRectF(30, 38, 40, 12), QRectF(40, 50, 40, 12)}},
        {"high over the first: just above it",
         {{50, 50}, {60, 45}},
         {},
         {QRectF(30, 38, 40, 12), QRectF(40, 26, 40, 12)}},
        {"at the top edge: just below it", {{50, 12}, {60, 14}}, {}, {QRectF(30, 0, 40, 12), QRectF(40, 12, 40, 12)}},
        {"nearly beside it: to its side", {{50, 50}, {85, 50}}, {}, {QRectF(30, 38, 40, 12), QRectF(70, 38, 40, 12)}},
        {"a heap of three: the third above both",
         {{50, 50}, {60, 55}, {55, 52}},
         {},
         {QRectF(30, 38, 40, 12), QRectF(40, 50, 40, 12), QRectF(35, 26, 40, 12)}},
        {"standing on its own dot: stays", {{50, 40}}, {LabelObstacle::circle({50, 45}, 10)}, {QRectF(30, 28, 40, 12)}},
        {"over another dot: just above it",
         {{50, 50}},
         {LabelObstacle::circle({50, 45}, 10)},
         {QRectF(30, 28, 40, 12)}},
        {"a dot beside its corner, clear of the circle: stays",
         {{50, 50}},
         {LabelObstacle::circle({73, 53}, 8)},
         {QRectF(30, 38, 40, 12)}},
        {"over a text: just above it", {{50, 50}}, {{QRectF(40, 45, 20, 10), false}}, {QRectF(30, 33, 40, 12)}},
        {"cut at the left side: moved inside", {{10, 50}}, {}, {QRectF(0, 38, 40, 12)}},
        {"cut at the right side: moved inside", {{295, 50}}, {}, {QRectF(260, 38, 40, 12)}},
        {"cut at the top: moved inside", {{50, 5}}, {}, {QRectF(30, 0, 40, 12)}},
        {"cut at the side and a label in the way there: clear of both",
         {{20, 50}, {10, 52}},
         {},
         {QRectF(0, 38, 40, 12), QRectF(0, 50, 40, 12)}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(placed(row.anchors, row.obstacles), row.boxes) << row.what;
}

TEST(LabelPlacement, LabelsLeftOutWhereNoFreePlaceIsNearNeverCoverAnythingNorLeaveTheChart)
{
    EXPECT_EQ(placed({{50, 50}, {60, 55}}, {}, 5)[1], std::nullopt) << "no place within reach";
    EXPECT_EQ(placed({{-40, 50}})[0], std::nullopt) << "a mark far outside the chart";
    EXPECT_EQ(placed({{50, 50}}, {LabelObstacle::circle({50, 44}, 80)})[0], std::nullopt)
        << "under a dot larger than the reach";
    // A crowd of labels over a crowd of dots in one corner: whatever is drawn lies inside the chart, clear
    // of every dot and of everything else drawn.
    std::vector<QPointF> crowd;
    std::vector<LabelObstacle> dots;
    for (int i = 0; i < 14; ++i) {
        crowd.push_back(QPointF(10 + 3 * i, 10 + 2 * (i % 5)));
        dots.push_back(LabelObstacle::circle(QPointF(12 + 4 * i, 18 + 3 * (i % 4)), 8));
    }
    const auto boxes = placed(crowd, dots);
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (!boxes[i])
            continue;
        EXPECT_TRUE(chartBounds.contains(*boxes[i])) << i;
        for (const LabelObstacle& dot : dots)
            EXPECT_FALSE(dot.intersects(*boxes[i])) << i;
        for (size_t k = i + 1; k < boxes.size(); ++k)
            if (boxes[k])
                EXPECT_FALSE(boxes[i]->intersects(*boxes[k])) << i << " and " << k;
    }
    EXPECT_EQ(boxes[0], QRectF(0, 0, 40, 12)) << "the first moved into the corner, clear of the dots below";
    EXPECT_GE(std::count_if(boxes.begin(), boxes.end(), [](const auto& box) { return box.has_value(); }), 2);
}

TEST(LabelPlacement, ADotCoversWhatReachesInsideItsCircle)
{
    const LabelObstacle dot = LabelObstacle::circle({50, 50}, 20);
    struct Row {
        QRectF label;
        bool covered;
    };
    const Row rows[] = {
        {QRectF(40, 28, 20, 12), false}, // its bottom on the top of the circle
        {QRectF(40, 29, 20, 12), true},
        {QRectF(58, 30, 20, 12), false}, // a corner inside the bounding square, outside the circle
        {QRectF(45, 45, 2, 2), true}, // wholly inside
        {QRectF(20, 20, 60, 60), true}, // around it
    };
    for (const Row& row : rows)
        EXPECT_EQ(dot.intersects(row.label), row.covered) << ::testing::PrintToString(row.label);
    EXPECT_FALSE(LabelObstacle::circle({50, 50}, 0).intersects(QRectF(40, 40, 20, 20))) << "a dot without size";
    EXPECT_TRUE((LabelObstacle{QRectF(0, 0, 10, 10), false}).intersects(QRectF(9, 9, 5, 5))) << "a text box is whole";
}

TEST(LabelPlacement, ALabelStandsOnWhatItNamesWithRoomAroundItsText)
{
    const ChartLabel label = LabelPlacement::above({100, 60}, QSizeF(30, 11));
    EXPECT_EQ(label.anchor, QPointF(100, 60));
    EXPECT_EQ(label.size, QSizeF(30, 11) + LabelPlacement::labelRoom);
    const auto box = LabelPlacement::place({label}, {}, chartBounds, 0)[0];
    ASSERT_TRUE(box);
    EXPECT_EQ(LabelPlacement::textBottom(*box), QPointF(100, 60 - LabelPlacement::labelRoom.height() / 2.0));
}

} // namespace
} // namespace vantrel
