#pragma once

#include "board/BoardJob.h"
#include "board/LiveJob.h"

#include <QList>
#include <QObject>

#include <functional>
#include <vector>

class QAbstractButton;
class QAction;
class QProgressBar;
class StatusLine;
struct SignShow;

// The program's one burn, shared by the windows that offer it: a window's
// button turns into 取消 while its burn runs, the others' wait, and the end
// is told on that window's status line. It also holds the live line (即時),
// which a burn closes first: the port is the board's, one at a time.
//
//   burner.addWindow(this, {m_burn, m_progress, m_status}, [this] { burn(); });
//   burner.burn(this, signTestPattern(), true);
class BurnControl : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QAbstractButton *button;
        QProgressBar *progress;
        StatusLine *status;
        // Other ways the window burns, off while any burn runs.
        QList<QAction *> others = {};
    };

    // port: the port every burn goes to.
    explicit BurnControl(std::function<QString()> port, QObject *parent = nullptr);
    ~BurnControl() override;

    // burn: what the window's button does when no burn runs.
    void addWindow(QWidget *window, const Controls &controls, std::function<void()> burn);

    // Says what to do on window's status line when no port is chosen.
    bool portChosen(QWidget *window);
    // Burns sign for window, unless a burn runs; a sign too big for the
    // flash, or no port, is refused on window's status line.
    void burn(QWidget *window, const SignShow &sign, bool testPattern = false);
    bool burns(const QWidget *window) const { return m_burning && m_burning == window; }
    // Asks first when window's burn is changing the flash; a window that
    // may close has its burn canceled.
    bool mayClose(QWidget *window);

    // 即時 on: the line opens, and each showLive() is on the sign at once,
    // told on window's status line; off: the sign plays its burnt show again.
    bool setLive(QWidget *window, bool on);
    bool isLive() const { return m_live.isOpen(); }
    void showLive(const SignShow &sign);
    // 保留: the sign keeps each live show through power cuts.
    void setKeep(bool keep) { m_keep = keep; }

signals:
    // The live line closed by itself (a failure) or for a burn.
    void liveEnded();

private:
    struct Window
    {
        QWidget *window;
        Controls controls;
        QString burnText;
    };
    Window *find(const QWidget *window);
    void update();
    void showProgress(BurnStage stage, int percent);
    void finished(const BoardResult &result);
    void liveDone(const LiveResult &result, bool cleared);

    std::function<QString()> m_port;
    std::vector<Window> m_windows;
    QWidget *m_burning = nullptr;
    bool m_testPattern = false;
    BoardJob m_job;
    LiveJob m_live;
    QWidget *m_liveWindow = nullptr;
    bool m_keep = false;
    // A burn asked for while the live line held the port.
    std::function<void()> m_afterLive;
};
