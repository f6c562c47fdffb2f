// INTEG_wx.cpp -- how the weather moves by itself: toward the downloaded
// report of the nearest airport ("metar.skf"), read again whenever the
// aircraft enters another whole degree or the check time has passed, or
// along the trend the user set.  Cloud heights, visibility, rain and storms
// never jump: each frame they take a small step toward their targets.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FLTUTIL.h"
#include "INLINE.h"
#include "INTEG.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "platform.h"

namespace {

// The report's targets and the degree of the last reading, kept for the
// whole run; each starts as the live value the first time it is needed.
struct wx_keep {
  int started;
  float vis;                   // m, visibility of the report
  float baseMSL[2], topsMSL[2];   // m, cloud base and tops of the report
  float rain, tstm;            // 0..1, rain and thunderstorm of the report
  int o_lat, o_lon;            // whole degrees (cut toward zero) at the last reading
};
wx_keep wk;

// A whole degree cut toward zero; a position that is no number counts as 0.
int whole_degree(float d) { return (d == d && fastfabs(d) < 1000) ? (int)d : 0; }

void take_live_values()
{
  if (wk.started) return;
  wk.started = 1;
  wk.vis = atm.vis_rep;
  for (int k = 0; k < 2; k++) {
    wk.baseMSL[k] = atm.base_h_MSL[k];
    wk.topsMSL[k] = atm.tops_h_MSL[k];
  }
  wk.rain = atm.rain;
  wk.tstm = atm.tstm;
  wk.o_lat = whole_degree(flt[0].lat);
  wk.o_lon = whole_degree(flt[0].lon);
}

// The share 0.25, 0.5 or 0.75 of a reported intensity 1..3, else 0; the
// runway condition code it gives is 0, 1 or 2.
float intensity_share(int intensity) { return (intensity >= 1 && intensity <= 3) ? 0.25f * intensity : 0; }

// With real weather on, a weather file that gives no report is named with
// the reason, once each time the reason changes.
void say_no_report(int outcome)
{
  static int said = METAR_FOUND;
  if (outcome == said) return;
  said = outcome;
  // A file of bytes that are not text is named by the reader itself.
  if (outcome == METAR_FOUND || outcome == METAR_DAMAGED || !xer) return;
  char path[KL_STR + 16];
  snprintf(path, sizeof path, "%smetar.skf", app_path);
  set_dir_chars(path);
  const std::string found = plat_resolve_case(path);
  const char* why = outcome == METAR_MISSING      ? "is missing"
                    : outcome == METAR_UNREADABLE ? "cannot be read"
                    : outcome == METAR_NO_REPORTS ? "is damaged (it holds no weather report)"
                                                  : "holds no report of an airport near the aircraft";
  fprintf(xer, "Real weather is on, but the weather file \"%s\" %s: the weather set in the program stays.\n",
          found.c_str(), why);
  fflush(xer);
}

void read_report()
{
  flit_struct& f = flt[0];
  wk.o_lat = whole_degree(f.lat);
  wk.o_lon = whole_degree(f.lon);
  atm.realwxr_checktime = mnw.elapsed_time + set.skf_check;
  atm.rate_change = 0;   // a report ends any trend

  float time = 0;
  int kind = 0, intensity = 0;
  // The report gives the wind in degrees true, the layers hold it magnetic:
  // only a report with a wind group moves the direction, so one without
  // leaves the stored value exactly as it was.
  float wind_true = NAN;
  const int found = get_METAR(f.lat, f.lon, &time, atm.cld_type, wk.baseMSL, wk.topsMSL, &wk.vis, &kind,
                              &intensity, &atm.temp_sea_C, &atm.dewp_sea_C, &wind_true, atm.wndspd,
                              atm.shrspd, &atm.sea_press_HG);
  if (!std::isnan(wind_true)) atm.wnddir[0] = wrap360_any((double)wind_true + mnw.mag_var);
  atm.has_realwxr = found >= 0 ? 1 : 0;
  say_no_report(found >= 0 ? METAR_FOUND : metar_last_outcome());
  wk.vis = fltlim(wk.vis, 0, set.skf_maxvis * con.nmtomtrs);
  if (!atm.has_realwxr) return;

  atm.rway_fric_code = 0;
  atm.burst_prob = 0;
  wk.tstm = 0;
  wk.rain = 0;
  const int code = (intensity >= 1 && intensity <= 3) ? intensity - 1 : 0;
  if (kind == 2) {
    atm.burst_prob = wk.tstm = intensity_share(intensity);
    atm.rway_fric_code = code;
  } else if (kind == 1) {
    wk.rain = intensity_share(intensity);
    atm.rway_fric_code = code;
  }
  atm.wind_tbl = 0;   // the report's winds do not drift

  // Three layers from the surface wind: the speed doubles at each layer and
  // the gusts fade out with height.
  const float D = atm.wnddir[0], S = atm.wndspd[0], G = atm.shrspd[0];
  atm.wnddir[0] = D;
  atm.wndspd[0] = S;
  atm.shrspd[0] = G;
  atm.shrdir[0] = 2 * G;
  atm.trblnc[0] = 0.2f * S;
  atm.wnddir[1] = D;
  atm.wndspd[1] = 2 * S;
  atm.shrspd[1] = 0.5f * G;
  atm.shrdir[1] = 2 * 0.5f * G;
  atm.trblnc[1] = 0.1f * 0.5f * G;
  atm.wnddir[2] = D;
  atm.wndspd[2] = 4 * S;
  atm.shrspd[2] = 0;
  atm.shrdir[2] = 0;
  atm.trblnc[2] = 0;
  for (int k = 0; k < 3; k++) atm.altwnd[k] = env.local_y_cg + 4000.0f * (k + 1);
}

float blend(float target, float value, float k) { return target * k + value * (1 - k); }

}  // namespace

void weather_evolution_reset() { memset(&wk, 0, sizeof wk); }

void update_real_weather()
{
  take_live_values();
  const flit_struct& f = flt[0];
  if (whole_degree(f.lat) != wk.o_lat || whole_degree(f.lon) != wk.o_lon ||
      mnw.elapsed_time > atm.realwxr_checktime)
    read_report();

  if (!(atm.has_realwxr && atm.use_realwxr)) return;
  const float k = mnw.prd * 0.005f;
  atm.vis_rep = blend(wk.vis, atm.vis_rep, k);
  for (int i = 0; i < 2; i++) {
    atm.base_h_MSL[i] = blend(wk.baseMSL[i], atm.base_h_MSL[i], k);
    atm.tops_h_MSL[i] = blend(wk.topsMSL[i], atm.tops_h_MSL[i], k);
  }
  atm.rain = blend(wk.rain, atm.rain, k);
  if (atm.rain < 0.1f && wk.rain < 0.1f) atm.rain = 0;
  atm.tstm = blend(wk.tstm, atm.tstm, k);
  if (atm.tstm < 0.1f && wk.tstm < 0.1f) atm.tstm = 0;
}

void update_weather_trend()
{
  float d = atm.rate_change * mnw.prd;   // positive d improves the weather
  // A weather already at its worst wanders at random instead of getting
  // worse still.
  const bool worst[5] = {atm.rain > 0.8f, atm.tstm > 0.8f, atm.wind_tbl > 0.8f, atm.burst_prob > 0.8f,
                         atm.vis_rep < 3000};
  for (bool w : worst)
    if (w && d < 0) d = mnw.prd * (2.0f * (float)rand15() / 32767.0f - 1);

  atm.tops_h_MSL[0] *= 1 - 0.001f * d;
  atm.base_h_MSL[0] *= 1 + 0.001f * d;
  atm.vis_rep *= 1 + 0.001f * d;
  atm.rain = fltlim(atm.rain - 0.001f * d, 0, 1);
  atm.tstm = fltlim(atm.tstm - 0.0005f * d, 0, 1);
  atm.wind_tbl = fltlim(atm.wind_tbl - 0.0005f * d, 0, 1);
  atm.burst_prob = fltlim(atm.burst_prob - 0.0005f * d, 0, 1);
  assign_wind_tbl(mnw.prd);
}
