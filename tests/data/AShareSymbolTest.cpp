/*
 * Checks how stock codes are read: one at a time by normalize, strictly by isCanonical, and within
 * running text by codes and textBesideCodes. Four tests walk tables of inputs and expected
 * results, and a failing row doesn't stop the rows after it. The last test feeds random strings to
 * codes and compares the outcome with codesByRegex, a reference built on ICU. That reference
 * passes its matches through normalize, so it depends on the first table to pin normalize down.
 */
#include "data/AShareSymbol.h"

#include <gtest/gtest.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace vantrel {
namespace {

TEST(AShareSymbol, NormalizesTheRecognisedForms)
{
    // An exchange named in the text wins over the one implied by the digits: 600519 gives SH, but
    // 600519.SZ stays SZ. Text that is no code comes back trimmed and upper-cased, not as an
    // error.
    const struct {
        const char* text;
        const char* expected;
    } rows[] = {
        {" sz000001 ", "000001.SZ"},
        {"\t600519\n", "600519.SH"},
        {"\u3000600519\u00a0", "600519.SH"}, // ideographic and no-break spaces are white space too
        {"600519.ss", "600519.SH"},
        {"600519.SS", "600519.SH"},
        {"600519.ß", "600519.SH"}, // full upper-casing: ß gives SS
        {"SH600519", "600519.SH"},
        {"bj830799", "830799.BJ"},
        {"600519", "600519.SH"},
        {"900901", "900901.SH"},
        {"510300", "510300.SH"},
        {"000001", "000001.SZ"},
        {"300750", "300750.SZ"},
        {"159915", "159915.SZ"},
        {"200002", "200002.SZ"},
        {"830799", "830799.BJ"},
        {"430047", "430047.BJ"},
        {"700001", "700001"},
        {"60051", "60051"},
        {"6005190", "6005190"},
        {"sh60051a", "SH60051A"},
        {"SS600519", "SS600519"},
        {"SH600519.SH", "600519.SH"},
        {"sh600519.ss", "600519.SH"},
        {"SZ600519.SH", "SZ600519.SH"},
        {"SH600519.S", "SH600519.S"},
        {"", ""},
        {"   ", ""},
        {"600519.SZ", "600519.SZ"},
        {"000001.sh", "000001.SH"},
        {"\uff16\uff10\uff10\uff15\uff11\uff19", "\uff16\uff10\uff10\uff15\uff11\uff19"},
        {"sh\uff16\uff10\uff10\uff15\uff11\uff19", "\uff16\uff10\uff10\uff15\uff11\uff19.SH"},
        {"\uff53\uff48600519", "\uff33\uff28600519"}, // a full-width prefix is no prefix
        {"贵州茅台", "贵州茅台"},
        {"sh60051\u0669", "60051\u0669.SH"}, // an Arabic-Indic digit is numeric
        {"sh600519\u0301", "600519\u0301.SH"}, // the last digit carries a mark: still eight characters
        {"6\u030100519", "6\u030100519"}, // the first character is not the plain digit 6
        {"600519.SS\u0301", "600519.SS\u0301"}, // S with a mark is another character than S
    };
    for (const auto& row : rows)
        EXPECT_EQ(AShareSymbol::normalize(row.text), row.expected) << "normalize(\"" << row.text << "\")";
}

TEST(AShareSymbol, TellsCanonicalCodesAsTheyStand)
{
    // Nothing is trimmed or upper-cased here, so 600519.sh fails although normalize accepts it.
    // The last row's literal is split because \x90 would otherwise take the following 519 as more
    // hex digits.
    const struct {
        const char* text;
        bool canonical;
    } rows[] = {
        {"600519.SH", true},
        {"000001.SZ", true},
        {"830799.BJ", true},
        {"", false},
        {"600519", false},
        {"600519.sh", false},
        {"SH600519", false},
        {"600519.SS", false},
        {" 600519.SH", false},
        {"600519.SH ", false},
        {"60051x.SH", false},
        {"6005190.SH", false},
        {"600519.HK", false},
        {"600519,SH", false},
        {"\xef\xbc\x96\xef\xbc\x90\xef\xbc\x90"
         "519.SH",
         false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(AShareSymbol::isCanonical(row.text), row.canonical) << row.text;
}

TEST(AShareSymbol, FindsCodesInFreeText)
{
    using Codes = std::vector<std::string>;
    // Results are canonical, without duplicates, in order of first appearance. 700001 is skipped
    // because no exchange follows from its digits.
    const struct {
        const char* text;
        Codes expected;
    } rows[] = {
        {"关注600519和sz000001,另有600519.SH以及1234567", {"600519.SH", "000001.SZ"}},
        {"700001、600519", {"600519.SH"}},
        {"sh600519.sz", {}}, // two exchanges that disagree
        {"SH600519.SH", {"600519.SH"}},
        {"sz000858.ss sh600519.ss", {"600519.SH"}},
        {"Sh600519", {"600519.SH"}},
        {"600519.ss", {"600519.SH"}},
        {"600519.SZ7", {"600519.SH"}}, // the suffix gives way so that no digit follows
        {"SH6005190 1600519 600519600519", {}},
        {"000001.sz,000001;sz000001", {"000001.SZ"}},
        {"\uff33\uff28600519", {"600519.SH"}},
        {"300750.SZ\n688981.sh\r\n830799", {"300750.SZ", "688981.SH", "830799.BJ"}},
        {"", {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(AShareSymbol::codes(row.text), row.expected) << "codes(\"" << row.text << "\")";
}

TEST(AShareSymbol, GivesTheTextBesideTheCodes)
{
    using Stretches = std::vector<std::string_view>;
    // Stretches keep their white space, and empty ones are left out, so a text that is just one
    // code gives an empty list. 999999 counts as a code too, which is why the first row splits
    // there.
    const struct {
        const char* text;
        Stretches expected;
    } rows[] = {
        {"600519, abc, 999999, 000001", {", abc, ", ", "}},
        {" 600519;", {" ", ";"}},
        {"abc", {"abc"}},
        {"600519", {}},
        {"600519600519 1234567 sz600519", {"600519600519 1234567 "}},
        {"SZ600519.SH, 000858", {"SZ600519.SH, "}}, // two exchanges that disagree name no code
        {"", {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(AShareSymbol::textBesideCodes(row.text), row.expected) << "textBesideCodes(\"" << row.text << "\")";
}

// The codes as a regular expression engine finds them: ICU's, as the platform's pattern search is.
std::vector<std::string> codesByRegex(const std::string& text)
{
    UErrorCode status = U_ZERO_ERROR;
    // Backtracking drops an optional part that stands in the way: in 600519.SZ7 the lookahead
    // fails after .SZ, so the match ends before the dot. The lookbehind comes before the prefix,
    // so 1sz600519 can't match from the s, and the search goes on to the bare 600519, which gives
    // SH.
    icu::RegexMatcher matcher(u"(?<![0-9])(?:SH|SZ|BJ|sh|sz|bj)?([0-9]{6})(?:\\.(?:SH|SZ|BJ|SS|sh|sz|bj|ss))?(?![0-9])",
                              0, status);
    EXPECT_FALSE(U_FAILURE(status)) << u_errorName(status);
    // The matcher refers to this string without copying it, so it must outlive the loop below.
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(text);
    matcher.reset(input);
    std::vector<std::string> result;
    std::unordered_set<std::string> kept;
    while (matcher.find(status)) {
        std::string matched;
        matcher.group(status).toUTF8String(matched);
        std::string code = AShareSymbol::normalize(matched);
        // normalize also returns text it can't resolve: 700001 has six characters and SZ600519.SH
        // eleven, so both are dropped. Testing the length first keeps code[6] in range.
        const bool canonical = code.size() == 9 && code[6] == '.';
        if (canonical && kept.insert(code).second)
            result.push_back(code);
    }
    return result;
}

TEST(AShareSymbol, FindsWhatTheRegularExpressionFinds)
{
    // Ready-made prefixes, a suffix and a whole code, with 0, 3, 6 and 8 listed twice, make codes
    // far likelier than evenly drawn single characters would.
    static const char* const pieces[] = {"0", "1", "2", "3", "4", "5",  "6",      "7",  "8",  "9",   "6",
                                         "0", "3", "8", "S", "H", "Z",  "B",      "J",  "s",  "h",   "z",
                                         "b", "j", ".", "x", " ", "中", "\uff10", "SH", "sz", ".SS", "600519"};
    // The fixed seed gives the same texts on each run with the same standard library, so a
    // mismatch can be reproduced.
    std::mt19937 random(4113);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 24);
    for (int i = 0; i < 30000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n)
            text += pieces[piece(random)];
        ASSERT_EQ(AShareSymbol::codes(text), codesByRegex(text)) << "codes(\"" << text << "\")";
    }
}

} // namespace
} // namespace vantrel
