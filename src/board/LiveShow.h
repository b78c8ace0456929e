#pragma once

#include "generator/SignShow.h"
#include "live.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

// Shows sent to a running sign's player over its USB line (firmware/live.h),
// played from its SRAM until cleared or until power-off: no burn.
//
//   const LiveResult result = sendLive("/dev/ttyACM0", liveShowPayload(show));

inline constexpr qsizetype kLiveShowBytes = LIVE_SHOW_BYTES;
inline constexpr qsizetype kLiveKeepBytes = LIVE_KEEP_BYTES;

// The payload of a LIVE_SHOW message: scenes whose columns are equal share
// them. keep: the sign keeps it through power cuts.
QByteArray liveShowPayload(const SignShow &show, bool keep = false);

// The payload of a LIVE_TIME message: the sign's clock set to local.
QByteArray liveTimePayload(const QDateTime &local);

// About how many characters of 16 columns a payload of bytes holds, as sentences say it.
int liveShowCharacters(qsizetype bytes);

// One frame of the live channel, for either side.
struct LiveFrame
{
    quint8 sequence = 0;
    quint8 type = 0;
    QByteArray payload;
};

QByteArray liveFrame(const LiveFrame &frame);

// Frames out of the bytes a line brings: anything that is not a whole frame
// with its check is skipped, as the player does.
class LiveFrames
{
public:
    void add(const QByteArray &bytes) { m_bytes += bytes; }
    std::optional<LiveFrame> next();

private:
    QByteArray m_bytes;
};

enum class LiveFailure {
    None,
    TooBig,           // payloadBytes past what the player takes
    TooBigToKeep,     // payloadBytes past what the player keeps through power cuts
    NoPort,           // the port does not exist
    NotSerialPort,    // a file, a folder, a FIFO: no serial port
    PortGone,         // the port went away
    PermissionDenied, // detail: the system's words
    NoPlayer,         // nothing greets as a player that listens
    NoAnswer,         // the player greeted, then did not answer the message
    Refused,          // the player refused it; detail: enum live_error as a number
    Failed,           // detail: the system's words
};

struct LiveResult
{
    LiveFailure failure = LiveFailure::None;
    QString detail;
    QString port;
    qsizetype payloadBytes = 0;
    bool kept = false; // a show the sign was asked to keep through power cuts

    // Whether the line is lost with it: a show too big or refused leaves it
    // as good as it was, for the next one.
    bool endsLine() const
    {
        return failure != LiveFailure::None && failure != LiveFailure::TooBig &&
               failure != LiveFailure::TooBigToKeep && failure != LiveFailure::Refused;
    }
};

// The line to a running sign's player, held open between messages: after
// the first open (which resets a Mega whose DTR the system raises), each
// message is on the sign within a scan and its own time on the line.
class LiveLink
{
public:
    // stop, when given, cuts the waits short once it is set.
    explicit LiveLink(const std::atomic<bool> *stop = nullptr);
    ~LiveLink();
    LiveLink(const LiveLink &) = delete;
    LiveLink &operator=(const LiveLink &) = delete;

    // Opens port, waits for the player's greeting (a few seconds at most)
    // and sets the sign's clock to the PC's.
    LiveResult open(const QString &port);
    // Sends a message and waits for its answer; a show past what the player
    // takes is refused before anything is sent.
    LiveResult send(live_type type, const QByteArray &payload = {});
    // The sign's clock as it greets with it now; nothing when it did not.
    std::optional<quint32> signClock();

private:
    class Line;
    std::unique_ptr<Line> m_line;
};

// Opens port, sends one message, and closes it again.
LiveResult sendLive(const QString &port, live_type type, const QByteArray &payload = {});
