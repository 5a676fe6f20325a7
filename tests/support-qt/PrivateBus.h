#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vantrel::testing {

// A private D-Bus session bus for one test, so nothing depends on the machine's desktop. It starts no
// services on demand: a name nobody owns answers at once with an error, and only what the test puts
// on the bus is there.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isRunning() const { return !address_.isEmpty(); }
    // For DBUS_SESSION_BUS_ADDRESS of a program the test starts.
    const QString& address() const { return address_; }
    // A connection of the test's own, closed with the bus.
    QDBusConnection connect(const QString& name);

private:
    QTemporaryDir directory_;
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

} // namespace vantrel::testing
