/*
 * Gives each display phase the name the windows show, and lays out the classic sketch's play as a
 * SignShow of three scenes built from its sampled data: the title blinks, then scrolls up into
 * place, then the scroll text runs left.
 */
#include "generator/DisplayProgram.h"

#include "generator/SignShow.h"

namespace {

constexpr int kColumns = SketchData::kTitleColumns;
constexpr int kBlinks = 3;
// Lit and dark scans of each title blink; the dark count is the same 51 that Show.h's kBlinkOff
// gives a blink.
constexpr int kLitScans = 101;
constexpr int kDarkScans = 51;
// Scroll-up takes one step for each row of the sign.
constexpr int kScrollUpSteps = SketchData::kRows;
constexpr int kScrollUpScans = 11;
constexpr int kMarqueeScans = 6;

} // namespace

QString phaseName(DisplayPhase phase)
{
    switch (phase) {
    case DisplayPhase::BlinkTitle:
        return QStringLiteral("閃爍");
    case DisplayPhase::ScrollUp:
        return QStringLiteral("向上捲入");
    case DisplayPhase::Marquee:
        return QStringLiteral("向左跑");
    case DisplayPhase::EachColumn:
        return QStringLiteral("逐欄");
    case DisplayPhase::EachRow:
        return QStringLiteral("逐列");
    case DisplayPhase::AllLit:
        return QStringLiteral("全亮");
    case DisplayPhase::ColumnNumbers:
        return QStringLiteral("欄號");
    case DisplayPhase::Checkerboard:
        return QStringLiteral("棋盤");
    case DisplayPhase::Blink:
        return QStringLiteral("閃爍");
    case DisplayPhase::ScrollDown:
        return QStringLiteral("向下捲入");
    case DisplayPhase::RunRight:
        return QStringLiteral("向右跑");
    case DisplayPhase::Pages:
        return QStringLiteral("分頁");
    }
    return {};
}

SignShow signClassic(const SketchData &data)
{
    const SceneColumns title(data.title.begin(), data.title.end());
    SignShow sign;
    // The blink plays effectSteps' two steps for each of its three repeats. The run left takes
    // slen() + 1 steps, one more than the scroll columns.
    sign.scenes = {
        {Effect::Blink, kLitScans, kDarkScans, kBlinks, effectSteps(Effect::Blink, kColumns), title,
         DisplayPhase::BlinkTitle},
        {Effect::ScrollUp, kScrollUpScans, 0, 1, kScrollUpSteps, title, DisplayPhase::ScrollUp},
        // c's lead-in is the run's entry from the right; it stops with the last column at the left.
        {Effect::RunLeft, kMarqueeScans, 0, 1, data.slen() + 1, data.scroll, DisplayPhase::Marquee},
    };
    return sign;
}
