/*
 * Draws texts on a GlyphCanvas at 12 points and turns the drawn surface into column words: the
 * classic sketch's title and scroll data, a show's scenes, and the sketch text made from them.
 * Each sampler sets the size and clears the canvas before it prints.
 */
#include "generator/GenerationRun.h"

#include "canvas/GlyphCanvas.h"
#include "generator/SceneFields.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

// Each UTF-16 unit is allowed 14 columns: the 12-point size plus two.
constexpr int kColumnsPerUnit = int(kRunFontSize) + 2;

} // namespace

SketchData sampleTexts(const QString &title, const QString &text, GlyphCanvas &canvas, int margin)
{
    SketchData data;
    canvas.setFontSize(kRunFontSize);
    canvas.cls(); // also puts the pen at (0, 0)
    canvas.print(title);
    const std::vector<quint16> titleWords =
        columnWords(canvas.surface(), SketchData::kTitleColumns);
    std::copy(titleWords.begin(), titleWords.end(), data.title.begin());

    canvas.cls();
    canvas.print(text);
    // Example: a 2-unit text with margin 16 is estimated at 28 + 16 = 44 columns; ink reaching
    // column 50 widens the sample to 50.
    const int estimate = kColumnsPerUnit * int(text.size()) + margin;
    data.scroll = columnWords(canvas.surface(), std::max(estimate, canvas.inkExtent()));
    const auto lastLit = std::find_if(data.scroll.rbegin(), data.scroll.rend(),
                                      [](quint16 word) { return word != 0; });
    // Trailing dark columns are cut down to the last lit one, but never below the estimate. With
    // nothing lit the distance is 0, so the estimate stands.
    data.scroll.resize(std::max(estimate, int(data.scroll.rend() - lastLit)));
    return data;
}

QString codeBoxRun(const QString &title, const QString &text, GlyphCanvas &canvas,
                   SketchData *sampled)
{
    SketchData data = sampleTexts(title, text, canvas, kCodeBoxMargin);
    QString sketch = sketchText(data, Layout::CodeBox);
    if (sampled)
        *sampled = std::move(data);
    return sketch;
}

bool fileRun(const QString &title, const QString &text, GlyphCanvas &canvas, LineSink &sink,
             SketchData *sampled)
{
    // The sink is opened before sampling, so a failed open leaves both the canvas and sampled
    // untouched.
    if (!sink.open())
        return false;
    SketchData data = sampleTexts(title, text, canvas, kFileMargin);
    writeSketch(data, Layout::File, sink);
    if (sampled)
        *sampled = std::move(data);
    return sink.close();
}

SceneColumns sampleScene(const QString &text, GlyphCanvas &canvas)
{
    canvas.setFontSize(kRunFontSize);
    canvas.cls();
    canvas.print(text);
    SceneColumns columns = columnWords(canvas.surface(), canvas.inkExtent());
    // Blank columns at the right are dropped, so an all-blank text gives no columns.
    while (!columns.empty() && columns.back() == 0)
        columns.pop_back();
    return columns;
}

SceneColumns sampleRun(const QString &text, GlyphCanvas &canvas)
{
    canvas.setFontSize(kRunFontSize);
    canvas.cls();
    canvas.print(text);
    return columnWords(canvas.surface(), canvas.textWidth(text, canvas.font()));
}

std::vector<SceneColumns>
sampleShow(const Show &show, const std::function<const SceneColumns *(const QString &)> &drawn)
{
    GlyphCanvas canvas;
    canvas.setFont(show.font);
    std::vector<SceneColumns> columns;
    std::unordered_map<QString, std::size_t> first;
    for (const Scene &scene : show.scenes) {
        // first maps a text to the slot of its first scene. A repeated text copies that slot's
        // columns and never asks drawn.
        const auto [at, added] = first.try_emplace(scene.text, columns.size());
        const SceneColumns *before = added && drawn ? drawn(scene.text) : nullptr;
        columns.push_back(!added   ? columns[at->second]
                          : before ? *before
                                   : sampleScene(shownText(textPieces(scene.text), {}), canvas));
    }
    return columns;
}
