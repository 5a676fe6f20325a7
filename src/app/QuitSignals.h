#pragma once

#include <QObject>

namespace vantrel {

// While it lives, SIGINT, SIGTERM and SIGHUP end the event loop cleanly, as if the user had quit:
// the windows close and everything is torn down in order. One instance per process, made on the
// main thread after the application object; without it the signals keep their default effect.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    int readEnd_ = -1;
};

} // namespace vantrel
