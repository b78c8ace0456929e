/*
 * Shows the wiring sheet at one pixel a sheet unit in a scroll area, and prints it or saves it as
 * a PNG or a PDF; drawWiringSheet draws both the screen and the printed page, and save hands the
 * chosen path to the writer of the type. The constructor sizes the window so the whole sheet shows
 * when the screen has room. save keeps the last folder used for the next dialog.
 */
#include "window/WiringWindow.h"

#include "common/SignJobs.h"
#include "output/WiringSheet.h"
#include "window/StatusLine.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A unit a pixel: on a common screen, about the paper's own size.
class SheetView : public QWidget
{
public:
    // A fixed size makes the scroll area scroll rather than shrink the sheet.
    SheetView() { setFixedSize(kWiringSheetSize.toSize()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawWiringSheet(painter, rect());
    }
};

} // namespace

WiringWindow::WiringWindow(QWidget *parent) : QWidget(parent)
{
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("wiring"));
    setWindowTitle(QStringLiteral("接線說明"));
    // The file type comes from suggested: for 接線說明.png the title ends in PNG and the filter is PNG
    // (*.png).
    askPath = [](QWidget *owner, const QString &suggested) {
        const QString suffix = QFileInfo(suggested).suffix();
        const QString type = suffix.toUpper();
        return QFileDialog::getSaveFileName(owner, QStringLiteral("儲存 ") + type, suggested,
                                            QStringLiteral("%1 (*.%2)").arg(type, suffix));
    };

    auto *sheet = new QScrollArea;
    sheet->setObjectName(QStringLiteral("sheet"));
    sheet->setAlignment(Qt::AlignCenter);
    sheet->setWidget(new SheetView);
    QPushButton *print = named<QPushButton>("print", QStringLiteral("列印…"));
    QPushButton *savePng = named<QPushButton>("savePng", QStringLiteral("儲存 PNG…"));
    QPushButton *savePdf = named<QPushButton>("savePdf", QStringLiteral("儲存 PDF…"));
    m_status = new StatusLine;

    auto *controls = new QHBoxLayout;
    controls->addWidget(m_status, 1);
    controls->addWidget(print);
    controls->addWidget(savePng);
    controls->addWidget(savePdf);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sheet, 1);
    layout->addLayout(controls);

    connect(print, &QPushButton::clicked, this, &WiringWindow::print);
    // Both buttons share save; only the suffix and the writer differ.
    connect(savePng, &QPushButton::clicked, this,
            [this] { save(QStringLiteral("png"), writeWiringPng); });
    connect(savePdf, &QPushButton::clicked, this,
            [this] { save(QStringLiteral("pdf"), writeWiringPdf); });

    // The whole sheet, when the screen has room for it.
    const QMargins margins = layout->contentsMargins();
    // The sheet plus the layout's margins, the scroll area's frame on both sides, the spacing and
    // the button row's height.
    QSize whole = kWiringSheetSize.toSize() +
                  QSize(margins.left() + margins.right() + 2 * sheet->frameWidth(),
                        margins.top() + margins.bottom() + 2 * sheet->frameWidth() +
                            layout->spacing() + controls->sizeHint().height());
    if (const QScreen *screen = this->screen()) {
        // 90% of the room the screen offers, leaving some of it around the window.
        const QSize room = screen->availableGeometry().size() * 0.9;
        // A window too short scrolls: room for the bar, so the width needs none.
        if (whole.height() > room.height())
            whole.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // Each side is clamped on its own: a window 1200 high on a screen with 900 of room gets
        // 900, and its width the scroll bar.
        whole = whole.boundedTo(room);
    }
    resize(whole);
}

void WiringWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter;
    // begin fails when the printer cannot be opened; end's result counts too.
    bool printed = painter.begin(&printer);
    if (printed) {
        drawWiringSheet(painter, QRectF(0, 0, printer.width(), printer.height()));
        printed = painter.end();
    }
    // Printing to a file names the file, otherwise the printer.
    const QString where = printer.outputFileName().isEmpty()
                              ? printer.printerName()
                              : QDir::toNativeSeparators(printer.outputFileName());
    m_status->say(printed ? QStringLiteral("已送到 %1").arg(where)
                          : QStringLiteral("無法列印到 %1，請檢查印表機後再試一次。").arg(where),
                  !printed);
}

void WiringWindow::save(const QString &suffix, bool (*write)(QIODevice &))
{
    m_folder = startFolder(m_folder, QStandardPaths::DocumentsLocation);
    const QString answer =
        askPath(this, QDir(m_folder).filePath(QStringLiteral("接線說明.") + suffix));
    if (answer.isEmpty())
        return;
    // Remembered only once a path was chosen.
    m_folder = QFileInfo(answer).absolutePath();
    // Native separators both for writing and for the status message.
    const QString path = QDir::toNativeSeparators(answer);
    const JobResult result = writeOutput(path, write);
    // A failure shows the writer's message as a sentence, in red.
    m_status->say(result.ok() ? QStringLiteral("已寫入 %1").arg(path) : sentence(result.message),
                  !result.ok());
}
