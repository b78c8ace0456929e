#include "board/LiveShow.h"

#include "board/ShowImage.h"
#include "generator/SceneFields.h"
#include "platform/SerialLine.h"

#include <cstring>
#include <map>
#include <thread>

namespace {

using Clock = SerialLine::Clock;
using std::chrono::milliseconds;

// A player greets at once when asked. A board that the open reset is in its
// bootloader, which takes any byte as the start of an upload and then waits
// seconds before it starts the player; so it is asked too, in its own words,
// and told to start the player as soon as it answers.
constexpr milliseconds kGreetingTime{3500};
constexpr milliseconds kAskEvery{250};
// STK500 version 2 messages: sign on, and leave programming (which starts the
// program in flash). The player skips them: they hold no start byte of its.
const QByteArray kBootloaderSignOn = QByteArray::fromHex("1b0100010e0114");
const QByteArray kBootloaderLeave = QByteArray::fromHex("1b0200030e11010105");
// 115200 baud, 10 bits a byte, and the scan the player ends first.
constexpr double kByteMilliseconds = 10.0 * 1000 / 115200;
constexpr milliseconds kAnswerTime{300};
// A keep writes the EEPROM at 3.3 ms a byte: a whole slot in under 7 s.
constexpr milliseconds kKeepTime{8000};
// Frames from the player are short; a longer length is no frame of its.
constexpr int kLongestAnswer = 64;

template <typename T> void append(QByteArray &bytes, const T &value)
{
    bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// Whether a show payload asks to be kept.
bool keeps(const QByteArray &payload)
{
    return payload.size() > 1 && (quint8(payload[1]) & LIVE_KEEP);
}

// Sending payload to port as far as its size decides it: past what the
// player keeps through power cuts, or past limit, what it takes at all.
LiveResult sizeChecked(const QString &port, live_type type, const QByteArray &payload,
                       qsizetype limit)
{
    LiveResult result;
    result.port = port;
    result.payloadBytes = payload.size();
    result.kept = type == LIVE_SHOW && keeps(payload);
    if (result.kept && payload.size() > kLiveKeepBytes)
        result.failure = LiveFailure::TooBigToKeep;
    else if (payload.size() > limit)
        result.failure = LiveFailure::TooBig;
    return result;
}

} // namespace

QByteArray liveShowPayload(const SignShow &show, bool keep)
{
    const PackedShow packed =
        packedShow(show, quint32(sizeof(live_show_head) + show.scenes.size() * sizeof(show_scene)));
    live_show_head head{};
    head.brightness = quint8(show.brightness);
    head.flags = keep ? LIVE_KEEP : 0;
    head.scene_count = quint16(show.scenes.size());
    head.times = packed.times;
    QByteArray payload;
    append(payload, head);
    for (const show_scene &scene : packed.scenes)
        append(payload, scene);
    return payload + packed.data;
}

QByteArray liveTimePayload(const QDateTime &local)
{
    live_time time{};
    time.seconds = showSeconds(local);
    time.milliseconds = quint16(local.time().msec());
    QByteArray payload;
    append(payload, time);
    return payload;
}

int liveShowCharacters(qsizetype bytes)
{
    // A title and a text, three scenes: the rest is columns, 16 to a character.
    return int((bytes - qsizetype(sizeof(live_show_head) + 3 * sizeof(show_scene))) / 32);
}

QByteArray liveFrame(const LiveFrame &frame)
{
    QByteArray body;
    append(body, quint16(frame.payload.size()));
    body.append(char(frame.sequence));
    body.append(char(frame.type));
    body += frame.payload;
    QByteArray bytes(1, char(LIVE_START));
    bytes += body;
    append(bytes, crc32(body.constData(), body.size()));
    return bytes;
}

std::optional<LiveFrame> LiveFrames::next()
{
    for (;;) {
        const qsizetype start = m_bytes.indexOf(char(LIVE_START));
        if (start < 0) {
            m_bytes.clear();
            return std::nullopt;
        }
        m_bytes.remove(0, start);
        if (m_bytes.size() < 5)
            return std::nullopt;
        quint16 length;
        std::memcpy(&length, m_bytes.constData() + 1, sizeof length);
        if (length <= kLongestAnswer) {
            const qsizetype size = 5 + length + 4;
            if (m_bytes.size() < size)
                return std::nullopt;
            quint32 check;
            std::memcpy(&check, m_bytes.constData() + 5 + length, sizeof check);
            if (crc32(m_bytes.constData() + 1, 4 + length) == check) {
                LiveFrame frame{quint8(m_bytes[3]), quint8(m_bytes[4]), m_bytes.mid(5, length)};
                m_bytes.remove(0, size);
                return frame;
            }
        }
        m_bytes.remove(0, 1);
    }
}

class LiveLink::Line
{
public:
    explicit Line(const std::atomic<bool> *stop) : m_stop(stop) {}

    LiveResult open(const QString &port)
    {
        m_result = {};
        m_result.port = m_port = port;
        m_greeting.reset();
        if (!openLine())
            return m_result;
        m_greeting = greet();
        if (m_greeting &&
            (m_greeting->protocol != LIVE_PROTOCOL || m_greeting->show_version != SHOW_VERSION)) {
            m_greeting.reset();
            fail(LiveFailure::NoPlayer);
        }
        if (m_greeting)
            send(LIVE_TIME, liveTimePayload(QDateTime::currentDateTime()));
        return m_result;
    }

    std::optional<quint32> signClock()
    {
        const quint8 sequence = ++m_sequence;
        if (!m_line.write(liveFrame({sequence, LIVE_HELLO, {}}), Clock::now() + kAnswerTime))
            return lineFailed(), std::nullopt;
        const Clock::time_point deadline = Clock::now() + kAnswerTime;
        while (Clock::now() < deadline) {
            while (std::optional<LiveFrame> frame = m_frames.next())
                if (frame->sequence == sequence && frame->type == LIVE_GREETING &&
                    frame->payload.size() == qsizetype(sizeof(live_greeting))) {
                    live_greeting greeting;
                    std::memcpy(&greeting, frame->payload.constData(), sizeof greeting);
                    return greeting.clock;
                }
            const QByteArray bytes = m_line.read(1, deadline);
            if (bytes.isEmpty())
                break;
            m_frames.add(bytes);
        }
        return std::nullopt;
    }

    LiveResult send(live_type type, const QByteArray &payload)
    {
        m_result = sizeChecked(m_port, type, payload,
                               m_greeting ? m_greeting->show_bytes : kLiveShowBytes);
        if (m_result.failure != LiveFailure::None)
            return m_result;
        if (!m_greeting)
            return fail(LiveFailure::NoPlayer);
        // Twice the wire's time: USB-serial chips and drivers take their share.
        const milliseconds wait =
            kAnswerTime + milliseconds(int(2 * (payload.size() + 9) * kByteMilliseconds));
        std::optional<LiveFrame> answer;
        // Noise just before a frame can hide its start: once more, after the
        // player has dropped what it took for a frame. A sign still keeping
        // the last show is asked again until it is done.
        const Clock::time_point busyUntil = Clock::now() + kKeepTime;
        for (int lost = 0; lost < 2 && Clock::now() < busyUntil && !stopped();) {
            answer = ask({++m_sequence, quint8(type), payload}, wait);
            if (m_result.failure != LiveFailure::None)
                return m_result;
            if (!answer)
                ++lost;
            else if (!busy(*answer))
                break;
            std::this_thread::sleep_for(milliseconds(LIVE_FRAME_TIMEOUT_MS));
        }
        if (!answer)
            return m_result.failure == LiveFailure::None ? fail(LiveFailure::NoAnswer) : m_result;
        if (answer->type == LIVE_FAILED && answer->payload.size() == 1)
            return fail(LiveFailure::Refused, QString::number(quint8(answer->payload[0])));
        if (answer->type != LIVE_DONE)
            return fail(LiveFailure::NoAnswer);
        return m_result;
    }

private:
    LiveResult fail(LiveFailure failure, const QString &detail = {})
    {
        m_result.failure = failure;
        m_result.detail = detail;
        return m_result;
    }

    bool openLine()
    {
        if (m_line.open(m_port, true))
            return true;
        switch (m_line.failure()) {
        case SerialLine::Failure::NoSuchFile:
            fail(LiveFailure::NoPort);
            break;
        case SerialLine::Failure::PermissionDenied:
            fail(LiveFailure::PermissionDenied, m_line.failureText());
            break;
        case SerialLine::Failure::NotTerminal:
            fail(LiveFailure::NotSerialPort);
            break;
        default:
            fail(LiveFailure::Failed, m_line.failureText());
        }
        return false;
    }

    std::optional<live_greeting> greet()
    {
        const Clock::time_point deadline = Clock::now() + kGreetingTime;
        Clock::time_point nextAsk = Clock::now();
        QByteArray heard; // what a bootloader would answer in
        std::optional<LiveFrame> frame;
        while (!frame && Clock::now() < deadline && !stopped()) {
            if (Clock::now() >= nextAsk) {
                if (!m_line.write(hello() + kBootloaderSignOn, deadline))
                    return lineFailed(), std::nullopt;
                nextAsk = Clock::now() + kAskEvery;
            }
            const QByteArray bytes = m_line.read(1, std::min(nextAsk, deadline));
            if (bytes.isEmpty() && m_line.failure() != SerialLine::Failure::Timeout)
                return lineFailed(), std::nullopt;
            m_frames.add(bytes);
            heard = (heard + bytes).right(16);
            if (heard.contains("AVRISP_2")) {
                heard.clear();
                if (!m_line.write(kBootloaderLeave, deadline))
                    return lineFailed(), std::nullopt;
                // The player checks its flash before it greets, unasked.
                nextAsk = Clock::now() + milliseconds(1000);
            }
            while (!frame && (frame = m_frames.next()))
                if (frame->type != LIVE_GREETING)
                    frame.reset();
        }
        if (!frame || frame->payload.size() != qsizetype(sizeof(live_greeting))) {
            fail(LiveFailure::NoPlayer);
            return std::nullopt;
        }
        live_greeting greeting;
        std::memcpy(&greeting, frame->payload.constData(), sizeof greeting);
        return greeting;
    }

    static bool busy(const LiveFrame &answer)
    {
        return answer.type == LIVE_FAILED && answer.payload == QByteArray(1, char(LIVE_BUSY));
    }

    // A hello with no byte a bootloader would act on: no message start of
    // its, no '!' (three of which start its monitor).
    QByteArray hello()
    {
        for (;;) {
            const QByteArray frame = liveFrame({++m_sequence, LIVE_HELLO, {}});
            if (!frame.contains('\x1b') && !frame.contains('!'))
                return frame;
        }
    }

    std::optional<LiveFrame> ask(const LiveFrame &frame, milliseconds wait)
    {
        if (!m_line.write(liveFrame(frame), Clock::now() + wait)) {
            lineFailed();
            return std::nullopt;
        }
        return awaitAnswer(Clock::now() + wait, frame.sequence);
    }

    // The answer to the frame with sequence.
    std::optional<LiveFrame> awaitAnswer(Clock::time_point deadline, quint8 sequence)
    {
        for (;;) {
            while (std::optional<LiveFrame> frame = m_frames.next())
                if (frame->sequence == sequence && frame->type != LIVE_GREETING)
                    return frame;
            const QByteArray bytes = m_line.read(1, deadline);
            if (bytes.isEmpty()) {
                if (m_line.failure() != SerialLine::Failure::Timeout)
                    lineFailed();
                return std::nullopt;
            }
            m_frames.add(bytes);
        }
    }

    bool stopped() const { return m_stop && *m_stop; }

    void lineFailed()
    {
        if (m_line.failure() == SerialLine::Failure::Gone || !m_line.present())
            fail(LiveFailure::PortGone);
        else
            fail(LiveFailure::Failed, m_line.failureText());
    }

    QString m_port;
    SerialLine m_line;
    LiveFrames m_frames;
    quint8 m_sequence = 0;
    LiveResult m_result;
    std::optional<live_greeting> m_greeting;
    const std::atomic<bool> *m_stop;
};

LiveLink::LiveLink(const std::atomic<bool> *stop) : m_line(std::make_unique<Line>(stop)) {}

LiveLink::~LiveLink() = default;

LiveResult LiveLink::open(const QString &port)
{
    return m_line->open(SerialLine::portName(port));
}

LiveResult LiveLink::send(live_type type, const QByteArray &payload)
{
    return m_line->send(type, payload);
}

std::optional<quint32> LiveLink::signClock()
{
    return m_line->signClock();
}

LiveResult sendLive(const QString &port, live_type type, const QByteArray &payload)
{
    // Refused before the port is opened, so before the board is reset.
    if (LiveResult sized = sizeChecked(SerialLine::portName(port), type, payload, kLiveShowBytes);
        sized.failure != LiveFailure::None)
        return sized;
    LiveLink link;
    if (const LiveResult opened = link.open(port); opened.failure != LiveFailure::None)
        return opened;
    return link.send(type, payload);
}
