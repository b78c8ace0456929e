#pragma once

#include <QStringList>

// What the user is told to do about the system itself, which differs between systems.

// How to install faces (新細明體, 標楷體): the Debian packages of their
// stand-ins on Linux, Windows' optional feature.
QString howToAddFaces(const QStringList &faces);

// How to get at a serial port the system refused to open.
QString howToOpenPort();

// What a board's port is called here, as an example.
QString examplePort();
