#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::testing {

// Base fixture of tests against the real Secret Service (gnome-keyring in scripts/test's private
// D-Bus session). Skips when no service is reachable, so a plain ctest passes; fails instead when
// VANTREL_REQUIRE_SECRET_SERVICE is set, as scripts/test sets it.
class SecretServiceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An account of this test alone (per process), without an item before and after the test.
    std::string account(std::string_view suffix = "") const;

private:
    void clearAccounts() const;
    mutable std::vector<std::string> accounts_;
};

// Writes the raw bytes as the account's item with secret-tool, past KeychainStore's own checks.
bool plantSecretBytes(const std::string& account, std::string_view bytes);

// How many items the service holds for the account (service io.vantrel.Vantrel).
int countSecretItems(const std::string& account);

} // namespace vantrel::testing
