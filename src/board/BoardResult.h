#pragma once

#include <QString>

// Why a burn did not succeed.
enum class BoardFailure {
    None,
    FlashTooBig,      // imageBytes exceeds the flash below the bootloader
    NoPort,           // the port does not exist
    NotSerialPort,    // the port is a file, a folder, a FIFO or a name, not a serial device
    PortGone,         // the port went away during the burn
    PermissionDenied, // the user may not open the port
    NoAnswer,         // nothing answering as a Mega 2560's bootloader
    NotMega2560,      // detail: the signature the board gave
    VerifyFailed,     // detail: the first address that reads back otherwise
    Failed,           // detail: the system's words
    Canceled,
};

struct BoardResult
{
    BoardFailure failure = BoardFailure::None;
    QString detail;
    QString port;
    qint64 imageBytes = 0;
    int pagesWritten = 0; // 0: the board held the image already
    // Every byte the program and the board exchanged, for a closer look after a failure.
    QByteArray log;
};
