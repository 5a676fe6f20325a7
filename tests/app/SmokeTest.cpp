// Starts the real program as a user would, on the offscreen platform, and ends it with a signal.

#include "fake-market/FakeMarket.h"
#include "models/AgentModule.h"
#include "models/L10nStrings.h"
#include "support-qt/AccessibilityTree.h"
#include "support-qt/PrivateBus.h"
#include "support-qt/QtTestHelpers.h"
#include "support/TemporaryDirectory.h"
#include "ui/page/ModuleTable.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous: the machine running the tests may be slow and busy.
constexpr auto startTimeout = 90s;
constexpr auto quitTimeout = 60s;

// Stands in for the Secret Service on a private bus: counts every message sent to it and refuses it.
class SecretServiceWatch : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        ++calls;
        connection.send(message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("watched")));
        return true;
    }
    std::atomic<int> calls = 0;
};

// Stands in for a Secret Service that has hung: takes every message and never answers.
class SilentSecretService : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override
    {
        ++calls;
        return true;
    }
    std::atomic<int> calls = 0;
};

class SmokeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!bus.isRunning())
            GTEST_SKIP() << "dbus-daemon is not available";
        connection = bus.connect(QStringLiteral("secret-service"));
        ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.secrets")));
        ASSERT_TRUE(connection.registerVirtualObject(QStringLiteral("/"), &secrets, QDBusConnection::SubPath));
        fs::create_directories(home / "run");
        fs::permissions(home / "run", fs::perms::owner_all);
    }

    // The environment of a user with nothing but an empty data folder, on the private bus.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), QString::fromStdString(home.string()));
        env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(dataHome.string()));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home / "config").string()));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString((home / "run").string()));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    // Waits with the event loop running, so the watch keeps answering.
    static bool finished(QProcess& process, std::chrono::milliseconds timeout)
    {
        return testing::waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeout);
    }

    testing::PrivateBus bus;
    QDBusConnection connection{QString()};
    SecretServiceWatch secrets;
    testing::TemporaryDirectory temporary;
    fs::path home = temporary.path();
    fs::path dataHome = home / "data";
};

// Without this, a quiet watch would prove nothing.
TEST_F(SmokeTest, TheWatchSeesAKeyLookUp)
{
    const QString secretTool = QStandardPaths::findExecutable(QStringLiteral("secret-tool"));
    if (secretTool.isEmpty())
        GTEST_SKIP() << "secret-tool is not installed";
    QProcess lookUp;
    lookUp.setProcessEnvironment(environment());
    lookUp.start(secretTool,
                 {QStringLiteral("lookup"), QStringLiteral("service"), QStringLiteral("io.vantrel.Vantrel"),
                  QStringLiteral("account"), QStringLiteral("tolva.apikey")});
    ASSERT_TRUE(finished(lookUp, quitTimeout));
    EXPECT_GT(secrets.calls, 0);
}

class SmokeRun : public SmokeTest, public ::testing::WithParamInterface<int> {};

TEST_P(SmokeRun, StartsOnAnEmptyFolderWritesItsSettingsReadsNoKeyAndQuitsCleanly)
{
    const int quitSignal = GetParam();
    const fs::path settingsFile = dataHome / "Vantrel" / "settings.json";
    QProcess app;
    app.setProcessEnvironment(environment());
    app.setProcessChannelMode(QProcess::SeparateChannels);
    app.start(QStringLiteral(VANTREL_APP_PATH), {});
    const auto output = [&app] { return app.readAllStandardError().toStdString(); };

    ASSERT_TRUE(testing::waitUntil([&] { return fs::exists(settingsFile) || app.state() == QProcess::NotRunning; },
                                   startTimeout));
    ASSERT_EQ(app.state(), QProcess::Running) << output();

    QTest::qWait(3000); // the program runs a while on its own
    ASSERT_EQ(app.state(), QProcess::Running) << output();

    ::kill(static_cast<pid_t>(app.processId()), quitSignal);
    ASSERT_TRUE(finished(app, quitTimeout)) << "still running after the signal";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << output();
    EXPECT_EQ(app.exitCode(), 0) << output();

    std::ifstream stream(settingsFile);
    const nlohmann::json saved = nlohmann::json::parse(stream, nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.value("language", ""), "zh");
    EXPECT_EQ(saved.value("sectorTag", ""), "industry");
    EXPECT_EQ(saved.value("watchDays", 0), 5);
    EXPECT_FALSE(saved.contains("lastModule"));

    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(dataHome / "Vantrel"))
        written.push_back(entry.path().filename().string());
    EXPECT_EQ(written, std::vector<std::string>{"settings.json"}) << "nothing else is written at start";
    EXPECT_EQ(secrets.calls, 0) << "no key was read";
}

// The program over the fake market, reopening on the limit-up module it was left on: the screen's
// first load reaches the service with the deployment's key (no keychain answers), and the program
// still quits cleanly while the answers arrive.
TEST_F(SmokeTest, ReopensOnTheLastModuleAndLoadsItFromTheDeployedService)
{
    fakemarket::FakeMarket market({.apiKey = "deployed-key", .today = "2024-06-14"});
    market.start();
    fs::create_directories(dataHome / "Vantrel");
    std::ofstream(dataHome / "Vantrel" / "deployment.json")
        << R"({"apiBaseURL": ")" << market.baseURL() << R"(", "defaultAPIKey": "deployed-key"})";
    std::ofstream(dataHome / "Vantrel" / "settings.json") << R"({"lastModule": "limitUpPulse", "language": "en"})";

    QProcess app;
    app.setProcessEnvironment(environment());
    app.start(QStringLiteral(VANTREL_APP_PATH), {});
    const auto output = [&app] { return app.readAllStandardError().toStdString(); };
    const std::string pools[] = {"/api/a-share/special-data/limit-up-pool",
                                 "/api/a-share/special-data/limit-break-pool",
                                 "/api/a-share/special-data/limit-down-pool"};
    ASSERT_TRUE(testing::waitUntil(
        [&] {
            return app.state() == QProcess::NotRunning ||
                std::all_of(std::begin(pools), std::end(pools),
                            [&](const std::string& path) { return !market.requests(path).empty(); });
        },
        startTimeout));
    ASSERT_EQ(app.state(), QProcess::Running) << output();
    for (const std::string& path : pools)
        for (const auto& request : market.requests(path))
            EXPECT_EQ(request.apiKey, "deployed-key") << path;

    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    ASSERT_TRUE(finished(app, quitTimeout)) << "still running after the signal";
    EXPECT_EQ(app.exitCode(), 0) << output();
}

// A Secret Service that never answers holds up nothing: the limit-up screen the program reopens on
// gets its pools with the deployment's key once the keychain's bound has passed, and SIGTERM still
// ends the program while the keychain is asked again.
TEST_F(SmokeTest, ASecretServiceThatNeverAnswersHoldsUpNeitherTheRequestsNorTheEnd)
{
    SilentSecretService silent;
    const QDBusConnection hung = bus.connect(QStringLiteral("hung-secret-service"));
    connection.unregisterService(QStringLiteral("org.freedesktop.secrets"));
    ASSERT_TRUE(QDBusConnection(hung).registerService(QStringLiteral("org.freedesktop.secrets")));
    ASSERT_TRUE(QDBusConnection(hung).registerVirtualObject(QStringLiteral("/"), &silent, QDBusConnection::SubPath));

    fakemarket::FakeMarket market({.apiKey = "deployed-key", .today = "2024-06-14"});
    market.start();
    fs::create_directories(dataHome / "Vantrel");
    std::ofstream(dataHome / "Vantrel" / "deployment.json")
        << R"({"apiBaseURL": ")" << market.baseURL() << R"(", "defaultAPIKey": "deployed-key"})";
    std::ofstream(dataHome / "Vantrel" / "settings.json") << R"({"lastModule": "limitUpPulse"})";

    QProcess app;
    app.setProcessEnvironment(environment());
    app.start(QStringLiteral(VANTREL_APP_PATH), {});
    const auto output = [&app] { return app.readAllStandardError().toStdString(); };
    const std::string pool = "/api/a-share/special-data/limit-up-pool";
    ASSERT_TRUE(testing::waitUntil(
        [&] { return app.state() == QProcess::NotRunning || !market.requests(pool).empty(); }, startTimeout));
    ASSERT_EQ(app.state(), QProcess::Running) << output();
    EXPECT_GT(silent.calls, 0) << "the keychain was asked";
    EXPECT_EQ(market.requests(pool).front().apiKey, "deployed-key");

    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    ASSERT_TRUE(finished(app, quitTimeout)) << "still running after the signal";
    EXPECT_EQ(app.exitCode(), 0) << output();
}

// The program over the fake market as a newcomer first meets it, on the default settings and a
// virtual display, driven through its accessibility tree as assistive technology would: each of the
// eight modules is opened from the module grid in turn (the two research screens refreshed once,
// since they show only the local cache until then) and reaches its report (the copy button turns
// on) without an error banner; the watch screen's rows are there by name.
TEST_F(SmokeTest, OpensEveryModuleOnTheDefaultSettingsAndEachReachesItsReport)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    QProcess display;
    display.start(xvfb,
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(testing::waitUntil([&] { return display.canReadLine() || display.state() == QProcess::NotRunning; },
                                   startTimeout));
    const QString displayNumber = QString::fromLatin1(display.readLine()).trimmed();
    ASSERT_FALSE(displayNumber.isEmpty()) << display.readAllStandardError().toStdString();

    // The market runs today, as the program's clock does: the research screens judge their series
    // against the clock.
    fakemarket::FakeMarket market({.apiKey = "deployed-key"});
    market.start();
    fs::create_directories(dataHome / "Vantrel");
    std::ofstream(dataHome / "Vantrel" / "deployment.json")
        << R"({"apiBaseURL": ")" << market.baseURL() << R"(", "defaultAPIKey": "deployed-key"})";
    const QDBusConnection accessibility = bus.connect(QStringLiteral("accessibility"));
    testing::AccessibilityBus registry(accessibility, bus.address());

    QProcess app;
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + displayNumber);
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(VANTREL_APP_PATH), {});
    const auto output = [&app] { return app.readAllStandardError().toStdString(); };
    ASSERT_TRUE(testing::waitUntil(
        [&] { return !registry.application().isEmpty() || app.state() == QProcess::NotRunning; }, startTimeout));
    ASSERT_EQ(app.state(), QProcess::Running) << output();

    const testing::AccessibilityTree tree(accessibility, registry.application());
    const auto& texts = L10nStrings::zh();
    const QString button = QStringLiteral("push button");
    const auto shownNames = [&] {
        std::string names;
        for (const auto& node : tree.shown())
            names += "\n  " + node.role.toStdString() + " " + node.name.toStdString() + (node.enabled ? "" : " (off)");
        return names;
    };
    // Waits for the shown button of that name, then presses it.
    const auto press = [&](const QString& name, bool mustBeEnabled = true) {
        testing::AccessibleNode found;
        const bool shown = testing::waitUntil(
            [&] {
                found = tree.find(button, name);
                return !found.path.isEmpty() && (found.enabled || !mustBeEnabled);
            },
            std::chrono::seconds(30));
        return shown && tree.press(found);
    };
    // A failure reaches the banner as the interface table words it: a shown label that begins like
    // one of the data-access or quant error texts is the banner.
    std::vector<QString> errorBeginnings;
    for (const auto& field : L10nStrings::fields()) {
        if (field.name.starts_with("tolva") || field.name.starts_with("quant")) {
            const auto& text = texts.*field.member;
            // A text that opens with its argument has no beginning of its own to look for.
            if (const auto beginning = text.substr(0, text.find('%')); !beginning.empty())
                errorBeginnings.push_back(QString::fromStdString(beginning));
        }
    }
    const auto shownErrors = [&] {
        std::string errors;
        for (const auto& node : tree.shown())
            if (node.role == QLatin1String("label") &&
                std::any_of(errorBeginnings.begin(), errorBeginnings.end(),
                            [&](const QString& beginning) { return node.name.startsWith(beginning); }))
                errors += node.name.toStdString() + "\n";
        return errors;
    };
    const QString copyReport = QString::fromStdString(texts.copyReport);
    for (const AgentModule module : allAgentModules) {
        const QString name = moduleName(module, texts);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(press(name)) << shownNames();
        if (module == AgentModule::marketTrend || module == AgentModule::industryMatrix)
            ASSERT_TRUE(press(QString::fromStdString(texts.refreshIncremental))) << shownNames();
        // The trend screen's copy button names its report: the stock research has one of its own.
        const QString copyName =
            module == AgentModule::marketTrend ? copyReport + QStringLiteral(" · ") + name : copyReport;
        EXPECT_TRUE(testing::waitUntil([&] { return tree.find(button, copyName).enabled; }, std::chrono::seconds(120)))
            << shownNames();
        EXPECT_EQ(shownErrors(), "");
        // A pressable row is named by its name and code, then its figures each after its title.
        if (module == AgentModule::dragonTigerWatch) {
            const auto nodes = tree.shown();
            EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(), [&](const testing::AccessibleNode& node) {
                return node.role == button && node.name.startsWith(QStringLiteral("博昌材料 002500.SZ, ")) &&
                    node.name.contains(QStringLiteral("净买入 +5.36亿, "));
            })) << shownNames();
        }
        ASSERT_TRUE(press(QString::fromStdString(texts.backToModules))) << shownNames();
    }

    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    ASSERT_TRUE(finished(app, quitTimeout)) << "still running after the signal";
    EXPECT_EQ(app.exitCode(), 0) << output();
    display.terminate();
    display.waitForFinished();
}

INSTANTIATE_TEST_SUITE_P(QuitSignals, SmokeRun, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM ? "SIGTERM" : "SIGINT";
                         });

// A settings folder that a crash, another tool or a hostile hand left damaged.
struct DamagedFolder {
    const char* name;
    std::function<void(const fs::path& folder)> damage;
    // The settings file was unusable and is expected aside as "settings.json.bad".
    bool settingsSetAside;
};

void makeFifo(const fs::path& file)
{
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
}

void linkToZero(const fs::path& file)
{
    fs::create_symlink("/dev/zero", file);
}

void writeText(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

const DamagedFolder damagedFolders[] = {
    {"SettingsIsAFolder", [](const fs::path& f) { fs::create_directories(f / "settings.json" / "inside"); }, true},
    {"SettingsIsAFifo", [](const fs::path& f) { makeFifo(f / "settings.json"); }, true},
    {"SettingsLinksToDevZero", [](const fs::path& f) { linkToZero(f / "settings.json"); }, true},
    {"SettingsHasAStrayComma", [](const fs::path& f) { writeText(f / "settings.json", R"({"language": "en",})"); },
     true},
    {"SettingsIsTruncated", [](const fs::path& f) { writeText(f / "settings.json", R"({"cashFlowPool": ["6005)"); },
     true},
    {"DeploymentIsAFolder", [](const fs::path& f) { fs::create_directories(f / "deployment.json" / "inside"); }, false},
    {"DeploymentIsAFifo", [](const fs::path& f) { makeFifo(f / "deployment.json"); }, false},
    {"DeploymentLinksToDevZero", [](const fs::path& f) { linkToZero(f / "deployment.json"); }, false},
    {"ResearchCacheOfFifosOnTheTrendScreen",
     [](const fs::path& f) {
         writeText(f / "settings.json", R"({"lastModule": "marketTrend"})");
         fs::create_directories(f / "research");
         makeFifo(f / "research" / "series-industry.json");
         linkToZero(f / "research" / "series-indices.json");
         makeFifo(f / "research" / "snapshot-latest.json");
         linkToZero(f / "research" / "breadth-history.json");
     },
     false},
    {"TemporariesOfKilledSaves",
     [](const fs::path& f) {
         writeText(f / ".settings.json.k1LLed", "{\"lang");
         fs::create_directories(f / "research");
         writeText(f / "research" / ".series-industry.json.AbC123", "[{\"thscode\"");
     },
     false},
};

class SmokeDamaged : public SmokeTest, public ::testing::WithParamInterface<DamagedFolder> {};

// The program reaches its running window under each damaged folder (its event loop then ends it on
// SIGTERM, which a main thread stuck in a read would never see), sets an unusable settings file aside
// and writes fresh settings beside it.
TEST_P(SmokeDamaged, StartsUnderADamagedFolderAndQuitsOnSigterm)
{
    const fs::path folder = dataHome / "Vantrel";
    fs::create_directories(folder);
    GetParam().damage(folder);
    const auto typeBefore = fs::symlink_status(folder / "settings.json").type();

    QProcess app;
    app.setProcessEnvironment(environment());
    app.start(QStringLiteral(VANTREL_APP_PATH), {});
    const auto output = [&app] { return app.readAllStandardError().toStdString(); };
    const auto settingsWritten = [&] {
        return fs::symlink_status(folder / "settings.json").type() == fs::file_type::regular;
    };
    ASSERT_TRUE(
        testing::waitUntil([&] { return app.state() == QProcess::NotRunning || settingsWritten(); }, startTimeout));
    QTest::qWait(3000); // the window is shown and the last module's screen reads the cache
    ASSERT_EQ(app.state(), QProcess::Running) << output();

    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    ASSERT_TRUE(finished(app, quitTimeout)) << "still running after SIGTERM";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << output();
    EXPECT_EQ(app.exitCode(), 0) << output();

    std::ifstream stream(folder / "settings.json");
    EXPECT_TRUE(nlohmann::json::parse(stream, nullptr, false).is_object());
    if (GetParam().settingsSetAside)
        EXPECT_EQ(fs::symlink_status(folder / "settings.json.bad").type(), typeBefore);
    else
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "settings.json.bad")));
    EXPECT_FALSE(fs::exists(folder / ".settings.json.k1LLed"));
    EXPECT_FALSE(fs::exists(folder / "research" / ".series-industry.json.AbC123"));
}

INSTANTIATE_TEST_SUITE_P(DamagedFolders, SmokeDamaged, ::testing::ValuesIn(damagedFolders),
                         [](const ::testing::TestParamInfo<DamagedFolder>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace vantrel
