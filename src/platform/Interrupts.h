#pragma once

#include <QObject>
#include <QString>

// Catches SIGINT, SIGTERM and SIGHUP (on Windows the console's Ctrl+C, close
// and shutdown) while it lives, so the program can stop what it started and
// remove what it made before it ends, instead of dying midway. One at a time.
class InterruptGuard : public QObject
{
    Q_OBJECT

public:
    InterruptGuard();
    ~InterruptGuard() override;

    // The signal caught, or 0; safe to ask anywhere, without an event loop.
    static int caught();
    static QString name(int signal);

signals:
    // From the event loop, soon after the signal.
    void interrupted(int signal);
};
