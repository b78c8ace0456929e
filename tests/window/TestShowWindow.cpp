// The show window: starts from the main window's texts, edits scenes, plays
// the scene being edited as the model gives it, keeps its show while the
// program runs, keeps files and remembers them, and asks before losing changes.

#include "common/Messages.h"
#include "generator/GenerationRun.h"
#include "generator/SceneFields.h"
#include "generator/SignProgram.h"
#include "output/LedPicture.h"
#include "output/ShowFile.h"
#include "platform/Clipboard.h"
#include "window/Form1.h"
#include "window/LedMatrixView.h"
#include "window/LedPlayer.h"
#include "window/ShowWindow.h"

#include "Dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <gif_lib.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <memory>
#include <stdlib.h>
#include <thread>

// FIFOs are a Unix matter.
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Registers Show with Qt's meta-type system so it can be held in a QVariant.
Q_DECLARE_METATYPE(Show)

namespace {

// Clipboard whose calls do nothing; m_clipboard is declared before m_form, so it outlives every
// Form1 built on it.
class NoClipboard : public Clipboard
{
public:
    void clear() override {}
    void setText(const QString &) override {}
};

// Answers every message box with button, or closes one that has none; keeps
// the last one's text.
class Answer
{
public:
    // The timer polls every 10 ms, and it also fires inside a message box's own event loop, so a
    // box opened by exec is answered while the test's click has not yet returned.
    explicit Answer(QMessageBox::StandardButton button)
    {
        m_watcher.setInterval(10);
        QObject::connect(&m_watcher, &QTimer::timeout, [this, button] {
            // Only message boxes are handled; any other modal dialog is left alone.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                message = box->text();
                format = box->textFormat();
                // A box without the wanted button is closed with accept instead, such as an error
                // box with only OK under Answer(Discard).
                if (QAbstractButton *answer = box->button(button))
                    answer->click();
                else
                    box->accept();
            }
        });
        m_watcher.start();
    }
    QString message;
    // Stays Qt::AutoText until a box has been seen.
    Qt::TextFormat format = Qt::AutoText;

private:
    // Held by value, so the polling stops when the Answer goes out of scope.
    QTimer m_watcher;
};

#ifdef Q_OS_UNIX
// A serial port no board answers on: a pseudo-terminal whose other end stays silent.
class SilentPort
{
public:
    // Opens the master side of a pseudo-terminal; grantpt and unlockpt make the slave side usable,
    // and ptsname gives its path for the port box. If any of these fails, path stays empty.
    SilentPort() : m_other(posix_openpt(O_RDWR | O_NOCTTY))
    {
        if (m_other >= 0 && grantpt(m_other) == 0 && unlockpt(m_other) == 0)
            path = QString::fromLocal8Bit(ptsname(m_other));
    }
    // Closing the master ends the pseudo-terminal. Until then nothing is written to it, so no
    // reply ever reaches the slave side.
    ~SilentPort()
    {
        if (m_other >= 0)
            close(m_other);
    }
    QString path;

private:
    int m_other;
};
#endif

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

// A fixed show of three scenes with different texts and effects, used as a known state for edits
// and GIFs.
Show threeScenes()
{
    Show show;
    show.scenes = {{QStringLiteral("歡迎"), Effect::Blink, 101, 51, 3},
                   {QStringLiteral("光臨"), Effect::ScrollUp, 11, 51, 1},
                   {QStringLiteral("八折"), Effect::Pages, 154, 51, 1}};
    return show;
}

} // namespace

class TestShowWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsFromTheTexts();
    void editsPlayTheScene_data();
    void editsPlayTheScene();
    void keepsItsShow_data();
    void keepsItsShow();
    void savesAndOpens();
    void recentFiles();
    void gifDimmedAsPlayed_data();
    void gifDimmedAsPlayed();
    void gifBesideTheShow();
    void openRefused_data();
    void openRefused();
    void closingAsks_data();
    void closingAsks();
    void burnRefusals_data();
    void burnRefusals();
    void burnsOneAtATime_data();
    void burnsOneAtATime();
    void fieldsAndTimes();

private:
    // Finds a child of the show window by object name; null when there is none.
    template <typename T> T *control(const char *name) const
    {
        return m_window->findChild<T *>(QLatin1String(name));
    }
    void open()
    {
        // Command6 opens the show window, which is then found as a child of the form.
        QTest::mouseClick(m_form->findChild<QPushButton *>("Command6"), Qt::LeftButton);
        m_window = m_form->findChild<ShowWindow *>();
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    // Waits until the LEDs play the show as it is, then checks they show the
    // current scene's first frame as the model made here gives it.
    void checkPlaying()
    {
        // The model catches up with edits later, so the check first waits until it holds the same
        // show as the editor.
        QTRY_VERIFY(m_window->model().show == m_window->currentShow());
        const Show &show = m_window->currentShow();
        // Builds the expected program from the current show, independently of the window's model.
        const SignProgram program(signShow(show, sampleShow(show)));
        const int row = control<QTableWidget>("scenes")->currentRow();
        // sceneStart maps the selected row to the step where that scene begins in the program.
        QVERIFY(m_window->findChild<LedMatrixView *>()->frame() ==
                program.at(program.sceneStart(std::size_t(row))).frame);
    }
    // Clicks the player's 儲存 GIF, answering path, and waits until saving ends;
    // returns what a message box said.
    QString saveGif(const QString &path, QString *offered = nullptr)
    {
        auto *player = m_window->findChild<LedPlayer *>();
        // The hook belongs to the LedPlayer inside the window, not to the window; it records the
        // suggestion and answers with path.
        player->askGifPath = [path, offered](QWidget *, const QString &suggested) {
            if (offered)
                *offered = suggested;
            return path;
        };
        auto *button = player->findChild<QPushButton *>("saveGif");
        QTest::mouseClick(button, Qt::LeftButton);
        return messageUntil([button] { return button->isEnabled(); });
    }
    void saveShowAs(const QString &path)
    {
        // The hook ignores whether it is asked to save or to open, and what path it is offered.
        m_window->askShowPath = [path](QWidget *, bool, const QString &) { return path; };
        QTest::mouseClick(control<QPushButton>("saveAs"), Qt::LeftButton);
    }

    NoClipboard m_clipboard;
    std::unique_ptr<Form1> m_form;
    ShowWindow *m_window = nullptr;
    // One temporary folder for the whole run, so files from earlier tests remain; closingAsks
    // removes its file first.
    QTemporaryDir m_folder;
};

void TestShowWindow::initTestCase()
{
    // Loads the Taiwan Chinese translations, so the texts compared below are the ones the window
    // shows.
    Messages::installTranslations(QLocale(QLocale::Chinese, QLocale::Taiwan));
    // Settings of the tests' own, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("marquee-sketch-tests"));
}

void TestShowWindow::init()
{
    // Recent files and remembered folders are wiped before each test, so no test sees another's
    // settings.
    QSettings().clear();
    m_form = std::make_unique<Form1>(m_clipboard);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestShowWindow::cleanup()
{
    m_form.reset();
    // The window was a child of the form, so it is gone as well.
    m_window = nullptr;
}

void TestShowWindow::startsFromTheTexts()
{
    m_form->findChild<QLineEdit *>("Text1")->setText(QStringLiteral("歡迎"));
    m_form->findChild<QLineEdit *>("Text2")->setText(QStringLiteral("今日全面八折"));
    // Check1 turns on bold, which the expected classicShow gets through CanvasFont.
    m_form->findChild<QCheckBox *>("Check1")->setChecked(true);
    open();
    CanvasFont font;
    font.bold = true;
    QCOMPARE(m_window->currentShow(), classicShow("歡迎", "今日全面八折", font));
    // A show just taken from the texts counts as unchanged.
    QVERIFY(!m_window->isWindowModified());
    // The cell in the third row and third column gives the scene's timing as scans and characters
    // per second.
    QCOMPARE(control<QTableWidget>("scenes")->item(2, 2)->text(),
             QStringLiteral("6 次掃描（每秒 1.6 字）"));
    checkPlaying();
    // Opened again, it is the same window with the same show.
    QTest::mouseClick(m_form->findChild<QPushButton *>("Command6"), Qt::LeftButton);
    // Only one ShowWindow ever exists under the form.
    QCOMPARE(m_form->findChildren<ShowWindow *>().size(), 1);
}

void TestShowWindow::editsPlayTheScene_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("row");
    // Each row gives the button pressed with row 1 selected, the scene texts expected afterwards,
    // and the row then selected. An empty button means typing into the selected scene's text
    // instead.
    QTest::newRow("新增") << "addScene" << QStringList{"歡迎", "光臨", "", "八折"} << 2;
    QTest::newRow("複製") << "duplicateScene" << QStringList{"歡迎", "光臨", "光臨", "八折"} << 2;
    QTest::newRow("移除") << "removeScene" << QStringList{"歡迎", "八折"} << 1;
    QTest::newRow("上移") << "sceneUp" << QStringList{"光臨", "歡迎", "八折"} << 0;
    QTest::newRow("下移") << "sceneDown" << QStringList{"歡迎", "八折", "光臨"} << 2;
    QTest::newRow("text") << "" << QStringList{"歡迎", "跑馬燈", "八折"} << 1;
}

void TestShowWindow::editsPlayTheScene()
{
    QFETCH(QString, button);
    QFETCH(QStringList, texts);
    QFETCH(int, row);
    open();
    m_window->setShow(threeScenes());
    // Row 1 is selected, so each button acts on the middle scene.
    control<QTableWidget>("scenes")->setCurrentCell(1, 0);
    if (button.isEmpty())
        control<QLineEdit>("sceneText")->setText(texts[1]);
    else
        QTest::mouseClick(control<QPushButton>(qPrintable(button)), Qt::LeftButton);
    QStringList shown;
    for (const Scene &scene : m_window->currentShow().scenes)
        shown.append(scene.text);
    QCOMPARE(shown, texts);
    QCOMPARE(control<QTableWidget>("scenes")->currentRow(), row);
    QCOMPARE(control<QTableWidget>("scenes")->rowCount(), texts.size());
    // Every edit marks the window as modified.
    QVERIFY(m_window->isWindowModified());
    checkPlaying();
}

void TestShowWindow::keepsItsShow_data()
{
    QTest::addColumn<bool>("inFile");
    QTest::newRow("never saved") << false;
    QTest::newRow("saved, then edited") << true;
}

void TestShowWindow::keepsItsShow()
{
    QFETCH(bool, inFile);
    open();
    m_window->setShow(threeScenes());
    // Brightness and face are set too, so more than the scene texts must survive the close.
    control<QSpinBox>("brightness")->setValue(5);
    control<QComboBox>("face")->setCurrentText(kFaceKai);
    if (inFile)
        saveShowAs(m_folder.filePath(QStringLiteral("kept.json")));
    // An edit after the save, so the show differs from its file.
    control<QLineEdit>("sceneText")->setText(QStringLiteral("光臨"));
    const Show before = m_window->currentShow();
    const QString title = m_window->windowTitle();
    QVERIFY(m_window->isWindowModified());

    // Closing the window alone loses nothing, so it asks nothing.
    Answer answer(QMessageBox::Cancel);
    QVERIFY(m_window->close());
    // No box appeared, so no message was recorded.
    QCOMPARE(answer.message, QString());
    // A change of the main window's text must not replace the kept show when the window reopens.
    m_form->findChild<QLineEdit *>("Text2")->setText(QStringLiteral("另一段文字"));
    open();
    QCOMPARE(m_window->currentShow(), before);
    QCOMPARE(control<QSpinBox>("brightness")->value(), 5);
    QCOMPARE(m_window->windowTitle(), title);
    QVERIFY(m_window->isWindowModified());
    checkPlaying();
}

void TestShowWindow::savesAndOpens()
{
    open();
    const QString path = m_folder.filePath(QStringLiteral("shop/show.json"));
    QString offered;
    // Records the suggestion offered for the first save.
    m_window->askShowPath = [&](QWidget *, bool, const QString &suggested) {
        offered = suggested;
        return path;
    };
    // Choosing the Pages effect sets the scene to 154 scans, which the speed label shows as 1.01
    // seconds a page.
    control<QComboBox>("effect")->setCurrentIndex(int(Effect::Pages));
    control<QSpinBox>("brightness")->setValue(3);
    QCOMPARE(m_window->currentShow().scenes[0].scans, 154);
    QCOMPARE(control<QLabel>("speed")->text(), QStringLiteral("每頁 1.01 秒"));
    // Untitled, 儲存 asks where; the folder is made.
    QTest::mouseClick(control<QPushButton>("save"), Qt::LeftButton);
    // An untitled show is offered as 節目.json.
    QVERIFY2(offered.endsWith(QStringLiteral("/節目.json")), qPrintable(offered));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    Show saved;
    QString error;
    // readShow parses the file back, and the round trip must equal the window's show.
    QVERIFY(readShow(file.readAll(), &saved, &error));
    QCOMPARE(saved, m_window->currentShow());
    QVERIFY(!m_window->isWindowModified());
    QVERIFY(m_window->windowTitle().contains(QStringLiteral("show.json")));

    // A file that is no show is refused with its place, and the show stays.
    const QString bad = m_folder.filePath(QStringLiteral("bad.json"));
    QFile badFile(bad);
    // Invalid JSON whose fault lies after the newline, on the second line, so the error must say 第
    // 2 行.
    QVERIFY(badFile.open(QIODevice::WriteOnly) && badFile.write("{\"show\": 1,\n \"scenes\": [}"));
    badFile.close();
    // Modifies the show, so opening must first ask about unsaved changes.
    control<QSpinBox>("brightness")->setValue(5);
    const Show edited = m_window->currentShow();
    m_window->askShowPath = [&](QWidget *, bool save, const QString &) {
        // Saves go to path, and the open dialog answers with the bad file.
        return save ? path : bad;
    };
    // Discard answers the unsaved-changes question. The error box that follows has no Discard
    // button, so it is accepted, and its text is the message kept.
    Answer answer(QMessageBox::Discard);
    QTest::mouseClick(control<QPushButton>("open"), Qt::LeftButton);
    QVERIFY2(answer.message.contains(bad) && answer.message.contains(QStringLiteral("第 2 行")),
             qPrintable(answer.message));
    // A refused file leaves the edited show in place.
    QCOMPARE(m_window->currentShow(), edited);

    // That Answer is still alive, so the unsaved question raised by the next open is answered with
    // Discard too.
    m_window->askShowPath = [&](QWidget *, bool, const QString &offeredFolder) {
        offered = offeredFolder;
        return path;
    };
    QTest::mouseClick(control<QPushButton>("open"), Qt::LeftButton);
    // The open dialog is offered the folder holding bad.json, the last file asked for, not the
    // saved file's shop folder.
    QCOMPARE(offered, m_folder.path());
    QCOMPARE(m_window->currentShow(), saved);
    // Opening brings the brightness back from the file as well.
    QCOMPARE(control<QSpinBox>("brightness")->value(), 3);
}

void TestShowWindow::recentFiles()
{
    open();
    const QString first = m_folder.filePath(QStringLiteral("recent/first.json"));
    const QString second = m_folder.filePath(QStringLiteral("recent/second.json"));
    saveShowAs(first);
    saveShowAs(second);
    m_window->askShowPath = [&first](QWidget *, bool, const QString &) { return first; };
    // Opening first after saving second makes first the most recent entry.
    QTest::mouseClick(control<QPushButton>("open"), Qt::LeftButton);
    // second is deleted, so the next listing must show it as unavailable.
    QVERIFY(QFile::remove(second));

    // The next run lists them, the last opened first, a file gone since greyed.
    m_form = std::make_unique<Form1>(m_clipboard);
    m_form->show();
    open();
    QMenu *menu = control<QPushButton>("recent")->menu();
    // The menu is filled when it is about to show, so the signal is emitted by hand.
    emit menu->aboutToShow();
    QStringList listed;
    QList<bool> enabled;
    for (const QAction *action : menu->actions()) {
        listed.append(action->text());
        enabled.append(action->isEnabled());
    }
    QCOMPARE(listed,
             QStringList({QDir::toNativeSeparators(first), QDir::toNativeSeparators(second)}));
    // The deleted file stays listed but is disabled.
    QCOMPARE(enabled, QList<bool>({true, false}));
    menu->actions().constFirst()->trigger();
    QVERIFY2(m_window->windowTitle().contains(QStringLiteral("first.json")),
             qPrintable(m_window->windowTitle()));
}

void TestShowWindow::gifDimmedAsPlayed_data()
{
    QTest::addColumn<int>("brightness");
    // Full brightness must draw exactly kLedLit, and a lower level must draw some other colour.
    QTest::newRow("brightest") << Show::kMaxBrightness;
    QTest::newRow("5 of 8") << 5;
}

void TestShowWindow::gifDimmedAsPlayed()
{
    QFETCH(int, brightness);
    open();
    // Held at the first step, which is the GIF's first image.
    QTest::mouseClick(m_window->findChild<QPushButton *>("pause"), Qt::LeftButton);
    Show show = threeScenes();
    show.brightness = brightness;
    m_window->setShow(show);
    // Waits for the model to take the new show before saving.
    QTRY_VERIFY(m_window->model().show == show);
    const QString path = m_folder.filePath(QStringLiteral("dimmed.gif"));
    QCOMPARE(saveGif(path), QString());

    // A lit LED of the first frame, on the screen and in the GIF.
    auto *leds = m_window->findChild<LedMatrixView *>();
    const LedFrame &frame = leds->frame();
    // The first column with any LED lit.
    const auto lit = std::find_if(frame.begin(), frame.end(), [](quint16 c) { return c != 0; });
    QVERIFY(lit != frame.end());
    const int x = int(lit - frame.begin());
    // The lowest lit row in that column: a mask of 0b0100 gives row 2.
    const int y = std::countr_zero(*lit);
    // The colour at that LED's centre as drawn on screen.
    const QRgb played = leds->grab().toImage().pixel(ledRect(leds->rect(), x, y).center());

    int error = 0;
    const std::unique_ptr<GifFileType, GifCloser> gif(
        DGifOpenFileName(QFile::encodeName(path).constData(), &error));
    QVERIFY(gif);
    QCOMPARE(DGifSlurp(gif.get()), GIF_OK);
    const int pitch = LedMatrixView::kMinimumPitch;
    // The same LED's centre in a GIF image drawn at the minimum pitch.
    const QPoint centre = ledRect({0, 0, pitch * kSignColumns, pitch * kSignRows}, x, y).center();
    const SavedImage &first = gif->SavedImages[0];
    const GifColorType colour =
        gif->SColorMap->Colors[first.RasterBits[centre.y() * first.ImageDesc.Width + centre.x()]];
    // The GIF must use the same dimmed colour the screen shows.
    QCOMPARE(qRgb(colour.Red, colour.Green, colour.Blue), played);
    // Only full brightness draws kLedLit.
    QCOMPARE(played == kLedLit, brightness == Show::kMaxBrightness);
}

void TestShowWindow::gifBesideTheShow()
{
    open();
    // Waits until the player holds the current show before saving from it.
    QTRY_VERIFY(m_window->model().show == m_window->currentShow());
    // Unsaved, the show's GIF is offered by the show's name, where the last one went.
    const QString elsewhere = m_folder.filePath(QStringLiteral("elsewhere.gif"));
    // The GIF goes to a place that has nothing to do with any show file.
    QCOMPARE(saveGif(elsewhere), QString());
    const QString status = control<QLabel>("status")->text();
    QVERIFY2(status.contains(QDir::toNativeSeparators(elsewhere)), qPrintable(status));
    QString offered;
    // An empty path cancels; the suggestion is captured by the hook.
    QCOMPARE(saveGif(QString(), &offered), QString());
    // Named after the unsaved show, 節目, in the folder where the last GIF went.
    QCOMPARE(offered, m_folder.filePath(QStringLiteral("節目.gif")));
    // Saved, beside its file by its name.
    saveShowAs(m_folder.filePath(QStringLiteral("shop/window.json")));
    QCOMPARE(saveGif(QString(), &offered), QString());
    QCOMPARE(offered, m_folder.filePath(QStringLiteral("shop/window.gif")));
}

void TestShowWindow::openRefused_data()
{
    QTest::addColumn<QString>("kind"); // file, fifo or folder
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("said");
#ifdef Q_OS_UNIX
    QTest::newRow("a FIFO") << "fifo" << QByteArray() << "不是檔案";
#endif
    QTest::newRow("a folder") << "folder" << QByteArray() << "不是檔案";
    // As rich text, the box would load the image and grow to its size.
    QTest::newRow("markup in an effect name")
        << "file"
        << QByteArray(R"({"scenes": [{"text": "a", "effect": "<img src='/x.png' width=800>"}]})")
        << "「<img src='/x.png' width=800>」";
    // One character more than kTextLimit allows.
    QTest::newRow("text past a text box")
        << "file"
        << QByteArray(R"({"scenes": [{"text": ")" + QByteArray(kTextLimit + 1, 'a') +
                      R"(", "effect": "pages"}]})")
        << "超過文字方塊";
}

void TestShowWindow::openRefused()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, json);
    QFETCH(QString, said);
    open();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.json"));
    // Needed only by the FIFO branch, so it is unused on other systems.
    [[maybe_unused]] const QByteArray encoded = QFile::encodeName(path);
    // Tells the writer thread to stop once the open attempt is over.
    std::atomic<bool> done = false;
    std::thread writer;
#ifdef Q_OS_UNIX
    if (kind == u"fifo") {
        // A FIFO at the show's path that only its owner can read and write (mode 0600).
        QCOMPARE(mkfifo(encoded.constData(), 0600), 0);
        // Should the window wait on the FIFO, a writer that comes and goes frees it.
        writer = std::thread([&] {
            // Retries every 10 ms until done. A nonblocking open for writing fails as long as no
            // reader has the FIFO open.
            for (int fd = -1; !done; std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
                // Once a reader is there, opening and closing at once gives that reader
                // end-of-file, so it cannot wait forever.
                if ((fd = ::open(encoded.constData(), O_WRONLY | O_NONBLOCK)) >= 0)
                    return void(::close(fd));
            }
        });
    } else
#endif
        if (kind == u"folder") {
        // A folder where the file is expected.
        QVERIFY(QDir().mkdir(path));
    } else {
        QFile file(path);
        // An ordinary file holding the row's JSON.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(json) == json.size());
    }
    const Show before = m_window->currentShow();
    m_window->askShowPath = [&](QWidget *, bool, const QString &) { return path; };
    // OK answers the refusal box.
    Answer answer(QMessageBox::Ok);
    QTest::mouseClick(control<QPushButton>("open"), Qt::LeftButton);
    // Stops the writer whether or not it ever got in, then joins it before the checks.
    done = true;
    if (writer.joinable())
        writer.join();
    QVERIFY2(answer.message.contains(said), qPrintable(answer.message));
    // The refusal is plain text, so any markup taken from the file is shown as typed.
    QCOMPARE(answer.format, Qt::PlainText);
    QCOMPARE(m_window->currentShow(), before);
}

void TestShowWindow::closingAsks_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    // The columns are: whether the show is edited, the answer to the close question, whether the
    // main window closes, and whether the show file gets written.
    QTest::newRow("unchanged") << false << int(QMessageBox::Cancel) << true << false;
    QTest::newRow("取消") << true << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("不儲存") << true << int(QMessageBox::Discard) << true << false;
    QTest::newRow("儲存") << true << int(QMessageBox::Save) << true << true;
}

void TestShowWindow::closingAsks()
{
    QFETCH(bool, edit);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    open();
    const QString path = m_folder.filePath(QStringLiteral("closing.json"));
    // Removed first, because m_folder lasts across rows.
    QFile::remove(path);
    // On a Save answer, the show is written to path without a dialog.
    m_window->askShowPath = [&](QWidget *, bool, const QString &) { return path; };
    // An edited show makes closing ask first.
    if (edit)
        control<QCheckBox>("italic")->setChecked(true);
    {
        // Scoped, so the polling stops before the window is opened again.
        Answer answering{QMessageBox::StandardButton(answer)};
        // Closing the main window closes this one first.
        QCOMPARE(m_form->close(), closed);
        // A box appears only when there were edits.
        QCOMPARE(answering.message.isEmpty(), !edit);
    }
    // Cancel leaves both windows open; any other answer closes the show window too.
    QCOMPARE(m_window->isVisible(), !closed);
    QCOMPARE(QFile::exists(path), written);
    // Opened again, it holds the show as it was left.
    QTest::mouseClick(m_form->findChild<QPushButton *>("Command6"), Qt::LeftButton);
    // The italic edit survives both a cancel and a close without saving.
    QCOMPARE(m_window->currentShow().font.italic, edit);
}

void TestShowWindow::burnRefusals_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("characters");
    QTest::addColumn<QString>("said");
    // Each row gives the port text, the number of characters in the one scene, and a word the
    // status line must contain.
    QTest::newRow("no port") << "" << 1 << "連接埠";
    // 16 columns of 2 bytes a character: 8,200 pass the flash.
    QTest::newRow("past the flash") << "/dev/ttyNoBoard" << 8200 << "位元組";
}

void TestShowWindow::burnRefusals()
{
    QFETCH(QString, port);
    QFETCH(int, characters);
    QFETCH(QString, said);
    // The port comes from the main window's Combo1.
    m_form->findChild<QComboBox *>("Combo1")->setEditText(port);
    open();
    Show show;
    // One Pages scene holding the given number of characters.
    show.scenes = {{QString(characters, u'跑'), Effect::Pages, 1, 51, 1}};
    m_window->setShow(show);
    QTRY_VERIFY(m_window->model().show == show);
    QTest::mouseClick(control<QPushButton>("burn"), Qt::LeftButton);
    const QString status = control<QLabel>("status")->text();
    QVERIFY2(status.contains(said), qPrintable(status));
    // A refused burn never starts, so the button keeps its 燒錄 label and the main window's burn
    // stays enabled.
    QCOMPARE(control<QPushButton>("burn")->text(), QStringLiteral("燒錄"));
    QVERIFY(m_form->findChild<QAbstractButton *>("Command4")->isEnabled());
}

void TestShowWindow::burnsOneAtATime_data()
{
    QTest::addColumn<bool>("fromShow");
    QTest::newRow("main window's 燒錄") << false;
    QTest::newRow("show window's 燒錄") << true;
}

void TestShowWindow::burnsOneAtATime()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a pseudo-terminal; the Windows burn is tested through Wine's COM port");
#else
    QFETCH(bool, fromShow);
    SilentPort port;
    // An empty path means no pseudo-terminal could be opened.
    QVERIFY(!port.path.isEmpty());
    m_form->findChild<QComboBox *>("Combo1")->setEditText(port.path);
    open();
    QTRY_VERIFY(m_window->model().show == m_window->currentShow());
    auto *mainBurn = m_form->findChild<QAbstractButton *>("Command4");
    auto *showBurn = control<QAbstractButton>("burn");
    // The burn that gets started, and the other burn, which must stay blocked while it runs.
    QAbstractButton *burning = fromShow ? showBurn : mainBurn;
    QAbstractButton *other = fromShow ? mainBurn : showBurn;
    // The main window's status line comes first among its children.
    auto *status =
        (fromShow ? static_cast<QWidget *>(m_window) : m_form.get())->findChild<QLabel *>("status");

    QTest::mouseClick(burning, Qt::LeftButton);
    // While burning, the clicked button reads 取消.
    QCOMPARE(burning->text(), QStringLiteral("取消"));
    QVERIFY(!other->isEnabled());
    QVERIFY(!m_form->findChild<QAction *>("burnTestPattern")->isEnabled());
    // The silent port never answers, so the burn is expected to end with 沒有回應 within 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(status->text().contains(QStringLiteral("沒有回應")), 30000);
    QCOMPARE(burning->text(), QStringLiteral("燒錄"));
    QVERIFY(other->isEnabled());
    QVERIFY(m_form->findChild<QAction *>("burnTestPattern")->isEnabled());

    // 詳細 shows what was sent to the silent port.
    QString details;
    // Fires inside the details box's event loop, copies its detailed text and closes it.
    QTimer::singleShot(100, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            details = box->detailedText();
            box->accept();
        }
    });
    QVERIFY(status->text().contains(QStringLiteral("詳細")));
    // Activating the #log link opens the details box.
    emit status->linkActivated(QStringLiteral("#log"));
    // The log must begin with a line marked "> ".
    QVERIFY2(details.startsWith(QStringLiteral("> ")), qPrintable(details));
#endif
}

// A field inserted from the menu plays at the PC's time; a scene whose
// span is not now leaves the LEDs dark; night is the show's.
void TestShowWindow::fieldsAndTimes()
{
    open();
    Show show;
    // A single Pages scene of 154 scans.
    show.scenes = {{QStringLiteral("現在"), Effect::Pages, 154}};
    m_window->setShow(show);
    auto *menu = control<QToolButton>("insertField")->menu();
    // The menu's first action appends {時:分} to the scene's text.
    menu->actions().at(0)->trigger();
    QCOMPARE(m_window->currentShow().scenes[0].text, QStringLiteral("現在{時:分}"));
    QTRY_VERIFY(m_window->model().show == m_window->currentShow());
    const SignShow &sign = m_window->model().sign;
    const LedFrame shown = m_window->findChild<LedMatrixView *>()->frame();
    // Now in the form the model uses; the frame may have been drawn a second earlier or later.
    const quint32 now = showSeconds(QDateTime::currentDateTime());
    bool drawn = false;
    // Tries one second on either side, so a second ticking between drawing and checking does not
    // fail the test.
    for (const quint32 t : {now - 1, now, now + 1}) {
        const SceneColumns columns = sceneAt(sign, sign.scenes[0], t);
        LedFrame frame{};
        // At most 64 columns are copied into the frame, and the rest stay dark.
        std::copy_n(columns.begin(), std::min<std::size_t>(columns.size(), 64), frame.begin());
        drawn = drawn || frame == shown;
    }
    QVERIFY(drawn);

    // Three hours from now, so the span from later to an hour after it never contains the current
    // time, even across midnight.
    const QTime later = QTime::currentTime().addSecs(3 * 3600);
    control<QTimeEdit>("from")->setTime(later);
    control<QTimeEdit>("to")->setTime(later.addSecs(3600));
    control<QCheckBox>("timed")->setChecked(true);
    // from is kept in minutes since midnight, so 14:30 becomes 870.
    QCOMPARE(m_window->currentShow().scenes[0].from, later.hour() * 60 + later.minute());
    // Outside its span the scene leaves the LEDs dark; QTRY waits for the next redraw.
    QTRY_COMPARE(m_window->findChild<LedMatrixView *>()->frame(), LedFrame{});

    control<QCheckBox>("night")->setChecked(true);
    // Turning night on gives 1080 and 420 minutes, that is 18:00 and 07:00, together with the
    // value 2.
    QCOMPARE(m_window->currentShow().night, (Night{18 * 60, 7 * 60, 2}));

    // Seconds ticking on a page of a second do not hold the page back.
    control<QCheckBox>("timed")->setChecked(false);
    // Three hour:minute:second fields, so the text changes every second.
    control<QLineEdit>("sceneText")->setText(QStringLiteral("{時:分:秒}").repeated(3));
    // Reaching page 2 within 5 seconds shows that the ticking does not keep restarting the first
    // page.
    QTRY_VERIFY_WITH_TIMEOUT(control<QLabel>("phase")->text().contains(u" 2/"), 5000);
}

QTEST_MAIN(TestShowWindow)
#include "TestShowWindow.moc"
