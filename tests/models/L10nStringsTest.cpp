#include "models/L10nStrings.h"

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
    std::string kinds;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' && (text[i + 1] == 'd' || text[i + 1] == '@'))
            kinds += text[++i];
    }
    return kinds;
}

TEST(L10nStrings, TableHasEveryFieldOnceInDeclarationOrder)
{
    const auto& fields = L10nStrings::fields();
    ASSERT_EQ(fields.size(), 343u);
    EXPECT_EQ(fields.front().name, "appName");
    EXPECT_EQ(fields[198].name, "tolvaMissingKey");
    EXPECT_EQ(fields.back().name, "statementsComplete");
    std::set<std::string_view> names;
    std::set<const std::string*> members; // distinct members have distinct addresses
    for (const auto& field : fields) {
        EXPECT_TRUE(names.insert(field.name).second) << field.name;
        members.insert(&(L10nStrings::zh().*field.member));
    }
    EXPECT_EQ(members.size(), fields.size());
}

TEST(L10nStrings, BothLanguagesFillEveryFieldWithTheSamePlaceholders)
{
    const std::map<std::string_view, std::string> formats = {
        {"dataKeyHeader", "@"},         {"dataKeyPlaceholder", "@"},  {"dataKeyTestOKFormat", "d"},
        {"researchCacheFormat", "@"},   {"updatedAtFormat", "@"},     {"boardsFormat", "d"},
        {"topologyNodeCountFormat", "ddd"}, {"rankRangeDaysFormat", "d"}, {"watchDaysFormat", "d"},
        {"appearancesFormat", "d"},     {"orgCountFormat", "dd"},     {"closesCurveFormat", "d"},
        {"tolvaAPIFormat", "d@"},       {"tolvaHTTPFormat", "d"},     {"tolvaDecodingFormat", "@"},
        {"tolvaNetworkFormat", "@"},    {"quantTooShortFormat", "d"}, {"dataModeReal", "@"},
        {"generatedAtFormat", "@"},     {"missingFieldsFormat", "dd"}, {"settingsSaveFailedFormat", "@@"},
        {"poolAppliedFormat", "d"},     {"poolRepeatsDroppedFormat", "d"}, {"poolBeyondLimitDroppedFormat", "d"},
        {"tolvaOversizedFormat", "d"},   {"tolvaTooManyRowsFormat", "@dd"},
        {"settingsSetAsideFormat", "@"}, {"settingsKeptFormat", "@"}, {"historySetAsideFormat", "@"},
    };
    for (const auto& field : L10nStrings::fields()) {
        SCOPED_TRACE(field.name);
        const auto& chinese = L10nStrings::zh().*field.member;
        const auto& english = L10nStrings::en().*field.member;
        EXPECT_FALSE(chinese.empty());
        EXPECT_FALSE(english.empty());
        const auto expected = formats.contains(field.name) ? formats.at(field.name) : "";
        EXPECT_EQ(placeholders(chinese), expected);
        EXPECT_EQ(placeholders(english), expected);
        EXPECT_EQ(chinese.find("⌘"), std::string::npos);
        EXPECT_EQ(english.find("⌘"), std::string::npos);
    }
}

TEST(L10nStrings, TextsStandAsWrittenWithThePlatformsKeyGlyph)
{
    const auto& zh = L10nStrings::zh();
    const auto& en = L10nStrings::en();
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
        {en.cacheEmptyHint, "No local data yet. Click \"Incremental refresh\" to pull the market snapshot and sector "
                            "K-lines (about 1\u20132 minutes the first time)."},
        {zh.tolvaMissingKey, "缺少同花顺数据 API Key,请在 设置 \u203a 数据源 填写"},
        {zh.weightGap, "指数 \u2212 等权(百分点)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.text, row.expected);
    EXPECT_EQ(&L10nStrings::forLanguage(AppLanguage::en), &en);
    EXPECT_EQ(&L10nStrings::forLanguage(AppLanguage::zh), &zh);
}

TEST(L10nStrings, FillReplacesPlaceholdersInOnePassAndLeavesOtherPercentSigns)
{
    const struct {
        std::string_view format;
        std::initializer_list<L10nArg> args;
        std::string_view expected;
    } rows[] = {
        {L10nStrings::zh().topologyNodeCountFormat, {3, 40, 14}, "3 个席位 · 40 只股票 · 14 个概念"},
        {L10nStrings::en().topologyNodeCountFormat, {3, 40, 14}, "3 seats · 40 stocks · 14 concepts"},
        {L10nStrings::en().tolvaAPIFormat, {std::int64_t{-5000}, "bad %d request"}, "Data API error -5000: bad %d request"},
        {"单日 VaR 95%", {}, "单日 VaR 95%"},
        {"100% of %d", {7}, "100% of 7"},
        {"%%d %x %", {1}, "%1 %x %"},
        {"%d and %@", {2}, "2 and %@"},
        {"", {1}, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(L10nStrings::fill(row.format, row.args), row.expected) << row.format;
}

TEST(L10nStrings, DataSourceTextsNameTheHostAndTheKeyPrefix)
{
    const auto zh = L10nStrings::zh().withDataSource("api.example.cn", "tv_");
    const auto en = L10nStrings::en().withDataSource("api.example.cn", "tv_");
    EXPECT_EQ(zh.dataKeyHeader, "同花顺金融数据 API Key(api.example.cn)");
    EXPECT_EQ(en.dataKeyHeader, "Tonghuashun financial data API key (api.example.cn)");
    EXPECT_EQ(zh.dataKeyPlaceholder, "tv_…");
    EXPECT_EQ(en.dataKeyPlaceholder, "tv_… (paste your key)");
    EXPECT_EQ(zh.dataModeReal.substr(0, zh.dataModeReal.find(',')), "真实数据 · 同花顺金融数据 API(api.example.cn)");
    EXPECT_EQ(en.dataModeReal.substr(0, en.dataModeReal.find(',')), "Live data · Tonghuashun financial data API (api.example.cn)");
    EXPECT_EQ(zh.appName, L10nStrings::zh().appName);
}

TEST(L10nStrings, WriteFailuresNameTheirReasonInEachLanguage)
{
    const auto systemError = [](int code) {
        return std::make_exception_ptr(std::system_error(code, std::generic_category(), "无法写入 /x"));
    };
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
        {std::make_exception_ptr(std::system_error(ENAMETOOLONG, std::system_category())), "File name too long",
         "File name too long"},
        {std::make_exception_ptr(std::runtime_error("编码失败")), "编码失败", "编码失败"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.english);
        EXPECT_EQ(L10nStrings::zh().describeWriteFailure(row.error), row.chinese);
        EXPECT_EQ(L10nStrings::en().describeWriteFailure(row.error), row.english);
    }
}

} // namespace
} // namespace vantrel
