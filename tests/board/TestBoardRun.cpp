// Generated sketches, compiled for the ATmega2560 and run on a simulated board,
// must scan out exactly the frames the display-program model says, and need
// exactly the SRAM the memory check counts; the player, burnt with the image
// of the same show, must scan out the same frames at the same pace.

#include "HexImage.h"
#include "ProbedRuns.h"
#include "SketchCompiler.h"
#include "board/ShowImage.h"
#include "canvas/GlyphCanvas.h"
#include "cli/CommandLine.h"
#include "generator/BoardMemory.h"
#include "generator/DefaultTexts.h"
#include "generator/GenerationRun.h"
#include "generator/ShowSketch.h"
#include "generator/SignProgram.h"
#include "generator/SignShow.h"
#include "output/AnsiSink.h"

#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QTest>
#include <cstring>

namespace {

// Runs program and returns its standard output; fails the test on error.
QByteArray output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(' ')
                             << "failed:" << process.readAllStandardError();
        return {};
    }
    return process.readAllStandardOutput();
}

// The SRAM an ELF's variables take, from avr-size's section table: the data
// copied in at start-up and the zeroed and uninitialised areas.
int staticSram(const QString &elf)
{
    static const QRegularExpression row(QStringLiteral("^\\.(data|bss|noinit)\\s+(\\d+)"),
                                        QRegularExpression::MultilineOption);
    int bytes = 0;
    const QString table = QString::fromLatin1(output(QStringLiteral("avr-size"), {"-A", elf}));
    for (auto match = row.globalMatch(table); match.hasNext();)
        bytes += match.next().captured(2).toInt();
    return bytes;
}

// What a run printed but the lit times, which these tests measure as a mean.
QStringList withoutLights(QStringList lines)
{
    lines.removeIf([](const QString &line) { return line.startsWith(u"light "); });
    return lines;
}

// What the simulated board printed of the program in elf over scans scans.
QStringList probe(const QString &elf, long scans)
{
    return withoutLights(
        QString::fromLatin1(output(QStringLiteral(PROBE_PATH), {elf, QString::number(scans)}))
            .split(u'\n', Qt::SkipEmptyParts));
}

// The same for a flash image, the player and its show.
QStringList probeImage(const QByteArray &image, long scans)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("flash.bin")));
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
        return {};
    file.close();
    return withoutLights(QString::fromLatin1(output(QStringLiteral(PROBE_PATH),
                                                    {QStringLiteral("--image"), file.fileName(),
                                                     QString::number(scans)}))
                             .split(u'\n', Qt::SkipEmptyParts));
}

double period(const QStringList &lines)
{
    return lines.value(0).section(u' ', 1, 1).toDouble();
}

double lit(const QStringList &lines)
{
    return lines.value(0).section(u' ', 3, 3).toDouble();
}

} // namespace

class TestBoardRun : public QObject
{
    Q_OBJECT

private slots:
    void sketchRunsAsModelled_data();
    void sketchRunsAsModelled();
    void testPatternRunsAsModelled();
    void showRunsAsModelled_data();
    void showRunsAsModelled();
    void brokenImageShowsNoShow_data();
    void brokenImageShowsNoShow();

private:
    SketchCompiler m_compiler;
};

void TestBoardRun::sketchRunsAsModelled_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("fileLayout");
    QTest::addColumn<long>("scanLimit"); // 0: the whole pass

    QTest::newRow("default, code box")
        << kDefaultTitle << kDefaultText << kFaceMing << false << false << false << 0L;
    QTest::newRow("default, file")
        << kDefaultTitle << kDefaultText << kFaceMing << false << false << true << 0L;
    QTest::newRow("empty text") << kDefaultTitle << QString() << kFaceMing << false << false
                                << false << 0L;
    QTest::newRow("標楷體 bold italic") << QStringLiteral("特價") << QStringLiteral("粗斜體標楷")
                                        << kFaceKai << true << true << false << 0L;
    // Full-width characters overrun the width estimate, so c is as long as the ink.
    QTest::newRow("long text, file") << kDefaultTitle << QStringLiteral("跑馬燈").repeated(10)
                                     << kFaceMing << false << false << true << 0L;
    // The longest text whose sketch fits the board's SRAM, as the memory check
    // counts it; its first steps are enough to show it runs.
    QTest::newRow("longest that fits")
        << kDefaultTitle << QString(269, u'a') << kFaceMing << false << false << false << 3000L;
}

void TestBoardRun::sketchRunsAsModelled()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, face);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, fileLayout);
    QFETCH(long, scanLimit);

    GlyphCanvas canvas;
    canvas.setFontName(face);
    canvas.setFontBold(bold);
    canvas.setFontItalic(italic);
    SketchData data;
    QByteArray sketch;
    if (fileLayout) {
        AnsiSink sink;
        QVERIFY(fileRun(title, text, canvas, sink, &data));
        sketch = sink.bytes();
    } else {
        sketch = codeBoxRun(title, text, canvas, &data).toUtf8();
    }

    const QString elf = m_compiler.compile(sketch);
    QVERIFY(!elf.isEmpty());
    const ProbedRuns expected = probedRuns(SignProgram(signClassic(data)), scanLimit);
    const QStringList lines = probe(elf, expected.scans);
    QVERIFY(lines.size() > 2);
    QCOMPARE(lines.mid(2), expected.lines);

    // Lit, dark and shifted scans and the copies between steps differ by a few
    // cycles, so the mean scan of a pass moves a little with the text.
    QVERIFY2(qAbs(period(lines) - kScanMicroseconds) < kScanMicroseconds / 200,
             qPrintable(lines[0]));

    const int stack = lines[1].section(u' ', 1).toInt();
    QVERIFY(stack > 0);
    // The count made before compiling leaves the stack at least the room the
    // run took, whatever this compiler made of it.
    QVERIFY2(staticSram(elf) + stack <= sketchSramBytes(data),
             qPrintable(QStringLiteral("variables %1, stack %2").arg(staticSram(elf)).arg(stack)));

    // The player burnt with the same show scans out the same, at the sketch's pace.
    const QStringList played = probeImage(showImage(signClassic(data)), expected.scans);
    QVERIFY(played.size() > 1);
    QCOMPARE(played.mid(1), expected.lines);
    QVERIFY2(qAbs(period(played) - period(lines)) < period(lines) / 50,
             qPrintable(played[0] + QStringLiteral(" / ") + lines[0]));
}

// The wiring test, as the command line writes it and as the player plays it,
// scans out its modelled frames.
void TestBoardRun::testPatternRunsAsModelled()
{
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    QCOMPARE(runCommandLine({"marquee-sketch-cli", "--test-pattern"}, out, err), 0);

    const QString elf = m_compiler.compile(out.data());
    QVERIFY(!elf.isEmpty());
    const ProbedRuns expected = probedRuns(SignProgram(signTestPattern()));
    const QStringList lines = probe(elf, expected.scans);
    QVERIFY(lines.size() > 2);
    QCOMPARE(lines.mid(2), expected.lines);

    const QStringList played = probeImage(showImage(signTestPattern()), expected.scans);
    QVERIFY(played.size() > 1);
    QCOMPARE(played.mid(1), expected.lines);
}

// A show plays on the board exactly as its model says, each frame for its
// scans, whatever the effect, the face, the brightness and the number of
// scenes, and with its columns far past the first 64 KB and 128 KB of flash.
void TestBoardRun::showRunsAsModelled_data()
{
    QTest::addColumn<Show>("show");
    QTest::addColumn<bool>("compileSketch"); // the show's sketch text too
    Show every;
    for (const Effect effect : {Effect::Blink, Effect::ScrollUp, Effect::ScrollDown,
                                Effect::RunLeft, Effect::RunRight, Effect::Pages})
        every.scenes.push_back(
            {QStringLiteral("跑馬燈節目秀"), effect, 2, 3, effect == Effect::Blink ? 2 : 1});
    QTest::newRow("every effect") << every << true;

    Show kai;
    kai.font = {kFaceKai, 12, true, true};
    kai.brightness = 3;
    kai.scenes = {{QStringLiteral("粗斜體標楷"), Effect::RunLeft, 1, 0, 1},
                  {QStringLiteral("亮度三"), Effect::Blink, 3, 2, 2}};
    QTest::newRow("標楷體 bold italic, brightness 3") << kai << true;

    Show dim;
    dim.brightness = 1;
    dim.scenes = {{QStringLiteral("暗"), Effect::Pages, 5, 0, 1}};
    QTest::newRow("brightness 1") << dim << false;

    // More scenes than 8 bits count, each a scan.
    Show many;
    for (int n = 0; n < 300; ++n)
        many.scenes.push_back({QString::number(n), Effect::Pages, 1, 0, 1});
    QTest::newRow("300 scenes") << many << true;

    // About 150 KB of columns: its pages reach past 128 KB.
    Show far;
    far.scenes = {
        {QStringLiteral("遠").repeated(5000) + QStringLiteral("終"), Effect::Pages, 1, 0, 1},
        {QStringLiteral("始"), Effect::Pages, 2, 0, 1}};
    QTest::newRow("past 128 KB") << far << false;
}

void TestBoardRun::showRunsAsModelled()
{
    QFETCH(Show, show);
    QFETCH(bool, compileSketch);
    const std::vector<SceneColumns> columns = sampleShow(show);
    const ProbedRuns expected = probedRuns(SignProgram(signShow(show, columns)));

    if (compileSketch) {
        const QString elf = m_compiler.compile(showSketchCode(show, columns));
        QVERIFY(!elf.isEmpty());
        const QStringList lines = probe(elf, expected.scans);
        QVERIFY(lines.size() > 2);
        QCOMPARE(lines.mid(2), expected.lines);
    }

    const QByteArray image = showImage(signShow(show, columns));
    QVERIFY(!image.isEmpty());
    const QStringList lines = probeImage(image, expected.scans);
    QVERIFY(lines.size() > 1);
    QCOMPARE(lines.mid(1), expected.lines);
    // Dimmer or brighter, a scan takes as long as the classic sketch's; the
    // reads between steps add a little when a step is a single scan.
    QVERIFY2(qAbs(period(lines) - kScanMicroseconds) < kScanMicroseconds / 50,
             qPrintable(lines[0]));
    // Each column is lit for brightness eighths of the classic 100 µs.
    QVERIFY2(qAbs(lit(lines) - 100.0 * show.brightness / Show::kMaxBrightness) < 2,
             qPrintable(lines[0]));
}

// An image that fails its check anywhere (root, scene table, player, columns)
// shows a single dim dot walking along the bottom row.
void TestBoardRun::brokenImageShowsNoShow_data()
{
    QTest::addColumn<QByteArray>("flash");
    const auto classic = [](const QString &text) {
        GlyphCanvas canvas;
        SketchData data;
        codeBoxRun(kDefaultTitle, text, canvas, &data);
        return showImage(signClassic(data));
    };
    const QByteArray image = classic(kDefaultText);
    // The scene table follows the player, at the root's header address.
    const qsizetype header = quint8(image.at(20)) | quint8(image.at(21)) << 8;
    const auto spoilt = [&image](qsizetype at, char value) {
        QByteArray bytes = image;
        bytes[at] = value;
        return bytes;
    };
    QTest::newRow("root's magic zeroed, as mid-burn") << spoilt(4, '\0');
    QTest::newRow("scene table changed") << spoilt(header + 1, '\x55');
    QTest::newRow("a player byte flipped") << spoilt(header - 1, char(image[header - 1] ^ 1));
    QTest::newRow("a column byte flipped")
        << spoilt(image.size() - 300, char(image[image.size() - 300] ^ 0x10));

    // Another tool writing the new image in order, stopped at a third: page 0
    // and the scene table new, the columns old.
    const QByteArray held = classic(QStringLiteral("跑馬燈節目秀").repeated(40));
    const QByteArray next = classic(QStringLiteral("節目秀跑馬燈").repeated(40));
    const qsizetype third = next.size() / 256 / 3 * 256;
    QTest::newRow("in-order write stopped at a third") << next.left(third) + held.mid(third);
}

void TestBoardRun::brokenImageShowsNoShow()
{
    QFETCH(QByteArray, flash);
    // Page x lights column x's bottom row.
    constexpr int kColumns = kSignColumns;
    SignScene dot{Effect::Pages, 15, 0, 1, kColumns, SceneColumns(kColumns * kColumns)};
    for (int x = 0; x < kColumns; ++x)
        dot.columns[std::size_t(x * kColumns + x)] = 0x8000;
    const ProbedRuns expected = probedRuns(SignProgram({Show::kMaxBrightness, {dot}}));
    const QStringList lines = probeImage(flash, expected.scans);
    QVERIFY(lines.size() > 1);
    QCOMPARE(lines.mid(1), expected.lines);
    QVERIFY2(qAbs(lit(lines) - 100.0 / Show::kMaxBrightness) < 2, qPrintable(lines[0]));
}

QTEST_MAIN(TestBoardRun)
#include "TestBoardRun.moc"
