// The product's own burn, from the command line and from 燒錄, to a virtual
// Mega 2560 that runs the board's real bootloader: the flash must hold exactly
// the HEX --hex writes, the player must then scan out the modelled frames, and
// a second burn must write only the pages up to the last one that changed.

#include "HexImage.h"
#include "ProbedRuns.h"
#include "VirtualBoard.h"
#include "board/PagePlan.h"
#include "canvas/GlyphCanvas.h"
#include "common/Messages.h"
#include "generator/DefaultTexts.h"
#include "generator/GenerationRun.h"
#include "generator/Show.h"
#include "generator/SignShow.h"
#include "output/ShowFile.h"
#include "platform/Clipboard.h"
#include "show_image.h"
#include "window/Form1.h"
#include "window/ShowWindow.h"
#include "window/StatusLine.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

struct NoClipboard : Clipboard
{
    void clear() override {}
    void setText(const QString &) override {}
};

// A pseudo-terminal whose other end nobody reads; says whether anything was sent to it.
class DeafPort
{
public:
    DeafPort() : m_master(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        grantpt(m_master);
        unlockpt(m_master);
    }
    ~DeafPort() { close(m_master); }
    QString path() const { return QString::fromLatin1(ptsname(m_master)); }
    bool touched() const
    {
        char byte;
        return read(m_master, &byte, 1) == 1;
    }

private:
    int m_master;
};

QByteArray cli(const QStringList &arguments, int *status, QByteArray *err = nullptr,
               const QString &folder = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(CLI_PATH), arguments);
    process.waitForFinished(120000);
    *status = process.exitCode();
    if (err)
        *err = process.readAllStandardError();
    return process.readAllStandardOutput();
}

// Whether process pid holds port open.
bool portOpenBy(qint64 pid, const QString &port)
{
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString &fd : QDir(folder).entryList(QDir::Files | QDir::System))
        if (QFile::symLinkTarget(folder + u'/' + fd) == port)
            return true;
    return false;
}

// The flash image a --hex of arguments holds.
QByteArray imageOf(const QStringList &arguments, const QString &folder)
{
    int status = -1;
    const QString hex = folder + QStringLiteral("/image.hex");
    cli(arguments + QStringList{QStringLiteral("--hex"), hex}, &status);
    QFile file(hex);
    return status == 0 && file.open(QIODevice::ReadOnly) ? hexImage(file.readAll()) : QByteArray();
}

} // namespace

class TestUpload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void uploadRunsAsModelled_data();
    void uploadRunsAsModelled();
    void showUploadRunsAsModelled_data();
    void showUploadRunsAsModelled();
    void titleEditWritesLittle();
    void killedBurnRepaired();
    void refused_data();
    void refused();
    void cliInterrupted_data();
    void cliInterrupted();
    void withoutAnswer_data();
    void withoutAnswer();
    void windowInterrupted_data();
    void windowInterrupted();
    void windowClosedMidUpload();
    void windowLive();

private:
    template <typename T> T *control(const char *name)
    {
        return m_form->findChild<T *>(QLatin1String(name));
    }
    QString status() { return control<QLabel>("status")->text(); }

    QTemporaryDir m_dir;
    // The text's sketch and the wiring test's: their flash images and scans.
    QByteArray m_image[2];
    ProbedRuns m_expected[2];
    NoClipboard m_clipboard;
    std::unique_ptr<Form1> m_form;
};

void TestUpload::initTestCase()
{
    Messages::installTranslations(QLocale(QLocale::Chinese, QLocale::Taiwan));
    for (const bool pattern : {false, true}) {
        int status = -1;
        const QString hex = m_dir.filePath(QStringLiteral("%1.hex").arg(pattern));
        cli(pattern ? QStringList{"--test-pattern", "--hex", hex} : QStringList{"--hex", hex},
            &status);
        QCOMPARE(status, 0);
        QFile file(hex);
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_image[pattern] = hexImage(file.readAll());
        QVERIFY(m_image[pattern].size() > 500);
    }
    GlyphCanvas canvas;
    SketchData data;
    codeBoxRun(kDefaultTitle, kDefaultText, canvas, &data);
    m_expected[false] = probedRuns(SignProgram(signClassic(data)));
    m_expected[true] = probedRuns(SignProgram(signTestPattern()));
}

void TestUpload::init()
{
    m_form = std::make_unique<Form1>(m_clipboard);
    m_form->show();
}

void TestUpload::cleanup()
{
    m_form.reset();
}

void TestUpload::uploadRunsAsModelled_data()
{
    QTest::addColumn<bool>("window");
    QTest::addColumn<bool>("pattern");
    QTest::newRow("command line") << false << false;
    QTest::newRow("燒錄") << true << false;
    QTest::newRow("燒錄測試圖樣") << true << true;
}

void TestUpload::uploadRunsAsModelled()
{
    QFETCH(bool, window);
    QFETCH(bool, pattern);
    VirtualBoard board;
    const QString port = board.start(m_expected[pattern].scans);
    QVERIFY(!port.isEmpty());
    if (window) {
        control<QComboBox>("Combo1")->setEditText(port);
        if (pattern)
            control<QAction>("burnTestPattern")->trigger();
        else
            QTest::mouseClick(control<QAbstractButton>("Command4"), Qt::LeftButton);
        QCOMPARE(control<QAbstractButton>("Command4")->text(), QStringLiteral("取消"));
        QTRY_VERIFY_WITH_TIMEOUT(status().startsWith(QStringLiteral("已燒錄")), 60000);
        QCOMPARE(control<QAbstractButton>("Command4")->text(), QStringLiteral("燒錄"));
        // The wiring test leaves the text's work alone.
        QCOMPARE(control<QPlainTextEdit>("Text3")->toPlainText() == QStringLiteral("Text3"),
                 pattern);
    } else {
        // A port named from the current folder, through a link, as udev rules make them.
        QVERIFY(QFile::link(port, m_dir.filePath(QStringLiteral("myboard"))));
        int status = -1;
        QByteArray err;
        cli({QStringLiteral("--upload"), QStringLiteral("myboard")}, &status, &err, m_dir.path());
        QFile::remove(m_dir.filePath(QStringLiteral("myboard")));
        QVERIFY2(status == 0, err.constData());
    }
    QCOMPARE(board.runs(), m_expected[pattern].lines);
    const QByteArray flash = board.flash();
    const QByteArray &image = m_image[pattern];
    QCOMPARE(flash.left(image.size()), burntImage(image));
    QCOMPARE(flash.mid(image.size()).count('\xff'), flash.size() - image.size());
    // An erased board: every page, then page 0 again with the root that makes it whole.
    QCOMPARE(board.pagesWritten(), image.size() / 256 + 1);
}

void TestUpload::showUploadRunsAsModelled_data()
{
    QTest::addColumn<bool>("window");
    QTest::newRow("command line") << false;
    QTest::newRow("節目 燒錄") << true;
}

// A show, uploaded from the command line or the show window, leaves its HEX in
// the flash and plays as modelled.
void TestUpload::showUploadRunsAsModelled()
{
    QFETCH(bool, window);
    const QByteArray json = R"({"brightness": 5, "scenes": [
        {"text": "節目", "effect": "scroll-down", "scans": 2},
        {"text": "燒錄", "effect": "run-right", "scans": 1}]})";
    const QString path = m_dir.filePath(QStringLiteral("show.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(json) == json.size());
    file.close();
    Show show;
    QString error;
    QVERIFY(readShow(json, &show, &error));
    const ProbedRuns expected = probedRuns(SignProgram(signShow(show, sampleShow(show))));

    int status = -1;
    const QString hex = m_dir.filePath(QStringLiteral("show.hex"));
    cli({"--show", path, "--hex", hex}, &status);
    QCOMPARE(status, 0);
    QFile hexFile(hex);
    QVERIFY(hexFile.open(QIODevice::ReadOnly));
    const QByteArray image = hexImage(hexFile.readAll());

    VirtualBoard board;
    const QString port = board.start(expected.scans);
    QVERIFY(!port.isEmpty());
    if (window) {
        control<QComboBox>("Combo1")->setEditText(port);
        QTest::mouseClick(control<QAbstractButton>("Command6"), Qt::LeftButton);
        auto *shows = m_form->findChild<ShowWindow *>();
        QVERIFY(shows);
        shows->setShow(show);
        auto *burn = shows->findChild<QPushButton *>("burn");
        QTest::mouseClick(burn, Qt::LeftButton);
        QTRY_COMPARE(burn->text(), QStringLiteral("取消"));
        // One upload at a time: the main window's waits.
        QVERIFY(!control<QAbstractButton>("Command4")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(
            shows->findChild<QLabel *>("status")->text().startsWith(QStringLiteral("已燒錄")),
            60000);
        QCOMPARE(burn->text(), QStringLiteral("燒錄"));
        QVERIFY(control<QAbstractButton>("Command4")->isEnabled());
    } else {
        QByteArray err;
        cli({"--show", path, "--upload", port}, &status, &err);
        QVERIFY2(status == 0, err.constData());
    }
    QCOMPARE(board.runs(), expected.lines);
    QCOMPARE(board.flash().left(image.size()), burntImage(image));
}

// After a title edit, a burn writes only the pages up to the title's columns:
// the long text's pages stay as they were.
void TestUpload::titleEditWritesLittle()
{
    const QStringList longText{"--text", QStringLiteral("跑馬燈節目秀").repeated(100)};
    const QStringList edited = QStringList{"--title", QStringLiteral("特價")} + longText;
    const QByteArray held = imageOf(longText, m_dir.path());
    const QByteArray image = imageOf(edited, m_dir.path());
    QVERIFY(!held.isEmpty() && !image.isEmpty());
    qsizetype lastChanged = image.size() / 256 - 1;
    while (lastChanged > 0 && image.mid(lastChanged * 256, 256) == held.mid(lastChanged * 256, 256))
        --lastChanged;

    VirtualBoard board;
    const QString port = board.start(1, burntImage(held));
    QVERIFY(!port.isEmpty());
    int status = -1;
    QByteArray err;
    cli(edited + QStringList{"--upload", port}, &status, &err);
    QVERIFY2(status == 0, err.constData());
    QVERIFY(!board.runs().isEmpty());
    QCOMPARE(board.flash().left(image.size()), burntImage(image));
    // Pages 0 to the last changed one, then page 0 again; column pages go by
    // blocks, so the rest of the last one's block may come too.
    const int pages = board.pagesWritten();
    QVERIFY2(pages >= lastChanged + 2 && pages <= lastChanged + SHOW_BLOCK_PAGES + 1 &&
                 pages < image.size() / 256 / 2,
             qPrintable(QStringLiteral("%1 pages of %2, the last changed %3")
                            .arg(pages)
                            .arg(image.size() / 256)
                            .arg(lastChanged)));
}

// A burn killed half way leaves a board the next burn writes whole.
void TestUpload::killedBurnRepaired()
{
    const QStringList longText{"--text", QStringLiteral("跑馬燈節目秀").repeated(40)};
    const QByteArray image = imageOf(longText, m_dir.path());
    QVERIFY(!image.isEmpty());
    VirtualBoard board;
    const QString port = board.start(1);
    QVERIFY(!port.isEmpty());
    QProcess first;
    first.start(QStringLiteral(CLI_PATH), longText + QStringList{"--upload", port});
    QTRY_VERIFY_WITH_TIMEOUT(portOpenBy(first.processId(), port), 30000);
    QTest::qWait(1500);
    first.kill();
    QVERIFY(first.waitForFinished(10000));

    int status = -1;
    QByteArray err;
    cli(longText + QStringList{"--upload", port}, &status, &err);
    QVERIFY2(status == 0, err.constData());
    QVERIFY(!board.runs().isEmpty());
    QCOMPARE(board.flash().left(image.size()), burntImage(image));
    // The first burn wrote some pages, the second all of them.
    QVERIFY2(board.pagesWritten() > image.size() / 256 + 1,
             qPrintable(QString::number(board.pagesWritten())));
}

void TestUpload::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing port") << QStringList{"--upload", "/dev/no-such-port"}
                                  << "there is no port /dev/no-such-port";
    QTest::newRow("too long for the flash")
        << QStringList{"--text", QString(20000, u'一'), "--upload", "PORT"}
        << "bytes of flash, more than the 245760";
}

void TestUpload::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    DeafPort port;
    arguments.replaceInStrings(QStringLiteral("PORT"), port.path());
    int status = -1;
    QByteArray err;
    cli(arguments, &status, &err);
    QCOMPARE(status, 1);
    QVERIFY2(QString::fromUtf8(err).contains(message), err.constData());
    QVERIFY(!port.touched());
}

// A signal mid-burn stops it at once and says what the sign now shows.
void TestUpload::cliInterrupted_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestUpload::cliInterrupted()
{
    QFETCH(int, signal);
    VirtualBoard board;
    const QString port = board.start(1);
    QVERIFY(!port.isEmpty());
    QProcess process;
    process.start(QStringLiteral(CLI_PATH), {QStringLiteral("--upload"), port});
    QTRY_VERIFY_WITH_TIMEOUT(portOpenBy(process.processId(), port), 30000);
    kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 128 + signal);
    QVERIFY(process.readAllStandardError().contains("before anything was written"));
}

// No answer: one sentence, and the tools' own words a click or --verbose away.
void TestUpload::withoutAnswer_data()
{
    QTest::addColumn<bool>("window");
    QTest::newRow("燒錄, 詳細") << true;
    QTest::newRow("command line, --verbose") << false;
}

void TestUpload::withoutAnswer()
{
    QFETCH(bool, window);
    DeafPort port;
    if (!window) {
        int status = -1;
        QByteArray err;
        cli({"--verbose", "--upload", port.path()}, &status, &err);
        QCOMPARE(status, 1);
        // The sign-on the board never answered, as sent.
        QVERIFY2(err.contains("> 1b 01 00 01 0e 01 14"), err.constData());
        QVERIFY(err.trimmed().endsWith("holds the port"));
        return;
    }
    control<QComboBox>("Combo1")->setEditText(port.path());
    QTest::mouseClick(control<QAbstractButton>("Command4"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(status().contains(QStringLiteral("沒有回應")), 30000);
    QCOMPARE(control<QAbstractButton>("Command4")->text(), QStringLiteral("燒錄"));

    QString details;
    QTimer::singleShot(100, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            details = box->detailedText();
            box->accept();
        }
    });
    QVERIFY(status().contains(QStringLiteral("詳細")));
    emit control<QLabel>("status")->linkActivated(QStringLiteral("#log"));
    QVERIFY2(details.contains(QStringLiteral("> 1b 01 00 01 0e 01 14")), qPrintable(details));
}

void TestUpload::windowInterrupted_data()
{
    QTest::addColumn<bool>("unplug");
    QTest::addColumn<QString>("message");
    QTest::newRow("取消") << false << QStringLiteral("已取消");
    QTest::newRow("board unplugged") << true << QStringLiteral("燒錄時連接埠");
}

void TestUpload::windowInterrupted()
{
    QFETCH(bool, unplug);
    QFETCH(QString, message);
    VirtualBoard board;
    const QString port = board.start(1);
    QVERIFY(!port.isEmpty());
    control<QComboBox>("Combo1")->setEditText(port);
    auto *burn = control<QAbstractButton>("Command4");
    QTest::mouseClick(burn, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(status().startsWith(QStringLiteral("寫入板子")), 30000);
    if (unplug)
        board.unplug();
    else
        QTest::mouseClick(burn, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(status().startsWith(message), 30000);
    QCOMPARE(burn->text(), QStringLiteral("燒錄"));
}

// Closing the window mid-upload asks first; kept open, the upload goes on;
// closed, the burn stops and lets the port go.
void TestUpload::windowClosedMidUpload()
{
    VirtualBoard board;
    const QString port = board.start(1);
    QVERIFY(!port.isEmpty());
    control<QComboBox>("Combo1")->setEditText(port);
    QTest::mouseClick(control<QAbstractButton>("Command4"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(status().startsWith(QStringLiteral("寫入板子")), 30000);

    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString asked;
        QTimer::singleShot(100, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked = box->text();
                box->button(answer)->click();
            }
        });
        const bool closed = m_form->close();
        QVERIFY2(asked.contains(QStringLiteral("燒錄還沒完成")), qPrintable(asked));
        QCOMPARE(closed, answer == QMessageBox::Yes);
        if (answer == QMessageBox::No)
            QVERIFY(portOpenBy(QCoreApplication::applicationPid(), port));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!portOpenBy(QCoreApplication::applicationPid(), port), 2000);
}

QTEST_MAIN(TestUpload)
// 即時 on a sign that holds a burnt show: 產生 is on the sign at once, and
// 即時 off returns it to the burnt show; a burn while it is on takes the port.
void TestUpload::windowLive()
{
    const QByteArray held = imageOf({"--title", "舊", "--text", "舊"}, m_dir.path());
    QVERIFY(!held.isEmpty());
    VirtualBoard board;
    const QString port = board.start(1500, burntImage(held));
    QVERIFY(!port.isEmpty());
    control<QComboBox>("Combo1")->setEditText(port);
    control<QLineEdit>("Text1")->setText(QStringLiteral("新"));
    control<QLineEdit>("Text2")->setText(QStringLiteral("新"));
    auto *live = control<QCheckBox>("live");
    auto *status = m_form->findChild<StatusLine *>();
    live->setChecked(true);
    QTRY_VERIFY2_WITH_TIMEOUT(status->text().contains(QStringLiteral("現在顯示新的文字")),
                              qPrintable(status->text()), 10000);
    live->setChecked(false);
    QTRY_VERIFY_WITH_TIMEOUT(status->text().contains(QStringLiteral("回到燒錄的節目")), 10000);
    QVERIFY(!live->isChecked());

    // Each show starts with its title's first frame: the burnt one's, the
    // live one's, then the burnt one's again.
    GlyphCanvas canvas;
    const auto firstFrame = [&canvas](const QString &text) {
        return probedRuns(SignProgram(signClassic(sampleTexts(text, text, canvas, kCodeBoxMargin))))
            .lines.first()
            .section(u' ', 2);
    };
    QStringList frames;
    for (const QString &run : board.runs())
        frames.append(run.section(u' ', 2));
    const qsizetype shown = frames.indexOf(firstFrame(QStringLiteral("新")));
    QVERIFY(shown > 0);
    QCOMPARE(frames.first(), firstFrame(QStringLiteral("舊")));
    QVERIFY(frames.indexOf(firstFrame(QStringLiteral("舊")), shown) > shown);
}

#include "TestUpload.moc"
