#pragma once

#include <QObject>

namespace vantrel {

// Turns SIGINT, SIGTERM and SIGHUP into a clean end of the event loop, as if the user had quit:
// the windows close and everything is torn down in order.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    // Holds the signals back from the calling thread. Call first thing in main(), before any other
    // thread exists, so that every thread inherits the mask and none of them is interrupted.
    static void block();

    // Starts delivering the held signals to the event loop. Should that be impossible, the signals
    // are released again and keep their default effect.
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

private:
    int descriptor_ = -1;
};

} // namespace vantrel
