/*
 * Runs a dbus-daemon as a child process from a configuration written to a temporary folder. The
 * address the daemon prints is the sign of success: each early return in the constructor leaves it
 * empty, and isRunning() then says false.
 */
#include "PrivateBus.h"

#include <QFile>

namespace vantrel::testing {
namespace {

// A session bus without service directories, so that nothing is ever activated.
const char* const configuration = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

PrivateBus::PrivateBus()
{
    const QString configPath = directory_.filePath(QStringLiteral("session.conf"));
    QFile config(configPath);
    if (!directory_.isValid() || !config.open(QIODevice::WriteOnly) || config.write(configuration) < 0)
        return;
    // Closing flushes the configuration to disk before the daemon reads it.
    config.close();
    // Without forking, the daemon stays the process that QProcess can kill; its address comes on
    // standard output.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(10000) || !daemon_.waitForReadyRead(10000))
        return;
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    // The test's connections are closed while the daemon still runs.
    for (const QString& name : names_)
        QDBusConnection::disconnectFromBus(name);
    daemon_.kill();
    daemon_.waitForFinished(10000);
}

QDBusConnection PrivateBus::connect(const QString& name)
{
    // Connection names are shared by the whole process; one already in use gives back the existing
    // connection.
    names_ << name;
    return QDBusConnection::connectToBus(address_, name);
}

} // namespace vantrel::testing
