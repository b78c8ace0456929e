#pragma once

#include <QList>
#include <QString>

// A serial port a board may be on.
struct SerialPortEntry
{
    // Builtin: no USB device behind it (a motherboard's COM1, /dev/ttyS0), so
    // never the board, which always comes by USB.
    enum class Kind { Mega, Clone, Other, Builtin };

    QString path;
    QString description;
    Kind kind = Kind::Other;
    bool operator==(const SerialPortEntry &) const = default;
};

// What a port with these USB ids is likely to be.
SerialPortEntry::Kind portKind(quint16 vendor, quint16 product);

// Megas first, then the USB-serial chips of clones, then other USB devices, then
// the built-in ports; by path within each.
QList<SerialPortEntry> orderedPorts(QList<SerialPortEntry> ports);

// The serial ports of this machine, ordered.
QList<SerialPortEntry> availablePorts();
