/* The sign's player: plays the show image stored after it in flash, over and
 * over, driving the matrix as the generated sketches do: PORTC the column,
 * PORTB its high byte, PORTA its low byte, lit for brightness eighths of
 * 100 us, then dark for the rest. At power-on every page of the image is
 * checked against its CRC; an image that fails shows a single dim dot walking
 * along the bottom row. While it plays it listens on its USB serial line for
 * live shows (live.h), which it plays from SRAM by the same steps. */
#include "live.h"

#include <avr/eeprom.h>
#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <string.h>

#define COLUMNS 64
#define ROWS 16
/* A column's time, timed by Timer 1 at the clock's rate: 101.25 us, so that
 * a scan and the reads between two steps take about the classic sketch's
 * 6.54 ms; lit for brightness eighths of 100 us. Waiting on the timer rather
 * than counting loops, the scan keeps its pace while bytes arrive. */
#define COLUMN_CYCLES 1620U
#define EIGHTH_CYCLES 200U
/* 115200 baud from 16 MHz with the doubled rate: 117,647, 2.1 % fast. */
#define UART_DIVISOR 16
/* Columns in the time a stalled frame is given. */
#define FRAME_TIMEOUT_COLUMNS (LIVE_FRAME_TIMEOUT_MS * 10U)

static uint16_t a[COLUMNS];
static struct show_root root;
static struct show_scene scene;
/* The CRC table a byte at a time, split by byte of the entry and page aligned,
 * so that a look-up is a register move: a whole flash checks in about 0.35 s,
 * where bit by bit took 1.2 s. */
static uint8_t crc_table[4][256] __attribute__((aligned(256)));

/* Bytes from the line, put by the receive interrupt, taken between columns. */
static uint8_t rx_ring[128];
static volatile uint8_t rx_head;
static uint8_t rx_tail;
static uint8_t tx_ring[32];
static uint8_t tx_head;
static volatile uint8_t tx_tail;

/* Two live shows: the one playing (or none) and the one arriving. */
static uint8_t live_buffers[2][LIVE_SHOW_BYTES];
static const uint8_t *live;
static uint8_t *arriving = live_buffers[0];
static uint8_t image_ok;
static uint8_t brightness;
/* A whole frame has arrived and waits for the end of the scan; then the show
 * starts again from its first scene. */
static uint8_t pending;
static uint8_t restart;
static uint16_t column_clock;

/* The kept show's slot (-1: none) and header, as the EEPROM holds them. */
static int8_t kept_slot = -1;
static struct live_keep_header kept;
/* A keep being written, a byte whenever the EEPROM is ready: the slot's
 * magic spoiled first, the payload, the header, its first byte last. With
 * no payload: both slots' magic spoiled, which forgets the kept show. */
static struct
{
    uint16_t at;
    uint16_t steps; /* 0: nothing to write */
    uint8_t slot;
    const uint8_t *payload;
    struct live_keep_header header;
} keeping;

static struct
{
    uint8_t state;
    uint16_t length;
    uint16_t got;
    uint8_t sequence;
    uint8_t type;
    uint32_t crc;
    uint32_t want;
    uint16_t since;
} frame;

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

static uint32_t crc_byte(uint32_t crc, uint8_t byte)
{
    const uint8_t n = (uint8_t)crc ^ byte;
    crc >>= 8;
    return crc ^ ((uint32_t)crc_table[3][n] << 24 | (uint32_t)crc_table[2][n] << 16 |
                  (uint16_t)crc_table[1][n] << 8 | crc_table[0][n]);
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
    crc = crc32_far(crc, SHOW_VECTORS_ADDRESS, SHOW_VECTORS_END - SHOW_VECTORS_ADDRESS);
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

ISR(USART0_RX_vect)
{
    const uint8_t byte = UDR0;
    const uint8_t next = (rx_head + 1) & (sizeof rx_ring - 1);
    if (next != rx_tail) {
        rx_ring[rx_head] = byte;
        rx_head = next;
    }
}

ISR(USART0_UDRE_vect)
{
    if (tx_tail == tx_head) {
        UCSR0B &= ~(1 << UDRIE0);
        return;
    }
    UDR0 = tx_ring[tx_tail];
    tx_tail = (tx_tail + 1) & (sizeof tx_ring - 1);
}

static void send_byte(uint8_t byte)
{
    const uint8_t next = (tx_head + 1) & (sizeof tx_ring - 1);
    while (next == tx_tail)
        ;
    tx_ring[tx_head] = byte;
    tx_head = next;
    UCSR0B |= 1 << UDRIE0;
}

static void send_frame(uint8_t type, const void *payload, uint8_t length)
{
    const uint8_t head[4] = {length, 0, frame.sequence, type};
    uint32_t crc = 0xFFFFFFFFUL;
    send_byte(LIVE_START);
    for (uint8_t i = 0; i < sizeof head; i++) {
        send_byte(head[i]);
        crc = crc_byte(crc, head[i]);
    }
    for (uint8_t i = 0; i < length; i++) {
        const uint8_t byte = ((const uint8_t *)payload)[i];
        send_byte(byte);
        crc = crc_byte(crc, byte);
    }
    crc = ~crc;
    for (uint8_t i = 0; i < 4; i++, crc >>= 8)
        send_byte((uint8_t)crc);
}

static void fail(uint8_t error)
{
    send_frame(LIVE_FAILED, &error, 1);
}

static void greet(void)
{
    extern char __heap_start;
    struct live_greeting greeting = {LIVE_PROTOCOL, SHOW_VERSION, LIVE_SHOW_BYTES,
                                     image_ok ? root.check : 0,
                                     (uint16_t)(SP - (uint16_t)&__heap_start), E2END + 1};
    send_frame(LIVE_GREETING, &greeting, sizeof greeting);
}

static uint8_t show_sound(const uint8_t *show, uint16_t length)
{
    const struct live_show_head *head = (const struct live_show_head *)show;
    if (length < sizeof *head || head->brightness < 1 || head->brightness > 8 ||
        head->scene_count == 0 ||
        (uint32_t)head->scene_count * sizeof scene > length - sizeof *head)
        return 0;
    const uint32_t words = sizeof *head + (uint32_t)head->scene_count * sizeof scene;
    for (uint16_t n = 0; n < head->scene_count; n++) {
        struct show_scene s;
        memcpy(&s, show + sizeof *head + n * sizeof s, sizeof s);
        if (s.effect >= SHOW_EFFECT_COUNT || s.repeat == 0 || s.columns < words ||
            s.width > length || s.columns + 2 * s.width > length)
            return 0;
    }
    return 1;
}

static uint16_t slot_base(uint8_t slot)
{
    return slot * LIVE_KEEP_SLOT_BYTES;
}

/* The next byte of the keep, when the EEPROM is ready for it. */
static void keep_on(void)
{
    if (!keeping.steps || !eeprom_is_ready())
        return;
    const uint16_t i = keeping.at;
    const uint16_t length = keeping.header.length;
    const uint8_t *header = (const uint8_t *)&keeping.header;
    uint16_t address;
    uint8_t value = 0;
    if (!keeping.payload) {
        address = slot_base(i);
    } else if (i == 0) {
        address = slot_base(keeping.slot);
    } else if (i <= length) {
        address = slot_base(keeping.slot) + sizeof keeping.header + i - 1;
        value = keeping.payload[i - 1];
    } else if (i < length + sizeof keeping.header) {
        address = slot_base(keeping.slot) + i - length;
        value = header[i - length];
    } else {
        address = slot_base(keeping.slot);
        value = header[0];
    }
    /* An unchanged byte costs the cell no wear. */
    if (eeprom_read_byte((const uint8_t *)address) != value)
        eeprom_write_byte((uint8_t *)address, value);
    if (++keeping.at < keeping.steps)
        return;
    keeping.steps = 0;
    if (keeping.payload) {
        kept_slot = (int8_t)keeping.slot;
        kept = keeping.header;
    }
}

static void forget_kept(void)
{
    keeping.payload = 0;
    keeping.at = 0;
    keeping.steps = 2;
    kept_slot = -1;
}

static uint32_t payload_crc(const uint8_t *payload, uint16_t length)
{
    uint32_t crc = 0xFFFFFFFFUL;
    while (length--)
        crc = crc_byte(crc, *payload++);
    return ~crc;
}

/* Keeps the show now playing in the slot the kept one is not in, unless it
 * is the kept one already. */
static void keep(const uint8_t *payload, uint16_t length)
{
    const uint32_t image = image_ok ? root.check : 0;
    const uint32_t crc = payload_crc(payload, length);
    if (kept_slot >= 0 && kept.length == length && kept.crc == crc && kept.image_check == image)
        return;
    keeping.slot = kept_slot == 0 ? 1 : 0;
    keeping.payload = payload;
    keeping.header.magic = LIVE_KEEP_MAGIC;
    keeping.header.length = length;
    keeping.header.generation = kept_slot >= 0 ? kept.generation + 1 : 0;
    keeping.header.image_check = image;
    keeping.header.crc = crc;
    keeping.at = 0;
    keeping.steps = length + sizeof keeping.header + 1;
}

/* The kept show whose header and payload hold, the newer of two; forgotten
 * when it was kept over another burnt image. */
static void load_kept(void)
{
    for (uint8_t slot = 0; slot < 2; slot++) {
        struct live_keep_header header;
        eeprom_read_block(&header, (const void *)slot_base(slot), sizeof header);
        if (header.magic != LIVE_KEEP_MAGIC || header.length > LIVE_KEEP_BYTES)
            continue;
        eeprom_read_block(live_buffers[0], (const void *)(slot_base(slot) + sizeof header),
                          header.length);
        if (payload_crc(live_buffers[0], header.length) != header.crc)
            continue;
        if (kept_slot < 0 || (int16_t)(header.generation - kept.generation) > 0) {
            kept_slot = (int8_t)slot;
            kept = header;
        }
    }
    if (kept_slot < 0)
        return;
    if (!image_ok || kept.image_check != root.check)
        return forget_kept();
    eeprom_read_block(live_buffers[0], (const void *)(slot_base(kept_slot) + sizeof kept),
                      kept.length);
    if (show_sound(live_buffers[0], kept.length)) {
        live = live_buffers[0];
        arriving = live_buffers[1];
    }
}

/* Takes what the line brought into the frame being assembled; stops at a
 * whole frame, which waits for the end of the scan. Anything else than a
 * frame is skipped up to the next start byte. */
static void listen(void)
{
    keep_on();
    if (frame.state && (uint16_t)(column_clock - frame.since) > FRAME_TIMEOUT_COLUMNS)
        frame.state = 0;
    while (!pending && rx_tail != rx_head) {
        const uint8_t byte = rx_ring[rx_tail];
        rx_tail = (rx_tail + 1) & (sizeof rx_ring - 1);
        frame.since = column_clock;
        if (frame.state < 5 && frame.state > 0)
            frame.crc = crc_byte(frame.crc, byte);
        switch (frame.state) {
        case 0:
            if (byte == LIVE_START) {
                frame.state = 1;
                frame.crc = 0xFFFFFFFFUL;
            }
            continue;
        case 1:
            frame.length = byte;
            break;
        case 2:
            frame.length |= (uint16_t)byte << 8;
            break;
        case 3:
            frame.sequence = byte;
            break;
        case 4:
            frame.type = byte;
            frame.got = 0;
            frame.want = 0;
            if (frame.length > LIVE_SHOW_BYTES) {
                fail(LIVE_TOO_BIG);
                frame.state = 0;
                continue;
            }
            if (frame.length == 0)
                frame.state = 5;
            break;
        case 5:
            arriving[frame.got++] = byte;
            frame.crc = crc_byte(frame.crc, byte);
            if (frame.got < frame.length)
                continue;
            break;
        default:
            frame.want |= (uint32_t)byte << (8 * (frame.state - 6));
            if (frame.state == 9) {
                frame.state = 0;
                pending = 1;
                continue;
            }
        }
        frame.state++;
    }
}

/* The frame that arrived, between two scans. */
static void settle(void)
{
    pending = 0;
    if (~frame.crc != frame.want) {
        fail(LIVE_BAD_CHECK);
        return;
    }
    switch (frame.type) {
    case LIVE_HELLO:
        greet();
        return;
    case LIVE_CLEAR:
        live = 0;
        forget_kept();
        break;
    case LIVE_SHOW: {
        const uint8_t keeps = ((const struct live_show_head *)arriving)->flags & LIVE_KEEP;
        /* The show being kept is read until its last byte is written. */
        if (keeping.steps) {
            fail(LIVE_BUSY);
            return;
        }
        if (!show_sound(arriving, frame.length)) {
            fail(LIVE_BAD_SHOW);
            return;
        }
        if (keeps && frame.length > LIVE_KEEP_BYTES) {
            fail(LIVE_TOO_BIG_TO_KEEP);
            return;
        }
        live = arriving;
        arriving = arriving == live_buffers[0] ? live_buffers[1] : live_buffers[0];
        if (keeps)
            keep(live, frame.length);
        break;
    }
    default:
        fail(LIVE_UNKNOWN_TYPE);
        return;
    }
    restart = 1;
    send_frame(LIVE_DONE, 0, 0);
}

/* Whether the show must start again, after what arrived during the scan. */
static uint8_t between(void)
{
    listen();
    if (pending)
        settle();
    return restart;
}

static void wait_until(uint16_t time)
{
    while ((int16_t)(TCNT1 - time) < 0)
        listen();
}

static void scan(uint16_t scans, uint8_t level)
{
    const uint16_t lit = level * EIGHTH_CYCLES;
    for (uint16_t j = 0; j < scans && !between(); j++) {
        uint16_t start = TCNT1;
        for (uint8_t i = 0; i < COLUMNS; i++) {
            PORTC = i;
            PORTB = a[i] >> 8;
            PORTA = a[i] & 0xFF;
            wait_until(start + lit);
            PORTA = 0;
            PORTB = 0;
            start += COLUMN_CYCLES;
            wait_until(start);
            column_clock++;
        }
    }
}

/* The 64 columns of the scene from column first on; dark outside its width.
 * Copied whole, from flash or SRAM: between two scans time is short. */
static void window(int32_t first)
{
    const int32_t width = (int32_t)scene.width;
    const int32_t from = first < 0 ? -first : 0;
    const int32_t to = width - first < COLUMNS ? width - first : COLUMNS;
    memset(a, 0, sizeof a);
    if (from >= to)
        return;
    const uint32_t address = scene.columns + 2 * (uint32_t)(first + from);
    const size_t bytes = 2 * (size_t)(to - from);
    if (live)
        memcpy(a + from, live + (uint16_t)address, bytes);
    else
        memcpy_PF(a + from, address, bytes);
}

/* One play of the scene; cut short when another show is to start. */
static void play(void)
{
    const int32_t w = (int32_t)scene.width;
    switch ((enum show_effect)scene.effect) {
    case SHOW_BLINK:
        window(0);
        scan(scene.scans, brightness);
        if (between())
            return;
        window(-COLUMNS);
        scan(scene.off, brightness);
        break;
    case SHOW_SCROLL_UP:
    case SHOW_SCROLL_DOWN:
        for (uint8_t k = 0; k < ROWS && !between(); k++) {
            window(0);
            for (uint8_t j = 0; j < COLUMNS; j++)
                a[j] = scene.effect == SHOW_SCROLL_UP ? a[j] << (15 - k) : a[j] >> (15 - k);
            scan(scene.scans, brightness);
        }
        break;
    case SHOW_RUN_LEFT:
    case SHOW_RUN_RIGHT:
        for (int32_t k = 0; k < (int32_t)scene.steps && !between(); k++) {
            window(scene.effect == SHOW_RUN_LEFT ? k - COLUMNS : w - k);
            scan(scene.scans, brightness);
        }
        break;
    case SHOW_PAGES:
        for (int32_t p = 0; p < (int32_t)scene.steps && !between(); p++) {
            window(p * COLUMNS);
            scan(scene.scans, brightness);
        }
        break;
    case SHOW_EFFECT_COUNT:
        break;
    }
}

/* The live show when there is one, else the burnt one: scene by scene. */
static void play_show(void)
{
    const struct live_show_head *head = (const struct live_show_head *)live;
    const uint16_t count = live ? head->scene_count : root.scene_count;
    brightness = live ? head->brightness : root.brightness;
    for (uint16_t n = 0; n < count && !between(); n++) {
        if (live)
            memcpy(&scene, live + sizeof *head + n * sizeof scene, sizeof scene);
        else
            read_far(&scene, root.header + (uint32_t)n * sizeof scene, sizeof scene);
        for (uint8_t r = 0; r < scene.repeat && !between(); r++)
            play();
    }
}

static void no_show(void)
{
    for (uint8_t x = 0; x < COLUMNS && !between(); x++) {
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
    TCCR1B = 1 << CS10;
    UCSR0A = 1 << U2X0;
    UBRR0 = UART_DIVISOR;
    UCSR0B = 1 << RXEN0 | 1 << TXEN0 | 1 << RXCIE0;
    crc_init();
    image_ok = image_valid();
    load_kept();
    sei();
    greet();
    for (;;) {
        restart = 0;
        if (live || image_ok)
            play_show();
        else
            no_show();
    }
}
