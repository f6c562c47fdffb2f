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

// A sound file that is there but whose bytes are no whole wave file.
static void damaged(const char* l1, const char* shown)
{
  fatal(l1, shown, "The sound file is damaged: put back a sound copy of it.");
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
  if (mnw.voice_avail) plat_speech_close();
  mnw.voice_avail = 0;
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

  if (!find4('R', 'I', 'F', 'F')) damaged("This is not a RIFF file.", shown);
  if (!find4('W', 'A', 'V', 'E')) damaged("This is not a WAVE file.", shown);
  if (!find4('f', 'm', 't', ' ')) damaged("WAVE file has no fmt chunk.", shown);
  uint32_t fmt_size = 0;
  if (!read_u32(&fmt_size)) damaged("Failed to read format size.", shown);
  // The fields read below are the first 16 bytes of the format.
  if (fmt_size < 16 || (long)fmt_size > bytes_left()) damaged("Failed to read format chunk opening sound.", shown);
  std::vector<unsigned char> fmt(fmt_size);
  if (fread(fmt.data(), 1, fmt_size, f) != fmt_size) damaged("Failed to read format chunk opening sound.", shown);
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
  if (!(channels == 1 || channels == 2) || !(bits == 8 || bits == 16))
    damaged("The sound file's format is none that plays: it must hold 1 or 2 channels of 8 or 16 bits.", shown);
  if (!find4('d', 'a', 't', 'a')) damaged("WAVE file has no data chunk.", shown);
  uint32_t data_size = 0;
  if (!read_u32(&data_size)) damaged("Failed to read data size.", shown);
  if (data_size == 0) damaged("The sound-file data chunk has no data.", shown);
  // A file cut short: its data chunk claims more than the file holds.
  if ((long)data_size > bytes_left()) damaged("Failed to read data chunk opening sound.", shown);
  std::vector<unsigned char> data;
  data.resize(data_size);
  if (fread(data.data(), 1, data_size, f) != data_size) damaged("Failed to read data chunk opening sound.", shown);
  closer.reset();

  if (!plat_sound_load(slot, data.data(), data_size, channels, bits, (int)rate))
    fatal("The sound could not be made ready to play:", shown);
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
  // Not a number, or below nothing: silent.
  const float v = volume_ratio > 0 ? fltmin2(volume_ratio, 1e6f) : 0.0f;
  return (int)fltlim(sqrtf(v * 0.67f) * 5000.0f - 5000.0f, -5000.0f, 0.0f);
}

int sound_frequency(float frequency_ratio)
{
  // Clamped before it becomes an integer, so no ratio (not a number, or
  // beyond every integer) reaches the conversion unbounded.
  const float hz = frequency_ratio * (float)SOUND_RATE;
  if (!(hz >= 100.0f)) return 100;
  if (hz >= 100000.0f) return 100000;
  return (int)hz;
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

// ===========================================================================
// Engine, wind and rain
// ===========================================================================

// Slow random wobble of the shared thrust sound: factors near 1 and the rates
// at which they drift, new rates drawn at `mod_time`.
static float rev_frq_rat = 1, rev_vol_rat = 1;
static float rev_frq_rat_del, rev_vol_rat_del;
static float mod_time;
// m, last frame's distance between the viewpoint and the aircraft.
static float o_dis;

enum {
  SLOT_THRUST = 8,   // reverse thrust, afterburner, boosters and rockets
  SLOT_RUMBLE = 9,
  SLOT_WIND = 10,
  SLOT_RAIN = 11,
  MAIN_GEAR_PART = 52,
};

static float uniform01() { return (float)rand15() / 32767.0f; }

// Fade with distance d over the audible range R, squared.
static float distance_fade(float d, float range)
{
  const float f = fltlim(1.0f - d / range, 0.0f, 1.0f);
  return f * f;
}

// Doppler factor for a closing rate ratio c/a (positive = receding).
static float doppler(float rate_ratio) { return 1.0f - fltlim(rate_ratio, -0.999f, 0.999f); }

// Audible range of an engine kind in an outside view, m.
static float engine_range(int type)
{
  switch (type) {
    case 2: return 800;
    case 5: return 1000;
    case 4: return 1200;
    case 6:
    case 7: return 2400;
    default: return 600;
  }
}

// Ratio of an engine's speed to the speed its recorded sound stands for.
static float engine_speed_ratio(const acft_struct& a, const flit_struct& f, int e)
{
  const int type = a.en_type[e];
  const float rpm = con.rpmtorsc;
  float s;
  if (a.ac_type == 1 && type == 2) s = f.POINT_tacrad[e] / (400 * rpm);
  else if (a.ac_type == 1 && (type == 0 || type == 1)) s = f.POINT_tacrad[e] / (500 * rpm);
  else if (a.ac_type == 2 && e == 1) s = f.POINT_tacrad[1] / (320 * rpm);
  else if (a.vectEQ && type == 2) s = f.ENGN_tacrad[e] / (500 * rpm);
  else if (type == 2) s = f.ENGN_tacrad[e] / (1900 * rpm);
  else if (type == 4 || type == 5 || type == 8) s = f.ENGN_N1_[e] / 100;
  else if (type == 6) s = f.ENGN_thro[e];
  else if (type == 7) s = f.POINT_tacrad[e] / (400 * rpm);
  else if (a.pmax < 10 * con.hptowatt) s = f.ENGN_tacrad[e] / (7000 * rpm);
  else s = f.ENGN_tacrad[e] / (2500 * rpm);
  return fastfabs(s);
}

// A ratio that is not a number plays as silence at the lowest pitch.
static float finite_or_0(float x) { return std::isfinite(x) ? x : 0.0f; }

void maintain_sounds()
{
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  const float prd = mnw.prd;
  const float now = mnw.elapsed_time;

  // 1. The wobble: a random walk pulled back toward 1.
  if (now > mod_time) {
    mod_time = now + 0.1f + 0.1f * uniform01();
    rev_frq_rat_del = 2 * uniform01() - 1;
    rev_vol_rat_del = 2 * uniform01() - 1;
  }
  rev_frq_rat = (1 - prd) * (rev_frq_rat + rev_frq_rat_del * prd) + prd;
  rev_vol_rat = (1 - prd) * (rev_vol_rat + rev_vol_rat_del * prd) + prd;

  // 2. Distance to the viewer and how fast it grows.
  const float dx = con.view_xyz[0] - f.x, dy = con.view_xyz[1] - f.y, dz = con.view_xyz[2] - f.z;
  const float d = sqrtf(dx * dx + dy * dy + dz * dz);
  const float closing = prd > 0 ? (d - o_dis) / prd : 0.0f;
  o_dis = d;
  // Closing rate as a ratio of the speed of sound; none without air.
  const float c_rat = atm.a > 0 ? closing / atm.a : 0.0f;
  const bool outside = con.view_is_external != 0;

  int n = intlim(a.num_engines, 0, ACF_ENGINES);
  if (a.ac_type == 1) n = 1;
  if (a.ac_type == 2) n = 2;
  const float N = (float)(a.num_engines > 0 ? a.num_engines : 1);

  // 3. Each engine, and the thrust sound's sums.
  float F = 0, V = 0;
  for (int e = 0; e < n; e++) {
    const int type = a.en_type[e];
    const float fade = outside ? distance_fade(d, engine_range(type)) : 1.0f;
    const float D = outside ? doppler(c_rat) : 1.0f;
    float p = fastfabs(f.ENGN_thro[e] * f.ENGN_mixt_pow_rat[e]);
    float s = engine_speed_ratio(a, f, e);
    if ((type == 6 && !f.ENGN_running[e]) || f.fail_stat[FAIL_PROP0 + e] == FAIL_FAILED) p = s = 0;

    // Every matching rule in turn; a later one wins.
    bool set_it = false;
    float pitch = 0, volume = 0;
    if (type >= 0 && type <= 3) {
      set_it = true;
      pitch = s * D;
      volume = (a.ac_type == 1 ? 0.1f * p + 0.5f + 0.4f * s : 0.1f * p + 0.8f + 0.1f * s) * fade;
    }
    if (a.ac_type == 2 && e == 1) {
      set_it = true;
      pitch = s * D;
      volume = (0.2f * s + 0.8f) * fade;
    }
    if (type == 4 || type == 5 || type == 8) {
      set_it = true;
      pitch = sqrtf(s) * D;
      volume = (0.1f * p + 0.8f + 0.1f * s) * fade;
    }
    if (type == 6) {
      set_it = true;
      pitch = sqrtf(s) * D;
      volume = (0.5f * p + 0.5f * s) * fade;
    }
    if (type == 7) {
      set_it = true;
      pitch = sqrtf(s) * D;
      volume = (0.2f * s + 0.8f) * fade;
    }
    if (set_it) set_frq_vol(pitch, volume, e);

    if ((type == 4 || type == 5) && f.ENGN_running[e] && f.ENGN_burning[e]) {
      F += D / N;
      V += fade / N;
    }
    if (f.ENGN_running[e] && f.ENGN_propmode[e] == 3) {
      F += sqrtf(s) * D * rev_frq_rat / N;
      V += ((0.5f * s + 0.5f * p) * 0.9f + 0.1f) * fade * rev_vol_rat / N;
    }
  }

  // 4. The whole aircraft's fade and Doppler.
  const float fg = outside ? distance_fade(d, 600) : 1.0f;
  const float Dg = outside ? doppler(c_rat) : 1.0f;

  // 5. Boosters and rockets take the thrust sound over.
  if (set.jato_on || now < f.rocket_timeout) {
    F = Dg;
    V = fg;
  }
  for (int e = 0; e < n; e++)
    if (a.en_type[e] == 7) {
      const float r = f.ENGN_thro[e] * f.ENGN_mixt_pow_rat[e];
      F = r * Dg;
      V = r * fg;
    }

  // 6. The thrust sound plays only while it is heard.
  F = finite_or_0(F);
  V = finite_or_0(V);
  if (F <= 0.01f || V <= 0.01f) {
    if (buffer_playing[SLOT_THRUST]) stop_buffer(SLOT_THRUST);
  } else {
    if (!buffer_playing[SLOT_THRUST]) play_buffer(SLOT_THRUST, 1, 1, 0);
    set_frq_vol(F, V, SLOT_THRUST);
  }

  // 7. Rumble of the wheels on the ground.
  if (f.onground_any && a.gear_deploy[MAIN_GEAR_PART] > 0.1f) {
    const float r = sqrtf(fltmax2(f.v * con.msctokts, 0.0f) / 90.0f);
    set_frq_vol(r, r, SLOT_RUMBLE);
  } else {
    set_frq_vol(1, 0, SLOT_RUMBLE);
  }

  // 8. Airflow, as a share of the never-exceed speed; an aircraft without
  // one has no airflow sound rather than an endless one.
  const float speed_rat = a.Vne != 0 ? f.v_ind / a.Vne : 0.0f;
  const float w = fastfabs(speed_rat) * (a.gear_deploy[MAIN_GEAR_PART] > 0.01f ? 1.2f : 1.0f);
  set_frq_vol(w * Dg, w * w * fg, SLOT_WIND);

  // 9. Rain on the airframe, louder with speed.
  if (atm.temp_sea_C > 0 && atm.prec_rat > 0.01f) {
    const float q = a.Vne != 0 ? atm.prec_rat * (1.5f * speed_rat + 0.5f) : atm.prec_rat * 1.25f;
    set_frq_vol(q * Dg, q * fg, SLOT_RAIN);
  }
}

// ===========================================================================
// Speech
// ===========================================================================

int initspeechsynth()
{
  MACIBM_showinit("Will init speech synthesis.");
  return plat_speech_open();
}

// Characters of a UTF-8 text: every byte that does not continue a sequence.
static int characters_of(const char* t)
{
  int n = 0;
  for (; *t; t++)
    if (((unsigned char)*t & 0xC0) != 0x80) n++;
  return n;
}

void speakstring(const char* text)
{
  if (!text) text = "";
  // Shown and spoken alike: the bounded copy, cut at a whole character.
  size_t len = strlen(text);
  if (len > KL_STR - 1) {
    len = KL_STR - 1;
    while (len > 0 && ((unsigned char)text[len] & 0xC0) == 0x80) len--;
  }
  memcpy(mnw.verbal_string, text, len);
  mnw.verbal_string[len] = '\0';
  mnw.verbal_timeout = mnw.elapsed_time + 6 + 0.125f * (float)characters_of(mnw.verbal_string);
  // A new message cuts the one being said; a failing stop skips the new one.
  if (mnw.voice_avail && mnw.voice_on)
    if (plat_speech_purge()) plat_speech_say(mnw.verbal_string);
}
