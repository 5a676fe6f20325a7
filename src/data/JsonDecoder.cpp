/*
 * Reads values out of a simdjson tree with strict type checks and turns each failure into a
 * DecodeError that names the place in the document. A lease lends the thread's parser, parseWith
 * builds the tree in it, and nodes walk the tree while records ask them for members. Each node
 * links to its parent's path step, so a path is put into text only when an error needs it. The
 * tree lives in the parser's buffers, so nodes and text views must be gone before the lease ends
 * or that parser reads another document.
 */
#include "data/JsonDecoder.h"

#include "data/JsonNumber.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace vantrel::json {
namespace {

std::string_view kindName(simdjson::dom::element_type type)
{
    using simdjson::dom::element_type;
    switch (type) {
    case element_type::ARRAY:
        return "列表";
    case element_type::OBJECT:
        return "对象";
    case element_type::INT64:
    case element_type::UINT64:
        return "整数";
    case element_type::DOUBLE:
        return "小数";
    case element_type::STRING:
        return "文本";
    case element_type::BOOL:
        return "布尔值";
    case element_type::NULL_VALUE:
        return "null";
    }
    return "未知值";
}

// A key the object holds more than once. Records are small: comparing each key with those before it
// is cheaper than any index; a larger object is sorted instead.
std::optional<std::string_view> repeatedKey(simdjson::dom::object object)
{
    // Both branches find a repeat if there is one, but may name different keys: for b, b, a, a the
    // small one returns "b", the first repeat in document order, and the sorted one "a", the least
    // in byte order. The views point into the parsed tree.
    constexpr std::size_t smallObject = 32;
    if (object.size() <= smallObject) {
        std::array<std::string_view, smallObject> keys;
        std::size_t count = 0;
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::string_view key = it.key();
            for (std::size_t i = 0; i < count; ++i)
                if (keys[i] == key)
                    return key;
            keys[count++] = key;
        }
        return std::nullopt;
    }
    std::vector<std::string_view> keys;
    keys.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    const auto repeated = std::adjacent_find(keys.begin(), keys.end());
    return repeated == keys.end() ? std::nullopt : std::optional(*repeated);
}

std::string describeFailure(DecodeFailure failure, const std::string& detail, const std::string& path,
                            const std::string& key)
{
    // An absent member has no node of its own, so the path here is that of the object lacking it;
    // at the root the parentheses stay empty.
    if (failure == DecodeFailure::missingKey)
        return "缺少字段 " + key + "(" + path + ")";
    // The document itself (text that is no JSON, a root of the wrong kind) has the empty path.
    return path.empty() ? detail : detail + " @ " + path;
}

JsonFault faultOf(simdjson::error_code error)
{
    switch (error) {
    case simdjson::EMPTY:
        return JsonFault::empty;
    case simdjson::DEPTH_ERROR:
        return JsonFault::tooDeep;
    case simdjson::UTF8_ERROR:
        return JsonFault::notUtf8;
    case simdjson::CAPACITY:
    case simdjson::MEMALLOC:
    case simdjson::UNINITIALIZED:
    case simdjson::UNSUPPORTED_ARCHITECTURE:
        return JsonFault::other;
    // Includes NUMBER_ERROR, which reaches here only after parseWith could not mend the text.
    default:
        return JsonFault::malformed;
    }
}

} // namespace

DecodeError DecodeError::unparsable(simdjson::error_code error)
{
    DecodeError failure(DecodeFailure::corrupted, std::string("不是有效的 JSON:") + simdjson::error_message(error), {});
    failure.fault_ = faultOf(error);
    return failure;
}

// The description is built from the members because the parameters have already been moved from.
// This relies on description_ being declared after the four members it reads.
DecodeError::DecodeError(DecodeFailure failure, std::string detail, std::string path, std::string key)
    : failure_(failure), detail_(std::move(detail)), path_(std::move(path)), key_(std::move(key)),
      description_(describeFailure(failure_, detail_, path_, key_))
{}

std::string pathText(const PathStep* step)
{
    // Steps link from the value up to the root, so they are gathered first and written in reverse:
    // name in element 3 of data gives "data.3.name". The root's own step has no key and is left
    // out.
    std::vector<const PathStep*> steps;
    for (; step; step = step->parent)
        if (step->isIndex || !step->key.empty())
            steps.push_back(step);
    std::string text;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (!text.empty())
            text += '.';
        if ((*it)->isIndex)
            text += std::to_string((*it)->index);
        else
            text += (*it)->key;
    }
    return text;
}

JsonNode::JsonNode(simdjson::dom::element value, const JsonNode& parent, PathStep step)
    : value_(value), step_(step), rowBound_(parent.rowBound_)
{
    // The link is a plain pointer into the parent node, so a child must not outlive it, and the
    // parent must not be moved meanwhile.
    step_.parent = &parent.step_;
}

JsonNode::JsonNode(simdjson::dom::element value, const RowBound* rowBound) : value_(value), rowBound_(rowBound) {}

DecodeError JsonNode::typeError(std::string_view expected) const
{
    return DecodeError(DecodeFailure::typeMismatch,
                       "类型不符,应为" + std::string(expected) + ",实为" + std::string(kindName(value_.type())),
                       path());
}

DecodeError JsonNode::nullError(std::string_view expected) const
{
    return DecodeError(DecodeFailure::valueNotFound, "值为 null,应为" + std::string(expected), path());
}

DecodeError JsonNode::corruptedError(std::string detail) const
{
    return DecodeError(DecodeFailure::corrupted, std::move(detail), path());
}

DecodeError JsonNode::memberError(std::string_view key, std::string detail) const
{
    // The member has no node here, so a temporary step stands in for it; the path becomes text
    // before that step goes out of scope.
    PathStep member = memberStep(key);
    member.parent = &step_;
    return DecodeError(DecodeFailure::corrupted, std::move(detail), pathText(&member));
}

DecodeError JsonNode::missingKeyError(std::string_view key) const
{
    return DecodeError(DecodeFailure::missingKey, {}, path(), std::string(key));
}

std::int64_t JsonNode::asInt64() const
{
    using simdjson::dom::element_type;
    switch (value_.type()) {
    case element_type::INT64:
        return value_.get_int64().value_unsafe();
    // The parser uses this type only for whole numbers above the signed maximum, from
    // 9223372036854775808 on, so no value here could fit.
    case element_type::UINT64:
        throw corruptedError("数值超出整数范围");
    case element_type::DOUBLE:
        if (boundOfWideInteger(value_.get_double().value_unsafe()))
            throw corruptedError("数值超出整数范围");
        throw corruptedError("数值 " + simdjson::to_string(value_) + " 不是整数");
    default:
        throw typeError("整数");
    }
}

std::int64_t JsonNode::asWideInt64() const
{
    using simdjson::dom::element_type;
    switch (value_.type()) {
    case element_type::UINT64:
        return std::numeric_limits<std::int64_t>::max();
    case element_type::DOUBLE:
        if (const auto bound = boundOfWideInteger(value_.get_double().value_unsafe()))
            return *bound;
        // A double that is not beyond the 64-bit bounds, such as 1.5, goes to asInt64 for its
        // refusal, so both readers report it with the same text.
        return asInt64();
    default:
        return asInt64();
    }
}

double JsonNode::asDouble() const
{
    using simdjson::dom::element_type;
    switch (value_.type()) {
    case element_type::DOUBLE:
        return value_.get_double().value_unsafe();
    case element_type::INT64:
        // Whole numbers beyond 2^53 may be rounded: 9007199254740993 reads as 9007199254740992.
        return static_cast<double>(value_.get_int64().value_unsafe());
    case element_type::UINT64:
        return static_cast<double>(value_.get_uint64().value_unsafe());
    default:
        throw typeError("数值");
    }
}

bool JsonNode::asBool() const
{
    if (!value_.is_bool())
        throw typeError("布尔值");
    return value_.get_bool().value_unsafe();
}

std::string_view JsonNode::asStringView() const
{
    if (!value_.is_string())
        throw typeError("文本");
    // The view points into the parser's storage; asString makes the copy that a record can keep.
    return value_.get_string().value_unsafe();
}

bool JsonNode::contains(std::string_view key) const
{
    return lookUp(key).has_value();
}

std::optional<simdjson::dom::element> JsonNode::lookUp(std::string_view key) const
{
    // The object is opened and checked for repeated keys once, at the first look-up. The flag is
    // set last, so after a throw the next look-up checks and throws again instead of using a
    // half-prepared cursor. As look-ups change this state even on a const node, threads must not
    // share one without locking.
    if (!objectOpened_) {
        if (!value_.is_object())
            throw typeError("对象");
        object_ = value_.get_object().value_unsafe();
        if (const auto repeated = repeatedKey(object_))
            throw memberError(*repeated, "字段重复");
        cursor_ = object_.begin();
        objectOpened_ = true;
    }
    const auto found = [&](simdjson::dom::object::iterator at) {
        cursor_ = at;
        ++cursor_;
        return std::optional<simdjson::dom::element>(at.value());
    };
    const auto end = object_.end();
    // With members a, b, c and the cursor at b, asking for c tests b and c; asking for a tests b
    // and c, then wraps round to a. A key that is absent costs a full round and leaves the cursor
    // where it was.
    for (auto it = cursor_; it != end; ++it)
        if (it.key_equals(key))
            return found(it);
    for (auto it = object_.begin(); it != cursor_; ++it)
        if (it.key_equals(key))
            return found(it);
    return std::nullopt;
}

std::size_t JsonNode::listSize(std::string_view key) const
{
    const auto member = lookUp(key);
    return member && member->is_array() ? member->get_array().value_unsafe().size() : 0;
}

std::size_t RowGroup::size() const
{
    // Counts lists not yet decoded too, so the refusal can state the full total: with a limit of
    // 100 and lists of 80 and 50 rows, the 21st row of the second list is refused and 130 is
    // reported.
    std::size_t rows = 0;
    for (const auto key : keys_)
        rows += node_.listSize(key);
    return rows;
}

simdjson::dom::array JsonNode::asArray() const
{
    if (!value_.is_array())
        throw typeError("列表");
    return value_.get_array().value_unsafe();
}

namespace detail {

int Decoder<int>::from(const JsonNode& node)
{
    const auto value = node.asInt64();
    // The value already fits 64 bits but may not fit an int: 3000000000 would change its value in
    // the cast, so it is refused.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw node.corruptedError("数值超出整数范围");
    return static_cast<int>(value);
}

simdjson::dom::element parseWith(simdjson::dom::parser& parser, std::string_view text, bool padded)
{
    simdjson::dom::element root;
    // The last argument lets the parser copy the text into a padded buffer of its own; it is false
    // when the caller has already provided the padding, and the text is then read in place.
    const auto error = parser.parse(text.data(), text.size(), !padded).get(root);
    if (error == simdjson::SUCCESS)
        return root;
    // The parser refuses a whole document for one number it cannot hold; such a number is read as
    // the series reader reads it, and costs at most its own value. The tree owns its strings, so the
    // mended text may go once it is parsed.
    if (error == simdjson::NUMBER_ERROR) {
        if (const auto mended = withReadableNumbers(text);
            mended && parser.parse(*mended).get(root) == simdjson::SUCCESS)
            return root;
    }
    // Reports the error of the first parse, even when a mended text was tried and failed as well.
    throw DecodeError::unparsable(error);
}

namespace {

// The longest document after which a thread's parser keeps its buffers for the next one: more than
// the largest usual answer (a full-market snapshot slice of about 1.5 MB).
constexpr std::size_t keptParserCapacity = std::size_t{4} << 20;

thread_local simdjson::dom::parser threadParser;
thread_local bool threadParserInUse = false;

} // namespace

ParserLease::ParserLease()
    : parser(threadParserInUse ? *new simdjson::dom::parser : threadParser), nested(threadParserInUse)
{
    threadParserInUse = true;
}

ParserLease::~ParserLease()
{
    if (nested) {
        delete &parser;
        // The flag stays set, since the outer lease still holds the thread's parser; only that
        // outer lease clears it.
        return;
    }
    // The parser keeps buffers of some fifteen times the longest document it read for as long as its
    // thread lives; after an unusually long one they are given back.
    if (parser.capacity() > keptParserCapacity) {
        threadParser = simdjson::dom::parser();
        // The buffers of a long document were freed into this thread's heap, which would otherwise
        // keep them resident for as long as the thread lives.
#if __has_include(<malloc.h>)
        malloc_trim(0);
#endif
    }
    threadParserInUse = false;
}

} // namespace detail
} // namespace vantrel::json
