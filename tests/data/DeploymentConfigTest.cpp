#include "data/DeploymentConfig.h"

#include "data/AtomicFile.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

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

// The demo's own authority: an absolute path as written, a relative one beside deployment.json.
TEST_F(DeploymentConfigTest, ReadsTheDownloadAuthorityFromTheSettingsFolder)
{
    const struct {
        const char* json;
        std::optional<std::filesystem::path> expected;
    } rows[] = {
        {R"({"downloadCAFile":"/run/demo/ca.pem"})", std::filesystem::path("/run/demo/ca.pem")},
        {R"({"downloadCAFile":"tls/ca.pem"})", settings.path() / "tls/ca.pem"},
        {R"({"downloadCAFile":""})", std::nullopt},
        {R"({"apiBaseURL":"https://x"})", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        write(row.json);
        EXPECT_EQ(DeploymentConfig::load(settings.path()).downloadCAFile, row.expected);
    }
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

// Each of these once blocked or aborted every start; unreadable counts as absent.
TEST_F(DeploymentConfigTest, AnUnreadableFileCountsAsAbsent)
{
    namespace fs = std::filesystem;
    const fs::path file = settings.path() / DeploymentConfig::fileName;
    const struct {
        const char* name;
        std::function<void()> make;
    } rows[] = {
        {"a folder", [&] { fs::create_directories(file / "inside"); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }},
        {"a link to a FIFO",
         [&] {
             ASSERT_EQ(::mkfifo((settings.path() / "fifo").c_str(), 0600), 0);
             fs::create_symlink(settings.path() / "fifo", file);
         }},
        {"past the bound",
         [&] {
             write(R"({"apiBaseURL":"https://x"})");
             fs::resize_file(file, AtomicFile::smallFileLimit + 1);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(settings.path());
        fs::create_directories(settings.path());
        row.make();
        const auto config = DeploymentConfig::load(settings.path());
        EXPECT_FALSE(config.apiBaseURL);
        EXPECT_FALSE(config.defaultAPIKey);
        EXPECT_FALSE(config.apiKeyPrefix);
    }
}

} // namespace
} // namespace vantrel
