// WRL_PROCS.cpp -- Terrasmith's start-up, database scan, commands, keys,
// zoom and pan, projection and save questions.
#include "WRL_PROCS.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "KL_BIG_FUN_tile.h"
#include "KL_BIG_FUN_world.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "KL_TYPES_tile.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "WRL_EDIT.h"
#include "WRL_MODES.h"
#include "platform.h"

int (*wrl_ask_save)(const char* name, int cancel) = MACIBM_nuke_alert;

static char o_name[40];          // airport or navaid the tile was last chosen for
static float coarse_step;        // d2 of the zoom and pan commands; 0 until the first one

static void fatal(const char* l1, const char* l2 = "", const char* l3 = "", const char* l4 = "")
{
  MACIBM_alert(0, l1, l2, l3, l4, 16);
}

static bool is_mode(int m)
{
  return m == WRL_MODE_TERRAIN || m == WRL_MODE_OBSTACLES || m == WRL_MODE_LINES ||
         m == WRL_MODE_AIRPORTS || m == WRL_MODE_NAVAIDS;
}

static float clampf(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// ---------------------------------------------------------------------------
// The tile in edit
// ---------------------------------------------------------------------------

int wrl_tile_corner(float degrees) { return (int)std::floor(degrees); }

// The tile file of the square in edit when it could not be read: shown as
// sea, and never written over.  Empty when the square read (or has no file).
static char refused_tile[KL_STR];

// The custom tile of the square in edit that could not be read and was set
// aside for the default scenery's tile; empty when there was none.
static char set_aside_tile[KL_STR];

struct tile_refused {};
[[noreturn]] static void refuse_tile() { throw tile_refused(); }

// The reader ends the program on a tile it finds damaged (cut short, a value
// that is no number); here its fatal alert, logged to "Error.out" as always,
// turns into a refusal of that one tile.  A file that opens in no version at
// all (empty, noise, another format) is refused the same way.
static void read_tile_guarded()
{
  // A fatal alert leaves its own screen up: the refusal returns to this one.
  const int win = mnw.top_win;
  void (*keep)() = MACIBM_fatal_trap;
  MACIBM_fatal_trap = refuse_tile;
  refused_tile[0] = 0;
  set_aside_tile[0] = 0;
  char path[KL_STR] = "";
  try {
    if (read_terrain(1)) {
      // A damaged tile in an earlier folder, passed over for a sound one in a
      // later folder, which is the one read and saved.
      if (tile_damaged_path[0]) {
        snprintf(set_aside_tile, sizeof set_aside_tile, "%s", tile_damaged_path);
        MACIBM_alert(win, "I could not read this scenery file, and set it aside:", tile_damaged_path,
                     "It is damaged: empty, of another format, or not a scenery file.",
                     "The square shows the next scenery file for it; Save asks where to save it.", 15);
      }
    } else if (tile_damaged_path[0]) {
      snprintf(path, sizeof path, "%s", tile_damaged_path);
    }
  } catch (const tile_refused&) {
    snprintf(path, sizeof path, "%s", inf_path[inf_slot()]);
    inf_close();
  }
  MACIBM_fatal_trap = keep;
  if (!path[0]) return;
  snprintf(refused_tile, sizeof refused_tile, "%s", path);
  sea_terrain();
  MACIBM_alert(win, "I could not read this scenery file!", path,
               "It is damaged: empty, cut short, of another format, or holding a value that is no number or no land use.",
               "Its square is shown as sea; Save asks where to save it.", 15);
}

// Writes the tile in edit to the custom scenery folder it came from.  The
// default scenery is never written: a square whose tile comes from there
// is told so and nothing is saved.  A square whose custom tile could not be
// read (shown as sea, or set aside for the default scenery's tile) asks
// where to save with the save dialog, in the damaged file's folder, so the
// damaged file is replaced only when the user saves under its name.
static void save_terrain()
{
  if (mnw.custom_scene_path[0] && !refused_tile[0]) {
    write_anything(WRL_MODE_TERRAIN);
    return;
  }
  const char* damaged = refused_tile[0] ? refused_tile : set_aside_tile;
  if (!damaged[0]) {
    MACIBM_alert(mnw.top_win, "I will not save this tile: the default scenery is not edited.", mnw.text[540],
                 "Nothing was saved.", "", 15);
    return;
  }
  char name[KL_STR], path[KL_STR];
  snprintf(path, sizeof path, "%s", damaged);
  const char* cut = strrchr(damaged, '/');
  snprintf(name, sizeof name, "%s", cut ? cut + 1 : damaged);
  if (!MACIBM_opensave(999, 0, name, path)) return;
  if (write_tile(path) && plat_native_path(path) == damaged) refused_tile[0] = set_aside_tile[0] = 0;
}

void wrl_select_tile(int lat, int lon)
{
  lat = lat < -90 ? -90 : lat > 89 ? 89 : lat;
  lon = lon < -180 ? -180 : lon > 179 ? 179 : lon;
  wset.map_lat_file = (float)lat;
  wset.map_lon_file = (float)lon;
  tile_edit.map_lat_file = lat;
  tile_edit.map_lon_file = lon;
  read_tile_guarded();
  wset.map_dirty = tile_edit.map_dirty = 0;
  for (int t = 0; t < WSET_TEXPATHS; t++)
    snprintf(wset.texpath[t], WSET_TEXPATH_LEN, "%s", tile_edit.texpath[t]);
  wrl_edit_after_read();
}

void move_to_right_file(const char* name, float lat, float lon)
{
  if (mnw.now_dragging) return;
  if (strncmp(name, o_name, sizeof o_name - 1) != 0 && handle_save(WRL_MODE_TERRAIN, wset.map_dirty, 0)) {
    // The tile holding the position, also for a position on a whole degree
    // at or below 0.
    wrl_select_tile(wrl_tile_corner(lat), wrl_tile_corner(lon));
    mnw.map_zoom = 20;
    mnw.map_scale = (mnw.map_bound_y2 - mnw.map_bound_y1) * mnw.map_zoom;
    mnw.map_os_x = lon - (mnw.map_bound_x2 - mnw.map_bound_x1) / 2 / mnw.map_scale;
    mnw.map_os_z = lat - (mnw.map_bound_y2 - mnw.map_bound_y1) / 2 / mnw.map_scale;
  }
  snprintf(o_name, sizeof o_name, "%s", name);
}

int check_if_custom()
{
  if (mnw.custom_scene_path[0]) return 0;
  // The notice says what to do, wrapped in the column left of the map.
  const float width = mnw.map_bound_x1 - 70;
  OGL_string(61, 40, 580, mnw.text[540], width, 100);
  OGL_string(61, 40, 520, mnw.text[541], width, 100);
  OGL_string(61, 40, 420, mnw.text[542], width, 100);
  return 1;
}

// ---------------------------------------------------------------------------
// The airport and navaid databases
// ---------------------------------------------------------------------------

// Opens "name" of the planet's default scenery folder on the current input
// slot, or ends the program naming the file that cannot be accessed.
static void open_database(const char* name, int use, const char* what)
{
  const char* folder = mnw.planet == 1 ? mar_path : ear_path;
  char path[KL_STR];
  const int n = snprintf(path, sizeof path, "%s%s", folder, name);
  // The opener turns the path into the system's form, the one named.
  if (n >= (int)sizeof path || !inf_open(path, use, 600, 1))
    fatal(what, "The path I am looking at is as follows:", path);
}

// The airport line's tower or start position, kept within 0.04 degree of the
// airport's first runway.  An airport without a runway yet has no centre to
// keep it near.
static void near_first_runway(int a, float* lat, float* lon)
{
  const int r = apt_lo_ind[a];
  if (r < 0 || r > rwy_wrl_max || r > apt_hi_ind[a]) return;
  *lat = clampf(*lat, rwy_lat[r] - 0.04f, rwy_lat[r] + 0.04f);
  *lon = clampf(*lon, rwy_lon[r] - 0.04f, rwy_lon[r] + 0.04f);
}

static void read_airports()
{
  apt_wrl_max = rwy_wrl_max = -1;
  for (;;) {
    const int code = intscan("apt.dat");
    if (code == 99) break;
    if (code == 1) {
      const int before = apt_wrl_max;
      if (before + 1 >= APT_WRL_CAP) fatal("Too many airports in apt.dat file!");
      if (before >= 0 && before % 4000 == 0) MACIBM_showinit("Scanning airports.");
      const int a = ++apt_wrl_max;
      fio_apt_line(&apt_h[a], &apt_twr[a], &apt_bld[a], apt_id[a], apt_name[a], 1);
      apt_lo_ind[a] = rwy_wrl_max + 1;
      apt_hi_ind[a] = rwy_wrl_max;
      apt_twr_lat[a] = apt_twr_lon[a] = apt_twr_dy[a] = 0;
      apt_sta_lat[a] = apt_sta_lon[a] = apt_sta_psi[a] = 0;
    } else if (code == 10) {
      float lat, lon, hdng, len, width;
      double disp, blast;
      int rcode;
      char num[RWY_NUM_LEN];
      // A runway before the file's first airport belongs to none: read and dropped.
      if (apt_wrl_max < 0) {
        fio_rwy_line(&lat, &lon, num, &hdng, &len, &disp, &blast, &width, &rcode, 1);
        continue;
      }
      const int before = rwy_wrl_max;
      if (before + 1 >= RWY_WRL_CAP) fatal("Too many runways in apt.dat file!");
      if (before >= 0 && before % 4000 == 0) MACIBM_showinit("Scanning airports.");
      const int r = ++rwy_wrl_max;
      fio_rwy_line(&rwy_lat[r], &rwy_lon[r], rwy_numstr[r], &rwy_hdng[r], &rwy_len[r], &rwy_disp[r],
                   &rwy_blast[r], &rwy_width[r], &rwy_code[r], 1);
      apt_hi_ind[apt_wrl_max] = r;
    } else if (code == 14) {
      float lat, lon, dy;
      fio_tower_line(&lat, &lon, &dy, 1);
      if (apt_wrl_max < 0) continue;
      const int a = apt_wrl_max;
      near_first_runway(a, &lat, &lon);
      apt_twr_lat[a] = lat, apt_twr_lon[a] = lon, apt_twr_dy[a] = dy;
    } else if (code == 15) {
      float lat, lon, psi;
      fio_start_line(&lat, &lon, &psi, 1);
      if (apt_wrl_max < 0) continue;
      const int a = apt_wrl_max;
      near_first_runway(a, &lat, &lon);
      apt_sta_lat[a] = lat, apt_sta_lon[a] = lon, apt_sta_psi[a] = psi;
    }
    // Any other code carries no fields: the next number is the next code.
  }
}

static void read_navaids()
{
  memset(nav_type, 0, sizeof nav_type);
  nav_wrl_max = -1;
  for (;;) {
    int type = intscan("nav.dat");
    if (type == 99) break;
    if (nav_wrl_max + 1 >= NAV_FILE_CAP) fatal("Too many navs in nav.dat file!");
    const int n = ++nav_wrl_max;
    if (n % 4000 == 0) MACIBM_showinit("Scanning navaids.");
    nav_type[n] = type;
    fio_nav_line(&nav_type[n], &nav_lat[n], &nav_lon[n], &nav_h[n], &nav_frq[n], &nav_hdng[n],
                 nav_id[n], nav_name[n], 1);
  }
}

void init_planet()
{
  wrl_select_tile((int)wset.map_lat_file, (int)wset.map_lon_file);
  open_database("apt.dat", 21, "I am unable to access the airport data file!");
  read_airports();
  inf_close();
  open_database("nav.dat", 22, "I am unable to access the nav data file!");
  read_navaids();
  inf_close();
}

// ---------------------------------------------------------------------------
// Save questions
// ---------------------------------------------------------------------------

int handle_save(int what, int dirty, int can_cancel)
{
  if (!dirty) return 1;
  // Told to end by the system, nobody answers the question: the changes go
  // to a recovery copy beside the file, which stays as it was.
  if (MACIBM_told_to_end() && write_anything_recovery_copy(what)) return 1;
  // The question names the file the changes would go to.
  char tile[32];
  const int lon = tile_edit.map_lon_file <= -180 ? tile_edit.map_lon_file + 360 : tile_edit.map_lon_file;
  return_latlon_str_ENV(tile_edit.map_lat_file, lon, tile);
  const char* cut = strrchr(tile, '\\');
  const char* name = what == WRL_MODE_AIRPORTS ? "apt.dat"
                     : what == WRL_MODE_NAVAIDS ? "nav.dat"
                                                : (cut ? cut + 1 : tile);
  switch (wrl_ask_save(name, can_cancel)) {
    case 1:
      if (what == WRL_MODE_TERRAIN) save_terrain();
      else write_anything(what);
      if (what == WRL_MODE_TERRAIN) wset.map_dirty = tile_edit.map_dirty;
      // A save that failed (its alert named the file) keeps the caller
      // where it is, so the changes are not dropped.
      return (what == WRL_MODE_AIRPORTS ? wset.apt_dirty
              : what == WRL_MODE_NAVAIDS ? wset.nav_dirty
                                         : wset.map_dirty) ? 0 : 1;
    case 2: return 1;
    // Cancel, or nobody to answer a question without Cancel: the caller
    // stays where it is, so nothing unsaved is dropped.
    default: return 0;
  }
}

void wrl_change_corner(float lat, float lon)
{
  const int new_lat = (int)std::lround(lat), new_lon = (int)std::lround(lon);
  if (new_lat == (int)wset.map_lat_file && new_lon == (int)wset.map_lon_file) return;
  if (!handle_save(WRL_MODE_TERRAIN, wset.map_dirty, 1)) return;
  wset.tex_list_os = -97;
  wrl_select_tile(new_lat, new_lon);
}

// ---------------------------------------------------------------------------
// Commands and keys
// ---------------------------------------------------------------------------

// Only once the start-up has set and read the settings: a quit at the first
// screen leaves the file as it was.
static void write_prefs()
{
  if (prefs_read_this_run(0)) handle_prefs(0, 8, gen_path);
}

// The frame limit of an unattended run ends the editor as Quit would, but
// without a question nobody could answer; a user closing the window gets
// the questions.
static void quit_command()
{
  if (plat_opt.frames > 0 && MACIBM_frames_presented() >= plat_opt.frames) {
    write_prefs();
    gdone = 1;
    return;
  }
  wrl_handlemenu(104);
}

void wrl_set_mode(int mode)
{
  wset.edit_mode = mode;
  const bool list = mode == WRL_MODE_AIRPORTS || mode == WRL_MODE_NAVAIDS;
  mnw.map_bound_x1 = list ? 382 : 285;
  mnw.map_bound_x2 = 982;
  mnw.map_bound_y1 = mode == WRL_MODE_AIRPORTS ? 253 : 52;
  mnw.map_bound_y2 = 697;
  MACIBM_startwind(0, "APPLICATION_handlemenu");
}

static void change_planet(int planet)
{
  if (!handle_save(WRL_MODE_TERRAIN, wset.map_dirty, 1)) return;
  mnw.planet = planet;
  init_planet();
}

void wrl_handlemenu(int code)
{
  const int mode = wset.edit_mode;
  switch (code) {
    case 0: MACIBM_alert(mnw.top_win, "", "", "", "", 14); break;
    case 100:
      save_terrain();
      wset.map_dirty = tile_edit.map_dirty;
      break;
    case 101: write_anything(WRL_MODE_AIRPORTS); break;
    case 102: write_anything(WRL_MODE_NAVAIDS); break;
    case 104:
      if (!handle_save(WRL_MODE_TERRAIN, wset.map_dirty, 1)) break;
      if (!handle_save(WRL_MODE_AIRPORTS, wset.apt_dirty, 1)) break;
      if (!handle_save(WRL_MODE_NAVAIDS, wset.nav_dirty, 1)) break;
      write_prefs();
      gdone = 1;
      break;
    case 200: case 201: case 202: case 204: case 205: wrl_set_mode(code); break;
    case 207: change_planet(0); break;
    case 208: change_planet(1); break;
    case 300: MACIBM_startwind(1, "rendering options menu selection"); break;
    case 400: case 401: case 402: case 403: case 405: case 406: case 407: case 408:
    case 410: case 411: case 413: case 414: do_zoom(code); break;
    case 416: wset.drawtex = !wset.drawtex; break;
    case 417: wset.polynum = !wset.polynum; break;
    case 418: wset.texname = !wset.texname; break;
    case 420: if (mode == WRL_MODE_TERRAIN) pick_tex_from_map(); break;
    case 421:
      if (mode == WRL_MODE_TERRAIN) wset.map_mode = wset.map_mode >= 6 ? 1 : wset.map_mode + 1;
      break;
    case 423:
      if (mode == WRL_MODE_TERRAIN || mode == WRL_MODE_OBSTACLES) flatten_water();
      break;
    case 425: case 426: wset.units = code; break;
    default: break;
  }
}

void wrl_handlekey(int kind, int code)
{
  if (kind == 1) {
    switch (code) {
      case 0x7E00: wrl_handlemenu(400); break;   // up
      case 0x7D00: wrl_handlemenu(401); break;   // down
      case 0x7B00: wrl_handlemenu(402); break;   // left
      case 0x7C00: wrl_handlemenu(403); break;   // right
      case 50000: wrl_handlemenu(405); break;    // shifted up
      case 50002: wrl_handlemenu(406); break;    // shifted down
      case 50001: wrl_handlemenu(407); break;    // shifted left
      case 50003: wrl_handlemenu(408); break;    // shifted right
      default: break;
    }
    return;
  }
  if (kind != 0) return;
  switch (code) {
    case '=': wrl_handlemenu(410); return;
    case '+': wrl_handlemenu(413); return;
    case '-': wrl_handlemenu(411); return;
    case '_': wrl_handlemenu(414); return;
    default: break;
  }
  if (wset.edit_mode == WRL_MODE_AIRPORTS || wset.edit_mode == WRL_MODE_NAVAIDS) return;
  switch (code) {
    case 't': case 'T': wrl_handlemenu(416); break;
    case 'p': case 'P': wrl_handlemenu(417); break;
    case 'c': case 'C': wrl_handlemenu(418); break;
    case 'l': case 'L': wrl_handlemenu(420); break;
    case 'e': case 'E': wrl_handlemenu(421); break;
    case 'f': case 'F': wrl_handlemenu(423); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Zoom, pan and projection
// ---------------------------------------------------------------------------

void do_zoom(int code)
{
  const float d1 = 0.05f;
  if (coarse_step == 0)
    coarse_step = (wset.edit_mode == WRL_MODE_AIRPORTS || wset.edit_mode == WRL_MODE_NAVAIDS) ? 0.001f : 0.3f;
  const float d2 = coarse_step;
  float& z = mnw.map_zoom;
  switch (code) {
    case 410: case 413: {
      const float d = code == 410 ? d1 : d2;
      if (z < 9999) {
        z *= 1 + 2 * d;
        mnw.map_os_x += d / z;
        mnw.map_os_z += d / z;
      }
      break;
    }
    case 411: case 414: {
      const float d = code == 411 ? d1 : d2;
      mnw.map_os_x -= d / z;
      mnw.map_os_z -= d / z;
      z /= 1 + 2 * d;
      break;
    }
    case 400: mnw.map_os_z += d1 / z; break;
    case 401: mnw.map_os_z -= d1 / z; break;
    case 402: mnw.map_os_x -= d1 / z; break;
    case 403: mnw.map_os_x += d1 / z; break;
    case 405: mnw.map_os_z += d2 / z; break;
    case 406: mnw.map_os_z -= d2 / z; break;
    case 407: mnw.map_os_x -= d2 / z; break;
    case 408: mnw.map_os_x += d2 / z; break;
    default: break;
  }
  const float lat0 = wset.map_lat_file, lon0 = wset.map_lon_file;
  if (!(z >= 1)) {
    z = 1;
    mnw.map_os_x = lon0;
    mnw.map_os_z = lat0;
  }
  mnw.map_os_x = clampf(mnw.map_os_x, lon0 - 0.9999f, lon0 + 0.9999f);
  mnw.map_os_z = clampf(mnw.map_os_z, lat0 - 0.9999f, lat0 + 0.9999f);
}

// Cosine of a latitude in degrees, kept off zero so the poles map to a
// finite place.  The projection works in double, so a position taken to the
// screen and back comes back as it was.
static double cos_lat(double lat)
{
  const double c = std::cos(lat * (double)con.degtorad);
  return c < 1e-6 ? 1e-6 : c;
}

float ret_x(float lon, float lat)
{
  return (float)(mnw.map_bound_x1 + ((double)lon - mnw.map_os_x) * mnw.map_scale * cos_lat(lat));
}
float ret_y(float lat) { return (float)(mnw.map_bound_y1 + ((double)lat - mnw.map_os_z) * mnw.map_scale); }
static double lat_of(float y)
{
  return mnw.map_os_z + ((double)y - mnw.map_bound_y1) /
                            (((double)mnw.map_bound_y2 - mnw.map_bound_y1) * mnw.map_zoom);
}
float ret_lat(float y) { return (float)lat_of(y); }
float ret_lon(float x, float y)
{
  return (float)(mnw.map_os_x + ((double)x - mnw.map_bound_x1) /
                                    (cos_lat(lat_of(y)) * ((double)mnw.map_bound_y2 - mnw.map_bound_y1) *
                                     mnw.map_zoom));
}

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

// Values from the preference file that are out of their range take the
// start value instead.
static void keep_prefs_in_range()
{
  if (!is_mode(wset.edit_mode)) wset.edit_mode = WRL_MODE_TERRAIN;
  if (mnw.planet != 0 && mnw.planet != 1) mnw.planet = 0;
  if (!(wset.map_lat_file >= -90 && wset.map_lat_file <= 89)) wset.map_lat_file = 33;
  if (!(wset.map_lon_file >= -180 && wset.map_lon_file <= 179)) wset.map_lon_file = -119;
  wset.map_lat_file = std::floor(wset.map_lat_file);
  wset.map_lon_file = std::floor(wset.map_lon_file);
  if (wset.units != WRL_FEET && wset.units != WRL_METRES) wset.units = WRL_FEET;
  if (wset.map_mode < 0 || wset.map_mode > 6) wset.map_mode = 1;
  if (wset.map_tex_app < -97 || wset.map_tex_app > 499) wset.map_tex_app = -97;
  if (wset.apt_index < 0 || wset.apt_index >= APT_WRL_CAP) wset.apt_index = 0;
  if (!(mnw.prd >= 0.001f && mnw.prd <= 0.08f)) mnw.prd = 0.05f;
}

// Saves cut short leave their temporaries beside the file they were to
// replace: the databases in a planet's (or pack's) "Earth nav data" folder
// (':' notation), the tiles one folder down, in their ten-degree folders.
static void remove_interrupted_tile_saves(const char* nav_folder)
{
  remove_interrupted_saves(nav_folder);
  remove_interrupted_saves_below(nav_folder, "");
}

void wrl_start()
{
  MACIBM_program = PROG_TERRASMITH;
  MACIBM_quit_command = quit_command;
  coarse_step = 0;
  o_name[0] = 0;
  MACIBM_init();

  memset(&wset, 0, sizeof wset);
  wset.edit_mode = WRL_MODE_TERRAIN;
  wset.map_mode = 1;
  wset.vec_mode = 7;
  wset.obj_mode = 0;
  wset.map_lat_file = 33;
  wset.map_lon_file = -119;
  wset.map_i_elev = file_imax[0] / 2;
  wset.map_j_elev = file_jmax[0] / 2;
  wset.units = WRL_FEET;
  wset.show_apt_nav = wset.drawtex = wset.polynum = wset.texname = 1;
  wset.tex_list_os = -97;
  for (auto& t : wset.texpath) snprintf(t, WSET_TEXPATH_LEN, "%s", "Untitled");
  mnw.map_zoom = 1.0f;
  mnw.planet = 0;
  mnw.prd = 0.05f;

  handle_prefs(0, 7, gen_path);
  keep_prefs_in_range();
  // Saves cut short before this run (the program killed while writing)
  // left their temporaries in the folders it saves into: the default
  // scenery's tile and database folders and each custom scenery's tiles.
  remove_interrupted_tile_saves(ear_path);
  remove_interrupted_tile_saves(mar_path);
  if (cus_path[0]) {
    const std::string packs = plat_resolve_case(plat_native_path(cus_path));
    if (!packs.empty() && plat_is_folder(packs))
      for (const std::string& pack : plat_list_folder(packs)) {
        const std::string p = packs + (packs.back() == '/' ? "" : "/") + pack;
        struct stat st;
        // A symbolic link, which may lead anywhere, is not followed.
        if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
          remove_interrupted_tile_saves(plat_keep_native(p + "/Earth nav data/").c_str());
      }
  }
  wset.map_dirty = wset.apt_dirty = wset.nav_dirty = wset.has_overlay = 0;
  wset.drawtex = 1;
  wset.vec_mode = 7;
  wset.obj_mode = 0;

  init_planet();
  wrl_handlemenu(wset.edit_mode);
}

int wrl_winmain()
{
  wrl_start();
  while (!gdone) MACIBM_event_proc();
  MACIBM_finishup();
  return 0;
}
