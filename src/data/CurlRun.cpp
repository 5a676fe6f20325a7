#include "data/CurlRun.h"

#include "data/Cancelled.h"
#include "data/HttpTransport.h"

namespace vantrel {
namespace {

constexpr int pollMilliseconds = 1000;

int checkPace(void* context, curl_off_t, curl_off_t received, curl_off_t, curl_off_t)
{
    auto& pace = *static_cast<PaceCheck*>(context);
    pace.tooSlow = pace.watch.tooSlow(LowSpeedWatch::Clock::now(), received);
    return pace.tooSlow ? 1 : 0;
}

} // namespace

void boundTransfer(CURL* easy, std::chrono::seconds idle, PaceCheck& pace)
{
    const long idleSeconds = static_cast<long>(idle.count());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, idleSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, idleSeconds);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &checkPace);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &pace);
}

CURLcode runTransfer(CURLM* multi, CURL* easy, const std::stop_token& stop)
{
    if (const auto added = curl_multi_add_handle(multi, easy); added != CURLM_OK)
        throw TransportError(curl_multi_strerror(added));
    struct Detach {
        CURLM* multi;
        CURL* easy;
        ~Detach() { curl_multi_remove_handle(multi, easy); }
    } detach{multi, easy};
    const std::stop_callback wakeUp(stop, [multi] { curl_multi_wakeup(multi); });

    for (int running = 1;;) {
        throwIfCancelled(stop);
        if (const auto performed = curl_multi_perform(multi, &running); performed != CURLM_OK)
            throw TransportError(curl_multi_strerror(performed));
        if (running == 0)
            break;
        if (const auto polled = curl_multi_poll(multi, nullptr, 0, pollMilliseconds, nullptr); polled != CURLM_OK)
            throw TransportError(curl_multi_strerror(polled));
    }
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE)
            return message->data.result;
    }
    return CURLE_OK;
}

} // namespace vantrel
