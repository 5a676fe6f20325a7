/*
 * Checks saving, reading and deleting secrets against the secret service behind the shared
 * fixture. Each test takes its item from account(), acts through KeychainStore, and in several
 * cases counts or plants raw items with the support helpers, so that what is stored is checked
 * apart from what secret() reports. A refused save must leave the earlier secret in place, and a
 * stored value that cannot be used as text must read as no secret at all.
 */
#include "data/KeychainStore.h"

#include "support/SecretService.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using KeychainStoreTest = testing::SecretServiceTest;

TEST_F(KeychainStoreTest, SavesReplacesAndDeletesOneItem)
{
    const auto item = account();
    EXPECT_FALSE(KeychainStore::secret(item));

    EXPECT_EQ(KeychainStore::setSecret("first", item), KeychainStore::success);
    EXPECT_EQ(KeychainStore::secret(item), "first");
    EXPECT_EQ(KeychainStore::setSecret("second", item), KeychainStore::success);
    EXPECT_EQ(KeychainStore::secret(item), "second");
    // A second save under the same item must replace the first; reading back "second" alone would
    // not rule out a leftover duplicate.
    EXPECT_EQ(testing::countSecretItems(item), 1);

    EXPECT_EQ(KeychainStore::deleteSecret(item), KeychainStore::success);
    EXPECT_FALSE(KeychainStore::secret(item));
    EXPECT_EQ(testing::countSecretItems(item), 0);
    // Deleting is idempotent: an item that is already gone counts as success, so callers need not
    // look first.
    EXPECT_EQ(KeychainStore::deleteSecret(item), KeychainStore::success) << "nothing left to delete";
}

TEST_F(KeychainStoreTest, KeepsTheTextAsGiven)
{
    const auto item = account();
    // Blanks at both ends, multi-byte characters and 4000 bytes must come back unchanged, so
    // nothing may trim, re-encode or cut the text.
    for (const auto& text : std::vector<std::string>{"  key with blanks  ", "密钥-ключ-🔑", std::string(4000, 'k')}) {
        SCOPED_TRACE(text.substr(0, 20));
        ASSERT_EQ(KeychainStore::setSecret(text, item), KeychainStore::success);
        EXPECT_EQ(KeychainStore::secret(item), text);
    }
}

TEST_F(KeychainStoreTest, RefusedSaveKeepsTheOldKey)
{
    const auto item = account();
    ASSERT_EQ(KeychainStore::setSecret("old-key", item), KeychainStore::success);
    const struct {
        const char* name;
        std::string secret;
    } rows[] = {
        {"empty", ""},
        {"not UTF-8", "bad\xFF\xFE"},
        {"NUL inside", std::string("ab\0cd", 5)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KeychainStore::setSecret(row.secret, item), KeychainStore::invalidParameter);
        // The old key is read after each refusal, so a save that deleted first and validated later
        // would fail here.
        EXPECT_EQ(KeychainStore::secret(item), "old-key");
    }
    EXPECT_EQ(testing::countSecretItems(item), 1);
}

TEST_F(KeychainStoreTest, UnreadableOrEmptyItemsReadAsNone)
{
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"empty", ""},
        {"not UTF-8", "\xFF\xFE\xFD"},
        {"truncated UTF-8", "\xE8\xB4"},
        {"NUL inside", std::string("ab\0cd", 5)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows get separate accounts, named "empty", "3", "2" and "5" after their byte counts, so
        // the count of one below is not disturbed by an earlier row. A new row needs a size not
        // yet used.
        const auto item = account(row.name[0] == 'e' ? "empty" : std::to_string(row.bytes.size()));
        // The bytes are planted directly because setSecret refuses such values.
        ASSERT_TRUE(testing::plantSecretBytes(item, row.bytes));
        ASSERT_EQ(testing::countSecretItems(item), 1);
        EXPECT_FALSE(KeychainStore::secret(item));
    }
}

TEST_F(KeychainStoreTest, AccountsAreSeparateItems)
{
    const auto first = account("first");
    const auto second = account("second");
    ASSERT_EQ(KeychainStore::setSecret("one", first), KeychainStore::success);
    ASSERT_EQ(KeychainStore::setSecret("two", second), KeychainStore::success);
    KeychainStore::deleteSecret(first);
    EXPECT_FALSE(KeychainStore::secret(first));
    EXPECT_EQ(KeychainStore::secret(second), "two");
}

} // namespace
} // namespace vantrel
