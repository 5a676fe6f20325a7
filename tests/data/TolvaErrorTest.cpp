/*
 * Pins the user-visible text of each kind of TolvaError built here, and the rules by which two
 * errors are equal. Other tests compare whole errors, so equality has to cover both the kind and
 * the values it carries.
 */
#include "data/TolvaError.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(TolvaError, DescribesEachCaseInChinese)
{
    // An empty message still leaves the colon after the code. The size limit is passed in bytes
    // and shown in MB: 64 << 20 is 67108864, which reads as 64.
    const struct {
        TolvaError error;
        const char* text;
    } rows[] = {
        {TolvaError::api(4001, ""), "数据接口错误 4001:"},
        {TolvaError::api(-3, "bad"), "数据接口错误 -3:bad"},
        {TolvaError::http(503), "数据服务返回 HTTP 503"},
        {TolvaError::decoding("data 为空"), "数据解析失败:data 为空"},
        {TolvaError::network("无效地址"), "网络请求失败:无效地址"},
        {TolvaError::missingKey(), "缺少同花顺数据 API Key,请在 设置 › 数据源 填写"},
        {TolvaError::invalidKey(), "已保存的同花顺数据 API Key 无效(含控制字符),请在 设置 › 数据源 重新填写并保存"},
        {TolvaError::oversized(64 << 20), "数据服务的回应超过 64 MB,已停止接收"},
        {TolvaError::repeatedRows("/api/a-share/prices/snapshot", "600519.SH"),
         "数据服务返回了重复行:/api/a-share/prices/snapshot 的后续分页再次给出 600519.SH,本次结果未采用"},
        {TolvaError::tooManyRows("/api/a-share/special-data/limit-up-pool", 100000, 8000),
         "/api/a-share/special-data/limit-up-pool 一个交易日返回 100000 行,多于全部上市 A 股(至多 "
         "8000),数据有误,未采用"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.error.description(), row.text);
        // what() yields a C string, so the characters are compared and not the pointers.
        EXPECT_STREQ(row.error.what(), row.text);
    }
}

TEST(TolvaError, ComparesByCaseAndValues)
{
    EXPECT_NE(TolvaError::api(3001, "a"), TolvaError::api(3001, "b"));
    EXPECT_EQ(TolvaError::api(3001, "a"), TolvaError::api(3001, "a"));
    EXPECT_EQ(TolvaError::missingKey(), TolvaError::missingKey());
    // Both carry the number 429, so only the kind tells them apart.
    EXPECT_NE(TolvaError::http(429), TolvaError::api(429, ""));
    EXPECT_NE(TolvaError::decoding("x"), TolvaError::network("x"));
    // One argument changes at a time, which shows that the path and the repeated row each count.
    EXPECT_NE(TolvaError::repeatedRows("/p", "a"), TolvaError::repeatedRows("/p", "b"));
    EXPECT_NE(TolvaError::repeatedRows("/p", "a"), TolvaError::repeatedRows("/q", "a"));
}

} // namespace
} // namespace vantrel
