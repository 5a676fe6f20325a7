/*
 * Starts a keyring daemon on a private bus, then points this process at that bus and checks with a
 * probe item that its key store really arrives there. The order matters: bus, daemon, password,
 * service wait, and only then the changed environment. The first step that fails leaves its reason
 * in failure_ and ends the construction. Later calls talk to the daemon directly over connection_,
 * not through the key store.
 */
#include "PrivateKeyring.h"

#include "data/KeychainStore.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <unistd.h>

namespace vantrel::testing {
namespace {

const QString service = QStringLiteral("org.freedesktop.secrets");
const QString servicePath = QStringLiteral("/org/freedesktop/secrets");
const QString serviceInterface = QStringLiteral("org.freedesktop.Secret.Service");
using Attributes = QMap<QString, QString>;

QDBusMessage serviceCall(const QString& method)
{
    return QDBusMessage::createMethodCall(service, servicePath, serviceInterface, method);
}

} // namespace

PrivateKeyring::PrivateKeyring()
{
    // Lets the attribute map travel as a D-Bus argument; itemCount needs it, already for the probe
    // below.
    qDBusRegisterMetaType<Attributes>();
    if (!bus_.isRunning()) {
        failure_ = QStringLiteral("no private D-Bus daemon");
        return;
    }
    const QString runtime = home_.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    // A runtime directory must be open to its owner alone.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Nothing of the session it runs in: no unlock prompt can come up, no other keyring is found.
    QProcessEnvironment environment;
    // The environment starts empty, and PATH is the one value taken over from this process.
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("HOME"), home_.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address());
    daemon_.setProcessEnvironment(environment);
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon_.start(QStringLiteral("gnome-keyring-daemon"),
                  {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!daemon_.waitForStarted(10000)) {
        failure_ = QStringLiteral("gnome-keyring-daemon does not start");
        return;
    }
    daemon_.write("test"); // the password of the login keyring it creates
    daemon_.waitForBytesWritten(5000); // no event loop runs here to write it later
    // The daemon reads the password up to the end of its input, so the channel has to be closed.
    daemon_.closeWriteChannel();
    connection_ = bus_.connect(QStringLiteral("vantrel-keyring-test"));
    if (!waitForService()) {
        failure_ = QStringLiteral("the keyring did not come up on the private bus");
        return;
    }

    // From here on this process's Secret Service calls go to the private bus; a probe item proves it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus_.address().toUtf8());
    // The process id keeps the probe apart from those of tests running at the same time.
    const std::string probe = "vantrel-test.private-keyring." + std::to_string(getpid());
    KeychainStore::setSecret("probe", probe);
    // A count of 0 means the item went to another bus, -1 that the search failed; both count as
    // not reached.
    const bool reached = itemCount(QString::fromStdString(probe)) == 1;
    // Deleted before the result is judged, so the probe does not stay behind in whichever keyring
    // took it.
    KeychainStore::deleteSecret(probe);
    if (!reached)
        failure_ = QStringLiteral("this process used another session bus before");
}

PrivateKeyring::~PrivateKeyring()
{
    // Runs before the members are destroyed, so the daemon ends while its home folder and its bus
    // still exist.
    stop();
}

bool PrivateKeyring::waitForService()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        // Owning the name is not enough: the service can be registered before its default
        // collection is there. The path "/" is the protocol's answer for an alias without a
        // collection, so the wait goes on until another path comes.
        if (connection_.interface()->isServiceRegistered(service)) {
            // Unlocked once the login keyring is the default collection.
            QDBusMessage alias = serviceCall(QStringLiteral("ReadAlias"));
            alias << QStringLiteral("default");
            const QDBusMessage reply = connection_.call(alias);
            if (reply.type() == QDBusMessage::ReplyMessage &&
                qdbus_cast<QDBusObjectPath>(reply.arguments().value(0)).path() != QStringLiteral("/"))
                return true;
        }
        QThread::msleep(20);
    }
    return false;
}

bool PrivateKeyring::lockDefaultCollection()
{
    QDBusMessage lock = serviceCall(QStringLiteral("Lock"));
    lock << QVariant::fromValue(
        QList<QDBusObjectPath>{QDBusObjectPath(servicePath + QStringLiteral("/aliases/default"))});
    const QDBusMessage reply = connection_.call(lock);
    // The first value of the reply lists what was locked at once; an empty list means nothing was,
    // and gives false.
    return reply.type() == QDBusMessage::ReplyMessage &&
        !qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(0)).isEmpty();
}

int PrivateKeyring::itemCount(const QString& account)
{
    QDBusMessage search = serviceCall(QStringLiteral("SearchItems"));
    search << QVariant::fromValue(Attributes{
        {QStringLiteral("service"), QString::fromLatin1(KeychainStore::service.data(), KeychainStore::service.size())},
        {QStringLiteral("account"), account}});
    const QDBusMessage reply = connection_.call(search);
    // -1 keeps a failed search apart from an account without items, which gives 0.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return -1;
    // The reply holds unlocked and locked items in separate lists. One item counts as 1 + 0 before
    // a lock and 0 + 1 after it, so the sum stays 1.
    return static_cast<int>(qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0)).size() +
                            qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).size());
}

void PrivateKeyring::stop()
{
    // Makes a second call harmless, such as the destructor's after a test has stopped the daemon
    // itself.
    if (daemon_.state() == QProcess::NotRunning)
        return;
    daemon_.terminate();
    // The daemon gets five seconds to end by itself before it is killed.
    if (!daemon_.waitForFinished(5000)) {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
}

} // namespace vantrel::testing
