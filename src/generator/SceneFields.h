#pragma once

#include "show_clock.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

// Fields in a scene's text, filled in by the sign as it plays: {時:分},
// {時:分:秒}, {月/日}, {星期} and {倒數 2027-01-17}; {{ is a plain brace.
enum class Field : quint8 {
#define MARQUEE_FIELD(c, cpp, text) cpp = c,
    SHOW_FIELDS(MARQUEE_FIELD)
#undef MARQUEE_FIELD
};

// The most fields one scene holds.
inline constexpr int kMaxFields = 16;
// A countdown's years, as the sign's clock counts them.
inline constexpr int kFirstYear = 2000;
inline constexpr int kLastYear = SHOW_LAST_YEAR;

// A run of a scene's text, or a field.
struct TextPiece
{
    Field field = Field::Text;
    QString text;    // a run of text, its braces plain
    QDate countdown; // the day a countdown counts to
    bool operator==(const TextPiece &) const = default;
};

// The pieces of a scene's text: one run when it has no fields. A field this
// program does not know stays text, and error (when given) says what is
// wrong with the first one.
std::vector<TextPiece> textPieces(const QString &text, QString *error = nullptr);
// What pieces show at the time c, as text: runs and fields' glyphs.
QString shownText(const std::vector<TextPiece> &pieces, const show_calendar &c);
// A plain text as a scene's text: its braces doubled.
QString escapedText(const QString &plain);
// A field as a scene's text writes it.
QString fieldText(Field field, const QDate &countdown = {});

// The weekdays as show files and the windows write them, Monday first.
inline QString weekdayNames()
{
    return QString::fromUtf8(SHOW_GLYPH_TEXT).mid(SHOW_GLYPH_MONDAY);
}

// The sign's clock for a local time: seconds from 2000-01-01 00:00; and the day of a date.
quint32 showSeconds(const QDateTime &local);
quint32 showDay(const QDate &date);
