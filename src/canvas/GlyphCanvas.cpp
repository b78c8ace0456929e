#include "canvas/GlyphCanvas.h"

#include "platform/HugeImage.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>

#include <algorithm>

namespace {

// Windows' button-face colour: the strip's background, never black.
constexpr QRgb kBackground = qRgb(240, 240, 240);
// 96 dots per inch, so that 12 points are 16 pixels whatever the screen says.
constexpr int kDotsPerMeter = 3780;

QImage blankSurface(int width)
{
    QImage image = hugeImage(width, GlyphCanvas::kStripHeight);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    image.fill(kBackground);
    return image;
}

// The families that stand for a face, best first: its own names, as Windows
// lists it on a Chinese system and on others, then Linux's stand-ins. UMing's
// hand-tuned 16-px bitmaps are what a 16-row sign wants.
QStringList familiesFor(const QString &face)
{
    if (face == kFaceMing)
        return {face, QStringLiteral("PMingLiU"), QStringLiteral("AR PL UMing TW"),
                QStringLiteral("TW-Sung"), QStringLiteral("Noto Serif CJK TC")};
    if (face == kFaceKai)
        return {face, QStringLiteral("DFKai-SB"), QStringLiteral("TW-Kai"),
                QStringLiteral("AR PL UKai TW")};
    return {face};
}

quint16 bigEndian16(const QByteArray &bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) << 8 | quint8(bytes[at + 1]));
}

// The family names a font file gives itself, in every language its 'name'
// table holds (IDs 1 and 16; Windows' UTF-16 records).
QStringList namesInFile(const QRawFont &font)
{
    const QByteArray table = font.fontTable("name");
    QStringList names;
    if (table.size() < 6)
        return names;
    const int count = bigEndian16(table, 2);
    const int strings = bigEndian16(table, 4);
    for (int i = 0; i < count && 6 + 12 * (i + 1) <= table.size(); ++i) {
        const qsizetype record = 6 + 12 * i;
        const int platform = bigEndian16(table, record);
        const int id = bigEndian16(table, record + 6);
        const int length = bigEndian16(table, record + 8);
        const qsizetype at = strings + bigEndian16(table, record + 10);
        if (platform != 3 || (id != 1 && id != 16) || at + length > table.size())
            continue;
        QString name;
        for (int k = 0; k + 1 < length; k += 2)
            name.append(QChar(bigEndian16(table, at + k)));
        names.append(name);
    }
    return names;
}

// Whether the font file that draws family is one of families itself, not
// another that the system stands in for it (Windows' font substitutes, Wine's
// replacements), which draws other columns.
bool drawnBy(const QString &family, const QStringList &families)
{
    const QStringList names = namesInFile(QRawFont::fromFont(QFont(family)));
    return std::any_of(names.begin(), names.end(), [&](const QString &name) {
        return families.contains(name, Qt::CaseInsensitive);
    });
}

QString installedFamily(const QString &face)
{
    const QStringList families = familiesFor(face);
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : families) {
        if (installed.contains(family) && drawnBy(family, families))
            return family;
    }
    // A family listed by its name in another language, as TW-Kai is 全字庫正楷體
    // on a Chinese Windows. hasFamily() knows those, but asks fontconfig each
    // time: too slow for every line drawn when the plain list serves.
    for (const QString &family : families) {
        if (QFontDatabase::hasFamily(family) && drawnBy(family, families))
            return family;
    }
    return {};
}

} // namespace

std::vector<quint16> columnWords(const QImage &image, int count)
{
    std::vector<quint16> words(std::size_t(std::max(count, 0)), 0);
    const int width = std::min(count, image.width());
    const int rows = std::min(16, image.height());
    // isLit(colourOf(pixel)) without moving the channels about: alpha aside, all zero.
    constexpr QRgb kColourBits = 0xFFFFFF;
    for (int y = 0; y < rows; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            words[std::size_t(x)] |= quint16(unsigned((line[x] & kColourBits) == 0) << y);
    }
    return words;
}

GlyphCanvas::GlyphCanvas() : m_image(blankSurface(kStripWidth)) {}

QString GlyphCanvas::resolveFamily(const QString &face)
{
    const QString family = installedFamily(face);
    return family.isEmpty() ? face : family;
}

bool GlyphCanvas::faceInstalled(const QString &face)
{
    return !installedFamily(face).isEmpty();
}

QFont GlyphCanvas::qtFont(const CanvasFont &font)
{
    QFont qfont(resolveFamily(font.name));
    qfont.setPointSizeF(font.size);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setStyleStrategy(QFont::NoAntialias);
    // Light hinting, as fontconfig sets it on Debian, whatever the system's
    // default: with full hinting, bold's advance grows a column.
    qfont.setHintingPreference(QFont::PreferVerticalHinting);
    return qfont;
}

int GlyphCanvas::textWidth(const QString &text, const CanvasFont &font) const
{
    return QFontMetrics(qtFont(font), &m_image).horizontalAdvance(text);
}

void GlyphCanvas::cls()
{
    // Columns from the ink extent on are background already.
    const int inked = std::min(m_inkExtent, m_image.width());
    for (int y = 0; inked > 0 && y < m_image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        std::fill(line, line + inked, kBackground);
    }
    m_inkExtent = 0;
    m_x = 0;
    m_y = 0;
}

void GlyphCanvas::print(const QString &text)
{
    const QFont qfont = qtFont(m_font);
    const QFontMetrics metrics(qfont, &m_image);
    // A line height of slack covers italic overhang and emboldening past the advance.
    const int reach = m_x + metrics.horizontalAdvance(text) + metrics.height();
    if (reach > m_image.width()) {
        QImage wider = blankSurface(reach);
        if (m_inkExtent > 0) // otherwise all is background, as wider is
            QPainter(&wider).drawImage(0, 0, m_image);
        m_image = wider;
    }
    m_inkExtent = std::max(m_inkExtent, reach);
    QPainter painter(&m_image);
    painter.setFont(qfont);
    painter.setPen(Qt::black);
    painter.drawText(m_x, m_y + metrics.ascent(), text);
    m_x = 0;
    m_y += metrics.height();
}
