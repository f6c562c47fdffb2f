// KL_HARDWARE_desk.cpp -- desk panel modules through the module maker's
// library: radio modules (a 4-character text, a 6-character number and a
// dual knob), one push-button and one toggle switch module (eight switches
// and eight lamps each) and one gear-and-flap lever module.
//
// The library is looked for only in the program folder; without it, or when
// it does not start, no module is served and nothing is said.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "KL_HARDWARE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_acft.h"
#include "KL_TYPES_nav.h"
#include "Kl_JOY.h"
#include "plat_library.h"
#include "platform.h"

namespace {

// The library's entry points, bound by name.
struct DeskLibrary {
  int (*Init)(void* instance);   // 0 = started
  void (*Terminate)();
  uint16_t (*DM45_count)();
  uint16_t (*DMP8_count)();
  uint16_t (*DMT8_count)();
  uint16_t (*DMLGT_count)();
  void (*DM45_GetDialVals)(int module, int16_t* big, int16_t* small);
  void (*DM45_SetAlpha)(int module, const char* text);
  void (*DM45_SetNumeric)(int module, const char* text);
  void (*DMP8_GetSwitchVals)(int module, unsigned char* bits);
  void (*DMT8_GetSwitchVals)(int module, unsigned char* bits);
  void (*DMP8_SetIndicators)(int module, unsigned char bits);
  void (*DMT8_SetIndicators)(int module, unsigned char bits);
  void (*DMLGT_GetControlVals)(int module, int16_t* dial, unsigned char* bits);
  void (*DMLGT_SetIndicators)(int module, unsigned char bits);
};
DeskLibrary lib;
// Stays true through desk_close, which neither unloads the library nor clears the table, so a
// later desk_init goes straight to Init.
bool bound;

// Set before the library is tried, so a failed start is not repeated until desk_close clears it.
int dm_inited;   // the library was started in this run
bool started;    // and it answered that it runs
// These stay 0 unless Init succeeded. Every per-module loop and test relies on that, since it is
// what keeps unbound pointers in lib from being called.
int num_DM45, num_DMP8, num_DMT8, num_DMLGT;
char o_dm_alpha[DESK_RADIOS][5], o_dm_number[DESK_RADIOS][7];   // last texts sent
int prev_des_flap;   // -1 up, 0 neutral, +1 down
int prev_des_gear = 1;   // 0 up, 1 down

// Lever module switch bits and lamps.
enum { LGT_FLAP_UP = 0x04, LGT_FLAP_DOWN = 0x02, LGT_GEAR_UP = 0x01 };
// Entry k of both tables belongs to gear leg k. The three greens together make 0xA8, the pattern
// desk_init lights.
constexpr unsigned char LGT_GREEN[3] = {0x80, 0x20, 0x08}, LGT_RED[3] = {0x40, 0x10, 0x04};
enum { KEY_GEAR = 5, KEY_FLAPS_UP = 62, KEY_FLAPS_DOWN = 63, TRIM_UP = 20, TRIM_DOWN = 21 };

// F is deduced from the table member passed in, so each symbol is cast to the signature declared
// in DeskLibrary.
template <class F> bool bind(void* h, const char* name, F& f)
{
  f = reinterpret_cast<F>(plat_find_symbol(h, name));
  return f != nullptr;
}

bool load_library()
{
  if (bound) return true;
  const std::string path = plat_program_folder() + DESK_LIBRARY_NAME;
  if (!plat_is_file(path)) return false;
  void* h = plat_load_library(path, 0, nullptr);
  if (!h) return false;
  // Filled as a local and copied to lib only when every name was found, so a library lacking one
  // entry point leaves lib and bound untouched.
  DeskLibrary l{};
  const bool all = bind(h, "DMDev_Init", l.Init) && bind(h, "DMDev_Terminate", l.Terminate) &&
                   bind(h, "DM45_GetNumDevices", l.DM45_count) &&
                   bind(h, "DMP8_GetNumDevices", l.DMP8_count) &&
                   bind(h, "DMT8_GetNumDevices", l.DMT8_count) &&
                   bind(h, "DMLGT_GetNumDevices", l.DMLGT_count) &&
                   bind(h, "DM45_GetDialVals", l.DM45_GetDialVals) &&
                   bind(h, "DM45_SetAlpha", l.DM45_SetAlpha) &&
                   bind(h, "DM45_SetNumeric", l.DM45_SetNumeric) &&
                   bind(h, "DMP8_GetSwitchVals", l.DMP8_GetSwitchVals) &&
                   bind(h, "DMT8_GetSwitchVals", l.DMT8_GetSwitchVals) &&
                   bind(h, "DMP8_SetIndicators", l.DMP8_SetIndicators) &&
                   bind(h, "DMT8_SetIndicators", l.DMT8_SetIndicators) &&
                   bind(h, "DMLGT_GetControlVals", l.DMLGT_GetControlVals) &&
                   bind(h, "DMLGT_SetIndicators", l.DMLGT_SetIndicators);
  if (!all) return false;
  lib = l;
  bound = true;
  return true;
}

int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Sends a display text only when it differs from the last one sent.
void show(int m, const char* alpha, const char* number)
{
  if (strncmp(o_dm_alpha[m], alpha, 4)) {
    snprintf(o_dm_alpha[m], sizeof o_dm_alpha[m], "%.4s", alpha);
    lib.DM45_SetAlpha(m, o_dm_alpha[m]);
  }
  if (strncmp(o_dm_number[m], number, 6)) {
    snprintf(o_dm_number[m], sizeof o_dm_number[m], "%.6s", number);
    lib.DM45_SetNumeric(m, o_dm_number[m]);
  }
}

// The placeholders can match no text that radio builds, so the first show after a start sends both
// displays. That matters because show_on_all writes to the modules without updating these copies.
void forget_texts()
{
  for (int m = 0; m < DESK_RADIOS; m++) {
    snprintf(o_dm_alpha[m], sizeof o_dm_alpha[m], "----");
    snprintf(o_dm_number[m], sizeof o_dm_number[m], "---.--");
  }
}

void radio(int m)
{
  int16_t big = 0, small = 0;
  lib.DM45_GetDialVals(m, &big, &small);
  static const char* names[DESK_RADIOS] = {"NAV1", "NAV2", "COM1", "COM2"};
  // Modules 0 and 1 tune Nfreq[0] and Nfreq[1]; modules 2 and 3 tune Cfreq[0] and Cfreq[1].
  int* freq = m < 2 ? &nav.Nfreq[m] : &nav.Cfreq[m - 2];
  void (*inc)(int*, int, int) = m < 2 ? HW_host.NAVinc : HW_host.COMinc;
  if (inc && big) inc(freq, big, 1);
  if (inc && small) inc(freq, 5 * small, 2);
  char number[16];
  // The frequency is an integer in hundredths: 11030 gives 110 and 30, shown as "110.30". The
  // clamps hold the text to the display's six characters, and a negative value shows as "0.00".
  snprintf(number, sizeof number, "%d.%02d", clampi(*freq / 100, 0, 999), clampi(*freq % 100, 0, 99));
  show(m, names[m], number);
}

void switches()
{
  if (num_DMT8 > 0) {
    unsigned char bits = 0;
    lib.DMT8_GetSwitchVals(0, &bits);
    lib.DMT8_SetIndicators(0, bits);
    // Bit k maps to slot offset k, so bits of 0x08 mark only DESK_T8_SLOT + 3. A switch that is
    // off writes nothing here, leaving whatever else set the entry in place.
    for (int k = 0; k < 8; k++)
      if (bits >> k & 1) mnw.n_button_pressed[DESK_T8_SLOT + k] = 1;
  }
  if (num_DMP8 > 0) {
    unsigned char bits = 0;
    lib.DMP8_GetSwitchVals(0, &bits);
    lib.DMP8_SetIndicators(0, bits);
    for (int k = 0; k < 8; k++)
      if (bits >> k & 1) mnw.n_button_pressed[DESK_P8_SLOT + k] = 1;
  }
}

void levers(int m)
{
  int16_t dial = 0;
  unsigned char bits = 0;
  lib.DMLGT_GetControlVals(m, &dial, &bits);
  if (JOY_host.update_trims) {
    // Only the sign of the dial counts: a reading of 3 gives one trim call, the same as a reading
    // of 1.
    if (dial > 0) JOY_host.update_trims(TRIM_UP);
    if (dial < 0) JOY_host.update_trims(TRIM_DOWN);
  }
  // If both flap bits are set, down wins.
  const int flap = (bits & LGT_FLAP_DOWN) ? 1 : (bits & LGT_FLAP_UP) ? -1 : 0;
  const int gear = (bits & LGT_GEAR_UP) ? 0 : 1;
  // A key goes out on a change of position, not while the lever is held. Returning to neutral
  // sends none but is remembered, so the next push in the same direction counts again.
  if (flap != prev_des_flap) {
    if (flap == -1) hardware_key(KEY_FLAPS_UP);
    if (flap == 1) hardware_key(KEY_FLAPS_DOWN);
    prev_des_flap = flap;
  }
  if (gear != prev_des_gear) {
    const bool handle_down = set.gear_handle != 0;
    // The key is sent only when the lever disagrees with the handle, so moving the lever to match
    // a handle already there sends nothing.
    if ((gear == 0 && handle_down) || (gear == 1 && !handle_down)) hardware_key(KEY_GEAR);
    prev_des_gear = gear;
  }
  unsigned char lamps = 0;
  const bool handle_down = set.gear_handle != 0;
  // With the handle down, a leg at 1.0 lights green and one at 0.5 red. With the handle up, 0.5 is
  // still red and 0.0 is dark.
  for (int k = 0; k < 3; k++) {
    const float dep = pln[0].gear_deploy[52 + k];
    const bool down = dep > 0.99f;
    if (handle_down && down) lamps |= LGT_GREEN[k];
    if ((handle_down && !down) || (!handle_down && dep >= 0.01f)) lamps |= LGT_RED[k];
  }
  lib.DMLGT_SetIndicators(m, lamps);
}

// Every module alike: the radios' letters and digits, the indicator lights
// of the other three kinds.
void show_on_all(const char* alpha, const char* numeric, unsigned char p8, unsigned char t8, unsigned char lgt)
{
  for (int m = 0; m < num_DM45; m++) {
    lib.DM45_SetAlpha(m, alpha);
    lib.DM45_SetNumeric(m, numeric);
  }
  for (int m = 0; m < num_DMP8; m++) lib.DMP8_SetIndicators(m, p8);
  for (int m = 0; m < num_DMT8; m++) lib.DMT8_SetIndicators(m, t8);
  for (int m = 0; m < num_DMLGT; m++) lib.DMLGT_SetIndicators(m, lgt);
}

}  // namespace

void desk_counts(int* radios, int* p8, int* t8, int* lgt)
{
  if (radios) *radios = num_DM45;
  if (p8) *p8 = num_DMP8;
  if (t8) *t8 = num_DMT8;
  if (lgt) *lgt = num_DMLGT;
}

void desk_init()
{
  if (dm_inited || !mnw.eq_deskmods) return;
  dm_inited = 1;
  // Zeroed before the library is tried, so the early return below leaves no module to serve.
  num_DM45 = num_DMP8 = num_DMT8 = num_DMLGT = 0;
  forget_texts();
  prev_des_flap = 0;
  prev_des_gear = 1;
  // The order matters: lib.Init may be called only once load_library has filled the table.
  if (!load_library() || lib.Init(nullptr) != 0) return;
  started = true;
  // The clamp keeps module numbers inside the arrays sized DESK_RADIOS. The other kinds are held
  // to one module, which is why switches can address module 0 and one pair of previous lever
  // positions is enough.
  num_DM45 = clampi(lib.DM45_count(), 0, DESK_RADIOS);
  num_DMP8 = clampi(lib.DMP8_count(), 0, 1);
  num_DMT8 = clampi(lib.DMT8_count(), 0, 1);
  num_DMLGT = clampi(lib.DMLGT_count(), 0, 1);
  show_on_all("AVNT", "000.00", 0xFF, 0xFF, 0xA8);
}

void desk_update()
{
  if (!mnw.eq_deskmods || !dm_inited) return;
  for (int m = 0; m < num_DM45; m++) radio(m);
  switches();
  for (int m = 0; m < num_DMLGT; m++) levers(m);
}

void desk_close(int also_panels)
{
  if (!also_panels || !dm_inited) return;
  if (started) {
    // Blanking must come before Terminate and before the counts are zeroed, because show_on_all
    // loops over those counts.
    show_on_all("    ", "      ", 0, 0, 0);
    lib.Terminate();
  }
  started = false;
  dm_inited = 0;
  num_DM45 = num_DMP8 = num_DMT8 = num_DMLGT = 0;
}
