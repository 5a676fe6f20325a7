/*
 * Checks the two error cases, history too short and invalid parameter: the message each gives, and
 * equality by case and payload together.
 */
#include "quant/QuantError.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(QuantError, DescribesEachCase)
{
    EXPECT_EQ(QuantError::tooShort(30).errorDescription(),
              "历史数据太短,至少需要 30 根日线;换个数据源或缩短均线/特征窗口");
    EXPECT_EQ(QuantError::invalidParameter("快线周期必须小于慢线周期").errorDescription(), "快线周期必须小于慢线周期");
    EXPECT_STREQ(QuantError::tooShort(90).what(), "历史数据太短,至少需要 90 根日线;换个数据源或缩短均线/特征窗口");
}

TEST(QuantError, EqualWhenSameCaseAndPayload)
{
    EXPECT_EQ(QuantError::tooShort(30), QuantError::tooShort(30));
    EXPECT_NE(QuantError::tooShort(30), QuantError::tooShort(60));
    EXPECT_NE(QuantError::invalidParameter("a"), QuantError::invalidParameter("b"));
    EXPECT_NE(QuantError::tooShort(30), QuantError::invalidParameter("30"));
    // Stops the test on a null result, which the next line would dereference.
    ASSERT_NE(QuantError::tooShort(60).as<QuantError::TooShort>(), nullptr);
    EXPECT_EQ(QuantError::tooShort(60).as<QuantError::TooShort>()->minimum, 60);
}

} // namespace
} // namespace vantrel
