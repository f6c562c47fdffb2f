// GENWRLD_obj.cpp -- the object builder: definitions made once per name key
// from the built-in kinds or a custom object file, their textures, and the
// instances placed on the ground.
#include "GENWRLD_obj.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "GENWRLD.h"
#include "KL_BITMAP.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"
#include "Kl_MNW.h"

static int load_obj_tex(int slot, int type, const char* path)
{
  return OGL_texbmp(BMP_TEXTURE, slot, type, path, nullptr, nullptr);
}
int (*obj_tex_loader)(int slot, int type, const char* path) = load_obj_tex;

static void fatal(const char* l1, const char* l2 = "", const char* l3 = "", const char* l4 = "")
{
  MACIBM_alert(0, l1, l2, l3, l4, 16);
}

static void log_line(const char* what, const char* name)
{
  if (!xer) return;
  fprintf(xer, "%s \"%s\": it leads out of its folder.\n", what, name);
  fflush(xer);
}

// ---------------------------------------------------------------------------
// Elements
// ---------------------------------------------------------------------------

// A new, empty element of `type` at the end of the table (count is
// mnw.pol_max), marked in the definition being made.  The count never
// passes the table's end, even when the overflow alert is caught.
static int new_element(int type, int* count)
{
  if (*count >= POL_CAP - 1)
    fatal("Polygon overflow! We are losing polygons!", "We need to allocate more RAM for polygons!");
  const int e = ++*count;
  pol_typ[e] = type;
  memset(pol_xyz[e], 0, sizeof pol_xyz[e]);
  memset(pol_st[e], 0, sizeof pol_st[e]);
  memset(pol_nrm_rgb[e], 0, sizeof pol_nrm_rgb[e]);
  const int d = mnw.obj_max;
  if (type < 0) obj_has_strip[d] = 1;
  else if (type == POL_POINT) obj_has_point[d] = 1;
  else if (type == POL_LINE) obj_has_line[d] = 1;
  else obj_has_poly[d] = 1;
  return e;
}

static void put_xyz(int e, int pair, int side, float x, float y, float z)
{
  pol_xyz[e][pair][side][0] = x;
  pol_xyz[e][pair][side][1] = y;
  pol_xyz[e][pair][side][2] = z;
}

static void put_st(int e, int pair, int side, float s, float t)
{
  pol_st[e][pair][side][0] = s;
  pol_st[e][pair][side][1] = t;
}

static void put_rgb(int e, float r, float g, float b)
{
  pol_nrm_rgb[e][0][0] = r;
  pol_nrm_rgb[e][0][1] = g;
  pol_nrm_rgb[e][0][2] = b;
}

static void add_point(float x, float y, float z, float code)
{
  const int e = new_element(POL_POINT, &mnw.pol_max);
  put_xyz(e, 0, 0, x, y, z);
  put_rgb(e, code, code, code);
}

static void add_line(float x0, float y0, float z0, float x1, float y1, float z1, float r, float g,
                     float b)
{
  const int e = new_element(POL_LINE, &mnw.pol_max);
  put_xyz(e, 0, 0, x0, y0, z0);
  put_xyz(e, 0, 1, x1, y1, z1);
  put_rgb(e, r, g, b);
}

// A level quad over x0..x1, z0..z1 at height y: pair 0 at x0, pair 1 at x1,
// side 0 at z0 (the south, +z), side 1 at z1, so the normal points up.
static int add_level_quad(int type, float x0, float x1, float y, float z0, float z1, const float st[4],
                          int* count)
{
  const int e = new_element(type, count);
  for (int p = 0; p < 2; p++)
    for (int q = 0; q < 2; q++) {
      put_xyz(e, p, q, p ? x1 : x0, y, q ? z1 : z0);
      put_st(e, p, q, p ? st[1] : st[0], q ? st[3] : st[2]);
    }
  pol_nrm_rgb[e][0][1] = 1;
  return e;
}

// A ring about the vertical axis: one strip of 10 pairs, pair k at -40 k
// degrees (the tenth closes the ring), side 0 at radius r0 and height y0,
// side 1 at r1 and y1.  s alternates s_even, s_odd by pair; t is t0 below
// and t1 above.
static void add_ring(float r0, float y0, float r1, float y1, float s_even, float s_odd, float t0,
                     float t1)
{
  const int e = new_element(-POL_PAIRS, &mnw.pol_max);
  for (int k = 0; k < POL_PAIRS; k++) {
    const double a = -40.0 * k * M_PI / 180;
    const float c = (float)std::cos(a), s = (float)std::sin(a);
    put_xyz(e, k, 0, r0 * c, y0, r0 * s);
    put_xyz(e, k, 1, r1 * c, y1, r1 * s);
    const float sk = (k % 2) ? s_odd : s_even;
    put_st(e, k, 0, sk, t0);
    put_st(e, k, 1, sk, t1);
  }
}

// ---------------------------------------------------------------------------
// Boxes
// ---------------------------------------------------------------------------

// Side texture rectangle of a box: s of even pairs, s of odd pairs, t at
// the bottom, t at the top.
static void side_rect(int kind, int sub, float r[4])
{
  static const float tower[3][4] = {{0, 0.25f, 0, 0.39f}, {0, 0.25f, 0.39f, 0.48f},
                                    {0, 0.25f, 0.48f, 0.5f}};
  static const float tall[4][4] = {{0.5f, 0.625f, 0, 0.5f}, {0.625f, 0.75f, 0, 0.5f},
                                   {0.75f, 0.875f, 0, 0.5f}, {0.25f, 0.5f, 0, 0.5f}};
  static const float block[4] = {0.875f, 1, 0, 0.5f}, hangar[4] = {0, 0.25f, 0.5f, 1},
                     shed[4] = {0, 0.25f, 0, 0.5f};
  const float* from = shed;
  if (kind == 1) from = tower[sub < 0 ? 0 : sub > 2 ? 2 : sub];
  else if (kind == 2) from = block;
  else if (kind >= 90 && kind <= 93) from = tall[kind - 90];
  else if (kind == 94) from = hangar;
  memcpy(r, from, 4 * sizeof(float));
}

void build_obs_cube(float dx0, float y0, float dz0, float dx1, float y1, float dz1, float xc,
                    int kind, int sub, int roof, int* count)
{
  float r[4];
  side_rect(kind, sub, r);
  // Corners (-x, +z), (+x, +z), (+x, -z), (-x, -z) and back to the first.
  static const float cx[5] = {-1, 1, 1, -1, -1}, cz[5] = {1, 1, -1, -1, 1};
  const int e = new_element(-5, count);
  for (int k = 0; k < 5; k++) {
    put_xyz(e, k, 0, xc + cx[k] * dx0, y0, cz[k] * dz0);
    put_xyz(e, k, 1, xc + cx[k] * dx1, y1, cz[k] * dz1);
    const float s = (k % 2) ? r[1] : r[0];
    put_st(e, k, 0, s, r[2]);
    put_st(e, k, 1, s, r[3]);
  }
  if (!roof) return;
  float st[4] = {r[0], r[1], r[2], r[3]};
  if (kind == 1 || kind == 2 || (kind >= 90 && kind <= 93)) {
    const bool tall = kind >= 90 && y1 > 250;
    st[0] = tall ? 0 : 0.5f;
    st[1] = tall ? 0.5f : 1;
    st[2] = 0.5f;
    st[3] = 1;
  }
  add_level_quad((y1 >= 100) ? POL_QUAD_SOLID : POL_QUAD, xc - dx1, xc + dx1, y1, dz1, -dz1, st, count);
}

// ---------------------------------------------------------------------------
// Built-in kinds
// ---------------------------------------------------------------------------

static void build_radio_tower(float S)
{
  add_line(0, 0, 0, 0, S, 0, 0.5f, 0.5f, 0.5f);
  if (S < 150) {
    for (int k = 1; k <= 9; k++) add_point(0, S * 0.1f * k, 0, light_pulse_red);
    add_point(0, S, 0, light_strobe);
  } else {
    for (int k = 1; k <= 10; k++) add_point(0, S * 0.1f * k, 0, light_strobe);
  }
}

static void build_cooling_tower(float S)
{
  static const float ring[6][2] = {{0.45f, 0}, {0.35f, 0.2f}, {0.30f, 0.4f},
                                   {0.27f, 0.6f}, {0.28f, 0.8f}, {0.32f, 1}};
  for (int k = 0; k < 5; k++)
    add_ring(ring[k][0] * S, ring[k][1] * S, ring[k + 1][0] * S, ring[k + 1][1] * S, 0.25f, 0, 0.5f, 1);
  add_ring(0.32f * S, S, 0, S, 0.25f, 0, 0.5f, 1);   // the cap
  static const float plain[4] = {0, 0, 0, 0};
  add_level_quad(POL_QUAD_SMOKE2, -1, 1, S - 1, 1, -1, plain, &mnw.pol_max);
}

static void build_stacks(float S)
{
  add_ring(0.05f * S, 0, 0.025f * S, S, 0.25f, 0, 0.5f, 1);
  const float c = 0.025f * S;
  for (int k = 0; k < 4; k++) add_point((k & 1) ? c : -c, S + 1, (k & 2) ? c : -c, light_pulse_red);
  static const float plain[4] = {0, 0, 0, 0};
  const float h = 0.015f * S;
  add_level_quad(POL_QUAD_SMOKE, -h, h, S, h, -h, plain, &mnw.pol_max);
}

static void build_ndb()
{
  build_obs_cube(0.2f, 0, 0.2f, 0.2f, 15, 0.2f, 0, 9, 0, 1, &mnw.pol_max);
  for (int a = 0; a < 360; a += 20) {
    const double r = a * M_PI / 180;
    add_line(0, 14.8f, 0, (float)(4 * std::cos(r)), 14.8f, (float)(4 * std::sin(r)), 0.5f, 0.5f, 0.5f);
  }
}

static void build_vor()
{
  add_ring(7, 0, 7, 6, 0.25f, 0, 0, 0.5f);
  add_ring(7, 6, 9, 6, 0.25f, 0, 0, 0.5f);
  add_ring(9, 6, 9, 7, 0.25f, 0, 0, 0.5f);
  add_ring(9, 7, 4, 7, 0.25f, 0, 0, 0.5f);
  add_ring(4, 7, 0, 16, 0.25f, 0, 0, 0.5f);
}

static void build_localizer()
{
  for (int j = -3; j <= 3; j++) {
    build_obs_cube(0.4f, 1, 2, 0.4f, 1.5f, 2, 2.0f * j, 11, 0, 1, &mnw.pol_max);
    for (int side = -1; side <= 1; side += 2)
      add_line(2.0f * j, 0, 1.8f * side, 2.0f * j, 1, 1.8f * side, 0.8f, 0.8f, 0.8f);
  }
}

static void build_glide_slope()
{
  build_obs_cube(2, 0, 2, 2, 4, 2, 4, 12, 0, 1, &mnw.pol_max);
  static const float leg[3][2] = {{0, -1}, {-0.9f, 0.5f}, {0.9f, 0.5f}};   // x, z
  for (const auto& l : leg) add_line(l[0], 0, l[1], l[0], 14, l[1], 0.8f, 0.1f, 0.1f);
  for (int h = 1; h <= 14; h++) {
    const bool red = (h / 3) % 2 == 1;
    const float r = 0.8f, g = red ? 0.1f : 0.8f, b = red ? 0.1f : 0.8f;
    for (int k = 0; k < 3; k++) {
      const auto& a = leg[k];
      const auto& c = leg[(k + 1) % 3];
      add_line(a[0], (float)h, a[1], c[0], (float)h, c[1], r, g, b);
    }
  }
}

static void build_marker()
{
  build_obs_cube(1.5f, 0, 1.5f, 1.5f, 3, 1.5f, 4, 13, 0, 1, &mnw.pol_max);
  build_obs_cube(0.2f, 0, 0.2f, 0.2f, 4.1f, 0.2f, 0, 13, 0, 1, &mnw.pol_max);
  add_line(0, 4, 0, -4, 8, 0, 0.4f, 0.4f, 0.4f);
  add_line(0, 4, 0, 4, 8, 0, 0.4f, 0.4f, 0.4f);
  static const float bar[4][2] = {{5, 1.6f}, {6, 1.4f}, {7, 1.2f}, {8, 1}};   // y, half length
  for (int k = 0; k < 4; k++)
    for (int side = -1; side <= 1; side += 2) {
      const float x = side * (k + 1.0f);
      add_line(x, bar[k][0], -bar[k][1], x, bar[k][0], bar[k][1], 0.4f, 0.4f, 0.4f);
    }
}

static void build_tall_block(int kind, float S)
{
  const float h = 0.15f * S;
  build_obs_cube(h, 0, h, h, S, h, 0, kind, 0, 1, &mnw.pol_max);
  for (int k = 0; k < 4; k++) add_point((k & 1) ? h : -h, S + 1, (k & 2) ? h : -h, light_pulse_red);
}

// ---------------------------------------------------------------------------
// Custom object files
// ---------------------------------------------------------------------------

// True when a path has a ".." component, so it could lead out of the folder
// it was built in.
static bool leaves_folder(const char* path)
{
  const char* p = path;
  for (;;) {
    const size_t n = strcspn(p, ":/\\");
    if (n == 2 && p[0] == '.' && p[1] == '.') return true;
    if (!p[n]) return false;
    p += n + 1;
  }
}

// The object file is read on the second input stream while the tile being
// read holds the first; the stream is closed and the first made current
// again however the read ends.
struct second_stream {
  int keep = inf_use;
  second_stream() { inf_use = 1; }
  ~second_stream()
  {
    inf_use = 1;
    inf_close();
    inf_use = keep;
  }
};

static void check_colour(int type, float c, const char* path)
{
  const float whole = std::trunc(c * 0.1f);
  if (type == POL_LINE && whole != 0 && whole != 1)
    fatal("You have a custom object with a line color out of range!",
          "Line colors must be 0 to 10 in r, g, and b.", "The object is:", path);
  if (type == POL_POINT && (whole < -1 || whole > 9))
    fatal("You have a custom object with a point color out of range!",
          "Point colors must be 0 to 10 in r, g, and b, with certain exceptions.",
          "The exceptions are: You may enter 97 97 97 for traffic lights, 98 98 98 for strobes, 99 99 99 for pulsing red lights, and all negavie values to flash.",
          path);
}

static void read_xyz(int e, int pair, int side, const char* path)
{
  const float x = fltscan(path), y = fltscan(path), z = fltscan(path);
  put_xyz(e, pair, side, x, y, z);
}

// One element after its type: header values, vertices, the end of its line.
static void read_element(int type, const char* path)
{
  if (type < -POL_PAIRS)
    fatal("Strips must be at most 10 elements long!", path,
          "(But you can use the number 5 for the number of verts to indicate a solid surface for landing).");
  if (type == 0 || type > POL_QUAD_MOVIE)
    fatal("Must have 1, 2, 3, or 4 vertices in each element of the object!", path,
          "(But you can use the 5 to indicate a solid surface for landing, 6 or 7 for smoke, 8 for movie screen, or negative number for strip.");
  float head[4] = {0, 0, 0, 0};
  if (type == POL_POINT || type == POL_LINE) {
    for (int k = 0; k < 3; k++) {
      head[k] = fltscan(path);
      check_colour(type, head[k], path);
    }
  } else if (type > 0) {
    for (float& h : head) h = fltscan(path);
  }
  rln(path);

  const int e = new_element(type, &mnw.pol_max);
  if (type == POL_POINT || type == POL_LINE) put_rgb(e, head[0] * 0.1f, head[1] * 0.1f, head[2] * 0.1f);
  if (type >= POL_POINT && type <= POL_TRI) {
    for (int k = 0; k < type; k++) read_xyz(e, k / 2, k % 2, path);
  } else if (type > POL_TRI) {
    static const int order[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};   // pair, side
    for (const auto& o : order) read_xyz(e, o[0], o[1], path);
  } else {
    for (int k = 0; k < -type; k++) {
      read_xyz(e, k, 0, path);
      read_xyz(e, k, 1, path);
      const float s0 = fltscan(path), s1 = fltscan(path), t0 = fltscan(path), t1 = fltscan(path);
      put_st(e, k, 0, s0, t0);
      put_st(e, k, 1, s1, t1);
    }
  }
  if (type >= POL_TRI)
    for (int p = 0; p < 2; p++)
      for (int q = 0; q < 2; q++) put_st(e, p, q, p ? head[1] : head[0], q ? head[3] : head[2]);
  rln(path);
  obj_typ[mnw.obj_max] = 2;
}

// The first word of a line into name (cut to the record's length), and the
// rest of that line passed over.  The word reader takes the character that
// ends a word, so a word ending its line must not skip the next one too.
static void read_name_line(char name[OBJ_TEX_LEN], const char* path)
{
  xifstream& s = inf[inf_slot()];
  const int eln = (unsigned char)x_eln;
  auto ends_line = [eln](int c) { return c == eln || c == '\n'; };
  int c;
  do c = s.get();
  while (c == ' ' || c == '\t' || ends_line(c));
  int n = 0;
  while (c >= 0 && c != ' ' && c != '\t' && !ends_line(c)) {
    if (n < OBJ_TEX_LEN - 1) name[n++] = (char)c;
    c = s.get();
  }
  name[n] = 0;
  if (c < 0 || !ends_line(c)) rln(path);
}

// The slot of a recorded texture name, or 0.  The last match counts.
static int recorded_slot(const char* name)
{
  int slot = 0;
  for (int k = 0; k < tex_ind && k < OBJ_TEX_CAP; k++)
    if (!strncmp(obj_tex_name[k], name, OBJ_TEX_LEN)) slot = OBJ_TEX_SLOT0 + k;
  return slot;
}

// The next free texture name for `name`, or 0 when every one is taken: a
// slot once given keeps its texture, so the user is told once and the
// object goes without.
static int claim_slot(const char* name)
{
  if (tex_ind >= OBJ_TEX_CAP) {
    if (!tex_full_told) {
      tex_full_told = 1;
      MACIBM_alert(0, "Too many custom object textures!",
                   "The objects that need more are drawn without their textures.", "", "", 15);
    }
    return 0;
  }
  snprintf(obj_tex_name[tex_ind], OBJ_TEX_LEN, "%s", name);
  return OBJ_TEX_SLOT0 + tex_ind++;
}

// The day and lit textures of the definition d, by name: recorded names
// share their slot, new names load into the next free one.
static void object_textures(int d, const char* tex, int define_only)
{
  if (name_stays_inside(tex) == 0) {
    log_line("Refused the custom object texture", tex);
    return;
  }
  const std::string folder =
      define_only ? std::string(aut_tex_path) : std::string(mnw.custom_scene_path) + "custom object textures:";
  const std::string day_path = folder + tex, lit_path = day_path + "LIT";
  if (lit_path.size() >= KL_STR) return;   // names no file the loader could open

  // Names are compared as recorded: cut to the record's length.
  const std::string day = std::string(tex).substr(0, OBJ_TEX_LEN - 1);
  const std::string lit = (std::string(tex) + "LIT").substr(0, OBJ_TEX_LEN - 1);

  obj_tex1[d] = recorded_slot(day.c_str());
  obj_tex2[d] = recorded_slot(lit.c_str());
  if (!obj_tex1[d] && (obj_tex1[d] = claim_slot(day.c_str())))
    obj_tex_loader(obj_tex1[d], TEX_KEY_MIP, day_path.c_str());
  if (!obj_tex2[d] && (obj_tex2[d] = claim_slot(lit.c_str())))
    if (!obj_tex_loader(obj_tex2[d], TEX_RGB_MIP, lit_path.c_str()))
      obj_tex_loader(obj_tex2[d], TEX_RGB_MIP, "world:no_litemap");
}

// Reads the custom object file into the definition being made.  0 when the
// file is missing, of another version or refused (and for define_only that
// is fatal).
static int read_custom_object(const char* name, int define_only)
{
  if (leaves_folder(name)) {
    log_line("Refused the custom object", name);
    if (define_only) fatal("Auto-Gen object not found!", name);
    return 0;
  }
  char path[KL_STR];
  snprintf(path, sizeof path, "%s", name);
  second_stream stream;
  if (!inf_open(path, 0, 2, 0)) {
    // inf_open left the path in the system's separators.  A file that is
    // there but opens as no object file is damaged, not missing.
    if (define_only && inf_is_there(path))
      fatal("The Auto-Gen object file is damaged:", path, "It is empty, or no object file of this version.",
            "Put back a sound copy of it.");
    if (define_only) fatal("Auto-Gen object not found!", path);
    return 0;
  }
  char tex[OBJ_TEX_LEN];
  read_name_line(tex, path);
  for (;;) {
    const int type = intscan(path);
    if (type == POL_END) break;
    read_element(type, path);
  }
  object_textures(mnw.obj_max, tex, define_only);
  return 1;
}

// ---------------------------------------------------------------------------
// Definitions and instances
// ---------------------------------------------------------------------------

int build_obs(float x, float z, float psi, float size, const char* name, int kind, int reuse,
              int define_only)
{
  if (!name) name = "";
  int inst = -1;
  if (!define_only) {
    if (!reuse || mnw.mas_max < 0) {
      if (mnw.mas_max >= MAS_CAP - 1)
        fatal("Master overflow!  We are losing masters! ", "We need to allocate more RAM for objects! ");
      mnw.mas_max++;
    }
    inst = mnw.mas_max;
    float svx, svy, svz;
    int i = 0, j = 0;
    mas_xyzpsi[inst][0] = x;
    mas_xyzpsi[inst][1] = find_local_y(x, z, &svx, &svy, &svz, &i, &j, 0, "build_obs");
    mas_xyzpsi[inst][2] = z;
    mas_xyzpsi[inst][3] = psi;
  }

  // The name key: sizes within the same ten metres share a definition.
  char key[OBJ_KEY_LEN];
  snprintf(key, sizeof key, "%s", name);
  if (size > 0) {
    const float tens = std::fmin(size * 0.1f, 2e9f);
    char digits[12];
    int_to_str((int)tens, digits, 1);
    const size_t n = strlen(key);
    snprintf(key + n, sizeof key - n, "%s", digits);
  }
  for (int d = 0; d <= mnw.obj_max; d++)
    if (!strncmp(obj_path[d], key, OBJ_KEY_LEN)) {
      if (inst >= 0) mas_obj[inst] = d;
      return d;
    }

  if (mnw.obj_max >= OBJ_CAP - 1)
    fatal("Object overflow!  We are losing objects! ", "We need to allocate more RAM for objects! ");
  const int d = ++mnw.obj_max;
  memcpy(obj_path[d], key, sizeof key);
  if (inst >= 0) mas_obj[inst] = d;
  obj_has_strip[d] = obj_has_poly[d] = obj_has_line[d] = obj_has_point[d] = 0;
  obj_typ[d] = 1;
  obj_tex1[d] = obj_tex2[d] = 0;
  obj_lo_ind[d] = mnw.pol_max + 1;

  const float S = size;
  switch (kind) {
    case 1:
      obj_tex1[d] = TEX_BUILDING, obj_tex2[d] = TEX_BUILDING_LIT;
      build_obs_cube(3, 0, 3, 3, 20, 3, 0, 1, 0, 0, &mnw.pol_max);
      build_obs_cube(3, 20, 3, 5, 24, 5, 0, 1, 1, 0, &mnw.pol_max);
      build_obs_cube(5, 24, 5, 3, 25, 3, 0, 1, 2, 1, &mnw.pol_max);
      break;
    case 2:
      obj_tex1[d] = TEX_BUILDING, obj_tex2[d] = TEX_BUILDING_LIT;
      obj_typ[d] = 2;
      build_obs_cube(0.3f * S, 0, 0.3f * S, 0.3f * S, S, 0.3f * S, 0, 2, 0, 1, &mnw.pol_max);
      break;
    case 3:
      obj_typ[d] = 2;
      build_radio_tower(S);
      break;
    case 5:
      obj_tex1[d] = TEX_INDUSTRY;
      obj_typ[d] = 2;
      build_cooling_tower(S);
      break;
    case 6:
      obj_tex1[d] = TEX_INDUSTRY;
      obj_typ[d] = 2;
      build_stacks(S);
      break;
    case 8:
      if (!read_custom_object(name, define_only)) {
        // Taken back: the next reference tries the file again.
        if (inst >= 0) mnw.mas_max--;
        mnw.obj_max--;
        obj_path[d][0] = 0;
        obj_typ[d] = 0;
        return -1;
      }
      break;
    case 9:
      obj_tex1[d] = TEX_INDUSTRY;
      build_ndb();
      break;
    case 10:
      obj_tex1[d] = TEX_INDUSTRY;
      build_vor();
      break;
    case 11:
      obj_tex1[d] = TEX_INDUSTRY;
      build_localizer();
      break;
    case 12:
      obj_tex1[d] = TEX_INDUSTRY;
      build_glide_slope();
      break;
    case 13:
      obj_tex1[d] = TEX_INDUSTRY;
      build_marker();
      break;
    case 90: case 91: case 92: case 93:
      obj_tex1[d] = TEX_BUILDING, obj_tex2[d] = TEX_BUILDING_LIT;
      obj_typ[d] = (S > 250) ? 3 : 2;
      build_tall_block(kind, S);
      break;
    case 94:
      obj_tex1[d] = TEX_INDUSTRY;
      build_obs_cube(10, 0, 20, 10, 5, 20, 0, 94, 0, 0, &mnw.pol_max);
      build_obs_cube(10, 5, 20, 10.5f, 5.1f, 20, 0, 94, 0, 0, &mnw.pol_max);
      build_obs_cube(10.5f, 5.1f, 20, 1, 6.5f, 20, 0, 94, 0, 1, &mnw.pol_max);
      break;
    default:
      fatal("Invalid object type!", "path:", name);
  }
  obj_hi_ind[d] = mnw.pol_max;
  return d;
}
