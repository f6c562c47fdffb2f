// KL_SOUND.h -- sound slots and speech.
//
// Every sound plays from one of 95 numbered slots, each holding one WAV file:
// slots 0..44 the user's aircraft (engines 0..7, then the fixed cockpit and
// environment sounds), slots 45..94 background radio chatter.  The device is
// opened once at start-up; without one every call is silent.
#pragma once

enum { SOUND_SLOTS = 95, SOUND_AIRCRAFT_SLOTS = 45, SOUND_RATE = 22050 };

// ---------------------------------------------------------------------------
// Device
// ---------------------------------------------------------------------------

// Opens the default sound device; 1 when it is ready.  Clears every slot's
// loaded and playing marks.  The caller keeps the answer in mnw.sound_avail.
int init_sound();
void dispose_sound();             // releases the voice and the sound device

// ---------------------------------------------------------------------------
// Slots
// ---------------------------------------------------------------------------

// Loads a RIFF WAVE file (PCM, 22050 Hz) into a slot.  Slots 0..44 first try
// the aircraft's own sound beside its file ("<folder>sounds:<name> <file>",
// engines "engn1.wav" .. "engn8.wav"), then `file` in the sound folder;
// slots 45..94 the chatter folder.  A slot out of range, a missing file or
// one that is not such a WAV ends the program with a fatal alert naming what
// is wrong.  Without a device nothing is read.
void fill_buffer(int slot, const char* file);
// Searches the sound file being read forward for the four bytes; 1 when
// found (the stream just behind them), 0 at its end or on a read error.
int find4(char c1, char c2, char c3, char c4);

// Sound slots 0..94: play once (loop 0) or looping at a frequency ratio and
// volume; stop; keep the looping sounds' volume and pitch current.
void play_buffer(int slot, int loop, float frequency_ratio, float volume_ratio);
void stop_buffer(int slot);
void set_frq_vol(float frequency_ratio, float volume_ratio, int slot);
void play_engine_wind_rain(int flag);   // 0 stops every sound, 1 starts engines, wind and rain
void maintain_sounds();

// Volume of a slot in hundredths of a decibel (-5000 .. 0) for a volume
// ratio, and its playback rate in Hz (100 .. 100000) for a frequency ratio.
int sound_attenuation(float volume_ratio);
int sound_frequency(float frequency_ratio);

// State of each slot: loaded, started and not stopped, the full path of the
// file it was last loaded from ("" before the first load).
extern int buffer_inited[SOUND_SLOTS];
extern int buffer_playing[SOUND_SLOTS];
const char* sound_file_of(int slot);

// ---------------------------------------------------------------------------
// Speech
// ---------------------------------------------------------------------------

void speakstring(const char* text);     // shows the text and speaks it when a voice is on
int initspeechsynth();                  // 1 when a voice is ready to speak
