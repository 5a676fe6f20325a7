/*
 * Checks how settings are cleaned, read from JSON, written back and kept on disk. AppSettings is
 * tested on its own first: a bad member falls back to its default without harming the others. The
 * store tests then work in a temporary folder and check the returned settings, the setAside()
 * notice and the exact folder entries together, so that a lost file or a leftover temporary one
 * shows up. The notice describes the latest loadSettings(), so a test loads before asking for it.
 * The last test changes environment variables of the whole process and puts them back.
 */
#include "models/SettingsStore.h"

#include "data/AtomicFile.h"
#include "support/TemporaryDirectory.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Starts from the defaults, so an expected value names only the members that differ. The plain
// function pointer accepts lambdas without captures only.
AppSettings settingsWith(void (*change)(AppSettings&))
{
    AppSettings settings;
    change(settings);
    return settings;
}

std::string readFile(const fs::path& path)
{
    // Binary mode keeps the bytes as stored, for exact comparison. A missing file reads as an
    // empty text, just like an empty one.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    // Links are listed under their own names and not followed. A missing folder throws, so callers
    // make sure that it exists.
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AppSettings, SanitizePoolNormalisesDeduplicatesAndBounds)
{
    // Bare codes 600000 to 600024, of which only the first twenty may survive, each with ".SH"
    // added.
    std::vector<std::string> twentyFive;
    for (int i = 0; i < 25; ++i)
        twentyFive.push_back(std::to_string(600000 + i));
    std::vector<std::string> firstTwenty;
    for (int i = 0; i < 20; ++i)
        firstTwenty.push_back(std::to_string(600000 + i) + ".SH");
    const auto& defaults = AppSettings::defaultCashFlowPool();

    // Codes are normalised before duplicates are dropped: "600519", "sh600519" and " 600519.sh "
    // all become "600519.SH" and leave one entry. An unknown suffix such as ".XY" passes when the
    // shape fits, while "1234.SH" is too short and "ABCDEFGH" has no point. A pool left with
    // nothing becomes the default pool, never an empty one.
    const struct {
        const char* name;
        std::vector<std::string> input;
        std::vector<std::string> expected;
    } rows[] = {
        {"one code three ways", {"600519", "sh600519", " 600519.sh "}, {"600519.SH"}},
        {"order kept", {"000001", "600519.SH", "430047"}, {"000001.SZ", "600519.SH", "430047.BJ"}},
        {"first twenty", twentyFive, firstTwenty},
        {"only length and point decide", {"ABCDEF.XY", "1234.SH", "ABCDEFGH"}, {"ABCDEF.XY"}},
        {"nothing usable", {"1234.SH", "ABCDEFGH", "", "   "}, defaults},
        {"empty", {}, defaults},
    };
    for (const auto& row : rows)
        EXPECT_EQ(AppSettings::sanitizePool(row.input), row.expected) << row.name;
    ASSERT_EQ(defaults.size(), 12u);
    // The default pool must pass through unchanged, or saving and reading the defaults would alter
    // them.
    EXPECT_EQ(AppSettings::sanitizePool(defaults), defaults);
}

TEST(AppSettings, ReaderFallsBackMemberByMember)
{
    const AppSettings defaults;
    // Names match by exact case, so "EN" and "HeatRadar" fall back. The huge watchDays fits an
    // unsigned 64-bit number but not an int, and must be refused rather than narrowed. A pool with
    // one entry that is not a string falls back whole: ["600519", 1] gives the defaults, not
    // {"600519.SH"}. A top level that is not an object gives the defaults for everything.
    const struct {
        const char* json;
        AppSettings expected;
    } rows[] = {
        {"{}", defaults},
        {R"({"watchDays": 10})", settingsWith([](AppSettings& s) { s.watchDays = 10; })},
        {R"({"language": "en"})", settingsWith([](AppSettings& s) { s.language = AppLanguage::en; })},
        {R"({"language": "EN"})", defaults},
        {R"({"language": "fr"})", defaults},
        {R"({"sectorTag": "cn_concept"})", settingsWith([](AppSettings& s) { s.sectorTag = "cn_concept"; })},
        {R"({"sectorTag": "concept"})", defaults},
        {R"({"watchDays": 7})", defaults},
        {R"({"watchDays": 18446744073709551611})", defaults},
        {R"({"lastModule": "heatRadar"})", settingsWith([](AppSettings& s) { s.lastModule = AgentModule::heatRadar; })},
        {R"({"lastModule": "HeatRadar"})", defaults},
        {R"({"cashFlowPool": []})", defaults},
        {R"({"cashFlowPool": ["300750", "sz300750"]})",
         settingsWith([](AppSettings& s) { s.cashFlowPool = {"300750.SZ"}; })},
        {R"({"language": null, "watchDays": null, "lastModule": null, "cashFlowPool": null})", defaults},
        {R"({"unknown": [1, 2], "language": "en"})",
         settingsWith([](AppSettings& s) { s.language = AppLanguage::en; })},
        // A member of the wrong type loses only its own value.
        {R"({"watchDays": "5", "language": "en", "cashFlowPool": ["600519"]})", settingsWith([](AppSettings& s) {
             s.language = AppLanguage::en;
             s.cashFlowPool = {"600519.SH"};
         })},
        {R"({"watchDays": 3.0, "sectorTag": 1, "lastModule": ["heatRadar"], "language": true, "cashFlowPool": ["600519", 1]})",
         defaults},
        {R"({"cashFlowPool": "600519.SH", "watchDays": 1})", settingsWith([](AppSettings& s) { s.watchDays = 1; })},
        {"[]", defaults},
        {"\"settings\"", defaults},
        {"null", defaults},
    };
    // Parsing succeeds for every row, so what is tested is the reading of values, not of broken
    // text.
    for (const auto& row : rows)
        EXPECT_EQ(AppSettings::fromJson(nlohmann::json::parse(row.json)), row.expected) << row.json;
}

TEST(AppSettings, WrittenFormHasSortedKeysAndLastModuleOnlyWhenSet)
{
    const auto written = AppSettings{}.toJson().dump(2);
    // Pins the text byte for byte, including the two-space indent and the absence of lastModule,
    // since this is the form saved to disk.
    EXPECT_EQ(written, R"({
  "cashFlowPool": [
    "600519.SH",
    "000858.SZ",
    "300033.SZ",
    "000333.SZ",
    "600900.SH",
    "300750.SZ",
    "002415.SZ",
    "600276.SH",
    "000651.SZ",
    "601888.SH",
    "600809.SH",
    "002594.SZ"
  ],
  "language": "zh",
  "sectorTag": "industry",
  "watchDays": 5
})");
    const auto chosen = settingsWith([](AppSettings& s) {
        s.language = AppLanguage::en;
        s.sectorTag = "cn_concept";
        s.watchDays = 10;
        s.lastModule = AgentModule::cashFlowAudit;
        s.cashFlowPool = {"000001.SZ"};
    });
    // Differs from the defaults in every member, so all five keys must appear, and in sorted
    // order.
    const auto json = chosen.toJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"cashFlowPool", "language", "lastModule", "sectorTag", "watchDays"}));
    EXPECT_EQ(json["lastModule"], "cashFlowAudit");
    // The round trip goes through text, as a save and a load do, once without lastModule and once
    // with it.
    for (const auto& settings : {AppSettings{}, chosen})
        EXPECT_EQ(AppSettings::fromJson(nlohmann::json::parse(settings.toJson().dump(2))), settings);
}

class SettingsStoreTest : public ::testing::Test {
protected:
    testing::TemporaryDirectory temporary;
    // Only a path at this point: the folder is not created, so a test can also cover the first
    // start. The declaration order matters, because each member is initialised from the one above
    // it.
    fs::path folder = temporary.path() / "Vantrel";
    SettingsStore store{folder};
};

TEST_F(SettingsStoreTest, AMissingFileReadsAsDefaultsAndIsNoNotice)
{
    EXPECT_EQ(store.loadSettings(), AppSettings{}) << "no folder";
    fs::create_directories(folder);
    EXPECT_EQ(store.loadSettings(), AppSettings{}) << "no file";
    EXPECT_EQ(store.setAside(), std::nullopt);
    // Loading must not write anything, neither a default file nor a moved one.
    EXPECT_EQ(entries(folder), std::vector<std::string>{});
}

// An unusable file may still hold the user's pool, language and scope: it is moved aside, never
// read as the defaults and then overwritten by them.
TEST_F(SettingsStoreTest, AnUnusableFileIsMovedAsideAndTheDefaultsApply)
{
    const auto text = [](std::string content) {
        // The content is copied into the returned closure, which runs only later, when the loop
        // reaches its row.
        return [content](const fs::path& file) { std::ofstream(file, std::ios::binary) << content; };
    };
    // The last rows guard the reading itself: opening a FIFO that has no writer can block,
    // /dev/zero never ends, and the oversized file is one byte past the limit. A load that simply
    // read to the end would hang or take in far too much.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } rows[] = {
        {"one stray comma", text(R"({"watchDays": 10, "language": "en",})")},
        {"truncated by another tool", text(R"({"cashFlowPool": ["600519.SH", "000858)")},
        {"emptied", text("")},
        {"not JSON", text("watchDays = 10")},
        {"not UTF-8", text("\xff\xfe{}")},
        {"a bad byte in a text", text("{\"language\": \"\xc3\"}")},
        {"an array", text("[]")},
        {"a folder in its place", [](const fs::path& file) { fs::create_directories(file / "inside"); }},
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
        {"past the bound",
         [](const fs::path& file) {
             std::ofstream(file) << "{";
             fs::resize_file(file, AtomicFile::smallFileLimit + 1);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh folder for each row keeps the name settings.json.bad free; otherwise the file
        // would have to move to another name.
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path file = folder / SettingsStore::fileName;
        row.make(file);
        // symlink_status looks at the link itself. With status, the /dev/zero row would record a
        // character device and could not show that the link was what moved.
        const auto before = fs::symlink_status(file).type();

        EXPECT_EQ(store.loadSettings(), AppSettings{});
        const SetAsideFile expected{.file = file, .movedTo = folder / "settings.json.bad"};
        EXPECT_EQ(store.setAside(), expected);
        EXPECT_EQ(fs::symlink_status(folder / "settings.json.bad").type(), before) << "moved whole";
        // Asks about the entry itself, since a plain exists() follows links and would miss one
        // that leads nowhere.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));

        store.saveSettings(AppSettings{}); // the start's save then writes a new file beside it
        EXPECT_EQ(store.loadSettings(), AppSettings{});
        // The second load found a good file, so the earlier notice is gone while the moved file
        // remains in the folder.
        EXPECT_EQ(store.setAside(), std::nullopt);
        EXPECT_EQ(entries(folder), (std::vector<std::string>{"settings.json", "settings.json.bad"}));
    }
}

TEST_F(SettingsStoreTest, AMemberOfTheWrongTypeFallsBackAloneAndTheFileStays)
{
    fs::create_directories(folder);
    temporary.write("Vantrel/settings.json", R"({"watchDays": "10", "language": "en", "cashFlowPool": 5})");
    // Only the language survives: the quoted "10" and the number given as the pool each fall back,
    // and because the text is valid JSON the file is not moved.
    EXPECT_EQ(store.loadSettings(), settingsWith([](AppSettings& s) { s.language = AppLanguage::en; }));
    EXPECT_EQ(store.setAside(), std::nullopt);
    EXPECT_EQ(entries(folder), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsStoreTest, AnUnusableFileThatCannotBeMovedIsNeverOverwritten)
{
    fs::create_directories(folder);
    temporary.write("Vantrel/settings.json", R"({"language": "en",})");
    temporary.write("Vantrel/settings.json.bad", "earlier");
    // Together with settings.json.bad this occupies a thousand names, .bad-2 to .bad-1000
    // included, after which the store gives up looking for a free one.
    for (int n = 2; n <= 1000; ++n)
        temporary.write("Vantrel/settings.json.bad-" + std::to_string(n), "earlier");

    EXPECT_EQ(store.loadSettings(), AppSettings{});
    // The notice names the file but no destination, which is how a caller can tell that the move
    // failed.
    EXPECT_EQ(store.setAside(), (SetAsideFile{.file = folder / "settings.json", .movedTo = std::nullopt}));
    // The save must fail rather than replace the text that could not be moved; the next line
    // checks that its bytes are intact.
    EXPECT_THROW(store.saveSettings(AppSettings{}), std::system_error);
    EXPECT_EQ(readFile(folder / "settings.json"), R"({"language": "en",})");
}

// As a user without the right to read it (not as root, who may read anything).
TEST_F(SettingsStoreTest, AFileWithoutReadPermissionIsMovedAside)
{
    fs::create_directories(folder);
    temporary.write("Vantrel/settings.json", R"({"language": "en"})");
    fs::permissions(folder / "settings.json", fs::perms::none);
    // Moving a file needs rights on its folder, not on the file. Opening both folders lets the
    // child's other user id reach the folder and rename inside it.
    fs::permissions(temporary.path(), fs::perms::all);
    fs::permissions(folder, fs::perms::all);
    // The user id is changed in a child process so that the test process keeps its own rights for
    // the checks and the cleanup.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root would read the file despite its permissions, so all three user ids are given up.
        // Exit code 2 marks a failure to do so, apart from a wrong result, which is 1.
        if (::geteuid() == 0 && ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(2);
        // The && operators fix the order: the load comes first, because setAside() reports on it.
        const bool movedAside = store.loadSettings() == AppSettings{} && store.setAside() &&
            store.setAside()->movedTo == folder / "settings.json.bad";
        ::_exit(movedAside ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this is checked before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Looks at the disk because the load ran in the child: the parent's own store object knows
    // nothing of it.
    EXPECT_EQ(entries(folder), std::vector<std::string>{"settings.json.bad"});
}

TEST_F(SettingsStoreTest, SaveCreatesTheFolderAndReplacesTheFileWhole)
{
    store.saveSettings(AppSettings{});
    EXPECT_EQ(readFile(folder / "settings.json"), AppSettings{}.toJson().dump(2));
    const auto chosen = settingsWith([](AppSettings& s) { s.lastModule = AgentModule::heatRadar; });
    store.saveSettings(chosen);
    EXPECT_EQ(store.loadSettings(), chosen);
    EXPECT_EQ(entries(folder), (std::vector<std::string>{"settings.json"})) << "no temporary file is left";
}

// A settings file kept elsewhere (by a dotfiles manager) and linked in: read through the link,
// saved into the file it leads to, the link kept.
TEST_F(SettingsStoreTest, ALinkedFileIsSavedThroughItsLinkWhichStays)
{
    const fs::path dotfiles = temporary.path() / "dotfiles";
    const auto chosen = settingsWith([](AppSettings& s) { s.language = AppLanguage::en; });
    // The relative link is resolved from the folder that holds it: "../dotfiles/vantrel.json" seen
    // from Vantrel leads to the same target as the absolute one. In the last row the target is
    // missing, so the load gives the default of 5 days and the save must create the target.
    const struct {
        const char* name;
        fs::path link; // what settings.json links to
        fs::path target; // the file that holds the settings
        bool targetExists;
    } rows[] = {
        {"absolute link", dotfiles / "vantrel.json", dotfiles / "vantrel.json", true},
        {"relative link", "../dotfiles/vantrel.json", dotfiles / "vantrel.json", true},
        {"link to a link", dotfiles / "current.json", dotfiles / "vantrel.json", true},
        {"link that leads nowhere yet", dotfiles / "vantrel.json", dotfiles / "vantrel.json", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(folder);
        fs::remove_all(dotfiles);
        fs::create_directories(folder);
        fs::create_directories(dotfiles);
        if (row.targetExists)
            std::ofstream(dotfiles / "vantrel.json") << R"({"watchDays": 10})";
        // Made in every row, though only one links through it, so that the expected entries are
        // the same for all.
        fs::create_symlink(dotfiles / "vantrel.json", dotfiles / "current.json");
        fs::create_symlink(row.link, folder / "settings.json");

        EXPECT_EQ(store.loadSettings().watchDays, row.targetExists ? 10 : 5);
        EXPECT_EQ(store.setAside(), std::nullopt);
        store.saveSettings(chosen);
        EXPECT_TRUE(fs::is_symlink(folder / "settings.json"));
        // The stored link text must be unchanged, so a relative link stays relative.
        EXPECT_EQ(fs::read_symlink(folder / "settings.json"), row.link);
        EXPECT_EQ(readFile(row.target), chosen.toJson().dump(2));
        EXPECT_EQ(store.loadSettings(), chosen);
        EXPECT_EQ(entries(folder), std::vector<std::string>{"settings.json"});
        // Each folder is checked, as a temporary file could be left beside the link or beside its
        // target.
        EXPECT_EQ(entries(dotfiles), (std::vector<std::string>{"current.json", "vantrel.json"}));
    }

    // What a killed save left beside the target goes at the next start.
    std::ofstream(dotfiles / ".vantrel.json.k1LLed") << "{\"lang";
    store.removeStaleTemporaries();
    EXPECT_EQ(entries(dotfiles), (std::vector<std::string>{"current.json", "vantrel.json"}));
}

TEST_F(SettingsStoreTest, FailedSaveThrowsAndLeavesNoTrace)
{
    // A plain file takes the folder's name, so the folder cannot be created and the save fails
    // before it can write anything.
    temporary.write("Vantrel", "a file where the folder should be");
    EXPECT_THROW(store.saveSettings(AppSettings{}), std::system_error);
    EXPECT_EQ(readFile(folder), "a file where the folder should be");

    fs::remove(folder);
    // Here the folder is fine but a directory holds the file's name. A file cannot be renamed over
    // a directory, so the save fails at its last step and must remove its temporary file.
    fs::create_directories(folder / "settings.json");
    EXPECT_THROW(store.saveSettings(AppSettings{}), std::system_error);
    EXPECT_EQ(entries(folder), (std::vector<std::string>{"settings.json"})) << "the temporary file is removed";
    EXPECT_TRUE(fs::is_directory(folder / "settings.json"));
}

TEST(SettingsStore, DefaultDirectoryFollowsTheDataHome)
{
    // A null value means that the variable is unset, which differs from setting it to an empty
    // text; the rows below need both.
    const auto restore = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    // Copied at once, because a later setenv may invalidate the pointer that getenv returned.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* savedDataHome = std::getenv("XDG_DATA_HOME");
    const std::string keptDataHome = savedDataHome ? savedDataHome : "";

    ::setenv("HOME", "/home/analyst", 1);
    // Only an absolute data home is used; an unset, empty or relative one leads to .local/share
    // under HOME.
    const struct {
        const char* dataHome;
        fs::path expected;
    } rows[] = {
        {"/data/share", "/data/share/Vantrel"},
        {nullptr, "/home/analyst/.local/share/Vantrel"},
        {"", "/home/analyst/.local/share/Vantrel"},
        {"relative/share", "/home/analyst/.local/share/Vantrel"},
    };
    for (const auto& row : rows) {
        restore("XDG_DATA_HOME", row.dataHome);
        // EXPECT rather than ASSERT, so a failing row does not skip the lines that restore the
        // environment for later tests.
        EXPECT_EQ(SettingsStore::defaultDirectory(), row.expected) << (row.dataHome ? row.dataHome : "unset");
    }
    restore("HOME", savedHome.empty() ? nullptr : savedHome.c_str());
    restore("XDG_DATA_HOME", savedDataHome ? keptDataHome.c_str() : nullptr);
}

} // namespace
} // namespace vantrel
