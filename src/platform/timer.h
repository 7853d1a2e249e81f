// A timer: calls OnTimer every Interval milliseconds while enabled, on the window thread.
#pragma once

#include <functional>

namespace platform {

class Timer {
  public:
    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    std::function<void(Timer& sender)> OnTimer;

    // Called by the window back end when the interval has passed.
    void Fire();

  private:
    void Restart();
    int interval_ = 1000;
    bool enabled_ = false;
    bool running_ = false;
};

}  // namespace platform
