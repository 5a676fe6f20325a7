#pragma once

#include "data/JsonFault.h"
#include "data/NetworkFailure.h"

#include <cstdint>
#include <exception>
#include <string>
#include <variant>

namespace vantrel {

// The one error type of market-data access. Each case carries what a describer needs.
class TolvaError : public std::exception {
public:
    struct Api {
        std::int64_t code;
        std::string message;
        bool operator==(const Api&) const = default;
    };
    struct Http {
        std::int64_t status;
        bool operator==(const Http&) const = default;
    };
    struct Decoding {
        std::string text;
        // Set when the answer was no readable JSON; the text then holds the parser's own words.
        JsonFault fault = JsonFault::none;
        bool operator==(const Decoding&) const = default;
    };
    using Network = NetworkFailure;
    struct MissingKey {
        bool operator==(const MissingKey&) const = default;
    };
    // A key that cannot travel in a request header (it holds a control character).
    struct InvalidKey {
        bool operator==(const InvalidKey&) const = default;
    };
    // An answer larger than the client accepts; receiving stopped at the limit.
    struct Oversized {
        std::int64_t limitBytes;
        bool operator==(const Oversized&) const = default;
    };
    // A later page or slice of a paged list brought a stock code that an earlier one had brought:
    // the service ignored the page or offset asked for, and every count of the list would be
    // multiplied. `path` is the endpoint's, `thscode` the first code seen again.
    struct RepeatedRows {
        std::string path;
        std::string thscode;
        bool operator==(const RepeatedRows&) const = default;
    };
    // A body that came slower than the low-speed limit (under bytesPerSecond for `seconds`); stopped.
    struct TooSlow {
        std::int64_t bytesPerSecond;
        std::int64_t seconds;
        bool operator==(const TooSlow&) const = default;
    };
    // An answer with more rows for one trading day than there are listed A-shares.
    struct TooManyRows {
        std::string endpoint;
        std::int64_t rows;
        std::int64_t limit;
        bool operator==(const TooManyRows&) const = default;
    };
    using Kind = std::variant<Api, Http, Decoding, Network, MissingKey, InvalidKey, Oversized, RepeatedRows, TooSlow,
                              TooManyRows>;

    static TolvaError api(std::int64_t code, std::string message);
    // The API's answer when no A-share matches what was asked for: code 3001, "没有匹配的 A 股:" and the query.
    static TolvaError noMatchingShare(const std::string& query);
    static TolvaError http(std::int64_t status);
    static TolvaError decoding(std::string text, JsonFault fault = JsonFault::none);
    // A failure with no cause of its own but the text.
    static TolvaError network(std::string text);
    static TolvaError network(NetworkFailure failure);
    static TolvaError missingKey();
    static TolvaError invalidKey();
    static TolvaError oversized(std::int64_t limitBytes);
    static TolvaError repeatedRows(std::string path, std::string thscode);
    static TolvaError tooSlow(std::int64_t bytesPerSecond, std::int64_t seconds);
    static TolvaError tooManyRows(std::string endpoint, std::int64_t rows, std::int64_t limit);

    const Kind& kind() const { return kind_; }
    template <class Case>
    const Case* as() const
    {
        return std::get_if<Case>(&kind_);
    }

    // The Chinese message of the case, shown wherever the error describes itself.
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    bool operator==(const TolvaError& other) const { return kind_ == other.kind_; }

private:
    explicit TolvaError(Kind kind);

    Kind kind_;
    std::string description_;
};

} // namespace vantrel
