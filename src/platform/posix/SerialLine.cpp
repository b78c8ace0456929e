/*
 * Opens a character device as a raw 8N1 serial line at 115200 baud and moves bytes through it
 * against a deadline. The descriptor is nonblocking, so read and write loop over the system call.
 * When a call would block, they poll until the device is ready or the deadline passes. Each
 * failure goes through fail with a Failure kind and the system's words. open closes any earlier
 * line first; the other calls use m_handle as they find it.
 */
#include "platform/SerialLine.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

int msUntil(SerialLine::Clock::time_point deadline)
{
    // Milliseconds left, truncated and clamped at 0 for poll's timeout: a passed deadline makes
    // poll return at once.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SerialLine::Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

// What a failed read or write of an open device says about it.
SerialLine::Failure failureOf(int error)
{
    // These three errors count as the device being gone; any other is Other.
    return error == EIO || error == ENXIO || error == ENODEV ? SerialLine::Failure::Gone
                                                             : SerialLine::Failure::Other;
}

} // namespace

QString SerialLine::portName(const QString &typed)
{
    return QFileInfo(typed).absoluteFilePath();
}

bool SerialLine::open(const QString &path, bool keepRunning)
{
    close();
    m_failure = Failure::None;
    m_path = path;
    const QByteArray name = QFile::encodeName(path);
    struct stat status
    {
    };
    // stat comes before open, so a missing path reports NoSuchFile and a non-character file
    // reports NotTerminal without being opened.
    if (stat(name.constData(), &status) != 0) {
        const int error = errno;
        return fail(error == ENOENT || error == ENOTDIR ? Failure::NoSuchFile : Failure::Other,
                    systemWords(error));
    }
    // Opening a FIFO or a file is no business of ours.
    if (!S_ISCHR(status.st_mode))
        return fail(Failure::NotTerminal, {});

    // O_NOCTTY keeps the device from becoming the controlling terminal. O_NONBLOCK keeps open from
    // waiting on the modem lines, and the read and write loops depend on it.
    const int fd = ::open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM)
            return fail(Failure::PermissionDenied, systemWords(error));
        if (error == ENOENT || error == ENXIO || error == ENODEV)
            return fail(Failure::NoSuchFile, systemWords(error));
        return fail(Failure::Other, systemWords(error));
    }
    if (!isatty(fd)) {
        ::close(fd);
        return fail(Failure::NotTerminal, {});
    }
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(Failure::Other, systemWords(error));
    }
    cfmakeraw(&settings);
    // After raw mode: one stop bit, no parity, no hardware or software flow control, and CLOCAL so
    // the modem lines are ignored.
    settings.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    // Without HUPCL, DTR stays up when the line closes, so closing does not pulse a reset.
    if (keepRunning)
        settings.c_cflag &= ~HUPCL;
    settings.c_iflag &= ~(IXON | IXOFF | IXANY);
    // A read returns at once with whatever is there, possibly nothing.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    cfsetispeed(&settings, B115200);
    cfsetospeed(&settings, B115200);
    if (tcsetattr(fd, TCSANOW, &settings) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(Failure::Other, systemWords(error));
    }
    m_handle = fd;
    return true;
}

void SerialLine::close()
{
    if (m_handle != kClosed)
        ::close(int(m_handle));
    m_handle = kClosed;
}

bool SerialLine::present() const
{
    return QFile::exists(m_path);
}

void SerialLine::pulseReset()
{
    const int fd = int(m_handle);
    int lines = TIOCM_DTR | TIOCM_RTS;
    // A pseudo-terminal refuses both: nothing to reset there.
    // The board resets on the falling edge, through a capacitor: a short low will do.
    ioctl(fd, TIOCMBIC, &lines);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ioctl(fd, TIOCMBIS, &lines);
}

void SerialLine::flushInput()
{
    tcflush(int(m_handle), TCIFLUSH);
}

bool SerialLine::write(const QByteArray &bytes, Clock::time_point deadline)
{
    const int fd = int(m_handle);
    qsizetype done = 0;
    // A partial write advances done and tries the rest. EAGAIN, EINTR or a zero return falls
    // through to poll.
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (put > 0) {
            done += put;
            continue;
        }
        const int error = errno;
        if (put < 0 && error != EAGAIN && error != EINTR)
            return fail(failureOf(error), systemWords(error));
        pollfd wait{fd, POLLOUT, 0};
        const int ready = poll(&wait, 1, msUntil(deadline));
        if (ready == 0)
            return fail(Failure::Timeout, {});
        if (ready < 0 && errno != EINTR) {
            const int error = errno;
            return fail(Failure::Other, systemWords(error));
        }
        // Any error bit from poll means the device went away; otherwise the loop writes again.
        if (wait.revents & (POLLHUP | POLLERR | POLLNVAL))
            return fail(Failure::Gone, {});
    }
    return true;
}

QByteArray SerialLine::read(qsizetype count, Clock::time_point deadline)
{
    const int fd = int(m_handle);
    QByteArray bytes(count, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(count - done));
        if (got > 0) {
            done += got;
            continue;
        }
        // With VMIN and VTIME 0 an empty line reads as 0 bytes; poll says whether it hung up.
        const int error = errno;
        if (got < 0 && error != EAGAIN && error != EINTR) {
            fail(failureOf(error), systemWords(error));
            break;
        }
        pollfd wait{fd, POLLIN, 0};
        const int ready = poll(&wait, 1, msUntil(deadline));
        if (ready == 0) {
            fail(Failure::Timeout, {});
            break;
        }
        if (ready < 0 && errno != EINTR) {
            fail(Failure::Other, systemWords(errno));
            break;
        }
        if (wait.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            fail(Failure::Gone, {});
            break;
        }
    }
    // Cut to what arrived. If 4 bytes are asked for and 3 come before the deadline, 3 bytes return
    // and the failure is Timeout.
    bytes.truncate(done);
    return bytes;
}
