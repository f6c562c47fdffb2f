// plat_speech.cpp -- the speaking voice over espeak-ng: text is synthesised
// synchronously into a block of samples in this thread, and the block plays
// through the sound device's voice source.  No espeak-ng type leaves this
// file.
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform.h"

// State of the voice; `ready` is 0 until the library and its data are up.
// The library is started once a process and ended when the process ends:
// ended and started again in one process, it never returns from its second
// ending.
static struct {
  int ready;
  int started;                   // the library is initialised
  int set_up;                    // its output, voice and parameters are set
  int rate;                      // Hz of the samples the library makes
  int calls;                     // calls made into the library
  std::vector<int16_t> samples;  // the last text's samples
} sp;

// The library hands the samples over in pieces while it synthesises; a null
// block ends the text.
static int collect(short* wav, int count, espeak_EVENT*)
{
  if (wav && count > 0) sp.samples.insert(sp.samples.end(), wav, wav + count);
  return 0;   // go on
}

static void end_library()
{
  if (sp.started) espeak_ng_Terminate();
  sp.started = 0;
}

int plat_speech_open()
{
  if (sp.ready) return 1;
  sp.calls++;
  if (!sp.started) {
    // The data folder is the library's own (or the one its environment names).
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    if (espeak_ng_Initialize(&context) != ENS_OK) {
      espeak_ng_ClearErrorContext(&context);
      return 0;
    }
    sp.started = 1;
    atexit(end_library);
  }
  if (!sp.set_up && espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK) return 0;
  sp.set_up = 1;
  espeak_SetSynthCallback(collect);
  // Full volume, the normal rate, the default English voice; each read back
  // to see that the library took it.
  if (espeak_ng_SetParameter(espeakVOLUME, 100, 0) != ENS_OK) return 0;
  if (espeak_ng_SetParameter(espeakRATE, espeakRATE_NORMAL, 0) != ENS_OK) return 0;
  if (espeak_ng_SetVoiceByName("en") != ENS_OK) return 0;
  if (espeak_GetParameter(espeakVOLUME, 1) != 100 || espeak_GetParameter(espeakRATE, 1) != espeakRATE_NORMAL)
    return 0;
  const espeak_VOICE* v = espeak_GetCurrentVoice();
  if (!v || !v->name) return 0;
  sp.rate = espeak_ng_GetSampleRate();
  if (sp.rate <= 0) return 0;
  sp.ready = 1;
  return 1;
}

void plat_speech_close()
{
  if (!sp.ready) return;
  plat_sound_voice_stop();
  sp.ready = 0;
  sp.samples.clear();
}

int plat_speech_ready() { return sp.ready; }

int plat_speech_purge()
{
  if (!sp.ready) return 0;
  plat_sound_voice_stop();
  return 1;
}

int plat_speech_say(const char* utf8)
{
  if (!sp.ready || !utf8) return 0;
  sp.samples.clear();
  sp.calls++;
  const size_t n = strlen(utf8);
  if (espeak_ng_Synthesize(utf8, n + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) != ENS_OK)
    return 0;
  if (sp.samples.empty()) return 0;
  plat_sound_voice_play(sp.samples.data(), (int)sp.samples.size(), sp.rate);
  return 1;
}

int plat_speech_samples(const int16_t** samples)
{
  if (samples) *samples = sp.samples.empty() ? nullptr : sp.samples.data();
  return (int)sp.samples.size();
}

int plat_speech_rate() { return sp.ready ? sp.rate : 0; }

int plat_speech_calls() { return sp.calls; }
