#include "platform/Terminal.h"

#include <QDir>
#include <QFontDatabase>
#include <QString>
#include <QtGlobal>

#include <cstdio>

#include <io.h>
#include <shlobj.h>
#include <windows.h>

bool standardErrorIsTerminal()
{
    return _isatty(_fileno(stderr));
}

bool holdStandardStream(int fd)
{
    // A program started without a stream gets none it could mistake for a file.
    return _get_osfhandle(fd) != -1 && _get_osfhandle(fd) != -2;
}

bool displayFound()
{
    return true;
}

void prepareCommandLine()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Offscreen reads faces from one folder only: the system's, unless told another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) {
        wchar_t windows[MAX_PATH];
        const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
        if (length > 0 && length < MAX_PATH)
            qputenv("QT_QPA_FONTDIR",
                    (QString::fromWCharArray(windows, int(length)) + QStringLiteral("\\Fonts"))
                        .toLocal8Bit());
    }
    // Sketch text and messages are UTF-8; the console shows them so only when told.
    SetConsoleOutputCP(CP_UTF8);
}

void addUserFonts()
{
    // Windows 10 and 11 install a face for one user under the user's AppData,
    // a folder the offscreen platform never reads.
    wchar_t *local = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local))) {
        const QDir fonts(QString::fromWCharArray(local) +
                         QStringLiteral("/Microsoft/Windows/Fonts"));
        for (const QString &file : fonts.entryList(
                 {QStringLiteral("*.ttf"), QStringLiteral("*.ttc"), QStringLiteral("*.otf")},
                 QDir::Files))
            QFontDatabase::addApplicationFont(fonts.filePath(file));
    }
    CoTaskMemFree(local);
}

void prepareWindow()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
}
