#include "platform/SystemHelp.h"

#include <QCoreApplication>

QString howToAddFaces(const QStringList &)
{
    // Both come in one optional feature, which Settings has moved between versions.
    return QCoreApplication::translate(
        "Messages",
        "in Settings, search for Optional features and add Chinese (Traditional) Supplemental "
        "Fonts");
}

QString howToOpenPort()
{
    // Windows lets one program at a time have a port.
    return QCoreApplication::translate(
        "Messages", "close the program that holds it, such as the Arduino IDE's serial monitor");
}

QString examplePort()
{
    return QStringLiteral("COM3");
}
