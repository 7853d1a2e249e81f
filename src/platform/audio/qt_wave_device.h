// Wave output device on Qt Multimedia (QAudioSink); "done" events arrive through the Qt event loop.
#pragma once

#include <memory>

#include "platform/wave_device.h"

namespace platform {

class QtWaveDevice : public WaveDevice {
  public:
    QtWaveDevice();
    ~QtWaveDevice() override;
    // True when a Qt application runs and the system has an audio output.
    bool DevicePresent() override;
    std::unique_ptr<WaveOutput> Open(const WaveFormat& format, WaveDoneCallback done) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
