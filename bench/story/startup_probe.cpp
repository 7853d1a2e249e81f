// Start-up and memory of the game program as a player runs it, on Qt (run it with
// QT_QPA_PLATFORM=offscreen): the time from the program's start to the first room painted in the
// window, then a walk into every room of the world and the peak resident memory after it.
//
//   startup_probe [install folder]
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/content_classes.h"
#include "engine/form_tlm.h"
#include "engine/game_start.h"
#include "engine/room.h"
#include "engine/world.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/headless_midi_device.h"
#include "platform/headless_wave_device.h"
#include "platform/qt/qt_backend.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point Start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - Start).count();
}

// The process's peak resident set in kB, as the kernel counts it.
long PeakResidentKB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Milliseconds since the kernel started this process (to 10 ms, the kernel's clock tick): the
// loading of the program and its libraries before main.
double MsSinceExec() {
    std::ifstream stat("/proc/self/stat"), uptime("/proc/uptime");
    std::string text;
    std::getline(stat, text);
    // The fields after the command name, which is in brackets and may hold spaces.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    double upSeconds = 0;
    uptime >> upSeconds;
    return upSeconds * 1000.0 - std::stod(field) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Lets the window's events run until the world has ticked once more (its view is painted then).
void UntilTicked() {
    const int32_t clock = World->Clock;
    for (int i = 0; i < 1000 && World->Clock == clock; ++i) platform::ProcessMessages();
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = Clock::now();
    const double beforeMain = MsSinceExec();
    platform::qt::Install(argc, argv);
    platform::SetCurrentDir(argc > 1 ? argv[1] : TLM_GAME_DIR);
    RegisterContentClasses();
    platform::HeadlessWaveDevice wave;
    platform::HeadlessMidiDevice midi;
    int exitCode = 0;
    std::unique_ptr<TFormTLM> form = StartGame(wave, midi, {}, exitCode);
    if (!form || !World) {
        std::fprintf(stderr, "startup_probe: the game did not start (exit code %d)\n", exitCode);
        return 1;
    }
    UntilTicked();
    std::printf(
        "Start to the first room painted: %.1f ms in main, %.0f ms since the program was "
        "started\n",
        MsSince(start), MsSince(start) + beforeMain);
    const long afterStart = PeakResidentKB();

    std::vector<std::string> rooms;
    for (TQemNode* n = World->Rooms.Head; n; n = n->Next)
        rooms.push_back(static_cast<TRoom*>(n)->ID);
    const auto walk = Clock::now();
    for (const std::string& id : rooms) {
        World->GoRoom(id);
        UntilTicked();
    }
    std::printf("Walk into all %zu rooms: %.0f ms\n", rooms.size(), MsSince(walk));
    std::printf("Peak resident memory: %ld kB after start, %ld kB after the walk\n", afterStart,
                PeakResidentKB());
    form.reset();
    return 0;
}
