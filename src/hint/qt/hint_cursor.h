// The pointing hand that the about box's link shows.
#pragma once

#include <QCursor>

// Installs the program's cursor 3000 (a pointing hand) as the hand cursor; when it cannot be
// made, the system's pointing hand stays.
void LoadHintCursors();
// The hand cursor (the system's pointing hand until LoadHintCursors).
const QCursor& HintHandCursor();
