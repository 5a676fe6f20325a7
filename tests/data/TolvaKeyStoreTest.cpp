/*
 * Checks which API key is used: the one in the keychain, else the default from the deployment
 * file, else none. The order is first tested on TolvaKeyStore::key alone, then through a real
 * client talking to a loopback server, where the request header shows the key that was sent. The
 * steps share one keychain item and one server, so each relies on the state left by the step
 * before it.
 */
#include "data/CurlTransport.h"
#include "data/DeploymentConfig.h"
#include "data/KeychainStore.h"
#include "data/TolvaError.h"
#include "data/TolvaKeyStore.h"
#include "data/TolvaList.h"

#include "support/LoopbackServer.h"
#include "support/RecordingSleeper.h"
#include "support/SecretService.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::LoopbackServer;
using testing::ScriptedAnswer;

// Only "date" is read; the "date_ms" in the scripted answer is ignored.
struct Day {
    std::string date;
    static Day fromJson(const json::JsonNode& node) { return {node.required<std::string>("date")}; }
};

// Works on the real "tolva.apikey" item, so everything is in one test (ctest runs tests in parallel
// processes); an item that was there before is put back afterwards.
class TolvaKeyStoreTest : public testing::SecretServiceTest {
protected:
    void SetUp() override
    {
        SecretServiceTest::SetUp();
        // If the base class skipped or failed, the keychain must not be touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The existing key has to be read before the next line deletes it.
        saved = KeychainStore::secret(TolvaKeyStore::account);
        KeychainStore::deleteSecret(TolvaKeyStore::account);
    }
    void TearDown() override
    {
        // Deleting comes first, so when nothing was saved the test's own key does not stay behind.
        KeychainStore::deleteSecret(TolvaKeyStore::account);
        if (saved)
            KeychainStore::setSecret(*saved, TolvaKeyStore::account);
        SecretServiceTest::TearDown();
    }

    // One trading-days request by a client configured the way the application does it.
    std::optional<TolvaError> requestWithDeployment(const std::string& deploymentJson)
    {
        // Each call rewrites the file and builds a new client, so nothing carries over from an
        // earlier configuration. The result is the TolvaError that was thrown, or nothing when the
        // request succeeded.
        settings.write(DeploymentConfig::fileName, deploymentJson);
        const auto deployment = DeploymentConfig::load(settings.path());
        const TolvaClient client(std::make_shared<CurlTransport>(), deployment.baseURL(),
                                 TolvaKeyStore::provider(deployment.defaultAPIKey), 4, pauses.sleeper());
        try {
            client.get<TolvaList<Day>>("/api/a-share/calendar/trading-days", {}, {});
        } catch (const TolvaError& error) {
            return error;
        }
        return std::nullopt;
    }

    std::optional<std::string> saved;
    LoopbackServer server;
    testing::RecordingSleeper pauses;
    testing::TemporaryDirectory settings;
};

TEST_F(TolvaKeyStoreTest, KeychainKeyFirstThenTheDeploymentDefaultElseNoKey)
{
    const std::string account = TolvaKeyStore::account;
    EXPECT_FALSE(TolvaKeyStore::key(std::nullopt));
    EXPECT_EQ(TolvaKeyStore::key("deploy-key"), "deploy-key");

    // An item that exists but is empty counts as no key, so the default applies.
    ASSERT_TRUE(testing::plantSecretBytes(account, ""));
    EXPECT_EQ(TolvaKeyStore::key("deploy-key"), "deploy-key");
    // These two bytes can never occur in UTF-8; such an item also falls back to the default.
    ASSERT_TRUE(testing::plantSecretBytes(account, "\xFF\xFE"));
    EXPECT_EQ(TolvaKeyStore::key("deploy-key"), "deploy-key");
    KeychainStore::deleteSecret(account);

    // The spaces come back unchanged, so a stored key is not trimmed.
    ASSERT_EQ(KeychainStore::setSecret(" user-key ", account), KeychainStore::success);
    EXPECT_EQ(TolvaKeyStore::key("deploy-key"), " user-key ");
    EXPECT_EQ(TolvaKeyStore::key(std::nullopt), " user-key ");
    KeychainStore::deleteSecret(account);

    // The same through a client that reads its base address and default key from deployment.json.
    server.script("/api/a-share/calendar/trading-days",
                  {ScriptedAnswer::envelope(R"({"item":[{"date_ms":1,"date":"2024-01-02"}]})")});
    const auto base = server.baseURL();

    // With neither key the request fails before anything is sent, which the count of 0 on the next
    // line confirms.
    EXPECT_EQ(requestWithDeployment(R"({"apiBaseURL":")" + base + R"("})"), TolvaError::missingKey());
    EXPECT_EQ(server.requestCount(), 0u);

    EXPECT_FALSE(requestWithDeployment(R"({"apiBaseURL":")" + base + R"(","defaultAPIKey":"deploy-key"})"));
    // Must hold before the first request is indexed below.
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].header("X-api-key"), "deploy-key");

    // The deployment file still offers its default, yet the stored key wins. The server's count
    // runs on, so this is request number 2, at index 1.
    ASSERT_EQ(KeychainStore::setSecret("user-key", account), KeychainStore::success);
    EXPECT_FALSE(requestWithDeployment(R"({"apiBaseURL":")" + base + R"(","defaultAPIKey":"deploy-key"})"));
    ASSERT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(server.requests()[1].header("X-api-key"), "user-key");
}

} // namespace
} // namespace vantrel
