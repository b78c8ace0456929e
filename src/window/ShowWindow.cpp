/*
 * Keeps the show being edited in the scene editor, hands each version of it to the modeller, and
 * plays on the LEDs whatever model the modeller last finished. Edits, opened files and setShow all
 * go to the modeller; its modelled signal replays the preview and, only once the model is of the
 * editor's show as it now is, shows warnings, feeds the live sign and starts a burn that was asked
 * for while the model was behind. A 250 ms timer keeps the preview following the time of day.
 * m_saved and m_path track the file, and the title's modified mark compares the editor's show with
 * m_saved.
 */
#include "window/ShowWindow.h"

#include "board/ShowImage.h"
#include "common/Messages.h"
#include "common/SignJobs.h"
#include "generator/SceneFields.h"
#include "generator/SignShow.h"
#include "output/ShowFile.h"
#include "window/BurnControl.h"
#include "window/LedMatrixView.h"
#include "window/LedPlayer.h"
#include "window/RecentShows.h"
#include "window/SceneEditor.h"
#include "window/StatusLine.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

ShowWindow::ShowWindow(const Show &show, BurnControl &burner, QWidget *parent)
    : QWidget(parent, Qt::Window), m_burner(burner)
{
    setObjectName(QStringLiteral("showWindow"));
    // Both callers pass their starting point as suggested: openFile a folder, saveAs a file path.
    askShowPath = [](QWidget *owner, bool save, const QString &suggested) {
        const QString filter = QStringLiteral("節目 (*.json)");
        return save ? QFileDialog::getSaveFileName(owner, QStringLiteral("儲存節目"), suggested,
                                                   filter)
                    : QFileDialog::getOpenFileName(owner, QStringLiteral("開啟節目"), suggested,
                                                   filter);
    };

    m_open = named<QPushButton>("open", QStringLiteral("開啟…"));
    m_recent = named<QPushButton>("recent", QStringLiteral("最近開啟"));
    m_recent->setMenu(new QMenu(m_recent));
    // A recent show is opened only after unsaved changes are saved or discarded, the same rule
    // openFile keeps.
    m_recentShows = new RecentShows(m_recent->menu(), [this](const QString &path) {
        if (maybeSave())
            openPath(path);
    });
    m_save = named<QPushButton>("save", QStringLiteral("儲存"));
    m_saveAs = named<QPushButton>("saveAs", QStringLiteral("另存新檔…"));
    m_editor = named<SceneEditor>("sceneEditor");
    m_player = named<LedPlayer>("player");
    m_player->layout()->setContentsMargins(0, 0, 0, 0);
    m_burn = named<QPushButton>("burn", QStringLiteral("燒錄"));
    m_burn->setToolTip(QStringLiteral("燒錄到主視窗選的連接埠"));
    m_player->addControl(m_burn);
    // LEDs of 12 px, as the preview has them; the scene list takes the rest.
    m_player->leds()->setMinimumHeight(12 * kSignRows);
    m_player->leds()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_status = new StatusLine;
    m_progress = named<QProgressBar>("progress");

    auto *fileRow = new QHBoxLayout;
    for (QWidget *widget : std::initializer_list<QWidget *>{m_open, m_recent, m_save, m_saveAs})
        fileRow->addWidget(widget);
    fileRow->addStretch(1);
    fileRow->addWidget(m_editor->styleBar());
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_progress);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(m_player);
    layout->addWidget(m_editor, 1);
    layout->addLayout(statusRow);
    // 12 px for each LED column, as the minimum height gives each row, plus 40 px.
    resize(12 * kSignColumns + 40, 600);

    connect(m_open, &QPushButton::clicked, this, &ShowWindow::openFile);
    connect(m_save, &QPushButton::clicked, this, &ShowWindow::save);
    connect(m_saveAs, &QPushButton::clicked, this, &ShowWindow::saveAs);
    connect(m_editor, &SceneEditor::edited, this, &ShowWindow::edited);
    connect(m_editor, &SceneEditor::currentChanged, this, &ShowWindow::playCurrent);
    // The modeller works on its own thread; modelled is the only way a finished model comes back
    // here.
    connect(&m_modeller, &ShowModeller::modelled, this, &ShowWindow::modelled);
    // A field's digits follow the seconds, scenes and dimming the time of day.
    m_clock = new QTimer(this);
    // A quarter second: a shown second changes at most 250 ms late.
    m_clock->start(std::chrono::milliseconds(250));
    connect(m_clock, &QTimer::timeout, this, &ShowWindow::followClock);
    connect(m_player, &LedPlayer::gifSaved, m_status,
            [this](const QString &sentence) { m_status->say(sentence); });
    // The burner gets this window's burn button, progress bar and status line, and the lambda
    // through which it starts this window's burn.
    m_burner.addWindow(this, {m_burn, m_progress, m_status}, [this] { burn(); });

    // Last, once the editor and modeller are connected, so the first show takes the same path as
    // later ones.
    setShow(show);
}

const Show &ShowWindow::currentShow() const
{
    return m_editor->show();
}

void ShowWindow::setShow(const Show &show)
{
    // m_saved is set before updateTitle runs, so a new show starts unmodified.
    m_saved = show;
    m_path.clear();
    m_editor->setShow(show);
    updateTitle();
    m_modeller.model(show);
}

void ShowWindow::edited()
{
    updateTitle();
    // Every edit is queued; the modeller keeps only the newest show waiting, so fast typing does
    // not pile up models.
    m_modeller.model(currentShow());
}

void ShowWindow::modelled()
{
    // Plays even a stale model; playCurrent itself declines when the scene count no longer
    // matches.
    playCurrent();
    // A model of an older show (edits have come since) holds back warnings, the live sign and a
    // waiting burn until the model of the newest show arrives, so none of them ever gets an
    // outdated sign.
    if (model().show != currentShow())
        return;
    // While this window's burn runs, its status line is left to the burn.
    if (!m_burner.burns(this))
        showWarnings();
    // 即時: the sign follows each edit.
    if (m_burner.isLive())
        m_burner.showLive(model().sign);
    // A burn asked for while modelling starts here, with the sign of the show as it now is.
    if (m_burnWaiting)
        startBurning();
    emit caughtUp();
}

void ShowWindow::playCurrent()
{
    // Until a new order of scenes is modelled, the old one plays on.
    const ShowModel &played = model();
    // A changed scene count means the editor's current index may not exist in the model: with 3
    // modelled scenes and 4 in the editor, index 3 has no scene to play.
    if (played.sign.scenes.empty() || played.show.scenes.size() != currentShow().scenes.size())
        return;
    // Kept in m_playing so followClock can tell when the time of day changes what plays.
    m_playing = signAt(played.sign, showSeconds(QDateTime::currentDateTime()));
    const SignProgram program(m_playing);
    // Scenes not due now are not played: the current one may be among them.
    m_player->play(program, m_playing.scenes.size() == played.sign.scenes.size()
                                ? program.sceneStart(std::size_t(m_editor->current()))
                                : 0);
}

void ShowWindow::followClock()
{
    // A hidden window, or a show nothing in it depends on the clock, skips the work every tick.
    if (!isVisible() || !followsClock(model().sign))
        return;
    SignShow now = signAt(model().sign, showSeconds(QDateTime::currentDateTime()));
    // Only a change reaches the player, so it is not restarted every 250 ms.
    if (now == m_playing)
        return;
    m_playing = std::move(now);
    m_player->follow(SignProgram(m_playing));
}

void ShowWindow::showWarnings()
{
    QStringList lines;
    if (model().imageBytes > kImageLimit)
        lines.append(Messages::showTooBig(model().imageBytes));
    lines += sketchWarnings(SketchData(), model().notes, model().show.font.name, true);
    for (QString &line : lines)
        line = warningLine(line);
    // Red only when there is a warning; with none, the line is cleared.
    m_status->say(lines.join(u'\n'), !lines.isEmpty());
}

void ShowWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // followClock does nothing while hidden, so a window shown again starts from the present.
    playCurrent();
}

QString ShowWindow::folder()
{
    // The first call falls back to Documents or home; later calls keep the last folder chosen.
    m_folder = startFolder(m_folder, QStandardPaths::DocumentsLocation);
    return m_folder;
}

void ShowWindow::updateTitle()
{
    const QFileInfo file(m_path);
    // Qt draws the modified mark where "[*]" stands.
    setWindowTitle(QStringLiteral("節目") +
                   (m_path.isEmpty() ? QString() : QStringLiteral(" — ") + file.fileName()) +
                   QStringLiteral("[*]"));
    // A comparison, not a flag: undoing edits back to the saved show clears the mark.
    setWindowModified(currentShow() != m_saved);
    // A show's GIF goes beside its file, by the same name.
    m_player->setGifName(
        m_path.isEmpty() ? QStringLiteral("節目.gif")
                         : file.dir().filePath(file.completeBaseName() + QStringLiteral(".gif")));
}

void ShowWindow::openFile()
{
    // Asked before the dialog, so a cancel leaves show and file untouched.
    if (!maybeSave())
        return;
    const QString path = askShowPath(this, false, folder());
    if (!path.isEmpty())
        openPath(path);
}

void ShowWindow::openPath(const QString &path)
{
    // Remembered even when the read fails, so the next dialog opens there.
    m_folder = QFileInfo(path).absolutePath();
    Show show;
    // On a failed read the window keeps its show and path.
    if (const JobResult read = readShowFile(path, &show); !read.ok()) {
        warn(this, m_open->text(), sentence(read.message));
        return;
    }
    setShow(show);
    // setShow clears the path, so it is set after it and the title updated once more.
    m_path = path;
    updateTitle();
    m_recentShows->remember(path);
}

bool ShowWindow::save()
{
    // A show in no file yet asks where to save.
    return m_path.isEmpty() ? saveAs() : saveTo(m_path);
}

bool ShowWindow::saveAs()
{
    const QString path = askShowPath(
        this, true,
        m_path.isEmpty() ? QDir(folder()).filePath(QStringLiteral("節目.json")) : m_path);
    if (path.isEmpty())
        return false;
    m_folder = QFileInfo(path).absolutePath();
    return saveTo(path);
}

bool ShowWindow::saveTo(const QString &path)
{
    // On failure m_path and m_saved stay, so the title still shows unsaved changes.
    const JobResult result = writeOutput(path, writeShow(currentShow()));
    if (!result.ok()) {
        warn(this, m_save->text(), sentence(result.message));
        return false;
    }
    m_path = path;
    m_saved = currentShow();
    updateTitle();
    m_recentShows->remember(path);
    m_status->say(QStringLiteral("已儲存 %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

bool ShowWindow::maybeSave()
{
    // Nothing unsaved: no question.
    if (!isWindowModified())
        return true;
    const auto answer = QMessageBox::question(
        this, windowTitle().remove(QStringLiteral("[*]")),
        QStringLiteral("節目有未儲存的修改，要先儲存嗎？"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // Save may still fail or have its dialog cancelled, and then the caller stays.
    if (answer == QMessageBox::Save)
        return save();
    // Cancel, or closing the box, keeps the user where they are.
    return answer == QMessageBox::Discard;
}

void ShowWindow::closeEvent(QCloseEvent *event)
{
    // The show stays as it is for the next opening; only its burn ends here.
    if (!m_burner.mayClose(this))
        return event->ignore();
    // A burn still waiting for its model is dropped, so a later modelled signal cannot start it
    // after the window closed.
    m_burnWaiting = false;
    event->accept();
}

void ShowWindow::burn()
{
    // Without a chosen port nothing is queued.
    if (!m_burner.portChosen(this))
        return;
    m_burnWaiting = true;
    // At once only when no model is being built and the current one is of the editor's show;
    // otherwise modelled() starts it.
    if (!m_modeller.isBusy() && model().show == currentShow())
        startBurning();
    else
        m_status->say(QStringLiteral("正在準備節目…"));
}

void ShowWindow::startBurning()
{
    // Cleared first, so a later modelled signal does not burn a second time.
    m_burnWaiting = false;
    m_burner.burn(this, model().sign);
}
