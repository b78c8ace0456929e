/*
 * Writes the classic sketch's source text from SketchData: a fixed header, array b holding the
 * title, slen, array c holding lead-in zeros and the scroll columns, then the fixed program.
 * buildSketch emits these in order and calls a callback at each line end. writeSketch hands each
 * line to a LineSink and clears its buffer. sketchText instead appends CR LF into one string whose
 * room sketchSize reserves up front. Numbers are written digit by digit into UTF-16 buffers, with
 * no temporary strings.
 */
#include "generator/SketchText.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace {

constexpr QStringView kHeader[] = {
    u"unsigned int i,j,k;",
    u"unsigned int a[64]; //重複掃瞄資料",
    u"//標題資料",
    u"unsigned int b[]={",
};

constexpr char kScrollHead[] = "unsigned int c[]={";
// The loop reads c[j+k] with j up to 63 and k up to slen, so c needs 64 + slen entries: these 64
// zeros, then the slen columns. Step 0 is therefore a dark screen.
constexpr int kLeadIn = 64;
constexpr int kScrollLineColumns = 64;

// The display program: blink the title three times, scroll it up, then run
// the text across the matrix.
constexpr QStringView kProgram[] = {
    u"void setup() {",
    u"    DDRA=0xFF;",
    u"    DDRB=0xFF;",
    u"    DDRC=0xFF;",
    u"}",
    u"void loop() {",
    u"   //明滅標題3次",
    u"   for (k=0;k<=2;k++){",
    u"       for (j=0;j<=63;j++)",
    u"           a[j]=b[j];",
    u"       //明",
    u"       for (j=0;j<=100;j++){     //延遲的時間",
    u"           for (i=0;i<=63;i++)",
    u"           {",
    u"               PORTC=i;",
    u"               PORTB=a[i] / 256;",
    u"               PORTA=a[i] % 256;",
    u"               delayMicroseconds(100);",
    u"               PORTA=0 ;",
    u"               PORTB=0;",
    u"           }",
    u"       }",
    u"       //滅",
    u"       for (j=0;j<=50;j++)  {   //延遲的時間",
    u"           for (i=0;i<=63;i++)",
    u"           {",
    u"               PORTC=i;",
    u"               PORTB=0;",
    u"               PORTA=0;",
    u"               delayMicroseconds(100);",
    u"               PORTA=0 ;",
    u"               PORTB=0;",
    u"           }",
    u"       }",
    u"   }",
    u"   //上捲",
    u"   for (k=0 ;k<=15;k++){",
    u"       for (j=0;j<=63;j++){",
    u"           a[j]=b[j]<<(15-k) ;",
    u"       }",
    u"       for (j=0;j<=10;j++){  //延遲的時間",
    u"           for (i=0;i<=63;i++)",
    u"           {",
    u"               PORTC=i;",
    u"               PORTB=a[i] / 256;",
    u"               PORTA=a[i] % 256;",
    u"               delayMicroseconds(100);",
    u"               PORTA=0 ;",
    u"               PORTB=0;",
    u"           }",
    u"       }",
    u"   }",
    u"   //以跑馬燈左旋顯示文字",
    u"   for (k=0 ;k<=slen;k++){",
    u"       for (j=0;j<=63;j++){",
    u"           a[j]=c[j+k] ;",
    u"       }",
    u"       for (j=0;j<=5;j++){  //延遲的時間",
    u"           for (i=0;i<=63;i++)",
    u"           {",
    u"               PORTC=i;",
    u"               PORTB=a[i] / 256;",
    u"               PORTA=a[i] % 256;",
    u"               delayMicroseconds(100);",
    u"               PORTA=0 ;",
    u"               PORTB=0;",
    u"           }",
    u"       }",
    u"   }",
    u"}",
};
// This count fixes the totals given in SketchText.h: 4 header lines, the title, slen, its comment
// and c (one call in the code-box layout, two in the file layout), plus these 70, make 78 or 79
// calls of lineDone.
static_assert(std::size(kProgram) == 70);

// kLineEnd as UTF-16, appended without a conversion.
constexpr QStringView kLineBreak = u"\r\n";

// Counts each line plus its CR LF, in UTF-16 units.
constexpr qsizetype linesSize(std::span<const QStringView> lines)
{
    qsizetype size = 0;
    for (QStringView line : lines)
        size += line.size() + kLineBreak.size();
    return size;
}

// A column at most " 65535,", a break every 64 columns, the lead-in and "};".
qsizetype scrollDataSize(const SketchData &data)
{
    // Lead-in "0," is 2 units, a column at most 7, each break 2, and "};" 2. For slen 100 that is
    // 128 + 700 + 4 + 2 = 834; breaks fall after columns 0 and 64, which the formula's 100/64 + 1
    // = 2 counts.
    return kLeadIn * 2 + qsizetype(data.slen()) * 7 + (data.slen() / kScrollLineColumns + 1) * 2 +
           2;
}

// The whole text's size at most: the short lines (the slen line, the heads of
// c) take far less than 128.
qsizetype sketchSize(const SketchData &data)
{
    // An upper bound used to reserve room once, with 7 units for each title column.
    return linesSize(kHeader) + linesSize(kProgram) + SketchData::kTitleColumns * 7 + 128 +
           scrollDataSize(data);
}

// " 123" at out, returning the end: a run writes hundreds of thousands, so no
// temporary strings.
char16_t *putNumber(char16_t *out, unsigned value)
{
    // Ten digits hold any 32-bit unsigned value. Digits are written from the end backwards, and
    // the do–while writes "0" for zero; 123 yields " 123".
    char16_t digits[10];
    char16_t *first = std::end(digits);
    do {
        *--first = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    *out++ = u' ';
    return std::copy(first, std::end(digits), out);
}

void appendNumber(QString &text, unsigned value)
{
    // One space plus at most ten digits.
    char16_t number[11];
    text.append(reinterpret_cast<const QChar *>(number), putNumber(number, value) - number);
}

void appendTitle(QString &text, const SketchData &data)
{
    for (int x = 0; x < SketchData::kTitleColumns; ++x) {
        appendNumber(text, data.title[x]);
        // The last title column closes array b on the same line.
        text += x == SketchData::kTitleColumns - 1 ? u"};" : u",";
    }
}

// The lead-in zeros and the scroll columns, with a break after every column
// whose index is a multiple of 64, except the last column.
void appendScrollData(QString &text, const SketchData &data)
{
    const qsizetype start = text.size();
    // The text is grown to the bound first and written through a raw pointer, then cut to what was
    // written. The bound must never be below the real length.
    text.resize(start + scrollDataSize(data));
    char16_t *const begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = begin + start;
    const auto put = [&out](std::u16string_view piece) {
        out = std::copy(piece.begin(), piece.end(), out);
    };
    for (int i = 0; i < kLeadIn; ++i)
        put(u"0,");
    for (int x = 0; x < data.slen(); ++x) {
        out = putNumber(out, data.scroll[x]);
        if (x == data.slen() - 1) {
            put(u"};");
        } else {
            *out++ = u',';
            // Breaks fall after columns 0, 64, 128 and so on, so the first data line holds the
            // lead-in and column 0, and each later line holds 64 columns.
            if (x % kScrollLineColumns == 0)
                put(u"\r\n");
        }
    }
    text.truncate(out - begin);
}

// The sketch, a line at a time into text; lineDone(text) follows every line.
template <typename LineDone>
void buildSketch(const SketchData &data, Layout layout, QString &text, LineDone lineDone)
{
    for (QStringView line : kHeader) {
        text += line;
        lineDone(text);
    }
    appendTitle(text, data);
    lineDone(text);
    text += u"unsigned int slen=";
    appendNumber(text, unsigned(data.slen()));
    text += u";   //c[]資料長度";
    lineDone(text);
    text += u"//文字資料";
    lineDone(text);
    text += QLatin1String(kScrollHead);
    // In the code-box layout c's head and its data share one line.
    if (layout == Layout::File)
        lineDone(text);
    appendScrollData(text, data);
    lineDone(text);
    for (QStringView line : kProgram) {
        text += line;
        lineDone(text);
    }
}

} // namespace

QString numberText(int value)
{
    // The same form putNumber writes, so 12 gives " 12".
    return ' ' + QString::number(value);
}

void writeSketch(const SketchData &data, Layout layout, LineSink &sink)
{
    QString line;
    buildSketch(data, layout, line, [&sink](QString &text) {
        sink.writeLine(text);
        // The buffer is emptied after each line so the next line starts fresh.
        text.truncate(0);
    });
}

QString sketchText(const SketchData &data, Layout layout)
{
    QString text;
    text.reserve(sketchSize(data));
    // Only line ends come from here; the breaks inside c's data come from appendScrollData.
    buildSketch(data, layout, text, [](QString &text) { text += kLineBreak; });
    return text;
}
