#include "generator/SignShow.h"

namespace {

constexpr int kColumns = kSignColumns;

} // namespace

// The preview names a show's steps by their effect.
static_assert(int(DisplayPhase::Pages) == int(Effect::Pages) && kEffectCount == 6 &&
              int(DisplayPhase::EachColumn) == kEffectCount);

DisplayPhase effectPhase(Effect effect)
{
    return DisplayPhase(int(effect));
}

SignShow signClassic(const SketchData &data)
{
    const SceneColumns title(data.title.begin(), data.title.end());
    SignShow sign;
    sign.scenes = {
        {Effect::Blink, defaultScans(Effect::Blink), kBlinkOff, defaultRepeat(Effect::Blink),
         effectSteps(Effect::Blink, kColumns), title, DisplayPhase::Blink},
        {Effect::ScrollUp, defaultScans(Effect::ScrollUp), 0, 1,
         effectSteps(Effect::ScrollUp, kColumns), title, DisplayPhase::ScrollUp},
        // c's lead-in is the run's entry from the right; it stops with the last column at the
        // right.
        {Effect::RunLeft, defaultScans(Effect::RunLeft), 0, 1, data.slen() + 1, data.scroll,
         DisplayPhase::RunLeft},
    };
    return sign;
}

SignShow signShow(const Show &show, const std::vector<SceneColumns> &columns)
{
    SignShow sign;
    sign.brightness = show.brightness;
    for (std::size_t i = 0; i < show.scenes.size(); ++i) {
        const Scene &scene = show.scenes[i];
        sign.scenes.push_back({scene.effect, scene.scans, scene.off, scene.repeat,
                               effectSteps(scene.effect, long(columns[i].size())), columns[i],
                               effectPhase(scene.effect)});
    }
    return sign;
}
