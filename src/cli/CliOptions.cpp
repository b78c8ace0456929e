/*
 * Turns the argument list into a checked CliOptions and reads every input file up front.
 * parseOptions declares the options and returns early for help, version or the port list. It then
 * checks the face, the layout, --at, the ports and the options that need --live, and after that
 * checks that no two outputs, and no output and a port, share one file. A show file then takes the
 * place of the title and the text; otherwise each of them comes from its option or its file,
 * decoded as UTF-8 and held to kTextLimit. samePathKey gives the path comparisons one spelling per
 * file, and readInput keeps a closed standard input from reading as empty.
 */
#include "cli/CliOptions.h"

#include "cli/TextInput.h"
#include "common/Messages.h"
#include "generator/SceneFields.h"
#include "output/ShowFile.h"
#include "platform/ReadLimited.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {

// UTF-8 takes at most three bytes for each UTF-16 unit, and one final line end
// is dropped, so a longer input is too long whatever it holds.
constexpr qint64 kInputByteLimit = 3 * qint64(kTextLimit) + 2;

// --layout's names, in Layout's order.
const QStringList kLayoutNames = {QStringLiteral("code"), QStringLiteral("file")};

// One name for a file however it is spelled. A link is followed even when what
// it names does not exist yet: writing through it makes that very file.
QString samePathKey(const QString &path, int links = 0)
{
    // An existing path keys as its canonical form, with links and "." or ".." resolved, so
    // "dir/../a.gif" and "a.gif" match.
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    // A path that does not exist yet is made absolute and cleaned first, so "out/./x.gif" and
    // "out/x.gif" give the same key.
    const QFileInfo absolute(QDir::cleanPath(info.absoluteFilePath()));
    // The root ends the recursion up through the folders.
    if (absolute.isRoot())
        return absolute.filePath();
    // Its folder first, so that a relative link is read from where it really is.
    const QFileInfo entry(QDir(samePathKey(absolute.path(), links)).filePath(absolute.fileName()));
    // 40 links end a loop, as the kernel's limit does.
    if (entry.isSymLink() && links < 40)
        return samePathKey(entry.symLinkTarget(), links + 1);
    // A path that is not a link, or one past the 40th link, keys as its folder's key joined to its
    // own name.
    return entry.filePath();
}

// Reads path, "-" for standard input: a closed one is said to be, not read as empty.
JobResult readInput(const QString &path, qint64 limit, bool inputClosed, QByteArray *bytes)
{
    // "-" with a closed standard input fails with status 1 before anything is read.
    if (path == u"-" && inputClosed)
        return JobResult::failed(Messages::cannotReadStandardInput(Messages::closed()));
    QString reason;
    // A file that cannot be read is a plain failure (status 1), not bad usage, with readLimited's
    // reason.
    if (!readLimited(path, limit, bytes, &reason))
        return JobResult::failed(Messages::cannotRead(path, reason));
    return {};
}

} // namespace

JobResult parseOptions(const QStringList &arguments, CliOptions *options)
{
    QCommandLineParser parser;
    // Help in the user's language; Qt's own headings come from its translation.
    parser.setApplicationDescription(
        Messages::tr("Writes an Arduino sketch that shows a title and a scrolling text on a "
                     "64 x 16 LED marquee sign."));
    // Value names (TEXT, PATH) stay English: Qt lines up the descriptions by
    // characters, and a Chinese one takes two columns.
    const QCommandLineOption help({"h", "help"}, Messages::tr("Show this help."));
    const QCommandLineOption version("version", Messages::tr("Show the version."));
    const QCommandLineOption title("title", Messages::tr("The title, blinked and scrolled up."),
                                   QStringLiteral("TEXT"));
    const QCommandLineOption text("text", Messages::tr("The text run across the sign."),
                                  QStringLiteral("TEXT"));
    const QCommandLineOption titleFile(
        "title-file", Messages::tr("Read the title from PATH (UTF-8; - for standard input)."),
        QStringLiteral("PATH"));
    const QCommandLineOption textFile(
        "text-file",
        Messages::tr("Read the text from PATH (UTF-8; - for standard input, which with --live "
                     "shows each line as it comes)."),
        QStringLiteral("PATH"));
    const QCommandLineOption face("face",
                                  Messages::tr("The face: %1.").arg(Messages::faceChoices()),
                                  QStringLiteral("FACE"), kFaceMing);
    const QCommandLineOption bold("bold", Messages::tr("Draw bold."));
    const QCommandLineOption italic("italic", Messages::tr("Draw italic."));
    const QCommandLineOption layout(
        "layout",
        Messages::tr("code: the code-box text, UTF-8; file: the sketch file's CP950 bytes."),
        QStringLiteral("LAYOUT"), kLayoutNames.first());
    const QCommandLineOption output(
        {"o", "output"},
        Messages::tr("Write to PATH instead of standard output (its folder is made if missing)."),
        QStringLiteral("PATH"));
    const QCommandLineOption hex(
        "hex",
        Messages::tr("Write what --upload burns, the sign's player and its text, to PATH as "
                     "Intel HEX."),
        QStringLiteral("PATH"));
    const QCommandLineOption upload(
        "upload",
        Messages::tr("Burn the sign's player and its text to the Arduino Mega 2560 on PORT, "
                     "writing only what changed."),
        QStringLiteral("PORT"));
    const QCommandLineOption live(
        "live",
        Messages::tr("Send what --upload burns to the sign on PORT, which plays it at once from "
                     "its memory, with no burn, until --clear or a power cut."),
        QStringLiteral("PORT"));
    const QCommandLineOption clear(
        "clear", Messages::tr("With --live: return the sign to the show burnt into it."));
    const QCommandLineOption keep(
        "keep", Messages::tr("With --live: the sign also keeps the show through power cuts, in "
                             "its EEPROM, until it is cleared or burnt over."));
    const QCommandLineOption gif(
        "gif", Messages::tr("Write the sign's animation, as the preview plays it, to PATH."),
        QStringLiteral("PATH"));
    const QCommandLineOption at(
        "at",
        Messages::tr("With --gif: the time its clock fields and times of day show, such as "
                     "\"2027-01-17 08:00:00\"; the PC's time when left out."),
        QStringLiteral("TIME"));
    const QCommandLineOption testPattern(
        "test-pattern",
        Messages::tr("Write the wiring test of the matrix instead of the text's sketch."));
    const QCommandLineOption listPorts(
        "list-ports", Messages::tr("List the serial ports, likely boards first, and exit."));
    const QCommandLineOption show(
        "show",
        Messages::tr("Use the show in PATH (JSON; - for standard input) instead of the title "
                     "and the text."),
        QStringLiteral("PATH"));
    const QCommandLineOption verbose(
        "verbose", Messages::tr("After a failed upload, print every byte the program and the board "
                                "exchanged."));
    parser.addOptions({help,   version, title,       titleFile, text,      textFile, face,  bold,
                       italic, layout,  output,      hex,       upload,    live,     clear, keep,
                       gif,    at,      testPattern, show,      listPorts, verbose});

    // Qt's own parse errors, such as an unknown option or a missing value, are bad usage.
    if (!parser.parse(arguments))
        return JobResult::badUsage(parser.errorText());
    // The help text is built before the early returns, so --help carries the exit statuses too.
    options->helpText = parser.helpText() + u'\n' + Messages::exitStatuses() + u'\n';
    // These three skip every later check, so "--help --face X" prints help even for an unknown
    // face; help wins over version, and version over the port list.
    if (parser.isSet(help) || parser.isSet(version) || parser.isSet(listPorts)) {
        options->info = parser.isSet(help)      ? CliOptions::Info::Help
                        : parser.isSet(version) ? CliOptions::Info::Version
                                                : CliOptions::Info::ListPorts;
        return {};
    }
    if (!parser.positionalArguments().isEmpty())
        return JobResult::badUsage(
            Messages::unexpectedArgument(parser.positionalArguments().first()));
    // faceNamed gives an empty string for a name it does not know, and that is what is refused.
    options->face = faceNamed(parser.value(face));
    if (options->face.isEmpty())
        return JobResult::badUsage(Messages::unknownFace(parser.value(face)));
    // The index is cast to Layout, so kLayoutNames must keep Layout's order: "code" is 0, the code
    // box.
    const qsizetype layoutIndex = kLayoutNames.indexOf(parser.value(layout));
    if (layoutIndex < 0)
        return JobResult::badUsage(Messages::unknownLayout(parser.value(layout), kLayoutNames));
    options->layout = Layout(layoutIndex);
    options->bold = parser.isSet(bold);
    options->italic = parser.isSet(italic);
    options->testPattern = parser.isSet(testPattern);
    options->verbose = parser.isSet(verbose);
    options->output = parser.value(output);
    options->hex = parser.value(hex);
    options->gif = parser.value(gif);
    // The current time is the default; only an --at that was given is validated.
    options->at = QDateTime::currentDateTime();
    // The format is exact: "2027-01-17 08:00" without seconds parses invalid and is refused, as is
    // a year outside kFirstYear to kLastYear.
    if (parser.isSet(at)) {
        options->at =
            QDateTime::fromString(parser.value(at), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!options->at.isValid() || options->at.date().year() < kFirstYear ||
            options->at.date().year() > kLastYear)
            return JobResult::badUsage(Messages::badTime(parser.value(at)));
        // --at without --gif is refused only after its value has passed the checks above.
        if (!parser.isSet(gif))
            return JobResult::badUsage(Messages::needsGif(at.names().constFirst()));
    }
    options->port = parser.value(upload);
    // isSet with an empty value catches an empty port such as --upload "".
    if (parser.isSet(upload) && options->port.isEmpty())
        return JobResult::badUsage(Messages::needsPort(upload.names().constFirst()));
    options->livePort = parser.value(live);
    options->clear = parser.isSet(clear);
    if (parser.isSet(live) && options->livePort.isEmpty())
        return JobResult::badUsage(Messages::needsPort(live.names().constFirst()));
    options->keep = parser.isSet(keep);
    // When both --clear and --keep are given without --live, the message names --clear.
    if ((options->clear || options->keep) && !parser.isSet(live))
        return JobResult::badUsage(
            Messages::needsLive((options->clear ? clear : keep).names().constFirst()));
    if (options->clear && options->keep)
        return JobResult::badUsage(
            Messages::bothGiven(clear.names().constFirst(), keep.names().constFirst()));

    // Each output its own file: one written over another is lost without a word.
    const std::pair<const QCommandLineOption &, QString> outputs[] = {
        {output, options->output}, {hex, options->hex}, {gif, options->gif}};
    // Each pair is compared once, and only when both outputs were given; for example -o a.gif
    // --gif ./a.gif gives the same key and is refused, with the message naming the long names
    // "output" and "gif".
    for (auto first = std::begin(outputs); first != std::end(outputs); ++first) {
        // After the pair loop, each given output is also compared with both ports, so --hex
        // /dev/ttyACM0 --upload /dev/ttyACM0 is refused.
        for (auto second = first + 1; second != std::end(outputs); ++second) {
            if (parser.isSet(first->first) && parser.isSet(second->first) &&
                samePathKey(first->second) == samePathKey(second->second))
                return JobResult::badUsage(Messages::sameOutput(first->first.names().constLast(),
                                                                second->first.names().constLast(),
                                                                second->second));
        }
        // Intel HEX or a GIF sent down the board's line would land in its bootloader.
        for (const QString &port : {options->port, options->livePort})
            if (parser.isSet(first->first) && !port.isEmpty() &&
                samePathKey(first->second) == samePathKey(port))
                return JobResult::badUsage(
                    Messages::outputIsPort(first->first.names().constLast(), port));
    }

    // --show is checked before the title and text rules, so those rules, and liveLines, never
    // apply to a show; liveLines stays false even with --live.
    if (parser.isSet(show)) {
        // The show holds its texts, face and style.
        for (const QCommandLineOption &other :
             {title, titleFile, text, textFile, face, bold, italic, testPattern})
            if (parser.isSet(other))
                return JobResult::badUsage(
                    Messages::bothGiven(show.names().constFirst(), other.names().constFirst()));
        // The show file is read whole here, so later steps work only from these bytes.
        options->showPath = parser.value(show);
        if (const JobResult read =
                readInput(options->showPath, kShowFileLimit, options->inputClosed, &options->show);
            !read.ok())
            return read;
        // The size is checked here because readInput's limit alone does not turn a longer file
        // into a refusal.
        if (options->show.size() > kShowFileLimit)
            return JobResult::badUsage(
                Messages::badShow(options->showPath, Messages::largerThan(kShowFileLimit)));
        // Returning here leaves title and text at their defaults, which the show ignores.
        return {};
    }

    // The title and the text, from their options or from their files.
    if (parser.isSet(titleFile) && parser.isSet(textFile) && parser.value(titleFile) == u"-" &&
        parser.value(textFile) == u"-")
        return JobResult::badUsage(Messages::bothReadStandardInput());
    // Line streaming needs --live without --clear or --test-pattern, and --text-file - exactly;
    // --text-file with a named file is read whole as usual.
    options->liveLines = parser.isSet(live) && !options->clear && !options->testPattern &&
                         parser.isSet(textFile) && parser.value(textFile) == u"-";
    // This is a plain failure (status 1), as readInput gives, not bad usage.
    if (options->liveLines && options->inputClosed)
        return JobResult::failed(Messages::cannotReadStandardInput(Messages::closed()));
    // Title and text go through one loop, each with its option, its file option and where its
    // value goes.
    const struct
    {
        const QCommandLineOption &option;
        const QCommandLineOption &file;
        QString *value;
        bool isTitle;
    } sources[] = {{title, titleFile, &options->title, true},
                   {text, textFile, &options->text, false}};
    for (const auto &source : sources) {
        const QString name = source.file.names().constFirst();
        // An option and its file together are refused rather than one overriding the other.
        if (parser.isSet(source.option) && parser.isSet(source.file))
            return JobResult::badUsage(
                Messages::bothGiven(source.option.names().constFirst(), name));
        if (parser.isSet(source.option))
            *source.value = parser.value(source.option);
        // In line streaming the text file is left unread, since liveLines reads standard input
        // line by line later; a title file is still read.
        if (parser.isSet(source.file) && !(options->liveLines && !source.isTitle)) {
            const QString path = parser.value(source.file);
            QByteArray bytes;
            if (const JobResult read =
                    readInput(path, kInputByteLimit, options->inputClosed, &bytes);
                !read.ok())
                return read;
            // A longer input cannot fit whatever it holds, so it is refused before decoding.
            if (bytes.size() > kInputByteLimit)
                return JobResult::badUsage(Messages::tooLong(source.isTitle, kTextLimit));
            // invalidAt is negative when the bytes are valid UTF-8; otherwise the message reports
            // its value for the path.
            const TextInput input = textInput(bytes);
            if (input.invalidAt >= 0)
                return JobResult::badUsage(Messages::notUtf8(path, input.invalidAt));
            *source.value = input.text;
        }
        // The limit counts UTF-16 units and applies to --title and --text values too, not only to
        // text read from files.
        if (source.value->size() > kTextLimit)
            return JobResult::badUsage(Messages::tooLong(source.isTitle, kTextLimit));
    }
    // A successful parse leaves the defaults for any title or text not given.
    return {};
}
