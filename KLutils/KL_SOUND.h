// KL_SOUND.h -- sound buffers and speech.
#pragma once

void dispose_sound();             // releases the voice and the sound device
void play_engine_wind_rain(int flag);   // 0 stops every sound, 1 starts engines, wind and rain
void speakstring(const char* text);     // shows the text and speaks it when a voice is on
// Starts sound buffer `buffer` (0..94) once (loop 0) or looping, at the
// given playback-frequency and volume ratios (0..1).
void play_buffer(int buffer, int loop, float frequency_ratio, float volume_ratio);
