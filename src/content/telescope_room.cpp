/*
 * Gives the telescope room its graphics sheet name and passes each overridden event straight to
 * TAuxGfxRoom. The constructor sets GfxName before anything can load graphics, and the destructor
 * is defaulted. ShuffleStrips, DrawView, DrawFrame and UpdateArrows have empty bodies and change
 * nothing.
 */
#include "content/telescope_room.h"

#include "media/hot_image.h"

TTelescopeRoom::TTelescopeRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "tele_gfx";
}
TTelescopeRoom::~TTelescopeRoom() = default;
void TTelescopeRoom::RunScript(const std::string& Script, const std::string& Sender) {
    TAuxGfxRoom::RunScript(Script, Sender);
}
void TTelescopeRoom::LoadState(platform::Stream& Stream) {
    TAuxGfxRoom::LoadState(Stream);
}
void TTelescopeRoom::SaveState(platform::Stream& Stream) {
    TAuxGfxRoom::SaveState(Stream);
}
void TTelescopeRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
}
void TTelescopeRoom::Display(TXB7ImageData* Target) {
    TAuxGfxRoom::Display(Target);
}
void TTelescopeRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
}
void TTelescopeRoom::ReleaseGraphics(bool Destroying) {
    TAuxGfxRoom::ReleaseGraphics(Destroying);
}
void TTelescopeRoom::ShuffleStrips() {}
void TTelescopeRoom::DrawView(TXB7ImageData*) {}
void TTelescopeRoom::DrawFrame(TXB7ImageData*) {}
void TTelescopeRoom::UpdateArrows() {}
