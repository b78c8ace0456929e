/*
 * Runs burnImage on a worker thread and brings its progress and result back to the job's own
 * thread through queued calls, so m_running and m_writing change only there; the worker shares
 * just m_cancel, which it polls.
 */
#include "board/BoardJob.h"

#include "board/ImageBurn.h"

#include "platform/SerialLine.h"

BoardJob::BoardJob(QObject *parent) : QObject(parent) {}

BoardJob::~BoardJob()
{
    m_cancel = true;
    if (m_thread.joinable())
        m_thread.join();
}

void BoardJob::start(const QByteArray &image, const QString &port)
{
    if (m_running)
        return;
    // A finished burn's thread stays joinable until joined, and assigning a new thread over a
    // joinable one calls std::terminate.
    if (m_thread.joinable())
        m_thread.join();
    m_running = true;
    m_writing = false;
    m_cancel = false;
    const QString name = SerialLine::portName(port);
    emit progress(BurnStage::Connecting, -1);
    m_thread = std::thread([this, image, name] {
        // Reports cross to the job's thread; a job gone by then hears nothing.
        const auto report = [this](BurnStage stage, int percent) {
            QMetaObject::invokeMethod(this, [this, stage, percent] {
                m_writing = stage == BurnStage::Writing || stage == BurnStage::Verifying;
                emit progress(stage, stage == BurnStage::Connecting ? -1 : percent);
            });
        };
        BoardResult burnt = burnImage(name, image, m_cancel, report);
        QMetaObject::invokeMethod(this, [this, burnt = std::move(burnt)] {
            // Cleared before finished() is emitted, so a handler may call start() again.
            m_running = m_writing = false;
            emit finished(burnt);
        });
    });
}

void BoardJob::cancel()
{
    m_cancel = true;
}
