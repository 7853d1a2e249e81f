// The program's log on standard error, and the sink tests take its lines with.
#include "platform/log.h"

#include <cstdio>
#include <utility>

namespace platform {

namespace {
LogSink& TheSink() {
    static LogSink sink;
    return sink;
}
}  // namespace

void Log(const std::string& Line) {
    if (TheSink()) {
        TheSink()(Line);
        return;
    }
    std::fprintf(stderr, "%s\n", Line.c_str());
    std::fflush(stderr);
}

void SetLogSink(LogSink Sink) {
    TheSink() = std::move(Sink);
}

}  // namespace platform
