#include "platform/SystemHelp.h"

#include "canvas/CanvasFont.h"

#include <QCoreApplication>

QString howToAddFaces(const QStringList &faces)
{
    QStringList packages;
    for (const QString &face : faces)
        packages.append(face == kFaceKai ? QStringLiteral("fonts-cns11643-kai")
                                         : QStringLiteral("fonts-arphic-uming"));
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
