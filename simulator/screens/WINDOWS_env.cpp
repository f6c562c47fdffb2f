// WINDOWS_env.cpp -- the airport, quick-flight, date-and-time, weather,
// waves and meteorite screens, and the shared panel of airport chooser,
// time of day, weather summary and aircraft preview they are built from.
#include "WINDOWS.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FLTUTIL.h"
#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INITPLN.h"
#include "KL_BTN.h"
#include "INLINE.h"
#include "KL_DRPLANE.h"
#include "KL_EDIT.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_wx.h"
#include "Kl_MNW.h"
#include "P_UPDATE.h"
#include "SCN_MAP2D.h"

namespace {

float old_rain = -1;        // precipitation seen on the previous weather-screen frame
bool old_rain_set = false;

// The index into the per-planet limit tables. A planet number other than 1 gives 0, so the index
// stays in range.
int planet() { return mnw.planet == 1 ? 1 : 0; }

long round_away(double v) { return v < 0 ? -(long)(-v + 0.5) : (long)(v + 0.5); }

// Makes at most one correction each way, so t must lie within a day of the range. Exactly 86400 is
// kept, which lets a slider rest at its right end instead of jumping to 0.
float wrap_day(float t)
{
  if (t < 0) t += 86400;
  if (t > 86400) t -= 86400;
  return t;
}

// A uniform value in 0..1 from the framework's 15-bit generator.
float urand() { return fltrand(0, 1); }

void label(float x, float y, const char* s) { BTN_util_draw_label(x, y, LABEL_ONE_LINE, s); }

// The time-of-day and day-of-year sliders run 250 units, centre +- 125.
const float day_slider_half = 125;
// Where a slider of that length centred at cx puts its knob for value v.
float slider_place(float cx, float lo, float hi, float v)
{
  // For cx 300, range 0..86400 and v 21600 this gives 300 - 125 + 0.25 * 250 = 237.5. hi must
  // differ from lo.
  return cx - day_slider_half + (v - lo) / (hi - lo) * 2 * day_slider_half;
}

// The caption of a 0..1 level by bands: first (> 0.8) .. first + 4.
const char* band5(int first, float v)
{
  // The limits are strict, so a value on one falls into the lower band: 0.85 gives first, 0.8
  // gives first + 1, and 0.2 gives first + 4.
  const int k = v > 0.8f ? 0 : v > 0.6f ? 1 : v > 0.4f ? 2 : v > 0.2f ? 3 : 4;
  return mnw.text[first + k];
}

// ---------------------------------------------------------------------------
// Airport chooser
// ---------------------------------------------------------------------------

void airport_group(float dx, float dy, float shrink_r, float shrink_b)
{
  // Once the start is asked for, nothing more of the group is drawn or edited. The caller then
  // compares mnw.top_win to decide whether to go on.
  if (BTN_bool_action(205 + dx, 88 + dy, 0, 1, mnw.text[246])) {
    MACIBM_startwind(0, "select airport");
    return;
  }
  // dx and dy move the whole group, while the shrink values pull in only the well's right and
  // bottom edges. Screen 24 passes 317, 280, 84, 113, which gives 694..983 by 440..700, just above
  // the preview's well that ends at 430.
  const float x1 = 377 + dx, y1 = 47 + dy + shrink_b, x2 = 750 + dx - shrink_r, y2 = 420 + dy;
  BTN_frame2(5, x1, y1, x2 - x1, y2 - y1, "");
  const int a = msc.loc_apt_wrl;
  // The index is brought into range only further down, so it has to be tested here before it is
  // used on the airport tables.
  if (a >= 0 && a <= apt_wrl_max && a < APT_WRL_CAP) {
    OGL_scissors(x1, y1, x2 - x1, y2 - y1);
    util_any_apt_plot(a, x1, y1, x2, y2);
    OGL_scissors_end();
    label(x1 + 10, y2 - 15, apt_name[a]);
  }
  // With no airports loaded apt_wrl_max is negative and the clamp would yield a negative index, so
  // the list is skipped.
  if (apt_wrl_max >= 0) {
    // Static because the list needs its search mode again on the next frame; screens 3 and 24
    // share it.
    static int search_kind = 0;
    msc.loc_apt_wrl = msc.loc_apt_wrl < 0 ? 0 : (msc.loc_apt_wrl > apt_wrl_max ? apt_wrl_max : msc.loc_apt_wrl);
    BTN_big_name_list(54 + dx, 290 + dy, apt_name, apt_id, &msc.loc_apt_wrl, 0, apt_wrl_max, mnw.top_win,
                      g_cs_input, &search_kind);
  }
}

// ---------------------------------------------------------------------------
// Time of day
// ---------------------------------------------------------------------------

void time_group(float dx, float dy)
{
  // Zones are whole hours of 15 degrees each, held in seconds: longitude -118 gives -7.87, rounded
  // to -8, so -28800.
  const float zone = (float)round_away(flt[0].lon / 15) * 3600;
  // Zulu time is the master. Local time is worked out from it each frame, edited by the slider,
  // and turned back into zulu below, so a change of longitude shifts local time and leaves zulu
  // alone.
  msc.locl_time = wrap_day(zone + msc.zulu_time);
  BTN_boolean(415 + dx, 153 + dy, &msc.use_sys_time, mnw.text[95],
              "If you select this, Aerovant will track the system clock of your computer.");
  BTN_frame1(3, 196 + dx + 95.5f, 156 + dy, 191);
  BTN_horz_slider(300 + dx, 195 + dy, day_slider_half, 0, 86400, &msc.locl_time);
  // Each hour label sits under the knob's place for that hour; every fourth
  // hour, so that the labels do not run into each other.
  for (int h = 0; h <= 24; h += 4) {
    char s[8];
    snprintf(s, sizeof s, "%04d", h * 100);
    label(slider_place(300 + dx, 0, 86400, h * 3600.0f) - 15, 180 + dy, s);
  }
  // Must follow the slider and use the same zone as above, or the clock would drift with each
  // frame. Local 1800 in a zone of +3600 gives -1800, wrapped to 84600.
  msc.zulu_time = wrap_day(msc.locl_time - zone);
  char s[KL_STR + 16];
  // At the slider's right end, 86400, this reads 24:00 and not 00:00.
  snprintf(s, sizeof s, "%s %02d:%02d", mnw.text[215], (int)(msc.locl_time / 3600),
           (int)std::fmod(msc.locl_time / 60, 60.0f));
  label(196 + dx, 153 + dy, s);
  snprintf(s, sizeof s, "%s %02d:%02d", mnw.text[216], (int)(msc.zulu_time / 3600),
           (int)std::fmod(msc.zulu_time / 60, 60.0f));
  label(300 + dx, 153 + dy, s);
}

// ---------------------------------------------------------------------------
// Weather summary
// ---------------------------------------------------------------------------

void weather_group(int which)
{
  // Set to zero on each frame the group is drawn, so the value does not build up while the weather
  // is being edited.
  atm.realwxr_checktime = 0;
  // Only the real-weather controls move for screen 24. The rest of the group sits in the left
  // column, which has the same place on both screens.
  const float fx = which == 24 ? -285 : 0, fy = which == 24 ? -250 : 0;
  BTN_boolean(698 + fx, 461 + fy, &atm.use_realwxr, mnw.text[96],
              "This will allow you to download weather files from the net that contain actual current "
              "weather at thousands of airports across the world. This weather is recorded every hour, "
              "and can be downloaded to your hard drive. Aerovant will then apply that weather wherever you fly.");
  BTN_float_range(66, 792 + fx, 451 + fy, &set.skf_check, 3, 0, 60, 900, mnw.text[97],
                  "If you are using the weather feed, Aerovant will scan the file this often to keep the "
                  "weather accurate for your region. More scans will pause the sim more often while it "
                  "reads that big file!");
  BTN_float_range(66, 922 + fx, 451 + fy, &set.skf_maxvis, 2, 0, 5, 25, mnw.text[98],
                  "If you are using the weather feed, Aerovant will limit how much visibility the weather "
                  "feed can set in the sim to keep the weather feed from going to too high a vis for your CPU.");
  if (which == 12) {
    BTN_frame2(5, 678, 347, 287, 78, "");
    label(688, 400, mnw.text[atm.has_realwxr ? 99 : 100]);
  }

  // Ground height at the chosen airport in whole feet, the zero of the AGL field; 0 when the index
  // is unusable. At 1200 ft, a base of 4200 MSL shows as 3000 AGL.
  const int a = msc.loc_apt_wrl;
  const float G = (a >= 0 && a < APT_WRL_CAP) ? std::floor(apt_h[a] * con.mtrstoft + 0.5f) : 0;
  for (int i = 0; i < 2; i++) {
    const float ty = 569 + 110.0f * i, by = 525 + 110.0f * i;
    // The three fields work on copies in whole feet. A, the base above ground, is not stored
    // anywhere and is always remade from B and G.
    float T = std::floor(atm.tops_h_MSL[i] * con.mtrstoft + 0.5f);
    float B = std::floor(atm.base_h_MSL[i] * con.mtrstoft + 0.5f);
    float A = B - G;
    BTN_textlist(262, ty, &atm.cld_type[i], mnw.text[101], "", "Enter the cloud types here.");
    // Only an overcast layer may have a free thickness, with D as its least. Any other type is
    // held exactly D thick, so moving one edge carries the other along: a top of 8000 with D 1000
    // puts the base at 7000, while an overcast base already at 5000 stays.
    const bool thick_ok = atm.cld_type[i] == CLD_OVERCAST;
    const float D = atm.cld_type[i] == 1 ? 0 : 1000;
    bool edited = false;
    if (BTN_float_range(66, 125, ty, &T, 5, 0, 0, 50000, mnw.text[102],
                        "The cloud tops (MSL) are how far the tops of the clouds are above Mean Sea Level.")) {
      if (T < B + D || !thick_ok) B = T - D;
      A = B - G;
      edited = true;
    }
    if (BTN_float_range(66, 125, by, &B, 5, 0, G, 50000, mnw.text[103],
                        "The cloud bases (MSL) are how far the bases of the clouds are above Mean Sea Level.")) {
      if (T - D < B || !thick_ok) T = B + D;
      A = B - G;
      edited = true;
    }
    if (BTN_float_range(66, 235, by, &A, 5, 0, 0, 50000, mnw.text[104],
                        "The cloud bases (AGL) are how far the bases of the clouds are Above Ground Level.")) {
      B = A + G;
      if (T - D < B || !thick_ok) T = B + D;
      edited = true;
    }
    // Written back only after an edit. Storing the rounded feet each frame would alter the heights
    // in metres without anyone touching them.
    if (edited) {
      atm.tops_h_MSL[i] = T * con.fttomtrs;
      atm.base_h_MSL[i] = B * con.fttomtrs;
    }
  }

  // Temperature and pressure, in the chosen units.
  const int p = planet();
  const char* temp_help =
      "The temperature affects the engine power output and the lift, drag, and pitching forces of all "
      "of the airfoils (including the prop). Warmer temperatures will result in thinner air and lower "
      "engine power output and airfoil forces.";
  if (!con.metric_temp) {
    // The record always holds Celsius; Fahrenheit exists only in this copy. The planet's limits
    // are kept in Fahrenheit, so it is the metric branch that has to convert them.
    float F = atm.temp_sea_C * 1.8f + 32;
    if (BTN_float_range(66, 166, 459, &F, 3, 0, temp_lo_F[p], temp_hi_F[p], mnw.text[105], temp_help))
      atm.temp_sea_C = (F - 32) / 1.8f;
  } else {
    BTN_float_range(66, 166, 459, &atm.temp_sea_C, 3, 0, (temp_lo_F[p] - 32) / 1.8f,
                    (temp_hi_F[p] - 32) / 1.8f, mnw.text[106], temp_help);
  }
  const char* press_help =
      "This is the barometric pressure that would exist at sea level at your current location. Lower "
      "barometric pressure will result in thinner air and lower engine power output and airfoil forces.";
  if (!con.metric_press) {
    BTN_float_range(66, 156, 415, &atm.sea_press_HG, 4, 2, press_lo_HG[p], press_hi_HG[p], mnw.text[107],
                    press_help);
  } else {
    // Hectopascals per inch of mercury, about 33.86, from the standard sea-level pressure in both
    // units. The record stays in inches, and the limits are scaled by the same factor.
    const float k = 1013.25f / 29.92f;
    float hpa = atm.sea_press_HG * k;
    if (BTN_float_range(66, 156, 415, &hpa, 4, 0, press_lo_HG[p] * k, press_hi_HG[p] * k, mnw.text[108],
                        press_help))
      atm.sea_press_HG = hpa / k;
  }
  const char* unit_help = "Use these units for ATIS, cockpit display, entering weather, etc.";
  // Each pair of switches works as a choice of one. They act on throwaway copies, and a click can
  // only set the unit it names, so clicking the lit one changes nothing and a pair can never end
  // up with both off.
  int f_on = !con.metric_temp, c_on = con.metric_temp, in_on = !con.metric_press, h_on = con.metric_press;
  if (BTN_boolean(215, 469, &f_on, mnw.text[109], unit_help)) con.metric_temp = 0;
  if (BTN_boolean(215, 449, &c_on, mnw.text[110], unit_help)) con.metric_temp = 1;
  if (BTN_boolean(215, 425, &in_on, mnw.text[111], unit_help)) con.metric_press = 0;
  if (BTN_boolean(215, 405, &h_on, mnw.text[112], unit_help)) con.metric_press = 1;

  // Rain and storms need an overcast layer. This runs before the sliders, so without one a level
  // dragged up below is put back to 0 on the next frame.
  if (atm.cld_type[0] != CLD_OVERCAST && atm.cld_type[1] != CLD_OVERCAST) atm.tstm = atm.rain = 0;

  // The six sliders.
  char vt[KL_STR];
  // The slider edits a copy in nautical miles. Its text is made beforehand, so during a drag it
  // shows the value from the start of the frame.
  float vis_nm = atm.vis_rep * con.mtrstonm;
  vis_weather_text(vis_nm, vt, (int)sizeof vt);
  if (util_slide_scale(135, 356, 0, 0, vis_max_ter_nm[p], &vis_nm, mnw.text[240], vt, "", 1,
                       "Higher visibility requires more CPU power!"))
    atm.vis_rep = vis_nm * con.nmtomtrs;
  // Storms may not exceed precipitation, and the slider being moved wins. With rain 0.6 and storms
  // 0.5, pulling rain to 0.3 takes storms to 0.3, and pushing storms to 0.9 takes rain to 0.9. The
  // check is made only when one of the two moves.
  if (util_slide_scale(135, 298, 0, 0, 1, &atm.rain, mnw.text[241], band5(txt_span(225, 229), atm.rain), "", 1,
                       "Precip will be snow if below freezing.") &&
      atm.rain < atm.tstm)
    atm.tstm = atm.rain;
  if (util_slide_scale(135, 240, 0, 0, 1, &atm.tstm, mnw.text[242], band5(txt_span(225, 229), atm.tstm), "", 1,
                       "Storm cells will be randomly generated.") &&
      atm.tstm > atm.rain)
    atm.rain = atm.tstm;
  // The wind table is assigned only when this slider moves, so layer values set by hand survive
  // while it is at rest.
  if (util_slide_scale(135, 182, 0, 0, 1, &atm.wind_tbl, mnw.text[243], band5(txt_span(225, 229), atm.wind_tbl), "", 1,
                       "This sets the winds at right."))
    assign_wind_tbl(0.5f);
  util_slide_scale(135, 124, 0, 0, 1, &atm.burst_prob, mnw.text[244], band5(txt_span(230, 234), atm.burst_prob), "", 1,
                   "This indicates how likely microbursts are.");
  const float r = atm.rate_change;
  // Five bands about zero, with 0 itself in the middle one: 0.3 gives 1, 0 gives 2, and -0.6 gives
  // 4.
  const int rk = r > 0.5f ? 0 : r > 0.1f ? 1 : r > -0.1f ? 2 : r > -0.5f ? 3 : 4;
  util_slide_scale(135, 66, 5, -1, 1, &atm.rate_change, mnw.text[245], mnw.text[235 + rk], "", 1,
                   "Control how rapidly the weather is changing.");
}

// ---------------------------------------------------------------------------
// Aircraft preview
// ---------------------------------------------------------------------------

void preview_group()
{
  // The plot draws the live aircraft 0, so its whole state is saved, replaced by a pose at the
  // origin, and restored right after drawing. A return in between, or code that reads flt[0]
  // there, would meet the preview pose instead of the flight.
  flit_struct saved = flt[0];
  flt[0].x = flt[0].y = flt[0].z = 0;
  flt[0].the = 0;
  // Whole degrees, one turn for every 12 of elapsed_time: 13.5 gives 405, reduced to 45. After the
  // start a full turn is given as 360 and not 0.
  float spin = std::floor(30 * mnw.elapsed_time);
  spin -= 360 * std::floor(spin / 360);
  if (spin == 0 && mnw.elapsed_time > 0) spin = 360;
  flt[0].psi = flt[0].phi = spin;
  BTN_frame2(5, 694, 160, 983 - 694, 430 - 160, "");
  // The plot area is the well drawn above, less 5 units on each side.
  plot_plane_2D(699, 165, 978, 425);
  flt[0] = saved;
  char s[2 * KL_STR];
  // The caption changes every 4 of elapsed_time. Because of the rounding, the first description
  // lasts only up to 2, then the author shows up to 6.
  if (round_away(mnw.elapsed_time / 4) % 2 == 0)
    snprintf(s, sizeof s, "%s %s", mnw.text[248], pln[0].descrip);
  else
    snprintf(s, sizeof s, "%s %s", mnw.text[247], pln[0].author);
  label(700, 415, s);
  // A long path keeps its end (the file's name) inside the screen.
  const size_t path_room = (size_t)((mnw.win_dx - 700 - 6) / 6);
  const size_t path_len = strlen(set.plane_path[0]);
  // Text is reckoned at 6 units a character. A window 1024 wide has room for 53, so a longer path
  // becomes "..." and its last 50. Under 4 characters of room the path is drawn whole, since
  // path_room - 3 would leave nothing or wrap round, being unsigned.
  if (path_len <= path_room || path_room < 4) label(700, 165, set.plane_path[0]);
  else label(700, 165, (std::string("...") + (set.plane_path[0] + path_len - (path_room - 3))).c_str());
  // The tests run in order: the file dialog opens only on a click, and the aircraft is loaded only
  // when the dialog reports a choice.
  if (BTN_bool_action(838, 140, 0, 1, mnw.text[249]) &&
      MACIBM_opensave(998, 3, set.plane_name[0], set.plane_path[0]))
    load_plane(0);
}

void flying_again(const char* why) { MACIBM_startwind(0, why); }

}  // namespace

// ---------------------------------------------------------------------------
// Shared pieces
// ---------------------------------------------------------------------------

void vis_weather_text(float vis_nm, char* out, int size)
{
  // The small addition keeps a tenth that came out a hair low in the unit conversion from being
  // cut to the one below. 12.57 gives 125 and prints "12.5"; 0.3 gives 3 and prints ".3".
  const long tenths = (long)(vis_nm * 10 + 1e-4f);
  char num[32];
  if (tenths >= 10)
    snprintf(num, sizeof num, "%ld.%ld", tenths / 10, tenths % 10);
  else
    snprintf(num, sizeof num, ".%ld", tenths);
  const float v = vis_nm;
  // Picked from the full value, not the truncated text. A limit belongs to the band above it: 4.9
  // gives 4 and 5 gives 5.
  const int k = v < 0.5f ? 0 : v < 1 ? 1 : v < 2 ? 2 : v < 3 ? 3 : v < 5 ? 4 : v < 7 ? 5 : v < 10 ? 6 : 7;
  snprintf(out, (size_t)size, "%s %s", num, mnw.text[txt_span(217, 224) + k]);
}

// Borrows the map's own drawing code by pointing its globals at the rectangle: finds the box round
// all runway corners, works out a scale and offset that centre it, draws, and puts the globals
// back. It does not clip, so the caller sets the scissors.
void util_any_apt_plot(int apt, float x1, float y1, float x2, float y2)
{
  if (apt < 0 || apt >= APT_WRL_CAP) return;
  const int lo = apt_lo_ind[apt], hi = apt_hi_ind[apt];
  // An airport without runways, or with a first index outside the table, draws nothing. These
  // tests come before any global is changed.
  if (lo < 0 || lo >= RWY_WRL_CAP || hi < lo) return;
  if (mnw.planet != 0 && mnw.planet != 1) {
    MACIBM_alert(mnw.top_win, "Bad planet type!", "Only Earth and Mars supported now!", "", "", 16);
    return;
  }
  // The reference position is moved to whole degrees near the first runway for the conversions and
  // the drawing below. A return added before the restoring lines would leave the rest of the
  // program with this airport's reference.
  const float save_lat = env.lat_sou, save_lon = env.lon_wes;
  env.lat_sou = (float)round_away(rwy_lat[lo]);
  env.lon_wes = (float)round_away(rwy_lon[lo]);
  // Starts inside out, so the first corner sets all four limits.
  float minx = 9.9e9f, maxx = -9.9e9f, minz = 9.9e9f, maxz = -9.9e9f;
  for (int r = lo; r <= hi && r < RWY_WRL_CAP; r++) {
    float la[4], lo4[4];
    rwy_wrl = r;
    plot_build_rwy(apt, r, la, lo4, nullptr, 0);
    for (int k = 0; k < 4; k++) {
      float x, y, z;
      xyz_with_latlonel(&x, &y, &z, la[k], lo4[k], apt_h[apt]);
      minx = fminf(minx, x);
      maxx = fmaxf(maxx, x);
      minz = fminf(minz, z);
      maxz = fmaxf(maxz, z);
    }
  }
  // At least 1 each way, because both are divisors below.
  const float ex = fmaxf(maxx - minx, 1), ez = fmaxf(maxz - minz, 1);
  // All seven map settings changed below are saved here and must be restored together, or the real
  // map would come up with this plot's view.
  const float save_zoom = mnw.map_zoom, save_scale = mnw.map_scale, save_ox = mnw.map_os_x,
              save_oz = mnw.map_os_z;
  const float save_bx1 = mnw.map_bound_x1, save_by1 = mnw.map_bound_y1, save_bx2 = mnw.map_bound_x2,
              save_by2 = mnw.map_bound_y2;
  mnw.map_zoom = 10;
  // The tighter direction decides, and 0.9 leaves a twentieth of the room free at each end.
  // Runways 2890 by 1000 in a well 289 by 260 give 0.9 * min(0.1, 0.26) = 0.09, so they are drawn
  // about 260 wide.
  mnw.map_scale = 0.9f * fminf((x2 - x1) / ex, (y2 - y1) / ez);
  // The map's reference corner such that the runways' centre lands on the
  // rectangle's centre: screen y runs up from the lower edge as z runs north
  // (down), so the corner lies south of the centre.
  mnw.map_bound_x1 = x1;
  mnw.map_bound_y1 = y1;
  mnw.map_bound_x2 = x2;
  mnw.map_bound_y2 = y2;
  const float cx = (minx + maxx) / 2, cz = (minz + maxz) / 2;
  // Half the rectangle turned back into world distance: 144.5 units at scale 0.09 puts the corner
  // about 1606 west of the centre.
  mnw.map_os_x = cx - ((x1 + x2) / 2 - x1) / mnw.map_scale;
  mnw.map_os_z = cz + ((y1 + y2) / 2 - y1) / mnw.map_scale;
  plot_build_apt(ret_x(cx), ret_y(cz), 61, apt, 1, 0);
  mnw.map_zoom = save_zoom;
  mnw.map_scale = save_scale;
  mnw.map_os_x = save_ox;
  mnw.map_os_z = save_oz;
  mnw.map_bound_x1 = save_bx1;
  mnw.map_bound_y1 = save_by1;
  mnw.map_bound_x2 = save_bx2;
  mnw.map_bound_y2 = save_by2;
  env.lat_sou = save_lat;
  env.lon_wes = save_lon;
}

// Panels are drawn first because the groups are laid over them. Positions inside the groups are
// those of their own screens, and screen 24 passes offsets to fit the airport and time groups into
// its layout.
void manage_atm_apt_tim(int which)
{
  const int top = mnw.top_win;
  if (which == 24 || which == 12) {
    for (float y : {611.0f, 501.0f, 391.0f}) BTN_frame2(2, 26, y, 310, 100, "");
    BTN_frame2(2, 26, 36, 310, 345, "");
  }
  if (which == 24) {
    BTN_frame2(2, 346, 123, 648, 588, "");
    BTN_frame2(2, 346, 36, 648, 77, "");
    BTN_boolean(447, 270, &mnw.start_qfl, mnw.text[94],
                "Indicate here if you want Aerovant to always boot to this screen.");
  }
  if (which == 3 || which == 24) {
    if (which == 24) airport_group(317, 280, 84, 113);
    else airport_group(0, 0, 0, 0);
    // The airport group's button can start a flight and change the top window. The other groups
    // must not then draw or take clicks for a screen that is gone.
    if (mnw.top_win != top) return;
  }
  if (which == 10 || which == 24) {
    if (which == 24) time_group(371, -102);
    else time_group(0, 0);
  }
  if (which == 12 || which == 24) weather_group(which);
  if (which == 24) preview_group();
}

void manage_apt()
{
  screen_frame();
  manage_atm_apt_tim(3);
}

// Uses the plain window frame, not screen_frame, since the shared code draws this screen's panels
// itself.
void manage_qfl()
{
  BTN_frame2(1, 0, 0, mnw.win_dx, mnw.win_dy, mnw.wind_name);
  manage_atm_apt_tim(24);
}

// ---------------------------------------------------------------------------
// Date and time (screen 10)
// ---------------------------------------------------------------------------

const char* date_month_name(int day)
{
  static const char* const names[13] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
                                        "Aug", "Sep", "Oct", "Nov", "Dec", "Jan"};
  // Keeps the index in 0..11: day -5 counts as Jan and day 364 as Dec.
  day = day < 0 ? 0 : (day > 359 ? 359 : day);
  return names[day / 30];
}

void manage_tim()
{
  BTN_frame2(1, 0, 0, mnw.win_dx, mnw.win_dy, mnw.wind_name);
  BTN_frame2(5, 26, 136, mnw.win_dx - 52, 90, mnw.text[404]);
  BTN_frame2(5, 26, 36, mnw.win_dx - 52, 90, mnw.text[405]);
  // The time group is drawn without offsets, which puts it in the upper of the two wells.
  manage_atm_apt_tim(10);
  // The slider needs a float, so the date goes through a copy and is cut back to a whole day: 44.9
  // becomes 44.
  float day = (float)msc.locl_date_jan1;
  BTN_horz_slider(mnw.win_dx / 2, 95, day_slider_half, 0, 359, &day);
  msc.locl_date_jan1 = (int)day;
  // Holds the date to twelve months of 30 days whatever set it, so the month and the day below
  // agree. 364 becomes 359, shown as Dec 30.
  msc.locl_date_jan1 = msc.locl_date_jan1 < 0 ? 0 : (msc.locl_date_jan1 > 359 ? 359 : msc.locl_date_jan1);
  BTN_boolean(415, 53, &msc.use_sys_time, mnw.text[169],
              "If you select this, Aerovant will track the system clock of your computer");
  BTN_frame1(3, 146 + 45.5f, 56, 91);
  // Every other month's name under the knob's place for its first day, the
  // closing "Jan" at the slider's end.
  for (int m = 0; m <= 12; m += 2)
    label(slider_place(mnw.win_dx / 2, 0, 359, m == 12 ? 359.0f : 30.0f * m) - 10, 80,
          m == 12 ? "Jan" : date_month_name(30 * m));
  label(131, 53, date_month_name(msc.locl_date_jan1));
  char s[8];
  // Day 44 is Feb 15: 44 / 30 is 1, and 44 % 30 + 1 is 15.
  snprintf(s, sizeof s, "%02d", msc.locl_date_jan1 % 30 + 1);
  label(155, 53, s);
}

// ---------------------------------------------------------------------------
// Weather (screen 12)
// ---------------------------------------------------------------------------

void wind_layer_fix(float* low_ft, float* mid_ft, float* high_ft)
{
  // Works upward and only ever raises, so a correction to one layer carries into the next: 500,
  // 1200, 1500 become 1000, 2000, 3000. The order of the three lines matters.
  if (*low_ft < 1000) *low_ft = 1000;
  if (*mid_ft < *low_ft + 1000) *mid_ft = *low_ft + 1000;
  if (*high_ft < *mid_ft + 1000) *high_ft = *mid_ft + 1000;
}

void weather_new_seed()
{
  const int r = rand15();
  // Scales 0..32767 evenly onto 0..1000: the largest draw gives 1000.97, cut to 1000.
  atm.weather_seed = (int)((long)r * 1001 / 32768);
  const int p = planet();
  // Each section of the region is made again so that none keeps weather from the old seed. Note
  // that the longitude index goes first in the call.
  for (int i = 0; i < lat_secs[p]; i++)
    for (int j = 0; j < lon_secs[p]; j++) gen_wx_for_sec(j, i);
}

void weather_randomise()
{
  // W drives wind and microbursts, squared so that calm is likelier. C is shared by precipitation,
  // storms, cloud and visibility, so that these turn bad together; each also gets a random factor
  // of its own.
  const float W = powf(urand(), 2), C = 0.01f + 0.99f * urand();
  const float s = -1 + 2 * urand();
  // Squares the size but keeps the sign, so -0.5 gives -0.25 and slow change is favoured.
  atm.rate_change = s * std::fabs(s);
  atm.rain = C * (0.5f + urand());
  atm.tstm = C * (0.5f + urand());
  atm.burst_prob = W * (0.5f + urand());
  atm.wind_tbl = W * (0.5f + urand());
  // Has to come after wind_tbl is drawn, so that the winds follow the new level.
  assign_wind_tbl(1);
  // Cloud heights are kept between 15.2 m above env.local_y_cg and 30000 ft. A larger C brings
  // them lower.
  const float L = env.local_y_cg + 15.2f, H = 30000 * con.fttomtrs;
  auto height = [&](float klo, float khi) {
    const float h = L + (1 - C * fltrand(klo, khi)) * (H - L);
    return h < L ? L : (h > H ? H : h);
  };
  atm.base_h_MSL[0] = height(0.5f, 0.75f);
  atm.tops_h_MSL[0] = height(0.75f, 1.0f);
  atm.base_h_MSL[1] = height(1.0f, 1.25f);
  atm.tops_h_MSL[1] = height(1.25f, 1.5f);
  for (int i = 0; i < 2; i++) {
    // C 0.5 with a factor of 1 gives type 2. The cast cuts downward, so type 4 comes up only when
    // C times the factor reaches 1.
    float t = 4 * C * fltrand(0.5f, 2.0f);
    t = t < 0 ? 0 : (t > 4 ? 4 : t);
    atm.cld_type[i] = (int)t;
  }
  const float V = vis_max_ter_nm[planet()] * con.nmtomtrs;
  // From 185.2 m, a tenth of a nautical mile, up to the planet's limit. C near 0 gives nearly the
  // full range; C times the factor at 1 or more gives the least.
  float v = 185.2f + (1 - C * fltrand(0.5f, 2.0f)) * (V - 185.2f);
  atm.vis_rep = v < 185.2f ? 185.2f : (v > V ? V : v);
  atm.temp_sea_C = -10 + 40 * urand();
  atm.sea_press_HG = 29.8f + 0.4f * urand();
}

void manage_atm()
{
  BTN_frame2(1, 0, 0, mnw.win_dx, mnw.win_dy, mnw.wind_name);
  BTN_frame2(2, 666, 561, 310, 150, "");
  BTN_frame2(2, 666, 496, 310, 55, "");
  BTN_frame2(2, 346, 36, 310, 675, "");
  BTN_frame2(2, 666, 336, 310, 150, "");
  BTN_frame2(2, 666, 36, 310, 290, "");
  // Done before the shared panel runs, so a move of the rain slider on the very first frame is
  // already seen as a change.
  if (!old_rain_set) {
    old_rain = atm.rain;
    old_rain_set = true;
  }
  manage_atm_apt_tim(12);

  // Wind layers.
  const char* alt_help =
      "This is the elevation of the winds aloft above ground level. Aerovant will interpolate smoothly "
      "between low and high winds, and will NOT extrapolate.";
  float ft[3];
  for (int i = 0; i < 3; i++) ft[i] = std::floor(atm.altwnd[i] * con.mtrstoft + 0.5f);
  int edited = 0;
  edited |= BTN_float_range(90, 490, 675, &ft[2], 5, 0, 0, 99999, mnw.text[172], alt_help);
  edited |= BTN_float_range(89, 490, 625, &ft[1], 5, 0, 0, 99999, mnw.text[173], alt_help);
  edited |= BTN_float_range(66, 490, 575, &ft[0], 5, 0, 0, 99999, mnw.text[174], alt_help);
  // Taken after the fields, so the comparison below shows only what wind_layer_fix changed.
  // Heights are stored when typed or corrected; otherwise the metres keep their unrounded value.
  const float before[3] = {ft[0], ft[1], ft[2]};
  wind_layer_fix(&ft[0], &ft[1], &ft[2]);
  if (edited || ft[0] != before[0] || ft[1] != before[1] || ft[2] != before[2])
    for (int i = 0; i < 3; i++) atm.altwnd[i] = ft[i] * con.fttomtrs;

  struct q { float* v; float hi; int cap; };
  // i is the layer and k the quantity. The three layers of one quantity sit together 30 units
  // apart with the highest on top, and each quantity's group lies 104 below the last: k 1, i 2 is
  // at 478 + 60 - 104 = 434.
  for (int i = 0; i < 3; i++) {
    const q rows[5] = {{&atm.wndspd[i], 100, txt(175)}, {&atm.wnddir[i], 360, txt(176)}, {&atm.shrspd[i], 50, txt(177)},
                       {&atm.shrdir[i], 180, txt(178)}, {&atm.trblnc[i], 9, txt(179)}};
    for (int k = 0; k < 5; k++) {
      char left[KL_STR] = "", right[KL_STR] = "", val[32];
      // Only the middle slider of a group carries the caption, split into its left and right
      // texts.
      if (i == 1) label0to12(mnw.text[rows[k].cap], left, right);
      snprintf(val, sizeof val, "%d", (int)*rows[k].v);
      util_slide_scale(442, 478 + 30.0f * i - 104.0f * k, 6 + i, 0, rows[k].hi, rows[k].v, left, val, right,
                       1, "");
    }
  }

  // Thermals.
  BTN_float_range(66, 770, 675, &atm.therm_alt_ft, 5, 0, 0, 99999, mnw.text[180],
                  "Thermals will taper off around this altitude. You will see some loss in thermal strength "
                  "below this altitude, and total dissipation well above it. This is altitude above GROUND LEVEL.");
  char val[32];
  snprintf(val, sizeof val, "%d%%", (int)(atm.therm_prt * 100));
  util_slide_scale(770, 632, 0, 0, 0.5f, &atm.therm_prt, mnw.text[181], val, "", 1,
                   "Thermals will be placed randomly.");
  snprintf(val, sizeof val, "%d", (int)atm.therm_vvi_fpm);
  util_slide_scale(770, 592, 0, 0, 1500, &atm.therm_vvi_fpm, mnw.text[182], val, mnw.text[183], 1,
                   "Thermals will taper off near their top altitude entered above.");

  // Runway condition from the precipitation.
  weather_runway_follow(old_rain, atm.rain);
  // Stored after the comparison; the other way round no change would ever be seen. It outlives the
  // screen, so rain changed elsewhere is acted on at the next visit.
  old_rain = atm.rain;
  // Comes after the automatic change, so a choice made by hand stands until the rain next crosses
  // a threshold.
  BTN_textlist(835, 520, &atm.rway_fric_code, mnw.text[atm.temp_sea_C <= 0 ? 185 : 184], mnw.text[186],
               "This will influence your braking and steering abilities on the ground.");

  // Radar box: the region's weather picture while it rains, and the
  // aircraft symbol.  The picture's corners are the region's, so the box
  // shows the whole region, south at the bottom.
  BTN_frame2(5, 678, 64, 287, 250, mnw.text[406]);
  if (atm.rain > 0)
    plot_radar_tex(685, 80, 958, 298, 685, 80, 685, 298, 958, 298, 958, 80, 1);
  {
    // Maps the region linearly onto the picture. z is taken from hiz, the south edge at the
    // bottom, since z grows southward. A region with no extent would divide by zero, so the centre
    // is used.
    const float x = mnw.lox != mnw.hix ? 685 + ((float)flt[0].x - mnw.lox) * (958 - 685) / (mnw.hix - mnw.lox)
                                       : (685 + 958) / 2.0f;
    const float y = mnw.hiz != mnw.loz ? 80 + ((float)flt[0].z - mnw.hiz) * (298 - 80) / (mnw.loz - mnw.hiz)
                                       : (80 + 298) / 2.0f;
    // Held to the picture's edges, so an aircraft outside the region shows at the border nearest
    // to it.
    plot_thing(fminf(fmaxf(x, 685), 958), fminf(fmaxf(y, 80), 298), 61, 0, 99, 0);
  }

  if (BTN_bool_action(821.5f, 51, 0, 1, mnw.text[407])) weather_new_seed();
  if (BTN_bool_action(155, mnw.win_dy - 30, 0, 1, mnw.text[408])) {
    weather_randomise();
    flying_again("from randomize weather");
    return;
  }

  // Planet 1 has no cloud, rain, storms or downloaded weather. This comes after the controls, so
  // anything set on them in this frame is undone.
  if (mnw.planet == 1) {
    atm.cld_type[0] = atm.cld_type[1] = 0;
    atm.rain = atm.tstm = 0;
    atm.use_realwxr = 0;
  }
}

void weather_runway_follow(float was, float now)
{
  int& c = atm.rway_fric_code;
  if (now >= 0.4f && was <= 0.4f && now > was && c < 1) c = 1;
  if (now >= 0.8f && was <= 0.8f && now > was && c < 2) c = 2;
  if (now <= 0.8f && was >= 0.8f && now < was && c > 1) c = 1;
  if (now <= 0.4f && was >= 0.4f && now < was) c = 0;
}

// ---------------------------------------------------------------------------
// Waves (screen 13) and meteorites (screen 11)
// ---------------------------------------------------------------------------

void manage_wat()
{
  screen_frame();
  BTN_frame1(3, 144 + 22, 168, 44);
  BTN_frame1(3, 144 + 22, 118, 44);
  label(54, 165, mnw.text[281]);
  label(54, 115, mnw.text[282]);
  float amp_ft = atm.wave_amp * con.mtrstoft;
  if (BTN_float_range(66, 130, 215, &amp_ft, 3, 1, 0, 20, mnw.text[187],
                      "This is how high the waves are. Waves will effect any aircraft (floatplane or "
                      "otherwise) that enters the water."))
    atm.wave_amp = amp_ft * con.fttomtrs;
  // Applied even without an edit, so a height set elsewhere is also held to 0..20 ft and the
  // square root below never gets a negative number.
  if (atm.wave_amp < 0) atm.wave_amp = 0;
  if (atm.wave_amp > 20 * con.fttomtrs) atm.wave_amp = 20 * con.fttomtrs;
  BTN_int_range(66, 130, 65, &atm.wave_dir, 3, 0, 360, mnw.text[188],
                "This is what direction the waves are travelling in. Waves will effect any aircraft "
                "(floatplane or otherwise) that enters the water.");
  // Length and speed are not entered but follow from the height each frame, so the two lower boxes
  // are readouts only.
  atm.wave_length = 12 * atm.wave_amp;
  const float len_ft = atm.wave_length * con.mtrstoft;
  // The deep-water rule: speed in knots is 1.34 times the root of the length in feet. Waves of 3
  // ft are 36 ft long and run at 8.04 knots, shown as 036 and 008.
  atm.wave_speed = 1.34f * sqrtf(len_ft) * con.ktstomsc;
  char s[16];
  snprintf(s, sizeof s, "%03d", (int)(len_ft + 0.5f));
  label(132, 165, s);
  snprintf(s, sizeof s, "%03d", (int)(atm.wave_speed * con.msctokts + 0.5f));
  label(132, 115, s);
}

void manage_spa()
{
  screen_frame();
  BTN_textlist(90, 64, &atm.meteorite_code, mnw.text[170], mnw.text[171],
               "This will impact how frequently meteorites streak across the sky.");
}
