/*
 * Builds the Chinese and English interface texts and turns caught errors into sentences from the
 * table the call is made on. Each language's table is built once, on first use, and shared as a
 * constant; withDataSource() returns an altered copy. An error enters as an exception_ptr, is
 * rethrown to recover its type and goes to the helper for that type. The helper picks a text by
 * the error's code or kind, and fill() inserts the numbers and names. Whatever no handler
 * recognises ends in describeErrorPlainly().
 */
#include "models/L10nStrings.h"

#include "data/FileDownloader.h"
#include "data/FileError.h"
#include "data/JsonEncoder.h"
#include "data/TolvaError.h"
#include "models/EmptySnapshotError.h"
#include "models/ErrorDescriber.h"
#include "quant/QuantError.h"
#include "research/JsonWriter.h"
#include "research/MarketResearchStore.h"

#include <cerrno>
#include <system_error>

namespace vantrel {
namespace {

// A new table starts with the Chinese initial values; the macro then expands to one assignment per
// listed field, so a text added to the list needs no change here.
L10nStrings englishTable()
{
    L10nStrings table;
#define VANTREL_L10N_ENGLISH(field, chinese, english) table.field = english;
    VANTREL_L10N_FIELDS(VANTREL_L10N_ENGLISH)
#undef VANTREL_L10N_ENGLISH
    return table;
}

// Merges several lambdas into one callable that picks among them by argument type. Without the
// using line, call operators inherited from different bases would be ambiguous.
template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};
template <class... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

} // namespace

void L10nArg::appendTo(std::string& out) const
{
    // The stored type decides the output, not the letter in the format: an integer given to "%@"
    // is still written as decimal digits.
    std::visit(Overloaded{[&out](std::int64_t number) { out += std::to_string(number); },
                          [&out](std::string_view text) { out += text; }},
               value_);
}

const std::array<L10nStrings::Field, L10nStrings::fieldCount>& L10nStrings::fields()
{
    // Expanded from the same list as the member declarations, so the order matches. The rows hold
    // member pointers, not texts, so one array serves the tables of both languages.
    static constexpr std::array<Field, fieldCount> table = {{
#define VANTREL_L10N_FIELD(field, chinese, english) Field{#field, &L10nStrings::field},
        VANTREL_L10N_FIELDS(VANTREL_L10N_FIELD)
#undef VANTREL_L10N_FIELD
    }};
    return table;
}

const L10nStrings& L10nStrings::zh()
{
    // Default construction already gives the Chinese texts. The local static is initialised once,
    // even when several threads make the first call.
    static const L10nStrings table;
    return table;
}

const L10nStrings& L10nStrings::en()
{
    static const L10nStrings table = englishTable();
    return table;
}

const L10nStrings& L10nStrings::forLanguage(AppLanguage language)
{
    return language == AppLanguage::en ? en() : zh();
}

// Reads the formats from this table and writes to a copy, so the shared tables keep their
// placeholders. Call it on a table that still has them: in a filled copy the old host would stay.
L10nStrings L10nStrings::withDataSource(std::string_view host, std::string_view keyPrefix) const
{
    L10nStrings table = *this;
    table.dataKeyHeader = fill(dataKeyHeader, {host});
    table.dataKeyPlaceholder = fill(dataKeyPlaceholder, {keyPrefix});
    table.dataModeReal = fill(dataModeReal, {host});
    return table;
}

// Arguments are matched by position alone, so both languages must use them in the same order.
// Inserted text is not scanned again: a host containing "%d" takes no argument. Surplus arguments
// are ignored. With {3}, "%d/%d" becomes "3/%d".
std::string L10nStrings::fill(std::string_view format, std::initializer_list<L10nArg> args)
{
    std::string out;
    out.reserve(format.size() + 16);
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // The bounds test comes before the look at the next character, so a "%" at the very end is
        // plain text. "%%" is no escape: "%%d" with {5} gives "%5".
        const bool placeholder =
            format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'd' || format[i + 1] == '@');
        if (placeholder && next != args.end()) {
            next->appendTo(out);
            ++next;
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}

std::string L10nStrings::describe(const std::exception_ptr& error) const
{
    // Rethrowing a null exception_ptr is undefined behaviour, so null goes straight to the plain
    // description.
    if (error) {
        try {
            // The first matching handler wins, so a handler for a base class has to stand below
            // those for its derived classes. An unlisted type is swallowed by the last handler and
            // described after the block.
            std::rethrow_exception(error);
        } catch (const TolvaError& failure) {
            return describeTolva(failure);
        } catch (const QuantError& failure) {
            return describeQuant(failure);
        } catch (const EmptySnapshotError&) {
            return emptyMarketSnapshot;
        } catch (const CacheWriteError& failure) {
            return describeCacheWrite(failure);
        } catch (const FileError& failure) {
            return describeFile(failure);
        } catch (const json::EncodeError& failure) {
            return fill(encodeNonFiniteFormat, {failure.key()});
        } catch (const TextEncodingError& failure) {
            return fill(encodeNonUtf8Format, {failure.key()});
        } catch (const DownloadError& failure) {
            return describeDownload(failure);
        } catch (...) {}
    }
    return describeErrorPlainly(error);
}

std::string L10nStrings::describeWriteFailure(const std::exception_ptr& error) const
{
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::system_error& failure) {
            // std::filesystem::filesystem_error derives from std::system_error and lands here too.
            // The result is the bare reason without a path, which describeCacheWrite() then puts
            // beside the file name.
            return fileFailureReason(failure.code(), FileUse::write);
        } catch (...) {}
    }
    return describe(error);
}

std::string L10nStrings::fileFailureReason(const std::error_code& reason, FileUse use) const
{
    // Maps the platform's error number to a portable condition, so the tests below can use
    // std::errc names.
    const std::error_condition condition = reason.default_error_condition();
    const auto is = [&condition](auto... kinds) { return ((condition == kinds) || ...); };
    using std::errc;
    if (is(errc::permission_denied, errc::operation_not_permitted))
        return use == FileUse::read ? readNoPermission : writeNoPermission;
    if (is(errc::read_only_file_system))
        return writeNoPermission;
    if (is(errc::file_too_large))
        return use == FileUse::read ? fileTooLarge : writeDiskFull;
    // EDQUOT, an exceeded disk quota, has no std::errc name, so its condition is built from the
    // errno value.
    if (is(errc::no_space_on_device) || condition == std::error_condition(EDQUOT, std::generic_category()))
        return writeDiskFull;
    if (is(errc::is_a_directory))
        return writeFolderInPlace;
    if (is(errc::not_a_directory))
        return fileNotAFolder;
    if (is(errc::invalid_argument))
        return fileNotRegular;
    if (is(errc::no_such_file_or_directory))
        return fileMissing;
    if (is(errc::file_exists))
        return fileKept;
    if (is(errc::io_error))
        return fileDiskError;
    if (is(errc::filename_too_long))
        return fileNameTooLong;
    if (is(errc::too_many_symbolic_link_levels))
        return fileLinkLoop;
    if (is(errc::not_enough_memory))
        return fileNoMemory;
    if (is(errc::directory_not_empty))
        return fileFolderNotEmpty;
    if (is(errc::device_or_resource_busy, errc::text_file_busy))
        return fileBusy;
    // Shows the number of the original code, not of the mapped condition. A code of 0 matches no
    // test above and is shown as 0.
    return fill(fileSystemErrorFormat, {reason.value()});
}

std::string L10nStrings::describeFile(const FileError& error) const
{
    const auto line = [&](const std::string& format, FileUse use) {
        // L10nArg keeps only a view of a text. The temporary strings made here live until the full
        // expression ends, after fill() has copied them; an argument list stored beforehand would
        // dangle.
        return fill(format, {error.path().string(), fileFailureReason(error.code(), use)});
    };
    switch (error.operation()) {
    case FileError::Operation::createFolder:
        return line(fileCreateFolderFormat, FileUse::write);
    case FileError::Operation::read:
        return line(fileReadFormat, FileUse::read);
    case FileError::Operation::write:
        return line(fileWriteFormat, FileUse::write);
    case FileError::Operation::moveAside:
        return line(fileMoveAsideFormat, FileUse::write);
    case FileError::Operation::clear:
        return line(fileClearFormat, FileUse::write);
    }
    return line(fileWriteFormat, FileUse::write);
}

std::string L10nStrings::describeTolva(const TolvaError& error) const
{
    // Every lambda must return the same type, here std::string, because std::visit has one result
    // type. There is no catch-all, so an alternative added to the error's kind needs its own
    // lambda.
    return std::visit(
        Overloaded{
            [this](const TolvaError::Api& api) {
                switch (api.code) {
                case 2001:
                    return tolvaUnauthorized;
                case 2003:
                    return tolvaForbidden;
                case 3002:
                    return tolvaNotReady;
                case 4001:
                    return tolvaRateLimited;
                default:
                    return fill(tolvaAPIFormat, {api.code, api.message});
                }
            },
            [this](const TolvaError::Http& http) { return fill(tolvaHTTPFormat, {http.status}); },
            [this](const TolvaError::Decoding& decoding) {
                return fill(tolvaDecodingFormat, {jsonFaultText(decoding.fault, decoding.text)});
            },
            [this](const TolvaError::Network& network) { return fill(tolvaNetworkFormat, {networkCause(network)}); },
            [this](const TolvaError::MissingKey&) { return tolvaMissingKey; },
            [this](const TolvaError::InvalidKey&) { return tolvaInvalidKey; },
            [this](const TolvaError::Oversized& oversized) {
                // Shifting by 20 turns bytes into whole MiB, rounded down: 8388608 gives 8, and
                // 1572864 gives 1.
                return fill(tolvaOversizedFormat, {oversized.limitBytes >> 20});
            },
            [this](const TolvaError::RepeatedRows& repeated) {
                return fill(tolvaRepeatedRowsFormat, {repeated.path, repeated.thscode});
            },
            [this](const TolvaError::TooSlow& tooSlow) {
                return fill(tolvaTooSlowFormat, {tooSlow.bytesPerSecond, tooSlow.seconds});
            },
            [this](const TolvaError::TooManyRows& tooMany) {
                return fill(tolvaTooManyRowsFormat, {tooMany.endpoint, tooMany.rows, tooMany.limit});
            },
        },
        error.kind());
}

std::string L10nStrings::networkCause(const NetworkFailure& failure) const
{
    using Cause = NetworkFailure::Cause;
    const auto withHost = [&](const std::string& format) {
        // The host formats need a name to insert, so an empty host falls back to the failure's own
        // text.
        return failure.host.empty() ? failure.text : fill(format, {failure.host});
    };
    switch (failure.cause) {
    case Cause::other:
        return failure.text;
    case Cause::invalidAddress:
        return networkInvalidAddress;
    case Cause::cannotConnect:
        return failure.host.empty() ? failure.text : fill(networkCannotConnectFormat, {failure.host, failure.port});
    case Cause::hostNotFound:
        return withHost(networkHostNotFoundFormat);
    case Cause::timedOut:
        return withHost(networkTimedOutFormat);
    case Cause::connectionReset:
        return withHost(networkResetFormat);
    case Cause::cutShort:
        // The count is shown only when positive; at 0 the text without a number is used.
        return failure.missingBytes > 0 ? fill(networkCutShortFormat, {failure.missingBytes}) : networkCutShort;
    case Cause::certificateUntrusted:
        return withHost(networkCertificateUntrustedFormat);
    case Cause::certificateExpired:
        return withHost(networkCertificateExpiredFormat);
    case Cause::certificateWrongHost:
        return withHost(networkCertificateWrongHostFormat);
    }
    return failure.text;
}

std::string L10nStrings::jsonFaultText(JsonFault fault, const std::string& parserText) const
{
    switch (fault) {
    case JsonFault::empty:
        return decodingEmpty;
    case JsonFault::tooDeep:
        return decodingTooDeep;
    case JsonFault::notUtf8:
        return decodingNotUtf8;
    case JsonFault::malformed:
        return decodingMalformed;
    case JsonFault::noData:
        return decodingNoData;
    case JsonFault::none:
    case JsonFault::other:
        return parserText;
    }
    return parserText;
}

std::string L10nStrings::describeCacheWrite(const CacheWriteError& error) const
{
    std::string reason;
    // Works out only the reason; the file name is added at the end. Encoding errors get the
    // cache's own formats here, not the ones describe() uses.
    try {
        std::rethrow_exception(error.cause());
    } catch (const json::EncodeError& encoding) {
        reason = fill(cacheNonFiniteFormat, {encoding.key()});
    } catch (const TextEncodingError& encoding) {
        reason = fill(cacheNotUtf8Format, {encoding.key()});
    } catch (const FileError& file) {
        // A folder that could not be made is named as such: no file of the refresh got that far.
        if (file.operation() != FileError::Operation::write)
            return describeFile(file);
        // Takes the bare reason, because describeFile() would add the path beside the file name
        // given below.
        reason = fileFailureReason(file.code(), FileUse::write);
    } catch (...) {
        reason = describeWriteFailure(error.cause());
    }
    return fill(cacheNotWrittenFormat, {error.fileName(), reason});
}

std::string L10nStrings::describeDownload(const DownloadError& error) const
{
    switch (error.reason()) {
    case DownloadError::Reason::notHttps:
        return downloadNotHttps;
    case DownloadError::Reason::empty:
        return downloadEmpty;
    case DownloadError::Reason::incomplete:
        return fill(downloadIncompleteFormat, {error.received(), error.announced()});
    case DownloadError::Reason::notParquet:
        return downloadNotParquet;
    case DownloadError::Reason::cutShort:
        return downloadCutShort;
    }
    // Must not call describe(), which would send a DownloadError straight back to this method
    // without end.
    return describeErrorPlainly(std::make_exception_ptr(error));
}

std::string L10nStrings::describeQuant(const QuantError& error) const
{
    // The invalid-parameter text names the one parameter check the research runs, not the error's own.
    return std::visit(
        Overloaded{
            [this](const QuantError::TooShort& tooShort) { return fill(quantTooShortFormat, {tooShort.minimum}); },
            [this](const QuantError::InvalidParameter&) { return quantInvalidParameter; },
        },
        error.kind());
}

} // namespace vantrel
