// KL_MAP_TEX.cpp -- land-use texture sets and border masks.
#include "KL_MAP_TEX.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "KL_BIG_FUN_tile.h"
#include "KL_BITMAP.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_tile.h"
#include "Kl_MNW.h"
#include "platform.h"

int PLOT_planetex[REGN_NODES_I][REGN_NODES_J];
int BORD_planetex[REGN_NODES_I][REGN_NODES_J][4];
int BORD_alphatex[REGN_NODES_I][REGN_NODES_J][4];
int land_tex_dx, land_tex_dy;
int alph_tex_semi_dx, alph_tex_semi_dy;
int land_tex_uploads;

namespace {

const char* const kWorldRange = "-90+90 -180+180";
int last_tres = -99;   // texture resolution of the last preparation

// The scenery editor prepares the one tile it holds; the simulator the
// loaded region.
bool in_editor() { return MACIBM_program == PROG_TERRASMITH; }
int grid_imax()
{
  const int p = mnw.planet == 1 ? 1 : 0;
  return in_editor() ? file_imax[p] : regn_imax[p];
}
int grid_jmax()
{
  const int p = mnw.planet == 1 ? 1 : 0;
  return in_editor() ? file_jmax[p] : regn_jmax[p];
}

[[noreturn]] void map_fatal(const char* l1, const char* l2 = "", const char* l3 = "", const char* l4 = "")
{
  MACIBM_alert(0, l1, l2, l3, l4, 16);
  exit(1);   // a fatal alert does not return
}

std::string colons(std::string p)
{
  for (char& c : p)
    if (c == '/' || c == '\\') c = ':';
  return p;
}

// sDD: a sign ('+' or anything else for minus) and `digits` digits.
bool signed_field(const std::string& r, size_t at, int digits, int* v)
{
  if (at + 1 + digits > r.size()) return false;
  int n = 0;
  for (int k = 0; k < digits; k++) {
    const char c = r[at + 1 + k];
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  *v = (r[at] == '+') ? n : -n;
  return true;
}

// Width and height of a 24-bit BMP file below the bitmaps folder, read from
// its header without loading it; 0 when it cannot be read as one.
int bmp_dims(const char* rel, int* w, int* h)
{
  char full[KL_STR];
  if (snprintf(full, sizeof full, "%s%s.BMP", bmp_path, rel) >= (int)sizeof full) return 0;
  set_dir_chars(full);
  FILE* f = plat_fopen_read(full);
  if (!f) return 0;
  unsigned char head[30];
  const size_t got = fread(head, 1, sizeof head, f);
  fclose(f);
  if (got != sizeof head || head[0] != 'B' || head[1] != 'M') return 0;
  auto le = [&](int at, int n) {
    unsigned v = 0;
    for (int k = n - 1; k >= 0; k--) v = v << 8 | head[at + k];
    return v;
  };
  *w = (int)le(18, 4);
  *h = (int)le(22, 4);
  return le(28, 2) == 24 && *w >= 1 && *h >= 1;
}

// Why a land-use image cannot be used (null when it can).  kind 0 the
// texture, 1..3 the quadrant masks "_C1".."_C3", 4 the diagonal masks "_C4".
const char* image_fault(const char* rel, int kind)
{
  int w = 0, h = 0;
  if (!rel[0] || !bmp_dims(rel, &w, &h)) return "It could not be read as a 24-bit bitmap.";
  if (w > 1024 || h > 512) return "It is larger than 1024 by 512 texels.";
  if (kind == 0) {
    for (int m = 1; m <= 64; m *= 2)
      if (w == m * h) return nullptr;
    return "Its width is not 1, 2, 4 ... 64 times its height.";
  }
  if (kind < 4 && w != h) return "A quadrant mask image must be square.";
  if (kind == 4 && w != 2 * h) return "A diagonal mask image must be twice as wide as high.";
  if (h < 2 || (h & (h - 1))) return "Its height is not a power of 2.";
  return nullptr;
}

// The image to load: the chosen set's, or the worldwide set's when the
// chosen one is refused, with a message naming it.  Empty when neither can
// be used; `why` then says why.
std::string usable_image(const std::string& chosen, const std::string& world, int kind,
                         const char** why)
{
  *why = image_fault(chosen.c_str(), kind);
  if (!*why) return chosen;
  if (chosen != world) {
    MACIBM_alert(0, "A land-use image of a regional texture set cannot be used!", *why,
                 "The worldwide set's image is used instead.", chosen.c_str(), 15);
    *why = image_fault(world.c_str(), kind);
    if (!*why) return world;
  }
  return "";
}

}  // namespace

void get_tex_paths(int slot, char* p0, char* p1, char* p2, char* p3, char* p4, float lat,
                   float lon)
{
  if (slot < 0 || slot >= LAND_TEXES) return;
  const std::string path = colons(con.tex_path[slot]);
  const size_t cut = path.find(kWorldRange);
  const std::string prefix = path.substr(0, cut == std::string::npos ? path.size() : cut);
  const std::string tail =
      cut == std::string::npos ? std::string() : path.substr(cut + strlen(kWorldRange));

  const std::string folder = plat_native_path(std::string(bmp_path) + "terrain:");
  float best = 998001.0f;
  std::string found;
  for (const std::string& name : plat_list_folder(folder)) {
    const std::string entry = colons("terrain:" + name);
    if (entry.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string r = entry.substr(prefix.size());
    int south, north, west, east;
    if (r.size() != 15 || r[6] != ' ' || !signed_field(r, 0, 2, &south) ||
        !signed_field(r, 3, 2, &north) || !signed_field(r, 7, 3, &west) ||
        !signed_field(r, 11, 3, &east))
      continue;
    const float area = (float)(north - south) * (float)(east - west);
    if (lat >= south && lat <= north && lon >= west && lon <= east && area < best) {
      best = area;
      found = prefix + r + tail;
    }
  }
  if (found.empty() || found.size() + 3 >= KL_STR) return;
  snprintf(p0, KL_STR, "%s", found.c_str());
  char* masks[4] = {p1, p2, p3, p4};
  for (int k = 0; k < 4; k++) snprintf(masks[k], KL_STR, "%s_C%d", found.c_str(), k + 1);
}

int which_border_index(int a, int b, int c, int d, int slot)
{
  // Corner bits A 1, B 2, C 4, D 8 to the pattern of the table.
  static const int pattern_of[16] = {0, 7, 8, 2, 5, 14, 3, 10, 6, 1, 13, 9, 4, 12, 11, 0};
  const int bits = (a == slot) | (b == slot) << 1 | (c == slot) << 2 | (d == slot) << 3;
  if (bits == 0) {
    MACIBM_alert(0, "Trying to do a border on a poly that does not have that texture!", "", "", "", 16);
    return 0;
  }
  if (bits == 15) {
    MACIBM_alert(0, "Trying to do a border on a poly that has that texture for every node!", "", "",
                 "", 16);
    return 0;
  }
  return pattern_of[bits];
}

int is_land_bridge(int i, int j, int pattern)
{
  if (pattern != 13 && pattern != 14) return 0;
  const int body = ter_body_id[i][j];
  if (pattern == 13 && (body == 2 || body == 6)) return 1;
  if (pattern == 14 && (body == 1 || body == 5)) return 1;
  if (body != 0 && body != 4) return 0;
  const int imax = grid_imax(), jmax = grid_jmax();
  float wet = 0;
  for (int ii = i - 1; ii <= i + 1; ii++)
    for (int jj = j - 1; jj <= j + 1; jj++) {
      if (ii < 0 || jj < 0 || ii > imax || jj > jmax) continue;
      if (landuse[ii][jj] == LANDUSE_WATER || landuse[ii][jj] == LANDUSE_SEA) wet += 1.0f / 9.0f;
    }
  return wet > 0.5f ? 1 : 0;
}

void make_border_texture(int slot, int column, int row)
{
  const int q = alph_tex_semi_dx;
  if (q < 1 || q > 1024 || alph_tex_semi_dy < 1 || alph_tex_semi_dy > 512)
    map_fatal("Border-Mask texture size wrong!");
  static unsigned char mask[512 * 512];
  const int row_texels = 2 * q;
  for (int y = 0; y < q; y++)
    for (int x = 0; x < q; x++)
      mask[y * q + x] = scratch_array[((size_t)(row + y) * row_texels + (column + x)) * 4 + 3];
  OGL_load_tex("land-use border", slot, 0, GL_ALPHA, q, q, mask);
  OGL_mini_me("land-use border", slot, TEX_RGB_MIP, GL_ALPHA, q, q, mask);
}

namespace {

// Normals and the cells' own slots; marks the slots the region uses.
void node_normals_and_slots(char used[LAND_TEXES])
{
  const int imax = grid_imax(), jmax = grid_jmax();
  // The editor's nodes carry no local position: east and north come from
  // their longitude and latitude at the tile's own scale.
  const bool editor = in_editor();
  const float east_m = 60.0f * con.nmtomtrs * cosf((float)tile_edit.map_lat_file * con.degtorad),
              south_m = -60.0f * con.nmtomtrs;
  auto step = [&](int i, int j, int i2, int j2, float d[3]) {
    d[1] = 4.0f * (planexyz[i2][j2][1] - planexyz[i][j][1]);
    if (editor) {
      d[0] = (planelon[i2][j2] - planelon[i][j]) * east_m;
      d[2] = (planelat[i2][j2] - planelat[i][j]) * south_m;
    } else {
      d[0] = planexyz[i2][j2][0] - planexyz[i][j][0];
      d[2] = planexyz[i2][j2][2] - planexyz[i][j][2];
    }
  };
  for (int i = 0; i <= imax; i++)
    for (int j = 0; j <= jmax; j++) {
      const int i2 = i + 1 < imax ? i + 1 : imax, j2 = j + 1 < jmax ? j + 1 : jmax;
      float u[3], v[3];
      step(i, j, i2, j, u);
      step(i, j, i, j2, v);
      float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
      const float len = sqrtf(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      if (len > 0) {
        for (float& c : n) c /= len;
      } else {
        n[0] = n[2] = 0;
        n[1] = 1;
      }
      memcpy(planenrml[i][j], n, sizeof n);
      const int t = landuse_to_tex(landuse[i][j]);
      PLOT_planetex[i][j] = t;
      if (t >= 0 && t < LAND_TEXES) used[t] = 1;
    }
}

// The texture of slot k with its spec file and fourteen masks.
void load_land_use(int k, const char p[5][KL_STR])
{
  char world[5][KL_STR];
  snprintf(world[0], KL_STR, "%s", con.tex_path[k]);
  for (int m = 1; m <= 4; m++) snprintf(world[m], KL_STR, "%.490s_C%d", con.tex_path[k], m);

  const char* why = nullptr;
  const std::string tex = usable_image(p[0], world[0], 0, &why);
  if (tex.empty()) map_fatal("Could not open land-use texture!", p[0][0] ? p[0] : world[0], why);

  // The editor reads no spec files.
  if (KL_host.grab_tex_specs && !in_editor()) {
    char spec[KL_STR];
    // A path too long for the buffer names no spec file that could exist.
    if (snprintf(spec, sizeof spec, "%s%.400s.txt", bmp_path, tex.c_str()) < (int)sizeof spec)
      KL_host.grab_tex_specs(spec, k);
  }
  OGL_texbmp(BMP_TEXTURE, k, TEX_RGB_MIP, tex.c_str(), &land_tex_dx, &land_tex_dy);
  land_tex_uploads++;
  con.tex_tiles[k] = (float)land_tex_dx / (float)land_tex_dy;

  // "_C3" patterns 1..4, "_C2" 5..8, "_C1" 9..12 in quadrants; "_C4" 13, 14.
  const int base = MASK_SLOT0 + MASKS_PER_USE * k;
  static const int order[4] = {3, 2, 1, 4};
  for (int n = 0; n < 4; n++) {
    const int m = order[n];
    const int first = base + 4 * n;
    const std::string img = usable_image(p[m], world[m], m, &why);
    if (img.empty()) {
      // Nothing to cut: the overlays of this image stay clear rather than
      // take another image's pixels.
      MACIBM_alert(0, "A land-use border mask cannot be used!", why,
                   "Borders of this land use show no overlay.", world[m], 15);
      static unsigned char clear[4 * 4];
      for (int s = 0; s < (m == 4 ? 2 : 4); s++) {
        OGL_load_tex("land-use border", first + s, 0, GL_ALPHA, 4, 4, clear);
        OGL_mini_me("land-use border", first + s, TEX_RGB_MIP, GL_ALPHA, 4, 4, clear);
      }
      continue;
    }
    int w = 0, h = 0;
    OGL_texbmp(BMP_TEXTURE, first, TEX_BRIGHT, img.c_str(), &w, &h);
    alph_tex_semi_dx = w / 2;
    if (m == 4) {
      alph_tex_semi_dy = h;
      make_border_texture(first, 0, 0);
      make_border_texture(first + 1, alph_tex_semi_dx, 0);
    } else {
      alph_tex_semi_dy = h / 2;
      const int cx = alph_tex_semi_dx, cy = alph_tex_semi_dy;
      make_border_texture(first, 0, 0);
      make_border_texture(first + 1, 0, cy);
      make_border_texture(first + 2, cx, cy);
      make_border_texture(first + 3, cx, 0);
    }
  }
}

// The layers of a border cell whose corners carry the slots a, b, c, d.
void border_cell(int i, int j, int a, int b, int c, int d)
{
  PLOT_planetex[i][j] = CELL_BORDER;
  for (int n = 0; n < 4; n++) BORD_planetex[i][j][n] = BORD_alphatex[i][j][n] = NO_LAYER;

  int t[4] = {NO_LAYER, NO_LAYER, NO_LAYER, NO_LAYER}, nt = 0;
  for (int s : {a, b, c, d}) {
    bool seen = false;
    for (int k = 0; k < nt; k++) seen = seen || t[k] == s;
    if (!seen) t[nt++] = s;
  }
  for (int x = 1; x < nt; x++)
    for (int y = x; y > 0 && t[y] < t[y - 1]; y--) std::swap(t[y], t[y - 1]);

  int slot[4] = {t[0], t[1], t[2], t[3]}, pat[4] = {0, 0, 0, 0};
  for (int n = 1; n < 4; n++)
    if (slot[n] < NO_LAYER) pat[n] = which_border_index(a, b, c, d, slot[n]);

  // A diagonal that is no land bridge becomes its two corners.
  if (pat[1] > 12 && !is_land_bridge(i, j, pat[1])) {
    slot[3] = slot[2];
    pat[3] = pat[2];
    slot[2] = slot[1];
    const bool bd = pat[1] == 13;
    pat[1] = bd ? 8 : 7;
    pat[2] = bd ? 6 : 5;
  }
  if (pat[2] > 12 && !is_land_bridge(i, j, pat[2])) {
    slot[3] = slot[2];
    const bool bd = pat[2] == 13;
    pat[2] = bd ? 8 : 7;
    pat[3] = bd ? 6 : 5;
  }
  const int base = t[0], body = ter_body_id[i][j];
  const bool on_a = a == base, on_b = b == base, on_c = c == base, on_d = d == base;
  if (on_a && on_c && !on_b && !on_d && body != 0 && body != 1 && body != 5) pat[1] = 13;
  if (on_b && on_d && !on_a && !on_c && body != 0 && body != 2 && body != 6) pat[1] = 14;

  BORD_planetex[i][j][0] = BORD_alphatex[i][j][0] = base;
  for (int n = 1; n < 4; n++)
    if (slot[n] < NO_LAYER && !con.tex_is_water[slot[n]]) {
      BORD_planetex[i][j][n] = slot[n];
      BORD_alphatex[i][j][n] = MASKS_PER_USE * slot[n] + MASK_SLOT0 - 1 + pat[n];
    }
  for (int* tab : {BORD_planetex[i][j], BORD_alphatex[i][j]}) {
    if (tab[1] == NO_LAYER) {
      tab[1] = tab[2];
      tab[2] = tab[3];
      tab[3] = NO_LAYER;
    }
    if (tab[2] == NO_LAYER) {
      tab[2] = tab[3];
      tab[3] = NO_LAYER;
    }
  }
  if (BORD_planetex[i][j][1] == NO_LAYER) PLOT_planetex[i][j] = base;
  static const float st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  memcpy(planest[i][j], st, sizeof st);
}

}  // namespace

void prep_border_texes()
{
  char used[LAND_TEXES] = {};
  node_normals_and_slots(used);

  const bool tres_changed = mnw.tres != last_tres;
  last_tres = mnw.tres;
  // The progress screen tells of the loading while there is some: a call
  // that finds every set in place (the scenery editor calls this every
  // frame) draws nothing over the screen it was called from.
  bool told = false;
  for (int k = 0; k < con.num_land_texes && k < LAND_TEXES; k++) {
    if (!used[k]) continue;
    char p[5][KL_STR] = {};
    get_tex_paths(k, p[0], p[1], p[2], p[3], p[4], flt[0].lat, flt[0].lon);
    const bool path_changed = strcmp(p[0], con.tex_path_INRAM[k]) != 0;
    snprintf(con.tex_path_INRAM[k], KL_STR, "%s", p[0]);
    if (ram.vram[k] && !tres_changed && !path_changed) continue;
    if (con.tex_is_water[k]) {
      con.tex_tiles[k] = 1.0f;
      continue;
    }
    if (!told) MACIBM_showinit("Loading texture sets.");
    told = true;
    load_land_use(k, p);
  }

  const int imax = grid_imax(), jmax = grid_jmax();
  for (int i = 0; i < imax; i++)
    for (int j = 0; j < jmax; j++) {
      const int ua = landuse[i][j], ub = landuse[i][j + 1], uc = landuse[i + 1][j + 1],
                ud = landuse[i + 1][j];
      const int a = landuse_to_tex(ua), b = landuse_to_tex(ub), c = landuse_to_tex(uc),
                d = landuse_to_tex(ud);
      if (a == b && b == c && c == d) continue;
      if (ua >= 97 || ub >= 97 || uc >= 97 || ud >= 97) continue;
      border_cell(i, j, a, b, c, d);
    }
}
