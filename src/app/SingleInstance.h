#pragma once

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>

class QLocalServer;

namespace vantrel {

// One running program per settings folder, so that two never write each other's settings over. The
// first start on a folder holds a lock on the folder itself for its whole run (the kernel lets go of
// it when the process ends, however it ends) and listens on a local socket named after the folder; a
// later start finds the folder locked and asks the running program, over that socket, to bring its
// window forward. Made on the main thread before anything reads the folder.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Creates the folder when it is missing and tries its lock. A folder that cannot be locked at all
    // (not there, no permission) counts as free: the program then runs and tells its own failures.
    explicit SingleInstance(const std::filesystem::path& settingsFolder, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Whether another process runs on the folder.
    bool isSecond() const { return heldElsewhere_; }

    // The first start's side: `bringForward` runs on the main thread each time a later start asks.
    void listen(std::function<void()> bringForward);

    // The later start's side: asks the running program to come forward. False when it could not be
    // reached, or did not answer that it came forward, within a few seconds.
    bool askRunningToComeForward() const;

    // The name of the local socket of a settings folder (a path in the user's runtime folder).
    static QString socketName(const std::filesystem::path& settingsFolder);

private:
    std::filesystem::path folder_;
    int lock_ = -1; // the folder, open and locked, while this process holds it
    bool heldElsewhere_ = false;
    QLocalServer* server_ = nullptr;
};

// Tells the user, in the language of the folder's settings (Qt's buttons too), that the program
// already runs on the folder, and waits until the message is closed.
void tellAlreadyRunning(const std::filesystem::path& settingsFolder);

} // namespace vantrel
