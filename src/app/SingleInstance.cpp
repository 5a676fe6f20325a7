#include "app/SingleInstance.h"

#include "app/QtTranslations.h"
#include "models/AppSettings.h"
#include "models/L10nStrings.h"
#include "models/SettingsStore.h"
#include "ui/UiText.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vantrel {
namespace {

constexpr int askTimeoutMs = 3000;
// The running program's answer, once it has come forward.
constexpr char answer[] = "here\n";

} // namespace

SingleInstance::SingleInstance(const std::filesystem::path& settingsFolder, QObject* parent)
    : QObject(parent), folder_(settingsFolder)
{
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lock_ = fd;
        return;
    }
    heldElsewhere_ = errno == EWOULDBLOCK;
    ::close(fd);
}

SingleInstance::~SingleInstance()
{
    if (lock_ >= 0)
        ::close(lock_);
}

QString SingleInstance::socketName(const std::filesystem::path& settingsFolder)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(settingsFolder, error);
    const QByteArray path = QByteArray::fromStdString((error ? settingsFolder : canonical).string());
    const QByteArray digest = QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(24);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return QStringLiteral("vantrel-") + QString::fromLatin1(digest);
    return folder + QStringLiteral("/vantrel-") + QString::fromLatin1(digest);
}

void SingleInstance::listen(std::function<void()> bringForward)
{
    if (lock_ < 0)
        return;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = socketName(folder_);
    QLocalServer::removeServer(name); // a socket a killed run left; the lock says nobody listens on it
    if (!server_->listen(name))
        return;
    connect(server_, &QLocalServer::newConnection, this, [this, bringForward = std::move(bringForward)] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            // Deleted only once the answer is out: a socket deleted while closing drops what it holds.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->write(answer);
            socket->flush();
            socket->disconnectFromServer();
            bringForward();
        }
    });
}

bool SingleInstance::askRunningToComeForward() const
{
    // The running program may have taken the lock a moment before it listens. Once connected, only
    // its answer tells that it came forward: a stopped or busy one takes the connection (the kernel
    // does) and says nothing.
    const QDeadlineTimer deadline(askTimeoutMs);
    const QString name = socketName(folder_);
    const auto remaining = [&deadline] { return static_cast<int>(deadline.remainingTime()); };
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(remaining())) {
            while (!socket.canReadLine() && socket.waitForReadyRead(remaining())) {}
            return socket.readLine() == answer;
        }
        QThread::msleep(50);
    }
    return false;
}

void tellAlreadyRunning(const std::filesystem::path& settingsFolder)
{
    const auto settings = SettingsStore::peekSettings(settingsFolder).value_or(AppSettings{});
    const L10nStrings& texts = L10nStrings::forLanguage(settings.language);
    showQtTextsIn(settings.language);
    QMessageBox::information(nullptr, uiText(texts.appName),
                             uiText(L10nStrings::fill(texts.alreadyRunningFormat, {settingsFolder.string()})));
}

} // namespace vantrel
