#include "cli/CommandLine.h"

#include "board/SerialPorts.h"
#include "board/ShowImage.h"
#include "cli/CliActions.h"
#include "cli/CliOptions.h"
#include "common/Messages.h"
#include "common/SignJobs.h"

#include <QFile>

#include <cstdio>

namespace {

constexpr auto kProgram = "marquee-sketch-cli";

// A message quotes its input (a file's name, a show's field): a control
// character there would move the cursor, recolour or retitle the terminal.
void say(QIODevice &device, const QString &message)
{
    QString shown;
    for (const QChar c : message) {
        if (c.category() == QChar::Other_Control)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    device.write(shown.toUtf8() + '\n');
}

// Standard output is where a script takes its results: a write it refuses,
// on a full disk or a closed pipe, is a failure too.
JobResult writeStandardOutput(QIODevice &out, const QByteArray &bytes)
{
    if (!out.isOpen())
        return JobResult::failed(Messages::cannotWriteStandardOutput(Messages::closed()));
    if (out.write(bytes) == bytes.size())
        return {};
    return JobResult::failed(Messages::cannotWriteStandardOutput(out.errorString()));
}

void tell(QIODevice &err, const QString &message)
{
    say(err, QStringLiteral("%1: %2").arg(kProgram, message));
}

JobResult information(const CliOptions &options, QIODevice &out, QIODevice &err)
{
    switch (options.info) {
    case CliOptions::Info::Help:
        return writeStandardOutput(out, options.helpText.toUtf8());
    case CliOptions::Info::Version:
        return writeStandardOutput(
            out, QStringLiteral("%1 %2\n").arg(kProgram, MARQUEE_VERSION).toUtf8());
    case CliOptions::Info::ListPorts: {
        QByteArray lines;
        const JobResult listed = listPorts(availablePorts(), &lines);
        if (const JobResult written = writeStandardOutput(out, lines); !written.ok())
            return written;
        if (!listed.message.isEmpty())
            tell(err, listed.message);
        return listed;
    }
    case CliOptions::Info::None:
        break;
    }
    return {};
}

JobResult run(const CliOptions &options, QIODevice &out, QIODevice &err, bool errIsTerminal)
{
    if (options.info != CliOptions::Info::None)
        return information(options, out, err);
    if (options.liveLines) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered))
            return JobResult::failed(Messages::cannotReadStandardInput(in.errorString()));
        return liveLines(options, in, err);
    }

    CliSketch sketch;
    if (const JobResult generated = generateSketch(options, &sketch); !generated.ok())
        return generated;
    for (const QString &warning :
         sketchWarnings(sketch.data, sketch.notes, sketch.face, options.toBoard()))
        say(err, Messages::warning(warning));

    // On a terminal, one line redrawn as the work goes on.
    const auto show = [&](const QString &line) {
        if (errIsTerminal)
            err.write("\r\033[K" + line.toUtf8());
    };
    if (options.toBoard()) {
        QByteArray image;
        if (const JobResult built = signImage(sketch.sign, &image); !built.ok())
            return built;
        if (!options.hex.isEmpty())
            if (const JobResult written = writeOutput(options.hex, intelHex(image)); !written.ok())
                return written;
        if (!options.port.isEmpty()) {
            const JobResult board =
                burnToBoard(image, options.port, options.testPattern, options.verbose, err, show);
            show({});
            if (!board.ok())
                return board;
            if (errIsTerminal)
                say(err, board.message);
        }
        if (!options.livePort.isEmpty()) {
            show(Messages::sendingLive());
            const JobResult live = liveToSign(sketch.sign, options);
            show({});
            if (!live.ok())
                return live;
            if (errIsTerminal)
                say(err, live.message);
        }
    }
    if (!options.gif.isEmpty()) {
        const JobResult gif = writeSketchGif(
            sketch, options.gif, [&](int percent) { show(Messages::writingGif(percent)); });
        show({});
        if (!gif.ok())
            return gif;
    }
    if (!options.output.isEmpty())
        return writeOutput(options.output, sketch.bytes);
    // The text itself only when asked for, once something else was.
    if (options.toBoard() || !options.gif.isEmpty())
        return {};
    return writeStandardOutput(out, sketch.bytes);
}

} // namespace

QLocale commandLineLocale()
{
    // As gettext has it, the first of these that is set decides, and the C
    // locale, a script's way to English, is not overruled by LANGUAGE as Qt
    // would let it be.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (value == u"C" || value == u"POSIX" || value.startsWith(u"C."))
            return QLocale::c();
        if (!value.isEmpty())
            break;
    }
    return QLocale::system();
}

int runCommandLine(const QStringList &arguments, QIODevice &out, QIODevice &err, bool errIsTerminal,
                   bool inOpen)
{
    CliOptions options;
    options.inputClosed = !inOpen;
    JobResult result = parseOptions(arguments, &options);
    if (result.ok())
        result = run(options, out, err, errIsTerminal);
    if (!result.ok()) {
        tell(err, result.message);
        if (result.status == 2)
            say(err, Messages::tryHelp(kProgram));
    }
    return result.status;
}
