// SIM_MAIN_start.cpp -- the simulator's start-up in its fixed order, the
// filling of the other aircraft slots, the first screen, the main loop and
// shut-down.
#include <cstdio>
#include <cstring>

#include "DO_ATC.h"
#include "EVENT.h"
#include "FUNCT.h"
#include "FUNCT_local.h"
#include "FUNCT_record.h"
#include "INITGEN.h"
#include "INITNAV.h"
#include "INITPLN.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_HARDWARE.h"
#include "KL_NET.h"
#include "NET_recv.h"
#include "KL_TYPES.h"
#include "Kl_JOY.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "PROPEL.h"
#include "P_UPDATE.h"
#include "P_UTILS.h"
#include "SCN_CUS-SPEC.h"
#include "SCN_START.h"
#include "SIM_MAIN.h"
#include "TILE_READ.h"
#include "glue.h"
#include "plat_memory.h"
#include "platform.h"

void sim_showinit(const char* text)
{
  if (KL_frame_trace) {
    static char line[KL_STR + 64];
    snprintf(line, sizeof line, "splash:%s", text);
    KL_frame_trace(line);
  }
  MACIBM_showinit(text);
}

// The flight model's engine controls and the panel's handlers that the
// joystick's button commands call.
static void joy_hook_host()
{
  JOY_host.set_thro = set_thro;
  JOY_host.set_prop = set_prop;
  JOY_host.set_mixt = set_mixt;
  JOY_host.update_trims = update_trims;
  JOY_host.update_dashbool = update_dashbool;
  JOY_host.update_timer = update_timer;
  JOY_host.update_rocket = update_rocket;
  HW_host.NAVinc = NAVinc;
  HW_host.COMinc = COMinc;
  HW_host.XPNinc = XPNinc;
  HW_host.update_xpndr = update_xpndr;
  HW_host.update_GPS = update_GPS;
  HW_host.set_thro_prop = set_thro_prop;
}

void sim_hook_host()
{
  initpln_hook_host();
  joy_hook_host();
  glue_hook_host();
  KL_host.texture_update = texture_update;
  KL_host.update_scene_3d = update_scene_3d;
  KL_host.update_panel = update_panel;
  KL_host.panel_hidden = panel_not_drawn;
  KL_host.update_scene_2d = update_scene_2d;
  KL_host.function_key = function_key;
  KL_host.load_region = load_region;
  KL_host.init_flt_0 = init_flt_0;
  KL_host.esys_working = esys_working;
  KL_host.xfrm3d_vec = xfrm3d_vec;
  KL_host.start_command_string = start_command_string;
  KL_host.region_cell = region_cell_held;
  KL_host.net_frames = net_walk_frames;
  KL_host.net_reset = net_reset_received;
  KL_host.grab_tex_specs = grab_tex_specs;
  MACIBM_quit_command = sim_quit_command;
}

// Copies at most KL_STR - 1 bytes and always terminates.
static void put_text(char* dst, const char* src)
{
  size_t n = strnlen(src, KL_STR - 1);
  memmove(dst, src, n);
  dst[n] = 0;
}

static int prefix(const char* s, const char* p) { return strncmp(s, p, strlen(p)) == 0; }

void sim_fill_slot(int i)
{
  if (i < 1 || i >= ACFT_SLOTS) return;
  char top[KL_STR + 16];
  snprintf(top, sizeof top, "%sAircraft:", app_path);
  put_text(wrk_path, top);
  int empty = 0, depth = 0, found = 0;
  while (!found) {
    const int n = GetDirItems(3);
    for (int j = 0; j < n; j++) {
      if (g_is_folder[j]) continue;
      put_text(set.plane_path[i], g_path[j]);
      put_text(set.plane_name[i], g_file[j]);
      char line[KL_STR + 40];
      snprintf(line, sizeof line, "Loading %s as other air traffic.", set.plane_name[i]);
      sim_showinit(line);
      load_plane(i);
      found = 1;
    }
    if (found) break;
    // Descend: a random folder, or the slot's own family of aircraft.
    int e = n > 1 ? (int)((long)rand15() * n / 32768) : 0;
    for (int j = 0; j < n; j++) {
      if (i >= 2 && i <= 4 && prefix(g_file[j], "General Aviation")) e = j;
      if (i >= 5 && i <= 7 && prefix(g_file[j], "Heavy Metal")) e = j;
    }
    // The listing's full path of the folder, not its shown name, which is
    // cut at 40 characters.
    if (n > 0 && depth < SLOT_SEARCH_DEPTH && strlen(g_path[e]) < KL_STR - 1) {
      put_text(wrk_path, g_path[e]);
      depth++;
    } else {
      // Nothing here, or a descent that never reaches an aircraft (folders
      // of folders, a link back up): start again from the top.
      put_text(wrk_path, top);
      depth = 0;
      empty++;
    }
    if (empty > 10)
      MACIBM_alert(0, "I Could not find planes to put in the sky with you!",
                   "I suspect that maybe you have moved Aerovant out of the 'Avsuite' folder?",
                   "Or maybe you have moved the 'Aircraft' folder out of the 'Avsuite' folder?",
                   "You may need to delete your copy of Aerovant and re-install since I cannot "
                   "seem to find the planes in their correct places.",
                   16);
  }
  flt[i].x = 9.9e9f;
  flt[i].z = 9.9e9f;
}

int sim_first_screen()
{
  int win = mnw.top_win;
  if (win < 0) win = 0;
  if (mnw.start_qfl) win = 24;
  for (int c = 1; c <= 11; c++)
    if (net.use_ip[c]) win = 5;
  return win;
}

// Every record starts a run as zero bytes.  The pages of a record that
// nothing has written yet are zero already and stay untouched.
static void clear_records()
{
  plat_clear_static(&net_snap_snd, sizeof net_snap_snd);
  plat_clear_static(&net_snap_rcv, sizeof net_snap_rcv);
  plat_clear_static(&net_stat_snd, sizeof net_stat_snd);
  plat_clear_static(&net_stat_rcv, sizeof net_stat_rcv);
  plat_clear_static(flt, sizeof flt);
  plat_clear_static(&atm, sizeof atm);
  plat_clear_static(&env, sizeof env);
  plat_clear_static(&scn, sizeof scn);
  plat_clear_static(&nav, sizeof nav);
  plat_clear_static(&pat, sizeof pat);
  plat_clear_static(&set, sizeof set);
  plat_clear_static(&msc, sizeof msc);
  plat_clear_static(&rel, sizeof rel);
  plat_clear_static(&atc, sizeof atc);
  plat_clear_static(&fpl, sizeof fpl);
}

void sim_start()
{
  clear_records();
  sim_hook_host();
  MACIBM_init();
  // A quit at the language question ends the run there: the simulator has
  // set nothing up, and the finishing routine takes the framework down.
  if (gdone) return;

  sim_showinit("Will init gen.");
  init_gen();
  sim_showinit("Will handle general prefs.");
  handle_prefs(0, 7, gen_path);
  sim_showinit("Will handle pilot prefs.");
  handle_prefs(2, 7, pil_path);
  sim_showinit("Will load your plane.");
  load_plane(0);

  for (int i = 1; i < AVPGetNumberPlanesToHandle(ACFT_SLOTS, 1) && i < ACFT_SLOTS; i++)
    sim_fill_slot(i);

  if (mnw.eq_EXradios) {
    nav.Nfreq[0] = nav.Nfreq[1] = 11170;
    nav.Nfreq[2] = 210;
    nav.Cfreq[0] = nav.Cfreq[1] = 12100;
  }
  sim_showinit("Will read nav data.");
  read_aptnavfix_dat();
  sim_showinit("Will set lat/lon.");
  get_basic_specs_with_apt_ID();
  sim_showinit("Will read logbook.");
  logbook_read();
  sim_showinit("Will init joy.");
  JOY_init();
  sim_showinit("Will init hardware out.");
  init_hardware_out();
  sim_showinit("Will load region.");
  load_region(1, "init");
  tile_at_start = 0;
  sim_showinit("Will load textures.");
  texture_update_restart();
  texture_update();
  sim_showinit("Will init flight 0.");
  if (set.start_ramp == 0) init_flt_0(208, 201);
  sim_showinit("Will init flight 0.");
  if (set.start_ramp != 0) init_flt_0(208, 200);

  char metar[KL_STR + 16];
  snprintf(metar, sizeof metar, "%smetar.skf", app_path);
  set_dir_chars(metar);
  FILE* wx = plat_fopen_read(metar);
  atm.has_realwxr = wx ? 1 : 0;
  if (wx) fclose(wx);

  mnw.top_win = sim_first_screen();
  MACIBM_startwind(mnw.top_win, "ready to go");
}

int sim_winmain()
{
  sim_start();
  while (!gdone) MACIBM_event_proc();
  MACIBM_finishup();
  return 0;
}
