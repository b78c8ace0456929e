/*
 * Turns SIGINT, SIGTERM and SIGHUP into the interrupted signal on the event loop. The handler
 * records the number and writes it as one byte to a pipe, and a socket notifier on the read end
 * re-emits it. The destructor restores default handling and closes the pipe.
 */
#include "platform/Interrupts.h"

#include <QSocketNotifier>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t g_caught = 0;
// Written by the handler, read by the event loop: the only safe way across.
int g_pipe[2] = {-1, -1};

extern "C" void onSignal(int signal)
{
    g_caught = signal;
    const char byte = char(signal);
    [[maybe_unused]] const auto written = write(g_pipe[1], &byte, 1);
}

} // namespace

InterruptGuard::InterruptGuard()
{
    g_caught = 0;
    // If pipe fails, signals are still recorded for caught(), but interrupted never fires.
    if (pipe(g_pipe) == 0) {
        for (const int fd : g_pipe)
            fcntl(fd, F_SETFL, O_NONBLOCK);
        auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            char byte;
            while (read(g_pipe[0], &byte, 1) == 1)
                emit interrupted(static_cast<unsigned char>(byte));
        });
    }
    for (const int signal : kSignals)
        std::signal(signal, onSignal);
}

InterruptGuard::~InterruptGuard()
{
    for (const int signal : kSignals)
        std::signal(signal, SIG_DFL);
    // The notifier goes before its descriptor is closed, so it never watches a closed fd.
    qDeleteAll(findChildren<QSocketNotifier *>());
    for (int &fd : g_pipe) {
        if (fd != -1)
            close(fd);
        fd = -1;
    }
}

int InterruptGuard::caught()
{
    return g_caught;
}

QString InterruptGuard::name(int signal)
{
    switch (signal) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    }
    return QStringLiteral("signal %1").arg(signal);
}
