// P_FMS.cpp -- the FMS head: line keys, function keys, type keys and the
// keypad through which the flight plan of nav is built, the look-up of the
// edited entry, loading and saving plans, and the distance and time en
// route to the displayed entry.
#include "P_FMS.h"

#include <cmath>
#include <cstring>

#include "FUNCT_record.h"
#include "INLINE.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "P_HEAD_seats.h"
#include "P_UPDATE.h"
#include "P_UTILS.h"

// ---------------------------------------------------------------------------
// Module state, shared by every FMS head, kept for the run
// ---------------------------------------------------------------------------

static int g_entry_char;     // cursor position in the field being typed
static int g_entry_alt;      // 1 typing the altitude, 0 the identifier
static float g_dis_nrt;      // m, along the plan from the aircraft to the displayed entry
static int g_ete_hrs, g_ete_min;   // time en route to it

enum { LL_LAST = 13 };   // last character of a latitude/longitude text

int fms_cursor() { return g_entry_char; }
int fms_typing_altitude() { return g_entry_alt; }
float fms_distance_m() { return g_dis_nrt; }
void fms_ete(int* hours, int* minutes)
{
  *hours = g_ete_hrs;
  *minutes = g_ete_min;
}

// ---------------------------------------------------------------------------
// Distance and time en route
// ---------------------------------------------------------------------------

int fms_entry_placed(int i)
{
  if (i < 0 || i >= FMS_ENTRIES) return 0;
  // An entry zeroed by clear_plan fails both tests and so reads as unset. The price is that a real
  // point within 0.01 degree of both the equator and the zero meridian reads as unset too.
  return (fabsf(nav.fms_lat[i]) > 0.01f || fabsf(nav.fms_lon[i]) > 0.01f) ? 1 : 0;
}

// Adds up flat legs: each is the hypotenuse of its north-south and east-west parts, which suits
// legs that are short against the planet's radius. The first leg starts at the aircraft, not at an
// entry.
float fms_plan_distance(int from, int to, float lat, float lon, float R)
{
  // Holding both ends inside the plan keeps the loop within the nav arrays. If from is still
  // greater than to, the loop never runs and the distance is 0.
  from = intlim(from, 0, FMS_ENTRIES - 1);
  to = intlim(to, 0, FMS_ENTRIES - 1);
  float sum = 0;
  float plat = lat, plon = lon;   // the previous placed point
  for (int i = from; i <= to; i++) {
    // Unset entries are skipped: the leg runs from the last placed point.
    if (!fms_entry_placed(i)) continue;
    const float la = nav.fms_lat[i], lo = nav.fms_lon[i];
    // Without the wrap, a leg from 179 to -179 degrees would count as 358 degrees instead of 2.
    const float dlon = wrap180_any((double)lo - plon);
    const float a = (la - plat) / 360 * 2 * (float)M_PI * R;
    // Meridians close up towards the poles, so the east-west part shrinks with the cosine of the
    // leg's mean latitude: at 60 degrees, one degree of longitude is half as long as at the
    // equator.
    const float b = dlon / 360 * 2 * (float)M_PI * R * cosf((la + plat) / 2 * (float)M_PI / 180);
    sum += sqrtf(a * a + b * b);
    plat = la;
    plon = lo;
  }
  return sum;
}

void fms_time_en_route(float metres, float speed, int* hours, int* minutes)
{
  // The self-comparison fails for NaN alone, which then counts as the 0.01 m/s floor. The floor
  // also keeps the division below from dividing by zero when the aircraft stands still.
  const float v = speed == speed ? fltlim(speed, 0.01f, 9.9e9f) : 0.01f;
  float t = metres / v;
  // The limit has to come before the conversion to int, because converting a float too large for
  // an int is undefined. NaN takes the ceiling of 359940 s, which is 99 h 59 min.
  t = t == t ? fltlim(truncf(t), 0, 359940) : 359940;
  // For 5000 s the hours are 1 and the minutes 83 - 60 = 23; the 20 s left over are dropped.
  const int T = (int)t;
  *hours = T / 3600;
  *minutes = T / 60 - 60 * *hours;
}

// ---------------------------------------------------------------------------
// Look-up
// ---------------------------------------------------------------------------

static float ll_sign(char c) { return c == '-' ? -1.0f : 1.0f; }
static float digit(const char* s, int k) { return (float)char_to_int(s[k]); }

// Refreshes the stored position of an entry from its type and text. When the type is unset or the
// identifier isn't found, it returns early and the old position stays in place.
void fms_lookup(int e)
{
  if (e < 0 || e >= FMS_ENTRIES) return;
  char* id = nav.fms_idstr[e];
  const int type = nav.fms_type[e];
  if (type == WPT_LATLON) {
    // The fixed form "+12.34 -123.45": blanks where the text is short.
    const size_t n = strnlen(id, LL_LAST + 1);
    // Pads to 14 characters so that each column read below exists, however little has been typed.
    for (size_t k = n; k <= LL_LAST; k++) id[k] = ' ';
    // The columns are fixed: sign 0, latitude digits 1, 2, 4 and 5, longitude sign 7, its digits
    // 8, 9, 10, 12 and 13. Anything but a minus in a sign column is overwritten with a plus, so an
    // untyped sign means north or east.
    if (id[0] != '-') id[0] = '+';
    id[3] = '.';
    id[6] = ' ';
    if (id[7] != '-') id[7] = '+';
    id[11] = '.';
    id[LL_LAST + 1] = 0;
    // "+47.50" reads as 40 + 7 + 0.5 + 0 = 47.5 degrees.
    nav.fms_lat[e] = ll_sign(id[0]) * (10 * digit(id, 1) + digit(id, 2) + 0.1f * digit(id, 4) + 0.01f * digit(id, 5));
    nav.fms_lon[e] = ll_sign(id[7]) * (100 * digit(id, 8) + 10 * digit(id, 9) + digit(id, 10) +
                                       0.1f * digit(id, 12) + 0.01f * digit(id, 13));
    return;
  }
  if (type == WPT_NONE) return;
  int i = nav.fms_index[e];
  if (!get_index_from_id(id, type, &i)) return;
  nav.fms_index[e] = i;
  if (type == WPT_VOR || type == WPT_NDB) {
    // VORs and NDBs share the nav tables. The index is tested before each table read, here and
    // again in update_FMS before the station's name is fetched.
    if (i < 0 || i >= NAV_WRL_CAP) return;
    nav.fms_lat[e] = nav_lat[i];
    nav.fms_lon[e] = nav_lon[i];
  } else if (type == WPT_FIX) {
    if (i < 0 || i >= FIX_WRL_CAP) return;
    nav.fms_lat[e] = fix_lat[i];
    nav.fms_lon[e] = fix_lon[i];
  } else if (type == WPT_AIRPORT) {
    if (i < 0 || i >= APT_WRL_CAP) return;
    // An airport takes the position of the runway that apt_lo_ind points to, so the second index
    // needs its own range test.
    const int r = apt_lo_ind[i];
    if (r < 0 || r >= RWY_WRL_CAP) return;
    nav.fms_lat[e] = rwy_lat[r];
    nav.fms_lon[e] = rwy_lon[r];
  }
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

static void typing_reset()
{
  g_entry_char = 0;
  g_entry_alt = 0;
}

static void clear_plan()
{
  // Entry 0 becomes the airport the flight is at; with none known the key
  // leaves the plan as it is.
  const int a = msc.loc_apt_wrl;
  if (a < 0 || a > apt_wrl_max || a >= APT_WRL_CAP) return;
  // Zero latitude and longitude mark an entry as unset for fms_entry_placed, so the distance sum
  // skips it.
  for (int i = 0; i < FMS_ENTRIES; i++) {
    nav.fms_type[i] = WPT_NONE;
    nav.fms_idstr[i][0] = 0;
    nav.fms_altstr[i][0] = 0;
    nav.fms_lat[i] = nav.fms_lon[i] = 0;
  }
  // Entry 0 is the departure airport, so both flying and editing go on from entry 1.
  nav.fms_next_index = nav.fms_disp_index = 1;
  typing_reset();
  nav.fms_type[0] = WPT_AIRPORT;
  snprintf(nav.fms_idstr[0], sizeof nav.fms_idstr[0], "%.5s", apt_id[a]);
  nav.fms_index[0] = a;
  // The type, identifier and index must be set before this call, which reads them to fill in the
  // position.
  fms_lookup(0);
}

int fms_cursor_after(int pos, int back, int type, int altitude)
{
  // L is the last cursor position of the field, counted from 0: 13 for a latitude/longitude text,
  // 4 for a fix or an altitude, 3 for the other identifiers.
  const int L = type == WPT_LATLON ? LL_LAST : (type == WPT_FIX || altitude) ? 4 : 3;
  if (back) return intlim(pos - 1, 0, L);
  pos++;
  // Typing past the last position wraps to the start: on an airport entry 3 is followed by 0. The
  // back key stops at 0 instead.
  if (pos > L) pos -= L + 1;
  // Steps over the two decimal points and the blank that fms_lookup puts in itself, so typing at
  // position 2 moves the cursor to 4.
  if (type == WPT_LATLON && (pos == 3 || pos == 6 || pos == 11)) pos++;
  return pos;
}

// Writes c at position k of a text of `size` bytes; a write past its end
// extends the text, blanks filling any gap.
static void put_char(char* text, size_t size, int k, char c)
{
  // Position k needs room for a terminator after it, or the write is dropped.
  if (k < 0 || (size_t)k + 1 >= size) return;
  const size_t n = strnlen(text, size - 1);
  for (size_t j = n; j < (size_t)k; j++) text[j] = ' ';
  const bool extends = (size_t)k >= n;
  text[k] = c;
  // Overwriting inside the text keeps its tail, while a character added at the end needs a new
  // terminator. Writing a 0 ends the text by itself.
  if (extends && c != 0) text[k + 1] = 0;
}

static constexpr const char (&kPad)[5][9] = heads::kFmsPad;

static void keypad(int i, int j, int d)
{
  const char k = kPad[j][i];
  // The special keys are told by their place on the pad, not by the character stored there, so
  // moving them in the layout table means changing these tests too.
  const bool back = j == 3 && i == 0, end = j == 3 && i == 2;
  const bool load = j == 4 && i == 0, save = j == 4 && i == 1;
  const bool is_digit = !back && !end && !load && !save && k >= '0' && k <= '9';
  const bool is_char = !back && !load && !save;
  if (is_char) {
    // The end key writes a terminator at the cursor, cutting off whatever identifier text stood
    // from there on.
    const char c = end ? 0 : k;
    if (g_entry_alt) {
      if (is_digit) put_char(nav.fms_altstr[d], sizeof nav.fms_altstr[d], g_entry_char, c);
    } else {
      put_char(nav.fms_idstr[d], sizeof nav.fms_idstr[d], g_entry_char, c);
    }
  }
  g_entry_char = fms_cursor_after(g_entry_char, back, nav.fms_type[d], g_entry_alt);
  if (load) save_load_fms_plan(998);
  if (save) save_load_fms_plan(999);
}

// ---------------------------------------------------------------------------
// The head
// ---------------------------------------------------------------------------

using heads::fms_layout;
static constexpr const fms_layout& kLarge = heads::kFmsLarge;
static constexpr const fms_layout& kSmall = heads::kFmsSmall;

// bool_but takes instrument units and scales them; the head's layout is in
// program units, so the size is taken out again.
static int key_at(float x, float y, float r)
{
  // A size of 0 is taken as 1 to avoid dividing by zero.
  const float s = ins_size != 0 ? ins_size : 1;
  return bool_but(x / s, y / s, r / s, 0);
}

static const char* type_label(int t)
{
  switch (t) {
    case WPT_AIRPORT: return "APT";
    case WPT_VOR: return "VOR";
    case WPT_NDB: return "NDB";
    case WPT_FIX: return "FIX";
    case WPT_LATLON: return "L/L";
    default: return "???";
  }
}

// Draws the texts first, then handles the keys, then looks up the entry they touched, and draws
// the name last. The name therefore shows a key's effect at once, the other texts on the next
// call.
void update_FMS()
{
  if (!avio_working()) return;
  const fms_layout& L = ins_type == 390 ? kSmall : kLarge;
  const flit_struct& f = flt[0];

  // The distance and time are worked out on calls with mnw.puff1 set; in between, the static
  // values from the last such call are drawn.
  if (mnw.puff1) {
    const int pl = intlim(mnw.planet, 0, 1);
    g_dis_nrt = fms_plan_distance(nav.fms_next_index, nav.fms_disp_index, f.lat, f.lon, con.planet_rad[pl]);
    fms_time_en_route(g_dis_nrt, f.v, &g_ete_hrs, &g_ete_min);
  }

  // The index is held in range before it's used on the nav arrays below.
  nav.fms_disp_index = intlim(nav.fms_disp_index, 0, FMS_ENTRIES - 1);
  int d = nav.fms_disp_index;
  const float yt = L.yt;
  OGL_string(63, -45, yt + 68, "Plan Segment:", 9999, 115);
  OGL_number(63, 39, yt + 68, (float)d, 2, 0, 0, 115);
  OGL_string(61, -60, yt + 58, type_label(nav.fms_type[d]), 9999, 115);
  OGL_string(61, -36, yt + 58, nav.fms_idstr[d], 9999, 115);
  // The cursor assumes 6 units to a character: position 3 puts it at 18 - 36 = -18, under the
  // fourth character.
  if (!g_entry_alt) OGL_string(61, 6 * (float)g_entry_char - 36, yt + 56, "_", 9999, 115);
  // The blanks leave room for the altitude, which starts at character 7: -60 + 7 * 6 = -18.
  // Changing this text means moving the altitude and its cursor with it.
  OGL_string(61, -60, yt + 38, "Fly at       ft", 9999, 115);
  OGL_string(61, -18, yt + 38, nav.fms_altstr[d], 9999, 115);
  if (g_entry_alt) OGL_string(61, 6 * (float)g_entry_char - 18, yt + 36, "_", 9999, 115);
  OGL_string(63, -60, yt + 28, "DIS        ETE   :", 9999, 115);
  if (nav.fms_type[d] != WPT_NONE) {
    OGL_number(63, -36, yt + 28, g_dis_nrt * con.mtrstonm, 6, 1, 0, 115);
    OGL_number(63, 30, yt + 28, (float)g_ete_hrs, 2, 0, 0, 115);
    OGL_number(63, 48, yt + 28, (float)g_ete_min, 2, 0, 0, 115);
  }

  // The entry to look up once all the keys have been tested, or -1 for none.
  int marked = -1;
  using heads::kFmsSideDy;
  const float sr = heads::kFmsSideR;
  for (float x : {-heads::kFmsSideX, heads::kFmsSideX}) {
    if (key_at(x, L.yk + kFmsSideDy[0], sr) || key_at(x, L.yk + kFmsSideDy[1], sr)) typing_reset();
    if (key_at(x, L.yk + kFmsSideDy[2], sr)) g_entry_char = 0, g_entry_alt = 1;
  }
  const float* kX = heads::kFmsRowX;
  if (key_at(kX[0], L.y1, L.fk)) clear_plan();
  if (key_at(kX[1], L.y1, L.fk)) {
    // Marks the entry being left before the index moves on, so its text is looked up even though
    // another entry is shown from now on. Paging stops at 1, which keeps entry 0 out of its reach.
    marked = d;
    nav.fms_disp_index = intlim(d - 1, 1, FMS_ENTRIES - 1);
    typing_reset();
  }
  if (key_at(kX[2], L.y1, L.fk)) {
    marked = d;
    nav.fms_disp_index = intlim(d + 1, 1, FMS_ENTRIES - 1);
    typing_reset();
  }
  // The clear and page keys may have moved the display, and the keys below must act on the entry
  // now shown.
  d = nav.fms_disp_index;
  if (key_at(kX[3], L.y1, L.fk)) {
    nav.fms_type[d] = WPT_NONE;
    snprintf(nav.fms_idstr[d], sizeof nav.fms_idstr[d], "%s", "     ");
    nav.fms_altstr[d][0] = 0;
    typing_reset();
  }
  if (key_at(kX[4], L.y1, L.fk)) nav.fms_next_index = d;
  static constexpr int kTypes[5] = {WPT_AIRPORT, WPT_VOR, WPT_NDB, WPT_FIX, WPT_LATLON};
  for (int k = 0; k < 5; k++)
    if (key_at(kX[k], L.y2, L.fk)) {
      nav.fms_type[d] = kTypes[k];
      // The same identifier can mean another place under another type, so a change of type calls
      // for a new look-up.
      marked = d;
    }
  if (key_at(heads::fms_sign_x(L), heads::fms_sign_y(L), L.pk)) {
    char* id = nav.fms_idstr[d];
    const char c = id[intlim(g_entry_char, 0, 148)];
    put_char(id, sizeof nav.fms_idstr[d], g_entry_char, c == '-' ? '+' : '-');
    // Steps as fms_cursor_after does on a latitude/longitude entry: 13 wraps to 0, and columns 3,
    // 6 and 11 are passed over.
    int p = g_entry_char + 1;
    if (p > LL_LAST) p = 0;
    if (p == 3 || p == 6 || p == 11) p++;
    g_entry_char = p;
  }
  for (int j = 0; j < 5; j++)
    for (int i = 0; i < 8; i++)
      if (key_at(heads::fms_key_x(L, i), heads::fms_key_y(L, j), L.pk)) {
        marked = d;
        keypad(i, j, d);
      }
  if (marked >= 0) fms_lookup(marked);

  d = nav.fms_disp_index;
  char name[20] = {0};
  const int t = nav.fms_type[d], i = nav.fms_index[d];
  if (t == WPT_LATLON) snprintf(name, sizeof name, "%s", "    ---lat ----lon");
  else if (t == WPT_FIX) snprintf(name, sizeof name, "%.19s", nav.fms_idstr[d]);
  else if (t == WPT_AIRPORT && i >= 0 && i < APT_WRL_CAP) snprintf(name, sizeof name, "%.19s", apt_name[i]);
  else if ((t == WPT_VOR || t == WPT_NDB) && i >= 0 && i < NAV_WRL_CAP) snprintf(name, sizeof name, "%.19s", nav_name[i]);
  // The name stays empty for an unset type or an index outside its table.
  OGL_string(63, -60, yt + 48, name, 9999, 115);
}
