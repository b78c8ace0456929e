/* The live channel: messages on the board's USB serial line (UART0, 115200
 * baud 8N1) that change what a running player shows, with no burn. Both ways
 * a message is a frame:
 *
 *   LIVE_START, length (2 bytes), sequence, type, payload (length bytes),
 *   CRC-32 of everything after LIVE_START up to the payload's end
 *
 * Little endian, zlib's CRC-32 as in show_image.h. The player answers each
 * frame with the same sequence number: LIVE_DONE, or LIVE_FAILED with one
 * byte of enum live_error. At power-on, and when asked with LIVE_HELLO, it
 * sends LIVE_GREETING. docs/live-protocol.md describes it for other senders. */
#ifndef LIVE_H
#define LIVE_H

#include "show_image.h"

#include <stdint.h>

#define LIVE_START 0xA5
#define LIVE_PROTOCOL 2
/* A live show's payload: what the player's SRAM holds twice, the one playing
 * and the one arriving. */
#define LIVE_SHOW_BYTES 3000U
/* A show to keep through power cuts goes to the EEPROM, in one of two slots
 * (the other holds the last one kept), its header written last: a cut at any
 * byte leaves the old kept show or the new one. */
#define LIVE_KEEP_SLOT_BYTES 2048U
#define LIVE_KEEP_BYTES (LIVE_KEEP_SLOT_BYTES - sizeof(struct live_keep_header))
#define LIVE_KEEP_MAGIC 0x5045454BUL /* "KEEP" */
/* live_show_head.flags */
#define LIVE_KEEP 0x01
/* A frame stalled this long is dropped; the player then hunts for a start. */
#define LIVE_FRAME_TIMEOUT_MS 200

enum live_type {
    /* PC to board */
    LIVE_HELLO = 0x01, /* no payload; answered with a greeting */
    LIVE_SHOW = 0x02,  /* struct live_show_head, its scenes, its column words */
    LIVE_CLEAR = 0x03, /* no payload: back to the burnt show */
    LIVE_TIME = 0x04,  /* struct live_time: sets the sign's clock */
    /* board to PC */
    LIVE_GREETING = 0x80, /* struct live_greeting */
    LIVE_DONE = 0x81,     /* no payload */
    LIVE_FAILED = 0x82    /* one byte: enum live_error */
};

enum live_error {
    LIVE_BAD_CHECK = 1, /* the CRC does not match: nothing changed */
    LIVE_TOO_BIG = 2,   /* the payload is longer than the player takes */
    LIVE_UNKNOWN_TYPE = 3,
    LIVE_BAD_SHOW = 4, /* a show whose scenes reach past its columns, or plays nothing */
    LIVE_TOO_BIG_TO_KEEP = 5,
    LIVE_BUSY = 6,    /* a show is still being kept: send again in a moment */
    LIVE_BAD_TIME = 7 /* a time past 2099, or no time at all */
};

struct live_greeting
{
    uint8_t protocol;     /* LIVE_PROTOCOL */
    uint8_t show_version; /* SHOW_VERSION: the scene layout it plays */
    uint16_t show_bytes;  /* the longest live show payload it takes */
    uint32_t image_check; /* the burnt image's root.check; 0 when it holds none */
    uint16_t free_ram;    /* bytes of SRAM no one uses */
    uint16_t eeprom_bytes;
    uint32_t clock; /* the sign's time as show_clock.h counts it */
};

/* The PC's local time: seconds as show_clock.h counts them, and the
 * milliseconds into the next. A clock module, when there is one, is set at
 * the next whole second. */
struct live_time
{
    uint32_t seconds;
    uint16_t milliseconds;
    uint16_t reserved;
};

/* A live show's payload starts so; then scene_count struct show_scene, whose
 * columns field (and the glyph table's and pieces' columns) is a byte offset
 * from the payload's start; then the words. */
struct live_show_head
{
    uint8_t brightness; /* 1..8 */
    uint8_t flags;      /* LIVE_KEEP: keep it through power cuts */
    uint16_t scene_count;
    struct show_times times;
};

/* At the start of a keep slot; the show's payload follows. */
struct live_keep_header
{
    uint32_t magic;       /* LIVE_KEEP_MAGIC, its first byte written last */
    uint16_t length;      /* of the payload */
    uint16_t generation;  /* the newer slot has the next number */
    uint32_t image_check; /* the burnt image it was kept over: another clears it */
    uint32_t crc;         /* of the payload */
};

#endif
