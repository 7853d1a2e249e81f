/*
 * Plays PCM buffers described by a WaveHeader on the default Qt audio output, one buffer at a time
 * per output. QtWaveDevice::Open checks the format and creates a QtWaveOutput. Write wraps the
 * header's bytes in a LoopSource, which a QAudioSink pulls from and which repeats them for the
 * header's loop count, then starts a 20 ms poll. Poll or Reset ends the buffer through Finish.
 * Finish moves the header from in-queue to done and posts the done callback to the device's
 * context object. The header is referenced until Finish, so it must outlive the playback.
 */
#include "platform/audio/qt_wave_device.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr qint64 kLatencyMs = 60;  // what the output adds after the last sample it was given

// Hands the sink the samples of one buffer, pass after pass.
class LoopSource : public QIODevice {
  public:
    LoopSource(const uint8_t* data, qint64 length, uint32_t passes)
        : data_(data), length_(length), passesLeft_(passes == 0 ? 1 : passes) {
        // A buffer with no bytes is exhausted from the start, so Poll finishes it after only the
        // latency wait.
        exhausted_ = length_ <= 0;
        open(QIODevice::ReadOnly);
    }
    void BreakLoop() { broken_ = true; }
    bool Exhausted() const { return exhausted_; }
    qint64 Delivered() const { return delivered_; }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return exhausted_; }
    qint64 bytesAvailable() const override {
        // Counts only the rest of the current pass plus what QIODevice holds; later passes are not
        // included.
        return exhausted_ ? 0 : (length_ - pos_) + QIODevice::bytesAvailable();
    }

  protected:
    qint64 readData(char* out, qint64 max) override {
        qint64 copied = 0;
        // For example, with length 100, 3 passes and max 250: 100 bytes are copied, then a rewind,
        // 100 more, another rewind, then 50. The call returns 250 with pos_ at 50.
        while (copied < max && !exhausted_) {
            if (pos_ >= length_) {
                // BreakLoop takes effect at the next end of a pass: the current pass still plays
                // out, then the source is exhausted.
                if (passesLeft_ > 1 && !broken_) {
                    --passesLeft_;
                    pos_ = 0;
                } else {
                    exhausted_ = true;
                    break;
                }
            }
            qint64 part = std::min(max - copied, length_ - pos_);
            std::memcpy(out + copied, data_ + pos_, static_cast<size_t>(part));
            pos_ += part;
            copied += part;
        }
        delivered_ += copied;
        return copied;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    const uint8_t* data_;
    qint64 length_;
    qint64 pos_ = 0;
    uint32_t passesLeft_;
    bool broken_ = false;
    bool exhausted_ = false;
    qint64 delivered_ = 0;
};

class QtWaveOutput : public WaveOutput {
  public:
    QtWaveOutput(QObject* context, const QAudioDevice& device, const QAudioFormat& format,
                 int bytesPerSecond, WaveDoneCallback done)
        : context_(context), bytesPerSecond_(bytesPerSecond), done_(std::move(done)) {
        sink_ = std::make_unique<QAudioSink>(device, format);
        poll_.setInterval(20);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    }
    ~QtWaveOutput() override {
        // Destroying an output mid-buffer goes through Reset, so the header is still marked done
        // and its callback is still posted.
        Reset();
        sink_.reset();
    }

    bool Write(WaveHeader& header) override {
        // A second Write while a buffer is in flight is refused, as is a header without data.
        if (header_ || !header.data) return false;
        // A buffer loops only when both the begin and end loop flags are set; otherwise
        // header.loops is ignored and it plays once.
        bool loops = (header.flags & (kWaveHeaderBeginLoop | kWaveHeaderEndLoop)) ==
                     (kWaveHeaderBeginLoop | kWaveHeaderEndLoop);
        source_ =
            std::make_unique<LoopSource>(header.data, header.length, loops ? header.loops : 1);
        sink_->start(source_.get());
        // An underrun is tolerated. Any other error refuses the buffer and leaves the header's
        // flags untouched.
        if (sink_->error() != QAudio::NoError && sink_->error() != QAudio::UnderrunError) {
            sink_->stop();
            source_.reset();
            return false;
        }
        // Done is cleared and in-queue is set while the sink plays the header's bytes.
        header.flags = (header.flags & ~kWaveHeaderDone) | kWaveHeaderInQueue;
        header_ = &header;
        clock_.start();
        poll_.start();
        return true;
    }

    void BreakLoop() override {
        if (source_) source_->BreakLoop();
    }

    void Reset() override {
        if (!header_) return;
        sink_->stop();
        Finish();
    }

  private:
    // The sink reads ahead; the buffer is done once the source is exhausted and the time its
    // bytes take to play has passed since the start (or the sink gave up).
    void Poll() {
        if (!header_) return;
        bool failed = sink_->state() == QAudio::StoppedState && sink_->error() != QAudio::NoError;
        if (!failed) {
            if (!source_->Exhausted()) return;
            // For example, 44100 Hz 16-bit stereo is 176400 bytes per second, so 88200 bytes play
            // for 500 ms and the buffer is done at 560 ms elapsed.
            qint64 playMs = bytesPerSecond_ > 0 ? source_->Delivered() * 1000 / bytesPerSecond_ : 0;
            if (clock_.elapsed() < playMs + kLatencyMs) return;
        }
        sink_->stop();
        Finish();
    }

    void Finish() {
        poll_.stop();
        // header_ is cleared first, so Poll and Reset treat the output as idle from here on.
        WaveHeader* header = header_;
        header_ = nullptr;
        header->flags = (header->flags & ~kWaveHeaderInQueue) | kWaveHeaderDone;
        source_.reset();
        if (done_) {
            // The callback and message are captured by value, so the posted call does not reach
            // into this output, which may be gone by then.
            WaveDoneCallback done = done_;
            WaveDoneMessage message{header, header->user};
            QMetaObject::invokeMethod(
                context_, [done, message] { done(message); }, Qt::QueuedConnection);
        }
    }

    QObject* context_;
    int bytesPerSecond_;
    WaveDoneCallback done_;
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<LoopSource> source_;
    WaveHeader* header_ = nullptr;
    QTimer poll_;
    QElapsedTimer clock_;  // since the buffer was written
};

}  // namespace

struct QtWaveDevice::Impl {
    QObject context;  // done events are queued to it; they die with the device
};

QtWaveDevice::QtWaveDevice() : impl_(std::make_unique<Impl>()) {}
QtWaveDevice::~QtWaveDevice() = default;

bool QtWaveDevice::DevicePresent() {
    if (!QCoreApplication::instance()) return false;
    return !QMediaDevices::audioOutputs().isEmpty();
}

std::unique_ptr<WaveOutput> QtWaveDevice::Open(const WaveFormat& format, WaveDoneCallback done) {
    if (!DevicePresent()) return nullptr;
    // Only PCM with at least one channel and a nonzero rate is accepted; bit depths are checked
    // below.
    if (format.formatTag != kWaveFormatPcm || format.channels == 0 || format.samplesPerSec == 0)
        return nullptr;
    QAudioFormat qtFormat;
    qtFormat.setSampleRate(static_cast<int>(format.samplesPerSec));
    qtFormat.setChannelCount(format.channels);
    switch (format.bitsPerSample) {
        case 8:
            qtFormat.setSampleFormat(QAudioFormat::UInt8);
            break;
        case 16:
            qtFormat.setSampleFormat(QAudioFormat::Int16);
            break;
        case 32:
            qtFormat.setSampleFormat(QAudioFormat::Int32);
            break;
        default:
            return nullptr;
    }
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(qtFormat)) return nullptr;
    // Asking for the bytes of one second (1000000 µs) gives the rate Poll uses to turn delivered
    // bytes into playing time.
    int bytesPerSecond = qtFormat.bytesForDuration(1000000);
    return std::make_unique<QtWaveOutput>(&impl_->context, device, qtFormat, bytesPerSecond,
                                          std::move(done));
}

}  // namespace platform
