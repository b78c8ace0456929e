/* The sign's clock and what a scene does with it, for the player and the
 * program alike: fields in a scene's text that the player fills in as it
 * plays, each put together from glyphs the program drew in the show's face,
 * and the times of day a scene plays and the sign dims.
 *
 * The clock counts local seconds since 2000-01-01 00:00; SHOW_CLOCK_UNKNOWN
 * until a PC or a clock module has set it. Days are counted from that date,
 * which was a Saturday; years run to 2099, as a DS3231's do. */
#ifndef SHOW_CLOCK_H
#define SHOW_CLOCK_H

#include <stdint.h>
#include <string.h>

#define SHOW_CLOCK_UNKNOWN 0xFFFFFFFFUL
#define SHOW_DAY_SECONDS 86400UL
#define SHOW_LAST_YEAR 2099
/* The days from 2000-01-01 to the end of 2099. */
#define SHOW_DAYS 36525UL
/* The dark scans a sign waits while no scene is due: a scene that falls
 * due is on within a second. */
#define SHOW_IDLE_SCANS 15
/* Weekdays as bits: bit 0 Monday .. bit 6 Sunday. */
#define SHOW_EVERY_DAY 0x7F

/* The fields, one row each: its name here, in C++, and in a scene's text
 * between braces. A field's number is its place here; 0 is plain text. */
#define SHOW_FIELDS(X)                                                                             \
    X(SHOW_FIELD_TEXT, Text, "")                                                                   \
    X(SHOW_FIELD_HOUR_MINUTE, HourMinute, "時:分")                                                 \
    X(SHOW_FIELD_HOUR_MINUTE_SECOND, HourMinuteSecond, "時:分:秒")                                 \
    X(SHOW_FIELD_MONTH_DAY, MonthDay, "月/日")                                                     \
    X(SHOW_FIELD_WEEKDAY, Weekday, "星期")                                                         \
    X(SHOW_FIELD_COUNTDOWN, Countdown, "倒數")

#define SHOW_FIELD_CONSTANT(c, cpp, text) c,
enum show_field { SHOW_FIELDS(SHOW_FIELD_CONSTANT) SHOW_FIELD_COUNT };
#undef SHOW_FIELD_CONSTANT

/* The glyphs, in the order SHOW_GLYPH_TEXT has them: the digits, then these. */
#define SHOW_GLYPH_TEXT "0123456789:/-一二三四五六日"
#define SHOW_GLYPH_COLON 10
#define SHOW_GLYPH_SLASH 11
#define SHOW_GLYPH_DASH 12
#define SHOW_GLYPH_MONDAY 13
#define SHOW_GLYPHS 20
/* The most glyphs one field takes: 23:59:59. */
#define SHOW_FIELD_GLYPHS 8

/* A piece of a scene with fields: a run of its text, drawn, or a field; and
 * an entry of the show's glyph table. */
struct show_piece
{
    uint32_t
        columns;    /* text and glyphs: the first column word; a countdown: the day it counts to */
    uint32_t width; /* text and glyphs: columns */
    uint8_t field;  /* enum show_field */
    uint8_t reserved[3];
};

/* What the whole show does by the clock. */
struct show_times
{
    uint32_t glyphs;     /* its glyph table, SHOW_GLYPHS pieces; 0 when no scene has fields */
    uint16_t night_from; /* minutes of the day the sign is dimmed from .. to */
    uint16_t night_to;
    uint8_t night_brightness; /* 1..8; 0: never dimmed */
    uint8_t reserved[3];
};

/* Whether minute lies in from .. to, which may pass midnight; equal: all day. */
static inline uint8_t show_within(uint16_t from, uint16_t to, uint16_t minute)
{
    if (from == to)
        return 1;
    return from < to ? minute >= from && minute < to : minute >= from || minute < to;
}

/* 0 Monday .. 6 Sunday. */
static inline uint8_t show_weekday(uint16_t day)
{
    return (uint8_t)((day + 5) % 7);
}

static inline uint8_t show_leap(uint16_t year)
{
    return (year & 3) == 0 && (year % 100 != 0 || year % 400 == 0);
}

static inline uint8_t show_month_days(uint8_t month, uint16_t year)
{
    return month == 2 ? (uint8_t)(28 + show_leap(year)) : (uint8_t)(31 - (month - 1) % 7 % 2);
}

/* The day of a date from 2000-01-01 to the end of 2099. */
static inline uint16_t show_day(uint16_t year, uint8_t month, uint8_t mday)
{
    uint16_t day = (uint16_t)(mday - 1);
    for (uint16_t y = 2000; y < year; y++)
        day += 365U + show_leap(y);
    for (uint8_t m = 1; m < month; m++)
        day += show_month_days(m, year);
    return day;
}

static inline uint8_t show_two_digits(uint8_t *out, uint8_t value)
{
    out[0] = value / 10;
    out[1] = value % 10;
    return 2;
}

static inline uint8_t show_number(uint8_t *out, uint16_t value)
{
    uint8_t digits[5];
    uint8_t n = 0;
    do {
        digits[n++] = value % 10;
        value /= 10;
    } while (value);
    for (uint8_t i = 0; i < n; i++)
        out[i] = digits[n - 1 - i];
    return n;
}

/* A time as a sign shows it. */
struct show_calendar
{
    uint8_t known; /* 0: the clock is not set, nothing else holds */
    uint16_t day;
    uint16_t year;
    uint8_t month; /* 1..12 */
    uint8_t mday;  /* 1..31 */
    uint8_t weekday;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
};

static inline void show_calendar_at(uint32_t now, struct show_calendar *c)
{
    memset(c, 0, sizeof *c);
    c->known = now != SHOW_CLOCK_UNKNOWN;
    if (!c->known)
        return;
    uint16_t day = c->day = (uint16_t)(now / SHOW_DAY_SECONDS);
    const uint32_t second = now % SHOW_DAY_SECONDS;
    c->hour = (uint8_t)(second / 3600);
    c->minute = (uint8_t)(second / 60 % 60);
    c->second = (uint8_t)(second % 60);
    c->weekday = show_weekday(day);
    uint16_t year = 2000;
    while (day >= 365U + show_leap(year))
        day -= 365U + show_leap(year++);
    uint8_t month = 1;
    while (day >= show_month_days(month, year))
        day -= show_month_days(month++, year);
    c->year = year;
    c->month = month;
    c->mday = (uint8_t)(day + 1);
}

/* Whether a scene for days, from .. to is due at c: always, while the clock
 * is not set. */
static inline uint8_t show_due(uint8_t days, uint16_t from, uint16_t to,
                               const struct show_calendar *c)
{
    return !c->known || ((days >> c->weekday & 1) &&
                         show_within(from, to, (uint16_t)(c->hour * 60U + c->minute)));
}

/* The brightness at c: the night's within its span, once the clock is set. */
static inline uint8_t show_brightness_at(uint8_t brightness, const struct show_times *times,
                                         const struct show_calendar *c)
{
    return times->night_brightness && c->known &&
                   show_within(times->night_from, times->night_to,
                               (uint16_t)(c->hour * 60U + c->minute))
               ? times->night_brightness
               : brightness;
}

/* The glyphs field shows at the time c, into out (at most SHOW_FIELD_GLYPHS);
 * their count. Unknown time: dashes for its digits (--:--, --/--, - for a
 * weekday, -- for a countdown), never a time that may be wrong. */
static inline uint8_t show_field_glyphs(uint8_t field, uint32_t target,
                                        const struct show_calendar *c, uint8_t *out)
{
    uint8_t n = 0;
    switch (field) {
    case SHOW_FIELD_HOUR_MINUTE:
    case SHOW_FIELD_HOUR_MINUTE_SECOND:
        n += show_two_digits(out, c->hour);
        out[n++] = SHOW_GLYPH_COLON;
        n += show_two_digits(out + n, c->minute);
        if (field == SHOW_FIELD_HOUR_MINUTE_SECOND) {
            out[n++] = SHOW_GLYPH_COLON;
            n += show_two_digits(out + n, c->second);
        }
        break;
    case SHOW_FIELD_MONTH_DAY:
        n += c->known ? show_number(out, c->month) : show_two_digits(out, 0);
        out[n++] = SHOW_GLYPH_SLASH;
        n += c->known ? show_number(out + n, c->mday) : show_two_digits(out + n, 0);
        break;
    case SHOW_FIELD_WEEKDAY:
        out[n++] = (uint8_t)(SHOW_GLYPH_MONDAY + c->weekday);
        break;
    case SHOW_FIELD_COUNTDOWN:
        n += c->known ? show_number(out, target > c->day ? (uint16_t)(target - c->day) : 0)
                      : show_two_digits(out, 0);
        break;
    }
    if (!c->known)
        for (uint8_t i = 0; i < n; i++)
            if (out[i] != SHOW_GLYPH_COLON && out[i] != SHOW_GLYPH_SLASH)
                out[i] = SHOW_GLYPH_DASH;
    return n;
}

#endif
