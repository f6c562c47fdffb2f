// P_EFIS.cpp -- the glass-cockpit displays: the map layer switches, the
// moving maps with their compass group, route, symbols, destination,
// ships and traffic, the weather-radar display, and the single display
// elements.
#include "P_EFIS.h"

#include <GL/gl.h>

#include <cmath>

#include "FUNCT_local.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "P_FMS.h"
#include "P_INSTR.h"
#include "P_SPRITE_table.h"
#include "P_UPDATE.h"
#include "glue.h"

// Draws the map displays and the small single readouts, and handles the switches that choose what
// the maps show. A map draw first turns display code, size and heading into a frame, then projects
// each world position through it, so layers line up. Radar goes underneath, clipped route, symbols
// and traffic follow, and the aircraft symbol comes last. The layer flags here are shared by all
// maps, as is the range selection in set. The geometry and the colour, alert, track, wind and
// arrival rules are kept in functions that draw nothing.
int EFIS_wxr = 1, EFIS_tcas = 1, EFIS_apt = 1, EFIS_wpt = 1, EFIS_vor = 1, EFIS_ndb = 1;
// Chosen with the small map's keys and read only for that map; the other maps use the arc layout.
int arg_mode = EFIS_MODE_ARC;
// Alert state of the last traffic pass, kept between draws so that the sound plays when an alert
// begins and not on every draw.
int o_tcas_alert = 0;

namespace {

enum {
  FAIL_ELECTRONIC = 7,   // the electronic displays
  FAIL_MAP = 8,          // the moving maps and their ground-speed and flap readouts
  SOUND_TCAS = 44,       // "tcas.wav"
  MAP_FONT = 108,
};

// Knots for one metre per second, about 1.944.
constexpr float kKnotsPerMs = 3600.0f / 1852.0f;
static_assert((int)MAP_FONT == (int)TRAFFIC_FONT, "the traffic diamond is painted in the map font's cell");

// These two groups can show a compass instead of the map, and they also carry the traffic, radar
// overlay and track readout.
bool is_tall_or_short(int code) { return (code >= 185 && code <= 187) || (code >= 371 && code <= 373); }

// Corrects by one turn only, so the input must lie between -360 and 720: -10 becomes 350 and 370
// becomes 10. Exactly 360 stays 360. Callers with larger angles apply fmodf first.
float wrap360_once(float d)
{
  if (d < 0) d += 360;
  if (d > 360) d -= 360;
  return d;
}

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
float round_away(float v) { return v < 0 ? -floorf(-v + 0.5f) : floorf(v + 0.5f); }

// The local x and z of a latitude and longitude at the aircraft's elevation.
void local_xz(float lat, float lon, float* X, float* Z)
{
  // The conversion also yields a height, which a flat map has no use for.
  float y;
  xyz_with_latlonel(X, &y, Z, lat, lon, flt[0].h);
}

}  // namespace

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

float efis_range_nm(int sel) { return 10.0f * (float)(1 << intlim(sel, 0, EFIS_RANGE_SELS - 1)); }

// Finds the box of the display code, scales it, and derives the centre, radius and rotations from
// the mode. Returns 0 for a code without a map and leaves g untouched.
int efis_map_geometry(int code, float size, float psi, efis_geom* g)
{
  struct row {
    int lo, hi;
    float x, y, w, h;
  };
  static constexpr row kMaps[] = {
      {185, 185, -95, -115, 190, 230}, {186, 186, -95, -120, 190, 230}, {187, 187, -95, -135, 190, 230},
      {371, 371, -95, -75, 190, 160},  {372, 372, -95, -80, 190, 160},  {373, 373, -95, -95, 190, 160},
      {331, 331, -40, -40, 63, 80},    {333, 333, -43, -45, 86, 89},    {191, 191, -111, -118, 222, 256},
  };
  for (const row& r : kMaps) {
    if (code < r.lo || code > r.hi) continue;
    const float W = r.w * size, H = r.h * size;
    g->x_lo = r.x * size;
    g->y_lo = r.y * size;
    g->x_hi = g->x_lo + W;
    g->y_hi = g->y_lo + H;
    g->mode = code == EFIS_SMALL_MAP ? intlim(arg_mode, 0, 2) : EFIS_MODE_ARC;
    g->cx = g->x_lo + W / 2;
    const bool arc = g->mode == EFIS_MODE_ARC;
    // In arc mode the aircraft sits 15 percent up and the radius is the remaining 85 percent, so
    // the range circle touches the top edge. Code 185 at size 1 has its centre at -80.5 and radius
    // 195.5, which reaches 115. The other modes centre the aircraft with half the height as
    // radius.
    g->cy = g->y_lo + (arc ? 0.15f : 0.5f) * H;
    g->radius = (arc ? 0.85f : 0.5f) * H;
    // Either the map or the aircraft symbol turns, not both: north-up keeps the map fixed and
    // turns the symbol by the heading.
    g->rot = g->mode == EFIS_MODE_NORTH ? 0 : psi;
    g->sym_rot = g->mode == EFIS_MODE_NORTH ? psi : 0;
    return 1;
  }
  return 0;
}

// Rotates the offset from the aircraft and scales it to display units. Local x grows eastward and
// z southward, hence the subtraction for the screen height. With rot at 90, a point due east of
// the aircraft lands straight above the centre.
void efis_map_point(float X, float Z, float x, float z, float rot, float cx, float cy, float k,
                    float* sx, float* sy)
{
  const float dx = X - x, dz = Z - z;
  const float a = (360 - rot) * (float)M_PI / 180, c = cosf(a), s = sinf(a);
  *sx = cx + k * (dx * c - dz * s);
  *sy = cy - k * (dz * c + dx * s);
}

int in_efis(float x_lo, float y_lo, float x_hi, float y_hi, float x, float y)
{
  // Written as a negated test so that a coordinate that is not a number counts as outside.
  if (!(x >= x_lo && x <= x_hi && y >= y_lo && y <= y_hi)) return 0;
  if (ins_type == EFIS_SMALL_MAP) return 1;
  // Half-planes through (0, y_lo) along (10, 10) and (10, -10): the point
  // must lie strictly left of the first and right of the second.
  const float dy = y - y_lo;
  // Comes down to dy being greater than the distance from x = 0, a wedge opening upwards from the
  // middle of the bottom edge. A point at x 20 and 30 above the edge is inside; x 30 and 20 above
  // is not.
  return (10 * dy - 10 * x > 0 && 10 * dy + 10 * x > 0) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Laws
// ---------------------------------------------------------------------------

int tcas_colour(float dh_ft, float r_nm)
{
  // The tighter test comes second and overrides the first: 400 ft apart gives 85 at 6 nm and 73 at
  // 3 nm. Both limits must be met, so close traffic far above stays 61.
  int c = 61;
  if (fabsf(dh_ft) < 1000 && r_nm < 8) c = 85;
  if (fabsf(dh_ft) < 500 && r_nm < 4) c = 73;
  return c;
}

// Much narrower than the colour limits, and silent on the ground, where parked neighbours would
// otherwise set it off.
int tcas_alert(float dh_ft, float r_nm, int on_ground)
{
  return (fabsf(dh_ft) < 100 && r_nm < 1 && !on_ground) ? 1 : 0;
}

// Blends from heading at standstill to flight path at 10 m/s, because the path direction means
// little without motion, then adds the magnetic variation. Heading 350, path 10 and 5 m/s give a
// difference of 20, half of it applied, and so north.
float efis_track(float psi, float hpath, float v, float mag_var)
{
  // The blend runs the short way round, so a track across north does not
  // sweep through south at low speed.
  float d = fmodf(hpath - psi, 360);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  // A speed that is not finite falls back to the heading alone.
  const float f = std::isfinite(v) ? fltlim(v / 10, 0, 1) : 0;
  float t = psi + d * f + mag_var;
  t = fmodf(t, 360);
  return wrap360_once(t);
}

// Gives the direction the wind comes from, hence the reversed components: air moving east yields
// -90, wrapped to 270. Speed stops at 99 to fit its two digits, and a calm reports direction 0
// instead of an arbitrary angle.
void efis_wind(float wind_x, float wind_z, float mag_var, float* dir, float* kts)
{
  *kts = fltlim(sqrtf(wind_x * wind_x + wind_z * wind_z) * kKnotsPerMs, 0, 99);
  float w = atan2f(-wind_x, wind_z) * 180 / (float)M_PI + mag_var;
  w = wrap360_once(w);
  *dir = *kts < 0.01f ? 0 : w;
}

void efis_eta(float nm, float kts, float zulu, int* hours, int* minutes)
{
  // Without forward speed the flight time is set to 999 hours, which avoids dividing by zero.
  const float t = kts > 0 ? fltlim(nm / kts, 0, 999) : 999;
  // Wraps past midnight: 60 nm at 120 knots from 23:45 is 85500 + 1800 = 87300 s, which leaves 900
  // s, or 00:15. Seconds are dropped, not rounded.
  const double T = fmod((double)zulu + (double)t * 3600, 86400.0);
  const int whole = (int)T;
  *hours = whole / 3600;
  *minutes = (whole - *hours * 3600) / 60;
}

// ---------------------------------------------------------------------------
// Layer switches (code 192)
// ---------------------------------------------------------------------------

void update_EFIS_mode()
{
  if (!avio_working()) return;
  static constexpr float kX[6] = {-51, -31, -11, 9, 29, 49};
  // The order must match kX, since one index selects both the button position and the flag it
  // flips.
  int* const flags[6] = {&EFIS_wxr, &EFIS_tcas, &EFIS_apt, &EFIS_wpt, &EFIS_vor, &EFIS_ndb};
  for (int k = 0; k < 6; k++)
    if (bool_but(kX[k], -2, 7, 0)) *flags[k] = !*flags[k];
  // Drawn after the clicks so the lights show the new state at once. The handle takes panel units
  // and is scaled here, unlike the button positions.
  for (int k = 0; k < 6; k++)
    if (*flags[k]) plot_INS_handle(ins_size * kX[k], ins_size * -2, 0);
}

// ---------------------------------------------------------------------------
// Moving maps
// ---------------------------------------------------------------------------

namespace {

// The small map's mode and range keys and its mode boxes.
void small_map_keys()
{
  // Handles clicks before painting the boxes, so the highlighted mode is the new one.
  // update_EFIS_map must work out the geometry again afterwards.
  const float s = ins_size;
  if (bool_but(38, 29, 7, 0)) arg_mode = EFIS_MODE_CENTRED;
  if (bool_but(38, 14, 7, 0)) arg_mode = EFIS_MODE_ARC;
  if (bool_but(38, -1, 7, 0)) arg_mode = EFIS_MODE_NORTH;
  // Clamped at both ends, so further presses at the smallest or largest range do nothing. The
  // selection is shared with the other maps.
  if (bool_but(38, -18, 7, 0)) set.map_ran_sel = intlim(set.map_ran_sel - 1, 0, EFIS_RANGE_SELS - 1);
  if (bool_but(38, -32, 7, 0)) set.map_ran_sel = intlim(set.map_ran_sel + 1, 0, EFIS_RANGE_SELS - 1);
  static const char* const kLabel[3] = {"DP", "EN", "AR"};
  static constexpr float kY[3] = {23, 8, -7};
  for (int m = 0; m < 3; m++) {
    const bool on = m == arg_mode;
    OGL_fillrect(on ? 68 : 71, 1, 32 * s, kY[m] * s, 13 * s, 12 * s);
    OGL_string(on ? 66 : 68, 34 * s, kY[m] * s + 2, kLabel[m], 9999, MAP_FONT);
  }
}

// Everything a layer needs to place a point, filled once for each draw by update_EFIS_map and then
// only read.
struct map_frame {
  efis_geom g;
  float range;   // nm at full radius
  float k;       // units per metre
  int text;      // text colour
  float x, z;    // the aircraft, local m
};

void map_xy(const map_frame& m, float X, float Z, float* sx, float* sy)
{
  efis_map_point(X, Z, m.x, m.z, m.g.rot, m.g.cx, m.g.cy, m.k, sx, sy);
}

// One bearing pointer's head and tail for receiver r (kinds head, head + 1).
void bearing_pointer(int r, float radius)
{
  // A receiver with type 0 gets no pointer. For the others, the bearing to the station is taken
  // relative to the nose, so a station dead ahead puts the head at the top and the tail opposite.
  if (nav.type[r] == 0) return;
  const flit_struct& f = flt[0];
  const float s = ins_size;
  const float c = atan2f(nav.X_nav[r] - f.x, f.z - nav.Z_nav[r]) - f.psi * (float)M_PI / 180;
  const float deg = c * 180 / (float)M_PI, sn = sinf(c), cs = cosf(c);
  const int head = 82 + 2 * r;
  // Needles take instrument units while the radius is in panel units, hence the division by the
  // size.
  plot_INS_needle(radius * sn / s, radius * cs / s, deg, head);
  plot_INS_needle(-radius * sn / s, -radius * cs / s, deg, head + 1);
}

// The card, the range marks, the heading marker and the bearing pointers,
// about the aircraft symbol; then the route.
void compass_group(const map_frame& m)
{
  const float r = m.g.radius;
  const float keep_x = mnw.win_x, keep_y = mnw.win_y;
  // Moves the drawing origin to the aircraft symbol so that the card and pointers can be placed
  // around zero. It must be restored before the route, because map_xy already includes the centre.
  mnw.win_x += m.g.cx;
  mnw.win_y += m.g.cy;
  if (mnw.tres >= 3) plot_DG(m.g.rot + mnw.mag_var, r, 3, 1);
  OGL_line(61, 1, 0, 0, 0, r);
  OGL_string(m.text, -2, 0.75f * r - 3, "-", 9999, MAP_FONT);
  OGL_string(m.text, -2, 0.5f * r - 3, "-   nm", 9999, MAP_FONT);
  OGL_string(m.text, -2, 0.25f * r - 3, "-", 9999, MAP_FONT);
  // Labels the middle mark with half the range: 20 when the full radius is 40 nm.
  OGL_number(m.text, 4, 0.5f * r - 3, m.range * 0.5f, 3, 0, 0, MAP_FONT);
  const float b = (nav.hd_sel - flt[0].psi) * (float)M_PI / 180;
  OGL_line(72, 0.75f, 0, 0, r * sinf(b), r * cosf(b));
  // Choice 2 uses receivers 0 and 1, choice 1 uses receivers 2 and 3, the same pairing as in
  // bearing_source.
  if (nav.EFIS_1_sel == 2) bearing_pointer(0, r);
  if (nav.EFIS_1_sel == 1) bearing_pointer(2, r);
  if (nav.EFIS_2_sel == 2) bearing_pointer(1, r);
  if (nav.EFIS_2_sel == 1) bearing_pointer(3, r);
  mnw.win_x = keep_x;
  mnw.win_y = keep_y;

  // The route: legs between consecutive entries that both hold a waypoint
  // and a position.
  for (int i = 0; i + 1 < FMS_ENTRIES; i++) {
    if (nav.fms_type[i] == WPT_NONE || nav.fms_type[i + 1] == WPT_NONE) continue;
    // An entry without a position drops both legs that touch it; its neighbours are not joined
    // across the gap.
    if (!fms_entry_placed(i) || !fms_entry_placed(i + 1)) continue;
    float X1, Z1, X2, Z2, x1, y1, x2, y2;
    local_xz(nav.fms_lat[i], nav.fms_lon[i], &X1, &Z1);
    local_xz(nav.fms_lat[i + 1], nav.fms_lon[i + 1], &X2, &Z2);
    map_xy(m, X1, Z1, &x1, &y1);
    map_xy(m, X2, Z2, &x2, &y2);
    OGL_line(73, 1, x1, y1, x2, y2);
  }
}

// Fixes, navaids and airports, one quad batch on the nearest sheet.
void nav_symbols(const map_frame& m, int code)
{
  // State, texture and colour are set before glBegin because OpenGL does not allow such changes
  // inside a batch. Whatever plot_nav emits must therefore be plain quads.
  OGL_setstate(FOG_OFF, 1, LIGHT_OFF, ATEST_ON, BLEND_OFF, DTEST_OFF, DWRITE_OFF);
  OGL_bindtex(near_tex(), 1);
  OGL_setcolorINDEX(m.text, 1);
  const efis_geom& g = m.g;
  auto plot = [&](int kind, int index, float lat, float lon) {
    plot_nav(kind, index, lat, lon, g.cx, g.cy, g.x_lo, g.y_lo, g.x_hi, g.y_hi, g.rot, m.range, m.k);
  };
  glBegin(GL_QUADS);
  if (EFIS_wpt && code != EFIS_SMALL_MAP) {
    // The clamp guards against a count beyond the arrays, and -1 means an empty list, so the loop
    // does not run.
    const int last = intlim(fix_wrl_max, -1, FIX_WRL_CAP - 1);
    for (int i = 0; i <= last; i++)
      if (fix_inreg[i] || (nav.gps_type == WPT_FIX && i == nav.gps_fix_index))
        plot(WPT_FIX, i, fix_lat[i], fix_lon[i]);
  }
  const int last_nav = intlim(nav_wrl_max, -1, NAV_WRL_CAP - 1);
  for (int i = 0; i <= last_nav; i++) {
    const int t = nav_type[i];
    const bool shown = (t == WPT_VOR && EFIS_vor) || (t == WPT_NDB && EFIS_ndb);
    if (!shown) continue;
    const bool dest = (nav.gps_type == WPT_VOR && i == nav.gps_vor_index) ||
                      (nav.gps_type == WPT_NDB && i == nav.gps_ndb_index);
    // The active destination is offered to the plot even when it is outside the loaded region.
    if (nav_inreg[i] || dest) plot(t, i, nav_lat[i], nav_lon[i]);
  }
  if (EFIS_apt) {
    const int last = intlim(apt_lcl_max, -1, APT_LCL_CAP - 1);
    for (int l = 0; l <= last; l++) {
      const int apt = apt_lcl_to_wrl[l];
      if (apt < 0 || apt >= APT_WRL_CAP) continue;
      // Left out here because destination draws this airport with its runway and approach line.
      if (nav.gps_type == WPT_AIRPORT && apt == nav.gps_apt_index) continue;
      const int r = apt_lo_ind[apt];
      // An airport whose runway range is empty or out of bounds has no position to plot.
      if (r < 0 || r >= RWY_WRL_CAP || apt_hi_ind[apt] < r) continue;
      plot(WPT_AIRPORT, apt, rwy_lat[r], rwy_lon[r]);
    }
  }
  glEnd();
}

// The GPS destination airport: its first runway, the extended centre line
// out along the approach, and its identifier.
void destination(const map_frame& m)
{
  // Hidden along with the other airports when their layer is off.
  if (!EFIS_apt || nav.gps_type != WPT_AIRPORT) return;
  const int apt = nav.gps_apt_index;
  if (apt < 0 || apt >= APT_WRL_CAP) return;
  const int r = apt_lo_ind[apt];
  if (r < 0 || r >= RWY_WRL_CAP || apt_hi_ind[apt] < r) return;
  float X, Z, px, py, qx, qy;
  local_xz(rwy_lat[r], rwy_lon[r], &X, &Z);
  map_xy(m, X, Z, &px, &py);
  const float d = (rwy_hdng[r] + 180 * (float)atc.plan_rwy_dir) * (float)M_PI / 180;
  // Runs 20 km backwards from the landing direction, so the line lies where the approach is flown:
  // for a landing heading of 90 it extends to the west. Each unit of plan_rwy_dir turns it by half
  // a circle.
  map_xy(m, X - 20000 * sinf(d), Z + 20000 * cosf(d), &qx, &qy);
  const float s = ins_size;
  plot_INS_needle(px / s, py / s, rwy_hdng[r] - m.g.rot, 62);
  OGL_line(61, 0.5f, px, py, qx, qy);
  OGL_string(61, px - 11, py - 15, apt_id[apt], 9999, MAP_FONT);
}

void ships(const map_frame& m)
{
  if (!EFIS_apt || !set.drawships) return;
  static const char* const kName[2] = {"CARRIER", "FRIGATE"};
  for (int b = 0; b < 2; b++) {
    float x, y;
    map_xy(m, env.boat_x[b], env.boat_z[b], &x, &y);
    // Whole units keep the symbol and its name from shifting against each other while the map
    // moves.
    x = round_away(x);
    y = round_away(y);
    if (!in_efis(m.g.x_lo, m.g.y_lo, m.g.x_hi, m.g.y_hi, x, y)) continue;
    OGL_string(68, x - 21, y - 13, kName[b], 9999, MAP_FONT);
    const float s1 = kShipS1, s2 = kShipS2, t1 = kShipT1, t2 = kShipT2;
    OGL_2dquad(lin_tex(), 61, 1, x - 7, y - 7, s1, t1, x - 7, y + 7, s1, t2, x + 7, y + 7, s2, t2,
               x + 7, y - 7, s2, t1, 1, ATEST_ON, BLEND_OFF);
  }
}

void traffic(const map_frame& m)
{
  if (!EFIS_tcas) {
    // Forgets the alert, so one that still applies when the layer is switched back on sounds
    // again.
    o_tcas_alert = 0;
    return;
  }
  // The later rules override the earlier ones: a network session leaves one other aircraft and
  // planet 1 leaves none. The clamp then keeps p within the slots. Slot 0 is the user's own
  // aircraft, so the loop starts at 1.
  int n = AVPGetNumberPlanesToHandle(ACFT_SLOTS, 0) - 1;
  if (net.use_ip[0]) n = 1;
  if (mnw.planet == 1) n = 0;
  n = intlim(n, 0, ACFT_SLOTS - 1);
  const flit_struct& me = flt[0];
  int alert = 0;
  for (int p = 1; p <= n; p++) {
    const flit_struct& o = flt[p];
    float x, y;
    map_xy(m, o.x, o.z, &x, &y);
    // Traffic outside the visible area is skipped before the alert test, so it can neither show
    // nor sound.
    if (!in_efis(m.g.x_lo, m.g.y_lo, m.g.x_hi, m.g.y_hi, x, y)) continue;
    const float dh = (o.y - me.y) * con.mtrstoft;
    const float r = hypotf(o.x - me.x, o.z - me.z) / con.nmtomtrs;
    const int c = tcas_colour(dh, r);
    alert |= tcas_alert(dh, r, me.onground_any);
    OGL_string(c, x - 2, y - 2, kTrafficSymbol, 9999, MAP_FONT);
    // Relative height in hundreds of feet: 1500 ft above reads 15.
    OGL_number(c, x - 8, y - 10, dh * 0.01f, 3, 0, 1, MAP_FONT);
  }
  if (alert && !o_tcas_alert) play_buffer(SOUND_TCAS, 0, 1, 1);
  o_tcas_alert = alert;
}

}  // namespace

void update_EFIS_map()
{
  // Settles what to show and whether it can be shown, builds the frame, then paints the layers
  // from bottom to top.
  const int code = ins_type;
  const bool tall_short = is_tall_or_short(code);
  // The compass view is handed over before the power and failure checks below, which then do not
  // apply to it here.
  if (set.map_is_map == 0 && tall_short) {
    panel_handlers.DG_HSI(0);
    return;
  }
  if (!avio_working()) return;
  const flit_struct& f = flt[0];
  if (tall_short && f.fail_stat[FAIL_MAP] == FAIL_FAILED) return;
  map_frame m;
  if (!efis_map_geometry(code, ins_size, f.psi, &m.g)) return;
  // Every map position goes through the planet's local frame: an unknown
  // planet stops here, before any batch is open.
  if (mnw.planet != 0 && mnw.planet != 1) {
    MACIBM_alert(0, "Bad planet type!", "Only Earth and Mars supported now!", "", "", 16);
    return;
  }
  if (code == EFIS_SMALL_MAP) {
    small_map_keys();
    efis_map_geometry(code, ins_size, f.psi, &m.g);   // the mode may have changed
  }
  m.range = efis_range_nm(set.map_ran_sel);
  // Display units for each metre: a radius of 195.5 at 40 nm, or 74080 m, gives about 0.0026.
  m.k = m.g.radius / (m.range * con.nmtomtrs);
  m.text = code == EFIS_SMALL_MAP ? 66 : 61;
  m.x = f.x;
  m.z = f.z;
  const efis_geom& g = m.g;

  const bool wx_map = tall_short || code == EFIS_HITS_MAP;
  // The radar display needs only rain, whereas the maps also need the weather layer switched on.
  if (atm.rain > 0 && (code == EFIS_RADAR || (wx_map && EFIS_wxr))) {
    float c[8];
    // The corners of the weather area go round its edge in order, starting at low x and high z.
    // Swapping two would twist the picture.
    map_xy(m, mnw.lox, mnw.hiz, &c[0], &c[1]);
    map_xy(m, mnw.lox, mnw.loz, &c[2], &c[3]);
    map_xy(m, mnw.hix, mnw.loz, &c[4], &c[5]);
    map_xy(m, mnw.hix, mnw.hiz, &c[6], &c[7]);
    plot_radar_tex(g.x_lo, g.y_lo, g.x_hi, g.y_hi, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], 1);
  }

  if (code != EFIS_RADAR) {
    // Routes and symbols may run past the box, so they are clipped to it. The clip must end before
    // the track readout, which sits above the map.
    OGL_scissors(g.x_lo, g.y_lo, g.x_hi - g.x_lo, g.y_hi - g.y_lo);
    if (g.mode == EFIS_MODE_ARC && code != EFIS_SMALL_MAP) compass_group(m);
    nav_symbols(m, code);
    destination(m);
    ships(m);
    if (wx_map) traffic(m);
    OGL_scissors_end();
  }

  if (wx_map) {
    plot_INS_handle(1, g.y_hi + 6, 1);
    OGL_number(m.text, -8, g.y_hi + 4, efis_track(f.psi, f.hpath, f.v, mnw.mag_var), 3, 0, 0, MAP_FONT);
  }
  const float s = ins_size;
  // Drawn last so that no layer covers it.
  plot_INS_needle(g.cx / s, g.cy / s, g.sym_rot, code == EFIS_SMALL_MAP ? 59 : 60);
}

// ---------------------------------------------------------------------------
// Single elements (codes 166-184)
// ---------------------------------------------------------------------------

namespace {

void wind_element()
{
  const flit_struct& f = flt[0];
  float w, u;
  efis_wind(atm.wind_X, atm.wind_Z, mnw.mag_var, &w, &u);
  OGL_number(61, -19, 9, f.v * kKnotsPerMs, 3, 0, 0, MAP_FONT);
  OGL_number(61, 13, 9, f.av * kKnotsPerMs, 3, 0, 0, MAP_FONT);
  OGL_number(61, -28, 0, w, 3, 0, 0, MAP_FONT);
  OGL_number(61, 0, 0, u, 2, 0, 0, MAP_FONT);
  // Adding 180 turns the direction the wind comes from into the one it blows towards, relative to
  // the nose: a pure headwind points at 180.
  plot_INS_needle(-19, -12, wrap360_once(fmodf(w - f.magpsi + 180, 360)), 61);
}

void bearing_source(int pointer)
{
  const int sel = pointer == 0 ? nav.EFIS_1_sel : nav.EFIS_2_sel;
  int r, colour;
  if (sel == 2) {
    plot_INS_handle(0, 6, 1);
    r = pointer;
    colour = 66;
  } else if (sel == 1) {
    plot_INS_handle(0, 6, 0);
    r = 2 + pointer;
    colour = 89;
  } else {
    return;
  }
  // Without distance equipment the dashes replace the identifier as well as the distance.
  if (!nav.has_dme[r]) {
    OGL_string(colour, -12, -5, "---", 9999, MAP_FONT);
    return;
  }
  OGL_string(colour, -12, -5, nav.nav_id[r], 9999, MAP_FONT);
  OGL_number(colour, -12, -15, nav.dmedist[r], 4, 1, 0, MAP_FONT);
}

void gps_element()
{
  int h, m;
  efis_eta(nav.dmedist[4], flt[0].v * kKnotsPerMs, msc.zulu_time, &h, &m);
  OGL_string(61, 0, 6, nav.nav_id[4], 9999, MAP_FONT);
  // The template leaves gaps for the numbers. At 6 units a character, the minutes start at 18,
  // just after the colon.
  OGL_string(61, 0, -3, "  :  z", 9999, MAP_FONT);
  OGL_number(61, 0, -3, (float)h, 2, 0, 0, MAP_FONT);
  OGL_number(61, 18, -3, (float)m, 2, 0, 0, MAP_FONT);
  OGL_string(61, 0, -12, "     nm", 9999, MAP_FONT);
  OGL_number(61, 0, -12, nav.dmedist[4], 5, 1, 0, MAP_FONT);
}

void gear_element()
{
  const acft_struct& a = pln[0];
  // All three legs must agree; while they travel neither flag holds and nothing is drawn.
  bool up = true, down = true;
  for (int g = 52; g <= 54; g++) {
    up &= a.gear_deploy[g] < 0.01f;
    down &= a.gear_deploy[g] > 0.99f;
  }
  if (up) plot_INS_handle(0, 0, 0);
  else if (down) plot_INS_handle(0, 0, 1);
}

}  // namespace

void update_EFIS_element()
{
  const flit_struct& f = flt[0];
  // One failure blanks every element, while the map failure tested next removes only the ground
  // speed and the flap bar.
  if (!avio_working() || f.fail_stat[FAIL_ELECTRONIC] == FAIL_FAILED) return;
  const bool map_failed = f.fail_stat[FAIL_MAP] == FAIL_FAILED;
  switch (ins_type) {
    case 166: update_arthoriz(0); return;
    case 167: case 168: case 169: update_DG_HSI(0); return;
    case 170: update_airspeed(); return;
    case 171: update_altitude(); return;
    case 172: case 181: update_VVI(); return;
    case 173: case 174: update_loc_gls(f.magpsi); return;
    case 175: wind_element(); return;
    case 176: bearing_source(0); return;
    case 177: bearing_source(1); return;
    case 178: gps_element(); return;
    case 179:
      if (!map_failed) OGL_number(61, -9, -4, hypotf(f.vx_acf_axis, f.vz_acf_axis) * kKnotsPerMs, 3, 0, 0, MAP_FONT);
      return;
    case 180: OGL_number(61, -6, -4, f.machno, 5, 3, 0, MAP_FONT); return;
    case 182: OGL_number(61, -4, -4, nav.radalt_bug, 4, 0, 0, MAP_FONT); return;
    case 183:
      // The bar hangs from 14 and grows downwards: a ratio of 0.4 draws it from 14 to 0.
      if (!map_failed) OGL_fillrect(62, 1, -5, 14 - 35 * f.flaprat, 9, 35 * f.flaprat);
      return;
    case 184: gear_element(); return;
    default: return;
  }
}
