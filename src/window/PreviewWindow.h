#pragma once

#include "window/LedPlayer.h"

class QPushButton;
class StatusLine;

// The classic sketch's show on the sign, following the main window's texts,
// with the wiring test at a click.
class PreviewWindow : public LedPlayer
{
    Q_OBJECT

public:
    explicit PreviewWindow(QWidget *parent = nullptr);

    // Plays data's display program from its start, unless the wiring test is
    // showing; then it is kept for when the test is turned off.
    void play(const SketchData &data);
    // Whether the code box holds other code than the texts played make.
    void setCodeDiffers(bool differs);

private:
    // Says what plays, and after a GIF is saved, where it went.
    void showSource(const QString &gifSaved = {});

    SignProgram m_text;
    QPushButton *m_testPattern;
    StatusLine *m_status;
    bool m_codeDiffers = false;
};
