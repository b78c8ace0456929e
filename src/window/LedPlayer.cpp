/*
 * Plays a SignProgram step by step on an LedMatrixView against a board clock in milliseconds.
 * m_stepEnd is the board time at which the shown step ends. m_clockStart is the board time reached
 * at wall time m_clockRead. catchUp moves it on by elapsed wall time times the speed, and schedule
 * waits out the rest. Pausing, single steps, speed changes and the wrap to step 0 all adjust these
 * values, and saving a GIF hands the program to GifSaver.
 */
#include "window/LedPlayer.h"

#include "common/Messages.h"
#include "output/GifAnimation.h"
#include "platform/AtomicFile.h"
#include "window/GifSaver.h"
#include "window/LedMatrixView.h"
#include "window/StatusLine.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

LedPlayer::LedPlayer(QWidget *parent) : QWidget(parent)
{
    // Both askGifPath and now are assignable members, so the file dialog and the clock can be
    // swapped out.
    askGifPath = [](QWidget *owner, const QString &suggested) {
        return QFileDialog::getSaveFileName(owner, QStringLiteral("儲存 GIF"), suggested,
                                            QStringLiteral("GIF (*.gif)"));
    };
    now = [] { return QDeadlineTimer::current().deadline(); };

    m_leds = named<LedMatrixView>("leds");
    m_phase = named<QLabel>("phase");
    m_speed = named<QComboBox>("speed");
    // Each item's data, 1, 2 or 4, is the multiplier used in catchUp and schedule.
    for (int speed : {1, 2, 4})
        m_speed->addItem(QStringLiteral("×%1").arg(speed), speed);
    m_pause = named<QPushButton>("pause", QStringLiteral("暫停"));
    m_pause->setCheckable(true);
    m_step = named<QPushButton>("step", QStringLiteral("下一步"));
    m_step->setEnabled(false);
    m_saveGif = named<QPushButton>("saveGif", QStringLiteral("儲存 GIF"));

    m_controls = new QHBoxLayout;
    m_controls->addWidget(m_phase, 1);
    m_controls->addWidget(m_speed);
    m_controls->addWidget(m_pause);
    m_controls->addWidget(m_step);
    m_controls->addWidget(m_saveGif);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_leds, 1);
    layout->addLayout(m_controls);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("clock"));
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &LedPlayer::advance);
    connect(m_speed, &QComboBox::currentIndexChanged, this, [this] {
        // Time played so far counts at the old speed; a paused clock has played none.
        const bool playing = m_timer->isActive();
        if (playing)
            catchUp();
        m_playSpeed = m_speed->currentData().toInt();
        if (playing)
            schedule();
    });
    connect(m_pause, &QPushButton::toggled, this, &LedPlayer::setPaused);
    connect(m_step, &QPushButton::clicked, this, [this] {
        showNext();
        // Going on from here plays the new step whole.
        m_clockStart = m_stepEnd - stepMilliseconds(m_program.at(m_index));
    });
    connect(m_saveGif, &QPushButton::clicked, this, &LedPlayer::saveGif);
    m_gifSaver = new GifSaver(this);
    connect(m_gifSaver, &GifSaver::finished, this,
            [this](bool saved, const QString &path, const QString &error) {
                m_saveGif->setEnabled(true);
                if (saved)
                    emit gifSaved(
                        QStringLiteral("已儲存 GIF：%1").arg(QDir::toNativeSeparators(path)));
                else if (!error.isEmpty())
                    QMessageBox::warning(
                        this, m_saveGif->text(),
                        sentence(Messages::cannotWrite(QDir::toNativeSeparators(path), error)));
            });
}

void LedPlayer::play(const SignProgram &program, qint64 first)
{
    m_program = program;
    m_leds->setLitColour(ledLitColour(program.show().brightness));
    // The board time before step first, in milliseconds. For example, 500 scans of 2000 µs give
    // 1000 ms.
    const double begin = double(m_program.scansBefore(first)) * kScanMicroseconds / 1000;
    m_stepEnd = begin;
    showStep(first);
    m_clockStart = begin;
    m_clockRead = now();
    if (!m_pause->isChecked())
        schedule();
}

void LedPlayer::addControl(QWidget *control)
{
    m_controls->insertWidget(m_controls->indexOf(m_saveGif), control);
}

void LedPlayer::hideEvent(QHideEvent *event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}

// When the new program still has the current step, timing is untouched and only the frame and
// colour change. Otherwise play starts over.
void LedPlayer::follow(const SignProgram &program)
{
    if (m_index >= program.size())
        return play(program);
    m_program = program;
    m_leds->setLitColour(ledLitColour(program.show().brightness));
    m_leds->setFrame(m_program.at(m_index).frame);
}

void LedPlayer::showStep(qint64 index)
{
    // The start of a pass resets the running total, so m_stepEnd counts from that pass's
    // beginning.
    if (index == 0)
        m_stepEnd = 0;
    m_index = index;
    const DisplayStep step = m_program.at(index);
    m_stepEnd += stepMilliseconds(step);
    m_leds->setFrame(step.frame);
    // Position is shown one-based, so position 2 of 5 reads "3/5".
    m_phase->setText(QStringLiteral("%1 %2/%3")
                         .arg(phaseName(step.phase))
                         .arg(step.position + 1)
                         .arg(step.positions));
}

void LedPlayer::showNext()
{
    const double passEnd = m_stepEnd;
    showStep((m_index + 1) % m_program.size());
    if (m_index == 0)
        m_clockStart -= passEnd;
}

void LedPlayer::catchUp()
{
    const qint64 read = now();
    m_clockStart += double(read - m_clockRead) * m_playSpeed;
    m_clockRead = read;
}

void LedPlayer::schedule()
{
    // The wait is worked out from the board's time, so rounding never builds up.
    catchUp();
    // Example: a step ending at 1200 with the clock at 1100 at ×2 waits 50 ms. A clock already
    // past the end waits 0.
    m_timer->start(std::max(0, int(std::lround((m_stepEnd - m_clockStart) / m_playSpeed))));
}

void LedPlayer::advance()
{
    showNext();
    schedule();
}

void LedPlayer::setPaused(bool paused)
{
    m_pause->setText(paused ? QStringLiteral("繼續") : QStringLiteral("暫停"));
    m_step->setEnabled(paused);
    if (paused) {
        // Banking played time before stopping keeps the paused moment in m_clockStart.
        catchUp();
        m_timer->stop();
    } else {
        // Resetting the read time keeps the paused stretch from counting as played.
        m_clockRead = now();
        schedule();
    }
}

void LedPlayer::saveGif()
{
    m_gifFolder = startFolder(m_gifFolder, QStandardPaths::PicturesLocation);
    // The size estimate is checked before asking for a path, so a save too big never opens the
    // dialog.
    if (const GifEstimate gif = estimateGif(m_program); gif.tooBig()) {
        QMessageBox::warning(this, m_saveGif->text(),
                             sentence(Messages::gifTooBig(gif.minutes, gif.megabytes)));
        return;
    }
    const QString path = askGifPath(this, QDir(m_gifFolder).filePath(m_gifName));
    if (path.isEmpty())
        return;
    m_gifFolder = QFileInfo(path).absolutePath();
    // Stays disabled until GifSaver's finished signal enables it again.
    m_saveGif->setEnabled(false);
    m_gifSaver->save(m_program, path, m_saveGif->text());
}
