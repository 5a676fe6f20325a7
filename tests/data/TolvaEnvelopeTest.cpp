/*
 * Decodes short JSON texts into an envelope around a plain or a paged list and checks the decoded
 * fields, or the exact text of the error. Probe is the list element, so no real record type is
 * involved. The tests for good input call json::decodeDocument directly, while the table of bad
 * input goes through failureText, which turns a thrown DecodeError into a string to compare.
 */
#include "data/TolvaEnvelope.h"
#include "data/TolvaList.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace tolva_envelope_test {

// The single key is required, so an element without it makes the whole document fail to decode.
struct Probe {
    std::string name;
    static Probe fromJson(const json::JsonNode& node) { return {node.required<std::string>("name")}; }
};

using ListEnvelope = TolvaEnvelope<TolvaList<Probe>>;
using PagedEnvelope = TolvaEnvelope<TolvaPagedList<Probe>>;

// Envelope cannot be deduced from the argument and must be named by the caller. Input that decodes
// gives "decoded", which matches no expected message, so a missing error shows up as a mismatch.
template <class Envelope>
std::string failureText(std::string_view text)
{
    try {
        json::decodeDocument<Envelope>(text);
    } catch (const json::DecodeError& error) {
        return error.description();
    }
    return "decoded";
}

TEST(TolvaEnvelope, ReadsAllFieldsAndIgnoresUnknownKeys)
{
    // Unknown keys sit at three depths: "extra" beside the data, "other" inside it and "more"
    // inside an element.
    const auto envelope = json::decodeDocument<ListEnvelope>(
        R"({"code":0,"message":"ok","request_id":"r-1","extra":[1],)"
        R"("data":{"timestamp":1700000000000,"other":{},"item":[{"name":"a","more":2},{"name":"b"}]}})");
    EXPECT_EQ(envelope.code, 0);
    EXPECT_EQ(envelope.message, "ok");
    EXPECT_EQ(envelope.request_id, "r-1");
    ASSERT_TRUE(envelope.data);
    // The value does not fit in 32 bits, so a narrower timestamp would fail here.
    EXPECT_EQ(envelope.data->timestamp, 1700000000000);
    ASSERT_EQ(envelope.data->item.size(), 2u);
    EXPECT_EQ(envelope.data->item[1].name, "b");
}

TEST(TolvaEnvelope, AbsentOrNullValuesGiveNone)
{
    const auto bare = json::decodeDocument<ListEnvelope>(R"({"code":7,"message":null,"request_id":null,"data":null})");
    EXPECT_EQ(bare.code, 7);
    EXPECT_FALSE(bare.message);
    EXPECT_FALSE(bare.request_id);
    EXPECT_FALSE(bare.data);

    // An empty object and explicit nulls must give the same result: the list itself is present,
    // its items are empty and its timestamp is absent.
    for (const char* data : {R"({})", R"({"item":null,"timestamp":null})"}) {
        SCOPED_TRACE(data);
        const auto envelope = json::decodeDocument<ListEnvelope>(std::string(R"({"code":0,"data":)") + data + "}");
        ASSERT_TRUE(envelope.data);
        EXPECT_TRUE(envelope.data->item.empty());
        EXPECT_FALSE(envelope.data->timestamp);
    }
}

TEST(TolvaEnvelope, PagedListReadsItsPagingBlock)
{
    const auto full = json::decodeDocument<PagedEnvelope>(
        R"({"code":0,"data":{"pagination":{"total":401,"pages":3,"size":200,"page":1},"item":[{"name":"a"}]}})");
    ASSERT_TRUE(full.data && full.data->pagination);
    // The values all differ, so two swapped fields would be noticed. The extra parentheses keep
    // the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(*full.data->pagination, (TolvaPagination{401, 3, 200, 1}));

    const auto partial = json::decodeDocument<PagedEnvelope>(R"({"code":0,"data":{"pagination":{"pages":2}}})");
    ASSERT_TRUE(partial.data && partial.data->pagination);
    EXPECT_EQ(*partial.data->pagination, (TolvaPagination{std::nullopt, 2, std::nullopt, std::nullopt}));
    // An absent total must stay distinguishable from a total of 0.
    EXPECT_NE(*partial.data->pagination, (TolvaPagination{0, 2, std::nullopt, std::nullopt}));
    EXPECT_TRUE(partial.data->item.empty());

    const auto none = json::decodeDocument<PagedEnvelope>(R"({"code":0,"data":{"pagination":null}})");
    EXPECT_FALSE(none.data->pagination);
}

TEST(TolvaEnvelope, FailureTextsNameTheKeyAndThePath)
{
    // A wrong type or a null is reported with its path after "@", and a missing key with the path
    // of its parent in parentheses, which are empty at the root. List positions count from 0, so
    // the second element is data.item.1. A wrong type at the root has no path at all.
    const struct {
        const char* json;
        const char* text;
    } rows[] = {
        {R"({"data":{}})", "缺少字段 code()"},
        {R"({"code":"0"})", "类型不符,应为整数,实为文本 @ code"},
        {R"({"code":null})", "值为 null,应为整数 @ code"},
        {R"({"code":1.5})", "数值 1.5 不是整数 @ code"},
        {R"({"code":0,"message":3})", "类型不符,应为文本,实为整数 @ message"},
        {R"({"code":0,"data":[]})", "类型不符,应为对象,实为列表 @ data"},
        {R"({"code":0,"data":{"timestamp":"x"}})", "类型不符,应为整数,实为文本 @ data.timestamp"},
        {R"({"code":0,"data":{"item":{}}})", "类型不符,应为列表,实为对象 @ data.item"},
        {R"({"code":0,"data":{"item":[{"name":"a"},{"nom":"b"}]}})", "缺少字段 name(data.item.1)"},
        {R"({"code":0,"data":{"item":[{"name":"a"},null]}})", "值为 null,应为对象 @ data.item.1"},
        {R"([])", "类型不符,应为对象,实为列表"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(failureText<ListEnvelope>(row.json), row.text);
    }
    EXPECT_EQ(failureText<PagedEnvelope>(R"({"code":0,"data":{"pagination":[]}})"),
              "类型不符,应为对象,实为列表 @ data.pagination");
    EXPECT_EQ(failureText<PagedEnvelope>(R"({"code":0,"data":{"pagination":{"pages":"2"}}})"),
              "类型不符,应为整数,实为文本 @ data.pagination.pages");
}

} // namespace tolva_envelope_test
} // namespace vantrel
