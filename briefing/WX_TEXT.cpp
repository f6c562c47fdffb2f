// WX_TEXT.cpp -- the briefing's words: an introduction in the pilot's voice
// and, for the departure, the middle of the route and the destination, one
// sentence each on the nearest station's weather report, opened by a lead-in
// drawn at random.  Every piece is appended with a bound, so a paragraph is
// cut at WX_PARA - 1 characters rather than run past its buffer.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_acft.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "WX_MAIN.h"

namespace {

// Lead-ins, indexed by a draw of 1 + 6 * rand / 32768 (0..5 here).
const char* const kDepLead[6] = {
  "OK then, for your departure, ",
  "All right, for your departure, ",
  "OK, for your departure airport, ",
  "Let's see, for your departure area, ",
  "Stand by, for your departure, ",
  "Well, for your departure region, ",
};
const char* const kEnrouteLead[6] = {
  "Enroute, ",
  "On the way, ",
  "Enroute lets look look at this one, ",
  "On the way there we have, ",
  "Enroute let's look at this one... ",
  "Lemme also give you this one... ",
};
const char* const kDestLead[6] = {
  "For your destination, ah, ",
  "For your destination, hmmm, ",
  "For your destination, let's see what I can find here, ",
  "For your destination, let's see what we've got here, ",
  "For your destination, hold on, ",
  "For your destination, well, ",
};
// Lead-ins of the temperature and of the wind, one draw of 1 + 5 * rand /
// 32768 for both (0..4 here).
const char* const kTempLead[5] = {
  "Ah, ", "Let's see, ", "Let's see here, ", "OK... ", "Lemme see here... ",
};
const char* const kWindLead[5] = {
  "Now for the winds... ", "Let's check the winds... ", "OK, ", "For the winds... ",
  "Let's see what the wind is doing... ",
};

// One draw of 0..n-1 from the framework's 15-bit generator.
int draw(int n) { return (int)((long)n * rand15() / 32768); }

void put(char* para, const char* s)
{
  const size_t have = strnlen(para, WX_PARA - 1);
  size_t add = strlen(s);
  if (have + add > WX_PARA - 1) add = WX_PARA - 1 - have;
  memcpy(para + have, s, add);
  para[have + add] = 0;
}

void put_int(char* para, long long v)
{
  char num[32];
  snprintf(num, sizeof num, "%lld", v);
  put(para, num);
}

// An airport table entry that can be used: its name and first-runway
// position, or an empty name at (0, 0).
bool airport_ok(int a)
{
  return a >= 0 && a <= apt_wrl_max && a < APT_WRL_CAP;
}

const char* airport_name(int a) { return airport_ok(a) ? apt_name[a] : ""; }

void airport_pos(int a, float* lat, float* lon)
{
  *lat = *lon = 0;
  if (!airport_ok(a)) return;
  const int r = apt_lo_ind[a];
  if (r < 0 || r > rwy_wrl_max || r >= RWY_WRL_CAP || apt_hi_ind[a] < r) return;
  *lat = rwy_lat[r];
  *lon = rwy_lon[r];
}

}  // namespace

int wx_departure_clock(float report_sec)
{
  long s = report_sec > 0 ? (long)report_sec : 0;
  long minutes = (s / 60 + 30) % (24 * 60);
  return (int)(minutes / 60 * 100 + minutes % 60);
}

void describe_weather(char* para, const char* name)
{
  const int given = brief_wx.given;
  // Time of the report, hhmm without padding.
  if ((given & METAR_GIVEN_TIME) && brief_wx.time > 0) {
    const long s = (long)brief_wx.time;
    const long h = s / 3600, m = s / 60 - 60 * h;
    put(para, "at ");
    put_int(para, 100 * h + m);
    put(para, " zulu, ");
  }
  put(para, name);

  // Clouds: each layer's base in feet to the hundred, then its cover; a
  // high scattered layer (code 1) is scattered as well.
  if (!(given & METAR_GIVEN_CLOUDS)) {
    put(para, " has skies not reported, ");
  } else if (brief_wx.cloud_type[0] == 0 && brief_wx.cloud_type[1] == 0) {
    put(para, " is reporting clear skies, ");
  } else {
    put(para, " is reporting skies ");
    for (int k = 0; k < 2; k++) {
      if (brief_wx.cloud_type[k] == 0) continue;
      double ft = (double)intround(brief_wx.cloud_base[k] * con.mtrstoft / 100.0f) * 100.0;
      if (ft < 0) ft = 0;
      if (ft > 9.9e9) ft = 9.9e9;
      put_int(para, (long long)ft);
      if (brief_wx.cloud_type[k] == 1 || brief_wx.cloud_type[k] == 2) put(para, " scattered, ");
      if (brief_wx.cloud_type[k] == 3) put(para, " broken, ");
      if (brief_wx.cloud_type[k] == 4) put(para, " overcast, ");
    }
  }

  // Visibility in nautical miles, then the weather.
  if (!(given & METAR_GIVEN_VIS) || brief_wx.visibility < 0) {
    put(para, "visibility not reported. ");
  } else {
    const float v = brief_wx.visibility * con.mtrstonm;
    if (v < 0.3f) {
      put(para, "visibility only one-quarter mile");
    } else if (v < 0.6f) {
      put(para, "visibility about a half-mile");
    } else if (v < 0.8f) {
      put(para, "visibility three-quarters");
    } else if (v < 1.1f) {
      put(para, "visibility one mile");
    } else {
      put(para, "visibility ");
      put_int(para, intround(v));
      put(para, " miles");
    }
    // The intensity words, then the kind, one space between pieces.
    const int level = brief_wx.precip_level;
    if (brief_wx.precip_class == 2) {
      put(para, level == 1 ? " in light" : level == 3 ? " in severe" : " in");
      put(para, " thunderstorms. ");
    } else if (brief_wx.precip_class == 1) {
      put(para, level == 1 ? " in light" : level == 2 ? " in moderate" : level == 3 ? " in heavy" : " in");
      // A report without a temperature says nothing of rain or snow.
      if (!(given & METAR_GIVEN_TEMP)) put(para, " precipitation. ");
      else put(para, brief_wx.temperature > 0 ? " rain. " : " snow. ");
    } else {
      put(para, v < 7 ? " in haze. " : ". ");
    }
  }

  // Temperature and wind, with one lead-in draw for both.
  const int n = draw(5);
  put(para, kTempLead[n]);
  if (given & METAR_GIVEN_TEMP) {
    put(para, "Temperature ");
    put_int(para, (long long)brief_wx.temperature);
    put(para, " C, dewpoint ");
    put_int(para, (long long)brief_wx.dewpoint);
    put(para, " C. ");
  } else {
    put(para, "Temperature and dewpoint not reported. ");
  }
  put(para, kWindLead[n]);
  if (!(given & METAR_GIVEN_WIND) || brief_wx.wind_dir <= -1 || brief_wx.wind_speed <= -1) {
    put(para, "Wind not reported, ");
  } else {
    if (brief_wx.wind_speed < 2) {
      put(para, "Wind calm, ");
    } else if (brief_wx.wind_speed < 5) {
      put(para, "Wind light and variable, ");
    } else {
      put(para, "Wind ");
      put_int(para, intround(brief_wx.wind_dir / 10.0f) * 10);
      put(para, " at ");
      put_int(para, (long long)brief_wx.wind_speed);
      if (brief_wx.gust > 0) {
        put(para, " gust ");
        put_int(para, (long long)(brief_wx.gust + brief_wx.wind_speed));
      }
      put(para, ", ");
    }
  }

  // Pressure in hundredths of an inch.
  if ((given & METAR_GIVEN_PRESS) && brief_wx.pressure > 0) {
    put(para, "barometric pressure ");
    put_int(para, intround(brief_wx.pressure * 100.0f));
    put(para, ". ");
  } else {
    put(para, "barometric pressure not reported.");
  }
}

void describe_METAR(float lat, float lon, char* para, int which)
{
  // Each report from a clean slate: nothing of the station before it stays.
  const int a = read_METAR(lat, lon, &brief_wx);
  // The reader answers -1 for no station; airport 0 is a station like any.
  const char* name = airport_ok(a) ? apt_name[a]
                                   : airport_name(which == 0 ? wxd.dep_apt : wxd.dst_apt);
  if (a < 0) {
    // No report (the weather file missing, damaged or without a station
    // here): the values left over are no weather anyone reported.
    put(para, name);
    put(para, " has no weather report to give: the weather file is missing, damaged, or holds no report near it. ");
    wxd.unreported++;
    return;
  }
  describe_weather(para, name);
}

void build_briefing()
{
  float dep_lat, dep_lon, dst_lat, dst_lon;
  airport_pos(wxd.dep_apt, &dep_lat, &dep_lon);
  airport_pos(wxd.dst_apt, &dst_lat, &dst_lon);

  // The three lead-ins, drawn before the reports are read.
  const int r_dep = draw(6), r_enroute = draw(6), r_dest = draw(6);
  wxd.para_dep[0] = wxd.para_enroute[0] = wxd.para_dest[0] = 0;
  wxd.unreported = 0;
  put(wxd.para_dep, kDepLead[r_dep]);
  describe_METAR(dep_lat, dep_lon, wxd.para_dep, 0);
  const float dep_time = brief_wx.time;
  put(wxd.para_enroute, kEnrouteLead[r_enroute]);
  describe_METAR((dep_lat + dst_lat) / 2, (dep_lon + dst_lon) / 2, wxd.para_enroute, 1);
  put(wxd.para_dest, kDestLead[r_dest]);
  describe_METAR(dst_lat, dst_lon, wxd.para_dest, 1);

  // The introduction; the departure time is that of the departure report.
  char* p = wxd.para_intro;
  p[0] = 0;
  put(p, "Hello, this is ");
  char tail[ACF_NAME_LEN + 1];
  snprintf(tail, sizeof tail, "%.*s", (int)ACF_NAME_LEN, pln[0].tailnum);
  put(p, tail);
  put(p, ", a ");
  char plane[KL_STR];
  const size_t n = strnlen(wxd.acf_name, KL_STR - 1);
  snprintf(plane, sizeof plane, "%.*s", n > 4 ? (int)(n - 4) : 0, wxd.acf_name);
  put(p, plane);
  put(p, ", planning a flight from ");
  put(p, airport_name(wxd.dep_apt));
  put(p, " to ");
  put(p, airport_name(wxd.dst_apt));
  put(p, ". Estimated time of departure will be ");
  put_int(p, wx_departure_clock(dep_time));
  put(p, " zulu, ");
  if (wxd.cruise_kts > 1) {
    const float dlat = dst_lat - dep_lat, dlon = dst_lon - dep_lon;
    const float d = sqrtf(dlat * dlat + dlon * dlon);
    const float t = d * 60.0f / wxd.cruise_kts + 0.6f;
    int hours = (int)t;
    int tenths = intround((t - (float)hours) * 10.0f);
    if (tenths >= 10) {   // 1.96 h is "2.0", never "1.10"
      hours++;
      tenths -= 10;
    }
    put(p, "estimating ");
    put_int(p, hours);
    put(p, ".");
    put_int(p, tenths);
    put(p, " hours enroute at ");
  } else {
    put(p, "at ");
  }
  put_int(p, (long long)wxd.plan_alt);
  put(p, " feet, and requesting a standard.");

  if (wxd.unreported) {
    char path[KL_STR + 16];
    snprintf(path, sizeof path, "%smetar.skf", app_path);
    set_dir_chars(path);
    MACIBM_alert(mnw.top_win, "I found no weather report to brief from in this weather file!", path,
                 "It is missing, damaged, or holds no report of an airport near the route.",
                 "The briefing says so wherever a report is missing.", 15);
  }
}
