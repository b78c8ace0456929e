/*
 * Builds the sentences shown to the user for failures, warnings and progress, each through tr() so
 * an installed translation replaces it. A burn's or a live show's result becomes one sentence by
 * switching on its failure kind and filling in the port, byte counts and detail. Several cases
 * reuse the small builders such as noPort, noPermission and canceled, so the burn and live paths
 * word these alike. Limits are filled in from shared constants, so the messages follow those
 * values. installTranslations has to run first for translated text to appear.
 */
#include "common/Messages.h"

#include "board/ShowImage.h"
#include "canvas/CanvasFont.h"
#include "output/GifAnimation.h"
#include "platform/Folders.h"
#include "platform/SystemHelp.h"

#include <QTranslator>
#include <QtMath>

namespace {

// a, b or c
QString oneOf(const QStringList &choices)
{
    // Joins all but the last choice with a translated comma and puts the last after "or", so {"a",
    // "b", "c"} gives "a, b or c" and two choices give "a or b". Both separators go through tr()
    // so a translation can change them.
    return Messages::tr("%1 or %2")
        .arg(choices.first(choices.size() - 1).join(Messages::tr(", ")), choices.last());
}

} // namespace

void Messages::installTranslations(const QLocale &locale)
{
    // Each translator is parented to the application object, so one that loads lives as long as
    // the application. One that finds no file for the locale is deleted at once instead of being
    // installed empty.
    const auto load = [&](const QString &name, const QString &folder) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(locale, name, QStringLiteral("_"), folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    };
    // The program's own sentences come from the embedded resource folder, and Qt's own sentences
    // come from the folder qtTranslationsFolder gives.
    load(QStringLiteral("marquee-sketch"), QStringLiteral(":/i18n"));
    load(QStringLiteral("qtbase"), qtTranslationsFolder());
}

QString Messages::board(const BoardResult &result, bool testPattern)
{
    const QString &port = result.port;
    // Page 0 goes first with its root spoiled: a burn stopped after it leaves the no-show pattern.
    const bool spoiled = result.pagesWritten > 0;
    switch (result.failure) {
    case BoardFailure::None: {
        // A successful wiring test gets its own sentence before any byte counts are looked at.
        if (testPattern)
            return tr("wrote the wiring test to the board on %1; compare the sign with the "
                      "preview's test pattern")
                .arg(port);
        // On success the clock note is added only when clockSet is false, after "; ", to whichever
        // of the three success sentences applies.
        const QString clock = result.clockSet ? QString() : QStringLiteral("; ") + clockNotSet();
        // No page written means the board's flash already matched the image.
        if (result.pagesWritten == 0)
            return tr("the board on %1 holds this already; nothing needed writing").arg(port) +
                   clock;
        // Fewer changed bytes than the image holds means some pages matched already. With
        // imageBytes 12000 and bytesChanged 3000 the sentence reads "wrote 3000 of 12000 bytes".
        if (result.bytesChanged < result.imageBytes)
            return tr("wrote %1 of %2 bytes to the board on %3; the rest was there already")
                       .arg(result.bytesChanged)
                       .arg(result.imageBytes)
                       .arg(port) +
                   clock;
        return tr("wrote %1 bytes to the board on %2").arg(result.imageBytes).arg(port) + clock;
    }
    case BoardFailure::FlashTooBig:
        return flashTooBig(result.imageBytes);
    case BoardFailure::NoPort:
        return noPort(port);
    case BoardFailure::NotSerialPort:
        return notSerialPort(port);
    case BoardFailure::PortGone:
        // Whether the sign is left showing the walking dot depends only on spoiled, that is, on
        // whether a page had been written when the port vanished.
        return spoiled ? tr("the port %1 went away during the burn, and the sign shows a dot "
                            "walking along its bottom row; plug the board in again and burn "
                            "again")
                             .arg(port)
                       : tr("the port %1 went away before anything was written; plug the board "
                            "in again and burn again")
                             .arg(port);
    case BoardFailure::PermissionDenied:
        return noPermission(port);
    case BoardFailure::NoAnswer:
        // There are three cases. After a page was written, the sign is spoiled. Before that, a
        // board that had got past SignOn stopped mid-job. A board that never answered the sign-on
        // gets advice about the board type, the port and other programs holding it.
        if (spoiled)
            return tr("the board on %1 stopped answering during the burn, and the sign shows a "
                      "dot walking along its bottom row; check the USB cable and burn again")
                .arg(port);
        if (result.step != BurnStep::SignOn)
            return tr("the board on %1 stopped answering before anything was written; the sign "
                      "is as it was: check the USB cable and burn again")
                .arg(port);
        return tr("no Arduino Mega 2560 answers on %1; check that the board is a Mega 2560, "
                  "that this is its port, and that no other program, such as a serial monitor, "
                  "holds the port")
            .arg(port);
    case BoardFailure::NotBootloader:
        return tr("the device on %1 is not an Arduino Mega 2560's own USB port (it answers as "
                  "%2); plug the board's USB cable in and pick its port")
            .arg(port, result.detail);
    case BoardFailure::NotMega2560:
        return tr("the board on %1 is not a Mega 2560 (its signature is %2); the sign needs an "
                  "Arduino Mega 2560")
            .arg(port, result.detail);
    // Garbled and Refused replies share one sentence, split only by spoiled.
    case BoardFailure::Garbled:
    case BoardFailure::Refused:
        return spoiled ? tr("the board on %1 answered garbled bytes during the burn, and the sign "
                            "shows a dot walking along its bottom row; try another USB cable or "
                            "port and burn again")
                             .arg(port)
                       : tr("the board on %1 answered garbled bytes; the sign is as it was: try "
                            "another USB cable or port and burn again")
                             .arg(port);
    case BoardFailure::VerifyFailed:
        // This sentence reports the walking dot whatever spoiled holds.
        return tr("the board on %1 did not keep what was written (%2), and the sign shows a dot "
                  "walking along its bottom row; burn again, and if it fails again the board's "
                  "flash may be worn")
            .arg(port, result.detail);
    case BoardFailure::Failed:
        return tr("the burn to %1 failed: %2; plug the board in again and burn again")
            .arg(port, result.detail);
    case BoardFailure::Canceled:
        // A stop on request takes its wording from canceled(), which is also called on its own.
        return canceled(spoiled);
    }
    // Reached only for a failure value outside the listed cases, and the message is then empty.
    return {};
}

QString Messages::noPort(const QString &port)
{
    return tr("there is no port %1; plug the board in and pick its port").arg(port);
}

QString Messages::noPermission(const QString &port)
{
    // The advice after the semicolon comes from howToOpenPort.
    return tr("no permission to open %1; %2").arg(port, howToOpenPort());
}

QString Messages::notSerialPort(const QString &port)
{
    return tr("%1 is not a serial port; pick the board's port, such as %2")
        .arg(port, examplePort());
}

QString Messages::live(const LiveResult &result, bool clear)
{
    const QString &port = result.port;
    switch (result.failure) {
    case LiveFailure::None:
        // clear is checked first, so a successful clear never reports kept or a write time.
        if (clear)
            return tr("the sign on %1 plays its burnt show again").arg(port);
        // The write time is estimated at 3.4 ms per payload byte and rounded up to whole seconds:
        // 1500 bytes give 5.1, shown as 6.
        if (result.kept)
            return tr("the sign on %1 shows the new text now, and keeps it through power cuts "
                      "until it is cleared or burnt over; writing it takes the sign up to %2 "
                      "seconds")
                .arg(port)
                .arg(qCeil(result.payloadBytes * 3.4 / 1000));
        return tr("the sign on %1 shows the new text now, until it is cleared or the power is "
                  "cut; then its burnt show plays again")
            .arg(port);
    case LiveFailure::TooBig:
        // The character count beside each byte limit comes from liveShowCharacters on that same
        // limit, so it follows kLiveShowBytes here and kLiveKeepBytes below.
        return tr("the live show needs %1 bytes, more than the %2 (about %3 characters) the "
                  "sign's memory takes; shorten it, or burn it (燒錄, --upload)")
            .arg(result.payloadBytes)
            .arg(kLiveShowBytes)
            .arg(liveShowCharacters(kLiveShowBytes));
    case LiveFailure::TooBigToKeep:
        return tr("the live show needs %1 bytes; the sign keeps at most %2 (about %3 characters) "
                  "through power cuts: shorten it, send it without keeping it, or burn it "
                  "(燒錄, --upload)")
            .arg(result.payloadBytes)
            .arg(kLiveKeepBytes)
            .arg(liveShowCharacters(kLiveKeepBytes));
    case LiveFailure::NoPort:
        return noPort(port);
    case LiveFailure::NotSerialPort:
        return notSerialPort(port);
    case LiveFailure::PortGone:
        return tr("the port %1 went away; the sign shows what it showed: plug the board in "
                  "again and send again")
            .arg(port);
    case LiveFailure::PermissionDenied:
        return noPermission(port);
    case LiveFailure::NoPlayer:
        return tr("the board on %1 does not answer as the sign's player: it holds an Arduino "
                  "sketch, nothing, or an older player; burn the player first (燒錄, --upload)")
            .arg(port);
    case LiveFailure::NoAnswer:
        return tr("the sign on %1 did not answer; it shows what it showed: check the USB cable "
                  "and send again")
            .arg(port);
    case LiveFailure::Refused:
        // detail carries the sign's error number as text. toInt() turns it back into the code
        // liveError reads, and text that is not a number becomes 0.
        return tr("the sign on %1 did not take it (%2); it shows what it showed: send again")
            .arg(port, liveError(result.detail.toInt()));
    case LiveFailure::Failed:
        return tr("sending to %1 failed: %2; plug the board in again and send again")
            .arg(port, result.detail);
    }
    return {};
}

QString Messages::liveError(int error)
{
    switch (error) {
    case LIVE_BAD_CHECK:
        return tr("it arrived damaged");
    case LIVE_TOO_BIG:
        return tr("too big for its memory");
    case LIVE_UNKNOWN_TYPE:
        return tr("its player does not know this message; burn this version's player");
    case LIVE_BAD_SHOW:
        return tr("the show was malformed");
    case LIVE_TOO_BIG_TO_KEEP:
        return tr("too big to keep through power cuts");
    case LIVE_BUSY:
        return tr("it was still keeping the show before");
    case LIVE_BAD_TIME:
        return tr("the PC's clock is set past 2099; set it right");
    default:
        // Codes without a sentence of their own are shown by number rather than dropped.
        return tr("error %1").arg(error);
    }
}

QString Messages::sendingLive()
{
    return tr("waiting for the sign to answer…");
}

QString Messages::needsGif(const QString &option)
{
    return tr("--%1 needs --gif").arg(option);
}

QString Messages::badTime(const QString &given)
{
    return tr("\"%1\" is no time from 2000 to 2099; write it as \"2027-01-17 08:00:00\"")
        .arg(given);
}

QString Messages::clockNotSet()
{
    return tr("its clock is not set, as the sign did not answer after the burn; a live "
              "connection or another burn sets it");
}

QString Messages::needsLive(const QString &option)
{
    return tr("--%1 needs --live and the sign's port").arg(option);
}

QString Messages::canceled(bool spoiled)
{
    // spoiled picks between a sign left mid-burn with the walking dot and a sign left untouched.
    return spoiled ? tr("the burn was stopped part way, and the sign shows a dot walking along "
                        "its bottom row until it is burnt again")
                   : tr("the burn was stopped before anything was written; the sign is as it was");
}

QString Messages::flashTooBig(qint64 needed)
{
    // kImageLimit is the same cap signImage checks, so the sentence names the number that was
    // passed.
    return tr("the texts need %1 bytes of flash, more than the %2 the board takes below its "
              "bootloader; shorten them")
        .arg(needed)
        .arg(kImageLimit);
}

QString Messages::showTooBig(qint64 needed)
{
    // Same cap as flashTooBig, with advice worded for a show's scenes.
    return tr("the show needs %1 bytes of flash, more than the %2 the board takes below its "
              "bootloader; use fewer scenes or shorter texts")
        .arg(needed)
        .arg(kImageLimit);
}

QString Messages::outputIsPort(const QString &option, const QString &port)
{
    return tr("--%1 names %2, the port --upload burns to; give --%1 a file").arg(option, port);
}

QString Messages::badShow(const QString &path, const QString &where)
{
    return tr("%1 is not a show this program reads: %2").arg(path, where);
}

QString Messages::largerThan(qint64 bytes)
{
    return tr("it is larger than %1 bytes").arg(bytes);
}

QString Messages::stage(BurnStage stage, int percent)
{
    switch (stage) {
    case BurnStage::Connecting:
        return tr("connecting to the board");
    case BurnStage::Reading:
        return tr("reading what the board holds");
    case BurnStage::Writing:
        // Only writing and verifying put the percent in the sentence; connecting and reading
        // ignore it.
        return tr("writing %1%").arg(percent);
    case BurnStage::Verifying:
        return tr("verifying %1%").arg(percent);
    }
    return {};
}

QString Messages::noPortChosen()
{
    return tr("no port is chosen; plug the board in, then pick or type its port");
}

QString Messages::portKind(SerialPortEntry::Kind kind)
{
    switch (kind) {
    case SerialPortEntry::Kind::Mega:
        // The board's product name is left untranslated.
        return QStringLiteral("Arduino Mega 2560");
    case SerialPortEntry::Kind::Clone:
        return tr("a USB serial chip, maybe a compatible board");
    case SerialPortEntry::Kind::Other:
        // Other falls through to the empty string, so port() shows only the device's own
        // description.
        break;
    case SerialPortEntry::Kind::Builtin:
        return tr("the computer's own serial port, not an Arduino");
    }
    return {};
}

QString Messages::port(const SerialPortEntry &port)
{
    const QString kind = portKind(port.kind);
    // With either part empty, plain joining yields the other part alone with no stray colon; both
    // empty give an empty string.
    if (kind.isEmpty() || port.description.isEmpty())
        return kind + port.description;
    // The second tr() argument tells translators what the two placeholders hold.
    return tr("%1: %2", "a port's kind, the device's own name").arg(kind, port.description);
}

QString Messages::noBoard()
{
    return tr("no board is plugged in");
}

QString Messages::plugBoardIn()
{
    return tr("no board is plugged in; plug it in by USB and list the ports again");
}

QString Messages::cannotRead(const QString &path, const QString &reason)
{
    return tr("cannot read %1: %2").arg(path, reason);
}

QString Messages::cannotWrite(const QString &path, const QString &reason)
{
    return tr("cannot write %1: %2").arg(path, reason);
}

QString Messages::cannotEncode(const QString &reason)
{
    return tr("cannot write the sketch in Big5: %1").arg(reason);
}

QString Messages::cannotWriteStandardOutput(const QString &reason)
{
    return tr("cannot write to standard output: %1").arg(reason);
}

QString Messages::closed()
{
    return tr("it is closed");
}

QString Messages::notUtf8(const QString &path, qsizetype offset)
{
    return tr("%1 is not UTF-8: byte %2 is invalid").arg(path).arg(offset);
}

QString Messages::tooLong(bool title, int limit)
{
    // Two whole sentences are used instead of one with "title" or "text" filled in, so a
    // translation can word each its own way.
    return (title ? tr("the title is longer than the %1 characters a text box takes; shorten it")
                  : tr("the text is longer than the %1 characters a text box takes; shorten it"))
        .arg(limit);
}

QString Messages::sramWarning(int needed, int limit)
{
    return tr("the sketch needs %1 bytes of SRAM, more than the board's %2; shorten the text, or "
              "burn it (燒錄, --upload) or make it a show (節目, --show): those keep texts in "
              "flash, which holds about 7,000 characters")
        .arg(needed)
        .arg(limit);
}

QString Messages::titleTooWide(int columns, int shown)
{
    return tr("the title is %1 columns wide; the sign shows its first %2").arg(columns).arg(shown);
}

QString Messages::noGlyph(const QString &face, const QStringList &characters, bool otherFace)
{
    // Each character arrives already paired with its code point, and the list is joined with a
    // translated comma.
    const QString list = characters.join(tr(", "));
    if (!otherFace)
        return tr("%1 has no glyph for %2; the sign shows a box").arg(face, list);
    // With another face drawing them, the pronoun follows the count: one character gives "draws
    // it" and more give "draws them".
    return (characters.size() > 1 ? tr("%1 has no glyph for %2; another installed face draws them")
                                  : tr("%1 has no glyph for %2; another installed face draws it"))
        .arg(face, list);
}

QString Messages::noFonts()
{
    return tr("no fonts are installed, so every character is a box; %1")
        .arg(howToAddFaces(standInPackages({kFaceMing, kFaceKai})));
}

QString Messages::noFace(const QString &face)
{
    return tr("neither %1 nor a face standing in for it is installed, so the sign shows the "
              "text in another font; %2")
        .arg(face, howToAddFaces(standInPackages({face})));
}

QString Messages::interrupted(const QString &signalName)
{
    return tr("stopped by %1").arg(signalName);
}

QString Messages::burnInterrupted(const QString &signalName, bool spoiled)
{
    // The same split as canceled(), with the signal's name filled in.
    return (spoiled ? tr("stopped by %1 part way through the burn; the sign shows a dot walking "
                         "along its bottom row until it is burnt again")
                    : tr("stopped by %1 before anything was written; the sign is as it was"))
        .arg(signalName);
}

QString Messages::closeWhileUploading()
{
    return tr("the burn is not finished: closing now leaves part of the show on the board, and "
              "the sign shows a dot walking along its bottom row until you burn again. Close "
              "anyway?");
}

QString Messages::gifTooBig(double minutes, double megabytes)
{
    // Minutes show one decimal and megabytes none, so 12.34 minutes and 40.6 MB read "12.3" and
    // "41". The caps come from GifEstimate.
    return tr("the GIF would play %1 minutes and take about %2 MB, more than the %3 minutes or "
              "%4 MB a GIF may; use fewer repeats, faster speeds or shorter texts")
        .arg(minutes, 0, 'f', 1)
        .arg(megabytes, 0, 'f', 0)
        .arg(GifEstimate::kMaxMinutes)
        .arg(GifEstimate::kMaxMegabytes);
}

QString Messages::notRegularFile(const QString &path)
{
    return tr("%1 is not a file but a FIFO, a device or a folder; open a show file").arg(path);
}

QString Messages::cannotReadStandardInput(const QString &reason)
{
    return tr("cannot read standard input: %1; give the input through a pipe or a file")
        .arg(reason);
}

QString Messages::unexpectedArgument(const QString &argument)
{
    return tr("unexpected argument '%1'; put it after its option, such as --text").arg(argument);
}

QString Messages::unknownFace(const QString &face)
{
    return tr("unknown face '%1'; use %2").arg(face, faceChoices());
}

QString Messages::unknownLayout(const QString &layout, const QStringList &layouts)
{
    // The known layouts come from the caller and are joined as "a, b or c" by oneOf.
    return tr("unknown layout '%1'; use %2").arg(layout, oneOf(layouts));
}

QString Messages::needsPort(const QString &option)
{
    return tr("--%1 needs the board's port, such as %2; --list-ports lists the ports")
        .arg(option, examplePort());
}

QString Messages::bothGiven(const QString &option, const QString &other)
{
    return tr("--%1 and --%2 both given; give one of them").arg(option, other);
}

QString Messages::sameOutput(const QString &option, const QString &other, const QString &path)
{
    return tr("--%1 and --%2 both name %3; give each its own file").arg(option, other, path);
}

QString Messages::bothReadStandardInput()
{
    return tr("--title-file and --text-file cannot both read standard input; give one of them a "
              "file");
}

QString Messages::exitStatuses()
{
    return tr("Exit status:\n"
              "  0        done\n"
              "  1        failed; one message on standard error says why and what to do\n"
              "  2        bad usage\n"
              "  128 + N  stopped by signal N (Ctrl+C, kill, a closed terminal); the message "
              "says whether a burn had begun writing");
}

QString Messages::tryHelp(const QString &program)
{
    return tr("Try '%1 --help' for more information.").arg(program);
}

QString Messages::faceChoices()
{
    QStringList faces;
    for (const FaceName &face : kFaces)
        faces.append(QStringLiteral("%1 (%2)").arg(face.name, face.shortName));
    return oneOf(faces);
}

QString Messages::warning(const QString &warning)
{
    // Wraps another sentence, such as one from sketchWarnings, in a translated prefix.
    return tr("warning: %1").arg(warning);
}

QString Messages::writingGif(int percent)
{
    return tr("writing the GIF %1%").arg(percent);
}
