#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <shlobj.h>

QString arduinoSketchbook()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
           QStringLiteral("/Arduino");
}

bool isSystemFolder(const QString &folder)
{
    // The installer leaves its uninstaller beside the programs, wherever the
    // user chose to install them; a copy from the zip has none.
    const QDir dir(folder);
    if (dir.exists(QStringLiteral("uninstall.exe")) ||
        dir.exists(QStringLiteral("../uninstall.exe")))
        return true;
    const QString path = QFileInfo(folder).canonicalFilePath() + u'/';
    // Known folders, not fixed paths: Windows may live on another drive. A
    // per-user install goes to UserProgramFiles, which the user may write to.
    for (const KNOWNFOLDERID &id : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86,
                                    FOLDERID_UserProgramFiles, FOLDERID_Windows}) {
        wchar_t *known = nullptr;
        const QString system = SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &known))
                                   ? QFileInfo(QString::fromWCharArray(known)).canonicalFilePath()
                                   : QString();
        CoTaskMemFree(known);
        if (!system.isEmpty() && path.startsWith(system + u'/', Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString qtTranslationsFolder()
{
    // No Qt is installed beside the program: the build embeds qtbase's Chinese.
    return QStringLiteral(":/qt-translations");
}
