/*
 * Shows, in an LED player window, either the classic display program made from the sketch data or
 * the wiring test pattern, as the 測試圖樣 toggle chooses. m_text always holds the latest data's
 * program, so turning the test off plays it again. A status line under the player says which one
 * plays, whether the code box lags behind, and, after a GIF is saved, where it went.
 */
#include "window/PreviewWindow.h"

#include "generator/SignShow.h"
#include "window/LedMatrixView.h"
#include "window/StatusLine.h"

#include <QLayout>
#include <QPushButton>

PreviewWindow::PreviewWindow(QWidget *parent) : LedPlayer(parent)
{
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("preview"));
    setWindowTitle(QStringLiteral("LED 預覽"));
    m_testPattern = new QPushButton(QStringLiteral("測試圖樣"));
    m_testPattern->setObjectName(QStringLiteral("testPattern"));
    m_testPattern->setCheckable(true);
    m_testPattern->setToolTip(QStringLiteral("播放接線測試：燒錄測試圖樣後，招牌應該和這裡一樣"));
    addControl(m_testPattern);
    m_status = new StatusLine;
    layout()->addWidget(m_status);
    // Either way the chosen program plays from its first step.
    connect(m_testPattern, &QPushButton::toggled, this, [this](bool on) {
        LedPlayer::play(on ? SignProgram(signTestPattern()) : m_text);
        showSource();
    });
    // The saved sentence arrives as showSource's argument and becomes a second status line.
    connect(this, &LedPlayer::gifSaved, this, &PreviewWindow::showSource);
    // Room for LEDs of 12 px, as on a sign seen from a few steps away.
    resize(sizeHint() + QSize(12 * kSignColumns - leds()->minimumWidth(),
                              12 * kSignRows - leds()->minimumHeight()));
}

void PreviewWindow::play(const SketchData &data)
{
    m_text = SignProgram(signClassic(data));
    if (!m_testPattern->isChecked())
        LedPlayer::play(m_text);
    showSource();
}

void PreviewWindow::setCodeDiffers(bool differs)
{
    m_codeDiffers = differs;
    showSource();
}

// The wiring test outranks the code-box warning, since the code then plays no part in what is
// shown.
void PreviewWindow::showSource(const QString &gifSaved)
{
    QString source = QStringLiteral("預覽目前的設定");
    if (m_testPattern->isChecked())
        source = QStringLiteral("預覽接線測試圖樣");
    else if (m_codeDiffers)
        source = QStringLiteral("與程式碼不同：預覽的是目前的設定，按「產生」更新程式碼");
    m_status->say(gifSaved.isEmpty() ? source : source + u'\n' + gifSaved);
}
