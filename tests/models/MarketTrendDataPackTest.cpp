/*
 * Exercises the download of a market data pack: the model asks the data provider for a presigned
 * address, checks it, lets a save dialog choose the target, and fetches the file from a local
 * HTTPS server. The tests script the link and the server's answers separately, then pump the main
 * loop until the status text leaves its in-progress stages. Besides that text they check the
 * target folder's exact contents, because a failed or abandoned download must leave earlier files
 * as they were and no temporary behind. A table of name components covers the file name proposed
 * to the dialog.
 */
#include "models/MarketTrendModel.h"

#include "data/TolvaError.h"

#include "support/FakeSaveLocationChooser.h"
#include "support/LoopbackServer.h"
#include "support/ParquetShape.h"
#include "support/TestCertificate.h"

#include "ModelTesting.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::LoopbackServer;
using testing::parquetShaped;
using testing::ScriptedAnswer;
using testing::TextRecorder;
using Strings = std::vector<std::string>;

using FakeSaveDialog = testing::FakeSaveLocationChooser;

// Member order matters: the model comes last, so it is destroyed while the server, the folders and
// the dialog still exist.
class MarketTrendDataPackTest : public ::testing::Test {
protected:
    MarketTrendDataPackTest()
    {
        // The downloader was given this path when the members were built, so the file has to be
        // there before the first download starts.
        certificate.writePem(trust.path() / "ca.pem");
        model.setSaveLocationChooser(dialog);
        server.script("/packs/daily-k.parquet", {ScriptedAnswer::json(parquetShaped("daily bars"))});
    }

    // Sets only the address the data provider hands out; what the server returns for that path is
    // scripted separately.
    void link(const std::string& url) { world.data->script.marketDumpLink.answer({.presigned_url = url}); }
    std::string signedURL(const std::string& path) const { return server.baseURL() + path + "?X-Signature=s3cr3t"; }

    // Returns when the status is neither of the two in-progress texts. An empty status also ends
    // the wait, which is how a cancelled dialog finishes. This relies on downloadDump setting the
    // first stage before it returns; otherwise the status of an earlier download would end the
    // wait at once.
    void download(MarketDumpKind kind = MarketDumpKind::dailyK)
    {
        model.downloadDump(kind);
        ASSERT_TRUE(
            world.pumpUntil([&] { return model.dumpStatus() != "获取下载链接…" && model.dumpStatus() != "下载中…"; }));
    }

    testing::TestCertificate certificate;
    LoopbackServer server{certificate};
    // Kept apart from the target folder, so the certificate file does not turn up when a test
    // compares that folder's entries.
    testing::TemporaryDirectory trust;
    testing::TemporaryDirectory folder;
    testing::ModelWorld world;
    std::shared_ptr<FakeSaveDialog> dialog = std::make_shared<FakeSaveDialog>(folder.path());
    MarketTrendModel model{
        world.services(), world.store,
        std::make_shared<FileDownloader>(FileDownloader::Options{.caFile = trust.path() / "ca.pem"})};
};

TEST_F(MarketTrendDataPackTest, SavesThePackWhereTheUserChoseAndReportsEachStage)
{
    link(signedURL("/packs/daily-k.parquet"));
    // Differs from the proposed name, to show that the dialog's answer decides where the file
    // goes.
    dialog->chosenName = "行情.parquet";
    TextRecorder status(model, [this] { return model.dumpStatus(); });
    download();

    // The size is that of the whole file: 10 bytes of "daily bars" plus the 12 that parquetShaped
    // adds.
    EXPECT_EQ(status.lines(), (Strings{"获取下载链接…", "下载中…", "已保存 行情.parquet(22 bytes)"}));
    EXPECT_EQ(dialog->proposed, Strings{"daily-k.parquet"});
    EXPECT_EQ(folder.read("行情.parquet"), parquetShaped("daily bars"));
    EXPECT_EQ(world.data->script.marketDumpLink.calls(),
              std::vector<std::tuple<MarketDumpKind>>{{MarketDumpKind::dailyK}});
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The query has to reach the server unchanged, since a presigned address carries its
    // authorisation there. The API key header must not go along to the file server.
    EXPECT_EQ(requests[0].query, "X-Signature=s3cr3t");
    EXPECT_FALSE(requests[0].header("X-api-key"));
    EXPECT_FALSE(model.isLoading());
}

TEST_F(MarketTrendDataPackTest, AFailedDownloadKeepsTheExistingFileAndShowsTheError)
{
    folder.write("daily-k.parquet", "last month's pack");
    // No answer is scripted for this path, so the server replies with 404.
    link(signedURL("/packs/expired.parquet"));
    dialog->chosenName = "daily-k.parquet";
    download();

    EXPECT_EQ(model.dumpStatus(), TolvaError::http(404).description());
    EXPECT_EQ(folder.read("daily-k.parquet"), "last month's pack");
    // The exact listing also shows that no partial or temporary file is left beside the old one.
    EXPECT_EQ(folder.entries(), Strings{"daily-k.parquet"});
}

TEST_F(MarketTrendDataPackTest, RefusesAnAddressThatIsNotAbsoluteHttpsWithoutShowingIt)
{
    const struct {
        // The first row is a well-formed address with the wrong scheme and gets its own message.
        // The other two are not absolute addresses and share the decoding error. None of the
        // expected texts repeats the address, whose query may hold a signature.
        std::string url;
        std::string status;
    } rows[] = {
        {"http://127.0.0.1:" + std::to_string(server.port()) + "/packs/daily-k.parquet?X-Signature=s3cr3t",
         "下载链接不是 https 地址"},
        {"/packs/daily-k.parquet?X-Signature=s3cr3t", TolvaError::decoding("下载链接无效").description()},
        {"not an address", TolvaError::decoding("下载链接无效").description()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.url);
        link(row.url);
        download();
        EXPECT_EQ(model.dumpStatus(), row.status);
    }
    // The address is checked before the dialog opens, so the user is not asked for a place to save
    // something that will not be fetched.
    EXPECT_TRUE(dialog->proposed.empty());
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(MarketTrendDataPackTest, AnAnswerThatIsNoParquetFileKeepsTheEarlierFileAndSaysWhy)
{
    folder.write("daily-k.parquet", "last month's pack");
    // Served the same way as the good packs, so only the content can give it away.
    server.script("/packs/error-page.parquet", {ScriptedAnswer::json("<html>Service Unavailable</html>")});
    link(signedURL("/packs/error-page.parquet"));
    dialog->chosenName = "daily-k.parquet";
    download();

    EXPECT_EQ(model.dumpStatus(), "下载到的不是 Parquet 文件,未保存");
    EXPECT_EQ(folder.read("daily-k.parquet"), "last month's pack");
    EXPECT_EQ(folder.entries(), Strings{"daily-k.parquet"});
}

// Leaves the download's temporary to no one: the program goes, and the worker with it.
TEST_F(MarketTrendDataPackTest, QuittingDuringADownloadRemovesItsTemporary)
{
    // Starts with the Parquet magic and then arrives slowly, which leaves time to destroy the
    // model in the middle of the transfer.
    const ScriptedAnswer trickling = ScriptedAnswer::trickling("PAR1", std::chrono::milliseconds(20));
    server.script("/packs/slow.parquet", {trickling});
    link(signedURL("/packs/slow.parquet"));
    folder.write("daily-k.parquet", "last month's pack");
    dialog->chosenName = "daily-k.parquet";
    {
        // Lives in its own block because its destruction is what the test is about.
        MarketTrendModel quitting(
            world.services(), world.store,
            std::make_shared<FileDownloader>(FileDownloader::Options{.caFile = trust.path() / "ca.pem"}));
        quitting.setSaveLocationChooser(dialog);
        quitting.downloadDump(MarketDumpKind::dailyK);
        ASSERT_TRUE(world.pumpUntil([&] { return server.streamedBytes() > 0; }));
        // The earlier pack and the temporary, which is written in the target's own folder.
        ASSERT_EQ(folder.entries().size(), 2u) << "the temporary is being written";
    }
    // Checked right after the block without pumping or waiting, so the temporary must be gone by
    // the time the destructor returns.
    EXPECT_EQ(folder.entries(), Strings{"daily-k.parquet"});
    EXPECT_EQ(folder.read("daily-k.parquet"), "last month's pack");
}

TEST_F(MarketTrendDataPackTest, ACancelledDialogOrAFailedLinkRequestDownloadsNothing)
{
    link(signedURL("/packs/daily-k.parquet"));
    dialog->cancel = true;
    download();
    // Cancelling is no error: the status goes back to empty.
    EXPECT_EQ(model.dumpStatus(), std::nullopt);

    world.data->script.marketDumpLink.fail(TolvaError::api(2003, "forbidden"));
    download();
    EXPECT_EQ(model.dumpStatus(), TolvaError::api(2003, "forbidden").description());

    // With no chooser set, the download ends like a cancelled dialog, after the link has been
    // requested.
    MarketTrendModel withoutDialog(world.services(), world.store, std::make_shared<FileDownloader>());
    link(signedURL("/packs/daily-k.parquet"));
    withoutDialog.downloadDump(MarketDumpKind::dailyK);
    ASSERT_TRUE(world.pumpUntil([&] { return withoutDialog.dumpStatus() != "获取下载链接…"; }));
    EXPECT_EQ(withoutDialog.dumpStatus(), std::nullopt);

    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(MarketTrendDataPackTest, TwoDownloadsAtOnceBothArriveWhole)
{
    server.script("/packs/daily-k-10d.parquet", {ScriptedAnswer::json(parquetShaped(std::string(500'000, 'k')))});
    // The address depends on the kind, so each of the two downloads gets its own file.
    world.data->script.marketDumpLink.answerWith([this](MarketDumpKind kind) {
        return MarketDumpLink{.presigned_url = signedURL("/packs/" + std::string(rawValue(kind)) + ".parquet")};
    });
    // Holds both link requests until the second download has been started, so the two really
    // overlap.
    world.data->script.marketDumpLink.hold();
    model.downloadDump(MarketDumpKind::dailyK);
    model.downloadDump(MarketDumpKind::dailyK10d);
    ASSERT_TRUE(world.data->script.marketDumpLink.waitForCalls(2));
    world.data->script.marketDumpLink.release();
    // Compared as an exact list, so the wait also ends only when no temporary is left. The 10d
    // name comes first because '-' sorts before '.'.
    const Strings both{"daily-k-10d.parquet", "daily-k.parquet"};
    ASSERT_TRUE(world.pumpUntil([&] { return folder.entries() == both; })) << "both renamed into place";
    // Both downloads write to one status text, and a file can be in place before its status is
    // shown, so this needs a wait of its own.
    ASSERT_TRUE(world.pumpUntil([&] { return model.dumpStatus() && model.dumpStatus()->starts_with("已保存"); }));

    EXPECT_EQ(folder.read("daily-k.parquet"), parquetShaped("daily bars"));
    // A plain comparison keeps a mismatch from printing two texts of 500,000 characters.
    EXPECT_TRUE(folder.read("daily-k-10d.parquet") == parquetShaped(std::string(500'000, 'k')));
    EXPECT_EQ(folder.entries(), (Strings{"daily-k-10d.parquet", "daily-k.parquet"}));
}

struct NameRow {
    const char* component;
    MarketDumpKind kind;
    const char* proposed;
};

// An unsuitable component is replaced as a whole by the name for the kind, never repaired:
// "a/../b" gives daily-k.parquet and not "b". When adding rows, note that a \x escape takes in
// every hex digit after it; the ones here end at a character that is not one.
const NameRow nameRows[] = {
    {"daily-k.parquet", MarketDumpKind::dailyK, "daily-k.parquet"},
    {"行情 2026.parquet", MarketDumpKind::dailyK, "行情 2026.parquet"},
    {"", MarketDumpKind::dailyK10d, "daily-k-10d.parquet"},
    {"..", MarketDumpKind::adjustmentFactors, "adjustment-factors.parquet"},
    {".", MarketDumpKind::dailyK, "daily-k.parquet"},
    {".bashrc", MarketDumpKind::dailyK, "daily-k.parquet"},
    {"a/../b", MarketDumpKind::dailyK, "daily-k.parquet"},
    {"..\\evil.parquet", MarketDumpKind::dailyK, "daily-k.parquet"},
    {"pack\n.parquet", MarketDumpKind::dailyK, "daily-k.parquet"},
    {"pack\x7f.parquet", MarketDumpKind::dailyK, "daily-k.parquet"},
    {"pack\xc2\x85.parquet", MarketDumpKind::dailyK, "daily-k.parquet"},
    // Percent-decoded bytes that are no UTF-8, and a name that would show reversed.
    {"pack\xff.parquet", MarketDumpKind::dailyK, "daily-k.parquet"},
    {"\xe8\xa1.parquet", MarketDumpKind::dailyK10d, "daily-k-10d.parquet"},
    {"\xc0\xaf.parquet", MarketDumpKind::dailyK, "daily-k.parquet"},
    {"\xed\xa0\x80.parquet", MarketDumpKind::dailyK, "daily-k.parquet"},
    {"evil\xe2\x80\xaetxt.parquet", MarketDumpKind::dailyK, "daily-k.parquet"},
};

TEST(MarketTrendDataPackName, ProposesOnlyAPlainFileName)
{
    for (const auto& row : nameRows)
        EXPECT_EQ(MarketTrendModel::proposedDumpFileName(row.component, row.kind), row.proposed) << row.component;
    // One byte more than the 255 that common file systems allow for a name. It is not shortened
    // but replaced by the fallback.
    EXPECT_EQ(MarketTrendModel::proposedDumpFileName(std::string(256, 'a'), MarketDumpKind::dailyK), "daily-k.parquet");
}

TEST_F(MarketTrendDataPackTest, ProposesTheFallbackNameForAnAddressWithoutAFileName)
{
    server.script("/", {ScriptedAnswer::json(parquetShaped("data"))});
    // The path ends in a slash, so its last component is empty and the name has to come from the
    // kind.
    link(server.baseURL() + "/?X-Signature=s3cr3t");
    download(MarketDumpKind::adjustmentFactors);
    EXPECT_EQ(dialog->proposed, Strings{"adjustment-factors.parquet"});
    // 4 bytes of "data" plus the 12 that parquetShaped adds.
    EXPECT_EQ(model.dumpStatus(), "已保存 adjustment-factors.parquet(16 bytes)");
}

} // namespace
} // namespace vantrel
