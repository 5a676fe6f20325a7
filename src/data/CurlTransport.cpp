#include "data/CurlTransport.h"

#include "data/Cancelled.h"
#include "data/CurlRun.h"

#include <curl/curl.h>

#include <array>
#include <optional>

namespace vantrel {
namespace {

constexpr std::size_t maxIdleChannels = 8;

// Where the body of one answer goes, up to the request's bound.
struct BodySink {
    std::string& body;
    std::size_t limit;
    bool overflowed = false;
};

std::size_t appendToBody(char* data, std::size_t size, std::size_t count, void* context)
{
    auto& sink = *static_cast<BodySink*>(context);
    const std::size_t bytes = size * count;
    if (bytes > sink.limit - sink.body.size()) {
        sink.overflowed = true;
        return 0; // curl then fails the transfer with a write error, reading nothing more
    }
    try {
        sink.body.append(data, bytes);
        return bytes;
    } catch (...) {
        return 0;
    }
}

class HeaderList {
public:
    explicit HeaderList(const std::vector<HttpHeader>& headers)
    {
        for (const auto& header : headers) {
            const auto line = header.name + ": " + header.value;
            curl_slist* grown = curl_slist_append(list_, line.c_str());
            if (!grown)
                throw TransportError(curl_easy_strerror(CURLE_OUT_OF_MEMORY));
            list_ = grown;
        }
    }
    ~HeaderList() { curl_slist_free_all(list_); }
    HeaderList(const HeaderList&) = delete;
    HeaderList& operator=(const HeaderList&) = delete;
    curl_slist* get() const { return list_; }

private:
    curl_slist* list_ = nullptr;
};

} // namespace

// DNS cache and TLS sessions shared by every channel. The connection cache is deliberately not shared:
// curl does not support sharing connections between concurrent threads; channels keep their own.
struct CurlTransport::Share {
    Share()
    {
        handle = curl_share_init();
        if (!handle)
            throw TransportError(curl_easy_strerror(CURLE_OUT_OF_MEMORY));
        curl_share_setopt(handle, CURLSHOPT_USERDATA, this);
        curl_share_setopt(handle, CURLSHOPT_LOCKFUNC, &Share::lock);
        curl_share_setopt(handle, CURLSHOPT_UNLOCKFUNC, &Share::unlock);
        curl_share_setopt(handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    ~Share() { curl_share_cleanup(handle); }
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;

    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self)
    {
        static_cast<Share*>(self)->mutexes[data].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* self) { static_cast<Share*>(self)->mutexes[data].unlock(); }

    CURLSH* handle;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> mutexes;
};

// One transfer at a time. The multi handle owns the connection cache, so a connection opened by one
// request is reused by the next one on the same channel.
struct CurlTransport::Channel {
    Channel()
    {
        multi = curl_multi_init();
        easy = curl_easy_init();
        if (!multi || !easy) {
            release();
            throw TransportError(curl_easy_strerror(CURLE_OUT_OF_MEMORY));
        }
    }
    ~Channel() { release(); }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    void release()
    {
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
    }

    void configure(CURLSH* share, const Options& options, const HttpRequest& request, const HeaderList& headers,
                   BodySink& body, PaceCheck& pace, char* errorText)
    {
        curl_easy_reset(easy);
        curl_easy_setopt(easy, CURLOPT_SHARE, share);
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        if (options.caFile)
            curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile->c_str());
        boundTransfer(easy, request.idleTimeout, pace);
        // Refuses an announced length over the bound before any of the body is read.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendToBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    }

    CURLM* multi = nullptr;
    CURL* easy = nullptr;
};

CurlTransport::CurlTransport() : CurlTransport(Options{}) {}

CurlTransport::CurlTransport(Options options) : options_(std::move(options))
{
    initialiseCurl();
    share_ = std::make_unique<Share>();
}

CurlTransport::~CurlTransport()
{
    idle_.clear(); // every easy handle lets go of the share before it is cleaned up
}

std::unique_ptr<CurlTransport::Channel> CurlTransport::takeChannel()
{
    {
        std::lock_guard lock(idleMutex_);
        if (!idle_.empty()) {
            auto channel = std::move(idle_.back());
            idle_.pop_back();
            return channel;
        }
    }
    return std::make_unique<Channel>();
}

void CurlTransport::giveBack(std::unique_ptr<Channel> channel)
{
    std::lock_guard lock(idleMutex_);
    if (idle_.size() < maxIdleChannels)
        idle_.push_back(std::move(channel));
}

HttpResponse CurlTransport::send(const HttpRequest& request, std::stop_token stop)
{
    throwIfCancelled(stop);
    const HeaderList headers(request.headers);
    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};
    BodySink body{.body = response.body, .limit = request.maxBodyBytes};
    PaceCheck pace{.watch = LowSpeedWatch(request.lowSpeed)};
    auto channel = takeChannel(); // declared last: a dropped channel goes before the buffers it points to
    channel->configure(share_->handle, options_, request, headers, body, pace, errorText);

    const CURLcode result = runTransfer(channel->multi, channel->easy,
                                        stop); // a cancelled channel is dropped with its half-done connection
    curl_easy_getinfo(channel->easy, CURLINFO_RESPONSE_CODE, &response.status);
    std::optional<NetworkFailure> failure;
    if (result != CURLE_OK)
        failure = transferFailure(channel->easy, result, errorText);
    curl_easy_setopt(channel->easy, CURLOPT_ERRORBUFFER, nullptr);
    giveBack(std::move(channel));

    if (body.overflowed || result == CURLE_FILESIZE_EXCEEDED)
        throw ResponseTooLarge(request.maxBodyBytes);
    if (pace.tooSlow)
        throw TransferTooSlow(request.lowSpeed);
    if (failure)
        throw TransportError(std::move(*failure));
    return response;
}

} // namespace vantrel
