#include "engine/sound_services.h"

bool PlaySound(int Code) {
    return PlaySoundEx(Code, 0, 0, false);
}

bool PlaySoundEx(int Code, uint32_t LoadFlags, uint32_t PlayFlags, bool Loop) {
    (void)Code;
    (void)LoadFlags;
    (void)PlayFlags;
    (void)Loop;
    return false;
}

void StopLoopingSounds() {}
