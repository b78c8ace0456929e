#pragma once

#include <QByteArray>
#include <QLabel>

// A sentence of the shared table as the windows show it: a Chinese full stop.
QString sentence(const QString &text);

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
