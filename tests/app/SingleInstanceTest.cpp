// Two starts of the program on one settings folder, as real processes.

#include "app/SingleInstance.h"
#include "support-qt/QtTestHelpers.h"
#include "support/TemporaryDirectory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto processTimeout = 60s; // generous: the machine may be slow and busy

std::string readFile(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        // This process names the socket from its own runtime folder, as the program does from its.
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.string()));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", savedRuntime); }

    void start(QProcess& app) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), QString::fromStdString(temporary.path().string()));
        env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(dataHome.string()));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((temporary.path() / "config").string()));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.string()));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(VANTREL_APP_PATH), {});
    }
    static bool finished(QProcess& app)
    {
        return testing::waitUntil([&] { return app.state() == QProcess::NotRunning; }, processTimeout);
    }

    testing::TemporaryDirectory temporary;
    fs::path dataHome = temporary.path() / "data";
    fs::path folder = dataHome / "Vantrel";
    fs::path runtime = temporary.path() / "run";
    QByteArray savedRuntime;
};

// This test's process holds the folder; the program started on it asks it to come forward and ends
// without writing a thing.
TEST_F(SingleInstanceTest, ALaterStartAsksTheRunningOneToComeForwardAndEnds)
{
    SingleInstance running(folder);
    ASSERT_FALSE(running.isSecond());
    int forwards = 0;
    running.listen([&] { ++forwards; });

    QProcess later;
    start(later);
    ASSERT_TRUE(finished(later)) << "the later start keeps running";
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    EXPECT_TRUE(testing::waitUntil([&] { return forwards == 1; }, 10s));
    EXPECT_FALSE(fs::exists(folder / "settings.json")) << "the later start wrote its settings";
}

// A running one that cannot be reached (it holds the folder but does not listen), or that takes the
// connection and never answers (stopped, or busy): the later start stays on its message that the
// program already runs, writes nothing, and ends on SIGTERM.
TEST_F(SingleInstanceTest, ALaterStartThatGetsNoAnswerSaysSoAndWritesNothing)
{
    for (const bool listening : {false, true}) {
        SCOPED_TRACE(listening ? "takes the connection, never answers" : "does not listen");
        SingleInstance running(folder);
        ASSERT_FALSE(running.isSecond());
        QLocalServer silent;
        std::vector<std::unique_ptr<QLocalSocket>> taken;
        QObject::connect(&silent, &QLocalServer::newConnection, [&] {
            while (QLocalSocket* socket = silent.nextPendingConnection())
                taken.emplace_back(socket);
        });
        if (listening)
            ASSERT_TRUE(silent.listen(SingleInstance::socketName(folder)));

        QProcess later;
        start(later);
        QTest::qWait(6000); // past the time it waits for the running one
        EXPECT_EQ(later.state(), QProcess::Running) << "ended without a word";
        EXPECT_EQ(taken.empty(), !listening);
        EXPECT_FALSE(fs::exists(folder / "settings.json")) << "the later start wrote its settings";

        ::kill(static_cast<pid_t>(later.processId()), SIGTERM);
        ASSERT_TRUE(finished(later));
        EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    }
}

struct ShownMessage {
    QString text;
    QStringList buttons;
};

// What the message of a later start shows, read as it comes up and then closed.
ShownMessage alreadyRunningMessage(const fs::path& folder)
{
    ShownMessage shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        shown.text = box->text();
        for (const QAbstractButton* button : box->buttons())
            shown.buttons << button->text();
        box->accept();
    });
    poll.start(10);
    tellAlreadyRunning(folder);
    return shown;
}

// The message and Qt's own button on it read in the language of the folder's settings: the later
// start shows it before anything else of the program exists.
TEST_F(SingleInstanceTest, TheAlreadyRunningMessageReadsInTheSettingsLanguage)
{
    fs::create_directories(folder);
    const QString path = QString::fromStdString(folder.string());
    const struct {
        const char* settings;
        QString text;
        QStringList buttons;
    } rows[] = {
        {R"({"language": "zh"})",
         QStringLiteral("Vantrel 已在运行(设置文件夹 %1),请使用已打开的窗口").arg(path),
         {QStringLiteral("确定")}},
        {R"({"language": "en"})",
         QStringLiteral("Vantrel is already running on the settings folder %1; use the window that is open").arg(path),
         {QStringLiteral("OK")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.settings);
        std::ofstream(folder / "settings.json") << row.settings;
        const ShownMessage shown = alreadyRunningMessage(folder);
        EXPECT_EQ(shown.text, row.text);
        EXPECT_EQ(shown.buttons, row.buttons);
    }
}

// Two programs on one folder: the second ends at once and leaves the first one's settings alone;
// the first runs on and quits on SIGTERM.
TEST_F(SingleInstanceTest, TheSecondProgramOnAFolderLeavesTheFirstOnesSettingsAlone)
{
    fs::create_directories(folder);
    std::ofstream(folder / "settings.json") << R"({"sectorTag": "cn_concept", "lastModule": "marketTrend"})";
    QProcess first;
    start(first);
    const fs::path settings = folder / "settings.json";
    // The first rewrites the file at start, in its own layout.
    ASSERT_TRUE(testing::waitUntil(
        [&] { return readFile(settings).find('\n') != std::string::npos || first.state() == QProcess::NotRunning; },
        processTimeout));
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
    QTest::qWait(500);
    const std::string written = readFile(settings);
    const auto writtenAt = fs::last_write_time(settings);

    QProcess second;
    start(second);
    ASSERT_TRUE(finished(second)) << "the second start keeps running";
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(readFile(settings), written);
    EXPECT_EQ(fs::last_write_time(settings), writtenAt) << "the second start saved its settings";
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(finished(first));
    EXPECT_EQ(first.exitCode(), 0);
}

} // namespace
} // namespace vantrel
