// A timer on the window thread.
#include "platform/timer.h"

#include "platform/application.h"
#include "platform/window_backend.h"

namespace platform {

Timer::Timer() = default;

Timer::~Timer() {
    // Stops only a running timer, and only while a back end exists, so a timer that outlives the
    // back end does not raise.
    if (running_ && HasWindowBackend()) GetWindowBackend().StopTimer(*this);
}

void Timer::SetInterval(int milliseconds) {
    // Negative values become 0, and an interval of 0 keeps the timer stopped even while enabled.
    if (milliseconds < 0) milliseconds = 0;
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    Restart();
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
}

void Timer::Restart() {
    WindowBackend& backend = GetWindowBackend();
    if (running_) backend.StopTimer(*this);
    // running_ records what the back end was told, so StopTimer is called only for a started
    // timer. Each change begins a full new interval.
    running_ = enabled_ && interval_ > 0;
    if (running_) backend.StartTimer(*this, interval_);
}

void Timer::Fire() {
    // A firing that arrives after the timer was disabled is ignored.
    if (!enabled_) return;
    if (OnTimer) OnTimer(*this);
    AfterEvent();
}

}  // namespace platform
