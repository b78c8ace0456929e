#pragma once

#include "canvas/CanvasFont.h"
#include "generator/DisplayStep.h"
#include "show_image.h"

#include <QString>
#include <QStringList>

#include <limits>
#include <type_traits>
#include <vector>

// A sign show: scenes played one after another, over and over, each a text
// with an effect. Time is counted in scans of the matrix, as the board counts it.
// The effects are the player's, numbered as its images number them.
enum class Effect {
#define MARQUEE_EFFECT(c, cpp, file, window, sketch, scans) cpp = c,
    SHOW_EFFECTS(MARQUEE_EFFECT)
#undef MARQUEE_EFFECT
};

// What an effect is called, and its steps' scans when a scene says none.
struct EffectFacts
{
    Effect effect;
    const char *fileName;   // in show files
    const char *windowName; // in the windows (UTF-8)
    const char *sketchName; // in the show sketch's comments (UTF-8)
    int scans;              // blink: the lit part
};
inline constexpr EffectFacts kEffects[] = {
#define MARQUEE_EFFECT(c, cpp, file, window, sketch, scans)                                        \
    {Effect::cpp, file, window, sketch, scans},
    SHOW_EFFECTS(MARQUEE_EFFECT)
#undef MARQUEE_EFFECT
};
inline constexpr int kEffectCount = SHOW_EFFECT_COUNT;

// The effects by the names show files give them, in Effect's order.
const QStringList &effectNames();
inline int defaultScans(Effect effect)
{
    return kEffects[int(effect)].scans;
}
// A blink's dark scans after each lit part, as the classic sketch's title has them.
inline constexpr int kBlinkOff = 51;
// How often a scene plays when it says nothing: a blink three times, as the
// classic title does, anything else once.
inline int defaultRepeat(Effect effect)
{
    return effect == Effect::Blink ? 3 : 1;
}

// The most a scene's scans, off and repeat may be: what the player's scene table holds.
inline constexpr int kMaxScans = std::numeric_limits<decltype(show_scene::scans)>::max();
inline constexpr int kMaxRepeat = std::numeric_limits<decltype(show_scene::repeat)>::max();
static_assert(std::is_same_v<decltype(show_scene::scans), decltype(show_scene::off)>);

// Times of day in minutes from midnight; a span from .. to may pass midnight,
// and one whose ends are equal is the whole day.
struct Scene
{
    QString text; // fields in braces, {{ a plain brace
    Effect effect = Effect::RunLeft;
    int scans = defaultScans(Effect::RunLeft);
    int off = kBlinkOff; // blink only: the dark scans after each lit part
    int repeat = 1;      // how often the scene plays
    int from = 0;        // when it plays, on days
    int to = 0;
    int days = SHOW_EVERY_DAY; // bit 0 Monday .. bit 6 Sunday
    bool operator==(const Scene &) const = default;
};

// When a show dims: brightness 0 never.
struct Night
{
    int from = 0;
    int to = 0;
    int brightness = 0;
    bool operator==(const Night &) const = default;
};

struct Show
{
    static constexpr int kMaxBrightness = 8;

    CanvasFont font;                 // its size is the run's 12 points, whatever it says
    int brightness = kMaxBrightness; // 1..8: eighths of the classic sketch's 100 µs lit time
    Night night;
    std::vector<Scene> scenes;
    bool operator==(const Show &) const = default;
};

// The show's texts, each once, between spaces: what is checked for glyphs.
QString showTexts(const Show &show);

// The classic sketch's show as scenes: the title blinks three times and
// scrolls up into place, then the text runs left. Their braces are plain.
Show classicShow(const QString &title, const QString &text, const CanvasFont &font);

// A scene's text drawn as the classic scroll text is, as column words, up to
// the last lit column: its width W is the size.
using SceneColumns = std::vector<quint16>;

// The steps of one play of an effect on width columns.
long effectSteps(Effect effect, long width);
