/*
 * Checks how SignProgram expands a SignShow into display steps: each step's phase, zero-based
 * position, position count, scan count, and the words of columns 0 and 63. A show comes either
 * from signClassic over a SketchData, which blinks its title, scrolls the title up and then runs
 * its strip as a marquee, or from signShow over scenes that each get one column strip. Run merging
 * and the scan and scene totals are checked against sums worked out by hand.
 */
#include "generator/SignProgram.h"

#include <QTest>

// Lets SignShow be a QTest data column that QFETCH can read.
Q_DECLARE_METATYPE(SignShow)

namespace {

// A title with its top and bottom rows lit in column 0, and row 1 in column 63;
// 70 scroll columns with marks at both ends and in column 6.
SketchData markedData()
{
    SketchData data;
    data.title[0] = 0x8001;
    data.title[63] = 0x0002;
    data.scroll.assign(70, 0);
    data.scroll[0] = 0x1234;
    data.scroll[6] = 0x0600;
    data.scroll[69] = 0xffff;
    return data;
}

// 70 columns marked as markedData()'s scroll is, and column 64 as the second page's first.
SceneColumns markedColumns()
{
    SceneColumns columns = markedData().scroll;
    // Column 64 begins a second 64-column page, so the Pages rows can tell page two from page one.
    columns[64] = 0x0040;
    return columns;
}

// A show of scenes on markedColumns(): effect, scans, off, repeat each.
SignShow markedShow(const std::vector<Scene> &scenes)
{
    Show show;
    show.scenes = scenes;
    return signShow(show, std::vector<SceneColumns>(scenes.size(), markedColumns()));
}

} // namespace

class TestDisplayProgram : public QObject
{
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void stepCount();
    void runsMergeEqualFrames();
    void showSteps_data();
    void showSteps();
    void passTotals_data();
    void passTotals();
};

// The rows sample signClassic(markedData()): steps 0 to 5 are three lit and dark blinks of 101 and
// 51 scans, steps 6 to 21 are the scroll-up at 11 scans each, and steps 22 to 92 are the marquee
// at 6 scans each.
void TestDisplayProgram::steps_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("positions");
    QTest::addColumn<int>("scans");
    QTest::addColumn<int>("first"); // column 0's word
    QTest::addColumn<int>("last");  // column 63's word

    const int blink = int(DisplayPhase::Blink);
    const int up = int(DisplayPhase::ScrollUp);
    const int marquee = int(DisplayPhase::RunLeft);
    QTest::newRow("first blink lit") << 0 << blink << 0 << 3 << 101 << 0x8001 << 0x0002;
    QTest::newRow("first blink dark") << 1 << blink << 0 << 3 << 51 << 0 << 0;
    QTest::newRow("third blink lit") << 4 << blink << 2 << 3 << 101 << 0x8001 << 0x0002;
    // Shifted 15 rows up in a 16-bit word: only the top row survives, at the bottom.
    QTest::newRow("scroll-up start") << 6 << up << 0 << 16 << 11 << 0x8000 << 0;
    // At position p the title is shifted by 15 − p rows; at p = 1, 0x8001 keeps only 0x4000, and
    // column 63's 0x0002 becomes 0x8000.
    QTest::newRow("scroll-up second") << 7 << up << 1 << 16 << 11 << 0x4000 << 0x8000;
    QTest::newRow("scroll-up end") << 21 << up << 15 << 16 << 11 << 0x8001 << 0x0002;
    // Screen column x shows strip column position − 64 + x and is dark outside the strip: position
    // 1 puts column 0 at x = 63, and position 70 shows columns 6 to 69.
    QTest::newRow("marquee start, all lead-in") << 22 << marquee << 0 << 71 << 6 << 0 << 0;
    QTest::newRow("marquee, first column enters") << 23 << marquee << 1 << 71 << 6 << 0 << 0x1234;
    QTest::newRow("marquee, first column at left") << 86 << marquee << 64 << 71 << 6 << 0x1234 << 0;
    QTest::newRow("marquee end, last column at right")
        << 92 << marquee << 70 << 71 << 6 << 0x0600 << 0xffff;
}

void TestDisplayProgram::steps()
{
    QFETCH(int, index);
    QFETCH(int, phase);
    QFETCH(int, position);
    QFETCH(int, positions);
    QFETCH(int, scans);
    QFETCH(int, first);
    QFETCH(int, last);

    const DisplayStep step = SignProgram(signClassic(markedData())).at(index);
    QCOMPARE(int(step.phase), phase);
    QCOMPARE(step.position, position);
    QCOMPARE(step.positions, positions);
    QCOMPARE(step.scans, scans);
    QCOMPARE(int(step.frame[0]), first);
    QCOMPARE(int(step.frame[63]), last);
}

void TestDisplayProgram::stepCount()
{
    // Three blinks of two steps, 16 scroll-up steps, slen + 1 marquee steps.
    QCOMPARE(SignProgram(signClassic(markedData())).size(), qint64(6 + 16 + 71));
    // An empty strip still leaves one marquee position.
    QCOMPARE(SignProgram(signClassic(SketchData{})).size(), qint64(6 + 16 + 1));
}

void TestDisplayProgram::runsMergeEqualFrames()
{
    SketchData blank;
    blank.scroll.assign(10, 0);
    // A dark title and a dark strip make all 6 + 16 + 11 steps the same frame, so they merge into
    // a single run that carries all of their scans.
    const std::vector<FrameRun> runs = frameRuns(SignProgram(signClassic(blank)));
    QCOMPARE(runs.size(), size_t(1));
    QCOMPARE(runs[0].scans, 3L * (101 + 51) + 16 * 11 + 11 * 6);
    QVERIFY(runs[0].frame == LedFrame{});

    const std::vector<FrameRun> marked = frameRuns(SignProgram(signClassic(markedData())));
    // The lit and dark blink frames differ, so they stay separate runs.
    QCOMPARE(marked.front().scans, 101L);
    QCOMPARE(marked.at(1).scans, 51L);
}

void TestDisplayProgram::showSteps_data()
{
    QTest::addColumn<SignShow>("sign");
    QTest::addColumn<qint64>("index");
    QTest::addColumn<QString>("label"); // phase position/positions
    QTest::addColumn<int>("scans");
    QTest::addColumn<int>("first"); // column 0's word
    QTest::addColumn<int>("last");  // column 63's word

    // This blink alternates 5 lit scans and 2 dark scans, three times: step 2 is the second lit
    // step and step 5 the third dark one. Scene strips start at screen column 0.
    const SignShow blink = markedShow({{{}, Effect::Blink, 5, 2, 3}});
    QTest::newRow("blink, second repeat lit")
        << blink << qint64(2) << "閃爍 2/3" << 5 << 0x1234 << 0;
    QTest::newRow("blink, third repeat dark") << blink << qint64(5) << "閃爍 3/3" << 2 << 0 << 0;
    // Shifted down 15 rows, only the bottom row would show: 0x1234 has none.
    const SignShow down = markedShow({{{}, Effect::ScrollDown, 4, 0, 1}});
    QTest::newRow("scroll-down start") << down << qint64(0) << "向下捲入 1/16" << 4 << 0 << 0;
    QTest::newRow("scroll-down end") << down << qint64(15) << "向下捲入 16/16" << 4 << 0x1234 << 0;
    // Enters from the left with its last column; 70 + 65 steps a play.
    const SignShow right = markedShow({{{}, Effect::RunRight, 1, 0, 2}});
    // A run-right play has 70 + 65 = 135 positions, and x shows strip column 70 − p + x: p = 1
    // brings column 69 in at x = 0, p = 133 leaves column 0 at x = 63, and p = 0 and p = 134 are
    // dark.
    QTest::newRow("run-right, last column enters")
        << right << qint64(1) << "向右跑 2/135" << 1 << 0xffff << 0;
    QTest::newRow("run-right, first column leaves")
        << right << qint64(133) << "向右跑 134/135" << 1 << 0 << 0x1234;
    QTest::newRow("run-right, second play starts dark")
        << right << qint64(135) << "向右跑 1/135" << 1 << 0 << 0;
    const SignShow pages =
        markedShow({{{}, Effect::RunLeft, 6, 0, 2}, {{}, Effect::Pages, 9, 0, 1}});
    // Two run-left plays of 135 steps come first, so Pages starts at step 270, and index 135 + 64
    // is position 64 of the second play.
    QTest::newRow("run-left, first column at left, second play")
        << pages << qint64(135 + 64) << "向左跑 65/135" << 6 << 0x1234 << 0;
    QTest::newRow("pages, first") << pages << qint64(270) << "分頁 1/2" << 9 << 0x1234 << 0;
    // The second page shows strip columns 64 to 127, so x = 63 falls past the 70 columns.
    QTest::newRow("pages, second, dark past the width")
        << pages << qint64(271) << "分頁 2/2" << 9 << 0x0040 << 0;
}

void TestDisplayProgram::showSteps()
{
    QFETCH(SignShow, sign);
    QFETCH(qint64, index);
    QFETCH(QString, label);
    QFETCH(int, scans);
    QFETCH(int, first);
    QFETCH(int, last);

    const DisplayStep step = SignProgram(sign).at(index);
    QCOMPARE(QStringLiteral("%1 %2/%3")
                 .arg(phaseName(step.phase))
                 .arg(step.position + 1)
                 .arg(step.positions),
             label);
    QCOMPARE(step.scans, scans);
    QCOMPARE(int(step.frame[0]), first);
    QCOMPARE(int(step.frame[63]), last);
}

void TestDisplayProgram::passTotals_data()
{
    QTest::addColumn<SignShow>("sign");
    QTest::addColumn<qint64>("steps");
    QTest::addColumn<qint64>("scans");
    QTest::addColumn<qint64>("secondScene"); // its first step

    QTest::newRow("classic") << signClassic(markedData()) << qint64(93)
                             << qint64(3 * (101 + 51) + 16 * 11 + 71 * 6) << qint64(6);
    // Pages repeated 4 times over two pages gives 8 steps of 9 scans; three blinks of 5 + 2 scans
    // give 21.
    QTest::newRow("blink then pages")
        << markedShow({{{}, Effect::Blink, 5, 2, 3}, {{}, Effect::Pages, 9, 0, 4}}) << qint64(6 + 8)
        << qint64(3 * 7 + 8 * 9) << qint64(6);
    // 7,000 characters of 16 columns, run 255 times: the steps are never all made.
    Show long7000;
    long7000.scenes = {{{}, Effect::RunLeft, 6, 0, 255}, {{}, Effect::ScrollUp, 11, 0, 1}};
    // A run-left play over 112,000 columns has 112,000 + 65 positions, so scene two starts past 28
    // million steps, a count held in qint64.
    QTest::newRow("7,000 characters, 255 times")
        << signShow(long7000, {SceneColumns(112000), SceneColumns(64)}) << qint64(255) * 112065 + 16
        << qint64(255) * 112065 * 6 + 16 * 11 << qint64(255) * 112065;
}

void TestDisplayProgram::passTotals()
{
    QFETCH(SignShow, sign);
    QFETCH(qint64, steps);
    QFETCH(qint64, scans);
    QFETCH(qint64, secondScene);

    const SignProgram program(sign);
    QCOMPARE(program.size(), steps);
    // scansBefore(n) sums the scans of steps 0 to n − 1, so at size() it gives the whole total.
    QCOMPARE(program.scansBefore(program.size()), scans);
    QCOMPARE(program.sceneStart(1), secondScene);
    // The scans before a step are those of the steps before it.
    const DisplayStep last = program.at(steps - 1);
    QCOMPARE(program.scansBefore(steps - 1) + last.scans, scans);
    QCOMPARE(program.scansBefore(secondScene) - program.scansBefore(secondScene - 1),
             qint64(program.at(secondScene - 1).scans));
}

QTEST_MAIN(TestDisplayProgram)
#include "TestDisplayProgram.moc"
