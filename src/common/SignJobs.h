#pragma once

#include "common/JobResult.h"
#include "generator/SignShow.h"
#include "generator/SketchData.h"
#include "generator/TextNotes.h"

#include <QByteArray>
#include <QIODevice>

#include <functional>

// What the window and the command line both do with a sign's data.

// Why the sign will not show what was typed; toBoard: burnt, not kept as a
// sketch, so the sketch's SRAM does not matter.
QStringList sketchWarnings(const SketchData &data, const TextNotes &notes, const QString &face,
                           bool toBoard);

// Writes a file whole, making its folder when missing; write puts the bytes in.
JobResult writeOutput(const QString &path, const std::function<bool(QIODevice &)> &write);
JobResult writeOutput(const QString &path, const QByteArray &bytes);

// The show in the file at path; refused with the reason, without waiting on
// a FIFO or reading past the largest show file.
JobResult readShowFile(const QString &path, Show *show);

// The flash image that plays sign; refused, with nothing built, when it does
// not fit below the board's bootloader.
JobResult signImage(const SignShow &sign, QByteArray *image);
