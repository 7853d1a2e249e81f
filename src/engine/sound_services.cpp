#include "engine/sound_services.h"

#include <string>

#include "engine/form_tlm.h"
#include "engine/sound_list.h"
#include "media/wave_man.h"

namespace {

constexpr uint8_t kLoadFlags = 1;

bool SoundsEnabled() {
    return WaveMan && WaveMan->Enabled;
}

// Loads the sound of Slot under its slot number; the manager fails quietly on a missing name.
// The list holds the names upper-cased; the wave files are named in lower case.
bool LoadSlot(uint16_t Slot, uint8_t LoadFlags) {
    std::string name;
    SoundList.SoundName(Slot, name);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return WaveMan->LoadSound(name, Slot, LoadFlags);
}

}  // namespace

bool PlaySound(int Code) {
    return PlaySoundEx(Code, kLoadFlags, spNormal, false);
}

bool PlaySoundNow(int Code) {
    return PlaySoundEx(Code, kLoadFlags, spNow, false);
}

bool PlayLoop(int Code) {
    if (!SoundsEnabled()) {
        ShowSoundText(Code);
        return false;
    }
    const uint16_t slot = MapSound(Code);
    if (WaveMan->PlayingSound() && WaveMan->PlayingID() == slot) return true;
    return LoadSlot(slot, kLoadFlags) && WaveMan->PlaySound(slot, spLoop, true);
}

bool PlaySoundEx(int Code, uint32_t LoadFlags, uint32_t PlayFlags, bool Loop) {
    if (!SoundsEnabled()) {
        ShowSoundText(Code);
        return false;
    }
    const uint16_t slot = MapSound(Code);
    return LoadSlot(slot, uint8_t(LoadFlags)) && WaveMan->PlaySound(slot, uint8_t(PlayFlags), Loop);
}

void StopSound() {
    if (WaveMan) WaveMan->StopCurrent();
}

void StopLoopingSounds() {
    if (WaveMan) WaveMan->StopLoops();
}
