// The window under Windows' own platform (its face list, FreeType drawing)
// against the command line: 產生 must fill the code box with the very text
// `-o` writes, from the same face files, and both warn alike of a missing face.
// MARQUEE_FACES_INSTALLED says whether the Wine it runs in has the two faces.

#include "platform/Clipboard.h"
#include "window/Form1.h"
#include "window/StatusLine.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Both overrides do nothing, so anything the form hands its clipboard is dropped and the test
// needs no real clipboard.
class NoClipboard : public Clipboard
{
public:
    void clear() override {}
    void setText(const QString &) override {}
};

} // namespace

class TestWindowFaces : public QObject
{
    Q_OBJECT

private slots:
    void sameAsCommandLine_data();
    void sameAsCommandLine();
};

void TestWindowFaces::sameAsCommandLine_data()
{
    QTest::addColumn<QString>("option"); // the face's radio button
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // Option1 is sent to the command line as the face ming and Option2 as kai, so each row
    // exercises one face; only the second turns bold and italic on.
    QTest::newRow("新細明體") << "Option1" << false << false << "歡迎光臨"
                              << "今天天氣很好，一起去郊遊！ABC 123";
    QTest::newRow("標楷體 bold italic") << "Option2" << true << true << "新年快樂"
                                        << "恭喜發財 2027";
}

// Fills the form from the row, clicks Command1 and keeps Text3's text and whether the status line
// warned, then gives the command line the same inputs and compares its file and its warning with
// the window's.
void TestWindowFaces::sameAsCommandLine()
{
    QFETCH(QString, option);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, title);
    QFETCH(QString, text);

    NoClipboard clipboard;
    Form1 form(clipboard);
    form.show();
    form.findChild<QRadioButton *>(option)->setChecked(true);
    form.findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(bold);
    form.findChild<QCheckBox *>(QStringLiteral("Check2"))->setChecked(italic);
    form.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(title);
    form.findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(text);
    // The code box and status line are read right after the click, so generation has to be done by
    // the time the click returns.
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    const QString window = form.findChild<QPlainTextEdit *>(QStringLiteral("Text3"))->toPlainText();
    // Any text at all on the status line counts as a warning.
    const bool windowWarned = !form.findChild<StatusLine *>()->text().isEmpty();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Any option other than Option1 maps to kai.
    QStringList arguments{QStringLiteral("--title"),
                          title,
                          QStringLiteral("--text"),
                          text,
                          QStringLiteral("--face"),
                          option == QLatin1String("Option1") ? QStringLiteral("ming")
                                                             : QStringLiteral("kai"),
                          QStringLiteral("-o"),
                          dir.filePath(QStringLiteral("code.txt"))};
    // The style flags are added only when the row sets them.
    if (bold)
        arguments << QStringLiteral("--bold");
    if (italic)
        arguments << QStringLiteral("--italic");
    QProcess cli;
    // The command-line program is looked for in the folder that holds this test's executable.
    cli.start(QCoreApplication::applicationDirPath() + QStringLiteral("/marquee-sketch-cli.exe"),
              arguments);
    // Waits at most 120000 ms, two minutes; a longer run fails the test.
    QVERIFY(cli.waitForFinished(120000));
    QCOMPARE(cli.exitCode(), 0);
    // Only the exact value 1 counts as installed; when it is unset or holds anything else, both
    // sides must warn.
    const bool installed = qEnvironmentVariable("MARQUEE_FACES_INSTALLED") == QLatin1String("1");
    QCOMPARE(windowWarned, !installed);
    // Any output on the command line's standard error counts as its warning.
    QCOMPARE(!cli.readAllStandardError().isEmpty(), !installed);
    QFile file(dir.filePath(QStringLiteral("code.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // CRLF pairs in the file become LF before comparing, so line endings alone cannot make the two
    // texts differ.
    QCOMPARE(window, QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n"), "\n"));
}

// QTEST_MAIN starts a full application here, which the widgets of Form1 need.
QTEST_MAIN(TestWindowFaces)
#include "TestWindowFaces.moc"
