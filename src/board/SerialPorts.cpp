/*
 * Lists the machine's serial ports with the likeliest board first. availablePorts turns each
 * system port into an entry and classifies USB ones through portKind, which checks the Mega's id
 * table before the clones'. It also tags the description with the ids, then hands the list to
 * orderedPorts, which sorts by kind and by path within a kind.
 */
#include "board/SerialPorts.h"

#include "board/ArduinoMega.h"
#include "platform/SystemPorts.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

template <std::size_t N>
bool listed(const ArduinoMega::UsbId (&ids)[N], quint16 vendor, quint16 product)
{
    return std::any_of(std::begin(ids), std::end(ids), [&](const ArduinoMega::UsbId &id) {
        return id.vendor == vendor && id.product == product;
    });
}

// COM3 before COM10, ttyACM2 before ttyACM10: a trailing number counts as a number.
bool pathBefore(const QString &a, const QString &b)
{
    // Splits a path into the text before its trailing digits and those digits as a number, so
    // "COM10" gives ("COM", 10) and a path with no trailing digits gives its whole text and 0.
    const auto split = [](const QString &path) {
        qsizetype digits = path.size();
        while (digits > 0 && path[digits - 1].isDigit())
            --digits;
        return std::pair{path.left(digits), path.mid(digits).toULongLong()};
    };
    return split(a) < split(b);
}

} // namespace

SerialPortEntry::Kind portKind(quint16 vendor, quint16 product)
{
    if (listed(ArduinoMega::kUsbIds, vendor, product))
        return SerialPortEntry::Kind::Mega;
    if (listed(ArduinoMega::kCloneUsbIds, vendor, product))
        return SerialPortEntry::Kind::Clone;
    return SerialPortEntry::Kind::Other;
}

QList<SerialPortEntry> orderedPorts(QList<SerialPortEntry> ports)
{
    // Kinds compare in enum order, Mega first and Builtin last; stable_sort keeps the given order
    // of entries whose kind and path compare equal.
    std::stable_sort(ports.begin(), ports.end(), [](const auto &a, const auto &b) {
        return a.kind != b.kind ? a.kind < b.kind : pathBefore(a.path, b.path);
    });
    return ports;
}

QList<SerialPortEntry> availablePorts()
{
    QList<SerialPortEntry> ports;
    for (const SystemPort &port : systemPorts()) {
        SerialPortEntry entry{port.path, port.description, SerialPortEntry::Kind::Builtin};
        if (port.usb) {
            entry.kind = portKind(port.usb->vendor, port.usb->product);
            // Each id becomes four lowercase hex digits, so vendor 0x2341 and product 0x42 add "
            // (2341:0042)".
            entry.description += QStringLiteral(" (%1:%2)")
                                     .arg(port.usb->vendor, 4, 16, QChar(u'0'))
                                     .arg(port.usb->product, 4, 16, QChar(u'0'));
        }
        ports.append(entry);
    }
    return orderedPorts(ports);
}
