#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

// What a request ran into on its way, as the transport found it: the cause the interface words,
// with the host, port and byte count it names, and the transport's own text for a cause it has no
// words for.
struct NetworkFailure {
    enum class Cause {
        other, // only `text` says what happened
        invalidAddress, // base address and path form no http(s) address
        cannotConnect, // nothing answers on host and port (refused, unreachable)
        hostNotFound, // the host name does not resolve
        timedOut, // connecting, or no byte moving, for longer than the idle time
        connectionReset, // the server dropped the connection before the answer was whole
        cutShort, // fewer bytes came than the answer announced
        certificateUntrusted, // no trusted authority vouches for the server's certificate
        certificateExpired, // the certificate is past its end or before its start
        certificateWrongHost, // the certificate is for another host
    };

    Cause cause = Cause::other;
    std::string text{};
    // curl's result code (0 when the failure did not come from a curl transfer).
    int curlCode = 0;
    std::string host{};
    int port = 0;
    // cutShort: the announced bytes that never came; -1 when unknown.
    std::int64_t missingBytes = -1;

    bool operator==(const NetworkFailure&) const = default;
};

} // namespace vantrel
