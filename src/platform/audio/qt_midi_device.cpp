/*
 * Plays one MIDI song at a time through the default Qt audio output, using a FluidSynth renderer
 * that QtMidiDevice builds once and hands to every sequencer it creates. Open reads the whole file
 * into memory. Play restarts the renderer and wraps it in a RenderSource that a QAudioSink pulls
 * 16-bit stereo samples from, then starts a 50 ms poll. Poll decides the song is over by comparing
 * elapsed time with the playing time of the samples delivered, tears the audio down and, if asked,
 * queues the notify handler. Stop and Close bump a serial so that a notification queued earlier is
 * ignored.
 */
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
#include <vector>

#include "platform/audio/fluid_midi_renderer.h"
#include "platform/data_file.h"
#include "platform/exception.h"

namespace platform {

namespace {

// The renderer is built at this rate and the sink uses it too, so one frame is 4 bytes (2 channels
// of 16 bits) and 176400 bytes are one second.
constexpr int kSampleRate = 44100;
constexpr qint64 kLatencyMs = 60;  // what the output adds after the last sample it was given

// Hands the sink what the synthesiser renders, until the song is over.
class RenderSource : public QIODevice {
  public:
    explicit RenderSource(FluidMidiRenderer& renderer) : renderer_(renderer) {
        open(QIODevice::ReadOnly);
    }
    bool Exhausted() const { return renderer_.Finished(); }
    qint64 Delivered() const { return delivered_; }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return renderer_.Finished(); }
    // The renderer cannot tell ahead how much it will produce, so 1 << 20 bytes are claimed until
    // it finishes.
    qint64 bytesAvailable() const override { return renderer_.Finished() ? 0 : 1 << 20; }

  protected:
    qint64 readData(char* out, qint64 max) override {
        // Reads stay frame-aligned: max 4098 gives 1024 frames and the 2 spare bytes are left
        // unfilled. Render returns fewer frames, down to 0, at the end.
        size_t frames = static_cast<size_t>(max / 4);
        qint64 bytes =
            static_cast<qint64>(renderer_.Render(reinterpret_cast<int16_t*>(out), frames) * 4);
        // Poll turns this running total into playing time.
        delivered_ += bytes;
        return bytes;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    FluidMidiRenderer& renderer_;
    qint64 delivered_ = 0;
};

class QtMidiSequencer : public MidiSequencer {
  public:
    explicit QtMidiSequencer(std::shared_ptr<FluidMidiRenderer> renderer)
        : renderer_(std::move(renderer)) {
        poll_.setInterval(50);
        // The timer runs only while playing: Play starts it and Silence stops it.
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    }
    ~QtMidiSequencer() override { Close(); }

    void Open(const std::string& path) override {
        // A sequencer holds one song; Close must come before opening another.
        if (!path_.empty()) throw MidiError("a song is already open");
        std::vector<uint8_t> song;
        try {
            song = ReadDataFile(path, kMaxSongFileSize);
        } catch (const FileException& e) {
            throw MidiError(e.what());
        }
        if (!FluidMidiRenderer::IsMidiSong(song)) throw MidiError("not a MIDI file: " + path);
        song_ = std::move(song);
        path_ = path;
        // Play restarts the renderer, so each Play begins at the song's start.
        mode_ = MidiMode::Stopped;
    }

    void Play(bool notifyAtEnd) override {
        if (path_.empty()) throw MidiError("no song is open");
        // A Play during playback does nothing, and its notifyAtEnd is ignored.
        if (mode_ == MidiMode::Playing) return;
        if (!renderer_->Start(song_)) throw MidiError("cannot play " + path_);
        QAudioFormat format;
        format.setSampleRate(kSampleRate);
        format.setChannelCount(2);
        format.setSampleFormat(QAudioFormat::Int16);
        QAudioDevice device = QMediaDevices::defaultAudioOutput();
        // The renderer was already started, so it is stopped before throwing.
        if (device.isNull()) {
            renderer_->Stop();
            throw MidiError("no audio output");
        }
        source_ = std::make_unique<RenderSource>(*renderer_);
        sink_ = std::make_unique<QAudioSink>(device, format);
        sink_->start(source_.get());
        // Only open and fatal errors fail Play. Silence releases the sink and source and stops the
        // renderer before the throw.
        if (sink_->error() == QAudio::OpenError || sink_->error() == QAudio::FatalError) {
            Silence();
            throw MidiError("cannot open the audio output");
        }
        notify_ = notifyAtEnd;
        mode_ = MidiMode::Playing;
        clock_.start();
        poll_.start();
    }

    void Stop() override {
        if (mode_ == MidiMode::Playing) {
            Silence();
            mode_ = MidiMode::Stopped;
        }
        // The serial moves even when nothing plays, so any notification still queued is dropped.
        ++serial_;
    }

    void Close() override {
        Stop();
        path_.clear();
        song_.clear();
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

    // The song is over once the synthesiser has nothing more and the time the rendered samples
    // take to play has passed since the start (or the sink gave up).
    void Poll() {
        if (mode_ != MidiMode::Playing) return;
        // A sink that stopped with an error ends the song at once, so Poll does not wait on
        // samples that will never play.
        bool failed = sink_->state() == QAudio::StoppedState && sink_->error() != QAudio::NoError;
        if (!failed) {
            if (!source_->Exhausted()) return;
            // For example, 176400 delivered bytes give 1000 ms, so the song counts as over at 1060
            // ms elapsed.
            qint64 playMs = source_->Delivered() * 1000 / (kSampleRate * 4);
            if (clock_.elapsed() < playMs + kLatencyMs) return;
        }
        Silence();
        mode_ = MidiMode::Stopped;
        if (!notify_) return;
        // If Stop or Close runs before the queued call is delivered, serial_ has moved on and the
        // handler is skipped.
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
    std::vector<uint8_t> song_;  // the open song's file, read whole
    MidiMode mode_ = MidiMode::NotOpen;
    bool notify_ = false;
    int serial_ = 0;  // changes on stop and close, so that an older notification is dropped
    std::function<void()> handler_;
    QObject context_;  // queued notifications die with the sequencer
    QTimer poll_;
    QElapsedTimer clock_;  // since the song started
};

}  // namespace

QtMidiDevice::QtMidiDevice(std::string soundFont)
    : soundFont_(soundFont.empty() ? FluidMidiRenderer::DefaultSoundFont() : std::move(soundFont)) {
}

QtMidiDevice::~QtMidiDevice() = default;

bool QtMidiDevice::DevicePresent() {
    if (!QCoreApplication::instance() || QMediaDevices::audioOutputs().isEmpty()) return false;
    // The renderer is built at most once, the first time an output is present. If its SoundFont
    // fails to load, renderer_ stays null and later calls return false without trying again.
    if (!tried_) {
        tried_ = true;
        auto renderer = std::make_shared<FluidMidiRenderer>(soundFont_, kSampleRate);
        if (renderer->SoundFontLoaded()) renderer_ = std::move(renderer);
    }
    return renderer_ != nullptr;
}

std::unique_ptr<MidiSequencer> QtMidiDevice::CreateSequencer() {
    if (!DevicePresent()) return nullptr;
    // Every sequencer from this device shares the same renderer.
    return std::make_unique<QtMidiSequencer>(renderer_);
}

}  // namespace platform
