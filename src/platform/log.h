// The program's log: lines for the developer on standard error, which a test can take instead.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Writes Line (Windows-1252, no line break of its own) to the log.
void Log(const std::string& Line);

// While a sink is installed it takes every line of the log and nothing is written to standard
// error; nullptr writes to standard error again.
using LogSink = std::function<void(const std::string& Line)>;
void SetLogSink(LogSink Sink);

}  // namespace platform
