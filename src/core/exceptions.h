// The exception classes of the program's recoverable errors.
#pragma once

#include <cstdint>

#include "platform/exception.h"

// The string-table text "NIL pointer detected": what the game's data lacks (a room, a hot spot,
// a frame set, the picture library) raised as an AdvException.
constexpr uint16_t kNilPointer = 1350;

// Root of the program's recoverable errors; never raised itself.
class QemException : public platform::Exception {
  public:
    using platform::Exception::Exception;
};

// Errors in the game's data and scripts (a missing room, hot spot, thing or frame set, a script
// name that no room handles, an invalid rectangle, cursor keyword or customization step).
class AdvException : public QemException {
  public:
    using QemException::QemException;
};

// Errors of the image archive.
class XB7Exception : public QemException {
  public:
    using QemException::QemException;
};
