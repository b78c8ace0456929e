/*
 * POSIX answers for the sketchbook folder, system install folders and Qt's translations folder.
 */
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

QString arduinoSketchbook()
{
    return QDir::homePath() + QStringLiteral("/Arduino");
}

bool isSystemFolder(const QString &folder)
{
    // The canonical path resolves links, and the added slash lets /usr itself match while /usrx
    // does not.
    const QString path = QFileInfo(folder).canonicalFilePath() + u'/';
    for (const char *system : {"/usr/", "/opt/", "/bin/", "/sbin/"}) {
        if (path.startsWith(QLatin1String(system)))
            return true;
    }
    return false;
}

QString qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}
