#pragma once

#include <curl/curl.h>

#include <stop_token>

namespace vantrel {

// Runs the configured transfer of `easy` on `multi` to its end and returns its result. Throws
// Cancelled as soon as `stop` is requested (curl_multi_wakeup interrupts the wait at once) and
// TransportError when the multi handle itself fails. The easy handle leaves the multi handle again
// whatever happens.
CURLcode runTransfer(CURLM* multi, CURL* easy, const std::stop_token& stop);

} // namespace vantrel
