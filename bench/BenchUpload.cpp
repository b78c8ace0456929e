// Burns to the tests' virtual Mega 2560, held to real time (its bootloader's
// clock paced to the wall clock, 9 ms for each page it erases and writes), from
// the press of 燒錄 until the sign plays the show with its clock set. Each burn is
// set beside its floor: the pages written, each sent and read back at 115200
// baud and written in 9 ms. Targets: the default text on an erased board within
// 1.2 times the floor; a 7,000-character show within 1.05 times, and within
// twice that when one byte to the board is lost at its last page; the same show
// after one character of its title changed within 2 s; the show's image within
// 100 ms. Live shows to a board that plays a burnt show: the line opened
// while the board is in its bootloader (as an open resets it) until the
// player greets, within 0.5 s; on an open line, a line of 20 characters until
// the player has taken it, within 150 ms, and the longest classic show that
// fits its memory within 1.3 times its floor (its frame at 115200 baud) and
// 20 ms.
#include "board/BoardJob.h"
#include "board/LiveShow.h"
#include "board/PagePlan.h"
#include "board/ShowImage.h"
#include "canvas/GlyphCanvas.h"
#include "generator/DefaultTexts.h"
#include "generator/GenerationRun.h"
#include "generator/SignShow.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Burns image to port; the pages written, or -1 when the burn failed or
// left the sign's clock unset.
int burn(const QByteArray &image, const QString &port)
{
    BoardJob job;
    QEventLoop loop;
    int pages = -1;
    QObject::connect(&job, &BoardJob::finished, [&](const BoardResult &result) {
        if (result.failure == BoardFailure::None && result.clockSet)
            pages = result.pagesWritten;
        loop.quit();
    });
    job.start(image, port);
    if (job.isRunning())
        loop.exec();
    return pages;
}

// A board, holding what held holds, that stops after scans (its first
// frame, unless told); drop: the probe's --drop; its port, or empty.
QString startBoard(QProcess &board, const QTemporaryDir &dir, const QByteArray &held,
                   const QStringList &drop, long scans = 1)
{
    QStringList arguments{QStringLiteral("--board"), dir.filePath(QStringLiteral("flash.bin")),
                          QString::number(scans)};
    if (!drop.isEmpty())
        arguments << QStringLiteral("--drop") << drop;
    if (!held.isEmpty()) {
        QFile file(dir.filePath(QStringLiteral("held.bin")));
        if (!file.open(QIODevice::WriteOnly) || file.write(held) != held.size())
            return {};
        arguments << QStringLiteral("--flash-in") << file.fileName();
    }
    board.start(QStringLiteral(PROBE_PATH), arguments);
    board.waitForReadyRead(30000);
    return QString::fromLatin1(board.readLine()).trimmed().mid(4);
}

double floorSeconds(int pages)
{
    return pages * (2.0 * 256 * 10 / 115200 + 0.009);
}

// Times make() and the burn of what it makes, until the sign plays it with
// its clock set.
template <typename Make>
void timeBurn(benchmark::State &state, Make make, const QByteArray &held = {},
              const QStringList &drop = {})
{
    QTemporaryDir dir;
    int pages = 0;
    double seconds = 0;
    for (auto _ : state) {
        QProcess board;
        const QString port = startBoard(board, dir, held, drop, 5000);
        const auto start = Clock::now();
        pages = burn(make(), port);
        if (pages < 0) {
            state.SkipWithError("the burn failed");
            return;
        }
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        board.kill();
        board.waitForFinished();
    }
    state.counters["pages"] = pages;
    state.counters["floor_s"] = floorSeconds(pages);
    state.counters["times_floor"] = pages > 0 ? seconds / floorSeconds(pages) : 0;
}

Show longShow(const QString &title)
{
    Show show;
    show.scenes = {{title, Effect::Blink, defaultScans(Effect::Blink), kBlinkOff,
                    defaultRepeat(Effect::Blink)},
                   {kDefaultText.repeated(7000 / int(kDefaultText.size()) + 1).left(7000),
                    Effect::RunLeft, defaultScans(Effect::RunLeft), kBlinkOff, 1}};
    return show;
}

QByteArray longShowImage(const QString &title)
{
    const Show show = longShow(title);
    return showImage(signShow(show, sampleShow(show)));
}

QByteArray defaultImage()
{
    GlyphCanvas canvas;
    SketchData data;
    codeBoxRun(kDefaultTitle, kDefaultText, canvas, &data);
    return showImage(signClassic(data));
}

void burnDefault(benchmark::State &state)
{
    timeBurn(state, defaultImage);
}

void burnShow(benchmark::State &state)
{
    timeBurn(state, [] { return longShowImage(kDefaultTitle); });
}

// The byte lost is the last page's check byte: the whole write goes again.
void burnShowLostByte(benchmark::State &state)
{
    const QByteArray image = longShowImage(kDefaultTitle);
    const QString lastPage = QString::number(image.size() / kImagePageBytes);
    timeBurn(state, [&] { return image; }, {},
             {QStringLiteral("to"), QStringLiteral("13"), lastPage});
}

void burnShowTitleEdited(benchmark::State &state)
{
    // What a finished burn of ours left: only then is the board's table trusted.
    const QByteArray held = burntImage(longShowImage(kDefaultTitle));
    timeBurn(
        state, [] { return longShowImage(QStringLiteral("歡迎光顧")); }, held);
}

void liveOpen(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray held = burntImage(defaultImage());
    for (auto _ : state) {
        QProcess board;
        const QString port = startBoard(board, dir, held, {}, 300);
        const auto start = Clock::now();
        LiveLink link;
        if (link.open(port).failure != LiveFailure::None) {
            state.SkipWithError("no greeting");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        board.kill();
        board.waitForFinished();
    }
}

// Times the sending of payload on a line already open to a playing board.
void timeLive(benchmark::State &state, const QByteArray &payload)
{
    QTemporaryDir dir;
    QProcess board;
    const QString port = startBoard(board, dir, burntImage(defaultImage()), {}, 5000);
    LiveLink link;
    if (link.open(port).failure != LiveFailure::None)
        return state.SkipWithError("no greeting");
    for (auto _ : state) {
        const auto start = Clock::now();
        if (link.send(LIVE_SHOW, payload).failure != LiveFailure::None)
            return state.SkipWithError("the sign did not take it");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    const double floor = (payload.size() + 9) * 10.0 / 115200;
    state.counters["bytes"] = double(payload.size());
    state.counters["floor_ms"] = floor * 1000;
    board.kill();
    board.waitForFinished();
}

void liveLine(benchmark::State &state)
{
    Show show;
    show.scenes = {{QStringLiteral("一號請到三號櫃台辦理。二號請到五號櫃台"), Effect::RunLeft}};
    timeLive(state, liveShowPayload(signShow(show, sampleShow(show))));
}

// The classic show with the longest text the player's memory takes.
void liveFull(benchmark::State &state)
{
    GlyphCanvas canvas;
    QByteArray payload;
    for (int length = 1;; ++length) {
        const QByteArray longer = liveShowPayload(signClassic(
            sampleTexts(kDefaultTitle, kDefaultText.repeated(4).left(length), canvas, 0)));
        if (longer.size() > kLiveShowBytes)
            break;
        payload = longer;
        state.counters["characters"] = length;
    }
    timeLive(state, payload);
}

void showImage7000(benchmark::State &state)
{
    const Show show = longShow(kDefaultTitle);
    const SignShow sign = signShow(show, sampleShow(show));
    for (auto _ : state)
        benchmark::DoNotOptimize(showImage(sign));
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("burn/default/erased", burnDefault)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("burn/show7000/erased", burnShow)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("burn/show7000/erased/a-byte-lost", burnShowLostByte)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("burn/show7000/title-edited", burnShowTitleEdited)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("image/show7000", showImage7000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("live/open/after-reset", liveOpen)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("live/line", liveLine)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("live/full", liveFull)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
