// Burns to the tests' virtual Mega 2560, held to real time (its bootloader's
// clock paced to the wall clock, 9 ms for each page it erases and writes), from
// the press of 燒錄 until the board has scanned its first frame. Each burn is
// set beside its floor: the pages written, each sent and read back at 115200
// baud and written in 9 ms. Targets: the default text on an erased board within
// 1.2 times the floor; a 7,000-character show within 1.05 times, and within
// twice that when one byte to the board is lost at its last page; the same show
// after one character of its title changed within 2 s; the show's image within
// 100 ms.
#include "board/BoardJob.h"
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

// Burns image to port; the pages written, or -1 when the burn failed.
int burn(const QByteArray &image, const QString &port)
{
    BoardJob job;
    QEventLoop loop;
    int pages = -1;
    QObject::connect(&job, &BoardJob::finished, [&](const BoardResult &result) {
        if (result.failure == BoardFailure::None)
            pages = result.pagesWritten;
        loop.quit();
    });
    job.start(image, port);
    if (job.isRunning())
        loop.exec();
    return pages;
}

// A board, holding what held holds, that stops after its first frame; drop:
// the probe's --drop; its port, or empty.
QString startBoard(QProcess &board, const QTemporaryDir &dir, const QByteArray &held,
                   const QStringList &drop)
{
    QStringList arguments{QStringLiteral("--board"), dir.filePath(QStringLiteral("flash.bin")),
                          QStringLiteral("1")};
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

// Times make() and the burn of what it makes, until the board's first frame.
template <typename Make>
void timeBurn(benchmark::State &state, Make make, const QByteArray &held = {},
              const QStringList &drop = {})
{
    QTemporaryDir dir;
    int pages = 0;
    double seconds = 0;
    for (auto _ : state) {
        QProcess board;
        const QString port = startBoard(board, dir, held, drop);
        const auto start = Clock::now();
        pages = burn(make(), port);
        if (pages < 0 || !board.waitForFinished(60000) || board.exitCode() != 0) {
            state.SkipWithError("the burn failed");
            return;
        }
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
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

void burnDefault(benchmark::State &state)
{
    GlyphCanvas canvas;
    timeBurn(state, [&] {
        SketchData data;
        codeBoxRun(kDefaultTitle, kDefaultText, canvas, &data);
        return showImage(signClassic(data));
    });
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
