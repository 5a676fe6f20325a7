#include "data/Cancelled.h"
#include "data/FileDownloader.h"
#include "data/TolvaError.h"

#include "support/LoopbackServer.h"
#include "support/TemporaryDirectory.h"
#include "support/TestCertificate.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

namespace vantrel {
namespace {

using testing::LoopbackServer;
using testing::ScriptedAnswer;
using Strings = std::vector<std::string>;

struct AddressRow {
    const char* text;
    const char* lastPathComponent; // nullptr: refused
};

const AddressRow addressRows[] = {
    {"https://packs.example.com/market/daily-k.parquet?X-Signature=abc&Expires=1", "daily-k.parquet"},
    {"https://packs.example.com/market/", ""},
    {"https://packs.example.com", ""},
    {"HTTPS://packs.example.com/a.parquet", "a.parquet"},
    {"https://packs.example.com/%E6%97%A5%E7%BA%BF.parquet", "日线.parquet"},
    {"https://packs.example.com/a%2F..%2Fb", "a/../b"},
    {"http://packs.example.com/daily-k.parquet", nullptr},
    {"ftp://packs.example.com/daily-k.parquet", nullptr},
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
        try {
            FileDownloader::parseAddress(row.text);
            ADD_FAILURE() << "accepted";
        } catch (const TolvaError& error) {
            EXPECT_EQ(error, TolvaError::decoding("下载链接无效"));
        }
    }
}

class FileDownloaderTest : public ::testing::Test {
protected:
    FileDownloaderTest() { certificate.writePem(trust.path() / "ca.pem"); }

    std::int64_t download(const std::string& path, const std::string& name = "pack.parquet",
                          std::stop_token stop = {}) const
    {
        return downloader.download(FileDownloader::parseAddress(server.baseURL() + path), folder.path() / name, stop);
    }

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
    LoopbackServer server{certificate};
    testing::TemporaryDirectory trust;
    testing::TemporaryDirectory folder;
    FileDownloader downloader{FileDownloader::Options{.caFile = trust.path() / "ca.pem"}};
};

TEST_F(FileDownloaderTest, StreamsTheBodyToTheDestinationWithoutAnyClientHeader)
{
    std::string body(3'000'000, '\0');
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7 % 251);
    server.script("/market/daily-k.parquet", {ScriptedAnswer::json(body)});

    EXPECT_EQ(download("/market/daily-k.parquet?X-Signature=abc"), 3'000'000);
    EXPECT_EQ(folder.read("pack.parquet"), body);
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
    server.script("/signed/pack", {ScriptedAnswer::json("new content")});

    EXPECT_EQ(download("/pack"), 11);
    EXPECT_EQ(folder.read("pack.parquet"), "new content");
    EXPECT_EQ(folder.entries(), Strings{"pack.parquet"});
}

TEST_F(FileDownloaderTest, SavesAPackAsAUsersDocument)
{
    server.script("/pack", {ScriptedAnswer::json("pack"), ScriptedAnswer::json("pack")});
    const mode_t saved = ::umask(022);
    download("/pack", "new.parquet");
    folder.write("shared.parquet", "old");
    std::filesystem::permissions(folder.path() / "shared.parquet", std::filesystem::perms(0644));
    ::umask(077); // the user's file keeps its own permissions, whatever the umask says
    download("/pack", "shared.parquet");
    ::umask(saved);

    const auto permissions = [&](const char* name) {
        return std::filesystem::status(folder.path() / name).permissions() & std::filesystem::perms::all;
    };
    EXPECT_EQ(permissions("new.parquet"), std::filesystem::perms(0644));
    EXPECT_EQ(permissions("shared.parquet"), std::filesystem::perms(0644));
    EXPECT_EQ(folder.read("shared.parquet"), "pack");
}

TEST_F(FileDownloaderTest, AFailureKeepsTheExistingFileWholeAndLeavesNoTemporaryFile)
{
    ScriptedAnswer toHttp = ScriptedAnswer::json("", 302);
    toHttp.headers = {{"Location", "http://127.0.0.1:" + std::to_string(server.port()) + "/plain"}};
    server.script("/to-http", {toHttp});
    ScriptedAnswer dropped = ScriptedAnswer::json(std::string(100'000, 'x'));
    dropped.dropConnection = true;
    server.script("/dropped", {dropped});
    server.script("/expired", {ScriptedAnswer::json("<Error>expired</Error>", 403)});

    folder.write("pack.parquet", "the user's file");
    EXPECT_EQ(downloadFailure<TolvaError>("/missing"), TolvaError::http(404));
    EXPECT_EQ(downloadFailure<TolvaError>("/expired"), TolvaError::http(403));
    EXPECT_TRUE(downloadFailure<TolvaError>("/dropped").as<TolvaError::Network>());
    EXPECT_TRUE(downloadFailure<TolvaError>("/to-http").as<TolvaError::Network>());
    EXPECT_TRUE(server.requests("/plain").empty());

    EXPECT_EQ(folder.read("pack.parquet"), "the user's file");
    EXPECT_EQ(folder.entries(), Strings{"pack.parquet"});
}

TEST_F(FileDownloaderTest, VerifiesTheServerCertificate)
{
    server.script("/pack", {ScriptedAnswer::json("data")});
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
    std::filesystem::create_symlink(folder.path() / "target", folder.path() / "link.parquet");

    for (const char* name : {"folder.parquet", "link.parquet"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(download("/pack", name), std::runtime_error);
    }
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
    ASSERT_TRUE(server.waitForRequests(1));
    stop.request_stop();
    worker.join();
    EXPECT_THROW(std::rethrow_exception(failure), Cancelled);
    EXPECT_TRUE(folder.entries().empty());

    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_THROW(download("/slow", "pack.parquet", stopped.get_token()), Cancelled);
    EXPECT_EQ(server.requestCount(), 1u);
}

} // namespace
} // namespace vantrel
