#include "platform/Interrupts.h"

#include <QCoreApplication>

#include <atomic>
#include <csignal>

#include <windows.h>

namespace {

// The console's events, told by the numbers their nearest signals have elsewhere,
// so exit statuses match: Ctrl+C 130, closing the console 129.
constexpr int kCtrlC = SIGINT;
constexpr int kClose = 1;
constexpr int kShutdown = SIGTERM;

std::atomic<int> g_caught = 0;
std::atomic<InterruptGuard *> g_guard = nullptr;

// Windows runs this on a thread of its own, so it may post to the event loop.
BOOL WINAPI onConsoleEvent(DWORD event)
{
    const int signal = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? kCtrlC
                       : event == CTRL_CLOSE_EVENT                        ? kClose
                                                                          : kShutdown;
    g_caught = signal;
    // A call posted to the guard is dropped if the guard is gone by then.
    if (InterruptGuard *guard = g_guard)
        QMetaObject::invokeMethod(
            guard, [guard, signal] { emit guard->interrupted(signal); }, Qt::QueuedConnection);
    return TRUE;
}

} // namespace

InterruptGuard::InterruptGuard()
{
    g_caught = 0;
    g_guard = this;
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

InterruptGuard::~InterruptGuard()
{
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    g_guard = nullptr;
}

int InterruptGuard::caught()
{
    return g_caught;
}

QString InterruptGuard::name(int signal)
{
    switch (signal) {
    case kCtrlC:
        return QStringLiteral("Ctrl+C");
    case kClose:
        return QCoreApplication::translate("Messages", "closing the console window");
    }
    return QCoreApplication::translate("Messages", "Windows shutting down");
}
