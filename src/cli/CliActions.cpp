/*
 * Carries out the command line's steps once the options are parsed: building the sketch and what
 * the sign plays of it, burning an image to the board, sending a show live, streaming lines of
 * input live, writing the preview GIF and listing ports. generateSketch goes through generateAny
 * to one of three sources (a show file, the wiring test, or the classic title and text), all
 * filling one CliSketch whose program is built only when --gif is given. Each step returns a
 * JobResult whose status and message the caller reports. The burn and the GIF watch for signals
 * and turn a caught one into status 128 plus its number.
 */
#include "cli/CliActions.h"

#include "board/BoardJob.h"
#include "board/LiveShow.h"
#include "board/ShowImage.h"
#include "canvas/GlyphCanvas.h"
#include "cli/TextInput.h"
#include "common/Messages.h"
#include "common/SignJobs.h"
#include "generator/GenerationRun.h"
#include "generator/SceneFields.h"
#include "generator/ShowSketch.h"
#include "generator/TestPattern.h"
#include "output/AnsiSink.h"
#include "output/GifAnimation.h"
#include "output/ShowFile.h"
#include "platform/Interrupts.h"

#include <QEventLoop>

#include <algorithm>

namespace {

// The sketch of the show in options: refused whole when the file is no show or
// the show does not fit the board, so nothing is written.
JobResult generateShow(const CliOptions &options, AnsiSink &sink, CliSketch *sketch)
{
    // A show that cannot be read is bad usage (status 2), and where tells the place in the file
    // that failed.
    Show show;
    QString where;
    if (!readShow(options.show, &show, &where))
        return JobResult::badUsage(Messages::badShow(options.showPath, where));
    // The columns are sampled once and shared by the sign and the sketch text, so the two show the
    // same thing.
    const std::vector<SceneColumns> columns = sampleShow(show);
    sketch->sign = signShow(show, columns);
    // The image size is checked before any sketch text is made, so a show too big for the board
    // produces nothing.
    if (const qint64 needed = showImageBytes(sketch->sign); needed > kImageLimit)
        return JobResult::failed(Messages::showTooBig(needed));
    if (options.layout == Layout::CodeBox) {
        sketch->bytes = showSketchCode(show, columns);
    } else {
        for (const QString &line : showSketchLines(show, columns))
            sink.writeLine(line);
        sketch->bytes = sink.bytes();
    }
    // A canvas of its own, set only to the show's font, is used just to measure the texts for the
    // notes.
    GlyphCanvas canvas;
    canvas.setFont(show.font);
    sketch->notes = textNotes(QString(), showTexts(show), canvas);
    sketch->face = show.font.name;
    // The program plays the sign as it stands at --at's time, so clock fields in the GIF show that
    // moment.
    if (!options.gif.isEmpty())
        sketch->program = SignProgram(signAt(sketch->sign, showSeconds(options.at)));
    return {};
}

JobResult generateAny(const CliOptions &options, CliSketch *out)
{
    CliSketch &sketch = *out;
    // The sink is opened only for the file layout; the code box never writes to it, and a sink
    // that will not open fails the run with its error.
    const bool code = options.layout == Layout::CodeBox;
    AnsiSink sink;
    if (!code && !sink.open())
        return JobResult::failed(Messages::cannotEncode(sink.errorString()));
    // Recorded before the dispatch; a show then replaces it with its own font's name.
    sketch.face = options.face;
    if (!options.showPath.isEmpty())
        return generateShow(options, sink, out);
    // The wiring test leaves data and notes empty, and its preview plays the test sign as it is,
    // with no time applied.
    if (options.testPattern) {
        sketch.sign = signTestPattern();
        if (!options.gif.isEmpty())
            sketch.program = SignProgram(sketch.sign);
        if (code) {
            sketch.bytes = testPatternCode().toUtf8();
            return {};
        }
        for (const QString &line : testPatternLines())
            sink.writeLine(line);
        sketch.bytes = sink.bytes();
        return {};
    }

    // The classic sketch draws with the chosen face, bold and italic; its size is left as the
    // canvas's font has it.
    GlyphCanvas canvas;
    canvas.setFontName(options.face);
    canvas.setFontBold(options.bold);
    canvas.setFontItalic(options.italic);
    if (code) {
        sketch.bytes = codeBoxRun(options.title, options.text, canvas, &sketch.data).toUtf8();
    } else {
        fileRun(options.title, options.text, canvas, sink, &sketch.data);
        sketch.bytes = sink.bytes();
    }
    sketch.notes = textNotes(options.title, options.text, canvas);
    // The sign is built from the data of whichever layout ran, so --upload and --live carry the
    // same text as the sketch.
    sketch.sign = signClassic(sketch.data);
    // The preview plays the code box's data, whatever the layout.
    if (!options.gif.isEmpty())
        sketch.program = SignProgram(
            signClassic(sampleTexts(options.title, options.text, canvas, kCodeBoxMargin)));
    return {};
}

} // namespace

JobResult generateSketch(const CliOptions &options, CliSketch *sketch)
{
    // A failure from building the sketch is passed on unchanged, with its own status.
    if (const JobResult generated = generateAny(options, sketch); !generated.ok())
        return generated;
    // The estimate is made from the program alone, so an oversized GIF is refused before the
    // caller writes any output.
    if (!options.gif.isEmpty())
        if (const GifEstimate gif = estimateGif(sketch->program); gif.tooBig())
            return JobResult::failed(Messages::gifTooBig(gif.minutes, gif.megabytes));
    return {};
}

JobResult burnToBoard(const QByteArray &image, const QString &port, bool testPattern, bool verbose,
                      QIODevice &err, const std::function<void(const QString &)> &progress)
{
    BoardResult result;
    // The guard exists before the job starts, so a signal at any point in the burn reaches cancel.
    InterruptGuard guard;
    BoardJob job;
    QEventLoop loop;
    QObject::connect(&guard, &InterruptGuard::interrupted, &job, &BoardJob::cancel);
    QObject::connect(&job, &BoardJob::progress, [&](BurnStage stage, int percent) {
        progress(Messages::stage(stage, percent));
    });
    QObject::connect(&job, &BoardJob::finished, [&](const BoardResult &ended) {
        result = ended;
        loop.quit();
    });
    // The loop is entered only while the job is running, so a job that has already stopped does
    // not leave the loop waiting for a finished signal.
    job.start(image, port);
    if (job.isRunning())
        loop.exec();
    // A signal that came too late to stop the burn leaves its own outcome to tell.
    if (const int signal = InterruptGuard::caught();
        signal && result.failure == BoardFailure::Canceled)
        return {128 + signal,
                Messages::burnInterrupted(InterruptGuard::name(signal), result.pagesWritten > 0)};
    // Success is status 0 with a message that the caller prints on a terminal.
    if (result.failure == BoardFailure::None)
        return {0, Messages::board(result, testPattern)};
    // The exchange log goes to err only on failure with --verbose, and it always ends in a line
    // end.
    if (verbose && !result.log.isEmpty())
        err.write(result.log.endsWith('\n') ? result.log : result.log + '\n');
    return JobResult::failed(Messages::board(result, testPattern));
}

JobResult liveToSign(const SignShow &sign, const CliOptions &options)
{
    // --clear sends no payload; otherwise the sign's show goes with the keep flag.
    const LiveResult result =
        options.clear ? sendLive(options.livePort, LIVE_CLEAR)
                      : sendLive(options.livePort, LIVE_SHOW, liveShowPayload(sign, options.keep));
    const QString message = Messages::live(result, options.clear);
    return result.failure == LiveFailure::None ? JobResult{0, message} : JobResult::failed(message);
}

JobResult liveLines(const CliOptions &options, QIODevice &in, QIODevice &err)
{
    // One link is opened for the whole stream and stays open between lines.
    LiveLink link;
    if (const LiveResult opened = link.open(options.livePort); opened.failure != LiveFailure::None)
        return JobResult::failed(Messages::live(opened, false));
    Show show;
    // The show is set up once at 12 points with one scene, and that scene is rewritten for each
    // line.
    show.font = {options.face, 12, options.bold, options.italic};
    show.scenes.resize(1);
    Scene &scene = show.scenes.front();
    JobResult result;
    // An empty read is the end: a line has at least its line end.
    for (QByteArray bytes; !(bytes = in.readLine(3 * qint64(kTextLimit) + 2)).isEmpty();) {
        scene.text = textInput(bytes).text;
        // Pages is set again for each line before sampling, because the previous line may have
        // left RunLeft; the sampled width then decides whether the line is wide enough to run.
        scene.effect = Effect::Pages;
        const std::vector<SceneColumns> columns = sampleShow(show);
        if (columns.front().size() > std::size_t(kSignColumns))
            scene.effect = Effect::RunLeft;
        // The scan count follows whichever effect was chosen.
        scene.scans = defaultScans(scene.effect);
        const LiveResult sent =
            link.send(LIVE_SHOW, liveShowPayload(signShow(show, columns), options.keep));
        if (sent.failure == LiveFailure::None)
            continue;
        // result is never reset, so once a line has failed the run ends failed, even when later
        // lines go through.
        result = JobResult::failed(Messages::live(sent, false));
        // A failure that ends the stream returns at once; any other is reported on err and the
        // next line is tried.
        if (sent.endsLine())
            return result;
        err.write((result.message + u'\n').toUtf8());
    }
    return result;
}

JobResult writeSketchGif(const CliSketch &sketch, const QString &path,
                         const std::function<void(int)> &progress)
{
    InterruptGuard guard;
    const qint64 steps = sketch.program.size();
    // Starting at -1 means the first call always reports, even at 0 percent.
    int shown = -1;
    // The callback reports the percentage only when it changes, and returning false stops the GIF
    // writer.
    const auto going = [&](qsizetype done) {
        if (const int percent = int(done * 100 / steps); percent != shown)
            progress(shown = percent);
        // A signal leaves the earlier file as it was, and no temporary one.
        return InterruptGuard::caught() == 0;
    };
    JobResult written = writeOutput(
        path, [&](QIODevice &file) { return writeDisplayGif(file, sketch.program, going); });
    // The signal is checked whatever writeOutput returned, so an interrupted write ends with
    // status 128 plus the signal.
    if (const int signal = InterruptGuard::caught())
        return {128 + signal, Messages::interrupted(InterruptGuard::name(signal))};
    return written;
}

JobResult listPorts(const QList<SerialPortEntry> &ports, QByteArray *lines)
{
    // Each port gets one line: its path, a tab, then its description.
    for (const SerialPortEntry &port : ports)
        *lines += (port.path + u'\t' + Messages::port(port)).toUtf8() + '\n';
    // all_of holds for an empty list too, so no ports at all also gives the plug-in hint, still
    // with status 0.
    if (std::all_of(ports.begin(), ports.end(), [](const SerialPortEntry &port) {
            return port.kind == SerialPortEntry::Kind::Builtin;
        }))
        return {0, Messages::plugBoardIn()};
    return {};
}
