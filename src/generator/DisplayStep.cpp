/*
 * Names each display phase for the windows, taking an effect's name from the show's effect table.
 */
#include "generator/DisplayStep.h"

#include "generator/Show.h"

QString phaseName(DisplayPhase phase)
{
    switch (phase) {
    case DisplayPhase::Blink:
    case DisplayPhase::ScrollUp:
    case DisplayPhase::ScrollDown:
    case DisplayPhase::RunLeft:
    case DisplayPhase::RunRight:
    case DisplayPhase::Pages:
        // int(phase) indexes kEffects, so the first six phases must keep Effect's numbering.
        return QString::fromUtf8(kEffects[int(phase)].windowName);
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
    }
    return {};
}
