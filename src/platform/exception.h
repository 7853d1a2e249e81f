// The platform's general exception class and the stream, file and cast errors derived from it.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// The general exception class: carries a message. Font errors, the "EOF" end signal of
// ReadTextLine and every error class of the program derive from it (or are it).
class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& Message) : std::runtime_error(Message) {}
    std::string Message() const { return what(); }
};

// A stream could not deliver or take the bytes asked for (a read past the end, a failed write,
// a bad seek).
class StreamException : public Exception {
  public:
    using Exception::Exception;
};

// A file could not be opened, created, read or written; the message names the file.
class FileException : public StreamException {
  public:
    using StreamException::StreamException;
};

// An object was not of the class the code expected (for example a node in a named list that
// is not a named node).
class InvalidCastException : public Exception {
  public:
    InvalidCastException() : Exception("Invalid class typecast") {}
    using Exception::Exception;
};

}  // namespace platform
