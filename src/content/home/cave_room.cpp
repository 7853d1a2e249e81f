/*
 * Shows the cave's things only while the world's light flag is on: in the dark the picture is the
 * dark one, no overlay is drawn and the coin, key and mat boxes are disabled. Each click changes
 * one saved state (key taken, coin taken, mat moved), then calls UpdateHotSpots and redraws the
 * overlay so boxes and picture follow it. The key can be seen only while the mat is pushed aside,
 * and the tunnel leads to T48 only with the lantern lit.
 */
#include "content/home/cave_room.h"

#include "content/items.h"
#include "core/load_save.h"
#include "core/util.h"
#include "engine/hit_box.h"
#include "engine/pack.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/xb7_image_data.h"

namespace {

// Mat box bounds for its two places; the mat pieces below are drawn from their top-left corners.
const TRect kMatInPlace{110, 249, 196, 278};
const TRect kMatMoved{191, 215, 277, 244};

// One piece of the sprite sheet drawn by a state: its cell while the state is false and true.
struct TCavePiece {
    TRect whenFalse;
    TRect whenTrue;
    TPoint dest;
};
const TCavePiece kMatFirst{{0, 31, 100, 62}, {0, 0, 100, 31}, {110, 249}};
const TCavePiece kMatSecond{{0, 62, 100, 93}, {0, 93, 100, 124}, {191, 215}};
const TCavePiece kKey{{47, 124, 94, 136}, {0, 124, 47, 136}, {137, 262}};
const TCavePiece kCoin{{25, 136, 50, 146}, {0, 136, 25, 146}, {461, 290}};

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

bool LightOn() {
    return World && World->HasFlag(wfLightOn);
}

}  // namespace

TCaveRoom::TCaveRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "cavegfx";
    SetFlag(rfDark);
}

void TCaveRoom::UpdateHotSpots() {
    const bool light = LightOn();
    HitBoxes.GetBox("COIN")->SetEnabled(light && !CoinTaken);
    HitBoxes.GetBox("KEY")->SetEnabled(light && !KeyTaken);
    THitBox* mat = HitBoxes.GetBox("MAT");
    mat->SetEnabled(light);
    // The clickable mat moves with the drawn one.
    mat->Bounds = MatMoved ? kMatMoved : kMatInPlace;
}

void TCaveRoom::Enter(const std::string& FromRoomID) {
    // The hint is cleared once the lantern has been used, as the LIGHT script also does.
    if (World && World->HasFlag(wfLanternUsed)) HintNumber = 0;
    TAuxGfxRoom::Enter(FromRoomID);
    UpdateHotSpots();
}

void TCaveRoom::Display(TXB7ImageData* Target) {
    SetPicName(LightOn() ? "cave" : "cavedark");
    TAuxGfxRoom::Display(Target);
}

void TCaveRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    if (!LightOn() || !Target || !GfxData) return;
    auto draw = [&](const TCavePiece& piece, bool state) {
        Target->CopyRect(piece.dest, *GfxData, state ? piece.whenTrue : piece.whenFalse);
    };
    draw(kMatFirst, MatMoved);
    draw(kMatSecond, MatMoved);
    // The key lies under the mat, so it is drawn only once the mat is pushed aside.
    if (MatMoved) draw(kKey, KeyTaken);
    draw(kCoin, CoinTaken);
}

void TCaveRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "KEY") {
        (new TKey("", "KEY", "key", TRect{0, 0, 47, 12}))->Click();
        KeyTaken = true;
        PlaySound(13);
        UpdateHotSpots();
        if (Work()) DrawOverlay(Work());
    } else if (Sender == "COIN") {
        if (World && World->Pack) World->Pack->SetDucats(int16_t(World->Pack->Ducats + 1));
        CoinTaken = true;
        UpdateHotSpots();
        if (Work()) DrawOverlay(Work());
    } else if (Sender == "MAT") {
        // Each click toggles the mat, so a second click covers the key's place again.
        MatMoved = !MatMoved;
        UpdateHotSpots();
        if (Work()) DrawOverlay(Work());
    } else if (Sender == "TUNNEL") {
        if (!World) return;
        if (World->LanternLit())
            World->GoRoom("T48");
        else
            World->Say(LoadStr(2386));
    } else if (Sender == "WORLD" && Script == "LIGHT") {
        // Sent when the light changes: repaints with the picture for the new light before the
        // boxes follow.
        if (Work()) Display(Work());
        UpdateHotSpots();
        HintNumber = 0;
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TCaveRoom::LoadState(platform::Stream& Stream) {
    TAuxGfxRoom::LoadState(Stream);
    ReadBool(Stream, KeyTaken);
    ReadBool(Stream, CoinTaken);
    ReadBool(Stream, MatMoved);
}

void TCaveRoom::SaveState(platform::Stream& Stream) {
    TAuxGfxRoom::SaveState(Stream);
    WriteBool(Stream, KeyTaken);
    WriteBool(Stream, CoinTaken);
    WriteBool(Stream, MatMoved);
}

void TCaveRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"COIN", "KEY", "MAT"})
        .Changes({"COIN", "KEY"})
        .Changes({"MAT"})
        .ChangesBounds({"MAT"}, {kMatInPlace, kMatMoved})
        .Rooms({"T48"})
        .Pictures({"cave", "cavedark"});
}
