// Benchmarks of the story world on the headless back end: for every room of the world script,
// the room change into it (leave the room before, enter, the first full display and its copy to
// the view) and the costliest tick of the room's timed steps while it idles. Each is measured in
// repeated runs, and every figure is the median of its runs: Google Benchmark reports the
// repetitions' median as the "_median" row, and after the runs the program prints the slowest
// rooms by those medians against the budgets: a room change within 0.3 of a 16.7 ms frame, a
// tick within 0.02 of the 55 ms game tick.
//
//   story_bench [--quick] [google benchmark flags]
// --quick measures each room once, so that ctest knows the program works in a few seconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/content_classes.h"
#include "engine/form_tlm.h"
#include "engine/game_start.h"
#include "engine/room.h"
#include "engine/world.h"
#include "media/xb7_image_data.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless_midi_device.h"
#include "platform/headless_wave_device.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameMs = 16.7;
constexpr double kTickMs = 55.0;
constexpr double kRoomChangeBudget = 0.3;  // of a frame
constexpr double kTickBudget = 0.02;       // of a game tick
constexpr int kIdleTicks = 400;            // 22 s of game time: every idle cycle comes round
constexpr int kChangeRuns = 15;            // room changes into each room
constexpr int kTickRuns = 9;               // idle runs of each room

double MsSince(Clock::time_point Start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - Start).count();
}

// What was measured of each room: every room change into it, and the costliest tick of each
// idle run. The figures reported are the medians of the runs, so that neither one slow run nor
// one quick one moves them.
struct RoomFigures {
    std::vector<double> Changes;
    std::vector<double> WorstTicks;
    double ChangeMs() const { return Median(Changes); }
    double TickMs() const { return Median(WorstTicks); }
    static double Median(std::vector<double> V) {
        if (V.empty()) return 0;
        std::nth_element(V.begin(), V.begin() + V.size() / 2, V.end());
        return V[V.size() / 2];
    }
};
std::map<std::string, RoomFigures>& Figures() {
    static std::map<std::string, RoomFigures> figures;
    return figures;
}

// The room every change starts from: a quiet one, so that only the entered room is measured,
// and an ordinary one, so that the room is entered as from play. From the load/save room a room
// would take up the state it was left in instead: the train ride, left at its end, would end at
// once.
std::string BaseRoom(const std::string& Entered) {
    return Entered == "TITLE" ? "DISK" : "TITLE";
}

// Goes to the room and lets the view take the picture, as the next tick would.
void ChangeInto(const std::string& ID) {
    World->GoRoom(ID);
    if (World->WorkData && World->WorkData->HasDamage()) World->BlitView();
}

// One run: one room change into the room; its time is the run's time.
void BM_RoomChange(benchmark::State& State, std::string ID) {
    for (auto _ : State) {
        World->GoRoom(BaseRoom(ID));
        World->Tick(1);
        const auto start = Clock::now();
        ChangeInto(ID);
        const double ms = MsSince(start);
        State.SetIterationTime(ms / 1000.0);
        Figures()[ID].Changes.push_back(ms);
        State.counters["of_frame"] = ms / kFrameMs;
    }
}

// One run: the room entered and left to idle for Ticks ticks; the run's time is its costliest
// tick. A tick that ends in another room (the ride at its platform, a story page turning) is that
// room's room change, measured as such, and not one of this room's ticks.
void BM_CostliestTick(benchmark::State& State, std::string ID, int Ticks) {
    for (auto _ : State) {
        World->GoRoom(BaseRoom(ID));
        World->Tick(1);
        ChangeInto(ID);
        double worst = 0;
        for (int i = 0; i < Ticks && World->CurrentRoom && World->CurrentRoom->ID == ID; ++i) {
            const auto start = Clock::now();
            World->Tick(1);
            const double ms = MsSince(start);
            if (World->CurrentRoom && World->CurrentRoom->ID == ID) worst = std::max(worst, ms);
        }
        State.SetIterationTime(worst / 1000.0);
        Figures()[ID].WorstTicks.push_back(worst);
        State.counters["of_tick"] = worst / kTickMs;
    }
}

// Prints the Count slowest rooms by one figure, with its share of the budget's unit.
void PrintSlowest(const char* What, double (RoomFigures::*Figure)() const, double UnitMs,
                  double Budget, size_t Count) {
    std::vector<std::pair<double, std::string>> rooms;
    for (const auto& [id, f] : Figures()) rooms.emplace_back((f.*Figure)(), id);
    std::sort(rooms.rbegin(), rooms.rend());
    std::printf("\nSlowest %s, median of the runs (budget %.2f of %.1f ms):\n", What, Budget,
                UnitMs);
    for (size_t i = 0; i < rooms.size() && i < Count; ++i)
        std::printf("  %-12s %8.3f ms  %.4f%s\n", rooms[i].second.c_str(), rooms[i].first,
                    rooms[i].first / UnitMs, rooms[i].first / UnitMs > Budget ? "  over" : "");
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());

    platform::headless::Install();
    platform::SetCurrentDir(TLM_GAME_DIR);
    RegisterContentClasses();
    platform::HeadlessWaveDevice wave;
    platform::HeadlessMidiDevice midi;
    int exitCode = 0;
    const auto startUp = Clock::now();
    std::unique_ptr<TFormTLM> form = StartGame(wave, midi, {}, exitCode);
    if (!form || !World) {
        std::fprintf(stderr, "story_bench: the game did not start (exit code %d)\n", exitCode);
        return 1;
    }
    World->Tick(1);
    const double startUpMs = MsSince(startUp);

    std::vector<std::string> rooms;
    for (TQemNode* n = World->Rooms.Head; n; n = n->Next)
        rooms.push_back(static_cast<TRoom*>(n)->ID);
    // Each run is one repetition of one iteration, so that the repetitions' median is the
    // median run.
    for (const std::string& id : rooms) {
        auto* change =
            benchmark::RegisterBenchmark(("RoomChange/" + id).c_str(), BM_RoomChange, id);
        change->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);
        change->Repetitions(quick ? 1 : kChangeRuns)->DisplayAggregatesOnly(true);
        auto* tick = benchmark::RegisterBenchmark(("CostliestTick/" + id).c_str(), BM_CostliestTick,
                                                  id, quick ? 20 : kIdleTicks);
        tick->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);
        tick->Repetitions(quick ? 1 : kTickRuns)->DisplayAggregatesOnly(true);
    }

    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nStart-up to the first room shown (headless): %.1f ms\n", startUpMs);
    PrintSlowest("room changes", &RoomFigures::ChangeMs, kFrameMs, kRoomChangeBudget, 10);
    PrintSlowest("ticks", &RoomFigures::TickMs, kTickMs, kTickBudget, 10);
    form.reset();
    return 0;
}
