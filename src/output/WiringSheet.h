#pragma once

#include <QSizeF>
#include <QString>

class QIODevice;
class QPainter;
class QRectF;

// One of the Mega 2560's header pins the sign hangs on: bit `bit` of port
// PORT`port`, brought out as digital pin `pin`.
struct WiringPin
{
    char port;
    int bit;
    int pin;
};

// Every bit of the three ports the sketch and the player set as outputs. Bit y
// of PORTA lights row y, bit y of PORTB row y + 8; PORTC holds the column's number.
inline constexpr WiringPin kWiringPins[] = {
    {'A', 0, 22}, {'A', 1, 23}, {'A', 2, 24}, {'A', 3, 25}, {'A', 4, 26}, {'A', 5, 27},
    {'A', 6, 28}, {'A', 7, 29}, {'B', 0, 53}, {'B', 1, 52}, {'B', 2, 51}, {'B', 3, 50},
    {'B', 4, 10}, {'B', 5, 11}, {'B', 6, 12}, {'B', 7, 13}, {'C', 0, 37}, {'C', 1, 36},
    {'C', 2, 35}, {'C', 3, 34}, {'C', 4, 33}, {'C', 5, 32}, {'C', 6, 31}, {'C', 7, 30},
};

// What the pin carries, as the sheet puts it: 第 3 列, +4 for a bit of the
// column's number, or 不接 for PC6 and PC7, which stay 0.
QString pinUse(const WiringPin &pin);

// The sheet's own units: A4 landscape, a quarter millimetre each.
inline constexpr QSizeF kWiringSheetSize{1188, 840};

// Draws the wiring sheet in black on white, as large as fits, centred in area.
void drawWiringSheet(QPainter &painter, const QRectF &area);

// The sheet as a PNG, two pixels a unit, or as a one-page A4 PDF.
bool writeWiringPng(QIODevice &file);
bool writeWiringPdf(QIODevice &file);
