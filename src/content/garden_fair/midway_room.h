// The midway booth at the fair (type word MIDWAY): two words whose letters swap places until
// they spell the prize words; the prize is a cuckoo clock, then the booth closes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"

class TMidwayRoom : public TAuxGfxRoom {
  public:
    static constexpr uint8_t kDelayTimer = 12;  // sender "DELAY"
    static constexpr int kClosedBit = 9;        // room flag: the booth is closed
    static constexpr size_t kWordCapacity = 6;

    explicit TMidwayRoom(std::string_view ID);
    ~TMidwayRoom() override;
    void Needs(TWorldCheck& Check) const override;
    uint16_t PlayFlags() const override {
        return uint16_t(TAuxGfxRoom::PlayFlags() | 1u << kClosedBit);
    }

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void Enter(const std::string& FromRoomID) override;
    void Leave(const std::string& ToRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    // The two words spell the answer.
    bool Solved() const;
    // Letter N (1-based) changes place with letter N - 1; letter 1 with the last one.
    static void SwapLetter(std::string& Word, int N);
    void DrawLetters(TXB7ImageData* Target);
    void DrawPanel(TXB7ImageData* Target);
    // The closed booth's entry text and flag.
    void Close();

    static constexpr const char* kLeftStart = "TINSEL";
    static constexpr const char* kRightStart = "THING";

    std::string LeftWord = kLeftStart;
    std::string RightWord = kRightStart;

  private:
    void Win();
};

// Makes the type word MIDWAY known to the world script.
void RegisterMidwayRoomClass();
