// Drives the game's main window as a player would: a fresh copy of the install folder, the real
// start-up on the Qt back end (offscreen), clicks and mouse moves on the window, real timer
// ticks (counted, and with the game's millisecond clock moving one tick's length with each, so
// a busy machine makes a walk slower, never different), answered message boxes, the lines of
// the game's log, and what the game shows: room, flags, pack and pixels.
#pragma once

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../fixtures/starter_world.h"
#include "content/content_classes.h"
#include "core/recreate.h"
#include "engine/form_tlm.h"
#include "engine/game_start.h"
#include "engine/pack.h"
#include "engine/room.h"
#include "engine/room_types.h"
#include "engine/tick_counter.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/xb7_library.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/headless_midi_device.h"
#include "platform/headless_wave_device.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/paint_box.h"
#include "platform/palette.h"
#include "platform/panel.h"
#include "platform/qt/qt_backend.h"
#include "platform/tick_count.h"

namespace e2e {

class GameDriver {
  public:
    // A private folder for this run: the install copy, and the temporary, settings and runtime
    // folders (so the single-instance socket and the stored settings are this run's own).
    // The engine's tests play the starter world; the story's tests ask for the shipped one.
    enum class Script { Starter, Story };
    explicit GameDriver(const std::string& name, Script world = Script::Starter) {
        // The system's temporary folder as it was before any driver changed TMPDIR.
        static const std::filesystem::path systemTemp = std::filesystem::temp_directory_path();
        // A short name, whatever the test's: the single-instance socket lies in the runtime
        // folder, and a socket's path holds at most 107 bytes. A longer one cannot be listened
        // on, and every copy of the game then runs without the guard.
        std::string folder = (systemTemp / "tlm_e2e_XXXXXX").string();
        if (!::mkdtemp(folder.data())) throw std::runtime_error("no folder for the run " + name);
        root_ = folder;
        std::filesystem::create_directories(root_ / "tmp");
        std::filesystem::create_directories(root_ / "config");
        std::filesystem::create_directories(root_ / "runtime");
        std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all);
        std::filesystem::copy(TLM_GAME_DIR, root_ / "game",
                              std::filesystem::copy_options::recursive);
        if (world == Script::Starter) fixtures::UseStarterWorld(root_ / "game");
        // The classes of an earlier run (the story's, say) are not this run's.
        ForgetClasses();
        if (world == Script::Story) RegisterContentClasses();  // as the program's main does
        for (const char* name : kEnvironment) {
            const char* value = std::getenv(name);
            oldEnvironment_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root_ / "runtime").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        oldDir_ = platform::CurrentDir();
        platform::SetCurrentDir(GameDir());
        platform::qt::InstallForTests();
        if (drivers_++ == 0) platform::SetTickCountSource([] { return clockMs_; });
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& request) {
            Messages.push_back(request.Text);
            if (!Answers.empty()) {
                const platform::ModalResult answer = Answers.front();
                Answers.pop_front();
                return answer;
            }
            return request.Buttons == platform::MsgDlgButtons::Ok ? platform::ModalResult::Ok
                                                                  : platform::ModalResult::No;
        });
        // Kept for the test, and written on standard error as the game does.
        platform::SetLogSink([this](const std::string& Line) {
            Logged.push_back(Line);
            std::fprintf(stderr, "%s\n", Line.c_str());
        });
    }
    // The process is left as the run found it: no game, no classes registered, the folder and
    // the environment as they were.
    ~GameDriver() {
        Form.reset();
        if (--drivers_ == 0) platform::SetTickCountSource(nullptr);
        ForgetClasses();
        platform::SetMessageBoxResponder(nullptr);
        platform::SetLogSink(nullptr);
        platform::SetCurrentDir(oldDir_);
        for (size_t i = 0; i < std::size(kEnvironment); ++i) {
            if (oldEnvironment_[i]) {
                setenv(kEnvironment[i], oldEnvironment_[i]->c_str(), 1);
            } else {
                unsetenv(kEnvironment[i]);
            }
        }
        std::filesystem::remove_all(root_);
    }

    std::string GameDir() const { return (root_ / "game").string(); }
    std::filesystem::path Root() const { return root_; }

    // The start-up of the program, up to the shown window.
    TFormTLM* Start(const std::vector<std::string>& params = {}) {
        Form = StartGame(wave_, midi_, params, ExitCode);
        if (Form) {
            // Every tick the form's timer gives the world is counted for Ticks.
            Form->tmrTick.OnTimer = [this, tick = Form->tmrTick.OnTimer](platform::Timer& timer) {
                clockMs_ += TTickCounter::kInterval;
                tick(timer);
                ++ticksDone_;
            };
            // The game's clocks move one tick's length with each tick, whatever time passes
            // between two: the walks need not wait the whole 55 ms of each.
            Form->tmrTick.SetInterval(TickMilliseconds);
            Wait(10 * TickMilliseconds);
        }
        return Form.get();
    }

    // The top-level widget that shows the main window.
    QWidget* Window() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle().startsWith(QString::fromUtf8(Caption().c_str())))
                return w;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) return w;
        return nullptr;
    }
    std::string Caption() const { return Form ? Form->Caption() : ""; }
    std::string WindowTitle() const {
        QWidget* w = Window();
        return w ? w->windowTitle().toStdString() : "";
    }

    // Lets the event loop run for a while: the 55 ms timer ticks the world.
    void Wait(int milliseconds) { QTest::qWait(milliseconds); }
    // Lets the event loop run until the form's timer has ticked the world n more times, however
    // long a loaded machine takes for it (a minute at the most). Without a running timer (no
    // game, or one that has closed) the event loop runs as long as n ticks take.
    void Ticks(int n) {
        if (!Form || !Form->tmrTick.Enabled()) {
            Wait(55 * n + 20);
            return;
        }
        const long target = ticksDone_ + n;
        QElapsedTimer waited;
        waited.start();
        while (ticksDone_ < target && Form && Form->tmrTick.Enabled() && waited.elapsed() < 60000)
            Wait(std::min(5, TickMilliseconds));
    }

    // Lets exactly n ticks pass as while a player waits, without waiting for the form's timer:
    // the form's tick runs n times in a row, with the event loop run after each, so every clock of
    // the game (the world's and the tick count the rooms read) moves n ticks and each tick fires
    // the room's timers that fell due, a chain of them one step a tick. The form's timer rests
    // meanwhile, so that it adds no tick of its own. Without a running timer (no game, or one that
    // has closed) the event loop runs as long as n ticks take.
    void Pass(int n) {
        if (!Form || !Form->tmrTick.Enabled()) {
            Ticks(n);
            return;
        }
        Form->tmrTick.SetEnabled(false);
        for (int i = 0; i < n && Form->GameWorld; ++i) {
            Form->tmrTick.OnTimer(Form->tmrTick);
            platform::AfterEvent();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // A game that closed on the way keeps its timer off.
        if (Form && Form->GameWorld) Form->tmrTick.SetEnabled(true);
    }

    // The view's top-left corner in window coordinates.
    QPoint ViewOrigin() const {
        const TPoint o = World->View->FormOrigin();
        return QPoint(o.X, o.Y);
    }
    QPoint PackOrigin() const {
        const TPoint o = Form->pbxPack->FormOrigin();
        return QPoint(o.X, o.Y);
    }
    // A click of the left button at a point of the room view (512 x 320 pixels).
    void ClickView(int x, int y) { ClickWindow(ViewOrigin() + QPoint(x, y)); }
    void ClickPack(int x, int y) { ClickWindow(PackOrigin() + QPoint(x, y)); }
    void MoveInView(int x, int y) { MoveInWindow(ViewOrigin() + QPoint(x, y)); }
    void MoveInWindow(QPoint p) { QTest::mouseMove(Window(), OnScreen(p)); }
    void ClickWindow(QPoint p) {
        QWidget* w = Window();
        QTest::mouseMove(w, OnScreen(p));
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, OnScreen(p));
        Ticks(2);
    }

    // Shows the window at Factor times the play area, each form pixel a square of Factor window
    // pixels; the driver's points and pictures stay in the form's pixels.
    void ScaleWindow(int factor) {
        QWidget* w = Window();
        w->showNormal();
        w->resize(TFormTLM::kPlayAreaWidth * factor, TFormTLM::kPlayAreaHeight * factor);
        Scale = factor;
        Ticks(1);
    }
    int Scale = 1;
    // The middle of a form pixel's square on the window.
    QPoint OnScreen(QPoint p) const { return p * Scale + QPoint(Scale / 2, Scale / 2); }

    std::string RoomID() const {
        return World && World->CurrentRoom ? World->CurrentRoom->ID : "(none)";
    }
    // The IDs of the carried things in pack order.
    std::vector<std::string> PackIDs() const {
        std::vector<std::string> ids;
        if (World && World->Pack)
            for (TQemNode* n = World->Pack->Head; n; n = n->Next)
                ids.push_back(static_cast<TIDNode*>(n)->ID);
        return ids;
    }

    // What the window shows now, one pixel of each square on a scaled window.
    QImage Grab() const {
        const QImage shown = GrabWindow();
        if (Scale == 1) return shown;
        QImage form(shown.width() / Scale, shown.height() / Scale, QImage::Format_RGB32);
        for (int y = 0; y < form.height(); ++y)
            for (int x = 0; x < form.width(); ++x)
                form.setPixel(x, y, shown.pixel(OnScreen(QPoint(x, y))));
        return form;
    }
    QImage GrabWindow() const {
        return Window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Saves what the window shows as <name>.png in the folder TLM_E2E_SHOTS names, when it is set,
    // for a person to look at.
    void SaveView(const std::string& name) const {
        if (const char* dir = std::getenv("TLM_E2E_SHOTS"))
            Grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
    }
    QRgb ViewPixel(const QImage& image, int x, int y) const {
        return image.pixel(ViewOrigin() + QPoint(x, y)) & 0xFFFFFF;
    }
    QRgb PackPixel(const QImage& image, int x, int y) const {
        return image.pixel(PackOrigin() + QPoint(x, y)) & 0xFFFFFF;
    }
    // The colour of a palette index of the game's archive.
    QRgb PaletteColor(uint8_t index) const {
        const platform::Palette* palette = Form->Library->GetHPal();
        const platform::PaletteEntry e = palette->Entry(index);
        return qRgb(e.Red, e.Green, e.Blue) & 0xFFFFFF;
    }

    // Runs Program of the install folder Folder and waits for it to end, at most TimeoutMs; when
    // Until is given, only until its error output holds that text, and a program still running
    // then is ended.
    struct Run {
        bool finished = false;
        int exitCode = -1;
        std::string errors;
    };
    Run RunProgram(const std::string& folder, int timeoutMs = 15000,
                   const std::string& program = "tlmgame", const std::string& until = "") {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(folder));
        process.start(QString::fromStdString(folder + "/" + program), {});
        Run run;
        // The event loop keeps running, so a running game here answers the program.
        for (int waited = 0; waited < timeoutMs && process.state() != QProcess::NotRunning;
             waited += 20) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            process.waitForFinished(20);
            run.errors += process.readAllStandardError().toStdString();
            if (!until.empty() && run.errors.find(until) != std::string::npos) break;
        }
        run.finished = process.state() == QProcess::NotRunning;
        if (!run.finished) {
            process.kill();
            process.waitForFinished(2000);
        }
        run.exitCode = process.exitCode();
        run.errors += process.readAllStandardError().toStdString();
        return run;
    }

    // The sound device the game plays on: the test ends sounds and delivers their "done".
    platform::HeadlessWaveDevice& Wave() { return wave_; }

    // How often the form's timer ticks the world in the games started from now on (real
    // milliseconds); a sweep that plays for long ticks faster.
    static inline int TickMilliseconds = 10;

    std::unique_ptr<TFormTLM> Form;
    int ExitCode = -1;
    std::vector<std::string> Messages;
    std::deque<platform::ModalResult> Answers;
    // The lines the game wrote to its log.
    std::vector<std::string> Logged;

  private:
    // The environment a run sets for the game.
    static constexpr const char* kEnvironment[] = {"TMPDIR", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR",
                                                   "QT_QPA_PLATFORM"};
    // Forgets the classes, room types and world needs that start-ups registered.
    static void ForgetClasses() {
        ClearNodeClasses();
        ClearRoomTypes();
        ClearWorldNeeds();
    }

    std::vector<std::optional<std::string>> oldEnvironment_;
    long ticksDone_ = 0;
    // The game's millisecond clock while a driver lives: it stands still between the form's
    // ticks and moves one tick's length with each, so that what the game times in milliseconds
    // (a tile's slide, the telescope's turn) lasts as many ticks however long a tick takes on a
    // busy machine. It only ever moves on, from one driver to the next too: a game's tick
    // counter never sees time run back.
    static inline uint32_t clockMs_ = 1000;
    static inline int drivers_ = 0;
    std::filesystem::path root_;
    std::string oldDir_;
    platform::HeadlessWaveDevice wave_;
    platform::HeadlessMidiDevice midi_;
};

}  // namespace e2e
