#pragma once

#include "data/JsonFault.h"
#include "models/AppLanguage.h"
#include "models/L10nFields.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace vantrel {

class CacheWriteError;
class DownloadError;
class FileError;
class QuantError;
class TolvaError;
struct NetworkFailure;

// Whether a file was being read or written, which words some reasons differently.
enum class FileUse { read, write };

// One filler of a placeholder: "%d" takes an integer, "%@" a text.
class L10nArg {
public:
    template <std::integral Integer>
    L10nArg(Integer value) : value_(static_cast<std::int64_t>(value))
    {}
    L10nArg(std::string_view text) : value_(text) {}
    L10nArg(const char* text) : value_(std::string_view(text)) {}
    L10nArg(const std::string& text) : value_(std::string_view(text)) {}

    void appendTo(std::string& out) const;

private:
    std::variant<std::int64_t, std::string_view> value_;
};

// The interface texts of one language: 401 text fields, read by name. The Chinese texts are the
// fields' initial values; en() sets every field to its English text.
struct L10nStrings {
#define VANTREL_L10N_DECLARE(field, chinese, english) std::string field = chinese;
    VANTREL_L10N_FIELDS(VANTREL_L10N_DECLARE)
#undef VANTREL_L10N_DECLARE

    struct Field {
        std::string_view name;
        std::string L10nStrings::*member;
    };

#define VANTREL_L10N_COUNT(field, chinese, english) +1
    static constexpr std::size_t fieldCount = 0 VANTREL_L10N_FIELDS(VANTREL_L10N_COUNT);
#undef VANTREL_L10N_COUNT

    // Every field with its name, in declaration order.
    static const std::array<Field, fieldCount>& fields();

    static const L10nStrings& zh();
    static const L10nStrings& en();
    static const L10nStrings& forLanguage(AppLanguage language);

    // A copy whose data-source texts name the market-data service's host and the prefix of the keys
    // its vendor issues, which only the deployment knows.
    L10nStrings withDataSource(std::string_view host, std::string_view keyPrefix) const;

    // Fills the placeholders of `format` in one pass, left to right: each "%d" or "%@" takes the next
    // argument; every other character, a lone "%" included, is copied as it stands. A placeholder
    // left without an argument stays as written.
    static std::string fill(std::string_view format, std::initializer_list<L10nArg> args);

    // The status line of a failure in this language: the data-access, quant, download, file and
    // encoding errors, the empty full-market snapshot and a refresh the cache could not take get the
    // texts of this table, any other error its own description.
    std::string describe(const std::exception_ptr& error) const;

    // Why a file could not be written, in this language (fileFailureReason), and describe() for an
    // error that is no failure of the file system.
    std::string describeWriteFailure(const std::exception_ptr& error) const;

    // The system's reason for a failed file operation in this language: a text of this table for
    // each reason a user can meet, else "system error" with its number.
    std::string fileFailureReason(const std::error_code& reason, FileUse use) const;

private:
    std::string describeTolva(const TolvaError& error) const;
    // The cause of a failed request, or why an answer was no JSON, in this language.
    std::string networkCause(const NetworkFailure& failure) const;
    std::string jsonFaultText(JsonFault fault, const std::string& parserText) const;
    std::string describeQuant(const QuantError& error) const;
    std::string describeCacheWrite(const CacheWriteError& error) const;
    std::string describeDownload(const DownloadError& error) const;
    std::string describeFile(const FileError& error) const;
};

static_assert(L10nStrings::fieldCount == 413, "the interface table has 413 texts");
static_assert(sizeof(L10nStrings) == L10nStrings::fieldCount * sizeof(std::string), "every field is a table row");

} // namespace vantrel
