#pragma once

#include "data/LowSpeedLimit.h"
#include "data/NetworkFailure.h"

#include <curl/curl.h>

#include <chrono>
#include <stop_token>

namespace vantrel {

// curl's global state, set up once for the whole program before its first handle.
void initialiseCurl();

struct CurlUrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// Runs the configured transfer of `easy` on `multi` to its end and returns its result. Throws
// Cancelled as soon as `stop` is requested (curl_multi_wakeup interrupts the wait at once) and
// TransportError when the multi handle itself fails. The easy handle leaves the multi handle again
// whatever happens.
CURLcode runTransfer(CURLM* multi, CURL* easy, const std::stop_token& stop);

// What the failed transfer of `easy` ran into: the cause of `result`, with the host and port of the
// address it went to and the bytes that did not come; `errorText` is curl's error buffer.
NetworkFailure transferFailure(CURL* easy, CURLcode result, const char* errorText);

// Whether a transfer's body came slower than its low-speed limit; curl then ends it.
struct PaceCheck {
    LowSpeedWatch watch;
    bool tooSlow = false;
};

// Bounds the transfer of `easy`: `idle` without any byte (connecting included) ends it, and so does a
// body slower than `pace` allows. `pace` must outlive the transfer.
void boundTransfer(CURL* easy, std::chrono::seconds idle, PaceCheck& pace);

} // namespace vantrel
