#pragma once

#include "board/LiveShow.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// A live line to a running sign on a thread of its own, so the event loop
// never waits on the board: opened once, then each show is sent as it comes
// (a show that comes while another is on its way replaces it), until it is
// stopped, which returns the sign to its burnt show, or closed, which leaves
// it as it is (a burn about to take the port resets the board anyway).
//
//   job.open("/dev/ttyACM0");
//   job.send(liveShowPayload(sign));
//   job.stop();
class LiveJob : public QObject
{
    Q_OBJECT

public:
    explicit LiveJob(QObject *parent = nullptr);
    // Closes the line; the sign keeps what it shows.
    ~LiveJob() override;

    void open(const QString &port);
    void send(const QByteArray &payload);
    void stop();
    void close();
    // From open() until closed().
    bool isOpen() const { return m_open; }

signals:
    // After each step: cleared for the stop's clear. A failure ends the line.
    void done(const LiveResult &result, bool cleared);
    void closed();

private:
    void run(QString port);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<QByteArray> m_pending; // guarded by m_mutex
    bool m_stopping = false;             // guarded by m_mutex
    std::atomic<bool> m_quit = false;    // set under m_mutex; the line's waits read it
    bool m_open = false;                 // the event loop's
};
