/*
 * Draws the Mega 2560 wiring sheet (a pin table, wiring notes, a reference circuit and one LED's
 * hookup) in fixed sheet units, and saves it as PNG or PDF. drawWiringSheet maps the 1188 × 840
 * sheet onto any area by scaling it to fit and centring it. It then calls the table, notes,
 * circuit and LED-detail painters, and each places itself at absolute sheet coordinates. The table
 * and board drawing read port, bit and pin from kWiringPins through pinOf, and pinUse words each
 * pin's job. The two writers differ only in the device they paint on.
 */
#include "output/WiringSheet.h"

#include "canvas/GlyphCanvas.h"
#include "generator/SketchData.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <iterator>

namespace {

// Forty units of margin on each side of the 1188-wide sheet, since 1188 − 40 = 1148.
constexpr double kLeft = 40;
constexpr double kRight = 1148;

// Sheet units a LED, and where the matrix sits in the circuit.
constexpr double kPitch = 8;
// This is the top-left corner of the LED grid, and LED centres sit half a pitch in, so rowY(0) is
// 560 and columnX(0) is 596.
constexpr double kMatrixLeft = 592;
constexpr double kMatrixTop = 556;
constexpr int kColumns = kSignColumns;
constexpr int kRows = kSignRows;

// The header pins leave the board's drawing at these heights.
constexpr double kBoardRight = 200;
// Column pin lines fall at 462, 475, …, 527 for PC0–PC5. Row pins start at 560, which equals
// rowY(0), so row 0's wire leaves the board level with matrix row 0.
constexpr double kColumnPinTop = 462;
constexpr double kColumnPinStep = 13;
constexpr double kRowPinTop = 560;
constexpr double kRowPinStep = 12;

// Light grey for the matrix's inner wires; the LEDs are drawn in black over them.
constexpr QRgb kWire = qRgb(160, 160, 160);

// The pixel size is in sheet units, so the painter's scale in drawWiringSheet enlarges text
// together with the lines.
QFont face(int pixels, bool bold = false)
{
    QFont font(GlyphCanvas::resolveFamily(kFaceMing));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Sets the font on every call, so each piece of text carries its own size and weight and no
// earlier font carries into the next call.
void write(QPainter &painter, const QRectF &box, const QString &text, int pixels,
           int flags = Qt::AlignLeft | Qt::AlignVCenter, bool bold = false)
{
    painter.setFont(face(pixels, bold));
    painter.drawText(box, flags, text);
}

// Wraps text to width from top left on; returns how far down it reached. The
// lines are further apart than the face's own, which packs Chinese too tight to read.
double paragraph(QPainter &painter, const QPointF &topLeft, double width, const QString &text,
                 const QFont &font)
{
    // Each line is placed by hand at a fixed step of 1.3 × pixel size. For a 14-pixel face that is
    // 18.2 units, so three wrapped lines return top + 54.6.
    QTextLayout layout(text, font, painter.device());
    const double lineHeight = 1.3 * font.pixelSize();
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += lineHeight;
    }
    layout.endLayout();
    layout.draw(&painter, topLeft);
    return topLeft.y() + height;
}

// Returns the kWiringPins entry for port and bit. Callers pass only ports A, B or C with bits 0–7,
// and all of these are in the table.
const WiringPin &pinOf(char port, int bit)
{
    return *std::find_if(std::begin(kWiringPins), std::end(kWiringPins),
                         [&](const WiringPin &pin) { return pin.port == port && pin.bit == bit; });
}

QPen pen(double width, Qt::PenStyle style = Qt::SolidLine, const QColor &colour = Qt::black)
{
    // Flat caps end each stroke exactly at its endpoints, so wires meet box edges without
    // overhang.
    return QPen(colour, width, style, Qt::FlatCap, Qt::MiterJoin);
}

// Dashed: a part the user may choose differently.
void suggestedPart(QPainter &painter, const QRectF &box, const QStringList &lines)
{
    painter.setPen(pen(1.2, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    painter.setPen(Qt::black);
    const double height = 18;
    // Centres the stack of 18-unit lines on the box: the three lines of the decoder box, centred
    // at 494, start at 467. The first line is the heading, bold at 14; the rest are 12.
    double top = box.center().y() - height * lines.size() / 2;
    for (const QString &line : lines) {
        write(painter, QRectF(box.left(), top, box.width(), height), line,
              line == lines.first() ? 14 : 12, Qt::AlignCenter, line == lines.first());
        top += height;
    }
}

// Lays out a bit column 50 wide, then three port groups of pin (60) and use (86), 488 wide in all.
// There are two header rows, eight bit rows and a GND row, each 24 high, so the table ends 264
// below top.
void drawTable(QPainter &painter, double top)
{
    constexpr double kBit = 50;
    constexpr double kPin = 60;
    constexpr double kUse = 86;
    constexpr double kGroup = kPin + kUse;
    constexpr double kRow = 24;
    const double width = kBit + 3 * kGroup;
    const QStringList groups{QStringLiteral("PORTA（第 0～7 列）"),
                             QStringLiteral("PORTB（第 8～15 列）"),
                             QStringLiteral("PORTC（欄號 0～63）")};

    // Grey shading behind the two header rows.
    painter.fillRect(QRectF(kLeft, top, width, 2 * kRow), QColor(225, 225, 225));
    painter.setPen(pen(1));
    write(painter, QRectF(kLeft, top, kBit, 2 * kRow), QStringLiteral("位元"), 13, Qt::AlignCenter,
          true);
    for (int group = 0; group < 3; ++group) {
        const double left = kLeft + kBit + group * kGroup;
        write(painter, QRectF(left, top, kGroup, kRow), groups[group], 13, Qt::AlignCenter, true);
        write(painter, QRectF(left, top + kRow, kPin, kRow), QStringLiteral("腳位"), 13,
              Qt::AlignCenter, true);
        write(painter, QRectF(left + kPin, top + kRow, kUse, kRow),
              group < 2 ? QStringLiteral("驅動") : QStringLiteral("欄號"), 13, Qt::AlignCenter,
              true);
        for (int bit = 0; bit < 8; ++bit) {
            // 'A' + group picks PORTA, PORTB and PORTC for groups 0, 1 and 2.
            const WiringPin &pin = pinOf(char('A' + group), bit);
            const double y = top + (2 + bit) * kRow;
            write(painter, QRectF(left, y, kPin, kRow), QString::number(pin.pin), 14,
                  Qt::AlignCenter);
            write(painter, QRectF(left + kPin, y, kUse, kRow), pinUse(pin), 14, Qt::AlignCenter);
        }
    }
    for (int bit = 0; bit < 8; ++bit)
        write(painter, QRectF(kLeft, top + (2 + bit) * kRow, kBit, kRow), QString::number(bit), 14,
              Qt::AlignCenter);
    // The GND row's text spans all three groups, which is why the dividers drawn below stop at
    // ground rather than at bottom.
    const double ground = top + 10 * kRow;
    write(painter, QRectF(kLeft, ground, kBit, kRow), QStringLiteral("GND"), 14, Qt::AlignCenter);
    write(painter, QRectF(kLeft + kBit + 10, ground, width - kBit - 10, kRow),
          QStringLiteral("任一支 GND 腳位：接驅動電路和 LED 電源的地"), 14);

    const double bottom = ground + kRow;
    // Twelve horizontal rules bound eleven rows. Rule 1 starts after the bit column, so the 位元
    // heading spans both header rows.
    for (int row = 0; row <= 11; ++row) {
        const double y = top + row * kRow;
        painter.drawLine(QPointF(row == 1 ? kLeft + kBit : kLeft, y), QPointF(kLeft + width, y));
    }
    painter.drawLine(QPointF(kLeft, top), QPointF(kLeft, bottom));
    painter.drawLine(QPointF(kLeft + kBit, top), QPointF(kLeft + kBit, ground));
    for (int group = 0; group < 3; ++group) {
        const double left = kLeft + kBit + group * kGroup;
        painter.drawLine(QPointF(left + kPin, top + kRow), QPointF(left + kPin, ground));
        // Only the last group's right edge reaches bottom, which closes the GND row on the right.
        painter.drawLine(QPointF(left + kGroup, top),
                         QPointF(left + kGroup, group < 2 ? ground : bottom));
    }
}

// Stacks three headed bullet lists down box, each paragraph starting where the one before ended.
// Only box's left, top and width are used.
void drawNotes(QPainter &painter, const QRectF &box)
{
    const QString fixed[] = {
        QStringLiteral(
            "PORTA 的位元 y 驅動第 y 列（第 0 列在最上面），PORTB 的位元 y 驅動第 y + 8 列。"),
        QStringLiteral("列的位元為 1 時，該列的 LED 亮；PORTA、PORTB 為 0 時全暗。"),
        QStringLiteral("PORTC 的值就是欄號 0～63（第 0 欄在最左邊），只用 PC0～PC5：欄號是為 1 "
                       "的位元在表中的值相加。PC6、PC7 恆為 0，不接。"),
        QStringLiteral("64 欄輪流掃描，一次只選一欄，每欄約 0.1 毫秒；換欄之前，列先全部關掉。"),
    };
    const QString suggested[] = {
        QStringLiteral("欄：PC0～PC3 接 4 顆 74HC154 的位址腳，PC4～PC5 經 74HC139 選出其中一顆（"
                       "也可以用 74HC138）；輸出低電位的那一欄，由 PNP 電晶體供電給 LED 的陽極。"),
        QStringLiteral(
            "列：PORTA、PORTB 接 2 顆 ULN2803（或 NPN 電晶體），把該列 LED 的陰極接地；每列串"
            "一顆限流電阻，阻值依 LED 和電源計算。"),
        QStringLiteral("點陣另接電源供應器，不要從 Mega 的 5V 腳取電。"),
    };
    const QString optional[] = {
        QStringLiteral("DS3231 時鐘模組四條線：VCC 接 5V、GND 接 GND、SDA 接第 20 腳、SCL 接第 21 "
                       "腳。模組裝上電池，斷電後時間照走；不裝時，電腦在燒錄和即時連線時對時。"),
    };
    double top = box.top();
    const auto list = [&](const QString &heading, const auto &items) {
        top = paragraph(painter, QPointF(box.left(), top), box.width(), heading, face(15, true));
        for (const QString &item : items) {
            // The bullet's own height is dropped, and top advances by the item text alone, plus 3
            // between items and 10 after each list.
            paragraph(painter, QPointF(box.left(), top), 14, QStringLiteral("•"), face(14));
            top = paragraph(painter, QPointF(box.left() + 14, top), box.width() - 14, item,
                            face(14)) +
                  3;
        }
        top += 10;
    };
    painter.setPen(Qt::black);
    list(QStringLiteral("固定：程式就是這樣驅動點陣，接線要照做"), fixed);
    list(QStringLiteral("建議：零件可依手邊的材料替換"), suggested);
    list(QStringLiteral("選用：顯示時間的節目可加裝時鐘模組"), optional);
}

// Vertical centre of an LED row: row 0 at 560, row 15 at 680.
double rowY(int row)
{
    return kMatrixTop + (row + 0.5) * kPitch;
}

// Horizontal centre of an LED column: column 0 at 596, each next one 8 further right.
double columnX(int column)
{
    return kMatrixLeft + (column + 0.5) * kPitch;
}

void drawBoard(QPainter &painter)
{
    // The board spans x 40–200 and y 440–800. Pin lines leave its right edge and end at x 270, the
    // left edge of the decoder and row-driver boxes.
    const QRectF board(kLeft, 440, kBoardRight - kLeft, 360);
    painter.setPen(pen(1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(board);
    write(painter, QRectF(kLeft + 6, 600, 80, 40), QStringLiteral("Arduino\nMega 2560"), 13,
          Qt::AlignLeft | Qt::AlignVCenter, true);

    const auto pinLine = [&](const QString &label, double y, double to) {
        painter.setPen(pen(1.2));
        painter.drawLine(QPointF(kBoardRight, y), QPointF(to, y));
        // Labels are right-aligned in a box ending 4 units inside the board edge, so each sits
        // just left of its line.
        write(painter, QRectF(kBoardRight - 80, y - 7, 76, 14), label, 11,
              Qt::AlignRight | Qt::AlignVCenter);
    };
    for (int bit = 0; bit < 6; ++bit)
        pinLine(QStringLiteral("PC%1  %2").arg(bit).arg(pinOf('C', bit).pin),
                kColumnPinTop + bit * kColumnPinStep, 270);
    for (int row = 0; row < kRows; ++row) {
        // Rows 0–7 come from PORTA bits 0–7 and rows 8–15 from PORTB bits 0–7, matching pinUse.
        const WiringPin &pin = pinOf(row < 8 ? 'A' : 'B', row % 8);
        pinLine(QStringLiteral("P%1%2  %3").arg(QLatin1Char(pin.port)).arg(pin.bit).arg(pin.pin),
                kRowPinTop + row * kRowPinStep, 270);
    }

    // The ground the drivers and the LEDs' supply share with the board.
    const double ground = 780;
    pinLine(QStringLiteral("GND"), ground, 240);
    // The ground symbol is a short drop, then three bars 18, 12 and 6 wide, 4 apart.
    painter.drawLine(QPointF(240, ground), QPointF(240, ground + 8));
    for (int bar = 0; bar < 3; ++bar)
        painter.drawLine(QPointF(240 - 9 + 3 * bar, ground + 8 + 4 * bar),
                         QPointF(240 + 9 - 3 * bar, ground + 8 + 4 * bar));
    write(painter, QRectF(256, ground - 9, 320, 18),
          QStringLiteral("接驅動電路和 LED 電源的地（共地）"), 12);
}

// Column wires start at y 510, the bottom of the column-driver box, and row wires start at x 550,
// just right of the resistors at 518–542. Dots are drawn after the wires so they sit on top.
void drawMatrix(QPainter &painter)
{
    const double right = kMatrixLeft + kColumns * kPitch;
    const double bottom = kMatrixTop + kRows * kPitch;
    // Column wires come down from the drivers, row wires in from the resistors.
    painter.setPen(pen(0.6, Qt::SolidLine, QColor(kWire)));
    for (int column = 0; column < kColumns; ++column)
        painter.drawLine(QPointF(columnX(column), 510), QPointF(columnX(column), bottom));
    for (int row = 0; row < kRows; ++row)
        painter.drawLine(QPointF(550, rowY(row)), QPointF(right, rowY(row)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int column = 0; column < kColumns; ++column)
        for (int row = 0; row < kRows; ++row)
            painter.drawEllipse(QPointF(columnX(column), rowY(row)), 2.4, 2.4);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen(1));
    painter.drawRect(QRectF(kMatrixLeft, kMatrixTop, right - kMatrixLeft, bottom - kMatrixTop));

    // The three labels share one strip under the matrix: the first column at left, the last at
    // right, and the title centred between them.
    write(painter, QRectF(kMatrixLeft, bottom + 2, 80, 16), QStringLiteral("第 0 欄"), 11);
    write(painter, QRectF(right - 80, bottom + 2, 80, 16), QStringLiteral("第 63 欄"), 11,
          Qt::AlignRight | Qt::AlignVCenter);
    write(painter, QRectF(kMatrixLeft, bottom + 2, right - kMatrixLeft, 16),
          QStringLiteral("64 × 16 LED 點陣（從正面看）"), 12, Qt::AlignCenter);
    for (int row : {0, kRows - 1})
        write(painter, QRectF(right + 4, rowY(row) - 8, 60, 16),
              QStringLiteral("第 %1 列").arg(row), 11);
}

// Only the title uses top. The board, matrix and boxes sit at fixed sheet coordinates, so moving
// top moves the title alone.
void drawCircuit(QPainter &painter, double top)
{
    write(painter, QRectF(kLeft, top, kRight - kLeft, 24),
          QStringLiteral("參考電路（實線：固定的腳位；虛線框：建議的零件）"), 16,
          Qt::AlignLeft | Qt::AlignVCenter, true);
    drawBoard(painter);
    drawMatrix(painter);

    suggestedPart(painter, QRectF(270, 448, 170, 92),
                  {QStringLiteral("欄解碼器"), QStringLiteral("例：74HC154 ×4"),
                   QStringLiteral("＋ 74HC139")});
    const double right = kMatrixLeft + kColumns * kPitch;
    suggestedPart(painter, QRectF(kMatrixLeft, 468, right - kMatrixLeft, 42),
                  {QStringLiteral("欄驅動"),
                   QStringLiteral("例：PNP 電晶體 ×64，供電給選中那一欄 LED 的陽極")});
    // The 64 column lines as one bus, marked with their count.
    const double bus = 494;
    painter.setPen(pen(3));
    // The bus runs from the decoder box's right edge (270 + 170) to the matrix's left edge, and
    // the short slash across it marks the bundle.
    painter.drawLine(QPointF(440, bus), QPointF(kMatrixLeft, bus));
    painter.setPen(pen(1.2));
    painter.drawLine(QPointF(510, bus + 8), QPointF(522, bus - 8));
    write(painter, QRectF(450, bus - 24, 130, 16), QStringLiteral("64 條選欄線"), 11,
          Qt::AlignCenter);

    suggestedPart(painter, QRectF(270, 552, 170, 196),
                  {QStringLiteral("列驅動"), QStringLiteral("例：ULN2803 ×2"),
                   QStringLiteral("位元為 1 時"), QStringLiteral("把該列接地")});
    // Each row's line fans in to the matrix's pitch through its resistor.
    painter.setPen(pen(1));
    for (int row = 0; row < kRows; ++row) {
        // Row pins arrive 12 apart at x 440 and slant in to the 8-unit LED pitch by x 500; for
        // example, row 15 drops from 740 to 680.
        const QPointF from(440, kRowPinTop + row * kRowPinStep);
        painter.drawLine(from, QPointF(500, rowY(row)));
        painter.drawLine(QPointF(500, rowY(row)), QPointF(kMatrixLeft, rowY(row)));
    }
    // The resistors are filled white and drawn after the row lines, so each hides the wire beneath
    // it; drawn first, the line would show through.
    painter.setBrush(Qt::white);
    for (int row = 0; row < kRows; ++row)
        painter.drawRect(QRectF(518, rowY(row) - 2.5, 24, 5));
    painter.setBrush(Qt::NoBrush);
    write(painter, QRectF(496, rowY(0) - 22, 80, 14), QStringLiteral("限流電阻 ×16"), 11,
          Qt::AlignCenter);
}

// One LED as the suggested drivers light it, anode to its column, cathode to its row.
void drawLedDetail(QPainter &painter)
{
    // Sits below the matrix's labels, aligned with the matrix and as wide as it.
    const QRectF box(kMatrixLeft, 712, kColumns * kPitch, 92);
    painter.setPen(pen(1.2, Qt::DashLine));
    painter.drawRect(box);
    painter.setPen(Qt::black);
    write(painter, QRectF(box.left() + 8, box.top() + 4, 300, 18),
          QStringLiteral("一顆 LED 的接法（建議）"), 13, Qt::AlignLeft | Qt::AlignVCenter, true);

    const double y = box.top() + 44;
    write(painter, QRectF(box.left() + 8, y - 9, 160, 18), QStringLiteral("第 c 欄（PNP 供電）"),
          12, Qt::AlignRight | Qt::AlignVCenter);
    painter.setPen(pen(1.2));
    const double anode = box.left() + 210;
    const double cathode = anode + 18;
    painter.drawLine(QPointF(box.left() + 172, y), QPointF(anode, y));
    painter.setBrush(Qt::black);
    // The filled triangle points from anode to cathode, and the bar at the cathode completes the
    // diode symbol.
    painter.drawPolygon(
        QPolygonF{QPointF(anode, y - 8), QPointF(anode, y + 8), QPointF(cathode, y)});
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(cathode, y - 8), QPointF(cathode, y + 8));
    write(painter, QRectF(anode - 30, y + 8, 30, 14), QStringLiteral("陽極"), 10,
          Qt::AlignRight | Qt::AlignTop);
    write(painter, QRectF(cathode, y + 8, 30, 14), QStringLiteral("陰極"), 10,
          Qt::AlignLeft | Qt::AlignTop);
    const double resistor = cathode + 40;
    painter.drawLine(QPointF(cathode, y), QPointF(resistor, y));
    painter.drawRect(QRectF(resistor, y - 5, 30, 10));
    painter.drawLine(QPointF(resistor + 30, y), QPointF(resistor + 60, y));
    write(painter, QRectF(resistor + 64, y - 9, 200, 18), QStringLiteral("第 r 列（ULN2803 接地）"),
          12);
    write(painter, QRectF(box.left() + 8, box.bottom() - 24, box.width() - 16, 18),
          QStringLiteral("PORTC 選中的那一欄上，列位元為 1 的 LED 亮。"), 12);
}

} // namespace

QString pinUse(const WiringPin &pin)
{
    // PORTA bit y is row y and PORTB bit y is row y + 8, so PB3 is row 11. Any other port falls to
    // the PORTC branch, where bit b weighs 1 << b: PC5 gives +32, and the six weights add to 63.
    if (pin.port == 'A')
        return QStringLiteral("第 %1 列").arg(pin.bit);
    if (pin.port == 'B')
        return QStringLiteral("第 %1 列").arg(pin.bit + 8);
    // Column numbers stop at 63: PC6 and PC7 are written, but always as 0.
    return pin.bit < 6 ? QStringLiteral("+%1").arg(1 << pin.bit) : QStringLiteral("不接");
}

void drawWiringSheet(QPainter &painter, const QRectF &area)
{
    // Scales to fit the tighter axis. The PNG's 2376 × 1680 image gives 2 on both axes, while a
    // wider area keeps the height ratio and leaves side bands unpainted.
    const double scale = std::min(area.width() / kWiringSheetSize.width(),
                                  area.height() / kWiringSheetSize.height());
    // save and restore return the caller's painter to its earlier transform, pen and hints.
    painter.save();
    // Moves to the area's centre, scales, then moves back by half the sheet, so the sheet's centre
    // lands on the area's centre.
    painter.translate(area.center());
    painter.scale(scale, scale);
    painter.translate(-kWiringSheetSize.width() / 2, -kWiringSheetSize.height() / 2);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the sheet's own rectangle is whitened, and the rest of area is left as the caller had
    // it.
    painter.fillRect(QRectF(QPointF(), kWiringSheetSize), Qt::white);
    painter.setPen(Qt::black);

    write(painter, QRectF(kLeft, 26, kRight - kLeft, 44),
          QStringLiteral("64 × 16 LED 跑馬燈接線說明"), 30, Qt::AlignLeft | Qt::AlignVCenter, true);
    write(painter, QRectF(kLeft, 72, kRight - kLeft, 24),
          QStringLiteral("Arduino Mega 2560 用連接埠 A、B、C 驅動點陣：產生的程式碼和燒錄的播放程式"
                         "都只用下表的腳位，請照表接線。"),
          15);
    drawTable(painter, 112);
    drawNotes(painter, QRectF(570, 108, kRight - 570, 280));
    drawCircuit(painter, 404);
    drawLedDetail(painter);
    painter.restore();
}

bool writeWiringPng(QIODevice &file)
{
    // 1188 × 840 units at two pixels each gives 2376 × 1680, which at 8000 dots per metre prints
    // at 297 × 210 mm.
    QImage image((kWiringSheetSize * 2).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Two pixels a quarter millimetre: printed at its own resolution, it is A4.
    image.setDotsPerMeterX(8000);
    image.setDotsPerMeterY(8000);
    QPainter painter(&image);
    drawWiringSheet(painter, image.rect());
    // Ends painting before the image is saved, so the file holds the finished drawing.
    painter.end();
    return image.save(&file, "PNG");
}

bool writeWiringPdf(QIODevice &file)
{
    QPdfWriter pdf(&file);
    pdf.setTitle(QStringLiteral("64 × 16 LED 跑馬燈接線說明"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // A4 landscape has the sheet's 1188 : 840 proportion, so the fitting scale matches on both
    // axes.
    pdf.setPageOrientation(QPageLayout::Landscape);
    // The sheet keeps its own margins.
    pdf.setPageMargins(QMarginsF());
    QPainter painter;
    // If the painter cannot begin on the writer, the call reports failure; otherwise it returns
    // the result of end.
    if (!painter.begin(&pdf))
        return false;
    drawWiringSheet(painter, QRectF(0, 0, pdf.width(), pdf.height()));
    return painter.end();
}
