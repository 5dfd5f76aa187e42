/*
 * Turns SIGTERM, SIGHUP and SIGINT into a Qt signal through a self-pipe. The handler writes the
 * signal number as one byte, a socket notifier on the read end wakes the event loop, and drain
 * emits received once per byte. The pipe ends and the saved handlers are file-level state, so they
 * hold one instance's pipe at a time. The destructor restores the previous handlers before it
 * closes the pipe.
 */
#include <kavrino/toolkit/signals.h>

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace kavrino::toolkit {

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe's write end, for the handler; -1 while no watcher lives.
volatile sig_atomic_t writeEnd = -1;
int readEnd = -1;
std::array<struct sigaction, kSignals.size()> previous{};

// Only what is safe in a handler: one write of one byte, errno kept.
void onSignal(int number) {
    const int saved = errno;
    // Signal numbers fit in one byte, so received gets back the same number.
    const unsigned char byte = static_cast<unsigned char>(number);
    if (writeEnd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    }
    errno = saved;
}

} // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
    int ends[2];
    // The pipe is non-blocking so that a full pipe drops a byte instead of stalling the handler,
    // and so that drain's read loop stops once the pipe is empty.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    readEnd = ends[0];
    writeEnd = ends[1];
    notifier_ = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::drain);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &action, &previous[i]);
    }
}

EndSignals::~EndSignals() {
    if (!notifier_) {
        return;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &previous[i], nullptr);
    }
    // writeEnd is set to -1 before the close, so a handler that runs in between skips the write.
    const int write = writeEnd;
    writeEnd = -1;
    ::close(write);
    ::close(readEnd);
    readEnd = -1;
}

void EndSignals::drain() {
    unsigned char bytes[64];
    ssize_t n = 0;
    while ((n = ::read(readEnd, bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            emit received(bytes[i]);
        }
    }
}

} // namespace kavrino::toolkit
