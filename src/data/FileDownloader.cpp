#include "data/FileDownloader.h"

#include "data/AtomicFile.h"
#include "data/Cancelled.h"
#include "data/FileError.h"
#include "data/TolvaError.h"

#include <curl/curl.h>

#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace vantrel {
namespace {

constexpr long maxRedirects = 5;

void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

TolvaError invalidAddress()
{
    return TolvaError::decoding("下载链接无效");
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

// One part of a parsed address; none when curl has no such part or cannot give it.
std::optional<std::string> urlPart(CURLU* url, CURLUPart part, unsigned int flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || !text)
        return std::nullopt;
    std::string copy(text);
    curl_free(text);
    return copy;
}

// Empty when the text does not decode.
std::string percentDecoded(const std::string& text)
{
    int length = 0;
    char* decoded = curl_easy_unescape(nullptr, text.c_str(), static_cast<int>(text.size()), &length);
    if (!decoded)
        return {};
    std::string copy(decoded, static_cast<std::size_t>(length));
    curl_free(decoded);
    return copy;
}

bool isSuccess(long status) { return status >= 200 && status <= 299; }

// What the transfer callbacks share with the call that runs it.
struct Transfer {
    CURL* easy;
    const AtomicFile::Output* output;
    const std::stop_token* stop;
    long rejectedStatus = 0;
    std::exception_ptr writeFailure;
};

std::size_t writeChunk(char* data, std::size_t size, std::size_t count, void* context)
{
    auto& transfer = *static_cast<Transfer*>(context);
    // Bodies of followed redirects never arrive here, so this is the final answer's status.
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    if (!isSuccess(status)) {
        transfer.rejectedStatus = status;
        return 0; // ends the transfer; an error page is not a data pack
    }
    try {
        (*transfer.output)(std::string_view(data, size * count));
        return size * count;
    } catch (...) {
        transfer.writeFailure = std::current_exception();
        return 0;
    }
}

int checkStop(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(context)->stop->stop_requested() ? 1 : 0;
}

void requireReplaceable(const std::filesystem::path& destination)
{
    std::error_code error;
    const auto type = std::filesystem::symlink_status(destination, error).type();
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular)
        throw FileError(FileError::Operation::write, destination,
                        type == std::filesystem::file_type::directory ? std::errc::is_a_directory
                                                                      : std::errc::invalid_argument);
}

} // namespace

FileDownloader::FileDownloader() : FileDownloader(Options{}) {}

FileDownloader::FileDownloader(Options options) : options_(std::move(options))
{
    initialiseCurlOnce();
}

FileDownloader::Address FileDownloader::parseAddress(std::string_view text)
{
    initialiseCurlOnce();
    // curl would read "https:///name" or "https:/name" as the host "name"; an address names its host.
    const auto authority = text.find("://");
    if (authority == std::string_view::npos || authority + 3 >= text.size() || text[authority + 3] == '/' ||
        text.find('\0') != std::string_view::npos)
        throw invalidAddress();
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url)
        throw invalidAddress();
    // No default scheme: a relative or scheme-less text is no address.
    if (curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), 0) != CURLUE_OK)
        throw invalidAddress();
    const auto scheme = urlPart(url.get(), CURLUPART_SCHEME);
    const auto host = urlPart(url.get(), CURLUPART_HOST);
    auto full = urlPart(url.get(), CURLUPART_URL);
    if (scheme != "https" || !host || host->empty() || !full)
        throw invalidAddress();
    // The last component of the path as sent, decoded on its own: an encoded "/" stays inside it.
    const std::string path = urlPart(url.get(), CURLUPART_PATH).value_or("");
    return {.url = std::move(*full), .lastPathComponent = percentDecoded(path.substr(path.rfind('/') + 1))};
}

std::int64_t FileDownloader::download(const Address& address, const std::filesystem::path& destination,
                                      std::stop_token stop) const
{
    throwIfCancelled(stop);
    requireReplaceable(destination);
    AtomicFile::replace(destination, [&](const AtomicFile::Output& output) {
        char errorText[CURL_ERROR_SIZE] = {};
        const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init()); // goes before the buffers it points to
        if (!easy)
            throw TolvaError::network(curl_easy_strerror(CURLE_OUT_OF_MEMORY));
        CURL* handle = easy.get();
        Transfer transfer{.easy = handle, .output = &output, .stop = &stop, .rejectedStatus = 0, .writeFailure = nullptr};
        const long idleSeconds = static_cast<long>(options_.idleTimeout.count());
        curl_easy_setopt(handle, CURLOPT_URL, address.url.c_str());
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, maxRedirects);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
        if (options_.caFile)
            curl_easy_setopt(handle, CURLOPT_CAINFO, options_.caFile->c_str());
        curl_easy_setopt(handle, CURLOPT_VERBOSE, 0L); // the address is signed
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, idleSeconds);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, idleSeconds);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &writeChunk);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &checkStop);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);

        const CURLcode result = curl_easy_perform(handle);
        throwIfCancelled(stop);
        if (transfer.writeFailure)
            std::rethrow_exception(transfer.writeFailure);
        if (transfer.rejectedStatus != 0)
            throw TolvaError::http(transfer.rejectedStatus);
        if (result != CURLE_OK)
            throw TolvaError::network(errorText[0] != '\0' ? errorText : curl_easy_strerror(result));
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        if (!isSuccess(status))
            throw TolvaError::http(status);
        // Checked again at the last moment: the rename must only ever replace a regular file.
        requireReplaceable(destination);
    }, AtomicFile::Access::document);

    std::error_code error;
    const auto size = std::filesystem::file_size(destination, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

} // namespace vantrel
