#include "platform/Folders.h"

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
