/* The sign's player: plays the show image stored after it in flash, over and
 * over, driving the matrix as the generated sketches do: PORTC the column,
 * PORTB its high byte, PORTA its low byte, lit for brightness eighths of
 * 100 us, then dark for the rest. At power-on every page of the image is
 * checked against its CRC; an image that fails shows a single dim dot walking
 * along the bottom row. While it plays it listens on its USB serial line for
 * live shows (live.h), which it plays from SRAM by the same steps.
 *
 * It keeps the time (show_clock.h) from its crystal, set by the PC and, with
 * a DS3231 clock module on the I2C pins, read from it at power-on; fields in
 * a scene show it, and scenes and dimming follow it. */
#include "live.h"

#include <avr/eeprom.h>
#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <string.h>
#include <util/atomic.h>
#include <util/delay.h>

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
/* A DS3231 clock module at 100 kHz (simavr's DS1338 has the same time
 * registers); a bus that hangs is given up after about a millisecond a byte. */
#define RTC_ADDRESS 0x68
#define TWI_DIVISOR 72
#define TWI_PATIENCE 4000U
#define TWI_START 0x08
#define TWI_RESTART 0x10
#define TWI_WRITE_ACKED 0x18
#define TWI_DATA_ACKED 0x28
#define TWI_READ_ACKED 0x40
#define TWI_GOT_ACKED 0x50
#define TWI_GOT_LAST 0x58
#define RTC_REGISTERS 16
#define RTC_STATUS 0x0F
#define RTC_STOPPED 0x80 /* the status's oscillator-stop flag, the seconds' clock halt */

static uint16_t a[COLUMNS];
static struct show_root root;
static struct show_scene scene;
/* What the show playing does by the clock. */
static struct show_times times;
/* The step on the matrix, drawn again when its fields change: its first
 * column, and a scroll's rows up (or, negative, down). */
static int32_t step_first;
static int8_t step_shift;

/* The clock: seconds as show_clock.h counts them, and the cycles into the
 * next, counted by Timer 1's overflows. */
static volatile uint32_t clock_seconds = SHOW_CLOCK_UNKNOWN;
static volatile int32_t clock_cycles;
/* The second the calendar and the matrix's fields were last made for. */
static uint32_t ticked = SHOW_CLOCK_UNKNOWN - 1;
static struct show_calendar calendar;
/* The second at which the clock module is to be set: whole seconds there. */
static uint32_t rtc_due = SHOW_CLOCK_UNKNOWN;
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
static uint8_t show_brightness;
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
    uint32_t entry = root.header + sizeof times + (uint32_t)root.scene_count * sizeof scene;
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

ISR(TIMER1_OVF_vect)
{
    clock_cycles += 0x10000L;
    if (clock_cycles >= (int32_t)F_CPU) {
        clock_cycles -= (int32_t)F_CPU;
        if (clock_seconds != SHOW_CLOCK_UNKNOWN)
            clock_seconds++;
    }
}

static uint32_t clock_now(void)
{
    uint32_t now;
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        now = clock_seconds;
    }
    return now;
}

/* One step on the I2C bus; its status, or 0 when the bus hung. A byte takes
 * nine clock periods, 90 us: TWINT is read only after them, as simavr does
 * not clear it while it works. */
static uint8_t twi(uint8_t control)
{
    TWCR = control | 1 << TWINT | 1 << TWEN;
    _delay_us(100);
    for (uint16_t n = 0; !(TWCR & (1 << TWINT)); n++)
        if (n == TWI_PATIENCE)
            return 0;
    return TWSR & 0xF8;
}

/* Whether the byte went out and was acknowledged. */
static uint8_t twi_send(uint8_t byte, uint8_t acked)
{
    TWDR = byte;
    const uint8_t status = twi(0);
    /* simavr reports an address written as a data byte. */
    return status == acked || (acked == TWI_WRITE_ACKED && status == TWI_DATA_ACKED);
}

/* Points the module at its first register; 0 when no module answers. */
static uint8_t rtc_select(void)
{
    return twi(1 << TWSTA) == TWI_START && twi_send(RTC_ADDRESS << 1, TWI_WRITE_ACKED) &&
           twi_send(0, TWI_DATA_ACKED);
}

static void twi_stop(void)
{
    TWCR = 1 << TWINT | 1 << TWEN | 1 << TWSTO;
}

static uint8_t from_bcd(uint8_t bcd)
{
    return (uint8_t)((bcd >> 4) * 10 + (bcd & 0x0F));
}

static uint8_t to_bcd(uint8_t value)
{
    return (uint8_t)(value / 10 << 4 | value % 10);
}

/* The module's time, when there is a module and its time held. */
static void rtc_read(void)
{
    uint8_t r[RTC_REGISTERS];
    uint8_t ok = rtc_select() && twi(1 << TWSTA) == TWI_RESTART &&
                 twi_send(RTC_ADDRESS << 1 | 1, TWI_READ_ACKED);
    for (uint8_t i = 0; ok && i < RTC_REGISTERS; i++) {
        const uint8_t last = i == RTC_REGISTERS - 1;
        ok = twi(last ? 0 : 1 << TWEA) == (last ? TWI_GOT_LAST : TWI_GOT_ACKED);
        r[i] = TWDR;
    }
    twi_stop();
    if (!ok || (r[0] & RTC_STOPPED) || (r[RTC_STATUS] & RTC_STOPPED))
        return;
    const uint8_t second = from_bcd(r[0]);
    const uint8_t minute = from_bcd(r[1]);
    /* 12-hour mode: 12 AM is 0. */
    const uint8_t hour =
        r[2] & 0x40 ? from_bcd(r[2] & 0x1F) % 12 + (r[2] & 0x20 ? 12 : 0) : from_bcd(r[2] & 0x3F);
    const uint8_t mday = from_bcd(r[4]);
    const uint8_t month = from_bcd(r[5] & 0x1F);
    const uint16_t year = 2000 + from_bcd(r[6]);
    if (second > 59 || minute > 59 || hour > 23 || month < 1 || month > 12 || mday < 1 ||
        mday > show_month_days(month, year) || year > SHOW_LAST_YEAR)
        return;
    clock_seconds = show_day(year, month, mday) * SHOW_DAY_SECONDS + (uint32_t)hour * 3600 +
                    minute * 60U + second;
}

/* The module set to the clock's time, at a whole second. */
static void rtc_write(void)
{
    const uint8_t r[] = {to_bcd(calendar.second),
                         to_bcd(calendar.minute),
                         to_bcd(calendar.hour),
                         (uint8_t)(calendar.weekday + 1),
                         to_bcd(calendar.mday),
                         to_bcd(calendar.month),
                         to_bcd((uint8_t)(calendar.year - 2000))};
    uint8_t ok = rtc_select();
    for (uint8_t i = 0; ok && i < sizeof r; i++)
        ok = twi_send(r[i], TWI_DATA_ACKED);
    twi_stop();
    /* The oscillator-stop flag cleared: the time holds from now on. */
    if (ok && twi(1 << TWSTA) == TWI_START && twi_send(RTC_ADDRESS << 1, TWI_WRITE_ACKED) &&
        twi_send(RTC_STATUS, TWI_DATA_ACKED))
        twi_send(0, TWI_DATA_ACKED);
    twi_stop();
}

static uint8_t set_clock(const struct live_time *time)
{
    if (time->milliseconds > 999 || time->seconds >= SHOW_DAYS * SHOW_DAY_SECONDS)
        return 0;
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        clock_seconds = time->seconds;
        /* The next overflow adds what Timer 1 has not yet counted. */
        clock_cycles = (int32_t)time->milliseconds * (int32_t)(F_CPU / 1000) - (int32_t)TCNT1;
    }
    rtc_due = time->seconds + 1;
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
    struct live_greeting greeting = {LIVE_PROTOCOL,
                                     SHOW_VERSION,
                                     LIVE_SHOW_BYTES,
                                     image_ok ? root.check : 0,
                                     (uint16_t)(SP - (uint16_t)&__heap_start),
                                     E2END + 1,
                                     clock_now()};
    send_frame(LIVE_GREETING, &greeting, sizeof greeting);
}

/* Whether columns words from at lie in a payload of length. */
static uint8_t inside(uint32_t at, uint32_t columns, uint32_t words, uint16_t length)
{
    return at >= words && columns <= length && at + 2 * columns <= length;
}

static uint8_t show_sound(const uint8_t *show, uint16_t length)
{
    const struct live_show_head *head = (const struct live_show_head *)show;
    if (length < sizeof *head || head->brightness < 1 || head->brightness > 8 ||
        head->times.night_brightness > 8 || head->scene_count == 0 ||
        (uint32_t)head->scene_count * sizeof scene > length - sizeof *head)
        return 0;
    const uint32_t words = sizeof *head + (uint32_t)head->scene_count * sizeof scene;
    const uint32_t glyphs = head->times.glyphs;
    struct show_piece piece;
    for (uint8_t g = 0; glyphs && g < SHOW_GLYPHS; g++) {
        if (!inside(glyphs + g * sizeof piece, sizeof piece / 2, words, length))
            return 0;
        memcpy(&piece, show + glyphs + g * sizeof piece, sizeof piece);
        if (!inside(piece.columns, piece.width, words, length))
            return 0;
    }
    for (uint16_t n = 0; n < head->scene_count; n++) {
        struct show_scene s;
        memcpy(&s, show + sizeof *head + n * sizeof s, sizeof s);
        if (s.effect >= SHOW_EFFECT_COUNT || s.repeat == 0 ||
            !inside(s.columns, s.pieces ? s.pieces * sizeof piece / 2 : s.width, words, length))
            return 0;
        for (uint8_t p = 0; p < s.pieces; p++) {
            memcpy(&piece, show + s.columns + p * sizeof piece, sizeof piece);
            if (piece.field >= SHOW_FIELD_COUNT || (piece.field != SHOW_FIELD_TEXT && !glyphs) ||
                (piece.field == SHOW_FIELD_TEXT &&
                 !inside(piece.columns, piece.width, words, length)))
                return 0;
        }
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
    case LIVE_TIME: {
        struct live_time time;
        memcpy(&time, arriving, sizeof time);
        if (frame.length != sizeof time || !set_clock(&time))
            fail(LIVE_BAD_TIME);
        else
            send_frame(LIVE_DONE, 0, 0);
        return;
    }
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

static void fetch(void *to, uint32_t address, uint16_t bytes)
{
    if (live)
        memcpy(to, live + (uint16_t)address, bytes);
    else
        memcpy_PF(to, address, bytes);
}

/* Puts width columns from address, at column x of the scene, into the
 * matrix showing the scene from column first on. */
static void place(int32_t x, uint32_t address, uint32_t width, int32_t first)
{
    const int32_t at = x - first;
    const int32_t from = at < 0 ? -at : 0;
    const int32_t to = (int32_t)width < COLUMNS - at ? (int32_t)width : COLUMNS - at;
    if (from < to)
        fetch(a + at + from, address + 2 * (uint32_t)from, (uint16_t)(2 * (to - from)));
}

/* The 64 columns of the scene from column first on; dark outside its width.
 * A scene with fields is put together piece by piece, glyph by glyph, at the
 * calendar's time, and its width measured as it is. */
static void window(int32_t first)
{
    memset(a, 0, sizeof a);
    if (!scene.pieces) {
        place(0, scene.columns, scene.width, first);
        return;
    }
    int32_t x = 0;
    for (uint8_t p = 0; p < scene.pieces; p++) {
        struct show_piece piece;
        fetch(&piece, scene.columns + p * sizeof piece, sizeof piece);
        if (piece.field == SHOW_FIELD_TEXT) {
            place(x, piece.columns, piece.width, first);
            x += (int32_t)piece.width;
            continue;
        }
        uint8_t glyphs[SHOW_FIELD_GLYPHS];
        const uint8_t n = show_field_glyphs(piece.field, piece.columns, &calendar, glyphs);
        for (uint8_t g = 0; g < n; g++) {
            fetch(&piece, times.glyphs + glyphs[g] * sizeof piece, sizeof piece);
            place(x, piece.columns, piece.width, first);
            x += (int32_t)piece.width;
        }
    }
    scene.width = (uint32_t)x;
}

static void draw(void)
{
    window(step_first);
    if (step_shift > 0)
        for (uint8_t j = 0; j < COLUMNS; j++)
            a[j] <<= step_shift;
    else if (step_shift < 0)
        for (uint8_t j = 0; j < COLUMNS; j++)
            a[j] >>= -step_shift;
}

static void step(int32_t first, int8_t shift)
{
    step_first = first;
    step_shift = shift;
    draw();
}

/* The show's brightness, or its night's by the calendar. */
static void dim(void)
{
    brightness = show_brightness_at(show_brightness, &times, &calendar);
}

/* Once a second: the calendar, the brightness, the clock module when it is
 * due, and the fields on the matrix. */
static void tick(void)
{
    const uint32_t now = clock_now();
    if (now == ticked)
        return;
    ticked = now;
    show_calendar_at(now, &calendar);
    dim();
    if (now == rtc_due && now != SHOW_CLOCK_UNKNOWN) {
        rtc_write();
        rtc_due = SHOW_CLOCK_UNKNOWN;
    }
    if (scene.pieces)
        draw();
}

/* Whether the show must start again, after what arrived during the scan. */
static uint8_t between(void)
{
    listen();
    if (pending)
        settle();
    tick();
    return restart;
}

static void wait_until(uint16_t time)
{
    while ((int16_t)(TCNT1 - time) < 0)
        listen();
}

static void scan(uint16_t scans)
{
    for (uint16_t j = 0; j < scans && !between(); j++) {
        const uint16_t lit = brightness * EIGHTH_CYCLES;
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

/* A run's or pages' steps, for a scene with fields as wide as it is now. */
static uint32_t steps(void)
{
    if (!scene.pieces)
        return scene.steps;
    if (scene.effect == SHOW_PAGES)
        return scene.width ? (scene.width + COLUMNS - 1) / COLUMNS : 1;
    return scene.width + COLUMNS + 1;
}

/* One play of the scene; cut short when another show is to start. */
static void play(void)
{
    switch ((enum show_effect)scene.effect) {
    case SHOW_BLINK:
        step(0, 0);
        scan(scene.scans);
        if (between())
            return;
        step(-COLUMNS, 0);
        scan(scene.off);
        break;
    case SHOW_SCROLL_UP:
    case SHOW_SCROLL_DOWN:
        for (uint8_t k = 0; k < ROWS && !between(); k++) {
            const int8_t rows = (int8_t)(15 - k);
            step(0, scene.effect == SHOW_SCROLL_UP ? rows : -rows);
            scan(scene.scans);
        }
        break;
    case SHOW_RUN_LEFT:
        for (int32_t k = 0; k < (int32_t)steps() && !between(); k++) {
            step(k - COLUMNS, 0);
            scan(scene.scans);
        }
        break;
    case SHOW_RUN_RIGHT:
        for (int32_t k = 0; k < (int32_t)steps() && !between(); k++) {
            /* Measured first: the run's right end keeps its place. */
            if (scene.pieces)
                window(0);
            step((int32_t)scene.width - k, 0);
            scan(scene.scans);
        }
        break;
    case SHOW_PAGES:
        for (int32_t p = 0; p < (int32_t)steps() && !between(); p++) {
            step(p * COLUMNS, 0);
            scan(scene.scans);
        }
        break;
    case SHOW_EFFECT_COUNT:
        break;
    }
}

/* The live show when there is one, else the burnt one: scene by scene, those
 * due now; dark for a moment when none is. */
static void play_show(void)
{
    const struct live_show_head *head = (const struct live_show_head *)live;
    const uint16_t count = live ? head->scene_count : root.scene_count;
    show_brightness = live ? head->brightness : root.brightness;
    if (live)
        times = head->times;
    else
        read_far(&times, root.header, sizeof times);
    scene.pieces = 0;
    dim();
    uint8_t played = 0;
    for (uint16_t n = 0; n < count && !between(); n++) {
        if (live)
            memcpy(&scene, live + sizeof *head + n * sizeof scene, sizeof scene);
        else
            read_far(&scene, root.header + sizeof times + (uint32_t)n * sizeof scene, sizeof scene);
        if (!show_due(scene.days, scene.from, scene.to, &calendar))
            continue;
        played = 1;
        /* A scene with fields measured before its steps are counted. */
        if (scene.pieces)
            window(0);
        for (uint8_t r = 0; r < scene.repeat && !between(); r++)
            play();
    }
    if (!played) {
        scene.pieces = 0;
        memset(a, 0, sizeof a);
        scan(SHOW_IDLE_SCANS);
    }
}

static void no_show(void)
{
    scene.pieces = 0;
    times.night_brightness = 0;
    show_brightness = 1;
    dim();
    for (uint8_t x = 0; x < COLUMNS && !between(); x++) {
        for (uint8_t j = 0; j < COLUMNS; j++)
            a[j] = j == x ? 1U << (ROWS - 1) : 0;
        scan(15);
    }
}

int main(void)
{
    DDRA = 0xFF;
    DDRB = 0xFF;
    DDRC = 0xFF;
    TCCR1B = 1 << CS10;
    TIMSK1 = 1 << TOIE1;
    TWBR = TWI_DIVISOR;
    UCSR0A = 1 << U2X0;
    UBRR0 = UART_DIVISOR;
    UCSR0B = 1 << RXEN0 | 1 << TXEN0 | 1 << RXCIE0;
    crc_init();
    image_ok = image_valid();
    load_kept();
    rtc_read();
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
