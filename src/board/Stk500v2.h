#pragma once

#include "mega2560.h"
#include "platform/SerialLine.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <chrono>
#include <optional>

// The bootloader's side of Atmel's STK500 version 2 (AVR068), as the Mega
// 2560's stk500boot answers it: each command one framed message, each answer
// checked for its sequence number, checksum and status. Every byte either way
// goes to log().
class Stk500v2
{
public:
    enum class Error {
        None,
        NoAnswer, // nothing, or not all of an answer, in time
        Garbled,  // an answer that is not one to the command sent
        Refused,  // detail(): the status the board gave
        Line,     // the line failed (see its failure()); detail(): the system's words
    };
    static constexpr int kPageBytes = MEGA_PAGE_BYTES;

    explicit Stk500v2(SerialLine &line,
                      std::chrono::milliseconds answerTime = std::chrono::milliseconds(1000));

    // Sequence numbers start again at 1, which the bootloader takes in any state.
    void restart() { m_sequence = 1; }

    // The programmer's name it signs on with: "AVRISP_2" for the Mega's bootloader.
    std::optional<QByteArray> signOn();
    // A programmer's parameter (AVR068's PARAM_…): stk500boot gives its hardware version as 0x0F.
    std::optional<quint8> readParameter(quint8 parameter);
    bool enterProgramming();
    std::optional<std::array<quint8, 3>> readSignature();
    // On stk500boot only sets the page the next program command erases back to 0.
    bool chipErase();
    bool loadAddress(quint32 byteAddress);
    // The page at the loaded address, which then moves on a page.
    bool programPage(const QByteArray &page);
    std::optional<QByteArray> readPage();
    // The bootloader then starts the program in flash.
    bool leaveProgramming();

    Error error() const { return m_error; }
    QString detail() const { return m_detail; }
    // Readable: one line a message, "> " sent, "< " received, the bytes in hex.
    const QByteArray &log() const { return m_log; }

private:
    // The answer's body, its command and status checked.
    std::optional<QByteArray> exchange(const QByteArray &body);
    std::optional<QByteArray> readAnswer(SerialLine::Clock::time_point deadline);
    bool fail(Error error, const QString &detail = {});
    void logBytes(const char *direction, const QByteArray &bytes);

    SerialLine &m_line;
    std::chrono::milliseconds m_answerTime;
    quint8 m_sequence = 1;
    Error m_error = Error::None;
    QString m_detail;
    QByteArray m_log;
};
