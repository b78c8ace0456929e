#pragma once

#include "board/BoardResult.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <thread>

// Burns an image (see ShowImage.h) to the Arduino Mega 2560 on a port, on a
// thread of its own so the event loop never waits on the board; it reports
// progress and ends with finished().
//
//   job.start(showImage(sign), "/dev/ttyACM0");
class BoardJob : public QObject
{
    Q_OBJECT

public:
    explicit BoardJob(QObject *parent = nullptr);
    // Cancels a running burn and waits for its thread.
    ~BoardJob() override;

    // A relative path is taken from the current folder.
    void start(const QByteArray &image, const QString &port);
    // finished() follows with Canceled, or with the burn's end if it came first.
    void cancel();
    bool isRunning() const { return m_running; }
    // The board's flash is being changed: stopped now, it holds part of an image.
    bool isWriting() const { return m_running && m_writing; }

signals:
    // percent is -1 while connecting.
    void progress(BurnStage stage, int percent);
    void finished(const BoardResult &result);

private:
    std::thread m_thread;
    std::atomic<bool> m_cancel = false;
    bool m_running = false;
    bool m_writing = false;
};
