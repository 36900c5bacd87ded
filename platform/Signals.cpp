#include "Signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {
// The signal handler only writes a byte into this pipe; the event loop reads
// it and does the work, where anything may be called.
int signalPipe[2] = {-1, -1};
bool handlerSet = false;

void NoteSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}
} // namespace

void NoteCloseSignals()
{
    if (signalPipe[0] >= 0)
        return;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return;
    }
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted writes of a file being saved carry on.
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(number, &action, nullptr);
}

bool CloseSignalNoted()
{
    if (signalPipe[0] < 0)
        return false;
    pollfd pipe{signalPipe[0], POLLIN, 0};
    return ::poll(&pipe, 1, 0) > 0;
}

void CallOnCloseSignals(std::function<void()> handler)
{
    if (handlerSet || !QCoreApplication::instance())
        return;
    NoteCloseSignals();
    if (signalPipe[0] < 0)
        return;
    handlerSet = true;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [handler] {
        char bytes[64];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        handler();
    });
}
