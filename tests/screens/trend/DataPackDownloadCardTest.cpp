/*
 * Tests the card that downloads market data packs, from the click to the file on disk, with a
 * scripted link provider, a scripted save dialog and a real download from a local HTTPS server. A
 * click asks the provider for a link, the dialog for a place to save, and then the server for the
 * file. The model keeps one status text for all of this, which the card shows and the tests wait
 * on. Failures enter at different points of that path, and the checks cover both the text shown
 * and what is left in the target folder.
 */
#include "screens/trend/DataPackDownloadCard.h"

#include "data/FileDownloader.h"
#include "data/TolvaError.h"
#include "models/AppViewModel.h"
#include "models/MarketTrendModel.h"
#include "models/SettingsStore.h"
#include "support-qt/QtTestHelpers.h"
#include "support/FakeDataProvider.h"
#include "support/FakeSaveLocationChooser.h"
#include "support/LoopbackServer.h"
#include "support/ManualExecutor.h"
#include "support/ParquetShape.h"
#include "support/TemporaryDirectory.h"
#include "support/TestCertificate.h"
#include "ui/ModelLink.h"
#include "ui/controls/SmallButton.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::ScriptedAnswer;

// The application model over the fake provider for the language and the describer, and a market
// trend model of the test's whose downloads trust the loopback server's certificate.
class DataPackDownloadCardTest : public ::testing::Test {
protected:
    DataPackDownloadCardTest()
    {
        // The downloader was given this path by a member initialiser, which runs before this body,
        // so the certificate is written after the downloader exists but before the first download
        // needs it.
        certificate.writePem(trust.path() / "ca.pem");
        provider->script.tradingDays.answer({});
        model.setDescribe(app.localizedDescriber());
        model.setSaveLocationChooser(chooser);
        server.script("/packs/daily-k.parquet", {ScriptedAnswer::json(testing::parquetShaped("daily bars"))});
        link("/packs/daily-k.parquet");
    }

    // The address carries a query, as a signed link does. The file name offered in the save dialog
    // must come from the path alone.
    void link(const std::string& path)
    {
        provider->script.marketDumpLink.answer({.presigned_url = server.baseURL() + path + "?X-Signature=s3cr3t"});
    }

    // Clicks and waits for the download's last step.
    void download(DataPackDownloadCard& card, MarketDumpKind kind)
    {
        QTest::mouseClick(card.button(kind), Qt::LeftButton);
        // An empty status also differs from both texts, so a cleared status ends the wait as well.
        // It relies on the click setting the first text at once; otherwise the wait would be over
        // before the download began.
        ASSERT_TRUE(executor->runUntil(
            [this] { return model.dumpStatus() != "获取下载链接…" && model.dumpStatus() != "下载中…"; }));
    }

    void setLanguage(AppLanguage language)
    {
        // Changes a copy of the current settings, so the other settings keep their values. The
        // local hides the fixture's directory of the same name.
        AppSettings settings = app.settings();
        settings.language = language;
        app.setSettings(settings);
    }

    // The order of the members matters: the server is built from the certificate, the application
    // model from the settings directory, provider and executor, and the trend model from several
    // of these. Destruction runs the other way round, so the models go before the directories and
    // the server they use.
    testing::TestCertificate certificate;
    testing::LoopbackServer server{certificate};
    testing::TemporaryDirectory trust;
    testing::TemporaryDirectory folder;
    testing::TemporaryDirectory settings;
    std::shared_ptr<testing::FakeDataProvider> provider = std::make_shared<testing::FakeDataProvider>();
    std::shared_ptr<testing::ManualExecutor> executor = std::make_shared<testing::ManualExecutor>();
    AppViewModel app{SettingsStore(settings.path()), provider, executor};
    std::shared_ptr<testing::FakeSaveLocationChooser> chooser =
        std::make_shared<testing::FakeSaveLocationChooser>(folder.path());
    MarketTrendModel model{
        {provider, app.calendar(), executor},
        app.researchStore(),
        std::make_shared<FileDownloader>(FileDownloader::Options{.caFile = trust.path() / "ca.pem"})};
};

TEST_F(DataPackDownloadCardTest, ThreePackButtonsAndNoStatusBeforeTheFirstClick)
{
    DataPackDownloadCard card(app, model);
    card.show();
    EXPECT_EQ(card.titleText()->text(), QStringLiteral("全市场 Parquet 数据包"));
    EXPECT_EQ(card.subtitleText()->text(), QString::fromStdString(L10nStrings::zh().dumpHint));
    const struct {
        MarketDumpKind kind;
        const char* zh;
        const char* en;
    } rows[] = {{MarketDumpKind::dailyK, "10 年日 K", "10-year daily K"},
                {MarketDumpKind::dailyK10d, "近 10 日日 K", "Last 10 days daily K"},
                {MarketDumpKind::adjustmentFactors, "复权因子", "Adjustment factors"}};
    // The position within the shared row layout is checked, not just the presence of the buttons,
    // so a changed order would fail.
    auto* row = card.button(MarketDumpKind::dailyK)->parentWidget()->layout();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(card.button(rows[i].kind)->text(), QString::fromUtf8(rows[i].zh));
        EXPECT_TRUE(card.button(rows[i].kind)->isEnabled());
        EXPECT_EQ(row->indexOf(card.button(rows[i].kind)), static_cast<int>(i)) << "buttons in pack order";
    }
    EXPECT_FALSE(card.statusText()->isVisible());
    card.resize(900, card.sizeHint().height());
    QApplication::processEvents();
    // The right edge of a QRect is its last pixel inside, so 1 leads to the first free pixel and 8
    // is the gap. A button at 0 with a width of 100 ends at 99, and the next one starts at 108.
    for (std::size_t i = 1; i < std::size(rows); ++i)
        EXPECT_EQ(card.button(rows[i].kind)->x(), card.button(rows[i - 1].kind)->geometry().right() + 1 + 8)
            << "the buttons side by side at the leading edge";
    EXPECT_EQ(provider->script.marketDumpLink.callCount(), 0U);

    setLanguage(AppLanguage::en);
    EXPECT_EQ(card.titleText()->text(), QStringLiteral("Full-market Parquet dumps"));
    EXPECT_EQ(card.subtitleText()->text(), QString::fromStdString(L10nStrings::en().dumpHint));
    for (const auto& r : rows)
        EXPECT_EQ(card.button(r.kind)->text(), QString::fromUtf8(r.en));
}

TEST_F(DataPackDownloadCardTest, EachButtonAsksForItsPackAndADismissedDialogClearsTheStatus)
{
    chooser->cancel = true;
    DataPackDownloadCard card(app, model);
    card.show();
    // The packs are clicked in the reverse of their order on the card, so a request that merely
    // followed the button order would be noticed.
    for (const MarketDumpKind kind :
         {MarketDumpKind::adjustmentFactors, MarketDumpKind::dailyK10d, MarketDumpKind::dailyK}) {
        provider->script.marketDumpLink.hold();
        QTest::mouseClick(card.button(kind), Qt::LeftButton);
        EXPECT_TRUE(card.statusText()->isVisible());
        EXPECT_EQ(card.statusText()->text(), QStringLiteral("获取下载链接…"));
        ASSERT_TRUE(provider->script.marketDumpLink.waitForCalls(provider->script.marketDumpLink.callCount()));
        provider->script.marketDumpLink.release();
        ASSERT_TRUE(executor->runUntil([this] { return !model.dumpStatus(); }));
        EXPECT_EQ(std::get<0>(provider->script.marketDumpLink.calls().back()), kind);
        EXPECT_FALSE(card.statusText()->isVisible()) << "no leftover 获取下载链接…";
    }
    // The scripted link is the same for all three packs, so the same name three times shows that
    // it comes from the address and not from the pack clicked.
    EXPECT_EQ(chooser->proposed, (std::vector<std::string>{"daily-k.parquet", "daily-k.parquet", "daily-k.parquet"}))
        << "the address names the file";
    // The dialog comes before the transfer, so dismissing it means that the server is never
    // contacted.
    EXPECT_EQ(server.requestCount(), 0U);
}

TEST_F(DataPackDownloadCardTest, ShowsEachStepUpToTheSavedFile)
{
    DataPackDownloadCard card(app, model);
    card.show();
    chooser->chosenName = "行情.parquet";
    QStringList shown;
    // Records the status at each change of the model, or an empty text while it is hidden. The
    // model may report a change with the text unchanged, which is why repeats are dropped before
    // comparing.
    followModel(&card, model,
                [&] { shown << (card.statusText()->isVisible() ? card.statusText()->text() : QString()); });
    download(card, MarketDumpKind::dailyK);
    shown.removeDuplicates();
    // The status names the file as chosen in the dialog, not as proposed. The size is that of the
    // whole body: the payload of 10 characters becomes 22 bytes in its Parquet shape.
    EXPECT_EQ(shown, (QStringList{"获取下载链接…", "下载中…", "已保存 行情.parquet(22 bytes)"}));
    EXPECT_EQ(folder.read("行情.parquet"), testing::parquetShaped("daily bars"));
    // The link goes to a different server than the data service, so the service's key header must
    // not travel with the download.
    EXPECT_FALSE(server.requests().at(0).header("X-api-key"));

    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        testing::ScopedAppearance forced(appearance);
        card.resize(640, card.sizeHint().height());
        QApplication::processEvents(); // the new palette reaches the buttons
        const QString screens = QDir::temp().filePath(QStringLiteral("vantrel-screens"));
        // Saving an image does not create folders, so the directory has to exist first; one left
        // from an earlier run is no error.
        QDir().mkpath(screens);
        EXPECT_TRUE(
            card.grab().save(screens +
                             (appearance == Appearance::dark ? QStringLiteral("/trend-datapack-saved-dark.png")
                                                             : QStringLiteral("/trend-datapack-saved-light.png"))));
    }
}

// A failure is read whole, however long: wrapped within the card, never cut.
TEST_F(DataPackDownloadCardTest, AFailureIsShownWholeOnAsManyLinesAsItTakesAndKeepsItsLanguage)
{
    // No answer is scripted for this path, so the server replies with 404 and the failure comes
    // from the transfer and not from the link request.
    link("/packs/expired.parquet");
    QWidget page; // the card in a column of a page, as on the market trend screen
    auto* column = new QVBoxLayout(&page);
    auto* card = new DataPackDownloadCard(app, model);
    column->addWidget(card);
    // The stretch takes the spare height of the page, so the card's height follows from its own
    // content and can grow with the status.
    column->addStretch(1);
    page.resize(520, 600);
    page.show();
    download(*card, MarketDumpKind::dailyK);
    EXPECT_EQ(card->statusText()->text(), QStringLiteral("数据服务返回 HTTP 404"));

    // A run of 200 letters without a space cannot be wrapped between words, so the label has to
    // break inside it to keep it within the card.
    const auto failure = TolvaError::network(std::string(200, 'x'));
    provider->script.marketDumpLink.fail(failure);
    download(*card, MarketDumpKind::dailyK10d);
    const QString status = card->statusText()->text();
    EXPECT_EQ(status, QString::fromStdString(app.localizedDescriber()(std::make_exception_ptr(failure))));
    EXPECT_GT(status.size(), 200);
    // The layout takes up the new height only in a later pass of the event loop, so the lines are
    // read after the row has grown.
    ASSERT_TRUE(testing::waitUntil([&] {
        return card->statusText()->height() >= card->statusText()->heightForWidth(card->statusText()->width());
    })) << "the row grows to the lines of the status";
    const QStringList lines = card->statusText()->shownLines();
    EXPECT_GT(lines.size(), 1);
    // Spaces are removed on both sides because one at a line break may be dropped. The remaining
    // characters must match in full and in order.
    EXPECT_EQ(lines.join(QString()).remove(QChar(' ')), QString(status).remove(QChar(' '))) << "nothing cut";
    EXPECT_LE(card->statusText()->geometry().right(), card->statusText()->parentWidget()->width());

    setLanguage(AppLanguage::en);
    EXPECT_EQ(card->titleText()->text(), QStringLiteral("Full-market Parquet dumps"));
    // The status is stored as finished text, so after the switch the title is English while the
    // failure stays in the language in which it was written.
    EXPECT_EQ(card->statusText()->text(), status) << "a written status is not translated";
}

// Each line the card can show for a pack that is not saved, in the interface language of the moment.
TEST_F(DataPackDownloadCardTest, APackThatIsNoWholeParquetFileIsToldInTheInterfaceLanguage)
{
    // An older pack already lies under the name the dialog will return, so each failure below can
    // be checked for leaving it untouched.
    folder.write("daily-k.parquet", "last month's pack");
    // A Parquet file begins and ends with the bytes PAR1. This body has the opening mark and no
    // closing one, so it passes as Parquet at the start and is found to be incomplete at its end.
    ScriptedAnswer cut = ScriptedAnswer::json("PAR1" + std::string(60, 'r'));
    cut.streamedBytes = 1 << 20;
    cut.closeDelimited = true;
    // The empty and the page answer are each scripted once but requested twice, once per language,
    // so the tests rely on the last scripted answer being repeated.
    server.script("/packs/empty.parquet", {ScriptedAnswer::json("")});
    server.script("/packs/page.parquet", {ScriptedAnswer::json("<html>maintenance</html>")});
    server.script("/packs/cut.parquet", {cut});
    const struct {
        AppLanguage language;
        const char* path;
        const char* status;
    } rows[] = {
        {AppLanguage::zh, "/packs/empty.parquet", "下载到的文件是空的,未保存"},
        {AppLanguage::en, "/packs/empty.parquet", "The downloaded file is empty; nothing was saved"},
        {AppLanguage::zh, "/packs/page.parquet", "下载到的不是 Parquet 文件,未保存"},
        {AppLanguage::en, "/packs/page.parquet", "The download is not a Parquet file; nothing was saved"},
        {AppLanguage::en, "/packs/cut.parquet",
         "The downloaded Parquet file is cut short (its end is missing); nothing was saved"},
        {AppLanguage::zh, "http-link", "下载链接不是 https 地址"},
        {AppLanguage::en, "http-link", "The download link is not an https address"},
    };
    DataPackDownloadCard card(app, model);
    card.show();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.status);
        // The language is set before the click because a status is worded when the failure occurs
        // and is not translated later.
        setLanguage(row.language);
        // This entry is a marker and not a path. It stands for a link with the http scheme to an
        // otherwise existing pack, so the scheme alone is the reason for the refusal.
        if (std::string_view(row.path) == "http-link")
            provider->script.marketDumpLink.answer(
                {.presigned_url = "http://127.0.0.1:" + std::to_string(server.port()) + "/packs/daily-k.parquet"});
        else
            link(row.path);
        download(card, MarketDumpKind::dailyK);
        EXPECT_EQ(card.statusText()->text(), QString::fromUtf8(row.status));
        EXPECT_EQ(folder.read("daily-k.parquet"), "last month's pack");
        // The old pack must be the sole entry, so a partly written temporary file left behind
        // would fail the test even with the old content intact.
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"daily-k.parquet"});
    }
}

TEST_F(DataPackDownloadCardTest, TwoQuickClicksStartTwoDownloadsThatShareTheStatusLine)
{
    chooser->cancel = true;
    DataPackDownloadCard card(app, model);
    card.show();
    provider->script.marketDumpLink.hold();
    QTest::mouseClick(card.button(MarketDumpKind::dailyK), Qt::LeftButton);
    QTest::mouseClick(card.button(MarketDumpKind::dailyK10d), Qt::LeftButton);
    ASSERT_TRUE(provider->script.marketDumpLink.waitForCalls(2));
    EXPECT_EQ(card.statusText()->text(), QStringLiteral("获取下载链接…"));
    // The failure is scripted while both requests are still held, so they end with it after the
    // release. Had a link been delivered, the cancelled dialog would have cleared the status
    // instead.
    provider->script.marketDumpLink.fail(TolvaError::http(503));
    provider->script.marketDumpLink.release();
    ASSERT_TRUE(executor->runUntil([this] { return model.dumpStatus() != "获取下载链接…"; }));
    // The wait above ends with the first of the two downloads. Draining lets the second one finish
    // too, so the text is checked after both have written to the shared line.
    executor->drain();
    EXPECT_EQ(card.statusText()->text(), QStringLiteral("数据服务返回 HTTP 503"));
}

} // namespace
} // namespace vantrel
