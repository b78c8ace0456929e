// Live shows on the virtual Mega 2560 with its real bootloader: burnt, then
// sent a show that plays at once from SRAM, then cleared back to the burnt one.

#include "ProbedRuns.h"
#include "SketchCompiler.h"
#include "VirtualBoard.h"
#include "board/ImageBurn.h"
#include "board/LiveShow.h"
#include "board/PagePlan.h"
#include "board/ShowImage.h"
#include "canvas/GlyphCanvas.h"
#include "generator/DisplayStep.h"
#include "generator/GenerationRun.h"
#include "generator/TestPattern.h"
#include "platform/SerialLine.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

Q_DECLARE_METATYPE(LiveFailure)
Q_DECLARE_METATYPE(SignShow)

namespace {

// One still page of a single column word: its frame names the show.
SignShow stillShow(quint16 word)
{
    SignScene scene;
    scene.effect = Effect::Pages;
    scene.scans = 5;
    scene.steps = 1;
    scene.columns = SceneColumns(64, word);
    SignShow show;
    show.scenes = {scene};
    return show;
}

// The column word of each frame the board showed, equal frames once.
QList<quint16> framesShown(const QStringList &runs)
{
    QList<quint16> words;
    for (const QString &run : runs) {
        const quint16 word = quint16(run.split(u' ').at(2).toUInt(nullptr, 16));
        if (words.isEmpty() || words.last() != word)
            words.append(word);
    }
    return words;
}

// The words of the frame the board showed last.
QStringList lastFrame(const QStringList &runs)
{
    return runs.isEmpty() ? QStringList() : runs.last().split(u' ').mid(2);
}

} // namespace

class TestLive : public QObject
{
    Q_OBJECT

private slots:
    void showThenClear_data();
    void showThenClear();
    void playsAsBurnt_data();
    void playsAsBurnt();
    void refused_data();
    void refused();
    void linesFromStandardInput();
    void wrongMessagesChangeNothing();
    void scansOnWhileBytesArrive();
    void keptThroughPowerCut_data();
    void keptThroughPowerCut();
};

void TestLive::showThenClear_data()
{
    QTest::addColumn<QList<live_type>>("messages");
    QTest::addColumn<QList<quint16>>("shown");
    QTest::newRow("a live show") << QList<live_type>{LIVE_SHOW} << QList<quint16>{0x00ff, 0x0f0f};
    QTest::newRow("a live show, cleared")
        << QList<live_type>{LIVE_SHOW, LIVE_CLEAR} << QList<quint16>{0x00ff, 0x0f0f, 0x00ff};
    QTest::newRow("two live shows")
        << QList<live_type>{LIVE_SHOW, LIVE_SHOW} << QList<quint16>{0x00ff, 0x0f0f, 0x0f10};
}

void TestLive::showThenClear()
{
    QFETCH(QList<live_type>, messages);
    QFETCH(QList<quint16>, shown);
    VirtualBoard board;
    // About 10 s: the burn, then each message with the greeting it waits for.
    const QString port = board.start(1500);
    QVERIFY(!port.isEmpty());
    const std::atomic<bool> cancel = false;
    QCOMPARE(burnImage(port, showImage(stillShow(0x00ff)), cancel).failure, BoardFailure::None);
    quint16 word = 0x0f0f;
    for (const live_type type : messages) {
        const LiveResult result =
            sendLive(port, type, type == LIVE_SHOW ? liveShowPayload(stillShow(word++)) : "");
        QCOMPARE(result.failure, LiveFailure::None);
    }
    QCOMPARE(framesShown(board.runs()), shown);
}

void TestLive::playsAsBurnt_data()
{
    QTest::addColumn<SignShow>("sign");
    GlyphCanvas canvas;
    QTest::newRow("the classic show") << signClassic(sampleTexts(
        QStringLiteral("新年快樂"), QStringLiteral("恭喜發財"), canvas, kCodeBoxMargin));
    Show show;
    show.brightness = 3;
    show.scenes = {{QStringLiteral("跑馬燈"), Effect::ScrollDown, 2},
                   {QStringLiteral("節目秀"), Effect::Blink, 20, 10, 2},
                   {QStringLiteral("一二三四五六"), Effect::Pages, 30}};
    QTest::newRow("a show file's") << signShow(show, sampleShow(show));
}

// A live show plays frame for frame, scan for scan, as the same show burnt,
// from the scan after the one it arrived in.
void TestLive::playsAsBurnt()
{
    QFETCH(SignShow, sign);
    const ProbedRuns expected = probedRuns(SignProgram(sign));
    VirtualBoard board;
    // The greeting and the show take a few dozen scans; then one whole pass.
    const QString port =
        board.start(expected.scans + 200, burntImage(showImage(stillShow(0x00ff))));
    QVERIFY(!port.isEmpty());
    QCOMPARE(sendLive(port, LIVE_SHOW, liveShowPayload(sign)).failure, LiveFailure::None);
    const QStringList runs = board.runs();
    const qsizetype first = runs.indexOf(expected.lines.first());
    QVERIFY2(first > 0, qPrintable(runs.mid(0, 3).join(u'\n')));
    // The last run of a pass is cut off where the board stopped.
    QCOMPARE(runs.mid(first, expected.lines.size() - 1),
             expected.lines.mid(0, expected.lines.size() - 1));
}

void TestLive::refused_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("board");  // a device on the port that never answers
    QTest::addColumn<bool>("sketch"); // a virtual Mega that runs the wiring test's sketch
    QTest::addColumn<LiveFailure>("failure");
    SignShow tooBig = stillShow(1);
    tooBig.scenes[0].columns.resize(kLiveShowBytes / 2);
    QTest::newRow("too big: refused before the port is opened")
        << liveShowPayload(tooBig) << false << false << LiveFailure::TooBig;
    QTest::newRow("no port") << liveShowPayload(stillShow(1)) << false << false
                             << LiveFailure::NoPort;
    QTest::newRow("a device that does not greet")
        << liveShowPayload(stillShow(1)) << true << false << LiveFailure::NoPlayer;
    QTest::newRow("a Mega holding an Arduino sketch")
        << liveShowPayload(stillShow(1)) << false << true << LiveFailure::NoPlayer;
}

void TestLive::refused()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, board);
    QFETCH(bool, sketch);
    QFETCH(LiveFailure, failure);
    int master = -1;
    QString port = QStringLiteral("/nonexistent/ttyACM0");
    VirtualBoard mega;
    if (sketch) {
        SketchCompiler compiler;
        const QString elf = compiler.compile(testPatternCode().toUtf8());
        QVERIFY(!elf.isEmpty());
        QProcess objcopy;
        objcopy.start(QStringLiteral("avr-objcopy"), {"-O", "binary", elf, elf + ".bin"});
        QVERIFY(objcopy.waitForFinished() && objcopy.exitCode() == 0);
        QFile flash(elf + ".bin");
        QVERIFY(flash.open(QIODevice::ReadOnly));
        port = mega.start(1000, flash.readAll());
    }
    if (board) {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
        port = QString::fromLocal8Bit(ptsname(master));
    }
    const LiveResult result = sendLive(port, LIVE_SHOW, payload);
    if (master >= 0)
        close(master);
    QCOMPARE(result.failure, failure);
}

// `tail -f queue.txt | marquee-sketch-cli --text-file - --live PORT`: each
// line replaces the last on the sign, the port held open in between.
void TestLive::linesFromStandardInput()
{
    VirtualBoard board;
    const QString port = board.start(800);
    QVERIFY(!port.isEmpty());
    const std::atomic<bool> cancel = false;
    QCOMPARE(burnImage(port, showImage(stillShow(0x00ff)), cancel).failure, BoardFailure::None);
    QProcess cli;
    cli.start(QStringLiteral(CLI_PATH), {"--text-file", "-", "--live", port});
    QVERIFY(cli.waitForStarted());
    for (const char *line : {"一號請到櫃台\n", "2\n"}) {
        cli.write(line);
        QTest::qWait(300);
    }
    cli.closeWriteChannel();
    QVERIFY(cli.waitForFinished(10000));
    QCOMPARE(cli.exitCode(), 0);

    Show two;
    two.scenes = {{QStringLiteral("2"), Effect::Pages}};
    SceneColumns columns = sampleShow(two).front();
    columns.resize(64);
    QStringList expected;
    for (const quint16 word : columns)
        expected.append(QString::number(word, 16));
    QCOMPARE(lastFrame(board.runs()), expected);
}

// Noise, a damaged frame and frames the player cannot take: each refused
// with its reason, and the sign goes on with its burnt show; then half a
// frame and random ones, which change nothing either.
void TestLive::wrongMessagesChangeNothing()
{
    VirtualBoard board;
    const QString port = board.start(1200, burntImage(showImage(stillShow(0x00ff))));
    QVERIFY(!port.isEmpty());
    // Out of its bootloader, into the player.
    QCOMPARE(LiveLink().open(port).failure, LiveFailure::None);

    const QByteArray show = liveShowPayload(stillShow(0x0f0f));
    QByteArray damaged = liveFrame({1, LIVE_SHOW, show});
    damaged[40] = char(damaged[40] ^ 0x10);
    QByteArray reaching = show;
    reaching[sizeof(live_show_head) + offsetof(show_scene, width)] = char(0x7f);
    const QByteArray tooLong = liveFrame({4, LIVE_SHOW, QByteArray(kLiveShowBytes + 1, 0)});
    const struct
    {
        QByteArray bytes;
        quint8 sequence;
        live_error error;
    } cases[] = {
        {"AT+GMR\r\n" + damaged, 1, LIVE_BAD_CHECK},
        {liveFrame({2, 0x42, {}}), 2, LIVE_UNKNOWN_TYPE},
        {liveFrame({3, LIVE_SHOW, reaching}), 3, LIVE_BAD_SHOW},
        {tooLong.left(5), 4, LIVE_TOO_BIG},
    };
    SerialLine line;
    QVERIFY(line.open(port));
    for (const auto &wrong : cases) {
        const auto deadline = SerialLine::Clock::now() + std::chrono::seconds(2);
        QVERIFY(line.write(wrong.bytes, deadline));
        LiveFrames frames;
        std::optional<LiveFrame> answer;
        while (!answer && SerialLine::Clock::now() < deadline) {
            frames.add(line.read(1, deadline));
            answer = frames.next();
            if (answer && answer->type == LIVE_GREETING)
                answer.reset();
        }
        QVERIFY(answer);
        QCOMPARE(answer->sequence, wrong.sequence);
        QCOMPARE(answer->type, quint8(LIVE_FAILED));
        QCOMPARE(answer->payload, QByteArray(1, char(wrong.error)));
    }
    // Half a frame, then a thousand random ones: none of them is taken, and
    // a show sent afterwards is.
    QVERIFY(line.write(liveFrame({5, LIVE_SHOW, show}).left(60),
                       SerialLine::Clock::now() + std::chrono::seconds(1)));
    QTest::qWait(LIVE_FRAME_TIMEOUT_MS + 100);
    QRandomGenerator random(7);
    QByteArray junk;
    for (int i = 0; i < 1000; ++i) {
        const quint16 length = quint16(random.bounded(40));
        junk += char(LIVE_START) + QByteArray(reinterpret_cast<const char *>(&length), 2);
        for (int k = 0; k < 2 + length + 4; ++k)
            junk += char(random.bounded(256));
    }
    QVERIFY(line.write(junk, SerialLine::Clock::now() + std::chrono::seconds(10)));
    line.close();
    QCOMPARE(sendLive(port, LIVE_SHOW, liveShowPayload(stillShow(0x3c3c))).failure,
             LiveFailure::None);
    QCOMPARE(framesShown(board.runs()), (QList<quint16>{0x00ff, 0x3c3c}));
}

// A line that never stops (a terminal typing, a stream of noise) takes time
// from the scan only between columns: its pace stays the classic sketch's.
void TestLive::scansOnWhileBytesArrive()
{
    VirtualBoard board;
    const QString port = board.start(300, burntImage(showImage(stillShow(0x00ff))));
    QVERIFY(!port.isEmpty());
    QCOMPARE(LiveLink().open(port).failure, LiveFailure::None);
    SerialLine line;
    QVERIFY(line.open(port));
    // About 2 s of 115200 baud, the whole run.
    const QByteArray noise = QByteArray("marquee ").repeated(3000);
    QVERIFY(line.write(noise, SerialLine::Clock::now() + std::chrono::seconds(10)));
    QCOMPARE(framesShown(board.runs()), QList<quint16>{0x00ff});
    QVERIFY2(qAbs(board.period() - kScanMicroseconds) < kScanMicroseconds / 50,
             qPrintable(QString::number(board.period())));
}

void TestLive::keptThroughPowerCut_data()
{
    // The EEPROM bytes a keep of a new show changes, the last one (its slot's
    // header's first byte) committing it: the slot's mark spoiled, the
    // payload, the header.
    const QByteArray held = showImage(stillShow(0x00ff));
    const QByteArray payload = liveShowPayload(stillShow(0x3c3c), true);
    live_keep_header header{LIVE_KEEP_MAGIC, quint16(payload.size()), 1, 0,
                            crc32(payload.constData(), payload.size())};
    std::memcpy(&header.image_check,
                held.constData() + SHOW_ROOT_ADDRESS + offsetof(show_root, check),
                sizeof header.image_check);
    const QByteArray written =
        payload + QByteArray(reinterpret_cast<const char *>(&header) + 1, sizeof header - 1);
    const long changes = 2 + long(written.size() - written.count('\xff'));

    QTest::addColumn<long>("cutAfter"); // 0: no cut
    QTest::addColumn<QByteArray>("burntLater");
    QTest::addColumn<quint16>("shown"); // after the next power-on
    QTest::newRow("whole") << 0L << QByteArray() << quint16(0x3c3c);
    QTest::newRow("cut at the first byte") << 1L << QByteArray() << quint16(0x0f0f);
    QTest::newRow("cut in the payload") << 60L << QByteArray() << quint16(0x0f0f);
    QTest::newRow("cut before the commit") << changes - 1 << QByteArray() << quint16(0x0f0f);
    QTest::newRow("cut after the commit") << changes << QByteArray() << quint16(0x3c3c);
    QTest::newRow("burnt over later") << 0L << showImage(stillShow(0x1111)) << quint16(0x1111);
}

// A show kept (--keep) plays at power-on; a power cut while it is written
// leaves the one kept before, never a mixture; another burnt image forgets it.
void TestLive::keptThroughPowerCut()
{
    QFETCH(long, cutAfter);
    QFETCH(QByteArray, burntLater);
    QFETCH(quint16, shown);
    QTemporaryDir dir;
    const QString eeprom = dir.filePath(QStringLiteral("eeprom.bin"));
    const QByteArray held = burntImage(showImage(stillShow(0x00ff)));
    const auto keep = [&](quint16 word, const QStringList &options) {
        VirtualBoard board;
        const QString port = board.start(300, held, QStringList{"--eeprom", eeprom} + options);
        QVERIFY(!port.isEmpty());
        const LiveResult sent = sendLive(port, LIVE_SHOW, liveShowPayload(stillShow(word), true));
        // A cut may come before the answer.
        if (options.isEmpty())
            QCOMPARE(sent.failure, LiveFailure::None);
        QVERIFY(board.finished());
    };
    keep(0x0f0f, {});
    keep(0x3c3c, cutAfter ? QStringList{"--cut-after", QString::number(cutAfter)} : QStringList());

    QFile flash(dir.filePath(QStringLiteral("flash.bin")));
    QVERIFY(flash.open(QIODevice::WriteOnly));
    flash.write(burntLater.isEmpty() ? held : burntLater);
    flash.close();
    QProcess probe;
    probe.start(QStringLiteral(PROBE_PATH),
                {"--image", flash.fileName(), "20", "--eeprom", eeprom});
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitCode(), 0);
    const QStringList runs = QString::fromLatin1(probe.readAllStandardOutput())
                                 .split(u'\n')
                                 .filter(QStringLiteral("run "));
    QCOMPARE(framesShown(runs), QList<quint16>{shown});
}

QTEST_MAIN(TestLive)
#include "TestLive.moc"
