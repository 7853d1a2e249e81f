// The world's sound effects by sound code on the main window's wave-sound manager; while sound
// effects are off a few codes show a short text instead.
#pragma once

#include <cstdint>

// The normal request: load the code's slot (load flags 1) and play it with play flags 6, queued
// behind a playing effect or interrupting a background loop. False when nothing was played.
bool PlaySound(int Code);
// Cuts off whatever plays (load flags 1, play flags 62); the same sound starts again.
bool PlaySoundNow(int Code);
// Plays the code's slot as a background loop (play flags 7) unless that slot is playing.
bool PlayLoop(int Code);
// Loads the code's slot with LoadFlags and plays it with PlayFlags and Loop.
bool PlaySoundEx(int Code, uint32_t LoadFlags, uint32_t PlayFlags, bool Loop);
// Stops the playing sound effect.
void StopSound();
// Stops every looping sound effect.
void StopLoopingSounds();
