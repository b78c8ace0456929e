#pragma once

#include "generator/Show.h"
#include "generator/SketchData.h"

// What the board's player plays: scenes of column words, each moved by an
// effect for a counted number of steps. The classic sketch, any show and the
// wiring test are all played this way.
struct SignScene
{
    Effect effect = Effect::RunLeft;
    int scans = 1;
    int off = 0;
    int repeat = 1;
    long steps = 1; // a play's steps: 2 for a blink, 16 for a scroll
    SceneColumns columns;
    DisplayPhase phase = DisplayPhase::RunLeft; // what the preview calls it
};

struct SignShow
{
    int brightness = Show::kMaxBrightness;
    std::vector<SignScene> scenes;
};

// The classic sketch's loop for data: the title blinks three times and scrolls
// up, then the text runs left, as the compiled sketch scans them out.
SignShow signClassic(const SketchData &data);

// A show, its columns as sampleShow() gives them.
SignShow signShow(const Show &show, const std::vector<SceneColumns> &columns);

// The wiring test, as pages of frames.
SignShow signTestPattern();

// What the preview calls a show's effect.
DisplayPhase effectPhase(Effect effect);
