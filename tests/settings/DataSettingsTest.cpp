#include "SettingsFixture.h"

#include "app/SettingsWindow.h"
#include "data/TolvaError.h"
#include "models/MarketTrendModel.h"
#include "research/MarketResearchStore.h"
#include "settings/DataSettingsView.h"
#include "settings/FormSection.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/controls/SmallButton.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <fstream>

namespace vantrel::testing {
namespace {

class DataSettingsTest : public SettingsTest {
protected:
    DataSettingsView& tab() { return *view().dataTab(); }

    void type(const QString& text)
    {
        // As a paste into the field: the text may hold characters no key press gives.
        tab().keyField()->selectAll();
        // The insert replaces the selection, so an earlier draft does not remain in front of the
        // new one, and an empty text empties the field.
        tab().keyField()->insert(text);
    }

    // The research folder with one file of `bytes` bytes, measured by the market trend model.
    void fillCache(std::size_t bytes)
    {
        std::filesystem::create_directories(folder / "research");
        // The stream is a temporary that closes at the end of the statement, so the file has its
        // full size before anything measures it.
        std::ofstream(folder / "research" / "snapshot.json") << std::string(bytes, 'x');
    }

    // The cache's breadth history of `days` days, from 2024-06-10 on.
    void fillHistory(int days)
    {
        // The date is built by appending the day to "2024-06-1", so `days` must not exceed 10:
        // three days give 2024-06-10, -11 and -12, while an eleventh would give "2024-06-110".
        // Each day is computed from a single quote, which is enough to make one entry in the
        // history.
        MarketResearchStore store(folder / "research");
        for (int day = 0; day < days; ++day)
            store.appendBreadth(MarketBreadth::compute(
                "2024-06-1" + std::to_string(day),
                {{.thscode = "600519.SH", .last_price = 1688.5, .price_change_ratio_pct = 1.25}}));
    }

    // The question the clear button put up, null when none is open.
    static QMessageBox* openQuestion() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

    // Compares the titles as shown, so the title must be in the language the box was opened in.
    // Gives null when no button matches.
    static QPushButton* buttonTitled(QMessageBox& box, const QString& title)
    {
        for (QAbstractButton* button : box.buttons())
            if (button->text() == title)
                return qobject_cast<QPushButton*>(button);
        return nullptr;
    }

    // Presses the clear button and answers its question with the button of that title.
    void clearCacheAnswering(const QString& answer)
    {
        // The click returns while the question is still open, which is why the box can be looked
        // up on the next line. A box that ran its own event loop inside the click would keep the
        // helper from ever reaching its answer.
        QTest::mouseClick(tab().clearCacheButton(), Qt::LeftButton);
        QMessageBox* box = openQuestion();
        // A failed ASSERT leaves only this helper, not the calling test. It also needs a function
        // that returns void, so the helper cannot hand back a result.
        ASSERT_NE(box, nullptr);
        QPushButton* button = buttonTitled(*box, answer);
        ASSERT_NE(button, nullptr) << answer.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents(); // the closed box goes
        EXPECT_EQ(openQuestion(), nullptr);
    }
};

TEST_F(DataSettingsTest, NamesTheKeyInForce)
{
    EXPECT_EQ(tab().keyStatus()->text(), "当前使用内置 Key;填写后以你自己的 Key 为准,存系统钥匙串");
    EXPECT_TRUE(tab().restoreButton()->isHidden());
    EXPECT_FALSE(tab().testButton()->isHidden());

    // A second harness with its own keychain, so that a tab with a stored key can be compared with
    // the fixture's tab, which has none.
    SettingsHarness withKey;
    withKey.keys->key = "tv-own";
    DataSettingsView* own = withKey.view().dataTab();
    EXPECT_EQ(own->keyStatus()->text(), "当前使用自定义 Key(系统钥匙串)");
    EXPECT_FALSE(own->restoreButton()->isHidden());
    EXPECT_EQ(own->restoreButton()->text(), "恢复内置 Key");
}

TEST_F(DataSettingsTest, OpensAtOnceWhileTheKeychainGivesNoAnswer)
{
    keys->key = "tv-own";
    // The reading of the keychain stays unanswered until the release below, and the tab has to be
    // usable without it.
    keys->hold();
    EXPECT_EQ(tab().keyStatus()->text(), "正在读取系统钥匙串…");
    EXPECT_TRUE(tab().restoreButton()->isHidden());
    type("tv-new");
    EXPECT_FALSE(tab().saveButton()->isEnabled()) << "nothing is changed before the keychain has told what it holds";
    // Return in the field is a second way to save, so it has to be refused as well as the button.
    // The count of stores shows that nothing reached the keychain.
    QTest::keyClick(tab().keyField(), Qt::Key_Return);
    EXPECT_EQ(keys->stores, 0);

    // Once the answer arrives, the draft typed during the wait is still there, and it is what
    // enables the save button now.
    keys->release();
    executor->drain();
    EXPECT_EQ(tab().keyStatus()->text(), "当前使用自定义 Key(系统钥匙串)");
    EXPECT_FALSE(tab().restoreButton()->isHidden());
    EXPECT_TRUE(tab().saveButton()->isEnabled());
    EXPECT_EQ(tab().keyField()->text(), "tv-new");
}

// A locked keyring keeps the user's key: the tab says that it cannot be read and that the requests
// use the built-in key meanwhile, keeps the restore button for another try after a refused removal,
// and drops the result of a test made with the key it could read before.
TEST_F(DataSettingsTest, ALockedKeychainIsToldAndARefusedRestoreCanBeTriedAgain)
{
    const QString unreadable = "钥匙串已锁定或不可用,读不到已保存的 Key,请求暂用内置 Key";
    keys->key = "tv-own";
    // Any outcome would do here: the test only needs a result line made while the key could be
    // read, so that its disappearance later means something.
    provider->script.tradingDays.fail(TolvaError::http(401));
    QTest::mouseClick(tab().testButton(), Qt::LeftButton);
    ASSERT_TRUE(executor->runUntil([&] { return !tab().state().isTesting; }));
    ASSERT_FALSE(tab().testResultLine()->isHidden());

    keys->unreadable = true;
    // With this status the keychain refuses the removal; zero lets it through.
    keys->removeStatus = -25291;
    view().tabs()->setCurrentWidget(&tab());
    view().show(); // each showing reads the keychain anew
    executor->drain();
    EXPECT_EQ(tab().keyStatus()->text(), unreadable);
    EXPECT_TRUE(tab().testResultLine()->isHidden()) << "the result was of the key read before";
    EXPECT_FALSE(tab().restoreButton()->isHidden());

    // The refused removal must leave the key where it is and the restore button in place.
    // Otherwise the user could not ask again once the keychain answers.
    QTest::mouseClick(tab().restoreButton(), Qt::LeftButton);
    executor->drain();
    EXPECT_EQ(keys->key, "tv-own");
    EXPECT_EQ(tab().keyStatus()->text(), unreadable);
    EXPECT_FALSE(tab().restoreButton()->isHidden()) << "for another try";
    EXPECT_EQ(tab().keyFailureLine()->text(), "Key 未能从系统钥匙串删除(钥匙串已锁定或不可用)");
    setLanguage(AppLanguage::en);
    EXPECT_EQ(
        tab().keyStatus()->text(),
        "The keyring is locked or unavailable: the saved key cannot be read, so requests use the built-in key for now");

    // Both settings go back together: the key can be read and removed again, so the same click now
    // succeeds, and the failure line of the first try disappears with it.
    keys->unreadable = false;
    keys->removeStatus = 0;
    QTest::mouseClick(tab().restoreButton(), Qt::LeftButton);
    executor->drain();
    EXPECT_FALSE(keys->key.has_value());
    EXPECT_EQ(tab().keyStatus()->text(), "Using the built-in key; enter your own to override (stored in the Keychain)");
    EXPECT_TRUE(tab().restoreButton()->isHidden());
    EXPECT_TRUE(tab().keyFailureLine()->isHidden());
}

TEST_F(DataSettingsTest, ShowsTheDataSourceAndNeverTheKey)
{
    EXPECT_EQ(tab().keySection()->header()->text(), "同花顺金融数据 API Key(api.example.test)");
    EXPECT_EQ(tab().keyField()->placeholderText(), "tv-…");
    // The draft is masked while it is typed, so the key cannot be read off the screen even before
    // it is saved.
    EXPECT_EQ(tab().keyField()->echoMode(), QLineEdit::Password);
    setLanguage(AppLanguage::en);
    EXPECT_EQ(tab().keySection()->header()->text(), "Tonghuashun financial data API key (api.example.test)");
    EXPECT_EQ(tab().keyField()->placeholderText(), "tv-… (paste your key)");
}

TEST_F(DataSettingsTest, SavesTheDraftTrimmedOrRemovesTheKey)
{
    struct Case {
        QString draft;
        bool saveEnabled;
        std::optional<std::string> stored;
    };
    // Enabling the button and storing the key trim differently. Two newlines enable the button but
    // are trimmed to nothing on saving, which removes the key; spaces and a tab leave it disabled.
    // The ideographic space U+3000 is trimmed like an ordinary one, so the fifth row stores
    // "tv-wide".
    const Case cases[] = {
        {"  tv-abc\t ", true, "tv-abc"},
        {" \t ", false, std::nullopt},
        {"\n\n", true, std::nullopt},
        {"", false, std::nullopt},
        {"\u3000tv-wide\u3000", true, "tv-wide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draft.toStdString());
        // Put straight into the keychain in each round, so that an empty keychain afterwards
        // proves a removal and not merely that nothing was stored.
        keys->key = "tv-old";
        type(c.draft);
        EXPECT_EQ(tab().saveButton()->isEnabled(), c.saveEnabled);
        // Return is used instead of the button because it also acts in the rows where the button
        // is disabled: there an empty draft still removes the key.
        QTest::keyClick(tab().keyField(), Qt::Key_Return);
        executor->drain();
        EXPECT_EQ(keys->key, c.stored);
        EXPECT_EQ(tab().keyField()->text(), "");
        EXPECT_EQ(tab().state().keyStatus, c.stored ? KeyStatus::custom : KeyStatus::builtIn);
        EXPECT_EQ(tab().restoreButton()->isHidden(), !c.stored.has_value());
    }
}

TEST_F(DataSettingsTest, ASavedKeyClearsTheResultLine)
{
    // An empty calendar is still an outcome with a line of its own, and that line is what the save
    // has to hide.
    provider->script.tradingDays.answer({});
    QTest::mouseClick(tab().testButton(), Qt::LeftButton);
    ASSERT_TRUE(executor->runUntil([&] { return !tab().state().isTesting; }));
    ASSERT_FALSE(tab().testResultLine()->isHidden());

    type("tv-new");
    QTest::mouseClick(tab().saveButton(), Qt::LeftButton);
    executor->drain();
    EXPECT_TRUE(tab().testResultLine()->isHidden());
    EXPECT_EQ(tab().keyStatus()->text(), "当前使用自定义 Key(系统钥匙串)");
}

// Not a fixture test: each row builds its own harness, so no key, draft or failure line carries
// over from the row before.
TEST(DataSettings, AFailedChangeOfTheKeyIsToldAndTheStatusIsReadBack)
{
    const QString builtIn = "当前使用内置 Key;填写后以你自己的 Key 为准,存系统钥匙串";
    const QString custom = "当前使用自定义 Key(系统钥匙串)";
    const QString storeFailed = "Key 未能存入系统钥匙串(钥匙串已锁定或不可用)";
    const QString removalFailed = "Key 未能从系统钥匙串删除(钥匙串已锁定或不可用)";
    enum class Action { save, restore };
    const struct {
        const char* what;
        std::optional<std::string> storedBefore;
        std::int32_t storeStatus;
        std::int32_t removeStatus;
        QString draft;
        Action action;
        // A refused change keeps the draft for another try, even if it is only a newline; a
        // successful store empties the field.
        QString draftAfter;
        // Tells what the keychain holds after the attempt, not what was asked for: a store refused
        // over the built-in key must still say built-in, although "tv-new" was typed.
        QString status;
        QString failure; // empty: no failure line
    } rows[] = {
        {"refused store over the user's key", "tv-own", -25291, 0, "tv-new", Action::save, "tv-new", custom,
         storeFailed},
        {"refused store over the built-in key", std::nullopt, -25291, 0, "tv-new", Action::save, "tv-new", builtIn,
         storeFailed},
        {"refused removal by restore", "tv-own", 0, -25291, "", Action::restore, "", custom, removalFailed},
        {"refused removal by an empty save", "tv-own", 0, -25291, "\n", Action::save, "\n", custom, removalFailed},
        {"restore that removes", "tv-own", 0, 0, "", Action::restore, "", builtIn, ""},
        {"store that stores", std::nullopt, 0, 0, "tv-new", Action::save, "", custom, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        SettingsHarness harness;
        harness.keys->key = row.storedBefore;
        harness.keys->storeStatus = row.storeStatus;
        harness.keys->removeStatus = row.removeStatus;
        DataSettingsView& tab = *harness.view().dataTab();
        tab.keyField()->insert(row.draft);
        QTest::mouseClick(row.action == Action::save ? tab.saveButton() : tab.restoreButton(), Qt::LeftButton);
        harness.executor->drain();

        EXPECT_EQ(tab.keyField()->text(), row.draftAfter);
        EXPECT_EQ(tab.keyStatus()->text(), row.status);
        // The restore button shows exactly when there is a key of the user's to remove, so it must
        // agree with the status text in each row.
        EXPECT_EQ(tab.restoreButton()->isHidden(), row.status == builtIn);
        EXPECT_EQ(tab.keyFailureLine()->isHidden(), row.failure.isEmpty());
        if (!row.failure.isEmpty())
            EXPECT_EQ(tab.keyFailureLine()->text(), row.failure);
    }
}

TEST_F(DataSettingsTest, TheFailureLineStaysUntilAChangeSucceedsAndFollowsTheLanguage)
{
    keys->storeStatus = -25291;
    type("tv-new");
    QTest::mouseClick(tab().saveButton(), Qt::LeftButton);
    executor->drain();
    setLanguage(AppLanguage::en);
    EXPECT_EQ(tab().keyFailureLine()->text(), "The key could not be stored in the keyring (locked or unavailable)");
    provider->script.tradingDays.answer({});
    QTest::mouseClick(tab().testButton(), Qt::LeftButton);
    // Looked at right after the press, before the outcome is in: starting a test must not take the
    // failure away.
    EXPECT_FALSE(tab().keyFailureLine()->isHidden()) << "a connection test changes no key";
    ASSERT_TRUE(executor->runUntil([&] { return !tab().state().isTesting; }));

    // The refused store left "tv-new" in the field, so pressing save again is enough and nothing
    // has to be typed.
    keys->storeStatus = 0;
    QTest::mouseClick(tab().saveButton(), Qt::LeftButton);
    executor->drain();
    EXPECT_TRUE(tab().keyFailureLine()->isHidden());
    EXPECT_EQ(keys->key, "tv-new");
}

// The key line and the test line each tell the last outcome of their own action; a later outcome of
// either replaces what the other told, and a language switch rewords whichever stands.
TEST_F(DataSettingsTest, ALaterOutcomeReplacesAnEarlierLineAndEachFollowsTheLanguage)
{
    keys->storeStatus = -25291;
    type("tv-new");
    QTest::mouseClick(tab().saveButton(), Qt::LeftButton);
    executor->drain();
    ASSERT_FALSE(tab().keyFailureLine()->isHidden());

    // The store status stays on failure throughout this test. The lines therefore change places
    // only because of which outcome came last: failed save, then test, then failed save again.
    provider->script.tradingDays.answer({{1, "2024-06-13"}});
    QTest::mouseClick(tab().testButton(), Qt::LeftButton);
    ASSERT_TRUE(executor->runUntil([&] { return !tab().state().isTesting; }));
    EXPECT_TRUE(tab().keyFailureLine()->isHidden()) << "the test's outcome came later";
    EXPECT_EQ(tab().testResultLine()->text(), "✓ 连接正常:交易日历 1 天");
    setLanguage(AppLanguage::en);
    EXPECT_EQ(tab().testResultLine()->text(), "✓ Connected: 1 trading days in calendar");
    EXPECT_EQ(tab().testResultLine()->color(), Tint(ThemeColor::success));

    // The draft is still in the field from the first refusal, so this is a second failed save of
    // the same key.
    QTest::mouseClick(tab().saveButton(), Qt::LeftButton);
    executor->drain();
    EXPECT_TRUE(tab().testResultLine()->isHidden()) << "the failed save came later";
    EXPECT_EQ(tab().keyFailureLine()->text(), "The key could not be stored in the keyring (locked or unavailable)");
    setLanguage(AppLanguage::zh);
    EXPECT_EQ(tab().keyFailureLine()->text(), "Key 未能存入系统钥匙串(钥匙串已锁定或不可用)");
}

TEST_F(DataSettingsTest, RestoringTheBuiltInKeyKeepsTheDraftAndDropsTheResultOfTheOldKey)
{
    keys->key = "tv-own";
    provider->script.tradingDays.fail(TolvaError::http(401));
    QTest::mouseClick(tab().testButton(), Qt::LeftButton);
    ASSERT_TRUE(executor->runUntil([&] { return !tab().state().isTesting; }));
    ASSERT_EQ(tab().testResultLine()->text(), "数据服务返回 HTTP 401");
    // Typed after the test has ended and before the restore. Unlike a save, restoring acts on the
    // keychain alone and must leave the field as it is.
    type("half-typed");

    QTest::mouseClick(tab().restoreButton(), Qt::LeftButton);
    executor->drain();
    EXPECT_FALSE(keys->key.has_value());
    EXPECT_TRUE(tab().restoreButton()->isHidden());
    EXPECT_EQ(tab().keyStatus()->text(), "当前使用内置 Key;填写后以你自己的 Key 为准,存系统钥匙串");
    EXPECT_EQ(tab().keyField()->text(), "half-typed");
    EXPECT_TRUE(tab().testResultLine()->isHidden()) << "the result was the old key's";
}

TEST_F(DataSettingsTest, ShowsAndClearsTheResearchCache)
{
    // Sizes are told in decimal units: 1,500,000 bytes divided by 1,000,000 give 1.5 MB, where a
    // division by 1,048,576 would give 1.4.
    fillCache(1'500'000);
    EXPECT_EQ(tab().cacheSize()->text(), "本地研究缓存 1.5 MB");
    clearCacheAnswering("清空");
    EXPECT_FALSE(std::filesystem::exists(folder / "research"));
    EXPECT_EQ(tab().cacheSize()->text(), "本地研究缓存 Zero KB");
    // The folder is gone by now, yet the button still asks its question, and clearing what does
    // not exist ends like any other clearing.
    clearCacheAnswering("清空");
    EXPECT_EQ(tab().cacheSize()->text(), "本地研究缓存 Zero KB");
}

TEST_F(DataSettingsTest, ClearingTheCacheAsksFirstNamingWhatGoesWithCancelAsTheDefault)
{
    fillCache(1'500'000);
    // The three days add so little to the 1,500,000 bytes that the question still says 1.5 MB,
    // while their count appears in it as 3.
    fillHistory(3);
    const struct {
        AppLanguage language;
        QString question;
        QString cancel;
        QString confirm;
    } rows[] = {
        {AppLanguage::zh, "清空本地研究缓存(1.5 MB)?其中 3 个交易日的市场宽度历史是每天从当天快照累积的,无法重新获取。",
         "取消", "清空"},
        {AppLanguage::en,
         "Clear the local research cache (1.5 MB)? Its market breadth history (trading days: 3) was built day by day "
         "from each day's snapshot and cannot be fetched again.",
         "Cancel", "Clear"},
    };
    // Both rounds end in a refusal, so the second finds the cache just as the first did and can
    // ask with the same size and number of days.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cancel.toStdString());
        setLanguage(row.language);
        QTest::mouseClick(tab().clearCacheButton(), Qt::LeftButton);
        QMessageBox* box = openQuestion();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(std::filesystem::exists(folder / "research" / "snapshot.json")) << "nothing goes before the answer";
        EXPECT_EQ(box->text(), row.question) << box->text().toStdString();
        ASSERT_NE(box->defaultButton(), nullptr);
        // Cancel is the default because the history cannot be fetched again: a Return pressed
        // without reading must not delete it.
        EXPECT_EQ(box->defaultButton()->text(), row.cancel);
        EXPECT_NE(buttonTitled(*box, row.confirm), nullptr);
        QTest::keyClick(box, Qt::Key_Return); // the default answer
        QApplication::processEvents();
        EXPECT_EQ(openQuestion(), nullptr);
        EXPECT_TRUE(std::filesystem::exists(folder / "research" / "snapshot.json"));
        // The history is counted through the model as well, since the snapshot file alone would
        // not show that the days survived.
        EXPECT_EQ(viewModel().marketTrend().cachedBreadthDays(), 3u);
    }

    QTest::mouseClick(tab().clearCacheButton(), Qt::LeftButton);
    ASSERT_NE(openQuestion(), nullptr);
    // Escape is the other way to decline and must count as a cancel. The last row left the
    // language in English, hence the title "Clear" in the confirmation that follows.
    QTest::keyClick(openQuestion(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(std::filesystem::exists(folder / "research" / "snapshot.json"));

    clearCacheAnswering("Clear");
    EXPECT_FALSE(std::filesystem::exists(folder / "research"));
    EXPECT_EQ(tab().cacheSize()->text(), "Local research cache Zero KB");
}

TEST_F(DataSettingsTest, AClearingAskedWithoutHistoryNamesOnlyTheSize)
{
    // Without history there is nothing that cannot be replaced, so the question speaks of a new
    // download instead of a loss and gives no number of days.
    fillCache(1'500'000);
    QTest::mouseClick(tab().clearCacheButton(), Qt::LeftButton);
    QMessageBox* box = openQuestion();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "清空本地研究缓存(1.5 MB)?快照与 K 线会在下次刷新时重新下载。") << box->text().toStdString();
    // Closes the question without clearing, so no modal box is left open when the test ends.
    box->reject();
}

TEST_F(DataSettingsTest, AClearingThatFailsIsToldWithItsReasonAndLeavesTheUsersFile)
{
    std::filesystem::create_directories(folder);
    // An ordinary file takes the path where the cache folder belongs. Clearing must report it and
    // not delete it, because it is not part of the cache.
    std::ofstream(folder / "research") << "my own notes";
    const std::string research = (folder / "research").string();
    EXPECT_TRUE(tab().clearFailureLine()->isHidden());
    const struct {
        AppLanguage language;
        std::string told;
    } rows[] = {
        {AppLanguage::zh, "无法清空 " + research + ":有一个文件占着文件夹的位置"},
        {AppLanguage::en, "Could not clear " + research + ": a file stands where a folder should be"},
    };
    for (const auto& row : rows) {
        setLanguage(row.language);
        clearCacheAnswering(row.language == AppLanguage::zh ? "清空" : "Clear");
        EXPECT_FALSE(tab().clearFailureLine()->isHidden());
        EXPECT_EQ(tab().clearFailureLine()->text().toStdString(), row.told);
        // The content is read back in full, since a file emptied or created anew would still exist
        // under the same name.
        std::ifstream kept(folder / "research");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "my own notes");
    }

    // With the obstacle gone, the path holds nothing and the clearing succeeds, which has to take
    // the old failure line away.
    std::filesystem::remove(folder / "research");
    clearCacheAnswering("Clear");
    EXPECT_TRUE(tab().clearFailureLine()->isHidden());
}

TEST_F(DataSettingsTest, ALanguageChangeRelabelsAndKeepsTheDraft)
{
    // The draft is the one text on the tab that belongs to the user: the labels are worded anew on
    // a switch, but the field must not be reset with them.
    type("tv-draft");
    setLanguage(AppLanguage::en);
    EXPECT_EQ(tab().saveButton()->text(), "Save");
    EXPECT_EQ(tab().testButton()->text(), "Test connection");
    EXPECT_EQ(tab().clearCacheButton()->text(), "Clear cache");
    EXPECT_EQ(tab().cacheSize()->text(), "Local research cache Zero KB");
    EXPECT_EQ(tab().keyStatus()->text(), "Using the built-in key; enter your own to override (stored in the Keychain)");
    EXPECT_EQ(tab().note()->text(),
              "All market data (limit-up, dragon-tiger, hot lists, indices, K-lines) comes from the "
              "Tonghuashun data API; the local cache holds prices only, never keys.");
    EXPECT_EQ(tab().keyField()->text(), "tv-draft");
}

// The tab's buttons, the clear button among them, wear one bezel in either appearance: the colours
// down the trailing padding of each, where no title reaches, are those of the test button.
TEST_F(DataSettingsTest, EveryButtonOfTheTabWearsOneBezel)
{
    keys->key = "tv-own"; // the restore button shows
    type("tv-draft"); // the save button is enabled
    SettingsView& content = view();
    // Gives the view the size it has in the settings window, so the buttons are laid out and drawn
    // as they are there.
    content.resize(SettingsWindow::contentSize);
    content.show();
    content.tabs()->setCurrentIndex(1);
    executor->drain(); // the key status read again on show
    // A disabled button may be drawn in other colours, so the comparison is only fair when these
    // two are enabled.
    ASSERT_TRUE(tab().saveButton()->isEnabled() && tab().restoreButton()->isEnabled());
    // Reads the pixels from top to bottom, four from the right edge of the rendered button.
    // Comparing the columns also compares the heights: a button one pixel taller gives one more
    // entry and fails.
    const auto trailingColumn = [](SmallButton* button) {
        const QImage image = button->grab().toImage();
        std::vector<QRgb> column;
        for (int y = 0; y < image.height(); ++y)
            column.push_back(image.pixel(image.width() - 4, y));
        return column;
    };
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const ScopedAppearance forced(appearance);
        // Lets the widgets take in the new appearance before they are rendered; the reference
        // column is then taken anew, because light and dark differ.
        QApplication::processEvents();
        const auto bezel = trailingColumn(tab().testButton());
        for (SmallButton* button : {tab().saveButton(), tab().restoreButton(), tab().clearCacheButton()}) {
            ASSERT_TRUE(button->isVisible()) << button->text().toStdString();
            EXPECT_EQ(trailingColumn(button), bezel)
                << button->text().toStdString() << (appearance == Appearance::dark ? " dark" : " light");
        }
    }
}

} // namespace
} // namespace vantrel::testing
