// DO_MAPS.cpp -- the map screens: the chart with its placement fields, pan
// and zoom, click-to-place, the shortcut column, and the approach profile
// strip under an airport's chart.
#include "DO_MAPS.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FLTUTIL.h"
#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INITGEN.h"
#include "INLINE.h"
#include "KL_BTN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "SCN_MAP2D.h"
#include "WINDOWS.h"

namespace {

int old_win = -999;          // map type (plus the chart airport) of the previous call
int reset_to_acf = 0;        // centre the map on the user's aircraft
// The notice that lowers a training device's platform.
const int32_t quorvane_crash[3] = {-990, 0, -999};

bool slot9() { return net.use_ip[9] != 0; }

// The placement's altitude and speed fields hold the state the last flight
// was saved in (on the runway, standing still) until the user sets them on
// this screen: until then a placement goes this high above the ground below
// the click, at the aircraft's approach speed.
bool alt_set_by_user = false, v_set_by_user = false;
const float placement_agl_ft = 1000;
const float approach_over_stall = 1.3f;

// Elevation above sea level (m) of the terrain at local (x, z).
float ground_elevation_at(float x, float z)
{
  float svx, svy, svz, lat, lon, el;
  int i = 0, j = 0;
  const float y = find_local_y(x, z, &svx, &svy, &svz, &i, &j, 0, "map placement");
  latlonel_with_xyz(&lat, &lon, &el, x, y, z);
  return el;
}

// The placement's altitude (m) and speed (m/s) over local (x, z): the
// user's own where set, else the defaults above.
void placement_defaults(float x, float z)
{
  if (!alt_set_by_user) set.cus_alt = ground_elevation_at(x, z) + placement_agl_ft * con.fttomtrs;
  if (!v_set_by_user) set.cus_v = approach_over_stall * pln[0].est_Vs;
}

// Rounds half away from zero.
long round_away(double v) { return v < 0 ? -(long)(-v + 0.5) : (long)(v + 0.5); }

float wrap180(float a)
{
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return a;
}

void shortcut_column()
{
  static const struct { float y; int text, command; } rows[] = {
      {550, txt(525), 301}, {515, txt(526), 100}, {490, txt(527), 103}, {455, txt(528), 208}, {430, txt(529), 308},
      {405, txt(530), 310}, {380, txt(531), 311}, {355, txt(532), 313}, {330, txt(533), 317}, {305, txt(534), 318},
      {280, txt(535), 319}, {255, txt(536), 320},
  };
  const float x = mnw.win_dx - 83;
  for (const auto& r : rows)
    if (BTN_bool_action(x, r.y, 0, 1, mnw.text[r.text])) {
      APPLICATION_handlemenu(r.command);
      return;
    }
  if (BTN_bool_action(x, 220, mnw.paused, 0, mnw.text[537])) {
    APPLICATION_handlekey(2, (unsigned char)set.key[0]);
    return;
  }
  if (BTN_bool_action(x, 195, 0, 0, mnw.text[538])) {
    APPLICATION_handlemenu(633);
    return;
  }
  if (BTN_bool_action(x, 170, 0, 0, mnw.text[539])) {
    if (net.use_ip[9] && net.got_ip[9]) net_send("AVSU", 0, "quit           ", 15, 9);
    APPLICATION_handlemenu(108);
  }
}

// The side view of the approach under the airport chart.
void profile_strip()
{
  mnw.map_bound_y1 = 53;
  mnw.map_bound_y2 = 53 + profile_dy - 10;
  const float x1 = mnw.map_bound_x1, x2 = mnw.map_bound_x2, y1 = mnw.map_bound_y1,
              y2 = mnw.map_bound_y2;
  OGL_scissors(x1, y1, x2 - x1, y2 - y1);
  OGL_fillrect(61, 0.5f, x1, y1, x2 - x1, y2 - y1);

  // Landing direction: the runway end that best matches the heading.
  float best = 99999, L = 0, Ax = 0, Ay = 0, Az = 0;
  const int a = msc.plt_apt_wrl;
  if (a >= 0 && a < APT_WRL_CAP)
    for (int r = apt_lo_ind[a]; r <= apt_hi_ind[a] && r >= 0 && r < RWY_WRL_CAP; r++) {
      if (rwy_numstr[r][0] == 'x') continue;
      const float d1 = std::fabs(wrap180(flt[0].psi - rwy_hdng[r]));
      const float d2 = std::fabs(wrap180(flt[0].psi - rwy_hdng[r] + 180));
      const float back = rwy_len[r] * 0.5f - 900 * con.fttomtrs;
      for (int end = 0; end < 2; end++) {
        if ((end == 0 ? d1 : d2) >= best) continue;
        best = end == 0 ? d1 : d2;
        L = rwy_hdng[r] + (end == 0 ? 0 : 180);
        xyz_with_latlonel(&Ax, &Ay, &Az, rwy_lat[r], rwy_lon[r], apt_h[a]);
        Ax -= sinf(L * con.degtorad) * back;
        Az += cosf(L * con.degtorad) * back;
      }
    }

  const bool to_right = L >= 180 && L <= 360;
  const float sign = to_right ? 1.0f : -1.0f;
  float x0 = to_right ? x1 + 15 : x2 - 15;
  x0 -= env.os_X_gs * mnw.map_scale;
  const float y0 = y1;
  const float ex = 15;   // vertical exaggeration
  OGL_line(65, 1, x0, y0, x0 + sign * 190, y0 + sinf(3 * con.degtorad) * 190 * ex);

  const int k = (int)(15 * con.fttomtrs / mnw.map_scale);
  const float g = k < 150 ? 100 : k < 350 ? 200 : k < 750 ? 500 : k < 1500 ? 1000 : k < 3000 ? 2000 : 5000;
  for (int n = 1;; n++) {
    const float y = y0 + n * g * con.fttomtrs * ex * mnw.map_scale;
    if (!(y < y2)) break;
    const float h = n * g;
    const int digits = h >= 10000 ? 5 : (h >= 1000 ? 4 : 3);
    OGL_number(65, x1 + 3 + 5 * (5 - digits), y - 3, h, digits, 0, 0, 104);
    OGL_string(65, x1 + 33, y - 3, "AGL", 9999, 104);
    OGL_line(65, 1, x1 + 51, y, x2, y);
  }

  const float sL = sinf(L * con.degtorad), cL = cosf(L * con.degtorad);
  for (int i = 0; i < REPLAY_RECORDS; i++) {
    const float* P = pat.snap[i].pln_loc;
    const float along = ((Ax - P[0]) * sL - (Az - P[2]) * cL) * mnw.map_scale;
    plot_path(i == 0, x0 + sign * along, y0 + (P[1] - Ay) * ex * mnw.map_scale, i, 1);
  }
  plot_path_flush();
  OGL_scissors_end();
}

}  // namespace

float map_speed_limit()
{
  const int p = mnw.planet == 1 ? 1 : 0;
  const float v_orb = sqrtf(con.planet_mu[p] / (set.cus_alt + con.planet_rad[p])) * con.msctokts;
  float sigma = find_standard_rho(set.cus_alt) / con.rhoSL;
  sigma = sigma < 0.01f ? 0.01f : (sigma > 1 ? 1 : sigma);
  if (sigma > 0.01f) return fminf(v_orb, 1.5f * pln[0].Vne / sqrtf(sigma));
  return v_orb;
}

int map_placement_text(char* out, int size)
{
  const long lon = round_away((set.cus_lon + 500.0) * 10000), lat = round_away((set.cus_lat + 500.0) * 10000);
  const long psi = round_away(set.cus_psi), alt = round_away(set.cus_alt), v = round_away(set.cus_v);
  // Below sea level the sign takes the first of the altitude's six places, so
  // every field keeps its offset.
  char alt_text[32];
  if (alt < 0)
    snprintf(alt_text, sizeof alt_text, "-%05ld", -alt);
  else
    snprintf(alt_text, sizeof alt_text, "%06ld", alt);
  const int n = snprintf(out, (size_t)size, "Map Placement  %07ld%07ld%03ld%s%05ld", lon, lat, psi,
                         alt_text, v);
  return n < size ? n : size - 1;
}

void manage_map(int key)
{
  const bool chart = mnw.map_type == 500;
  const float o = chart ? profile_os : 0;

  // 1. Map rectangle and frames.
  mnw.map_bound_x1 = map_border_left;
  mnw.map_bound_y1 = map_border_bott + o;
  mnw.map_bound_x2 = mnw.win_dx - map_border_rigt;
  mnw.map_bound_y2 = mnw.win_dy - map_border_top;
  const float W = (mnw.map_bound_x2 - mnw.map_bound_x1) * con.pixtomtr;
  const float H = (mnw.map_bound_y2 - mnw.map_bound_y1) * con.pixtomtr;
  screen_frame_with_well(38, o + 48, mnw.win_dx - 178, mnw.win_dy - 113 - o);
  if (chart) BTN_frame2(5, 38, 48, mnw.win_dx - 178, profile_dy, "");

  // 2, 3. Placement fields, showing what a click would place over the
  // ground below the aircraft.
  placement_defaults((float)flt[0].x, (float)flt[0].z);
  const float vmax = map_speed_limit();
  BTN_float_range(66, mnw.win_dx - 70, mnw.win_dy - 86, &set.cus_psi, 3, 0, 0, 360, mnw.text[0],
                  "This is the heading that the aircraft will be placed at if you click on the map.");
  float alt_ft = set.cus_alt * con.mtrstoft;
  BTN_float(66, mnw.win_dx - 100, mnw.win_dy - 136, &alt_ft, 6, 0, 1, mnw.text[1],
            "This is the altitude that the aircraft will be placed at if you click on the map.");
  if (alt_ft != set.cus_alt * con.mtrstoft) alt_set_by_user = true;
  set.cus_alt = alt_ft * con.fttomtrs;
  float v_kt = set.cus_v * con.msctokts;
  if (BTN_float_range(66, mnw.win_dx - 90, mnw.win_dy - 186, &v_kt, 5, 0, 0, vmax, mnw.text[2],
                      "This is the true groundspeed that the aircraft will be placed at if you click on the map."))
    v_set_by_user = true;
  set.cus_v = v_kt * con.ktstomsc;

  // 4. Shortcut column.
  if (mnw.map_type == 327) shortcut_column();
  if (mnw.top_win != 1 && mnw.top_win != 28) return;   // a shortcut left the screen

  // 5. Training-device platform.
  if (mnw.quorvane &&
      BTN_bool_action(mnw.win_dx / 2 - 3 * 14, 16, 0, 1, "Lower Platform"))
    net_send("QUOR", 0, (const char*)quorvane_crash, (int)sizeof quorvane_crash, 11);

  // 6. Pan and zoom.
  const float s = (mnw.hix + mnw.hiz - mnw.lox - mnw.loz) * 0.05f / mnw.map_zoom;
  float p = -999, q = -999, f = 1;
  if (!slot9()) reset_to_acf = 0;
  const float dial_y = chart ? 329 : 131;
  BTN_translate(mnw.win_dx - 85, dial_y, &p, &f);
  if (chart) BTN_translate(mnw.win_dx - 85, 205, &q, &f);
  if (key == 0) p = 0;
  if (key == 1) p = 180;
  if (key == 2) p = q = 270;
  if (key == 3) p = q = 90;
  if (q >= 0) env.os_X_gs += s * sinf(q * con.degtorad);
  if (p >= 0) {
    env.os_X_plan += s * sinf(p * con.degtorad);
    env.os_Z_plan -= s * cosf(p * con.degtorad);
    reset_to_acf = 0;
  }
  if ((f > 1.1f || key == 4) && mnw.map_zoom < 10000) {
    mnw.map_zoom *= 1.5f;
    env.os_X_plan += W * 0.25f / mnw.map_zoom;
    env.os_Z_plan -= H * 0.25f / mnw.map_zoom;
  }
  if ((f < 0.9f || key == 5) && mnw.map_zoom > 1) {
    env.os_X_plan -= W * 0.25f / mnw.map_zoom;
    env.os_Z_plan += H * 0.25f / mnw.map_zoom;
    mnw.map_zoom /= 1.5f;
  }

  // 7. Centre button.
  if (BTN_bool_action(mnw.win_dx - 85, dial_y - 75, reset_to_acf, 1, mnw.text[589]))
    reset_to_acf = !reset_to_acf;

  // 8, 9. A new map.
  const int k = mnw.map_type + (chart ? msc.plt_apt_wrl : 0);
  if (k != old_win) {
    old_win = k;
    if (chart) {
      mnw.map_zoom = 5;
      const int a = msc.plt_apt_wrl;
      if (a >= 0 && a < APT_WRL_CAP && apt_lo_ind[a] >= 0 && apt_lo_ind[a] < RWY_WRL_CAP) {
        float x, y, z;
        xyz_with_latlonel(&x, &y, &z, rwy_lat[apt_lo_ind[a]], rwy_lon[apt_lo_ind[a]], 0);
        env.os_X_plan = x - W * 0.5f / mnw.map_zoom;
        env.os_Y_plan = y;
        env.os_Z_plan = z + H * 0.5f / mnw.map_zoom;
      }
    } else {
      reset_to_acf = 1;
    }
  }

  // 10, 11. Centre on the aircraft, or show the whole region.
  if (reset_to_acf && mnw.map_zoom > 1.01f) {
    env.os_X_plan = (float)flt[0].x - W * 0.5f / mnw.map_zoom;
    env.os_Z_plan = (float)flt[0].z + H * 0.5f / mnw.map_zoom;
  }
  if (mnw.map_zoom < 1.01f) {
    env.os_X_plan = mnw.lox;
    env.os_Z_plan = mnw.hiz;
  }

  // 12. The chart.
  mnw.map_zoom = mnw.map_zoom < 1 ? 1 : (mnw.map_zoom > 10000 ? 10000 : mnw.map_zoom);
  mnw.map_os_x = env.os_X_plan;
  mnw.map_os_z = env.os_Z_plan;
  mnw.map_scale = con.mtrtopix * mnw.map_zoom;
  plot_2d_map(0);

  // 13. Click to place.
  if (mnw.mouse_clicked && mnw.mx >= mnw.map_bound_x1 && mnw.mx <= mnw.map_bound_x2 &&
      mnw.my >= mnw.map_bound_y1 && mnw.my <= mnw.map_bound_y2) {
    const float rx1 = ret_x(mnw.lox), rx2 = ret_x(mnw.hix);
    const float ry1 = ret_y(mnw.hiz), ry2 = ret_y(mnw.loz);
    const float x = rx1 != rx2 ? mnw.lox + (mnw.mx - rx1) * (mnw.hix - mnw.lox) / (rx2 - rx1)
                               : (mnw.lox + mnw.hix) * 0.5f;
    const float z = ry1 != ry2 ? mnw.hiz + (mnw.my - ry1) * (mnw.loz - mnw.hiz) / (ry2 - ry1)
                               : (mnw.loz + mnw.hiz) * 0.5f;
    float el;
    latlonel_with_xyz(&set.cus_lat, &set.cus_lon, &el, x, 0, z);
    placement_defaults(x, z);
    if (slot9()) {
      char text[64];
      const int n = map_placement_text(text, (int)sizeof text);
      net_send("AVSU", 0, text, n, 9);
    }
    init_flt_0(402, 0);
    mnw.top_win = 1;
    MACIBM_startwind(0, "from map-click");
    return;
  }

  // 14. The approach profile.
  if (chart) profile_strip();
}
