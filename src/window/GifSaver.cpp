/*
 * Writes a GIF of a SignProgram on a worker QThread through saveAtomically, while the GUI thread
 * polls a modal progress dialog every 100 ms. The worker publishes the frame count in the atomic
 * m_written and stops once the atomic m_canceled is set. ended() joins and frees the thread and
 * dialog, then emits finished.
 */
#include "window/GifSaver.h"

#include "output/GifAnimation.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

GifSaver::GifSaver(QWidget *owner) : QObject(owner), m_owner(owner) {}

GifSaver::~GifSaver()
{
    if (m_thread) {
        m_canceled = true;
        // Cancel first, then wait, so the thread stops at its next progress callback before this
        // object goes away.
        m_thread->wait();
    }
}

void GifSaver::save(const SignProgram &program, const QString &path, const QString &title)
{
    m_path = path;
    m_written = 0;
    m_canceled = false;
    m_progress =
        new QProgressDialog(QStringLiteral("正在儲存 %1…").arg(QDir::toNativeSeparators(path)),
                            QStringLiteral("取消"), 0, int(program.size()), m_owner);
    m_progress->setObjectName(QStringLiteral("gifProgress"));
    m_progress->setWindowTitle(title);
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(500);
    m_progress->setAutoReset(false);
    // Its button, Esc and closing it all end in wasCanceled().
    auto *poll = new QTimer(m_progress);
    connect(poll, &QTimer::timeout, m_progress, [this] {
        if (m_progress->wasCanceled())
            m_canceled = true;
        else
            m_progress->setValue(int(m_written));
    });
    poll->start(100);

    m_thread = QThread::create([this, program, path] {
        const auto going = [this](qsizetype written) {
            m_written = written;
            return !m_canceled;
        };
        m_saved = saveAtomically(
            path,
            [&](QIODevice &file) { return writeDisplayGif(file, program, going) && !m_canceled; },
            &m_error);
    });
    connect(m_thread, &QThread::finished, this, &GifSaver::ended);
    m_thread->start();
}

void GifSaver::ended()
{
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    delete m_progress;
    m_progress = nullptr;
    // The error is kept only for a failure that was not canceled.
    emit finished(m_saved, m_path, m_saved || m_canceled ? QString() : m_error);
}
