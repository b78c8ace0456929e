/*
 * Linux help texts: installing missing font packages with apt, getting port access through the
 * dialout group, and a typical port name.
 */
#include "platform/SystemHelp.h"

#include <QCoreApplication>

QString howToAddFaces(const QStringList &packages)
{
    // One package picks the singular wording; the names are joined by spaces.
    return (packages.size() == 1
                ? QCoreApplication::translate("Messages",
                                              "install the Debian package: sudo apt install %1")
                : QCoreApplication::translate("Messages",
                                              "install the Debian packages: sudo apt install %1"))
        .arg(packages.join(u' '));
}

QString howToOpenPort()
{
    return QCoreApplication::translate(
        "Messages", "add yourself to the group dialout (sudo usermod -aG dialout $USER), then log "
                    "out and in again");
}

QString examplePort()
{
    return QStringLiteral("/dev/ttyACM0");
}
