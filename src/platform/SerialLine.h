#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// A serial port at 115200 baud, 8N1, raw, no flow control: the line to a
// board's bootloader. Every call returns by its deadline; made for a worker
// thread. The system's calls live in the .cpp, one per platform.
class SerialLine
{
public:
    enum class Failure {
        None,
        NoSuchFile,
        PermissionDenied,
        NotTerminal, // a file, a FIFO, /dev/null: no serial port
        Gone,        // the device went away while open
        Timeout,
        Other, // failureText() has the system's words
    };
    using Clock = std::chrono::steady_clock;

    // The port as sentences name it and open() takes it: a path made absolute,
    // except where the system names ports otherwise (COM12 on Windows).
    static QString portName(const QString &typed);

    SerialLine() = default;
    ~SerialLine() { close(); }
    SerialLine(const SerialLine &) = delete;
    SerialLine &operator=(const SerialLine &) = delete;

    // keepRunning: for talking to the program a board runs, not to its
    // bootloader. On Windows DTR and RTS stay low, which spares a Mega its
    // reset where the driver allows; on Linux, where every open raises DTR,
    // DTR stays raised after the close, so that later opens give no edge.
    bool open(const QString &path, bool keepRunning = false);
    void close();
    bool isOpen() const { return m_handle != kClosed; }

    // DTR and RTS low, then high: a Mega resets into its bootloader.
    // Lines that have no modem signals (pseudo-terminals) are left as they are.
    void pulseReset();
    void flushInput();
    bool write(const QByteArray &bytes, Clock::time_point deadline);
    // Up to count bytes: fewer when the deadline comes first (Timeout) or the line fails.
    QByteArray read(qsizetype count, Clock::time_point deadline);

    // Whether the device opened is still there: a board whose cable was pulled
    // can leave its open line merely silent.
    bool present() const;

    Failure failure() const { return m_failure; }
    QString failureText() const { return m_failureText; }

private:
    static constexpr qintptr kClosed = -1;

    bool fail(Failure failure, const QString &text)
    {
        m_failure = failure;
        m_failureText = text;
        return false;
    }

    qintptr m_handle = kClosed;
    QString m_path;
    Failure m_failure = Failure::None;
    QString m_failureText;
};
