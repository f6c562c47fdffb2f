// PROPEL_jets.cpp -- jet engines and rockets of the user's aircraft (slot 0).
//
// A jet is a spool with a lag: the throttle asks for a fan speed N1, the
// spool follows at a rate set by the engine's spool time, and the thrust
// grows with N1 from the intake's drag at rest to the rated thrust at full
// speed, scaled by the density ratio the intake delivers at the flight's
// Mach number.  A rocket has no spool: its thrust follows the throttle at
// once and depends only on the air density outside the nozzle.
//
// Both run inside the physics sub-step: no allocation, single precision, and
// every division by a quantity a record may hold as zero (spool time, face
// area, air density, throttle limit) is kept finite.
#include "PROPEL.h"

#include <cmath>
#include <cstdio>

#include "FLTCALC.h"
#include "FLTUTIL.h"
#include "FUNCT.h"
#include "INLINE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

namespace {

constexpr float kMinFaceArea = 0.01f;    // m^2: the smallest intake a jet is taken to have
constexpr float kMinFacePressure = 1.0f; // Pa: the smallest ambient pressure the EPR divides by
constexpr float kMinMassFlowArea = 1e-6f;// kg/m^3 * m^2: the smallest rho * face the wash divides by

inline int engine_ok(int e) { return intrange(e, 0, ACF_ENGINES - 1); }

// The jet's block of the one-cycle dump, after its force has been added.
void dump_jet_engine(int e, const float force[3])
{
  if (!cyc) return;
  const flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  cyc_numbered_banner("JET ENGINE", e + 1);
  cyc_val("   longitudinal thrust vector=", f.vertcant[e], 7, 2, " deg (0=full aft)\n");
  cyc_val("   lateral      thrust vector=", f.sidecant[e], 7, 2, " deg (0=full aft)\n");
  cyc_val("   thrust=", f.POINT_thrust[e], 10, 2, " N.\n");
  cyc_val("   x=", a.Xarm[e], 7, 2, " m.\n");
  cyc_val("   y=", a.Yarm[e], 7, 2, " m.\n");
  cyc_val("   z=", a.Zarm[e], 7, 2, " m.\n");
  cyc_val("   f-axil=", force[2], 7, 2, " N.\n");
  cyc_val("   f-nrml=", force[1], 7, 2, " N.\n");
  cyc_val("   f-side=", force[0], 7, 2, " N.\n");
  propforcerep();
}

}  // namespace

// ---------------------------------------------------------------------------
// Jet engines
// ---------------------------------------------------------------------------

void do_a_jet(int e)
{
  if (!engine_ok(e)) return;
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  const float prd = mnw.prd;
  const bool ramgain = (a.en_type[e] == ENGN_JET_RAMGAIN);
  const bool oil_loss = (f.fail_stat[FAIL_OIL0 + e] == FAIL_FAILED);

  // Spool.  b is the idle share of the demand, c the throttle's range.  The
  // demand is proportional to the spool's own speed: below half its idle
  // speed the engine cannot feed itself and only the starter turns it.
  const float b = ramgain ? 0.5f : 0.25f;
  const float c = ramgain ? 0.5f : 0.75f;
  const float thro_max = (f.ENGN_propmode[e] == PROPMODE_REVERSE) ? a.throtmax_REV : a.throtmax_FWD;
  const float thro_rat = (thro_max > 0) ? f.ENGN_thro[e] / thro_max : 0.0f;
  const float n = f.ENGN_N1_[e] / 100;
  float demand = (b + c * thro_rat) * n;
  if (n < b / 2 || !f.ENGN_running[e]) demand = 0;
  if (set.start_dur[e] > 0.01f) demand += ramgain ? 0.1f : 0.05f;
  const float supply = 0.995f * n * n + 0.005f;
  // A spool time shorter than the sub-step can follow (zero among them) is
  // taken as the shortest it can: the step then lands on the balance of
  // demand and supply instead of overshooting it.
  const float spool = fltmax2(fltmax2(a.spooltime_jet, 5 * c * prd), 1e-3f);
  f.ENGN_N1_[e] += 500 * c * (demand - supply) / spool * prd;
  if (!(f.ENGN_N1_[e] > 0)) f.ENGN_N1_[e] = 0;

  // Density ratio at the compressor face: the ram-gaining kind gains with
  // speed up to Mach 1, the other loses with speed; above Mach 1 the normal
  // shock in front of the intake raises the density (specific-heat ratio
  // 1.4); past the intake's efficient Mach number the losses take over.
  const float mach = f.machno;
  float sigma = atm.crtsig;
  if (ramgain)
    sigma += 0.15f * fltlim(mach, 0, 1);
  else
    sigma -= 0.5f * mach * atm.crtsig * atm.crtsig;
  if (mach > 1) sigma *= 2.4f * mach * mach / (0.4f * mach * mach + 2);
  if (mach > a.max_mach_eff) sigma -= 4 * (mach - a.max_mach_eff);
  sigma = fltlim(sigma, 0, 2);
  f.ENGN_sigma[e] = sigma;

  // Thrust parts.
  const float dry = a.tmax * sigma;
  const float drag = -0.3f * a.face_jet * f.Qstatic;
  const float burner = f.ENGN_burning[e] ? a.burnerinc * sigma : 0.0f;
  const float bleed = (f.blown_flap_engage_rat > 0 && a.blown_flap_add_speed > 0)
                          ? a.blown_flap_throt_red * f.blown_flap_engage_rat
                          : 0.0f;
  int lift_fans = 0;
  const int engines = intlim(a.num_engines, 0, ACF_ENGINES);
  for (int k = 0; k < engines; k++)
    if (a.en_type[k] == ENGN_LIFT_FAN) lift_fans++;
  const float sv = sinf(a.vertcant[0] * con.degtorad);
  const float fan_share = lift_fans * a.lift_fan_rat * sv * sv;

  // Core: intake drag alone at N1 0, the rated dry thrust at N1 100 %.
  float core = drag + (dry - drag) * powf(f.ENGN_N1_[e] / 100, 2.4f);
  if (oil_loss) core *= rel.oil_rat[e];

  f.POINT_thrust[e] = (1 - bleed) * core * (1 - fan_share) + burner;
  const float to_fans = (1 - bleed) * core * fan_share;
  f.ENGN_power[e] = f.POINT_thrust[e] * f.DVinc[e];   // the wash of the previous sub-step

  const float face = fltmax2(a.face_jet, kMinFaceArea);
  const float jet_speed = signed_sqrt(core / (face * con.rhoSL));
  f.lift_fan_total_power += to_fans * jet_speed * 0.75f;

  const int planet = intlim(mnw.planet, 0, 1);
  f.ENGN_EPR[e] =
      f.POINT_thrust[e] / face / fltmax2(con.planet_Psl[planet] * atm.crtsig, kMinFacePressure) + 1;

  if (oil_loss) f.ENGN_N1_[e] *= rel.oil_rat[e];
  // The reverser turns half the thrust aft.
  if (f.ENGN_propmode[e] == PROPMODE_REVERSE) f.POINT_thrust[e] *= -0.5f;

  // Velocity the jet adds to the air it passes, lagged over the sub-steps.
  const float through = fltmax2(atm.rho * a.face_jet, kMinMassFlowArea) *
                        fltmax2(fastfabs(f.v) + fastfabs(f.DVinc[e]), 1);
  const float target = f.POINT_thrust[e] / through;
  f.DVinc[e] = target * prd + (1 - prd) * f.DVinc[e];

  // Thrust points forward (-z) before the cants turn it.
  float* force = f.force_XYZ[e][0];
  xfrm3d_vec(0, 0, -f.POINT_thrust[e], &force[0], &force[1], &force[2], 0, e);
  const float* p = f.POINT_XYZ[e];
  addFsprop(0, force[0], p[1], p[2]);
  addFnprop(0, force[1], p[0], p[2]);
  addFaprop(0, force[2], p[0], p[1]);

  if (set.cycout) dump_jet_engine(e, force);

  f.POINT_tacrad[e] = f.ENGN_N1_[e] * con.rpmtorsc;
  f.ENGN_TRQ[e] = 4 * f.POINT_thrust[e];
}

// ---------------------------------------------------------------------------
// Rockets
// ---------------------------------------------------------------------------

// Thrust at density rho on the line through (r1, f1) and (r2, f2); two
// points at one density give their mean.
static float thrust_at_density(float rho, float r1, float f1, float r2, float f2)
{
  if (r1 == r2) return 0.5f * (f1 + f2);
  return f1 + (f2 - f1) * (rho - r1) / (r2 - r1);
}

float get_rocket_thrust(int e)
{
  if (!engine_ok(e)) return 0.0f;
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  if (!f.ENGN_running[e]) return 0.0f;

  // Between sea level and the design height the nozzle over-expands and
  // loses thrust; above it the thrust keeps rising toward the vacuum value.
  const float rho_opt = find_standard_rho(a.h_opt);
  const float rho = atm.rho;
  const float F = (rho > rho_opt) ? thrust_at_density(rho, con.rhoSL, a.fmax_sl, rho_opt, a.fmax_opt)
                                  : thrust_at_density(rho, 0, a.fmax_vac, rho_opt, a.fmax_opt);
  return f.ENGN_thro[e] * F * f.ENGN_mixt_pow_rat[e];
}
