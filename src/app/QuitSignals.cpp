/*
 * Turns a termination signal into an ordinary quit through a pipe: the handler writes one byte,
 * the notifier on the read end wakes the event loop, and its slot drains the pipe, closes the
 * windows and quits. The write end is a file-wide variable because a signal handler is given no
 * object.
 */
#include "app/QuitSignals.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vantrel {
namespace {

constexpr int quitSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The handler may run on any thread at any moment; all it does is wake the event loop through a pipe.
volatile sig_atomic_t writeEnd = -1;

void onQuitSignal(int)
{
    // write may change errno, which the interrupted code could be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1);
    errno = savedErrno;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : quitSignals)
        sigaction(signal, &action, nullptr);
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    int ends[2];
    // Non-blocking at both ends: a full pipe cannot hang the handler, and the draining loop ends
    // once the pipe is empty.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd_ = ends[0];
    writeEnd = ends[1];
    auto* notifier = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char drained[16];
        while (read(readEnd_, drained, sizeof drained) > 0) {}
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    // Comes last, when the handler has a pipe to write to.
    setHandler(onQuitSignal);
}

QuitSignals::~QuitSignals()
{
    // Without a pipe no handler was installed, so there is nothing to undo.
    if (readEnd_ < 0)
        return;
    // Goes before the closing, so that a signal arriving from here on does not write to a closed
    // descriptor.
    setHandler(SIG_DFL);
    close(writeEnd);
    writeEnd = -1;
    close(readEnd_);
}

} // namespace vantrel
