#include "generator/Show.h"

#include "generator/SignShow.h"

namespace {

constexpr int kColumns = SketchData::kTitleColumns;
constexpr int kRows = SketchData::kRows;

} // namespace

const QStringList &effectNames()
{
    static const QStringList names{QStringLiteral("blink"),       QStringLiteral("scroll-up"),
                                   QStringLiteral("scroll-down"), QStringLiteral("run-left"),
                                   QStringLiteral("run-right"),   QStringLiteral("pages")};
    return names;
}

int defaultScans(Effect effect)
{
    switch (effect) {
    case Effect::Blink:
        return 101;
    case Effect::ScrollUp:
    case Effect::ScrollDown:
        return 11;
    case Effect::RunLeft:
    case Effect::RunRight:
        return 6;
    case Effect::Pages:
        return 154; // about a second a page
    }
    return 1;
}

namespace {

long pageCount(long width)
{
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
    show.scenes = {{title, Effect::Blink, defaultScans(Effect::Blink), 51, 3},
                   {title, Effect::ScrollUp, defaultScans(Effect::ScrollUp), 51, 1},
                   {text, Effect::RunLeft, defaultScans(Effect::RunLeft), 51, 1}};
    return show;
}

DisplayPhase effectPhase(Effect effect)
{
    switch (effect) {
    case Effect::Blink:
        return DisplayPhase::Blink;
    case Effect::ScrollUp:
        return DisplayPhase::ScrollUp;
    case Effect::ScrollDown:
        return DisplayPhase::ScrollDown;
    case Effect::RunLeft:
        return DisplayPhase::Marquee;
    case Effect::RunRight:
        return DisplayPhase::RunRight;
    case Effect::Pages:
        return DisplayPhase::Pages;
    }
    return DisplayPhase::Marquee;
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
