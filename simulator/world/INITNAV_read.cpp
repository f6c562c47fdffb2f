// INITNAV_read.cpp -- reading the world database: the planet's airport,
// navigation-aid and fix files, then the airport file of every custom
// scenery folder, whose airports replace the earlier airports of the same
// identifier.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "INITNAV.h"
#include "KL_BIG_FUN_world.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

[[noreturn]] static void world_fatal(const char* l1, const char* l2 = "", const char* l3 = "",
                                     const char* l4 = "")
{
  MACIBM_alert(0, l1, l2, l3, l4, 16);
  exit(1);   // the fatal alert does not return
}

// ===========================================================================
// Identifier index
// ===========================================================================
//
// Every airport held before a custom file is read sits in a hash table keyed
// by its identifier without regard to case, so each airport of the custom
// file finds the earlier airports it replaces in one probe instead of a walk
// over the whole table.  Chained through fixed arrays: no allocation.

enum { ID_BUCKETS = 1 << 16 };   // a power of two well above the airport capacity

static int id_head[ID_BUCKETS];   // first airport of each bucket, -1 none
static int id_next[APT_WRL_CAP];  // next airport of the same bucket, -1 none

// Lower-cases the way LOcase_strcmp compares, so equal identifiers meet.
static unsigned id_bucket(const char* id)
{
  uint32_t h = 2166136261u;
  for (int i = 0; i < APT_ID_LEN && id[i]; i++) {
    char c = id[i];
    xchr_to_lower(&c);
    h = (h ^ (unsigned char)c) * 16777619u;
  }
  return h & (ID_BUCKETS - 1);
}

static void id_index_clear()
{
  memset(id_head, 0xff, sizeof id_head);
}

static void id_index_add(int apt)
{
  const unsigned b = id_bucket(apt_id[apt]);
  id_next[apt] = id_head[b];
  id_head[b] = apt;
}

// An airport slot given up to a custom airport of the same identifier: it
// keeps its place, so every later index stays valid, but holds nothing.
static void empty_airport(int a)
{
  for (int r = apt_lo_ind[a]; r <= apt_hi_ind[a]; r++) {
    if (r < 0 || r > rwy_wrl_max) continue;
    rwy_lat[r] = rwy_lon[r] = 0;
    rwy_hdng[r] = rwy_len[r] = rwy_width[r] = 0;
    rwy_disp[r] = rwy_blast[r] = 0;
    rwy_code[r] = 0;
    rwy_geo_ind[r] = 0;
    memset(rwy_numstr[r], 0, RWY_NUM_LEN);
  }
  apt_h[a] = 0;
  apt_twr[a] = apt_bld[a] = 0;
  apt_inreg[a] = 0;
  apt_twr_lat[a] = apt_twr_lon[a] = apt_twr_dy[a] = 0;
  apt_sta_lat[a] = apt_sta_lon[a] = apt_sta_psi[a] = 0;
  memset(apt_id[a], 0, APT_ID_LEN);
  memset(apt_name[a], 0, APT_NAME_LEN);
  apt_lo_ind[a] = 0;
  apt_hi_ind[a] = -1;
}

// The airports first..last were just read from one custom file: every
// earlier airport of the same identifier is emptied.  Airports that share
// an identifier inside the file are all kept, so the file's own airports go
// into the index only after the whole file has been matched.
static void replace_earlier_airports(int first, int last)
{
  for (int a = first; a <= last; a++) {
    if (!apt_id[a][0]) continue;
    for (int e = id_head[id_bucket(apt_id[a])]; e >= 0; e = id_next[e])
      if (apt_id[e][0] && LOcase_strcmp(apt_id[e], apt_id[a]) == 0) empty_airport(e);
  }
  for (int a = first; a <= last; a++) id_index_add(a);
}

// ===========================================================================
// "apt.dat"
// ===========================================================================

void read_apt_dat()
{
  // Runway, tower and start lines belong to an airport of this file; any
  // that come before its first airport line are read and dropped, so they
  // can neither write before the tables nor join an airport of an earlier
  // file that has already been completed.
  int open_here = 0;
  for (;;) {
    const int code = intscan("apt.dat");
    if (code == 99) break;
    if (code == 1) {
      if (apt_wrl_max >= 0) finish_apt();
      if (apt_wrl_max >= APT_WRL_CAP - 1) world_fatal("Too many airports in apt.dat file!");
      const int a = ++apt_wrl_max;
      if (a % 2000 == 0) MACIBM_showinit("Scanning airports.");
      fio_apt_line(&apt_h[a], &apt_twr[a], &apt_bld[a], apt_id[a], apt_name[a], 1);
      if (apt_name[a][0] == '-') apt_name[a][0] = ' ';
      apt_h[a] *= con.fttomtrs;
      apt_lo_ind[a] = rwy_wrl_max + 1;
      apt_hi_ind[a] = rwy_wrl_max;   // no runway yet
      apt_sta_lat[a] = apt_sta_lon[a] = 0;
      apt_twr_lat[a] = apt_twr_lon[a] = 0;
      open_here = 1;
    } else if (code == 14) {
      float lat, lon, dy;
      fio_tower_line(&lat, &lon, &dy, 1);
      if (open_here) {
        apt_twr_lat[apt_wrl_max] = lat;
        apt_twr_lon[apt_wrl_max] = lon;
        apt_twr_dy[apt_wrl_max] = dy;
      }
    } else if (code == 15) {
      float lat, lon, psi;
      fio_start_line(&lat, &lon, &psi, 1);
      if (open_here) {
        apt_sta_lat[apt_wrl_max] = lat;
        apt_sta_lon[apt_wrl_max] = lon;
        apt_sta_psi[apt_wrl_max] = psi;
      }
    } else if (code == 10) {
      if (!open_here) {
        float lat, lon, hdng, len, width;
        double disp, blast;
        int rcode;
        char num[RWY_NUM_LEN];
        fio_rwy_line(&lat, &lon, num, &hdng, &len, &disp, &blast, &width, &rcode, 1);
        continue;
      }
      if (rwy_wrl_max >= RWY_WRL_CAP - 1) world_fatal("Too many runways in apt.dat file!");
      const int r = ++rwy_wrl_max;
      fio_rwy_line(&rwy_lat[r], &rwy_lon[r], rwy_numstr[r], &rwy_hdng[r], &rwy_len[r], &rwy_disp[r],
                   &rwy_blast[r], &rwy_width[r], &rwy_code[r], 1);
      const char* name = apt_name[apt_wrl_max];
      if (!(rwy_width[r] >= 1.0f))
        world_fatal("The apt data file has a runway width  of less than 1 foot!", "NOT ACCEPTABLE!",
                    "Fix this airport!", name);
      if (!(rwy_len[r] >= 1.0f))
        world_fatal("The apt data file has a runway length of less than 1 foot!", "NOT ACCEPTABLE!",
                    "Fix this airport!", name);
      rwy_len[r] *= con.fttomtrs;
      rwy_width[r] *= con.fttomtrs;
      apt_hi_ind[apt_wrl_max] = r;
    }
    // Any other code carries no fields: the next number is the next code.
  }
  if (apt_wrl_max >= 0) finish_apt();
}

// ===========================================================================
// The whole database
// ===========================================================================

// Opens one of the planet's files on the current input slot, or ends the
// program naming it.
static void open_planet_file(const char* folder, const char* name, int use)
{
  char path[KL_STR];
  if (snprintf(path, sizeof path, "%s%s", folder, name) >= (int)sizeof path)
    world_fatal("I am unable to access a nav, airport, or fix data file!",
                "The path I am looking at is as follows:", folder,
                "Make sure the file listed above is available in the path listed above!");
  if (inf_open(path, use, 600, 1)) return;
  if (!inf[inf_slot()].is_open()) {
    // A file that is there but opens as none of these is damaged, not missing.
    if (inf_is_there(path))
      world_fatal("The world data file is damaged:", path,
                  "It is empty, or its header is not that of an airport, navaid or fix file of this version.",
                  "Put back a sound copy of it: the program cannot start without it.");
    world_fatal("I am unable to access a nav, airport, or fix data file!",
                "The path I am looking at is as follows:", path,
                "Make sure the file listed above is available in the path listed above!");
  }
  world_fatal("Error reading in global data file after version-scan!", path);
}

static void read_nav_dat()
{
  for (;;) {
    int type = intscan("nav.dat");
    if (type == 99) break;
    if (nav_wrl_max >= NAV_WRL_CAP - 1) world_fatal("Too many navaids in world database!");
    const int n = ++nav_wrl_max;
    if (n % 2000 == 0) MACIBM_showinit("Scanning navaids.");
    nav_type[n] = type;
    fio_nav_line(&nav_type[n], &nav_lat[n], &nav_lon[n], &nav_h[n], &nav_frq[n], &nav_hdng[n],
                 nav_id[n], nav_name[n], 1);
    nav_h[n] *= con.fttomtrs;
  }
}

static void read_fix_dat()
{
  for (;;) {
    const float lat = fltscan("fix.dat");
    // The end line carries a latitude of 99, taken to the nearest whole
    // degree with halves away from zero.
    if (std::round((double)lat) == 99.0) break;
    if (fix_wrl_max >= FIX_WRL_CAP - 1) world_fatal("Too many fixes in world database!");
    const int f = ++fix_wrl_max;
    if (f % 4000 == 0) MACIBM_showinit("Scanning fixes.");
    fix_lat[f] = lat;
    fio_fix_line(&fix_lat[f], &fix_lon[f], fix_name[f], 1);
  }
}

// A selection of the navigation display stays inside its table: above the
// table's last record it becomes that record, below 0 (or with the table
// empty) it becomes 0.
static void hold_selection(int* index, int last)
{
  if (*index > last) *index = last;
  if (*index < 0) *index = 0;
}

void read_aptnavfix_dat()
{
  const int planet = (mnw.planet == 1) ? 1 : 0;
  const char* folder = planet ? mar_path : ear_path;
  clear_world_tables(planet);

  open_planet_file(folder, "apt.dat", 21);
  read_apt_dat();
  inf_close();

  open_planet_file(folder, "nav.dat", 22);
  read_nav_dat();
  inf_close();

  open_planet_file(folder, "fix.dat", 0);
  read_fix_dat();
  inf_close();

  // Custom scenery: the folders in name order, read from the last to the
  // first, so the folder that sorts first is read last and its airports
  // replace those of every other folder and of the planet's own file.
  id_index_clear();
  for (int a = 0; a <= apt_wrl_max; a++) id_index_add(a);
  snprintf(wrk_path, KL_STR, "%s", cus_path);
  const int folders = GetDirItems(18);
  for (int k = folders - 1; k >= 0; k--) {
    if (!g_is_folder[k]) continue;
    char path[KL_STR];
    // A folder whose path does not fit is passed over, not cut short.
    if (snprintf(path, sizeof path, "%sEarth nav data:apt.dat", g_path[k]) >= (int)sizeof path)
      continue;
    if (!inf_open(path, 0, 600, 1)) {   // no airport file here: nothing to merge
      inf_close();
      continue;
    }
    const int prev = apt_wrl_max;
    read_apt_dat();
    replace_earlier_airports(prev + 1, apt_wrl_max);
    inf_close();
  }

  hold_selection(&nav.gps_apt_index, apt_wrl_max);
  hold_selection(&nav.gps_vor_index, nav_wrl_max);
  hold_selection(&nav.gps_ndb_index, nav_wrl_max);
  hold_selection(&nav.gps_fix_index, fix_wrl_max);
  // The waypoint the GPS steers to lies in the table of its kind as well;
  // a plain position indexes the plan, not a table read here.
  switch (nav.gps_type) {
    case WPT_AIRPORT: hold_selection(&nav.gps_use_index, apt_wrl_max); break;
    case WPT_NDB:
    case WPT_VOR: hold_selection(&nav.gps_use_index, nav_wrl_max); break;
    case WPT_FIX: hold_selection(&nav.gps_use_index, fix_wrl_max); break;
    default: break;
  }
}
