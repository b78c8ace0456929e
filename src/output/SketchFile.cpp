#include "output/SketchFile.h"

#include "platform/AtomicFile.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>

bool SketchFile::open()
{
    return AnsiSink::open() && makeFolderFor(m_path, &m_error);
}

bool SketchFile::close()
{
    return saveAtomically(m_path, bytes(), &m_error);
}

bool folderTakesFiles(const QString &folder)
{
    // An installed program never writes beside itself, even as root.
    return !isSystemFolder(folder) && QFileInfo(folder).isWritable();
}

QString sketchFilePath(const QString &programFolder,
                       const std::function<bool(const QString &)> &takesFiles)
{
    const QString besideProgram = programFolder + QStringLiteral("/bb");
    // A bb folder made ready beside the program counts, even when the rest of its folder is shut.
    const QString receiving = QFileInfo(besideProgram).isDir() ? besideProgram : programFolder;
    const QString folder =
        takesFiles(receiving) ? besideProgram : arduinoSketchbook() + QStringLiteral("/bb");
    return QDir::toNativeSeparators(folder + QStringLiteral("/bb.ino"));
}
