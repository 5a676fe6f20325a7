/*
 * Tests how DeploymentConfig::load turns a settings folder into optional values. Each test puts a
 * file, or something that is not a readable file, at the expected name in a temporary folder and
 * loads that folder. Bad input is never thrown at the caller: the fields stay empty, and the
 * unusable member tells a file that could not be used from one that is not there.
 */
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
    // The unknown field "other" shows that extra keys do not spoil the file.
    write(R"({"apiBaseURL":"https://api.example.com","defaultAPIKey":"deploy-key","apiKeyPrefix":"tk_","other":1})");
    const auto config = DeploymentConfig::load(settings.path());
    EXPECT_EQ(config.apiBaseURL, "https://api.example.com");
    EXPECT_EQ(config.defaultAPIKey, "deploy-key");
    EXPECT_EQ(config.apiKeyPrefix, "tk_");
    EXPECT_EQ(config.baseURL(), "https://api.example.com");
}

TEST_F(DeploymentConfigTest, MissingOrEmptyFieldsGiveNoValue)
{
    // An empty string and null both count as not set, so callers have one case to test for.
    write(R"({"apiBaseURL":"http://127.0.0.1:8080","defaultAPIKey":"","apiKeyPrefix":null})");
    const auto config = DeploymentConfig::load(settings.path());
    EXPECT_EQ(config.apiBaseURL, "http://127.0.0.1:8080");
    EXPECT_FALSE(config.defaultAPIKey);
    EXPECT_FALSE(config.apiKeyPrefix);
}

// The demo's own authority: an absolute path as written, a relative one beside deployment.json.
TEST_F(DeploymentConfigTest, ReadsTheDownloadAuthorityFromTheSettingsFolder)
{
    // None of these files is created, so load gives the path without asking whether anything is
    // there; a wrong path shows up later, when it is used.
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
        // Clears the file of the row before. Removing a name that does not exist is no error, so
        // the first row works as well.
        std::filesystem::remove(settings.path() / DeploymentConfig::fileName);
        if (row.text)
            write(*row.text);
        const auto config = DeploymentConfig::load(settings.path());
        // One bad field discards the whole file: the last row has a good apiBaseURL beside a
        // number for the key, and still gives no address.
        EXPECT_FALSE(config.apiBaseURL);
        EXPECT_FALSE(config.defaultAPIKey);
        EXPECT_FALSE(config.apiKeyPrefix);
        // A file that is there is named, with no read failure: it was read but is no deployment.
        const std::optional<UnusableDeployment> told = row.text
            ? std::optional(UnusableDeployment{settings.path() / DeploymentConfig::fileName, std::nullopt})
            : std::nullopt;
        EXPECT_EQ(config.unusable, told);
    }
    // A missing folder is treated like a missing file, with nothing to report.
    const auto absent = DeploymentConfig::load(settings.path() / "absent");
    EXPECT_FALSE(absent.apiBaseURL || absent.defaultAPIKey || absent.apiKeyPrefix);
    EXPECT_FALSE(absent.unusable);
}

// Each of these once blocked or aborted every start; unreadable counts as absent.
TEST_F(DeploymentConfigTest, AnUnreadableFileCountsAsAbsent)
{
    namespace fs = std::filesystem;
    const fs::path file = settings.path() / DeploymentConfig::fileName;
    // Opening a FIFO for reading blocks until a writer comes, and /dev/zero has no end, so a plain
    // read of either would hang the test. The entries differ in kind, so each row makes its own.
    const struct {
        const char* name;
        std::function<void()> make;
        std::errc told; // the read's reason that the user is given
    } rows[] = {
        {"a folder", [&] { fs::create_directories(file / "inside"); }, std::errc::is_a_directory},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, std::errc::invalid_argument},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, std::errc::invalid_argument},
        {"a link to a FIFO",
         [&] {
             ASSERT_EQ(::mkfifo((settings.path() / "fifo").c_str(), 0600), 0);
             fs::create_symlink(settings.path() / "fifo", file);
         },
         std::errc::invalid_argument},
        {"a link to nothing", [&] { fs::create_symlink(settings.path() / "gone", file); },
         std::errc::no_such_file_or_directory},
        {"past the bound",
         [&] {
             write(R"({"apiBaseURL":"https://x"})");
             // The content was valid JSON before it grew to one byte past the limit, and the
             // expected reason is the size, not the parsing.
             fs::resize_file(file, AtomicFile::smallFileLimit + 1);
         },
         std::errc::file_too_large},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Emptying the folder removes links themselves and not what they point to, so /dev/zero is
        // not touched.
        fs::remove_all(settings.path());
        fs::create_directories(settings.path());
        row.make();
        const auto config = DeploymentConfig::load(settings.path());
        EXPECT_FALSE(config.apiBaseURL);
        EXPECT_FALSE(config.defaultAPIKey);
        EXPECT_FALSE(config.apiKeyPrefix);
        // A link to nothing is reported with its reason, unlike a name that does not exist at all.
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(config.unusable, (UnusableDeployment{file, std::make_error_code(row.told)}));
    }
}

} // namespace
} // namespace vantrel
