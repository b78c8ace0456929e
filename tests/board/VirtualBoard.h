#pragma once

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A virtual Mega 2560 on a pseudo-terminal that stops after a number of scans;
// the probe program is PROBE_PATH.
class VirtualBoard
{
public:
    // The port to upload to, or empty when the board did not start; holding:
    // what the board's flash holds before; options: the probe's further ones
    // (--drop, --eeprom, --cut-after, --clock).
    QString start(long scans, const QByteArray &holding = {}, const QStringList &options = {})
    {
        QStringList arguments{QStringLiteral("--board"), flashPath(), QString::number(scans)};
        arguments << options;
        if (!holding.isEmpty()) {
            QFile file(m_dir.filePath(QStringLiteral("before.bin")));
            if (!file.open(QIODevice::WriteOnly) || file.write(holding) != holding.size())
                return {};
            arguments << QStringLiteral("--flash-in") << file.fileName();
        }
        m_probe.start(QStringLiteral(PROBE_PATH), arguments);
        while (!m_probe.canReadLine() && m_probe.waitForReadyRead(30000)) {
        }
        const QString line = QString::fromLatin1(m_probe.readLine()).trimmed();
        return line.startsWith(u"pty ") ? line.mid(4) : QString();
    }
    // Waits, once, for the board to stop; false when it failed.
    bool finished()
    {
        if (!m_probe.waitForFinished(120000) || m_probe.exitCode() != 0)
            return false;
        m_output =
            QString::fromLatin1(m_probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        return true;
    }
    // Everything it printed, once it finished.
    const QStringList &output() const { return m_output; }
    // The run lines the player scanned out, once it stopped; empty when the board failed.
    QStringList runs()
    {
        return finished() ? m_output.filter(QStringLiteral("run ")) : QStringList();
    }
    // The mean scan in microseconds, once the board finished.
    double period() const
    {
        const QStringList lines = m_output.filter(QStringLiteral("period "));
        return lines.isEmpty() ? 0 : lines.first().section(u' ', 1, 1).toDouble();
    }
    // The pages the bootloader took, once the board finished.
    int pagesWritten() const
    {
        const QStringList pages = m_output.filter(QStringLiteral("pages "));
        return pages.isEmpty() ? -1 : pages.first().mid(6).toInt();
    }
    QByteArray flash() const
    {
        QFile file(flashPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The port goes away with the board, as when its cable is pulled.
    void unplug()
    {
        m_probe.kill();
        m_probe.waitForFinished();
    }

private:
    QString flashPath() const { return m_dir.filePath(QStringLiteral("flash.bin")); }

    QTemporaryDir m_dir;
    QProcess m_probe;
    QStringList m_output;
};
