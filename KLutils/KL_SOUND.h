// KL_SOUND.h -- sound buffers and speech.
#pragma once

void dispose_sound();             // releases the voice and the sound device
void play_engine_wind_rain(int flag);   // 0 stops every sound, 1 starts engines, wind and rain
void speakstring(const char* text);     // shows the text and speaks it when a voice is on

// Sound slots 0..94: play once (loop 0) or looping at a frequency ratio and
// volume; stop; keep the looping sounds' volume and pitch current.
void play_buffer(int slot, int loop, float frequency_ratio, float volume_ratio);
void stop_buffer(int slot);
void maintain_sounds();
