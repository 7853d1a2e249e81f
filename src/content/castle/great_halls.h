// The castle's great halls with their shared light and the locked door to the music room, the
// Yule tree whose four light groups spell a word, and the music room with its gramophone.
#pragma once

#include <cstdint>
#include <string>

#include "engine/room.h"

class TXB7ImageData;

// A great hall (sheet set by the subclass): "SWITCH" works the light once the fuse is in,
// "DOOR" to "MUSIC" opens once the Yule tree spells "YULE".
class TGreatHallRoom : public TAuxGfxRoom {
  public:
    TGreatHallRoom(std::string_view ID, uint8_t Number);

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Needs(TWorldCheck& Check) const override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    // Each hall draws its light and its door as LightOn and DoorOpen say.
    virtual void DrawLight(TXB7ImageData* Target);
    virtual void DrawDoor(TXB7ImageData* Target);
    // The cursor of the opened door.
    virtual int16_t OpenDoorCursor() const;
    // The switch was used and LightOn changed.
    virtual void LightSwitched();

    bool DoorOpen = false;
    bool LightOn = false;
    uint8_t HallNumber = 0;
};

// Great hall 1 (type word GREATHALL1, sheet "gh1_gfx"): four lamps flash while the light is on.
class TGreatHall1Room : public TGreatHallRoom {
  public:
    static constexpr uint8_t kFlashTimer = 15;  // sender "FLASH"
    static constexpr int kPatternSteps = 43;
    static const uint8_t kLampPattern[kPatternSteps];

    explicit TGreatHall1Room(std::string_view ID);

    void Enter(const std::string& FromRoomID) override;
    void Needs(TWorldCheck& Check) const override;
    void RunScript(const std::string& Script, const std::string& Sender) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void DrawLight(TXB7ImageData* Target) override;
    void DrawDoor(TXB7ImageData* Target) override;
    int16_t OpenDoorCursor() const override;
    void LightSwitched() override;

    bool LampLit(int Lamp) const;
    void DrawLamps(TXB7ImageData* Target);

    int32_t FlashStep = 0;
};

// Great hall 2 (type word GREATHALL2, sheet "gh2_gfx").
class TGreatHall2Room : public TGreatHallRoom {
  public:
    explicit TGreatHall2Room(std::string_view ID);

    void DrawLight(TXB7ImageData* Target) override;
    void DrawDoor(TXB7ImageData* Target) override;
};

// The Yule tree (type word YULE): the boxes "1".."4" (script "LOCK") turn the letters of the
// frame sets "1".."4" through "YOURSELF".
class TYuleRoom : public TRoom {
  public:
    static constexpr const char* kLetters = "YOURSELF";

    explicit TYuleRoom(std::string_view ID);

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Needs(TWorldCheck& Check) const override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;

    // The letter that a light group shows in Frame (a blank past the eight letters).
    static char LetterOf(int32_t Frame);

    std::string Word = "ELFY";
};

// The music room (type word MUSIC, sheet "musi_gfx"): the gramophone opens the door to
// "12DAYS", the desk leads to "JIGSAW", "HALL" back to the great hall the player came from.
class TMusicRoom : public TAuxGfxRoom {
  public:
    static constexpr uint8_t kAnimateTimer = 10;  // sender "ANIMATE"

    explicit TMusicRoom(std::string_view ID);

    void RunScript(const std::string& Script, const std::string& Sender) override;
    void Needs(TWorldCheck& Check) const override;
    void GameLoaded() override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;

    void DrawGramophone(TXB7ImageData* Target);

    // Not saved; after a load as the loaded game implies (GameLoaded).
    uint8_t PlayStep = 0;
    bool CrankWound = false;
    uint8_t ReturnHall = 1;
    bool Started = false;  // the button started the tune and its animation
};

// Makes the type words GREATHALL1, GREATHALL2, YULE and MUSIC known to the world script.
void RegisterGreatHallsClasses();
