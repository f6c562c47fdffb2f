// MENUS.cpp -- the simulator's menu commands.
//
// One command per item code.  The menu bar, the keys, the map screen, the
// joysticks, the network, the plugins and the flight start all come here
// with the same codes, so a command does the same thing wherever it was
// chosen.  While a replay runs only the viewing commands and quit act.
#include "MENUS.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "FUNCT_local.h"
#include "FUNCT_record.h"
#include "INITGEN.h"
#include "INITNAV.h"
#include "INITPLN.h"
#include "INLINE.h"
#include "KL_BITMAP.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "glue.h"
#include "platform.h"

// Bounds of the runway-start codes: take-off, VFR approach, IFR approach.
int tak1 = 2000, tak2 = 11999, vfr1 = 12000, vfr2 = 21999, ifr1 = 22000, ifr2 = 31999;

namespace {

// KL_frame_trace is an optional hook: with none set, nothing is formatted. The format must take
// exactly two ints, and a line longer than 95 characters is cut to fit.
void trace(const char* fmt, int a, int b)
{
  if (!KL_frame_trace) return;
  char line[96];
  snprintf(line, sizeof line, fmt, a, b);
  KL_frame_trace(line);
}

// Every placement the menu asks for goes through the flight start; the
// trace names it for the diagnostics.
void start_flight(int code, int kind)
{
  trace("menu:init_flt_0 %d %d", code, kind);
  init_flt_0(code, kind);
}

// A 15-character command text under "AVSU" to channel 9.
void send_avsu(const char* text)
{
  if (KL_frame_trace) {
    char line[64];
    snprintf(line, sizeof line, "menu:AVSU %s", text);
    KL_frame_trace(line);
  }
  // The length comes from strlen, so the closing zero is not counted in what is sent. Texts of a
  // fixed length must therefore bring their own padding blanks, as the replay texts do.
  net_send("AVSU", 0, text, (int)strlen(text), 9);
}

bool between(int v, int lo, int hi) { return v >= lo && v <= hi; }

void fatal(const char* line) { MACIBM_alert(0, line, "", "", "", 16); }

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

void open_aircraft()
{
  // The dialog writes straight into the aircraft's name and path, so the choice is already in
  // place for load_plane(0). A cancelled dialog ends the command before anything is loaded or
  // restarted.
  if (!MACIBM_opensave(998, 3, set.plane_name[0], set.plane_path[0])) return;
  load_plane(0);
  // Kind 200 is the ramp and 201 the take-off runway, the same kinds that ramp_start and
  // runway_start pass.
  start_flight(208, set.start_ramp ? 200 : 201);
}

// A movie is saved under a name that ends ".mov" (in any case), so that
// its open dialog lists it: the extension is added when the typed name
// lacks it and the name and path have room for it.
void with_movie_extension(char* name, char* path)
{
  const size_t n = strnlen(name, KL_STR), p = strnlen(path, KL_STR);
  if (n >= 4 && strcasecmp(name + n - 4, ".mov") == 0) return;
  // Four more characters and the closing zero must fit, so a length of KL_STR - 5 is the longest
  // that still gets the extension. Name and path are changed together or not at all.
  if (n + 4 >= KL_STR || p + 4 >= KL_STR) return;
  // Five bytes are the four characters and the zero: "Untitled" with 8 characters becomes
  // "Untitled.mov" with 12.
  memcpy(name + n, ".mov", 5);
  memcpy(path + p, ".mov", 5);
}

// Items 102 and 103 handle situations (kind 4), 105 and 106 movies (kind 5). 103 and 106 open a
// file, the other two save one. handle_prefs does both jobs: 7 reads the file, 8 writes it.
void situation_or_movie(int item)
{
  const int kind = (item == 102 || item == 103) ? 4 : 5;
  static char name[KL_STR], path[KL_STR];
  snprintf(name, sizeof name, "%s", kind == 4 ? "Untitled.sit" : "Untitled.mov");
  path[0] = 0;
  if (item == 103 || item == 106) {
    if (!MACIBM_opensave(998, kind, name, path)) return;
    // Nothing is loaded or started unless the file was read whole, so a refused file ends here
    // with an alert that names it.
    if (!handle_prefs(kind, 7, path)) {
      const std::string shown = plat_resolve_case(plat_native_path(path));
      MACIBM_alert(0, "This movie or situation is damaged, or the wrong file format for this version of Aerovant!",
                   shown.c_str(),
                   "It may be cut short or damaged, or made with an older format of the program.",
                   "I cannot open this movie or situation.", 15);
      return;
    }
    if (net.use_ip[9]) {
      char text[KL_STR + 16];
      snprintf(text, sizeof text, "Sit selection  %s", name);
      send_avsu(text);
    }
    // The file holds the aircraft below the program folder.
    char full[KL_STR];
    // The path is joined in a separate buffer because snprintf must not read from the string it is
    // writing to. The order then matters: the full path first, then the aircraft, the region and
    // the start.
    snprintf(full, sizeof full, "%s%s", app_path, set.plane_path[0]);
    snprintf(set.plane_path[0], KL_STR, "%s", full);
    load_plane(0);
    load_region(1, "load movie");
    start_flight(item, 0);
    // The movie begins in replay through the ordinary toggle. This works because the command gets
    // here only with replay off, so the toggle switches it on.
    if (item == 106) sim_handlemenu(630);
    return;
  }
  if (!MACIBM_opensave(999, kind, name, path)) return;
  if (kind == 5) with_movie_extension(name, path);
  // Saved below the program folder: as many leading characters as the
  // program folder's path has are dropped, whatever they are.
  char keep[KL_STR];
  // The running program needs the full path again after the save, so the whole buffer is kept here
  // and copied back once the file is written.
  memcpy(keep, set.plane_path[0], KL_STR);
  const size_t cut = strnlen(app_path, KL_STR);
  const size_t len = strnlen(set.plane_path[0], KL_STR - 1);
  // The + 1 carries the closing zero along. With a program folder of 10 characters and a path of
  // 25, 16 bytes move to the front and leave 15 characters. A path no longer than the folder's
  // becomes empty.
  if (cut >= len) set.plane_path[0][0] = 0;
  else memmove(set.plane_path[0], set.plane_path[0] + cut, len - cut + 1);
  handle_prefs(kind, 8, path);
  memcpy(set.plane_path[0], keep, KL_STR);
}

// ---------------------------------------------------------------------------
// Starts
// ---------------------------------------------------------------------------

void ramp_start(int item)
{
  // The item counts up from 800 in the region's local airport list: 803 is local airport 3. The
  // menu command has checked that range before it calls, so the index is not checked again here.
  const int l = item - 800;
  const int a = apt_lcl_to_wrl[l];
  if (a < 0 || a > apt_wrl_max || a >= APT_WRL_CAP) fatal("loc_apt_wrl out of range!");
  msc.loc_apt_wrl = a;
  // A ramp start still needs a runway set, and takes the first one of the airport.
  msc.loc_rwy_wrl = apt_lo_ind[a];
  start_flight(208, 200);
}

// The item packs the local airport, the runway and the direction: hundreds above the base give the
// airport, and the last two digits give twice the runway number plus the direction. Item 12345 is
// a VFR approach with q = 123, so local airport 3; rest = 45 gives runway 22 counted from the
// airport's first, taken backwards. The layout has room for 100 airports of 50 runways in each
// kind of start.
void runway_start(int item)
{
  int kind, base;
  if (item <= tak2) kind = 201, base = 20;
  else if (item <= vfr2) kind = 202, base = 120;
  else kind = 203, base = 220;
  const int q = item / 100;
  const int lcl = q - base;
  const int rest = item - 100 * q;
  if (lcl < 0 || lcl >= APT_LCL_CAP) fatal("Apt sel out of range!");
  const int a = apt_lcl_to_wrl[lcl];
  if (a < 0 || a > apt_wrl_max || a >= APT_WRL_CAP) fatal("loc_apt_wrl out of range!");
  msc.loc_apt_wrl = a;
  // The runway number counts from the airport's own first runway, so the check below is against
  // that airport's range and not the whole runway list.
  const int r = apt_lo_ind[a] + rest / 2;
  if (r < apt_lo_ind[a] || r > apt_hi_ind[a]) fatal("loc_rwy_wrl out of range!");
  msc.loc_rwy_wrl = r;
  msc.backwards = rest % 2;
  start_flight(208, kind);
}

void navaid_start(int item)
{
  // Items 1200 to 1299 pick from the VOR list and 1300 to 1399 from the NDB list: 1305 is entry 5
  // of ndb_to_index.
  const int l = item < 1300 ? item - 1200 : item - 1300;
  const int n = item < 1300 ? vor_to_index[l] : ndb_to_index[l];
  if (n < 0 || n > nav_wrl_max || n >= NAV_WRL_CAP) return;   // no such aid in the list
  set.cus_lat = nav_lat[n];
  set.cus_lon = nav_lon[n];
  // The start is 1000 above the aid's stored height, heading 0, at one and a half times est_Vs.
  // The custom position must be complete before the start with code 402, which gets no position as
  // an argument.
  set.cus_alt = nav_h[n] + 1000;
  set.cus_psi = 0;
  set.cus_v = 1.5f * pln[0].est_Vs;
  start_flight(402, 0);
}

void random_start()
{
  // Each draw divided by 32767 is a share between 0 and 1. The four shares spread the start over 2
  // degrees of latitude and 3 of longitude from the region's corner, an altitude of 2000 to 4000
  // and a full circle of headings.
  const float r1 = rand15() / 32767.0f, r2 = rand15() / 32767.0f, r3 = rand15() / 32767.0f,
              r4 = rand15() / 32767.0f;
  set.cus_lat = env.lat_sou + 2 * r1;
  set.cus_lon = env.lon_wes + 3 * r2;
  set.cus_alt = 2000 + 2000 * r3;
  set.cus_psi = 360 * r4;
  set.cus_v = 1.3f * pln[0].est_Vs;
  start_flight(402, 0);
}

// The start airport named `id` (the last one with that identifier), its
// first runway, the aircraft over it and the region corner around it.
void home_airport(const char* id, int use_lookup)
{
  // With the lookup, an identifier that is not found leaves the airport as it was. The plain
  // search below behaves the same way, and it runs on after a match, so the last match wins.
  if (use_lookup) {
    int a = msc.loc_apt_wrl;
    if (get_index_from_id(id, 1, &a)) msc.loc_apt_wrl = a;
  } else {
    for (int a = 0; a <= apt_wrl_max && a < APT_WRL_CAP; a++)
      if (!strcmp(apt_id[a], id)) msc.loc_apt_wrl = a;
  }
  const int pl = mnw.planet == 1 ? 1 : 0;
  // An airport or runway outside the lists leaves the aircraft where it is, and the corner below
  // is then worked out from that position.
  if (msc.loc_apt_wrl >= 0 && msc.loc_apt_wrl <= apt_wrl_max && msc.loc_apt_wrl < APT_WRL_CAP) {
    msc.loc_rwy_wrl = apt_lo_ind[msc.loc_apt_wrl];
    if (msc.loc_rwy_wrl >= 0 && msc.loc_rwy_wrl < RWY_WRL_CAP) {
      flt[0].lat = rwy_lat[msc.loc_rwy_wrl];
      flt[0].lon = rwy_lon[msc.loc_rwy_wrl];
    }
  }
  // The corner is rounded to whole degrees after the planet's offset is taken off. Both callers
  // load the region right after this function, so the corner has to be set here first.
  env.lat_sou = (float)intround(flt[0].lat - lat_secs_os[pl]);
  env.lon_wes = (float)intround(flt[0].lon - lon_secs_os[pl]);
}

void switch_planet(int item)
{
  const int to = item == 216 ? 0 : 1;
  // Choosing the planet already in use shows a message and changes nothing: no airports are read
  // and the flight goes on.
  if (mnw.planet == to) {
    if (to == 0)
      MACIBM_alert(0, "You are already flying on Earth!",
                   "I cannot switch to Earth since you are already here!", "", "", 15);
    else
      MACIBM_alert(0, "You are already flying on Mars!",
                   "I cannot switch to Mars since you are already here!", "", "", 15);
    return;
  }
  // Only the explanation depends on these three network settings. With one of them on, the switch
  // goes ahead without a message box that would wait for the user.
  if (!net.use_ip[6] && !net.use_ip[7] && !net.use_ip[8]) {
    if (to == 0)
      MACIBM_alert(0, "I shall now return you to flying in the standard Earth atmosphere and gravity.",
                   "You should switch to an Earth plane for flight on Earth, since the excessive lift "
                   "and thrust needed on Mars could tear any Mars plane apart in Earth's thick "
                   "atmosphere!",
                   "You can still TRY flying a Mars plane back here on Earth, but expect the ride to "
                   "be really 'iffy' below 80,000 feet in the thick air and high gravity!",
                   "Remember, you are moving to air that is almost 100 times denser, and gravity "
                   "almost 3 times higher than back on Mars!",
                   15);
    else
      MACIBM_alert(0,
                   "I shall now switch to the Martian standard atmosphere, temperature, density, "
                   "pressure, and gravity profiles, accurate from the surface up to orbit.",
                   "This data is accurate and obtained from NASA probes, and will give air density "
                   "that is just over ONE PERCENT that of Earth's, and gravity that is just over "
                   "ONE THIRD Earth's!!!",
                   "Terrain covers only part of the planet so far: beyond it you fly over a smooth "
                   "sphere at the datum height.",
                   "NO EARTH PLANE HAS MUCH OF A CHANCE OF FLYING IN THIS THIN AIR, SO SWITCH TO A "
                   "PLANE IN THE 'MARS PLANES' FOLDER and select a LONG runway! Get ready to fly in "
                   "some really thin air!",
                   15);
  }
  // The planet comes first because the steps after it depend on it: home_airport takes its offsets
  // by planet, and it searches the airport list that read_aptnavfix_dat has just read.
  mnw.planet = to;
  atm.temp_sea_C = con.planet_Tsl[to];
  // Mars gets the standard 29.92 inches scaled by the ratio of the two surface pressures; a ratio
  // of 0.01 would give about 0.30. The altimeter setting follows, so it matches the new air from
  // the start.
  atm.sea_press_HG = to == 0 ? 29.92f : 29.92f * con.planet_Psl[1] / con.planet_Psl[0];
  nav.sea_press_HG = atm.sea_press_HG;
  read_aptnavfix_dat();
  home_airport(to == 0 ? "KSBD" : "MAR1", 0);
  load_region(1, "switch planet");
  start_flight(208, 201);
  // The weather is set after the start so that these values are the ones that stand. Mars loses
  // clouds, rain, storms and real weather, which also stops the world cycle from calling
  // update_real_weather. A return to Earth sets only the visibility and does not switch real
  // weather on again.
  if (to == 0) {
    atm.vis_rep = 0.5f * vis_max_ter_mtrs[0];
  } else {
    atm.cld_type[0] = atm.cld_type[1] = 0;
    atm.vis_rep = vis_max_ter_mtrs[1];
    atm.rain = 0;
    atm.tstm = 0;
    atm.use_realwxr = 0;
  }
}

// ---------------------------------------------------------------------------
// Views and toggles
// ---------------------------------------------------------------------------

void screen_for(int item)
{
  struct row { int lo, hi, screen; };
  static const row rows[] = {
      {300, 300, 4},   // data output
      {301, 301, 5},   // network
      {303, 303, 6},   // rendering
      {304, 304, 7},   // joystick axes
      {305, 305, 8},   // equipment
      {306, 306, 9},   // joystick centres
      {308, 308, 10},  // date and time
      {309, 309, 11},  // space
      {310, 310, 12},  // weather
      {311, 311, 13},  // waves
      {313, 313, 14},  // weight and fuel
      {314, 314, 15},  // weapons
      {316, 316, 16},  // failure rate
      {317, 321, 17},  // equipment failures, 17 to 21 in order
      {323, 323, 22},  // sound
      {324, 324, 23},  // warnings and start options
      {326, 326, 24},  // quick flight
      {400, 400, 25},  // data graph
      {407, 407, 26},  // three-dimensional terrain view
      {409, 409, 2},   // world and planet
      {411, 411, 27},  // logbook
  };
  for (const row& r : rows)
    if (between(item, r.lo, r.hi)) {
      // A row that covers several items opens consecutive screens: item 319 is 2 past 317 and
      // opens screen 17 + 2 = 19.
      MACIBM_startwind(r.screen + (item - r.lo), "from APPLICATION_handlemenu");
      return;
    }
  if (item == 327 || between(item, 402, 406)) {
    // These items share screen 1, and map_type tells it which of them was chosen, so it is set
    // before the window starts.
    mnw.map_type = item;
    MACIBM_startwind(1, "from APPLICATION_handlemenu");
    return;
  }
  // Airport plans share one map type, and the airport itself goes into plt_apt_wrl. An empty local
  // list has apt_lcl_max at -1, so the range is empty and no item matches.
  if (between(item, 500, 500 + apt_lcl_max) && item - 500 < APT_LCL_CAP) {
    mnw.map_type = 500;
    msc.plt_apt_wrl = apt_lcl_to_wrl[item - 500];
    MACIBM_startwind(28, "from APPLICATION_handlemenu");
  }
}

void tower_view()
{
  // Puts the camera at the runway end nearest to the aircraft, looking at both ends of each runway
  // of the current airport. If no runway qualifies, the camera position stays as it was.
  const int a = msc.loc_apt_wrl;
  if (a < 0 || a > apt_wrl_max || a >= APT_WRL_CAP) return;
  float best = 9.9e9f;
  for (int r = apt_lo_ind[a]; r <= apt_hi_ind[a] && r >= 0 && r < RWY_WRL_CAP; r++) {
    if (rwy_numstr[r][0] == 'x') continue;
    for (int end = 0; end < 2; end++) {
      // The second pass turns the heading by 180 degrees, which gives the opposite end of the same
      // runway.
      const float h = (rwy_hdng[r] + 180 * end) * con.degtorad;
      float x, y, z;
      xyz_with_latlonel(&x, &y, &z, rwy_lat[r], rwy_lon[r], apt_h[a]);
      // Half the length less 5, so the camera stands just inside the runway end: a length of 3010
      // puts it 1500 from the middle.
      const float l = (rwy_len[r] - 10) / 2;
      x -= sinf(h) * l;
      z += cosf(h) * l;
      // The distance is level only; the aircraft's height plays no part in which end is nearest.
      const float dx = x - flt[0].x, dz = z - flt[0].z;
      const float d = sqrtf(dx * dx + dz * dz);
      if (d < best) {
        best = d;
        con.view_xyz[0] = x;
        con.view_xyz[1] = y;
        con.view_xyz[2] = z;
      }
    }
  }
}

void view(int item)
{
  // Each view chosen starts at zoom 1, both the actual and the requested value, so no zoom carries
  // over from the view before.
  con.zoom_act = con.zoom_req = 1;
  con.view_type = item;
  con.view_is_external = (item == 614 || item == 615 || item == 617 || item == 618 ||
                          item == 619 || item == 620);
  if (item == 617) con.circ_the_rad = con.circ_psi_rad = 0;
  if (item == 620) {
    const flit_struct& f = flt[0];
    // The offset from the flight path is the larger of the aircraft's size and a twentieth of its
    // speed. At speed 100 and size 10 it is 10; from speed 200 upward the speed decides.
    float d = fmaxf(pln[0].size_x, 0.05f * f.v);
    if (d > 9.9e9f) d = 9.9e9f;
    // The fixed camera stands where the aircraft will be after 4 seconds at its present velocity,
    // moved by d along each axis so that it passes by and does not hit the viewpoint.
    con.spot_x = con.view_xyz[0] = f.x + 4 * f.vx + d;
    con.spot_y = con.view_xyz[1] = f.y + 4 * f.vy + d;
    con.spot_z = con.view_xyz[2] = f.z + 4 * f.vz + d;
  }
  if (mnw.top_win == 0) MACIBM_update_back_texes();
}

void zoom(int item)
{
  const int in = item == 625;
  // With screen 26 or 2 on top, the zoom keys also scale that screen's viewing distance by 5
  // percent a step, within its own limits. The outside view's zoom below changes as well.
  if (mnw.top_win == 26)
    scn.thr_disrat = fltlim(in ? scn.thr_disrat / 1.05f : scn.thr_disrat * 1.05f, 0.05f, 1.5f);
  if (mnw.top_win == 2)
    scn.thr_disrat = fltlim(in ? scn.thr_disrat / 1.05f : scn.thr_disrat * 1.05f, 0.2f, 1.0f);
  if (between(con.view_type, 617, 619)) {
    // Circling views zoom by moving the camera, in steps that shrink with distance: 10 percent
    // close in, 6 percent at 1 nautical mile (0.1 - 0.08 * 0.5), and 2 percent from 4 miles
    // outward.
    const float k = fltlim(0.1f - 0.08f * sqrtf(con.circ_dist * con.mtrstonm / 4), 0.02f, 0.1f);
    con.circ_dist *= in ? (1 - k) : (1 + k);
  } else {
    // Other views double or halve the requested zoom between 1 and 400, so a step in from 256
    // stops at 400, and the next step out gives 200.
    con.zoom_req = fltlim(in ? con.zoom_req * 2 : con.zoom_req * 0.5f, 1, 400);
  }
}

void replay_toggle()
{
  if (!set.replay_mode) {
    set.replay_mode = 5;
    // The live state is saved on entering replay and recalled on leaving it, so the flight goes on
    // from where it was interrupted. The recall gets the same snapshot for both of its states.
    snap_save(&snap, 0);
  } else {
    set.replay_mode = 0;
    snap_recall(snap, snap, 0.5f, 4, 0);
  }
  if (net.use_ip[9] && net.got_ip[9]) send_avsu(set.replay_mode ? "str_rep_pause  " : "str_rep_fly    ");
}

void help(int item)
{
  switch (item) {
    case 700:
      MACIBM_alert(0, "The joystick or yoke will the operate ailerons and elevator. Rudder pedals will "
                   "operate the rudder. (Rudder will stay centered if you don't have pedals).",
                   "If you have a throttle quadrant or a throttle wheel on your joystick, it will "
                   "operate the aircraft throttle.",
                   "If you have no joystick or yoke, the mouse will work instead... just click in the "
                   "center of the windshield to actviate mouse control.",
                   "Go to the 'Settings' menu and select 'Set Joystick and Equipment...' to assign "
                   "rudder availability.",
                   15);
      break;
    case 701:
      MACIBM_alert(0, "Point and click to operate controls.",
                   "Click above radio frequency knobs to increase frequency, below them to decrease.",
                   "Click on the left and right side of the HSI OBS button to change the HSI OBS. Same "
                   "with the pressure-setting on the altimeter.",
                   "Just click the mouse wherever you want the throttle, flaps, etc to be to move them.",
                   15);
      break;
    case 702:
      MACIBM_alert(0, "You never HAVE to use the keyboard.",
                   "But if you WANT to use the keyboard, equivalents are available for almost "
                   "everything.",
                   "See the 'Resources:keys:Aerovant.txt' for a complete list of keyboard "
                   "equivalents... you may even edit that file to change the keypresses!",
                   "You can also hit all the keys listed in the view menu to select views.", 15);
      break;
    case 703:
      MACIBM_alert(0, "Just hit the ENTER or RETURN key to bring up the air traffic control menu.",
                   "Then point and click with the mouse to make your selection. (Selection in "
                   "pulsing yellow recommended).",
                   "Go to the 'Set Sound' option in the 'Settings' menu to select ATC audio output.",
                   "", 15);
      break;
    case 704:
      MACIBM_alert(0, "Aerovant is made by a small team of pilots and programmers.",
                   "Problems and ideas are welcome: describe what you did, what you saw and what you "
                   "expected.",
                   "Send the files 'Error.out' and 'Aerovant.out' from the program folder with your "
                   "note.",
                   "Thank you for flying Aerovant!", 15);
      break;
    default: break;
  }
}

void load_text_or_checklist(int item)
{
  // Both buffers are emptied before the dialog opens, so text and checklist replace each other,
  // and a cancelled dialog leaves both empty.
  memset(msc.buff_text_disp, 0, sizeof msc.buff_text_disp);
  memset(msc.buff_checklist, 0, sizeof msc.buff_checklist);
  msc.checklist_now = msc.checklist_max = 0;
  static char name[KL_STR], path[KL_STR];
  name[0] = path[0] = 0;
  if (!MACIBM_opensave(998, 0, name, path)) return;
  menu_read_text_file(item, path);
}

void reset_preset(int item)
{
  const int clear = item == 731;
  plot_init_lights = 1;
  mnw.resetting = 1;
  // Both presets put local time 8 hours behind zulu: 20 and 12, or 1 and 17 the evening before.
  // This agrees with update_clocks_logbook, which works local time out again from the longitude:
  // near -117 degrees, -117 / 15 = -7.8 rounds to -8.
  msc.zulu_time = (clear ? 20 : 1) * 3600.0f;
  msc.locl_time = (clear ? 12 : 17) * 3600.0f;
  msc.locl_date_jan1 = 90;
  atm.rain = clear ? 0 : 1;
  atm.tstm = clear ? 0 : 0.2f;
  atm.wind_tbl = atm.burst_prob = 0;
  atm.vis_rep = (clear ? 15 : 7.5f) * con.nmtomtrs;
  atm.cld_type[0] = clear ? 1 : 4;
  atm.base_h_MSL[0] = (clear ? 8000 : 2000) * con.fttomtrs;
  // On the clear preset the tops equal the base, which leaves the lower layer without thickness;
  // on the other it reaches from 2000 to 3000 feet.
  atm.tops_h_MSL[0] = (clear ? 8000 : 3000) * con.fttomtrs;
  atm.cld_type[1] = 0;
  atm.base_h_MSL[1] = 20000 * con.fttomtrs;
  atm.tops_h_MSL[1] = 25000 * con.fttomtrs;
  home_airport("KSBD", 1);
  load_region(1, "control-reset");
  start_flight(208, 201);
  // The fuel is set after the start so that it replaces whatever the start put in. Each of the
  // first three tanks gets an equal share of half the total, but no more than its own share: with
  // two equal tanks and a total of 100, each holds min(0.25, 0.5) * 100 = 25. With no tanks the
  // loop does not run, so there is no division by zero.
  const int n = pln[0].num_tanks;
  for (int k = 0; k < 3 && k < n; k++)
    flt[0].m_fuel[k] = pln[0].m_fuel_tot * fminf(0.5f / n, pln[0].tank_rat[k]);
}

}  // namespace

// ---------------------------------------------------------------------------
// Text and checklist files
// ---------------------------------------------------------------------------

void menu_read_text_file(int item, char* path)
{
  // inf_use is zero only while the file is opened and is put back before the result is looked at,
  // so a file that cannot be opened leaves it unchanged too.
  const int keep_use = inf_use;
  inf_use = 0;
  // Read as plain text: the file has no header of ours.
  set_dir_chars(path);
  FILE* f = plat_fopen_read(path);
  inf_use = keep_use;
  if (!f) return;
  if (item == 712) {
    int n = 0, c;
    while ((c = fgetc(f)) != EOF) {
      msc.buff_text_disp[n] = (char)c;
      // The index stops at the last byte, so a file that is too long keeps overwriting that byte,
      // which becomes the closing zero after the loop. A shorter file gets its zero right after
      // its last character.
      if (n < TEXT_DISP_BYTES - 1) n++;
    }
    msc.buff_text_disp[TEXT_DISP_BYTES - 1] = 0;
    if (n < TEXT_DISP_BYTES - 1) msc.buff_text_disp[n] = 0;
    msc.has_checklist = 0;
    msc.show_text_disp = 1;
    msc.has_text_disp = 1;
  } else {
    // line is the slot to write and stops at the last one; stored counts the filled slots. When
    // the checklist has more lines than slots, the surplus lines overwrite the last slot, and the
    // count stays at CHECKLIST_LINES.
    int line = 0, stored = 0, len = 0, c, any = 0;
    const int keep = 148;   // a line keeps at most 148 characters
    char buf[150] = {};
    auto finish = [&] {
      // The whole buffer is copied, zeros included, so nothing of an earlier line remains in the
      // slot. At 148 characters of 150, a closing zero is always there.
      memcpy(msc.buff_checklist[line], buf, sizeof buf);
      if (line < CHECKLIST_LINES - 1) line++;
      if (stored < CHECKLIST_LINES) stored++;
      memset(buf, 0, sizeof buf);
      len = 0;
      any = 0;
    };
    while ((c = fgetc(f)) != EOF) {
      if (c == '\r') {
        // A carriage return ends a line alone or together with a line feed. Any other character
        // read ahead belongs to the next line and is put back.
        const int d = fgetc(f);
        if (d != '\n' && d != EOF) ungetc(d, f);
        finish();
      } else if (c == '\n') {
        finish();
      } else {
        // Blanks and tabs are dropped until the first other character of a line, so a line holding
        // nothing else is stored empty.
        if (!any && (c == ' ' || c == '\t')) continue;
        any = 1;
        if (len < keep) buf[len++] = (char)c;
      }
    }
    // A last line without a line end is still stored, while a file that ends with one gets no
    // extra empty line.
    if (len > 0 || any) finish();
    msc.checklist_max = stored;
    msc.has_text_disp = 0;
    msc.show_checklist = 1;
    msc.has_checklist = 1;
  }
  fclose(f);
}

// ---------------------------------------------------------------------------
// The command
// ---------------------------------------------------------------------------

void sim_handlemenu(int item)
{
  // During a replay only quit enters this block, and no other test in it matches 108. The tests
  // after the block run with or without a replay.
  if (!set.replay_mode || item == 108) {
    if (item == 0) MACIBM_alert(0, "", "", "", "", 14);
    if (item == 1) MACIBM_startwind(30, "from APPLICATION_handlemenu");
    if (item == 100) open_aircraft();
    if (item == 102 || item == 103 || item == 105 || item == 106) situation_or_movie(item);
    if (item == 108) sim_quit_command();
    if (between(item, 800, 800 + apt_lcl_max) && item - 800 < APT_LCL_CAP) ramp_start(item);
    if (between(item, tak1, ifr2)) runway_start(item);
    if (between(item, 1200, 1299) || between(item, 1300, 1399)) navaid_start(item);
    if (item == 208) MACIBM_startwind(3, "from APPLICATION_handlemenu");
    if (between(item, 1400, 1405) || between(item, 1500, 1505) || between(item, 1600, 1605) ||
        between(item, 1607, 1610))
      start_flight(item, 0);
    if (item == 214) random_start();
    if (item == 216 || item == 217) switch_planet(item);

    const int echo = between(item, tak1, ifr2) || between(item, 1200, 1399) ||
                     between(item, 1400, 1405) || between(item, 1500, 1605) ||
                     between(item, 1600, 1610);
    // 1606 is no command, so peers are not asked to run it either.
    const int echo_it = echo && item != 1606;
    // Channel 9 or one of the first five network settings is enough for the selection to be sent
    // on.
    int networked = net.use_ip[9];
    for (int c = 1; c <= 5; c++) networked |= net.use_ip[c];
    if (echo_it && networked) {
      char text[32];
      // The text is 15 characters and five digits with leading zeros, so the code stands at a
      // fixed place: item 1205 goes out as "Menu selection 01205".
      snprintf(text, sizeof text, "Menu selection %05d", item);
      send_avsu(text);
    }
  }

  screen_for(item);
  // The plugins are told before the view changes below are made.
  if (between(item, 600, 635)) AVPEventHook(1, mnw.elapsed_time, 0, 0, 0);
  if (between(item, 600, 623)) view(item);
  // The order matters: view() has just made 615 the current view and an external one, and
  // tower_view then only places the camera for it.
  if (item == 615) tower_view();
  if (item == 625 || item == 626) zoom(item);
  if (item == 628) set.transpanel = !set.transpanel;
  if (item == 629) flt[0].smoking = !flt[0].smoking;
  if (item == 630) replay_toggle();
  if (item == 631) set.show_path = !set.show_path;
  if (item == 633) memset(&pat, 0, sizeof pat);
  if (item == 635) con.track_wpn = !con.track_wpn;
  if (between(item, 700, 704)) help(item);
  if (item == 707) {
    MACIBM_alert(0, "I will dump all the data for the next cycle of Aerovant to the file 'Aerovant.out'.",
                 "This will include all the angles of attack, forces, velocities, etc. for this "
                 "instant in time.",
                 "Quit Aerovant and open the file Aerovant.out' with a word processor to read the "
                 "resultant file.",
                 "Be sure to turn off text-wrapping in your word processor or allow very wide text "
                 "area for the file to look right.",
                 15);
    set.cycout = 1;
  }
  // The level steps from 0 up to 5 and then starts again at 0.
  if (item == 706) scn.vis_math_level = scn.vis_math_level >= 5 ? 0 : scn.vis_math_level + 1;
  if (item == 712 || item == 715) load_text_or_checklist(item);
  if (item == 713) msc.show_text_disp = !msc.show_text_disp;
  if (item == 716) msc.show_checklist = !msc.show_checklist;
  if (item == 710) msc.show_hotspots = !msc.show_hotspots;
  if (item == 709) OGL_screenshot();
  if (item == 718) {
    msc.ai_flys = !msc.ai_flys;
    // When the AI pilot is switched off, the speed, heading and altitude modes go off with it;
    // switching it on leaves them as they are.
    if (!msc.ai_flys) set.mode_spd = set.mode_hdg = set.mode_alt = AP_OFF;
  }
  if (item == 719) msc.ai_views = !msc.ai_views;
  if (item == 721 || item == 722) {
    MACIBM_alert(0, "The aircraft must now be in trimmed, level flight. It must be in trimmed, level, "
                 "un-accelerated flight BEFORE you select this menu-option.",
                 "The controls should be centered, with the exception of any trim needed to hold "
                 "level, un-accelerated flight. The autopilot MAY be on, since it will not have time "
                 "to affect the test results.",
                 "I shall now instantly displace the nose exactly 1 degree, and look at the "
                 "instantaneous acceleration back to trim of the craft, before the autopilot can "
                 "respond.",
                 "By looking at that acceleration, I will know the stability derivative. I will "
                 "output my findings to the end of the text file 'Aerovant.out' for you to see.",
                 15);
    if (item == 721) msc.stab_ptch_test = 2;
    else msc.stab_hdng_test = 2;
  }
  if (item == 731 || item == 732) reset_preset(item);
}

void sim_quit_command()
{
  // The settings are written once the region's airports were listed, so a
  // quit during start-up does not store a half-made set-up.  A world without
  // any airport has nothing to list and its settings are whole: they are
  // kept too.  Before the start-up has read the files (a quit at the
  // language question) the records hold nothing of this run, and the files
  // stay as they were.
  if (apt_lcl_max > -1 || apt_wrl_max < 0) {
    // The two files are checked separately, so a run that has read just one of them writes back
    // just that one.
    if (prefs_read_this_run(0)) handle_prefs(0, 8, gen_path);
    if (prefs_read_this_run(2)) handle_prefs(2, 8, pil_path);
  }
  // The logbook is written whatever the conditions above decide, and gdone is raised last, once
  // the files have been handled.
  logbook_write();
  gdone = 1;
}
