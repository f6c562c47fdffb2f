// KL_SOUND.cpp -- sound slots: opening the device, reading WAV files into
// slots, starting, stopping and shaping them; speech.
#include "KL_SOUND.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "INLINE.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "platform.h"

int buffer_inited[SOUND_SLOTS];
int buffer_playing[SOUND_SLOTS];
static char slot_file[SOUND_SLOTS][KL_STR];

// The sound file being read by fill_buffer; find4 searches it.
static FILE* inf_snd;

static_assert((int)SOUND_SLOTS == (int)PLAT_SOUND_SLOTS && (int)SOUND_SLOTS == (int)NET_SOUND_SLOTS);

static void fatal(const char* l1, const char* l2 = "", const char* l3 = "", const char* l4 = "")
{
  MACIBM_alert(0, l1, l2, l3, l4, 16);
}

// Every entry point names its slot first; one out of range is a fault of
// the caller, never a quiet no-op.
static void checkrange(int slot)
{
  if (slot < 0) fatal("checkrange sound out of range lo!");
  if (slot >= SOUND_SLOTS) fatal("checkrange sound out of range hi!");
}

const char* sound_file_of(int slot)
{
  return (slot >= 0 && slot < SOUND_SLOTS) ? slot_file[slot] : "";
}

// ===========================================================================
// Device
// ===========================================================================

int init_sound()
{
  memset(buffer_inited, 0, sizeof buffer_inited);
  memset(buffer_playing, 0, sizeof buffer_playing);
  memset(slot_file, 0, sizeof slot_file);
  MACIBM_showinit("Will init sound.");
  MACIBM_showinit("Will create direct sound 8.");
  if (!plat_sound_open()) return 0;
  MACIBM_showinit("Will set coop sound level.");
  return 1;
}

void dispose_sound()
{
  if (!mnw.sound_avail) return;
  plat_sound_close();
  memset(buffer_inited, 0, sizeof buffer_inited);
  memset(buffer_playing, 0, sizeof buffer_playing);
  mnw.sound_avail = 0;
}

// ===========================================================================
// Reading a WAV file
// ===========================================================================

int find4(char c1, char c2, char c3, char c4)
{
  if (!inf_snd) return 0;
  const char want[4] = {c1, c2, c3, c4};
  char got[4] = {0, 0, 0, 0};
  int have = 0;
  for (;;) {
    const int c = fgetc(inf_snd);
    if (c == EOF) return 0;
    got[0] = got[1];
    got[1] = got[2];
    got[2] = got[3];
    got[3] = (char)c;
    if (have < 4) have++;
    if (have == 4 && !memcmp(got, want, 4)) return 1;
  }
}

static int read_u32(uint32_t* v)
{
  unsigned char b[4];
  if (fread(b, 1, 4, inf_snd) != 4) return 0;
  *v = (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24);
  return 1;
}

// Bytes left in the stream from where it stands; a size field claiming more
// cannot be read whatever it says, so it is refused before anything is
// allocated for it.
static long bytes_left()
{
  const long here = ftell(inf_snd);
  if (here < 0 || fseek(inf_snd, 0, SEEK_END) != 0) return 0;
  const long end = ftell(inf_snd);
  fseek(inf_snd, here, SEEK_SET);
  return end > here ? end - here : 0;
}

// The aircraft's own file for slots 0..44: beside the aircraft file, in its
// "sounds" folder, named after the aircraft; engines by number.
static std::string own_sound_path(int slot, const char* file)
{
  const char* path = set.plane_path[0];
  const char* name = set.plane_name[0];
  const size_t lp = strlen(path), ln = strlen(name);
  if (ln < 4 || lp < ln || strcmp(path + lp - ln, name) != 0) return "";
  std::string p(path, lp - ln);
  p += "sounds:";
  p.append(name, ln - 4);
  p += ' ';
  if (slot < 8) p += "engn" + std::to_string(slot + 1) + ".wav";
  else p += file;
  return p;
}

static FILE* open_sound(const std::string& colon_path)
{
  if (colon_path.empty() || colon_path.size() >= KL_STR) return nullptr;
  return plat_fopen_read(plat_native_path(colon_path));
}

void fill_buffer(int slot, const char* file)
{
  checkrange(slot);
  if (!file) file = "";
  if (slot % 20 == 0) {
    std::string line = std::string("Loading sound ") + file + ".";
    MACIBM_showinit(line.c_str());
  }
  // Without a device there is nowhere to put the samples: the program runs
  // silent and needs no sound file.
  if (!mnw.sound_avail || !plat_sound_ready()) return;

  std::string path;
  FILE* f = nullptr;
  if (slot < SOUND_AIRCRAFT_SLOTS) {
    path = own_sound_path(slot, file);
    f = open_sound(path);
  }
  if (!f) {
    path = std::string(slot < SOUND_AIRCRAFT_SLOTS ? wav_path : rad_path) + file;
    f = open_sound(path);
  }
  // Shown as opened, in the platform's separators.
  char shown[KL_STR];
  snprintf(shown, sizeof shown, "%s", plat_native_path(path).c_str());
  if (!f) fatal("Cannot open a certain sound file!", shown);

  // Closed on every way out, a fatal alert's unwinding included.
  inf_snd = f;
  std::unique_ptr<FILE, void (*)(FILE*)> closer(f, [](FILE* g) {
    fclose(g);
    inf_snd = nullptr;
  });

  if (!find4('R', 'I', 'F', 'F')) fatal("This is not a RIFF file.", shown);
  if (!find4('W', 'A', 'V', 'E')) fatal("This is not a WAVE file.", shown);
  if (!find4('f', 'm', 't', ' ')) fatal("WAVE file has no fmt chunk.", shown);
  uint32_t fmt_size = 0;
  if (!read_u32(&fmt_size)) fatal("Failed to read format size.", shown);
  // The fields read below are the first 16 bytes of the format.
  if (fmt_size < 16 || (long)fmt_size > bytes_left()) fatal("Failed to read format chunk opening sound.", shown);
  std::vector<unsigned char> fmt(fmt_size);
  if (fread(fmt.data(), 1, fmt_size, f) != fmt_size) fatal("Failed to read format chunk opening sound.", shown);
  const int tag = fmt[0] | (fmt[1] << 8);
  const int channels = fmt[2] | (fmt[3] << 8);
  const uint32_t rate = (uint32_t)fmt[4] | ((uint32_t)fmt[5] << 8) | ((uint32_t)fmt[6] << 16) | ((uint32_t)fmt[7] << 24);
  const int bits = fmt[14] | (fmt[15] << 8);
  if (tag != 1) fatal("The sound file is not a PCM file!", "It must be!", "", shown);
  if (rate != SOUND_RATE)
    fatal("This sound is not saved at 22050 hz! WAVs must be saved at 22050 hz! Open this sound with any sound "
          "editing program and save it with a frequency of 22050 hz!",
          "In Windows, you can use SoundRecorder, which comes with windws and can be run from "
          "START:PROGRAMS:ACCESSORIES. Mac users SoundEdit or SoundApp.",
          "Notify the designer of this airplane that their sounds are not all saved at 22050 hz, like they "
          "must be!",
          shown);
  if (!find4('d', 'a', 't', 'a')) fatal("WAVE file has no data chunk.", shown);
  uint32_t data_size = 0;
  if (!read_u32(&data_size)) fatal("Failed to read data size.", shown);
  if (data_size == 0) fatal("The sound-file data chunk has no data.", shown);
  // A file cut short: its data chunk claims more than the file holds.
  if ((long)data_size > bytes_left()) fatal("Failed to read data chunk opening sound.", shown);
  std::vector<unsigned char> data;
  data.resize(data_size);
  if (fread(data.data(), 1, data_size, f) != data_size) fatal("Failed to read data chunk opening sound.", shown);
  closer.reset();

  if (!plat_sound_load(slot, data.data(), data_size, channels, bits, (int)rate))
    fatal("Direct Sound Buffer Creation Failed", shown);
  buffer_inited[slot] = 1;
  buffer_playing[slot] = 0;
  // Seconds of sound: sample frames, not bytes, over the rate.
  const int frame = channels * bits / 8;
  net.sound_duration[slot] = (float)data_size / (float)(frame > 0 ? frame : 1) / (float)rate;
  snprintf(slot_file[slot], KL_STR, "%s", shown);
}

// ===========================================================================
// Playing
// ===========================================================================

// What the user's switches let play: the sound switch silences everything
// but the chatter, the chatter switch the chatter.
static bool switched_on(int slot)
{
  if (!mnw.sound_on && slot < SOUND_AIRCRAFT_SLOTS) return false;
  if (!set.radio_chatter && slot >= SOUND_AIRCRAFT_SLOTS) return false;
  return true;
}

int sound_attenuation(float volume_ratio)
{
  const float v = fltmax2(volume_ratio, 0.0f);
  return (int)fltlim(sqrtf(v * 0.67f) * 5000.0f - 5000.0f, -5000.0f, 0.0f);
}

int sound_frequency(float frequency_ratio)
{
  return intlim((int)(frequency_ratio * (float)SOUND_RATE), 100, 100000);
}

void set_frq_vol(float frequency_ratio, float volume_ratio, int slot)
{
  checkrange(slot);
  if (!mnw.sound_avail || !buffer_inited[slot] || !buffer_playing[slot] || !switched_on(slot)) return;
  if (set.headset_on && !con.view_is_external && slot <= 14) volume_ratio *= 0.4f;
  // Hundredths of a decibel become a gain ratio.
  const float gain = powf(10.0f, (float)sound_attenuation(volume_ratio) / 2000.0f);
  plat_sound_shape(slot, gain, sound_frequency(frequency_ratio));
}

void play_buffer(int slot, int loop, float frequency_ratio, float volume_ratio)
{
  checkrange(slot);
  if (!mnw.sound_avail || !buffer_inited[slot] || !switched_on(slot)) return;
  if (con.view_is_external && ((slot >= 13 && slot <= 18) || slot >= 24)) return;
  buffer_playing[slot] = 1;
  set_frq_vol(frequency_ratio, volume_ratio, slot);
  if (!plat_sound_play(slot, loop)) fatal("Can't play buffer!");
}

void stop_buffer(int slot)
{
  checkrange(slot);
  if (!mnw.sound_avail || !buffer_inited[slot] || !buffer_playing[slot]) return;
  buffer_playing[slot] = 0;
  if (!plat_sound_stop(slot)) fatal("Can't stop buffer!");
}

void play_engine_wind_rain(int flag)
{
  if (flag == 0) {
    for (int s = 0; s < SOUND_SLOTS; s++) stop_buffer(s);
    return;
  }
  int n = intlim(pln[0].num_engines, 0, 8);
  if (pln[0].ac_type == 1) n = 1;
  if (pln[0].ac_type == 2) n = 2;
  for (int s = 0; s < n; s++) play_buffer(s, 1, 1, 0);
  play_buffer(9, 1, 1, 0);
  play_buffer(10, 1, 1, 0);
  if (atm.temp_sea_C > 0 && atm.prec_rat > 0.01f) play_buffer(11, 1, 1, 0);
}

// Stand-in until the engine, wind and rain mixing is written: the looping
// sounds keep the pitch and volume they were started with.
void maintain_sounds() {}

// Stand-in until speech is written: no voice, nothing is spoken.
void speakstring(const char*) {}
// Stand-in until speech is written: no voice is ready.
int initspeechsynth() { return 0; }
