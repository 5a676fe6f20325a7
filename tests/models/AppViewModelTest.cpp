/*
 * Drives the application's top view model over a temporary folder, a fake data provider and an
 * executor that the test pumps by hand. Tests change settings through the model and read
 * settings.json back to see what was saved. Loads are waited for by running the executor until a
 * loading flag falls. The cases go from start-up, saving and its failure notices to the language
 * of error texts, the deployment file and the clearing of the research cache, which runs in a
 * forked child process.
 */
#include "models/AppViewModel.h"

#include "models/CashFlowAuditModel.h"
#include "models/FinancialHealthModel.h"
#include "models/IndustryMatrixModel.h"
#include "models/MarketTrendModel.h"

#include "ModelTesting.h"
#include "data/HttpTransport.h"
#include "data/TolvaError.h"
#include "data/TradingCalendar.h"
#include "support/FakeDataProvider.h"
#include "support/ManualExecutor.h"
#include "support/TemporaryDirectory.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// A transport that records that it was asked and answers nothing.
class CountingTransport : public HttpTransport {
public:
    HttpResponse send(const HttpRequest&, std::stop_token) override
    {
        // Counted before the throw, so an attempt shows up even if the caller swallows the error.
        // The counter is atomic so that a send from another thread is counted too.
        ++sent;
        throw TransportError("no network in this test");
    }
    std::atomic<int> sent{0};
};

class AppViewModelTest : public ::testing::Test {
protected:
    // Builds a new model over the same folder, provider and executor at each call, so a second
    // start finds on disk what the first one left.
    std::unique_ptr<AppViewModel> start(AppViewModel::DataSourceNames names = {})
    {
        return std::make_unique<AppViewModel>(SettingsStore(folder), provider, executor, std::move(names));
    }

    bool hasFile() const { return fs::exists(folder / "settings.json"); }

    // Reads the file anew at each call. Parsing throws when the file is missing or holds no JSON,
    // which fails the calling test.
    nlohmann::json file() const
    {
        std::ifstream stream(folder / "settings.json");
        return nlohmann::json::parse(stream);
    }

    void writeFile(const std::string& text) const
    {
        fs::create_directories(folder);
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a following start reads it.
        std::ofstream(folder / "settings.json") << text;
    }

    // Declared before the folder, whose initialiser takes its path from here. The Vantrel folder
    // itself is not created by the fixture, so a plain start also has to create it.
    testing::TemporaryDirectory temporary;
    fs::path folder = temporary.path() / "Vantrel";
    std::shared_ptr<testing::FakeDataProvider> provider = std::make_shared<testing::FakeDataProvider>();
    std::shared_ptr<testing::ManualExecutor> executor = std::make_shared<testing::ManualExecutor>();
};

TEST_F(AppViewModelTest, FirstStartWritesTheDefaultsAndRequestsNothing)
{
    const auto app = start();
    EXPECT_EQ(app->settings(), AppSettings{});
    EXPECT_EQ(app->selectedModule(), std::nullopt);
    ASSERT_TRUE(hasFile());
    EXPECT_EQ(file(), AppSettings{}.toJson());
    // No selection is stored as a missing key, not as null.
    EXPECT_FALSE(file().contains("lastModule"));
    EXPECT_EQ(app->settingsSaveError(), std::nullopt);
    ASSERT_NE(app->calendar(), nullptr);
    EXPECT_TRUE(app->calendar()->days().empty());
    EXPECT_EQ(app->data(), provider);
    // Building the whole set of models must neither ask the provider for data nor leave work
    // queued on the executor.
    EXPECT_TRUE(provider->callLog().empty());
    EXPECT_EQ(executor->pending(), 0u);
}

TEST_F(AppViewModelTest, AnUnusableSettingsFileIsMovedAsideAndToldUntilDismissed)
{
    // The trailing comma makes this invalid JSON. None of its readable values may leak into the
    // settings, and the moved file must keep the text byte for byte.
    writeFile(R"({"language": "en", "watchDays": 10, "cashFlowPool": ["300750.SZ"],})");
    const auto app = start();
    EXPECT_EQ(app->settings(), AppSettings{});
    EXPECT_EQ(app->settingsSetAside(),
              (SetAsideFile{.file = folder / "settings.json", .movedTo = folder / "settings.json.bad"}));
    std::ifstream aside(folder / "settings.json.bad");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}),
              R"({"language": "en", "watchDays": 10, "cashFlowPool": ["300750.SZ"],})");
    EXPECT_EQ(file(), AppSettings{}.toJson()) << "the start's save writes a new file beside it";

    app->dismissSettingsSetAside();
    EXPECT_EQ(app->settingsSetAside(), std::nullopt);
    EXPECT_EQ(start()->settingsSetAside(), std::nullopt) << "told once: the next start finds a good file";
}

TEST_F(AppViewModelTest, TheStartRemovesWhatKilledSavesLeftAndCountsNoneOfIt)
{
    writeFile(R"({"watchDays": 10})");
    // The leftover has a leading dot, the settings file's name and a six-character ending. The
    // similar name ending in .bak does not fit that pattern and must survive.
    std::ofstream(folder / ".settings.json.k1LLed") << "half";
    std::ofstream(folder / ".settings.json.bak") << "not ours";
    fs::create_directories(folder / "research");
    std::ofstream(folder / "research" / "snapshot-latest.json") << "0123456789";
    std::ofstream(folder / "research" / ".series-industry.json.AbC123") << std::string(5000, 'x');
    const auto app = start();
    EXPECT_EQ(app->settings().watchDays, 10);
    EXPECT_FALSE(fs::exists(folder / ".settings.json.k1LLed"));
    EXPECT_TRUE(fs::exists(folder / ".settings.json.bak"));
    EXPECT_FALSE(fs::exists(folder / "research" / ".series-industry.json.AbC123"));
    // Ten is the length of "0123456789" in the snapshot file. Had the 5000-byte leftover been
    // counted, the size would be 5010.
    EXPECT_EQ(app->marketTrend().cacheBytes(), 10);
}

TEST_F(AppViewModelTest, TheApplicationsGraphStartsWithoutTouchingTheNetwork)
{
    const auto transport = std::make_shared<CountingTransport>();
    temporary.write("deployment.json",
                    R"({"apiBaseURL": "https://user@api.example.cn:8443/v1", "apiKeyPrefix": "tv_"})");
    // This constructor takes the settings folder itself, so settings.json lies directly in the
    // temporary directory and not in the Vantrel folder below it.
    const AppViewModel app(temporary.path(), executor, transport);
    EXPECT_TRUE(fs::exists(temporary.path() / "settings.json"));
    EXPECT_EQ(transport->sent, 0);
    EXPECT_EQ(executor->pending(), 0u);
    // The header shows the bare host: user name, port and path of the configured address are left
    // out. The key prefix appears as the start of the placeholder.
    EXPECT_EQ(app.interfaceTexts().dataKeyHeader, "同花顺金融数据 API Key(api.example.cn)");
    EXPECT_EQ(app.interfaceTexts().dataKeyPlaceholder, "tv_…");
    ASSERT_NE(app.data(), nullptr);
}

TEST_F(AppViewModelTest, StartRestoresTheLastModuleAndRewritesTheFile)
{
    // A module name that does not match exactly costs just the selection. The other values of the
    // same file stay in force, as watchDays shows.
    const struct {
        const char* lastModule;
        std::optional<AgentModule> selected;
    } rows[] = {
        {"heatRadar", AgentModule::heatRadar},
        {"HeatRadar", std::nullopt},
        {"noSuchModule", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lastModule);
        writeFile(std::string(R"({"watchDays": 10, "language": "en", "lastModule": ")") + row.lastModule + "\"}");
        const auto app = start();
        EXPECT_EQ(app->selectedModule(), row.selected);
        EXPECT_EQ(app->settings().lastModule, row.selected);
        EXPECT_EQ(app->settings().watchDays, 10);
        // The start has written the file again by now. Reading it back must give the settings in
        // force, so an unknown module name is gone from disk too.
        EXPECT_EQ(AppSettings::fromJson(file()), app->settings());
        EXPECT_EQ(file().contains("lastModule"), row.selected.has_value());
    }
}

TEST_F(AppViewModelTest, EverySelectionPublishesThenSaves)
{
    const auto app = start();
    std::vector<std::optional<AgentModule>> seen;
    // The subscription is held in a variable so that it lives through the selections below.
    const auto subscription = app->observe([&] { seen.push_back(app->selectedModule()); });

    app->setSelectedModule(AgentModule::cashFlowAudit);
    EXPECT_EQ(file()["lastModule"], "cashFlowAudit");
    // With the file gone, its return proves that the repeated selection wrote it. Its content
    // alone could not tell a second save from the first.
    fs::remove(folder / "settings.json");
    app->setSelectedModule(AgentModule::cashFlowAudit);
    EXPECT_TRUE(hasFile()) << "the same module saves again";
    app->setSelectedModule(std::nullopt);
    EXPECT_FALSE(file().contains("lastModule"));
    EXPECT_EQ(app->settings().lastModule, std::nullopt);
    // Each selection notifies for the module and for the settings it writes.
    EXPECT_EQ(seen.size(), 6u);
    // Three selections with two notifications each give the six entries. The first callback
    // already reads the new module, so the value is set before observers run.
    EXPECT_EQ(seen.front(), AgentModule::cashFlowAudit);
}

TEST_F(AppViewModelTest, ModuleDefaultsChangeOnlyForValidValues)
{
    const auto app = start();
    // Removing the file makes a save visible: whether it exists again tells if a setter wrote
    // anything.
    fs::remove(folder / "settings.json");
    app->setWatchDays(7);
    app->setSectorTag("concept");
    EXPECT_EQ(app->settings(), AppSettings{});
    EXPECT_FALSE(hasFile()) << "an invalid value saves nothing";

    app->setWatchDays(10);
    app->setSectorTag("cn_concept");
    EXPECT_EQ(file()["watchDays"], 10);
    EXPECT_EQ(file()["sectorTag"], "cn_concept");

    // The first two spellings are one stock, so the pool holds 300750.SZ once. The exchange suffix
    // is added to bare codes, and the order of first appearance is kept.
    app->setCashFlowPool({" 300750 ", "sz300750", "601888"});
    EXPECT_EQ(app->settings().cashFlowPool, (std::vector<std::string>{"300750.SZ", "601888.SH"}));
    // The second list is not empty but yields no usable code, and must be treated like the empty
    // one instead of wiping the pool.
    for (const std::vector<std::string>& unusable : {std::vector<std::string>{}, {"", "abc", "700000"}}) {
        app->setCashFlowPool(unusable);
        EXPECT_EQ(app->settings().cashFlowPool, (std::vector<std::string>{"300750.SZ", "601888.SH"}))
            << "a list without any code keeps the saved pool";
        EXPECT_EQ(file()["cashFlowPool"], (std::vector<std::string>{"300750.SZ", "601888.SH"}));
    }
}

TEST_F(AppViewModelTest, AnUnwritableFolderKeepsTheSettingsInMemory)
{
    fs::create_directories(folder.parent_path());
    // A plain file under the folder's name means neither the folder nor settings.json below it can
    // be created.
    temporary.write("Vantrel", "a file where the folder should be");
    const auto app = start();
    EXPECT_EQ(app->settings(), AppSettings{});
    ASSERT_TRUE(app->settingsSaveError());
    EXPECT_NE(app->settingsSaveError()->find(folder.string()), std::string::npos) << *app->settingsSaveError();

    // A change is applied even though its save fails, so memory and disk may differ until a later
    // save works.
    app->setWatchDays(3);
    EXPECT_EQ(app->settings().watchDays, 3);

    // This removes the blocking plain file, so the next save can create the folder. That save is
    // triggered by the change of watchDays that follows.
    fs::remove(folder);
    app->setWatchDays(1);
    EXPECT_EQ(app->settingsSaveError(), std::nullopt);
    EXPECT_EQ(file()["watchDays"], 1);
}

TEST_F(AppViewModelTest, AFailedSaveIsToldUntilALaterSaveSucceeds)
{
    const auto app = start();
    fs::remove(folder / "settings.json");
    // Permissions would not stop root from writing, but a folder in the file's place makes the
    // save fail for every user.
    fs::create_directory(folder / "settings.json"); // a folder in the file's place
    app->setWatchDays(10);
    ASSERT_TRUE(app->settingsSaveError());
    EXPECT_EQ(*app->settingsSaveError(),
              "设置未能写入 " + (folder / "settings.json").string() +
                  ":同名位置是一个文件夹。更改在本次运行中有效,重启后会丢失");
    // Unsaved marks are kept per member: so far watchDays alone has been set since the last good
    // save.
    EXPECT_TRUE(app->isUnsaved(SettingsMember::watchDays));
    EXPECT_FALSE(app->isUnsaved(SettingsMember::sectorTag));

    app->setSectorTag("industry"); // the same scope again: written all the same
    app->setCashFlowPool({"600519"});
    auto english = app->settings();
    english.language = AppLanguage::en;
    // Replaces the settings as a whole, so the copy above carries the other values along. The same
    // failure is then expected in English.
    app->setSettings(english);
    EXPECT_EQ(*app->settingsSaveError(),
              "Settings could not be written to " + (folder / "settings.json").string() +
                  ": a folder of that name stands in its place. Changes apply until the "
                  "program quits and are lost then");
    // The sector tag is marked as well, although it was set to the value it already had.
    for (const auto member :
         {SettingsMember::watchDays, SettingsMember::sectorTag, SettingsMember::cashFlowPool, SettingsMember::language})
        EXPECT_TRUE(app->isUnsaved(member)) << static_cast<int>(member);
    EXPECT_EQ(app->settings().watchDays, 10) << "in force until the program quits";

    fs::remove(folder / "settings.json");
    // Selecting a module saves the complete settings, so the earlier changes reach the disk with
    // it and their marks are cleared.
    app->setSelectedModule(AgentModule::heatRadar);
    EXPECT_EQ(app->settingsSaveError(), std::nullopt);
    EXPECT_FALSE(app->isUnsaved(SettingsMember::watchDays));
    EXPECT_EQ(file()["watchDays"], 10);
    EXPECT_EQ(file()["cashFlowPool"], (std::vector<std::string>{"600519.SH"}));
}

TEST_F(AppViewModelTest, DescriberFollowsTheLanguageAtEachFailure)
{
    auto app = start();
    // Taken once, before the language changes and before the model goes away. It must therefore
    // look up the language when called, and must not rely on the model still being there.
    const auto describe = app->localizedDescriber();
    const auto error = std::make_exception_ptr(TolvaError::http(502));
    EXPECT_EQ(describe(error), "数据服务返回 HTTP 502");

    auto english = app->settings();
    english.language = AppLanguage::en;
    app->setSettings(english);
    EXPECT_EQ(describe(error), "Data service returned HTTP 502");
    EXPECT_EQ(app->interfaceTexts().copyReport, "Copy report");

    app.reset();
    // Without the model there is no interface language to ask, so the error's own description is
    // used.
    EXPECT_EQ(describe(error), TolvaError::http(502).description());
}

TEST_F(AppViewModelTest, TheResearchModelsShareTheCacheAndEveryModelGetsItsDefault)
{
    writeFile(R"({"sectorTag": "cn_concept", "cashFlowPool": ["600519.SH", "000858.SZ"]})");
    fs::create_directories(folder / "research");
    std::ofstream(folder / "research" / "snapshot-latest.json") << "12345";
    const auto app = start();

    EXPECT_EQ(app->researchStore()->directory(), folder / "research");
    // Both research models must hold the very store the application owns, so that clearing or
    // filling the cache is seen by each of them.
    EXPECT_EQ(app->marketTrend().store(), app->researchStore());
    EXPECT_EQ(app->industryMatrix().store(), app->researchStore());
    // Five bytes, the length of the "12345" written above, already known right after the start.
    EXPECT_EQ(app->marketTrend().cacheBytes(), 5);
    EXPECT_EQ(app->marketTrend().sectorTag(), "cn_concept");
    EXPECT_EQ(app->cashFlowAudit().pool(), (std::vector<std::string>{"600519.SH", "000858.SZ"}));

    // A setter passes the new value on to the model that uses it, but must not start a load: the
    // provider's call log stays empty further down.
    app->setSectorTag("industry");
    EXPECT_EQ(app->marketTrend().sectorTag(), "industry");
    app->setCashFlowPool({"300750"});
    EXPECT_EQ(app->cashFlowAudit().pool(), (std::vector<std::string>{"300750.SZ"}));
    EXPECT_TRUE(provider->callLog().empty());

    // The models describe their failures with the interface texts.
    provider->script.searchTickers.answer({});
    app->financialHealth().search();
    ASSERT_TRUE(executor->runUntil([&] { return !app->financialHealth().isLoading(); }));
    // An empty search answer counts as a failure, not as an empty result. The expected text is
    // built from an equal error, so the check is on the wording used, not on the literal string.
    EXPECT_EQ(app->financialHealth().errorText(),
              app->interfaceTexts().describe(std::make_exception_ptr(TolvaError::api(3001, "没有匹配的 A 股:同花顺"))));
}

// Settings are replaced as a whole, so this copies the current ones and changes a single field.
// The other values stay as they were.
void setLanguage(AppViewModel& app, AppLanguage language)
{
    auto settings = app.settings();
    settings.language = language;
    app.setSettings(settings);
}

// Returns an empty string when the file cannot be opened, so a missing file and an empty one look
// the same to the caller.
std::string contentOf(const fs::path& file)
{
    std::ifstream stream(file);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

TEST_F(AppViewModelTest, AFileFailureOfAModuleIsWordedWhollyInTheLanguageOfItsMoment)
{
    fs::create_directories(folder);
    // A plain file stands where the cache folder belongs, so creating the folder must fail.
    temporary.write("Vantrel/research", "a file of the user's where the cache folder would be");
    // The provider has data to give, so the refresh gets as far as the cache folder and fails
    // there.
    provider->script.fullMarketSnapshot.answer({testing::snapshotItem("600000.SH", 1.5)});
    const auto app = start();
    const std::string research = (folder / "research").string();
    const struct {
        AppLanguage language;
        const char* expected;
    } rows[] = {
        {AppLanguage::en, "Could not create the folder %@: a file stands where a folder should be"},
        {AppLanguage::zh, "无法创建文件夹 %@:有一个文件占着文件夹的位置"},
    };
    // One model serves both rows. The second refresh must word the same failure anew after the
    // language has changed, and neither the sentence nor the reason inside it may stay in English.
    for (const auto& row : rows) {
        setLanguage(*app, row.language);
        app->marketTrend().refresh(false);
        ASSERT_TRUE(executor->runUntil([&] { return !app->marketTrend().isLoading(); }));
        EXPECT_EQ(app->marketTrend().errorText(), L10nStrings::fill(row.expected, {research}));
    }
}

TEST_F(AppViewModelTest, AnUnusableDeploymentFileIsToldInTheInterfaceLanguageUntilDismissed)
{
    const auto transport = std::make_shared<CountingTransport>();
    const fs::path file = temporary.path() / "deployment.json";
    // Each row puts another obstacle in the file's place. Reading /dev/zero to its end would never
    // finish, so that row depends on the kind of file being checked before the content is read.
    const struct {
        const char* name;
        std::function<void()> make;
        const char* chinese;
        const char* english;
    } rows[] = {
        {"a folder", [&] { fs::create_directories(file / "inside"); }, "同名位置是一个文件夹",
         "a folder of that name stands in its place"},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, "那里不是普通文件",
         "what stands there is not a regular file"},
        {"2 MiB",
         [&] {
             temporary.write("deployment.json", "{}");
             // 2 << 20 is 2097152 bytes. Growing the two-byte file fills it with zeros without the
             // test having to write them.
             fs::resize_file(file, 2 << 20);
         },
         "文件过大", "the file is too large"},
        {"not JSON", [&] { temporary.write("deployment.json", R"({"apiBaseURL": "https://x",)"); },
         "内容不是有效的部署设置", "it holds no valid deployment settings"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The earlier row may have left a folder, a link or a file. For the link, remove_all
        // deletes the link itself and not its target.
        fs::remove_all(file);
        // The earlier row ended in English and saved that. Without this removal the next model
        // would start in English, and the Chinese text expected first would not match.
        fs::remove(temporary.path() / "settings.json");
        row.make();
        AppViewModel app(temporary.path(), executor, transport);
        EXPECT_EQ(app.unusableDeploymentNotice(),
                  file.string() + " 无法读取:" + row.chinese + "。请求不带其中的服务地址和默认 Key 发出");
        // The notice arose at the start, in Chinese. Asking for it again after the switch must
        // give the new language, so it is worded when read.
        setLanguage(app, AppLanguage::en);
        EXPECT_EQ(app.unusableDeploymentNotice(),
                  file.string() + " could not be read: " + row.english +
                      ". Requests go out without its service address and default key");
        app.dismissUnusableDeployment();
        EXPECT_EQ(app.unusableDeploymentNotice(), std::nullopt);
    }
    fs::remove_all(file);
    EXPECT_EQ(AppViewModel(temporary.path(), executor, transport).unusableDeploymentNotice(), std::nullopt)
        << "no file is no fault";
    EXPECT_EQ(transport->sent, 0);
}

TEST_F(AppViewModelTest, SettingsThatCannotBeSavedAreToldOnceAndAgainOnlyAfterASaveSucceeded)
{
    // Replaces the whole folder with a plain file, after which saves fail until that file is
    // removed. It is used twice, to produce two separate failures.
    const auto block = [&] {
        fs::remove_all(folder);
        temporary.write("Vantrel", "a file where the folder should be");
    };
    block();
    const auto app = start();
    EXPECT_EQ(app->settingsSaveNotice(),
              "设置未能写入 " + (folder / "settings.json").string() +
                  ":有一个文件占着文件夹的位置。更改在本次运行中有效,重启后会丢失")
        << "the start's own save";
    app->dismissSettingsSaveNotice();
    // This save fails as well, yet the dismissed notice must not come back. Only the standing
    // error remains.
    app->setSelectedModule(AgentModule::heatRadar);
    EXPECT_EQ(app->settingsSaveNotice(), std::nullopt) << "told once while the saves go on failing";
    EXPECT_TRUE(app->settingsSaveError()) << "the settings tab still says so";

    fs::remove(folder);
    // A successful save in between ends the first run of failures, so the next failure may be
    // announced again.
    app->setSelectedModule(AgentModule::marketTrend);
    EXPECT_EQ(app->settingsSaveNotice(), std::nullopt);
    block();
    app->setSelectedModule(std::nullopt);
    ASSERT_TRUE(app->settingsSaveError());
    EXPECT_EQ(app->settingsSaveNotice(), app->settingsSaveError()) << "a new failure after a good save";

    // A kept settings.json is told by its own notice, which says it is not written over.
    fs::remove_all(folder);
    writeFile(R"({"language": "en",})");
    std::ofstream(folder / "settings.json.bad") << "earlier";
    // Together with the plain .bad name, the endings 2 to 1000 occupy a thousand names. The broken
    // file then cannot be moved aside and has to stay where it is.
    for (int n = 2; n <= 1000; ++n)
        std::ofstream(folder / ("settings.json.bad-" + std::to_string(n))) << "earlier";
    const auto kept = start();
    ASSERT_TRUE(kept->settingsSetAside());
    EXPECT_TRUE(kept->settingsSaveError());
    // The save error is set, but the save notice stays empty, so the user does not get two notices
    // for one cause.
    EXPECT_EQ(kept->settingsSaveNotice(), std::nullopt);
}

// Runs `body` in a child process, as the unprivileged user `nobody` when asked (root may remove
// anything); returns its exit status, 0 when every check of the body held.
int inChildProcess(bool asNobody, const std::function<int()>& body)
{
    // Checks in the body have to be passed back as its return value: a gtest failure recorded in
    // the child would stay in the child's memory and not reach the parent's result.
    const pid_t child = ::fork();
    if (child == 0) {
        // Setting the real, effective and saved ids together leaves the child no way back to root.
        // When the tests already run as an ordinary user the step is skipped. Status 255 tells
        // that the change failed.
        if (asNobody && ::geteuid() == 0 && ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(255);
        ::_exit(body());
    }
    int status = 0;
    // Waiting also reaps the child. Status 254 stands for a failed fork, a failed wait or a child
    // ended by a signal.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return 254;
    return WEXITSTATUS(status);
}

TEST_F(AppViewModelTest, ClearingTheCacheTellsWhyItFailedAndTheScreensShowWhatIsLeft)
{
    const fs::path research = folder / "research";
    // Fills the cache through a real store, with thirty daily bars dated from the current day, so
    // the data is recent whenever the test runs. The store is gone again when the lambda returns.
    const auto fillCache = [&] {
        const std::int64_t today = testing::epochDay(std::chrono::system_clock::now());
        MarketResearchStore store(research);
        store.saveSeries({{.thscode = "000300.SH", .name = "沪深300", .bars = testing::dailyBars(today - 30, 30)}},
                         "indices");
        store.saveSeries({{.thscode = "881101.TI", .name = "种植业", .bars = testing::dailyBars(today - 30, 30)}},
                         "industry");
    };
    const struct {
        const char* name;
        std::function<void()> prepare;
        bool asNobody;
        std::optional<std::string> told; // the data tab's line
        bool reportsStay;
    } rows[] = {
        {"a folder it may remove", fillCache, false, std::nullopt, false},
        {"a read-only research folder",
         [&] {
             fillCache();
             // The child may read as another user, so the files are opened for reading by all.
             // Otherwise no report would load and there would be nothing to keep.
             for (const auto& entry : fs::directory_iterator(research))
                 fs::permissions(entry.path(), fs::perms(0644)); // the cache's own files are its owner's alone
             // Removing an entry needs write permission on its folder, which 0555 withholds while
             // still allowing it to be read. It is set after filling, as an ordinary user could
             // not write the files otherwise.
             fs::permissions(research, fs::perms(0555));
         },
         true, "无法清空 " + research.string() + ":没有写入权限", true},
        {"research a plain file", [&] { temporary.write("Vantrel/research", "my notes"); }, false,
         "无法清空 " + research.string() + ":有一个文件占着文件夹的位置", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The read-only row leaves the folder at 0555, and an ordinary user could not empty it for
        // the next row without this.
        if (fs::exists(research))
            fs::permissions(research, fs::perms::all);
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The child may run as another user and has to pass through this directory and write its
        // settings in the folder below.
        fs::permissions(temporary.path(), fs::perms::all);
        fs::permissions(folder, fs::perms::all);
        row.prepare();
        const int failed = inChildProcess(row.asNobody, [&] {
            // Everything with threads is made here, after the fork.
            auto main = std::make_shared<testing::ManualExecutor>();
            AppViewModel app(SettingsStore(folder), std::make_shared<testing::FakeDataProvider>(), main);
            app.marketTrend().loadFromCache();
            app.industryMatrix().loadFromCache();
            // Both models must have finished reading before the clearing starts. A result of 100
            // means the first read did not end in time, and 101 below the same for the read after
            // the clearing.
            if (!main->runUntil(
                    [&] { return !app.marketTrend().isReadingCache() && !app.industryMatrix().isReadingCache(); }))
                return 100;
            const bool hadReports = app.marketTrend().report() && app.industryMatrix().report();
            app.clearResearchCache();
            if (!main->runUntil(
                    [&] { return !app.marketTrend().isReadingCache() && !app.industryMatrix().isReadingCache(); }))
                return 101;
            // Each failed check sets its own bit, so one exit status can report several: 5 means
            // that both the told line and the size were wrong.
            int checks = 0;
            if (app.marketTrend().cacheClearError() != row.told)
                checks |= 1;
            const bool reportsNow = app.marketTrend().report() && app.industryMatrix().report();
            // The second half catches a row whose reports should stay but were never loaded.
            // Without it the first half would compare false with false and pass.
            if (reportsNow != (row.reportsStay && hadReports) || (row.reportsStay && !hadReports))
                checks |= 2;
            // The user's plain file must not be measured as cache: in that row no reports stay,
            // and the size has to be 0 although the file has content.
            if ((app.marketTrend().cacheBytes() > 0) != row.reportsStay)
                checks |= 4;
            return checks;
        });
        EXPECT_EQ(failed, 0) << "1: the clearing's line, 2: the reports, 4: the measured size";
        if (!row.told)
            EXPECT_FALSE(fs::exists(research));
        else if (row.reportsStay)
            EXPECT_TRUE(fs::exists(research / "series-industry.json"));
        else
            EXPECT_EQ(contentOf(research), "my notes") << "the user's file stays";
    }
    fs::permissions(research, fs::perms::all);
}

} // namespace
} // namespace vantrel
