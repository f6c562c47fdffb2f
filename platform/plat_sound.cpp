// plat_sound.cpp -- the sound device over OpenAL: one source per sound slot,
// one buffer per loaded sound.  No OpenAL type leaves this file.
#include <AL/al.h>
#include <AL/alc.h>

#include "platform.h"

// Handles of the device; zero while none is open.
static struct {
  ALCdevice* device;
  ALCcontext* context;
  ALuint source[PLAT_SOUND_SLOTS];   // one per slot, made with the device
  ALuint buffer[PLAT_SOUND_SLOTS];   // 0 = the slot holds no samples
  int rate[PLAT_SOUND_SLOTS];        // recorded rate of the slot's samples, Hz
} snd;

static bool slot_ok(int s) { return s >= 0 && s < PLAT_SOUND_SLOTS; }

int plat_sound_ready() { return snd.context != nullptr; }

int plat_sound_open()
{
  if (snd.context) return 1;
  snd.device = alcOpenDevice(nullptr);
  if (!snd.device) return 0;
  snd.context = alcCreateContext(snd.device, nullptr);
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
  return 1;
}

void plat_sound_close()
{
  if (!snd.context) return;
  for (int s = 0; s < PLAT_SOUND_SLOTS; s++) {
    alSourceStop(snd.source[s]);
    alSourcei(snd.source[s], AL_BUFFER, 0);
    if (snd.buffer[s]) alDeleteBuffers(1, &snd.buffer[s]);
    snd.buffer[s] = 0;
  }
  alDeleteSources(PLAT_SOUND_SLOTS, snd.source);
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
  alDeleteBuffers(1, &snd.buffer[slot]);
  snd.buffer[slot] = 0;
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
  alGetError();
  ALuint b = 0;
  alGenBuffers(1, &b);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(b, format, pcm, (ALsizei)usable, rate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    return 0;
  }
  alSourcei(snd.source[slot], AL_BUFFER, (ALint)b);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    return 0;
  }
  snd.buffer[slot] = b;
  snd.rate[slot] = rate;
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

int plat_sound_shape(int slot, float gain, int rate_hz)
{
  if (!snd.context || !slot_ok(slot)) return 0;
  if (gain < 0) gain = 0;
  alGetError();
  alSourcef(snd.source[slot], AL_GAIN, gain);
  // The device plays at a ratio of the recorded rate.
  const float ratio = (float)rate_hz / (float)(snd.rate[slot] > 0 ? snd.rate[slot] : 22050);
  alSourcef(snd.source[slot], AL_PITCH, ratio > 0 ? ratio : 1.0f);
  return alGetError() == AL_NO_ERROR;
}

int plat_sound_sounding(int slot)
{
  if (!snd.context || !slot_ok(slot)) return 0;
  ALint state = AL_STOPPED;
  alGetSourcei(snd.source[slot], AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}
