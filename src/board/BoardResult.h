#pragma once

#include <QByteArray>
#include <QString>

// Why a burn did not succeed.
enum class BoardFailure {
    None,
    FlashTooBig,      // imageBytes exceeds the flash below the bootloader
    NoPort,           // the port does not exist
    NotSerialPort,    // the port is a file, a folder, a FIFO or a name, not a serial device
    PortGone,         // the port went away during the burn
    PermissionDenied, // the user may not open the port
    NoAnswer,         // nothing answers at step, even after signing on again
    NotBootloader,    // detail: what answered instead ("STK500_2", "hardware 0x02")
    NotMega2560,      // detail: the signature the board gave
    Garbled,          // answers at step that are no answers, even after signing on again
    Refused,          // the bootloader refused step; detail: its status
    VerifyFailed,     // detail: the first address that reads back otherwise
    Failed,           // detail: the system's words
    Canceled,
};

// Where a burn is, as its progress reports it.
enum class BurnStage { Connecting, Reading, Writing, Verifying };

// The bootloader message a failure came at.
enum class BurnStep { None, SignOn, Identify, Read, Address, Erase, Write };

struct BoardResult
{
    BoardFailure failure = BoardFailure::None;
    BurnStep step = BurnStep::None;
    QString detail;
    QString port;
    qint64 imageBytes = 0;
    // Program commands sent: 0 when the board held the image already. After a
    // failure, any at all leave the board showing the no-show pattern.
    int pagesWritten = 0;
    qint64 bytesChanged = 0; // of a finished burn: the image's bytes it wrote
    bool clockSet = false;   // after a finished burn: the sign's clock set to the PC's
    // Every byte the program and the board exchanged, for a closer look after a failure.
    QByteArray log;
};
