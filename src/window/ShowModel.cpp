#include "window/ShowModel.h"

#include "board/ShowImage.h"
#include "generator/GenerationRun.h"

#include <unordered_map>

ShowModel buildShowModel(const Show &show, const ShowModel &earlier)
{
    ShowModel model;
    model.show = show;
    std::unordered_map<QString, const SceneColumns *> before;
    if (earlier.show.font == show.font)
        for (std::size_t i = 0; i < earlier.columns.size(); ++i)
            before.try_emplace(earlier.show.scenes[i].text, &earlier.columns[i]);
    model.columns = sampleShow(show, [&before](const QString &text) {
        const auto found = before.find(text);
        return found == before.end() ? nullptr : found->second;
    });
    GlyphCanvas canvas;
    canvas.setFont(show.font);
    model.program = SignProgram(signShow(show, model.columns));
    model.notes = textNotes(QString(), showTexts(show), canvas);
    model.imageBytes = showImageBytes(model.program.show());
    return model;
}
