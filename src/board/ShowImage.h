#pragma once

#include "generator/SignShow.h"
#include "mega2560.h"
#include "show_image.h"

#include <QByteArray>

// The flash image a sign is burnt with: page 0 (a jump to the player and the
// show's root), the player, the scene table with a CRC-32 of every column
// page, and the columns, narrower scenes first so that an edit of a short
// scene leaves the pages of the long ones as they were. Whole pages of 256
// bytes; the same show gives the same bytes.
inline constexpr int kImagePageBytes = MEGA_PAGE_BYTES;
// The bootloader never erases flash from here up.
inline constexpr qint64 kImageLimit = MEGA_APP_END;

// The bytes the image of show takes, without building it.
qint64 showImageBytes(const SignShow &show);

// A show as the player reads it, its data from address base on: the
// columns of each text and glyph once, the narrower first, so that an edit
// of a short scene leaves the long ones where they were; then the glyph
// table and the pieces of scenes with fields.
struct PackedShow
{
    show_times times{};
    std::vector<show_scene> scenes;
    QByteArray data;
};
PackedShow packedShow(const SignShow &show, quint32 base);

// Empty when the show does not fit below kImageLimit.
QByteArray showImage(const SignShow &show);

// The CRC-32 of zlib, as the player and the burn check pages and roots with.
quint32 crc32(const char *data, qsizetype size, quint32 crc = 0);

// What a root's check field holds: the CRC-32 of the root's other fields and
// the vectors' jumps in page0, and of the header, the scene table up to data.
quint32 rootCheck(const char *page0, const char *header, qsizetype headerBytes);

// The image as Intel HEX, as avrdude and the Arduino IDE take it.
QByteArray intelHex(const QByteArray &image);
