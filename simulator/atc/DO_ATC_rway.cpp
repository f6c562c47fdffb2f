// DO_ATC_rway.cpp -- the runway in use at an airport, from the surface wind
// or a localizer serving the field, and the ATIS broadcast that names it.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "DO_ATC.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"

static bool valid_airport(int apt) { return apt >= 0 && apt <= apt_wrl_max && apt < APT_WRL_CAP; }

static bool valid_runway(int r) { return r >= 0 && r <= rwy_wrl_max && r < RWY_WRL_CAP; }

// An airport's position is that of its first runway.
static void airport_position(int apt, float* lat, float* lon)
{
  const int r = apt_lo_ind[apt];
  *lat = valid_runway(r) ? rwy_lat[r] : 0.0f;
  *lon = valid_runway(r) ? rwy_lon[r] : 0.0f;
}

// A localizer's course; the database may carry more above the thousands.
static float course_of(int n) { return fmodf(nav_hdng[n], 1000.0f); }

// The size of the angle between two courses, degrees 0..180.
static float angle_between(float a, float b) { return fabsf(wrap180_any((double)a - (double)b)); }

// The report everything here may read: the downloaded one when asked for
// and live weather is on, else the simulated atmosphere.
struct field_weather {
  float time;
  int cld_type[2];
  float base[2], tops[2];
  float vis;
  int precip;
  float temp, dewp;
  float wind_dir, wind_spd, gust;
  float press;
};

static field_weather weather_at(int apt, int use_metar)
{
  field_weather w;
  w.time = msc.zulu_time;
  for (int i = 0; i < 2; i++) {
    w.cld_type[i] = atm.cld_type[i];
    w.base[i] = atm.base_h_MSL[i];
    w.tops[i] = atm.tops_h_MSL[i];
  }
  w.vis = atm.vis_rep;
  w.precip = 0;
  w.temp = atm.temp_sea_C;
  w.dewp = atm.dewp_sea_C;
  w.wind_dir = atm.wnddir[0];
  w.wind_spd = atm.wndspd[0];
  w.gust = atm.shrspd[0];
  w.press = atm.sea_press_HG;
  if (!use_metar || !atm.use_realwxr) return w;

  field_weather m = w;
  m.wind_dir = NAN;
  int precip_class = 0;
  float lat, lon;
  airport_position(apt, &lat, &lon);
  if (get_METAR(lat, lon, &m.time, m.cld_type, m.base, m.tops, &m.vis, &precip_class, &m.precip, &m.temp,
                &m.dewp, &m.wind_dir, &m.wind_spd, &m.gust, &m.press) < 0)
    return w;
  // A report without a wind group leaves the simulated wind's direction.
  if (!std::isfinite(m.wind_dir)) m.wind_dir = w.wind_dir;
  return m;
}

// ===========================================================================
// Runway in use
// ===========================================================================

void get_active_rway(int apt, int* rwy, int* direction, int* has_loc, int* loc, int use_metar)
{
  *direction = 1;
  *has_loc = 0;
  *loc = -1;
  if (!valid_airport(apt)) return;
  *rwy = apt_lo_ind[apt];

  const field_weather w = weather_at(apt, use_metar);
  float lat, lon;
  airport_position(apt, &lat, &lon);

  // A localizer within 5 nm decides; of several, the one nearest the wind.
  float best = 999;
  for (int n = 0; n <= nav_wrl_max && n < NAV_WRL_CAP; n++) {
    if (nav_type[n] != 4 && nav_type[n] != 5) continue;
    const float dlat = nav_lat[n] - lat, dlon = nav_lon[n] - lon;
    if (sqrtf(dlat * dlat + dlon * dlon) * 60.0f >= 5.0f) continue;
    const float score = angle_between(w.wind_dir, course_of(n));
    if (score < best) {
      best = score;
      *loc = n;
      *has_loc = 1;
    }
  }
  if (!*has_loc && !(w.wind_spd > 5.0f)) return;

  // Each 100 m of length outweighs a degree of angle; the earlier runway
  // and the listed end win ties.
  const float ref = *has_loc ? course_of(*loc) : w.wind_dir;
  int best_score = 1 << 30;
  for (int r = apt_lo_ind[apt]; r <= apt_hi_ind[apt]; r++) {
    if (!valid_runway(r) || rwy_numstr[r][0] == 'x') continue;
    const int fwd = (int)(angle_between(ref, rwy_hdng[r]) - rwy_len[r] / 100.0f);
    const int rev = (int)(angle_between(ref, rwy_hdng[r] + 180.0f) - rwy_len[r] / 100.0f);
    if (fwd < best_score) {
      best_score = fwd;
      *rwy = r;
      *direction = 1;
    }
    if (rev < best_score) {
      best_score = rev;
      *rwy = r;
      *direction = -1;
    }
  }
}

void app_current_rway_string(char* text, int apt, int use_metar)
{
  int rwy = -1, dir = 1, has_loc = 0, loc = -1;
  get_active_rway(apt, &rwy, &dir, &has_loc, &loc, use_metar);
  char near_end[8] = "", far_end[8] = "";
  if (valid_runway(rwy)) get_rway_strings(rwy, near_end, far_end);
  near_end[3] = far_end[3] = 0;   // the two digits and their blank
  atc_cat(text, "runway ");
  atc_cat(text, dir == 1 ? near_end : far_end);
  const char side = valid_runway(rwy) ? rwy_numstr[rwy][2] : 0;
  if (side == 'L') atc_cat(text, dir == 1 ? " left" : " right");
  if (side == 'C') atc_cat(text, " center");
  if (side == 'R') atc_cat(text, dir == 1 ? " right" : " left");
}

// ===========================================================================
// ATIS and AWOS
// ===========================================================================

// A cloud base above the field in feet, spoken to 500, 100 or 50 ft.
static int rounded_base(float feet)
{
  const int step = feet > 10000 ? 500 : feet > 1000 ? 100 : 50;
  return intround(feet / (float)step) * step;
}

static const char* cloud_word(int type)
{
  switch (type) {
    case 1:
    case 2: return " scattered ";
    case 3: return " broken ";
    case 4: return " overcast ";
    default: return " ";
  }
}

void get_ATIS(int apt, char letter, char* text, int use_metar)
{
  text[0] = 0;
  if (!valid_airport(apt)) return;
  const field_weather w = weather_at(apt, use_metar);
  const float field_temp = w.temp - apt_h[apt] * con.mtrstoft * 0.001f * 2.0f;
  char word[16];
  get_phonetic(letter, word);

  char name[APT_NAME_LEN + 1];
  snprintf(name, sizeof name, "%.*s", APT_NAME_LEN, apt_name[apt]);
  int hours, minutes;
  sec_to_hrs_min(w.time, &hours, &minutes);
  atc_catf(text, "%s information %s. %d hundred zooloo weather. ", name, word, hours);

  if (w.cld_type[0] == 0 && w.cld_type[1] == 0) {
    atc_cat(text, "Sky clear ");
  } else {
    atc_cat(text, "Sky conditions ");
    for (int i = 0; i < 2; i++) {
      if (w.cld_type[i] == 0) continue;
      atc_catf(text, "%d%s", rounded_base((w.base[i] - apt_h[apt]) * con.mtrstoft), cloud_word(w.cld_type[i]));
    }
  }

  const float vis_nm = w.vis * con.mtrstonm;
  if (vis_nm > 0.9f) atc_catf(text, "visibility %d", intround(vis_nm));
  else atc_catf(text, "R V R %d", intround(w.vis * con.mtrstoft / 100.0f) * 100);

  if (w.precip > 0) atc_cat(text, field_temp > 0 ? ", rain. " : ", snow. ");
  else atc_cat(text, ". ");

  atc_catf(text, "Temperature %d dewpoint %d. ", (int)field_temp, (int)w.dewp);
  app_wind_string(text, (int)w.wind_dir, (int)w.wind_spd, 0, (int)w.gust);
  atc_cat(text, ", ");
  app_altimeter(text, w.press);
  atc_cat(text, ". ");
  atc_cat(text, "Arriving and departing ");
  app_current_rway_string(text, apt, use_metar);
  atc_cat(text, ". ");
  atc_catf(text, "Advise on initial contact you have %s.", word);
}
