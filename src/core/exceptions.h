// The exception classes of the program's recoverable errors.
#pragma once

#include "platform/exception.h"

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
