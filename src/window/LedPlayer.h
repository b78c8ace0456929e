#pragma once

#include "generator/SignProgram.h"

#include <QWidget>

#include <functional>

class GifSaver;
class LedMatrixView;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;

// The sign as a sketch drives it: plays a display program on a picture of the
// matrix, step by step at the board's timing, over and over, and saves it as a GIF.
class LedPlayer : public QWidget
{
    Q_OBJECT

public:
    explicit LedPlayer(QWidget *parent = nullptr);

    // Plays program from step first on; the whole pass is what a GIF saves.
    void play(const SignProgram &program, qint64 first = 0);
    // Plays program on from the current step, at its time: the same show with
    // its fields or times of day moved on.
    void follow(const SignProgram &program);
    // Puts a button of the owner's among the player's own, before 儲存 GIF.
    void addControl(QWidget *control);
    // The file 儲存 GIF offers: a bare name goes in the folder of the last GIF saved.
    void setGifName(const QString &name) { m_gifName = name; }
    LedMatrixView *leds() const { return m_leds; }

    // Asks where to save the GIF; an empty answer cancels. A file dialog unless replaced.
    std::function<QString(QWidget *parent, const QString &suggested)> askGifPath;

    // Reads a steady clock in milliseconds. The system's unless replaced.
    std::function<qint64()> now;

signals:
    // A GIF was saved; the sentence names its file, for the owner's status line.
    void gifSaved(const QString &sentence);

protected:
    // A hidden player stops playing; the owner plays afresh when it shows again.
    void hideEvent(QHideEvent *event) override;

private:
    void showStep(qint64 index);
    // The step after the current one, from the start again after the last.
    void showNext();
    // Adds the time played since the clock last started to the board's time.
    void catchUp();
    // Waits out what is left of the current step at the chosen speed.
    void schedule();
    void advance();
    void setPaused(bool paused);
    // Saves what is playing, on a thread of its own.
    void saveGif();

    // Shared with a GIF being saved, which must not hold up the next change.
    SignProgram m_program;
    qint64 m_index = 0;
    // The board's time into the pass, in milliseconds: when the current step
    // ends, and where the clock last started.
    double m_stepEnd = 0;
    double m_clockStart = 0;
    // now() when the clock last started.
    qint64 m_clockRead = 0;
    int m_playSpeed = 1;
    QTimer *m_timer;

    LedMatrixView *m_leds;
    QLabel *m_phase;
    QComboBox *m_speed;
    QPushButton *m_pause;
    QPushButton *m_step;
    QPushButton *m_saveGif;
    QHBoxLayout *m_controls;

    GifSaver *m_gifSaver;
    QString m_gifName = QStringLiteral("bb.gif");
    QString m_gifFolder;
};
