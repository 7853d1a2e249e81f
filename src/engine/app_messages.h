// Letting the application process its pending window messages from inside long engine work.
#pragma once

// platform::ProcessMessages when a window back end is installed; nothing otherwise.
void ProcessPendingMessages();
