// KL_BIG_FUN_tile.cpp -- scenery tile codes, finding, reading and writing.
#include "KL_BIG_FUN_tile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "KL_BIG_FUN_dbwrite.h"
#include "KL_BITMAP.h"
#include "KL_EDIT.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_block.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "platform.h"

// Reads scenery tiles into the editor's node grids, object list and line tables, and writes them
// back, packing positions and texture placement into decimal digits. Grids are indexed [i][j], i
// rising eastward and j northward. The readers take nodes, objects, lines and texture names in
// strict file order from the stream tile_open leaves open; write_tile emits the same order.
// Objects and lines are appended, so their max indices must be reset to -1 before a new tile, as
// read_terrain does. Code after a fatal call relies on it not returning.
float planelat[GRID_COLS][GRID_ROWS], planelon[GRID_COLS][GRID_ROWS];
int tex_polys[GRID_COLS][GRID_ROWS];
int i_in[GRID_COLS][GRID_ROWS], j_in[GRID_COLS][GRID_ROWS];
tile_obj_struct tile_obj[TILE_OBJ_CAP];
int tile_obj_max = -1;

// Each array must hold at least tile_line_cap[g] entries, since the reader checks only that bound
// before storing.
static tile_line_struct line_roads[65000], line_trails[32000], line_rails[44000],
    line_power[18000], line_taxi[5000], line_rivers[50000];
// The index is the group's place in the file. Reader and writer both treat index 4 apart, so the
// order must not change.
tile_line_struct* const tile_line[TILE_LINE_GROUPS] = {line_roads, line_trails, line_rails,
                                                       line_power, line_taxi,   line_rivers};
int tile_line_max[TILE_LINE_GROUPS] = {-1, -1, -1, -1, -1, -1};
tile_edit_struct tile_edit;

char cd_path[KL_STR];
// When set, called with the path and version before each attempt to open a tile.
void (*tile_open_probe)(const char* path, int version);

static void load_cus_tex(int slot, const char* path)
{
  OGL_texbmp(BMP_TEXTURE, slot, TEX_RGB_MIP, path, nullptr, nullptr);
}
// Called through a pointer so another loader can be put in its place; read_terrain uses only the
// pointer.
void (*tile_tex_loader)(int slot, const char* path) = load_cus_tex;

static void fatal(const char* l1, const char* l2 = "", const char* l3 = "", const char* l4 = "")
{
  MACIBM_alert(0, l1, l2, l3, l4, 16);
}

// ---------------------------------------------------------------------------
// Codes
// ---------------------------------------------------------------------------

void code_to_lat_lon(int code, float* lat, float* lon, float lat0, float lon0)
{
  // The upper four digits are latitude and the lower four longitude, in steps of 1/9999 degree.
  // 50002500 gives about 0.50005 north and 0.25003 east of the corner. 9999 is exactly one degree,
  // so a tile reaches its far edge.
  const int a = code / 10000, b = code % 10000;
  *lat = lat0 + (float)a / 9999.0f;
  *lon = lon0 + (float)b / 9999.0f;
}

int lat_lon_to_code(float lat, float lon, float lat0, float lon0)
{
  // Rounds to the nearest step: offsets 0.5 and 0.25 give 4999.5 and 2499.75, hence 5000 and 2500,
  // code 50002500. Nothing is clamped, so the point must lie on the tile.
  const double dlat = (double)lat - lat0, dlon = (double)lon - lon0;
  return (int)(std::lround(dlat * 9999) * 10000 + std::lround(dlon * 9999));
}

int landuse_to_tex(int use)
{
  // Numbers beyond the land-use table are already texture slots and pass through unchanged.
  if (use >= 0 && use < LAND_USES) return con.tex_of_use[use];
  return use;
}

void code_to_state(int* use, float st[4][2], int* size, int* col_in, int* row_in, int* body,
                   int code, int version)
{
  // The digits above the lowest six are either a column, row and size or one body number; the land
  // use decides below. For 123401015 they are 1, 2, 3, the rest is 401015, orientation 4 and land
  // use 1015.
  const int d1 = code / 100000000, d2 = (code % 100000000) / 10000000,
            d3 = (code % 10000000) / 1000000;
  const int id = d1 * 100 + d2 * 10 + d3;
  int rem = code % 1000000;
  int orient = 0;
  if (version == 6) {
    if (rem >= 200000) rem -= 200000;   // digits old files carry no meaning in
    if (rem >= 100000) rem -= 100000;
    // In version 6 the orientation is the ten-thousands digit. A rest of 340007 drops to 140007,
    // then 40007, giving orientation 4 and old land use 7.
    for (int o = 4; o >= 1; o--)
      if (rem >= o * 10000) {
        orient = o;
        rem -= o * 10000;
        break;
      }
  } else {
    for (int o = 4; o >= 1; o--)
      if (rem >= o * 100000) {
        orient = o;
        rem -= o * 100000;
        break;
      }
  }

  // The size digit is one less than the number of cells across the texture, so 0 means the whole
  // texture and 3 means quarters.
  const float g = 1.0f / (d3 + 1);
  const float i = (float)d1, j = (float)d2, n = (float)d3;
  // Orientation 0 carries no texture placement; st then keeps whatever it held.
  auto put = (orient == 0) ? nullptr : st;
  if (put) {
    float s[4], t[4];
    // Each case turns the same cell by a quarter turn, and 4 is upright. With column 1, row 2,
    // size 3 it gives s from 0.25 to 0.5 and t from 0.5 to 0.75. state_to_code recovers the
    // orientation from these corners, so their order must stay in step with it.
    switch (orient) {
      case 4:
        s[0] = g * i, s[1] = g * i, s[2] = g * i + g, s[3] = g * i + g;
        t[0] = g * j, t[1] = g * j + g, t[2] = g * j + g, t[3] = g * j;
        break;
      case 3:
        s[0] = g * (n - j) + g, s[1] = g * (n - j), s[2] = g * (n - j), s[3] = g * (n - j) + g;
        t[0] = g * i, t[1] = g * i, t[2] = g * i + g, t[3] = g * i + g;
        break;
      case 2:
        s[0] = g * (n - i) + g, s[1] = g * (n - i) + g, s[2] = g * (n - i), s[3] = g * (n - i);
        t[0] = g * (n - j) + g, t[1] = g * (n - j), t[2] = g * (n - j), t[3] = g * (n - j) + g;
        break;
      default:
        s[0] = g * j, s[1] = g * j + g, s[2] = g * j + g, s[3] = g * j;
        t[0] = g * (n - i) + g, t[1] = g * (n - i) + g, t[2] = g * (n - i), t[3] = g * (n - i);
        break;
    }
    for (int c = 0; c < 4; c++) st[c][0] = s[c], st[c][1] = t[c];
  }

  int lu = rem;
  // Old land-use numbers become present ones. It is a single chain, so a result is not mapped
  // again: 0 becomes 7 and stays 7, though an old 7 becomes 3. Custom textures move from 2000 up
  // to 1000 up.
  if (version == 6) {
    if (lu == 0 || lu == 10 || lu == 11 || lu == 12) lu = 7;
    else if (lu == 1 || lu == 7 || lu == 8 || lu == 9) lu = 3;
    else if (lu == 2) lu = 15;
    else if (lu == 3 || lu == 4 || lu == 5 || lu == 13 || lu == 14 || lu == 15) lu = 1;
    else if (lu == 6) lu = 19;
    else if (lu >= 2000) lu -= 1000;
    else
      fatal("Bad land-use type!", "I have found an old ENV file with a bad land-use type in it!",
            "Stop using old ENV files!");
  }
  // Stored only where they change: over a region most nodes hold zeros in
  // these tables, which then stay untouched memory.
  *use = lu;
  // Below 1000 the leading digits are a body number, otherwise a texture cell. The unused set is
  // zeroed, because state_to_code adds both into the same digits.
  if (lu < 1000) {
    set_if_other(*col_in, 0);
    set_if_other(*row_in, 0);
    set_if_other(*size, 0);
    set_if_other(*body, id);
  } else {
    set_if_other(*body, 0);
    set_if_other(*col_in, d1);
    set_if_other(*row_in, d2);
    set_if_other(*size, d3);
  }
}

int state_to_code(int use, const float st[4][2], int size, int col_in, int row_in, int body)
{
  // Three corners' s values tell the four orientations apart. With 0.25, 0.25 and 0.5, s3 exceeds
  // s0, so it is 4. The smallest cell a single size digit allows is 0.1 wide, well over the 0.05
  // tolerance.
  const float s0 = st[0][0], s1 = st[1][0], s3 = st[3][0];
  int orient = 100000;
  if (s3 - s0 > 0.05f) orient = 400000;
  else if (s0 - s1 > 0.05f) orient = 300000;
  else if (s0 - s3 > 0.05f) orient = 200000;
  // Both kinds of leading digits may be set on a broken grid: the sum is
  // written all the same, in unsigned arithmetic so it wraps rather than
  // overflowing.
  const unsigned sum = (unsigned)col_in * 100000000u + (unsigned)row_in * 10000000u +
                       (unsigned)size * 1000000u + (unsigned)body * 1000000u + (unsigned)orient +
                       (unsigned)use;
  return (int)sum;
}

// Indexed by the surface digits of a runway code. Entry 0 is not looked up; both searches start at
// 1.
static const int surface_of_s[13] = {112, 112, 113, 114, 115, 116, 117, 118, 119, 120, 108, 109, 121};

void code_to_lgts(int* surface, int gs[2], int lights[2], int approach[2], int code)
{
  *surface = 112;
  // Surface in the millions, then three digits for each end. 3236112 gives surface 114, first end
  // 1, 2, 5 and second end 0, 0, 1. A code without surface digits keeps 112.
  if (code >= 1000000) {
    const int s = code / 1000000;
    if (s >= 1 && s <= 12) *surface = surface_of_s[s];
    code %= 1000000;
  }
  // A negative code is treated as having no digits, so every setting falls back to 1.
  if (code < 0) code = 0;
  const int ends[2] = {code / 1000 % 1000, code % 1000};
  for (int e = 0; e < 2; e++) {
    const int h = ends[e] / 100, t = ends[e] / 10 % 10, u = ends[e] % 10;
    // Digits are stored one higher than the value, leaving 0 to mean not given. That and
    // out-of-range digits become 1.
    gs[e] = (h >= 1 && h <= 4) ? h - 1 : 1;
    lights[e] = (t >= 1 && t <= 6) ? t - 1 : 1;
    approach[e] = (u >= 1 && u <= 6) ? u - 1 : 1;
  }
}

int lgts_to_code(int surface, const int gs[2], const int lights[2], const int approach[2])
{
  int code = 0;
  // Starts at 1 so that 112 gets a digit of its own. An unlisted surface adds nothing and reads
  // back as 112.
  for (int s = 1; s <= 12; s++)
    if (surface_of_s[s] == surface) {
      code = s * 1000000;
      break;
    }
  for (int e = 0; e < 2; e++) {
    const int w = e == 0 ? 1000 : 1;
    // A value out of range leaves its digit 0, which code_to_lgts reads back as 1.
    if (gs[e] >= 0 && gs[e] <= 3) code += w * (gs[e] + 1) * 100;
    if (lights[e] >= 0 && lights[e] <= 5) code += w * (lights[e] + 1) * 10;
    if (approach[e] >= 0 && approach[e] <= 5) code += w * (approach[e] + 1);
  }
  return code;
}

// ---------------------------------------------------------------------------
// Finding
// ---------------------------------------------------------------------------

char tile_damaged_path[KL_STR];

static int try_versions(const char* base, const char* name, char* path)
{
  // Newest first. On success the file stays open for the caller to read, and the version found
  // decides how its records are decoded.
  static const int versions[4] = {650, 631, 61, 6};
  for (int v : versions) {
    snprintf(path, KL_STR, "%s%s", base, name);
    if (tile_open_probe) tile_open_probe(path, v);
    if (inf_open(path, 19, v, 0)) return v;
  }
  inf_close();
  // A file there that no version opens is damaged, not missing; so is a
  // folder standing in a tile's place.
  if (!tile_damaged_path[0]) {
    // Only the first damaged file of a search is remembered; tile_open clears the name before each
    // search.
    const std::string native = plat_resolve_case(plat_native_path(path));
    if (plat_is_file(native) || plat_is_folder(native)) snprintf(tile_damaged_path, KL_STR, "%s", native.c_str());
  }
  return 0;
}

// Looks in the custom scenery folders, then the planet's own folder, then the disc if asked; the
// first tile that opens wins. Returns its version with the stream open, or 0 with an empty path.
int tile_open(int lat, int lon, int with_cd, char* path)
{
  char name[32];
  // The meridian has two numbers but one file name, so -180 becomes 180. anything_path does the
  // same when saving.
  if (lon <= -180) lon += 360;
  return_latlon_str_ENV(lat, lon, name);
  // Cleared before the search, because anything_path saves into this folder; a leftover value
  // would send the tile to another scenery's folder.
  mnw.custom_scene_path[0] = 0;
  path[0] = 0;
  tile_damaged_path[0] = 0;

  if (cus_path[0]) {
    // GetDirItems works on the shared wrk_path, so its earlier contents are lost here.
    snprintf(wrk_path, KL_STR, "%s", cus_path);
    const int n = GetDirItems(18);
    for (int k = 0; k < n; k++) {
      if (!g_is_folder[k]) continue;
      char base[KL_STR + 32];
      // A folder whose path does not fit is passed over, not cut short.
      if (snprintf(base, sizeof base, "%s%s", g_path[k], "Earth nav data:") >= (int)sizeof base)
        continue;
      if (const int v = try_versions(base, name, path)) {
        if (snprintf(mnw.custom_scene_path, KL_STR, "%s", g_path[k]) >= KL_STR)
          mnw.custom_scene_path[0] = 0;
        return v;
      }
    }
  }
  if (const int v = try_versions(mnw.planet == 1 ? mar_path : ear_path, name, path)) return v;
  if (with_cd && cd_path[0]) {
    char base[KL_STR + 8];
    snprintf(base, sizeof base, "%sDATA\\", cd_path);
    if (const int v = try_versions(base, name, path)) return v;
  }
  path[0] = 0;
  return 0;
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

void tile_read_node(int version, float lat0, float lon0, float* lat, float* lon, float* el,
                    int* code)
{
  if (version == 6) {
    *lat = fltscan("ENV node");
    *lon = fltscan("ENV node");
    *el = fltscan("ENV node");
  } else {
    // Separate statements fix the order of the reads; inside one expression the language would not
    // guarantee it. Height is two bytes, high first, offset by 10000: 39 and 116 give 10100, so
    // 100.
    const int pos = intscan("ENV node");
    // Through unsigned char, as plain char may be signed and a byte of 200 would come out as -56.
    const int b0 = (unsigned char)chrscan("ENV node");
    const int b1 = (unsigned char)chrscan("ENV node");
    code_to_lat_lon(pos, lat, lon, lat0, lon0);
    *el = (float)(b0 * 256 + b1 - 10000);
  }
  *code = intscan("ENV node");
}

void tile_empty_node(int i, int j, float lat0, float lon0, float* lat, float* lon)
{
  *lat = lat0 + (float)j / file_jmax[mnw.planet == 1];
  *lon = lon0 + (float)i / file_imax[mnw.planet == 1];
}

// A longitude brought within half a turn of the tile's, so a tile read under
// the name of longitude 180 takes the records its editor wrote at -180.
static float near_lon(float lon, float lon0)
{
  // With lon0 at 180, a record at -179.5 becomes 180.5 and passes the range tests.
  if (lon < lon0 - 180) lon += 360;
  else if (lon > lon0 + 180) lon -= 360;
  return lon;
}

// Appends to tile_obj until type 99. With sim set, unknown types and objects off the tile are
// fatal; the editor's reading skips the former and keeps the latter.
void tile_read_objects(float lat0, float lon0, int sim, const char* path)
{
  for (;;) {
    const int type = intscan("ENV objects");
    if (type == 99) return;
    if (type < 1 || type > 8) {
      if (sim) fatal("Bad object type!", path);
      continue;   // the editor's reader: no fields belong to it
    }
    tile_obj_struct o{};
    o.type = type;
    o.lat = fltscan("ENV objects");
    o.lon = fltscan("ENV objects");
    o.value = fltscan("ENV objects");
    if (type == 8) xstr_io(1, o.name, 7, TILE_NAME_LEN);
    scancheck("ENV objects");
    // A position, height or heading that is no number places nothing the
    // user could see or move: the tile is refused by every reader.
    if (!std::isfinite(o.lat) || !std::isfinite(o.lon) || !std::isfinite(o.value))
      fatal("Found an object whose position or size is not a number!", "This is not acceptable!",
            "The file is", path);
    if (sim) {
      // The editor keeps objects that lie up to 0.1 degree off its tile.
      const float lon = near_lon(o.lon, lon0);
      // A little wider than the 0.1 degree write_tile allows, so rounding cannot refuse an object
      // the editor saved.
      if (!(o.lat >= lat0 - 0.1001f && o.lat <= lat0 + 1.1001f && lon >= lon0 - 0.1001f &&
            lon <= lon0 + 1.1001f))
        fatal("Found an object outside of the ENV file!", "This is not acceptable!", "The file is",
              path);
      o.lon = lon;
    }
    // Types 1 and 4 are not kept, but their fields had to be read to bring the stream to the next
    // record.
    if (type == 1 || type == 4) continue;
    if (tile_obj_max + 1 >= TILE_OBJ_CAP) fatal("Too many objects in the scenery!", path);
    tile_obj[++tile_obj_max] = o;
  }
}

// Pairs of file version and the number of line groups it holds. Version 6 has none, so its texture
// names follow the objects directly.
static const int groups_of_version[4][2] = {{650, 6}, {631, 5}, {61, 4}, {6, 0}};

void tile_read_lines(int version, float lat0, float lon0, const char* path)
{
  int groups = 0;
  for (const auto& gv : groups_of_version)
    if (gv[0] == version) groups = gv[1];
  for (int g = 0; g < groups; g++) {
    for (;;) {
      tile_line_struct nd;
      if (g == 4) {
        nd.lat = fltscan("ENV lines");
        nd.lon = fltscan("ENV lines");
        const char c = chrscan("ENV lines");
        // The end mark of this group is a full record whose letter is 'g', so both numbers are
        // read before it can be recognised.
        if (c == 'g') break;
        nd.flag = (c == 'e') ? -999.0f : 1.0f;
        nd.lon = near_lon(nd.lon, lon0);
        if (!(nd.lat >= lat0 && nd.lat <= lat0 + 1 && nd.lon >= lon0 && nd.lon <= lon0 + 1))
          fatal("Lat lon out of range for linear segment!");
      } else {
        int code = intscan("ENV lines");
        if (code == 99) break;
        // The sign marks the last node of a chain. It is tested after 99, so -99 is an ending node
        // and not the end of the group.
        nd.flag = code < 0 ? -999.0f : 1.0f;
        // The most negative int has no positive counterpart; it becomes the largest int, which the
        // next test refuses.
        if (code < 0) code = code == INT32_MIN ? INT32_MAX : -code;
        if (code > 99999999) fatal("Lat lon out of range for linear segment!");
        code_to_lat_lon(code, &nd.lat, &nd.lon, lat0, lon0);
      }
      if (tile_line_max[g] + 1 >= tile_line_cap[g])
        fatal("Too many road/trail/railroad/powerline/taxiline segments in this file!", path);
      tile_line[g][++tile_line_max[g]] = nd;
    }
  }
}

int tile_read_tex_name(char* name)
{
  name[0] = 0;
  xifstream& s = inf[inf_slot()];
  // The file stores no count of names, so its end is the normal end of the list and returns 0 with
  // an empty name.
  if (!s.good() || s.peek() < 0) return 0;
  char raw[TILE_NAME_LEN];
  if (s.read(raw, TILE_NAME_LEN) < TILE_NAME_LEN) return 0;
  raw[TILE_NAME_LEN - 1] = 0;   // a full field is cut, never left unterminated
  memcpy(name, raw, TILE_NAME_LEN);
  return 1;
}

// ---------------------------------------------------------------------------
// The scenery editor's tile
// ---------------------------------------------------------------------------

static int planet_index() { return mnw.planet == 1 ? 1 : 0; }

void clean_terrain()
{
  const int imax = file_imax[planet_index()], jmax = file_jmax[planet_index()];
  int repaired = 0;
  // Walking upward lets a repair carry on: a node pushed past its neighbour is then the measure
  // for the next. Longitude 10.4 after 10.5 becomes 10.5002.
  for (int i = 0; i <= imax; i++)
    for (int j = 0; j <= jmax; j++) {
      const float lon = planelon[i][j], lat = planelat[i][j];
      // Written as a negation so a neighbour that is NaN also fails and is replaced. 0.0002 is
      // about two steps of the packed position, so the nodes stay distinct in the file.
      if (i < imax && !(planelon[i + 1][j] > lon)) planelon[i + 1][j] = lon + 0.0002f, repaired = 1;
      if (j < jmax && !(planelat[i][j + 1] > lat)) planelat[i][j + 1] = lat + 0.0002f, repaired = 1;
      // Looking back, a gap over 0.0002 is required and 0.0004 is given.
      if (i > 0 && !(planelon[i - 1][j] < lon - 0.0002f))
        planelon[i - 1][j] = lon - 0.0004f, repaired = 1;
      if (j > 0 && !(planelat[i][j - 1] < lat - 0.0002f))
        planelat[i][j - 1] = lat - 0.0004f, repaired = 1;
    }
  const float lat0 = (float)tile_edit.map_lat_file, lon0 = (float)tile_edit.map_lon_file;
  // Border nodes are set exactly on the tile's edges so that adjoining tiles meet. This does not
  // count as a repair and raises no alert.
  for (int j = 0; j <= jmax; j++) planelon[0][j] = lon0, planelon[imax][j] = lon0 + 1;
  for (int i = 0; i <= imax; i++) planelat[i][0] = lat0, planelat[i][jmax] = lat0 + 1;
  if (repaired)
    MACIBM_alert(0, "Bad file!", "",
                 "This file has nodes that are out of order! For example, a lower index has a higher latitude or longitude!",
                 "See error.out for info!", 15);
}

static const char untitled[] = "Untitled";

// A node of the flat sea a square without a file shows.
static void sea_node(int i, int j, float lat0, float lon0)
{
  tile_empty_node(i, j, lat0, lon0, &planelat[i][j], &planelon[i][j]);
  planexyz[i][j][1] = 0;
  landuse[i][j] = 15;
  // The whole texture upright, as orientation 4 with size 0 gives, so state_to_code writes this
  // node as 400015.
  static const float sea[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  memcpy(planest[i][j], sea, sizeof sea);
  tex_polys[i][j] = i_in[i][j] = j_in[i][j] = ter_body_id[i][j] = 0;
}

// Resets the editor to an empty sea square at the current map position without looking for a file.
void sea_terrain()
{
  tile_edit.map_dirty = 0;
  for (int g = 0; g < TILE_LINE_GROUPS; g++) tile_line_max[g] = -1;
  tile_obj_max = -1;
  const float lat0 = (float)tile_edit.map_lat_file, lon0 = (float)tile_edit.map_lon_file;
  for (int j = 0; j <= file_jmax[planet_index()]; j++)
    for (int i = 0; i <= file_imax[planet_index()]; i++) sea_node(i, j, lat0, lon0);
  clean_terrain();
  mnw.mas_max = mnw.obj_max = mnw.pol_max = -1;
  for (auto& t : tile_edit.texpath) snprintf(t, TILE_NAME_LEN, "%s", untitled);
  mnw.map_zoom = 1.0f;
  mnw.map_os_z = lat0;
  mnw.map_os_x = lon0;
}

// Loads the tile at the current map position, or flat sea if there is none, and returns 1 or 0
// accordingly. With all at 0 only the nodes are taken; objects and lines stay empty and texture
// names are reset.
int read_terrain(int all)
{
  tile_edit.map_dirty = 0;
  for (int g = 0; g < TILE_LINE_GROUPS; g++) tile_line_max[g] = -1;
  tile_obj_max = -1;
  const int lat = tile_edit.map_lat_file, lon = tile_edit.map_lon_file;
  const float lat0 = (float)lat, lon0 = (float)lon;
  const int imax = file_imax[planet_index()], jmax = file_jmax[planet_index()];

  char path[KL_STR];
  const int version = tile_open(lat, lon, 0, path);
  // Rows of rising longitude, one latitude after another: the order write_tile uses. Swapping the
  // loops would scramble the grid.
  for (int j = 0; j <= jmax; j++)
    for (int i = 0; i <= imax; i++) {
      if (version) {
        float el;
        int code;
        tile_read_node(version, lat0, lon0, &planelat[i][j], &planelon[i][j], &el, &code);
        planexyz[i][j][1] = el;
        code_to_state(&landuse[i][j], planest[i][j], &tex_polys[i][j], &i_in[i][j], &j_in[i][j],
                      &ter_body_id[i][j], code, version);
        // A node whose land use is neither a land use nor one of the tile's
        // custom textures is damage (noise in the grid), and the editor
        // would save it back: the tile is refused.
        if (landuse[i][j] < 0 || landuse[i][j] >= CUS_TEX_SLOT0 + TILE_TEX_NAMES)
          fatal("Found a node whose land use is no land use!", "This is not acceptable!", "The file is", path);
      } else {
        sea_node(i, j, lat0, lon0);
      }
    }
  // Needs the whole grid loaded, since it compares each node with its neighbours on all sides.
  clean_terrain();
  mnw.mas_max = mnw.obj_max = mnw.pol_max = -1;

  if (version && all) {
    tile_read_objects(lat0, lon0, 0, path);
    tile_read_lines(version, lat0, lon0, path);
    for (int t = 0; t < TILE_TEX_NAMES; t++) {
      snprintf(tile_edit.texpath[t], TILE_NAME_LEN, "%s", untitled);
      char name[TILE_NAME_LEN];
      // Continues rather than stops at the end of the file, so the remaining names are still
      // reset.
      if (!tile_read_tex_name(name)) continue;
      snprintf(tile_edit.texpath[t], TILE_NAME_LEN, "%s", name);
      if (!name[0] || !strcmp(name, untitled)) continue;
      char abs_path[KL_STR];
      if (rel_abs_custom_file_path(14, name, abs_path, 1))
        tile_tex_loader(CUS_TEX_SLOT0 + t, abs_path);
    }
  } else {
    for (auto& t : tile_edit.texpath) snprintf(t, TILE_NAME_LEN, "%s", untitled);
  }
  if (version) inf_close();
  mnw.map_zoom = 1.0f;
  mnw.map_os_z = lat0;
  mnw.map_os_x = lon0;
  return version ? 1 : 0;
}

int write_tile(char* path)
{
  const float lat0 = (float)tile_edit.map_lat_file, lon0 = (float)tile_edit.map_lon_file;
  // Every line node is checked before the file is opened, so a node off the
  // tile ends the program without leaving a part-written tile behind.
  for (int g = 0; g < TILE_LINE_GROUPS; g++)
    for (int n = 0; n <= tile_line_max[g]; n++) {
      const tile_line_struct& nd = tile_line[g][n];
      // A flag near 0 marks a node that is no longer part of a line; it is neither checked nor
      // written.
      if (!(std::fabs(nd.flag) > 0.5f)) continue;
      if (!(nd.lat >= lat0 && nd.lat <= lat0 + 1 && nd.lon >= lon0 && nd.lon <= lon0 + 1))
        fatal("Lat lon out of range for linear segment!");
    }

  if (!ouf_open(path, 19, 650)) return 0;   // the failure is told by the writer
  // Pins the border before packing, so the far edges come out as exactly 9999.
  clean_terrain();
  const int imax = file_imax[planet_index()], jmax = file_jmax[planet_index()];
  for (int j = 0; j <= jmax; j++)
    for (int i = 0; i <= imax; i++) {
      int pos = lat_lon_to_code(planelat[i][j], planelon[i][j], lat0, lon0);
      // A height of 100.7 becomes 10100, bytes 39 and 116, and reads back as 100. The negated test
      // below turns NaN into 0, and the cap limits heights to 55025.
      double e = std::trunc((double)planexyz[i][j][1] + 10000);
      if (!(e >= 0)) e = 0;
      if (e > 65025) e = 65025;
      const int ei = (int)e;
      char hi = (char)(ei / 256), lo = (char)(ei % 256);
      if ((i_in[i][j] >= 1 || j_in[i][j] >= 1 || tex_polys[i][j] >= 1) && ter_body_id[i][j] >= 1)
        MACIBM_alert(0,
                     "Have the leading 3 digits of the code set by both custom-application size AND non-custom body ID!",
                     "This is not possible!",
                     "These digits may be used for one purpose but not the other!", "", 15);
      int code = state_to_code(landuse[i][j], planest[i][j], tex_polys[i][j], i_in[i][j],
                               j_in[i][j], ter_body_id[i][j]);
      // Position, two height bytes, code: the order tile_read_node expects.
      xint_io(1, &pos, 8);
      xchr_io(1, &hi, 8);
      xchr_io(1, &lo, 8);
      xint_io(1, &code, 8);
    }

  for (int n = 0; n <= tile_obj_max; n++) {
    tile_obj_struct o = tile_obj[n];
    if (o.type < 2 || o.type > 8) continue;
    if (!(o.lat >= lat0 - 0.1f && o.lat <= lat0 + 1.1f && o.lon >= lon0 - 0.1f &&
          o.lon <= lon0 + 1.1f)) {
      // Such an object is left out of the file but stays in the table.
      MACIBM_alert(0, "Object latitude and longitude out of the scenery file area!", "", "", "", 15);
      continue;
    }
    xint_io(1, &o.type, 8);
    xflt_io(1, &o.lat, 8);
    xflt_io(1, &o.lon, 8);
    xflt_io(1, &o.value, 8);
    if (o.type == 8) {
      // The full field is written whatever the name's length, so the zero fill keeps stray bytes
      // out of the file.
      char field[TILE_NAME_LEN] = {};
      snprintf(field, sizeof field, "%s", o.name);
      xstr_io(1, field, 8, TILE_NAME_LEN);
    }
  }
  int end = 99;
  xint_io(1, &end, 8);

  for (int g = 0; g < TILE_LINE_GROUPS; g++) {
    for (int n = 0; n <= tile_line_max[g]; n++) {
      tile_line_struct nd = tile_line[g][n];
      if (!(std::fabs(nd.flag) > 0.5f)) continue;
      if (g == 4) {
        char c = nd.flag < 0 ? 'e' : 'c';
        xflt_io(1, &nd.lat, 8);
        xflt_io(1, &nd.lon, 8);
        xchr_io(1, &c, 8);
      } else {
        int code = lat_lon_to_code(nd.lat, nd.lon, lat0, lon0);
        // Codes a reader would take for something else move one step (1/9999
        // degree) north: 99 is the group's end mark, and an ending node at the
        // corner (0) has no sign to carry its end.
        if (code == 99 || (code == 0 && nd.flag < 0)) code += 10000;
        // The sign carries the end of a chain: 50002500 is written as -50002500.
        if (nd.flag < 0) code = -code;
        xint_io(1, &code, 8);
      }
    }
    if (g == 4) {
      // Two numbers precede the 'g' because the reader takes a whole record before it looks at the
      // letter.
      float e99 = 99.0f;
      char c = 'g';
      xflt_io(1, &e99, 8);
      xflt_io(1, &e99, 8);
      xchr_io(1, &c, 8);
    } else {
      xint_io(1, &end, 8);
    }
  }

  // Names no node uses are dropped; entries after the last one used are not
  // written.
  static char used[TILE_TEX_NAMES];
  // The array is static, so marks from the previous save must be cleared.
  memset(used, 0, sizeof used);
  for (int i = 0; i <= imax; i++)
    for (int j = 0; j <= jmax; j++) {
      const int k = landuse[i][j] - 1000;
      if (k >= 0 && k < TILE_TEX_NAMES) used[k] = 1;
    }
  int last = -1;
  for (int t = 0; t < TILE_TEX_NAMES; t++) {
    // Changes the editor's own list, not just the file.
    if (!used[t]) snprintf(tile_edit.texpath[t], TILE_NAME_LEN, "%s", untitled);
    // A name's position is its number, so unused entries before the last used one are still
    // written. With none in use, last stays -1 and the file ends after the lines.
    if (strncmp(tile_edit.texpath[t], untitled, TILE_NAME_LEN)) last = t;
  }
  for (int t = 0; t <= last; t++) {
    char field[TILE_NAME_LEN] = {};
    snprintf(field, sizeof field, "%s", tile_edit.texpath[t]);
    xstr_io(1, field, 8, TILE_NAME_LEN);
  }
  // If closing fails, the change flag stays set.
  if (!ouf_close()) return 0;
  tile_edit.map_dirty = 0;
  return 1;
}

// The folder of a path is found whatever the case of its name on disk
// ("Earth nav data" read, "Earth Nav Data" written), so a file lands where
// the readers look.  path: ':' separators on entry, native on return.
static void resolve_folder_case(char* path)
{
  set_dir_chars(path);
  std::string full = path;
  const size_t cut = full.rfind('/');
  if (cut != std::string::npos) {
    full = plat_resolve_case(full.substr(0, cut + 1)) + full.substr(cut + 1);
    // A resolved path that would not fit is dropped and the path stays as it was.
    if (full.size() < KL_STR) snprintf(path, KL_STR, "%s", full.c_str());
  }
}

// The file write_anything writes `what` (200, 204, 205) to, native; empty
// when its path does not fit (then nothing is written).
static std::string anything_path(int what)
{
  char path[KL_STR];
  int len = 0;
  if (what == 204 || what == 205) {
    len = snprintf(path, KL_STR, "%s%s", mnw.planet == 1 ? mar_path : ear_path, what == 204 ? "apt.dat" : "nav.dat");
  } else {
    char name[32];
    const int lon = tile_edit.map_lon_file <= -180 ? tile_edit.map_lon_file + 360 : tile_edit.map_lon_file;
    return_latlon_str_ENV(tile_edit.map_lat_file, lon, name);
    // A tile found in a custom scenery folder is saved back there; tile_open set that folder.
    len = mnw.custom_scene_path[0] ? snprintf(path, KL_STR, "%s%s%s", mnw.custom_scene_path, "Earth Nav Data:", name)
                                   : snprintf(path, KL_STR, "%s%s", mnw.planet == 1 ? mar_path : ear_path, name);
  }
  // snprintf returns the length it needed, so this value or more means the path was cut.
  if (len >= KL_STR) return "";
  resolve_folder_case(path);
  return path;
}

void write_anything(int what)
{
  if (what != 200 && what != 204 && what != 205) return;
  const std::string file = anything_path(what);
  if (file.empty()) return;
  char path[KL_STR];
  snprintf(path, KL_STR, "%s", file.c_str());
  // The airport or navaid database: the change flag is cleared only when
  // the file was written.
  if (what == 204) {
    if (write_apt_dat(path)) wset.apt_dirty = 0;
  } else if (what == 205) {
    if (write_nav_dat(path)) wset.nav_dirty = 0;
  } else {
    // write_tile clears the tile's change flag itself.
    write_tile(path);
  }
}

// Writes the same data under a recovery name instead of the real one, returning 1 on success.
// Databases still get sorted by their writers, but apt_dirty and nav_dirty stay set.
int write_anything_recovery_copy(int what)
{
  if (what != 200 && what != 204 && what != 205) return 0;
  const std::string file = anything_path(what);
  if (file.empty()) return 0;
  const std::string copy = recovery_copy_path(plat_keep_native(file).c_str(), "", "", what == 200 ? "env" : "dat");
  if (copy.empty()) return 0;
  char path[KL_STR];
  snprintf(path, KL_STR, "%s", plat_native_path(copy).c_str());
  const int ok = what == 204 ? write_apt_dat(path) : what == 205 ? write_nav_dat(path) : write_tile(path);
  // Tells the user the plain file name. Without a '/' the search result plus one wraps to 0, which
  // gives the whole string.
  if (ok) tell_recovery_copy(file.substr(file.rfind('/') + 1).c_str(), copy);
  return ok;
}
