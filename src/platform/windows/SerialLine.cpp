#include "platform/SerialLine.h"

#include <QFileInfo>

#include <algorithm>
#include <string>
#include <thread>

#include <windows.h>

namespace {

// A read ends once the bytes stop coming for this long; the deadline is kept by waiting.
constexpr DWORD kByteGapMs = 10;

QString systemWords(DWORD error)
{
    // As on other systems, a deadline needs no words.
    if (error == WAIT_TIMEOUT)
        return {};
    wchar_t *words = nullptr;
    const DWORD size = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&words), 0, nullptr);
    const QString text = size > 0 ? QString::fromWCharArray(words, int(size)).trimmed()
                                  : QStringLiteral("error %1").arg(error);
    LocalFree(words);
    return text;
}

DWORD msUntil(SerialLine::Clock::time_point deadline)
{
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - SerialLine::Clock::now());
    return left.count() > 0 ? DWORD(left.count()) : 0;
}

// What a failed transfer says about the port: an unplugged USB port fails in several ways,
// and under Wine a port on a pseudo-terminal whose other end closed fails in two more.
SerialLine::Failure failureOf(DWORD error)
{
    switch (error) {
    case WAIT_TIMEOUT:
        return SerialLine::Failure::Timeout;
    case ERROR_BAD_COMMAND:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_OPERATION_ABORTED:
    case ERROR_GEN_FAILURE:
    case ERROR_INVALID_HANDLE:
    case ERROR_BROKEN_PIPE:
    case ERROR_NOT_READY:
        return SerialLine::Failure::Gone;
    default:
        return SerialLine::Failure::Other;
    }
}

bool isComPortName(const QString &path)
{
    if (path.size() < 4 || !path.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        return false;
    return std::all_of(path.begin() + 3, path.end(),
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// COM10 and up open only as \\.\COM10; the short form is what people type.
std::wstring devicePath(const QString &path)
{
    return (isComPortName(path) ? QStringLiteral("\\\\.\\") + path : path).toStdWString();
}

// One overlapped ReadFile or WriteFile, begun by start, waited for until the deadline.
// Returns the bytes moved; error is ERROR_SUCCESS, WAIT_TIMEOUT, or the system's.
template <typename Start>
DWORD transfer(HANDLE handle, Start start, SerialLine::Clock::time_point deadline, DWORD &error)
{
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!overlapped.hEvent) {
        error = GetLastError();
        return 0;
    }
    DWORD moved = 0;
    error = start(&overlapped) ? ERROR_SUCCESS : GetLastError();
    if (error == ERROR_SUCCESS || error == ERROR_IO_PENDING) {
        const bool late =
            WaitForSingleObject(overlapped.hEvent, msUntil(deadline)) != WAIT_OBJECT_0;
        if (late)
            CancelIoEx(handle, &overlapped);
        // Even a canceled transfer has to end before its buffer and overlapped go.
        error =
            GetOverlappedResult(handle, &overlapped, &moved, TRUE) ? ERROR_SUCCESS : GetLastError();
        if (late && error == ERROR_OPERATION_ABORTED)
            error = WAIT_TIMEOUT;
    }
    CloseHandle(overlapped.hEvent);
    if (error == ERROR_SUCCESS && moved == 0 && msUntil(deadline) == 0)
        error = WAIT_TIMEOUT;
    return moved;
}

} // namespace

QString SerialLine::portName(const QString &typed)
{
    // COM12 and \\.\COM12 are device names, never files in the current folder.
    if (isComPortName(typed) || typed.startsWith(QLatin1String("\\\\.\\")))
        return typed.toUpper();
    return QFileInfo(typed).absoluteFilePath();
}

bool SerialLine::open(const QString &path, bool keepRunning)
{
    close();
    m_failure = Failure::None;
    m_path = path;
    const std::wstring name = devicePath(path);
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return fail(Failure::NoSuchFile, systemWords(error));
        case ERROR_ACCESS_DENIED: {
            // A folder refuses to open as a file. A port says the same when another
            // program holds it, and the system's words tell the user so.
            const DWORD attributes = GetFileAttributesW(name.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                return fail(Failure::NotTerminal, {});
            return fail(Failure::PermissionDenied, systemWords(error));
        }
        default:
            return fail(Failure::Other, systemWords(error));
        }
    }
    DCB settings{};
    settings.DCBlength = sizeof settings;
    if (GetFileType(handle) != FILE_TYPE_CHAR || !GetCommState(handle, &settings)) {
        CloseHandle(handle);
        return fail(Failure::NotTerminal, {});
    }
    settings.BaudRate = CBR_115200;
    settings.ByteSize = 8;
    settings.Parity = NOPARITY;
    settings.StopBits = ONESTOPBIT;
    settings.fBinary = TRUE;
    settings.fParity = FALSE;
    settings.fOutxCtsFlow = FALSE;
    settings.fOutxDsrFlow = FALSE;
    settings.fDsrSensitivity = FALSE;
    settings.fDtrControl = keepRunning ? DTR_CONTROL_DISABLE : DTR_CONTROL_ENABLE;
    settings.fRtsControl = keepRunning ? RTS_CONTROL_DISABLE : RTS_CONTROL_ENABLE;
    settings.fOutX = FALSE;
    settings.fInX = FALSE;
    settings.fErrorChar = FALSE;
    settings.fNull = FALSE;
    // Otherwise one framing error stops every read until ClearCommError.
    settings.fAbortOnError = FALSE;
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = kByteGapMs;
    if (!SetCommState(handle, &settings) || !SetCommTimeouts(handle, &timeouts)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        return fail(Failure::Other, systemWords(error));
    }
    m_handle = qintptr(handle);
    return true;
}

void SerialLine::close()
{
    if (m_handle != kClosed)
        CloseHandle(HANDLE(m_handle));
    m_handle = kClosed;
}

bool SerialLine::present() const
{
    // A COM port is a name in the DOS device table only while its device is plugged in.
    std::wstring name = devicePath(m_path);
    if (name.starts_with(L"\\\\.\\"))
        name.erase(0, 4);
    wchar_t target[MAX_PATH];
    return QueryDosDeviceW(name.c_str(), target, MAX_PATH) != 0 ||
           GetFileAttributesW(devicePath(m_path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void SerialLine::pulseReset()
{
    const HANDLE handle = HANDLE(m_handle);
    // Wine refuses these on a port over a pseudo-terminal: nothing to reset there.
    // The board resets on the falling edge, through a capacitor: a short low will do.
    EscapeCommFunction(handle, CLRDTR);
    EscapeCommFunction(handle, CLRRTS);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EscapeCommFunction(handle, SETDTR);
    EscapeCommFunction(handle, SETRTS);
}

void SerialLine::flushInput()
{
    PurgeComm(HANDLE(m_handle), PURGE_RXCLEAR);
}

bool SerialLine::write(const QByteArray &bytes, Clock::time_point deadline)
{
    const HANDLE handle = HANDLE(m_handle);
    qsizetype done = 0;
    while (done < bytes.size()) {
        DWORD error = ERROR_SUCCESS;
        done += transfer(
            handle,
            [&](OVERLAPPED *overlapped) {
                return WriteFile(handle, bytes.constData() + done, DWORD(bytes.size() - done),
                                 nullptr, overlapped);
            },
            deadline, error);
        if (error != ERROR_SUCCESS)
            return fail(failureOf(error), systemWords(error));
    }
    return true;
}

QByteArray SerialLine::read(qsizetype count, Clock::time_point deadline)
{
    const HANDLE handle = HANDLE(m_handle);
    QByteArray bytes(count, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < count) {
        DWORD error = ERROR_SUCCESS;
        done += transfer(
            handle,
            [&](OVERLAPPED *overlapped) {
                return ReadFile(handle, bytes.data() + done, DWORD(count - done), nullptr,
                                overlapped);
            },
            deadline, error);
        if (error != ERROR_SUCCESS) {
            fail(failureOf(error), systemWords(error));
            break;
        }
    }
    bytes.truncate(done);
    return bytes;
}
