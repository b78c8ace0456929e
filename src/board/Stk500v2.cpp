/*
 * Speaks STK500v2 framing over a SerialLine. exchange frames a command body with the start byte,
 * sequence number, big-endian length, token and XOR checksum, writes it, and has readAnswer scan
 * the incoming bytes for a well-formed answer with the same sequence number. Each public command
 * builds its body, calls exchange and picks its result out of the answer. Failures land in m_error
 * and m_detail, which every exchange clears first. All traffic, skipped bytes included, is
 * appended to the log.
 */
#include "board/Stk500v2.h"

namespace {

constexpr char kMessageStart = 0x1B;
constexpr char kToken = 0x0E;
// Longer than any answer stk500boot gives: a page read is 259 bytes.
constexpr int kLongestAnswer = 300;

enum Command : quint8 {
    kSignOn = 0x01,
    kGetParameter = 0x03,
    kLoadAddress = 0x06,
    kEnterProgramming = 0x10,
    kLeaveProgramming = 0x11,
    kChipErase = 0x12,
    kProgramFlash = 0x13,
    kReadFlash = 0x14,
    kReadSignature = 0x1B,
};
constexpr quint8 kStatusOk = 0x00;
constexpr quint8 kStatusFailed = 0xC0;

// XOR of every byte; a frame with its checksum appended XORs to zero, which readAnswer tests.
char checksum(const QByteArray &bytes)
{
    char sum = 0;
    for (const char byte : bytes)
        sum ^= byte;
    return sum;
}

QByteArray bytes(std::initializer_list<quint8> list)
{
    QByteArray out;
    for (const quint8 byte : list)
        out.append(char(byte));
    return out;
}

} // namespace

Stk500v2::Stk500v2(SerialLine &line, std::chrono::milliseconds answerTime)
    : m_line(line), m_answerTime(answerTime)
{}

// Records the error for error() and detail(); returns false so it can end a boolean function.
bool Stk500v2::fail(Error error, const QString &detail)
{
    m_error = error;
    m_detail = detail;
    return false;
}

void Stk500v2::logBytes(const char *direction, const QByteArray &bytes)
{
    // An empty skipped buffer writes no log line.
    if (bytes.isEmpty())
        return;
    m_log += direction;
    m_log += bytes.toHex(' ');
    m_log += '\n';
}

std::optional<QByteArray> Stk500v2::readAnswer(SerialLine::Clock::time_point deadline)
{
    QByteArray skipped;
    // The common exit when the line gives up: logs what was skipped, then tells a timeout from a
    // line failure.
    const auto lost = [&]() -> std::optional<QByteArray> {
        logBytes("< (skipped) ", skipped);
        if (m_line.failure() == SerialLine::Failure::Timeout)
            fail(Error::NoAnswer);
        else
            fail(Error::Line, m_line.failureText());
        return std::nullopt;
    };
    for (;;) {
        const QByteArray start = m_line.read(1, deadline);
        if (start.isEmpty())
            return lost();
        // Bytes before a start byte count as skipped and are dropped.
        if (start[0] != kMessageStart) {
            skipped += start;
            continue;
        }
        QByteArray message = start + m_line.read(4, deadline);
        if (message.size() < 5) {
            skipped += message;
            return lost();
        }
        // Big-endian length: bytes 0x01 0x02 give 258.
        const int size = quint8(message[2]) << 8 | quint8(message[3]);
        if (message[4] != kToken || size > kLongestAnswer) {
            skipped += message;
            continue;
        }
        // The body plus the checksum byte.
        message += m_line.read(size + 1, deadline);
        // A short read means the deadline passed or the line failed.
        if (message.size() < 5 + size + 1) {
            skipped += message;
            return lost();
        }
        // A late answer to an earlier try, or noise: look further.
        if (quint8(message[1]) != m_sequence || checksum(message) != 0) {
            skipped += message;
            continue;
        }
        logBytes("< (skipped) ", skipped);
        logBytes("< ", message);
        // Only the body, without the five-byte header and the checksum.
        return message.mid(5, size);
    }
}

std::optional<QByteArray> Stk500v2::exchange(const QByteArray &body)
{
    m_error = Error::None;
    m_detail.clear();
    QByteArray message;
    message.append(kMessageStart);
    message.append(char(m_sequence));
    message.append(char(body.size() >> 8));
    message.append(char(body.size() & 0xFF));
    message.append(kToken);
    message.append(body);
    message.append(checksum(message));

    // One deadline covers both the write and the answer.
    const auto deadline = SerialLine::Clock::now() + m_answerTime;
    logBytes("> ", message);
    if (!m_line.write(message, deadline)) {
        if (m_line.failure() == SerialLine::Failure::Timeout)
            fail(Error::NoAnswer);
        else
            fail(Error::Line, m_line.failureText());
        return std::nullopt;
    }
    std::optional<QByteArray> answer = readAnswer(deadline);
    // Advances even when no answer came, so a retry's number differs and a late answer to this try
    // is skipped.
    m_sequence = quint8(m_sequence + 1);
    if (!answer)
        return std::nullopt;
    // An answer's first byte repeats the command it answers.
    if (answer->size() < 2 || answer->at(0) != body[0]) {
        fail(Error::Garbled, QStringLiteral("an answer to another command"));
        return std::nullopt;
    }
    const quint8 status = quint8(answer->at(1));
    // stk500boot says "failed" to every chip erase, by design.
    if (status != kStatusOk && !(quint8(body[0]) == kChipErase && status == kStatusFailed)) {
        fail(Error::Refused, QStringLiteral("status 0x%1").arg(status, 2, 16, QLatin1Char('0')));
        return std::nullopt;
    }
    return answer;
}

std::optional<QByteArray> Stk500v2::signOn()
{
    const std::optional<QByteArray> answer = exchange(bytes({kSignOn}));
    if (!answer)
        return std::nullopt;
    // Command, status, length, then the programmer's name.
    return answer->mid(3);
}

std::optional<quint8> Stk500v2::readParameter(quint8 parameter)
{
    const std::optional<QByteArray> answer = exchange(bytes({kGetParameter, parameter}));
    if (!answer)
        return std::nullopt;
    // The answer holds the command, the status, then the value.
    if (answer->size() < 3) {
        fail(Error::Garbled, QStringLiteral("a short parameter"));
        return std::nullopt;
    }
    return quint8(answer->at(2));
}

bool Stk500v2::enterProgramming()
{
    // The ISP timing the Mega's part description gives; the bootloader ignores it.
    return exchange(bytes({kEnterProgramming, 200, 100, 25, 32, 0, 0x53, 3, 0xAC, 0x53, 0, 0}))
        .has_value();
}

std::optional<std::array<quint8, 3>> Stk500v2::readSignature()
{
    std::array<quint8, 3> signature{};
    for (quint8 i = 0; i < signature.size(); ++i) {
        // One exchange per signature byte, with its index i in the body.
        const std::optional<QByteArray> answer =
            exchange(bytes({kReadSignature, 4, 0x30, 0, i, 0}));
        if (!answer)
            return std::nullopt;
        if (answer->size() < 3) {
            fail(Error::Garbled, QStringLiteral("a short signature"));
            return std::nullopt;
        }
        signature[i] = quint8(answer->at(2));
    }
    return signature;
}

bool Stk500v2::chipErase()
{
    return exchange(bytes({kChipErase, 9, 0, 0xAC, 0x80, 0, 0})).has_value();
}

bool Stk500v2::loadAddress(quint32 byteAddress)
{
    // A word address; bit 31 asks for the extended address, as past 64 KB.
    const quint32 word = byteAddress / 2 | 0x80000000u;
    return exchange(bytes({kLoadAddress, quint8(word >> 24), quint8(word >> 16), quint8(word >> 8),
                           quint8(word)}))
        .has_value();
}

bool Stk500v2::programPage(const QByteArray &page)
{
    // Only whole pages are programmed.
    Q_ASSERT(page.size() == kPageBytes);
    // Page mode, then the ISP instructions and delay a programmer would use.
    QByteArray body = bytes(
        {kProgramFlash, kPageBytes >> 8, kPageBytes & 0xFF, 0xC1, 10, 0x40, 0x4C, 0x20, 0, 0});
    body += page;
    return exchange(body).has_value();
}

std::optional<QByteArray> Stk500v2::readPage()
{
    const std::optional<QByteArray> answer =
        exchange(bytes({kReadFlash, kPageBytes >> 8, kPageBytes & 0xFF, 0x20}));
    if (!answer)
        return std::nullopt;
    // Command, status, the bytes, status again.
    if (answer->size() != kPageBytes + 3) {
        fail(Error::Garbled, QStringLiteral("a short page"));
        return std::nullopt;
    }
    return answer->mid(2, kPageBytes);
}

bool Stk500v2::leaveProgramming()
{
    return exchange(bytes({kLeaveProgramming, 1, 1})).has_value();
}
