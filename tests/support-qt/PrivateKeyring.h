#pragma once

#include "PrivateBus.h"

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vantrel::testing {

// A gnome-keyring of one test's own, unlocked, on a private session bus that this process's key
// store then reaches. Other tests share the session's keyring, so locking or stopping this one
// troubles nobody else. Build it before anything in the process has used the session bus.
class PrivateKeyring {
public:
    PrivateKeyring();
    ~PrivateKeyring();
    PrivateKeyring(const PrivateKeyring&) = delete;
    PrivateKeyring& operator=(const PrivateKeyring&) = delete;

    // Why the keyring cannot serve this process; empty when it does.
    const QString& failure() const { return failure_; }

    // Locks the default collection over D-Bus, as a screen lock does; true once it is locked.
    bool lockDefaultCollection();
    // How many items of the program's service the keyring holds for the account, locked ones included.
    int itemCount(const QString& account);
    // Ends the keyring's daemon: the Secret Service is gone from the bus.
    void stop();

private:
    bool waitForService();

    PrivateBus bus_;
    QTemporaryDir home_;
    QProcess daemon_;
    QDBusConnection connection_{QString()};
    QString failure_;
};

} // namespace vantrel::testing
