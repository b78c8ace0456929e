/* A show image in the ATmega2560's flash: the player's fixed program and the
 * show it plays. The player reads it, the program builds it; both include this.
 * Little endian; addresses are byte addresses in flash.
 *
 *   page 0         a jump to the player, the root, the commit word, then a
 *                  jump for each further interrupt vector to the player's own
 *   0x100          the player
 *   header         struct show_times, the scene table, then one CRC-32 for
 *                  each block of column pages
 *   data           the scenes' column words, the narrower scenes first; the
 *                  pieces of scenes with fields and the glyph table last
 *
 * The player checks every page against its CRC at power-on. The program's own
 * burn writes page 0 last, with the commit word after the root; no image file
 * carries that word, so another writer of the same bytes stopped part way
 * (page 0 and the scene table new, the columns old) never passes for a
 * finished burn, and only under it does a later burn trust the board's table
 * of block CRCs instead of writing everything. */
#ifndef SHOW_IMAGE_H
#define SHOW_IMAGE_H

#include "mega2560.h"
#include "show_clock.h"

#include <stdint.h>

/* Column pages are checked in blocks of 1 KB, so the table a burn reads first
 * stays short; the last block may hold fewer pages. */
#define SHOW_BLOCK_PAGES 4
#define SHOW_ROOT_ADDRESS 4UL
/* root.check ^ SHOW_COMMIT_KEY, right after the root. */
#define SHOW_COMMIT_ADDRESS 32UL
#define SHOW_COMMIT_KEY 0x54494D43UL
/* The interrupt vectors' jumps, from after the commit word to the end of the table. */
#define SHOW_VECTORS_ADDRESS (SHOW_COMMIT_ADDRESS + 4)
#define SHOW_VECTORS_END (MEGA_VECTORS * MEGA_VECTOR_BYTES)
#define SHOW_PLAYER_ADDRESS 0x100UL
#define SHOW_MAGIC 0x5748534DUL /* "MSHW" */
#define SHOW_VERSION 2

/* The effects a scene plays, one row each, for the player, the program and
 * the show sketch alike; an effect's number is its place here. Each row: its
 * name here, in C++, in show files, in the windows, in the show sketch's
 * comments, and its scans a step unless a scene says otherwise (blink: the
 * lit part; pages: about a second). */
#define SHOW_EFFECTS(X)                                                                            \
    X(SHOW_BLINK, Blink, "blink", "閃爍", "明滅", 101)                                             \
    X(SHOW_SCROLL_UP, ScrollUp, "scroll-up", "向上捲入", "上捲", 11)                               \
    X(SHOW_SCROLL_DOWN, ScrollDown, "scroll-down", "向下捲入", "下捲", 11)                         \
    X(SHOW_RUN_LEFT, RunLeft, "run-left", "向左跑", "左移", 6)                                     \
    X(SHOW_RUN_RIGHT, RunRight, "run-right", "向右跑", "右移", 6)                                  \
    X(SHOW_PAGES, Pages, "pages", "分頁", "分頁", 154)

#define SHOW_EFFECT_CONSTANT(c, cpp, file, window, sketch, scans) c,
enum show_effect { SHOW_EFFECTS(SHOW_EFFECT_CONSTANT) SHOW_EFFECT_COUNT };
#undef SHOW_EFFECT_CONSTANT

struct show_root
{
    uint32_t magic;
    uint16_t version;
    uint8_t brightness; /* 1..8: eighths of 100 us lit per column */
    uint8_t reserved;
    uint16_t scene_count;
    uint16_t page_count; /* pages the image spans, page 0 included */
    uint32_t player_crc; /* CRC-32 of the player, from 0x100 up to header */
    uint32_t header;     /* struct show_times and the scene table; page aligned */
    uint32_t data;       /* the first column page; the page CRCs end here */
    uint32_t check;      /* CRC-32 of the fields above, the vectors' jumps and header .. data */
};
/* Every CRC here is zlib's: reflected 0xEDB88320, start and end inverted. */

/* A scene with fields has pieces: its columns are where they are, and its
 * width and the steps of a run or of pages follow the fields' glyphs, which
 * the player measures as it plays. */
struct show_scene
{
    uint32_t columns; /* its first column word; with pieces: the first piece */
    uint32_t width;   /* columns; dark beyond */
    uint32_t steps;   /* a play's steps: 2 blink, 16 scrolls, runs and pages as counted */
    uint16_t scans;   /* scans a step; blink: the lit part */
    uint16_t off;     /* blink: the dark scans */
    uint8_t effect;   /* enum show_effect */
    uint8_t repeat;   /* plays, 1..255 */
    uint8_t pieces;   /* struct show_piece at columns; 0: plain columns */
    uint8_t days;     /* the weekdays it plays on, as bits */
    uint16_t from;    /* the minutes of the day it plays from .. to */
    uint16_t to;
};

#endif
