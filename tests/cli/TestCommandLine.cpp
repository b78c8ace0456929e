/*
 * Tests the marquee sketch command-line tool two ways: in process, by calling runCommandLine with
 * buffers standing in for standard output and error, and as built programs started through
 * QProcess at CLI_PATH and GUI_PATH, where exit codes, environment, locale and closed descriptors
 * are real. Expected output is not written out by hand; it is rebuilt by calling the same
 * generators (codeBoxRun, fileRun) on a fresh GlyphCanvas, so the tests check that options reach
 * those generators unchanged. Most slots take their cases from a matching _data slot, row by row.
 * FileSizeLimit lowers the file-size limit around one in-process run to imitate a full disk, and
 * port ordering and listing are checked directly on orderedPorts and listPorts with made-up
 * SerialPortEntry lists.
 */
#include "board/SerialPorts.h"
#include "canvas/GlyphCanvas.h"
#include "cli/CliActions.h"
#include "cli/CommandLine.h"
#include "generator/BoardMemory.h"
#include "generator/DefaultTexts.h"
#include "generator/GenerationRun.h"
#include "output/AnsiSink.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <QDir>
#include <QElapsedTimer>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Outcome of one in-process run: the returned status and everything written to the two streams.
struct Result
{
    // -1 matches none of the statuses the tests expect (0, 1 or 2), so a Result that runCli never
    // filled in cannot pass a status check.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Prepends the program name as the first argument, since runCommandLine takes the whole argument
// list; both buffers must be open for writing before the call or the run's output would not be
// stored.
Result runCli(const QStringList &arguments)
{
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    Result result;
    result.status = runCommandLine(QStringList{"marquee-sketch-cli"} + arguments, out, err);
    result.out = out.data();
    result.err = err.data();
    return result;
}

// Builds the code-layout sketch the CLI should print: codeBoxRun on a canvas set to the font's
// name, bold and italic, encoded as UTF-8. The font's size field is not read here.
QByteArray expectedCode(const CanvasFont &font, const QString &title, const QString &text)
{
    GlyphCanvas canvas;
    canvas.setFontName(font.name);
    canvas.setFontBold(font.bold);
    canvas.setFontItalic(font.italic);
    return codeBoxRun(title, text, canvas).toUtf8();
}

// The file layout is written through an AnsiSink rather than returned as a string, so the expected
// value is the sink's bytes; the canvas keeps its default font.
QByteArray expectedFile(const QString &title, const QString &text)
{
    GlyphCanvas canvas;
    AnsiSink sink;
    fileRun(title, text, canvas, sink);
    return sink.bytes();
}

// Gives an empty array when the file cannot be opened, so a missing file only matches an empty
// expectation.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes every write past a few bytes fail, as a full disk would.
class FileSizeLimit
{
public:
    // Saves the current limit and the SIGXFSZ handler before changing either, so the destructor
    // can put both back. SIGXFSZ is ignored because by default a write past RLIMIT_FSIZE kills the
    // process; ignored, the write fails with EFBIG, which the CLI reports as "File too large".
    // Only the soft limit is lowered, so the unchanged hard limit lets it be raised again.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is restored before the handler, so no later write can meet the lowered limit while
    // SIGXFSZ is back at its default of ending the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    // The limits in force before the constructor ran, soft and hard.
    rlimit m_saved{};
    // Whatever std::signal returned as the previous SIGXFSZ handler.
    void (*m_handler)(int) = nullptr;
};

} // namespace

// Each private slot is one test; a slot named X_data supplies the rows for X, which reads its
// columns by name with QFETCH.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void writesTheSketch_data();
    void writesTheSketch();
    void fileLayoutIsCp950();
    void badUsage_data();
    void badUsage();
    void helpAndVersion();
    void outputFileIsWritten();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void builtProgramMatches_data();
    void builtProgramMatches();
    void memoryWarning_data();
    void memoryWarning();
    void faults_data();
    void faults();
    void specialOutputsKept_data();
    void specialOutputsKept();
    void windowWithoutDisplay();
    void gifAtAChosenTime();
    void longShowsBounded_data();
    void longShowsBounded();
    void portsOrdered_data();
    void portsOrdered();
    void portsListed_data();
    void portsListed();
    void chineseThroughout_data();
    void chineseThroughout();
};

// Each row pairs command-line arguments with the exact bytes standard output must hold.
void TestCommandLine::writesTheSketch_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected");
    // A default CanvasFont stands for the default face: the "ming by its short name" row expects
    // the same bytes with --face ming as the "defaults" row does with no --face.
    const CanvasFont ming;
    QTest::newRow("defaults") << QStringList{} << expectedCode(ming, kDefaultTitle, kDefaultText);
    QTest::newRow("own texts") << QStringList{"--title", "你好", "--text", "早安 世界"}
                               << expectedCode(ming, "你好", "早安 世界");
    QTest::newRow("kai bold italic")
        << QStringList{"--face", "kai", "--bold", "--italic"}
        << expectedCode({kFaceKai, 12, true, true}, kDefaultTitle, kDefaultText);
    // The face can be named by its full name as well as its short one; both rows expect kFaceKai.
    QTest::newRow("標楷體 by its name")
        << QStringList{"--face", "標楷體"}
        << expectedCode({kFaceKai, 12, false, false}, kDefaultTitle, kDefaultText);
    // Also shows that --layout code is the default, since the output equals that of no --layout.
    QTest::newRow("ming by its short name") << QStringList{"--face", "ming", "--layout", "code"}
                                            << expectedCode(ming, kDefaultTitle, kDefaultText);
    // An empty --text is taken as empty text, not replaced by the default text.
    QTest::newRow("file layout") << QStringList{"--layout", "file", "--text", ""}
                                 << expectedFile(kDefaultTitle, {});
}

// Success means status 0, nothing at all on standard error, and standard output equal byte for
// byte to what the generator gives directly.
void TestCommandLine::writesTheSketch()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);
    const Result result = runCli(arguments);
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, expected);
}

// Checks the file layout's encoding and line ends by fixed pieces instead of a whole expected
// file: the title comment, the opening of the array and the closing braces.
void TestCommandLine::fileLayoutIsCp950()
{
    const Result result = runCli({"--layout", "file"});
    // 標題資料 in Big5.
    QVERIFY(result.out.contains("\r\n//\xBC\xD0\xC3\x44\xB8\xEA\xAE\xC6\r\n"));
    QVERIFY(result.out.contains("\r\nunsigned int c[]={\r\n0,0,"));
    QVERIFY(result.out.endsWith("   }\r\n}\r\n"));
    // Every newline must be part of a CR LF pair, so a single bare LF line end fails the count.
    QCOMPARE(result.out.count("\n"), result.out.count("\r\n"));
}

// Each complaint entry is a piece of text that must appear somewhere on the first line of standard
// error.
void TestCommandLine::badUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("complaint"); // what the first line names
    QTest::newRow("unknown option") << QStringList{"--colour", "red"} << QStringList{"colour"};
    // The valid values too, so the next try can be right.
    QTest::newRow("unknown face") << QStringList{"--face", "Arial"}
                                  << QStringList{"Arial", "新細明體 (ming)", "標楷體 (kai)"};
    QTest::newRow("unknown layout")
        << QStringList{"--layout", "html"} << QStringList{"html", "code", "file"};
    QTest::newRow("missing value") << QStringList{"--title"} << QStringList{"title"};
    // A bare argument is not taken as the text; the complaint names the argument and points to
    // --text.
    QTest::newRow("stray argument") << QStringList{"hello"} << QStringList{"hello", "--text"};
    // An empty port name is a usage error that points to --list-ports.
    QTest::newRow("upload to no port")
        << QStringList{"--upload", ""} << QStringList{"port", "--list-ports"};
    // --at only means something beside --gif, so alone it is refused.
    QTest::newRow("--at without --gif")
        << QStringList{"--at", "2027-01-17 08:00:00"} << QStringList{"--at", "--gif"};
    // A day the calendar lacks is refused, and the complaint names it along with a sample of the
    // accepted format.
    QTest::newRow("--at no time") << QStringList{"--gif", "x.gif", "--at", "2027-02-30 08:00:00"}
                                  << QStringList{"2027-02-30", "2027-01-17 08:00:00"};
}

// Usage errors exit with 2, write nothing on standard output, and write exactly two lines on
// standard error: the complaint, then a line mentioning --help. trimmed() drops the last newline
// so split() gives two pieces, not three.
void TestCommandLine::badUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, complaint);
    const Result result = runCli(arguments);
    QCOMPARE(result.status, 2);
    QCOMPARE(result.out, QByteArray());
    const QList<QByteArray> lines = result.err.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    for (const QString &word : complaint)
        QVERIFY2(lines.at(0).contains(word.toUtf8()), lines.at(0));
    QVERIFY(lines.at(1).contains("--help"));
}

// Help and version go to standard output with status 0; help must name each of the main options,
// and the version line must begin with the program name and a space.
void TestCommandLine::helpAndVersion()
{
    const Result help = runCli({"--help"});
    QCOMPARE(help.status, 0);
    for (const char *option :
         {"--title", "--text", "--face", "--bold", "--italic", "--layout", "--output"})
        QVERIFY2(help.out.contains(option), option);
    const Result version = runCli({"--version"});
    QCOMPARE(version.status, 0);
    QVERIFY(version.out.startsWith("marquee-sketch-cli "));
}

// The old file is filled with 50000 'x' bytes first; since the comparison is exact, any old
// content left behind fails it.
void TestCommandLine::outputFileIsWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bb.ino");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(50000, 'x'));
    old.close();

    // With -o the sketch goes to the file, so standard output stays empty.
    const Result result = runCli({"--layout", "file", "-o", path});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(readFile(path), expectedFile(kDefaultTitle, kDefaultText));
}

// The reason column is the system's error text that must follow the path and ": " on standard
// error.
void TestCommandLine::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QByteArray>("reason"); // the system's words
    // Its folder cannot be made: a file has that name.
    QTest::newRow("folder is a file") << "-o"
                                      << "taken/bb.ino" << false << QByteArray("Not a directory");
    // FileSizeLimit allows 1000 bytes here, and the target already holds an earlier sketch that
    // must survive the failed write.
    QTest::newRow("disk full") << "-o"
                               << "bb.ino" << true << QByteArray("File too large");
    // The same folder failure through --hex, so the HEX output keeps the same rule as the sketch.
    QTest::newRow("HEX, folder is a file")
        << "--hex"
        << "taken/bb.hex" << false << QByteArray("Not a directory");
}

// "taken" is made as an empty regular file in every row, so any path under "taken/" cannot get its
// folder and fails with ENOTDIR. In the disk-full row the target exists before the run and must
// still hold exactly its old bytes afterwards, so the CLI may not truncate it in place; in the
// other rows the target must not exist afterwards.
void TestCommandLine::failedWriteKeepsOldFile()
{
    QFETCH(QString, option);
    QFETCH(QString, name);
    QFETCH(bool, diskFull);
    QFETCH(QByteArray, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QByteArray before = "an earlier sketch\r\n";
    QFile taken(dir.filePath(QStringLiteral("taken")));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    // The old sketch is written before the limit is lowered; it is far smaller than 1000 bytes
    // anyway.
    if (diskFull) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(before);
    }

    Result result;
    {
        // RLIM_INFINITY leaves the other rows unlimited. The inner scope ends the limit before any
        // QCOMPARE runs, so the test's own logging is not cut short.
        FileSizeLimit limit(diskFull ? 1000 : RLIM_INFINITY);
        result = runCli({option, path});
    }
    // Failed writes exit with 1, unlike usage errors' 2, and say so in a single line.
    QCOMPARE(result.status, 1);
    QCOMPARE(result.err.count('\n'), 1);
    QVERIFY2(result.err.contains(path.toUtf8() + ": " + reason), result.err);
    // The file exists afterwards only in the row where it existed before.
    QCOMPARE(QFile::exists(path), diskFull);
    if (diskFull)
        QCOMPARE(readFile(path), before);
}

// The same kinds of cases as above, run against the built program; errStart is a prefix of
// standard error, and an empty one means standard error must be empty.
void TestCommandLine::builtProgramMatches_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("errStart");

    // Shared by the "options" and standard-input rows, so --title-file - with a trailing newline
    // must give the same sketch as --title; the newline does not reach the title.
    const QByteArray kai = expectedCode({kFaceKai, 12, false, false}, "測試", kDefaultText);
    // The text file's two CR LF lines must give the same sketch as the one-line text "今日 特價", so
    // the line break becomes a space and the trailing CR LF is dropped.
    const QByteArray twoLines =
        expectedCode({kFaceMing, 12, false, false}, kDefaultTitle, QStringLiteral("今日 特價"));
    QTest::newRow("options") << QStringList{"--title", "測試", "--face", "kai"} << QByteArray() << 0
                             << kai << QByteArray();
    QTest::newRow("title from standard input") << QStringList{"--title-file", "-", "--face", "kai"}
                                               << QByteArray("測試\n") << 0 << kai << QByteArray();
    QTest::newRow("text lines from standard input")
        << QStringList{"--text-file", "-"} << QByteArray("今日\r\n特價\r\n") << 0 << twoLines
        << QByteArray();
    // Byte positions count from zero: "ok" fills bytes 0 and 1, so the first byte that cannot
    // start valid UTF-8 is byte 2, and the input is refused with status 2.
    QTest::newRow("invalid UTF-8")
        << QStringList{"--text-file", "-"} << QByteArray("ok\xe6\xb8") << 2 << QByteArray()
        << QByteArray("marquee-sketch-cli: - is not UTF-8: byte 2 is invalid");
    // A character the face lacks still gives status 0 and the full sketch, plus one warning naming
    // the character and its code point.
    QTest::newRow("no glyph") << QStringList{"--text", "한"} << QByteArray() << 0
                              << expectedCode({kFaceMing, 12, false, false}, kDefaultTitle, "한")
                              << QByteArray("warning: 新細明體 has no glyph for 한 (U+D55C); "
                                            "the sign shows a box\n");
    // --layout with nothing after it is a usage error from the built program too.
    QTest::newRow("bad usage") << QStringList{"--layout"} << QByteArray() << 2 << QByteArray()
                               << QByteArray("marquee-sketch-cli: Missing value");
}

// Run as cron or sudo would: no XDG_RUNTIME_DIR, and nothing on stderr but the tool's own lines.
void TestCommandLine::builtProgramMatches()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, errStart);

    // XDG_RUNTIME_DIR is removed so any line Qt writes about it missing would land on standard
    // error and break the rows that expect it empty.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("XDG_RUNTIME_DIR");
    process.setProcessEnvironment(environment);
    process.start(CLI_PATH, arguments);
    // The input is written and the write channel closed at once, so the program sees end of file
    // after those bytes; rows with no input see end of file immediately.
    process.write(input);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), status);
    QCOMPARE(process.readAllStandardOutput(), out);
    const QByteArray err = process.readAllStandardError();
    // errStart empty means standard error must be empty; otherwise only its start is compared.
    QVERIFY2(errStart.isEmpty() ? err.isEmpty() : err.startsWith(errStart), err.constData());
}

void TestCommandLine::memoryWarning_data()
{
    // Narrow letters keep slen at the estimate, 14 columns a letter plus the
    // margin, so these lengths sit on either side of the board's 8192 bytes.
    QTest::addColumn<QString>("layout");
    // Letters of 'a', a narrow letter, as the comment above requires.
    QTest::addColumn<int>("letters");
    QTest::addColumn<bool>("fits");

    // 269 letters fit and 270 do not in the code layout; the file layout's boundary lies seven
    // letters later, at 276 and 277.
    QTest::newRow("code box, last that fits") << "code" << 269 << true;
    QTest::newRow("code box, first too long") << "code" << 270 << false;
    QTest::newRow("file, last that fits") << "file" << 276 << true;
    QTest::newRow("file, first too long") << "file" << 277 << false;
    // Far below either boundary.
    QTest::newRow("short text") << "code" << 5 << true;
}

// First confirms, through the generator and sketchSramBytes, that the row lies on the stated side
// of kBoardSramBytes, so a change in the estimate fails here rather than as a puzzling CLI result.
// Then the CLI must succeed with output in both cases and warn only when the sketch does not fit.
void TestCommandLine::memoryWarning()
{
    QFETCH(QString, layout);
    QFETCH(int, letters);
    QFETCH(bool, fits);
    const QString text = QString(letters, u'a');

    GlyphCanvas canvas;
    // Filled by the run through its optional last argument, then passed to sketchSramBytes.
    SketchData data;
    if (layout == u"code") {
        codeBoxRun(kDefaultTitle, text, canvas, &data);
    } else {
        AnsiSink sink;
        fileRun(kDefaultTitle, text, canvas, sink, &data);
    }
    const int needed = sketchSramBytes(data);
    QCOMPARE(needed <= kBoardSramBytes, fits);

    const Result result = runCli({"--layout", layout, "--text", text});
    QCOMPARE(result.status, 0);
    QVERIFY(!result.out.isEmpty());
    // A sketch that fits gives no warning at all.
    if (fits) {
        QCOMPARE(result.err, QByteArray());
        return;
    }
    const QList<QByteArray> lines = result.err.split('\n');
    QCOMPARE(lines.size(), 2); // one line and its end
    QVERIFY2(lines[0].startsWith("warning:"), lines[0].constData());
    // The warning must name the exact byte count worked out above, not a rounded figure, beside
    // the board's 8192.
    QVERIFY2(lines[0].contains(QByteArray::number(needed)), lines[0].constData());
    QVERIFY2(lines[0].contains("8192"), lines[0].constData());
    // Where such a text fits: burnt, or in a show, both kept in flash.
    for (const char *way : {"--upload", "節目", "--show"})
        QVERIFY2(lines[0].contains(way), lines[0].constData());
}

// Bad inputs, broken environments and wrong ports: each ends in one clear
// sentence and the right status. In arguments and the environment, @ is a
// folder of the row's own, holding a file "file" and a FIFO "fifo".
void TestCommandLine::faults_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // NAME=value, or NAME to unset
    QTest::addColumn<QString>("stdout");          // full or closed; "closed input": stdin
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");

    const QStringList none;
    // /dev/full accepts the open but fails every write with ENOSPC, so the sketch cannot reach
    // standard output and the run must exit with 1.
    QTest::newRow("standard output full") << QStringList{"--text", "你好"} << none << "full" << 1
                                          << QByteArray("standard output: No space left");
    QTest::newRow("help to a full standard output")
        << QStringList{"--help"} << none << "full" << 1 << QByteArray("standard output");
    QTest::newRow("standard output closed")
        << QStringList{"--version"} << none << "closed" << 1 << QByteArray("it is closed");
    // DISPLAY unset and xcb forced: writing a sketch must still succeed with nothing on standard
    // error.
    QTest::newRow("no display") << QStringList{"-o", "@/a.ino"}
                                << QStringList{"DISPLAY", "QT_QPA_PLATFORM=xcb"} << "" << 0
                                << QByteArray();
    // FONTCONFIG_FILE points at the empty fontconfig file faults() writes; the run still succeeds,
    // with a warning.
    QTest::newRow("no fonts") << QStringList{"-o", "@/a.ino"}
                              << QStringList{"FONTCONFIG_FILE=@/fonts.conf"} << "" << 0
                              << QByteArray("warning: no fonts are installed");
    // Two spellings of one file: place() turns "@/x" into dir/x and "@/../%1/x" into
    // dir/../name/x, where name is the folder's own last part. With folder /tmp/q7 these are
    // /tmp/q7/x and /tmp/q7/../q7/x.
    QTest::newRow("one path for two outputs")
        << QStringList{"-o", "@/x", "--gif", "@/../" + QStringLiteral("%1/x")} << none << "" << 2
        << QByteArray("both name");
    QTest::newRow("both texts from standard input")
        << QStringList{"--title-file", "-", "--text-file", "-"} << none << "" << 2
        << QByteArray("cannot both read standard input");
    // /dev/zero never ends, so the read must stop at the 32767-character cap instead of running
    // forever; status 2.
    QTest::newRow("endless text") << QStringList{"--text-file", "/dev/zero"} << none << "" << 2
                                  << QByteArray("the text is longer than the 32767 characters");
    // The same refusal, worded in Chinese when LC_ALL is a Taiwanese locale.
    QTest::newRow("Traditional Chinese under zh_TW")
        << QStringList{"--text-file", "/dev/zero"} << QStringList{"LC_ALL=zh_TW.UTF-8"} << "" << 2
        << QByteArray("文字超過文字方塊可容納的 32767 個字元");
    // show.json, written in faults(), holds one scene; it builds with status 0 and nothing on
    // standard error.
    QTest::newRow("show") << QStringList{"--show", "@/show.json", "-o", "@/show.ino"} << none << ""
                          << 0 << QByteArray();
    QTest::newRow("show beside a title") << QStringList{"--show", "@/show.json", "--title", "x"}
                                         << none << "" << 2 << QByteArray("--show and --title");
    // @/file is an empty file, so it is refused as not JSON; the expected text passes through
    // place() too.
    QTest::newRow("not a show") << QStringList{"--show", "@/file"} << none << "" << 2
                                << QByteArray("@/file is not a show this program reads: not JSON");
    // big.json's single scene is one character repeated 8000 times; the request is well formed but
    // cannot be built, so status 1, not 2.
    QTest::newRow("show past the flash")
        << QStringList{"--show", "@/big.json", "-o", "@/big.ino"} << none << "" << 1
        << QByteArray("bytes of flash, more than the 245760");
    // 32768 characters, one past the 32767 cap.
    QTest::newRow("title too long") << QStringList{"--title", QString(32768, u'a')} << none << ""
                                    << 2 << QByteArray("the title is longer");
    // Missing folders on the way to the output are made, and the run stays silent.
    QTest::newRow("folder made") << QStringList{"-o", "@/new/bb/bb.ino"} << none << "" << 0
                                 << QByteArray();
    // The player keeps the text in flash: no SRAM to run out of.
    QTest::newRow("text past the sketch's SRAM")
        << QStringList{"--hex", "@/a.hex", "--text", QString(3000, u'a')} << none << "" << 0
        << QByteArray();
    // A regular file, a FIFO and /dev/null are all refused as ports with status 1.
    QTest::newRow("port a file") << QStringList{"--upload", "@/file"} << none << "" << 1
                                 << QByteArray("is not a serial port");
    QTest::newRow("port a FIFO") << QStringList{"--upload", "@/fifo"} << none << "" << 1
                                 << QByteArray("is not a serial port");
    QTest::newRow("port the null device") << QStringList{"--upload", "/dev/null"} << none << "" << 1
                                          << QByteArray("/dev/null is not a serial port");
    // A network-style name is not taken as a port at all.
    QTest::newRow("port a network address") << QStringList{"--upload", "net:127.0.0.1:9"} << none
                                            << "" << 1 << QByteArray("there is no port");
    // long.json's only scene holds 32768 characters; the complaint names the scene counting from
    // 1.
    QTest::newRow("scene text past a text box")
        << QStringList{"--show", "@/long.json"} << none << "" << 2
        << QByteArray("scene 1: text is longer than the 32767 characters");
    // Writing through the link would make the GIF's file, then write over it.
    QTest::newRow("a dangling link to the other output")
        << QStringList{"-o", "@/dangling", "--gif", "@/target.out"} << none << "" << 2
        << QByteArray("both name");
    // chain points to dangling, which points to target.out, which does not exist; the clash must
    // still be seen through both links.
    QTest::newRow("a chain of links to the other output")
        << QStringList{"--hex", "@/target.out", "--gif", "@/chain"} << none << "" << 2
        << QByteArray("both name");
    // Unlike the standard-output rows, here the output file itself is /dev/full, named in the
    // message.
    QTest::newRow("a full device") << QStringList{"--hex", "/dev/full"} << none << "" << 1
                                   << QByteArray("cannot write /dev/full: No space left on device");
    // The face's escape and bell bytes come back written out as \x escapes, not raw, so they reach
    // the terminal as plain text.
    QTest::newRow("control characters quoted")
        << QStringList{"--face", "\x1b]0;title\x07"} << none << "" << 2
        << QByteArray("unknown face '\\x1b]0;title\\x07'");
    // The child starts with descriptor 0 closed, so reading the show from standard input fails
    // with status 1.
    QTest::newRow("show from a closed standard input")
        << QStringList{"--show", "-"} << none << "closed input" << 1
        << QByteArray("cannot read standard input: it is closed");
    // many.json holds 10000 distinct scenes; building HEX from it is refused with advice to shrink
    // the show.
    QTest::newRow("10,000 scenes to HEX")
        << QStringList{"--show", "@/many.json", "--hex", "@/many.hex"} << none << "" << 1
        << QByteArray("use fewer scenes or shorter texts");
    // Intel HEX sent down the board's line would land in its bootloader.
    QTest::newRow("HEX to the port being burnt")
        << QStringList{"--hex", "@/fifo", "--upload", "@/fifo"} << none << "" << 2
        << QByteArray("the port --upload burns to");
    // The same show as a sketch fails against the flash size instead.
    QTest::newRow("10,000 scenes to a sketch")
        << QStringList{"--show", "@/many.json", "-o", "@/many.ino"} << none << "" << 1
        << QByteArray("bytes of flash, more than the 245760");
}

// Builds the row's folder (an empty file, a FIFO, three one-scene shows, a 10000-scene show, two
// relative links and an empty fontconfig file), applies the row's environment and standard-output
// setting, runs the built program, then checks status, the expected phrase on standard error, and
// that standard error holds at most two newlines.
void TestCommandLine::faults()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, stdout);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    QTemporaryDir dir;
    // Replaces every @ with the folder's path, then, if "%1" remains, fills it with the folder's
    // last name so a row can reach the folder from its parent.
    const auto place = [&](QString text) {
        text.replace(u'@', dir.path());
        return text.contains(QStringLiteral("%1")) ? text.arg(QFileInfo(dir.path()).fileName())
                                                   : text;
    };
    // Opening for writing creates "file" empty; the rows using it need only that it exists.
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A FIFO with owner-only access; mkfifo returns 0 on success.
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
    // Each text is spliced raw into the JSON; none of the three holds quotes or backslashes, so no
    // escaping is needed.
    for (const auto &[name, text] : {std::pair{"show.json", QStringLiteral("節目")},
                                     std::pair{"big.json", QStringLiteral("遠").repeated(8000)},
                                     std::pair{"long.json", QString(32768, u'a')}}) {
        QFile show(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(show.open(QIODevice::WriteOnly));
        show.write(R"({"scenes": [{"text": ")" + text.toUtf8() + R"(", "effect": "pages"}]})");
    }
    // Each scene its own text: equal ones would share their columns in flash.
    QByteArray scenes;
    // Texts 遠0 to 遠9999, joined by ", " with no separator before the first.
    for (int i = 0; i < 10000; ++i)
        scenes += QByteArray(i == 0 ? "" : ", ") + R"({"text": "遠)" + QByteArray::number(i) +
                  R"(", "effect": "pages"})";
    QFile many(dir.filePath(QStringLiteral("many.json")));
    QVERIFY(many.open(QIODevice::WriteOnly));
    many.write(R"({"scenes": [)" + scenes + "]}");
    many.close();
    // Relative links, as ln -s makes them, to a file not made yet.
    QCOMPARE(symlink("target.out",
                     QFile::encodeName(dir.filePath(QStringLiteral("dangling"))).constData()),
             0);
    // A second link to the first one, so chain reaches target.out in two hops.
    QCOMPARE(
        symlink("dangling", QFile::encodeName(dir.filePath(QStringLiteral("chain"))).constData()),
        0);
    // A fontconfig file with no font folders, used only by the "no fonts" row through
    // FONTCONFIG_FILE.
    QFile fonts(dir.filePath(QStringLiteral("fonts.conf")));
    QVERIFY(fonts.open(QIODevice::WriteOnly));
    fonts.write("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    fonts.close();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // "NAME=value" sets NAME, with @ in the value replaced by place(); a bare NAME removes it.
    // section(u'=', 1) keeps everything after the first '=', so a value may itself hold '='.
    for (const QString &setting : environment) {
        if (setting.contains(u'='))
            env.insert(setting.section(u'=', 0, 0), place(setting.section(u'=', 1)));
        else
            env.remove(setting);
    }
    process.setProcessEnvironment(env);
    // QProcess sends the child's standard output to /dev/full, where every write fails.
    if (stdout == u"full")
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
    // The modifier runs in the child after fork and before exec, so the CLI starts with descriptor
    // 1 already closed; "closed input" closes descriptor 0 the same way. A row uses at most one of
    // these modifiers.
    if (stdout == u"closed")
        process.setChildProcessModifier([] { close(1); });
    if (stdout == u"closed input")
        process.setChildProcessModifier([] { close(0); });
    QStringList placed;
    for (const QString &argument : arguments)
        placed.append(place(argument));
    process.start(CLI_PATH, placed);
    // Standard input then ends at once for every row that reads it, so "both texts from standard
    // input" never waits.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), status);
    const QByteArray said = process.readAllStandardError();
    // The expected phrase goes through place() as well, so rows can name paths under @.
    QVERIFY2(err.isEmpty() ? said.isEmpty() : said.contains(place(QString::fromUtf8(err)).toUtf8()),
             said.constData());
    // Caps standard error at two newlines, so a row fails if the right phrase comes with extra
    // output.
    QVERIFY2(said.count('\n') <= 2, said.constData());
}

// Qt would abort with advice to reinstall; the window says what is wrong instead.
void TestCommandLine::windowWithoutDisplay()
{
    // All three are removed so the window program has no display to reach.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.start(GUI_PATH);
    QVERIFY(process.waitForFinished(30000));
    // NormalExit rules out an abort or crash; the program must exit with 1 and print exactly one
    // line.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardError(),
             QByteArray("marquee-sketch: no display found; start it from a desktop session, or set "
                        "DISPLAY\n"));
}

// Only a regular file is replaced whole; a device or a FIFO is written to.
void TestCommandLine::specialOutputsKept_data()
{
    QTest::addColumn<bool>("fifo");
    // A character device made with the null device's numbers.
    QTest::newRow("a device") << false;
    // A FIFO, read back below.
    QTest::newRow("a FIFO") << true;
}

void TestCommandLine::specialOutputsKept()
{
    QFETCH(bool, fifo);
    QTemporaryDir dir;
    // The path as bytes, for the system calls below.
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("special")));
    // The null device's own numbers, made afresh in a folder of the test's.
    if (fifo ? mkfifo(path.constData(), 0600) != 0
             : mknod(path.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        QSKIP("cannot make the node here (not root?)");
    // Opened for reading before the CLI starts, with O_NONBLOCK so this open returns without
    // waiting for a writer; with a reader present, the CLI's open for writing can succeed. The
    // device row needs no reader and keeps -1.
    const int reader = fifo ? open(path.constData(), O_RDONLY | O_NONBLOCK) : -1;

    int status = -1;
    QProcess process;
    process.start(CLI_PATH, {"-o", QString::fromLocal8Bit(path)});
    QVERIFY(process.waitForFinished(30000));
    status = process.exitCode();
    QCOMPARE(status, 0);
    struct stat info
    {
    };
    // After the run the node must still be a FIFO or character device, not a regular file put in
    // its place.
    QCOMPARE(stat(path.constData(), &info), 0);
    QVERIFY(fifo ? S_ISFIFO(info.st_mode) : S_ISCHR(info.st_mode));
    if (fifo) {
        // 18 bytes read plus one zero byte, so QByteArray(head) stops after them.
        char head[19] = {};
        // The CLI has exited, so what it wrote waits in the FIFO; its first 18 bytes must be the
        // sketch's opening.
        QCOMPARE(read(reader, head, 18), 18);
        close(reader);
        QCOMPARE(QByteArray(head), QByteArray("unsigned int i,j,k"));
    }
}

// A show costs what its columns take, however often it repeats: the longest a
// show file holds runs in a small address space, and a GIF past its bound is
// refused with nothing written.
// A GIF of a show with fields comes out the same at the same chosen time.
void TestCommandLine::gifAtAChosenTime()
{
    // The show's one scene holds an hour-and-minute field, so its frames depend on the clock.
    // Three runs with --at, the first two at the same time and the third at another, must give
    // equal GIFs for equal times and different GIFs for different times; -o /dev/null throws the
    // sketch away.
    QTemporaryDir dir;
    QFile show(dir.filePath(QStringLiteral("show.json")));
    QVERIFY(show.open(QIODevice::WriteOnly));
    show.write(R"({"show": 2, "scenes": [{"text": "{時:分}", "effect": "pages", "scans": 20}]})");
    show.close();
    QList<QByteArray> gifs;
    // Each run writes over the same show.gif, so its bytes are read after every run.
    for (const char *at : {"2027-01-17 08:00:00", "2027-01-17 08:00:00", "2027-01-17 09:30:00"}) {
        const QString gif = dir.filePath(QStringLiteral("show.gif"));
        QCOMPARE(
            runCli({"--show", show.fileName(), "-o", "/dev/null", "--gif", gif, "--at", at}).status,
            0);
        gifs << readFile(gif);
    }
    QCOMPARE(gifs[1], gifs[0]);
    QVERIFY(gifs[2] != gifs[0]);
}

void TestCommandLine::longShowsBounded_data()
{
    QTest::addColumn<int>("scenes"); // each the same text, run left 255 times
    QTest::addColumn<int>("length"); // the text's characters
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    // Writing a sketch succeeds even for these long shows, with nothing on standard error.
    QTest::newRow("7,000 characters, -o") << 1 << 7000 << "-o" << 0 << QByteArray();
    QTest::newRow("100 scenes of 3,000 characters, -o") << 100 << 3000 << "-o" << 0 << QByteArray();
    // Both GIF rows are refused with status 1 and this message.
    const QByteArray refused("MB, more than the 10 minutes or 100 MB a GIF may; use fewer repeats");
    QTest::newRow("7,000 characters, --gif") << 1 << 7000 << "--gif" << 1 << refused;
    QTest::newRow("100 scenes of 3,000 characters, --gif")
        << 100 << 3000 << "--gif" << 1 << refused;
}

void TestCommandLine::longShowsBounded()
{
    QFETCH(int, scenes);
    QFETCH(int, length);
    QFETCH(QString, option);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    QTemporaryDir dir;
    // kDefaultText repeated length times and then cut, so the text has exactly length characters;
    // with a five-character default text and length 7000 that is 35000 characters cut to 7000.
    const QByteArray text = kDefaultText.repeated(length).left(length).toUtf8();
    QByteArray scene = R"({"text": ")" + text + R"(", "effect": "run-left", "repeat": 255})";
    QFile show(dir.filePath(QStringLiteral("show.json")));
    QVERIFY(show.open(QIODevice::WriteOnly));
    // scenes - 1 copies of the scene followed by a comma, then one more, gives exactly scenes
    // entries; for one scene repeated(0) is empty.
    show.write(R"({"scenes": [)" + (scene + ", ").repeated(scenes - 1) + scene + "]}");
    show.close();

    QProcess process;
#ifndef __SANITIZE_ADDRESS__
    // Every step of 255 plays made at once would take gigabytes. AddressSanitizer
    // reserves terabytes of address space, so under it the run is unbounded.
    process.setChildProcessModifier([] {
        // Soft and hard limits of 2^30 bytes (1 GiB) on the child's address space only; the test
        // process itself is not limited.
        const rlimit limit{1L << 30, 1L << 30};
        setrlimit(RLIMIT_AS, &limit);
    });
#endif
    // The sketch goes to /dev/null, the GIF into the folder so the last check can see whether it
    // was made.
    const QString output =
        option == u"-o" ? QStringLiteral("/dev/null") : dir.filePath(QStringLiteral("show.gif"));
    process.start(CLI_PATH, {"--show", show.fileName(), option, output});
    QVERIFY(process.waitForFinished(60000));
    // A crash under the address-space cap fails here rather than at the status check.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QByteArray said = process.readAllStandardError();
    QCOMPARE(process.exitCode(), status);
    QVERIFY2(err.isEmpty() ? said.isEmpty() : said.contains(err), said.constData());
    // Afterwards the folder must hold only show.json: a refused GIF leaves no file, whole or
    // partial.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"show.json"});
}

// Likely boards first; within a kind, a trailing number counts as a number.
void TestCommandLine::portsOrdered_data()
{
    using Kind = SerialPortEntry::Kind;
    // Each entry is a path, a description and a kind.
    QTest::addColumn<QList<SerialPortEntry>>("ports");
    QTest::addColumn<QStringList>("order");
    // Compared as text, "COM10" would sort before "COM3"; as numbers 3 comes before 10.
    QTest::newRow("COM3 before COM10") << QList<SerialPortEntry>{{"COM10", {}, Kind::Other},
                                                                 {"COM3", {}, Kind::Other},
                                                                 {"COM1", {}, Kind::Other}}
                                       << QStringList{"COM1", "COM3", "COM10"};
    // A path with no trailing number sorts before the numbered ones.
    QTest::newRow("ttyACM2 before ttyACM10")
        << QList<SerialPortEntry>{{"/dev/ttyACM10", {}, Kind::Other},
                                  {"/dev/ttyACM2", {}, Kind::Other},
                                  {"/dev/ttyACM", {}, Kind::Other}}
        << QStringList{"/dev/ttyACM", "/dev/ttyACM2", "/dev/ttyACM10"};
    // Kind decides first, Mega, then Clone, then Other, then Builtin, whatever the paths.
    QTest::newRow("kind before path")
        << QList<SerialPortEntry>{{"/dev/ttyS0", {}, Kind::Builtin},
                                  {"/dev/ttyACM0", {}, Kind::Other},
                                  {"/dev/ttyUSB0", {}, Kind::Clone},
                                  {"/dev/ttyACM1", {}, Kind::Mega}}
        << QStringList{"/dev/ttyACM1", "/dev/ttyUSB0", "/dev/ttyACM0", "/dev/ttyS0"};
}

// Only the paths of what orderedPorts returns are compared, in order.
void TestCommandLine::portsOrdered()
{
    QFETCH(QList<SerialPortEntry>, ports);
    QFETCH(QStringList, order);
    QStringList paths;
    for (const SerialPortEntry &port : orderedPorts(ports))
        paths.append(port.path);
    QCOMPARE(paths, order);
}

// Each line says what its port is; with no port a board may be on, the user
// hears what to do.
void TestCommandLine::portsListed_data()
{
    using Kind = SerialPortEntry::Kind;
    QTest::addColumn<QList<SerialPortEntry>>("ports");
    QTest::addColumn<QStringList>("says"); // on each port's line, after its path and a tab
    QTest::addColumn<bool>("advised");
    // Path, description and kind, as the port's line shows them.
    const SerialPortEntry mega{"/dev/ttyACM0", "Mega 2560 R3 (2341:0042)", Kind::Mega};
    const SerialPortEntry clone{"/dev/ttyUSB0", "USB2.0-Serial (1a86:7523)", Kind::Clone};
    const SerialPortEntry other{"/dev/ttyACM1", "Pico (2e8a:000a)", Kind::Other};
    // The computer's own port has no description.
    const SerialPortEntry builtin{"/dev/ttyS0", {}, Kind::Builtin};
    QTest::newRow("a Mega") << QList{mega}
                            << QStringList{"Arduino Mega 2560: Mega 2560 R3 (2341:0042)"} << false;
    QTest::newRow("a clone's chip")
        << QList{clone} << QStringList{"maybe a compatible board: USB2.0-Serial (1a86:7523)"}
        << false;
    QTest::newRow("another USB device") << QList{other} << QStringList{"Pico (2e8a:000a)"} << false;
    // A port that cannot be a board still gets the advice.
    QTest::newRow("the computer's own port")
        << QList{builtin} << QStringList{"serial port, not an Arduino"} << true;
    // With a Mega present there is no advice, even beside the computer's port.
    QTest::newRow("a board beside the computer's port")
        << QList{mega, builtin} << QStringList{"Arduino Mega 2560", "not an Arduino"} << false;
    // No ports: no lines, but the advice.
    QTest::newRow("no ports") << QList<SerialPortEntry>{} << QStringList{} << true;
}

// listPorts writes one line per port into list and returns a JobResult whose message carries the
// advice; the status is 0 even with no ports. Line i must start with port i's path and a tab, so
// the lines keep the order they were given in.
void TestCommandLine::portsListed()
{
    QFETCH(QList<SerialPortEntry>, ports);
    QFETCH(QStringList, says);
    QFETCH(bool, advised);
    QByteArray list;
    const JobResult listed = listPorts(ports, &list);
    QCOMPARE(listed.status, 0);
    QCOMPARE(listed.message.contains(u"plug it in"), advised);
    const QStringList lines = QString::fromUtf8(list).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), ports.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QVERIFY2(lines[i].startsWith(ports[i].path + u'\t'), qPrintable(lines[i]));
        QVERIFY2(lines[i].contains(says[i]), qPrintable(lines[i]));
    }
}

// Under a Chinese locale the help and every complaint are Chinese, Qt's own
// too; under the C locale, a script's, English whatever LANGUAGE says.
void TestCommandLine::chineseThroughout_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("chinese");
    // Chinese comes from LANG alone in most rows.
    const QStringList taiwan{"LANG=zh_TW.UTF-8"};
    QTest::newRow("help") << QStringList{"--help"} << taiwan << true;
    QTest::newRow("unknown option") << QStringList{"--顏色"} << taiwan << true;
    QTest::newRow("missing value") << QStringList{"--title"} << taiwan << true;
    QTest::newRow("stray argument") << QStringList{"你好"} << taiwan << true;
    QTest::newRow("unknown face") << QStringList{"--face", "隸書"} << taiwan << true;
    QTest::newRow("unknown layout") << QStringList{"--layout", "網頁"} << taiwan << true;
    QTest::newRow("show beside a title")
        << QStringList{"--show", "節目", "--title", "歡迎"} << taiwan << true;
    QTest::newRow("title twice") << QStringList{"--title", "歡迎", "--title-file", "標題"} << taiwan
                                 << true;
    QTest::newRow("one file for two outputs")
        << QStringList{"-o", "甲", "--hex", "甲"} << taiwan << true;
    QTest::newRow("both from standard input")
        << QStringList{"--title-file", "-", "--text-file", "-"} << taiwan << true;
    QTest::newRow("upload to no port") << QStringList{"--upload", ""} << taiwan << true;
    QTest::newRow("past the sketch's SRAM")
        << QStringList{"--text", QString(300, u'a'), "-o", "/dev/null"} << taiwan << true;
    // LANGUAGE chooses Chinese even though LANG is English.
    QTest::newRow("through LANGUAGE")
        << QStringList{"--help"} << QStringList{"LANG=en_US.UTF-8", "LANGUAGE=zh_TW:en"} << true;
    // Under the C locale English wins even though LANGUAGE asks for Chinese, whether set through
    // LC_ALL or LANG.
    QTest::newRow("help under C") << QStringList{"--help"}
                                  << QStringList{"LC_ALL=C.UTF-8", "LANGUAGE=zh_TW"} << false;
    QTest::newRow("unknown face under C")
        << QStringList{"--face", "隸書"} << QStringList{"LANG=C", "LANGUAGE=zh_TW"} << false;
}

void TestCommandLine::chineseThroughout()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, chinese);
    // Clears the four locale variables the test itself may have inherited, so only the row's
    // settings decide the language; standard output and standard error are joined into one text.
    const auto said = [&](const QStringList &settings) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        for (const QString &setting : settings)
            env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        process.setProcessEnvironment(env);
        process.start(CLI_PATH, arguments);
        process.closeWriteChannel();
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    };
    QString text = said(environment);
    if (!chinese) {
        // Rows that stay English must give exactly what a plain C.UTF-8 run gives.
        QCOMPARE(text, said({"LANG=C.UTF-8"}));
        return;
    }
    // At least one Han character must appear.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\p{Han}"))), qPrintable(text));
    // Left in English: the program's and the options' names, the value names,
    // the layouts and faces as typed, and names of things.
    text.remove(QStringLiteral(CLI_PATH)).remove(QStringLiteral("marquee-sketch-cli"));
    // Removes option-like words whole, such as --title-file, and /dev paths.
    text.remove(QRegularExpression(QStringLiteral("--?[a-z][a-z-]*|/dev/\\S+")));
    const QStringList kept{"TEXT", "PATH",    "FACE", "LAYOUT", "PORT", "code", "file",   "ming",
                           "kai",  "Arduino", "Mega", "Intel",  "HEX",  "GIF",  "JSON",   "UTF",
                           "CP",   "LED",     "USB",  "SRAM",   "Ctrl", "kill", "EEPROM", "TIME"};
    // Any run of two or more ASCII letters left must be on the kept list; single letters pass.
    QRegularExpressionMatchIterator words =
        QRegularExpression(QStringLiteral("[A-Za-z]{2,}")).globalMatch(text);
    while (words.hasNext()) {
        const QString word = words.next().captured();
        QVERIFY2(kept.contains(word), qPrintable(word + u'\n' + text));
    }
}

// QTEST_MAIN supplies main and runs each private slot, row by row; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCommandLine)
#include "TestCommandLine.moc"
