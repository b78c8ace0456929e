#pragma once

#include "canvas/GlyphCanvas.h"
#include "generator/SketchData.h"
#include "window/BurnControl.h"

#include <QWidget>

#include <optional>

class CanvasView;
class PortBox;
class PreviewWindow;
class ShowWindow;
class WiringWindow;
class StatusLine;
class Clipboard;
class QAction;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

// The main window. Controls keep their classic names, as members and as
// object names, so tests and readers find them by the names users know.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(Clipboard &clipboard, QWidget *parent = nullptr);

    // Where 寫入檔案 writes; its hover hint names it.
    const QString &sketchPath() const { return m_sketchPath; }
    void setSketchPath(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // What a run makes the code box from: the same again gives the same code.
    struct CodeInputs
    {
        QString title;
        QString text;
        CanvasFont font;
        bool operator==(const CodeInputs &) const = default;
    };

    // Returns what the run sampled.
    SketchData generate();
    void writeSketchFile();
    void copyCode();
    QString codeText() const;
    void openPreview();
    // The show window: the first time from the classic show of the texts,
    // later as it was left.
    void openShow();
    CodeInputs codeInputs() const;
    void controlsChanged();
    // Marks the code box, and says so, while the next run would give other code.
    void showCodeState();
    void refreshPreview();
    void burn();
    // Shows done, followed by a warning when the sketch for data cannot fit the board.
    void showStatus(const QString &done, const SketchData &data);

    GlyphCanvas m_canvas;
    GlyphCanvas m_previewCanvas;
    Clipboard &m_clipboard;

    CanvasView *pic;
    QPushButton *Command1;
    QLineEdit *Text1;
    QLineEdit *Text2;
    QCheckBox *Check1;
    QCheckBox *Check2;
    QRadioButton *Option1;
    QRadioButton *Option2;
    QPushButton *Command5;
    QPlainTextEdit *Text3;
    QPushButton *Command2;
    QPushButton *Command3;
    QPushButton *Command6;
    // A split button: a click burns the text, its arrow offers the wiring test.
    QToolButton *Command4;
    QAction *m_burnTestPattern;
    // 即時: while on, each 產生 is on the sign at once, with no burn.
    QCheckBox *m_live;
    // 保留: the sign keeps what 即時 shows through power cuts.
    QCheckBox *m_keep;
    PortBox *Combo1;
    QProgressBar *m_progress;
    StatusLine *m_status;
    // Shared with the show window: one burn at a time goes to the port.
    BurnControl m_burner;
    PreviewWindow *m_preview = nullptr;
    ShowWindow *m_show = nullptr;
    WiringWindow *m_wiring = nullptr;
    QString m_sketchPath;
    // Unset until the first run fills the code box.
    std::optional<CodeInputs> m_codeMadeOf;
    bool m_codeStale = false;
};
