// P_GPS.cpp -- the GPS head: chooses the GPS waypoint by kind, by scrolling
// the world database or by spelling its identifier, and shows course,
// distance, speed and time to it.
#include "P_GPS.h"

#include <cmath>
#include <cstring>

#include "INLINE.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "P_HEAD_seats.h"
#include "P_SPRITE.h"
#include "P_UPDATE.h"
#include "P_UTILS.h"

// What the value buttons change: 0 the database index, 1..5 identifier
// character 1..5.  Kept for the whole run.
static int g_scroll_mode;

enum { KIND_APT = 1, KIND_NDB = 2, KIND_VOR = 3, KIND_FIX = 11, KIND_LATLON = 13 };
enum { ID_CODES = 37 };   // blank, digits and letters of the identifier alphabet

int gps_scroll_mode() { return g_scroll_mode; }

// The last identifier character the cursor may reach for the kind: fixes
// have 5, the other kinds 4, so the terminator of a full name stays.
static int last_char(int kind) { return kind == KIND_FIX ? 5 : 4; }

static int* kind_memory(int kind)
{
  switch (kind) {
    case KIND_APT: return &nav.gps_apt_index;
    case KIND_VOR: return &nav.gps_vor_index;
    case KIND_NDB: return &nav.gps_ndb_index;
    case KIND_FIX: return &nav.gps_fix_index;
    default: return nullptr;
  }
}

static int kind_last_index(int kind)
{
  if (kind == KIND_APT) return apt_wrl_max;
  if (kind == KIND_FIX) return fix_wrl_max;
  return nav_wrl_max;
}

// Copies the identifier of entry i of the kind into the GPS identifier; an
// index outside the tables copies nothing.
static void copy_id(int kind, int i)
{
  const char* id = nullptr;
  if (kind == KIND_APT && i >= 0 && i <= apt_wrl_max && i < APT_WRL_CAP) id = apt_id[i];
  else if (kind == KIND_FIX && i >= 0 && i <= fix_wrl_max && i < FIX_WRL_CAP) id = fix_name[i];
  else if ((kind == KIND_VOR || kind == KIND_NDB) && i >= 0 && i <= nav_wrl_max && i < NAV_WRL_CAP) id = nav_id[i];
  if (!id) return;
  char* out = nav.nav_id[4];
  int k = 0;
  for (; k < 5 && id[k]; k++) out[k] = id[k];
  out[k] = 0;
}

static void choose_kind(int kind)
{
  nav.gps_type = kind;
  if (int* m = kind_memory(kind)) nav.gps_use_index = *m;
  copy_id(kind, nav.gps_use_index);
}

static int wrap_index(int i, int last)
{
  const int n = last + 1;
  if (n <= 0) return 0;
  return ((i % n) + n) % n;
}

static void apply_step(int N)
{
  const int kind = nav.gps_type;
  if (g_scroll_mode == 0) {
    if (kind == KIND_APT || kind == KIND_FIX) {
      nav.gps_use_index = wrap_index(nav.gps_use_index + N, kind_last_index(kind));
    } else if (kind == KIND_VOR || kind == KIND_NDB) {
      // Move by N until a navaid of the kind; one full turn without one ends.
      const int last = nav_wrl_max;
      int i = nav.gps_use_index;
      for (int tries = 0; tries <= last + 1; tries++) {
        i = wrap_index(i + N, last);
        if (i >= 0 && i < NAV_WRL_CAP && nav_type[i] == kind) {
          nav.gps_use_index = i;
          break;
        }
      }
    }
    return;
  }
  const int k = intlim(g_scroll_mode, 1, last_char(kind)) - 1;
  char* id = nav.nav_id[4];
  // Characters before the edited one that the name lacks become blanks, so
  // the text stays one string.
  for (int j = 0; j < k; j++)
    if (id[j] == 0) id[j] = code_to_char(0);
  const bool at_end = id[k] == 0;
  int c = (id[k] == 0 ? 0 : char_to_code(id[k])) + N;
  c = ((c % ID_CODES) + ID_CODES) % ID_CODES;
  id[k] = code_to_char(c);
  if (at_end) id[k + 1] = 0;
}

static void move_cursor(int d)
{
  const int lo = nav.gps_type == KIND_FIX ? 1 : 0, hi = last_char(nav.gps_type);
  int m = intlim(g_scroll_mode, lo, hi) + d;
  if (m > hi) m = lo;
  if (m < lo) m = hi;
  g_scroll_mode = m;
}

static void next_kind(int d)
{
  static constexpr int kCycle[4] = {KIND_APT, KIND_VOR, KIND_NDB, KIND_FIX};
  int k = 0;
  for (int i = 0; i < 4; i++)
    if (kCycle[i] == nav.gps_type) k = i;
  choose_kind(kCycle[(k + (d > 0 ? 1 : 3)) % 4]);
}

float gps_minutes(float dist_nm, float knots)
{
  if (!(knots > 1)) knots = 1;
  const float t = dist_nm / knots * 60;
  return t == t ? fltlim(t, 0, 999) : 999;
}

using heads::gps_layout;
static constexpr const gps_layout* kLayout = heads::kGps;

void update_GPS(int step)
{
  if (!avio_working()) return;
  if (step != 0) {
    if (step == 3 || step == -3) next_kind(step);
    if (step == 2 || step == -2) move_cursor(step > 0 ? 1 : -1);
    if (step == -1) apply_step(1);
    if (step == 1) apply_step(-1);
    if (int* m = kind_memory(nav.gps_type)) *m = nav.gps_use_index;
    return;
  }

  const gps_layout& L = kLayout[intlim(ins_type - 232, 0, 2)];
  static constexpr int kKinds[4] = {KIND_APT, KIND_VOR, KIND_NDB, KIND_FIX};
  for (int k = 0; k < 4; k++)
    if (bool_but(L.kind[k][0], L.kind[k][1], heads::kGpsKindR, 0)) choose_kind(kKinds[k]);
  // A name shorter than fixes' keeps its terminator: the cursor of another
  // kind never stands past its last character.
  if (g_scroll_mode > last_char(nav.gps_type)) g_scroll_mode = last_char(nav.gps_type);

  const int held = mnw.delay_dragging ? 1 : 0;
  const float r = heads::kGpsStepR;
  if (bool_but(L.left[0], L.left[1], r, held)) move_cursor(-1);
  if (bool_but(L.right[0], L.right[1], r, held)) move_cursor(1);
  const int N = held ? intlim((int)(mnw.prd * 200), 1, 200) : 1;
  if (bool_but(L.fwd[0], L.fwd[1], r, held)) apply_step(N);
  if (bool_but(L.back[0], L.back[1], r, held)) apply_step(-N);

  if (g_scroll_mode == 0) copy_id(nav.gps_type, nav.gps_use_index);
  else if (mnw.puff1) get_index_from_id(nav.nav_id[4], nav.gps_type, &nav.gps_use_index);
  if (int* m = kind_memory(nav.gps_type)) *m = nav.gps_use_index;

  const float s = ins_size;
  for (int k = 0; k < 4; k++) {
    if (kKinds[k] != nav.gps_type) continue;
    if (ins_type == 234) {
      for (int f = 0; f < 4; f++) plot_INS_handle(-40, 28, f);
    } else {
      plot_INS_handle(L.kind[k][0] * s, L.kind[k][1] * s, k);
    }
  }

  const float x0 = L.x0, y0 = L.y0;
  const int font = L.font;
  const int i = nav.gps_use_index;
  char name[20] = {0};
  if (nav.gps_type == KIND_LATLON) snprintf(name, sizeof name, "%s", "USer-Defined Fix");
  else if (nav.gps_type == KIND_APT && i >= 0 && i <= apt_wrl_max && i < APT_WRL_CAP) snprintf(name, sizeof name, "%.19s", apt_name[i]);
  else if ((nav.gps_type == KIND_VOR || nav.gps_type == KIND_NDB) && i >= 0 && i <= nav_wrl_max && i < NAV_WRL_CAP)
    snprintf(name, sizeof name, "%.19s", nav_name[i]);
  OGL_string(61, x0 - 66, y0 + 20, name, 9999, font);
  OGL_string(61, x0 - 66, y0 + 10, nav.nav_id[4], 9999, font);
  if (g_scroll_mode == 0) OGL_string(61, x0 - 65, y0 + 18, "_", 9999, font);
  else OGL_string(61, x0 - 65 + 6 * (float)(g_scroll_mode - 1), y0 + 8, "_", 9999, font);

  OGL_number(63, x0 - 36, y0 + 10, fltwrap(nav.gps_crnt_course + mnw.mag_var, 0, 360), 3, 0, 0, font);
  OGL_string(63, x0 - 18, y0 + 10, "mag", 9999, font);
  const float dist = fltlim(nav.dmedist[4], 0, 9999);
  OGL_number(63, x0 + 6, y0 + 10, dist, 5, 1, 0, font);
  OGL_string(63, x0 + 36, y0 + 10, "nm", 9999, font);
  const float kts = fltlim(flt[0].v * con.msctokts, 0, 9999);
  OGL_number(63, x0 - 66, y0, kts, 4, 0, 0, font);
  OGL_string(63, x0 - 42, y0, "kt", 9999, font);
  OGL_number(63, x0 + 6, y0, gps_minutes(dist, kts), 3, 0, 0, font);
  OGL_string(63, x0 + 24, y0, "min", 9999, font);
  if (L.deviation) {
    OGL_string(61, x0 - 25, y0 - 10, "|", 9999, font);
    OGL_string(61, x0, y0 - 10, "|", 9999, font);
    OGL_string(61, x0 + 25, y0 - 10, "|", 9999, font);
    OGL_string(61, x0 + fltlim(nav.hdefdot[4] * 5, -25, 25), y0 - 10, "o", 9999, font);
  }
}
