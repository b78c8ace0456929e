#pragma once

#include "generator/SignProgram.h"

#include <QObject>

#include <atomic>

class QProgressDialog;
class QThread;
class QWidget;

// Saves a pass of a display program as a GIF on a thread of its own, with a
// progress dialog over owner (shown when it takes more than a moment) and a
// cancel; any earlier file stays as it was unless the new one is whole.
class GifSaver : public QObject
{
    Q_OBJECT

public:
    explicit GifSaver(QWidget *owner);
    // Stops a GIF being saved.
    ~GifSaver() override;

    void save(const SignProgram &program, const QString &path, const QString &title);

signals:
    // error is empty when saved, and also when canceled.
    void finished(bool saved, const QString &path, const QString &error);

private:
    void ended();

    QWidget *m_owner;
    QThread *m_thread = nullptr;
    QProgressDialog *m_progress = nullptr;
    std::atomic<qsizetype> m_written = 0;
    std::atomic<bool> m_canceled = false;
    // Set by the thread, read once it has ended.
    bool m_saved = false;
    QString m_path;
    QString m_error;
};
