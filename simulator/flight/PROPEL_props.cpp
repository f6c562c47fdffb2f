// PROPEL_props.cpp -- propellers and rotors, their engines and shafts.
//
// One sub-step of everything that turns a disc: the blade elements of each
// propeller and rotor, tip rockets, the power of the piston engines, free
// turbines and motors (spool lag, starter, manifold pressure), lift fans,
// the coupling of each engine to its propeller through the gearbox, clutch
// and freewheel, the speed of every shaft (each on its own, one common
// shaft, or a gyroplane's pre-rotator sharing the torque with the rotor),
// and the reaction torque of each shaft on the airframe.
//
// Engine torques are worked in units of the engine's rated torque
// (trq_max_eng: rated power at redline speed), so a healthy engine at full
// throttle and redline makes about its rating.  Runs inside the physics
// sub-step: no allocation, and every division by a figure the record may
// hold as zero is kept finite.
#include "PROPEL.h"

#include <cmath>
#include <cstdio>

#include "FLTCALC.h"
#include "FLTUTIL.h"
#include "FUNCT.h"
#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

float old_eff_throttle[ACF_ENGINES];
float shaft_trq[ACF_ENGINES];

namespace {

inline bool piston(int kind) { return kind == ENGN_CARB || kind == ENGN_INJECTED; }

// A quotient whose divisor the record may hold as zero.
inline float ratio_or(float num, float den, float fallback)
{
  return (den > 0 || den < 0) ? num / den : fallback;
}

// Radius at which a blade's tip rockets push: the blade's elements laid end
// to end, each foreshortened by its sweep.
float tip_radius(int p)
{
  const acft_struct& a = pln[0];
  const int els = intlim(a.els[p], 0, ACF_ELEMS);
  float r = 0;
  for (int j = 0; j < els; j++) r += a.element_len[p] * cosf(a.bladesweep[p][j] * con.degtorad);
  return r;
}

// Tip rockets of thrust point p: their torque on the shaft and the axial
// share of their thrust, which the blade pitch tilts out of the disc.
void tip_rockets(int p)
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  const float F = get_rocket_thrust(p) * a.num_blades[p];
  const float th = f.POINT_pitch_deg[p] * con.degtorad;
  const float T1 = F * cosf(th), T2 = F * sinf(th);
  float ox, oy, oz;
  xfrm3d_vec(0, 0, -T2, &ox, &oy, &oz, 0, p);
  f.faxil_prop += oz;
  f.POINT_rock_TRQ[p] = T1 * tip_radius(p);
}

void dump_engine(int e)
{
  if (!cyc) return;
  const flit_struct& f = flt[0];
  cyc_numbered_banner("ENGINE", e + 1);
  cyc_val("   throttle=", f.ENGN_thro[e], 7, 4, " ratio.\n");
  cyc_val("   omega   =", f.ENGN_tacrad[e], 7, 2, " rad/sec.\n");
  cyc_val("   torque  =", f.ENGN_TRQ[e], 10, 2, " N-m.\n");
  cyc_val("   power   =", f.ENGN_power[e], 10, 2, " W.\n");
}

void dump_torque_application(int p)
{
  if (!cyc) return;
  const flit_struct& f = flt[0];
  fprintf(cyc, "prop torque application #%d, shaft_trq[en]=%.2f, pln[0].prop_dir[en]=%.2f, "
               "flt[0].vertcant[en]=%.2f\n",
          p, shaft_trq[p], pln[0].prop_dir[p], f.vertcant[p]);
  fprintf(cyc, "prop torque application #%d, flt[0].L=%.2f\n", p, f.L);
  fprintf(cyc, "prop torque application #%d, flt[0].N=%.2f\n\n", p, f.N);
}

// Power and torque of engine e of kinds 0..3 for this sub-step, with its
// manifold pressure, N1 and density ratio.  sigma_alt is the density ratio
// the supercharger delivers.
void engine_power(int e, float sigma_alt)
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  const int kind = a.en_type[e];
  const float prd = mnw.prd;
  const float w = f.ENGN_tacrad[e];
  const float rr = ratio_or(w, a.RSC_redline_eng, 0);
  const bool running = f.ENGN_running[e] != 0;

  float sigma = sigma_alt;
  if (kind == ENGN_CARB) {
    sigma *= 1 - 0.1f * f.ENGN_heat[e];
    sigma *= 1 - f.ENGN_crbice[e];
  }
  if (f.fail_stat[FAIL_OIL0 + e] == FAIL_FAILED) sigma *= rel.oil_rat[e];
  if (piston(kind) && (set.ignition[e] == 1 || set.ignition[e] == 2)) sigma *= 0.85f;   // one magneto
  f.ENGN_sigma[e] = sigma;

  // Power falls off either side of redline: at twice redline none is left.
  const float frpm = fltlim(rr < 1 ? rr : 2 - rr, 0, 99.9f);

  // Effective power ratio, the spool limiting how fast it follows the lever.
  float p = 0;
  if (running) {
    float idle = 0.04f;
    if (kind == ENGN_FREE_TURBINE) idle = (set.idle_speed[e] == 1) ? 0.25f : 0.12f;
    const float lever = signed_sqrt(f.ENGN_thro[e]);
    p = (kind == ENGN_MOTOR ? lever : lever * (1 - idle) + idle) * f.ENGN_mixt_pow_rat[e];
    if (a.drive_by_wire && w < a.RSC_idlespeed_eng)
      p += 2 * (a.RSC_idlespeed_eng - w) / a.RSC_idlespeed_eng;
    if (a.spooltime_prop > 0) {
      const float k = prd / a.spooltime_prop;
      p = old_eff_throttle[e] + fltlim(p - old_eff_throttle[e], -k, k);
    }
    old_eff_throttle[e] = p;
  }

  float drive = 0, friction = 0;
  const float rf = sqrtf(frpm);
  switch (kind) {
    case ENGN_CARB:
    case ENGN_INJECTED:
      drive = running ? 1.75f * rf * sigma * p + 0.25f * sigma : 0.0f;
      friction = sigma * (0.75f * rr * rr + 0.25f);
      if (w < 0.25f * a.RSC_idlespeed_eng) drive = 0;   // too slow to fire
      break;
    case ENGN_FREE_TURBINE:
      drive = 2 * rf * sigma * p;
      friction = sigma * rr * rr;
      if (w < 0.1f * a.RSC_idlespeed_eng) drive = 0;    // gas generator not lit
      break;
    default:   // motor
      drive = 1.005f * p;
      break;
  }

  float starter = 0;
  if (set.start_dur[e] > 0.01f) {
    const float v = f.ENGN_bat_volt[e];
    if (piston(kind)) starter = 0.46f * v;
    else if (kind == ENGN_FREE_TURBINE) starter = 0.12f * v;
    if (a.ac_type == 1) starter += 0.06f * v;
  }
  f.ENGN_TRQ[e] = (drive - friction + starter) * a.trq_max_eng;
  // Friction only resists turning: an engine at rest is held, not driven
  // backwards, so it puts no torque on its shaft or the airframe.
  if (w <= 0 && f.ENGN_TRQ[e] < 0) f.ENGN_TRQ[e] = 0;

  float mp;
  if (!running) {
    mp = atm.sea_press_HG * sigma;
  } else {
    const float t = fltlim(0.3f + 0.7f * ratio_or(f.ENGN_thro[e], a.throtmax_FWD, 0.5f), 0.3f, 1);
    const float s = (a.RSC_redline_eng > 0) ? fltlim(1.4f - 0.4f * rr, 1, 1.4f) : 1.2f;
    mp = a.mpmax * sigma * (a.throtmax_FWD > 0 ? t : 0.65f) * s;
  }
  f.ENGN_MPR[e] = mp * prd + (1 - prd) * f.ENGN_MPR[e];

  const float n1 = 100 * signed_sqrt(0.15f * (drive - friction) + 0.85f * rr);
  f.ENGN_N1_[e] = fltlim(n1 * prd + (1 - prd) * f.ENGN_N1_[e], 0, 9.9e9f);

  if (set.cycout) dump_engine(e);
}

}  // namespace

void do_all_props()
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  const float prd = mnw.prd;
  const int engines = intlim(a.num_engines, 0, ACF_ENGINES);
  const int points = intlim(a.num_thrustpoints, 0, ACF_ENGINES);
  const bool heli = (a.ac_type == 1), rotorcraft = (a.ac_type == 1 || a.ac_type == 2);

  // Which thrust points exist this sub-step (separated engines, jets and
  // rockets of an aeroplane have none).
  bool present[ACF_ENGINES] = {};
  for (int p = 0; p < points; p++) present[p] = have_this_part(0, p) != 0;

  // 1. Blade elements and tip rockets.
  for (int p = 0; p < points; p++) {
    if (!present[p]) continue;
    if (!(a.hide_prop_at_90_vect && a.vertcant[p] >= 90)) aprop(p);
    const bool tip = rotorcraft ? (p == 0 && a.en_type[0] == ENGN_TIP_ROCKET)
                                : (p < engines && a.en_type[p] == ENGN_TIP_ROCKET);
    if (tip) tip_rockets(p);
    else f.POINT_rock_TRQ[p] = 0;
  }

  // 2. Engine power.  The supercharger holds sea-level density up to the
  // critical altitude.
  const float boost = 1 - ratio_or(find_standard_rho(a.critalt), con.rhoSL, 1);
  const float sigma_alt = fltlim(atm.crtsig + boost, 0, 1);
  int lift_fans = 0, turbines = 0;
  for (int e = 0; e < engines; e++) {
    const int kind = a.en_type[e];
    if (kind == ENGN_LIFT_FAN) lift_fans++;
    if (kind == ENGN_FREE_TURBINE) turbines++;
    if (intrange(kind, ENGN_CARB, ENGN_MOTOR)) engine_power(e, sigma_alt);
  }

  // 3. Lift fans share the power the jets send them.
  for (int e = 0; e < engines; e++) {
    if (a.en_type[e] != ENGN_LIFT_FAN) continue;
    f.ENGN_TRQ[e] = (f.lift_fan_total_power / (float)lift_fans) / fltmax2(f.ENGN_tacrad[e], 10);
    f.ENGN_N1_[e] = 100 * ratio_or(f.ENGN_tacrad[e], a.RSC_redline_eng, 0);
  }

  // 4. Shaft power, at the speeds of the previous sub-step.
  for (int e = 0; e < engines; e++) {
    const int kind = a.en_type[e];
    if (kind == ENGN_JET_RAMGAIN || kind == ENGN_JET_RAMLOSS || kind == ENGN_ROCKET) continue;
    const int k = rotorcraft ? 0 : e;
    f.ENGN_power[e] = f.POINT_rock_TRQ[k] * f.POINT_tacrad[k] + f.ENGN_TRQ[e] * f.ENGN_tacrad[k];
  }

  // 5. Shaft arrangement and the clutch.
  int mode = 0;
  if (a.ac_type == 0) mode = a.props_linked ? 3 : 0;
  else if (a.ac_type == 1) mode = 1;
  else if (a.ac_type == 2) mode = 2;
  if (heli && f.fail_stat[FAIL_TAIL_ROTOR] == FAIL_FAILED) {   // tail-rotor drive gone
    mode = 2;
    set.pre_rotating = 0;
  }
  const bool common = (mode == 1 || mode == 3);
  for (float& t : shaft_trq) t = 0;
  if (heli && piston(a.en_type[0]) && !a.has_clutch)   // centrifugal clutch
    set.clutch_trq_engaged = (f.ENGN_tacrad[0] > 2 * a.RSC_idlespeed_eng) ? 1 : 0;
  float up = 2, down = -2;
  if (heli || mode == 3) down = 0;   // freewheel: the rotor cannot drive the engine
  if (!set.clutch_trq_engaged) up = down = 0;

  // 6. Each engine against its propeller (or the common shaft's).
  const float g = (a.gear_rat > 0) ? a.gear_rat : 1.0f;
  bool engine_on_shaft[ACF_ENGINES] = {};
  for (int e = 0; e < engines; e++) {
    const int kind = a.en_type[e];
    if (kind == ENGN_JET_RAMGAIN || kind == ENGN_JET_RAMLOSS || kind == ENGN_ROCKET) continue;
    if (e < points ? !present[e] : f.fail_stat[FAIL_PROP0 + e] == FAIL_FAILED) continue;
    engine_on_shaft[e] = true;
    const int k = (mode == 0) ? e : 0;
    const float we = f.ENGN_tacrad[e] / g, wp = f.POINT_tacrad[k];
    const float C = (kind == ENGN_LIFT_FAN)
                        ? ratio_or(a.tmax * a.lift_fan_rat * 340, a.RSC_redline_eng, 0) * 1.5f
                        : a.trq_max_eng;
    const float slip = ratio_or(we - wp, a.RSC_redline_prp, 0);
    shaft_trq[e] = fltlim(f.ENGN_TRQ[e] * g + slip * 10 * C * g, down * C * g, up * C * g);
    const float alpha = (f.ENGN_TRQ[e] * g - shaft_trq[e]) / fltmax2(0.2f * a.miprop_rpm[k], 1e-6f);
    f.ENGN_tacrad[e] += alpha * g * prd;
    // Once the engine has caught up with its propeller the shaft holds them
    // together instead of letting the engine overshoot.
    if ((alpha > 0 && f.ENGN_tacrad[e] > wp * g && up > 0) ||
        (alpha < 0 && f.ENGN_tacrad[e] < wp * g && down < 0))
      f.ENGN_tacrad[e] = wp * g;
  }

  // 7. Torque on the common shaft, less the transmission's friction.
  float Q = 0;
  for (int e = 0; e < engines; e++)
    if (engine_on_shaft[e]) Q += shaft_trq[e];
  float c = 0;
  switch (a.en_type[0]) {
    case ENGN_CARB:
    case ENGN_INJECTED: c = 0.04f; break;
    case ENGN_FREE_TURBINE: c = (turbines >= 2) ? 0.03f : 0.02f; break;
    case ENGN_MOTOR: c = 0.02f; break;
    default: break;
  }
  if (f.POINT_tacrad[0] > 0) Q -= c * a.trq_max_prp * (float)engines;

  // 8. The pre-rotator shares the engine's torque with the rotor.
  if (mode == 2) {
    const float w1 = f.POINT_tacrad[1];
    const float A = f.POINT_tacrad[0] * a.tail_or_main_omegarat;
    float s = 0;
    if (set.pre_rotating) {
      const float lim = set.pre_rotate_level ? 1.5f : 0.5f;
      s = fltlim(A - w1 + 0.85f, -lim, lim);
    }
    shaft_trq[0] = (1 - s) * Q;
    shaft_trq[1] = ratio_or(s * fabsf(Q), a.tail_or_main_omegarat, 0);
  }

  // 9. Shaft speeds.
  if (common) {
    float num = Q, den = 0;
    for (int p = 0; p < points; p++) {
      if (!present[p]) continue;
      const float fi = (heli && p == 1) ? a.tail_or_main_omegarat : 1.0f;
      num += (f.POINT_rock_TRQ[p] - f.POINT_drag_TRQ[p]) * fi;
      den += a.miprop_rpm[p] * fi;
    }
    const float wdot = num / fltmax2(0.8f * den, 1e-6f);
    f.POINT_omegadot[0] = wdot;
    f.POINT_tacrad[0] += wdot * prd;
    for (int p = 1; p < points; p++) {
      if (!present[p]) continue;
      const float fi = (heli && p == 1) ? a.tail_or_main_omegarat : 1.0f;
      f.POINT_omegadot[p] = wdot * fi;
      f.POINT_tacrad[p] = f.POINT_tacrad[0] * fi;
    }
    for (int p = 0; p < points; p++) shaft_trq[p] = Q / (float)points;
    if (heli) {
      shaft_trq[0] = Q;
      shaft_trq[1] = 0;
    }
  } else {
    for (int p = 0; p < points; p++) {
      if (!present[p]) continue;
      f.POINT_omegadot[p] = (f.POINT_rock_TRQ[p] + shaft_trq[p] - f.POINT_drag_TRQ[p]) /
                            fltmax2(0.8f * a.miprop_rpm[p], 1e-6f);
      f.POINT_tacrad[p] += f.POINT_omegadot[p] * prd;
    }
  }

  // 10. Each shaft twists the airframe the other way: a forward-pointing
  // propeller in roll, a lifting rotor in yaw.
  for (int p = 0; p < points; p++) {
    if (!present[p]) continue;
    const float cant = f.vertcant[p] * con.degtorad;
    f.L -= a.prop_dir[p] * shaft_trq[p] * cosf(cant);
    f.N += a.prop_dir[p] * shaft_trq[p] * sinf(cant);
    if (set.cycout) dump_torque_application(p);
  }

  // 11. No shaft turns backwards.
  for (int e = 0; e < ACF_ENGINES; e++) {
    if (f.POINT_tacrad[e] < 0) f.POINT_tacrad[e] = 0;
    if (f.ENGN_tacrad[e] < 0) f.ENGN_tacrad[e] = 0;
  }
}
