// The hint browser's whole run, as its program starts it.
#pragma once

// One copy at a time (a second start brings the first to the front and ends), the main window,
// then the message loop until the window closes. Needs the Qt back end installed. Gives the
// program's exit code: 1 when the hint file could not be read.
int RunHintBrowser();
