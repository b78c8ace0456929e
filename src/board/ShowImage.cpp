/*
 * Builds the flash image a sign is burnt with, and its Intel HEX text. packedShow lays out the
 * column data, one copy per distinct text or glyph, then the glyph table and the piece lists, with
 * addresses counted from a base. showImage packs once at base 0 only to learn the data size and
 * derives the layout from it. It then packs again at the real data address and writes the vector
 * jumps, the player, the data, the scene table with block CRCs and, last, the root. The root's
 * check covers bytes written before it.
 */
#include "board/ShowImage.h"

#include "show_image.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

extern const unsigned char kPlayerBytes[];
extern const std::size_t kPlayerSize;

namespace {

static_assert(sizeof(show_root) == 28 && sizeof(show_scene) == 24 && sizeof(show_piece) == 12 &&
                  sizeof(show_times) == 12,
              "the player reads these packed, as avr-gcc lays them out");

qint64 roundUp(qint64 bytes)
{
    // Rounds up to whole pages: with 256-byte pages, 1 gives 256, 256 stays 256 and 0 stays 0.
    return (bytes + kImagePageBytes - 1) / kImagePageBytes * kImagePageBytes;
}

template <typename T> void append(QByteArray &bytes, const T &value)
{
    bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// Where the image's parts go.
struct Layout
{
    qint64 header = 0;
    qint64 data = 0;
    qint64 end = 0;
};

Layout layout(const SignShow &show, qint64 dataBytes)
{
    Layout at;
    // The number of CRC blocks over the data, rounded up, so that each block gets one four-byte
    // CRC after the scene table.
    const qint64 blocks =
        (roundUp(dataBytes) / kImagePageBytes + SHOW_BLOCK_PAGES - 1) / SHOW_BLOCK_PAGES;
    // The header starts on the first page after the player, and the data starts on the first page
    // after the times, the scenes and the CRCs, so [header, data) is whole pages.
    at.header = roundUp(qint64(SHOW_PLAYER_ADDRESS + kPlayerSize));
    at.data = roundUp(at.header + qint64(sizeof(show_times)) +
                      qint64(show.scenes.size() * sizeof(show_scene)) + blocks * 4);
    at.end = at.data + roundUp(dataBytes);
    return at;
}

// Writes in place without growing, so image must already reach at + sizeof value; showImage sizes
// it to at.end first.
template <typename T> void put(QByteArray &image, qint64 at, const T &value)
{
    std::memcpy(image.data() + at, &value, sizeof value);
}

} // namespace

quint32 crc32(const char *data, qsizetype size, quint32 crc)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on the way in and out lets a returned CRC be passed back as crc to go on over more
    // bytes, as rootCheck does.
    crc = ~crc;
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ quint8(data[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

PackedShow packedShow(const SignShow &show, quint32 base)
{
    // Keyed by the columns' contents, so equal texts and glyphs share one copy; distinct points
    // into show's own vectors.
    std::map<SceneColumns, quint32> offsets;
    std::vector<const SceneColumns *> distinct;
    const auto add = [&](const SceneColumns &columns) {
        // Only the first sighting of a content is listed; its placeholder offset of 0 is set once
        // the data is laid out.
        if (offsets.try_emplace(columns, 0).second)
            distinct.push_back(&columns);
    };
    for (const SignScene &scene : show.scenes) {
        if (scene.pieces.empty())
            add(scene.columns);
        for (const ScenePiece &piece : scene.pieces)
            if (piece.field == SHOW_FIELD_TEXT)
                add(piece.columns);
    }
    for (const SceneColumns &glyph : show.glyphs)
        add(glyph);
    // stable_sort keeps first-seen order among equal widths, so the same show always packs the
    // same way.
    std::stable_sort(
        distinct.begin(), distinct.end(),
        [](const SceneColumns *a, const SceneColumns *b) { return a->size() < b->size(); });
    PackedShow packed;
    packed.times = showTimes(show.night);
    for (const SceneColumns *columns : distinct) {
        // Offsets are absolute addresses, base plus the place in data; with base 0 they serve only
        // for measuring.
        offsets[*columns] = base + quint32(packed.data.size());
        for (const quint16 word : *columns)
            append(packed.data, word);
    }
    const auto entry = [&offsets](const SceneColumns &columns) {
        show_piece piece{};
        piece.columns = offsets[columns];
        piece.width = quint32(columns.size());
        return piece;
    };
    if (!show.glyphs.empty()) {
        packed.times.glyphs = base + quint32(packed.data.size());
        for (const SceneColumns &glyph : show.glyphs)
            append(packed.data, entry(glyph));
    }
    for (const SignScene &scene : show.scenes) {
        show_scene s{};
        s.width = quint32(scene.columns.size());
        s.steps = quint32(scene.steps);
        s.scans = quint16(scene.scans);
        s.off = quint16(scene.off);
        s.effect = quint8(scene.effect);
        s.repeat = quint8(scene.repeat);
        s.days = quint8(scene.days);
        s.from = quint16(scene.from);
        s.to = quint16(scene.to);
        s.pieces = quint8(scene.pieces.size());
        // A scene without pieces points at its shared columns; one with pieces points at its piece
        // list, appended after all columns.
        if (scene.pieces.empty()) {
            s.columns = offsets[scene.columns];
        } else {
            s.columns = base + quint32(packed.data.size());
            for (const ScenePiece &piece : scene.pieces) {
                show_piece p = piece.field == SHOW_FIELD_TEXT ? entry(piece.columns) : show_piece{};
                p.field = piece.field;
                // A countdown's columns field carries its target, not an address.
                if (piece.field == SHOW_FIELD_COUNTDOWN)
                    p.columns = piece.target;
                append(packed.data, p);
            }
        }
        packed.scenes.push_back(s);
    }
    return packed;
}

qint64 showImageBytes(const SignShow &show)
{
    // The data's size does not depend on base, so packing at 0 is enough to measure it.
    return layout(show, packedShow(show, 0).data.size()).end;
}

QByteArray showImage(const SignShow &show)
{
    const Layout at = layout(show, packedShow(show, 0).data.size());
    if (at.end > kImageLimit || show.scenes.empty())
        return {};
    const PackedShow packed = packedShow(show, quint32(at.data));
    // Gaps and padding hold 0xFF, as erased flash does.
    QByteArray image(at.end, '\xff');

    // The reset vector jumps to the player; the vectors past the root and the
    // commit word (the serial line's among them) jump to the player's own.
    const auto jump = [&image](qint64 at, qint64 target) {
        // The target as a word address goes in low byte first: target 0x1000 gives word 0x0800, so
        // bytes 2 and 3 are 00 08.
        const quint16 word = quint16(target / 2);
        const std::array<quint8, 4> code{0x0C, 0x94, quint8(word & 0xFF), quint8(word >> 8)};
        std::memcpy(image.data() + at, code.data(), code.size());
    };
    jump(0, SHOW_PLAYER_ADDRESS);
    for (qint64 at = SHOW_VECTORS_ADDRESS; at < SHOW_VECTORS_END; at += MEGA_VECTOR_BYTES)
        jump(at, SHOW_PLAYER_ADDRESS + at);
    std::memcpy(image.data() + SHOW_PLAYER_ADDRESS, kPlayerBytes, kPlayerSize);
    std::memcpy(image.data() + at.data, packed.data.constData(), std::size_t(packed.data.size()));

    qint64 entry = at.header;
    put(image, entry, packed.times);
    entry += sizeof(show_times);
    for (const show_scene &scene : packed.scenes) {
        put(image, entry, scene);
        entry += sizeof(show_scene);
    }
    constexpr qint64 kBlockBytes = SHOW_BLOCK_PAGES * kImagePageBytes;
    for (qint64 block = at.data; block < at.end; block += kBlockBytes) {
        // The last block may be shorter than kBlockBytes; min keeps its CRC inside the image.
        put(image, entry, crc32(image.constData() + block, std::min(kBlockBytes, at.end - block)));
        entry += 4;
    }

    show_root root{};
    root.magic = SHOW_MAGIC;
    root.version = SHOW_VERSION;
    root.brightness = quint8(show.brightness);
    root.scene_count = quint16(show.scenes.size());
    root.page_count = quint16(at.end / kImagePageBytes);
    root.player_crc =
        crc32(image.constData() + SHOW_PLAYER_ADDRESS, at.header - SHOW_PLAYER_ADDRESS);
    root.header = quint32(at.header);
    root.data = quint32(at.data);
    // The root goes in once with check 0 so that rootCheck can read its fields from page 0, then
    // again with check set.
    put(image, SHOW_ROOT_ADDRESS, root);
    root.check = rootCheck(image.constData(), image.constData() + at.header, at.data - at.header);
    put(image, SHOW_ROOT_ADDRESS, root);
    return image;
}

quint32 rootCheck(const char *page0, const char *header, qsizetype headerBytes)
{
    // Chained in this order: the root up to check, the vector jumps, then the header bytes.
    quint32 crc = crc32(page0 + SHOW_ROOT_ADDRESS, offsetof(show_root, check));
    crc = crc32(page0 + SHOW_VECTORS_ADDRESS, SHOW_VECTORS_END - SHOW_VECTORS_ADDRESS, crc);
    return crc32(header, headerBytes, crc);
}

QByteArray intelHex(const QByteArray &image)
{
    QByteArray hex;
    const auto record = [&hex](quint8 type, quint16 address, const char *data, int size) {
        QByteArray bytes;
        bytes.append(char(size));
        bytes.append(char(address >> 8));
        bytes.append(char(address & 0xFF));
        bytes.append(char(type));
        bytes.append(data, size);
        quint8 sum = 0;
        for (const char byte : bytes)
            sum = quint8(sum + quint8(byte));
        // The checksum is the two's complement of the byte sum, so a record's bytes sum to zero
        // modulo 256.
        bytes.append(char(quint8(-sum)));
        hex += ':' + bytes.toHex().toUpper() + "\r\n";
    };
    constexpr int kRecordBytes = 16;
    for (qint64 at = 0; at < image.size(); at += kRecordBytes) {
        // At each 64 KB boundary, a type 4 record gives the upper 16 address bits: at 0x10000,
        // bytes 00 01.
        if (at % 0x10000 == 0 && at > 0) {
            const char upper[2] = {char(at >> 24), char((at >> 16) & 0xFF)};
            record(4, 0, upper, 2);
        }
        record(0, quint16(at & 0xFFFF), image.constData() + at,
               int(std::min<qint64>(kRecordBytes, image.size() - at)));
    }
    // The end-of-file record, with no data.
    record(1, 0, nullptr, 0);
    return hex;
}
