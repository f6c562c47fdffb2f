// KL_FILE_metar.cpp -- the downloaded weather reports: picking the report of
// the region airport nearest a position out of "metar.skf" and decoding its
// groups into the simulation's weather values.
//
// Each group is recognised by its whole form, as the reports are written;
// a group of no known form changes nothing.  Where two rules could take one
// group the order is fixed: the wind first, then the visibility ("9999" is
// ten nautical miles before it could be read as metres after the wind, and a
// short number before a fraction of a mile is whole miles, never metres),
// then weather, clouds, pressure and temperature.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_FILE_metar.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "platform.h"

namespace {

constexpr int kLineKeep = 499;   // characters of a line kept
constexpr int kMaxGroups = 40;   // groups of a report decoded

// A group: its characters in the line, with 0 read past its end.
struct group {
  const char* s = nullptr;
  int n = 0;
  char at(int k) const { return (k >= 0 && k < n) ? s[k] : 0; }
  bool is(const char* t) const { return n == (int)strlen(t) && !memcmp(s, t, n); }
  bool is_len(int m) const { return n == m; }
  bool begins(const char* t) const { const int m = (int)strlen(t); return n >= m && !memcmp(s, t, m); }
  bool ends(const char* t) const { const int m = (int)strlen(t); return n >= m && !memcmp(s + n - m, t, m); }
  bool contains(const char* t) const
  {
    for (int k = 0; k + 1 < n; k++)
      if (s[k] == t[0] && s[k + 1] == t[1]) return true;
    return false;
  }
};

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One character as a digit: '+' is 1, '-' is -1, any other non-digit 0.
inline int dig(char c)
{
  if (is_digit(c)) return c - '0';
  if (c == '+') return 1;
  if (c == '-') return -1;
  return 0;
}

bool all_digits(const group& g, int from, int to)
{
  for (int k = from; k < to; k++)
    if (!is_digit(g.at(k))) return false;
  return true;
}

// Reads the next line into buf (at most kLineKeep characters, the rest of a
// longer line dropped); false at the end of the file with nothing read.
// `text` is cleared when the line holds a byte no report has (a control
// character or one past 7-bit text).
bool read_line(FILE* f, char* buf, int* len, bool* text)
{
  int n = 0, c;
  bool any = false;
  while ((c = getc(f)) != EOF) {
    any = true;
    if (c == '\r' || c == '\n') break;
    if ((c < 0x20 && c != '\t') || c >= 0x7f) *text = false;
    if (n < kLineKeep) buf[n++] = (char)c;
  }
  buf[n] = 0;
  *len = n;
  return any;
}

// A damaged weather file is said once for each time it is found so.
void say_damaged(const char* path)
{
  static char said[KL_STR + 16];
  if (!xer || !strcmp(said, path)) return;
  snprintf(said, sizeof said, "%s", path);
  fprintf(xer, "The weather file \"%s\" is damaged (it holds bytes that are not text): it is not read, and the "
               "weather set in the program stays.\n", path);
  fflush(xer);
}

// The words a report may carry before its station.
bool is_report_word(const group& g) { return g.is("METAR") || g.is("SPECI") || g.is("COR") || g.is("AUTO"); }

// The station of a report line: the four characters from the seventh on
// after "METAR " or "SPECI ", else the line's first four; a "COR " or
// "AUTO " before the station is passed over.
const char* station_of(const char* line, int len)
{
  const char* p = line;
  if (len >= 10 && (!strncmp(line, "METAR", 5) || !strncmp(line, "SPECI", 5))) p = line + 6;
  for (bool again = true; again;) {
    again = false;
    for (const char* w : {"COR ", "AUTO "}) {
      const size_t m = strlen(w);
      if ((size_t)(line + len - p) > m + 4 && !strncmp(p, w, m)) {
        p += m;
        again = true;
      }
    }
  }
  return p;
}

// A group that ends the observation: what follows is a forecast of change
// or remarks, not the weather seen.
bool ends_observation(const group& g)
{
  return g.is("RMK") || g.is("TEMPO") || g.is("BECMG") || g.is("NOSIG");
}

// The limits of the possible; a group beyond them is refused.
constexpr float kMaxWind = 250;                    // kt, wind and gust
constexpr float kMinInHg = 25, kMaxInHg = 35;      // inHg, sea-level pressure
constexpr int kMinHpa = 850, kMaxHpa = 1090;       // hPa
constexpr int kMinTempC = -90, kMaxTempC = 60;     // degrees C
constexpr int kMaxCloudFt = 60000;                 // ft above the field
// "9999" and "CAVOK": ten kilometres or more, read as ten nautical miles.
constexpr float kTenKm = 10 * 1852.0f;             // m

int digits_value(const group& g, int from, int to)
{
  int v = 0;
  for (int k = from; k < to; k++) v = v * 10 + dig(g.at(k));
  return v;
}

// A wind group: ddd (or "VRB"), two or three digits of speed, optionally
// 'G' and two or three digits of gust, then the unit "KT", "MPS" or "KMH";
// speeds come back in knots.  "/////KT" and other damaged forms are no wind.
struct wind_read {
  bool variable = false, has_gust = false;
  int dir = 0;
  float speed = 0, gust = 0;
};
bool read_wind(const group& g, wind_read* w)
{
  float to_kt;
  int body;
  if (g.ends("KT")) { to_kt = 1; body = g.n - 2; }
  else if (g.ends("MPS")) { to_kt = 3600.0f / 1852.0f; body = g.n - 3; }
  else if (g.ends("KMH")) { to_kt = 1000.0f / 1852.0f; body = g.n - 3; }
  else return false;
  if (body < 5) return false;
  if (g.begins("VRB")) w->variable = true;
  else if (all_digits(g, 0, 3)) w->dir = digits_value(g, 0, 3);
  else return false;
  int k = 3;
  const int s0 = k;
  while (k < body && is_digit(g.at(k)) && k - s0 < 3) k++;
  if (k - s0 < 2) return false;
  w->speed = (float)digits_value(g, s0, k) * to_kt;
  if (k < body && g.at(k) == 'G') {
    const int g0 = ++k;
    while (k < body && is_digit(g.at(k)) && k - g0 < 3) k++;
    if (k - g0 < 2) return false;
    w->has_gust = true;
    w->gust = (float)digits_value(g, g0, k) * to_kt;
  }
  return k == body;
}

// The range a variable wind swings through: "190V260".
bool is_direction_range(const group& g) { return g.n == 7 && all_digits(g, 0, 3) && g.at(3) == 'V' && all_digits(g, 4, 7); }

// A fraction of a statute mile, "1/2SM", "M1/4SM", "5/16SM".
bool is_fraction_sm(const group& g)
{
  if (!g.ends("SM")) return false;
  const int s = g.at(0) == 'M' || g.at(0) == 'P' ? 1 : 0, end = g.n - 2;
  int k = s;
  while (k < end && is_digit(g.at(k))) k++;
  if (k == s || k - s > 2 || g.at(k) != '/') return false;
  const int d0 = ++k;
  while (k < end && is_digit(g.at(k))) k++;
  return k == end && k - d0 >= 1 && k - d0 <= 2;
}

// Statute miles: whole ("10SM", "P6SM") or a fraction ("3/4SM").  "P" is
// more than the figure and reads as the figure; "M" is less than it and
// reads as half of it ("M1/4SM", below a quarter mile, is an eighth).  A
// lone "SM" or a zero below the line is no visibility.
bool read_miles(const group& g, float* miles)
{
  if (!g.ends("SM")) return false;
  const bool less = g.at(0) == 'M';
  const int s = less || g.at(0) == 'P' ? 1 : 0, end = g.n - 2;
  float v;
  if (is_fraction_sm(g)) {
    int k = s;
    while (g.at(k) != '/') k++;
    const int num = digits_value(g, s, k), den = digits_value(g, k + 1, end);
    if (den == 0) return false;
    v = (float)num / (float)den;
  } else {
    if (end - s < 1 || end - s > 3 || !all_digits(g, s, end)) return false;
    v = (float)digits_value(g, s, end);
  }
  *miles = less ? 0.5f * v : v;
  return true;
}

struct precip_code {
  const char* code;
  int cls, level;
};
constexpr precip_code kPrecip[] = {
    {"DZ", 1, 1}, {"RA", 1, 3}, {"SG", 1, 2}, {"SN", 1, 3},
    {"GS", 2, 2}, {"GR", 2, 3}, {"SQ", 2, 3}, {"TS", 2, 3},
};

// A weather group: an intensity ('-' light, none moderate, '+' heavy, "VC"
// nearby, read as light), then two-letter codes of the known kinds, for
// example "-SHRA", "+TSRAGR", "FG", "VCTS".  The precipitation codes give
// their class, and a level of 1, 2 or 3 by the intensity, never above the
// code's own level (drizzle is always light).
bool read_weather(const group& g, int* cls, int* level)
{
  static const char* const kCodes[] = {"MI", "BC", "PR", "DR", "BL", "SH", "TS", "FZ", "DZ", "RA",
                                       "SN", "SG", "IC", "PL", "GR", "GS", "UP", "BR", "FG", "FU",
                                       "VA", "DU", "SA", "HZ", "PY", "PO", "SQ", "FC", "SS", "DS"};
  int k = 0, strength = 2;
  if (g.at(0) == '-') { strength = 1; k = 1; }
  else if (g.at(0) == '+') { strength = 3; k = 1; }
  else if (g.begins("VC")) { strength = 1; k = 2; }
  if (k >= g.n || (g.n - k) % 2) return false;
  int c = 0, l = 0;
  for (; k < g.n; k += 2) {
    bool known = false;
    for (const char* code : kCodes)
      if (g.s[k] == code[0] && g.s[k + 1] == code[1]) known = true;
    if (!known) return false;
    for (const precip_code& p : kPrecip)
      if (g.s[k] == p.code[0] && g.s[k + 1] == p.code[1]) {
        c = c > p.cls ? c : p.cls;
        const int lv = strength < p.level ? strength : p.level;
        l = l > lv ? l : lv;
      }
  }
  *cls = c;
  *level = l;
  return true;
}

// A cloud layer: "FEW", "SCT", "BKN" or "OVC" and three digits of hundreds
// of feet, with a cloud kind after it or not ("BKN015CB", "FEW025TCU"); a
// vertical visibility "VV001" is an overcast ceiling at that height.  1: a
// layer; 0: no layer (not a cloud group, or the height unknown, "OVC///");
// -1: a height above what any cloud reaches.
struct cloud_layer {
  int type = 0;
  float base_ft = 0, base = 0;
};
int read_cloud(const group& g, cloud_layer* c)
{
  int type = 0, h = 3;
  if (g.begins("FEW") || g.begins("SCT")) type = 2;
  else if (g.begins("BKN")) type = 3;
  else if (g.begins("OVC")) type = 4;
  else if (g.begins("VV")) { type = 4; h = 2; }
  if (!type || g.n < h + 3) return 0;
  const group rest{g.s + h + 3, g.n - h - 3};
  if (!(rest.n == 0 || rest.is("CB") || rest.is("TCU") || rest.is("///"))) return 0;
  if (!all_digits(g, h, h + 3)) return 0;
  const int ft = 100 * digits_value(g, h, h + 3);
  if (ft > kMaxCloudFt) return -1;
  c->type = type;
  c->base_ft = (float)ft;
  return 1;
}

// A group refused as outside the possible is named in "Error.out", once
// for the run however often the report is read again.
void refuse(const char* station, const group& g)
{
  static std::set<std::string> named;
  std::string key = std::string(station, strnlen(station, 4)) + " " + std::string(g.s, g.n);
  if (named.count(key) || named.size() > 1000) return;
  named.insert(key);
  if (!xer) return;
  fprintf(xer, "Refused the weather report group \"%.*s\" of %.4s: its value is outside the possible.\n", g.n,
          g.s, station);
  fflush(xer);
}

// The airports a report may belong to: the region's, with a four-character
// identifier and a runway record to measure from.
int region_airports(int* list)
{
  int n = 0;
  for (int a = 0; a <= apt_wrl_max && a < APT_WRL_CAP; a++) {
    if (!apt_inreg[a] || strnlen(apt_id[a], APT_ID_LEN) < 4) continue;
    const int r = apt_lo_ind[a];
    if (r < 0 || r > rwy_wrl_max || r >= RWY_WRL_CAP || apt_hi_ind[a] < r) continue;
    list[n++] = a;
  }
  return n;
}

}  // namespace

static int metar_outcome = METAR_MISSING;

int metar_last_outcome() { return metar_outcome; }

namespace {

// The clean slate of one report: every result "not reported".
void clean_slate(metar_report* r)
{
  memset(r, 0, sizeof *r);
  for (int k = 0; k < 2; k++) r->cloud_base[k] = 99999.0f * con.fttomtrs;
  r->wind_dir = -1;
  r->wind_speed = -1;
}

// A day-and-time group "ddhhmmZ" of a day 1..31, an hour 0..23 and a
// minute 0..59: its seconds after midnight.  -1 for a group of that shape
// outside the day, -2 for a group of another shape.
int time_group(const group& G)
{
  if (!(G.n == 7 && G.at(6) == 'Z' && all_digits(G, 0, 6))) return -2;
  const int day = digits_value(G, 0, 2), h = digits_value(G, 2, 4), m = digits_value(G, 4, 6);
  if (day < 1 || day > 31 || h > 23 || m > 59) return -1;
  return 3600 * h + 60 * m;
}

// The groups that say the sky holds no cloud of concern.
bool is_clear_sky(const group& G) { return G.is("SKC") || G.is("CLR") || G.is("NSC") || G.is("NCD"); }

}  // namespace

int read_METAR(float lat, float lon, metar_report* r)
{
  clean_slate(r);
  char path[KL_STR + 16];
  snprintf(path, sizeof path, "%smetar.skf", app_path);
  set_dir_chars(path);
  FILE* f = plat_fopen_read(path);
  if (!f) {
    metar_outcome = plat_is_file(plat_resolve_case(path)) ? METAR_UNREADABLE : METAR_MISSING;
    return -1;
  }

  static int cand[APT_WRL_CAP];
  const int ncand = region_airports(cand);

  static char line[kLineKeep + 1], best[kLineKeep + 1];
  int len = 0, best_apt = -1, reports = 0;
  double best_d = 0;
  bool text = true;
  while (read_line(f, line, &len, &text)) {
    if (len <= 10) continue;
    reports++;
    const char* id = station_of(line, len);
    for (int k = 0; k < ncand; k++) {
      const int a = cand[k];
      if (memcmp(apt_id[a], id, 4)) continue;
      const int r = apt_lo_ind[a];
      const double dy = (double)lat - rwy_lat[r], dx = (double)lon - rwy_lon[r];
      const double d = sqrt(dx * dx + dy * dy);
      if (best_apt < 0 || d < best_d) {
        best_apt = a;
        best_d = d;
        memcpy(best, line, (size_t)len + 1);
      }
    }
  }
  fclose(f);
  if (!text) {
    metar_outcome = METAR_DAMAGED;
    say_damaged(path);
    return -1;
  }
  if (best_apt < 0) {
    metar_outcome = reports ? METAR_NO_STATION : METAR_NO_REPORTS;
    return -1;
  }
  metar_outcome = METAR_FOUND;

  const float elev = apt_h[best_apt];   // m

  group g[kMaxGroups];
  int ng = 0;
  for (const char* p = best; *p && ng < kMaxGroups;) {
    while (*p == ' ' || *p == '\t') p++;
    if (!*p) break;
    const char* q = p;
    while (*q && *q != ' ' && *q != '\t') q++;
    g[ng].s = p;
    g[ng].n = (int)(q - p);
    ng++;
    p = q;
  }

  // The observation begins after the station; "METAR", "SPECI", "COR" and
  // "AUTO" before it are words of the report, not the station.
  int first = 0;
  while (first < ng && is_report_word(g[first])) first++;
  first++;
  const char* station = first - 1 < ng ? g[first - 1].s : best;

  const float sm_m = con.sm_to_nm * con.nmtomtrs;
  int wind_group = -9, dirvar_group = -9;
  cloud_layer low[2];
  int nlow = 0;
  for (int k = first; k < ng; k++) {
    const group& G = g[k];
    if (ends_observation(G)) break;

    const int seconds = time_group(G);
    if (seconds == -1) refuse(station, G);
    if (seconds >= 0) {
      r->time = (float)seconds;
      r->given |= METAR_GIVEN_TIME;
    }
    if (seconds != -2) continue;

    // A wind group, even one with its values unknown ("/////KT"), is where
    // a metric visibility may follow.
    if ((G.ends("KT") || G.ends("MPS") || G.ends("KMH")) && !G.begins("WS")) wind_group = k;
    wind_read w;
    if (read_wind(G, &w)) {
      if (w.dir > 360 || w.speed > kMaxWind || w.gust > kMaxWind || (w.has_gust && w.gust < w.speed)) {
        refuse(station, G);
      } else {
        r->wind_dir = w.variable ? (float)rand15() * 360.0f / 32767.0f : (float)w.dir;
        r->wind_speed = w.speed;
        r->gust = w.has_gust ? w.gust - w.speed : 0;
        r->given |= METAR_GIVEN_WIND;
      }
      continue;
    }
    if (is_direction_range(G)) {
      if (k == wind_group + 1) dirvar_group = k;
      continue;
    }

    // Visibility.
    if (G.is("CAVOK")) {
      r->visibility = kTenKm;
      r->given |= METAR_GIVEN_VIS | METAR_GIVEN_CLOUDS;
      nlow = 0;   // and no cloud of concern
      continue;
    }
    if (is_clear_sky(G)) {
      r->given |= METAR_GIVEN_CLOUDS;
      continue;
    }
    float miles = 0;
    if (read_miles(G, &miles)) {
      // A whole number of miles written before a fraction: "1 1/2SM".
      if (k > first && is_fraction_sm(G) && g[k - 1].n <= 2 && all_digits(g[k - 1], 0, g[k - 1].n))
        miles += (float)atoi(std::string(g[k - 1].s, g[k - 1].n).c_str());
      r->visibility = miles * sm_m;
      r->given |= METAR_GIVEN_VIS;
      continue;
    }
    if (G.is("9999") || G.is("9999NDV")) {
      r->visibility = kTenKm;
      r->given |= METAR_GIVEN_VIS;
      continue;
    }
    const bool metres_place = k == wind_group + 1 || k == dirvar_group + 1;
    const bool before_fraction = k + 1 < ng && is_fraction_sm(g[k + 1]);
    if (metres_place && !before_fraction && G.n > 0 && G.n < 5 && all_digits(G, 0, G.n)) {
      r->visibility = (float)atoi(std::string(G.s, G.n).c_str());
      r->given |= METAR_GIVEN_VIS;
      continue;
    }
    if (metres_place && G.is_len(7) && all_digits(G, 0, 4) && G.ends("NDV")) {
      r->visibility = (float)atoi(std::string(G.s, 4).c_str());
      r->given |= METAR_GIVEN_VIS;
      continue;
    }

    // Weather: anywhere in the observation; a value is only ever raised.
    int wclass = 0, wlevel = 0;
    if (read_weather(G, &wclass, &wlevel)) {
      if (r->precip_class < wclass) r->precip_class = wclass;
      if (r->precip_level < wlevel) r->precip_level = wlevel;
      continue;
    }

    cloud_layer c;
    const int cloud = read_cloud(G, &c);
    if (cloud < 0) refuse(station, G);
    if (cloud > 0) {
      r->given |= METAR_GIVEN_CLOUDS;
      c.base = elev + c.base_ft * con.fttomtrs;
      // Keep the two lowest layers, lowest first.
      if (nlow < 2) low[nlow++] = c;
      else if (c.base < low[1].base) low[1] = c;
      if (nlow == 2 && low[1].base < low[0].base) std::swap(low[0], low[1]);
      continue;
    }

    if (G.n == 5 && (G.at(0) == 'A' || G.at(0) == 'Q') && all_digits(G, 1, 5)) {
      const int d1 = dig(G.at(1)), d2 = dig(G.at(2)), d3 = dig(G.at(3)), d4 = dig(G.at(4));
      float inhg;
      bool ok;
      if (G.at(0) == 'A') {
        inhg = (float)(10 * d1 + d2) + 0.1f * (float)d3 + 0.01f * (float)d4;
        ok = inhg >= kMinInHg && inhg <= kMaxInHg;
      } else {
        const int hpa = 1000 * d1 + 100 * d2 + 10 * d3 + d4;
        inhg = (float)hpa * 29.92f / 1013.25f;
        ok = hpa >= kMinHpa && hpa <= kMaxHpa;
      }
      if (ok) {
        r->pressure = inhg;
        r->given |= METAR_GIVEN_PRESS;
      } else {
        refuse(station, G);
      }
      continue;
    }

    // Temperature and dewpoint: tt/dd with an optional M before either pair.
    {
      int p = 0, sign_t = 1, sign_d = 1;
      if (G.at(p) == 'M') { sign_t = -1; p++; }
      const bool tt = is_digit(G.at(p)) && is_digit(G.at(p + 1)) && G.at(p + 2) == '/';
      if (tt) {
        const int t = sign_t * (10 * dig(G.at(p)) + dig(G.at(p + 1)));
        int q = p + 3;
        if (G.at(q) == 'M') { sign_d = -1; q++; }
        if (is_digit(G.at(q)) && is_digit(G.at(q + 1)) && q + 2 == G.n) {
          const int d = sign_d * (10 * dig(G.at(q)) + dig(G.at(q + 1)));
          if (t < kMinTempC || t > kMaxTempC || d < kMinTempC || d > t) {
            refuse(station, G);
          } else {
            r->temperature = (float)t + 2.0f * elev * con.mtrstoft / 1000.0f;
            r->dewpoint = (float)d;
            r->given |= METAR_GIVEN_TEMP;
          }
        }
      }
    }
  }

  for (int k = 0; k < nlow; k++) {
    r->cloud_base[k] = low[k].base;
    r->cloud_top[k] = low[k].base + 1000.0f;
    r->cloud_type[k] = (low[k].type == 2 && low[k].base > 3000.0f) ? 1 : low[k].type;
  }
  return best_apt;
}

// The weather feed's reading: the clouds and precipitation are the
// report's, every other result keeps its value where the report gives
// nothing for it, so a report that lacks a group leaves the weather the
// simulation already has.
int get_METAR(float lat, float lon, float* time, int* cloud_type, float* cloud_base, float* cloud_top,
              float* visibility, int* precip_class, int* precip_level, float* temperature, float* dewpoint,
              float* wind_dir, float* wind_speed, float* gust, float* pressure)
{
  metar_report r;
  const int a = read_METAR(lat, lon, &r);
  if (a < 0) return a;
  for (int k = 0; k < 2; k++) {
    cloud_type[k] = r.cloud_type[k];
    cloud_base[k] = r.cloud_base[k];
    cloud_top[k] = r.cloud_top[k];
  }
  *precip_class = r.precip_class;
  *precip_level = r.precip_level;
  if (r.given & METAR_GIVEN_TIME) *time = r.time;
  if (r.given & METAR_GIVEN_VIS) *visibility = r.visibility;
  if (r.given & METAR_GIVEN_TEMP) {
    *temperature = r.temperature;
    *dewpoint = r.dewpoint;
  }
  if (r.given & METAR_GIVEN_WIND) {
    *wind_dir = r.wind_dir;
    *wind_speed = r.wind_speed;
    *gust = r.gust;
  }
  if (r.given & METAR_GIVEN_PRESS) *pressure = r.pressure;
  return a;
}
