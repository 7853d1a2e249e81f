// The game program's start: display check, single instance, data files, the main window.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {
class MidiDevice;
class WaveDevice;
}  // namespace platform

class TFormTLM;

// The game's title, on its message boxes.
constexpr const char* kGameTitle = "Santa's Tillowmere";

// The name under which the running copy of the game listens for a second start.
constexpr const char* kInstanceMessage = "Check for TLM instance";

// The start-up up to the shown main window: checks the display, claims the single instance
// (a second copy tells the first to come to the front), locates the data files, sets the title,
// seeds the random generator and creates the main window with its FormCreate. Nil when the
// program must end (the reason has been shown; ExitCode says how it ends).
std::unique_ptr<TFormTLM> StartGame(platform::WaveDevice& WaveDevice,
                                    platform::MidiDevice& MidiDevice,
                                    const std::vector<std::string>& Params, int& ExitCode);

// The whole program: StartGame, then the message loop until the main window closes. Gives the
// program's exit code.
int RunGame(platform::WaveDevice& WaveDevice, platform::MidiDevice& MidiDevice,
            const std::vector<std::string>& Params);
