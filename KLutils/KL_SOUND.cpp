// KL_SOUND.cpp -- sound buffers and speech.
#include "KL_SOUND.h"

// No sound device is opened yet, so there is nothing to release.
void dispose_sound() {}
void play_engine_wind_rain(int) {}
void speakstring(const char*) {}

// Stand-ins until the sound buffers exist: nothing is loaded, so nothing plays.
void play_buffer(int, int, float, float) {}
void stop_buffer(int) {}
void maintain_sounds() {}
