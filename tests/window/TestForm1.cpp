/*
 * Drives the main window Form1 through its named controls as a user would, and checks its layout,
 * captions, tab order, code generation, copying, stale-code marks, refused burns and sketch file
 * writes. init builds a fresh Form1 on a FakeClipboard before each test and cleanup destroys it.
 * Both also clear whatever stands at bb beside the test program, so no test sees another's files.
 * Expected code and file bytes come from calling codeBoxRun and fileRun directly on a fresh
 * GlyphCanvas, so the window is compared with the generator rather than with fixed text. On Unix,
 * writeFailure lowers the file size limit, and cleanup restores the value init saved.
 */
#include "canvas/GlyphCanvas.h"
#include "common/Messages.h"
#include "generator/DefaultTexts.h"
#include "generator/GenerationRun.h"
#include "output/AnsiSink.h"
#include "output/SketchFile.h"
#include "platform/Clipboard.h"
#include "platform/Folders.h"
#include "window/Form1.h"
#include "window/PreviewWindow.h"

#include "Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// A file size limit fails a write the way a full disk does; Windows has none.
#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// Remembers what a copy did to the clipboard, in order.
class FakeClipboard : public Clipboard
{
public:
    // Each call is logged by name so that copy can check the clipboard is cleared before its text
    // is set.
    void clear() override { calls.append(QStringLiteral("clear")); }
    void setText(const QString &value) override
    {
        calls.append(QStringLiteral("setText"));
        text = value;
    }

    QStringList calls;
    // Holds only the last text set.
    QString text;
};

// The default sketch folder sits beside the running test program.
QString bbFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/bb");
}

QString sketchFile()
{
    return bbFolder() + QStringLiteral("/bb.ino");
}

// A file that cannot be opened yields a marker instead of empty bytes, so a missing file never
// equals expected content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Returns true only when the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What stands at bb: its file bytes, or a marker for a folder.
QByteArray bbSnapshot()
{
    // What stands at bb can be a file, a folder holding a folder bb.ino, a folder holding the
    // sketch, or nothing, which reads as "file bb.ino: (unreadable)". Each gives a different
    // snapshot, so writeFailure notices any change.
    const QFileInfo bb(bbFolder());
    if (bb.isFile())
        return "file bb: " + readAll(bb.filePath());
    const QFileInfo sketch(sketchFile());
    if (sketch.isDir())
        return "folder bb.ino: " +
               QDir(sketch.filePath()).entryList(QDir::NoDotAndDotDot).join(' ').toUtf8();
    return "file bb.ino: " + readAll(sketch.filePath());
}

GlyphCanvas canvasWith(const QString &face, bool bold, bool italic)
{
    GlyphCanvas canvas;
    canvas.setFontName(face);
    canvas.setFontBold(bold);
    canvas.setFontItalic(italic);
    return canvas;
}

// Gives the code box text that a Command1 run produces with the default title and text in this
// font.
QString codeText(const QString &face, bool bold, bool italic)
{
    GlyphCanvas canvas = canvasWith(face, bold, italic);
    return codeBoxRun(kDefaultTitle, kDefaultText, canvas);
}

// Gives the bytes Command5 is expected to write, built through AnsiSink on a canvas left at its
// own settings.
QByteArray fileBytes(const QString &title, const QString &text)
{
    GlyphCanvas canvas;
    AnsiSink sink;
    fileRun(title, text, canvas, sink);
    return sink.bytes();
}

// Stored as an int in writeFailure_data's column and switched on in writeFailure.
enum Obstacle { BbIsFile, SketchIsFolder, FileTooLarge };

} // namespace

class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void startState();
    void tabOrder();
    void nothingOverlaps();
    void wiringHelp();
    void burnRefused_data();
    void burnRefused();
    void textWarnings();
    void generateFillsCodeBox();
    void copy_data();
    void copy();
    void staleCode_data();
    void staleCode();
    void fontChoice_data();
    void fontChoice();
    void writeSketchFile();
    void writeFailure_data();
    void writeFailure();
    void sketchFolder_data();
    void sketchFolder();
    void memoryWarning_data();
    void memoryWarning();

private:
    // Looks a control up by object name among all the form's descendants. A name that is not found
    // gives null.
    template <typename T> T *control(const char *name) const
    {
        return m_form->findChild<T *>(QLatin1String(name));
    }
    void click(const char *name) const
    {
        QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton);
    }
    // Text3's text as a copy hands it on.
    QString copiedCode()
    {
        // Command2 is the copy button, so this goes through the window's own copy path into
        // m_clipboard.
        click("Command2");
        return m_clipboard.text;
    }

    FakeClipboard m_clipboard;
    // Rebuilt in init for each test, so one test's typing and clicks never carry over.
    std::unique_ptr<Form1> m_form;
#ifdef Q_OS_UNIX
    // The process's file size limit as found in init. cleanup puts it back after writeFailure
    // lowers it.
    rlimit m_fileSizeLimit{};
#endif
};

void TestForm1::initTestCase()
{
    // As the program does: the window speaks Traditional Chinese.
    Messages::installTranslations(QLocale(QLocale::Chinese, QLocale::Taiwan));
}

void TestForm1::init()
{
    // After writeFailure, bb may be a folder or a plain file, so both removals run. Neither leaves
    // anything behind when nothing is there.
    QDir(bbFolder()).removeRecursively();
    QFile::remove(bbFolder());
#ifdef Q_OS_UNIX
    getrlimit(RLIMIT_FSIZE, &m_fileSizeLimit);
#endif
    // The log is emptied before the new form is handed m_clipboard, so copy sees only its own
    // calls.
    m_clipboard = FakeClipboard();
    m_form = std::make_unique<Form1>(m_clipboard);
    m_form->show();
    // Waits until the window is on screen, so geometry, focus and grabs reflect a shown window.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestForm1::cleanup()
{
    // The form is destroyed first, then the file size limit and bb are restored.
    m_form.reset();
#ifdef Q_OS_UNIX
    setrlimit(RLIMIT_FSIZE, &m_fileSizeLimit);
#endif
    QDir(bbFolder()).removeRecursively();
    QFile::remove(bbFolder());
}

void TestForm1::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");

    // Geometries are in pixels inside the window. pic and Combo1 show no text in controls, so
    // their caption is empty. Text3's caption is the box's initial content.
    QTest::newRow("pic") << "pic" << QString() << QRect(8, 88, 985, 33);
    QTest::newRow("Command1") << "Command1"
                              << "產生Arduino程式碼" << QRect(40, 520, 113, 33);
    QTest::newRow("Text1") << "Text1" << kDefaultTitle << QRect(8, 8, 81, 33);
    QTest::newRow("Text2") << "Text2" << kDefaultText << QRect(8, 48, 745, 33);
    QTest::newRow("Check1") << "Check1"
                            << "粗體" << QRect(16, 136, 81, 33);
    QTest::newRow("Check2") << "Check2"
                            << "斜體" << QRect(120, 136, 81, 33);
    QTest::newRow("Option1") << "Option1"
                             << "新細明體" << QRect(216, 136, 81, 33);
    QTest::newRow("Option2") << "Option2"
                             << "標楷體" << QRect(312, 136, 81, 33);
    QTest::newRow("Command5") << "Command5"
                              << "寫入檔案" << QRect(256, 528, 81, 33);
    QTest::newRow("Text3") << "Text3"
                           << "Text3" << QRect(8, 184, 817, 321);
    QTest::newRow("Command2") << "Command2"
                              << "複製" << QRect(160, 520, 81, 33);
    QTest::newRow("Command3") << "Command3"
                              << "預覽" << QRect(352, 528, 81, 33);
    QTest::newRow("Command4") << "Command4"
                              << "燒錄" << QRect(440, 528, 81, 33);
    QTest::newRow("Combo1") << "Combo1" << QString() << QRect(528, 528, 177, 33);
    QTest::newRow("Command6") << "Command6"
                              << "節目…" << QRect(760, 48, 81, 33);
    QTest::newRow("wiringHelp") << "wiringHelp"
                                << "接線說明" << QRect(840, 184, 81, 33);
}

void TestForm1::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);

    const QWidget *widget = m_form->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QString shown;
    // Only buttons, line edits and plain text boxes have their text read. Any other widget counts
    // as showing an empty string.
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        shown = button->text();
    else if (auto *line = qobject_cast<const QLineEdit *>(widget))
        shown = line->text();
    else if (auto *box = qobject_cast<const QPlainTextEdit *>(widget))
        shown = box->toPlainText();
    QCOMPARE(shown, caption);
}

void TestForm1::startState()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(m_form->size(), QSize(1006, 596));
    // Equal minimum and maximum sizes keep the window at its fixed 1006 by 596.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    QVERIFY(control<QRadioButton>("Option1")->isChecked());
    QVERIFY(!control<QRadioButton>("Option2")->isChecked());
    QVERIFY(!control<QCheckBox>("Check1")->isChecked());
    QVERIFY(!control<QCheckBox>("Check2")->isChecked());
    // 32767 is the same length the show file test names as what a text box takes.
    QCOMPARE(control<QLineEdit>("Text1")->maxLength(), 32767);
    QCOMPARE(control<QLineEdit>("Text2")->maxLength(), 32767);
    // The frame's inside matches the glyph strip exactly, so generateFillsCodeBox can compare a
    // grab of contentsRect pixel for pixel.
    QCOMPARE(control<QFrame>("pic")->contentsRect().size(),
             QSize(GlyphCanvas::kStripWidth, GlyphCanvas::kStripHeight));
    // The tooltip gives the sketch path in native separators, so on Windows the slash becomes a
    // backslash.
    QCOMPARE(control<QPushButton>("Command5")->toolTip(),
             QDir::toNativeSeparators(QStringLiteral("請開啟程式所在資料夾的bb/bb.ino")));

    const auto *code = control<QPlainTextEdit>("Text3");
    QCOMPARE(code->font().family(), GlyphCanvas::resolveFamily(kFaceMing));
    QCOMPARE(code->font().pointSize(), 12);
    QCOMPARE(code->font().weight(), QFont::Normal);
    QCOMPARE(code->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(code->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(code->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void TestForm1::tabOrder()
{
    QStringList order;
    // The walk starts and stops at pic, so each focusable widget is listed once, in chain order.
    QWidget *widget = control<QWidget>("pic");
    do {
        // A combo box's own line edit hands its focus to the box.
        if (widget->focusPolicy() & Qt::TabFocus && !widget->focusProxy())
            order.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget->objectName() != u"pic");

    QCOMPARE(order, QStringList({"pic", "Command1", "Text1", "Text2", "Command6", "Check1",
                                 "Check2", "Option1", "Option2", "Command5", "Text3", "Command2",
                                 "Command3", "Command4", "live", "keep", "Combo1", "wiringHelp"}));
}

void TestForm1::burnRefused_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("pattern");
    QTest::addColumn<int>("characters");
    QTest::addColumn<QString>("said");
    // Both the Command4 button and the burnTestPattern action must refuse an empty port and name
    // 連接埠 in the status.
    QTest::newRow("燒錄, no port") << "" << false << 1 << "連接埠";
    QTest::newRow("燒錄測試圖樣, no port") << "" << true << 1 << "連接埠";
    // 16 columns of 2 bytes a character: 8,200 pass the flash.
    QTest::newRow("燒錄, past the flash") << "/dev/ttyNoBoard" << false << 8200 << "位元組";
}

void TestForm1::burnRefused()
{
    QFETCH(QString, port);
    QFETCH(bool, pattern);
    QFETCH(int, characters);
    QFETCH(QString, said);
    // setEditText sets the port as if it were typed into the combo's line.
    control<QComboBox>("Combo1")->setEditText(port);
    // With 8200 characters the text alone needs 8200 × 16 × 2 = 262,400 bytes, which the row
    // expects to be refused with 位元組 in the status.
    control<QLineEdit>("Text2")->setText(QString(characters, u'跑'));
    if (pattern)
        control<QAction>("burnTestPattern")->trigger();
    else
        QTest::mouseClick(control<QAbstractButton>("Command4"), Qt::LeftButton);
    const QString status = control<QLabel>("status")->text();
    QVERIFY2(status.contains(said), qPrintable(status));
    // After the refusal, Command4 keeps its caption and stays enabled, so the next burn can be
    // started.
    QCOMPARE(control<QAbstractButton>("Command4")->text(), QStringLiteral("燒錄"));
    QVERIFY(control<QAbstractButton>("Command4")->isEnabled());
    // Without a port nothing is made: the code box stays as it was.
    QCOMPARE(control<QPlainTextEdit>("Text3")->toPlainText() == QStringLiteral("Text3"),
             port.isEmpty());
}

void TestForm1::textWarnings()
{
    // Five characters at 16 columns each make 80, past the 64 columns the sign shows. The Hangul
    // letter has no glyph in the default face. Both warnings share the status label, one per line,
    // title first.
    control<QLineEdit>("Text1")->setText(QStringLiteral("歡迎光臨您"));
    control<QLineEdit>("Text2")->setText(QStringLiteral("한"));
    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    QCOMPARE(control<QLabel>("status")->text(),
             QStringLiteral("注意：標題寬 80 欄，招牌只顯示前 64 欄。\n"
                            "注意：新細明體沒有「한」(U+D55C)的字形，招牌上會顯示方框。"));
}

void TestForm1::nothingOverlaps()
{
    const QList<QWidget *> controls =
        m_form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Every pair is visited in both orders, and a == b skips a widget against itself. Only direct
    // children are checked, so parts inside a control are not compared.
    for (const QWidget *a : controls) {
        for (const QWidget *b : controls)
            QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                     qPrintable(a->objectName() + u' ' + b->objectName()));
    }
}

void TestForm1::wiringHelp()
{
    click("wiringHelp");
    const auto *wiring = m_form->findChild<QWidget *>(QStringLiteral("wiring"));
    // The wiring help opens as its own visible top-level window, found under the form by the name
    // "wiring".
    QVERIFY(wiring && wiring->isWindow() && wiring->isVisible());
}

void TestForm1::generateFillsCodeBox()
{
    GlyphCanvas canvas;
    // This reference run gives both the expected text and the drawing left on canvas afterwards.
    const QString expected = codeBoxRun(kDefaultTitle, kDefaultText, canvas);

    click("Command1");
    QCOMPARE(copiedCode(), expected);
    // A second run must give the same text, so a run replaces the box's content rather than adding
    // to it.
    click("Command1");
    QCOMPARE(copiedCode(), expected);
    // The box holds LF line breaks, while the copied text uses CRLF. Splitting each on its own
    // break compares the lines.
    QCOMPARE(control<QPlainTextEdit>("Text3")->toPlainText().split(u'\n'),
             expected.split(QStringLiteral("\r\n")));

    // The strip shows the drawing the run sampled last.
    QFrame *pic = control<QFrame>("pic");
    // The grab is converted to RGB32 before it is compared with the top-left strip of the
    // reference canvas.
    QCOMPARE(pic->grab(pic->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32),
             canvas.surface().copy(0, 0, GlyphCanvas::kStripWidth, GlyphCanvas::kStripHeight));
}

void TestForm1::copy_data()
{
    // Lines typed at the end of the box, Return between them.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("copied");

    QTest::newRow("before any run") << QStringList() << "Text3";
    QTest::newRow("user's edit") << QStringList{"ab"} << "Text3ab";
    // The empty first entry means Return is pressed right after "Text3", and the copy turns that
    // break into CRLF.
    QTest::newRow("line typed") << QStringList{"", "ab"} << "Text3\r\nab";
}

void TestForm1::copy()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, copied);

    auto *code = control<QPlainTextEdit>("Text3");
    // Typing starts at the end, so typed letters follow the existing text.
    code->moveCursor(QTextCursor::End);
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (i > 0)
            QTest::keyClick(code, Qt::Key_Return);
        QTest::keyClicks(code, typed[i]);
    }
    QCOMPARE(copiedCode(), copied);
    // A copy clears the clipboard and then sets the text, once each and in that order.
    QCOMPARE(m_clipboard.calls, QStringList({"clear", "setText"}));
}

void TestForm1::staleCode_data()
{
    // After a run: buttons clicked, then text typed at the end of a box.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("stale");

    QTest::newRow("title typed") << QStringList() << "Text1"
                                 << "!" << true;
    QTest::newRow("標楷體") << QStringList{"Option2"} << ""
                            << "" << true;
    QTest::newRow("粗體") << QStringList{"Check1"} << ""
                          << "" << true;
    // Bold on and off again matches the run's settings, so no mark shows. Staleness compares the
    // current settings with the run's rather than counting changes.
    QTest::newRow("粗體 on and off again") << QStringList{"Check1", "Check1"} << ""
                                           << "" << false;
    // Editing the generated code itself does not mark it stale.
    QTest::newRow("code box edited") << QStringList() << "Text3"
                                     << "// mine" << false;
}

void TestForm1::staleCode()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, stale);
    auto *code = control<QPlainTextEdit>("Text3");
    // The box's normal background, kept so that a tint can be detected.
    const QColor plain = code->palette().color(QPalette::Base);
    click("Command1");
    // The preview must be open so that its own status label can be checked too.
    click("Command3");
    const auto *preview = m_form->findChild<PreviewWindow *>()->findChild<QLabel *>("status");
    // The box tinted, the status line's sentence, the preview's.
    const auto marks = [&] {
        return QList<bool>{
            code->palette().color(QPalette::Base) != plain,
            control<QLabel>("status")->text().contains(QStringLiteral("「產生」")),
            preview->text().contains(QStringLiteral("與程式碼不同")),
        };
    };
    QCOMPARE(marks(), QList<bool>(3, false));

    for (const QString &name : clicks)
        click(name.toLatin1());
    code->moveCursor(QTextCursor::End);
    if (!box.isEmpty())
        QTest::keyClicks(control<QWidget>(box.toLatin1()), typed);
    // All three marks must switch together, on or off.
    QCOMPARE(marks(), QList<bool>(3, stale));
    // The next run clears them.
    click("Command1");
    QCOMPARE(marks(), QList<bool>(3, false));
}

void TestForm1::fontChoice_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    QTest::newRow("粗體") << "Check1"
                          << "Check1" << kFaceMing << true << false;
    QTest::newRow("斜體") << "Check2"
                          << "Check2" << kFaceMing << false << true;
    QTest::newRow("標楷體") << "Option2"
                            << "Option1" << kFaceKai << false << false;
}

void TestForm1::fontChoice()
{
    QFETCH(QString, choice);
    QFETCH(QString, undo);
    QFETCH(QString, face);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    const QString plain = codeText(kFaceMing, false, false);
    const QString chosen = codeText(face, bold, italic);
    // The chosen font must change the generated code, or the row would pass without testing
    // anything.
    QVERIFY(chosen != plain);

    click(choice.toLatin1());
    click("Command1");
    QCOMPARE(copiedCode(), chosen);

    // Undoing, whether by clearing the box again or by picking Option1, must bring back the plain
    // code.
    click(undo.toLatin1());
    click("Command1");
    QCOMPARE(copiedCode(), plain);
}

void TestForm1::writeSketchFile()
{
    QCOMPARE(m_form->sketchPath(), QDir::toNativeSeparators(sketchFile()));

    // An empty string means the click raised no message dialog.
    QCOMPARE(clickForMessage(control<QPushButton>("Command5")), QString());
    QCOMPARE(readAll(sketchFile()), fileBytes(kDefaultTitle, kDefaultText));
    QVERIFY(control<QLabel>("status")->text().contains(m_form->sketchPath()));

    // A second write replaces the first whole, shorter as it is.
    auto *text = control<QLineEdit>("Text2");
    text->setText(QStringLiteral("短"));
    QCOMPARE(clickForMessage(control<QPushButton>("Command5")), QString());
    // The shorter second file is compared whole, so leftover bytes from the first write would
    // show.
    QCOMPARE(readAll(sketchFile()), fileBytes(kDefaultTitle, QStringLiteral("短")));
    // The code box is not touched.
    QCOMPARE(control<QPlainTextEdit>("Text3")->toPlainText(), QStringLiteral("Text3"));
}

void TestForm1::writeFailure_data()
{
    QTest::addColumn<int>("obstacle");

    QTest::newRow("bb is a file") << int(BbIsFile);
    QTest::newRow("bb.ino is a folder") << int(SketchIsFolder);
#ifdef Q_OS_UNIX
    // Only on Unix, where a per-process file size limit can be set.
    QTest::newRow("file too large to write") << int(FileTooLarge);
#endif
}

void TestForm1::writeFailure()
{
    QFETCH(int, obstacle);
    switch (obstacle) {
    case BbIsFile:
        // A plain file named bb blocks making the sketch folder.
        QVERIFY(writeFile(bbFolder(), "not a folder"));
        break;
    case SketchIsFolder:
        // A folder at bb.ino, holding an entry named kept, stands where the sketch file would go
        // and must survive the attempt.
        QVERIFY(QDir().mkpath(sketchFile() + QStringLiteral("/kept")));
        break;
    case FileTooLarge: {
#ifdef Q_OS_UNIX
        QVERIFY(QDir().mkpath(bbFolder()));
        // The earlier sketch is 19 bytes, under the 100-byte limit set below, and it must survive
        // the failed write.
        QVERIFY(writeFile(sketchFile(), "an earlier sketch\r\n"));
        // Binds root too, unlike permissions; the write then fails with EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit drops. The hard limit is kept, so cleanup can raise the soft limit
        // back.
        rlimit small = m_fileSizeLimit;
        small.rlim_cur = 100;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
#endif
        break;
    }
    }
    // Taken after the obstacle is in place, so comparing after the click shows the failed write
    // changed nothing there.
    const QByteArray before = bbSnapshot();
    auto *title = control<QLineEdit>("Text1");
    // Typing into the title shows that the user's text is kept through the error.
    QTest::keyClicks(title, QStringLiteral("!"));
    const QString typed = title->text();

    const QString message = clickForMessage(control<QPushButton>("Command5"));
    QVERIFY2(message.contains(m_form->sketchPath()), qPrintable(message));
    // A reason follows the path.
    QVERIFY2(message.section(m_form->sketchPath(), 1).trimmed().size() > 0, qPrintable(message));
    QCOMPARE(bbSnapshot(), before);
    QCOMPARE(title->text(), typed);
    // The failure is reported in a dialog only, and the status line stays empty.
    QCOMPARE(control<QLabel>("status")->text(), QString());
}

void TestForm1::sketchFolder_data()
{
    // Folders, under the test's own program folder and home, that take files.
    QTest::addColumn<QStringList>("open");
    QTest::addColumn<bool>("bbReady");
    QTest::addColumn<QString>("written");
    QTest::newRow("program folder takes files") << QStringList{"program"} << false << "program/bb";
    // Empty: the Arduino sketchbook's bb.
    QTest::newRow("installed: program folder shut") << QStringList{} << false << "";
    QTest::newRow("bb made ready in a shut folder")
        << QStringList{"program/bb"} << true << "program/bb";
}

void TestForm1::sketchFolder()
{
    QFETCH(QStringList, open);
    QFETCH(bool, bbReady);
    QFETCH(QString, written);
    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("program"));
    // In the third row, bb already exists inside a program folder that takes no files.
    QVERIFY(QDir().mkpath(bbReady ? program + QStringLiteral("/bb") : program));
    const QByteArray home = qgetenv("HOME");
    // arduinoSketchbook is called below before HOME is restored, so both it and sketchFilePath see
    // a home inside the temporary folder.
    qputenv("HOME", root.filePath(QStringLiteral("home")).toLocal8Bit());
    // The given test decides which folders take files: a folder takes them when its path relative
    // to root is listed in open.
    const QString path = sketchFilePath(program, [&](const QString &folder) {
        return open.contains(QDir(root.path()).relativeFilePath(folder));
    });
    const QString folder =
        written.isEmpty() ? arduinoSketchbook() + QStringLiteral("/bb") : root.filePath(written);
    qputenv("HOME", home);
    const QString expected = QDir::toNativeSeparators(folder + "/bb.ino");
    QCOMPARE(path, expected);

    m_form->setSketchPath(path);
    QCOMPARE(control<QPushButton>("Command5")->toolTip(), QStringLiteral("請開啟") + expected);
    // The write then goes to the worked-out path, inside the temporary folder in every row.
    QCOMPARE(clickForMessage(control<QPushButton>("Command5")), QString());
    QCOMPARE(readAll(expected), fileBytes(kDefaultTitle, kDefaultText));
    QVERIFY(control<QLabel>("status")->text().contains(expected));

    // Installed, the program never writes beside itself, even as root.
#ifdef Q_OS_WIN
    QVERIFY(!folderTakesFiles(qEnvironmentVariable("ProgramFiles")));
    // Installed where the user chose: the uninstaller beside the program says so.
    const QString chosen = root.filePath(QStringLiteral("chosen"));
    QVERIFY(QDir().mkpath(chosen + QStringLiteral("/bb")));
    QVERIFY(QFile(chosen + QStringLiteral("/uninstall.exe")).open(QIODevice::WriteOnly));
    QVERIFY(!folderTakesFiles(chosen));
    QVERIFY(!folderTakesFiles(chosen + QStringLiteral("/bb")));
#else
    QVERIFY(!folderTakesFiles(QStringLiteral("/usr/bin")));
#endif
    // A folder this test made itself takes files.
    QVERIFY(folderTakesFiles(root.path()));
}

void TestForm1::memoryWarning_data()
{
    // Narrow letters keep slen at the estimate; these lengths sit on either side
    // of the board's 8192 bytes in each layout.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("letters");
    QTest::addColumn<bool>("warned");

    // In each layout, one more letter crosses 8192 bytes. The file layout fits 276 letters where
    // the code box fits 269.
    QTest::newRow("產生, fits") << "Command1" << 269 << false;
    QTest::newRow("產生, too long") << "Command1" << 270 << true;
    QTest::newRow("寫入檔案, fits") << "Command5" << 276 << false;
    QTest::newRow("寫入檔案, too long") << "Command5" << 277 << true;
}

void TestForm1::memoryWarning()
{
    QFETCH(QString, button);
    QFETCH(int, letters);
    QFETCH(bool, warned);
    control<QLineEdit>("Text2")->setText(QString(letters, u'a'));

    // No dialog: the warning is a line in the window.
    QCOMPARE(clickForMessage(control<QPushButton>(button.toLatin1())), QString());
    const QString status = control<QLabel>("status")->text();
    QCOMPARE(status.contains(QStringLiteral("8192")), warned);

    // The next run with a short text clears it.
    control<QLineEdit>("Text2")->setText(QStringLiteral("短"));
    // A run with a short text must clear the earlier warning.
    click(button.toLatin1());
    QVERIFY(!control<QLabel>("status")->text().contains(QStringLiteral("8192")));
}

QTEST_MAIN(TestForm1)
#include "TestForm1.moc"
