/*
 * Lists effect names and step counts for shows, gathers a show's distinct texts, and builds the
 * classic sketch's three scenes as a Show.
 */
#include "generator/Show.h"

#include "generator/SceneFields.h"
#include "generator/SketchData.h"

namespace {

constexpr int kColumns = kSignColumns;
constexpr int kRows = kSignRows;

} // namespace

const QStringList &effectNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const EffectFacts &effect : kEffects)
            list.append(QLatin1String(effect.fileName));
        return list;
    }();
    return names;
}

namespace {

long pageCount(long width)
{
    // Pages are 64 columns each, rounded up, with at least one: width 130 gives 3 and width 0
    // gives 1.
    return std::max(1L, (width + kColumns - 1) / kColumns);
}

} // namespace

long effectSteps(Effect effect, long width)
{
    switch (effect) {
    case Effect::Blink:
        return 2;
    case Effect::ScrollUp:
    case Effect::ScrollDown:
        return kRows;
    case Effect::RunLeft:
    case Effect::RunRight:
        // A run enters from one side and leaves by the other, taking width + 64 steps plus one, as
        // the sketch's loop runs k = 0..w + 64.
        return width + kColumns + 1;
    case Effect::Pages:
        return pageCount(width);
    }
    return 0;
}

QString showTexts(const Show &show)
{
    QStringList texts;
    for (const Scene &scene : show.scenes)
        if (!texts.contains(scene.text))
            texts.append(scene.text);
    return texts.join(u' ');
}

Show classicShow(const QString &title, const QString &text, const CanvasFont &font)
{
    Show show;
    show.font = font;
    for (const auto &[scene, effect] :
         {std::pair{title, Effect::Blink}, std::pair{title, Effect::ScrollUp},
          std::pair{text, Effect::RunLeft}})
        show.scenes.push_back(
            {escapedText(scene), effect, defaultScans(effect), kBlinkOff, defaultRepeat(effect)});
    return show;
}
