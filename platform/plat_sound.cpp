// plat_sound.cpp -- the sound device over OpenAL: one source per sound slot,
// one buffer per distinct loaded sound.  No OpenAL type leaves this file.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <cmath>
#include <cstring>

#include "platform.h"

// Handles of the device; zero while none is open.
static struct {
  ALCdevice* device;
  ALCcontext* context;
  ALuint source[PLAT_SOUND_SLOTS];   // one per slot, made with the device
  ALuint buffer[PLAT_SOUND_SLOTS];   // 0 = the slot holds no samples
  int rate[PLAT_SOUND_SLOTS];        // recorded rate of the slot's samples, Hz
  // What the slot's buffer holds, so that a slot given the same samples in
  // the same format shares it: a hash of the bytes, their count, the format.
  uint64_t hash[PLAT_SOUND_SLOTS];
  uint32_t bytes[PLAT_SOUND_SLOTS];
  ALenum format[PLAT_SOUND_SLOTS];
  ALuint voice;                      // the speaking voice's own source, beside the slots
  ALuint voice_buffer;               // its samples; 0 = none
} snd;

static bool slot_ok(int s) { return s >= 0 && s < PLAT_SOUND_SLOTS; }

// Whether another slot than `slot` holds buffer b.
static bool shared_elsewhere(int slot, ALuint b)
{
  for (int s = 0; s < PLAT_SOUND_SLOTS; s++)
    if (s != slot && snd.buffer[s] == b) return true;
  return false;
}

// A 64-bit hash of a block of bytes, eight at a time.
static uint64_t hash_of(const void* data, uint32_t n)
{
  const unsigned char* p = (const unsigned char*)data;
  uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  auto mix = [](uint64_t x) {
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return x;
  };
  uint32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    memcpy(&w, p + i, 8);
    h = (h ^ mix(w)) * 0x94D049BB133111EBull;
  }
  uint64_t tail = 0;
  memcpy(&tail, p + i, n - i);
  h = (h ^ mix(tail ^ ((uint64_t)(n - i) << 56))) * 0x94D049BB133111EBull;
  return mix(h);
}

int plat_sound_ready() { return snd.context != nullptr; }

int plat_sound_open()
{
  if (snd.context) return 1;
  snd.device = alcOpenDevice(nullptr);
  if (!snd.device) return 0;
  // The sounds play dry, through no effect, so the context keeps no effect
  // sends for its voices (each would carry mixing state for every source).
  const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
  snd.context = alcCreateContext(snd.device, attributes);
  if (!snd.context || !alcMakeContextCurrent(snd.context)) {
    if (snd.context) alcDestroyContext(snd.context);
    alcCloseDevice(snd.device);
    snd.context = nullptr;
    snd.device = nullptr;
    return 0;
  }
  alGetError();
  alGenSources(PLAT_SOUND_SLOTS, snd.source);
  if (alGetError() != AL_NO_ERROR) {
    plat_sound_close();
    return 0;
  }
  for (int s = 0; s < PLAT_SOUND_SLOTS; s++) {
    snd.buffer[s] = 0;
    snd.rate[s] = 22050;
  }
  snd.voice_buffer = 0;
  alGenSources(1, &snd.voice);
  if (alGetError() != AL_NO_ERROR) {
    snd.voice = 0;
    plat_sound_close();
    return 0;
  }
  return 1;
}

void plat_sound_close()
{
  if (!snd.context) return;
  for (int s = 0; s < PLAT_SOUND_SLOTS; s++) {
    alSourceStop(snd.source[s]);
    alSourcei(snd.source[s], AL_BUFFER, 0);
    if (snd.buffer[s] && !shared_elsewhere(s, snd.buffer[s])) alDeleteBuffers(1, &snd.buffer[s]);
    snd.buffer[s] = 0;
  }
  alDeleteSources(PLAT_SOUND_SLOTS, snd.source);
  if (snd.voice) {
    alSourceStop(snd.voice);
    alSourcei(snd.voice, AL_BUFFER, 0);
    alDeleteSources(1, &snd.voice);
  }
  if (snd.voice_buffer) alDeleteBuffers(1, &snd.voice_buffer);
  snd.voice = snd.voice_buffer = 0;
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(snd.context);
  alcCloseDevice(snd.device);
  snd.context = nullptr;
  snd.device = nullptr;
}

void plat_sound_release(int slot)
{
  if (!snd.context || !slot_ok(slot) || !snd.buffer[slot]) return;
  alSourceStop(snd.source[slot]);
  alSourcei(snd.source[slot], AL_BUFFER, 0);
  // A buffer another slot still plays stays for that slot.
  if (!shared_elsewhere(slot, snd.buffer[slot])) alDeleteBuffers(1, &snd.buffer[slot]);
  snd.buffer[slot] = 0;
}

int plat_sound_buffers()
{
  if (!snd.context) return 0;
  int n = 0;
  for (int s = 0; s < PLAT_SOUND_SLOTS; s++) {
    bool earlier = false;
    for (int e = 0; e < s && !earlier; e++) earlier = snd.buffer[e] == snd.buffer[s];
    if (snd.buffer[s] && !earlier) n++;
  }
  return n;
}

int plat_sound_load(int slot, const void* pcm, uint32_t bytes, int channels, int bits, int rate)
{
  if (!snd.context || !slot_ok(slot) || !pcm || bytes == 0 || rate <= 0) return 0;
  ALenum format;
  if (channels == 1 && bits == 8) format = AL_FORMAT_MONO8;
  else if (channels == 1 && bits == 16) format = AL_FORMAT_MONO16;
  else if (channels == 2 && bits == 8) format = AL_FORMAT_STEREO8;
  else if (channels == 2 && bits == 16) format = AL_FORMAT_STEREO16;
  else return 0;
  // Whole sample frames only: the device refuses a block that ends inside one.
  const uint32_t frame = (uint32_t)(channels * bits / 8);
  const uint32_t usable = bytes - bytes % frame;
  if (usable == 0) return 0;

  plat_sound_release(slot);
  // Samples another slot already holds (the same bytes, format and rate:
  // the radio chatter draws its slots from a few files) share its buffer.
  const uint64_t hash = hash_of(pcm, usable);
  ALuint b = 0;
  for (int s = 0; s < PLAT_SOUND_SLOTS && !b; s++)
    if (snd.buffer[s] && snd.hash[s] == hash && snd.bytes[s] == usable && snd.format[s] == format &&
        snd.rate[s] == rate)
      b = snd.buffer[s];
  alGetError();
  const bool made = b == 0;
  if (made) {
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(b, format, pcm, (ALsizei)usable, rate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &b);
      return 0;
    }
  }
  alSourcei(snd.source[slot], AL_BUFFER, (ALint)b);
  if (alGetError() != AL_NO_ERROR) {
    if (made) alDeleteBuffers(1, &b);
    return 0;
  }
  snd.buffer[slot] = b;
  snd.rate[slot] = rate;
  snd.hash[slot] = hash;
  snd.bytes[slot] = usable;
  snd.format[slot] = format;
  return 1;
}

int plat_sound_play(int slot, int loop)
{
  if (!snd.context || !slot_ok(slot) || !snd.buffer[slot]) return 0;
  alGetError();
  alSourcei(snd.source[slot], AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourceRewind(snd.source[slot]);
  alSourcePlay(snd.source[slot]);
  return alGetError() == AL_NO_ERROR;
}

int plat_sound_stop(int slot)
{
  if (!snd.context || !slot_ok(slot)) return 0;
  alGetError();
  alSourceStop(snd.source[slot]);
  return alGetError() == AL_NO_ERROR;
}

// Gains and pitches that were not finite numbers when they arrived.
static int nonfinite_shapes;

int plat_sound_nonfinite() { return nonfinite_shapes; }

int plat_sound_shape(int slot, float gain, int rate_hz)
{
  if (!snd.context || !slot_ok(slot)) return 0;
  // The device is never handed a value that is not a number: such a gain
  // is a fault of the caller, counted and played as silence.
  if (!std::isfinite(gain)) {
    nonfinite_shapes++;
    gain = 0;
  }
  if (gain < 0) gain = 0;
  alGetError();
  alSourcef(snd.source[slot], AL_GAIN, gain);
  // The device plays at a ratio of the recorded rate.
  float ratio = (float)rate_hz / (float)(snd.rate[slot] > 0 ? snd.rate[slot] : 22050);
  if (!std::isfinite(ratio)) {
    nonfinite_shapes++;
    ratio = 1;
  }
  alSourcef(snd.source[slot], AL_PITCH, ratio > 0 ? ratio : 1.0f);
  return alGetError() == AL_NO_ERROR;
}

int plat_sound_shape_of(int slot, float* gain, float* rate_hz)
{
  *gain = 0;
  *rate_hz = 0;
  if (!snd.context || !slot_ok(slot)) return 0;
  ALfloat g = 0, pitch = 0;
  alGetSourcef(snd.source[slot], AL_GAIN, &g);
  alGetSourcef(snd.source[slot], AL_PITCH, &pitch);
  *gain = g;
  *rate_hz = pitch * (float)(snd.rate[slot] > 0 ? snd.rate[slot] : 22050);
  return 1;
}

int plat_sound_sounding(int slot)
{
  if (!snd.context || !slot_ok(slot)) return 0;
  ALint state = AL_STOPPED;
  alGetSourcei(snd.source[slot], AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

// ---------------------------------------------------------------------------
// The speaking voice
// ---------------------------------------------------------------------------

void plat_sound_voice_stop()
{
  if (!snd.context || !snd.voice) return;
  alSourceStop(snd.voice);
  alSourcei(snd.voice, AL_BUFFER, 0);
  if (snd.voice_buffer) alDeleteBuffers(1, &snd.voice_buffer);
  snd.voice_buffer = 0;
}

int plat_sound_voice_play(const int16_t* samples, int count, int rate)
{
  if (!snd.context || !snd.voice || !samples || count <= 0 || rate <= 0) return 0;
  // One text at a time: whatever was being said stops.
  plat_sound_voice_stop();
  alGetError();
  ALuint b = 0;
  alGenBuffers(1, &b);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(b, AL_FORMAT_MONO16, samples, (ALsizei)(count * (int)sizeof(int16_t)), rate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    return 0;
  }
  snd.voice_buffer = b;
  alSourcei(snd.voice, AL_BUFFER, (ALint)b);
  alSourcei(snd.voice, AL_LOOPING, AL_FALSE);
  alSourcef(snd.voice, AL_GAIN, 1.0f);
  alSourcePlay(snd.voice);
  return alGetError() == AL_NO_ERROR;
}

int plat_sound_voice_sounding()
{
  if (!snd.context || !snd.voice) return 0;
  ALint state = AL_STOPPED;
  alGetSourcei(snd.voice, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}
