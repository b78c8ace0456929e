// The wiring sheet: its pins are the Mega 2560's, it fills the page inside a
// printer's margin, and the window saves it where the user says.

#include "output/WiringSheet.h"
#include "window/WiringWindow.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// One row of the reference table: a digital pin number with the port letter and bit it sits on.
struct BoardPin
{
    int pin;
    char port;
    int bit;
};

// The ports' pins as the Arduino core's pins_arduino.h for the Mega lists them,
// in digital pin order.
constexpr BoardPin kMegaPins[] = {
    {10, 'B', 4}, {11, 'B', 5}, {12, 'B', 6}, {13, 'B', 7}, {22, 'A', 0}, {23, 'A', 1},
    {24, 'A', 2}, {25, 'A', 3}, {26, 'A', 4}, {27, 'A', 5}, {28, 'A', 6}, {29, 'A', 7},
    {30, 'C', 7}, {31, 'C', 6}, {32, 'C', 5}, {33, 'C', 4}, {34, 'C', 3}, {35, 'C', 2},
    {36, 'C', 1}, {37, 'C', 0}, {50, 'B', 3}, {51, 'B', 2}, {52, 'B', 1}, {53, 'B', 0},
};

// Returns true as soon as one pixel in area is darker than mid grey. Both edges of area are
// scanned, so area must lie inside image.
bool inked(const QImage &image, const QRect &area)
{
    // QRect's bottom() and right() name the last row and column, not one past them, hence the <=
    // bounds.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

class TestWiringSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pins_data();
    void pins();
    void ink_data();
    void ink();
    void save_data();
    void save();

private:
    // The sheet is rendered once in initTestCase, and every ink row reads this same image.
    QImage m_png;
};

void TestWiringSheet::initTestCase()
{
    // The PNG is written to memory, so nothing lands on disk. Decoding it back checks that
    // writeWiringPng produced a readable PNG.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QVERIFY(writeWiringPng(png));
    m_png = QImage::fromData(png.data(), "PNG");
    QVERIFY(!m_png.isNull());
}

void TestWiringSheet::pins_data()
{
    QTest::addColumn<int>("pin");
    QTest::addColumn<char>("port");
    QTest::addColumn<int>("bit");
    // One row per reference pin, named after it, such as "D22".
    for (const BoardPin &pin : kMegaPins)
        QTest::addRow("D%d", pin.pin) << pin.pin << pin.port << pin.bit;
}

void TestWiringSheet::pins()
{
    QFETCH(int, pin);
    QFETCH(char, port);
    QFETCH(int, bit);
    // Matches on port and bit alone, so the pin number is checked separately on the found entry.
    const auto same = [&](const WiringPin &wired) {
        return wired.port == port && wired.bit == bit;
    };
    // Each reference port bit must appear exactly once. Together with the size check below, every
    // wired entry is then one of the board's pins and none repeats.
    QCOMPARE(std::count_if(std::begin(kWiringPins), std::end(kWiringPins), same), 1);
    QCOMPARE(std::find_if(std::begin(kWiringPins), std::end(kWiringPins), same)->pin, pin);
    // And no pin the board does not have.
    QCOMPARE(std::size(kWiringPins), std::size(kMegaPins));
}

void TestWiringSheet::ink_data()
{
    // Parts of the page, as fractions of its width and height.
    QTest::addColumn<QRectF>("part");
    QTest::addColumn<bool>("inked");
    // Each quarter is kept 5% in from the page edges, and all four must hold ink.
    QTest::newRow("top left: the pin table") << QRectF(0.05, 0.05, 0.45, 0.4) << true;
    QTest::newRow("top right: what is fixed") << QRectF(0.5, 0.05, 0.45, 0.4) << true;
    QTest::newRow("bottom left: the board") << QRectF(0.05, 0.5, 0.45, 0.45) << true;
    QTest::newRow("bottom right: the matrix") << QRectF(0.5, 0.5, 0.45, 0.45) << true;
    // A printer's unprintable margin, 5 mm of A4's 297 x 210.
    QTest::newRow("top edge") << QRectF(0, 0, 1, 5 / 210.0) << false;
    QTest::newRow("bottom edge") << QRectF(0, 1 - 5 / 210.0, 1, 5 / 210.0) << false;
    // The side strips divide by 297 and the top and bottom strips by 210, so the page is taken as
    // A4 on its side, 297 wide and 210 high.
    QTest::newRow("left edge") << QRectF(0, 0, 5 / 297.0, 1) << false;
    QTest::newRow("right edge") << QRectF(1 - 5 / 297.0, 0, 5 / 297.0, 1) << false;
}

void TestWiringSheet::ink()
{
    QFETCH(QRectF, part);
    QFETCH(bool, inked);
    // Fractions are scaled to pixels and rounded. Intersecting keeps an edge strip that rounds one
    // pixel past the image inside it, as inked requires.
    const QRect pixels(QRectF(part.x() * m_png.width(), part.y() * m_png.height(),
                              part.width() * m_png.width(), part.height() * m_png.height())
                           .toRect()
                           .intersected(m_png.rect()));
    QCOMPARE(::inked(m_png, pixels), inked);
}

void TestWiringSheet::save_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("written");
    // The folder "new" does not exist yet, so the save must create it. The expected bytes open
    // every PNG file.
    QTest::newRow("PNG, folder made") << "savePng"
                                      << "new/sheet.png" << QByteArray("\x89PNG");
    // "%PDF" opens every PDF file.
    QTest::newRow("PDF") << "savePdf"
                         << "sheet.pdf" << QByteArray("%PDF");
    // "file" is the plain file that save creates, so no folder can be made there and nothing may
    // be written.
    QTest::newRow("in a file") << "savePdf"
                               << "file/sheet.pdf" << QByteArray();
    // An empty answer is what askPath returns for a canceled dialog.
    QTest::newRow("canceled") << "savePng"
                              << "" << QByteArray();
}

void TestWiringSheet::save()
{
    QFETCH(QString, button);
    QFETCH(QString, answer);
    QFETCH(QByteArray, written);
    QTemporaryDir folder;
    // The file is created in every row so that the "in a file" row finds a file where its folder
    // would go.
    QFile obstacle(folder.filePath(QStringLiteral("file")));
    QVERIFY(obstacle.open(QIODevice::WriteOnly));
    obstacle.close();

    WiringWindow window;
    QString suggested;
    // An empty answer stays empty rather than becoming the temporary folder's own path.
    const QString path = answer.isEmpty() ? QString() : folder.filePath(answer);
    // askPath replaces the file dialog. It records the suggested name and answers without showing
    // anything.
    window.askPath = [&](QWidget *, const QString &suggestion) {
        suggested = suggestion;
        return path;
    };
    // The checks below run right after the click, so the save must be finished by then.
    QTest::mouseClick(window.findChild<QPushButton *>(button), Qt::LeftButton);

    // The dialog offers the file type of the button.
    QVERIFY(button.endsWith(QFileInfo(suggested).suffix(), Qt::CaseInsensitive));
    // In the failing and canceled rows, path names a file that must not exist.
    QFile file(path);
    if (written.isEmpty()) {
        QVERIFY(!file.exists());
    } else {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith(written));
    }
    // Where it wrote, or where it could not and why; nothing when canceled.
    const QString status = window.findChild<QLabel *>(QStringLiteral("status"))->text();
    // Success and failure both name the path in native separators, while a cancel leaves the
    // status line empty.
    if (path.isEmpty())
        QCOMPARE(status, QString());
    else
        QVERIFY2(status.contains(QDir::toNativeSeparators(path)), qPrintable(status));
}

QTEST_MAIN(TestWiringSheet)
#include "TestWiringSheet.moc"
