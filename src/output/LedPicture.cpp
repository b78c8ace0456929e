/*
 * Draws the sign's LED matrix. pitchFor picks the largest whole-pixel pitch at which all columns
 * and rows fit the area. ledRect centres that grid in the area and places one LED, and paintLeds
 * fills the area and draws each LED at its ledRect. ledPicture runs paintLeds on an image exactly
 * the grid's size, and ledLitColour blends the dark colour towards the lit one by brightness.
 */
#include "output/LedPicture.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kColumns = kSignColumns;
constexpr int kRows = kSignRows;

int pitchFor(const QRect &area)
{
    // At least 1, so LEDs are still drawn in an area too small for the grid, which then spills
    // past it.
    return std::max(1, std::min(area.width() / kColumns, area.height() / kRows));
}

} // namespace

QRect ledRect(const QRect &area, int x, int y)
{
    const int pitch = pitchFor(area);
    const int left = area.left() + (area.width() - pitch * kColumns) / 2;
    const int top = area.top() + (area.height() - pitch * kRows) / 2;
    // A gap of about a fifth of the pitch keeps neighbouring LEDs apart.
    const int gap = std::max(1, pitch / 5);
    // Example: pitch 10 gives gap 2, so a LED of 8 pixels starts 1 pixel into its cell; pitch 8
    // gives gap 1 and a LED of 7 at the cell's corner.
    return {left + x * pitch + gap / 2, top + y * pitch + gap / 2, pitch - gap, pitch - gap};
}

void paintLeds(QPainter &painter, const QRect &area, const LedFrame &frame, QRgb lit)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(area, QColor(kLedBackground));
    painter.setPen(Qt::NoPen);
    for (int x = 0; x < kColumns; ++x) {
        for (int y = 0; y < kRows; ++y) {
            painter.setBrush(QColor(frame[x] >> y & 1 ? lit : kLedDark));
            painter.drawEllipse(ledRect(area, x, y));
        }
    }
    painter.restore();
}

QRgb ledLitColour(int brightness)
{
    const auto mix = [brightness](int dark, int lit) {
        // At kMaxBrightness each channel is exactly kLedLit's; below it the integer division
        // truncates, and since every lit channel is above its dark one, that rounds towards dark.
        return dark + (lit - dark) * brightness / Show::kMaxBrightness;
    };
    return qRgb(mix(qRed(kLedDark), qRed(kLedLit)), mix(qGreen(kLedDark), qGreen(kLedLit)),
                mix(qBlue(kLedDark), qBlue(kLedLit)));
}

QImage ledPicture(const LedFrame &frame, int pitch, QRgb lit)
{
    QImage image(pitch * kColumns, pitch * kRows, QImage::Format_RGB32);
    QPainter painter(&image);
    paintLeds(painter, image.rect(), frame, lit);
    return image;
}
