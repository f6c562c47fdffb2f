// P_GAUGES.cpp -- the generic gauge: description by code, the position law,
// live scales and arcs, the airspeed, Mach, vertical-speed and engine
// needles, drums, readouts and bars.
#include "P_GAUGES.h"

#include <cmath>

#include "INLINE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "P_DIAL_laws.h"
#include "P_UPDATE.h"
#include "PROPEL.h"

// n_vel_ind is in the aircraft's own dial unit, knots or statute miles per hour, and vvi is in
// feet per minute. n_vel_ind, n_mach_no and vvi must outlive a call, because a failed instrument
// goes on showing its last value.
float n_vel_ind = 0, n_mach_no = 0, n_ang_asi = 0, n_ang_bar = 0, vvi = 0;

// Half away from zero.
static float R(float z) { return roundf(z); }
static float finite_or(float v, float d) { return std::isfinite(v) ? v : d; }

// ---------------------------------------------------------------------------
// Description
// ---------------------------------------------------------------------------

static int quantity_of_engine_code(int code)
{
  if (code == 322 || code == 323) return GQ_RPM;
  if (code < 294 || code > 321) return GQ_NONE;
  static constexpr int kQ[7] = {GQ_RPM, GQ_N1, GQ_MPR, GQ_EPR, GQ_TRQ, GQ_FF, GQ_ITT};
  // Codes 294 to 321 are four groups of seven that list the quantities in the same order, so the
  // remainder picks one: 303 gives 9 % 7 = 2, GQ_MPR.
  return kQ[(code - 294) % 7];
}

// Builds the scale in layers: defaults, then limits from the aircraft's data by code, then the
// aircraft's custom scale, then the repair of unusable numbers. An unknown code returns 0 and
// leaves *out untouched.
int gauge_of(int code, int ecam, gauge_desc* out)
{
  const acft_struct& a = pln[0];
  const float k = a.asi_kts ? 1 : con.nm_to_sm;
  gauge_desc g{0, 1000, dial::kLiveSpeedSweep[0], dial::kLiveSpeedSweep[1], GQ_NONE, 0};
  if (code >= 74 && code <= 79) {
    g = {0, 1000, 0, 360, GQ_NONE, 0};
  } else if (code >= 80 && code <= 85) {
    g.q = GQ_AIRSPEED;
    // Both ends are rounded to tens with a margin of 20: a Vso of 48 gives 2.8, rounded to 3, so
    // 30, and a Vne of 163 gives 180.
    g.lo = a.vectEQ ? 0 : fltlim(10 * R((k * a.Vso - 20) / 10), 0, 9999);
    g.hi = fltlim(10 * R((k * a.Vne + 20) / 10), 0, 9999);
  } else if (code == 86) {
    g.q = GQ_MACH;
    g.lo = 0;
    // Rounds to tenths with a margin of 0.1: an Mmo of 1.6 gives 1.7. An Mmo of 0.82 gives 0.9,
    // which the least-span rule at the end raises to 1.
    g.hi = 0.1f * R((a.Mmo + 0.1f) / 0.1f);
  } else if (code == 440) {
    g = {-1000, 1000, dial::kLiveVviSweep[0], dial::kLiveVviSweep[1], GQ_VVI, 0};
  } else {
    g.q = quantity_of_engine_code(code);
    if (g.q == GQ_NONE) return 0;
    g.tape = code >= 308 && code <= 321;
    if (g.tape) {
      // For a tape, a_lo and a_hi are heights already multiplied by the instrument size, not
      // angles. Code that uses them mustn't scale them again.
      g.a_lo = (ecam ? -40 : -48) * ins_size;
      g.a_hi = (ecam ? 60 : 33) * ins_size;
    } else {
      g.a_lo = dial::kEngineSweep[0];
      g.a_hi = dial::kEngineSweep[1];
    }
    g.lo = 0;
    switch (g.q) {
      // The redline sits at five sixths of the scale: 2700 rpm gives a top of 3240.
      case GQ_RPM: g.hi = a.RSC_redline_eng * con.rsctorpm * 1.2f; break;
      case GQ_N1: g.hi = 100; break;
      case GQ_MPR: g.hi = a.mpmax; break;
      case GQ_EPR: {
        // An aircraft without a compressor face (or a planet without air)
        // has no pressure ratio to scale: the dial keeps its unit span.
        const float div = a.face_jet * con.planet_Psl[mnw.planet & 1];
        // A pressure ratio of 1 means no gain, so the scale starts there and not at 0.
        g.lo = 1;
        g.hi = div > 0 ? 1 + a.tmax / div : 1;
        break;
      }
      case GQ_TRQ: g.hi = 100; break;
      case GQ_FF: g.hi = ret_ff_max(0) * con.kgstolbs * 3600; break;
      case GQ_ITT: g.hi = 800; break;
    }
  }
  // The aircraft's own scale replaces the limits and the sweep together. Its tape positions are
  // stored unscaled, hence the factor m, while dial angles stay as they are.
  if (g.q >= 0 && g.q < ACF_CUS_INSTS && a.cus_rnd_use[g.q]) {
    const float m = g.tape ? ins_size : 1;
    g.lo = a.cus_rnd_lo_val[g.q];
    g.hi = a.cus_rnd_hi_val[g.q];
    g.a_lo = a.cus_rnd_lo_ang[g.q] * m;
    g.a_hi = a.cus_rnd_hi_ang[g.q] * m;
  }
  // Bad aircraft data may give NaN or infinity; lo is repaired first because the fallback for hi
  // is built on it.
  g.lo = finite_or(g.lo, 0);
  g.hi = finite_or(g.hi, g.lo + 1);
  g.a_lo = finite_or(g.a_lo, 0);
  g.a_hi = finite_or(g.a_hi, 0);
  // A span of at least 1 keeps gauge_pos from dividing by zero and keeps the scale running
  // upwards.
  if (!(g.hi >= g.lo + 1)) g.hi = g.lo + 1;
  *out = g;
  return 1;
}

float gauge_pos(const gauge_desc& g, float v)
{
  // Still needed after the least-span rule: for very large floats lo + 1 rounds back to lo, and
  // the span is zero.
  if (g.hi == g.lo) return (g.a_lo + g.a_hi) / 2;
  const float p = g.a_lo + (g.a_hi - g.a_lo) * (v - g.lo) / (g.hi - g.lo);
  // Sorting the ends lets the limit work for a sweep that runs backwards, with a_hi below a_lo.
  const float lo = fminf(g.a_lo, g.a_hi), hi = fmaxf(g.a_lo, g.a_hi);
  if (!std::isfinite(p)) return lo;
  return fltlim(p, lo, hi);
}

scale_steps scale_steps_of(float H)
{
  // Each row holds the least span it serves, the step between labelled marks, the step between all
  // marks, and the divisor for the labels. Rows must stay in falling order because the first match
  // wins: a span of 150 takes the row for 80, with steps of 20 and 5.
  static constexpr float kRows[][4] = {
      {40000000, 10000000, 2000000, 100000}, {20000000, 5000000, 1000000, 100000},
      {8000000, 2000000, 500000, 100000},   {4000000, 1000000, 200000, 10000},
      {2000000, 500000, 100000, 10000},     {800000, 200000, 50000, 10000},
      {400000, 100000, 20000, 1000},        {200000, 50000, 10000, 1000},
      {80000, 20000, 5000, 1000},           {40000, 10000, 2000, 1000},
      {20000, 5000, 1000, 1000},            {8000, 2000, 500, 100},
      {4000, 1000, 200, 100},               {2000, 500, 100, 100},
      {800, 200, 50, 100},                  {400, 100, 20, 10},
      {200, 50, 10, 10},                    {80, 20, 5, 10},
      {40, 10, 2, 10},                      {20, 5, 1, 1},
      {8, 2, 0.5f, 1},                      {4, 1, 0.2f, 1},
      {2, 0.5f, 0.1f, 0.1f},
  };
  for (const auto& r : kRows)
    if (H >= r[0]) return {r[1], r[2], r[3]};
  // Spans under 2 end up here, and so does NaN, which fails every comparison above.
  return {0.2f, 0.05f, 0.1f};
}

float gauge_span(const gauge_desc& g)
{
  if (g.tape) return g.hi - g.lo;
  // The sweep is brought into 0..360; fmodf keeps the sign, hence the added turn. A full turn
  // comes out of fmodf as 0 and is set back to 360, or it would look like no sweep at all.
  float s = fmodf(g.a_hi - g.a_lo, 360);
  if (s < 0) s += 360;
  if (s == 0 && g.a_hi != g.a_lo) s = 360;
  // The limits are cut to whole numbers before the subtraction, so a scale of 0..1.7 counts as a
  // span of 1. The result is weighted by the sweep's share of 330 degrees.
  return (float)((double)(long long)g.hi - (double)(long long)g.lo) * s / 330;
}

int gauge_marks(const gauge_desc& g, const scale_steps& s, float* values, int* major, int cap)
{
  // Written as negated tests so that a NaN step is refused along with zero and negative ones.
  if (!(s.m > 0) || !(s.w > 0)) return 0;
  // Marks start at the multiple of the labelled step nearest to lo, which may lie on either side
  // of it: lo 30 with a step of 20 gives 1.5, rounded to 2, so 40.
  const double start = R(g.lo / s.w) * (double)s.w;
  int n = 0;
  // Counted, not accumulated: a step too small for the values' precision
  // still ends, and no more than `cap` marks are made.
  for (int i = 0; n < cap; i++) {
    const double v = start + (double)i * s.m;
    // The small tolerance keeps the mark at the very top of the scale from being lost to rounding.
    if (v > g.hi + 1e-6 * s.m) break;
    const double u = v / s.w;
    values[n] = (float)v;
    // A mark is labelled when its value is a whole number of labelled steps, within a margin for
    // rounding error.
    major[n] = fabs(u - std::round(u)) < 0.00002 ? 1 : 0;
    n++;
  }
  return n;
}

int gauge_draws_scale(int code, int ecam)
{
  // The systems display has no painted panel behind it, so it draws its scales in every case.
  if (ecam) return 1;
  if (set.view_bmp_avail[0]) return 0;   // the aircraft's own panel image carries the scale
  return (code >= 80 && code <= 86) || (code >= 294 && code <= 307) || code == 322 ||
         code == 323 || code == 440;
}

// ---------------------------------------------------------------------------
// a_of_v, get_next_eng, ret_ff_max
// ---------------------------------------------------------------------------

float a_of_v(float v)
{
  // The law is picked by the global ins_type, not by an argument, so ins_type must be set to the
  // instrument being drawn. An unknown type raises an alert and reads 0.
  const dial::asi_law* L = dial::asi_law_of(ins_type);
  if (!L) {
    MACIBM_alert(0, "Bad a_of_v ins_type!", "", "", "", 16);
    return 0;
  }
  return dial::asi_angle(*L, v);
}

// Codes 404 to 410 list the quantities in the same order as each group of seven from 294 on, as
// the tests in engine_has show.
static bool is_rpm_code(int c) { return c == 294 || c == 301 || c == 308 || c == 315 || c == 404; }

// 1 when an engine of kind t has the quantity of gauge code c.
static bool engine_has(int c, int t)
{
  if (is_rpm_code(c)) return (t >= 0 && t <= 3) || t == 8;
  if (c == 295 || c == 302 || c == 309 || c == 316 || c == 405) return t == 2 || t == 4 || t == 5 || t == 8;
  if (c == 296 || c == 303 || c == 310 || c == 317 || c == 406) return t == 0 || t == 1;
  if (c == 297 || c == 304 || c == 311 || c == 318 || c == 407) return t == 4 || t == 5;
  if (c == 298 || c == 305 || c == 312 || c == 319 || c == 408) return (t >= 0 && t <= 3) || t == 8;
  if (c == 299 || c == 306 || c == 313 || c == 320 || c == 409) return t >= 0 && t <= 7;
  if (c == 300 || c == 307 || c == 314 || c == 321 || c == 410) return t >= 0 && t <= 5;
  return false;
}

// Hands out engines one by one to gauges of the same kind: the caller keeps the counter between
// calls, and each call moves it to the next engine that has the quantity of ins_type. With no such
// engine the result is 0.
int get_next_eng(int* counter)
{
  const acft_struct& a = pln[0];
  const int c = ins_type;
  if (a.ac_type == 2) {
    // On aircraft type 2 the engine search isn't used. With engine types 0 to 3, a counter
    // starting at -1 gives rpm gauges 0, then 1, and stays at 1; with other engine types they get
    // 1 at once. Other gauges get 0.
    if (!(a.en_type[0] >= 0 && a.en_type[0] <= 3)) return is_rpm_code(c) ? 1 : 0;
    if (!is_rpm_code(c)) return 0;
    *counter = intlim(*counter + 1, 0, 1);
    return *counter;
  }
  const int n = intlim(a.num_engines, 0, ACF_ENGINES);
  // Without this the remainder below would divide by zero.
  if (n < 1) return 0;
  // The try limit ends the search when no engine fits. The double remainder brings even a negative
  // counter into range: with 3 engines, -5 becomes -4, then -1, then 2.
  for (int tries = 0; tries < 8; tries++) {
    *counter = ((*counter + 1) % n + n) % n;
    if (engine_has(c, a.en_type[*counter])) return *counter;
  }
  return 0;
}

// Fuel flow in kg/s at full output, used as the top of the fuel-flow scale. The figure given to
// fuelburn_kgpersec depends on the engine type: pmax, tmax or fmax_opt.
float ret_ff_max(int e)
{
  const acft_struct& a = pln[0];
  e = intlim(e, 0, ACF_ENGINES - 1);
  switch (a.en_type[e]) {
    case 0: case 1: case 2: return fuelburn_kgpersec(a.pmax, e);
    // With an afterburner factor above 1 the flow is worked out for three times tmax, leaving the
    // scale room above dry thrust.
    case 4: case 5: return fuelburn_kgpersec(a.burnerinc > 1 ? a.tmax * 3 : a.tmax, e);
    case 6: case 7: return fuelburn_kgpersec(a.fmax_opt, e);
    // A small positive flow rather than 0: it comes to about 7.9 lb/h, still enough for a usable
    // scale.
    default: return 0.001f;
  }
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

static void solid_quad(int colour, float x1, float y1, float x2, float y2, float x3, float y3,
                       float x4, float y4)
{
  // All four corners share one texture point, so the quad takes a single even colour from the
  // sheet.
  const float s = 85.5f / 512, t = 103.5f / 512;
  OGL_2dquad(near_tex(), colour, 1, x1, y1, s, t, x2, y2, s, t, x3, y3, s, t, x4, y4, s, t, 1,
             ATEST_OFF, BLEND_OFF);
}

// A radial band from angle a1 to a2 (degrees, clockwise from up) between
// radii r1 and r2 about (cx, cy), in strips of 0.1 rad.
static void arc_band(int colour, float cx, float cy, float a1, float a2, float r1, float r2)
{
  float lo = fminf(a1, a2) * (float)M_PI / 180, hi = fmaxf(a1, a2) * (float)M_PI / 180;
  // Eighty strips of 0.1 rad cover 8 rad, more than a full turn, so the count never cuts short a
  // band of up to 360 degrees.
  for (int i = 0; i < 80 && lo < hi; i++) {
    // The last strip is shortened to end exactly at hi.
    const float b = fminf(lo + 0.1f, hi);
    solid_quad(colour, cx + r1 * sinf(lo), cy + r1 * cosf(lo), cx + r2 * sinf(lo), cy + r2 * cosf(lo),
               cx + r2 * sinf(b), cy + r2 * cosf(b), cx + r1 * sinf(b), cy + r1 * cosf(b));
    lo = b;
  }
}

static void radial_line(int colour, float cx, float cy, float a, float width_rad, float r1, float r2)
{
  // Half the width, turned from radians into degrees: 0.06 rad gives about 1.7 degrees to each
  // side.
  const float h = width_rad * 90 / (float)M_PI;
  arc_band(colour, cx, cy, a - h, a + h, r1, r2);
}

// The width of one glyph cell of `font`, as the text layout measures it.
static float glyph_cell(int font)
{
  float one[4], two[4];
  if (!OGL_string_box(0, 0, "0", 9999, font, one) || !OGL_string_box(0, 0, "00", 9999, font, two)) return 5;
  // Subtracting the two boxes cancels any margin the layout puts around a text, leaving the
  // advance of one character.
  return two[2] - one[2];
}

// Draws the marks and labels for g0 and moves g.lo to the first mark. The arcs and needles must be
// drawn afterwards with the changed g, or they wouldn't agree with the marks.
static void draw_scale(int code, const gauge_desc& g0, gauge_desc& g, float x, float y, int ecam)
{
  const scale_steps st = scale_steps_of(gauge_span(g0));
  // Shared buffers, overwritten by each call; their contents hold for the loop below and no
  // longer.
  static float values[GAUGE_MARKS_MAX];
  static int major[GAUGE_MARKS_MAX];
  const int n = gauge_marks(g0, st, values, major, GAUGE_MARKS_MAX);
  // Must use the same rounding as the start value in gauge_marks, so that the first mark falls
  // exactly on a_lo.
  g.lo = R(g0.lo / st.w) * st.w;
  if (!(g.hi >= g.lo + 1)) g.hi = g.lo + 1;
  const bool engine = code >= 294;
  const bool asi_group = (code >= 80 && code <= 86) || code == 440;
  const float S = ins_size;
  const float r0 = (engine ? 15 : 42) * S, len = (engine ? 10 : 15) * S, hw = (engine ? 1 : 1.5f) * S;
  const int colour = ecam ? 61 : 0;
  const float cx = x * S, cy = y * S;
  const int q = g.q;
  // These scales are labelled with full values. The others are divided by the step table's
  // divisor: with 100, the mark for 2500 rpm reads 25.
  const float D = (asi_group || q == GQ_N1 || q == GQ_MPR || q == GQ_EPR || q == GQ_TRQ) ? 1 : st.D;
  for (int i = 0; i < n; i++) {
    const float v = values[i];
    const float p = gauge_pos(g, v);
    const float s1 = (major[i] ? 330.0f : 338.0f) / 512, s2 = (major[i] ? 333.0f : 341.0f) / 512;
    const float t1 = 98.0f / 512, t2 = 108.0f / 512;
    float lx, ly;
    if (g.tape) {
      const float yy = cy + p, x0 = cx + S;
      OGL_2dquad(lin_tex(), colour, 1, x0, yy - hw, s1, t1, x0, yy + hw, s1, t2, x0 + len, yy + hw,
                 s2, t2, x0 + len, yy - hw, s2, t1, 1, ATEST_ON, BLEND_OFF);
      lx = cx + 16 * S;
      ly = yy;
    } else {
      const float a = p * (float)M_PI / 180, sn = sinf(a), cs = cosf(a);
      // The mark runs along (sn, cs), so (cs, -sn) is at right angles to it and gives the mark its
      // width.
      const float ax = cs * hw, ay = -sn * hw;   // across the mark
      const float ix = cx + r0 * sn, iy = cy + r0 * cs, ox = cx + (r0 + len) * sn, oy = cy + (r0 + len) * cs;
      OGL_2dquad(lin_tex(), colour, 1, ix - ax, iy - ay, s1, t1, ox - ax, oy - ay, s1, t2, ox + ax,
                 oy + ay, s2, t2, ix + ax, iy + ay, s2, t1, 1, ATEST_ON, BLEND_OFF);
      // Labels stand inside the ring on the speed dials, at 35 against marks from 42 on, and
      // outside it on the engine dials, at 27 against marks ending at 25.
      const float rl = (engine ? 27 : 35) * S;
      lx = cx + rl * sn;
      ly = cy + rl * cs;
    }
    if (!major[i]) continue;
    // The sign is dropped, so marks for climb and descent carry the same figures.
    float shown = fabsf(v / D);
    const bool small = g.hi < 10;
    // Low scales are labelled in hundredths: Mach 0.5 becomes 50, written after a point.
    if (small) shown *= 100;
    const int digits = shown >= 100 ? 3 : shown >= 10 ? 2 : 1;
    const float left = digits == 3 ? 8 : digits == 2 ? 5 : 2;
    const int font = asi_group ? 117 : 118;
    // The point stands a whole glyph cell before the digits, not on the
    // first of them.
    if (small) OGL_string(colour, lx - left - glyph_cell(font), ly - 4, ".", 0, font);
    OGL_number(colour, lx - left, ly - 4, shown, digits, 0, 0, font);
  }
}

static void draw_airspeed_arcs(const gauge_desc& g, float x, float y)
{
  const acft_struct& a = pln[0];
  const float k = a.asi_kts ? 1 : con.nm_to_sm, S = ins_size, cx = x * S, cy = y * S;
  // The aircraft's speeds are in knots and are turned into the dial's unit here. gauge_pos holds
  // speeds beyond the scale at its ends, so no arc runs past the sweep.
  auto P = [&](float v) { return gauge_pos(g, v * k); };
  if (a.ac_type == 0) {
    arc_band(3, cx, cy, P(a.Vno), P(a.Vne), 49 * S, 52 * S);
    arc_band(1, cx, cy, P(a.Vs), P(a.Vno), 49 * S, 52 * S);
    arc_band(0, cx, cy, P(a.Vso), P(a.Vfe), 51 * S, 54 * S);
  }
  radial_line(7, cx, cy, P(a.Vne), 0.06f, 49 * S, 54 * S);
  if (a.ac_type == 0 && a.num_engines > 1) {
    radial_line(7, cx, cy, P(a.Vmca), 0.06f, 49 * S, 54 * S);
    radial_line(4, cx, cy, P(a.Vyse), 0.06f, 49 * S, 54 * S);
  }
}

// Works with the g that draw_scale has shifted, so the green band and the redline agree with the
// marks.
static void draw_rpm_arcs(const gauge_desc& g, float x, float y)
{
  const acft_struct& a = pln[0];
  const float S = ins_size, cx = x * S, cy = y * S;
  arc_band(1, cx, cy, gauge_pos(g, a.RSC_mingreen_eng * con.rsctorpm),
           gauge_pos(g, a.RSC_maxgreen_eng * con.rsctorpm), 19 * S, 22 * S);
  radial_line(7, cx, cy, gauge_pos(g, a.RSC_redline_eng * con.rsctorpm), 0.1f, 16 * S, 22 * S);
}

// Gives the reading in the units gauge_of scales by: rpm, percent for torque, pounds per hour for
// fuel flow. A change of unit has to be made in both places.
static float engine_value(int q, int e)
{
  const flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  switch (q) {
    case GQ_RPM: return f.POINT_tacrad[e] * con.rsctorpm;
    case GQ_N1: return f.ENGN_N1_[e];
    case GQ_MPR: return f.ENGN_MPR[e];
    case GQ_EPR: return f.ENGN_EPR[e];
    // A torque limit of 1 or less is replaced by 1, which also rules out a division by zero.
    case GQ_TRQ: return 100 * f.ENGN_TRQ[e] / (a.trq_max_eng > 1 ? a.trq_max_eng : 1);
    case GQ_FF: return f.ENGN_FF_[e] * con.kgstolbs * 3600;
    case GQ_ITT: return f.ENGN_ITT[e] * 700;
  }
  return 0;
}

static void airspeed_needles(int code, const gauge_desc& g, float x, float y)
{
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  const float k = a.asi_kts ? 1 : con.nm_to_sm;
  // A failed instrument, or icing above 0.1 with the pitot heat off, stops the updates below, and
  // the needles stay at the last reading instead of dropping to zero.
  const bool frozen = f.fail_stat[1] == FAIL_FAILED || (f.frm_ice > 0.1f && !set.pitot_heat_on);
  if (!frozen) {
    if (std::isfinite(f.v_ind)) n_vel_ind = f.v_ind * k;
    if (std::isfinite(f.machno)) n_mach_no = f.machno;
  }
  // Turns the Mach limit into a speed in the dial's unit for the second needle. The square root is
  // kept from a negative argument.
  float b = a.Mmo * atm.a * sqrtf(fmaxf(atm.crtsig, 0)) * con.msctokts * k;
  b = fltlim(finite_or(b, 0), 0, fmaxf(a.Vne, 0));
  // Three ways to place the needles: Mach on its own scale, codes 80 to 85 linearly on the live
  // scale, and the lower codes by the printed dial's law in a_of_v.
  if (code == 86) {
    n_ang_asi = gauge_pos(g, n_mach_no);
    n_ang_bar = gauge_pos(g, a.Mmo);
  } else if (code >= 80) {
    n_ang_asi = gauge_pos(g, n_vel_ind);
    n_ang_bar = gauge_pos(g, b);
  } else {
    n_ang_asi = a_of_v(n_vel_ind);
    n_ang_bar = a_of_v(b);
  }
  if (code == 77 || code == 79 || code == 81 || code == 83 || code == 85)
    plot_solid_tape_group(x - 10, y - 21, n_vel_ind, 3);
  if (a.en_type[0] > 1 && a.ac_type == 0) plot_INS_needle(x, y, n_ang_bar, 17);
  const bool thin = (code >= 76 && code <= 79) || (code >= 82 && code <= 85);
  plot_INS_needle(x, y, n_ang_asi, thin ? 16 : 15);
}

static void engine_gauge(int code, const gauge_desc& g, float x, float y, int e, int ecam)
{
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  e = intlim(e, 0, ACF_ENGINES - 1);
  const int q = g.q;
  const float o = finite_or(engine_value(q, e), 0);
  const int digits = (q == GQ_N1 || q == GQ_MPR || q == GQ_EPR || q == GQ_TRQ) ? 3 : 4;
  // The drums show whole numbers, so pressure values go in as tenths: 29.9 turns the drum to 299.
  const float factor = (q == GQ_MPR || q == GQ_EPR) ? 10 : 1;
  const int decimals = q == GQ_MPR ? 1 : q == GQ_EPR ? 2 : 0;
  if (code == 322) {
    plot_INS_needle(x, y, gauge_pos(g, o), 68);
    // Engine speed divided by the gear ratio can be read on the same scale as the needle drawn
    // before it. A ratio of 0 counts as 1.
    const float gr = a.gear_rat != 0 ? a.gear_rat : 1;
    for (int i = 0; i < intlim(a.num_engines, 0, ACF_ENGINES); i++)
      plot_INS_needle(x, y, gauge_pos(g, f.ENGN_tacrad[i] * con.rsctorpm / gr), 68);
  } else if (code == 323) {
    plot_INS_needle(x, y, gauge_pos(g, o), 69);
    // The second speed is multiplied by ten so that it can share the scale of the first.
    plot_INS_needle(x, y, gauge_pos(g, f.POINT_tacrad[1] * con.rsctorpm * 10), 68);
  } else if (code >= 315) {
    if (esys_working())
      OGL_number(ecam ? 61 : 0, x - 3 * digits + 3, y - 4, o, digits, decimals, 1, 116);
  } else if (code >= 308) {
    if (!ecam) plot_solid_tape_group(x - 3 * digits, y + 43, o * factor, digits);
    // g.a_lo and gauge_pos already include the instrument size for a tape, so y alone is scaled
    // here.
    const float S = ins_size, y0 = y * S + g.a_lo, y1 = y * S + gauge_pos(g, o);
    solid_quad(61, x - 2, y0, x - 2, y1, x + 2, y1, x + 2, y0);
  } else if (code >= 301) {
    plot_solid_tape_group(x - 3 * digits, y - 22, o * factor, digits);
    plot_INS_needle(x, y, gauge_pos(g, o), 69);
  } else {
    plot_INS_needle(x, y, gauge_pos(g, o), ecam ? 54 : 68);
  }
  // Mode 2 gets no caption, because it shares the scale and the caption of another tape.
  if (ecam == 1) {
    static const char* kLabel[6] = {"RPM", "N1", "MPR", "EPR", "TRQ", "FF"};
    const int r = (code - 294) % 7;
    const bool labelled = (code >= 294 && code <= 299) || (code >= 308 && code <= 313);
    if (labelled && r < 6) {
      // Under a tape the caption stands a text line (11 units) below the
      // foot of its lowest label, drawn from 4 units under the tape's foot
      // 40 units down.
      const float dx = (r == 1 || r == 5) ? 6 : 9, dy = g.tape ? 40 * ins_size + 15 : 20 * ins_size;
      OGL_string(61, x - dx, y - dy, kLabel[r], 0, 115);   // the digit font has no letters
    }
  }
}

// Sets up the scale, draws it where the gauge has a live one, then draws the needles, bars or
// readouts. The order matters: draw_scale shifts g.lo, and everything drawn after it must use the
// shifted scale.
void update_eng_asi(int code, float x, float y, int engine, int ecam)
{
  gauge_desc g0;
  if (!gauge_of(code, ecam, &g0)) {
    MACIBM_alert(0, "Bad update_eng_asi argument!", "", "", "", 16);
    return;
  }
  // The working copy is the one draw_scale may change; g0 keeps the exact limits from which the
  // marks are worked out.
  gauge_desc g = g0;
  // Mode 2 is a systems-display tape that shares the scale the last
  // engine's tape draws: only its bar.
  const bool scale = gauge_draws_scale(code, ecam) && !(code >= 74 && code <= 79) &&
                     !(code >= 308 && code <= 321 && !ecam) && ecam != 2;
  if (scale) {
    draw_scale(code, g0, g, x, y, ecam);
    if (code >= 80 && code <= 85) draw_airspeed_arcs(g, x, y);
    if (code == 294 || code == 301 || code == 322 || code == 323) draw_rpm_arcs(g, x, y);
  }
  if (code >= 74 && code <= 86) {
    airspeed_needles(code, g, x, y);
  } else if (code == 440) {
    const flit_struct& f = flt[0];
    if (f.fail_stat[6] != FAIL_FAILED) {
      const float target = f.vh_ind * con.msctofpm;
      // Moves the needle by the fraction mnw.prd of the way to the target on each call: with 0.1
      // and a target of 1000 it goes from 0 to 100, then 190. A target that isn't finite is
      // skipped, since it would stay in vvi for good.
      if (std::isfinite(target)) vvi = mnw.prd * target + vvi * (1 - mnw.prd);
    }
    plot_INS_needle(x, y, gauge_pos(g, vvi), 26);
  } else {
    engine_gauge(code, g, x, y, engine, ecam);
  }
}
