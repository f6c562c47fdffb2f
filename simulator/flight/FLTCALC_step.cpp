// FLTCALC_step.cpp -- the physics sub-step: rate prediction, ground effect,
// the stages in order, sums, accelerations and integration.
//
// One call advances slot 0 by mnw.prd seconds.  Everything lives in the
// fixed global records and the few statics below; nothing is allocated and
// nothing is reported (the dump writes only while set.cycout is on).
#include <cmath>
#include <locale.h>

#include "FLTCALC.h"
#include "FUNCT.h"
#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"

substep_struct stp;

// Angle of attack, sideslip (degrees) and body rates (rad/s) seen by the
// previous sub-step, for the rate prediction.
static float o_A, o_B, o_P, o_Q, o_R;

void set_vel_flight_restart()
{
  o_A = flt[0].Alph;
  o_B = flt[0].Beta;
  o_P = flt[0].Prad;
  o_Q = flt[0].Qrad;
  o_R = flt[0].Rrad;
}

// ---------------------------------------------------------------------------
// Ground effect
// ---------------------------------------------------------------------------

// Lift and drag multipliers of the wings, stabilisers and near-horizontal
// rotor discs from the height of each part's root over the surface, in
// units of twice its joined semi-length.  On the ground lift rises by half
// and drag falls by half; from one reference height up (two for a rotor)
// both are 1.
static void ground_effect(const acft_struct& a, flit_struct& f)
{
  for (int n = 0; n < ACF_PARTS; n++) f.CL_grndeffect[n] = f.CD_grndeffect[n] = 1;

  const float above_cg = f.y - env.local_y_cg;
  for (int n = 0; n < 18; n++) {
    if (!have_this_part(0, n)) continue;
    float k;
    if (n >= 8)
      k = 1;
    else
      k = (a.vertcant[n] > 45 && fastfabs(a.sidecant[n]) < 45) ? 2.0f : 0.0f;
    const float span = 2 * a.semilen_JND[n];
    if (k <= 0.01f || !(span > 0)) continue;   // a part with no span has no ground effect
    const float h = (a.Yarm[n] * f.costhe + above_cg - a.Zarm[n] * f.sinthe) / span;
    const float r = powf(fltlim(h, 0, k) / k, 0.25f);
    f.CL_grndeffect[n] = 1.5f - 0.5f * r;
    f.CD_grndeffect[n] = 0.5f + 0.5f * r;
  }
}

// ---------------------------------------------------------------------------
// Off-centre masses
// ---------------------------------------------------------------------------

// Moments of a mass m at (x, y, z) from the body-axis load factors: the
// inertial reaction of a mass away from the centre of gravity.  sign -1
// takes the mass away (an engine that has separated).
static void mass_moments(flit_struct& f, float x, float y, float z, float m, float sign)
{
  const float G = con.g * m * sign;
  f.M -= f.g_axil * G * y;
  f.N -= f.g_axil * G * x;
  f.L -= f.g_side * G * y;
  f.N += f.g_side * G * z;
  f.L += f.g_nrml * G * x;
  f.M += f.g_nrml * G * z;
}

static void off_centre_masses(const acft_struct& a, flit_struct& f)
{
  const int tanks = intlim(a.num_tanks, 0, ACF_TANKS);
  for (int t = 0; t < tanks; t++) {
    const float* p = (t < 2) ? a.tank_xyz12[t] : a.tank_xyz3;
    mass_moments(f, p[0], p[1], p[2], f.m_fuel[t], 1);
  }
  const int engines = intlim(a.num_thrustpoints, 0, ACF_ENGINES);
  for (int e = 0; e < engines; e++)
    if (f.fail_stat[FAIL_PROP0 + e] == FAIL_FAILED)
      mass_moments(f, a.Xarm[e], a.Yarm[e], a.Zarm[e], a.eng_mass[e], -1);

  // The weight-shift mass moves with the stick.
  const float G = con.g * a.mass_shift;
  const float sx = a.mass_shift_dx * f.FC_roll;
  const float sz = a.mass_shift_dz * f.FC_ptch;
  f.N -= f.g_axil * G * sx;
  f.N += f.g_side * G * sz;
  f.L += f.g_nrml * G * sx;
  f.M += f.g_nrml * G * sz;

  // The whole mass sits cgz_ref_to_default aft of the default centre.
  const float W = con.g * f.cgz_ref_to_default * f.m_total;
  f.N += f.g_side * W;
  f.M += f.g_nrml * W;
}

// ---------------------------------------------------------------------------
// Yaw hold
// ---------------------------------------------------------------------------

int yaw_hold_engaged()
{
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  if (set.pre_rotating && f.onground_all && f.parkbrake > 0.5f) return 1;
  if (f.v >= 1) return 0;
  float on_skids = 0;
  for (int g = 52; g <= 55; g++) {
    if (a.gear_type[g] != 1) return 0;
    on_skids += f.nrml_force[g];
  }
  return on_skids > 0.5f * f.m_total * con.g;
}

// ---------------------------------------------------------------------------
// The sub-step
// ---------------------------------------------------------------------------

static void sub_step()
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  const float prd = mnw.prd;

  // 1. Rate prediction: carry on three quarters of the last change, which
  // makes up for the forces lagging the motion by a sub-step.
  stp.alpha_use = f.Alph + (f.Alph - o_A) * 0.75f;
  stp.beta_use = f.Beta + (f.Beta - o_B) * 0.75f;
  stp.P_use = f.Prad + (f.Prad - o_P) * 0.75f;
  stp.Q_use = f.Qrad + (f.Qrad - o_Q) * 0.75f;
  stp.R_use = f.Rrad + (f.Rrad - o_R) * 0.75f;
  o_A = f.Alph;
  o_B = f.Beta;
  o_P = f.Prad;
  o_Q = f.Qrad;
  o_R = f.Rrad;

  // 2. Strut deflections and per-part sums start from nothing.
  for (int n = 0; n < ACF_PARTS; n++) {
    a.gear_def[n] = 0;
    f.nrml_force[n] = 0;
    f.axil_force[n] = 0;
  }

  // 3.
  if (set.cycout) dump_header();

  // 4.
  ground_effect(a, f);

  // 5. Every force and moment of this sub-step goes through the adders.
  f.L = f.M = f.N = 0;
  f.faxil_prop = f.fside_prop = f.fnrml_prop = 0;
  f.faxil_aero = f.fside_aero = f.fnrml_aero = 0;
  f.faxil_gear = f.fside_gear = f.fnrml_gear = 0;

  // 6 .. 14. The force stages in their fixed order.
  flt_blown_flaps();
  f.lift_fan_total_power = 0;
  flt_engines();
  flt_rockets();
  flt_lines();
  for (int n = 0; n < ACF_PARTS; n++) stp.dwn_sum[n] = 0;
  flt_wings();
  flt_bodies();
  flt_gear_drag();
  flt_contact();
  flt_wire_and_torque();

  // 15. Mass: ice on the empty mass, payload, fuel, a load carried inside
  // (a slung load hangs on its own line), take-off rocket propellant left.
  f.m_total = (1 + f.frm_ice) * a.m_empty + f.m_fixed + f.m_fuel[0] + f.m_fuel[1] + f.m_fuel[2] +
              (a.jett_is_slung ? 0.0f : f.m_jettison) +
              f.jato_left * a.jato_thrust * a.jato_sfc / 3600 / con.g;

  // 16.
  if (set.cycout) dump_force_sums();

  // 17. Aerodynamic sums from flight-path axes to body axes (the rotation
  // addFaero used for their moments).
  const float B = f.faxil_aero * f.cosalph - f.fnrml_aero * f.sinalph;
  const float aero_x = B * f.sinbeta + f.fside_aero * f.cosbeta;
  const float aero_y = f.faxil_aero * f.sinalph + f.fnrml_aero * f.cosalph;
  const float aero_z = B * f.cosbeta - f.fside_aero * f.sinbeta;

  // 18. Each group into world axes: east, up, south.
  lcl_to_wrl(f.fside_prop, f.fnrml_prop, f.faxil_prop, &stp.prop_wrl[0], &stp.prop_wrl[1],
             &stp.prop_wrl[2], 0);
  lcl_to_wrl(f.fside_gear, f.fnrml_gear, f.faxil_gear, &stp.gear_wrl[0], &stp.gear_wrl[1],
             &stp.gear_wrl[2], 0);
  lcl_to_wrl(aero_x, aero_y, aero_z, &stp.aero_wrl[0], &stp.aero_wrl[1], &stp.aero_wrl[2], 0);

  // 19.
  flt_catapult();
  if (set.cycout) dump_world_groups(stp.prop_wrl, stp.gear_wrl, stp.aero_wrl);

  // 20. Totals, and the buoyancy of the displaced air acting at its centre.
  const float F_e = stp.prop_wrl[0] + stp.gear_wrl[0] + stp.aero_wrl[0];
  float F_u = stp.prop_wrl[1] + stp.gear_wrl[1] + stp.aero_wrl[1];
  const float F_s = stp.prop_wrl[2] + stp.gear_wrl[2] + stp.aero_wrl[2];
  const float buoy = a.m_displaced * f.displace_rat * con.g * atm.crtsig;
  F_u += buoy;
  f.L -= buoy * f.sinphi * a.m_displaced_y;
  f.M -= buoy * f.sinthe * a.m_displaced_y;

  // 21. Linear accelerations and load factors.  A craft without mass (no
  // aircraft loaded) is left unaccelerated rather than divided by zero.
  const bool has_mass = f.m_total > 0;
  if (has_mass) {
    const float inv_m = 1.0f / f.m_total;
    f.ax = F_e * inv_m;
    f.ay = F_u * inv_m - atm.g;
    f.az = F_s * inv_m;
    const float inv_w = inv_m / con.g;
    f.g_nrml = (f.fnrml_prop + f.fnrml_aero + f.fnrml_gear) * inv_w;
    f.g_axil = (f.faxil_prop + f.faxil_aero + f.faxil_gear) * inv_w;
    f.g_side = (f.fside_prop + f.fside_aero + f.fside_gear) * inv_w;
  } else {
    f.ax = f.ay = f.az = 0;
    f.g_nrml = f.g_axil = f.g_side = 0;
  }

  // 22.
  if (set.cycout) dump_moments(0);
  off_centre_masses(a, f);
  if (set.cycout) dump_moments(1);

  // 23.
  f.g_total = has_mass ? sqrtf(f.ax * f.ax + (f.ay + atm.g) * (f.ay + atm.g) + f.az * f.az) / con.g
                       : 0.0f;

  // 24. The screen greys out above 7 g, with a lag of about a second.
  if (set.drawgload) {
    const float r = fltlim(1 - (f.g_nrml - 7) / 3, 0, 1);
    rgb_gload = r * prd + (1 - prd) * rgb_gload;
  } else {
    rgb_gload = 1;
  }

  // 25. Angular accelerations: roll about the aft axis, pitch about the
  // lateral axis, yaw about the vertical axis.  A zero moment of inertia
  // leaves that axis unaccelerated.
  const float Iroll = a.Jzz_unitmass * f.m_total;
  const float Iptch = a.Jxx_unitmass * f.m_total;
  const float Iyaw = a.Jyy_unitmass * f.m_total;
  f.Pdot = (Iroll > 0) ? f.L / Iroll * con.radtodeg : 0.0f;
  f.Qdot = (Iptch > 0) ? f.M / Iptch * con.radtodeg : 0.0f;
  f.Rdot = (Iyaw > 0) ? f.N / Iyaw * con.radtodeg : 0.0f;

  // 26.
  flt_carried_and_buffet();

  // 27. A craft held by its parking brake while pre-rotating, or resting
  // on four skids, cannot turn.
  if (yaw_hold_engaged()) f.Rdot = f.R = f.Rrad = 0;

  // 28. Integration with the damping setting; rates in degrees per second,
  // the world velocity in single precision (the position is the caller's).
  const float d = set.damp;
  f.P = (f.P + f.Pdot * prd) * (1 - 6 * d * prd);
  f.Q = (f.Q + f.Qdot * prd) * (1 - 6 * d * prd);
  f.R = (f.R + f.Rdot * prd) * (1 - 3 * d * prd);
  f.vx += f.ax * prd;
  f.vy += f.ay * prd;
  f.vz += f.az * prd;
  if (mnw.elapsed_time < msc.crash_damp_timeout) {
    // just after a crash: bleed off the motion so the craft comes to rest
    const float k = 1 - 5 * prd;
    f.P *= k;
    f.Q *= k;
    f.R *= k;
    f.vx *= k;
    f.vy *= k;
    f.vz *= k;
  }
  f.Prad = f.P * con.degtorad;
  f.Qrad = f.Q * con.degtorad;
  f.Rrad = f.R * con.degtorad;

  // 29.
  if (set.cycout) dump_final(F_e, F_u, F_s);
  if (msc.stab_ptch_test == 1 || msc.stab_hdng_test == 1) stability_test();
}

void set_vel_flight()
{
  // The dump and the stability text are read by people and by tools that
  // expect '.' in numbers: while either writes, the stages print under the C
  // numeric locale, whatever a library or plugin has set for the program.
  const bool writes = set.cycout || msc.stab_ptch_test == 1 || msc.stab_hdng_test == 1;
  if (!writes) {
    sub_step();
    return;
  }
  static const locale_t c_numeric = newlocale(LC_NUMERIC_MASK, "C", (locale_t)0);
  const locale_t old = c_numeric ? uselocale(c_numeric) : (locale_t)0;
  sub_step();
  if (old) uselocale(old);
}
