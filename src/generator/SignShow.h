#pragma once

#include "generator/Show.h"
#include "generator/SketchData.h"

// What the board's player plays: scenes of column words, each moved by an
// effect for a counted number of steps. The classic sketch, any show and the
// wiring test are all played this way.
// A piece of a scene with fields: a run of its text drawn, or a field.
struct ScenePiece
{
    quint8 field = SHOW_FIELD_TEXT;
    SceneColumns columns; // a run of text
    quint32 target = 0;   // a countdown: the day it counts to
    bool operator==(const ScenePiece &) const = default;
};

struct SignScene
{
    Effect effect = Effect::RunLeft;
    int scans = 1;
    int off = 0;
    int repeat = 1;
    long steps = 1;       // a play's steps: 2 for a blink, 16 for a scroll
    SceneColumns columns; // with pieces: as the sign shows it before its clock is set
    DisplayPhase phase = DisplayPhase::RunLeft; // what the preview calls it
    std::vector<ScenePiece> pieces{};           // none: the columns are all there is
    int from = 0;
    int to = 0;
    int days = SHOW_EVERY_DAY;
    bool operator==(const SignScene &) const = default;
};

struct SignShow
{
    int brightness = Show::kMaxBrightness;
    std::vector<SignScene> scenes;
    Night night{};
    // The fields' glyphs, SHOW_GLYPH_TEXT's characters drawn, when a scene has pieces.
    std::vector<SceneColumns> glyphs{};
    bool operator==(const SignShow &) const = default;
};

// The classic sketch's loop for data: the title blinks three times and scrolls
// up, then the text runs left, as the compiled sketch scans them out.
SignShow signClassic(const SketchData &data);

// A show, its columns as sampleShow() gives them; the pieces of scenes with
// fields drawn in its font.
SignShow signShow(const Show &show, const std::vector<SceneColumns> &columns);

// A night as the player reads it, with no glyph table.
show_times showTimes(const Night &night);

// A scene with pieces as the sign shows it at now (show_clock.h's seconds).
SceneColumns sceneAt(const SignShow &show, const SignScene &scene, quint32 now);

// What the sign plays at now: the scenes due, their fields filled in, at the
// brightness of the time; a dark moment when no scene is due.
SignShow signAt(const SignShow &show, quint32 now);
// Whether what the sign plays changes with the time.
bool followsClock(const SignShow &show);

// The wiring test, as pages of frames.
SignShow signTestPattern();

// What the preview calls a show's effect.
DisplayPhase effectPhase(Effect effect);
