/*
 * Runs a LiveLink on a worker thread started by open(), while send(), stop() and close() only set
 * m_pending, m_stopping or m_quit under m_mutex and wake the thread through m_wake. The thread
 * opens the link, then loops: quit returns at once, stop sends LIVE_CLEAR and ends, otherwise it
 * sends the newest pending payload. Each result is re-posted to the object's thread as done(), and
 * when run() returns, m_open is cleared and closed() emitted there.
 */
#include "board/LiveJob.h"

LiveJob::LiveJob(QObject *parent) : QObject(parent) {}

LiveJob::~LiveJob()
{
    // Quit first so the thread's waits end; joining alone could block.
    close();
    if (m_thread.joinable())
        m_thread.join();
}

void LiveJob::open(const QString &port)
{
    if (m_open)
        return;
    if (m_thread.joinable())
        m_thread.join();
    m_open = true;
    m_pending.reset();
    m_stopping = m_quit = false;
    m_thread = std::thread([this, port] {
        run(port);
        QMetaObject::invokeMethod(this, [this] {
            m_open = false;
            emit closed();
        });
    });
}

void LiveJob::send(const QByteArray &payload)
{
    {
        const std::lock_guard lock(m_mutex);
        // Overwrites a payload not yet taken, so only the newest show goes out.
        m_pending = payload;
    }
    m_wake.notify_one();
}

void LiveJob::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_pending.reset();
    }
    m_wake.notify_one();
}

void LiveJob::close()
{
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_one();
}

void LiveJob::run(QString port)
{
    // Results cross to the job's thread; a job gone by then hears nothing,
    // and a line closed for a burn tells nothing of waits it cut short.
    const auto report = [this](const LiveResult &result, bool cleared) {
        if (!m_quit)
            QMetaObject::invokeMethod(this,
                                      [this, result, cleared] { emit done(result, cleared); });
    };
    LiveLink link(&m_quit);
    if (const LiveResult opened = link.open(port); opened.failure != LiveFailure::None)
        return report(opened, false);
    for (;;) {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_quit || m_stopping || m_pending; });
        if (m_quit)
            return;
        if (m_stopping) {
            lock.unlock();
            return report(link.send(LIVE_CLEAR), true);
        }
        // Taken and cleared under the lock, then sent unlocked so send() never waits on the line.
        const QByteArray payload = *std::exchange(m_pending, std::nullopt);
        lock.unlock();
        const LiveResult sent = link.send(LIVE_SHOW, payload);
        report(sent, false);
        // Too big or refused keeps the line open; other failures end the thread.
        if (sent.endsLine())
            return;
    }
}
