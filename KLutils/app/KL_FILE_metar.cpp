// KL_FILE_metar.cpp -- the downloaded weather reports: picking the report of
// the region airport nearest a position out of "metar.skf" and decoding its
// groups into the simulation's weather values.
//
// The groups are read by position, as the reports are written: a character
// that should be a digit and is not counts as 0 ('+' as 1, '-' as -1), so a
// damaged group gives a poor value, never a failure.  Where two rules could
// take one group the order is fixed: "9999" is ten nautical miles before it
// could be read as metres after the wind, and a fraction "1/2SM" is half a
// mile before the general miles form reads it.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "INLINE.h"
#include "KL_FILE.h"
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

// A speed starting at character k: that digit, then up to two more appended
// as decimal digits until one of the stop characters or the group's end.
float speed_from(const group& g, int k, const char* stops)
{
  int v = dig(g.at(k));
  for (int m = k + 1; m <= k + 2; m++) {
    const char c = g.at(m);
    if (c == 0 || strchr(stops, c)) break;
    v = v * 10 + dig(c);
  }
  return (float)v;
}

// Reads the next line into buf (at most kLineKeep characters, the rest of a
// longer line dropped); false at the end of the file with nothing read.
bool read_line(FILE* f, char* buf, int* len)
{
  int n = 0, c;
  bool any = false;
  while ((c = getc(f)) != EOF) {
    any = true;
    if (c == '\r' || c == '\n') break;
    if (n < kLineKeep) buf[n++] = (char)c;
  }
  buf[n] = 0;
  *len = n;
  return any;
}

// The station of a report line: the four characters from the seventh on
// after "METAR " or "SPECI ", else the line's first four.
const char* station_of(const char* line, int len)
{
  if (len >= 10 && (!strncmp(line, "METAR", 5) || !strncmp(line, "SPECI", 5))) return line + 6;
  return line;
}

struct precip_code {
  const char* code;
  int cls, level;
};
constexpr precip_code kPrecip[] = {
    {"DZ", 1, 1}, {"RA", 1, 3}, {"SG", 1, 2}, {"SN", 1, 3},
    {"GS", 2, 2}, {"GR", 2, 3}, {"SQ", 2, 3}, {"TS", 2, 3},
};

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

int get_METAR(float lat, float lon, float* time, int* cloud_type, float* cloud_base, float* cloud_top,
              float* visibility, int* precip_class, int* precip_level, float* temperature, float* dewpoint,
              float* wind_dir, float* wind_speed, float* gust, float* pressure)
{
  char path[KL_STR + 16];
  snprintf(path, sizeof path, "%smetar.skf", app_path);
  set_dir_chars(path);
  FILE* f = plat_fopen_read(path);
  if (!f) return -1;

  static int cand[APT_WRL_CAP];
  const int ncand = region_airports(cand);

  static char line[kLineKeep + 1], best[kLineKeep + 1];
  int len = 0, best_apt = -1;
  double best_d = 0;
  while (read_line(f, line, &len)) {
    if (len <= 10) continue;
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
  if (best_apt < 0) return -1;

  const float elev = apt_h[best_apt];   // m
  for (int k = 0; k < 2; k++) {
    cloud_type[k] = 0;
    cloud_base[k] = 99999.0f * con.fttomtrs;
    cloud_top[k] = 0;
  }
  *precip_class = 0;
  *precip_level = 0;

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

  int wind_group = -9, vis_group = -9, layers = 0;
  for (int k = 0; k < ng; k++) {
    const group& G = g[k];
    if (G.is("RMK")) break;

    if (G.n == 7 && G.at(6) == 'Z')
      *time = (float)(36000 * dig(G.at(2)) + 3600 * dig(G.at(3)) + 600 * dig(G.at(4)) + 60 * dig(G.at(5)));

    if (G.ends("KT") && !G.begins("WS")) {
      *wind_dir = G.begins("VRB") ? (float)rand15() * 360.0f / 32767.0f
                                  : (float)(100 * dig(G.at(0)) + 10 * dig(G.at(1)) + dig(G.at(2)));
      *wind_speed = speed_from(G, 3, "GKT");
      *gust = 0;
      for (int m = 0; m < G.n; m++)
        if (G.s[m] == 'G') *gust = speed_from(G, m + 1, "KT") - *wind_speed;
      wind_group = k;
    }

    if (G.begins("WS") && G.at(5) == '/') *gust = speed_from(G, 9, "KT") - *wind_speed;

    // Visibility, in the fixed order of its forms.
    const float sm_m = con.sm_to_nm * con.nmtomtrs;
    if (G.n == 5 && is_digit(G.at(0)) && G.at(1) == '/' && is_digit(G.at(2)) && G.ends("SM")) {
      if (G.at(2) != '0') {   // a zero below the line is no distance
        *visibility = (float)dig(G.at(0)) / (float)dig(G.at(2)) * sm_m;
        vis_group = k;
      }
    } else if (G.ends("SM")) {
      float miles = (float)dig(G.at(G.n - 3));
      if (G.n > 3) miles += 10.0f * (float)dig(G.at(G.n - 4));
      *visibility = miles * sm_m;
      vis_group = k;
    } else if (G.is("9999")) {
      *visibility = 10.0f * con.nmtomtrs;
      vis_group = k;
    } else if (k == wind_group + 1 && G.n > 0 && G.n < 5 && all_digits(G, 0, G.n)) {
      *visibility = (float)atoi(std::string(G.s, G.n).c_str());
      vis_group = k;
    }

    // Weather: the group right after the visibility; a value is only raised.
    if (k == vis_group + 1) {
      for (const precip_code& c : kPrecip)
        if (G.contains(c.code)) {
          if (*precip_class < c.cls) *precip_class = c.cls;
          if (*precip_level < c.level) *precip_level = c.level;
        }
    }

    if (G.n == 6 && layers < 2) {
      int type = 0;
      if (G.begins("FEW") || G.begins("SCT")) type = 2;
      else if (G.begins("BKN")) type = 3;
      else if (G.begins("OVC")) type = 4;
      if (type) {
        const float base = elev + (float)(100 * (100 * dig(G.at(3)) + 10 * dig(G.at(4)) + dig(G.at(5)))) * con.fttomtrs;
        float& b = cloud_base[layers];
        float& t = cloud_top[layers];
        if (base < b) b = base;
        if (base + 1000.0f > t) t = base + 1000.0f;
        cloud_type[layers] = (type == 2 && b > 3000.0f) ? 1 : type;
        layers++;
      }
    }

    if (G.n == 5 && (G.at(0) == 'A' || G.at(0) == 'Q') && all_digits(G, 1, 5)) {
      const int d1 = dig(G.at(1)), d2 = dig(G.at(2)), d3 = dig(G.at(3)), d4 = dig(G.at(4));
      if (G.at(0) == 'A') *pressure = (float)(10 * d1 + d2) + 0.1f * (float)d3 + 0.01f * (float)d4;
      else *pressure = (float)(1000 * d1 + 100 * d2 + 10 * d3 + d4) * 29.92f / 1013.25f;
    }

    // Temperature and dewpoint: tt/dd with an optional M before either pair.
    {
      int p = 0, sign_t = 1, sign_d = 1;
      if (G.at(p) == 'M') { sign_t = -1; p++; }
      const bool tt = is_digit(G.at(p)) && is_digit(G.at(p + 1)) && G.at(p + 2) == '/';
      if (tt) {
        const int t = 10 * dig(G.at(p)) + dig(G.at(p + 1));
        int q = p + 3;
        if (G.at(q) == 'M') { sign_d = -1; q++; }
        if (is_digit(G.at(q)) && is_digit(G.at(q + 1)) && q + 2 == G.n) {
          const int d = 10 * dig(G.at(q)) + dig(G.at(q + 1));
          *temperature = (float)(sign_t * t) + 2.0f * elev * con.mtrstoft / 1000.0f;
          *dewpoint = (float)(sign_d * d);
        }
      }
    }
  }
  return best_apt;
}
