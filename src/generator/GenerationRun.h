#pragma once

#include "canvas/GlyphCanvas.h"
#include "generator/LineSink.h"
#include "generator/Show.h"
#include "generator/SketchData.h"
#include "generator/SketchText.h"

#include <QString>

#include <functional>

inline constexpr float kRunFontSize = 12;
inline constexpr int kCodeBoxMargin = 120;
inline constexpr int kFileMargin = 16;

// Draws title and text on the canvas at 12 points and samples them: 64 title
// columns, and slen scroll columns, where slen is 14 columns a UTF-16 unit plus
// margin, widened to the rightmost lit column when the text is drawn wider.
// The canvas keeps the drawn text afterwards.
SketchData sampleTexts(const QString &title, const QString &text, GlyphCanvas &canvas, int margin);

// A show's scene text drawn as the scroll text is, at x = 0, y = 0, 12 points,
// sampled up to its last lit column.
SceneColumns sampleScene(const QString &text, GlyphCanvas &canvas);
// A run of a scene's text drawn as far as it moves the pen, so that the
// pieces around a field keep their spaces.
SceneColumns sampleRun(const QString &text, GlyphCanvas &canvas);
// Every scene of show, in its font, a field as the sign shows it before its
// clock is set; a text that comes again is drawn once,
// and one that drawn() knows, drawn in the same font before, not at all.
std::vector<SceneColumns>
sampleShow(const Show &show,
           const std::function<const SceneColumns *(const QString &)> &drawn = {});

// The whole sketch text in the code-box layout, lines ended with CR LF. When
// sampled is given, it receives the data the text was made from.
QString codeBoxRun(const QString &title, const QString &text, GlyphCanvas &canvas,
                   SketchData *sampled = nullptr);

// The sketch text in the file layout, into sink. False when the sink failed to
// open or to close. When sampled is given, it receives the data.
bool fileRun(const QString &title, const QString &text, GlyphCanvas &canvas, LineSink &sink,
             SketchData *sampled = nullptr);
