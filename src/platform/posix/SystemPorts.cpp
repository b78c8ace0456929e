#include "platform/SystemPorts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString attribute(const QString &directory, const char *name)
{
    QFile file(directory + u'/' + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

// The USB device a tty hangs below, an interface or two down, holds the ids and names.
void findUsb(SystemPort &port, const QString &ttyDevice)
{
    for (QString device = QFileInfo(ttyDevice).canonicalFilePath();
         device.startsWith(QLatin1String("/sys/devices/")); device = QFileInfo(device).path()) {
        bool vendorRead = false;
        bool productRead = false;
        const quint16 vendor = attribute(device, "idVendor").toUShort(&vendorRead, 16);
        const quint16 product = attribute(device, "idProduct").toUShort(&productRead, 16);
        if (!vendorRead || !productRead)
            continue;
        port.usb = SystemPort::UsbIds{vendor, product};
        port.description = attribute(device, "product");
        if (port.description.isEmpty())
            port.description = attribute(device, "manufacturer");
        return;
    }
}

} // namespace

QList<SystemPort> systemPorts()
{
    QList<SystemPort> ports;
    const QDir ttys(QStringLiteral("/sys/class/tty"));
    for (const QString &name : ttys.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString tty = ttys.filePath(name);
        const QString device = tty + QStringLiteral("/device");
        // Consoles and pseudo-terminals have no device behind them; a UART the
        // kernel keeps a name for but found no chip at says its type is 0.
        if (!QFileInfo::exists(device) || attribute(tty, "type") == u"0")
            continue;
        SystemPort port{QStringLiteral("/dev/") + name, {}, {}};
        findUsb(port, device);
        ports.append(port);
    }
    return ports;
}
