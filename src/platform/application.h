// The application: its title, the message loop, pending events, and the idle and activate events.
#pragma once

#include <functional>
#include <string>

namespace platform {

// The title shown for the program (message boxes, task bar); Windows-1252.
void SetApplicationTitle(const std::string& title);
const std::string& ApplicationTitle();

// Handles every pending event (paints, timers, input) and returns.
void ProcessMessages();
// Runs the message loop until the first form closes or TerminateApplication is called.
void RunApplication();
void TerminateApplication();

// Called when the application has handled all pending events and is about to wait.
void SetIdleHandler(std::function<void()> handler);
// Called when the application becomes the active one.
void SetActivateHandler(std::function<void()> handler);
// Used by the window back ends.
void NotifyIdle();
void NotifyActivate();
// After every event the layer delivered: shows what was drawn outside painting.
void AfterEvent();

}  // namespace platform
