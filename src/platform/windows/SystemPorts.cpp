/*
 * Lists the serial ports Windows knows by reading the names under the SERIALCOMM registry key.
 * Each name is joined to what SetupAPI has on the present devices of the ports class: a
 * description and USB vendor and product ids. portDevices builds a map keyed by upper-case port
 * name, and systemPorts looks each registry name up in it. A port with no matching device keeps an
 * empty description and no ids.
 */
#include "platform/SystemPorts.h"

#include <QHash>
#include <QRegularExpression>

#include <iterator>

#include <windows.h>
// initguid.h first, so GUID_DEVCLASS_PORTS is defined here rather than looked for in a library.
#include <devguid.h>
#include <initguid.h>
#include <setupapi.h>

namespace {

// What the device manager knows of a port.
struct PortDevice
{
    QString description;
    std::optional<SystemPort::UsbIds> usb;
};

QString registryText(HKEY key, const wchar_t *name)
{
    wchar_t text[256] = {};
    // RegGetValueW takes the buffer size in bytes, not characters; a longer value fails and gives
    // an empty string.
    DWORD size = sizeof text;
    if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return {};
    return QString::fromWCharArray(text);
}

// A text property; of a list (the hardware ids), the first and most precise.
QString deviceText(HDEVINFO devices, SP_DEVINFO_DATA &device, DWORD property)
{
    wchar_t text[512] = {};
    // The size passed is one character short, so the zeroed last element stays a terminator. For a
    // list, the first entry ends at its own null, so only it is read.
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, property, nullptr,
                                           reinterpret_cast<BYTE *>(text),
                                           sizeof text - sizeof *text, nullptr))
        return {};
    return QString::fromWCharArray(text);
}

// USB\VID_2341&PID_0042&REV_0001, FTDIBUS\COMPORT&VID_0403&PID_6001
std::optional<SystemPort::UsbIds> usbIds(const QString &hardwareId)
{
    // For USB\VID_2341&PID_0042 the captures are 2341 and 0042, read as hex ids 0x2341 and 0x0042.
    static const QRegularExpression ids(QStringLiteral("VID_([0-9A-F]{4}).*PID_([0-9A-F]{4})"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = ids.match(hardwareId);
    if (!match.hasMatch())
        return std::nullopt;
    return SystemPort::UsbIds{match.captured(1).toUShort(nullptr, 16),
                              match.captured(2).toUShort(nullptr, 16)};
}

// The ports' devices by port name, upper case.
QHash<QString, PortDevice> portDevices()
{
    QHash<QString, PortDevice> found;
    const HDEVINFO devices =
        SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return found;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    // SetupDiEnumDeviceInfo fails past the last device, which ends the loop.
    for (DWORD i = 0; SetupDiEnumDeviceInfo(devices, i, &device); ++i) {
        const HKEY key =
            SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (key == INVALID_HANDLE_VALUE)
            continue;
        const QString name = registryText(key, L"PortName");
        RegCloseKey(key);
        // The device description lacks the "(COM5)" the friendly name repeats.
        if (!name.isEmpty())
            found.insert(name.toUpper(), {deviceText(devices, device, SPDRP_DEVICEDESC),
                                          usbIds(deviceText(devices, device, SPDRP_HARDWAREID))});
    }
    SetupDiDestroyDeviceInfoList(devices);
    return found;
}

} // namespace

QList<SystemPort> systemPorts()
{
    QList<SystemPort> ports;
    // The serial drivers, Wine's too, name each port they serve here.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS)
        return ports;
    const QHash<QString, PortDevice> devices = portDevices();
    for (DWORD i = 0;; ++i) {
        wchar_t driver[256];
        DWORD driverLength = DWORD(std::size(driver));
        wchar_t name[64] = {};
        // The size is in bytes, kept one character short so the zeroed buffer stays terminated.
        DWORD nameSize = sizeof name - sizeof *name;
        DWORD type = 0;
        const LSTATUS status = RegEnumValueW(key, i, driver, &driverLength, nullptr, &type,
                                             reinterpret_cast<BYTE *>(name), &nameSize);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        // A value that fails to read, such as one too long, or that is not a string is skipped
        // without ending the loop.
        if (status != ERROR_SUCCESS || type != REG_SZ)
            continue;
        const QString path = QString::fromWCharArray(name);
        // A name with no device gives a default PortDevice: empty description, no ids.
        const PortDevice device = devices.value(path.toUpper());
        ports.append({path, device.description, device.usb});
    }
    RegCloseKey(key);
    return ports;
}
