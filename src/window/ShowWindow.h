#pragma once

#include "window/ShowModel.h"

#include <QWidget>

#include <functional>

class BurnControl;
class LedPlayer;
class RecentShows;
class SceneEditor;
class StatusLine;
class QProgressBar;
class QPushButton;
class QTimer;

// Composes a sign show of scenes and plays it on the LEDs as it is edited;
// opens and saves show files, saves the show as a GIF, and burns it. The
// scene editor edits, the modeller models, the recent list remembers, and
// this window wires them.
class ShowWindow : public QWidget
{
    Q_OBJECT

public:
    // Starts from show, in no file yet; burns through the main window's burner.
    ShowWindow(const Show &show, BurnControl &burner, QWidget *parent);

    const Show &currentShow() const;
    // Starts a new show, in no file yet.
    void setShow(const Show &show);
    // What plays: the show as it stood when it was last modelled.
    const ShowModel &model() const { return m_modeller.current(); }

    // Offers to save unsaved changes; false when the user would rather stay.
    bool maybeSave();

    // Asks for a show file to open or, with save, to save to; an empty answer
    // cancels. File dialogs unless replaced.
    std::function<QString(QWidget *parent, bool save, const QString &suggested)> askShowPath;

signals:
    // The LEDs play the model of the show as it now is.
    void caughtUp();

protected:
    // Asks first when its upload is running.
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void edited();
    void modelled();
    void playCurrent();
    // Plays what the sign would play now, once fields or the time of day change it.
    void followClock();
    void showWarnings();

    void openFile();
    void openPath(const QString &path);
    bool save();
    bool saveAs();
    bool saveTo(const QString &path);
    QString folder();
    void updateTitle();

    void burn();
    void startBurning();

    // The show as last opened or saved, or as it started.
    Show m_saved;
    QString m_path;
    QString m_folder;

    ShowModeller m_modeller;
    BurnControl &m_burner;
    // 燒錄 waits for the model of the show as it is.
    bool m_burnWaiting = false;

    QPushButton *m_open;
    QPushButton *m_recent;
    RecentShows *m_recentShows;
    QPushButton *m_save;
    QPushButton *m_saveAs;
    LedPlayer *m_player;
    SignShow m_playing; // as the preview plays it, its fields filled in
    QTimer *m_clock;
    QPushButton *m_burn;
    SceneEditor *m_editor;
    StatusLine *m_status;
    QProgressBar *m_progress;
};
