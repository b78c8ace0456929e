#pragma once

#include "board/BoardJob.h"
#include "board/BoardResult.h"
#include "board/LiveShow.h"
#include "board/SerialPorts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

// Every sentence the program says of a failure or a warning, once, for the
// window and the command line alike: English here, Traditional Chinese from
// the translation. Each says what went wrong and what to do.
class Messages
{
    Q_DECLARE_TR_FUNCTIONS(Messages)

public:
    // Makes tr() speak locale's language where there is a translation: these
    // sentences, and Qt's own (dialog buttons, file errors).
    static void installTranslations(const QLocale &locale);

    // The end of a burn; testPattern for the wiring test's.
    static QString board(const BoardResult &result, bool testPattern = false);
    // What a live show or a clear did to the sign on result.port.
    static QString live(const LiveResult &result, bool clear);
    static QString flashTooBig(qint64 needed);
    static QString showTooBig(qint64 needed);
    // An output option that names the port being burnt.
    static QString outputIsPort(const QString &option, const QString &port);
    // A show file that is not one; where: the place and what is wrong there.
    static QString badShow(const QString &path, const QString &where);
    // A reason: the file is larger than bytes.
    static QString largerThan(qint64 bytes);

    // What the board job is doing; percent is -1 while connecting.
    static QString stage(BurnStage stage, int percent);

    // 燒錄 with the port box empty.
    static QString noPortChosen();
    // What a port's kind says of it; empty for a USB device of no known board.
    static QString portKind(SerialPortEntry::Kind kind);
    // What a port is: its kind and the device's own name.
    static QString port(const SerialPortEntry &port);
    // No port a board may be on: the port box's hint, and --list-ports' advice.
    static QString noBoard();
    static QString plugBoardIn();

    static QString cannotRead(const QString &path, const QString &reason);
    static QString cannotWrite(const QString &path, const QString &reason);
    static QString cannotEncode(const QString &reason);
    static QString cannotWriteStandardOutput(const QString &reason);
    // A reason: the program was started with the stream closed.
    static QString closed();
    static QString notUtf8(const QString &path, qsizetype offset);
    static QString tooLong(bool title, int limit);

    // Warnings: the sketch is written, but the sign will not show what was typed.
    static QString sramWarning(int needed, int limit);
    static QString titleTooWide(int columns, int shown);
    // characters: each with its code point; otherFace: whether another installed face draws them.
    static QString noGlyph(const QString &face, const QStringList &characters, bool otherFace);
    static QString noFonts();
    static QString noFace(const QString &face);

    // Asked before the window closes mid-upload.
    static QString closeWhileUploading();

    // A signal ended the program.
    static QString interrupted(const QString &signalName);
    // A burn stopped on request; spoiled: after its first page was written.
    static QString canceled(bool spoiled);
    static QString needsLive(const QString &option);
    static QString needsGif(const QString &option);
    static QString badTime(const QString &given);
    static QString clockNotSet();
    static QString noPort(const QString &port);
    static QString notSerialPort(const QString &port);
    static QString noPermission(const QString &port);
    static QString sendingLive();
    static QString liveError(int error);
    static QString burnInterrupted(const QString &signalName, bool spoiled);

    // A GIF refused before any of it is written: its play time and size.
    static QString gifTooBig(double minutes, double megabytes);

    // A show to open that is a FIFO, a device or a folder, which the window does not wait on.
    static QString notRegularFile(const QString &path);
    static QString cannotReadStandardInput(const QString &reason);

    // The command line's usage errors; options are named without their dashes.
    static QString unexpectedArgument(const QString &argument);
    static QString unknownFace(const QString &face);
    static QString unknownLayout(const QString &layout, const QStringList &layouts);
    static QString needsPort(const QString &option);
    static QString bothGiven(const QString &option, const QString &other);
    static QString sameOutput(const QString &option, const QString &other, const QString &path);
    static QString bothReadStandardInput();
    static QString tryHelp(const QString &program);
    // The end of --help, and of the man page made from it.
    static QString exitStatuses();
    // 新細明體 (ming) or 標楷體 (kai): every face, by both its names.
    static QString faceChoices();

    static QString warning(const QString &warning);
    static QString writingGif(int percent);
};
