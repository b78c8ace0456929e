#include "platform/DeviceNames.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The device a file name opens instead of a file: its part before the first
// dot, trailing spaces dropped, when that is one of the names every folder has.
QString deviceOf(const QString &path)
{
    const QString stem = QFileInfo(path).fileName().section(u'.', 0, 0).trimmed().toUpper();
    for (const char *device : {"CON", "PRN", "AUX", "NUL"})
        if (stem == QLatin1String(device))
            return stem;
    if (stem.size() == 4 &&
        (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
        stem[3] >= u'1' && stem[3] <= u'9')
        return stem;
    return {};
}

} // namespace

bool isDevicePath(const QString &path)
{
    return deviceOf(path).compare(QFileInfo(path).fileName(), Qt::CaseInsensitive) == 0;
}

QString deviceFileName(const QString &path)
{
    // Qt opens paths in their \\?\ form, where device names are plain names;
    // \\.\ reaches the device, and the console's output is CONOUT$.
    const QString device = deviceOf(path);
    return QStringLiteral("\\\\.\\") + (device == u"CON" ? QStringLiteral("CONOUT$") : device);
}

QString reservedNameReason(const QString &path)
{
    const QString device = deviceOf(path);
    if (device.isEmpty() || isDevicePath(path))
        return {};
    return QCoreApplication::translate(
               "Messages", "Windows keeps the name %1 for a device; choose another file name")
        .arg(device);
}
