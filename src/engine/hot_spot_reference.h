// The hot spots and the picture of every room as the world script and the rooms' own set-up made
// them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

class THitBox;
class TRoom;
class TWorld;

// What of a hot spot a room's code changes in play; the rest keeps the value the world made.
enum THotSpotChange : uint8_t {
    hcEnabled = 1 << 0,
    hcCursor = 1 << 1,
    hcBounds = 1 << 2,
    // The target of a go box, the one argument a declaration (ChangesTarget) lets the code
    // change; the other boxes' arguments (a say box's text, a script box's script or script
    // name) keep the value the world made.
    hcArgument = 1 << 3,
};

// One hot spot's kind and fields, as the saved game stores them.
struct THotSpotState {
    explicit THotSpotState(const THitBox& Box);

    std::string ID;
    uint8_t Kind = 0;
    int16_t Cursor = 0;
    bool Disabled = false;
    TRect Bounds;
    bool Captures = false;
    std::optional<std::string> Argument;
};

// The hot spots (not the things) and the picture of every room of a world, taken once the world
// is built and before play: a saved game's rooms hold these boxes, each with these fields where no
// code of the game changes them, and this picture unless their code names another.
class THotSpotReference {
  public:
    void Take(const TWorld& World);
    // The room's boxes as taken; nil for a room that was not there (or nothing taken yet).
    const std::vector<THotSpotState>* Of(const TRoom& Room) const;
    // The room's picture name as taken; nil for a room that was not there.
    const std::optional<std::string>* PictureOf(const TRoom& Room) const;

  private:
    std::map<const TRoom*, std::vector<THotSpotState>> rooms_;
    std::map<const TRoom*, std::optional<std::string>> pictures_;
};
