#pragma once

#include <QString>

// The Arduino IDE's sketchbook: ~/Arduino on Linux, Documents\Arduino on Windows.
QString arduinoSketchbook();

// Whether folder lies in one of the system's own folders, where installed
// programs live: /usr, /opt, /bin and /sbin; C:\Program Files, C:\Program
// Files (x86), a user's AppData\Local\Programs and C:\Windows; on Windows
// also a folder, or a folder's subfolder, that the installer put its
// uninstaller in.
bool isSystemFolder(const QString &folder);

// Where Qt's own translations (qtbase_*.qm) are.
QString qtTranslationsFolder();
