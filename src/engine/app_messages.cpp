/*
 * Hands pending window messages to the platform only while a window back end exists.
 */
#include "engine/app_messages.h"

#include "platform/application.h"
#include "platform/window_backend.h"

void ProcessPendingMessages() {
    if (platform::HasWindowBackend()) platform::ProcessMessages();
}
