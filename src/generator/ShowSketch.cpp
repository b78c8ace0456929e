/*
 * Writes an Arduino sketch that plays a show from flash. The scenes' column words are deduplicated
 * and split into PROGMEM arrays of 8192 words, and a scene table gives each scene's start, width,
 * effect, scans, off and repeat. The fixed program text in kProgram follows, and its two marker
 * lines, CHUNK_ADDRESSES and EFFECT_CASES, are replaced by the chunk addresses and by one switch
 * case per effect. columns must hold one entry per scene, in the show's order, because both are
 * indexed by scene number.
 */
#include "generator/ShowSketch.h"

#include "generator/SketchText.h"

#include <map>

namespace {

// Words an array: 16 KB, a power of two so that the board divides by shifting.
constexpr int kChunkShift = 13;
constexpr long kChunkWords = 1L << kChunkShift;
constexpr int kWordsPerLine = 16;

// Scenes with the same text share their columns.
struct DataLayout
{
    std::vector<quint16> words;
    std::vector<long> start; // each scene's first word
};

DataLayout layout(const std::vector<SceneColumns> &columns)
{
    DataLayout result;
    std::map<SceneColumns, long> placed;
    for (const SceneColumns &scene : columns) {
        const auto [where, added] = placed.try_emplace(scene, long(result.words.size()));
        if (added)
            result.words.insert(result.words.end(), scene.begin(), scene.end());
        // A scene whose columns were placed earlier gets that earlier start.
        result.start.push_back(where->second);
    }
    return result;
}

// window() splits a global word index into a chunk, by shifting by CHUNK_SHIFT, and an offset, by
// masking; when the offset wraps, it continues at the next chunk's address. Columns outside
// 0..width stay dark. scan() lights each column for LIT µs and then waits DARK µs.
const QStringList kProgram = {
    "uint16_t a[64]; //重複掃瞄資料",
    "uint32_t chunks[CHUNKS]; //各資料陣列的遠位址",
    "",
    "// 從第 first 欄起的 64 欄；場景寬度以外不亮",
    "void window(const Scene &s, int32_t first) {",
    "    for (uint8_t j = 0; j < 64; j++)",
    "        a[j] = 0;",
    "    int32_t from = first < 0 ? 0 : first;",
    "    int32_t to = first + 64 < (int32_t)s.width ? first + 64 : (int32_t)s.width;",
    "    if (from >= to)",
    "        return;",
    "    uint32_t g = s.start + from;",
    "    uint8_t chunk = g >> CHUNK_SHIFT;",
    "    uint16_t offset = g & ((1UL << CHUNK_SHIFT) - 1);",
    "    uint32_t address = chunks[chunk] + 2UL * offset;",
    "    for (int32_t x = from; x < to; x++) {",
    "        a[x - first] = pgm_read_word_far(address);",
    "        address += 2;",
    "        if (++offset == (1U << CHUNK_SHIFT)) {",
    "            offset = 0;",
    "            address = chunks[++chunk];",
    "        }",
    "    }",
    "}",
    "",
    "void scan(uint16_t scans) {",
    "    for (uint16_t j = 0; j < scans; j++) {",
    "        for (uint8_t i = 0; i <= 63; i++) {",
    "            PORTC = i;",
    "            PORTB = a[i] >> 8;",
    "            PORTA = a[i] & 0xFF;",
    "            delayMicroseconds(LIT);",
    "            PORTA = 0;",
    "            PORTB = 0;",
    "#if DARK > 0",
    "            delayMicroseconds(DARK);",
    "#endif",
    "        }",
    "    }",
    "}",
    "",
    "void setup() {",
    "    DDRA = 0xFF;",
    "    DDRB = 0xFF;",
    "    DDRC = 0xFF;",
    "    CHUNK_ADDRESSES",
    "}",
    "",
    "void loop() {",
    "    for (uint16_t n = 0; n < sizeof(scenes) / sizeof(scenes[0]); n++) {",
    "        Scene s;",
    "        memcpy_PF(&s, pgm_get_far_address(scenes) + n * sizeof(Scene), sizeof(Scene));",
    "        const int32_t w = s.width;",
    "        for (uint8_t r = 0; r < s.repeat; r++) {",
    "            switch (s.effect) {",
    "    EFFECT_CASES",
    "            }",
    "        }",
    "    }",
    "}",
};

// What each effect's case of loop()'s switch does; scroll-up shares scroll-down's.
QStringList effectCase(Effect effect)
{
    switch (effect) {
    case Effect::Blink:
        // Blink shows the first 64 columns for s.scans. window(s, -64) then lies wholly left of
        // the scene, so the sign is blank for s.off.
        return {"                window(s, 0);", "                scan(s.scans);",
                "                window(s, -64);", "                scan(s.off);",
                "                break;"};
    case Effect::ScrollUp:
        // The empty case falls through into scroll-down's code, which tests s.effect to shift the
        // other way. This works only when scroll-up's case is emitted right before scroll-down's.
        return {};
    case Effect::ScrollDown:
        // Each step shifts by 15 - k: at k = 0 the text is shifted farthest, and at k = 15 it is
        // in place, giving 16 steps.
        return {"                for (uint8_t k = 0; k < 16; k++) {",
                "                    window(s, 0);",
                "                    for (uint8_t j = 0; j < 64; j++)",
                QStringLiteral("                        a[j] = s.effect == %1 ? a[j] << (15 - k) : "
                               "a[j] >> (15 - k);")
                    .arg(int(Effect::ScrollUp)),
                "                    scan(s.scans);",
                "                }",
                "                break;"};
    case Effect::RunLeft:
        // first runs from -64 to w, so the sign starts and ends blank over w + 65 steps.
        return {"                for (int32_t k = 0; k <= w + 64; k++) {",
                "                    window(s, k - 64);", "                    scan(s.scans);",
                "                }", "                break;"};
    case Effect::RunRight:
        return {"                for (int32_t k = 0; k <= w + 64; k++) {",
                "                    window(s, w - k);", "                    scan(s.scans);",
                "                }", "                break;"};
    case Effect::Pages:
        // p == 0 plays one page even for width 0; width 130 plays pages at 0, 64 and 128.
        return {"                for (int32_t p = 0; p == 0 || p * 64 < w; p++) {",
                "                    window(s, p * 64);", "                    scan(s.scans);",
                "                }", "                break;"};
    }
    return {};
}

} // namespace

QStringList showSketchLines(const Show &show, const std::vector<SceneColumns> &columns)
{
    const DataLayout data = layout(columns);
    // Example: 20000 words give 3 chunks, with d0 and d1 full and d2 holding 3616. No words still
    // give one chunk.
    const long chunks = std::max(1L, long((data.words.size() + kChunkWords - 1) / kChunkWords));
    // Brightness 8 lights each column for 100 µs; brightness 3 lights it for 37 and leaves DARK at
    // 63, so each column keeps a 100 µs slot.
    const int lit = 100 * show.brightness / Show::kMaxBrightness;

    QStringList lines{
        "#include <avr/pgmspace.h>",
        "",
        "//亮度：每欄點亮的微秒數，其餘時間不亮",
        QStringLiteral("#define LIT %1").arg(lit),
        QStringLiteral("#define DARK %1").arg(100 - lit),
        QStringLiteral("#define CHUNK_SHIFT %1").arg(kChunkShift),
        QStringLiteral("#define CHUNKS %1").arg(chunks),
        "",
        "//節目的欄資料，放在快閃記憶體",
    };
    for (long c = 0; c < chunks; ++c) {
        lines.append(QStringLiteral("const uint16_t d%1[] PROGMEM = {").arg(c));
        const long first = c * kChunkWords;
        const long last = std::min(long(data.words.size()), first + kChunkWords);
        // An empty chunk gets a single 0 so that its array is not empty.
        if (first >= last)
            lines.append(QStringLiteral("0"));
        for (long i = first; i < last; i += kWordsPerLine) {
            QString line;
            for (long k = i; k < std::min(last, i + kWordsPerLine); ++k)
                line += QString::number(data.words[std::size_t(k)]) + u',';
            lines.append(line);
        }
        lines.append(QStringLiteral("};"));
    }
    lines.append(QString());
    lines.append(QStringLiteral("//場景：資料起點、寬度、效果、每步掃描數、暗掃描數、次數"));
    lines.append(QStringLiteral("struct Scene { uint32_t start; uint32_t width; uint8_t effect; "
                                "uint16_t scans; uint16_t off; uint8_t repeat; };"));
    lines.append(QStringLiteral("const Scene scenes[] PROGMEM = {"));
    for (std::size_t n = 0; n < show.scenes.size(); ++n) {
        const Scene &scene = show.scenes[n];
        // The values follow the field order of the sketch's Scene struct; width is the scene's
        // column count.
        lines.append(QStringLiteral("    {%1, %2, %3, %4, %5, %6},")
                         .arg(data.start[n])
                         .arg(columns[n].size())
                         .arg(int(scene.effect))
                         .arg(scene.scans)
                         .arg(scene.off)
                         .arg(scene.repeat));
    }
    lines.append(QStringLiteral("};"));
    for (const QString &line : kProgram) {
        // Marker lines are compared with their indent, exactly as kProgram writes them.
        if (line == u"    CHUNK_ADDRESSES") {
            for (long c = 0; c < chunks; ++c)
                lines.append(QStringLiteral("    chunks[%1] = pgm_get_far_address(d%1);").arg(c));
        } else if (line == u"    EFFECT_CASES") {
            for (const EffectFacts &effect : kEffects) {
                lines.append(QStringLiteral("            case %1: //%2")
                                 .arg(int(effect.effect))
                                 .arg(QString::fromUtf8(effect.sketchName)));
                lines += effectCase(effect.effect);
            }
        } else {
            lines.append(line);
        }
    }
    return lines;
}

QByteArray showSketchCode(const Show &show, const std::vector<SceneColumns> &columns)
{
    // Every line, the last one included, ends with kLineEnd; UTF-8 keeps the sketch's non-ASCII
    // comments intact.
    return (showSketchLines(show, columns).join(QLatin1String(kLineEnd)) + QLatin1String(kLineEnd))
        .toUtf8();
}
