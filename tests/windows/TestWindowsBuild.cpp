// The Windows programs under Wine against this build's: the same inputs must
// give the same sketch text, sketch file and flash image byte for byte, and an
// upload through a COM port must leave that image on a virtual Mega 2560.
// MARQUEE_WINDOWS_BUILD names the Windows build folder (make test-windows).

#include "../board/HexImage.h"
#include "../board/VirtualBoard.h"
#include "board/PagePlan.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestWindowsBuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameOutput_data();
    void sameOutput();
    void deviceNames_data();
    void deviceNames();
    void userFonts();
    void uploadThroughComPort_data();
    void uploadThroughComPort();
    void liveThroughComPort();

private:
    // Runs a program with arguments; its exit status, standard error into *err.
    // Windows programs see the faces in fonts, the stand-ins unless told.
    int run(const QString &program, const QStringList &arguments, QByteArray *err, bool windows,
            const QString &fonts = {}) const;
    QByteArray read(const QString &name) const;

    QString m_build;
    QString m_wine;
    QTemporaryDir m_dir;
};

void TestWindowsBuild::initTestCase()
{
    m_build = qEnvironmentVariable("MARQUEE_WINDOWS_BUILD");
    QVERIFY2(QFile::exists(m_build + QStringLiteral("/bin/marquee-sketch-cli.exe")),
             "MARQUEE_WINDOWS_BUILD must name a Windows build folder; make test-windows does");
    m_wine = QStandardPaths::findExecutable(
        QStringLiteral("wine64"), {QStringLiteral("/usr/bin"), QStringLiteral("/usr/lib/wine")});
    QVERIFY2(!m_wine.isEmpty(), "wine64 is not installed");
    QVERIFY(m_dir.isValid());
}

int TestWindowsBuild::run(const QString &program, const QStringList &arguments, QByteArray *err,
                          bool windows, const QString &fonts) const
{
    QProcess process;
    if (windows) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("WINEPREFIX"), m_build + QStringLiteral("/wine"));
        environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
        environment.insert(QStringLiteral("WINEQT_QPA_FONTDIR"),
                           QStringLiteral("Z:") +
                               (fonts.isEmpty() ? m_build + QStringLiteral("/wine-fonts") : fonts));
        process.setProcessEnvironment(environment);
        process.start(m_wine, QStringList{m_build + QStringLiteral("/bin/") + program} + arguments);
    } else {
        process.start(QStringLiteral(CLI_PATH), arguments);
    }
    process.waitForFinished(120000);
    *err = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QByteArray TestWindowsBuild::read(const QString &name) const
{
    QFile file(m_dir.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestWindowsBuild::sameOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("option"); // where the output goes
    QTest::newRow("the default texts, code box") << QStringList{} << "-o";
    QTest::newRow("標楷體 bold italic, Big5 file")
        << QStringList{"--title",  "歡迎光臨", "--text", "今天天氣很好，一起去郊遊！ABC 123",
                       "--face",   "kai",      "--bold", "--italic",
                       "--layout", "file"}
        << "-o";
    QTest::newRow("the wiring test, Big5 file")
        << QStringList{"--test-pattern", "--layout", "file"} << "-o";
    QTest::newRow("the player and its text, HEX")
        << QStringList{"--title", "新年快樂", "--text", "恭喜發財"} << "--hex";
}

void TestWindowsBuild::sameOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, option);
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    QByteArray err;
    QCOMPARE(run({},
                 arguments + QStringList{option, m_dir.filePath(tag + QStringLiteral(".linux"))},
                 &err, false),
             0);
    QVERIFY2(
        run(QStringLiteral("marquee-sketch-cli.exe"),
            arguments + QStringList{option, QStringLiteral("Z:") +
                                                m_dir.filePath(tag + QStringLiteral(".windows"))},
            &err, true) == 0,
        err.constData());
    const QByteArray expected = read(tag + QStringLiteral(".linux"));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(read(tag + QStringLiteral(".windows")), expected);
}

// Every folder has Windows' device names: NUL is written to, a file that
// would take such a name is refused in words that say so, and a port is
// named as typed, never as a file in the current folder.
void TestWindowsBuild::deviceNames_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::newRow("-o NUL") << QStringList{"-o", "NUL"} << 0 << "";
    QTest::newRow("a reserved name with a suffix")
        << QStringList{"-o", "COM1.ino"} << 1 << "keeps the name COM1 for a device";
    QTest::newRow("one in lower case")
        << QStringList{"-o", "aux.txt"} << 1 << "keeps the name AUX for a device";
    QTest::newRow("a port that is not there")
        << QStringList{"--upload", "COM13"} << 1 << "there is no port COM13;";
}

void TestWindowsBuild::deviceNames()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, said);
    QByteArray err;
    QCOMPARE(run(QStringLiteral("marquee-sketch-cli.exe"), arguments, &err, true), status);
    QVERIFY2(QString::fromUtf8(err).contains(said), err.constData());
}

// A face installed for one user lives in the user's AppData, apart from the
// system's fonts folder: the command line finds it there too.
void TestWindowsBuild::userFonts()
{
    QDir users(m_build + QStringLiteral("/wine/drive_c/users"));
    const QStringList names = users.entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                  .filter(QRegularExpression(QStringLiteral("^(?!Public$)")));
    QVERIFY(!names.isEmpty());
    QDir fonts(
        users.filePath(names.first() + QStringLiteral("/AppData/Local/Microsoft/Windows/Fonts")));
    QVERIFY(fonts.mkpath(QStringLiteral(".")));
    const QDir standIns(m_build + QStringLiteral("/wine-fonts"));
    for (const QString &face : standIns.entryList(QDir::Files))
        QVERIFY(QFile::link(standIns.filePath(face), fonts.filePath(face)));
    const QString none = m_dir.filePath(QStringLiteral("no-fonts"));
    QVERIFY(QDir().mkpath(none));

    QByteArray err;
    QCOMPARE(run({}, {"-o", m_dir.filePath(QStringLiteral("user.linux"))}, &err, false), 0);
    const int status =
        run(QStringLiteral("marquee-sketch-cli.exe"),
            {"-o", QStringLiteral("Z:") + m_dir.filePath(QStringLiteral("user.windows"))}, &err,
            true, none);
    for (const QString &face : standIns.entryList(QDir::Files))
        fonts.remove(face);
    QVERIFY2(status == 0 && err.isEmpty(), err.constData());
    QCOMPARE(read(QStringLiteral("user.windows")), read(QStringLiteral("user.linux")));
}

void TestWindowsBuild::uploadThroughComPort_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("COM5") << "COM5";
    // A USB board often gets COM10 or higher, which opens only as \\.\COM12.
    QTest::newRow("COM12, by its short name") << "COM12";
}

void TestWindowsBuild::uploadThroughComPort()
{
    QFETCH(QString, name);
    const QStringList texts{"--title", "新年快樂", "--text", "恭喜發財"};
    QByteArray err;
    QCOMPARE(run({}, texts + QStringList{"--hex", m_dir.filePath(QStringLiteral("image.hex"))},
                 &err, false),
             0);
    const QByteArray image = hexImage(read(QStringLiteral("image.hex")));
    QVERIFY(!image.isEmpty());

    VirtualBoard board;
    const QString port = board.start(0);
    QVERIFY(!port.isEmpty());
    // A Wine COM port is whatever its dosdevices link names.
    const QString link = m_build + QStringLiteral("/wine/dosdevices/") + name.toLower();
    QFile::remove(link);
    QVERIFY(QFile::link(port, link));
    const int status = run(QStringLiteral("marquee-sketch-cli.exe"),
                           texts + QStringList{"--upload", name}, &err, true);
    QFile::remove(link);
    QVERIFY2(status == 0, err.constData());
    QVERIFY(board.finished());
    QCOMPARE(board.pagesWritten(), image.size() / 256 + 1);
    QCOMPARE(board.flash().left(image.size()), burntImage(image));
}

// A live show from the Windows program reaches a sign that plays a burnt one,
// through a COM port opened with DTR held low.
void TestWindowsBuild::liveThroughComPort()
{
    const QStringList burnt{"--title", "新年快樂", "--text", "恭喜發財"};
    const QStringList live{"--title", "即時", "--text", "看板"};
    QByteArray err;
    for (const auto &[texts, name] : {std::pair{burnt, "burnt.hex"}, std::pair{live, "live.hex"}})
        QCOMPARE(run({}, texts + QStringList{"--hex", m_dir.filePath(QString::fromLatin1(name))},
                     &err, false),
                 0);
    // The live show's first frame, as its burnt image plays it.
    QFile liveImage(m_dir.filePath(QStringLiteral("live.bin")));
    QVERIFY(liveImage.open(QIODevice::WriteOnly));
    liveImage.write(hexImage(read(QStringLiteral("live.hex"))));
    liveImage.close();
    QProcess probe;
    probe.start(QStringLiteral(PROBE_PATH), {"--image", liveImage.fileName(), "1"});
    QVERIFY(probe.waitForFinished(30000));
    const QString first =
        QString::fromLatin1(probe.readAllStandardOutput()).section(u'\n', 1, 1).section(u' ', 2);
    QVERIFY(!first.isEmpty());

    VirtualBoard board;
    const QString port = board.start(600, burntImage(hexImage(read(QStringLiteral("burnt.hex")))));
    QVERIFY(!port.isEmpty());
    const QString link = m_build + QStringLiteral("/wine/dosdevices/com7");
    QFile::remove(link);
    QVERIFY(QFile::link(port, link));
    const int status = run(QStringLiteral("marquee-sketch-cli.exe"),
                           live + QStringList{"--live", "COM7"}, &err, true);
    QFile::remove(link);
    QVERIFY2(status == 0, err.constData());
    QStringList frames;
    for (const QString &run : board.runs())
        frames.append(run.section(u' ', 2));
    QVERIFY(frames.contains(first));
}

QTEST_GUILESS_MAIN(TestWindowsBuild)
#include "TestWindowsBuild.moc"
