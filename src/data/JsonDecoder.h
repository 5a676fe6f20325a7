#pragma once

// Strict JSON decoding on simdjson's DOM with the coding path kept for error texts.
//
// A record decodes itself with a static `fromJson(const json::JsonNode&)`; the built-in types
// (integers, doubles, booleans, text, optionals, lists) are handled here. A record whose fromJson
// returns std::optional may refuse itself: a list leaves such a row out, and alone it fails. Every failure throws
// json::DecodeError, whose description() is the text the market-data client reports.
//
// A JsonNode refers to its parent's path step: children live only while their parent node does,
// which holds naturally inside a recursive fromJson.

#include "data/JsonFault.h"

#include <simdjson.h>

#include <concepts>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vantrel::json {

enum class DecodeFailure { missingKey, typeMismatch, valueNotFound, corrupted };

class DecodeError : public std::exception {
public:
    DecodeError(DecodeFailure failure, std::string detail, std::string path, std::string key = {});
    // Text the parser refused, with its error.
    static DecodeError unparsable(simdjson::error_code error);

    DecodeFailure failure() const { return failure_; }
    // Why the text was no JSON; none when it parsed.
    JsonFault fault() const { return fault_; }
    const std::string& detail() const { return detail_; }
    const std::string& path() const { return path_; }
    const std::string& key() const { return key_; }

    // "缺少字段 <key>(<path>)" for a missing key, otherwise "<detail> @ <path>", or the detail alone
    // at the empty path.
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    DecodeFailure failure_;
    std::string detail_;
    std::string path_;
    std::string key_;
    std::string description_;
    JsonFault fault_ = JsonFault::none;
};

// An integer member as the ranges of records read it: beyond 64 signed bits (however it is written)
// it reads as the nearest 64-bit bound, which lies outside every range.
struct WideInteger {
    std::int64_t value = 0;
};

// One step of the path from the document root down to a value.
struct PathStep {
    const PathStep* parent = nullptr;
    std::string_view key;
    std::size_t index = 0;
    bool isIndex = false;
};

// The coding path of a step: keys joined by ".", array positions as their number.
std::string pathText(const PathStep* step);

class JsonNode;

template <class T>
T decode(const JsonNode& node);

// One element of a list: none when its record refuses it.
template <class T>
std::optional<T> decodeRow(const JsonNode& node);

// A record that may refuse itself (its fromJson returns an optional).
template <class T>
concept RefusableRecord = requires(const JsonNode& node)
{
    {
        T::fromJson(node)
        } -> std::same_as<std::optional<T>>;
};

// A bound on the rows of one group of lists decoded together (see RowGroup), for a whole document:
// the group's first row past `limit` is never decoded; refuse() throws instead.
class RowBound {
public:
    explicit RowBound(std::size_t limit) : limit(limit) {}
    virtual ~RowBound() = default;

    // Throws the failure of a group that holds `rows` rows in all.
    [[noreturn]] virtual void refuse(std::size_t rows) const = 0;

    std::size_t limit;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

class JsonNode {
public:
    struct Nothing {
        void operator()() const {}
    };

    // The root node of a parsed document, with the bound its row groups are held to, if any.
    explicit JsonNode(simdjson::dom::element value, const RowBound* rowBound = nullptr);

    bool isNull() const { return value_.is_null(); }
    bool isObject() const { return value_.is_object(); }
    bool isArray() const { return value_.is_array(); }

    // Exact-type readers. An integer reader refuses fractions and exponents; a double accepts integers.
    std::int64_t asInt64() const;
    // As asInt64, but a whole number beyond 64 signed bits reads as the nearest bound (see WideInteger).
    std::int64_t asWideInt64() const;
    double asDouble() const;
    bool asBool() const;
    std::string_view asStringView() const;
    std::string asString() const { return std::string(asStringView()); }

    // Object members. A node that is no object fails with a type mismatch.
    bool contains(std::string_view key) const;

    // Required member: absent fails with missingKey, null with valueNotFound.
    template <class T>
    T required(std::string_view key) const
    {
        const auto member = lookUp(key);
        if (!member)
            throw missingKeyError(key);
        const JsonNode child(*member, *this, memberStep(key));
        if constexpr (!isOptional<T>) {
            if (child.isNull())
                throw child.nullError(typeName<T>());
        }
        return decode<T>(child);
    }

    // Optional member: absent or null gives none.
    template <class T>
    std::optional<T> optional(std::string_view key) const
    {
        const auto member = lookUp(key);
        if (!member || member->is_null())
            return std::nullopt;
        return decode<T>(JsonNode(*member, *this, memberStep(key)));
    }

    // List member: absent or null gives an empty list; one bad element fails the whole list.
    // `beforeEach` is called before each element is decoded.
    template <class T, class BeforeEach = Nothing>
    std::vector<T> listOrEmpty(std::string_view key, BeforeEach beforeEach = {}) const
    {
        const auto member = lookUp(key);
        if (!member || member->is_null())
            return {};
        return JsonNode(*member, *this, memberStep(key)).elements<T>(beforeEach);
    }

    // The number of elements of list member `key`; 0 when it is absent or no list.
    std::size_t listSize(std::string_view key) const;

    // Elements of an array node; a node that is no array fails with a type mismatch.
    template <class T, class BeforeEach = Nothing>
    std::vector<T> elements(BeforeEach beforeEach = {}) const
    {
        const auto array = asArray();
        std::vector<T> result;
        result.reserve(array.size());
        std::size_t index = 0;
        for (const auto element : array) {
            beforeEach();
            const JsonNode child(element, *this, PathStep{nullptr, {}, index++, true});
            if constexpr (!isOptional<T>) {
                if (child.isNull())
                    throw child.nullError(typeName<T>());
            }
            if (auto row = decodeRow<T>(child))
                result.push_back(std::move(*row));
        }
        return result;
    }

    const RowBound* rowBound() const { return rowBound_; }

    std::string path() const { return pathText(&step_); }
    simdjson::dom::element raw() const { return value_; }

    DecodeError typeError(std::string_view expected) const;
    DecodeError nullError(std::string_view expected) const;
    DecodeError corruptedError(std::string detail) const;
    // A value of member `key` that the record refuses, at the member's path.
    DecodeError memberError(std::string_view key, std::string detail) const;

    template <class T>
    static constexpr bool isOptional = IsOptional<T>::value;

    template <class T>
    static constexpr std::string_view typeName()
    {
        if constexpr (std::is_same_v<T, bool>)
            return "布尔值";
        else if constexpr (std::is_integral_v<T> || std::is_same_v<T, WideInteger>)
            return "整数";
        else if constexpr (std::is_floating_point_v<T>)
            return "数值";
        else if constexpr (std::is_same_v<T, std::string>)
            return "文本";
        else if constexpr (requires {
                               typename T::value_type;
                               typename T::allocator_type;
                           })
            return "列表";
        else
            return "对象";
    }

private:
    JsonNode(simdjson::dom::element value, const JsonNode& parent, PathStep step);

    std::optional<simdjson::dom::element> lookUp(std::string_view key) const;
    simdjson::dom::array asArray() const;
    PathStep memberStep(std::string_view key) const { return PathStep{nullptr, key, 0, false}; }
    DecodeError missingKeyError(std::string_view key) const;

    simdjson::dom::element value_;
    PathStep step_;
    const RowBound* rowBound_ = nullptr;
    // Records ask for their members mostly in the order the API writes them, so each look-up
    // starts where the previous one ended and wraps around.
    mutable simdjson::dom::object object_;
    mutable simdjson::dom::object::iterator cursor_;
    mutable bool objectOpened_ = false;
};

// The rows of one group of lists, such as the pages' rows of one day or the tiers of one ladder day,
// counted as its lists are decoded against the document's row bound: the first row past the bound
// is never built. Without a bound the lists decode as listOrEmpty does.
class RowGroup {
public:
    // `keys`: the list members of `node` that hold the group's rows; they must outlive the group.
    RowGroup(const JsonNode& node, std::span<const std::string_view> keys) : node_(node), keys_(keys) {}

    // List member `key`, one of the keys, its elements counted as rows.
    template <class T>
    std::vector<T> list(std::string_view key)
    {
        const RowBound* bound = node_.rowBound();
        if (!bound)
            return node_.listOrEmpty<T>(key);
        return node_.listOrEmpty<T>(key, [this, bound] {
            if (rows_++ == bound->limit)
                bound->refuse(size());
        });
    }

private:
    // The rows of all the group's lists, decoded or not.
    std::size_t size() const;

    const JsonNode& node_;
    std::span<const std::string_view> keys_;
    std::size_t rows_ = 0;
};

namespace detail {

template <class T>
struct Decoder {
    static T from(const JsonNode& node)
    {
        static_assert(
            requires { T::fromJson(node); }, "a decodable record needs static fromJson(const JsonNode&)");
        if (!node.isObject())
            throw node.typeError(JsonNode::typeName<T>());
        if constexpr (RefusableRecord<T>) {
            auto record = T::fromJson(node);
            if (!record)
                throw node.corruptedError("数值超出可能的范围");
            return std::move(*record);
        } else {
            return T::fromJson(node);
        }
    }

    static std::optional<T> row(const JsonNode& node)
    {
        if constexpr (RefusableRecord<T>) {
            if (!node.isObject())
                throw node.typeError(JsonNode::typeName<T>());
            return T::fromJson(node);
        } else {
            return from(node);
        }
    }
};

template <>
struct Decoder<std::int64_t> {
    static std::int64_t from(const JsonNode& node) { return node.asInt64(); }
};

template <>
struct Decoder<WideInteger> {
    static WideInteger from(const JsonNode& node) { return {node.asWideInt64()}; }
};

template <>
struct Decoder<int> {
    static int from(const JsonNode& node);
};

template <>
struct Decoder<double> {
    static double from(const JsonNode& node) { return node.asDouble(); }
};

template <>
struct Decoder<bool> {
    static bool from(const JsonNode& node) { return node.asBool(); }
};

template <>
struct Decoder<std::string> {
    static std::string from(const JsonNode& node) { return node.asString(); }
};

template <class T>
struct Decoder<std::optional<T>> {
    static std::optional<T> from(const JsonNode& node)
    {
        if (node.isNull())
            return std::nullopt;
        return Decoder<T>::from(node);
    }
};

template <class T>
struct Decoder<std::vector<T>> {
    static std::vector<T> from(const JsonNode& node) { return node.elements<T>(); }
};

} // namespace detail

template <class T>
T decode(const JsonNode& node)
{
    return detail::Decoder<T>::from(node);
}

template <class T>
std::optional<T> decodeRow(const JsonNode& node)
{
    if constexpr (requires { detail::Decoder<T>::row(node); })
        return detail::Decoder<T>::row(node);
    else
        return detail::Decoder<T>::from(node);
}

// Parses text with this thread's parser and hands the root node to `use`, whose result is returned.
// Text that is no JSON throws DecodeError (corrupted) at the empty path. The DOM is valid only inside
// `use`; a nested call on the same thread parses with a parser of its own. `rowBound`, when given,
// holds the document's row groups.
template <class Use>
auto withDocument(std::string_view text, Use&& use, const RowBound* rowBound = nullptr);

// The same over a string the parser reads in place: the string is first given the padding the parser
// reads past its end (mostly its spare capacity holds it already), so a large answer is not copied
// once more.
template <class Use>
auto withDocument(std::string& text, Use&& use, const RowBound* rowBound = nullptr);

// Parses text and decodes its root as T.
template <class T>
T decodeDocument(std::string_view text)
{
    return withDocument(
        text,
        [](const JsonNode& root) {
            if constexpr (!JsonNode::isOptional<T>) {
                if (root.isNull())
                    throw root.nullError(JsonNode::typeName<T>());
            }
            return decode<T>(root);
        });
}

namespace detail {

// `padded`: the text may be read simdjson::SIMDJSON_PADDING bytes past its end.
simdjson::dom::element parseWith(simdjson::dom::parser& parser, std::string_view text, bool padded);

struct ParserLease {
    ParserLease();
    ~ParserLease();
    ParserLease(const ParserLease&) = delete;
    ParserLease& operator=(const ParserLease&) = delete;
    simdjson::dom::parser& parser;
    bool nested;
};

template <class Use>
auto withParsed(std::string_view text, bool padded, Use&& use, const RowBound* rowBound)
{
    ParserLease lease;
    const JsonNode root(parseWith(lease.parser, text, padded), rowBound);
    return use(root);
}

} // namespace detail

template <class Use>
auto withDocument(std::string_view text, Use&& use, const RowBound* rowBound)
{
    return detail::withParsed(text, false, use, rowBound);
}

template <class Use>
auto withDocument(std::string& text, Use&& use, const RowBound* rowBound)
{
    text.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    return detail::withParsed(text, true, use, rowBound);
}

} // namespace vantrel::json
