/*
 * Keeps up to eight absolute paths of show files in QSettings under recentShows, newest first. The
 * menu is rebuilt from them each time it is about to show, so a path another copy of the program
 * remembered appears too. Picking an entry passes its path to the open callback.
 */
#include "window/RecentShows.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace {

const QString kRecentKey = QStringLiteral("recentShows");
constexpr int kRecentFiles = 8;

} // namespace

RecentShows::RecentShows(QMenu *menu, std::function<void(const QString &)> open)
    : QObject(menu), m_menu(menu), m_open(std::move(open))
{
    connect(m_menu, &QMenu::aboutToShow, this, &RecentShows::list);
}

void RecentShows::list()
{
    m_menu->clear();
    const QStringList paths = QSettings().value(kRecentKey).toStringList();
    for (const QString &path : paths) {
        QAction *action = m_menu->addAction(QDir::toNativeSeparators(path));
        // Moved or deleted since: shown, so its going is no surprise.
        action->setEnabled(QFileInfo(path).isFile());
        connect(action, &QAction::triggered, this, [this, path] { m_open(path); });
    }
    if (paths.isEmpty())
        m_menu->addAction(QStringLiteral("還沒有開啟或儲存過節目"))->setEnabled(false);
}

void RecentShows::remember(const QString &path)
{
    QSettings settings;
    QStringList paths = settings.value(kRecentKey).toStringList();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // A path seen before moves to the front instead of appearing twice: remembering b in [a, b, c]
    // gives [b, a, c].
    paths.removeAll(absolute);
    paths.prepend(absolute);
    settings.setValue(kRecentKey, paths.mid(0, kRecentFiles));
}
