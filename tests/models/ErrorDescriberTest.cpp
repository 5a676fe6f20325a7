/*
 * Checks how failures become sentences for the user: the plain describer and the cancellation test
 * on one side, the Chinese and English string tables on the other. Most tests walk a table of
 * rows, wrap each error in a std::exception_ptr and compare the whole sentence, so any change of
 * wording shows up here. The pointer hides the static type, which the describing code has to find
 * again by itself. The tests share no state and can run in any order.
 */
#include "models/ErrorDescriber.h"

#include "models/EmptySnapshotError.h"
#include "models/L10nStrings.h"

#include "data/Cancelled.h"
#include "data/FileError.h"
#include "data/TolvaError.h"
#include "quant/QuantError.h"
#include "research/JsonWriter.h"
#include "research/MarketResearchStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace vantrel {
namespace {

TEST(ErrorDescriber, PlainDescriptionIsTheErrorsOwnText)
{
    const struct {
        const char* name;
        // Held as an exception_ptr so that one table can mix a std exception, the project's own
        // errors, a thrown int and a null pointer.
        std::exception_ptr error;
        std::string text;
        // True for the Cancelled row alone: an ordinary failure, a thrown int or a null pointer
        // must not pass for a cancellation.
        bool cancellation;
    } rows[] = {
        {"std exception", std::make_exception_ptr(std::runtime_error("disk full")), "disk full", false},
        {"data-access error", std::make_exception_ptr(TolvaError::missingKey()), TolvaError::missingKey().description(),
         false},
        {"cancellation", std::make_exception_ptr(Cancelled{}), "cancelled", true},
        {"no std exception", std::make_exception_ptr(42), "操作未能完成", false},
        {"nothing", nullptr, "操作未能完成", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A thrown int carries no message and a null pointer holds no exception, and rethrowing a
        // null exception_ptr is undefined. Both rows therefore have to end at the same fixed
        // sentence instead of text taken from the error.
        EXPECT_EQ(describeErrorPlainly(row.error), row.text);
        EXPECT_EQ(isCancellation(row.error), row.cancellation);
    }
}

TEST(ErrorDescriber, TablesDescribeEveryDataAccessErrorKind)
{
    // Codes 2001, 2003, 3002 and 4001 have sentences of their own, which leave out the message of
    // the service; 5000 has none, so its text quotes the message. The percent sign in that message
    // must come through unchanged, which would fail if it were read as part of a format. The size
    // bound is given in bytes: 64 << 20 is 67108864, worded as 64 MB.
    const struct {
        TolvaError error;
        std::string chinese;
        std::string english;
    } rows[] = {
        {TolvaError::api(2001, "invalid key"), "同花顺数据 API Key 无效或已过期(2001),请在 设置 › 数据源 更新",
         "The Tonghuashun data API key is invalid or expired (2001) — update it under Settings › Data Source"},
        {TolvaError::api(2003, "x"), "当前 API Key 无权访问该数据(2003),请联系 tolva 管理员开通",
         "This API key has no access to that dataset (2003) — ask the tolva admin to enable it"},
        {TolvaError::api(3002, "x"), "该日期数据暂未就绪(3002),换个交易日试试",
         "Data for that date is not ready yet (3002) — try another trading day"},
        {TolvaError::api(4001, "x"), "数据接口频率超限(4001),稍后再试",
         "Data API rate limit hit (4001) — try again shortly"},
        {TolvaError::api(5000, "服务繁忙 100%"), "数据接口错误 5000:服务繁忙 100%",
         "Data API error 5000: 服务繁忙 100%"},
        {TolvaError::http(429), "数据服务返回 HTTP 429", "Data service returned HTTP 429"},
        {TolvaError::decoding("缺少字段 item(data)"), "数据解析失败:缺少字段 item(data)",
         "Failed to parse data: 缺少字段 item(data)"},
        {TolvaError::network("timed out"), "网络请求失败:timed out", "Network request failed: timed out"},
        {TolvaError::missingKey(), "缺少同花顺数据 API Key,请在 设置 › 数据源 填写",
         "Missing Tonghuashun data API key — add one under Settings › Data Source"},
        {TolvaError::invalidKey(), "已保存的同花顺数据 API Key 无效(含控制字符),请在 设置 › 数据源 重新填写并保存",
         "The saved Tonghuashun data API key is invalid (it contains a control character) — enter it again under "
         "Settings › Data Source and save"},
        {TolvaError::oversized(64 << 20), "数据服务的回应超过 64 MB,已停止接收",
         "The data service's answer exceeded 64 MB; receiving stopped"},
        {TolvaError::repeatedRows("/api/a-share/special-data/limit-up-pool", "600519.SH"),
         "数据服务返回了重复行:/api/a-share/special-data/limit-up-pool 的后续分页再次给出 600519.SH,本次结果未采用",
         "The data service sent repeated rows: a later page of /api/a-share/special-data/limit-up-pool brought "
         "600519.SH again; the result was not used"},
        {TolvaError::tooManyRows("/api/a-share/special-data/limit-up-pool", 100000, 8000),
         "/api/a-share/special-data/limit-up-pool 一个交易日返回 100000 行,多于全部上市 A 股(至多 "
         "8000),数据有误,未采用",
         "/api/a-share/special-data/limit-up-pool returned 100000 rows for one trading day, more than there are listed "
         "A-shares (at most 8000); the answer was not used"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chinese);
        // make_exception_ptr stores a copy under the static type of its argument, TolvaError here,
        // so the tables can still tell it from a plain std exception. Both languages describe the
        // same pointer.
        const auto error = std::make_exception_ptr(row.error);
        EXPECT_EQ(L10nStrings::zh().describe(error), row.chinese);
        EXPECT_EQ(L10nStrings::en().describe(error), row.english);
    }
}

TEST(ErrorDescriber, TablesDescribeAnEmptyFullMarketSnapshot)
{
    // Both sentences must give the count of zero and say that the cache was not written, so that
    // an empty answer does not read like a finished refresh.
    const auto error = std::make_exception_ptr(EmptySnapshotError());
    EXPECT_EQ(L10nStrings::zh().describe(error), "全市场快照为空(0 只股票),本次刷新没有写入缓存,稍后再试");
    EXPECT_EQ(
        L10nStrings::en().describe(error),
        "The full-market snapshot came back empty (0 stocks); nothing was written to the cache — try again later");
}

TEST(ErrorDescriber, TablesDescribeTheQuantErrorsInTheirOwnWords)
{
    // The number given to tooShort appears in the sentence, 60 bars here. The detail given to
    // invalidParameter does not: "slow window 3 is not above fast 5" is replaced by a fixed
    // sentence about the two periods.
    const struct {
        QuantError error;
        std::string chinese;
        std::string english;
    } rows[] = {
        {QuantError::tooShort(60), "历史数据太短,至少需要 60 根日线",
         "Not enough history — at least 60 daily bars needed"},
        {QuantError::invalidParameter("slow window 3 is not above fast 5"), "快线周期必须小于慢线周期",
         "Fast MA period must be shorter than the slow one"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chinese);
        const auto error = std::make_exception_ptr(row.error);
        EXPECT_EQ(L10nStrings::zh().describe(error), row.chinese);
        EXPECT_EQ(L10nStrings::en().describe(error), row.english);
    }
}

TEST(ErrorDescriber, TablesSayWhichFileARefreshCouldNotWriteAndWhy)
{
    // The inner failure, which decides the second half of the sentence: an encoding error names
    // the field at fault, a system error gives its reason. A FileError names its own folder, so
    // that row expects no mention of breadth-history.json at all.
    const struct {
        std::exception_ptr cause;
        // The last two rows build on writeDiskFull and fileNotAFolder from the tables, so
        // rewording those strings needs no change here. They also show that ENOSPC and
        // not_a_directory choose the reason, and that the text "无法写入 x" inside the system error is
        // not repeated.
        std::string chinese;
        std::string english;
    } rows[] = {
        {std::make_exception_ptr(json::EncodeError("totalTurnover")),
         "本次刷新没有写入缓存:breadth-history.json 无法写入,其中 totalTurnover 不是有限数值",
         "Nothing of this refresh was written to the cache: breadth-history.json could not be written — its "
         "totalTurnover is not a finite number"},
        {std::make_exception_ptr(TextEncodingError("name")),
         "本次刷新没有写入缓存:breadth-history.json 无法写入,其中 name 不是有效的 UTF-8 文本",
         "Nothing of this refresh was written to the cache: breadth-history.json could not be written — its name "
         "is not valid UTF-8 text"},
        {std::make_exception_ptr(std::system_error(ENOSPC, std::generic_category(), "无法写入 x")),
         "本次刷新没有写入缓存:breadth-history.json 无法写入," + L10nStrings::zh().writeDiskFull,
         "Nothing of this refresh was written to the cache: breadth-history.json could not be written — " +
             L10nStrings::en().writeDiskFull},
        {std::make_exception_ptr(
             FileError(FileError::Operation::createFolder, "/v/research", std::errc::not_a_directory)),
         "无法创建文件夹 /v/research:" + L10nStrings::zh().fileNotAFolder,
         "Could not create the folder /v/research: " + L10nStrings::en().fileNotAFolder},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chinese);
        // The cause travels inside the outer error as an exception_ptr, so the description has to
        // look through two levels to reach the reason.
        const auto error = std::make_exception_ptr(CacheWriteError("breadth-history.json", row.cause));
        EXPECT_EQ(L10nStrings::zh().describe(error), row.chinese);
        EXPECT_EQ(L10nStrings::en().describe(error), row.english);
    }
}

TEST(ErrorDescriber, OtherErrorsKeepTheirOwnDescriptionInBothLanguages)
{
    // An error without an entry in the tables reads the same in both languages. The thrown int is
    // compared with describeErrorPlainly instead of a literal, so the two fallbacks cannot drift
    // apart.
    for (const auto* table : {&L10nStrings::zh(), &L10nStrings::en()}) {
        EXPECT_EQ(table->describe(std::make_exception_ptr(std::runtime_error("disk full"))), "disk full");
        EXPECT_EQ(table->describe(std::make_exception_ptr(42)), describeErrorPlainly(std::make_exception_ptr(42)));
    }
}

} // namespace
} // namespace vantrel
