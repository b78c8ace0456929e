/*
 * Drives the LED preview window through the main form with Qt Test, and checks each displayed
 * step, the timer intervals, restarts after edits, the test pattern and GIF export against a
 * SignProgram that modelOf builds on its own. init opens the preview with the form's Command3
 * button, swaps its clock for the fake m_now, and reopens it so playback starts on that clock. It
 * then pauses it, so each test advances steps by clicking the step button. Frames on screen and in
 * saved GIFs are read back through litIn, which samples each LED's centre pixel against kLedLit.
 * Saving a GIF goes through the window's askGifPath hook, so no file dialog ever opens.
 */
#include "canvas/GlyphCanvas.h"
#include "cli/CommandLine.h"
#include "generator/DefaultTexts.h"
#include "generator/GenerationRun.h"
#include "generator/SignProgram.h"
#include "output/LedPicture.h"
#include "platform/Clipboard.h"
#include "window/Form1.h"
#include "window/LedMatrixView.h"
#include "window/PreviewWindow.h"

#include "Dialogs.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gif_lib.h>

#include <cmath>
#include <memory>

namespace {

// Clipboard whose clear and setText do nothing, so Form1 can be built without reaching the system
// clipboard.
class NoClipboard : public Clipboard
{
public:
    void clear() override {}
    void setText(const QString &) override {}
};

// The display program of a code-box run on the given inputs.
SignProgram modelOf(const QString &title, const QString &text, const QString &face = kFaceMing,
                    bool bold = false, bool italic = false)
{
    // A fresh canvas set to the given face, bold and italic builds the expected program from the
    // same inputs the tests give the form.
    GlyphCanvas canvas;
    canvas.setFontName(face);
    canvas.setFontBold(bold);
    canvas.setFontItalic(italic);
    return SignProgram(signClassic(sampleTexts(title, text, canvas, kCodeBoxMargin)));
}

// Converts a step's scan count to milliseconds: scans times kScanMicroseconds is microseconds, and
// dividing by 1000 gives milliseconds. The result stays fractional, so callers round only once,
// after any division by speed.
double millisecondsOf(const DisplayStep &step)
{
    return step.scans * kScanMicroseconds / 1000;
}

// Builds the label the preview is expected to show. Positions count from one, so a step at
// position 0 of 3 reads as its phase name followed by 1/3.
QString labelOf(const DisplayStep &step)
{
    return QStringLiteral("%1 %2/%3")
        .arg(phaseName(step.phase))
        .arg(step.position + 1)
        .arg(step.positions);
}

// Which LEDs a picture of the matrix shows lit, read at each LED's centre.
LedFrame litIn(const QImage &picture, const QRect &area)
{
    // Starts with every column dark. Each column is a mask with bit y set for a lit LED in row y,
    // so a lit LED at column 3, row 2 sets frame[3] to 4.
    LedFrame frame{};
    for (int x = 0; x < kSignColumns; ++x) {
        for (int y = 0; y < kSignRows; ++y) {
            // Only an exact match with kLedLit counts as lit; any other colour at the centre reads
            // as dark.
            if (picture.pixel(ledRect(area, x, y).center()) == kLedLit)
                frame[x] |= quint16(1u << y);
        }
    }
    return frame;
}

// Deleter that lets std::unique_ptr close a giflib decoder; the error code from closing is
// discarded.
struct GifCloser
{
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

} // namespace

// Each test runs on a fresh Form1 and its PreviewWindow, built in init and destroyed in cleanup.
class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnce();
    void showsTheModel_data();
    void showsTheModel();
    void waitsAsTheBoard_data();
    void waitsAsTheBoard();
    void keepsTheBoardsTime_data();
    void keepsTheBoardsTime();
    void restartsOnChange_data();
    void restartsOnChange();
    void playsTestPattern();
    void savesGif();
    void gifFailureIsReported();
    void longGifRefused();
    void canceledGifKeepsEarlierFile();

private:
    // Looks up a main-form widget by object name and returns null when no child has that name.
    template <typename T> T *form(const char *name) const
    {
        return m_form->findChild<T *>(QLatin1String(name));
    }
    template <typename T> T *preview(const char *name) const
    {
        return m_preview->findChild<T *>(QLatin1String(name));
    }
    // Advances the paused preview by exactly count steps, with one click on its step button for
    // each.
    void steps(int count) const
    {
        for (int i = 0; i < count; ++i)
            QTest::mouseClick(preview<QPushButton>("step"), Qt::LeftButton);
    }
    QString phase() const { return preview<QLabel>("phase")->text(); }
    // Clicks 儲存 GIF and waits until saving ends; returns what a message box said.
    QString saveGif(const QString &path, QString *suggested = nullptr) const
    {
        // Replaces the file dialog. The hook records the path it was offered and answers with
        // path; savesGif passes an empty path where the dialog is canceled.
        m_preview->askGifPath = [path, suggested](QWidget *, const QString &offered) {
            if (suggested)
                *suggested = offered;
            return path;
        };
        auto *button = preview<QPushButton>("saveGif");
        QTest::mouseClick(button, Qt::LeftButton);
        // Saving has ended once the button is enabled again. messageUntil waits for that and
        // collects the text of any message box shown on the way.
        return messageUntil([button] { return button->isEnabled(); });
    }
    LedFrame shown() const
    {
        auto *leds = preview<LedMatrixView>("leds");
        // Reads what is actually painted: the widget is grabbed as an image and sampled over its
        // own rect, so layout and pitch come from the live widget.
        return litIn(leds->grab().toImage(), leds->rect());
    }

    // Fake clock in milliseconds that the preview reads through its now hook; tests add to it to
    // simulate elapsed time.
    qint64 m_now = 1000;
    // Declared before m_form, so it is destroyed after the form that was built on it.
    NoClipboard m_clipboard;
    std::unique_ptr<Form1> m_form;
    // A child of m_form, so it is destroyed with the form in cleanup and found again in each init.
    PreviewWindow *m_preview = nullptr;
};

void TestPreview::init()
{
    m_form = std::make_unique<Form1>(m_clipboard);
    m_form->show();
    // Command3 opens the preview; the window is then found as a child of the form.
    QTest::mouseClick(form<QPushButton>("Command3"), Qt::LeftButton);
    m_preview = m_form->findChild<PreviewWindow *>();
    QVERIFY(m_preview);
    QVERIFY(QTest::qWaitForWindowExposed(m_preview));
    // Time moves only when a test moves it; opening again plays afresh on that clock.
    m_preview->now = [this] { return m_now; };
    QTest::mouseClick(form<QPushButton>("Command3"), Qt::LeftButton);
    // Tests walk the program by hand.
    QTest::mouseClick(preview<QPushButton>("pause"), Qt::LeftButton);
}

void TestPreview::cleanup()
{
    // Destroying the form also destroys the preview, and m_preview stays dangling until the next
    // init sets it.
    m_form.reset();
}

void TestPreview::opensOnce()
{
    QCOMPARE(m_preview->windowTitle(), QStringLiteral("LED 預覽"));
    QVERIFY(m_preview->isWindow());
    QVERIFY(!m_preview->isModal());
    // init left the preview paused, so this click resumes it and its clock must be running.
    QTest::mouseClick(preview<QPushButton>("pause"), Qt::LeftButton);
    QVERIFY(preview<QTimer>("clock")->isActive());
    // Closing the window must stop the clock, so a hidden preview does not keep ticking.
    m_preview->close();
    QVERIFY(!preview<QTimer>("clock")->isActive());
    // Reopening resumes play and must reuse the one PreviewWindow instead of creating a second.
    QTest::mouseClick(form<QPushButton>("Command3"), Qt::LeftButton);
    QVERIFY(preview<QTimer>("clock")->isActive());
    QCOMPARE(m_form->findChildren<PreviewWindow *>().size(), 1);
    QVERIFY(m_preview->isVisible());
    // At least 8 px a LED.
    QVERIFY(preview<LedMatrixView>("leds")->width() >= 8 * kSignColumns);
    QVERIFY(preview<LedMatrixView>("leds")->height() >= 8 * kSignRows);
}

void TestPreview::showsTheModel_data()
{
    QTest::addColumn<int>("step");
    QTest::newRow("title lit") << 0;
    QTest::newRow("title dark") << 1;
    QTest::newRow("third blink") << 4;
    QTest::newRow("scroll-up") << 10;
    QTest::newRow("marquee") << 22 + 300;
    // A step count equal to the program's size checks that play wraps around to the first step.
    QTest::newRow("back to the start") << int(modelOf(kDefaultTitle, kDefaultText).size());
}

void TestPreview::showsTheModel()
{
    QFETCH(int, step);
    const SignProgram model = modelOf(kDefaultTitle, kDefaultText);
    steps(step);
    // Steps wrap around the program, so the expected step is the index modulo its size.
    const DisplayStep expected = model.at(step % model.size());
    QCOMPARE(phase(), labelOf(expected));
    // Compares the lit LEDs on screen as well as the label, so the step's frame must actually be
    // drawn.
    QVERIFY(shown() == expected.frame);
}

void TestPreview::waitsAsTheBoard_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("speed"); // index in the speed box: ×1, ×2, ×4

    QTest::newRow("blink, ×1") << 2 << 0;
    QTest::newRow("dark, ×2") << 1 << 1;
    QTest::newRow("scroll-up, ×1") << 8 << 0;
    QTest::newRow("marquee, ×4") << 40 << 2;
}

void TestPreview::waitsAsTheBoard()
{
    QFETCH(int, step);
    QFETCH(int, speed);
    const DisplayStep expected = modelOf(kDefaultTitle, kDefaultText).at(step);
    steps(step);
    // The speed is changed while paused, so the check below sees the interval chosen on resume.
    preview<QComboBox>("speed")->setCurrentIndex(speed);
    QTest::mouseClick(preview<QPushButton>("pause"), Qt::LeftButton);

    const auto *clock = preview<QTimer>("clock");
    QVERIFY(clock->isActive());
    // The interval is the step's full length divided by the factor 1 << speed, then rounded. Speed
    // index 2 divides by 4, so a 1000 ms step would give 250 ms.
    QCOMPARE(clock->interval(), int(std::lround(millisecondsOf(expected) / (1 << speed))));
}

// The ways keepsTheBoardsTime disturbs time in the middle of a step.
enum TimeEvent { PausedAWhile, SpedUpFourTimes, StepEnded };

void TestPreview::keepsTheBoardsTime_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<double>("played"); // milliseconds into the step at ×1
    QTest::addColumn<int>("event");

    const SignProgram model = modelOf(kDefaultTitle, kDefaultText);
    QTest::newRow("resumes where it paused") << 0 << 200.0 << int(PausedAWhile);
    QTest::newRow("what is left plays faster") << 8 << 40.0 << int(SpedUpFourTimes);
    QTest::newRow("a late step shortens the next") << 2 << 700.0 << int(StepEnded);
    // The last step plays 20 ms past its length, so the lateness must carry into step 0 of the
    // next pass.
    QTest::newRow("lateness carries into the next pass")
        << int(model.size()) - 1 << millisecondsOf(model.at(model.size() - 1)) + 20
        << int(StepEnded);
}

void TestPreview::keepsTheBoardsTime()
{
    QFETCH(int, step);
    QFETCH(double, played);
    QFETCH(int, event);
    const SignProgram model = modelOf(kDefaultTitle, kDefaultText);
    steps(step);
    QTest::mouseClick(preview<QPushButton>("pause"), Qt::LeftButton);
    // The step runs for played milliseconds on the fake clock, and the event then acts on that
    // progress.
    m_now += std::lround(played);

    auto *clock = preview<QTimer>("clock");
    // Time still owed to the step at ×1. It is negative when the step ran late: a 600 ms step
    // played for 700 ms leaves -100.
    double left = millisecondsOf(model.at(step)) - played;
    int speed = 1;
    switch (event) {
    case PausedAWhile:
        QTest::mouseClick(preview<QPushButton>("pause"), Qt::LeftButton);
        // Five seconds pass while paused. They must not count, so on resume the interval is still
        // just what was left.
        m_now += 5000;
        QTest::mouseClick(preview<QPushButton>("pause"), Qt::LeftButton);
        break;
    case SpedUpFourTimes:
        // Speed ×4 in the middle of a step divides only the time remaining, so 40 ms into a step
        // the interval is (length − 40) / 4.
        preview<QComboBox>("speed")->setCurrentIndex(2);
        speed = 4;
        break;
    case StepEnded:
        // Fires the timer by hand, as if the step ended now; the preview must move on one step.
        QVERIFY(QMetaObject::invokeMethod(clock, "timeout"));
        step = (step + 1) % int(model.size());
        // Lateness is taken off the next step: with -100 left and a 500 ms next step, the interval
        // is 400 ms.
        left += millisecondsOf(model.at(step));
        break;
    }
    QCOMPARE(phase(), labelOf(model.at(step)));
    QVERIFY(clock->isActive());
    // The sum is rounded only after dividing by speed, as the preview is expected to do.
    QCOMPARE(clock->interval(), int(std::lround(left / speed)));
}

void TestPreview::restartsOnChange_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    // Each row names the form control to change and the inputs the preview should then be built
    // from.
    QTest::newRow("text") << "Text2" << kDefaultTitle << "跑馬燈" << kFaceMing << false << false;
    QTest::newRow("title") << "Text1"
                           << "特價" << kDefaultText << kFaceMing << false << false;
    QTest::newRow("粗體") << "Check1" << kDefaultTitle << kDefaultText << kFaceMing << true
                          << false;
    QTest::newRow("斜體") << "Check2" << kDefaultTitle << kDefaultText << kFaceMing << false
                          << true;
    QTest::newRow("標楷體") << "Option2" << kDefaultTitle << kDefaultText << kFaceKai << false
                            << false;
}

void TestPreview::restartsOnChange()
{
    QFETCH(QString, control);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, face);
    QFETCH(bool, bold);
    QFETCH(bool, italic);

    steps(30);
    // Line edits are set directly, with Text1 taking the title and the others the text; check
    // boxes and radio buttons are clicked.
    if (auto *box = form<QLineEdit>(control.toLatin1()))
        box->setText(control == u"Text1" ? title : text);
    else
        QTest::mouseClick(form<QAbstractButton>(control.toLatin1()), Qt::LeftButton);

    const SignProgram model = modelOf(title, text, face, bold, italic);
    // Any change sends the preview back to the new program's first step, whatever step it had
    // reached.
    QCOMPARE(phase(), labelOf(model.at(0)));
    QVERIFY(shown() == model.at(0).frame);
    // Walking on checks that later steps come from the new program too, not just the first frame.
    steps(22 + 70);
    QCOMPARE(phase(), labelOf(model.at(22 + 70)));
    QVERIFY(shown() == model.at(22 + 70).frame);
}

void TestPreview::savesGif()
{
    // The form's text is set first, so the GIF and the command-line run below share the same
    // input.
    form<QLineEdit>("Text2")->setText(QStringLiteral("跑馬燈"));
    const SignProgram model = modelOf(kDefaultTitle, "跑馬燈");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sign.gif"));
    QString suggested;
    QCOMPARE(saveGif(path, &suggested), QString());
    // The suggested name is fixed and does not depend on the path that gets chosen.
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("bb.gif"));
    const QString status = preview<QLabel>("status")->text();
    QVERIFY2(status.contains(QDir::toNativeSeparators(path)), qPrintable(status));
    // Never beside the program, which may be installed where nobody writes.
    QVERIFY2(!suggested.startsWith(QCoreApplication::applicationDirPath()), qPrintable(suggested));
    // The next time, the folder it went to; the dialog canceled.
    QCOMPARE(saveGif(QString(), &suggested), QString());
    QCOMPARE(QFileInfo(suggested).absolutePath(), folder.path());

    int error = 0;
    // Decoded with giflib; DGifSlurp reads every image, so each step's frame can be checked.
    const std::unique_ptr<GifFileType, GifCloser> gif(
        DGifOpenFileName(path.toLocal8Bit().constData(), &error));
    QVERIFY(gif);
    QCOMPARE(DGifSlurp(gif.get()), GIF_OK);
    // One GIF image for each program step.
    QCOMPARE(gif->ImageCount, int(model.size()));
    const int pitch = LedMatrixView::kMinimumPitch;
    // The images are expected to be drawn at LedMatrixView's minimum pitch, so LED positions come
    // from ledRect over that area.
    const QRect area(0, 0, pitch * kSignColumns, pitch * kSignRows);
    for (int image : {0, 22 + 100}) {
        const SavedImage &saved = gif->SavedImages[image];
        QImage picture(area.size(), QImage::Format_RGB32);
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                // Pixels are looked up only through the global colour map, and RasterBits is
                // row-major with ImageDesc.Width pixels per row.
                const GifColorType colour =
                    gif->SColorMap->Colors[saved.RasterBits[y * saved.ImageDesc.Width + x]];
                picture.setPixel(x, y, qRgb(colour.Red, colour.Green, colour.Blue));
            }
        }
        QVERIFY2(litIn(picture, area) == model.at(image).frame, qPrintable(QString::number(image)));
    }
    GraphicsControlBlock first{};
    DGifSavedExtensionToGCB(gif.get(), 0, &first);
    // GIF delays are in hundredths of a second, so microseconds are divided by 10000; the first
    // image is expected to last 101 scans.
    QCOMPARE(first.DelayTime, int(std::lround(101 * kScanMicroseconds / 10000)));

    // The command line's --gif writes the very same file for the same inputs.
    const QString written = folder.filePath(QStringLiteral("cli.gif"));
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    QCOMPARE(runCommandLine({"marquee-sketch-cli", "--text", "跑馬燈", "--gif", written}, out, err),
             0);
    // Nothing goes to stdout; the GIF goes only to the file named after --gif.
    QCOMPARE(out.data(), QByteArray());
    QFile saved(path);
    QFile fromCli(written);
    QVERIFY(saved.open(QIODevice::ReadOnly) && fromCli.open(QIODevice::ReadOnly));
    // Byte-for-byte equality, not merely the same frames.
    QVERIFY(fromCli.readAll() == saved.readAll());
}

void TestPreview::gifFailureIsReported()
{
    QTemporaryDir folder;
    // The subfolder does not exist, and the file must not appear after the attempt.
    const QString path = folder.filePath(QStringLiteral("missing/sign.gif"));
    const QString message = saveGif(path);
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    QVERIFY(!QFile::exists(path));
    // A failed save leaves the preview open.
    QVERIFY(m_preview->isVisible());
}

void TestPreview::playsTestPattern()
{
    // The test pattern is a SignProgram of its own, not one built from the form's texts.
    const SignProgram pattern(signTestPattern());
    auto *toggle = preview<QPushButton>("testPattern");
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(phase(), labelOf(pattern.at(0)));
    QVERIFY(shown() == pattern.at(0).frame);
    steps(64 + 16);
    QCOMPARE(phase(), labelOf(pattern.at(64 + 16)));
    QVERIFY(shown() == pattern.at(64 + 16).frame);
    // A change of text waits until the test is turned off.
    form<QLineEdit>("Text2")->setText(QStringLiteral("跑馬燈"));
    // The edit is held back while the pattern plays: the label still shows the pattern's step.
    QCOMPARE(phase(), labelOf(pattern.at(64 + 16)));
    QTest::mouseClick(toggle, Qt::LeftButton);
    const SignProgram model = modelOf(kDefaultTitle, "跑馬燈");
    // Turning the pattern off starts the edited text's program from step 0.
    QCOMPARE(phase(), labelOf(model.at(0)));
    QVERIFY(shown() == model.at(0).frame);
}

void TestPreview::longGifRefused()
{
    // About 21 minutes: refused before the file is even asked for.
    form<QLineEdit>("Text2")->setText(QString(2000, u'跑'));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sign.gif"));
    bool asked = false;
    // Records whether the file dialog would have been shown; it must not be.
    m_preview->askGifPath = [&](QWidget *, const QString &) {
        asked = true;
        return path;
    };
    const QString message = clickForMessage(preview<QPushButton>("saveGif"));
    // The refusal names the 100 MB limit.
    QVERIFY2(message.contains(QStringLiteral("100 MB")), qPrintable(message));
    QVERIFY(!asked);
    QVERIFY(!QFile::exists(path));
}

void TestPreview::canceledGifKeepsEarlierFile()
{
    // Long enough that saving is still going when 取消 comes, short enough to be allowed.
    form<QLineEdit>("Text2")->setText(QString(800, u'跑'));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sign.gif"));
    // Content to compare afterwards: a canceled save must leave it as it was.
    const QByteArray earlier = "an earlier file";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    file.close();
    m_preview->askGifPath = [&path](QWidget *, const QString &) { return path; };
    auto *button = preview<QPushButton>("saveGif");
    QTest::mouseClick(button, Qt::LeftButton);
    auto *progress = m_preview->findChild<QProgressDialog *>("gifProgress");
    QVERIFY(progress);
    // Waits until the progress dialog shows some progress, so the cancel comes in the middle of
    // saving rather than before it starts.
    QTRY_VERIFY(progress->isVisible() && progress->value() > 0);
    // The first push button inside the progress dialog is clicked as its cancel button.
    QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
    // Canceling shows no message box.
    QCOMPARE(messageUntil([button] { return button->isEnabled(); }), QString());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), earlier);
    // No other file is left in the folder, so a cancel leaves nothing beside sign.gif.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"sign.gif"});
}

QTEST_MAIN(TestPreview)
#include "TestPreview.moc"
