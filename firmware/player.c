/* The sign's player: plays the show image stored after it in flash, over and
 * over, driving the matrix as the generated sketches do: PORTC the column,
 * PORTB its high byte, PORTA its low byte, lit for brightness eighths of
 * 100 us, then dark for the rest. At power-on every page of the image is
 * checked against its CRC; an image that fails shows a single dim dot walking
 * along the bottom row. */
#include "show_image.h"

#include <avr/io.h>
#include <avr/pgmspace.h>
#include <util/delay_basic.h>

#define COLUMNS 64
#define ROWS 16
/* _delay_loop_2 takes 4 cycles a count: 12.5 us at 16 MHz is 50 counts. */
#define EIGHTH_COUNTS 50

static uint16_t a[COLUMNS];
static struct show_root root;
static struct show_scene scene;
/* The CRC table a byte at a time, split by byte of the entry and page aligned,
 * so that a look-up is a register move: a whole flash checks in about 0.35 s,
 * where bit by bit took 1.2 s. */
static uint8_t crc_table[4][256] __attribute__((aligned(256)));

static void read_far(void *to, uint32_t from, uint16_t bytes)
{
    uint8_t *p = to;
    while (bytes--)
        *p++ = pgm_read_byte_far(from++);
}

static void crc_init(void)
{
    for (uint16_t n = 0; n < 256; n++) {
        uint32_t crc = n;
        for (uint8_t k = 0; k < 8; k++)
            crc = crc & 1 ? crc >> 1 ^ 0xEDB88320UL : crc >> 1;
        for (uint8_t k = 0; k < 4; k++, crc >>= 8)
            crc_table[k][n] = (uint8_t)crc;
    }
}

static uint32_t crc32_far(uint32_t crc, uint32_t from, uint32_t bytes)
{
    const uint8_t table = (uint8_t)((uint16_t)crc_table >> 8);
    const uint8_t *z = (const uint8_t *)(uint16_t)from;
    /* ELPM Z+ carries into RAMPZ, so one setting serves across 64 KB bounds. */
    RAMPZ = (uint8_t)(from >> 16);
    while (bytes) {
        uint16_t n = bytes > 0x8000 ? 0x8000 : (uint16_t)bytes;
        bytes -= n;
        __asm__ volatile("1: elpm __tmp_reg__, Z+\n\t"
                         "eor __tmp_reg__, %A0\n\t"
                         "mov r26, __tmp_reg__\n\t"
                         "mov r27, %3\n\t"
                         "ld %A0, X\n\t"
                         "eor %A0, %B0\n\t"
                         "inc r27\n\t"
                         "ld %B0, X\n\t"
                         "eor %B0, %C0\n\t"
                         "inc r27\n\t"
                         "ld %C0, X\n\t"
                         "eor %C0, %D0\n\t"
                         "inc r27\n\t"
                         "ld %D0, X\n\t"
                         "sbiw %2, 1\n\t"
                         "brne 1b"
                         : "+r"(crc), "+z"(z), "+w"(n)
                         : "r"(table), "m"(crc_table)
                         : "r26", "r27");
    }
    return crc;
}

static uint8_t matches(uint32_t from, uint32_t bytes, uint32_t crc)
{
    return ~crc32_far(0xFFFFFFFFUL, from, bytes) == crc;
}

/* The root, the player and every block of column pages, each against its CRC:
 * a burn stopped part way, by any writer, leaves at least one of them wrong. */
static uint8_t image_valid(void)
{
    const uint32_t block = SHOW_BLOCK_PAGES * MEGA_PAGE_BYTES;
    read_far(&root, SHOW_ROOT_ADDRESS, sizeof root);
    const uint32_t end = (uint32_t)root.page_count * MEGA_PAGE_BYTES;
    if (root.magic != SHOW_MAGIC || root.version != SHOW_VERSION || root.brightness < 1 ||
        root.brightness > 8 || root.scene_count == 0 || root.header < SHOW_PLAYER_ADDRESS ||
        root.header > root.data || root.data > end || end > MEGA_APP_END)
        return 0;
    uint32_t entry = root.header + (uint32_t)root.scene_count * sizeof scene;
    if (entry + (end - root.data + block - 1) / block * 4 > root.data)
        return 0;
    uint32_t crc = crc32_far(0xFFFFFFFFUL, SHOW_ROOT_ADDRESS, sizeof root - sizeof root.check);
    if (~crc32_far(crc, root.header, root.data - root.header) != root.check ||
        !matches(SHOW_PLAYER_ADDRESS, root.header - SHOW_PLAYER_ADDRESS, root.player_crc))
        return 0;
    for (uint32_t at = root.data; at < end; at += block, entry += 4) {
        uint32_t want;
        read_far(&want, entry, sizeof want);
        if (!matches(at, end - at < block ? end - at : block, want))
            return 0;
    }
    return 1;
}

static void scan(uint16_t scans, uint8_t brightness)
{
    const uint16_t lit = brightness * EIGHTH_COUNTS;
    const uint16_t dark = (8 - brightness) * EIGHTH_COUNTS;
    for (uint16_t j = 0; j < scans; j++) {
        for (uint8_t i = 0; i < COLUMNS; i++) {
            PORTC = i;
            PORTB = a[i] >> 8;
            PORTA = a[i] & 0xFF;
            _delay_loop_2(lit);
            PORTA = 0;
            PORTB = 0;
            if (dark)
                _delay_loop_2(dark);
        }
    }
}

/* The 64 columns of the scene from column first on; dark outside its width. */
static void window(int32_t first)
{
    const int32_t width = (int32_t)scene.width;
    uint32_t address = scene.columns + 2 * (uint32_t)(first < 0 ? 0 : first);
    for (uint8_t j = 0; j < COLUMNS; j++) {
        const int32_t x = first + j;
        if (x >= 0 && x < width) {
            a[j] = pgm_read_word_far(address);
            address += 2;
        } else {
            a[j] = 0;
        }
    }
}

static void play(void)
{
    const int32_t w = (int32_t)scene.width;
    switch ((enum show_effect)scene.effect) {
    case SHOW_BLINK:
        window(0);
        scan(scene.scans, root.brightness);
        window(-COLUMNS);
        scan(scene.off, root.brightness);
        break;
    case SHOW_SCROLL_UP:
    case SHOW_SCROLL_DOWN:
        for (uint8_t k = 0; k < ROWS; k++) {
            window(0);
            for (uint8_t j = 0; j < COLUMNS; j++)
                a[j] = scene.effect == SHOW_SCROLL_UP ? a[j] << (15 - k) : a[j] >> (15 - k);
            scan(scene.scans, root.brightness);
        }
        break;
    case SHOW_RUN_LEFT:
    case SHOW_RUN_RIGHT:
        for (int32_t k = 0; k < (int32_t)scene.steps; k++) {
            window(scene.effect == SHOW_RUN_LEFT ? k - COLUMNS : w - k);
            scan(scene.scans, root.brightness);
        }
        break;
    case SHOW_PAGES:
        for (int32_t p = 0; p < (int32_t)scene.steps; p++) {
            window(p * COLUMNS);
            scan(scene.scans, root.brightness);
        }
        break;
    case SHOW_EFFECT_COUNT:
        break;
    }
}

static void no_show(void)
{
    for (;;)
        for (uint8_t x = 0; x < COLUMNS; x++) {
            for (uint8_t j = 0; j < COLUMNS; j++)
                a[j] = j == x ? 1U << (ROWS - 1) : 0;
            scan(15, 1);
        }
}

int main(void)
{
    DDRA = 0xFF;
    DDRB = 0xFF;
    DDRC = 0xFF;
    crc_init();
    if (!image_valid())
        no_show();
    for (;;)
        for (uint16_t n = 0; n < root.scene_count; n++) {
            read_far(&scene, root.header + (uint32_t)n * sizeof scene, sizeof scene);
            for (uint8_t r = 0; r < scene.repeat; r++)
                play();
        }
}
