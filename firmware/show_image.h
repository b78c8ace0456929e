/* A show image in the ATmega2560's flash: the player's fixed program and the
 * show it plays. The player reads it, the program builds it; both include this.
 * Little endian; addresses are byte addresses in flash.
 *
 *   page 0         a jump to the player, then the root; the rest 0xFF
 *   0x100          the player
 *   header         the scene table, then one CRC-32 for each block of column pages
 *   data           the scenes' column words, the narrower scenes first
 *
 * The player checks every page against its CRC at power-on. The program's own
 * burn writes page 0 last, with the commit word after the root; no image file
 * carries that word, so another writer of the same bytes stopped part way
 * (page 0 and the scene table new, the columns old) never passes for a
 * finished burn, and only under it does a later burn trust the board's table
 * of block CRCs instead of writing everything. */
#ifndef SHOW_IMAGE_H
#define SHOW_IMAGE_H

#include <stdint.h>

#define SHOW_PAGE_BYTES 256UL
/* Column pages are checked in blocks of 1 KB, so the table a burn reads first
 * stays short; the last block may hold fewer pages. */
#define SHOW_BLOCK_PAGES 4
#define SHOW_ROOT_ADDRESS 4UL
/* root.check ^ SHOW_COMMIT_KEY, right after the root. */
#define SHOW_COMMIT_ADDRESS 32UL
#define SHOW_COMMIT_KEY 0x54494D43UL
#define SHOW_PLAYER_ADDRESS 0x100UL
/* The bootloader never erases past this, so an image must end below it. */
#define SHOW_IMAGE_LIMIT 0x3C000UL
#define SHOW_MAGIC 0x5748534DUL /* "MSHW" */
#define SHOW_VERSION 1

enum show_effect {
    SHOW_BLINK,
    SHOW_SCROLL_UP,
    SHOW_SCROLL_DOWN,
    SHOW_RUN_LEFT,
    SHOW_RUN_RIGHT,
    SHOW_PAGES
};

struct show_root
{
    uint32_t magic;
    uint16_t version;
    uint8_t brightness; /* 1..8: eighths of 100 us lit per column */
    uint8_t reserved;
    uint16_t scene_count;
    uint16_t page_count; /* pages the image spans, page 0 included */
    uint32_t player_crc; /* CRC-32 of the player, from 0x100 up to header */
    uint32_t header;     /* the scene table; page aligned */
    uint32_t data;       /* the first column page; the page CRCs end here */
    uint32_t check;      /* CRC-32 of the fields above and of header .. data */
};
/* Every CRC here is zlib's: reflected 0xEDB88320, start and end inverted. */

struct show_scene
{
    uint32_t columns; /* its first column word */
    uint32_t width;   /* columns; dark beyond */
    uint32_t steps;   /* a play's steps: 2 blink, 16 scrolls, runs and pages as counted */
    uint16_t scans;   /* scans a step; blink: the lit part */
    uint16_t off;     /* blink: the dark scans */
    uint8_t effect;   /* enum show_effect */
    uint8_t repeat;   /* plays, 1..255 */
    uint16_t reserved;
};

#endif
