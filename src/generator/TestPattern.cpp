/*
 * Holds the wiring test in two forms that must agree: kSketch, the sketch text for the board, and
 * signTestPattern, the same loop as Pages scenes for the preview. The scan constants are the
 * show(n) arguments in the sketch (30, 46, 153, 306, 76), and each page matches one assignment to
 * a[] there, so a change to one side needs the same change to the other. testPatternLines and
 * testPatternCode hand out the text as a list or as CR LF ended code.
 */
#include "generator/TestPattern.h"

#include "generator/SignShow.h"
#include "generator/SketchText.h"

namespace {

constexpr int kColumns = kSignColumns;
constexpr int kRows = kSignRows;
// Scans a step lasts, about 0.2 s, 0.3 s, 1 s, 2 s and 0.5 s at the board's pace.
constexpr int kColumnScans = 30;
constexpr int kRowScans = 46;
constexpr int kAllLitScans = 153;
constexpr int kNumberScans = 306;
constexpr int kCheckerScans = 76;
constexpr int kCheckers = 4; // the board and its inverse, twice
// Bits 0, 2, …, 14 set, that is, the even rows, since row 0 is the least significant bit.
constexpr quint16 kEvenRows = 0x5555;

// Every show(n) count and a[] pattern here must match the scenes signTestPattern builds.
constexpr QStringView kSketch[] = {
    u"//LED 矩陣接線測試",
    u"unsigned int a[64];",
    u"void setup() {",
    u"    DDRA=0xFF;",
    u"    DDRB=0xFF;",
    u"    DDRC=0xFF;",
    u"}",
    u"//掃瞄整個矩陣 n 次",
    u"void show(int n) {",
    u"    for (int j=0;j<n;j++){",
    u"        for (int i=0;i<=63;i++)",
    u"        {",
    u"            PORTC=i;",
    u"            PORTB=a[i] / 256;",
    u"            PORTA=a[i] % 256;",
    u"            delayMicroseconds(100);",
    u"            PORTA=0 ;",
    u"            PORTB=0;",
    u"        }",
    u"    }",
    u"}",
    u"void loop() {",
    u"    int i,k;",
    u"    //逐欄全亮",
    u"    for (k=0;k<=63;k++){",
    u"        for (i=0;i<=63;i++)",
    u"            a[i]=(i==k) ? 0xFFFF : 0;",
    u"        show(30);",
    u"    }",
    u"    //逐列橫跨全部欄",
    u"    for (k=0;k<=15;k++){",
    u"        for (i=0;i<=63;i++)",
    u"            a[i]=1u<<k;",
    u"        show(46);",
    u"    }",
    u"    //全部點亮",
    u"    for (i=0;i<=63;i++)",
    u"        a[i]=0xFFFF;",
    u"    show(153);",
    u"    //每欄以二進位顯示自己的欄號",
    u"    for (i=0;i<=63;i++)",
    u"        a[i]=i;",
    u"    show(306);",
    u"    //棋盤與反相，兩次",
    u"    for (k=0;k<=3;k++){",
    u"        for (i=0;i<=63;i++)",
    u"            a[i]=((i+k)%2) ? 0xAAAA : 0x5555;",
    u"        show(76);",
    u"    }",
    u"}",
};

} // namespace

SignShow signTestPattern()
{
    // Each step of the sketch's loop a page of its own.
    const auto pages = [](DisplayPhase phase, int scans, int count, auto column) {
        // A Pages scene plays count steps, and step k shows columns 64k to 64k + 63, so the
        // columns are built page after page.
        SignScene scene{Effect::Pages, scans, 0, 1, count, {}, phase};
        // k outer and x inner put column x of page k at index 64k + x.
        for (int k = 0; k < count; ++k)
            for (int x = 0; x < kColumns; ++x)
                scene.columns.push_back(column(k, x));
        return scene;
    };
    SignShow sign;
    sign.scenes = {
        pages(DisplayPhase::EachColumn, kColumnScans, kColumns,
              [](int k, int x) { return x == k ? quint16(0xFFFF) : quint16(0); }),
        pages(DisplayPhase::EachRow, kRowScans, kRows, [](int k, int) { return quint16(1u << k); }),
        pages(DisplayPhase::AllLit, kAllLitScans, 1, [](int, int) { return quint16(0xFFFF); }),
        pages(DisplayPhase::ColumnNumbers, kNumberScans, 1, [](int, int x) { return quint16(x); }),
        // LED (x, y) lit where x + y is even, then the inverse.
        pages(DisplayPhase::Checkerboard, kCheckerScans, kCheckers,
              [](int k, int x) { return (x + k) % 2 ? quint16(~kEvenRows) : kEvenRows; }),
    };
    return sign;
}

QStringList testPatternLines()
{
    QStringList lines;
    for (QStringView line : kSketch)
        lines.append(line.toString());
    return lines;
}

QString testPatternCode()
{
    // The trailing CR LF ends the last line too, as the code box expects.
    return testPatternLines().join(QLatin1String(kLineEnd)) + QLatin1String(kLineEnd);
}
