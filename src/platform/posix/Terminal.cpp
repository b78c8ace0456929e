/*
 * POSIX console and display checks: whether stderr is a terminal, filling closed standard
 * descriptors, finding a display server, and choosing offscreen for command-line runs.
 */
#include "platform/Terminal.h"

#include <QByteArrayList>
#include <QtGlobal>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

bool standardErrorIsTerminal()
{
    return isatty(fileno(stderr));
}

bool holdStandardStream(int fd)
{
    // A closed fd gets /dev/null put on it, so a later open cannot take that number. If open
    // itself lands on fd, it stays there.
    if (fcntl(fd, F_GETFD) != -1)
        return true;
    const int null = open("/dev/null", O_RDWR);
    if (null != -1 && null != fd) {
        dup2(null, fd);
        close(null);
    }
    return false;
}

bool displayFound()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    const QByteArrayList platforms =
        chosen.isEmpty() ? QByteArrayList{"xcb", "wayland"} : chosen.split(';');
    for (const QByteArray &platform : platforms) {
        if (platform.startsWith("xcb")       ? !qEnvironmentVariableIsEmpty("DISPLAY")
            : platform.startsWith("wayland") ? !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                             : !platform.isEmpty())
            return true;
    }
    return false;
}

void prepareCommandLine()
{
    // The offscreen platform reads fontconfig's faces, as the window does.
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

void prepareWindow() {}

void addUserFonts()
{
    // fontconfig already reads the user's own fonts.
}
