/*
 * Treats any existing path that is neither file nor folder as a device, opens it by its own name,
 * and reserves no names.
 */
#include "platform/DeviceNames.h"

#include <QFileInfo>

bool isDevicePath(const QString &path)
{
    const QFileInfo target(path);
    return target.exists() && !target.isFile() && !target.isDir();
}

QString deviceFileName(const QString &path)
{
    return path;
}

QString reservedNameReason(const QString &)
{
    return {};
}
