#pragma once

// Whether standard error goes to a terminal, where progress may redraw its line.
bool standardErrorIsTerminal();

// Whether the standard stream fd (0, 1 or 2) was open when the program started.
// On Linux a closed one is given /dev/null, so no file the program opens later
// takes its number and receives what was meant for the stream; Windows never
// hands a stream's number to a file.
bool holdStandardStream(int fd);

// Whether the window system Qt will pick (QT_QPA_PLATFORM, or X11 and
// Wayland by default) has a display to show windows on.
bool displayFound();

// Before the application object of the command line, which draws text but
// shows nothing: a platform that needs no display, the system's own faces,
// and a console that shows UTF-8.
void prepareCommandLine();

// After the command line's application object: the faces installed for this
// user alone, which the window's platform finds by itself (Windows).
void addUserFonts();

// Before the application object of the window: Qt's FreeType engine, so a
// face file gives the same columns on every system.
void prepareWindow();
