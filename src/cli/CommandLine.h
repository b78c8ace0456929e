#pragma once

#include <QIODevice>
#include <QLocale>
#include <QStringList>

// The command-line tool: arguments as QCoreApplication::arguments() gives them
// (the program name first). Writes the sketch to out or to the --output file,
// writes the sign's image as Intel HEX and burns it to a board when asked, and
// writes messages to err; progress too when err is a terminal. Returns the exit
// status: 0 done, 1 failed, 2 bad usage, 128 + N stopped by signal N. A burn
// waits in an event loop of its own. inOpen: whether standard input was open
// at start, since a closed one reads as empty.
//
//   marquee-sketch-cli --title 歡迎 --face kai --layout file -o bb.ino
//   marquee-sketch-cli --text 特價 --upload /dev/ttyACM0
int runCommandLine(const QStringList &arguments, QIODevice &out, QIODevice &err,
                   bool errIsTerminal = false, bool inOpen = true);

// The language of the tool's messages, as the environment asks for it.
QLocale commandLineLocale();
