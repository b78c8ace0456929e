#pragma once

#include "board/SerialPorts.h"
#include "cli/CliOptions.h"
#include "common/JobResult.h"
#include "generator/SignProgram.h"
#include "generator/SketchData.h"
#include "generator/TextNotes.h"

#include <QByteArray>
#include <QIODevice>

#include <functional>

// The small steps the command line is made of, each ending in a result.

// The sketch the options ask for, in their layout: the classic one, the
// wiring test, or a show's; and what the sign plays of it.
struct CliSketch
{
    QByteArray bytes;
    SketchData data; // empty for the wiring test and a show
    QString face;
    TextNotes notes;
    SignShow sign;
    SignProgram program; // as the preview plays it; only for --gif
};
// Refuses a --gif past what a GIF may take before anything is written.
JobResult generateSketch(const CliOptions &options, CliSketch *sketch);

// Burns image to the board on port, waiting in an event loop of its own;
// SIGINT, SIGTERM and SIGHUP stop it cleanly. progress hears the stages as
// lines to show.
JobResult burnToBoard(const QByteArray &image, const QString &port, bool testPattern, bool verbose,
                      QIODevice &err, const std::function<void(const QString &)> &progress);

// Sends sign to the running sign on --live's port (to keep, with --keep), or
// with --clear returns it to its burnt show.
JobResult liveToSign(const SignShow &sign, const CliOptions &options);

// --live with --text-file -: each line of in on the sign as it comes, standing
// still when it fits, running left otherwise, until in ends; the port stays
// open. A line the sign cannot take is said on err, and the next one tried.
JobResult liveLines(const CliOptions &options, QIODevice &in, QIODevice &err);

// Writes the preview's animation of the sketch as a GIF; progress hears the percentage.
JobResult writeSketchGif(const CliSketch &sketch, const QString &path,
                         const std::function<void(int)> &progress);

// --list-ports: a line for each port, its path, a tab and what it is. When
// none may be the board, the result's message says what to do.
JobResult listPorts(const QList<SerialPortEntry> &ports, QByteArray *lines);
