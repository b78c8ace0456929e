#pragma once

#include "generator/SignProgram.h"
#include "generator/TextNotes.h"

#include <vector>

// Everything the show window plays and checks of one show: drawn, sampled and
// modelled off the event loop, since a long scene takes a while.
struct ShowModel
{
    Show show;
    std::vector<SceneColumns> columns;
    SignProgram program;
    TextNotes notes;
    qint64 imageBytes = 0;
};

// The model of show; scenes drawn alike in earlier are taken from it, not drawn again.
ShowModel buildShowModel(const Show &show, const ShowModel &earlier);
