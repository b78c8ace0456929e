// The sign's clock on the virtual Mega 2560: fields drawn as the PC draws
// them at the same moment, scenes and dimming by the time of day, a clock
// module read at power-on and set by the PC.

#include "ProbedRuns.h"
#include "VirtualBoard.h"
#include "board/ImageBurn.h"
#include "board/LiveShow.h"
#include "board/PagePlan.h"
#include "board/ShowImage.h"
#include "generator/GenerationRun.h"
#include "generator/SceneFields.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kScanSeconds = 0.0065;

// What the board printed, running image for scans with a clock module set to clock.
QStringList probeImage(const QByteArray &image, long scans, const QString &clock)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("flash.bin")));
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
        return {};
    file.close();
    QStringList arguments{QStringLiteral("--image"), file.fileName(), QString::number(scans)};
    if (!clock.isEmpty())
        arguments << QStringLiteral("--clock") << clock;
    QProcess probe;
    probe.start(QStringLiteral(PROBE_PATH), arguments);
    if (!probe.waitForFinished(120000) || probe.exitCode() != 0)
        return {};
    return QString::fromLatin1(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// A run line's frame, as the probe writes it.
QString frameOf(const SceneColumns &columns)
{
    QStringList words;
    for (int j = 0; j < 64; ++j)
        words << QString::number(j < int(columns.size()) ? columns[std::size_t(j)] : 0, 16);
    return words.join(u' ');
}

// The frames the board showed, equal neighbours once, and the scans each began at.
QStringList framesShown(const QStringList &lines, QList<long> *starts = nullptr)
{
    QStringList frames;
    long scans = 0;
    for (const QString &line : lines) {
        if (!line.startsWith(u"run "))
            continue;
        const QString frame = line.section(u' ', 2);
        if (frames.isEmpty() || frames.last() != frame) {
            frames << frame;
            if (starts)
                starts->append(scans);
        }
        scans += line.section(u' ', 1, 1).toLong();
    }
    return frames;
}

SignShow signOf(const Show &show)
{
    return signShow(show, sampleShow(show));
}

Show oneScene(const QString &text)
{
    Show show;
    show.font.name = kFaceMing;
    // A page held longer than a run lasts: a long scene's first page stays.
    show.scenes = {{text, Effect::Pages, 400}};
    return show;
}

quint32 secondsOf(const QString &clock)
{
    return showSeconds(QDateTime::fromString(clock, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

} // namespace

class TestClock : public QObject
{
    Q_OBJECT

private slots:
    void everyEffectAsModelled();
    void fieldsAsThePcDrawsThem_data();
    void fieldsAsThePcDrawsThem();
    void byTheTimeOfDay_data();
    void byTheTimeOfDay();
    void setByThePc_data();
    void setByThePc();
    void liveShowWithFields();
};

// A minute in which no field changes: every effect plays scan for scan as
// the PC models the show at that time, its steps counted from the fields' width.
void TestClock::everyEffectAsModelled()
{
    Show show;
    show.font.name = kFaceMing;
    for (const Effect effect : {Effect::Blink, Effect::ScrollUp, Effect::ScrollDown,
                                Effect::RunLeft, Effect::RunRight, Effect::Pages})
        show.scenes.push_back({QStringLiteral("現在{時:分}{星期}，距離{倒數 2027-01-17}天"), effect,
                               2, 3, effect == Effect::Blink ? 2 : 1});
    const SignShow sign = signOf(show);
    const QString clock = QStringLiteral("2026-12-13 10:00:00");
    const ProbedRuns expected = probedRuns(SignProgram(signAt(sign, secondsOf(clock))));
    QVERIFY(expected.scans * kScanSeconds < 50);
    QStringList played = probeImage(showImage(sign), expected.scans, clock)
                             .filter(QRegularExpression(QStringLiteral("^run ")));
    QCOMPARE(played, expected.lines);
}

void TestClock::fieldsAsThePcDrawsThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clock"); // empty: no clock module
    QTest::newRow("midnight") << QStringLiteral("{時:分:秒}")
                              << QStringLiteral("2026-12-13 23:59:58");
    QTest::newRow("a month's end")
        << QStringLiteral("{月/日}{星期}") << QStringLiteral("2026-11-30 23:59:59");
    QTest::newRow("29 February") << QStringLiteral("{月/日}")
                                 << QStringLiteral("2028-02-28 23:59:59");
    QTest::newRow("a countdown reaching 0")
        << QStringLiteral("到{倒數 2027-01-17}天") << QStringLiteral("2027-01-16 23:59:59");
    QTest::newRow("in a 6,000-character scene")
        << QStringLiteral("{時:分:秒}") + QStringLiteral("遠").repeated(5992)
        << QStringLiteral("2026-12-13 09:59:59");
    QTest::newRow("no clock: the placeholder") << QStringLiteral("{月/日}{星期}") << QString();
}

// Each second's frame is the PC's drawing of the scene at that second.
void TestClock::fieldsAsThePcDrawsThem()
{
    QFETCH(QString, text);
    QFETCH(QString, clock);
    const SignShow sign = signOf(oneScene(text));
    QStringList expected;
    const int seconds = clock.isEmpty() ? 1 : 3;
    for (int k = 0; k < seconds; ++k) {
        const QString frame = frameOf(sceneAt(
            sign, sign.scenes[0], clock.isEmpty() ? SHOW_CLOCK_UNKNOWN : secondsOf(clock) + k));
        if (expected.isEmpty() || expected.last() != frame)
            expected << frame;
    }
    const QStringList lines = probeImage(showImage(sign), long(2.5 / kScanSeconds), clock);
    QCOMPARE(framesShown(lines), expected);
}

void TestClock::byTheTimeOfDay_data()
{
    QTest::addColumn<Show>("show");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<bool>("dims"); // else: a scene begins
    Show due = oneScene(QStringLiteral("上課"));
    due.scenes[0].from = 8 * 60;
    due.scenes[0].to = 17 * 60 + 30;
    QTest::newRow("a scene due at 08:00") << due << QStringLiteral("2026-12-14 07:59:59") << false;
    Show monday = oneScene(QStringLiteral("週一"));
    monday.scenes[0].days = 1;
    QTest::newRow("a scene due on Monday")
        << monday << QStringLiteral("2026-12-13 23:59:59") << false;
    Show overnight = oneScene(QStringLiteral("夜"));
    overnight.scenes[0].from = 22 * 60;
    overnight.scenes[0].to = 6 * 60;
    QTest::newRow("a scene due from 22:00 to 06:00")
        << overnight << QStringLiteral("2026-12-14 21:59:59") << false;
    Show night = oneScene(QStringLiteral("晚安"));
    night.night = {18 * 60, 7 * 60, 2};
    QTest::newRow("dimmed at 18:00") << night << QStringLiteral("2026-12-14 17:59:59") << true;
}

// What changes at a time of day changes within a second of it.
void TestClock::byTheTimeOfDay()
{
    QFETCH(Show, show);
    QFETCH(QString, clock);
    QFETCH(bool, dims);
    const SignShow sign = signOf(show);
    const QStringList lines = probeImage(showImage(sign), long(2 / kScanSeconds), clock);
    double changed = 0;
    if (dims) {
        // Brightness 8, 100 us a column, until it dims to 2.
        const QStringList lights = lines.filter(QStringLiteral("light "));
        const auto dimmed = std::find_if(lights.begin(), lights.end(), [](const QString &light) {
            return light.section(u' ', 2).toInt() < 30;
        });
        QVERIFY(dimmed != lights.end());
        QVERIFY(std::all_of(lights.begin(), dimmed, [](const QString &light) {
            return light.section(u' ', 2).toInt() > 95;
        }));
        QVERIFY(std::all_of(dimmed, lights.end(), [](const QString &light) {
            return light.section(u' ', 2).toInt() < 30;
        }));
        changed = dimmed->section(u' ', 1, 1).toDouble() * kScanSeconds;
    } else {
        QList<long> starts;
        const QStringList frames = framesShown(lines, &starts);
        QCOMPARE(frames, QStringList({frameOf({}), frameOf(sign.scenes[0].columns)}));
        changed = double(starts[1]) * kScanSeconds;
    }
    QVERIFY2(changed > 0.9 && changed < 2.0, qPrintable(QString::number(changed)));
}

void TestClock::setByThePc_data()
{
    QTest::addColumn<bool>("burn"); // else: a live connection
    QTest::newRow("by a live connection") << false;
    QTest::newRow("by a burn") << true;
}

// Set from the PC's local time, the player's clock and the module's agree with it.
void TestClock::setByThePc()
{
    QFETCH(bool, burn);
    const SignShow sign = signOf(oneScene(QStringLiteral("{時:分:秒}")));
    VirtualBoard board;
    const QString port =
        board.start(long(12 / kScanSeconds), burn ? QByteArray() : burntImage(showImage(sign)),
                    {QStringLiteral("--clock"), QStringLiteral("2020-01-01 00:00:00")});
    QVERIFY(!port.isEmpty());
    if (burn) {
        const std::atomic<bool> cancel = false;
        const BoardResult burnt = burnImage(port, showImage(sign), cancel);
        QCOMPARE(burnt.failure, BoardFailure::None);
        QVERIFY(burnt.clockSet);
    }
    LiveLink link;
    QCOMPARE(link.open(port).failure, LiveFailure::None);
    QTest::qWait(1500);
    const std::optional<quint32> clock = link.signClock();
    const qint64 now = showSeconds(QDateTime::currentDateTime());
    QVERIFY(clock);
    QVERIFY2(std::abs(qint64(*clock) - now) <= 1, qPrintable(QString::number(*clock - now)));
    QVERIFY(board.finished());
    QString module;
    for (const QString &line : board.output())
        if (line.startsWith(u"clock "))
            module = line.mid(6);
    const qint64 set = secondsOf(module);
    const qint64 end = showSeconds(QDateTime::currentDateTime());
    QVERIFY2(std::abs(set - end) <= 2, qPrintable(module));
}

// A live show's fields are filled in from the clock its sender set.
void TestClock::liveShowWithFields()
{
    const SignShow sign = signOf(oneScene(QStringLiteral("{時:分}{星期}")));
    VirtualBoard board;
    const QString port = board.start(
        long(4 / kScanSeconds), burntImage(showImage(signOf(oneScene(QStringLiteral("燒錄"))))));
    QVERIFY(!port.isEmpty());
    const quint32 sent = showSeconds(QDateTime::currentDateTime());
    QCOMPARE(sendLive(port, LIVE_SHOW, liveShowPayload(sign)).failure, LiveFailure::None);
    const QStringList frames = framesShown(board.runs());
    const quint32 stopped = showSeconds(QDateTime::currentDateTime());
    QVERIFY(!frames.isEmpty());
    QStringList times;
    for (quint32 t = sent - 1; t <= stopped + 1; ++t)
        times << frameOf(sceneAt(sign, sign.scenes[0], t));
    QVERIFY2(times.contains(frames.last()), qPrintable(frames.last()));
}

QTEST_MAIN(TestClock)
#include "TestClock.moc"
