#pragma once

#include <QList>
#include <QString>

#include <optional>

// A serial port with a device behind it, as the system lists it. The .cpp
// asks the system, one per platform.
struct SystemPort
{
    struct UsbIds
    {
        quint16 vendor;
        quint16 product;
    };

    QString path;        // what SerialLine opens: /dev/ttyACM0, COM5
    QString description; // the device's own name, when it gives one
    // None for the computer's own ports, such as COM1.
    std::optional<UsbIds> usb;
};

// In the system's order.
QList<SystemPort> systemPorts();
