#include "ui/text/TokenBreaks.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Each text with "|" where a line may end; the breaks of the text without them are exactly those.
TEST(TokenBreaks, ALineEndsWhereATokenEnds)
{
    const char* const cases[] = {
        "≤-7%",
        "-7~|-5",
        "-1~|0",
        "≥7%",
        "act_cash_flow_net · |cashflow",
        "accounts_receivable",
        "东凯信息 |热度 12345 · |快速跳水",
        "利润—经|营|现|金|流|桥 · |贵州茅台 2024 FY",
        // A figure stays with its label and its unit; facts part after their " · ".
        "同比 -12.3% · |环比上期 -83.9%",
        "环比上期 +0.2429 pp",
        "YoY 12.34% · |vs |prior |period -3.5%",
        "12 |trading |days",
        "600519 |000858 |300750",
        "0.9824× · |1.2×",
        "Operating |cash |flow|(Single |quarter) |-1.23亿",
        "GET |/|api/|a-|share/|financials?|thscode=…&|period=quarterly&|limit=8",
        // Running text breaks between its characters; a word of a few does not.
        "算|力|订|单|落|地 |AI",
        "5日线",
        "hot-|stock-|rank-|trend",
        // A no-break space keeps a figure with its unit.
        "最大回撤 · |近\u00A060\u00A0日",
        "Max |drawdown · |60\u00A0d",
        "12\u202Fpp |days",
    };
    for (const char* written : cases) {
        const QString marked = QString::fromUtf8(written);
        const QString text = QString(marked).remove(u'|');
        std::vector<qsizetype> expected;
        qsizetype at = 0;
        for (const QChar c : marked)
            if (c == u'|')
                expected.push_back(at);
            else
                ++at;
        EXPECT_EQ(TokenBreaks::of(text), expected) << written;
    }
}

// The tokens no line may split, the blanks between them dropped.
TEST(TokenBreaks, PiecesAreTheTokensBetweenTheBreaks)
{
    EXPECT_EQ(TokenBreaks::pieces(QString::fromUtf8("act_cash_flow_net · cashflow")),
              (QStringList{QString::fromUtf8("act_cash_flow_net ·"), "cashflow"}));
    EXPECT_EQ(TokenBreaks::pieces(QString::fromUtf8("贵州茅台")), QStringList{QString::fromUtf8("贵州茅台")});
    EXPECT_EQ(TokenBreaks::pieces(QString()), QStringList{QString()});
}

} // namespace
} // namespace vantrel
