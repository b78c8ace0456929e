/* The sign's player: plays the show image stored after it in flash, over and
 * over, driving the matrix as the generated sketches do: PORTC the column,
 * PORTB its high byte, PORTA its low byte, lit for brightness eighths of
 * 100 us, then dark for the rest. An image that fails its check shows a single
 * dim dot walking along the bottom row. */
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

static void read_far(void *to, uint32_t from, uint16_t bytes)
{
    uint8_t *p = to;
    while (bytes--)
        *p++ = pgm_read_byte_far(from++);
}

static uint32_t crc32_far(uint32_t crc, uint32_t from, uint32_t bytes)
{
    while (bytes--) {
        crc ^= pgm_read_byte_far(from++);
        for (uint8_t k = 0; k < 8; k++)
            crc = crc & 1 ? crc >> 1 ^ 0xEDB88320UL : crc >> 1;
    }
    return crc;
}

static uint8_t root_valid(void)
{
    read_far(&root, SHOW_ROOT_ADDRESS, sizeof root);
    if (root.magic != SHOW_MAGIC || root.version != SHOW_VERSION || root.brightness < 1 ||
        root.brightness > 8 || root.scene_count == 0 || root.header < SHOW_PLAYER_ADDRESS ||
        root.header > root.data || root.data > SHOW_IMAGE_LIMIT)
        return 0;
    uint32_t crc = crc32_far(0xFFFFFFFFUL, SHOW_ROOT_ADDRESS, sizeof root - sizeof root.check);
    crc = crc32_far(crc, root.header, root.data - root.header);
    return ~crc == root.check;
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
    switch (scene.effect) {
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
    if (!root_valid())
        no_show();
    for (;;)
        for (uint16_t n = 0; n < root.scene_count; n++) {
            read_far(&scene, root.header + (uint32_t)n * sizeof scene, sizeof scene);
            for (uint8_t r = 0; r < scene.repeat; r++)
                play();
        }
}
