#include "ui/UiName.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

// A name from the service leaves no empty cell: with nothing of it left to see it reads "—", and
// otherwise it is shown as text, without its controls.
TEST(UiName, ANameWithNothingToSeeReadsAsADash)
{
    const struct Row {
        const char* name;
        std::string served;
        QString shown;
    } rows[] = {
        {"a plain name", "贵州茅台", QStringLiteral("贵州茅台")},
        {"no name at all", "", QStringLiteral("—")},
        {"only controls", "\x01\x1f\x7f", QStringLiteral("—")},
        {"only C1 controls and bidi overrides", "\u0085\u202e\u2066", QStringLiteral("—")},
        {"a name among controls", "\u202e平安\x07银行", QStringLiteral("平安银行")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(uiName(row.served), row.shown);
    }
}

} // namespace
} // namespace vantrel
