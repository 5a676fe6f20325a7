#pragma once

#include "data/LowSpeedLimit.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace vantrel {

// Why a download address was refused or a downloaded file was not saved. what() is the Chinese
// text; the interface describes the reason in its own language.
class DownloadError : public std::exception {
public:
    enum class Reason {
        notHttps, // a valid address of another scheme
        empty, // the answer had no body
        incomplete, // fewer (or more) bytes arrived than the answer announced
        notParquet, // the body does not begin with "PAR1"
        cutShort, // it begins as a Parquet file but does not end as one
    };

    static DownloadError notHttps() { return DownloadError(Reason::notHttps); }
    static DownloadError empty() { return DownloadError(Reason::empty); }
    static DownloadError incomplete(std::int64_t received, std::int64_t announced);
    static DownloadError notParquet() { return DownloadError(Reason::notParquet); }
    static DownloadError cutShort() { return DownloadError(Reason::cutShort); }

    Reason reason() const { return reason_; }
    std::int64_t received() const { return received_; }
    std::int64_t announced() const { return announced_; }
    const char* what() const noexcept override { return description_.c_str(); }

    bool operator==(const DownloadError& other) const
    {
        return reason_ == other.reason_ && received_ == other.received_ && announced_ == other.announced_;
    }

private:
    explicit DownloadError(Reason reason, std::int64_t received = 0, std::int64_t announced = 0);

    Reason reason_;
    std::int64_t received_;
    std::int64_t announced_;
    std::string description_;
};

// Streams one file from an https address to disk, for the full-market data packs. A plain GET:
// no header of the market-data client goes with it (never the API key). Only https is spoken,
// redirects included, and the server's certificate is always verified. There is no total time
// limit, only an idle one (connecting, or no byte moving before the body) and a low-speed one once
// the body has begun, so a large file may take its time but a trickle ends.
class FileDownloader {
public:
    struct Options {
        // Certificates to trust in place of the system's; tests pin their own throwaway one.
        std::optional<std::filesystem::path> caFile{};
        // Certificates to trust besides the system's: a deployment's own authority.
        std::optional<std::filesystem::path> extraCaFile{};
        std::chrono::seconds idleTimeout{60};
        LowSpeedLimit lowSpeed{};
    };

    // A download address that passed the checks of parseAddress.
    struct Address {
        std::string url;
        std::string lastPathComponent; // percent-decoded; empty when the path ends in "/" or is empty
    };

    // The temporaries of a download are "." + this + "." and six letters or digits, whatever the
    // destination is called, so that a name of any length the folder takes can be saved.
    static constexpr std::string_view temporaryStem = "vantrel-download";

    FileDownloader();
    explicit FileDownloader(Options options);

    // Accepts only an absolute https address with a host. Throws DownloadError::notHttps() for a
    // valid address of another scheme and TolvaError::decoding("下载链接无效") for anything else.
    // The error never repeats the address (it is signed).
    static Address parseAddress(std::string_view text);

    // Downloads the address into a hidden temporary file in the destination's folder (which must
    // exist) and renames it over the destination, which must be missing or a regular file: the
    // user's file is never removed first and stays whole when anything fails. Before the rename the
    // file is checked: every announced byte arrived, it is not empty, it begins with "PAR1" and ends
    // with a Parquet footer (its length, then "PAR1"). On every failure the temporary file is removed.
    // Before it starts, the download removes the folder's download temporaries that no running
    // write holds (left by a killed program). The saved file keeps the permissions of the file it
    // replaces; a new one gets those of any new document of the user's (0666 less the umask).
    // Returns the size of the saved file. Blocks the calling worker.
    // Throws TolvaError::http(status) for a final status outside 200 … 299, TolvaError::tooSlow for
    // a body slower than the low-speed limit, TolvaError::network for another failed transfer (TLS
    // included), DownloadError for a body that is no whole Parquet file, Cancelled at once when `stop`
    // is requested, and FileError when the file cannot be written, also for a destination that is
    // no regular file (EISDIR, EINVAL).
    std::int64_t download(const Address& address, const std::filesystem::path& destination, std::stop_token stop) const;

    // Waits until no download of this downloader runs any more, at most `bound`; returns whether
    // none does. A program that quits cancels its downloads and waits here, so that each removes
    // its temporary file.
    bool waitUntilIdle(std::chrono::milliseconds bound) const;

private:
    std::int64_t transfer(const Address& address, const std::filesystem::path& destination,
                          const std::stop_token& stop) const;

    Options options_;
    mutable std::mutex runningMutex_;
    mutable std::condition_variable runningChanged_;
    mutable int running_ = 0;
};

} // namespace vantrel
