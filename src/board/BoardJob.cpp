#include "board/BoardJob.h"

#include "board/ImageBurn.h"

#include <QFileInfo>

namespace {

constexpr BoardJob::Stage kStages[] = {BoardJob::Stage::Connecting, BoardJob::Stage::Reading,
                                       BoardJob::Stage::Writing, BoardJob::Stage::Verifying};

} // namespace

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
    if (m_thread.joinable())
        m_thread.join();
    m_running = true;
    m_writing = false;
    m_cancel = false;
    const QString absolute = QFileInfo(port).absoluteFilePath();
    emit progress(Stage::Connecting, -1);
    m_thread = std::thread([this, image, absolute] {
        // Reports cross to the job's thread; a job gone by then hears nothing.
        const auto report = [this](BurnStage stage, int percent) {
            QMetaObject::invokeMethod(this, [this, stage, percent] {
                m_writing = stage == BurnStage::Writing || stage == BurnStage::Verifying;
                emit progress(kStages[int(stage)], stage == BurnStage::Connecting ? -1 : percent);
            });
        };
        BurnResult burnt = burnImage(absolute, image, m_cancel, report);
        QMetaObject::invokeMethod(this,
                                  [this, burnt = std::move(burnt), absolute, bytes = image.size()] {
                                      m_running = m_writing = false;
                                      BoardResult result;
                                      result.failure = burnt.failure;
                                      result.detail = burnt.detail;
                                      result.port = absolute;
                                      result.imageBytes = bytes;
                                      result.pagesWritten = burnt.pagesWritten;
                                      result.log = burnt.log;
                                      emit finished(result);
                                  });
    });
}

void BoardJob::cancel()
{
    m_cancel = true;
}
