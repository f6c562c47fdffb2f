// KL_MATH_FUN.cpp -- string helpers, small conversions, a few numeric and
// plane-geometry helpers and the navigation text helpers.
#include "KL_MATH_FUN.h"

#include <cmath>
#include <cstring>

#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

// ===========================================================================
// Guarded copies
// ===========================================================================

// Length of s, reading at most KL_STR bytes: KL_STR means "too long".
static size_t guarded_len(const char* s) { return strnlen(s, KL_STR); }

// The alert that ends the program on an over-long string; `cut` is what it
// shows of it (at most 499 characters).
[[noreturn]] static void too_long(const char* cut)
{
  // The text is cut in a local copy, so sources that callers pass as const are never written to.
  char shown[KL_STR];
  size_t n = guarded_len(cut);
  if (n > KL_STR - 1) n = KL_STR - 1;
  memcpy(shown, cut, n);
  shown[n] = 0;
  MACIBM_alert(0, "String too long!",
               "I can not repeat this entire string or I will overflow the alert procedure!",
               "Here is the first part of the string, though:", shown, 16);
  exit(1);   // the fatal alert does not return; this keeps the promise if it ever did
}

// Usable only on writable text: an over-long string is cut in place before the alert. Constant
// sources go through check_source, which leaves them untouched.
void checklen(char* s)
{
  if (guarded_len(s) < KL_STR) return;
  s[KL_STR - 1] = 0;
  too_long(s);
}

// Source guard for routines whose sources are not theirs to cut.
static void check_source(const char* s)
{
  if (guarded_len(s) >= KL_STR) too_long(s);
}

void C_to_C(const char* source, char* destination)
{
  check_source(source);
  // memmove lets source and destination overlap; the extra byte carries the terminator. The
  // destination needs room for the source's length plus one.
  memmove(destination, source, guarded_len(source) + 1);
}

void C_plus_C(const char* first, const char* second, char* destination)
{
  check_source(first);
  check_source(second);
  // Joined in a local buffer, so the destination may be either source.
  char joined[2 * KL_STR];
  size_t a = guarded_len(first), b = guarded_len(second);
  memcpy(joined, first, a);
  memcpy(joined + a, second, b);
  joined[a + b] = 0;
  // Two sources that each pass the check can still be too long together. Only KL_STR - 1
  // characters and a terminator are then stored, so a KL_STR destination is not overrun before the
  // alert ends the program.
  if (a + b >= KL_STR) {
    memcpy(destination, joined, KL_STR - 1);
    destination[KL_STR - 1] = 0;
    too_long(destination);
  }
  memcpy(destination, joined, a + b + 1);
}

// Passing target as both source and destination works only because C_plus_C joins in its own
// buffer first.
void app_C(char* target, const char* tail) { C_plus_C(target, tail, target); }

// The variant for callers that can carry on: an over-long result gives false and an empty
// destination instead of the fatal alert. If the destination is also a source, that source's text
// is lost on failure.
bool C_plus_C_fits(const char* first, const char* second, char* destination)
{
  const size_t a = guarded_len(first), b = guarded_len(second);
  if (a + b >= KL_STR) {
    destination[0] = 0;
    return false;
  }
  char joined[KL_STR];
  memcpy(joined, first, a);
  memcpy(joined + a, second, b);
  joined[a + b] = 0;
  memcpy(destination, joined, a + b + 1);
  return true;
}

// Says whether a period has passed since *last and moves *last forward in whole periods, so the
// beat keeps its phase however late the call comes. With *last 0, period 1 and now 3.5, *last
// becomes 1, then 3: one true for the three periods passed, and the next is due at 4.
bool interval_due(float now, float* last, float period)
{
  // Written as a negation so that a NaN period also counts as due; *last stays as it was.
  if (!(period > 0)) return true;
  // The clock has gone backwards, for instance after a restart. Without this the answer would stay
  // false until the clock had passed the old mark again.
  if (now < *last) *last = now - period;
  if (now < *last + period) return false;
  *last += period;
  if (now >= *last + period) *last += period * std::floor((now - *last) / period);
  return true;
}

// ===========================================================================
// Integers and characters
// ===========================================================================

void int_to_str(int value, char* out, int width)
{
  // Width counts digits only, not the sign, and is held at 10: -5 with width 3 gives "-005". The
  // longest result is a sign, ten digits and the terminator, so 12 bytes of out are always enough.
  long long mag = value;   // wide enough for the most negative int
  int n = 0;
  if (mag < 0) {
    out[n++] = '-';
    mag = -mag;
  }
  char digits[12];
  int d = 0;
  do {
    digits[d++] = (char)('0' + mag % 10);
    mag /= 10;
  } while (mag > 0 && d < 10);
  if (width > 10) width = 10;
  for (int i = d; i < width; i++) out[n++] = '0';
  while (d > 0) out[n++] = digits[--d];
  out[n] = 0;
}

// Looks at the characters, not their order: "+" and "1-2" pass here, while str_to_int answers -1
// for both.
bool str_is_int(const char* s)
{
  if (!s[0]) return false;
  for (; *s; s++)
    if (!char_is_int(*s) && *s != '+' && *s != '-') return false;
  return true;
}

// Takes one to seven characters, sign included, so the value cannot overflow. Failure returns -1,
// which a caller cannot tell from the text "-1".
int str_to_int(const char* s)
{
  size_t len = strnlen(s, 8);
  if (len < 1 || len > 7) return -1;
  int sign = 1;
  size_t i = 0;
  if (s[0] == '+' || s[0] == '-') {
    sign = (s[0] == '-') ? -1 : 1;
    i = 1;
    if (len == 1) return -1;   // a sign alone is no number
  }
  int value = 0;
  for (; i < len; i++) {
    if (!char_is_int(s[i])) return -1;
    value = value * 10 + (s[i] - '0');
  }
  return sign * value;
}

bool char_is_int(char c) { return c >= '0' && c <= '9'; }

// The signs count as 1 and -1, and '0' and anything unknown as 0; char_string_to_int_string builds
// its numbers on these values.
int char_to_int(char c)
{
  if (c >= '1' && c <= '9') return c - '0';
  if (c == '+') return 1;
  if (c == '-') return -1;
  return 0;
}

char int_to_char(int n) { return (n >= 1 && n <= 9) ? (char)('0' + n) : '0'; }

// ===========================================================================
// Case, comparison and search
// ===========================================================================

void xchr_to_lower(char* c)
{
  if (*c >= 'A' && *c <= 'Z') *c = (char)(*c - 'A' + 'a');
}

void xchr_to_upper(char* c)
{
  if (*c >= 'a' && *c <= 'z') *c = (char)(*c - 'a' + 'A');
}

// Both strings are measured first, so the comparing loop is sure to meet a terminator. Only A to Z
// are folded; other bytes compare as unsigned values.
int LOcase_strcmp(const char* a, const char* b)
{
  for (const char* s : {a, b}) {
    if (guarded_len(s) >= KL_STR) {
      char shown[KL_STR];
      memcpy(shown, s, KL_STR - 1);
      shown[KL_STR - 1] = 0;
      MACIBM_alert(0, "Opps! String too long!", shown, "", "", 16);
      exit(1);
    }
  }
  for (size_t i = 0;; i++) {
    char x = a[i], y = b[i];
    xchr_to_lower(&x);
    xchr_to_lower(&y);
    int d = (int)(unsigned char)x - (int)(unsigned char)y;
    if (d != 0 || x == 0) return d;
  }
}

int find_str(const char* needle, const char* text) { return strstr(text, needle) ? 1 : 0; }

// ===========================================================================
// Time, paths, code alphabet and glyph lines
// ===========================================================================

void sec_to_hrs_min(float seconds, int* hours, int* minutes)
{
  // Truncated toward zero; values beyond the int range are held at its ends.
  double t = std::isfinite(seconds) ? (double)seconds : 0.0;
  // The limits lie just inside the int range, since converting a larger value to int is undefined.
  if (t > 2.0e9) t = 2.0e9;
  if (t < -2.0e9) t = -2.0e9;
  // 3725 seconds give 1 hour and 62 - 60 = 2 minutes; -3725 gives -1 and -2, so both parts carry
  // the sign.
  int s = (int)t;
  *hours = s / 3600;
  *minutes = s / 60 - *hours * 60;
}

// Keeps what follows the last separator of any of the three kinds; a path ending in one gives an
// empty name. The memmove allows name and path to be the same buffer.
void get_name_with_path(char* name, const char* path)
{
  size_t len = guarded_len(path);
  if (len > KL_STR - 1) len = KL_STR - 1;
  size_t start = 0;
  for (size_t i = 0; i < len; i++)
    if (path[i] == ':' || path[i] == '\\' || path[i] == '/') start = i + 1;
  memmove(name, path + start, len - start);
  name[len - start] = 0;
}

// A symbol's position is its code: blank 0, '0' 1, 'A' 11, '-' 37. Both conversions below depend
// on this order.
static const char code_alphabet[] = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-";
static_assert(sizeof code_alphabet == 39, "38 symbols and the terminator");

char code_to_char(int code) { return (code >= 0 && code <= 37) ? code_alphabet[code] : '0'; }

int char_to_code(char c)
{
  // strchr would find the terminator and return 38, which is outside the codes. Characters not in
  // the alphabet, lower case among them, also give 1, the code of '0'.
  if (c == 0) return 1;
  const char* p = strchr(code_alphabet, c);
  return p ? (int)(p - code_alphabet) : 1;
}

[[noreturn]] static void glyph_line_alert(const char* what)
{
  MACIBM_alert(0, what, "", "", "", 16);
  exit(1);
}

// Rewrites a line of numbers in place as byte pairs. The result can be longer than the text ("5"
// becomes two bytes), so line must be a KL_STR buffer. Lines starting with '-' or '=' stay as they
// are.
void char_string_to_int_string(char* line)
{
  if (line[0] == '-' || line[0] == '=') return;
  char out[KL_STR + 2];
  int n_out = 0;
  int i = 0;
  auto at = [&](int k) -> char {
    if (k >= KL_STR) glyph_line_alert("Too many characters in a line!");
    return line[k];
  };
  for (;;) {
    while (at(i) == ' ') i++;
    if (at(i) == 0) break;
    int number = 0;
    // A number ends at a blank or after three characters, so "1234" is read as 123 and 4.
    for (int k = 0; k < 3 && at(i) != ' ' && at(i) != 0; k++, i++)
      number = number * 10 + char_to_int(line[i]);
    if (number < 0) continue;   // negative results are dropped
    if (n_out + 2 > KL_STR) glyph_line_alert("Too many numbers in a line!");
    // Adding 1 to both parts keeps zero bytes out, so the result is still a C string. 300 is 2 *
    // 127 + 46 and is stored as 3, 47; the largest number, 999, gives 8, 111.
    out[n_out++] = (char)(number / 127 + 1);
    out[n_out++] = (char)(number % 127 + 1);
  }
  out[n_out] = 0;
  if (n_out == KL_STR) {   // one byte too many for the buffer: cut and alert
    out[KL_STR - 1] = 0;
    memcpy(line, out, KL_STR);
    too_long(line);
  }
  memcpy(line, out, (size_t)n_out + 1);
}

// ===========================================================================
// Numbers and plane geometry
// ===========================================================================

float sign(float x) { return x < 0 ? -1.0f : 1.0f; }

float interp(float x1, float y1, float x2, float y2, float x, int extrapolate)
{
  // A vertical pair has no slope to divide by, so the mean of the two values stands in.
  if (x1 == x2) return (y1 + y2) * 0.5f;
  float y = y1 + (x - x1) * (y2 - y1) / (x2 - x1);
  // y1 may be above y2, so the limits are sorted first. From (0,10) to (10,20), x = 15 gives 25
  // when extrapolating and 20 otherwise.
  if (!extrapolate) y = fltlim(y, fltmin2(y1, y2), fltmax2(y1, y2));
  return y;
}

// Nonzero when the point lies left of the directed edge from 1 to 2 (x right, y up), with m
// widening the accepted side. For the edge (0,0) to (10,0), the point (5,-1) passes with m = 2 but
// not with m = 0. A point exactly on the line fails at m = 0, and an edge of no length gives 0.
int inside_cw_reg(float x1, float y1, float x2, float y2, float px, float py, float m)
{
  float dx = x2 - x1, dy = y2 - y1;
  // Only the branches that divide by a nonzero difference evaluate these.
  auto xl = [&]() { return x1 + (py - y1) * dx / dy; };
  auto yl = [&]() { return y1 + (px - x1) * dy / dx; };
  // Steep edges are compared along x and flat ones along y, so the division is by the larger
  // difference. The margin m is therefore measured along that axis, not square to the edge.
  if (dx > 0) {
    if (dx < dy) return px - m < xl();
    if (dx >= -dy) return yl() < py + m;
    return px + m > xl();
  }
  if (dx < 0) {
    if (dy > -dx) return px - m < xl();
    if (dy >= dx) return py - m < yl();
    return px + m > xl();
  }
  if (dy > 0) return px - m < x1;
  if (dy < 0) return px + m > x1;
  return 0;
}

// ===========================================================================
// Navigation text helpers
// ===========================================================================

void get_rway_strings(int runway, char* near, char* far)
{
  // An index outside the table leaves both texts empty. Otherwise each buffer needs six bytes, as
  // in "2 7 L" with its terminator.
  near[0] = far[0] = 0;
  if (runway < 0 || runway >= RWY_WRL_CAP) return;
  const char* num = rwy_numstr[runway];
  char side = num[2];
  near[0] = num[0];
  near[1] = ' ';
  near[2] = num[1];
  near[3] = ' ';
  near[4] = side;
  near[5] = 0;
  if (num[0] == 'x') {
    strcpy(far, "xxx");
    return;
  }
  char two[3] = {num[0], num[1], 0};
  int n = str_to_int(two);
  // The opposite end points 18 tens of degrees away: 09 gives 27, while 27 gives 45, which wraps
  // to 9 and is written "0 9".
  int r = n + 18;
  if (r < 1) r = n + 54;
  else if (r > 36) r = n - 18;
  if (r < 0 || r > 99) r = 0;   // only a number text that is not a number gets here
  int k = 0;
  far[k++] = (char)('0' + r / 10);
  far[k++] = ' ';
  far[k++] = (char)('0' + r % 10);
  far[k++] = ' ';
  // Left and right swap when the runway is seen from its other end; the centre stays the centre.
  switch (side) {
    case 'L': far[k++] = 'R'; break;
    case 'R': far[k++] = 'L'; break;
    case 'C': far[k++] = 'C'; break;
    case 'x': far[k++] = 'x'; break;
    default: break;
  }
  far[k] = 0;
}

// Sign and `digits` digits of the magnitude of v.
static int put_signed(char* out, int v, int digits)
{
  // Digits are filled in from the right with leading zeros, so 5 in two digits is "+05". No
  // terminator is written; the return value is the length to advance by.
  out[0] = (v < 0) ? '-' : '+';
  int mag = v < 0 ? -v : v;
  for (int d = digits; d >= 1; d--) {
    out[d] = (char)('0' + mag % 10);
    mag /= 10;
  }
  return digits + 1;
}

void return_latlon_str_ENV(int lat, int lon, char* out)
{
  if (lat < -90) lat = -90;
  if (lat > 90) lat = 90;
  if (lon < -180) lon = -180;
  if (lon > 180) lon = 180;
  // Shifting to a non-negative range before dividing makes the truncation round down, also for
  // negative degrees: -34 becomes 56, then 50, then -40. Dividing -34 directly would give -30.
  int lat10 = ((lat + 90) / 10) * 10 - 90;
  int lon10 = ((lon + 180) / 10) * 10 - 180;
  int k = 0;
  k += put_signed(out + k, lat10, 2);
  k += put_signed(out + k, lon10, 3);
  out[k++] = '\\';
  k += put_signed(out + k, lat, 2);
  k += put_signed(out + k, lon, 3);
  // The five bytes include the terminator. For -34, -118 the whole text is "-40-120\-34-118.env",
  // 20 bytes with it.
  memcpy(out + k, ".env", 5);
}

int get_index_from_id(const char* id_in, int type, int* index)
{
  // Two- and three-character identifiers come padded with blanks; the
  // padding is trimmed on a copy, the caller's text stays as it is.
  char id[8];
  size_t n = strnlen(id_in, sizeof id - 1);
  memcpy(id, id_in, n);
  id[n] = 0;
  // The fourth character goes first, then the third, so "AB" padded to four also ends as "AB".
  if (n > 3 && id[3] == ' ') id[3] = 0;
  if (n > 2 && id[2] == ' ') id[2] = 0;

  // This type needs no search: index 0 is reported as found whatever the identifier.
  if (type == 13) {
    *index = 0;
    return 1;
  }

  const float ref_lat = flt[0].lat, ref_lon = flt[0].lon;
  // Larger than any distance possible in degrees (about 402), so the first match is always taken.
  // Of several entries with one identifier the nearest to flt[0] wins, the earlier on a tie; with
  // no match *index is left unwritten.
  float best = 999.9f;
  int found = 0;
  auto consider = [&](int i, float lat, float lon) {
    float dlat = lat - ref_lat, dlon = lon - ref_lon;
    float dist = sqrtf(dlat * dlat + dlon * dlon);
    if (dist < best) {
      best = dist;
      *index = i;
      found = 1;
    }
  };

  if (type == 1) {
    // The max counters are the last index in use, not a count, hence the inclusive loop and the
    // cap at CAP - 1.
    int last = apt_wrl_max < APT_WRL_CAP ? apt_wrl_max : APT_WRL_CAP - 1;
    for (int i = 0; i <= last; i++) {
      if (strncmp(apt_id[i], id, 4) != 0) continue;
      // An airport is placed by the runway at its apt_lo_ind; one without a valid runway index
      // cannot be ranked and is skipped.
      int r = apt_lo_ind[i];
      if (r < 0 || r >= RWY_WRL_CAP) continue;
      consider(i, rwy_lat[r], rwy_lon[r]);
    }
  } else if (type == 11) {
    int last = fix_wrl_max < FIX_WRL_CAP ? fix_wrl_max : FIX_WRL_CAP - 1;
    for (int i = 0; i <= last; i++)
      if (strncmp(fix_name[i], id, sizeof fix_name[i]) == 0) consider(i, fix_lat[i], fix_lon[i]);
  } else {
    int last = nav_wrl_max < NAV_WRL_CAP ? nav_wrl_max : NAV_WRL_CAP - 1;
    for (int i = 0; i <= last; i++)
      if (nav_type[i] == type && strncmp(nav_id[i], id, sizeof nav_id[i]) == 0)
        consider(i, nav_lat[i], nav_lon[i]);
  }
  return found;
}

// The angle between true north at a point and north at the reference meridian, in the units of
// lon. It is zero on the equator and on that meridian; at latitude 30, two degrees west of it, 2 *
// 0.5 gives 1.
float z_north_os(float lat, float lon)
{
  int p = (mnw.planet == 1) ? 1 : 0;
  float ref_lon = env.lon_wes + lon_secs_os[p];
  return (ref_lon - lon) * sinf(lat * con.degtorad);
}
