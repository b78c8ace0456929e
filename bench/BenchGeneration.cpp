// Generation runs on the default texts and on the longest text a one-line box
// takes. Targets: a default run under 2 ms, the long run under 300 ms; a show
// of 7,000 characters, sampled and written out, well under 1 s.
// "warm" runs reuse a canvas that has drawn the text before, as the window's
// does on every press after the first; "cold" runs start from a new canvas, as
// the command-line tool does, and pay for allocating the wide surface.
// "cli/vsMinimal" holds the command-line tool's run to the least code that does
// its job with the same Qt; target: ratio at most 1.25 at both lengths.
#include "canvas/GlyphCanvas.h"
#include "generator/DefaultTexts.h"
#include "generator/GenerationRun.h"
#include "generator/ShowSketch.h"
#include "generator/SignProgram.h"
#include "output/AnsiSink.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>

namespace {

QString textOfLength(int units)
{
    return kDefaultText.repeated(units / int(kDefaultText.size()) + 1).left(units);
}

QByteArray fileBytes(const QString &text, GlyphCanvas &canvas)
{
    AnsiSink sink;
    fileRun(kDefaultTitle, text, canvas, sink);
    return sink.bytes();
}

void codeBoxWarm(benchmark::State &state, const QString &text)
{
    GlyphCanvas canvas;
    codeBoxRun(kDefaultTitle, text, canvas);
    for (auto _ : state)
        benchmark::DoNotOptimize(codeBoxRun(kDefaultTitle, text, canvas));
}

void fileWarm(benchmark::State &state, const QString &text)
{
    GlyphCanvas canvas;
    fileBytes(text, canvas);
    for (auto _ : state)
        benchmark::DoNotOptimize(fileBytes(text, canvas));
}

// What an open preview does on every change of the inputs.
void previewWarm(benchmark::State &state, const QString &text)
{
    GlyphCanvas canvas;
    sampleTexts(kDefaultTitle, text, canvas, kCodeBoxMargin);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SignProgram(signClassic(sampleTexts(kDefaultTitle, text, canvas, kCodeBoxMargin))));
}

void codeBoxCold(benchmark::State &state, const QString &text)
{
    for (auto _ : state) {
        GlyphCanvas canvas;
        benchmark::DoNotOptimize(codeBoxRun(kDefaultTitle, text, canvas));
    }
}

void fileCold(benchmark::State &state, const QString &text)
{
    for (auto _ : state) {
        GlyphCanvas canvas;
        benchmark::DoNotOptimize(fileBytes(text, canvas));
    }
}

// Columns of line drawn as GlyphCanvas draws it (RGB32 at 96 dpi, black on a
// light ground), each packed from the 16 top scan lines.
std::vector<quint16> minimalColumns(const QFont &font, const QString &line)
{
    constexpr int kDotsPerMeter = 3780;
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    const QFontMetrics metrics(font, &image);
    const int width =
        std::max(SketchData::kTitleColumns, metrics.horizontalAdvance(line) + metrics.height());
    image = QImage(width, kSignRows, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(0, metrics.ascent(), line);
    painter.end();
    std::vector<quint16> words(std::size_t(width), 0);
    for (int y = 0; y < kSignRows; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            words[std::size_t(x)] |= quint16(unsigned((row[x] & 0xFFFFFF) == 0) << y);
    }
    return words;
}

struct MinimalRun
{
    std::vector<quint16> title;
    std::vector<quint16> text;
    QByteArray digits;
};

// The floor the tool is held to: draw both lines, sample, write the words as
// decimal text.
MinimalRun minimalRun(const QFont &font, const QString &title, const QString &text)
{
    MinimalRun run{minimalColumns(font, title), minimalColumns(font, text), {}};
    run.digits.resize(qsizetype(run.title.size() + run.text.size()) * 6);
    char *end = run.digits.data();
    for (const auto *words : {&run.title, &run.text}) {
        for (const quint16 word : *words) {
            end = std::to_chars(end, end + 5, word).ptr;
            *end++ = ',';
        }
    }
    run.digits.truncate(end - run.digits.data());
    return run;
}

// What --text … -o x.ino runs between reading its options and writing the file.
QByteArray cliRun(const QString &text, SketchData *sampled = nullptr)
{
    GlyphCanvas canvas;
    return codeBoxRun(kDefaultTitle, text, canvas, sampled).toUtf8();
}

std::vector<quint16> withoutTrailingZeros(std::vector<quint16> words)
{
    while (!words.empty() && words.back() == 0)
        words.pop_back();
    return words;
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Both runs in each iteration, in turns, so that the other developers' load on
// the machine falls on both alike; the reported time is the tool's.
void versusMinimal(benchmark::State &state, const QString &text)
{
    const QFont font = GlyphCanvas::qtFont(CanvasFont{});
    SketchData sampled;
    cliRun(text, &sampled);
    const MinimalRun floor = minimalRun(font, kDefaultTitle, text);
    if (!std::equal(sampled.title.begin(), sampled.title.end(), floor.title.begin()) ||
        withoutTrailingZeros(sampled.scroll) != withoutTrailingZeros(floor.text)) {
        state.SkipWithError("the minimal renderer samples other columns");
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> tool;
    std::vector<double> minimal;
    for (auto _ : state) {
        const bool toolFirst = tool.size() % 2 == 0;
        for (const bool isTool : {toolFirst, !toolFirst}) {
            const auto start = Clock::now();
            if (isTool)
                benchmark::DoNotOptimize(cliRun(text));
            else
                benchmark::DoNotOptimize(minimalRun(font, kDefaultTitle, text));
            const std::chrono::duration<double> took = Clock::now() - start;
            (isTool ? tool : minimal).push_back(took.count());
        }
        state.SetIterationTime(tool.back());
    }
    state.counters["minimal_ms"] = median(minimal) * 1e3;
    state.counters["tool_ms"] = median(tool) * 1e3;
    state.counters["ratio"] = median(tool) / median(minimal);
}

// The show sketch's text of a 7,000-character scene, as --show -o makes it.
void showSketch(benchmark::State &state)
{
    Show show;
    show.scenes = {{textOfLength(7000), Effect::Pages, 154, 51, 1}};
    for (auto _ : state)
        benchmark::DoNotOptimize(showSketchLines(show, sampleShow(show)));
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString longText = textOfLength(32767);
    const std::pair<const char *, void (*)(benchmark::State &, const QString &)> runs[] = {
        {"codeBox/warm", codeBoxWarm}, {"file/warm", fileWarm}, {"preview/warm", previewWarm},
        {"codeBox/cold", codeBoxCold}, {"file/cold", fileCold},
    };
    for (const auto &[name, run] : runs) {
        for (const auto &[length, text] : {std::pair{"default", kDefaultText}, {"32767", longText}})
            benchmark::RegisterBenchmark((std::string(name) + '/' + length).c_str(), run, text)
                ->Unit(benchmark::kMillisecond);
    }
    for (const auto &[length, text] : {std::pair{"62", kDefaultText}, {"32767", longText}})
        benchmark::RegisterBenchmark((std::string("cli/vsMinimal/") + length).c_str(),
                                     versusMinimal, text)
            ->UseManualTime()
            ->MinTime(2)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("show/7000", showSketch)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
