#pragma once

#include "generator/SketchData.h"

#include <QString>

#include <array>
#include <vector>

// What the sign shows at one moment: one column word for each of its 64 columns.
using LedFrame = std::array<quint16, kSignColumns>;

// What a step is part of: a show's effects first, in Effect's order (the
// classic sketch's title blinks and scrolls up, its text runs left), then the
// five parts of the wiring test.
enum class DisplayPhase {
    Blink,
    ScrollUp,
    ScrollDown,
    RunLeft,
    RunRight,
    Pages,
    EachColumn,
    EachRow,
    AllLit,
    ColumnNumbers,
    Checkerboard,
};

// The name the windows give the phase; an effect's is the one the show window lists.
QString phaseName(DisplayPhase phase);

// One picture of the display program, held for a number of scans of the matrix.
struct DisplayStep
{
    LedFrame frame;
    int scans;
    DisplayPhase phase;
    int position;  // a blink's repeat, any other effect's step in a play
    int positions; // how many there are: the blink's repeats, the play's steps
};

// One scan of all 64 columns on an ATmega2560 at 16 MHz, as measured on the
// simulated board over a pass of the default sketch: 64 times the 100 µs column
// delay, the loop around it, and the copies between steps spread over the scans.
// Other texts' passes differ by well under 0.5%.
inline constexpr double kScanMicroseconds = 6544.2;

// How long the board shows a step.
inline double stepMilliseconds(const DisplayStep &step)
{
    return step.scans * kScanMicroseconds / 1000;
}
