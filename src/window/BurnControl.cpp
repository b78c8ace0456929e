/*
 * Runs one board burn and one live line on behalf of several windows that share them. addWindow
 * records each window's controls and wires its button so it cancels that window's own burn, or
 * starts a burn when none runs. burn() refuses without a known window or a port, or while busy.
 * When the live line is open, burn() closes it first and stores itself in m_afterLive, which runs
 * again once the line reports closed. While the job runs, its progress and result go to the window
 * held in m_burning. update() then redraws every window's button, actions and bar from that one
 * pointer.
 */
#include "window/BurnControl.h"

#include "common/Messages.h"
#include "common/SignJobs.h"
#include "window/StatusLine.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QProgressBar>

BurnControl::BurnControl(std::function<QString()> port, QObject *parent)
    : QObject(parent), m_port(std::move(port))
{
    connect(&m_job, &BoardJob::progress, this, &BurnControl::showProgress);
    connect(&m_job, &BoardJob::finished, this, &BurnControl::finished);
    connect(&m_live, &LiveJob::done, this, &BurnControl::liveDone);
    // std::exchange empties m_afterLive before the stored burn runs, so the burn runs once. If
    // that burn stores a new retry, the retry is not wiped.
    connect(&m_live, &LiveJob::closed, this, [this] {
        emit liveEnded();
        if (m_afterLive)
            std::exchange(m_afterLive, {})();
    });
}

// Disconnecting before m_job and m_live are destroyed keeps any signal they emit while tearing
// down from reaching this half-destroyed object.
BurnControl::~BurnControl()
{
    // The job cancels as it goes; the windows need not hear of it.
    m_job.disconnect(this);
    m_live.disconnect(this);
}

void BurnControl::addWindow(QWidget *window, const Controls &controls, std::function<void()> burn)
{
    // The button's own text is kept so update() can put it back after 取消.
    m_windows.push_back({window, controls, controls.button->text()});
    // A click on the burning window's button cancels. Another window's button only starts a burn
    // when nothing is burning, even though update() already disables it during a burn.
    connect(controls.button, &QAbstractButton::clicked, this, [this, window, burn] {
        if (burns(window))
            m_job.cancel();
        else if (!m_burning)
            burn();
    });
    // A closed window leaves the list and stops being the burning one, so a later finished() finds
    // no window and only resets the buttons.
    connect(window, &QObject::destroyed, this, [this, window] {
        std::erase_if(m_windows, [window](const Window &w) { return w.window == window; });
        if (m_burning == window)
            m_burning = nullptr;
    });
    update();
}

// The pointer returned points into m_windows and stays valid only until addWindow or a window's
// destruction changes the vector.
BurnControl::Window *BurnControl::find(const QWidget *window)
{
    for (Window &w : m_windows)
        if (w.window == window)
            return &w;
    return nullptr;
}

bool BurnControl::portChosen(QWidget *window)
{
    if (!m_port().isEmpty())
        return true;
    if (Window *w = find(window))
        w->controls.status->say(sentence(Messages::noPortChosen()), true);
    return false;
}

// portChosen comes last, so its status message is given only for a known window with no burn
// running.
void BurnControl::burn(QWidget *window, const SignShow &sign, bool testPattern)
{
    Window *w = find(window);
    if (!w || m_burning || !portChosen(window))
        return;
    if (m_live.isOpen()) {
        // The sign and flags are captured by value, so the retry burns the same sign once the
        // closed signal arrives.
        m_afterLive = [this, window, sign, testPattern] { burn(window, sign, testPattern); };
        return m_live.close();
    }
    QByteArray image;
    // A sign that cannot be made into an image, for example one too big for the flash, is reported
    // as a failure and nothing starts.
    if (const JobResult built = signImage(sign, &image); !built.ok())
        return w->controls.status->say(sentence(built.message), true);
    // m_burning is set before update(), so this window's button already reads 取消 when the job
    // starts.
    m_burning = window;
    m_testPattern = testPattern;
    // Busy until the job tells how far it is.
    w->controls.progress->setRange(0, 0);
    update();
    m_job.start(image, m_port());
}

bool BurnControl::mayClose(QWidget *window)
{
    // Only a window whose own burn runs needs asking; any other may close at once.
    if (!burns(window))
        return true;
    // Stopped mid-write, the board keeps part of an image; the user decides.
    if (m_job.isWriting() &&
        QMessageBox::question(window, window->windowTitle().remove(QStringLiteral("[*]")),
                              Messages::closeWhileUploading()) != QMessageBox::Yes)
        return false;
    // Once the user agrees, or the job is not writing yet, the burn is canceled and the close goes
    // ahead.
    m_job.cancel();
    return true;
}

// Example: with window A burning, A's button reads 取消 and stays enabled, B's button keeps its text
// but is disabled, every window's other actions are off, and only A's bar shows.
void BurnControl::update()
{
    for (const Window &w : m_windows) {
        const bool mine = w.window == m_burning;
        w.controls.button->setText(mine ? QStringLiteral("取消") : w.burnText);
        w.controls.button->setEnabled(!m_burning || mine);
        for (QAction *action : w.controls.others)
            action->setEnabled(!m_burning);
        w.controls.progress->setVisible(mine);
    }
}

void BurnControl::showProgress(BurnStage stage, int percent)
{
    Window *w = find(m_burning);
    if (!w)
        return;
    w->controls.status->say(Messages::stage(stage, percent));
    // Connecting and reading take no telling how long: a busy bar.
    w->controls.progress->setRange(0, percent < 0 ? 0 : 100);
    w->controls.progress->setValue(qMax(percent, 0));
}

void BurnControl::finished(const BoardResult &result)
{
    Window *w = find(m_burning);
    // Cleared before update() so every button returns to its burn text. w stays valid because
    // update() does not change m_windows.
    m_burning = nullptr;
    update();
    if (!w)
        return;
    const bool failed = result.failure != BoardFailure::None;
    // The job's log is attached only when the burn failed.
    w->controls.status->say(sentence(Messages::board(result, m_testPattern)), failed,
                            failed ? result.log : QByteArray());
}

bool BurnControl::setLive(QWidget *window, bool on)
{
    // Turning live off always returns false and stops only a line that is open.
    if (!on) {
        if (m_live.isOpen())
            m_live.stop();
        return false;
    }
    Window *w = find(window);
    if (!w || m_burning || !portChosen(window))
        return false;
    // Results from the live line are told on this window until another window turns live on.
    m_liveWindow = window;
    w->controls.status->say(Messages::sendingLive());
    m_live.open(m_port());
    return true;
}

void BurnControl::showLive(const SignShow &sign)
{
    // While the line is closed, a show is dropped.
    if (m_live.isOpen())
        m_live.send(liveShowPayload(sign, m_keep));
}

void BurnControl::liveDone(const LiveResult &result, bool cleared)
{
    if (Window *w = find(m_liveWindow)) {
        const bool failed = result.failure != LiveFailure::None;
        w->controls.status->say(sentence(Messages::live(result, cleared)), failed);
    }
}
