/*
 * Gives tests accounts of their own in the real Secret Service and cleans them up afterwards. A
 * single probe decides whether the tests run; the two free functions go through the secret-tool
 * program instead of KeychainStore, as a second view of the same items.
 */
#include "SecretService.h"

#include "data/KeychainStore.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace vantrel::testing {
namespace {

std::string attributes(const std::string& account)
{
    return "service " + std::string(KeychainStore::service) + " account '" + account + "'";
}

bool secretServiceReachable()
{
    // A static local, so the probe runs once per process and later tests reuse its result.
    static const bool reachable = [] {
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (!bus || !*bus)
            return false;
        const std::string probe = "vantrel-test.probe." + std::to_string(getpid());
        const bool stored = KeychainStore::setSecret("probe", probe) == KeychainStore::success;
        KeychainStore::deleteSecret(probe);
        return stored;
    }();
    return reachable;
}

} // namespace

void SecretServiceTest::SetUp()
{
    if (!secretServiceReachable()) {
        // Being set is enough, even to an empty value. FAIL() returns from SetUp, so the skip
        // below is not reached.
        if (std::getenv("VANTREL_REQUIRE_SECRET_SERVICE"))
            FAIL() << "no Secret Service reachable, although VANTREL_REQUIRE_SECRET_SERVICE is set";
        GTEST_SKIP() << "no Secret Service reachable";
    }
}

void SecretServiceTest::TearDown()
{
    clearAccounts();
}

std::string SecretServiceTest::account(std::string_view suffix) const
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    auto name = "vantrel-test." + std::string(test->name()) + "." + std::to_string(getpid());
    if (!suffix.empty())
        name.append(".").append(suffix);
    // Removes what a crashed earlier run with the same process id may have left.
    KeychainStore::deleteSecret(name);
    accounts_.push_back(name);
    return name;
}

void SecretServiceTest::clearAccounts() const
{
    for (const auto& name : accounts_)
        KeychainStore::deleteSecret(name);
    accounts_.clear();
}

bool plantSecretBytes(const std::string& account, std::string_view bytes)
{
    const auto command = "secret-tool store --label=vantrel-test " + attributes(account);
    FILE* pipe = popen(command.c_str(), "w");
    if (!pipe)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), pipe) == bytes.size();
    // pclose stands first so that the child is waited for even when the write fell short.
    return pclose(pipe) == 0 && written;
}

int countSecretItems(const std::string& account)
{
    const auto command = "secret-tool search --all " + attributes(account) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    int items = 0;
    char line[4096];
    // secret-tool heads each item with its path in brackets, so lines starting with "[" are
    // counted. No match gives 0, a pipe that cannot be opened -1.
    while (std::fgets(line, sizeof line, pipe))
        if (line[0] == '[')
            ++items;
    pclose(pipe);
    return items;
}

} // namespace vantrel::testing
