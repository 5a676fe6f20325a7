/*
 * Checks the interface texts in Chinese and English, and the functions that fill and choose them.
 * The table of fields is the backbone: it pairs a name with a pointer to a member, so one loop can
 * compare the same text in both languages. Placeholders are %d for a number and %@ for a text, and
 * they are filled strictly in order, which is why both languages must have the same ones in the
 * same order. The last two tests turn exceptions into messages, first the reason alone and then
 * the whole line with action, path and reason.
 */
#include "models/L10nStrings.h"

#include "data/FileError.h"
#include "data/JsonEncoder.h"
#include "research/JsonWriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>

namespace vantrel {
namespace {

// The placeholders of a text in order, as "d" and "@" letters.
std::string placeholders(std::string_view text)
{
    // A percent sign counts only when d or @ follows, and the letter is consumed with it. "%d:%@"
    // gives "d@", while "95%" gives nothing. The bound i + 1 < size keeps the look-ahead inside
    // the text and also holds for an empty one.
    std::string kinds;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%' && (text[i + 1] == 'd' || text[i + 1] == '@'))
            kinds += text[++i];
    return kinds;
}

TEST(L10nStrings, TableHasEveryFieldOnceInDeclarationOrder)
{
    const auto& fields = L10nStrings::fields();
    // The count and the three names at fixed positions pin the table's order. Adding, removing or
    // moving a field means updating them: a field inserted before index 236 shifts
    // tolvaMissingKey.
    ASSERT_EQ(fields.size(), 413u);
    EXPECT_EQ(fields.front().name, "appName");
    EXPECT_EQ(fields[236].name, "tolvaMissingKey");
    EXPECT_EQ(fields.back().name, "statementsComplete");
    std::set<std::string_view> names;
    std::set<const std::string*> members; // distinct members have distinct addresses
    for (const auto& field : fields) {
        EXPECT_TRUE(names.insert(field.name).second) << field.name;
        // The name check cannot see two entries that point to the same member, so the addresses
        // are collected too. They are taken within the one Chinese object, where equal addresses
        // mean the same member and make this set smaller than the table.
        members.insert(&(L10nStrings::zh().*field.member));
    }
    EXPECT_EQ(members.size(), fields.size());
}

TEST(L10nStrings, BothLanguagesFillEveryFieldWithTheSamePlaceholders)
{
    // Lists only the fields that have placeholders. A new format text must be added here, because
    // a field that is absent is expected to have none in either language. The order of the letters
    // matters: "d@" and "@d" are different formats.
    const std::map<std::string_view, std::string> formats = {
        {"dataKeyHeader", "@"},
        {"dataKeyPlaceholder", "@"},
        {"dataKeyTestOKFormat", "d"},
        {"researchCacheFormat", "@"},
        {"updatedAtFormat", "@"},
        {"boardsFormat", "d"},
        {"topologyNodeCountFormat", "ddd"},
        {"rankRangeDaysFormat", "d"},
        {"watchDaysFormat", "d"},
        {"appearancesFormat", "d"},
        {"orgCountFormat", "dd"},
        {"closesCurveFormat", "d"},
        {"tolvaAPIFormat", "d@"},
        {"tolvaHTTPFormat", "d"},
        {"tolvaDecodingFormat", "@"},
        {"tolvaNetworkFormat", "@"},
        {"quantTooShortFormat", "d"},
        {"dataModeReal", "@"},
        {"generatedAtFormat", "@"},
        {"missingFieldsFormat", "dd"},
        {"settingsSaveFailedFormat", "@@"},
        {"alreadyRunningFormat", "@"},
        {"poolAppliedFormat", "d"},
        {"poolRepeatsDroppedFormat", "d"},
        {"poolNotCodesDroppedFormat", "@"},
        {"poolBeyondLimitDroppedFormat", "d"},
        {"poolFetchedFormat", "d"},
        {"poolHeldKeptFormat", "d"},
        {"poolAllHeldFormat", "d"},
        {"poolReloadedFormat", "d"},
        {"tolvaOversizedFormat", "d"},
        {"tolvaRepeatedRowsFormat", "@@"},
        {"cacheNotWrittenFormat", "@@"},
        {"cacheNonFiniteFormat", "@"},
        {"cacheNotUtf8Format", "@"},
        {"tolvaTooSlowFormat", "dd"},
        {"downloadIncompleteFormat", "dd"},
        {"tolvaTooManyRowsFormat", "@dd"},
        {"settingsSetAsideFormat", "@"},
        {"settingsKeptFormat", "@"},
        {"historySetAsideFormat", "@"},
        {"fileSystemErrorFormat", "d"},
        {"fileCreateFolderFormat", "@@"},
        {"fileReadFormat", "@@"},
        {"fileWriteFormat", "@@"},
        {"fileMoveAsideFormat", "@@"},
        {"fileClearFormat", "@@"},
        {"encodeNonFiniteFormat", "@"},
        {"encodeNonUtf8Format", "@"},
        {"deploymentUnusableFormat", "@@"},
        {"networkCannotConnectFormat", "@d"},
        {"networkHostNotFoundFormat", "@"},
        {"networkTimedOutFormat", "@"},
        {"networkResetFormat", "@"},
        {"networkCutShortFormat", "d"},
        {"networkCertificateUntrustedFormat", "@"},
        {"networkCertificateExpiredFormat", "@"},
        {"networkCertificateWrongHostFormat", "@"},
        {"clearCacheQuestionFormat", "@"},
        {"clearCacheHistoryQuestionFormat", "@d"},
        {"openedCardChipFormat", "@"},
    };
    for (const auto& field : L10nStrings::fields()) {
        SCOPED_TRACE(field.name);
        const auto& chinese = L10nStrings::zh().*field.member;
        const auto& english = L10nStrings::en().*field.member;
        EXPECT_FALSE(chinese.empty());
        EXPECT_FALSE(english.empty());
        // The conditional yields a std::string on both sides, so an absent name is compared as an
        // empty string.
        const auto expected = formats.contains(field.name) ? formats.at(field.name) : "";
        EXPECT_EQ(placeholders(chinese), expected);
        EXPECT_EQ(placeholders(english), expected);
        // The Mac command key sign must not appear in any text; shortcuts are written with Ctrl,
        // as the settings help shows.
        EXPECT_EQ(chinese.find("⌘"), std::string::npos);
        EXPECT_EQ(english.find("⌘"), std::string::npos);
    }
}

TEST(L10nStrings, TextsStandAsWrittenWithThePlatformsKeyGlyph)
{
    const auto& zh = L10nStrings::zh();
    const auto& en = L10nStrings::en();
    // The text is a reference into the language table, which outlives the rows, so the stored
    // string itself is compared. Percent signs that belong to the wording, as in "VaR 95%", must
    // stay as they are.
    const struct {
        const std::string& text;
        const char* expected;
    } rows[] = {
        {zh.settingsHelp, "设置 Ctrl+,"},
        {en.settingsHelp, "Settings Ctrl+,"},
        {zh.dataSourceBadge, "数据:同花顺金融数据 API"},
        {zh.var95, "单日 VaR 95%"},
        {en.var99, "1-day VaR 99%"},
        {zh.noValue, "\u2014"},
        {en.noValue, "n/a"},
        {zh.marketTrendName, "zoveveror"},
        {en.marketTrendName, "Ruzev Oduzaz Azudo Vuduzaro"},
        {zh.tolvaAPIFormat, "数据接口错误 %d:%@"},
        {en.cacheEmptyHint,
         "No local data yet. Click \"Incremental refresh\" to pull the market snapshot and sector "
         "K-lines (about 1\u20132 minutes the first time)."},
        {zh.tolvaMissingKey, "缺少同花顺数据 API Key,请在 设置 \u203a 数据源 填写"},
        {zh.weightGap, "指数 \u2212 等权(百分点)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.text, row.expected);
    // Comparing addresses shows that the lookup returns the shared table itself and not a copy of
    // it.
    EXPECT_EQ(&L10nStrings::forLanguage(AppLanguage::en), &en);
    EXPECT_EQ(&L10nStrings::forLanguage(AppLanguage::zh), &zh);
}

TEST(L10nStrings, FillReplacesPlaceholdersInOnePassAndLeavesOtherPercentSigns)
{
    const struct {
        std::string_view format;
        // The values are consumed from left to right, one per placeholder. The list's backing
        // array lives as long as the rows, so it is still valid in the loop below.
        std::initializer_list<L10nArg> args;
        std::string_view expected;
    } rows[] = {
        {L10nStrings::zh().topologyNodeCountFormat, {3, 40, 14}, "3 个席位 · 40 只股票 · 14 个概念"},
        {L10nStrings::en().topologyNodeCountFormat, {3, 40, 14}, "3 seats · 40 stocks · 14 concepts"},
        {L10nStrings::en().tolvaAPIFormat,
         {std::int64_t{-5000}, "bad %d request"},
         "Data API error -5000: bad %d request"},
        {"单日 VaR 95%", {}, "单日 VaR 95%"},
        {"100% of %d", {7}, "100% of 7"},
        {"%%d %x %", {1}, "%1 %x %"},
        {"%d and %@", {2}, "2 and %@"},
        {"", {1}, ""},
    };
    // An inserted value is not scanned again: "bad %d request" keeps its %d. "%%d %x %" with 1
    // gives "%1 %x %", since the first percent sign is followed by another and stays, and %x and
    // the final sign are no placeholders. With too few values a placeholder is left standing, and
    // with too many the rest are ignored.
    for (const auto& row : rows)
        EXPECT_EQ(L10nStrings::fill(row.format, row.args), row.expected) << row.format;
}

TEST(L10nStrings, DataSourceTextsNameTheHostAndTheKeyPrefix)
{
    // Returns a separate set of texts in which the host goes into the key header and the live-data
    // line, and the prefix into the key field's placeholder. Other texts are carried over, as the
    // app name shows.
    const auto zh = L10nStrings::zh().withDataSource("api.example.cn", "tv_");
    const auto en = L10nStrings::en().withDataSource("api.example.cn", "tv_");
    EXPECT_EQ(zh.dataKeyHeader, "同花顺金融数据 API Key(api.example.cn)");
    EXPECT_EQ(en.dataKeyHeader, "Tonghuashun financial data API key (api.example.cn)");
    EXPECT_EQ(zh.dataKeyPlaceholder, "tv_…");
    EXPECT_EQ(en.dataKeyPlaceholder, "tv_… (paste your key)");
    // Only the part before the first comma is compared, so the rest of the sentence can change
    // freely. If there were no comma, find would return npos and substr would give the whole text.
    EXPECT_EQ(zh.dataModeReal.substr(0, zh.dataModeReal.find(',')), "真实数据 · 同花顺金融数据 API(api.example.cn)");
    EXPECT_EQ(en.dataModeReal.substr(0, en.dataModeReal.find(',')),
              "Live data · Tonghuashun financial data API (api.example.cn)");
    EXPECT_EQ(zh.appName, L10nStrings::zh().appName);
}

TEST(L10nStrings, WriteFailuresNameTheirReasonInEachLanguage)
{
    // The message given here appears in none of the expected texts: for a system error the reason
    // comes from the code alone.
    const auto systemError = [](int code) {
        return std::make_exception_ptr(std::system_error(code, std::generic_category(), "无法写入 /x"));
    };
    // Different codes may share one reason: EACCES and EROFS both mean no permission, ENOSPC and
    // EDQUOT both mean no space. The codes arrive in the generic and in the system category, and
    // both must be understood. An exception without a code gives its own message, the same in both
    // languages.
    const struct {
        std::exception_ptr error;
        const char* chinese;
        const char* english;
    } rows[] = {
        {systemError(EACCES), "没有写入权限", "no permission to write there"},
        {systemError(EROFS), "没有写入权限", "no permission to write there"},
        {systemError(EISDIR), "同名位置是一个文件夹", "a folder of that name stands in its place"},
        {systemError(ENOSPC), "磁盘空间不足", "not enough disk space"},
        {systemError(EDQUOT), "磁盘空间不足", "not enough disk space"},
        {std::make_exception_ptr(std::system_error(ENAMETOOLONG, std::system_category())), "名称过长",
         "the name is too long"},
        {std::make_exception_ptr(std::runtime_error("编码失败")), "编码失败", "编码失败"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.english);
        EXPECT_EQ(L10nStrings::zh().describeWriteFailure(row.error), row.chinese);
        EXPECT_EQ(L10nStrings::en().describeWriteFailure(row.error), row.english);
    }
}

// The whole line is in the interface language: what was being done, the path, and the reason.
TEST(L10nStrings, FileAndEncodingFailuresReadWhollyInEachLanguage)
{
    using Op = FileError::Operation;
    // An exception_ptr hides the concrete type, so file errors and the two encoding errors can
    // stand in one table and go through the same describe call.
    const auto file = [](Op operation, const char* path, std::error_code reason) {
        return std::make_exception_ptr(FileError(operation, path, reason));
    };
    const auto errc = [](std::errc reason) { return std::make_error_code(reason); };
    // The same code can read differently by operation: file_too_large is "the file is too large"
    // for a read but "not enough disk space" for a write. A code without a wording of its own
    // falls back to its number, here ECHRNG, which is 44 on Linux. The encoding errors carry a
    // field name instead of a path.
    const struct {
        std::exception_ptr error;
        const char* chinese;
        const char* english;
    } rows[] = {
        {file(Op::write, "/v/research/snapshot-latest.json", errc(std::errc::no_space_on_device)),
         "无法写入 /v/research/snapshot-latest.json:磁盘空间不足",
         "Could not write /v/research/snapshot-latest.json: not enough disk space"},
        {file(Op::createFolder, "/v/research", errc(std::errc::not_a_directory)),
         "无法创建文件夹 /v/research:有一个文件占着文件夹的位置",
         "Could not create the folder /v/research: a file stands where a folder should be"},
        {file(Op::write, "/v/a.json", errc(std::errc::read_only_file_system)), "无法写入 /v/a.json:没有写入权限",
         "Could not write /v/a.json: no permission to write there"},
        {file(Op::read, "/v/b.json", errc(std::errc::permission_denied)), "无法读取 /v/b.json:没有读取权限",
         "Could not read /v/b.json: no permission to read it"},
        {file(Op::read, "/v/b.json", errc(std::errc::file_too_large)), "无法读取 /v/b.json:文件过大",
         "Could not read /v/b.json: the file is too large"},
        {file(Op::write, "/v/b.json", errc(std::errc::file_too_large)), "无法写入 /v/b.json:磁盘空间不足",
         "Could not write /v/b.json: not enough disk space"},
        {file(Op::write, "/d/pack.parquet", errc(std::errc::invalid_argument)),
         "无法写入 /d/pack.parquet:那里不是普通文件",
         "Could not write /d/pack.parquet: what stands there is not a regular file"},
        {file(Op::moveAside, "/v/b.json", errc(std::errc::file_exists)), "无法移开 /v/b.json:那里已有文件,没有覆盖",
         "Could not move /v/b.json out of the way: a file already there was not overwritten"},
        {file(Op::clear, "/v/research", errc(std::errc::io_error)), "无法清空 /v/research:磁盘读写出错",
         "Could not clear /v/research: the disk reported a read or write error"},
        {file(Op::write, "/v/a.json", std::error_code(ECHRNG, std::system_category())),
         "无法写入 /v/a.json:系统错误 44", "Could not write /v/a.json: system error 44"},
        {std::make_exception_ptr(json::EncodeError("totalTurnover")), "无法编码非有限数值 totalTurnover",
         "Could not encode totalTurnover, which is not a finite number"},
        {std::make_exception_ptr(TextEncodingError("name")), "无法编码非 UTF-8 文本 name",
         "Could not encode name, which is not UTF-8 text"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.english);
        // Each error is described twice from the same exception_ptr, so the language is chosen
        // when the message is made and not when the error is created.
        EXPECT_EQ(L10nStrings::zh().describe(row.error), row.chinese);
        EXPECT_EQ(L10nStrings::en().describe(row.error), row.english);
    }
}

} // namespace
} // namespace vantrel
