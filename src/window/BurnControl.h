#pragma once

#include "board/BoardJob.h"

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
// is told on that window's status line.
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

    std::function<QString()> m_port;
    std::vector<Window> m_windows;
    QWidget *m_burning = nullptr;
    bool m_testPattern = false;
    BoardJob m_job;
};
