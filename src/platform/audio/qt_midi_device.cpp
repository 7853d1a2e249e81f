#include "platform/audio/qt_midi_device.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include "platform/audio/fluid_midi_renderer.h"

namespace platform {

namespace {

constexpr int kSampleRate = 44100;

// Hands the sink what the synthesiser renders, until the song is over.
class RenderSource : public QIODevice {
  public:
    explicit RenderSource(FluidMidiRenderer& renderer) : renderer_(renderer) {
        open(QIODevice::ReadOnly);
    }
    bool Exhausted() const { return renderer_.Finished(); }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return renderer_.Finished(); }
    qint64 bytesAvailable() const override { return renderer_.Finished() ? 0 : 1 << 20; }

  protected:
    qint64 readData(char* out, qint64 max) override {
        size_t frames = static_cast<size_t>(max / 4);
        return static_cast<qint64>(renderer_.Render(reinterpret_cast<int16_t*>(out), frames) * 4);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    FluidMidiRenderer& renderer_;
};

class QtMidiSequencer : public MidiSequencer {
  public:
    explicit QtMidiSequencer(std::shared_ptr<FluidMidiRenderer> renderer)
        : renderer_(std::move(renderer)) {
        poll_.setInterval(50);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    }
    ~QtMidiSequencer() override { Close(); }

    void Open(const std::string& path) override {
        if (!path_.empty()) throw MidiError("a song is already open");
        if (!FluidMidiRenderer::IsMidiFile(path)) throw MidiError("not a MIDI file: " + path);
        path_ = path;
        mode_ = MidiMode::Stopped;
    }

    void Play(bool notifyAtEnd) override {
        if (path_.empty()) throw MidiError("no song is open");
        if (mode_ == MidiMode::Playing) return;
        if (!renderer_->Start(path_)) throw MidiError("cannot play " + path_);
        QAudioFormat format;
        format.setSampleRate(kSampleRate);
        format.setChannelCount(2);
        format.setSampleFormat(QAudioFormat::Int16);
        QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            renderer_->Stop();
            throw MidiError("no audio output");
        }
        source_ = std::make_unique<RenderSource>(*renderer_);
        sink_ = std::make_unique<QAudioSink>(device, format);
        sink_->start(source_.get());
        if (sink_->error() == QAudio::OpenError || sink_->error() == QAudio::FatalError) {
            Silence();
            throw MidiError("cannot open the audio output");
        }
        notify_ = notifyAtEnd;
        mode_ = MidiMode::Playing;
        drainStarted_ = false;
        poll_.start();
    }

    void Stop() override {
        if (mode_ == MidiMode::Playing) {
            Silence();
            mode_ = MidiMode::Stopped;
        }
        ++serial_;
    }

    void Close() override {
        Stop();
        path_.clear();
        mode_ = MidiMode::NotOpen;
    }

    bool IsOpen() const override { return mode_ != MidiMode::NotOpen; }
    MidiMode Mode() const override { return mode_; }
    void SetNotifyHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

  private:
    void Silence() {
        poll_.stop();
        if (sink_) sink_->stop();
        sink_.reset();
        source_.reset();
        renderer_->Stop();
    }

    // The song is over once the synthesiser has nothing more and the sink played what it holds.
    void Poll() {
        if (mode_ != MidiMode::Playing || !source_->Exhausted()) return;
        if (!drainStarted_) {
            drainStarted_ = true;
            drain_.start();
        }
        qint64 held = std::max<qint64>(0, sink_->bufferSize() - sink_->bytesFree());
        qint64 heldMs = held * 1000 / (kSampleRate * 4);
        QAudio::State state = sink_->state();
        if (state != QAudio::IdleState && state != QAudio::StoppedState && held > 0 &&
            drain_.elapsed() <= heldMs + 500)
            return;
        Silence();
        mode_ = MidiMode::Stopped;
        if (!notify_) return;
        int serial = serial_;
        QMetaObject::invokeMethod(
            &context_,
            [this, serial] {
                if (serial == serial_ && handler_) handler_();
            },
            Qt::QueuedConnection);
    }

    std::shared_ptr<FluidMidiRenderer> renderer_;
    std::unique_ptr<RenderSource> source_;
    std::unique_ptr<QAudioSink> sink_;
    std::string path_;
    MidiMode mode_ = MidiMode::NotOpen;
    bool notify_ = false;
    int serial_ = 0;  // changes on stop and close, so that an older notification is dropped
    std::function<void()> handler_;
    QObject context_;  // queued notifications die with the sequencer
    QTimer poll_;
    QElapsedTimer drain_;
    bool drainStarted_ = false;
};

}  // namespace

QtMidiDevice::QtMidiDevice(std::string soundFont)
    : soundFont_(soundFont.empty() ? FluidMidiRenderer::DefaultSoundFont() : std::move(soundFont)) {
}

QtMidiDevice::~QtMidiDevice() = default;

bool QtMidiDevice::DevicePresent() {
    if (!QCoreApplication::instance() || QMediaDevices::audioOutputs().isEmpty()) return false;
    if (!tried_) {
        tried_ = true;
        auto renderer = std::make_shared<FluidMidiRenderer>(soundFont_, kSampleRate);
        if (renderer->SoundFontLoaded()) renderer_ = std::move(renderer);
    }
    return renderer_ != nullptr;
}

std::unique_ptr<MidiSequencer> QtMidiDevice::CreateSequencer() {
    if (!DevicePresent()) return nullptr;
    return std::make_unique<QtMidiSequencer>(renderer_);
}

}  // namespace platform
