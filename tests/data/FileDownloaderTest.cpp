/*
 * Tests FileDownloader from parsing an address to the file in its folder, against a loopback HTTPS
 * server with a test certificate. A download goes through parseAddress, the transfer into a
 * temporary file beside the destination, a check that the body is a whole Parquet file, and the
 * replacement of the destination. The failure cases therefore look at the error, at the earlier
 * file's content and at the folder's entries. Umask, locks, stop requests and certificate
 * authorities are varied around that path.
 */
#include "data/Cancelled.h"
#include "data/FileDownloader.h"
#include "data/FileError.h"
#include "data/TolvaError.h"

#include "support/LoopbackServer.h"
#include "support/ParquetShape.h"
#include "support/TemporaryDirectory.h"
#include "support/TestCertificate.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vantrel {
namespace {

using testing::LoopbackServer;
using testing::parquetShaped;
using testing::ScriptedAnswer;
using Strings = std::vector<std::string>;

struct AddressRow {
    const char* text;
    const char* lastPathComponent; // nullptr: refused
    bool notHttps = false; // refused as an address of another scheme, not as no address
};

const AddressRow addressRows[] = {
    {"https://packs.example.com/market/daily-k.parquet?X-Signature=abc&Expires=1", "daily-k.parquet"},
    {"https://packs.example.com/market/", ""},
    {"https://packs.example.com", ""},
    {"HTTPS://packs.example.com/a.parquet", "a.parquet"},
    {"https://packs.example.com/%E6%97%A5%E7%BA%BF.parquet", "日线.parquet"},
    {"https://packs.example.com/a%2F..%2Fb", "a/../b"},
    {"http://packs.example.com/daily-k.parquet", nullptr, true},
    {"ftp://packs.example.com/daily-k.parquet", nullptr, true},
    {"file:///etc/passwd", nullptr},
    {"/market/daily-k.parquet", nullptr},
    {"packs.example.com/daily-k.parquet", nullptr},
    {"https://", nullptr},
    {"https:///daily-k.parquet", nullptr},
    {"https:/packs.example.com/daily-k.parquet", nullptr},
    {"https://packs.example.com/a b", nullptr},
    {"", nullptr},
};

TEST(FileDownloaderAddress, RefusesAnAddressWithANulInside)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps the whole length; as a plain C string the text would end at the NUL and
    // look like a valid address.
    EXPECT_THROW(FileDownloader::parseAddress("https://packs.example.com/a\0.evil.com/b"sv), TolvaError);
}

TEST(FileDownloaderAddress, AcceptsOnlyAbsoluteHttpsAddressesWithAHost)
{
    for (const auto& row : addressRows) {
        SCOPED_TRACE(row.text);
        if (row.lastPathComponent) {
            EXPECT_EQ(FileDownloader::parseAddress(row.text).lastPathComponent, row.lastPathComponent);
            continue;
        }
        // The two kinds of refusal have different types, so each handler also checks that the row
        // expected its kind.
        try {
            FileDownloader::parseAddress(row.text);
            ADD_FAILURE() << "accepted";
        } catch (const TolvaError& error) {
            EXPECT_FALSE(row.notHttps);
            EXPECT_EQ(error, TolvaError::decoding("下载链接无效"));
        } catch (const DownloadError& error) {
            EXPECT_TRUE(row.notHttps);
            EXPECT_EQ(error, DownloadError::notHttps());
        }
    }
}

class FileDownloaderTest : public ::testing::Test {
protected:
    // The members, downloader included, are built before this body writes the file. That works
    // because the authority is read when a download starts and not when the downloader is built.
    FileDownloaderTest() { certificate.writePem(trust.path() / "ca.pem"); }

    std::int64_t download(const std::string& path, const std::string& name = "pack.parquet",
                          std::stop_token stop = {}) const
    {
        return downloader.download(FileDownloader::parseAddress(server.baseURL() + path), folder.path() / name, stop);
    }

    // Catches just the expected type, so an exception of another type leaves this function and
    // fails the test with its own message. A download that succeeds is turned into a logic_error.
    template <class Error>
    Error downloadFailure(const std::string& path, const std::string& name = "pack.parquet") const
    {
        try {
            download(path, name);
        } catch (const Error& error) {
            return error;
        }
        throw std::logic_error("the download did not fail as expected");
    }

    testing::TestCertificate certificate;
    // Built from the certificate, which must therefore be declared before it.
    LoopbackServer server{certificate};
    testing::TemporaryDirectory trust;
    // Kept apart from the trust folder so that entries() lists nothing but what downloads leave
    // behind.
    testing::TemporaryDirectory folder;
    FileDownloader downloader{FileDownloader::Options{.caFile = trust.path() / "ca.pem"}};
};

TEST_F(FileDownloaderTest, StreamsTheBodyToTheDestinationWithoutAnyClientHeader)
{
    std::string footer(3'000'000, '\0');
    // The pattern repeats every 251 bytes, which is not a divisor of the usual buffer sizes, so a
    // lost, doubled or swapped block would change the content.
    for (std::size_t i = 0; i < footer.size(); ++i)
        footer[i] = static_cast<char>(i * 7 % 251);
    const std::string body = parquetShaped(footer);
    server.script("/market/daily-k.parquet", {ScriptedAnswer::json(body)});

    // The Parquet shape adds 12 bytes to the footer: the magic at both ends and a four-byte
    // length, 4 + 4 + 4.
    EXPECT_EQ(download("/market/daily-k.parquet?X-Signature=abc"), 3'000'012);
    EXPECT_EQ(folder.read("pack.parquet"), body);
    // The temporary file is gone after a success as well.
    EXPECT_EQ(folder.entries(), Strings{"pack.parquet"});
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, "X-Signature=abc");
    EXPECT_FALSE(requests[0].header("X-api-key"));
}

TEST_F(FileDownloaderTest, ReplacesAnExistingFileAndFollowsHttpsRedirects)
{
    folder.write("pack.parquet", "old");
    ScriptedAnswer redirect = ScriptedAnswer::json("", 302);
    redirect.headers = {{"Location", server.baseURL() + "/signed/pack"}};
    server.script("/pack", {redirect});
    server.script("/signed/pack", {ScriptedAnswer::json(parquetShaped("new content"))});

    // "new content" has 11 bytes, and with the 12 of the shape that makes 23. The size is that of
    // the final answer, not of the redirect.
    EXPECT_EQ(download("/pack"), 23);
    EXPECT_EQ(folder.read("pack.parquet"), parquetShaped("new content"));
    EXPECT_EQ(folder.entries(), Strings{"pack.parquet"});
}

TEST_F(FileDownloaderTest, SavesAPackAsAUsersDocument)
{
    server.script("/pack", {ScriptedAnswer::json(parquetShaped("pack"))});
    // The umask belongs to the whole process, so the old value is kept and put back at the end.
    // With 022, a new file's usual 0666 becomes 0644.
    const mode_t saved = ::umask(022);
    download("/pack", "new.parquet");
    folder.write("shared.parquet", "old");
    std::filesystem::permissions(folder.path() / "shared.parquet", std::filesystem::perms(0644));
    ::umask(077); // the user's file keeps its own permissions, whatever the umask says
    download("/pack", "shared.parquet");
    ::umask(saved);

    const auto permissions = [&](const char* name) {
        // The mask leaves the nine read, write and execute bits for the comparison.
        return std::filesystem::status(folder.path() / name).permissions() & std::filesystem::perms::all;
    };
    EXPECT_EQ(permissions("new.parquet"), std::filesystem::perms(0644));
    EXPECT_EQ(permissions("shared.parquet"), std::filesystem::perms(0644));
    EXPECT_EQ(folder.read("shared.parquet"), parquetShaped("pack"));
}

TEST_F(FileDownloaderTest, AFailureKeepsTheExistingFileWholeAndLeavesNoTemporaryFile)
{
    ScriptedAnswer toHttp = ScriptedAnswer::json("", 302);
    // The same server address under plain http, so that following the redirect would leave TLS.
    toHttp.headers = {{"Location", "http://127.0.0.1:" + std::to_string(server.port()) + "/plain"}};
    server.script("/to-http", {toHttp});
    ScriptedAnswer dropped = ScriptedAnswer::json(std::string(100'000, 'x'));
    dropped.dropConnection = true;
    server.script("/dropped", {dropped});
    server.script("/expired", {ScriptedAnswer::json("<Error>expired</Error>", 403)});

    folder.write("pack.parquet", "the user's file");
    EXPECT_EQ(downloadFailure<TolvaError>("/missing"), TolvaError::http(404));
    EXPECT_EQ(downloadFailure<TolvaError>("/expired"), TolvaError::http(403));
    // The second number is one more than the 100'000 bytes of the scripted body, so the announced
    // length cannot be met.
    EXPECT_EQ(downloadFailure<DownloadError>("/dropped"), DownloadError::incomplete(0, 100'001));
    EXPECT_TRUE(downloadFailure<TolvaError>("/to-http").as<TolvaError::Network>());
    // The redirect is refused before anything is sent in the clear.
    EXPECT_TRUE(server.requests("/plain").empty());

    EXPECT_EQ(folder.read("pack.parquet"), "the user's file");
    EXPECT_EQ(folder.entries(), Strings{"pack.parquet"});
}

TEST_F(FileDownloaderTest, VerifiesTheServerCertificate)
{
    server.script("/pack", {ScriptedAnswer::json(parquetShaped("data"))});
    // Has no caFile, so nothing it trusts vouches for the test certificate.
    const FileDownloader trustingTheSystem;
    try {
        trustingTheSystem.download(FileDownloader::parseAddress(server.baseURL() + "/pack"),
                                   folder.path() / "pack.parquet", {});
        ADD_FAILURE() << "a certificate no authority signed was accepted";
    } catch (const TolvaError& error) {
        EXPECT_TRUE(error.as<TolvaError::Network>());
    }
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(FileDownloaderTest, ReplacesNothingButARegularFile)
{
    server.script("/pack", {ScriptedAnswer::json("data")});
    std::filesystem::create_directory(folder.path() / "folder.parquet");
    folder.write("target", "linked");
    // A link is refused even though its target is a regular file; replacing it would destroy the
    // link, and writing through it would change the target.
    std::filesystem::create_symlink(folder.path() / "target", folder.path() / "link.parquet");

    for (const char* name : {"folder.parquet", "link.parquet"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(download("/pack", name), std::runtime_error);
    }
    // The destination is checked before the network is used, so a refusal costs no transfer.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "folder.parquet"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "link.parquet"));
    EXPECT_EQ(folder.read("target"), "linked");
    EXPECT_EQ(folder.entries(), (Strings{"folder.parquet", "link.parquet", "target"}));
}

TEST_F(FileDownloaderTest, AStopEndsTheTransferWithCancelledAndNoFile)
{
    ScriptedAnswer slow = ScriptedAnswer::json("late");
    slow.delay = std::chrono::seconds(60); // cut short when the server stops
    server.script("/slow", {slow});

    std::stop_source stop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            download("/slow", "pack.parquet", stop.get_token());
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // The stop has to arrive during the transfer; the case of a stop that comes first is tested
    // below.
    ASSERT_TRUE(server.waitForRequests(1));
    stop.request_stop();
    worker.join();
    EXPECT_THROW(std::rethrow_exception(failure), Cancelled);
    EXPECT_TRUE(folder.entries().empty());

    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_THROW(download("/slow", "pack.parquet", stopped.get_token()), Cancelled);
    // The count is still that of the first download: a stop requested beforehand ends the call
    // before a request is made.
    EXPECT_EQ(server.requestCount(), 1u);
}

// Each answer below came with status 200 and used to replace the user's file.
TEST_F(FileDownloaderTest, ABodyThatIsNoWholeParquetFileLeavesTheEarlierFileAsItWas)
{
    constexpr std::size_t MiB = std::size_t{1} << 20;
    const auto streamed = [](std::string pattern, std::size_t bytes, bool closeDelimited, bool announced) {
        ScriptedAnswer answer = ScriptedAnswer::json(std::move(pattern));
        answer.streamedBytes = bytes;
        answer.closeDelimited = closeDelimited;
        answer.announceLength = announced;
        return answer;
    };
    ScriptedAnswer cutAnnounced = ScriptedAnswer::json(parquetShaped(std::string(5000, 'f')));
    cutAnnounced.dropConnection = true;
    std::string longFooter = parquetShaped("footer");
    // The length stands in the four bytes before the closing magic, lowest byte first. Setting the
    // lowest to 'z' claims 122 bytes in a file of 6 + 12 = 18.
    longFooter[longFooter.size() - 8] = 'z'; // a footer longer than the file
    // The opening magic decides between the errors: without it the body is notParquet, with it but
    // without a complete end it is cutShort. PAR1PAR1 has both magics but no room for the length
    // between them. The announced 5013 is 5000 + 12 bytes of pack and one more.
    const struct {
        const char* name;
        ScriptedAnswer answer;
        DownloadError expected;
    } rows[] = {
        {"no body", ScriptedAnswer::json(""), DownloadError::empty()},
        {"an HTML error page", ScriptedAnswer::json("<html><body>Service Unavailable</body></html>"),
         DownloadError::notParquet()},
        {"close-delimited, cut after 1 MB", streamed("PAR1" + std::string(60, 'r'), MiB, true, false),
         DownloadError::cutShort()},
        {"chunked, cut short", streamed("PAR1" + std::string(60, 'r'), MiB, false, false), DownloadError::cutShort()},
        {"an announced length that never arrived", cutAnnounced, DownloadError::incomplete(0, 5013)},
        {"a footer longer than the file", ScriptedAnswer::json(longFooter), DownloadError::cutShort()},
        {"only the magic", ScriptedAnswer::json("PAR1PAR1"), DownloadError::cutShort()},
    };
    const std::string earlier = parquetShaped("the user's earlier pack");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Written anew for each row, so that damage done in one row cannot be mistaken for the
        // fault of the next.
        folder.write("pack.parquet", earlier);
        server.script("/pack", {row.answer});
        EXPECT_EQ(downloadFailure<DownloadError>("/pack"), row.expected);
        EXPECT_EQ(folder.read("pack.parquet"), earlier);
        EXPECT_EQ(folder.entries(), Strings{"pack.parquet"});
    }
}

// The idle limit alone would let a body of two bytes a second run for ever.
TEST_F(FileDownloaderTest, ATricklingBodyEndsAsTooSlowAndLeavesNoTemporaryFile)
{
    const ScriptedAnswer trickling = ScriptedAnswer::trickling("PAR1", std::chrono::milliseconds(50));
    server.script("/pack", {trickling});
    // A limit of its own makes the transfer fail after about a second instead of after the default
    // period.
    const FileDownloader impatient(FileDownloader::Options{
        .caFile = trust.path() / "ca.pem", .lowSpeed = {.bytesPerSecond = 1000, .period = std::chrono::seconds(1)}});

    folder.write("pack.parquet", "the user's file");
    try {
        impatient.download(FileDownloader::parseAddress(server.baseURL() + "/pack"), folder.path() / "pack.parquet",
                           {});
        ADD_FAILURE() << "the trickle was saved";
    } catch (const TolvaError& error) {
        // The transport's limit reaches the user's error as bytes per second and seconds.
        EXPECT_EQ(error, TolvaError::tooSlow(1000, 1));
    }
    EXPECT_EQ(folder.read("pack.parquet"), "the user's file");
    EXPECT_EQ(folder.entries(), Strings{"pack.parquet"});
}

TEST_F(FileDownloaderTest, SavesUnderANameOfTheLongestLengthAFolderTakes)
{
    server.script("/pack", {ScriptedAnswer::json(parquetShaped("pack"))});
    // 247 letters and the 8 of ".parquet" make 255, the usual limit for a name. A temporary named
    // after the destination with anything added would be too long to create.
    const std::string longest = std::string(247, 'k') + ".parquet";
    ASSERT_EQ(longest.size(), 255u);
    download("/pack", longest);
    EXPECT_EQ(folder.read(longest), parquetShaped("pack"));
    EXPECT_EQ(folder.entries(), Strings{longest});
}

// A killed download leaves its temporary behind; the next one into that folder takes it away, but
// never one still being written, nor anything else that only looks alike.
TEST_F(FileDownloaderTest, RemovesTheFoldersStaleDownloadTemporariesOnly)
{
    server.script("/pack", {ScriptedAnswer::json(parquetShaped("pack"))});
    // The near misses include another prefix, a suffix of five characters instead of six and a
    // name without the leading dot.
    const Strings kept = {".pack.parquet.Ab12Cd", ".vantrel-download.Ab12C", ".vantrel-download.being", "notes.txt",
                          "vantrel-download.Ab12Cd"};
    for (const auto& name : kept)
        folder.write(name, "kept");
    // Has the full prefix and six characters after it, and nobody holds it open, so it is the one
    // to go.
    folder.write(".vantrel-download.Xy34Zw", "killed");
    const int writing = ::open((folder.path() / ".vantrel-download.being").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writing, 0);
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);

    download("/pack", "daily-k.parquet");
    ::close(writing);

    Strings expected = kept;
    expected.push_back("daily-k.parquet");
    // entries() is compared as a sorted list, so the new name has to be moved to its place.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.entries(), expected);
    // Being listed is not enough: the content shows that these files were not emptied or written
    // again.
    for (const auto& name : kept)
        EXPECT_EQ(folder.read(name), "kept") << name;
}

TEST_F(FileDownloaderTest, TrustsADeploymentsOwnAuthorityBesidesTheSystems)
{
    server.script("/pack", {ScriptedAnswer::json(parquetShaped("pack"))});
    // extraCaFile is the deployment's addition, while the fixture's downloader uses caFile.
    const FileDownloader deployment(FileDownloader::Options{.extraCaFile = trust.path() / "ca.pem"});
    deployment.download(FileDownloader::parseAddress(server.baseURL() + "/pack"), folder.path() / "pack.parquet", {});
    EXPECT_EQ(folder.read("pack.parquet"), parquetShaped("pack"));

    const FileDownloader missingAuthority(FileDownloader::Options{.extraCaFile = trust.path() / "missing.pem"});
    // Building a downloader with a missing authority is no error; the download fails instead, and
    // leaves no file behind.
    EXPECT_THROW(missingAuthority.download(FileDownloader::parseAddress(server.baseURL() + "/pack"),
                                           folder.path() / "other.parquet", {}),
                 FileError);
    EXPECT_EQ(folder.entries(), Strings{"pack.parquet"});
}

// A quitting program cancels its downloads and waits for them to tidy up.
TEST_F(FileDownloaderTest, ACancelledDownloadRemovesItsTemporaryBeforeTheDownloaderIsIdle)
{
    const ScriptedAnswer trickling = ScriptedAnswer::trickling("PAR1", std::chrono::milliseconds(20));
    server.script("/pack", {trickling});
    std::stop_source stop;
    std::thread worker([&] {
        try {
            download("/pack", "pack.parquet", stop.get_token());
        } catch (const Cancelled&) {}
    });
    ASSERT_TRUE(server.waitForRequests(1));
    // A request at the server does not yet mean a temporary in the folder, so this waits until
    // body bytes are flowing.
    while (server.streamedBytes() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(folder.entries().size(), 1u) << "the temporary is being written";
    // A wait of zero just asks for the state, and the running download makes it false.
    EXPECT_FALSE(downloader.waitUntilIdle(std::chrono::milliseconds(0)));
    stop.request_stop();
    // Checked before the join on purpose: idle has to mean that the temporary is already removed,
    // because a quitting program relies on this call and not on the worker's end.
    EXPECT_TRUE(downloader.waitUntilIdle(std::chrono::seconds(10)));
    EXPECT_TRUE(folder.entries().empty());
    worker.join();
}

} // namespace
} // namespace vantrel
