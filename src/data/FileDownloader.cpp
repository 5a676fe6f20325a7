/*
 * Fetches a file over https into a temporary and lets it take the destination's place only after
 * its body has been checked. parseAddress turns text into an Address; download tests the
 * destination, counts itself as running, clears stale temporaries and hands over to transfer.
 * There curl passes the body piece by piece to writeChunk, which writes it out and shows the same
 * bytes to ParquetShape, so the check needs no second read. The Transfer struct carries what the
 * callback met back to transfer, which throws inside the writer given to AtomicFile::replace,
 * before any rename. waitUntilIdle watches the running count under runningMutex_.
 */
#include "data/FileDownloader.h"

#include "data/AtomicFile.h"
#include "data/Cancelled.h"
#include "data/CurlRun.h"
#include "data/FileError.h"
#include "data/HttpTransport.h"
#include "data/TolvaError.h"

#include <curl/curl.h>

#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace vantrel {
namespace {

// A sixth redirect makes curl give up with an error.
constexpr long maxRedirects = 5;
// The system's certificate bundle is a few hundred kilobytes; a deployment's own authority a few.
constexpr std::size_t maxCertificateBytes = std::size_t{16} << 20;
constexpr std::string_view parquetMagic = "PAR1";

TolvaError invalidAddress()
{
    return TolvaError::decoding("下载链接无效");
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// One part of a parsed address; none when curl has no such part or cannot give it.
std::optional<std::string> urlPart(CURLU* url, CURLUPart part, unsigned int flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || !text)
        return std::nullopt;
    // curl allocates the text, so it is copied first and then given back with curl_free.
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
    // Built with the length curl reports: a decoded %00 would end a plain C string early.
    std::string copy(decoded, static_cast<std::size_t>(length));
    curl_free(decoded);
    return copy;
}

// Both ends are included: 200 and 299 pass, while 199, 300 and the 0 curl reports before any
// answer do not.
bool isSuccess(long status)
{
    return status >= 200 && status <= 299;
}

// What a body's first and last bytes say about it: a Parquet file begins with "PAR1" and ends with
// its footer's length (four bytes, little-endian) and "PAR1" again.
class ParquetShape {
public:
    // Keeps the first four and last eight bytes however the body is cut into chunks, so memory use
    // does not grow with the file.
    void take(std::string_view chunk)
    {
        size_ += static_cast<std::int64_t>(chunk.size());
        // Takes just what head_ still lacks: with "PA" held, a chunk "R1xy" adds "R1". Once four
        // bytes are held the count is 0 and nothing is added.
        head_.append(chunk.substr(0, parquetMagic.size() - head_.size()));
        // A chunk of eight bytes or more contains the whole tail, so the older bytes are dropped.
        if (chunk.size() >= tailBytes) {
            tail_.assign(chunk.substr(chunk.size() - tailBytes));
            return;
        }
        tail_.append(chunk);
        // Seven bytes held and a chunk of three make ten, so the first two are erased.
        tail_.erase(0, tail_.size() > tailBytes ? tail_.size() - tailBytes : 0);
    }

    std::int64_t size() const { return size_; }

    // Why the body is no whole Parquet file; none when it may be one.
    std::optional<DownloadError> fault() const
    {
        if (size_ == 0)
            return DownloadError::empty();
        // A body of one to three bytes ends here as well, since head_ is then shorter than the
        // magic.
        if (head_ != parquetMagic)
            return DownloadError::notParquet();
        // The smallest file: the magic, a footer of at least one byte, its length and the magic.
        if (size_ < 13 || std::string_view(tail_).substr(4) != parquetMagic)
            return DownloadError::cutShort();
        // size_ is at least 13 here, so tail_ holds its full eight bytes and indexes 0 to 3 are
        // the length.
        std::uint32_t footerLength = 0;
        // Runs from the most significant byte down: the bytes 10 01 00 00 (hex) give 0x110, or
        // 272. The cast to unsigned char keeps a byte of 0x80 or more from turning negative and
        // spoiling the sum.
        for (int i = 3; i >= 0; --i)
            footerLength = footerLength << 8 | static_cast<unsigned char>(tail_[static_cast<std::size_t>(i)]);
        // The two magics and the length take 12 bytes, so a body of 100 bytes can hold a footer of
        // at most 88; 89 would reach into the leading magic.
        if (footerLength == 0 || footerLength > size_ - 12)
            return DownloadError::cutShort();
        return std::nullopt;
    }

private:
    static constexpr std::size_t tailBytes = 8;

    std::int64_t size_ = 0;
    std::string head_;
    std::string tail_;
};

// What the transfer callbacks share with the call that runs it.
struct Transfer {
    CURL* easy;
    const AtomicFile::Output* output;
    // Given to boundTransfer before the run; its tooSlow flag is read afterwards.
    PaceCheck pace;
    ParquetShape shape{};
    // The status that made writeChunk stop; 0 while none has.
    long rejectedStatus = 0;
    // Holds an exception from the output until curl has returned, because it must not unwind
    // through curl's C code.
    std::exception_ptr writeFailure{};
};

// curl takes a return value other than the number of bytes given as a failed write and ends the
// transfer. The cause is therefore stored in Transfer before 0 is returned.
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
        const std::string_view chunk(data, size * count);
        (*transfer.output)(chunk);
        // Counted only after the output has accepted the chunk, so size() never runs ahead of what
        // was written out.
        transfer.shape.take(chunk);
        return size * count;
    } catch (...) {
        transfer.writeFailure = std::current_exception();
        return 0;
    }
}

// The system's certificates followed by the deployment's own, for curl to trust together.
std::string trustedCertificates(CURL* handle, const std::filesystem::path& extra)
{
    std::error_code error;
    auto extraText = AtomicFile::read(extra, maxCertificateBytes, &error);
    if (!extraText)
        throw FileError(FileError::Operation::read, extra, error);
    // The path belongs to curl and is not freed here; it stays null when curl has no default
    // bundle.
    char* systemBundle = nullptr;
    curl_easy_getinfo(handle, CURLINFO_CAINFO, &systemBundle);
    // A system bundle that is absent or gives no text counts as empty, whereas the extra file
    // above must be readable.
    std::string text = systemBundle ? AtomicFile::read(systemBundle, maxCertificateBytes).value_or("") : "";
    // The newline keeps the bundle's last END line and the next BEGIN line apart when the bundle
    // does not end in one.
    return text.append("\n").append(*extraText);
}

// symlink_status does not follow links, so a link is refused even when it leads to a regular file;
// a rename would replace the link itself. A type that cannot be determined is refused too, with
// invalid_argument.
void requireReplaceable(const std::filesystem::path& destination)
{
    std::error_code error;
    const auto type = std::filesystem::symlink_status(destination, error).type();
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular)
        throw FileError(FileError::Operation::write, destination,
                        type == std::filesystem::file_type::directory ? std::errc::is_a_directory
                                                                      : std::errc::invalid_argument);
}

std::string describeDownloadError(DownloadError::Reason reason, std::int64_t received, std::int64_t announced)
{
    switch (reason) {
    case DownloadError::Reason::notHttps:
        return "下载链接不是 https 地址";
    case DownloadError::Reason::empty:
        return "下载到的文件是空的,未保存";
    case DownloadError::Reason::incomplete:
        return "下载不完整:收到 " + std::to_string(received) + " 字节,应为 " + std::to_string(announced) +
            " 字节;未保存";
    case DownloadError::Reason::notParquet:
        return "下载到的不是 Parquet 文件,未保存";
    case DownloadError::Reason::cutShort:
        return "下载到的 Parquet 文件不完整(结尾缺失),未保存";
    }
    // Reached only by a value outside the enumeration, as each Reason returns above.
    return {};
}

} // namespace

DownloadError::DownloadError(Reason reason, std::int64_t received, std::int64_t announced)
    : reason_(reason), received_(received), announced_(announced),
      description_(describeDownloadError(reason, received, announced))
{}

DownloadError DownloadError::incomplete(std::int64_t received, std::int64_t announced)
{
    return DownloadError(Reason::incomplete, received, announced);
}

FileDownloader::FileDownloader() : FileDownloader(Options{}) {}

FileDownloader::FileDownloader(Options options) : options_(std::move(options))
{
    initialiseCurl();
}

FileDownloader::Address FileDownloader::parseAddress(std::string_view text)
{
    // This method is static and may run before any downloader exists, so it cannot count on the
    // constructor's call.
    initialiseCurl();
    // curl would read "https:///name" or "https:/name" as the host "name"; an address names its host.
    const auto authority = text.find("://");
    if (authority == std::string_view::npos || authority + 3 >= text.size() || text[authority + 3] == '/' ||
        text.find('\0') != std::string_view::npos)
        throw invalidAddress();
    const std::unique_ptr<CURLU, CurlUrlDeleter> url(curl_url());
    if (!url)
        throw invalidAddress();
    // No default scheme: a relative or scheme-less text is no address.
    if (curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), 0) != CURLUE_OK)
        throw invalidAddress();
    const auto scheme = urlPart(url.get(), CURLUPART_SCHEME);
    const auto host = urlPart(url.get(), CURLUPART_HOST);
    auto full = urlPart(url.get(), CURLUPART_URL);
    if (!scheme || !host || host->empty() || !full)
        throw invalidAddress();
    if (scheme != "https")
        throw DownloadError::notHttps();
    // The last component of the path as sent, decoded on its own: an encoded "/" stays inside it.
    const std::string path = urlPart(url.get(), CURLUPART_PATH).value_or("");
    // "/packs/a%2Fb" yields "a/b", so the component may itself contain "/". Without any "/" rfind
    // returns npos, and npos + 1 wraps to 0, which takes the whole path.
    return {.url = std::move(*full), .lastPathComponent = percentDecoded(path.substr(path.rfind('/') + 1))};
}

std::int64_t FileDownloader::download(const Address& address, const std::filesystem::path& destination,
                                      std::stop_token stop) const
{
    // Both checks come before the call is counted and before anything in the folder is touched.
    throwIfCancelled(stop);
    requireReplaceable(destination);
    {
        std::lock_guard lock(runningMutex_);
        ++running_;
    }
    // The destructor counts down on every way out, thrown errors included; without it
    // waitUntilIdle would wait its full bound after one failure. It notifies after releasing the
    // mutex, so a woken waiter can take it at once.
    struct Ended {
        const FileDownloader& downloader;
        ~Ended()
        {
            {
                std::lock_guard lock(downloader.runningMutex_);
                --downloader.running_;
            }
            downloader.runningChanged_.notify_all();
        }
    } ended{*this};
    const std::string stems[] = {std::string(temporaryStem)};
    // A bare file name has an empty parent path, for which "." names the current folder.
    AtomicFile::removeStaleTemporaries(destination.parent_path().empty() ? "." : destination.parent_path(), stems);
    return transfer(address, destination, stop);
}

// The wait releases the mutex, so downloads can still count down. False means that one was still
// running when the bound passed; new downloads are not held back.
bool FileDownloader::waitUntilIdle(std::chrono::milliseconds bound) const
{
    std::unique_lock lock(runningMutex_);
    return runningChanged_.wait_for(lock, bound, [this] { return running_ == 0; });
}

std::int64_t FileDownloader::transfer(const Address& address, const std::filesystem::path& destination,
                                      const std::stop_token& stop) const
{
    AtomicFile::replace(
        destination,
        [&](const AtomicFile::Output& output) {
            char errorText[CURL_ERROR_SIZE] = {};
            // Declared before the buffers they point to, so that they go first.
            const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
            const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
            if (!multi || !easy)
                throw TolvaError::network(curl_easy_strerror(CURLE_OUT_OF_MEMORY));
            CURL* handle = easy.get();
            Transfer transfer{.easy = handle, .output = &output, .pace = {.watch = LowSpeedWatch(options_.lowSpeed)}};
            curl_easy_setopt(handle, CURLOPT_URL, address.url.c_str());
            curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
            // The second limit covers redirects: an https address that redirects to http fails
            // instead of being followed.
            curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
            curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
            curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(handle, CURLOPT_MAXREDIRS, maxRedirects);
            curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
            // caFile wins when both are set; extraCaFile is then not even read.
            if (options_.caFile) {
                curl_easy_setopt(handle, CURLOPT_CAINFO, options_.caFile->c_str());
            } else if (options_.extraCaFile) {
                std::string trusted = trustedCertificates(handle, *options_.extraCaFile);
                // trusted is destroyed at the end of this block, before the transfer runs, so curl
                // must take its own copy.
                curl_blob blob{.data = trusted.data(), .len = trusted.size(), .flags = CURL_BLOB_COPY};
                curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &blob);
            }
            curl_easy_setopt(handle, CURLOPT_VERBOSE, 0L); // the address is signed
            // Keeps curl from using signals for its timeouts, which would not suit a program with
            // several threads.
            curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
            boundTransfer(handle, options_.idleTimeout, transfer.pace);
            curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &writeChunk);
            curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
            curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);

            CURLcode result = CURLE_OK;
            // Only TransportError is translated; other exceptions, such as a cancellation, pass
            // through unchanged.
            try {
                result = runTransfer(multi.get(), handle, stop);
            } catch (const TransportError& failure) {
                throw TolvaError::network(failure.failure());
            }
            // From here the order matters. A stop by writeChunk leaves a mere write error in
            // result, so the causes stored in Transfer are looked at before curl's own code.
            if (transfer.writeFailure)
                std::rethrow_exception(transfer.writeFailure);
            if (transfer.rejectedStatus != 0)
                throw TolvaError::http(transfer.rejectedStatus);
            if (transfer.pace.tooSlow)
                throw TolvaError::tooSlow(options_.lowSpeed.bytesPerSecond, options_.lowSpeed.period.count());
            // Stays -1 when the server announces no length, and the comparison is then skipped.
            curl_off_t announced = -1;
            curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
            // Comes before the test of result, so a connection lost after 600 of 1000 announced
            // bytes is reported as incomplete(600, 1000) and not as a general network error.
            if (announced >= 0 && announced != transfer.shape.size())
                throw DownloadError::incomplete(transfer.shape.size(), announced);
            if (result != CURLE_OK)
                throw TolvaError::network(transferFailure(handle, result, errorText));
            // writeChunk sees a status only when body bytes arrive; an answer such as a 404
            // without a body is caught here.
            long status = 0;
            curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
            if (!isSuccess(status))
                throw TolvaError::http(status);
            if (const auto fault = transfer.shape.fault())
                throw *fault;
            // Checked again at the last moment: the rename must only ever replace a regular file.
            requireReplaceable(destination);
        },
        AtomicFile::Access::document, temporaryStem);

    // The new file is already in place, so failing to read its size is no failed download: 0 is
    // returned instead.
    std::error_code error;
    const auto size = std::filesystem::file_size(destination, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

} // namespace vantrel
