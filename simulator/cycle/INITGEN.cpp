// INITGEN.cpp -- the general initialisation: sound and speech, the fixed
// geometry, the keys, the sky colours, the radio chatter and the value every
// setting has before the preference files are read.  (The flight start is
// in INITGEN_flt.cpp, the world textures in INITGEN_tex.cpp, the star field
// and the ships in INITGEN_stars.cpp.)
#include "INITGEN.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"
#include "Kl_MNW.h"
#include "SCN_CARS.h"
#include "SCN_START.h"
#include "platform.h"

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

void init_keys()
{
  char path[KL_STR + 16];
  snprintf(path, sizeof path, "%sAerovant.txt", key_path);
  const int was = inf_use;
  inf_use = 0;
  const std::string native = plat_native_path(path);
  auto say = [&](const char* what) {
    if (!xer) return;
    fprintf(xer, "The keys file \"%s\" %s: no command has a key in this run.\n", native.c_str(), what);
    fflush(xer);
  };
  if (inf_open(path, 0, 2, 0)) {
    xifstream& s = inf[inf_slot()];
    const int eln = (unsigned char)x_eln;
    // The first character of each line is the key; the rest describes the
    // command.  Past the end the reader's -1 is stored, which no key gives.
    // A key or a description holding bytes that are not text is damage.
    bool damaged = false;
    int lines = 0;
    for (int i = 0; i < COMMAND_KEYS; i++) {
      const int k = s.get();
      set.key[i] = (char)k;
      if (k >= 0) lines++;
      // An empty line has ended already: skipping on would swallow the next.
      if (k < 0 || k == eln) continue;
      if (k < 0x20 || k == 0x7f) damaged = true;
      for (int c = s.get(); c >= 0 && c != eln;) {
        if ((c < 0x20 && c != '\t') || c == 0x7f) damaged = true;
        c = s.get();
      }
    }
    inf_close();
    if (damaged) {
      for (char& k : set.key) k = (char)-1;
      say("is damaged (it holds bytes that are not text)");
    } else if (lines < COMMAND_KEYS) {
      char what[96];
      snprintf(what, sizeof what, "ends after %d of the %d commands", lines, (int)COMMAND_KEYS);
      if (xer) {
        fprintf(xer, "The keys file \"%s\" %s: the rest have no key.\n", native.c_str(), what);
        fflush(xer);
      }
    }
  } else if (plat_is_file(plat_resolve_case(native))) {
    inf_close();
    for (char& k : set.key) k = (char)-1;
    say("is damaged (it is no keys file of this version of the program)");
  } else {
    say("is missing");
  }
  inf_use = was;
}

// ---------------------------------------------------------------------------
// Radio chatter
// ---------------------------------------------------------------------------

void init_chatter()
{
  snprintf(wrk_path, KL_STR, "%s", rad_path);
  const int n = GetDirItems(15);
  if (n <= 0) {
    MACIBM_alert(0, "Could not find ATC chatter files!", "I am searching ", rad_path, "", 16);
    return;
  }
  const size_t folder = strlen(wrk_path);
  for (int s = SOUND_AIRCRAFT_SLOTS; s < SOUND_SLOTS; s++) {
    for (int picks = 1;; picks++) {
      if (picks > 101) {
        MACIBM_alert(0, "Could not find WAV files for radio chatter in the following path:", rad_path,
                     "Be sure there are WAV files here for ATC chatter!",
                     "They can be called anything you like, and may be any number of them.", 16);
        return;
      }
      const int r = rand15() * n / 32768;
      if (g_is_folder[r]) continue;
      // The whole name from the listing's path: the shown name is cut short.
      const char* name = strncmp(g_path[r], wrk_path, folder) == 0 ? g_path[r] + folder : g_file[r];
      fill_buffer(s, name);
      break;
    }
  }
}

// ---------------------------------------------------------------------------
// Start values
// ---------------------------------------------------------------------------

static float rnd() { return (float)rand15() / 32767.0f; }

void init_gen_values()
{
  // Default aircraft and airport.
  const std::string plane = std::string(app_path) + set.def_pln_path;
  snprintf(set.plane_path[0], KL_STR, "%s", plane.c_str());
  snprintf(set.plane_name[0], KL_STR, "%s", set.def_pln_file);
  snprintf(msc.apt_id_str, sizeof msc.apt_id_str, "%.4s", set.def_apt_idst);

  // Clock.
  msc.zulu_time = 7560;
  msc.locl_time = 65160;
  msc.locl_date_jan1 = 90;

  // Weather.
  atm.sea_press_HG = 29.92f;
  atm.temp_sea_C = con.planet_Tsl[0];
  atm.rain = atm.tstm = atm.wind_tbl = atm.burst_prob = 0;
  atm.vis_rep = 10 * con.nmtomtrs;
  atm.cld_type[0] = 1;
  atm.cld_type[1] = 0;
  atm.base_h_MSL[0] = 10000 * con.fttomtrs;
  atm.tops_h_MSL[0] = 10000 * con.fttomtrs;
  atm.base_h_MSL[1] = 25000 * con.fttomtrs;
  atm.tops_h_MSL[1] = 20000 * con.fttomtrs;
  atm.wave_amp = 1;
  atm.wave_length = 12 * atm.wave_amp;
  atm.wave_speed = 1.34f * sqrtf(atm.wave_length * con.mtrstoft) * con.ktstomsc;
  atm.wave_dir = 0;
  atm.meteorite_code = 2;
  atm.rway_fric_code = 0;
  atm.vis_frmult = 1;
  atm.therm_vvi_fpm = 500;
  atm.therm_alt_ft = 10000;
  atm.weather_seed = rand15() * 1001 / 32768;

  // Winds: the upper layers blow within 30 degrees of the lowest.
  for (int i = 0; i < 3; i++) {
    atm.altwnd[i] = (i + 1) * 5000 * con.fttomtrs;
    atm.wnddir[i] = 360 * rnd();
    atm.wndspd[i] = 2 + 3 * rnd();
    atm.shrdir[i] = 30 * rnd();
    atm.shrspd[i] = 2 * rnd();
    atm.trblnc[i] = rnd();
  }
  for (int i = 1; i <= 2; i++) {
    float d = atm.wnddir[0] - 30 + 60 * rnd();
    if (d < 0) d += 360;
    if (d > 360) d -= 360;
    atm.wnddir[i] = d;
  }

  // Settings and radios.
  nav.sea_press_HG = 29.92f;
  set.skf_check = 300;
  set.skf_maxvis = 15;
  set.radio_chatter = set.text_out = set.warn_bb = 1;
  set.drawgload = set.drawobs = set.drawacf = set.drawfires = set.drawrigs = set.drawships = 1;
  set.auto_coord_helos = 1;
  set.map_ran_sel = 2;
  set.hud_brt = 0.75f;
  set.cus_alt = 5000 * con.fttomtrs;
  set.cus_v = 200 * con.ktstomsc;
  set.aglevel = 2;
  set.agdist = 6;
  set.net_dat_rate = 20;
  set.start_running = set.ottoset_vvi = set.reset_on_crash = set.warn_text = 1;
  for (int i = 0; i < 2; i++) {
    nav.Nfreq[i] = nav.NfreqSTDBY[i] = 11170;
    nav.Cfreq[i] = nav.CfreqSTDBY[i] = 12100;
    nav.Nfreq[2 + i] = nav.NfreqSTDBY[2 + i] = 210;
  }
  nav.Nfreq[5] = 11170;
  nav.transponder = 1200;
  nav.marker_out = 1;
  nav.audio_out = 10;
  nav.gps_type = WPT_AIRPORT;
  nav.gps_use_index = nav.gps_apt_index = 1600;
  nav.gps_vor_index = 2100;
  nav.gps_ndb_index = 700;
  nav.gps_fix_index = 0;

  // Framework and scene.
  mnw.planet = 0;
  // The frame loop refines its estimate of the frame time from here; a run
  // with a fixed frame time starts on it.
  mnw.prd = plat_opt.fixed_dt > 0 ? (float)plat_opt.fixed_dt : 0.05f;
  mnw.prd_max = 0.08f;
  for (float& r : mnw.joy_sens_rat) r = 1;
  mnw.voice_on = mnw.sound_on = 1;
  // Start-up goes straight into the flight: the quick-flight screen has
  // nothing on it yet to leave it by.
  mnw.start_qfl = 0;
  mnw.rtrat = 1;
  scn.thr_disrat = 1;
  scn.FOV = 70;
  mnw.map_zoom = 1;
  mnw.search_type = 1;

  // Object definitions and elements live from here to the end of the run:
  // the region load keeps them.
  reset_object_tables();
  memset(obj_lo_ind, 0, sizeof obj_lo_ind);
  memset(obj_hi_ind, 0, sizeof obj_hi_ind);
  mnw.obj_max = mnw.pol_max = -1;

  // Network destinations: no address until the user types one, so a slot
  // switched on sends nothing before then.
  for (int i = 0; i < NET_CHANNELS; i++) {
    memset(net.str_ipad_them[i], 0, sizeof net.str_ipad_them[i]);
    snprintf(net.str_port_them[i], sizeof net.str_port_them[i], "%s", "49000");
  }

  // The user's cell in the middle of the region grid.
  const int p = mnw.planet == 1 ? 1 : 0;
  flt[0].i = regn_imax[p] / 2;
  flt[0].j = regn_jmax[p] / 2;

  rel.real_MTBF = 250;
  // The first joystick readings set each axis's range.
  for (int i = 0; i < JOY_AXES; i++) {
    mnw.lo_raw_dat[i] = 9.9e9f;
    mnw.hi_raw_dat[i] = -9.9e9f;
  }
  msc.log_index = -1;   // no logbook entry until the logbook is read
}

void init_gen()
{
  // Without a sound device the program runs silent.
  mnw.sound_avail = init_sound();
  mnw.voice_avail = initspeechsynth();
  init_stars_ships();
  init_all_car_geo();
  init_keys();
  get_sky_colors("skycolors");
  init_chatter();
  init_gen_values();
}
