/*
 * Builds the main window from controls placed in twips and ties them to the glyph canvas and to
 * the shared BurnControl. generate() fills the code box from the two texts and the canvas, and
 * records those inputs in m_codeMadeOf. With 即時 on, generate() also sends the sampled sign live.
 * showCodeState compares the current inputs with the recorded ones to tint the box and say when it
 * is out of date. The preview samples on its own canvas. Writing, copying and burning each reuse a
 * run, and closeEvent asks the show window and then the burner before the window may close.
 */
#include "window/Form1.h"

#include "common/Messages.h"
#include "common/SignJobs.h"
#include "generator/DefaultTexts.h"
#include "generator/GenerationRun.h"
#include "generator/SignShow.h"
#include "generator/TextNotes.h"
#include "output/SketchFile.h"
#include "platform/Clipboard.h"
#include "window/CanvasView.h"
#include "window/PortBox.h"
#include "window/PreviewWindow.h"
#include "window/ShowWindow.h"
#include "window/StatusLine.h"
#include "window/WiringWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>

#include <utility>

namespace {

// The layout is kept in twips, as the window was designed; 15 make a pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;

QRect twips(int left, int top, int width, int height)
{
    // Each value is divided by 15 with integer division, so remainders are dropped. For example,
    // 1215 twips give 81 pixels and 495 give 33.
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
                 height / kTwipsPerPixel);
}

template <typename Widget, typename... Args>
Widget *control(QWidget *parent, const char *name, const QRect &geometry, Args &&...args)
{
    // Extra arguments come before the parent, so Widget needs a constructor taking them followed
    // by a QWidget parent.
    auto *widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

// The exact text is compared again in showCodeState, to clear only this message and no other.
const QString kStaleCode =
    QStringLiteral("標題、文字或字型已改，程式碼還是上次產生的：請再按「產生」");

} // namespace

Form1::Form1(Clipboard &clipboard, QWidget *parent)
    : QWidget(parent), m_clipboard(clipboard), m_burner([this] { return Combo1->port(); })
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    // 15090 by 8940 twips gives a fixed window of 1006 by 596 pixels.
    setFixedSize(twips(0, 0, 15090, 8940).size());

    // pic draws m_canvas, so it shows whatever the last run drew there.
    pic = control<CanvasView>(this, "pic", twips(120, 1320, 14775, 495), m_canvas);
    Command1 = control<QPushButton>(this, "Command1", twips(600, 7800, 1695, 495),
                                    QStringLiteral("產生Arduino程式碼"));
    Text1 = control<QLineEdit>(this, "Text1", twips(120, 120, 1215, 495), kDefaultTitle);
    Text2 = control<QLineEdit>(this, "Text2", twips(120, 720, 11175, 495), kDefaultText);
    // Beside the text it can turn into a show of several.
    Command6 = control<QPushButton>(this, "Command6", twips(11400, 720, 1215, 495),
                                    QStringLiteral("節目…"));
    Command6->setToolTip(QStringLiteral("編排多段文字、效果、速度和亮度的節目"));
    Check1 =
        control<QCheckBox>(this, "Check1", twips(240, 2040, 1215, 495), QStringLiteral("粗體"));
    Check2 =
        control<QCheckBox>(this, "Check2", twips(1800, 2040, 1215, 495), QStringLiteral("斜體"));
    Option1 = control<QRadioButton>(this, "Option1", twips(3240, 2040, 1215, 495), kFaceMing);
    Option2 = control<QRadioButton>(this, "Option2", twips(4680, 2040, 1215, 495), kFaceKai);
    Command5 = control<QPushButton>(this, "Command5", twips(3840, 7920, 1215, 495),
                                    QStringLiteral("寫入檔案"));
    Text3 = control<QPlainTextEdit>(this, "Text3", twips(120, 2760, 12255, 4815),
                                    QStringLiteral("Text3"));
    // Right of the code box, where the board's pins are first needed.
    auto *wiringHelp = control<QPushButton>(this, "wiringHelp", twips(12600, 2760, 1215, 495),
                                            QStringLiteral("接線說明"));
    wiringHelp->setToolTip(QStringLiteral("Mega 2560 的哪些腳位接到 LED 點陣的哪一列、哪一欄"));
    Command2 = control<QPushButton>(this, "Command2", twips(2400, 7800, 1215, 495),
                                    QStringLiteral("複製"));
    Command3 = control<QPushButton>(this, "Command3", twips(5280, 7920, 1215, 495),
                                    QStringLiteral("預覽"));
    Command4 = control<QToolButton>(this, "Command4", twips(6600, 7920, 1215, 495));
    Command4->setText(QStringLiteral("燒錄"));
    Command4->setFocusPolicy(Qt::StrongFocus);
    // MenuButtonPopup splits the button: a click emits clicked, and only the arrow opens burnMenu.
    Command4->setPopupMode(QToolButton::MenuButtonPopup);
    auto *burnMenu = new QMenu(Command4);
    m_burnTestPattern = burnMenu->addAction(QStringLiteral("燒錄測試圖樣"));
    m_burnTestPattern->setObjectName(QStringLiteral("burnTestPattern"));
    Command4->setMenu(burnMenu);
    // The keyboard's menu key reaches the same choice.
    Command4->addAction(m_burnTestPattern);
    Command4->setContextMenuPolicy(Qt::ActionsContextMenu);
    Combo1 = control<PortBox>(this, "Combo1", twips(7920, 7920, 2655, 495));
    m_live = control<QCheckBox>(this, "live", twips(6600, 8460, 1215, 400), QStringLiteral("即時"));
    m_live->setToolTip(QStringLiteral(
        "開著時，每次按「產生」，招牌立刻顯示新的文字，不必燒錄；關掉後回到燒錄的內容"));
    m_keep = control<QCheckBox>(this, "keep", twips(7920, 8460, 1215, 400), QStringLiteral("保留"));
    m_keep->setToolTip(QStringLiteral("即時顯示的文字斷電後仍保留，直到關掉即時或重新燒錄"));
    // Right of the buttons, where a status line never covers a control.
    // Several warnings take more lines than the place has: they scroll.
    auto *statusArea = control<QScrollArea>(this, "statusArea", twips(10680, 7800, 4215, 735));
    statusArea->setFrameShape(QFrame::NoFrame);
    statusArea->setFocusPolicy(Qt::NoFocus);
    statusArea->setWidgetResizable(true);
    statusArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; setWidget makes the scroll area own it.
    m_status = new StatusLine;
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statusArea->setWidget(m_status);
    m_progress = control<QProgressBar>(this, "progress", twips(10680, 8580, 4215, 300));
    // The test-pattern action is listed with the other controls, so it is disabled while any burn
    // runs.
    m_burner.addWindow(this, {Command4, m_progress, m_status, {m_burnTestPattern}},
                       [this] { burn(); });

    // Set before any of the connects below, so this first check triggers neither the canvas
    // handler nor controlsChanged.
    Option1->setChecked(true);
    setSketchPath(sketchFilePath(QCoreApplication::applicationDirPath()));

    QFont codeFont(GlyphCanvas::resolveFamily(kFaceMing), 12);
    codeFont.setWeight(QFont::Normal);
    Text3->setFont(codeFont);
    Text3->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // As in a classic multi-line box, Tab moves on instead of typing a tab.
    Text3->setTabChangesFocus(true);

    // Each control is chained after the one before it, so Tab follows this list from pic to
    // wiringHelp.
    const QList<QWidget *> tabOrder{pic,      Command1, Text1,   Text2,    Command6, Check1,
                                    Check2,   Option1,  Option2, Command5, Text3,    Command2,
                                    Command3, Command4, m_live,  m_keep,   Combo1,   wiringHelp};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connect(Command1, &QPushButton::clicked, this, &Form1::generate);
    connect(Command5, &QPushButton::clicked, this, &Form1::writeSketchFile);
    connect(Command2, &QPushButton::clicked, this, &Form1::copyCode);
    connect(Command3, &QPushButton::clicked, this, &Form1::openPreview);
    connect(Command6, &QPushButton::clicked, this, &Form1::openShow);
    // The wiring window is made on first use and reused afterwards.
    connect(wiringHelp, &QPushButton::clicked, this, [this] {
        if (!m_wiring)
            m_wiring = new WiringWindow(this);
        m_wiring->show();
        m_wiring->raise();
        m_wiring->activateWindow();
    });
    connect(m_live, &QCheckBox::toggled, this, [this](bool on) {
        // When the burner refuses, unchecking fires this slot again with on false. setLive(false)
        // then finds no open line and does nothing.
        if (on && !m_burner.setLive(this, true))
            return m_live->setChecked(false);
        if (on)
            generate();
        else
            m_burner.setLive(this, false);
    });
    connect(m_keep, &QCheckBox::toggled, this, [this](bool on) {
        m_burner.setKeep(on);
        // While live, the text is sent again so the new keep setting reaches the sign.
        if (m_live->isChecked())
            generate();
    });
    connect(&m_burner, &BurnControl::liveEnded, this, [this] {
        // Blocked so unchecking does not call setLive(false) for a line that has already closed.
        const QSignalBlocker quiet(m_live);
        m_live->setChecked(false);
    });
    // The wiring test instead of the text; the code box keeps the text's sketch.
    connect(m_burnTestPattern, &QAction::triggered, this,
            [this] { m_burner.burn(this, signTestPattern(), true); });
    // The style follows its box both ways, so the output never contradicts the window.
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) { m_canvas.setFontBold(on); });
    connect(Check2, &QCheckBox::toggled, this, [this](bool on) { m_canvas.setFontItalic(on); });
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_canvas.setFontName(kFaceMing);
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_canvas.setFontName(kFaceKai);
    });
    // The code box's mark and an open preview follow every change of what a run would draw.
    for (QLineEdit *box : {Text1, Text2})
        connect(box, &QLineEdit::textChanged, this, &Form1::controlsChanged);
    for (QAbstractButton *box : std::initializer_list<QAbstractButton *>{Check1, Check2})
        connect(box, &QAbstractButton::toggled, this, &Form1::controlsChanged);
    // Only the option turned on: the font is not chosen yet when the other turns off.
    for (QAbstractButton *option : std::initializer_list<QAbstractButton *>{Option1, Option2})
        connect(option, &QAbstractButton::toggled, this, [this](bool on) {
            if (on)
                controlsChanged();
        });
}

void Form1::setSketchPath(const QString &path)
{
    m_sketchPath = path;
    const QString besideProgram = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() +
                                                           QStringLiteral("/bb/bb.ino"));
    // The hint names the bb folder beside the program when path is exactly that place, in native
    // separators. Any other path is named in full.
    Command5->setToolTip(path == besideProgram ? QStringLiteral("請開啟程式所在資料夾的bb") +
                                                     QDir::separator() + QStringLiteral("bb.ino")
                                               : QStringLiteral("請開啟") + path);
}

SketchData Form1::generate()
{
    SketchData data;
    // The inputs are recorded right after the box is filled, so the next showCodeState sees
    // nothing stale.
    Text3->setPlainText(codeBoxRun(Text1->text(), Text2->text(), m_canvas, &data));
    m_codeMadeOf = codeInputs();
    showCodeState();
    pic->update();
    // An empty done shows only warnings. With none, the status line is set to an empty, unwarned
    // text, which replaces any earlier message.
    showStatus(QString(), data);
    if (m_live->isChecked())
        m_burner.showLive(signClassic(data));
    return data;
}

void Form1::showStatus(const QString &done, const SketchData &data)
{
    QStringList lines;
    const TextNotes notes = textNotes(Text1->text(), Text2->text(), m_canvas);
    // Example: with done set and two warnings there are three lines, shown as a warning. With no
    // warnings there is one line, and warned stays false.
    for (const QString &warning : sketchWarnings(data, notes, m_canvas.font().name, false))
        lines.append(warningLine(warning));
    // A line in the window rather than a dialog: the user may be trimming the text run by run.
    const bool warned = !lines.isEmpty();
    if (!done.isEmpty())
        lines.prepend(done);
    m_status->say(lines.join(u'\n'), warned);
}

void Form1::writeSketchFile()
{
    const QString &path = m_sketchPath;
    SketchFile file(path);
    SketchData data;
    // Unlike generate, this neither fills the code box nor records m_codeMadeOf, so the box's
    // stale mark is left as it was.
    const bool written = fileRun(Text1->text(), Text2->text(), m_canvas, file, &data);
    pic->update();
    if (written) {
        showStatus(QStringLiteral("已寫入 %1").arg(path), data);
        return;
    }
    // On failure the status line is emptied and the error goes to a dialog instead.
    m_status->clear();
    warn(this, Command5->text(), sentence(Messages::cannotWrite(path, file.errorString())));
}

void Form1::openPreview()
{
    if (!m_preview)
        m_preview = new PreviewWindow(this);
    // refreshPreview returns early for a hidden preview, so it must run after show().
    m_preview->setCodeDiffers(m_codeStale);
    m_preview->show();
    refreshPreview();
    m_preview->raise();
    m_preview->activateWindow();
}

Form1::CodeInputs Form1::codeInputs() const
{
    return {Text1->text(), Text2->text(), m_canvas.font()};
}

void Form1::controlsChanged()
{
    showCodeState();
    refreshPreview();
}

void Form1::showCodeState()
{
    // A user's own edit of the box is theirs: only what a run would change counts.
    const bool stale = m_codeMadeOf && *m_codeMadeOf != codeInputs();
    // Returning early when nothing changed keeps each keystroke from rewriting the palette and
    // status.
    if (stale == m_codeStale)
        return;
    m_codeStale = stale;
    QPalette tinted;
    tinted.setColor(QPalette::Base, QColor(255, 240, 200));
    Text3->setPalette(stale ? tinted : QPalette());
    if (stale)
        m_status->say(kStaleCode);
    else if (m_status->text() == kStaleCode)
        m_status->clear();
    if (m_preview)
        m_preview->setCodeDiffers(stale);
}

void Form1::refreshPreview()
{
    if (!m_preview || !m_preview->isVisible())
        return;
    // A canvas of its own, so pic and the code box keep the last run's drawing.
    m_previewCanvas.setFontName(m_canvas.font().name);
    m_previewCanvas.setFontBold(m_canvas.font().bold);
    m_previewCanvas.setFontItalic(m_canvas.font().italic);
    // The preview canvas copies the main font's name and style on every refresh.
    m_preview->play(sampleTexts(Text1->text(), Text2->text(), m_previewCanvas, kCodeBoxMargin));
}

void Form1::openShow()
{
    // Built from the texts as they are on first opening; later openings show the same window as it
    // was left.
    if (!m_show)
        m_show = new ShowWindow(classicShow(Text1->text(), Text2->text(), m_canvas.font()),
                                m_burner, this);
    m_show->show();
    m_show->raise();
    m_show->activateWindow();
}

QString Form1::codeText() const
{
    // The box keeps its lines apart with LF; the text it stands for has CR LF.
    return Text3->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void Form1::copyCode()
{
    const QString text = codeText();
    // Emptied first, so nothing from an earlier copy remains beside the text.
    m_clipboard.clear();
    m_clipboard.setText(text);
}

void Form1::burn()
{
    // Checked first: without a port the code box stays as it is.
    if (m_burner.portChosen(this))
        m_burner.burn(this, signClassic(generate()));
}

void Form1::closeEvent(QCloseEvent *event)
{
    // The show outlives its window, so it is offered for saving here.
    if (m_show && (!m_show->maybeSave() || (m_show->isVisible() && !m_show->close())))
        return event->ignore();
    if (!m_burner.mayClose(this))
        return event->ignore();
    event->accept();
}
