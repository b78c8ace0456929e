/*
 * Parses a scene's text into plain runs and braced fields, and renders the pieces as the text the
 * sign shows at a given time. It also writes texts and fields back in the form the parser reads,
 * and converts local dates and times to the sign's clock, counted from 2000-01-01.
 */
#include "generator/SceneFields.h"

#include <QCoreApplication>

namespace {

const QDate kEpoch(2000, 1, 1);
const QString kCountdown = QStringLiteral("倒數");

QString fieldName(Field field)
{
    static const char *const names[] = {
#define MARQUEE_FIELD(c, cpp, text) text,
        SHOW_FIELDS(MARQUEE_FIELD)
#undef MARQUEE_FIELD
    };
    // names follows SHOW_FIELDS' order and is indexed by the field's value.
    return QString::fromUtf8(names[int(field)]);
}

// The field inside a pair of braces; Text with a sentence when it is none.
TextPiece field(const QString &inside, QString *problem)
{
    // Every named field except Text and Countdown must match the inside exactly. Countdown carries
    // a date, so it is matched by its prefix below.
    for (int f = SHOW_FIELD_TEXT + 1; f < SHOW_FIELD_COUNT; ++f)
        if (f != SHOW_FIELD_COUNTDOWN && inside == fieldName(Field(f)))
            return {Field(f), {}, {}};
    if (inside.startsWith(kCountdown + u' ')) {
        // Example: "倒數 2027-01-17" gives that date. A malformed date, or a year outside
        // kFirstYear..kLastYear, sets problem and returns a Text piece.
        const QString written = inside.mid(kCountdown.size() + 1).trimmed();
        const QDate date = QDate::fromString(written, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            *problem = QCoreApplication::translate(
                           "Messages", "{%1}: there is no date %2; write it as 2027-01-17")
                           .arg(inside, written);
        else if (date.year() < kFirstYear || date.year() > kLastYear)
            *problem = QCoreApplication::translate("Messages",
                                                   "{%1}: the sign counts to dates from %2 to %3")
                           .arg(inside)
                           .arg(kFirstYear)
                           .arg(kLastYear);
        else
            return {Field::Countdown, {}, date};
        return {};
    }
    // When the inside is neither a known name nor a countdown, the message lists every field as
    // written, with a sample date for the countdown.
    QStringList names;
    for (int f = SHOW_FIELD_TEXT + 1; f < SHOW_FIELD_COUNT; ++f)
        names.append(
            u'{' + fieldName(Field(f)) +
            (f == SHOW_FIELD_COUNTDOWN ? QStringLiteral(" 2027-01-17}") : QStringLiteral("}")));
    *problem = QCoreApplication::translate("Messages",
                                           "{%1} is no field; the fields are %2, and {{ is a brace")
                   .arg(inside, names.join(QStringLiteral(", ")));
    return {};
}

} // namespace

std::vector<TextPiece> textPieces(const QString &text, QString *error)
{
    std::vector<TextPiece> pieces;
    QString run;
    QString first;
    int fields = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'{') {
            run += text[i];
            continue;
        }
        // A doubled brace is one plain brace and never opens a field.
        if (text.mid(i, 2) == QStringLiteral("{{")) {
            run += u'{';
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(u'}', i);
        QString problem;
        TextPiece piece;
        // piece stays Text, which marks failure, when no closing brace follows or the scene
        // already holds kMaxFields fields.
        if (close < 0)
            problem = QCoreApplication::translate("Messages",
                                                  "a { with no } after it; write {{ for a brace");
        else if (fields == kMaxFields)
            problem = QCoreApplication::translate("Messages", "a scene holds at most %1 fields")
                          .arg(kMaxFields);
        else
            piece = field(text.mid(i + 1, close - i - 1), &problem);
        // A failed field keeps only the first problem and adds the brace as text. The loop then
        // resumes after the brace, so the inside and its } also become text. Example: "a{x}b"
        // gives the one run "a{x}b".
        if (piece.field == Field::Text) {
            if (first.isEmpty())
                first = problem;
            run += u'{';
            continue;
        }
        // A field ends the current run. i jumps to the }, and the loop's ++i then moves past it.
        if (!run.isEmpty())
            pieces.push_back({Field::Text, run, {}});
        run.clear();
        pieces.push_back(piece);
        ++fields;
        i = close;
    }
    // An empty text still yields one empty run, so the result is never empty.
    if (!run.isEmpty() || pieces.empty())
        pieces.push_back({Field::Text, run, {}});
    if (error)
        *error = first;
    return pieces;
}

QString shownText(const std::vector<TextPiece> &pieces, const show_calendar &c)
{
    static const QString glyphs = QString::fromUtf8(SHOW_GLYPH_TEXT);
    QString text;
    for (const TextPiece &piece : pieces) {
        if (piece.field == Field::Text) {
            text += piece.text;
            continue;
        }
        quint8 shown[SHOW_FIELD_GLYPHS];
        // show_field_glyphs writes up to SHOW_FIELD_GLYPHS glyph indices, and each is mapped to a
        // character of SHOW_GLYPH_TEXT.
        const int n = show_field_glyphs(quint8(piece.field), showDay(piece.countdown), &c, shown);
        for (int i = 0; i < n; ++i)
            text += glyphs[shown[i]];
    }
    return text;
}

QString escapedText(const QString &plain)
{
    QString text = plain;
    return text.replace(u'{', QStringLiteral("{{"));
}

QString fieldText(Field field, const QDate &countdown)
{
    return field == Field::Countdown
               ? QStringLiteral("{%1 %2}").arg(kCountdown, countdown.toString(Qt::ISODate))
               : u'{' + fieldName(field) + u'}';
}

quint32 showSeconds(const QDateTime &local)
{
    // Example: 2000-01-02 00:00:30.900 gives SHOW_DAY_SECONDS + 30; milliseconds are dropped.
    return showDay(local.date()) * SHOW_DAY_SECONDS +
           quint32(local.time().msecsSinceStartOfDay() / 1000);
}

quint32 showDay(const QDate &date)
{
    return quint32(kEpoch.daysTo(date));
}
