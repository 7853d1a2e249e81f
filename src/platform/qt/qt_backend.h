// The window back end on Qt Widgets: every form is a top-level widget showing the form's
// composed picture; timers, message boxes, settings, key state and the single instance on Qt.
#pragma once

#include <memory>
#include <string>

#include "platform/window_backend.h"

class QMessageBox;

namespace platform::qt {

// Makes the Qt application object when there is none yet (with Argc and Argv, which must live
// as long as the program) and installs the Qt back end. On the "offscreen" platform message
// boxes are not shown: they are answered at once (OK, or No) and written to the error output,
// unless a responder answers them.
void Install(int& argc, char** argv);
// As Install, for tests: a Qt application with no arguments.
void InstallForTests();

// The message box that asks Request, owned by the active form's window (else the first shown
// form's), so that it stands over that window; where the form is drawn scaled, its text and
// icon are drawn at the same factor.
std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest& request,
                                            const std::string& title);

// On the "offscreen" platform no one can answer a box: writes "Title: Text" (UTF-8) to the error
// output and returns true; elsewhere returns false and writes nothing.
bool WriteMessageIfOffscreen(const std::string& title, const std::string& text);

// A failure that ends the program before any window: written to the error output as
// "Title: Text" (UTF-8) for a player at a terminal, and shown in an error box for one who started
// the program from the desktop (not on the "offscreen" platform, where no one can answer it).
void ShowStartFailure(const std::string& title, const std::string& text);

// The cursor picture of a compiled-in cursor resource (3000 to 3021) as 32-bit ARGB rows,
// with its hot spot; false when there is no such resource.
bool CursorPicture(int resourceId, RgbImage& picture, TPoint& hotSpot);

// Where the running copy listens under Name: a socket in InstanceFolder, a folder only this
// user can use; '' when there is none.
std::string InstanceSocketPath(const std::string& name);

}  // namespace platform::qt
