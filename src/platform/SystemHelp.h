#pragma once

#include <QStringList>

// What the user is told to do about the system itself, which differs between systems.

// How to install faces (新細明體, 標楷體): on Linux the Debian packages of
// their stand-ins, on Windows its optional feature.
QString howToAddFaces(const QStringList &standInPackages);

// How to get at a serial port the system refused to open.
QString howToOpenPort();

// What a board's port is called here, as an example.
QString examplePort();
