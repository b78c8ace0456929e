/*
 * Builds every sentence the program shows the user, each through Messages::tr so a catalog can
 * translate it. installTranslations loads the program's catalog and Qt's own for a locale, and
 * only texts made after it are translated. Most methods fill the %1, %2 placeholders of a sentence
 * with arg. board() maps each BoardFailure to a message and, on success, tells whether anything
 * was written and how much. oneOf and faceChoices build the choice lists used in the error texts.
 */
#include "jobs/Messages.h"

#include "board/ShowImage.h"
#include "canvas/CanvasFont.h"
#include "output/GifAnimation.h"
#include "platform/Folders.h"
#include "platform/SystemHelp.h"

#include <QTranslator>

namespace {

// a, b or c
QString oneOf(const QStringList &choices)
{
    // Joins all but the last choice with commas and puts "or" before the last: a, b and c give "a,
    // b or c". The separators are translated too.
    return Messages::tr("%1 or %2")
        .arg(choices.first(choices.size() - 1).join(Messages::tr(", ")), choices.last());
}

} // namespace

void Messages::installTranslations(const QLocale &locale)
{
    const auto load = [&](const QString &name, const QString &folder) {
        // Each translator is parented to the application, so an installed one lives as long as the
        // program; one that fails to load is deleted at once.
        auto *translator = new QTranslator(QCoreApplication::instance());
        // Looks for files named like name_ plus the locale's parts in folder, trying the more
        // specific names first.
        if (translator->load(locale, name, QStringLiteral("_"), folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    };
    // The program's catalogs come from resources, Qt's from its own translations folder.
    load(QStringLiteral("marquee-sketch"), QStringLiteral(":/i18n"));
    load(QStringLiteral("qtbase"), qtTranslationsFolder());
}

QString Messages::board(const BoardResult &result, bool testPattern)
{
    switch (result.failure) {
    case BoardFailure::None:
        // The wiring test gets its own message, since the user must now compare the sign with the
        // preview.
        if (testPattern)
            return tr("wrote the wiring test to the board on %1; compare the sign with the "
                      "preview's test pattern")
                .arg(result.port);
        // No pages written means the board already held this image.
        if (result.pagesWritten == 0)
            return tr("the board on %1 holds this already; nothing needed writing")
                .arg(result.port);
        // Page 0 goes twice: first spoiled, last whole.
        if (const qint64 changed = qint64(result.pagesWritten - 1) * 256;
            changed < result.imageBytes)
            return tr("wrote %1 of %2 bytes to the board on %3; the rest was there already")
                .arg(changed)
                .arg(result.imageBytes)
                .arg(result.port);
        // Otherwise the whole image counts as written.
        return tr("wrote %1 bytes to the board on %2").arg(result.imageBytes).arg(result.port);
    case BoardFailure::FlashTooBig:
        return flashTooBig(result.imageBytes);
    case BoardFailure::NoPort:
        return tr("there is no port %1; plug the board in and pick its port").arg(result.port);
    case BoardFailure::NotSerialPort:
        // examplePort() supplies a port name as the platform spells it.
        return tr("%1 is not a serial port; pick the board's port, such as %2")
            .arg(result.port, examplePort());
    case BoardFailure::PortGone:
        return tr("the port %1 went away during the upload; plug the board in again and upload "
                  "again")
            .arg(result.port);
    case BoardFailure::PermissionDenied:
        // howToOpenPort() adds the platform's steps for getting access to the port.
        return tr("no permission to open %1; %2").arg(result.port, howToOpenPort());
    case BoardFailure::NoAnswer:
        // The most likely causes are named, since a missing answer does not tell them apart.
        return tr("no Arduino Mega 2560 answers on %1; check that the board is a Mega 2560, "
                  "that this is its port, and that no other program, such as a serial monitor, "
                  "holds the port")
            .arg(result.port);
    case BoardFailure::NotMega2560:
        return tr("the board on %1 is not a Mega 2560 (its signature is %2); the sign needs an "
                  "Arduino Mega 2560")
            .arg(result.port, result.detail);
    case BoardFailure::VerifyFailed:
        return tr("the board on %1 did not keep what was written (%2); upload again, and if it "
                  "fails again the board's flash may be worn")
            .arg(result.port, result.detail);
    case BoardFailure::Failed:
        return tr("the upload to %1 failed: %2; plug the board in again and upload again")
            .arg(result.port, result.detail);
    case BoardFailure::Canceled:
        return tr("the upload was canceled; the board may hold part of a program: upload again");
    }
    // Reached only for a value outside the enum's cases.
    return {};
}

QString Messages::flashTooBig(qint64 needed)
{
    // kImageLimit is the flash room below the bootloader that the image must fit in.
    return tr("the texts need %1 bytes of flash, more than the %2 the board takes below its "
              "bootloader; shorten them")
        .arg(needed)
        .arg(kImageLimit);
}

QString Messages::badShow(const QString &path, const QString &where)
{
    return tr("%1 is not a show this program reads: %2").arg(path, where);
}

QString Messages::largerThan(qint64 bytes)
{
    return tr("it is larger than %1 bytes").arg(bytes);
}

QString Messages::stage(BoardJob::Stage stage, int percent)
{
    switch (stage) {
    case BoardJob::Stage::Connecting:
        return tr("connecting to the board");
    case BoardJob::Stage::Reading:
        return tr("reading what the board holds");
    case BoardJob::Stage::Writing:
        // In "%1%" only %1 is a placeholder; the trailing % is shown as it is.
        return tr("writing %1%").arg(percent);
    case BoardJob::Stage::Verifying:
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
        return QStringLiteral("Arduino Mega 2560");
    case SerialPortEntry::Kind::Clone:
        return tr("a USB serial chip, maybe a compatible board");
    case SerialPortEntry::Kind::Other:
        // Other ports get no kind, so port() shows only the device's description.
        break;
    case SerialPortEntry::Kind::Builtin:
        return tr("the computer's own serial port, not an Arduino");
    }
    return {};
}

QString Messages::port(const SerialPortEntry &port)
{
    const QString kind = portKind(port.kind);
    // When either part is empty, joining them gives the other alone, with no stray colon.
    if (kind.isEmpty() || port.description.isEmpty())
        return kind + port.description;
    // The disambiguation tells translators what the two placeholders are.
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
    // Two whole sentences rather than one with a swapped noun, so each translates naturally.
    return (title ? tr("the title is longer than the %1 characters a text box takes; shorten it")
                  : tr("the text is longer than the %1 characters a text box takes; shorten it"))
        .arg(limit);
}

QString Messages::sramWarning(int needed, int limit)
{
    // Names the two commands that keep texts in flash, in both their Chinese and option forms.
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
    const QString list = characters.join(tr(", "));
    if (!otherFace)
        return tr("%1 has no glyph for %2; the sign shows a box").arg(face, list);
    // The pronoun follows the count: "them" for several characters, "it" for one.
    return (characters.size() > 1 ? tr("%1 has no glyph for %2; another installed face draws them")
                                  : tr("%1 has no glyph for %2; another installed face draws it"))
        .arg(face, list);
}

QString Messages::noFonts()
{
    return tr("no fonts are installed, so every character is a box; %1")
        .arg(howToAddFaces({kFaceMing, kFaceKai}));
}

QString Messages::noFace(const QString &face)
{
    // Names only the chosen face in the advice on adding faces.
    return tr("neither %1 nor a face standing in for it is installed, so the sign shows the "
              "text in another font; %2")
        .arg(face, howToAddFaces({face}));
}

QString Messages::interrupted(const QString &signalName, bool upload)
{
    // An interrupted upload can leave a partial program, so only then is the extra advice added.
    return upload ? tr("stopped by %1; the board may hold part of a program: upload again")
                        .arg(signalName)
                  : tr("stopped by %1").arg(signalName);
}

QString Messages::closeWhileUploading()
{
    return tr("the upload is not finished: closing now leaves part of a program on the board, "
              "and the sign shows nothing until you upload again. Close anyway?");
}

QString Messages::gifTooBig(double minutes, double megabytes)
{
    return tr("the GIF would play %1 minutes and take about %2 MB, more than the %3 minutes or "
              "%4 MB a GIF may; use fewer repeats, faster speeds or shorter texts")
        .arg(minutes, 0, 'f', 1)
        .arg(megabytes, 0, 'f', 0)
        .arg(GifEstimate::kMaxMinutes)
        .arg(GifEstimate::kMaxMegabytes);
}

QString Messages::longerThanTextBox(const QString &field, int limit)
{
    return tr("%1 is longer than the %2 characters a text box takes; shorten it")
        .arg(field)
        .arg(limit);
}

QString Messages::notRegularFile(const QString &path)
{
    // Given when the path exists but is not a regular file.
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
    // The layouts are joined by oneOf, so the user sees every valid choice.
    return tr("unknown layout '%1'; use %2").arg(layout, oneOf(layouts));
}

QString Messages::uploadNeedsPort()
{
    return tr("--upload needs the board's port, such as %1; --list-ports lists the ports")
        .arg(examplePort());
}

QString Messages::bothGiven(const QString &option, const QString &other)
{
    return tr("--%1 and --%2 both given; give one of them").arg(option, other);
}

QString Messages::sameOutput(const QString &option, const QString &other, const QString &path)
{
    // Given when two output options name the same path.
    return tr("--%1 and --%2 both name %3; give each its own file").arg(option, other, path);
}

QString Messages::bothReadStandardInput()
{
    return tr("--title-file and --text-file cannot both read standard input; give one of them a "
              "file");
}

QString Messages::tryHelp(const QString &program)
{
    return tr("Try '%1 --help' for more information.").arg(program);
}

QString Messages::faceChoices()
{
    QStringList faces;
    // Each face appears as its name and short name, "name (short)", before oneOf joins them.
    for (const FaceName &face : kFaces)
        faces.append(QStringLiteral("%1 (%2)").arg(face.name, face.shortName));
    return oneOf(faces);
}

QString Messages::warning(const QString &warning)
{
    // Prefixes any warning text, so warnings read alike wherever they are shown.
    return tr("warning: %1").arg(warning);
}

QString Messages::writingGif(int percent)
{
    return tr("writing the GIF %1%").arg(percent);
}
