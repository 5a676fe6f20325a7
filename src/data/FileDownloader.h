#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace vantrel {

// Streams one file from an https address to disk, for the full-market data packs. A plain GET:
// no header of the market-data client goes with it (never the API key). Only https is spoken,
// redirects included, and the server's certificate is always verified. There is no total time
// limit, only an idle one (connecting, or no byte moving), so a large file may take its time.
class FileDownloader {
public:
    struct Options {
        // Certificates to trust in place of the system's; tests pin their own throwaway one.
        std::optional<std::filesystem::path> caFile{};
        std::chrono::seconds idleTimeout{60};
    };

    // A download address that passed the checks of parseAddress.
    struct Address {
        std::string url;
        std::string lastPathComponent; // percent-decoded; empty when the path ends in "/" or is empty
    };

    FileDownloader();
    explicit FileDownloader(Options options);

    // Accepts only an absolute https address with a host; throws TolvaError::decoding("下载链接无效")
    // for anything else. The error never repeats the address (it is signed).
    static Address parseAddress(std::string_view text);

    // Downloads the address into a hidden temporary file in the destination's folder (which must
    // exist) and renames it over the destination, which must be missing or a regular file: the
    // user's file is never removed first and stays whole when anything fails. On every failure the
    // temporary file is removed. The saved file keeps the permissions of the file it replaces; a new
    // one gets those of any new document of the user's (0666 less the umask). Returns the size of
    // the saved file. Blocks the calling worker.
    // Throws TolvaError::http(status) for a final status outside 200 … 299, TolvaError::network for
    // a failed transfer (TLS included), Cancelled once `stop` is requested, and FileError when the
    // file cannot be written, also for a destination that is no regular file (EISDIR, EINVAL).
    std::int64_t download(const Address& address, const std::filesystem::path& destination,
                          std::stop_token stop) const;

private:
    Options options_;
};

} // namespace vantrel
