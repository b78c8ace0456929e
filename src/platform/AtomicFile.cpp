#include "platform/AtomicFile.h"

#include "platform/DeviceNames.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

// Passes writes on to a file and keeps the errno of the first that fails:
// QSaveFile says "Unknown error" for a write a full disk cut short.
class ErrnoKeeper : public QIODevice
{
public:
    explicit ErrnoKeeper(QFileDevice &file) : m_file(file)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    // Runs a step that sets errno when it fails; false when it or a write before failed.
    bool step(bool (*run)(QFileDevice &))
    {
        errno = 0;
        if (run(m_file))
            return failure == 0;
        keep();
        return false;
    }
    // The system's words for the failure, or the file's own.
    QString reason() const
    {
        return failure != 0 ? QString::fromStdString(std::generic_category().message(failure))
                            : m_file.errorString();
    }
    int failure = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        errno = 0;
        const qint64 written = m_file.write(data, size);
        if (written != size)
            keep();
        return written;
    }

private:
    void keep()
    {
        if (failure == 0)
            failure = errno;
    }
    QFileDevice &m_file;
};

} // namespace

bool saveAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    return saveAtomically(
        path, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); }, error);
}

bool saveAtomically(const QString &path, const std::function<bool(QIODevice &)> &write,
                    QString *error)
{
    // A device or a FIFO (/dev/null, a pipe to a reader) is written to, never
    // replaced: swapping a regular file in would break whatever else uses it.
    if (isDevicePath(path)) {
        QFile file(deviceFileName(path));
        ErrnoKeeper keeper(file);
        if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && write(keeper) &&
            keeper.step([](QFileDevice &f) { return f.flush(); }))
            return true;
        *error = keeper.reason();
        return false;
    }
    if (const QString reason = reservedNameReason(path); !reason.isEmpty()) {
        *error = reason;
        return false;
    }
    QSaveFile file(path);
    ErrnoKeeper keeper(file);
    // commit() misses an error that only its own final flush meets, so flush first.
    if (file.open(QIODevice::WriteOnly) && write(keeper) &&
        keeper.step([](QFileDevice &f) { return f.flush(); }) &&
        keeper.step([](QFileDevice &f) { return static_cast<QSaveFile &>(f).commit(); }))
        return true;
    *error = keeper.reason();
    return false;
}

bool makeFolderFor(const QString &path, QString *error)
{
    // std::filesystem, unlike QDir::mkpath, says why a folder cannot be made.
    std::error_code failure;
    std::filesystem::create_directories(
        std::filesystem::path(QFileInfo(path).absolutePath().toStdU16String()), failure);
    if (!failure)
        return true;
    *error = QString::fromStdString(failure.message());
    return false;
}
