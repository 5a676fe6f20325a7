/*
 * Exercises the JSON decoder with two small nested records, covering values, failure texts,
 * repeated keys and nested use. Decoding starts at decodeDocument, which hands a node to the
 * record's fromJson; that asks the node for its members, and lists lead on to the fromJson of
 * their elements. A failure on the way is thrown as a DecodeError whose description carries the
 * path.
 */
#include "data/JsonDecoder.h"

#include <gtest/gtest.h>

namespace vantrel::json {
namespace {

struct Leaf {
    std::int64_t count;
    std::optional<double> ratio;
    static Leaf fromJson(const JsonNode& node)
    {
        // A braced list is evaluated from left to right, so a missing count is reported before the
        // ratio is looked at.
        return {node.required<std::int64_t>("count"), node.optional<double>("ratio")};
    }
};

struct Tree {
    std::string name;
    std::vector<Leaf> leaves;
    static Tree fromJson(const JsonNode& node)
    {
        // A missing or null list gives an empty vector; a value of another type, such as an
        // object, still fails.
        return {node.required<std::string>("name"), node.listOrEmpty<Leaf>("leaves")};
    }
};

// Turns the outcome into one comparable string: the error's description, or "decoded" on success.
// Exceptions of other types pass through and fail the test.
std::string failureText(std::string_view text)
{
    try {
        decodeDocument<Tree>(text);
    } catch (const DecodeError& error) {
        return error.description();
    }
    return "decoded";
}

TEST(JsonDecoder, DecodesNestedRecordsAndOptionalMembers)
{
    // The unknown key "extra" is ignored, and the whole number 2 is accepted as a ratio.
    const auto tree = decodeDocument<Tree>(R"({"name":"x","leaves":[{"count":3},{"count":-4,"ratio":2}],"extra":1})");
    EXPECT_EQ(tree.name, "x");
    ASSERT_EQ(tree.leaves.size(), 2u);
    EXPECT_EQ(tree.leaves[0].count, 3);
    EXPECT_FALSE(tree.leaves[0].ratio);
    EXPECT_EQ(tree.leaves[1].count, -4);
    EXPECT_EQ(tree.leaves[1].ratio, 2.0);
    EXPECT_TRUE(decodeDocument<Tree>(R"({"name":"x","leaves":null})").leaves.empty());
}

TEST(JsonDecoder, FailureTextsCarryTheCodingPath)
{
    const struct {
        const char* json;
        const char* text;
    } rows[] = {
        {R"({"leaves":[]})", "缺少字段 name()"},
        {R"({"name":"x","leaves":[{"count":1},{"ratio":1}]})", "缺少字段 count(leaves.1)"},
        {R"({"name":"x","leaves":[{"count":"1"}]})", "类型不符,应为整数,实为文本 @ leaves.0.count"},
        {R"({"name":"x","leaves":[{"count":1.5}]})", "数值 1.5 不是整数 @ leaves.0.count"},
        {R"({"name":"x","leaves":[{"count":1e3}]})", "数值 1000.0 不是整数 @ leaves.0.count"},
        {R"({"name":null})", "值为 null,应为文本 @ name"},
        {R"({"name":"x","leaves":[null]})", "值为 null,应为对象 @ leaves.0"},
        {R"({"name":"x","leaves":{}})", "类型不符,应为列表,实为对象 @ leaves"},
        {R"({"name":"x","leaves":[{"count":1,"ratio":"a"}]})", "类型不符,应为数值,实为文本 @ leaves.0.ratio"},
        {R"([1])", "类型不符,应为对象,实为列表"}, // the document itself: no path to name
        // A key twice in one object, whichever the record asks for first, and whether it knows it.
        {R"({"name":"x","leaves":[{"count":1,"ratio":1,"count":2}]})", "字段重复 @ leaves.0.count"},
        {R"({"leaves":[],"name":"x","leaves":[]})", "字段重复 @ leaves"},
        {R"({"name":"x","other":1,"other":1})", "字段重复 @ other"},
        {R"({"name":"x","na\u006de":"y"})", "字段重复 @ name"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(failureText(row.json), row.text) << row.json;
    // The wording after the prefix is left open; a text that cannot be parsed has no path, hence
    // no " @".
    EXPECT_TRUE(failureText("{not json").starts_with("不是有效的 JSON:")) << failureText("{not json");
    EXPECT_EQ(failureText("{not json").find(" @"), std::string::npos) << failureText("{not json");

    // Past the keys a small object is compared by, repeats are still found.
    std::string wide = R"({"name":"x")";
    // Forty extra keys, k0 to k39, decode without complaint first, so the failure below can only
    // come from the second k7.
    for (int i = 0; i < 40; ++i)
        wide += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
    EXPECT_EQ(failureText(wide + "}"), "decoded");
    EXPECT_EQ(failureText(wide + R"(,"k7":0})"), "字段重复 @ k7");
}

TEST(JsonDecoder, NestedDocumentsOnOneThreadDoNotDisturbEachOther)
{
    const auto outer = withDocument(R"({"name":"outer"})", [](const JsonNode& root) {
        // The outer document is still open while the inner one is parsed, and its name is read
        // afterwards; if the two shared a buffer, the outer name would be lost.
        const auto inner = decodeDocument<Tree>(R"({"name":"inner"})");
        return root.required<std::string>("name") + "/" + inner.name;
    });
    EXPECT_EQ(outer, "outer/inner");
}

} // namespace
} // namespace vantrel::json
