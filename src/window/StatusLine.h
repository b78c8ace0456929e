#pragma once

#include <QByteArray>
#include <QLabel>
#include <QStandardPaths>

// A sentence of the shared table as the windows show it: a Chinese full stop.
QString sentence(const QString &text);
// A warning of the shared table as a status line shows it.
QString warningLine(const QString &warning);

// A new widget with the object name tests and style sheets find it by.
template <typename Widget, typename... Args> Widget *named(const char *name, Args &&...args)
{
    auto *widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Where a file dialog starts: the folder last used, else the system's folder
// for such files, else home; never the program's own, which an installed
// program may not write to.
QString startFolder(const QString &last, QStandardPaths::StandardLocation kind);

// A warning box that shows text as it is: names read from a file are no markup.
void warn(QWidget *parent, const QString &title, const QString &text);

// A window's status line: red for a failure; a log adds 詳細, which shows it.
class StatusLine : public QLabel
{
    Q_OBJECT

public:
    explicit StatusLine(QWidget *parent = nullptr);

    void say(const QString &text, bool failure = false, const QByteArray &log = {});

private:
    void showLog();

    QString m_text;
    QByteArray m_log;
};
