#pragma once

#include <QObject>

#include <functional>

class QMenu;

// The show files opened and saved last, most recent first, kept between runs
// and between copies of the program: a menu of them, read as it opens.
class RecentShows : public QObject
{
    Q_OBJECT

public:
    // open is called with the file the user picks.
    RecentShows(QMenu *menu, std::function<void(const QString &path)> open);

    // Puts path first.
    void remember(const QString &path);

private:
    void list();

    QMenu *m_menu;
    std::function<void(const QString &)> m_open;
};
