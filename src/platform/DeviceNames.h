#pragma once

#include <QString>

// Whether path names a device or a FIFO, which is written to in place, never
// replaced: on Linux one that exists; on Windows also a bare device name
// such as NUL, CON or COM1, which every folder has.
bool isDevicePath(const QString &path);
// The name a device path opens by.
QString deviceFileName(const QString &path);

// Why no file can be made at path, when the system keeps its name for a
// device (Windows: COM1.ino, aux.txt); empty otherwise.
QString reservedNameReason(const QString &path);
