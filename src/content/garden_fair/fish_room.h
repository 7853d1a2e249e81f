// The fishing booth at the fair (type word FISH): three balls thrown at nine bobbing fish; the
// hits choose the prizes, and the jigsaw's secret code wins the shoehorn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/room.h"

class THotImage;
class TXB7ImageData;

class TFishRoom : public TRoom {
  public:
    static constexpr uint8_t kAnimateTimer = 10;  // sender "ANIMATE"
    static constexpr int kFish = 9;
    static constexpr int kBalls = 3;
    static constexpr int kPlaces = 5;
    static constexpr int kPrizeKinds = 10;
    static constexpr uint8_t kShoehorn = 10;
    // The jigsaw's codes: three fish numbers, each 1 to 9, as the digits of a number in base 9.
    static constexpr int kFishCodes = 9 * 9 * 9;

    using TRoom::TRoom;
    void Needs(TWorldCheck& Check) const override;
    ~TFishRoom() override;

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void GameLoaded() override;
    void Enter(const std::string& FromRoomID) override;
    void Leave(const std::string& ToRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    void UpdateHotSpots();
    // The prizes for the three hits of a round.
    void AwardPrizes();
    int BallsTaken() const;

    void DrawFish(TXB7ImageData* Target, int J);
    void DrawBalls(TXB7ImageData* Target);
    void DrawHits(TXB7ImageData* Target);
    void DrawPrizes(TXB7ImageData* Target);

    std::unique_ptr<THotImage> Gfx1;       // "fishgfx1": balls, hit marks, prize-slot marks
    std::unique_ptr<THotImage> Gfx2;       // "fishgfx2": the prizes
    std::unique_ptr<THotImage> FishImage;  // "fairfish": the fish
    // Arrays are indexed from 1, as the fish, balls and shelf places are numbered.
    uint8_t FishFrom[kFish + 1] = {};  // the fish: not saved, all down after a load
    uint8_t FishPos[kFish + 1] = {};
    uint8_t CurrentBall = 0;
    bool BallUsed[kBalls + 1] = {};
    uint8_t Hits[kBalls + 1] = {};
    uint8_t Prize[kPlaces + 1] = {};
    bool PrizeTaken[kPlaces + 1] = {};

  private:
    void ResetBooth();
    void Throw(const std::string& Sender);
    void TakePrize(int J);
};

// Makes the type word FISH known to the world script.
void RegisterFishRoomClass();
// The world's fishing code is one that three hits can spell.
void CheckFishCode(TWorldCheck& Check);
