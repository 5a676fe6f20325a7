#include "data/DeploymentConfig.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::TemporaryDirectory;

class DeploymentConfigTest : public ::testing::Test {
protected:
    void write(const std::string& text) const { settings.write(DeploymentConfig::fileName, text); }

    TemporaryDirectory settings;
};

TEST_F(DeploymentConfigTest, ReadsTheThreeFields)
{
    write(R"({"apiBaseURL":"https://api.example.com","defaultAPIKey":"deploy-key","apiKeyPrefix":"tk_","other":1})");
    const auto config = DeploymentConfig::load(settings.path());
    EXPECT_EQ(config.apiBaseURL, "https://api.example.com");
    EXPECT_EQ(config.defaultAPIKey, "deploy-key");
    EXPECT_EQ(config.apiKeyPrefix, "tk_");
    EXPECT_EQ(config.baseURL(), "https://api.example.com");
}

TEST_F(DeploymentConfigTest, MissingOrEmptyFieldsGiveNoValue)
{
    write(R"({"apiBaseURL":"http://127.0.0.1:8080","defaultAPIKey":"","apiKeyPrefix":null})");
    const auto config = DeploymentConfig::load(settings.path());
    EXPECT_EQ(config.apiBaseURL, "http://127.0.0.1:8080");
    EXPECT_FALSE(config.defaultAPIKey);
    EXPECT_FALSE(config.apiKeyPrefix);
}

TEST_F(DeploymentConfigTest, MissingOrDamagedFileGivesNoValues)
{
    const struct {
        const char* name;
        std::optional<std::string> text; // none: no file at all
    } rows[] = {
        {"no file", std::nullopt},
        {"empty file", ""},
        {"not JSON", "apiBaseURL=https://x"},
        {"truncated", R"({"apiBaseURL":"https://x","defaultAPIKey":"k)"},
        {"not an object", R"(["https://x"])"},
        {"field of the wrong type", R"({"apiBaseURL":"https://x","defaultAPIKey":42})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(settings.path() / DeploymentConfig::fileName);
        if (row.text)
            write(*row.text);
        const auto config = DeploymentConfig::load(settings.path());
        EXPECT_FALSE(config.apiBaseURL);
        EXPECT_FALSE(config.defaultAPIKey);
        EXPECT_FALSE(config.apiKeyPrefix);
    }
    const auto absent = DeploymentConfig::load(settings.path() / "absent");
    EXPECT_FALSE(absent.apiBaseURL || absent.defaultAPIKey || absent.apiKeyPrefix);
}

} // namespace
} // namespace vantrel
