/*
 * Drives one curl transfer on a multi handle and turns a failed one into a description of its
 * cause. A caller sets the limits with boundTransfer, runs the handle with runTransfer and, on a
 * result other than CURLE_OK, passes that result to transferFailure while the easy handle still
 * holds the transfer's details. The pace check runs inside curl's progress callback and leaves its
 * verdict in the caller's PaceCheck, because the curl result alone does not tell a slow body from
 * another abort.
 */
#include "data/CurlRun.h"

#include "data/Cancelled.h"
#include "data/HttpTransport.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace vantrel {
namespace {

// Upper bound on one wait. Socket activity, curl's own timers and a stop request end it earlier.
constexpr int pollMilliseconds = 1000;

// Called by curl during the transfer with the body bytes received so far. A non-zero return makes
// curl abort.
int checkPace(void* context, curl_off_t, curl_off_t received, curl_off_t, curl_off_t)
{
    auto& pace = *static_cast<PaceCheck*>(context);
    pace.tooSlow = pace.watch.tooSlow(LowSpeedWatch::Clock::now(), received);
    return pace.tooSlow ? 1 : 0;
}

// OpenSSL's verification results that tell the certificate's own faults from an untrusted one.
constexpr long certificateNotYetValid = 9; // X509_V_ERR_CERT_NOT_YET_VALID
constexpr long certificateHasExpired = 10; // X509_V_ERR_CERT_HAS_EXPIRED
constexpr long certificateNameMismatch = 62; // X509_V_ERR_HOSTNAME_MISMATCH
// curl checks the host name itself before it takes the chain's verification result, and fails with
// its placeholder (!X509_V_OK, 1) still there; a verified chain (0) also leaves only the name to fail.
constexpr long noChainFault = 1;

// Reads details from the handle, so it must run before the handle is reset or used for another
// transfer.
NetworkFailure::Cause causeOf(CURL* easy, CURLcode result)
{
    using Cause = NetworkFailure::Cause;
    switch (result) {
    case CURLE_COULDNT_CONNECT:
        return Cause::cannotConnect;
    case CURLE_COULDNT_RESOLVE_HOST:
        return Cause::hostNotFound;
    case CURLE_OPERATION_TIMEDOUT:
        return Cause::timedOut;
    case CURLE_PARTIAL_FILE:
        return Cause::cutShort;
    case CURLE_GOT_NOTHING:
        return Cause::connectionReset;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: {
        long osError = 0;
        // The curl code says only that sending or receiving failed; the system error tells a
        // dropped connection from the rest.
        curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osError);
        return osError == ECONNRESET || osError == EPIPE ? Cause::connectionReset : Cause::other;
    }
    case CURLE_PEER_FAILED_VERIFICATION: {
        // Stays -1 if curl gives no value, which falls through to untrusted.
        long verified = -1;
        curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verified);
        if (verified == certificateNotYetValid || verified == certificateHasExpired)
            return Cause::certificateExpired;
        // The results 62, 0 and 1 all end here, while 10 was taken as expired above and 20, for
        // instance, goes on to untrusted.
        if (verified == certificateNameMismatch || (verified >= 0 && verified <= noChainFault))
            return Cause::certificateWrongHost;
        return Cause::certificateUntrusted;
    }
    default:
        return Cause::other;
    }
}

// Host and port of the address the transfer went to last (the default port of its scheme when it
// names none).
void addressOf(CURL* easy, NetworkFailure& failure)
{
    const char* effective = nullptr;
    // The string belongs to the easy handle and must not be freed here, unlike the parts below.
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
    const std::unique_ptr<CURLU, CurlUrlDeleter> url(curl_url());
    if (!effective || !url || curl_url_set(url.get(), CURLUPART_URL, effective, 0) != CURLUE_OK)
        return;
    char* part = nullptr;
    if (curl_url_get(url.get(), CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        failure.host = part;
        curl_free(part);
    }
    // The flag makes curl supply the scheme's port, so an https address without one gives 443
    // rather than an error.
    if (curl_url_get(url.get(), CURLUPART_PORT, &part, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        failure.port = std::atoi(part);
        curl_free(part);
    }
}

} // namespace

void initialiseCurl()
{
    // Transports may be created on several threads; latecomers wait here until the first call has
    // finished.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

NetworkFailure transferFailure(CURL* easy, CURLcode result, const char* errorText)
{
    // The error buffer is preferred because it is more specific; curl may leave it empty, and then
    // the generic text for the code is used.
    NetworkFailure failure{.cause = causeOf(easy, result),
                           .text = errorText && errorText[0] != '\0' ? errorText : curl_easy_strerror(result),
                           .curlCode = static_cast<int>(result)};
    addressOf(easy, failure);
    if (failure.cause == NetworkFailure::Cause::cutShort) {
        curl_off_t announced = -1;
        curl_off_t received = 0;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
        // With 1000 bytes announced and 600 received, 400 are missing. An unknown length is
        // reported as -1 and leaves missingBytes untouched.
        if (announced > received)
            failure.missingBytes = announced - received;
    }
    return failure;
}

// Must follow any curl_easy_reset, which would wipe these options.
void boundTransfer(CURL* easy, std::chrono::seconds idle, PaceCheck& pace)
{
    const long idleSeconds = static_cast<long>(idle.count());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, idleSeconds);
    // Under 1 byte per second for the whole idle time counts as idle; the stricter limit on the
    // body is left to checkPace.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, idleSeconds);
    // curl calls the progress function only when this is switched off.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &checkPace);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &pace);
}

CURLcode runTransfer(CURLM* multi, CURL* easy, const std::stop_token& stop)
{
    if (const auto added = curl_multi_add_handle(multi, easy); added != CURLM_OK)
        throw TransportError(curl_multi_strerror(added));
    // Detaches on each way out, exceptions included, so the easy handle can be added again or
    // cleaned up.
    struct Detach {
        CURLM* multi;
        CURL* easy;
        ~Detach() { curl_multi_remove_handle(multi, easy); }
    } detach{multi, easy};
    // Declared after detach and so destroyed first. Its destructor waits for a callback already
    // running on another thread, so no wakeup reaches the multi handle once this function has
    // returned.
    const std::stop_callback wakeUp(stop, [multi] { curl_multi_wakeup(multi); });

    for (int running = 1;;) {
        // Checked before each step. A stop that arrives between this check and the poll is not
        // lost, since curl remembers the wakeup and the next poll returns at once.
        throwIfCancelled(stop);
        if (const auto performed = curl_multi_perform(multi, &running); performed != CURLM_OK)
            throw TransportError(curl_multi_strerror(performed));
        if (running == 0)
            break;
        if (const auto polled = curl_multi_poll(multi, nullptr, 0, pollMilliseconds, nullptr); polled != CURLM_OK)
            throw TransportError(curl_multi_strerror(polled));
    }
    int queued = 0;
    // The message is valid only while the easy handle is attached; the result is copied out before
    // detach runs.
    while (const CURLMsg* message = curl_multi_info_read(multi, &queued))
        if (message->msg == CURLMSG_DONE)
            return message->data.result;
    return CURLE_OK;
}

} // namespace vantrel
