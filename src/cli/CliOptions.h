#pragma once

#include "canvas/CanvasFont.h"
#include "common/JobResult.h"
#include "generator/DefaultTexts.h"
#include "generator/SketchText.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// What the command line asks for, checked: the texts read from their files,
// the face a known one, no two outputs on one path, none on the port.
struct CliOptions
{
    enum class Info { None, Help, Version, ListPorts };

    Info info = Info::None;
    QString helpText;
    QString title = kDefaultTitle;
    QString text = kDefaultText;
    QString face = kFaceMing;
    bool bold = false;
    bool italic = false;
    bool testPattern = false;
    // A show file's bytes, read whole; showPath names it.
    QString showPath;
    QByteArray show;
    bool verbose = false;
    // Given, not parsed: standard input was closed when the program started.
    bool inputClosed = false;
    Layout layout = Layout::CodeBox;
    // Empty when not asked for.
    QString output;
    QString hex;
    QString port;
    // --live: the sign that plays the text from its memory; with clear, its burnt show again.
    QString livePort;
    bool clear = false;
    bool keep = false; // the sign keeps the live show through power cuts
    // --live with --text-file -: each line of standard input shown as it comes.
    bool liveLines = false;
    QString gif;
    QDateTime at; // what --gif's fields and times of day show

    bool toBoard() const { return !hex.isEmpty() || !port.isEmpty() || !livePort.isEmpty(); }
};

// The options of arguments (the program name first); a failed result says why:
// status 2 for bad usage, 1 for an input file that cannot be read.
JobResult parseOptions(const QStringList &arguments, CliOptions *options);
