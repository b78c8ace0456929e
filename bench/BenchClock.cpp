// The sign's clock on the tests' virtual Mega 2560. Targets: a scene with a
// running clock field scans within 2 % of the same scene plain; after a live
// connection sets it, the board's clock is within 1 s of the PC's (its second
// turns late_ms after the PC's, a greeting's round trip included); a field's
// digits change within 50 ms of the second they belong to. The drift is the
// player's counting alone, against simulated time, to about ±15 ppm over a
// minute: the crystal's own error (±50 ppm) comes on top.
#include "board/LiveShow.h"
#include "board/PagePlan.h"
#include "board/ShowImage.h"
#include "generator/GenerationRun.h"
#include "generator/SceneFields.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

SignShow signOf(const QString &text, Effect effect, int scans)
{
    Show show;
    show.font.name = kFaceMing;
    show.scenes = {{text, effect, scans}};
    return signShow(show, sampleShow(show));
}

// What the probe printed, running image for scans with a clock module set to clock.
QStringList probe(const QByteArray &image, long scans, const QString &clock)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("flash.bin")));
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
        return {};
    file.close();
    QProcess board;
    board.start(QStringLiteral(PROBE_PATH),
                {QStringLiteral("--image"), file.fileName(), QString::number(scans),
                 QStringLiteral("--clock"), clock});
    if (!board.waitForFinished(600000) || board.exitCode() != 0)
        return {};
    return QString::fromLatin1(board.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

double period(const QStringList &lines)
{
    return lines.value(0).section(u' ', 1, 1).toDouble();
}

// A run left of a clock beside text, against the same text with its digits fixed.
void scanPeriod(benchmark::State &state)
{
    const QString clock = QStringLiteral("2026-12-13 08:00:00");
    for (auto _ : state) {
        const double fields =
            period(probe(showImage(signOf(QStringLiteral("{時:分:秒} 上課中"), Effect::RunLeft, 6)),
                         1000, clock));
        const double plain = period(probe(
            showImage(signOf(QStringLiteral("08:00:00 上課中"), Effect::RunLeft, 6)), 1000, clock));
        if (fields == 0 || plain == 0)
            return state.SkipWithError("the board failed");
        state.counters["fields_us"] = fields;
        state.counters["plain_us"] = plain;
        state.counters["ratio"] = fields / plain;
    }
}

// Seconds on a page: when each new second shows, against simulated time.
void secondsShown(benchmark::State &state)
{
    constexpr int kSeconds = 60;
    for (auto _ : state) {
        const QStringList lines =
            probe(showImage(signOf(QStringLiteral("{時:分:秒}"), Effect::Pages, 154)),
                  long(kSeconds / 0.0065), QStringLiteral("2026-12-13 08:00:00"));
        const double scan = period(lines) / 1e6;
        if (scan == 0)
            return state.SkipWithError("the board failed");
        // Each change of frame, in seconds from the first frame's end.
        std::vector<double> changes;
        long scans = 0;
        for (const QString &line : lines.filter(QStringLiteral("run "))) {
            if (scans > 0)
                changes.push_back(double(scans - 1) * scan);
            scans += line.section(u' ', 1, 1).toLong();
        }
        if (changes.size() < 2)
            return state.SkipWithError("no second changed");
        // The clock starts one scan before the first frame ends; its seconds
        // are whole ones from there.
        double late = 0;
        for (std::size_t k = 0; k < changes.size(); ++k)
            late = std::max(late, changes[k] + scan - double(k + 1));
        // The seconds' length by least squares: each change is seen at the end
        // of a scan, 6.5 ms at the most after it.
        const double n = double(changes.size());
        double sumK = 0, sumT = 0, sumKK = 0, sumKT = 0;
        for (std::size_t k = 0; k < changes.size(); ++k) {
            sumK += double(k);
            sumT += changes[k];
            sumKK += double(k) * double(k);
            sumKT += double(k) * changes[k];
        }
        const double second = (n * sumKT - sumK * sumT) / (n * sumKK - sumK * sumK);
        const double drift = (second - 1) * 1e6;
        state.counters["changes"] = double(changes.size());
        state.counters["latest_ms"] = late * 1000;
        state.counters["drift_ppm"] = drift;
    }
}

// The board's clock after a live connection set it: when its second turns,
// against the PC's.
void setByLive(benchmark::State &state)
{
    QTemporaryDir dir;
    QFile held(dir.filePath(QStringLiteral("held.bin")));
    const QByteArray image =
        burntImage(showImage(signOf(QStringLiteral("{時:分}"), Effect::Pages, 154)));
    if (!held.open(QIODevice::WriteOnly) || held.write(image) != image.size())
        return state.SkipWithError("no image");
    held.close();
    for (auto _ : state) {
        QProcess board;
        board.start(QStringLiteral(PROBE_PATH),
                    {QStringLiteral("--board"), dir.filePath(QStringLiteral("flash.bin")),
                     QStringLiteral("2000"), QStringLiteral("--flash-in"), held.fileName()});
        board.waitForReadyRead(30000);
        const QString port = QString::fromLatin1(board.readLine()).trimmed().mid(4);
        LiveLink link;
        if (link.open(port).failure != LiveFailure::None)
            return state.SkipWithError("no greeting");
        // Asked every few milliseconds until its second turns.
        std::optional<quint32> first = link.signClock();
        double offset = 0;
        while (first) {
            const std::optional<quint32> now = link.signClock();
            const QDateTime pc = QDateTime::currentDateTime();
            if (!now)
                return state.SkipWithError("no greeting");
            if (*now != *first) {
                offset = double(qint64(showSeconds(pc)) - qint64(*now)) + pc.time().msec() / 1000.0;
                break;
            }
        }
        state.counters["late_ms"] = offset * 1000;
        board.kill();
        board.waitForFinished();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("clock/scan-period", scanPeriod)->Iterations(1);
    benchmark::RegisterBenchmark("clock/seconds-shown", secondsShown)->Iterations(1);
    benchmark::RegisterBenchmark("clock/set-by-live", setByLive)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
