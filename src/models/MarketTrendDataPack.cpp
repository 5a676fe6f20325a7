/*
 * Downloads a market dump in two loads: the first fetches a link, the second saves the file it
 * points to. Between them a save location is chosen, with a file name proposed from the link.
 * Progress, success and failure all go to dumpStatus_, and the status is cleared when no location
 * is chosen.
 */
#include "models/MarketTrendModel.h"

#include "data/AShareDataProvider.h"
#include "data/ByteCountFormat.h"
#include "data/UnicodeText.h"

#include <algorithm>

namespace vantrel {
namespace {

// Counted in bytes, not characters: 85 Chinese characters of 3 UTF-8 bytes each just fit, 86 do
// not.
constexpr std::size_t maxFileNameBytes = 255;

// A name the save dialog can show as it is: UTF-8 (the address is percent-decoded bytes) without
// controls or bidirectional overrides.
bool isPlainFileName(std::string_view name)
{
    // A leading dot would hide the file on Unix systems, and the test also rules out "." and "..";
    // a slash would turn the name into a path.
    return !name.empty() && name.size() <= maxFileNameBytes && !name.starts_with('.') &&
        name.find_first_of("/\\") == std::string_view::npos && UnicodeText::isValidUtf8(name) &&
        !UnicodeText::hasHiddenControl(name);
}

} // namespace

std::string MarketTrendModel::proposedDumpFileName(std::string_view lastPathComponent, MarketDumpKind kind)
{
    if (isPlainFileName(lastPathComponent))
        return std::string(lastPathComponent);
    return std::string(rawValue(kind)) + ".parquet";
}

void MarketTrendModel::downloadDump(MarketDumpKind kind)
{
    assign(dumpStatus_, "获取下载链接…");
    launch([data = data(), kind](const LoadContext& load) { return data->marketDumpLink(kind, load.stop()); },
           [this, kind](MarketDumpLink link) { downloadTo(kind, link); },
           [this](const std::exception_ptr& error) { failDump(error); });
}

void MarketTrendModel::downloadTo(MarketDumpKind kind, const MarketDumpLink& link)
{
    // Throws the decoding error of an unusable address, which ends up in dumpStatus; the address
    // itself is signed and never shown.
    FileDownloader::Address address = FileDownloader::parseAddress(link.presigned_url);
    const auto destination =
        chooser_ ? chooser_->chooseSaveLocation(proposedDumpFileName(address.lastPathComponent, kind)) : std::nullopt;
    // A missing chooser and a dismissed dialog both end here, without a download or an error text.
    if (!destination) {
        assign(dumpStatus_, std::nullopt);
        return;
    }
    assign(dumpStatus_, "下载中…");
    // The list holds weak references, so it keeps no load alive; expired entries are dropped
    // before a new one is added.
    std::erase_if(
        downloads_, [](const std::weak_ptr<LoadTask>& download) { return download.expired(); });
    downloads_.push_back(
        launch([downloader = downloader_, address = std::move(address), destination = *destination](
                   const LoadContext& load) { return downloader->download(address, destination, load.stop()); },
               [this, name = destination->filename().string()](std::int64_t size) {
                   assign(dumpStatus_, "已保存 " + name + "(" + ByteCountFormat::fileSize(size) + ")");
               },
               [this](const std::exception_ptr& error) { failDump(error); }));
}

void MarketTrendModel::failDump(const std::exception_ptr& error)
{
    // A cancelled load leaves the status as it was.
    if (!isCancellation(error))
        assign(dumpStatus_, describe()(error));
}

} // namespace vantrel
