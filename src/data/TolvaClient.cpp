/*
 * Sends one GET request and delivers its decoded answer, trying again after failures that may
 * pass. perform() builds the request once, so every try carries the same key and URL. Each try
 * then goes through transport, HTTP status, envelope decoding, API code and presence of data, in
 * that order, and the first failure becomes a TolvaError. retryFactor() decides from that error
 * whether the sleeper pauses before another try or the error is thrown.
 */
#include "data/TolvaClient.h"

#include "data/AsciiText.h"
#include "data/Cancelled.h"
#include "data/TolvaError.h"

#include <string_view>

namespace vantrel {
namespace {

constexpr std::chrono::seconds idleTimeout{60};

constexpr bool isUnreserved(unsigned char c)
{
    return isAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

constexpr bool isSubDelimiter(unsigned char c)
{
    return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}

constexpr bool isHexDigit(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Everything but unreserved characters and "," goes out as %XX of its UTF-8 bytes ("+" as %2B).
void appendQueryComponent(std::string& out, std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    // The bytes are read as unsigned, so the shift below yields 0 to 15; a negative char would
    // index outside the digits. "中" becomes "%E4%B8%AD".
    for (const unsigned char c : text) {
        // The comma stays bare, so a joined code list such as "600000.SH,000001.SZ" goes out
        // unchanged.
        if (isUnreserved(c) || c == ',') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
}

bool hasControlCharacter(std::string_view text)
{
    // Unsigned again: as signed chars, UTF-8 bytes from 0x80 up would be negative and count as
    // control characters.
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

// Folds ASCII letters of the text only, so the prefix must be given in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

// Characters of an address outside its query: the authority may also hold "[" and "]" (IPv6 hosts),
// "%" must start an escape, and "?" and "#" never appear (the query is the client's own).
bool isAddressText(std::string_view text, bool authority)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            // Two characters must follow the "%", so "%4" at the end is refused. The jump by two
            // then lands on the second digit, and the loop's own step moves past it.
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2]))
                return false;
            i += 2;
        } else if (!(isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@' || c == '/' ||
                     (authority && (c == '[' || c == ']')))) {
            return false;
        }
    }
    return true;
}

// An http or https address with a host and nothing a request line or URL parser could misread.
bool isSendableAddress(std::string_view url)
{
    std::size_t schemeLength = 0;
    if (startsWithIgnoringCase(url, "https://"))
        schemeLength = 8;
    else if (startsWithIgnoringCase(url, "http://"))
        schemeLength = 7;
    else
        return false;
    const auto rest = url.substr(schemeLength);
    // Without a slash find() gives npos; the minimum turns that into the full length, so the path
    // below is empty instead of substr() throwing.
    const auto pathStart = std::min(rest.find('/'), rest.size());
    const auto authority = rest.substr(0, pathStart);
    return !authority.empty() && isAddressText(authority, true) && isAddressText(rest.substr(pathStart), false);
}

// The pause factor of a failed try when it is retried at all.
std::optional<double> retryFactor(const TolvaError& error)
{
    if (const auto* http = error.as<TolvaError::Http>()) {
        if (http->status == 429)
            return 1.5;
        if (http->status >= 500)
            return 0.8;
        return std::nullopt;
    }
    if (const auto* api = error.as<TolvaError::Api>()) {
        if (api->code == 4001)
            return 1.5;
        if (api->code == 5002 || api->code == 5003)
            return 0.8;
        return std::nullopt;
    }
    if (error.as<TolvaError::Network>())
        return 0.8;
    // Oversized, too slow and undecodable answers are none of the kinds above and end the call.
    return std::nullopt;
}

} // namespace

TolvaClient::TolvaClient(std::shared_ptr<HttpTransport> session, std::string baseURL, KeyProvider keyProvider,
                         int attempts, Sleeper sleeper)
    : session_(std::move(session)), baseURL_(std::move(baseURL)), keyProvider_(std::move(keyProvider)),
      attempts_(attempts), sleeper_(std::move(sleeper))
{}

HttpRequest TolvaClient::makeRequest(const std::string& path, const Query& query, std::stop_token stop) const
{
    // An unset provider counts as a missing key, since calling an empty std::function would throw
    // std::bad_function_call.
    auto key = keyProvider_ ? keyProvider_(std::move(stop)) : std::nullopt;
    if (!key || key->empty())
        throw TolvaError::missingKey();
    if (hasControlCharacter(*key))
        throw TolvaError::invalidKey();

    std::string url;
    url.reserve(baseURL_.size() + path.size() + 16 * query.size());
    url.append(baseURL_).append(path);
    // Checked before the query is added, because the check refuses "?". The query parts need none,
    // as they are percent-encoded below.
    if (!isSendableAddress(url))
        throw TolvaError::network(NetworkFailure{.cause = NetworkFailure::Cause::invalidAddress, .text = "无效地址"});
    char separator = '?';
    for (const auto& [name, value] : query) {
        url += separator;
        separator = '&';
        appendQueryComponent(url, name);
        url += '=';
        appendQueryComponent(url, value);
    }
    return HttpRequest{std::move(url), {{"X-api-key", std::move(*key)}, {"Accept", "application/json"}}, idleTimeout};
}

void TolvaClient::perform(const std::string& path, const Query& query, std::stop_token stop,
                          const json::RowBound* rowBound, const EnvelopeDecoder& decodeEnvelope) const
{
    // Built outside the retry loop, so a missing key or an invalid address is thrown at once,
    // although the latter is a network error, a kind that is otherwise retried.
    const HttpRequest request = makeRequest(path, query, stop);
    throwIfCancelled(stop); // whatever key the provider gave up with

    // One try: nothing when it succeeded, otherwise the error it failed with. Cancelled passes through.
    const auto tryOnce = [&]() -> std::optional<TolvaError> {
        throwIfCancelled(stop);
        HttpResponse response;
        // Order matters here: a general handler placed first could turn a cancellation or an
        // oversized answer into a network error, which would be retried.
        try {
            response = session_->send(request, stop);
        } catch (const Cancelled&) {
            throw;
        } catch (const ResponseTooLarge& failure) {
            return TolvaError::oversized(static_cast<std::int64_t>(failure.limit()));
        } catch (const TransferTooSlow& failure) {
            return TolvaError::tooSlow(failure.limit().bytesPerSecond, failure.limit().period.count());
        } catch (const TransportError& failure) {
            return TolvaError::network(failure.failure());
        } catch (const std::exception& failure) {
            return TolvaError::network(failure.what());
        }
        if (response.status < 200 || response.status > 299)
            return TolvaError::http(response.status);

        std::optional<EnvelopeStatus> envelope;
        try {
            envelope = json::withDocument(response.body, decodeEnvelope, rowBound);
        } catch (const TolvaError& failure) {
            return failure;
        } catch (const json::DecodeError& failure) {
            return TolvaError::decoding(failure.description(), failure.fault());
        } catch (const std::exception& failure) {
            return TolvaError::decoding(failure.what());
        }
        // The code is tested before the data, so a refused call reports the API's own code and
        // message even when its data is empty.
        if (envelope->code != 0)
            return TolvaError::api(envelope->code, envelope->message.value_or(""));
        // get() dereferences its result after perform() returns, which relies on this check.
        if (!envelope->hasData)
            return TolvaError::decoding("data 为空", JsonFault::noData);
        return std::nullopt;
    };

    for (int attempt = 1;; ++attempt) {
        const auto failure = tryOnce();
        if (!failure)
            return;
        const auto factor = retryFactor(*failure);
        // The test follows the try, so even an attempts_ of 0 makes one request. With attempts_ at
        // 3 and HTTP 429 each time, the pauses are 1.5 and 3 seconds, and the third failure is
        // thrown.
        if (!factor || attempt >= attempts_)
            throw *failure;
        sleeper_(*factor * attempt, stop);
    }
}

} // namespace vantrel
