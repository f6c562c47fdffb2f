// INITPLN_cockpit.cpp -- the user's cockpit images, panel equipment and
// sounds, built at the end of the build-up of slot 0.
#include <cstdio>
#include <cstring>
#include <string>

#include "INITPLN.h"
#include "INLINE.h"
#include "KL_BITMAP.h"
#include "KL_GRAPH.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "P_UPDATE.h"
#include "plat_memory.h"

// File-name endings of the nine cockpit images, in view order: the forward
// panel, the seven cockpit views round from the right front, the forward
// panel lit at night.
static const char* const kViewSuffix[COCKPIT_IMAGES] = {
    "_panel", "_panel_RF", "_panel_R", "_panel_RB", "_panel_B", "_panel_LB", "_panel_L", "_panel_LF", "_panel_LIT",
};

// Stock forward panels by cockpit kind.
static const char* const kStockPanel[8] = {
    "panels:Panel_General", "panels:Panel_Airliner", "panels:Panel_Fighter",     "panels:Panel_Glider",
    "panels:Panel_Helo",    "panels:Panel_Autogyro", "panels:Panel_General_IFR", "panels:Panel_Autogyro_Twin",
};

// An empty slot and the electronic-display elements, which the panel draws
// live and which have no face to compose.
static bool composes_nothing(int t)
{
  switch (t) {
    case -1: case 166: case 168: case 169: case 173: case 174: case 176: case 177: case 178: return true;
    default: return false;
  }
}

// The switches and levers slot i's instrument stands for.  Lever positions
// are the mean x of each lever group, one lever per engine; an aircraft
// without engines has no lever group to centre, so its levers stay at 0.
static void equipment_of_slot(const acft_struct& a, int i)
{
  const int t = a.ins_type[i];
  switch (t) {
    case 6: set.auto_fea_EQ = 1; return;
    case 29: set.battery_EQ = 1; return;
    case 30: set.avionics_EQ = 1; return;
    case 31: set.generator_EQ = 1; return;
    case 32: set.inverter_EQ = 1; return;
    case 33: set.fuelpump_EQ = 1; return;
    default: break;
  }
  if (t < 47 || t > 55 || a.num_engines == 0) return;
  const float share = a.ins_x[i] / (float)a.num_engines;
  if (t <= 48) con.thro_x_ctr += share;
  else if (t <= 50) con.prop_x_ctr += share;
  else if (t <= 52) con.mixt_x_ctr += share;
  else if (t <= 54) con.heat_x_ctr += share;
  else con.cowl_x_ctr += share;
}

// A bitmap that is there but cannot be read whole: one alert naming it and
// what is shown instead, and 1; 0 for a missing or readable bitmap.
static int damaged(const char* name, const char* instead)
{
  if (!OGL_bitmap_present(name) || OGL_bitmap_sound(name)) return 0;
  MACIBM_alert(mnw.top_win, "This bitmap is damaged and cannot be read:", name, instead, "", 15);
  return 1;
}

// Slot i's face bitmap, scaled by its size and centred on its position.
// Codes without a bitmap name draw nothing; a damaged face leaves the
// stock panel showing there.
static void draw_slot(const acft_struct& a, int i)
{
  const int t = a.ins_type[i];
  if (t < 0 || t >= INS_TYPES || !ins_path[t][0]) return;
  if (damaged(ins_path[t], "The stock panel shows in its place.")) return;
  const int X = (int)(a.ins_x[i] - a.ins_delx[i] * a.ins_size[i] * 0.5f + 5000);
  const int Y = (int)(a.ins_y[i] - a.ins_dely[i] * a.ins_size[i] * 0.5f + 5000);
  int w, h;
  to_array = 1;
  OGL_texbmp(BMP_SCREEN, X * 10000 + Y, TEX_INSTRUMENT + i, ins_path[t], &w, &h);
  to_array = 0;
}

static bool g_view_missing[COCKPIT_IMAGES];   // the view holds the missing-image result

void initpln_cockpit(int s)
{
  if (s != 0) return;
  const acft_struct& a = pln[0];
  set.auto_fea_EQ = set.battery_EQ = set.avionics_EQ = set.generator_EQ = set.inverter_EQ = set.fuelpump_EQ = 0;
  con.thro_x_ctr = con.prop_x_ctr = con.mixt_x_ctr = con.heat_x_ctr = con.cowl_x_ctr = 0;

  // Instruments land at panel coordinates with the frame origin at 0.
  const int keep_x = (int)mnw.win_x, keep_y = (int)mnw.win_y;
  mnw.win_x = mnw.win_y = 0;

  const size_t lp = strlen(set.plane_path[0]);
  const std::string stem(set.plane_path[0], lp >= 4 ? lp - 4 : 0);
  for (int v = 0; v < COCKPIT_IMAGES; v++) {
    const std::string name = stem + kViewSuffix[v];
    // A view without its own image holds the missing-bitmap placeholder on
    // a clear image, the same for every aircraft: built once and kept
    // while the next aircraft lacks it too (nothing else writes the views).
    // A damaged picture counts as missing: the stock one stands in.
    const bool unreadable =
        damaged(name.c_str(), v == 0 ? "I will use the stock panel instead." : "I will use the stock view instead.");
    if (v > 0 && (unreadable || !OGL_bitmap_present(name.c_str()))) {
      set.view_bmp_avail[v] = 0;
      if (g_view_missing[v]) continue;
    }
    memset(scratch_array, 0, SCRATCH_BYTES);
    int w, h;
    set.view_bmp_avail[v] = unreadable ? 0 : OGL_texbmp(BMP_PANEL_CUSTOM, 0, TEX_KEY, name.c_str(), &w, &h);
    if (v == 0) {
      if (!set.view_bmp_avail[0] && a.cockpit_type >= 0 && a.cockpit_type <= 7)
        OGL_texbmp(BMP_PANEL_DEFAULT, 0, TEX_KEY, kStockPanel[a.cockpit_type], &w, &h);
      for (int i = 0; i < ACF_PANEL_SLOTS; i++) {
        if (composes_nothing(a.ins_type[i])) continue;
        equipment_of_slot(a, i);
        if (!set.view_bmp_avail[0]) draw_slot(a, i);
      }
    }
    // Most of a view without an image is clear: its zero pages are not
    // written over pages that were never touched.
    plat_copy_to_static(cockpit_array[v], scratch_array, COCKPIT_BYTES);
    // A damaged view was not drawn as the placeholder: the next aircraft
    // without that view builds it afresh.
    g_view_missing[v] = v > 0 && !set.view_bmp_avail[v] && !unreadable;
  }
  mnw.win_x = (float)keep_x;
  mnw.win_y = (float)keep_y;
}

// The default running sound of engine i.  Rules later in the list win: the
// craft kind's table, the gyrocopter's rotor, the kind-8 engine.  A
// helicopter engine its table does not name (jets and the first rocket
// kind) sounds like the nearest kind it has, the helicopter turbine.
static const char* engine_sound(const acft_struct& a, int i)
{
  const int k = a.en_type[i];
  const char* name = "";
  if (a.ac_type != 1) {
    if (k == 0 || k == 1) name = "eng_RCP.wav";
    else if (k == 2 || k == 3) name = "eng_TRB.wav";
    else if (k == 4 || k == 5) name = "eng_JET.wav";
    else if (k == 6 || k == 7) name = "eng_ROC.wav";
  } else {
    if (k == 0 || k == 1) name = "eng_HRCP.wav";
    else name = "eng_HTRB.wav";
  }
  if (a.ac_type == 2 && i == 1) name = "eng_GYR.wav";
  if (k == 8) name = "eng_JET.wav";
  // An unknown kind on an aeroplane: the piston sound rather than no file.
  if (!name[0]) name = "eng_RCP.wav";
  return name;
}

// Buffers 8..44: the fixed cockpit and environment sounds.
static const char* const kFixedSounds[SOUND_AIRCRAFT_SLOTS - 8] = {
    "revt.wav",   "rumb.wav",  "wind.wav",  "rain.wav",  "thun.wav",  "stal.wav",  "eng_STRT.wav", "flap.wav",
    "desc.wav",   "clim.wav",  "gear.wav",  "lrun.wav",  "lwet.wav",  "loff.wav",  "lwat.wav",     "boom.wav",
    "sink.wav",   "pull.wav",  "gwrn.wav",  "glid.wav",  "mini.wav",  "wshr.wav",  "caut.wav",     "1000ft.wav",
    "500ft.wav",  "400ft.wav", "300ft.wav", "200ft.wav", "100ft.wav", "50ft.wav",  "40ft.wav",     "30ft.wav",
    "20ft.wav",   "10ft.wav",  "mdot.wav",  "mdas.wav",  "tcas.wav",
};

void initpln_sounds(int s)
{
  if (s != 0) return;
  const acft_struct& a = pln[0];
  play_engine_wind_rain(0);
  int n = intlim(a.num_engines, 0, ACF_ENGINES);
  if (a.ac_type == 1) n = 1;
  if (a.ac_type == 2) n = 2;
  for (int i = 0; i < n; i++) fill_buffer(i, engine_sound(a, i));
  for (int b = 8; b < SOUND_AIRCRAFT_SLOTS; b++) fill_buffer(b, kFixedSounds[b - 8]);
  play_engine_wind_rain(1);
}
