#include "models/L10nStrings.h"

#include "data/TolvaError.h"
#include "models/EmptySnapshotError.h"
#include "models/ErrorDescriber.h"
#include "quant/QuantError.h"

#include <cerrno>
#include <system_error>

namespace vantrel {
namespace {

L10nStrings englishTable()
{
    L10nStrings table;
#define VANTREL_L10N_ENGLISH(field, chinese, english) table.field = english;
    VANTREL_L10N_FIELDS(VANTREL_L10N_ENGLISH)
#undef VANTREL_L10N_ENGLISH
    return table;
}

template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};
template <class... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

} // namespace

void L10nArg::appendTo(std::string& out) const
{
    std::visit(Overloaded{[&out](std::int64_t number) { out += std::to_string(number); },
                          [&out](std::string_view text) { out += text; }},
               value_);
}

const std::array<L10nStrings::Field, L10nStrings::fieldCount>& L10nStrings::fields()
{
    static constexpr std::array<Field, fieldCount> table = {{
#define VANTREL_L10N_FIELD(field, chinese, english) Field{#field, &L10nStrings::field},
        VANTREL_L10N_FIELDS(VANTREL_L10N_FIELD)
#undef VANTREL_L10N_FIELD
    }};
    return table;
}

const L10nStrings& L10nStrings::zh()
{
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

L10nStrings L10nStrings::withDataSource(std::string_view host, std::string_view keyPrefix) const
{
    L10nStrings table = *this;
    table.dataKeyHeader = fill(dataKeyHeader, {host});
    table.dataKeyPlaceholder = fill(dataKeyPlaceholder, {keyPrefix});
    table.dataModeReal = fill(dataModeReal, {host});
    return table;
}

std::string L10nStrings::fill(std::string_view format, std::initializer_list<L10nArg> args)
{
    std::string out;
    out.reserve(format.size() + 16);
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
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
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const TolvaError& failure) {
            return describeTolva(failure);
        } catch (const QuantError& failure) {
            return describeQuant(failure);
        } catch (const EmptySnapshotError&) {
            return emptyMarketSnapshot;
        } catch (...) {
        }
    }
    return describeErrorPlainly(error);
}

std::string L10nStrings::describeWriteFailure(const std::exception_ptr& error) const
{
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::system_error& failure) {
            const std::error_condition reason = failure.code().default_error_condition();
            if (reason == std::errc::permission_denied || reason == std::errc::operation_not_permitted ||
                reason == std::errc::read_only_file_system)
                return writeNoPermission;
            if (reason == std::errc::is_a_directory)
                return writeFolderInPlace;
            if (reason == std::errc::no_space_on_device || reason == std::errc::file_too_large ||
                reason == std::error_condition(EDQUOT, std::generic_category()))
                return writeDiskFull;
            return failure.code().message();
        } catch (...) {
        }
    }
    return describe(error);
}

std::string L10nStrings::describeTolva(const TolvaError& error) const
{
    return std::visit(Overloaded{
                          [this](const TolvaError::Api& api) {
                              switch (api.code) {
                              case 2001: return tolvaUnauthorized;
                              case 2003: return tolvaForbidden;
                              case 3002: return tolvaNotReady;
                              case 4001: return tolvaRateLimited;
                              default: return fill(tolvaAPIFormat, {api.code, api.message});
                              }
                          },
                          [this](const TolvaError::Http& http) { return fill(tolvaHTTPFormat, {http.status}); },
                          [this](const TolvaError::Decoding& decoding) {
                              return fill(tolvaDecodingFormat, {decoding.text});
                          },
                          [this](const TolvaError::Network& network) {
                              return fill(tolvaNetworkFormat, {network.text});
                          },
                          [this](const TolvaError::MissingKey&) { return tolvaMissingKey; },
                          [this](const TolvaError::InvalidKey&) { return tolvaInvalidKey; },
                          [this](const TolvaError::Oversized& oversized) {
                              return fill(tolvaOversizedFormat, {oversized.limitBytes >> 20});
                          },
                          [this](const TolvaError::TooManyRows& tooMany) {
                              return fill(tolvaTooManyRowsFormat, {tooMany.endpoint, tooMany.rows, tooMany.limit});
                          },
                      },
                      error.kind());
}

std::string L10nStrings::describeQuant(const QuantError& error) const
{
    // The invalid-parameter text names the one parameter check the research runs, not the error's own.
    return std::visit(Overloaded{
                          [this](const QuantError::TooShort& tooShort) {
                              return fill(quantTooShortFormat, {tooShort.minimum});
                          },
                          [this](const QuantError::InvalidParameter&) { return quantInvalidParameter; },
                      },
                      error.kind());
}

} // namespace vantrel
