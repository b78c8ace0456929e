/*
 * Runs the steps the window and the command line share: collecting warnings about a sketch, saving
 * output files, building the board image and reading a show file. Each step reports through a
 * JobResult. A failure carries status 1 and a sentence from Messages, and success is the default
 * result, so both front ends say the same thing.
 */
#include "common/SignJobs.h"

#include "board/ShowImage.h"
#include "common/Messages.h"
#include "generator/BoardMemory.h"
#include "output/ShowFile.h"
#include "platform/AtomicFile.h"
#include "platform/ReadLimited.h"

#include <QFileInfo>

QStringList sketchWarnings(const SketchData &data, const TextNotes &notes, const QString &face,
                           bool toBoard)
{
    QStringList warnings;
    // Still a valid sketch, so it is written; but the user must hear it will not run.
    if (const int needed = sketchSramBytes(data); !toBoard && needed > kBoardSramBytes)
        warnings.append(Messages::sramWarning(needed, kBoardSramBytes));
    if (notes.titleColumns > SketchData::kTitleColumns)
        warnings.append(Messages::titleTooWide(notes.titleColumns, SketchData::kTitleColumns));
    if (notes.noFonts)
        warnings.append(Messages::noFonts());
    if (notes.noFace)
        warnings.append(Messages::noFace(face));
    // Runs twice. Characters another installed face draws get the first warning, and those that
    // show as a box get the second. The format pairs each character with its code point.
    for (const bool otherFace : {true, false}) {
        const QStringList characters = missingCharacters(
            notes, otherFace, Messages::tr("%1 (%2)", "a character, its code point"));
        if (!characters.isEmpty())
            warnings.append(Messages::noGlyph(face, characters, otherFace));
    }
    return warnings;
}

JobResult writeOutput(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    QString reason;
    // The folder is made first, so a path into a folder that does not exist yet can still be
    // written. reason is filled in by whichever step failed.
    if (!makeFolderFor(path, &reason) || !saveAtomically(path, write, &reason))
        return JobResult::failed(Messages::cannotWrite(path, reason));
    return {};
}

JobResult writeOutput(const QString &path, const QByteArray &bytes)
{
    // A short write counts as a failure, since every byte must be written.
    return writeOutput(path,
                       [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); });
}

JobResult signImage(const SignShow &sign, QByteArray *image)
{
    // The size is worked out before the image is built, so an oversized show is refused without
    // building it.
    if (const qint64 bytes = showImageBytes(sign); bytes > kImageLimit)
        return JobResult::failed(Messages::flashTooBig(bytes));
    *image = showImage(sign);
    return {};
}

JobResult readShowFile(const QString &path, Show *show)
{
    QByteArray bytes;
    QString reason;
    // Opening a FIFO waits for a writer, which would freeze the window.
    if (const QFileInfo info(path); info.exists() && !info.isFile())
        return JobResult::failed(Messages::notRegularFile(path));
    if (!readLimited(path, kShowFileLimit, &bytes, &reason))
        return JobResult::failed(Messages::cannotRead(path, reason));
    // A file holding more than kShowFileLimit bytes is turned away as a bad show before any
    // parsing.
    if (bytes.size() > kShowFileLimit)
        return JobResult::failed(Messages::badShow(path, Messages::largerThan(kShowFileLimit)));
    if (!readShow(bytes, show, &reason))
        return JobResult::failed(Messages::badShow(path, reason));
    return {};
}
