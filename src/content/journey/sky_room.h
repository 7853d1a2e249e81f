// The sleigh flight's scenes (type word SKY): headings, wrong turns, landings, take-offs, runway.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/room.h"
#include "platform/geometry.h"

class THitBox;
class THotImage;

class TSkyRoom : public TAuxGfxRoom {
  public:
    static constexpr uint8_t kTakeOffTimer = 5;  // "ANIM" "1"
    static constexpr int kTakeOffFlag = 11;      // room flag of a take-off scene
    static constexpr int kBellSound = 54;
    static constexpr int32_t kCell = 16;  // the grid of the random stars
    static constexpr TRect kForegroundCell{0, 0, 205, 198};
    static constexpr TPoint kForegroundAt{153, 122};

    // The scene a room ID stands for.
    enum TSceneKind : int8_t {
        skNone = -1,
        skHeading = 0,
        skLeft = 1,
        skRight = 2,
        skHigh = 3,
        skSnowfield = 4,
    };

    explicit TSkyRoom(std::string_view ID);
    ~TSkyRoom() override;
    void Needs(TWorldCheck& Check) const override;
    void StackNeeds(TWorldCheck& Check, const TRoom* Above) const override;

    void Customize(int16_t Step, const std::string& Text) override;
    // The scene is built again on the next entry (its boxes come with the loaded game).
    void GameLoaded() override { Built = false; }
    void Enter(const std::string& FromRoomID) override;
    void RunScript(const std::string& Script, const std::string& Sender) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    // The kind and number n of the scene of ID.
    static TSceneKind SceneKind(const std::string& ID, int& N);
    // The scene's hot spots and entry text, from the room's ID.
    void BuildScene();
    void DrawStars(TXB7ImageData* Target);
    // Stars of random sizes in random cells of Rect, at most one a cell; gives the number of
    // tries (cells x rows div 20).
    int32_t RandomStars(TXB7ImageData* Target, const TRect& Rect);
    void DrawStar(TXB7ImageData* Target, int Kind, int32_t X, int32_t Y);

    std::unique_ptr<THotImage> Image2;
    std::unique_ptr<THotImage> Image1;
    std::string Name2;
    std::string Name1;
    TPoint NorthStar{2000, 2000};
    bool ShowForeground = true;
    int16_t Y1 = 0;
    int16_t Y2 = 0;
    bool Built = false;

  protected:
    // False for the end room, which plays no song of its own.
    virtual bool PlaysFlightSong() const { return true; }

  private:
    // Each hot spot that the scene adds to the room when first entered, as it adds it.
    void SceneBoxes(const std::function<void(std::unique_ptr<THitBox>)>& Each) const;
};
