// P_INSTR.cpp -- the panel's flight instruments, heading instruments and
// navigation needles.
#include "P_INSTR.h"

#include <GL/gl.h>

#include <cmath>

#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "P_DIAL_laws.h"
#include "P_GAUGES.h"
#include "P_SPRITE_table.h"
#include "P_UPDATE.h"

// Draws the instrument named by ins_type at the slot origin mnw.win_x, mnw.win_y and scale
// ins_size, and reads the knobs and buttons that some faces carry. Attitude, altitude, heading and
// vertical speed are first moved into kept values and mostly drawn from those, so a failed
// instrument stands at its last reading. update_DG_HSI hands its kept heading to update_loc_gls,
// which adds the course and deviation needles to the same face. Several functions borrow ins_type
// or shift the slot origin for a while and must put them back, because later drawing in the slot
// depends on both.
float n_the[2] = {0, 0}, n_phi[2] = {0, 0};
// Degrees by which a failing horizon leans, drawn once by the first update_arthoriz call that gets
// that far and shared by both display indexes.
float the_fail_err = 0, phi_fail_err = 0;
// Height of the miniature aircraft in instrument units, -5 to 5, set by a knob on the case
// horizons without has_SC_fd and forced to 0 on those with it.
float ah_adjust = 0;
// Last altitude accepted, in feet. It moves together with n_ang, so drums and hands agree when the
// altimeter stops.
float n_alt = 0;
float n_ang[3] = {0, 0, 0};
float n_psi[2] = {0, 0};
float compass = 0;
// Bearing pointers as shown, indexed by receiver like nav.rel_bearing.
float vis_def[5] = {0, 0, 0, 0, 0};

static bool g_fail_err_drawn = false;

// A NaN compares false with everything, so a limit built on comparisons need not catch it; values
// pass through here before they are limited or drawn.
static float finite_or_zero(float v) { return std::isfinite(v) ? v : 0; }

// ---------------------------------------------------------------------------
// Laws
// ---------------------------------------------------------------------------

static float ang180(float d)
{
  if (!std::isfinite(d)) return 0;
  // fmodf keeps the sign and leaves less than a full turn, so one correction is enough: 350 gives
  // -10 and -190 gives 170. Both -180 and 180 pass unchanged.
  d = fmodf(d, 360);
  if (d < -180) d += 360;
  if (d > 180) d -= 360;
  return d;
}

// The same reduction to the range 0 to 360, so -10 gives 350; a value that is not finite gives 0.
static float ang360(float d)
{
  if (!std::isfinite(d)) return 0;
  d = fmodf(d, 360);
  if (d < 0) d += 360;
  return d;
}

// Closes the fraction k of the gap: from 100 toward 140 with k 0.25 gives 110. It knows nothing of
// angles, so callers pass a target already on the short way round and wrap the result themselves.
float lag_toward(float shown, float target, float k)
{
  if (!std::isfinite(target) || !std::isfinite(k)) return shown;
  return shown + k * (target - shown);
}

float vvi_needle_angle(int code, float fpm)
{
  const dial::vvi_law* r = dial::vvi_law_of(code);
  return r ? dial::vvi_angle(*r, fpm) : 0;
}

// The pitch ball is 128 texels square on its 256-texel strip (t 0.5..1):
// its centre may move a quarter of the strip either way.
float pitch_ball_t(float the)
{
  const float p = (std::isfinite(the) ? the : 0) * kAhGlassPerDeg;
  const float t0 = kAhPitchBall.tc / kSheetTexels, travel = kAhPitchTravel / kSheetTexels;
  return fltlim(t0 + p / kSheetTexels, t0 - travel, t0 + travel);
}

// Heading a magnetic compass settles on, with its acceleration and turning errors added to the
// magnetic heading.
float compass_target()
{
  const flit_struct& f = flt[0];
  const float psi = ang360(f.psi);
  // Angle from the nearer of east and west, 0 to 90. The acceleration error is therefore nil on
  // north and south and greatest on east and west, where f.ax of 1 takes off 90 * 0.2 = 18
  // degrees.
  const float e = psi <= 180 ? fabsf(psi - 90) : fabsf(psi - 270);
  // The turning error grows with the sine of bank and changes sign between north and south through
  // cospsi, vanishing on east and west.
  const float t = f.magpsi - f.ax * (90 - e) * 0.2f + (45 - env.lat_sou / 2) * f.cospsi * f.sinphi;
  return ang360(t);
}

// ---------------------------------------------------------------------------
// Drawing helpers
// ---------------------------------------------------------------------------

// A quad of half-size (hw, hh) instrument units about (cx, cy), turned
// counter-clockwise by `ccw` degrees about the origin, textured from the
// sheet centre (s, t) +- (ths, tht).
static void sheet_quad(int tex, int colour, float cx, float cy, float hw, float hh, float s, float t,
                       float ths, float tht, float ccw, int atest, int blend)
{
  // Only the corner positions are turned, not the texture coordinates, so the picture turns with
  // its quad. An off-centre quad swings round the slot origin, not round its own middle.
  const float S = ins_size, a = ccw * (float)M_PI / 180, c = cosf(a), n = sinf(a);
  auto X = [&](float x, float y) { return (x * c - y * n) * S; };
  auto Y = [&](float x, float y) { return (x * n + y * c) * S; };
  const float x1 = cx - hw, x2 = cx + hw, y1 = cy - hh, y2 = cy + hh;
  OGL_2dquad(tex, colour, 1, X(x1, y1), Y(x1, y1), s - ths, t - tht, X(x1, y2), Y(x1, y2), s - ths,
             t + tht, X(x2, y2), Y(x2, y2), s + ths, t + tht, X(x2, y1), Y(x2, y1), s + ths, t - tht,
             1, atest, blend);
}

// The horizon and heading displays test this before moving their needles, so their kept values
// stand still while the display is dark.
static bool electronic_dead()
{
  return flt[0].fail_stat[7] == FAIL_FAILED || !avio_working();
}

// ---------------------------------------------------------------------------
// Airspeed
// ---------------------------------------------------------------------------

void update_airspeed()
{
  const acft_struct& a = pln[0];
  const float speed = flt[0].v_ind * (a.asi_kts ? 1 : con.nm_to_sm);
  const float S = ins_size;
  switch (ins_type) {
    case 87: plot_clear_tape(0, 7, -13, 9, 0, 58 * S, -999, speed, 2, 10, 2, 7, 0, 108); return;
    case 88:
      plot_clear_tape(0, 7, -13, 10, 0, 60 * S, -999, flt[0].machno, 0.1f, 1, 50, 7, 0, 108);
      return;
    case 170: {
      if (electronic_dead()) return;
      plot_clear_tape(61, -1, -12, 11, 0, 62 * S, 10, speed, 5, 10, 2, 7, 0, 108);
      const float V[4] = {a.Vso, a.Vs, a.Vno, a.Vne};
      const int C[4] = {61, 66, 85, 73};
      // Each bug lies at twice the difference from the shown speed: with 100 shown, a mark at 120
      // is passed 40, and one equal to the speed is passed 0.
      for (int i = 0; i < 4; i++) plot_clear_tape_bug(C[i], 9, 6 * S, 62 * S, (V[i] - speed) * 2);
      OGL_number(66, -13 * S, -4 * S, fltlim(finite_or_zero(speed), 0, 999), 3, 0, 0, 108);
      return;
    }
    default: update_eng_asi(ins_type, 0, 0, 0, 0); return;
  }
}

// ---------------------------------------------------------------------------
// Attitude
// ---------------------------------------------------------------------------

static float fail_err_draw(float span)
{
  float e = (float)rand15() * span / 32767 - span / 2;
  // Small draws are pushed out to 10, so 4 becomes 10 and -4 becomes -10. With a span of 80 the
  // error has a size of 10 to 40 degrees, with 40 one of 10 to 20.
  if (e >= -10 && e <= 10) e = e < 0 ? -10 : 10;
  return e;
}

// Positive slip moves the ball left. The caller gives y already multiplied by ins_size.
void update_slip(float y)
{
  plot_INS_handle(-flt[0].slip * ins_size, y, 0);
}

// Moves the kept pitch and roll of display `index`, then draws the electronic or the case face
// from them. Any non-zero index counts as 1.
void update_arthoriz(int index)
{
  index = index ? 1 : 0;
  const int code = ins_type;
  const bool electronic = (code >= 91 && code <= 93) || code == 166 || code == 188;
  const bool vacuum = code == 90;
  const flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  if (electronic && electronic_dead()) return;
  if (!g_fail_err_drawn) {
    the_fail_err = fail_err_draw(80);
    phi_fail_err = fail_err_draw(40);
    g_fail_err_drawn = true;
  }
  float& the = n_the[index];
  float& phi = n_phi[index];
  // With this failure set neither angle is touched and the horizon freezes where it was.
  if (f.fail_stat[2] != FAIL_FAILED) {
    float err = 1;
    if (fail_vac_elec(vacuum ? 1 : 0, &err)) {
      // Past full run-down the gyro stays stopped.
      const float r = fltlim(finite_or_zero(err), 0, 1), k = (1 - r) * (1 - r);
      // The gyro chases the true attitude plus the share r of its error, closing (1 - r) squared
      // of the gap on each call. At r 0.5 that is half the error and a quarter of the gap; at r 1
      // nothing moves. ang180 makes it take the short way round.
      const float dt = ang180(f.the + the_fail_err * r - the);
      const float dp = ang180(f.phi + phi_fail_err * r - phi);
      if (std::isfinite(f.the)) the = ang180(the + dt * k);
      if (std::isfinite(f.phi)) phi = ang180(phi + dp * k);
    } else {
      if (std::isfinite(f.the)) the = f.the + gyro_wiggle(10);
      if (std::isfinite(f.phi)) phi = f.phi + gyro_wiggle(20);
    }
  }
  // The kept value itself is limited, so the flight director's pitch difference below also works
  // from the limited pitch.
  the = fltlim(the, -55, 55);

  const float S = ins_size;
  // Case faces are drawn 2 units left of and above the slot origin, symbols and knob included. The
  // origin is saved here and put back at the end.
  const float ox = mnw.win_x, oy = mnw.win_y;
  if (!electronic) {
    mnw.win_x -= 2;
    mnw.win_y += 2;
  }
  // Paired with the glPopMatrix at the end; a return added in between would leave the matrix stack
  // and the shifted origin behind.
  glPushMatrix();
  // A piece of the sheet layout drawn whole about the slot origin.
  auto piece = [&](int tex, int colour, const sheet_piece& q, float t, float ccw, int atest, int blend) {
    sheet_quad(tex, colour, 0, 0, q.hw, q.hh, q.sc / kSheetTexels, t, q.hw / kSheetTexels, q.hh / kSheetTexels,
               ccw, atest, blend);
  };
  if (electronic) {
    // The pitch ball is a square that turns with roll, so its corners swing outside the display
    // and are clipped at 64 units from the centre.
    OGL_scissors(-64 * S, -64 * S, 128 * S, 128 * S);
    // The order matters: the ball is the opaque ground, and the roll scale and the fixed cover go
    // over it with the alpha test on so that it shows through their gaps.
    piece(lin_tex(), 61, kAhPitchBall, pitch_ball_t(the), phi, ATEST_OFF, BLEND_OFF);
    piece(lin_tex(), 61, kAhRollScale, kAhRollScale.tc / kSheetTexels, phi, ATEST_ON, BLEND_OFF);
    piece(near_tex(), 61, kAhGlassCover, kAhGlassCover.tc / kSheetTexels, 0, ATEST_ON, BLEND_OFF);
    OGL_scissors_end();
  } else {
    const float t0 = kAhPitchCard.tc / kSheetTexels, travel = kAhPitchTravel / kSheetTexels;
    // Pitch slides the sampled window along the sheet instead of moving the card. The limit stops
    // it at the end of its travel, before it reaches the neighbouring artwork.
    const float t = fltlim(t0 + the * kAhCasePerDeg / kSheetTexels, t0 - travel, t0 + travel);
    const float sc = kAhPitchCard.sc / kSheetTexels;
    // The pitch card's octagon: the square with its corners cut.
    const float A = kAhCardCorner, B = kAhPitchCard.hw, rad = phi * (float)M_PI / 180, c = cosf(rad),
                n = sinf(rad);
    // Corners run clockwise from the upper left. The loop takes them in overlapping threes, 0-1-2,
    // 2-3-4, 4-5-6 and 6-7-0, the modulo closing the last.
    const float px[8] = {-A, A, B, B, A, -A, -B, -B}, py[8] = {B, B, A, -A, -B, -B, -A, A};
    for (int i = 0; i < 8; i += 2) {
      // Four quads fan the octagon from its centre, two corners each.
      const int j = (i + 1) % 8, k = (i + 2) % 8;
      auto X = [&](int m) { return (px[m] * c - py[m] * n) * S; };
      auto Y = [&](int m) { return (px[m] * n + py[m] * c) * S; };
      auto s_of = [&](int m) { return sc + px[m] / kSheetTexels; };
      auto t_of = [&](int m) { return t + py[m] / kSheetTexels; };
      OGL_2dquad(lin_tex(), 0, 1, 0, 0, sc, t, X(i), Y(i), s_of(i), t_of(i), X(j), Y(j), s_of(j),
                 t_of(j), X(k), Y(k), s_of(k), t_of(k), 1, ATEST_OFF, BLEND_ON);
    }
    piece(lin_tex(), 0, kAhRollCard, kAhRollCard.tc / kSheetTexels, phi, ATEST_ON, BLEND_ON);
    // The quad ends 54 units below the centre instead of 64, and its t starts at 0.5 - 54/128 to
    // match, so the shading is cut off there and not squeezed.
    OGL_2dquad(306, 24, 1, -64 * S, -54 * S, 0, 0.5f - 54.0f / 128, -64 * S, 64 * S, 0,
               0.5f + 64.0f / 128, 64 * S, 64 * S, 1, 0.5f + 64.0f / 128, 64 * S, -54 * S, 1,
               0.5f - 54.0f / 128, 1, ATEST_OFF, BLEND_ON);
    piece(near_tex(), 0, kAhCaseCover, kAhCaseCover.tc / kSheetTexels, 0, ATEST_ON, BLEND_OFF);
  }

  // Miniature aircraft and flight director.
  if (!electronic) {
    if (!a.has_SC_fd) ah_adjust = fltlim(ah_adjust + scroll_but(50, -50, 10, 0.5f, 1, 1), -5, 5);
    else ah_adjust = 0;
  }
  // Commands are differences from the shown attitude, so a leaning gyro shifts the bars too:
  // fd_roll 20 with 5 shown gives 15. Mode 10 or a director that is off centres that axis.
  const float roll_cmd = (set.fd_mode == 1 && set.mode_hdg != 10)
                             ? fltlim(finite_or_zero(nav.fd_roll - phi), -45, 45) : 0;
  const float pitch_cmd = (set.fd_mode == 1 && set.mode_alt != 10)
                              ? fltlim(finite_or_zero(nav.fd_pitch - the), -20, 20) : 0;
  const int colour = electronic ? 61 : 0;
  // Places a symbol so that its pivot, not its middle, falls on the slot origin. With low 10,
  // pivot 14 and top 30 it reaches from -4 to 16. dy is added before the turn, so the offset tilts
  // with ccw.
  auto symbol = [&](int which, float dy, float ccw) {
    const ah_symbol& r = kAhSymbols[which];
    const float hw = (r.x2 - r.x1) / 2, cx = 0, lo = -(r.pivot - r.low), hi = r.top - r.pivot;
    const float sc = (r.x1 + r.x2) / 2 / kSheetTexels, tc = (r.low + r.top) / 2 / kSheetTexels;
    sheet_quad(lin_tex(), colour, cx, (lo + hi) / 2 + dy, hw, (hi - lo) / 2, sc, tc, hw / kSheetTexels,
               (r.top - r.low) / 2 / kSheetTexels, ccw, ATEST_ON, BLEND_OFF);
  };
  if (a.has_SC_fd) {
    symbol(electronic ? AH_GLASS_SC_FIXED : AH_CASE_SC_FIXED, 0, 0);
    // sheet_quad turns counter-clockwise, so the minus sign makes a positive roll command turn the
    // bars clockwise. The pitch offset uses the same units per degree as the card behind.
    symbol(electronic ? AH_GLASS_SC_BARS : AH_CASE_SC_BARS,
           pitch_cmd * (electronic ? kAhGlassPerDeg : kAhCasePerDeg), -roll_cmd);
  } else {
    symbol(electronic ? AH_GLASS_PLAIN : AH_CASE_PLAIN, electronic ? 0 : ah_adjust, 0);
  }
  if (a.has_DC_fd) {
    // One needle kind serves both bars, upright for roll and turned 90 degrees for pitch, at one
    // unit per degree.
    plot_INS_needle(roll_cmd, -34, 0, 63);
    plot_INS_needle(-34, pitch_cmd, 90, 63);
  }
  if (electronic) {
    if (atm.inshear && set.warn_bb && (a.warn1EQ || a.warn2EQ))
      OGL_string(85, -32, 0, "WIND SHEAR!", 0, 108);
    if (code >= 91 && code <= 93) update_slip(-75 * S);
  }
  glPopMatrix();
  mnw.win_x = ox;
  mnw.win_y = oy;
}

// ---------------------------------------------------------------------------
// Altitude
// ---------------------------------------------------------------------------

static void altimeter_angles(float alt, float out[3])
{
  const acft_struct& a = pln[0];
  const float f[3] = {1, 0.1f, 0.01f};
  if (a.cus_rnd_use[GQ_ALTIMETER]) {
    const float lv = a.cus_rnd_lo_val[3];
    float hv = a.cus_rnd_hi_val[3];
    // Equal ends are widened as the gauges widen theirs.
    if (!(hv >= lv + 1)) hv = lv + 1;
    // All three hands read one custom scale at 1, a tenth and a hundredth of the altitude. With a
    // scale of 0 to 1000 over 0 to 360 degrees, 2500 feet gives 900, 90 and 9 degrees; whole turns
    // are left in.
    for (int i = 0; i < 3; i++)
      out[i] = a.cus_rnd_lo_ang[3] + alt * f[i] * (a.cus_rnd_hi_ang[3] - a.cus_rnd_lo_ang[3]) / (hv - lv);
  } else {
    for (int i = 0; i < 3; i++) out[i] = alt * dial::kAltDegPerFoot[i];
  }
}

void update_altitude()
{
  const int code = ins_type;
  const flit_struct& f = flt[0];
  const float S = ins_size;
  const float feet = f.h_ind * con.mtrstoft;
  if (code == 100) {
    plot_clear_tape(0, 7, -10, -14, 0, 58 * S, -999, feet * 0.01f, 1, 5, 10, 7, 0, 108);
    // The ground mark lies a tenth of a unit below the centre per foot of y_agl, so 200 feet gives
    // -20.
    plot_clear_tape_bug(7, -8, 0, 58 * S, -f.y_agl * con.mtrstoft * 0.1f);
    return;
  }
  if (code == 171) {
    if (electronic_dead()) return;
    plot_clear_tape(61, -1, -11, -18, 0, 62 * S, 10, feet * 0.01f, 1, 5, 10, 7, 0, 108);
    plot_clear_tape_bug(73, -21, 0, 62 * S, -f.y_agl * con.mtrstoft * 0.1f);
    OGL_number(66, -11 * S, -4 * S, roundf(finite_or_zero(feet) / 10) * 10, 5, 0, 0, 108);
    OGL_number(89, -11 * S, -72 * S, nav.sea_press_HG, 4, 2, 0, 108);
    return;
  }
  float ang[3];
  // Code 420 works from the live altitude in a local array: it ignores the failure state and
  // leaves the kept hands of the other altimeters alone.
  if (code == 420) {
    altimeter_angles(finite_or_zero(feet), ang);
  } else {
    if (f.fail_stat[3] != FAIL_FAILED && std::isfinite(feet)) {
      n_alt = feet;
      altimeter_angles(n_alt, n_ang);
    }
    for (int i = 0; i < 3; i++) ang[i] = n_ang[i];
  }
  const float hg = nav.sea_press_HG;
  if (code >= 97 && code <= 99) {
    // The first drum group takes tens of feet and the second holds a constant 0 for the units, so
    // 12340 feet is passed as 1234.
    plot_solid_tape_group(-17, 19, n_alt * 0.1f, 4);
    plot_solid_tape_group(11, 19, 0, 1);
    // The setting is kept in inches of mercury. This group shows hectopascals, 29.92 becoming
    // 1013, and the next shows hundredths of an inch, 2992.
    plot_solid_tape_group(-36, -24, hg * 1013 / 29.92f, 4);
    plot_solid_tape_group(5, -24, hg * 100, 4);
    plot_INS_needle(0, 0, ang[0], code == 97 ? 21 : code == 98 ? 23 : 22);
  } else {
    plot_solid_tape_group(-12, -26, hg * (con.metric_press ? 1013 / 29.92f : 100), 4);
    // Hands are drawn from ang[2] down to ang[0], so the later ones lie over the earlier. Code 94
    // has no ang[2] hand and code 420 has only the ang[1] one.
    if (code != 94 && code != 420) plot_INS_needle(0, 0, ang[2], 20);
    plot_INS_needle(0, 0, ang[1], 19);
    if (code != 420) plot_INS_needle(0, 0, ang[0], 18);
  }
  // Leaving here keeps code 420 from reading the knobs, so it shows the shared setting but cannot
  // change it.
  if (code == 420) return;
  using dial::kAltKnob;
  if (code == 98 || code == 99)
    nav.sea_press_HG += scroll_but(kAltKnob[1][0], kAltKnob[1][1], dial::kAltKnobR, 0.01f, 0.1f, 1);
  nav.sea_press_HG += scroll_but(kAltKnob[0][0], kAltKnob[0][1], dial::kAltKnobR, 0.01f, 0.1f, 1);
  nav.sea_press_HG = fltlim(nav.sea_press_HG, 0, 35);
}

// ---------------------------------------------------------------------------
// Vertical speed and angle of attack
// ---------------------------------------------------------------------------

void update_VVI()
{
  const int code = ins_type;
  const flit_struct& f = flt[0];
  const float S = ins_size;
  // Code 421 shows the live rate and leaves vvi alone. The others refresh vvi unless the
  // instrument has failed, and then draw what it last held.
  float shown = vvi;
  if (code == 421) {
    shown = finite_or_zero(f.vh_ind * con.msctofpm);
  } else if (f.fail_stat[6] != FAIL_FAILED) {
    const float v = f.vh_ind * con.msctofpm;
    if (std::isfinite(v)) vvi = v;
    shown = vvi;
  }
  if (code == 130) {
    plot_clear_tape(0, 7, -13, 9, 0, 58 * S, -999, vvi * 0.01f, 1, 10, 5, 8, 0, 108);
    return;
  }
  if (code == 440) {
    update_eng_asi(440, 0, 0, 0, 0);
    return;
  }
  if (code == 181) {
    if (!electronic_dead()) OGL_number(61, -12, -4, vvi, 4, 0, 1, 108);
    return;
  }
  if (code == 172 && electronic_dead()) return;
  static constexpr struct { int code, kind; float x; } kFaces[] = {
      {122, 26, 0}, {123, 26, 0}, {124, 28, 0}, {125, 28, 0}, {126, 28, 0},
      {127, 29, 0}, {128, 29, 0}, {129, 29, 0}, {421, 28, 0}, {172, 30, 17},
  };
  for (const auto& r : kFaces)
    if (r.code == code) plot_INS_needle(r.x, 0, vvi_needle_angle(code, shown) - 90, r.kind);
}

void update_AOA()
{
  const flit_struct& f = flt[0];
  const acft_struct& p = pln[0];
  const float S = ins_size;
  // Below a v of 1 the angle fades with the square of v, so that it dies away at rest: v 0.5
  // leaves a quarter. Code 89 multiplies by v once more, leaving an eighth.
  const float a = finite_or_zero(f.Alph * fltlim(f.v * f.v, 0, 1));
  switch (ins_type) {
    case 89:
      plot_clear_tape(0, 7, -13, 9, 0, 58 * S, -999, a * fltlim(f.v, 0, 1), 1, 5, 10, 8, 0, 108);
      break;
    case 378:
      plot_INS_needle(0, 0, dial::linear_angle(dial::kRoundAoa, fltlim(a, dial::kRoundAoa.lo, dial::kRoundAoa.hi)), 50);
      break;
    case 437: {
      const float vs = p.est_Vs * con.msctokts;
      // The lights work only from 0.2 to 2 times the stall speed. Written as a negated test, it
      // also leaves them dark for a NaN.
      if (!(f.v_ind >= 0.2f * vs && f.v_ind <= 2.0f * vs)) break;
      // The bands overlap on purpose of the limits below: with stall_warn_alpha 15, s is 9, the
      // middle light covers 7 to 11, the upper starts above 10 and the lower ends below 8, so two
      // show near each edge.
      const float s = 0.6f * p.stall_warn_alpha;
      if (a > s + 1) plot_INS_handle(0, 19 * S, 0);
      if (a >= s - 2 && a <= s + 2) plot_INS_handle(0, 0, 1);
      if (a < s - 1) plot_INS_handle(0, -19 * S, 2);
      break;
    }
  }
}

// ---------------------------------------------------------------------------
// Heading instruments
// ---------------------------------------------------------------------------

// A knob's course or heading: below 0 add 360, above 360 take 360 off.
static float wrap_knob(float v)
{
  if (!std::isfinite(v)) return 0;
  if (v < 0) v += 360;
  // 370 becomes 10, but 360 itself stays, so a knob value may be either 0 or 360 for north.
  if (v > 360) v -= 360;
  return v;
}

static int hsi_source(int code)
{
  int src = nav.HSIsel;
  if (code == 109 || (code >= 110 && code <= 112) || code == 188) src = 0;
  else if (code >= 113 && code <= 115) src = 1;
  // Selector value 2 means entry 4 of the nav arrays; anything else is forced to 0 or 1.
  // update_loc_gls and update_RMI_ADF use the same mapping, and it has to stay the same in all
  // three.
  return src == 2 ? 4 : intlim(src, 0, 1);
}

void update_DG_HSI(int index)
{
  index = index ? 1 : 0;
  const int code = ins_type;
  const flit_struct& f = flt[0];
  const float S = ins_size;
  const bool map = (code >= 185 && code <= 187) || (code >= 371 && code <= 373);
  const bool electronic = (code >= 119 && code <= 121) || (code >= 167 && code <= 169) || map ||
                          code == 188 || code == 191;
  const float r = code == 109 ? 60 : (code >= 167 && code <= 169) ? 54 : map ? 70 : 52;
  const int src = hsi_source(code);
  if (electronic && electronic_dead()) return;
  float& psi = n_psi[index];
  if (f.fail_stat[5] != FAIL_FAILED) {
    float err = 1;
    if (fail_vac_elec(code == 109 ? 1 : 0, &err)) {
      const float e = fltlim(finite_or_zero(err), 0, 1);
      // Unlike the horizon, a failing heading gyro gets no false target; it only follows more
      // slowly, by a quarter of the gap at e 0.5 and not at all at 1. The gap is taken the short
      // way, so 350 to 10 is +20.
      if (std::isfinite(f.magpsi)) psi = ang360(psi + ang180(f.magpsi - psi) * (1 - e) * (1 - e));
    } else if (std::isfinite(f.magpsi)) {
      psi = f.magpsi + gyro_wiggle(30);
    }
  }
  if (code == 167) {
    plot_solid_tape(14, 0, 0, f.magpsi);
    // Marks move 1.2 units per degree, so a heading selected 20 degrees to the right sits at +24.
    // Past 49 units, about 41 degrees, they are left out.
    const float bx = -1.2f * ang180(psi - mnw.mag_var - nav.hd_sel);
    const float cx = -1.2f * ang180(psi - nav.OBS[src]);
    if (fabsf(bx) <= 49) plot_INS_needle(bx, -10, 0, 37);
    if (fabsf(cx) <= 49) plot_INS_needle(cx, -10, 0, 64);
    OGL_number(61, -9, 15, psi, 3, 0, 0, 108);
    return;
  }
  const float oy = mnw.win_y;
  // This face shows only the upper part of a card whose centre is lowered by 30. The clip and the
  // origin are both undone before update_loc_gls is called.
  if (code == 168) {
    mnw.win_y -= 30;
    OGL_scissors(-100, 0, 200, 100);
  }
  plot_DG(psi, r * S, map ? 4 : 1, electronic ? 1 : 0);
  // b is clockwise from the top, hence sine for x and cosine for y: a bug 90 degrees right of the
  // heading lies at (r - 3, 0).
  const float b = mnw.mag_var - psi + nav.hd_sel, br = b * (float)M_PI / 180;
  plot_INS_needle((r - 3) * sinf(br), (r - 3) * cosf(br), b, electronic ? 37 : 36);
  plot_INS_needle(0, 1.02f * r, 0, electronic ? 35 : 34);
  if (code == 168 || code == 169) OGL_number(61, -8 * S, 60 * S, psi, 3, 0, 0, 108);
  const bool bc = code == 111 || code == 114 || code == 117, hm = code == 112 || code == 115 || code == 118;
  if (bc || hm) {
    const float dx = bc ? 38 : 48, y = code == 118 ? 73 : bc ? 60 : 67;
    const int font = bc ? 114 : 115;
    if (nav.has_dme[src])
      OGL_number(61, (-dx - 8) * S, y * S, fltlim(finite_or_zero(nav.dmedist[src]), 0, 99), 3, 1, 0, font);
    OGL_number(61, (dx - 8) * S, y * S, nav.OBS[src], 3, 0, 0, font);
  }
  if (!electronic) {
    float x0, y0;
    dial::hdg_knob(code, &x0, &y0);
    // Knobs are read after the card is drawn, so a turn of the heading knob shows on the card at
    // the next call. The course knob is its mirror image across the centre, and code 109 has none.
    nav.hd_sel = wrap_knob(nav.hd_sel + scroll_but(x0, y0, dial::kHdgKnobR, 1, 30, 1));
    if (code != 109) nav.OBS[src] = wrap_knob(nav.OBS[src] + scroll_but(-x0, y0, dial::kHdgKnobR, 1, 30, 1));
  }
  if (code == 168) {
    OGL_scissors_end();
    mnw.win_y = oy;
  }
  if (code != 109) update_loc_gls(psi);
}

void update_compass()
{
  // The gap is taken the short way and added back to the reading, so the lag can cross north: from
  // 350 to a target of 10 it aims at 370, and ang360 wraps the result.
  const float d = ang180(compass_target() - compass);
  compass = ang360(lag_toward(compass, compass + d, mnw.prd));
  const int code = ins_type;
  const float x = code == 106 ? -3 : code == 107 ? -1 : 8, y = code == 106 ? 2 : code == 107 ? 7 : 4;
  const float S = ins_size;
  plot_solid_tape(13, x, y, compass);
  OGL_2dquad(306, 24, 1, (x - 21) * S, (y - 6) * S, 0.34375f, 0, (x - 21) * S, (y + 6) * S, 0.34375f,
             0.078125f, (x + 21) * S, (y + 6) * S, 0.65625f, 0.078125f, (x + 21) * S, (y - 6) * S,
             0.65625f, 0, 1, ATEST_OFF, BLEND_ON);
}

// ---------------------------------------------------------------------------
// Navigation needles
// ---------------------------------------------------------------------------

void update_loc_gls(float heading)
{
  const int code = ins_type;
  bool electronic;
  int src;
  float c;
  // Picks the radio and c, the distance of the side scales from the centre. A code without a
  // branch raises the alert and draws nothing, so a new heading face that calls this needs one
  // here too.
  if (code >= 110 && code <= 118) {
    electronic = false;
    src = code <= 112 ? 0 : code <= 115 ? 1 : nav.HSIsel;
    c = 60;
  } else if ((code >= 119 && code <= 121) || code == 168 || code == 169 || code == 188 || code == 191) {
    electronic = true, src = nav.HSIsel, c = 60;
  } else if (code == 173 || code == 174) {
    electronic = true, src = nav.HSIsel, c = 0;
  } else if ((code >= 185 && code <= 187) || (code >= 371 && code <= 373)) {
    electronic = true, src = nav.HSIsel, c = 80;
  } else {
    MACIBM_alert(0, "Bad update_loc_gls ins_type!", "", "", "", 16);
    return;
  }
  src = src == 2 ? 4 : intlim(src, 0, 1);
  float h = 5 * finite_or_zero(nav.hdefdot[src]), g = -6 * finite_or_zero(nav.vdefdot[src]);
  if (electronic && electronic_dead()) return;
  // Without avionics power the mechanical faces stay visible with centred needles, while the
  // electronic ones have already returned.
  if (!electronic && !avio_working()) h = g = 0;
  const float S = ins_size;
  if (code == 173 || code == 174) {
    plot_INS_handle(0, 0, 0);
    if (code == 173) plot_INS_needle(h, 0, 0, 65);
    else plot_INS_needle(0, g, 0, 41);
    return;
  }
  if (electronic && code != 168) {
    // plot_INS_handle is made to draw the scale of code 174 on both sides by lending it that
    // ins_type; the needles that follow need the real one back.
    const int keep = ins_type;
    ins_type = 174;
    plot_INS_handle(-c * S, 0, 0);
    plot_INS_handle(c * S, 0, 0);
    ins_type = keep;
  }
  if (code == 168) return;
  const int k = electronic ? 1 : 0;
  const float d = heading - nav.OBS[src], dr = d * (float)M_PI / 180, cs = cosf(dr), sn = sinf(dr);
  plot_INS_needle(0, 0, -d, 44 + k);
  // The deviation bar is shifted at right angles to the course. Heading 0 with course 90 gives cs
  // 0 and sn -1, so h of 10 moves it to (0, -10), which is to the right of a course pointing
  // right.
  plot_INS_needle(h * cs, h * sn, -d, 46 + k);
  const int ntf = nav.ntf[src];
  // The pointer sits 15 units ahead and 15 to the right of the centre as seen along the course,
  // and for ntf 2 as far behind, turned round. On course that is (15, 15) and (15, -15).
  if (ntf == 1) plot_INS_needle(15 * (cs - sn), 15 * (cs + sn), -d, 38 + k);
  if (ntf == 2) plot_INS_needle(15 * (sn + cs), 15 * (sn - cs), 180 - d, 38 + k);
  if (ntf != 0) {
    plot_INS_needle(-c, g, 0, 40 + k);
    plot_INS_needle(c, g, 0, 42 + k);
  } else {
    plot_INS_needle(-c, 0, 0, 48 + k);
    plot_INS_needle(c, 0, 0, 48 + k);
  }
}

void update_VOR_GS(int radio)
{
  radio = radio ? 1 : 0;
  const float S = ins_size;
  float h = 5 * finite_or_zero(nav.hdefdot[radio]), g = -5 * finite_or_zero(nav.vdefdot[radio]);
  if (!avio_working()) {
    h = g = 0;
    // This clears the shared radio state, not just this face, so the other instruments that read
    // ntf for this radio see 0 as well.
    nav.ntf[radio] = 0;
  }
  plot_DG(nav.OBS[radio], 58 * S, 1, 0);
  const int ntf = nav.ntf[radio];
  if (ntf == 2) plot_INS_handle(22 * S, -10 * S, 0);
  if (ntf == 1) plot_INS_handle(22 * S, 10 * S, 1);
  if (ntf == 0) plot_INS_handle(9 * S, 21 * S, radio == 0 ? 2 : 3);
  if (nav.type[radio] != 4) plot_INS_handle(-18 * S, 8 * S, 4);
  plot_INS_needle(h, -34, 0, 63);
  plot_INS_needle(-34, g, 90, 63);
  // The radio's readout is drawn by update_rhe as if it were a slot of its own, with a borrowed
  // code and origin, all restored afterwards.
  const int keep = ins_type;
  const float ox = mnw.win_x, oy = mnw.win_y;
  ins_type = radio == 0 ? 42 : 43;
  mnw.win_x -= 47 * S;
  mnw.win_y -= 55 * S;
  update_rhe();
  mnw.win_x = ox;
  mnw.win_y = oy;
  ins_type = keep;
}

// One frame of receiver i's bearing pointer: a one-second lag turning at
// most 45 degrees a second.
static void move_pointer(int i)
{
  const float target = nav.rel_bearing[i];
  if (!std::isfinite(target)) return;
  // Limiting the gap before the lag is what caps the rate. With prd 0.05 a gap of 20 moves the
  // pointer 1 degree, and a gap of 120 counts as 45 and moves it 2.25.
  const float d = fltlim(ang180(target - vis_def[i]), -45, 45);
  vis_def[i] = ang360(lag_toward(vis_def[i], vis_def[i] + d, mnw.prd));
}

void update_RMI_ADF()
{
  const int code = ins_type;
  if (code < 133 || code > 156) return;
  // Codes run in threes: the group says which pointers are shown, the style which face. Code 148
  // is 15 past the start, so group 5, style 0.
  const int group = (code - 133) / 3, style = (code - 133) % 3;
  const bool slaved = code >= 142;
  // A slaved card follows the magnetic heading and keeps its last value when that is not finite.
  // Groups 0 to 2 use cards 2 and 3 instead.
  if (slaved && std::isfinite(flt[0].magpsi)) nav.card[0] = flt[0].magpsi;
  const float card = slaved ? nav.card[0] : nav.card[(group == 1) ? 3 : 2];
  plot_DG(card, 55 * ins_size, 0, 0);
  auto show = [&](int receiver, int kind) {
    // Receivers 0 and 1 move their pointer only when nav.type is 3; otherwise it is drawn where it
    // last stood.
    if (receiver >= 2 || nav.type[receiver] == 3 || receiver == 4) move_pointer(receiver);
    plot_INS_needle(0, 0, vis_def[receiver], kind);
  };
  switch (group) {
    case 0: case 3: show(2, 31); break;
    case 1: case 4: show(3, 32); break;
    case 2: case 5: show(2, 31); show(3, 32); break;
    case 6: show(nav.RMIsel == 2 ? 4 : intlim(nav.RMIsel, 0, 1), 31); break;
    case 7: {
      if (bool_but(-55, -58, 14, 0)) nav.RMI_L_sel = !nav.RMI_L_sel;
      if (bool_but(55, -58, 14, 0)) nav.RMI_R_sel = !nav.RMI_R_sel;
      // Each button swaps its pointer between two receivers, 0 and 2 on the left, 1 and 3 on the
      // right.
      show(nav.RMI_L_sel == 1 ? 2 : 0, 31);
      show(nav.RMI_R_sel == 1 ? 3 : 1, 32);
      static constexpr float kLamp[3][4] = {{-41, -44, 42, -44}, {-48, -50, 54, -50}, {-54, -52, 58, -52}};
      const float S = ins_size;
      // Each row of kLamp holds the left and then the right lamp position for one style, and the
      // pictures go in the same pairs, so style 2 uses 4 and 5.
      if (nav.RMI_L_sel == 1) plot_INS_handle(kLamp[style][0] * S, kLamp[style][1] * S, 2 * style);
      if (nav.RMI_R_sel == 1) plot_INS_handle(kLamp[style][2] * S, kLamp[style][3] * S, 2 * style + 1);
      break;
    }
  }
}
