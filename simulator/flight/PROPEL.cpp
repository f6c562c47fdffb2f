// PROPEL.cpp -- propulsion of the user's aircraft: the engine-control
// setters and the fuel flow by engine kind.
#include "PROPEL.h"

#include "INLINE.h"
#include "KL_TYPES.h"

// ---------------------------------------------------------------------------
// Engine controls and fuel flow
// ---------------------------------------------------------------------------

static int engine_ok(int e) { return intrange(e, 0, ACF_ENGINES - 1); }

void set_thro(int e, float ratio)
{
  if (!engine_ok(e)) return;
  float lim = (flt[0].ENGN_propmode[e] == PROPMODE_REVERSE) ? pln[0].throtmax_REV
                                                            : pln[0].throtmax_FWD;
  flt[0].ENGN_thro[e] = fltlim(ratio, 0.0f, lim);
}

void set_prop(int e, float speed)
{
  if (!engine_ok(e)) return;
  flt[0].ENGN_prop[e] = fltlim(speed, pln[0].RSC_mingreen_prp, pln[0].RSC_redline_prp);
}

void set_mixt(int e, float ratio)
{
  if (!engine_ok(e)) return;
  flt[0].ENGN_mixt[e] = fltlim(ratio, 0.0f, 1.0f);
}

void set_pitch(int e, float x)
{
  if (!engine_ok(e)) return;
  const acft_struct& p = pln[0];
  float lo = 0, hi = 0;              // an unknown mode allows only zero pitch
  switch (flt[0].ENGN_propmode[e]) {
    case PROPMODE_FEATHER: lo = hi = p.feathered_pitch; break;
    case PROPMODE_NORMAL:  lo = p.min_pitch[e]; hi = p.max_pitch[e]; break;
    case PROPMODE_BETA:    lo = hi = 0; break;
    case PROPMODE_REVERSE: lo = -90; hi = p.min_pitch[e]; break;
    default: break;
  }
  float t = fltlim(x, lo, hi);

  // Governed propellers turn their blades by a pitch-change motor, at most
  // 30 degrees a second; the others take the new pitch at once.
  float& pitch = flt[0].POINT_pitch_deg[e];
  if (p.prop_type[e] == 1 || p.prop_type[e] == 4) {
    float step = 30.0f * mnw.prd;
    pitch = (float)((double)pitch + (double)fltlim(t - pitch, -step, step));
  } else {
    pitch = t;
  }
}

float set_thro_prop(float x, int e, int apply)
{
  if (!engine_ok(e)) return 0.0f;
  const acft_struct& p = pln[0];
  flit_struct& f = flt[0];

  // The lever's bands, bottom up: reverse to A, beta to B, forward above.
  // Without a reverser the whole travel is forward.
  int has_rev = (p.revthrust_eq[e] != 0);
  float A = 0.25f;
  float B = p.has_beta ? 0.5f : 0.25f;
  if (!has_rev) A = B = 0.0f;

  if (apply) {
    if (x > B) {
      f.ENGN_propmode[e] = PROPMODE_NORMAL;
      f.ENGN_thro[e] = fltlim(p.throtmax_FWD * (x - B) / (1.0f - B), 0.0f, p.throtmax_FWD);
    } else if (x > A) {
      f.ENGN_propmode[e] = PROPMODE_BETA;
      f.ENGN_thro[e] = 0.0f;
    } else if (has_rev) {
      // A failed reverser will not deploy: the engine stays as the beta
      // band on the way down left it.
      if (f.fail_stat[FAIL_REVERSER0 + e] != FAIL_FAILED) {
        f.ENGN_propmode[e] = PROPMODE_REVERSE;
        f.ENGN_thro[e] = fltlim(p.throtmax_REV * (A - x) / A, 0.0f, p.throtmax_REV);
      }
    } else {
      f.ENGN_propmode[e] = PROPMODE_NORMAL;
      f.ENGN_thro[e] = 0.0f;
    }
  }

  float thro = f.ENGN_thro[e];
  switch (f.ENGN_propmode[e]) {
    case PROPMODE_FEATHER:
    case PROPMODE_NORMAL:
      if (p.throtmax_FWD == 0.0f) return (B + 1.0f) * 0.5f;
      return B + (1.0f - B) * thro / p.throtmax_FWD;
    case PROPMODE_BETA:
      return A + (B - A) * thro;
    case PROPMODE_REVERSE:
      if (p.throtmax_REV == 0.0f) return A * 0.5f;
      return A * (1.0f - thro / p.throtmax_REV);
    default:
      return 0.0f;
  }
}

float fuelburn_kgpersec(float x, int e)
{
  if (!engine_ok(e)) return 0.0f;
  const acft_struct& p = pln[0];
  const flit_struct& f = flt[0];

  // Negative power or thrust is a reverser's work, which burns fuel like
  // forward thrust; outside reverse it burns nothing.
  if (x < 0) x = (f.ENGN_propmode[e] == PROPMODE_REVERSE) ? -x : 0.0f;

  double sfc = p.SFC[e], sigma = f.ENGN_sigma[e];
  double flow = 0, floor = 0;
  switch (p.en_type[e]) {
    case ENGN_CARB:
    case ENGN_INJECTED:
      flow = x * sfc;
      floor = p.pmax * sfc * 0.01 * sigma;
      break;
    case ENGN_FREE_TURBINE:
      flow = x * sfc;
      floor = p.pmax * sfc * 0.05 * sigma;
      break;
    case ENGN_JET_RAMGAIN:
    case ENGN_JET_RAMLOSS:
      flow = x * sfc;
      floor = p.tmax * sfc * 0.05 * sigma;
      break;
    case ENGN_ROCKET:
    case ENGN_TIP_ROCKET:
      flow = x * sfc;                // rockets have no idle
      break;
    default:                         // motors and lift fans burn nothing themselves
      break;
  }
  double ff = (flow > floor) ? flow : floor;

  // The afterburner's share of the rated thrust burns at twice the specific
  // consumption.  An engine rated at no thrust at all has nothing to share.
  double rated = (double)p.tmax + (double)p.burnerinc;
  if (f.ENGN_burning[e] && rated != 0.0) ff *= ((double)p.tmax + 2.0 * p.burnerinc) / rated;
  return (float)ff;
}
