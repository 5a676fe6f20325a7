#include "support-qt/AccessibilityTree.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>

namespace vantrel::testing {

namespace {

const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
// An object that went away while the tree is read never answers; after a few such silences the
// tree is changing under the reader, and the read ends with what it has (the caller reads again).
constexpr std::chrono::milliseconds callTimeout{500};
constexpr int silencesPerRead = 3;

// AT-SPI state bits.
constexpr int stateEnabled = 8;
constexpr int stateVisible = 30;

// Waits for the answer with the event loop running. A blocking call's own timeout can be lost (the
// call then waits forever on an idle program), so the wait here keeps its own deadline; an
// unanswered call gives an invalid message.
QDBusMessage answerOf(const QDBusConnection& connection, const QDBusMessage& call)
{
    const QDBusPendingCall pending = connection.asyncCall(call, static_cast<int>(callTimeout.count()));
    QDBusPendingCallWatcher watcher(pending);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(callTimeout, &loop, &QEventLoop::quit);
    if (!pending.isFinished())
        loop.exec();
    return pending.isFinished() ? pending.reply() : QDBusMessage();
}

bool hasState(const QList<uint>& words, int bit)
{
    const auto word = static_cast<qsizetype>(bit / 32);
    return word < words.size() && (words[word] >> (bit % 32) & 1U) != 0;
}

} // namespace

AccessibilityBus::AccessibilityBus(QDBusConnection connection, QString address) : address_(std::move(address))
{
    connection.registerService(QStringLiteral("org.a11y.Bus"));
    connection.registerService(QStringLiteral("org.a11y.atspi.Registry"));
    connection.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath);
}

bool AccessibilityBus::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.member() == QLatin1String("GetAddress")) {
        connection.send(message.createReply(address_));
        return true;
    }
    // The program embeds its root with the registry; nothing else of the registry is kept here.
    if (message.member() == QLatin1String("Embed"))
        application_ = message.service();
    connection.send(message.createErrorReply(QDBusError::NotSupported, QStringLiteral("not kept by the test")));
    return true;
}

AccessibilityTree::AccessibilityTree(QDBusConnection connection, QString application)
    : connection_(std::move(connection)), application_(std::move(application))
{}

std::vector<AccessibleNode> AccessibilityTree::shown() const
{
    std::vector<AccessibleNode> nodes;
    int silences = 0;
    collect(rootPath, nodes, silences);
    return nodes;
}

AccessibleNode AccessibilityTree::find(const QString& role, const QString& name) const
{
    for (auto& node : shown())
        if (node.role == role && node.name == name)
            return node;
    return {};
}

bool AccessibilityTree::press(const AccessibleNode& node) const
{
    auto call = QDBusMessage::createMethodCall(application_, node.path, QStringLiteral("org.a11y.atspi.Action"),
                                               QStringLiteral("DoAction"));
    call << 0;
    const auto reply = answerOf(connection_, call);
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

void AccessibilityTree::collect(const QString& path, std::vector<AccessibleNode>& nodes, int& silences) const
{
    if (silences >= silencesPerRead)
        return;
    const auto ask = [&](const QString& interface, const QString& member, const QVariantList& arguments = {}) {
        auto call = QDBusMessage::createMethodCall(application_, path, interface, member);
        call.setArguments(arguments);
        const auto reply = answerOf(connection_, call);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return reply.arguments().value(0);
        ++silences;
        return QVariant();
    };
    const auto state = qdbus_cast<QList<uint>>(ask(accessibleInterface, QStringLiteral("GetState")));
    if (path != rootPath && !hasState(state, stateVisible))
        return;
    const auto name = ask(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                          {accessibleInterface, QStringLiteral("Name")});
    nodes.push_back({path, ask(accessibleInterface, QStringLiteral("GetRoleName")).toString(),
                     name.value<QDBusVariant>().variant().toString(), hasState(state, stateEnabled)});

    // An object can go away while the tree is read; it then has no children.
    const auto answer = ask(accessibleInterface, QStringLiteral("GetChildren"));
    if (!answer.canConvert<QDBusArgument>())
        return;
    const auto children = answer.value<QDBusArgument>();
    std::vector<QString> childPaths;
    children.beginArray();
    while (!children.atEnd()) {
        QString service;
        QDBusObjectPath child;
        children.beginStructure();
        children >> service >> child;
        children.endStructure();
        childPaths.push_back(child.path());
    }
    children.endArray();
    for (const auto& child : childPaths)
        collect(child, nodes, silences);
}

} // namespace vantrel::testing
