/*
 * Helpers the windows share: sentences and warnings shaped the same way, where file dialogs start,
 * plain-text warning boxes, and StatusLine, a label whose say() keeps its text and an optional
 * log, which its 詳細 link opens in a warning box with the log as details.
 */
#include "window/StatusLine.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

QString sentence(const QString &text)
{
    return text + QStringLiteral("。");
}

QString warningLine(const QString &warning)
{
    return QStringLiteral("注意：") + sentence(warning);
}

QString startFolder(const QString &last, QStandardPaths::StandardLocation kind)
{
    if (!last.isEmpty())
        return last;
    const QString folder = QStandardPaths::writableLocation(kind);
    // The system folder can be empty or missing; then home.
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void warn(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

StatusLine::StatusLine(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("status"));
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    connect(this, &QLabel::linkActivated, this, &StatusLine::showLog);
}

void StatusLine::say(const QString &text, bool failure, const QByteArray &log)
{
    // An empty style sheet after a failure takes the red away again.
    setStyleSheet(failure ? QStringLiteral("color: #c00000") : QString());
    m_text = text;
    m_log = log;
    if (log.isEmpty()) {
        // Without a log the text is plain, so a name with < or & shows as written.
        setTextFormat(Qt::PlainText);
        setText(text);
        return;
    }
    setTextFormat(Qt::RichText);
    // Escaped first because the link makes it rich text, where a newline would be plain space:
    // each becomes <br>.
    setText(text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) +
            QStringLiteral(" <a href=\"#log\">詳細</a>"));
}

void StatusLine::showLog()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("詳細"), m_text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("boardLog"));
    box.setTextFormat(Qt::PlainText);
    box.setDetailedText(QString::fromLocal8Bit(m_log));
    box.exec();
}
