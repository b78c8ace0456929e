/*
 * Builds the SignShow the player plays and reshapes it for a given moment. signClassic makes the
 * fixed three-scene loop from SketchData. signShow copies a Show's scenes with their sampled
 * columns; scenes whose text holds fields also get pieces and a shared glyph table, both drawn in
 * the show's font. signAt keeps the scenes due at a clock time and fills their fields through
 * sceneAt, turning them into plain scenes. followsClock tells whether signAt's output can change
 * with the time, and showTimes repacks a Night for the player's C functions.
 */
#include "generator/SignShow.h"

#include "canvas/GlyphCanvas.h"
#include "generator/GenerationRun.h"
#include "generator/SceneFields.h"

namespace {

constexpr int kColumns = kSignColumns;

} // namespace

// The preview names a show's steps by their effect.
static_assert(int(DisplayPhase::Pages) == int(Effect::Pages) && kEffectCount == 6 &&
              int(DisplayPhase::EachColumn) == kEffectCount);

DisplayPhase effectPhase(Effect effect)
{
    // Valid only for the six effects, which the static_assert above keeps in step with
    // DisplayPhase.
    return DisplayPhase(int(effect));
}

SignShow signClassic(const SketchData &data)
{
    // The title array is exactly as wide as the sign, so its scenes show it whole on one screen.
    const SceneColumns title(data.title.begin(), data.title.end());
    SignShow sign;
    // The run takes slen + 1 steps, and step k shows scroll columns k - 64 to k - 1. For slen 100,
    // step 0 is dark and step 100 shows columns 36 to 99.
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
    sign.night = show.night;
    // Pieces and glyphs are drawn with the show's own font, so they match the sampled columns.
    GlyphCanvas canvas;
    canvas.setFont(show.font);
    for (std::size_t i = 0; i < show.scenes.size(); ++i) {
        const Scene &scene = show.scenes[i];
        // columns must hold one entry per scene in the same order. The step count comes from the
        // sampled width, which signAt recomputes once fields are filled in.
        SignScene &signed_ =
            sign.scenes.emplace_back(SignScene{scene.effect,
                                               scene.scans,
                                               scene.off,
                                               scene.repeat,
                                               effectSteps(scene.effect, long(columns[i].size())),
                                               columns[i],
                                               effectPhase(scene.effect),
                                               {},
                                               scene.from,
                                               scene.to,
                                               scene.days});
        const std::vector<TextPiece> pieces = textPieces(scene.text);
        // A text with no fields keeps no pieces, so sceneAt and signAt use its columns as they
        // are.
        if (pieces.size() == 1 && pieces.front().field == Field::Text)
            continue;
        // Text runs are drawn now, and countdowns keep the day they count to; other fields keep
        // only their code and are filled in at play time.
        for (const TextPiece &piece : pieces)
            signed_.pieces.push_back(
                {quint8(piece.field),
                 piece.field == Field::Text ? sampleRun(piece.text, canvas) : SceneColumns(),
                 piece.field == Field::Countdown ? showDay(piece.countdown) : 0});
        // The glyph table is drawn only once, for the first scene with fields, and every scene's
        // pieces index into it.
        if (sign.glyphs.empty())
            for (const QChar glyph : QString::fromUtf8(SHOW_GLYPH_TEXT))
                sign.glyphs.push_back(sampleRun(glyph, canvas));
    }
    return sign;
}

show_times showTimes(const Night &night)
{
    show_times times{};
    times.night_from = quint16(night.from);
    times.night_to = quint16(night.to);
    times.night_brightness = quint8(night.brightness);
    return times;
}

SceneColumns sceneAt(const SignShow &show, const SignScene &scene, quint32 now)
{
    // Scenes without fields never depend on the time.
    if (scene.pieces.empty())
        return scene.columns;
    show_calendar calendar{};
    show_calendar_at(now, &calendar);
    SceneColumns columns;
    for (const ScenePiece &piece : scene.pieces) {
        if (piece.field == SHOW_FIELD_TEXT) {
            columns.insert(columns.end(), piece.columns.begin(), piece.columns.end());
            continue;
        }
        quint8 glyphs[SHOW_FIELD_GLYPHS];
        // show_field_glyphs writes n indexes into the glyph table; the table is filled by signShow
        // whenever any scene has pieces.
        const int n = show_field_glyphs(piece.field, piece.target, &calendar, glyphs);
        for (int g = 0; g < n; ++g)
            columns.insert(columns.end(), show.glyphs[glyphs[g]].begin(),
                           show.glyphs[glyphs[g]].end());
    }
    return columns;
}

SignShow signAt(const SignShow &show, quint32 now)
{
    show_calendar calendar{};
    show_calendar_at(now, &calendar);
    const show_times night = showTimes(show.night);
    SignShow at;
    // Brightness is the show's own unless the night settings and the calendar call for the night
    // level.
    at.brightness = show_brightness_at(quint8(show.brightness), &night, &calendar);
    for (const SignScene &scene : show.scenes) {
        // A scene off its days or outside its from–to window is dropped for this moment.
        if (!show_due(quint8(scene.days), quint16(scene.from), quint16(scene.to), &calendar))
            continue;
        SignScene &due = at.scenes.emplace_back(scene);
        if (due.pieces.empty())
            continue;
        // After its fields are filled in, the scene's steps follow the new width, and clearing its
        // pieces turns it into a plain scene for the player.
        due.columns = sceneAt(show, scene, now);
        due.steps = effectSteps(scene.effect, long(due.columns.size()));
        due.pieces.clear();
    }
    // When nothing is due, one dark page plays for SHOW_IDLE_SCANS scans, so the result always has
    // a scene.
    if (at.scenes.empty())
        at.scenes.push_back({Effect::Pages, SHOW_IDLE_SCANS, 0, 1, 1, {}, DisplayPhase::Pages});
    return at;
}

bool followsClock(const SignShow &show)
{
    // Night dimming, any fields, any scene limited to some days, or any time window (from unlike
    // to) ties the output to the clock.
    return show.night.brightness ||
           std::any_of(show.scenes.begin(), show.scenes.end(), [](const SignScene &scene) {
               return !scene.pieces.empty() || scene.days != SHOW_EVERY_DAY ||
                      scene.from != scene.to;
           });
}
