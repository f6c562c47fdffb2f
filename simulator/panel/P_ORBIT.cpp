// P_ORBIT.cpp -- the re-entry guidance displays: primary, horizontal and
// trajectory.
#include "P_ORBIT.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "FUNCT_local.h"
#include "INLINE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "P_INSTR.h"
#include "P_SPRITE.h"
#include "P_TAPE.h"
#include "P_UPDATE.h"

namespace {

// Colour, font and needle codes passed as they stand to the OGL_ text and shape calls,
// plot_clear_tape and plot_INS_needle. The C_ names tie one colour to one role across the three
// displays.
enum {
  FONT = 108,
  C_WHITE = 61,
  C_TAPE_BACK = 64,
  C_DECEL_BACK = 62,
  C_DECEL_TEXT = 65,
  C_READOUT = 66,
  C_TITLE = 67,
  C_GUIDE = 69,
  C_TAB_OFF = 70,
  C_COMMAND = 88,
  C_INDEX = 92,
  NEEDLE_PREDICT = 55,
  NEEDLE_HISTORY = 56,
  NEEDLE_OWN_HORZ = 57,
  NEEDLE_OWN_VERT = 58,
};

constexpr float kHacRadiusNm = 2.3f;   // heading-alignment circle
constexpr float kFinalNm = 7;          // final-approach point before the threshold
constexpr float kPassNm = 1;           // a fix counts as passed within this
constexpr float kHorzSpanNm = 10;      // the horizontal display never shows less ahead
// Page frame of the trajectory display (page units).
constexpr float kFrameX0 = -67, kFrameX1 = 111, kFrameY0 = -98, kFrameY1 = 98;
// Ends of the nominal line: the near end of a page plots at (-47, -78) and its far end at (91,
// 78). TAEM_disX and page_y carry the same figures as 138, 47 and 156, so these must change
// together.
constexpr float kNearX = -47, kFarX = 91, kLineY = 78;

// Energy height in feet, from speed in ft/s and height in feet: the last profile point gives 470 *
// 470 / 64.23 + 5800, about 9239 ft.
constexpr float energy_of(float v, float h) { return v * v / 64.23f + h; }

// Draws fn with the origin moved by (dx, dy), then puts it back.
template <class Fn>
void at(float dx, float dy, Fn fn)
{
  // The origin is saved and put back rather than shifted back by -dx, -dy, so no rounding error
  // builds up and calls can be nested.
  const float ox = mnw.win_x, oy = mnw.win_y;
  mnw.win_x += dx;
  mnw.win_y += dy;
  fn();
  mnw.win_x = ox;
  mnw.win_y = oy;
}

void text(int colour, float x, float y, const char* s) { OGL_string(colour, x, y, s, 9999, FONT); }

}  // namespace

// ---------------------------------------------------------------------------
// Profile and module state
// ---------------------------------------------------------------------------

const float nomin_dis[ORB_PROFILE_PTS] = {5053, 1100, 591, 378, 166, 60, 16, 4};
// The nomin_ tables run in parallel from the farthest point to the nearest. Page m covers points m
// (far end) to m + 1 (near end), so one more point than pages is needed.
const float nomin_vel[ORB_PROFILE_PTS] = {25725, 19000, 14000, 10500, 6000, 2500, 701, 470};
const float nomin_alt[ORB_PROFILE_PTS] = {400000, 199450, 167270, 152000, 124500, 83000, 30000, 5800};
const float nomin_enr[ORB_PROFILE_PTS] = {
    energy_of(25725, 400000), energy_of(19000, 199450), energy_of(14000, 167270),
    energy_of(10500, 152000), energy_of(6000, 124500),  energy_of(2500, 83000),
    energy_of(701, 30000),    energy_of(470, 5800)};

int EFIS_mode;
// Written by update_orb_horz when there is a destination and read by update_orb_vert to choose the
// page. Without a destination it keeps its last value.
float dis_nm;
float vel_fs, alt_ft, enr_ft;
float x3_in20sec, z3_in20sec, x3_in40sec, z3_in40sec, x3_in60sec, z3_in60sec;
int has_HACfix1, has_HACfix2, has_finalapp;
float orb_path_x[ORB_RING], orb_path_y[ORB_RING];
int orb_index;
// Far enough in the past that the first trajectory frame records a point at once.
float last_time = -999;
// Matches no page, so the first frame on an entry page counts as a page change and fills the
// history ring.
int old_mode = -1;
float x_predictor, o_energy_offset;
int roll_dir;

// ---------------------------------------------------------------------------
// Laws
// ---------------------------------------------------------------------------

int reentry_page(float dis)
{
  // The distances fall with i, so the last match is the nearest page: 400 nm is below 1100 and 591
  // but not 378, giving page 2. A distance equal to a table point stays on the farther page. The
  // result is at most 6, so m + 1 is still a valid profile index.
  int m = 0;
  for (int i = 1; i <= 6; i++)
    if (dis < nomin_dis[i]) m = i;
  return m;
}

float TAEM_disX(float dis)
{
  // The page comes from EFIS_mode, not from dis, so update_orb_vert sets EFIS_mode before it calls
  // this.
  const int m = EFIS_mode;
  if (m < 0 || m >= ORB_PAGES) return 0;
  const float span = nomin_dis[m] - nomin_dis[m + 1];
  float f = span == 0 ? 0.5f : (dis - nomin_dis[m + 1]) / span;
  // Nearer than the page's near end (only the last page has nothing
  // nearer) the point stays at that end.
  if (!(f > 0)) f = 0;
  // Powers below 1 stretch the near end of the page. On page 2 at 400 nm, f = 22 / 213 = 0.103,
  // its square root is 0.321 and x = 138 * 0.321 - 47, about -2.6. With f above 1 the point runs
  // past the far end; the caller limits it to the frame when plotting.
  const float p = m <= 2 ? 0.5f : m <= 4 ? 0.67f : 0.75f;
  return 138 * powf(f, p) - 47;
}

float reentry_alpha_cmd(float v)
{
  // The curve below gives about 40.2 degrees at 14000 ft/s, so the command hardly jumps where the
  // constant takes over. At 2500 ft/s it gives about 13.7.
  if (v >= 14000) return 40;
  return 0.0041f * v - 1.0907e-07f * v * v + 4.177f;
}

float reentry_decel_cmd(float v)
{
  // Commanded deceleration in ft/s per second against speed in ft/s. The pieces meet at their
  // ends: 20.5 at 2500, 33 from 10500 to 15000, 11 at 22000, 5.5 at 25000 and 5 from 26000.
  // Changing one slope or limit opens a step unless its neighbour changes too.
  if (v < 2500) return 20.5f;
  if (v < 10500) return 20.5f + 0.0015625f * (v - 2500);
  if (v < 15000) return 33;
  if (v < 22000) return 33 - 0.003142857f * (v - 15000);
  if (v < 25000) return 11 - 0.0018333f * (v - 22000);
  if (v < 26000) return 5.5f - 0.0005f * (v - 25000);
  return 5;
}

int reentry_blink_on(float t)
{
  // Rounding a value that is not finite to an integer has no defined result, so such a time shows
  // the symbol steadily.
  if (!std::isfinite(t)) return 1;
  // Half a second on, half a second off: t = 1.0 rounds to 2, even and on; t = 0.6 rounds 1.2 to
  // 1, odd and off.
  return (long long)llroundf(2 * t) % 2 == 0;
}

int reentry_runway(int apt)
{
  if (apt < 0 || apt > apt_wrl_max || apt >= APT_WRL_CAP) return -1;
  const int lo = apt_lo_ind[apt];
  // Limiting the upper index to the loaded table and its capacity keeps the loop inside the
  // arrays. An empty table gives -1, which the next test turns into "no runway".
  const int hi = intlim(apt_hi_ind[apt], -1, intlim(rwy_wrl_max, -1, RWY_WRL_CAP - 1));
  if (lo < 0 || lo > hi) return -1;
  // Taxiways, connectors and aprons share the runway table ('x' numbers):
  // only numbered runways are counted.
  int numbered = 0, last = -1;
  // Takes the seventh numbered runway, or the last one when there are fewer: an airport with three
  // gives its third. With none at all the first entry of the range is returned.
  for (int r = lo; r <= hi; r++) {
    if (rwy_numstr[r][0] == 'x') continue;
    last = r;
    if (++numbered == 7) return r;
  }
  return last >= 0 ? last : lo;
}

reentry_dest_struct reentry_destination()
{
  // Starts zeroed, so the early returns hand back ok = 0. Where a case sets no heading, length or
  // elevation these stay 0, and the approach geometry then becomes a northbound approach to a
  // single point.
  reentry_dest_struct d{};
  const int g = nav.gps_use_index;
  switch (nav.gps_type) {
    case WPT_AIRPORT: {
      const int r = reentry_runway(g);
      if (r < 0) return d;
      d.lat = rwy_lat[r];
      d.lon = rwy_lon[r];
      d.elev = apt_h[g];
      d.hdng = rwy_hdng[r];
      d.len = rwy_len[r];
      break;
    }
    case WPT_NDB:
    case WPT_VOR:
      if (g < 0 || g > nav_wrl_max || g >= NAV_WRL_CAP) return d;
      d.lat = nav_lat[g];
      d.lon = nav_lon[g];
      d.elev = nav_h[g];
      break;
    case WPT_FIX:
      if (g < 0 || g > fix_wrl_max || g >= FIX_WRL_CAP) return d;
      d.lat = fix_lat[g];
      d.lon = fix_lon[g];
      break;
    case WPT_LATLON: {
      // The same entry the GPS takes a plain position from.
      const int i = nav.fms_disp_index;
      if (i < 0 || i >= FMS_ENTRIES) return d;
      d.lat = nav.fms_lat[i];
      d.lon = nav.fms_lon[i];
      break;
    }
    default: return d;
  }
  // A bad elevation, heading or length is replaced by 0 and the destination stays usable; a bad
  // latitude or longitude makes ok false instead, since no position can be worked out from it.
  if (!std::isfinite(d.elev)) d.elev = 0;
  if (!std::isfinite(d.hdng)) d.hdng = 0;
  if (!std::isfinite(d.len) || d.len < 0) d.len = 0;
  d.ok = std::isfinite(d.lat) && std::isfinite(d.lon);
  return d;
}

// ---------------------------------------------------------------------------
// Primary display
// ---------------------------------------------------------------------------

namespace {

// One tape of the top row. x places the tape on the display; label_x, readout_x and units_x are
// measured from the tape's own centre. The fields from step to kind go straight to
// plot_clear_tape.
struct tape_row {
  float x;
  const char* label;
  float label_x;
  float step;
  int every;
  float per_unit;
  int kind;
  float readout_x;
  int decimals;
  const char* units;
  float units_x;
};

// Layout heights of the top row, from each tape's centre.
constexpr float kTopRowY = 70, kBotRowY = -75;
constexpr float kTapeLabelY = 70, kTapeNumberY = 56, kTapeUnitsY = -65;

void top_tape(const tape_row& t, float value)
{
  at(t.x, kTopRowY, [&] {
    // The background goes down first so that the tape is drawn over it.
    OGL_fillrect(C_TAPE_BACK, 1, -12, -50, 24, 100);
    plot_clear_tape(C_WHITE, C_INDEX, -11, 10, 0, 50, -999, value, t.step, t.every, t.per_unit, t.kind, 0, FONT);
    text(C_WHITE, t.label_x, kTapeLabelY, t.label);
    OGL_number(C_WHITE, t.readout_x, kTapeNumberY, value, 3, t.decimals, 1, FONT);
    text(C_WHITE, t.units_x, kTapeUnitsY, t.units);
  });
}

}  // namespace

void update_orb_prim()
{
  const flit_struct& f = flt[0];
  at(0, kTopRowY, [] { update_arthoriz(0); });
  at(0, kBotRowY, [] { update_DG_HSI(0); });

  const float ft = con.mtrstoft;
  static constexpr tape_row kTop[4] = {
      {-100, "ALPH", -12, 1, 5, 10, 8, -9, 1, "deg", -9},
      {-70, "KIAS", -12, 5, 10, 2, 7, -9, 0, "kt", -6},
      {70, "VERT", -12, 1, 5, 10, 8, -6, 0, "ft/s", -12},
      {100, "ALT", -9, 1, 5, 10, 7, -12, 0, "ft", -6},
  };
  // The factor fades the angle of attack to zero as speed drops below 1 m/s: at 0.5 m/s half the
  // angle shows, at rest none, and from 1 m/s up it is unchanged.
  top_tape(kTop[0], f.Alph * fltlim(f.v, 0, 1));
  top_tape(kTop[1], f.v_ind);
  top_tape(kTop[2], f.vh_ind * ft);
  // The altitude tape works in thousands of feet; the "k" drawn beside the readout below says so.
  top_tape(kTop[3], f.h_ind * ft * 0.001f);
  at(kTop[3].x, kTopRowY, [] { text(C_WHITE, 6, kTapeNumberY, "k"); });

  // The sign is turned so that a negative axial load reads as a positive deceleration, in ft/s per
  // second. The trajectory display uses the same expression for its scale.
  const float decel = -f.g_axil * con.g * ft;
  at(-100, kBotRowY, [&] {
    OGL_fillrect(C_DECEL_BACK, 1, -12, -50, 24, 100);
    plot_clear_tape(C_DECEL_TEXT, C_INDEX, -11, 10, 0, 50, -999, decel, 0.5f, 1, 20, 8, 0, FONT);
    text(C_WHITE, 14, 6, "DEC");
    text(C_WHITE, 14, -12, "f/s");
    OGL_number(C_WHITE, 14, -3, decel, 3, 1, 1, FONT);
  });

  OGL_number(C_WHITE, -82, -20, f.machno, 4, 2, 0, FONT);
  text(C_WHITE, -82, -29, "MACH");
}

// ---------------------------------------------------------------------------
// Horizontal display
// ---------------------------------------------------------------------------

namespace {

struct pt {
  double x, z;   // m, east and south of the aircraft
};
pt operator-(pt a, pt b) { return {a.x - b.x, a.z - b.z}; }
pt operator*(double k, pt a) { return {k * a.x, k * a.z}; }
double nm_between(pt a, pt b) { return hypot(a.x - b.x, a.z - b.z) / con.nmtomtrs; }

// Whole miles of a sum of legs; a leg of exactly seven miles stays seven
// whatever the last bit of its square root.
int whole_nm(double nm) { return (int)floor(nm + 1e-6); }

// Heading-up display frame: the aircraft at (0, -100), k units a metre.
struct horz_frame {
  // c and s are the cosine and sine of the heading. Flying east (c = 0, s = 1), a point to the
  // east has forward = x, and a point to the south has lateral = z, to the right.
  double c, s, k;
  double lateral(pt p) const { return p.x * c + p.z * s; }
  double forward(pt p) const { return -(p.z * c - p.x * s); }
  float X(pt p) const { return (float)(k * lateral(p)); }
  float Y(pt p) const { return (float)(-100 + k * forward(p)); }
};

// The caller passes the frame time as w, so the value follows with a lag of about a second. The
// caller's limit of 1 makes a frame longer than that land on the target instead of overshooting.
void smooth(float& value, float displacement, float w) { value = (1 - w) * value + w * displacement; }

}  // namespace

void update_orb_horz()
{
  const flit_struct& f = flt[0];
  text(C_TITLE, -64, 130, "re-entry horizontal");

  // Predicted displacement, smoothed.
  const float w = fltlim(mnw.prd, 0, 1);
  const float t[3] = {20, 40, 60};
  float* px[3] = {&x3_in20sec, &x3_in40sec, &x3_in60sec};
  float* pz[3] = {&z3_in20sec, &z3_in40sec, &z3_in60sec};
  for (int i = 0; i < 3; i++) {
    // Straight extrapolation with constant acceleration: 100 m/s with -1 m/s per second gives 6000
    // - 1800 = 4200 m after 60 s.
    smooth(*px[i], f.vx * t[i] + f.ax * t[i] * t[i] / 2, w);
    smooth(*pz[i], f.vz * t[i] + f.az * t[i] * t[i] / 2, w);
  }

  // The flags latch once set. This is where they are cleared, while init_time is still below 1.
  if (msc.init_time < 1) has_HACfix1 = has_HACfix2 = has_finalapp = 0;

  const reentry_dest_struct d = reentry_destination();
  // The starting scale puts 10 nm over the 200 units ahead of the aircraft, 20 units a mile. It
  // can only shrink further down.
  horz_frame fr{f.cospsi, f.sinpsi, 200 / (kHorzSpanNm * con.nmtomtrs)};
  pt T{}, F{}, C{}, H1{}, H2{};
  double R = kHacRadiusNm * con.nmtomtrs;
  if (d.ok) {
    float dx, dy, dz;
    xyz_with_latlonel(&dx, &dy, &dz, d.lat, d.lon, d.elev);
    const pt D{(double)dx - f.x, (double)dz - f.z};
    const double h = d.hdng * M_PI / 180;
    // Unit vectors along the landing heading and to its right, with z pointing south: heading 90
    // gives u = (1, 0), east, and r = (0, 1), south.
    const pt u{sin(h), -cos(h)}, r{cos(h), sin(h)};
    T = D - (0.5 * d.len) * u;
    F = T - (kFinalNm * con.nmtomtrs) * u;
    // The centre lies one radius left of the final point, so the circle touches the approach line
    // there. H1 is the far left of the circle and H2 its end away from the runway; H1, H2, F is a
    // left turn onto final.
    C = F - R * r;
    H1 = C - R * r;
    H2 = C - R * u;

    const pt me{0, 0};
    // Reaching a later fix also marks the earlier ones, so an aircraft that joins part way round
    // is not sent back.
    if (nm_between(me, F) < kPassNm) has_HACfix1 = has_HACfix2 = has_finalapp = 1;
    if (nm_between(me, H2) < kPassNm) has_HACfix1 = has_HACfix2 = 1;
    if (nm_between(me, H1) < kPassNm) has_HACfix1 = 1;

    // Adds up the legs beyond the next fix, from the threshold outward, cut to whole miles after
    // each. With nothing passed: 7, then 3.25 + 7 gives 10, then 3.25 + 10 gives 13. The sum drops
    // to 10, 7 and 0 as the fixes are passed.
    int s = 0;
    if (!has_finalapp) s = whole_nm(nm_between(F, T));
    if (!has_HACfix2) s = whole_nm(nm_between(H2, F) + s);
    if (!has_HACfix1) s = whole_nm(nm_between(H1, H2) + s);
    const pt next = !has_HACfix1 ? H1 : !has_HACfix2 ? H2 : !has_finalapp ? F : T;
    dis_nm = (float)(nm_between(me, next) + s);
    // Sets the heading selector to the bearing of the next fix. North is -z, so a fix equally far
    // east and north gives 45 degrees.
    nav.hd_sel = wrap360_any(atan2(next.x, -next.z) * 180 / M_PI);

    // The scale that keeps the threshold, the final point and the circle on
    // the display.
    const double right = fmax(fmax(fr.lateral(T), fr.lateral(F)), fmax(fr.lateral(C) + R, 1));
    // The floor of 1 m here and in the other two extents keeps the divisions below away from zero.
    const double left = fmax(fabs(fmin(fmin(fr.lateral(T), fr.lateral(F)), fr.lateral(C) - R)), 1);
    const double ahead = fmax(fabs(fmax(fmax(fr.forward(T), fr.forward(F)), fr.forward(C) + R)), 1);
    // The smallest scale wins: 110 units to either side, 200 ahead. A point 20 nm ahead halves the
    // scale to 10 units a mile. Everything placed through fr.X and fr.Y must come after this line,
    // or it would not match the rest.
    fr.k = fmin(fmin(fr.k, 110 / right), fmin(110 / left, 200 / ahead));
  }

  OGL_scissors(-115, -115, 230, 230);
  if (d.ok) {
    OGL_framecircle(C_GUIDE, fr.X(C), fr.Y(C), (float)(R * fr.k));
    OGL_line(C_GUIDE, 1, fr.X(F), fr.Y(F), fr.X(T), fr.Y(T));
    const pt fixes[3] = {H1, H2, F};
    const int passed[3] = {has_HACfix1, has_HACfix2, has_finalapp};
    static const char* const kNumber[3] = {"1", "2", "3"};
    for (int i = 0; i < 3; i++) {
      const float x = fr.X(fixes[i]), y = fr.Y(fixes[i]);
      text(C_GUIDE, x - 2, y - 3, passed[i] ? "x" : "o");
      text(C_GUIDE, x - 2, y - 12, passed[i] ? " " : kNumber[i]);
    }
    text(C_GUIDE, fr.X(T) - 2, fr.Y(T) - 3, "o");
    text(C_GUIDE, fr.X(T) - 11, fr.Y(T) - 12, nav.nav_id[4]);
  }
  for (int i = 0; i < 3; i++) {
    // Drawn without a destination too, at the starting scale.
    const pt p{*px[i], *pz[i]};
    plot_INS_needle(fr.X(p), fr.Y(p), 0, NEEDLE_PREDICT);
  }
  plot_INS_needle(0, -100, 0, NEEDLE_OWN_HORZ);
  text(C_READOUT, -66, -103, "G-Load:");
  OGL_number(C_READOUT, -24, -103, f.g_nrml, 2, 1, 1, FONT);
  // Ends the clipping begun above; a return added between the two would leave later drawing
  // clipped.
  OGL_scissors_end();
}

// ---------------------------------------------------------------------------
// Trajectory display
// ---------------------------------------------------------------------------

namespace {

// The page's quantity: velocity (pages 0-2), energy (3-4), altitude (5-6).
float page_quantity(int m, int i)
{
  return m <= 2 ? nomin_vel[i] : m <= 4 ? nomin_enr[i] : nomin_alt[i];
}

float page_y(int m, float q)
{
  // The near end of the page maps to -78 and the far end to 78, unlimited outside. On page 5 an
  // altitude of 56500 ft, halfway between 30000 and 83000, gives 0.
  const float lo = page_quantity(m, m + 1), hi = page_quantity(m, m);
  if (hi == lo) return 0;
  return 156 * (q - lo) / (hi - lo) - kLineY;
}

void axis_texts(int m)
{
  char s[32];
  snprintf(s, sizeof s, "%dnm", (int)nomin_dis[m + 1]);
  text(C_GUIDE, -65, -3, s);
  snprintf(s, sizeof s, "%dnm", (int)nomin_dis[m]);
  // Six units a character: this text ends at the right frame edge, 111, and the texts below are
  // centred on 22, the middle of the frame, by taking off three units a character.
  text(C_GUIDE, 111 - 6 * (float)strlen(s), -3, s);
  for (int end = 0; end < 2; end++) {
    const int i = end == 0 ? m + 1 : m;
    if (m <= 2) snprintf(s, sizeof s, "%dkt", (int)lroundf(nomin_vel[i] * con.fpstokts));
    else if (m <= 4) snprintf(s, sizeof s, "%dkft", (int)lroundf(nomin_enr[i] / 1000));
    else snprintf(s, sizeof s, "%dft", (int)lroundf(nomin_alt[i]));
    text(C_GUIDE, 22 - 3 * (float)strlen(s), end == 0 ? -95 : 89, s);
  }
}

void page_tabs(int m)
{
  static const char* const kTabs[ORB_PAGES] = {"ET1", "ET2", "ET3", "ET4", "ET5", "VS1", "VS2"};
  for (int i = 0; i < ORB_PAGES; i++) {
    const float x = -100 + 30 * (float)i;
    OGL_framerect(i == m ? C_TITLE : C_TAB_OFF, 1, x, -112, 21, 9);
    text(i == m ? C_READOUT : C_TITLE, x + 2, -111, kTabs[i]);
  }
}

void roll_cue(float ratio)
{
  // Bank grows by one degree for each 0.001 above 0.97 of the nominal value: on the nominal
  // profile it is 30 degrees, and from 1.05 up it stays at 80.
  const float c = fltlim((ratio - 0.97f) * 1000, 0, 80);
  const float course = nav.gps_crnt_course;
  // The side changes above 92 and changes back below 88, so a course wavering around 90 does not
  // flip the cue from frame to frame.
  if (roll_dir == 0 && course > 92) roll_dir = 2;
  if (roll_dir == 2 && course < 88) roll_dir = 0;
  const float cue = roll_dir == 0 ? -c : c;
  OGL_line(C_TITLE, 1, -60, 80, 20, 80);
  text(C_TITLE, -62, 73, "|");
  text(C_TITLE, -22, 73, "|");
  text(C_TITLE, 18, 73, "|");
  text(C_TITLE, -48, 65, "delta roll");
  text(C_TITLE, -48, 55, "Q:");
  OGL_number(C_READOUT, -36, 55, flt[0].Qstatic * con.meptoenp, 5, 1, 1, FONT);
  text(C_TITLE, -48, 45, "dest:");
  OGL_number(C_READOUT, -18, 45, fltlim(fabsf(course - 90), 0, 90), 2, 0, 1, FONT);
  text(C_TITLE, 0, 45, fabsf(course) <= 90 ? "left" : "right");
  // Shows the bank still to be flown, not the bank itself. With a cue of 30 and wings level the
  // mark moves 20 units right of the centre tick at -20; 60 degrees reaches an end tick.
  const float e = fltlim(cue - flt[0].phi, -60, 60);
  text(C_COMMAND, e * 40 / 60 - 20 - 3, 82, "v");
}

void alpha_decel_scale(float decel)
{
  text(C_TITLE, -112, 87, "alp dec");
  OGL_line(C_TITLE, 1, -92, -95, -92, 80);
  // Degrees and ft/s per second share one scale of 3.5 units each, from 0 at -95 to 50 at 80. The
  // markers below use the same law, so they line up with these labels.
  for (int n = 0; n <= 50; n += 5) {
    char s[16];
    snprintf(s, sizeof s, "%d - %d", n, n);
    text(C_TITLE, -112 + (n < 10 ? 6 : 0), 3.5f * (float)n - 95 - 3, s);
  }
  auto y = [](float v) { return 3.5f * fltlim(v, 0, 50) - 95 - 3; };
  // Reads the speed that update_orb_vert stores in vel_fs before calling this.
  text(C_COMMAND, -99, y(reentry_alpha_cmd(vel_fs)), ">");
  text(C_READOUT, -99, y(flt[0].Alph), ">");
  text(C_COMMAND, -89, y(reentry_decel_cmd(vel_fs)), "<");
  text(C_READOUT, -89, y(decel), "<");
}

}  // namespace

void update_orb_vert()
{
  const flit_struct& f = flt[0];
  const reentry_dest_struct d = reentry_destination();
  // Height above the destination; without a valid one, elev can still be 0 and this is then height
  // above the zero level.
  alt_ft = (f.y - d.elev) * con.mtrstoft;
  vel_fs = f.v * con.mtrstoft;
  enr_ft = vel_fs * vel_fs / 64.34f + alt_ft;

  // Must come before TAEM_disX, which reads EFIS_mode.
  const int m = EFIS_mode = reentry_page(dis_nm);
  static const char* const kTitles[ORB_PAGES] = {
      "re-entry trajectory 1: relative velocity", "re-entry trajectory 2: relative velocity",
      "re-entry trajectory 3: relative velocity", "re-entry trajectory 4: total energy",
      "re-entry trajectory 5: total energy",      "re-entry trajectory 6: altitude",
      "re-entry trajectory 7: altitude"};
  text(C_TITLE, -110, 130, kTitles[m]);
  page_tabs(m);
  OGL_framerect(C_GUIDE, 1, kFrameX0, kFrameY0, kFrameX1 - kFrameX0, kFrameY1 - kFrameY0);
  axis_texts(m);

  OGL_line(C_TITLE, 1, kNearX, -kLineY, kFarX, kLineY);
  for (float side : {-20.0f, 20.0f})
    OGL_line(C_GUIDE, 1, kNearX + side, -kLineY - side, kFarX + side, kLineY - side);

  const float live = m <= 2 ? vel_fs : m <= 4 ? enr_ft : alt_ft;
  const float x_now = TAEM_disX(dis_nm), y_now = page_y(m, live);
  // Height of the nominal line at the aircraft's x. Because x follows a power of the distance, the
  // nominal value is linear along the display, not in miles: on page 2 at 400 nm frac is 0.321 and
  // the nominal speed about 11625 ft/s.
  const float y_nom = -kLineY + 2 * kLineY * (x_now - kNearX) / (kFarX - kNearX);
  const float frac = (y_nom + kLineY) / (2 * kLineY);
  // The last two pages plot altitude but compare energy, for the scale drawn at the end.
  const float* ref = m <= 2 ? nomin_vel : nomin_enr;
  // The floor of 1 keeps the ratio below from dividing by zero.
  const float q_nom = fltlim(ref[m + 1] + frac * (ref[m] - ref[m + 1]), 1, 9.9e9f);
  const float ratio = (m <= 2 ? vel_fs : enr_ft) / q_nom;
  const bool entry_page = m <= 4;

  if (entry_page) {
    // Old points belong to another page's scale, so the ring is filled with the present position
    // and the timer set back to record at once.
    if (m != old_mode) {
      last_time = -999;
      for (int i = 0; i < ORB_RING; i++) orb_path_x[i] = x_now, orb_path_y[i] = y_now;
    }
    if (msc.totl_time > last_time + (m <= 2 ? 30 : 15)) {
      const int i = intlim(orb_index, 0, ORB_RING - 1);
      orb_path_x[i] = x_now;
      orb_path_y[i] = y_now;
      orb_index = (i + 1) % ORB_RING;
      last_time = msc.totl_time;
    }
    for (int i = 0; i < ORB_RING; i++)
      plot_INS_needle(fltlim(orb_path_x[i], kFrameX0, kFrameX1), fltlim(orb_path_y[i], kFrameY0, kFrameY1), 0,
                      NEEDLE_HISTORY);
  }
  // Updated on the altitude pages too, so coming back from them to an entry page restarts the
  // history.
  old_mode = m;

  // A symbol held at the frame edge blinks, to tell it from one at its true place.
  const bool inside = x_now >= kFrameX0 && x_now <= kFrameX1 && y_now >= kFrameY0 && y_now <= kFrameY1;
  if (inside || reentry_blink_on(msc.totl_time))
    plot_INS_needle(fltlim(x_now, kFrameX0, kFrameX1), fltlim(y_now, kFrameY0, kFrameY1), f.the, NEEDLE_OWN_VERT);

  if (entry_page) {
    const float T = m <= 2 ? 30 : 15;
    const float dev = y_now - y_nom;
    // The rate of the distance from the nominal line, T seconds ahead,
    // through a lag of two seconds.
    const float k = fltlim(mnw.prd / 2, 0, 1);
    // Each frame adds the change of dev times T / 2 while the lag removes prd / 2 of the total, so
    // it settles at rate times T: 0.1 unit a second with T = 30 settles at 3 units.
    x_predictor = fltlim((1 - k) * x_predictor + (dev - o_energy_offset) * T / 2, -178, 178);
    // A value that is not a number would otherwise feed back through the lag and stay for good.
    if (!std::isfinite(x_predictor)) x_predictor = 0;
    // Stored after use, as the next frame's difference needs this frame's value.
    o_energy_offset = std::isfinite(dev) ? dev : 0;
    plot_INS_needle(fltlim(x_now - x_predictor, kFrameX0, kFrameX1), fltlim(y_now, kFrameY0, kFrameY1), 0,
                    NEEDLE_HISTORY);
    roll_cue(ratio);
    alpha_decel_scale(-f.g_axil * con.g * con.mtrstoft);
  } else {
    OGL_line(C_TITLE, 1, 80, -90, 80, -10);
    text(C_TITLE, 80, -13, "-hi");
    text(C_TITLE, 38, -53, "energy -nom");
    text(C_TITLE, 80, -93, "-lo");
    // Zero sits at the middle of the scale, -50. The upper half covers 8000 ft and the lower half
    // 4000, 40 units each: 2000 ft too high gives +10, 1000 ft too low gives -10.
    float e = fltlim(enr_ft - q_nom, -4000, 8000);
    e *= e < 0 ? 0.01f : 0.005f;
    text(C_READOUT, 74, e - 50 - 3, ">");
  }
}
