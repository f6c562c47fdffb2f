// TILE_READ.cpp -- one scenery tile into the loaded region: the grid, the
// terrain refinements (urban land, flat water, flat airports), the objects,
// the line features and the custom terrain textures.
#include "KL_TYPES.h"
#include "KL_TYPES_block.h"
#include "TILE_READ.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "FUNCT_local.h"
#include "GENWRLD_obj.h"
#include "INLINE.h"
#include "KL_BIG_FUN_tile.h"
#include "KL_BITMAP.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES_flit.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "platform.h"

static void fatal(const char* l1, const char* l2 = "", const char* l3 = "", const char* l4 = "")
{
  MACIBM_alert(0, l1, l2, l3, l4, 16);
}

static bool wet(int i, int j)
{
  const int u0 = landuse[i][j], u1 = landuse[i][j + 1], u2 = landuse[i + 1][j + 1],
            u3 = landuse[i + 1][j];
  return u0 == 14 || u0 == 15 || u1 == 14 || u1 == 15 || u2 == 14 || u2 == 15 || u3 == 14 ||
         u3 == 15;
}

// Urban land: land use 1 becomes city, its centres denser, with a regular
// pattern of blocks and towers.
static void urban_pass(int ioff, int joff, int imax, int jmax, int rimax, int rjmax)
{
  for (int i = 0; i <= imax; i++)
    for (int j = 0; j <= jmax; j++)
      if (landuse[ioff + i][joff + j] == 1) landuse[ioff + i][joff + j] = 80;
  for (int i = 0; i <= imax; i++)
    for (int j = 0; j <= jmax; j++) {
      const int I = ioff + i, J = joff + j;
      if (landuse[I][J] != 80) continue;
      bool all = true;
      for (int di = -2; di <= 2 && all; di += 2)
        for (int dj = -2; dj <= 2 && all; dj += 2) {
          int ii = I + di, jj = J + dj;
          ii = ii < 0 ? 0 : (ii > rimax ? rimax : ii);
          jj = jj < 0 ? 0 : (jj > rjmax ? rjmax : jj);
          if (landuse[ii][jj] < 80) all = false;
        }
      if (all) landuse[I][J] = 81;
      if (I % 10 <= 3 && J % 10 <= 3) landuse[I][J] = 82;
      if (I % 8 <= 1 && J % 8 <= 1) landuse[I][J] = 83;
    }
}

// Water lies flat: each wet cell takes its lowest corner, in four passes of
// alternate cells so neighbours settle in a fixed order.
static void water_pass(int ioff, int joff, int imax, int jmax)
{
  for (int p = 0; p < 4; p++)
    for (int i = p / 2; i < imax; i += 2)
      for (int j = p % 2; j < jmax; j += 2) {
        const int I = ioff + i, J = joff + j;
        if (!wet(I, J)) continue;
        float lo = planexyz[I][J][1];
        lo = std::fmin(lo, planexyz[I][J + 1][1]);
        lo = std::fmin(lo, planexyz[I + 1][J + 1][1]);
        lo = std::fmin(lo, planexyz[I + 1][J][1]);
        planexyz[I][J][1] = planexyz[I][J + 1][1] = planexyz[I + 1][J + 1][1] =
            planexyz[I + 1][J][1] = lo;
      }
}

static void node_to_apt_height(int I, int J, float h)
{
  float lat, lon, el;
  latlonel_with_xyz(&lat, &lon, &el, planexyz[I][J][0], planexyz[I][J][1], planexyz[I][J][2]);
  xyz_with_latlonel(&planexyz[I][J][0], &planexyz[I][J][1], &planexyz[I][J][2], lat, lon, h);
}

// Airports lie flat: every cell a runway (widened by half its width) passes
// through goes to the airport's elevation.
static void airport_pass(float lat0, float lon0, int ioff, int joff, int imax, int jmax)
{
  const float wlat0 = lat0 - (joff > 0 ? 0.05f : 0), wlon0 = lon0 - (ioff > 0 ? 0.05f : 0);
  const float lat1 = lat0 + 1, lon1 = lon0 + 1;
  for (int a = 0; a <= apt_lcl_max && a < APT_LCL_CAP; a++) {
    const int w = apt_lcl_to_wrl[a];
    if (w < 0 || w > apt_wrl_max) continue;
    for (int r = apt_lo_ind[w]; r <= apt_hi_ind[w] && r <= rwy_wrl_max; r++) {
      if (r < 0) continue;
      if (!(rwy_lat[r] > wlat0 && rwy_lat[r] < lat1 && rwy_lon[r] > wlon0 && rwy_lon[r] < lon1))
        continue;
      // The two end centres of the pavement, along its heading.
      float xc, yc, zc;
      xyz_with_latlonel(&xc, &yc, &zc, rwy_lat[r], rwy_lon[r], apt_h[w]);
      const double h = rwy_hdng[r] * M_PI / 180, half = rwy_len[r] / 2;
      const float x1 = (float)(xc - std::sin(h) * half), z1 = (float)(zc + std::cos(h) * half);
      const float x2 = (float)(xc + std::sin(h) * half), z2 = (float)(zc - std::cos(h) * half);
      // The cell under the runway's middle, from the tile's regular grid.
      int ci = ioff + (int)std::floor((rwy_lon[r] - lon0) * imax);
      int cj = joff + (int)std::floor((rwy_lat[r] - lat0) * jmax);
      int n = (int)(rwy_len[r] / 400);
      if (n < 1) n = 1;
      int ilo = std::max(ci - n, ioff), ihi = std::min(ci + n, ioff + imax - 1);
      int jlo = std::max(cj - n, joff), jhi = std::min(cj + n, joff + jmax - 1);
      if (ilo >= 1) ilo--;
      if (jlo >= 1) jlo--;
      float dx = x2 - x1, dz = z2 - z1;
      if (std::fabs(dx) <= 1) dx = dx < 0 ? -1 : 1;
      if (std::fabs(dz) <= 1) dz = dz < 0 ? -1 : 1;
      const float hw = rwy_width[r] / 2;
      for (int I = ilo; I <= ihi; I++)
        for (int J = jlo; J <= jhi; J++) {
          const float west = std::fmin(planexyz[I][J][0], planexyz[I][J + 1][0]) - hw;
          const float east = std::fmax(planexyz[I + 1][J][0], planexyz[I + 1][J + 1][0]) + hw;
          const float north = std::fmin(planexyz[I][J + 1][2], planexyz[I + 1][J + 1][2]) - hw;
          const float south = std::fmax(planexyz[I][J][2], planexyz[I + 1][J][2]) + hw;
          const float tx1 = (west - x1) / dx, tx2 = (east - x1) / dx;
          const float tz1 = (north - z1) / dz, tz2 = (south - z1) / dz;
          const float txl = std::fmin(tx1, tx2), txh = std::fmax(tx1, tx2);
          const float tzl = std::fmin(tz1, tz2), tzh = std::fmax(tz1, tz2);
          if (!(txl < 1 && txh > 0 && tzl < 1 && tzh > 0)) continue;
          if (!(std::fmin(txh, tzh) > std::fmax(txl, tzl))) continue;
          node_to_apt_height(I, J, apt_h[w]);
          node_to_apt_height(I, J + 1, apt_h[w]);
          node_to_apt_height(I + 1, J + 1, apt_h[w]);
          node_to_apt_height(I + 1, J, apt_h[w]);
          is_apt[I][J] = 1;
          const int nodes[4][2] = {{I, J}, {I, J + 1}, {I + 1, J + 1}, {I + 1, J}};
          for (const auto& nd : nodes)
            if (landuse[nd[0]][nd[1]] >= 80 && landuse[nd[0]][nd[1]] <= 83)
              landuse[nd[0]][nd[1]] = 84;
        }
    }
  }
}

// The tile's objects kept from `first` on, placed in the region: buildings
// (tall ones from 300 ft as one of the four tall kinds at random), radio
// and cooling towers and stacks by their height, custom objects by their
// file and heading.  Kinds the simulator does not show (1, 4 and the
// editor's 7) place nothing.
static void place_objects(int first)
{
  for (int n = first; n <= tile_obj_max && n < TILE_OBJ_CAP; n++) {
    tile_obj_struct& o = tile_obj[n];
    float x, y, z;
    xyz_with_latlonel(&x, &y, &z, o.lat, o.lon, 0);
    const float h = o.value * con.fttomtrs;
    switch (o.type) {
      case 2:
        if (o.value < 300) build_obs(x, z, 0, h, "block", 2, 0, 0);
        else build_obs(x, z, 0, h, "block", 90 + rand15() * 4 / 32768, 0, 0);
        break;
      case 3: build_obs(x, z, 0, h, "radio tower", 3, 0, 0); break;
      case 5: build_obs(x, z, 0, h, "cooling tower", 5, 0, 0); break;
      case 6: build_obs(x, z, 0, h, "stacks", 6, 0, 0); break;
      case 8: {
        char abs_path[KL_STR];
        if (rel_abs_custom_file_path(13, o.name, abs_path, 1))
          build_obs(x, z, o.value, 0, abs_path, 8, 0, 0);
        break;
      }
      default: break;
    }
  }
}

// The tile's line groups kept from first[g] on, laid on the terrain by the
// feature builder, one group of each kind.
static void build_lines(const int first[TILE_LINE_GROUPS])
{
  for (int g = 0; g < TILE_LINE_GROUPS; g++) {
    if (first[g] > tile_line_max[g]) continue;
    vector_group_begin(g);
    for (int n = first[g]; n <= tile_line_max[g] && n < tile_line_cap[g]; n++) {
      const tile_line_struct& nd = tile_line[g][n];
      vector_group_point(nd.lat, nd.lon, nd.flag < 0 ? 1 : 0);
    }
    vector_group_finish();
  }
}

// Custom terrain textures: the tile's record n names what its land use
// 1000 + n means; the region keeps one entry (and one slot) per name.
static void custom_textures(int ioff, int joff, int imax, int jmax, int rimax, int rjmax)
{
  // One marking pass finds the entries some node of the region still uses.
  static char in_use[CUS_TEX_NAMES];
  memset(in_use, 0, sizeof in_use);
  for (int i = 0; i <= rimax; i++)
    for (int j = 0; j <= rjmax; j++) {
      const int k = landuse[i][j] - CUS_TEX_SLOT0;
      if (k >= 0 && k < CUS_TEX_NAMES) in_use[k] = 1;
    }
  for (int k = 0; k < CUS_TEX_NAMES; k++)
    if (cus_tex_name[k][0] && !in_use[k]) cus_tex_name[k][0] = 0;

  static char renumbered[GRID_COLS][GRID_ROWS];
  for (int i = 0; i <= imax; i++) clear_block(&renumbered[ioff + i][joff], jmax + 1);
  static int new_use[TILE_TEX_NAMES];
  bool any = false;
  int full_warned = 0;
  for (int n = 0; n < TILE_TEX_NAMES; n++) {
    new_use[n] = -1;
    char name[TILE_NAME_LEN];
    if (!tile_read_tex_name(name)) continue;
    if (!name[0] || !strcmp(name, "Untitled")) continue;
    int k = -1;
    for (int e = 0; e < CUS_TEX_NAMES; e++)
      if (!strncmp(cus_tex_name[e], name, TILE_NAME_LEN)) k = e;
    if (k < 0) {
      for (int e = 0; e < CUS_TEX_NAMES && k < 0; e++)
        if (!cus_tex_name[e][0]) k = e;
      if (k < 0) {
        // Every slot custom terrain may use is taken: the texture is left
        // out and its cells take land use 0.
        if (!full_warned++)
          MACIBM_alert(0, "Too many custom textures!", "This should not have happened!", "", "", 15);
        new_use[n] = 0;
        any = true;
        continue;
      }
      char abs_path[KL_STR];
      if (!rel_abs_custom_file_path(14, name, abs_path, 1)) continue;   // refused name
      snprintf(cus_tex_name[k], TILE_NAME_LEN, "%s", name);
      tile_tex_loader(CUS_TEX_SLOT0 + k, abs_path);
    }
    new_use[n] = CUS_TEX_SLOT0 + k;
    any = true;
  }
  if (!any) return;
  for (int i = 0; i <= imax; i++)
    for (int j = 0; j <= jmax; j++) {
      const int I = ioff + i, J = joff + j;
      const int n = landuse[I][J] - CUS_TEX_SLOT0;
      if (n < 0 || n >= TILE_TEX_NAMES || renumbered[I][J] || new_use[n] < 0) continue;
      landuse[I][J] = new_use[n];
      renumbered[I][J] = 1;
    }
}

int tile_at_start = 1;

constexpr int kTileUse = 19;   // the file use under which tiles are opened

// The bytes after the line features: whole texture names, at most one per
// custom land use.
static bool tile_rest_whole(long rest)
{
  return rest >= 0 && rest % TILE_NAME_LEN == 0 && rest <= (long)TILE_TEX_NAMES * TILE_NAME_LEN;
}

// Goes through the open tile once, keeping nothing, to know it is whole --
// every node, the objects, the line features and whole texture names after
// them -- then opens the same file again for the reading that keeps it.  A tile that
// is not whole is closed, named in tile_damaged_path, and 0 returned, so a
// tile cut short is told by name before any of it is used.
static int tile_open_whole(int version, int lat, int lon, char* path)
{
  const int p = mnw.planet == 1 ? 1 : 0;
  const float lat0 = (float)lat, lon0 = (float)lon;
  const int obj_max = tile_obj_max;
  int line_max[TILE_LINE_GROUPS];
  memcpy(line_max, tile_line_max, sizeof line_max);
  bool whole = true;
  scan_throws = 1;
  try {
    for (int n = 0; n < (file_imax[p] + 1) * (file_jmax[p] + 1); n++) {
      float nlat, nlon, el;
      int code;
      tile_read_node(version, lat0, lon0, &nlat, &nlon, &el, &code);
    }
    tile_read_objects(lat0, lon0, 1, path);
    tile_read_lines(version, lat0, lon0, path);
    whole = tile_rest_whole(inf[inf_slot()].left());
  } catch (const file_scan_error&) {
    whole = false;
  }
  scan_throws = 0;
  tile_obj_max = obj_max;
  memcpy(tile_line_max, line_max, sizeof line_max);
  inf_close();
  if (!whole) {
    snprintf(tile_damaged_path, KL_STR, "%s", plat_resolve_case(plat_native_path(path)).c_str());
    path[0] = 0;
    return 0;
  }
  // The same file again, as the search found it.
  return inf_open(path, kTileUse, version, 0) ? version : 0;
}

void read_quadrant(int lat, int lon, int ioff, int joff, int full)
{
  if (lat < -90) lat = -90;
  if (lat > 90) lat = 90;
  if (lon <= -180) lon += 360;
  if (lon > 180) lon -= 360;
  const float lat0 = (float)lat, lon0 = (float)lon;
  const int p = mnw.planet == 1 ? 1 : 0;
  const int imax = file_imax[p], jmax = file_jmax[p], rimax = regn_imax[p], rjmax = regn_jmax[p];
  if (ioff < 0 || joff < 0 || ioff + imax > rimax || joff + jmax > rjmax)
    fatal("Terrain poly out of range!", "The tile does not fit in the region.");

  mnw.custom_scene_path[0] = 0;
  char path[KL_STR] = {};
  int version = 0;
  if (flt[0].y < 50000 || full) {
    char name[32];
    return_latlon_str_ENV(lat, lon, name);
    version = tile_open(lat, lon, 1, path);
    if (version) version = tile_open_whole(version, lat, lon, path);
    if (!version && tile_damaged_path[0] && mnw.custom_scene_path[0]) {
      // A custom package's tile cut short or damaged: the tile found
      // without the packages stands in for it, as for one no version opens.
      char damaged[KL_STR], packages[KL_STR];
      snprintf(damaged, sizeof damaged, "%s", tile_damaged_path);
      snprintf(packages, sizeof packages, "%s", cus_path);
      cus_path[0] = 0;
      version = tile_open(lat, lon, 1, path);
      if (version) version = tile_open_whole(version, lat, lon, path);
      snprintf(cus_path, KL_STR, "%s", packages);
      snprintf(tile_damaged_path, KL_STR, "%s", damaged);
    }
    const int a = msc.loc_apt_wrl;
    const char* apt = (a >= 0 && a <= apt_wrl_max) ? apt_name[a] : "";
    char line[KL_STR];
    snprintf(line, sizeof line, "Scanning ENV file %s to get to %s.", name, apt);
    MACIBM_showinit(line);
  }
  const char* shown_path = path[0] ? path : "";
  if (version && tile_damaged_path[0] && xer) {
    // A damaged tile of a custom scenery package is passed over for the
    // next one found, said once.
    static char passed[KL_STR];
    if (strcmp(passed, tile_damaged_path) != 0) {
      fprintf(xer, "The scenery file \"%s\" is damaged: it is not read, and \"%s\" is shown in its place.\n",
              tile_damaged_path, plat_resolve_case(plat_native_path(path)).c_str());
      fflush(xer);
      snprintf(passed, sizeof passed, "%s", tile_damaged_path);
    }
  }
  if (!version && tile_damaged_path[0]) {
    // The tile the flight starts on has nothing to stand in for it; one
    // further away is sea, said once.
    const bool under = flt[0].lat >= lat0 && flt[0].lat < lat0 + 1 && flt[0].lon >= lon0 &&
                       flt[0].lon < lon0 + 1;
    if (tile_at_start && under)
      fatal("The scenery file under the start is damaged:", tile_damaged_path,
            "It is no tile this program can read (empty, overwritten, or of another format).",
            "Put back a sound copy of it, or start somewhere else.");
    static char said[KL_STR];
    if (xer && strcmp(said, tile_damaged_path) != 0) {
      fprintf(xer, "The scenery file \"%s\" is damaged: it is not read, and its square is sea.\n",
              tile_damaged_path);
      fflush(xer);
      snprintf(said, sizeof said, "%s", tile_damaged_path);
    }
  }

  for (int j = 0; j <= jmax; j++)
    for (int i = 0; i <= imax; i++) {
      const int I = ioff + i, J = joff + j;
      float nlat, nlon, el;
      if (version) {
        int code;
        tile_read_node(version, lat0, lon0, &nlat, &nlon, &el, &code);
        code_to_state(&landuse[I][J], planest[I][J], &tex_polys[I][J], &i_in[I][J], &j_in[I][J],
                      &ter_body_id[I][J], code, version);
      } else {
        tile_empty_node(i, j, lat0, lon0, &nlat, &nlon);
        el = 0;
        landuse[I][J] = 15;
        static const float sea[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        memcpy(planest[I][J], sea, sizeof sea);
      }
      planelat[I][J] = nlat;
      planelon[I][J] = nlon;
      node_no_tile[I][J] = version ? 0 : 1;
      is_apt[I][J] = 0;
      xyz_with_latlonel(&planexyz[I][J][0], &planexyz[I][J][1], &planexyz[I][J][2], nlat, nlon, el);
      if (el > mnw.map_max_elev) mnw.map_max_elev = el;
      if (el < mnw.map_min_elev) mnw.map_min_elev = el;
      if (!(nlat >= lat0 - 0.001f && nlat <= lat0 + 1.001f && nlon >= lon0 - 0.001f &&
            nlon <= lon0 + 1.001f))
        fatal("Terrain lat/lon out of range!", shown_path);
      const float x = planexyz[I][J][0], z = planexyz[I][J][2];
      if (!(x >= 1.1f * mnw.lox && x <= 1.1f * mnw.hix && z >= 1.1f * mnw.loz && z <= 1.1f * mnw.hiz))
        fatal("Terrain poly out of range!", shown_path);
    }
  if (!version) return;

  if (p == 0) urban_pass(ioff, joff, imax, jmax, rimax, rjmax);
  water_pass(ioff, joff, imax, jmax);
  airport_pass(lat0, lon0, ioff, joff, imax, jmax);
  const int first_obj = tile_obj_max + 1;
  tile_read_objects(lat0, lon0, 1, path);
  place_objects(first_obj);
  int first_line[TILE_LINE_GROUPS];
  for (int g = 0; g < TILE_LINE_GROUPS; g++) first_line[g] = tile_line_max[g] + 1;
  tile_read_lines(version, lat0, lon0, path);
  // What follows the line features is whole texture names, at most one per
  // custom land use; anything else means the sections do not add up to the
  // file, which is damaged (cut inside a name, or with bytes appended).
  const long rest = inf[inf_slot()].left();
  if (!tile_rest_whole(rest)) {
    char why[KL_STR];
    snprintf(why, sizeof why, "Its sections do not add up to its size: %ld bytes after the line features are no whole list of texture names.", rest);
    fatal("The scenery file is damaged:", inf_path[inf_slot()], why, "Put back a sound copy of it.");
  }
  build_lines(first_line);
  custom_textures(ioff, joff, imax, jmax, rimax, rjmax);
  inf_close();
}
