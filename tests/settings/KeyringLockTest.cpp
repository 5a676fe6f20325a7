#include "SettingsFixture.h"

#include "data/KeychainStore.h"
#include "data/TolvaKeyStore.h"
#include "settings/DataSettingsView.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/PrivateKeyring.h"
#include "ui/controls/SmallButton.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>

namespace vantrel::testing {
namespace {

const QString custom = "当前使用自定义 Key(系统钥匙串)";
const QString unreadable = "钥匙串已锁定或不可用,读不到已保存的 Key,请求暂用内置 Key";

// The data tab over the real key store, on a gnome-keyring of the test's own that it locks and stops.
class KeyringLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (keyring.failure().isEmpty())
            return;
        if (std::getenv("VANTREL_REQUIRE_SECRET_SERVICE"))
            FAIL() << keyring.failure().toStdString();
        GTEST_SKIP() << keyring.failure().toStdString();
    }

    // Waits for the keychain's answers, as the tab hears them on the main thread.
    void settle()
    {
        ASSERT_TRUE(harness.executor->runUntil([&] { return !tab().state().keyReading && !tab().state().keyChanging; },
                                               std::chrono::seconds(30)));
    }

    void save(const QString& draft)
    {
        settle();
        tab().keyField()->selectAll();
        tab().keyField()->insert(draft);
        QTest::mouseClick(tab().saveButton(), Qt::LeftButton);
        settle();
    }

    DataSettingsView& tab() { return *view.dataTab(); }
    int storedKeys() { return keyring.itemCount(QString::fromLatin1(TolvaKeyStore::account)); }

    PrivateKeyring keyring; // first: nothing else may reach the session bus before it
    SettingsHarness harness;
    SettingsView view{harness.viewModel(), KeyVault::keychain()};
};

TEST_F(KeyringLockTest, ALockedOrVanishedKeyringIsToldAndTheStatusIsReadBack)
{
    save("tv-first");
    EXPECT_EQ(tab().keyStatus()->text(), custom);
    EXPECT_TRUE(tab().keyFailureLine()->isHidden());
    EXPECT_EQ(storedKeys(), 1);

    ASSERT_TRUE(keyring.lockDefaultCollection());
    EXPECT_EQ(KeychainStore::read(TolvaKeyStore::account).outcome, SecretRead::Outcome::unreadable)
        << "a locked item is no missing one";
    EXPECT_EQ(TolvaKeyStore::key("deploy-key"), "deploy-key");
    save("tv-second");
    EXPECT_FALSE(tab().keyFailureLine()->isHidden());
    EXPECT_EQ(tab().keyFailureLine()->text(), "Key 未能存入系统钥匙串(钥匙串已锁定或不可用)");
    EXPECT_EQ(tab().keyField()->text(), "tv-second") << "kept for another try";
    EXPECT_EQ(storedKeys(), 1) << "the first key stays, locked away";
    // A locked keyring gives no key, so the requests use the built-in one, and the status says so.
    EXPECT_EQ(tab().keyStatus()->text(), unreadable);
    EXPECT_FALSE(tab().restoreButton()->isHidden());
    view.resize(760, 520);
    view.show();
    inEveryLook(harness.viewModel(), [&](const QString& look) {
        QApplication::processEvents();
        saveScreenshot(tab(), "keyring-locked-" + look);
    });
    setLanguage(harness.viewModel(), AppLanguage::zh);

    save("\n");
    EXPECT_EQ(tab().keyFailureLine()->text(), "Key 未能从系统钥匙串删除(钥匙串已锁定或不可用)");
    EXPECT_EQ(storedKeys(), 1) << "a locked keyring keeps its items";

    // The refused restore leaves status, button and item agreeing, so that it can be tried again.
    QTest::mouseClick(tab().restoreButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(tab().keyFailureLine()->text(), "Key 未能从系统钥匙串删除(钥匙串已锁定或不可用)");
    EXPECT_EQ(storedKeys(), 1);
    EXPECT_EQ(tab().keyStatus()->text(), unreadable);
    EXPECT_FALSE(tab().restoreButton()->isHidden());

    keyring.stop();
    save("tv-third");
    EXPECT_EQ(tab().keyFailureLine()->text(), "Key 未能存入系统钥匙串(钥匙串已锁定或不可用)");
    EXPECT_EQ(tab().keyStatus()->text(), unreadable) << "what is stored cannot be known";
}

} // namespace
} // namespace vantrel::testing
