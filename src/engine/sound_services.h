// The world's sound effects by code (the sound list and devices come with their own issue).
#pragma once

#include <cstdint>

// Plays sound code Code; false when it cannot be played (sound fails silently).
bool PlaySound(int Code);
bool PlaySoundEx(int Code, uint32_t LoadFlags, uint32_t PlayFlags, bool Loop);
// Stops every looping sound effect.
void StopLoopingSounds();
