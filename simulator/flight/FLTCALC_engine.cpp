// FLTCALC_engine.cpp -- the sub-step stages of the engines and the other
// thrust sources: jets, rocket engines and propellers, then the manoeuvring
// rockets, take-off rockets and puffers; and the roll that balances the
// propeller torque of a single-engine aeroplane.
//
// Every force goes through the propulsive adders: slot, force, then the two
// arms of its point perpendicular to it, in the order x, y, z with the
// force's own axis left out.
#include "FLTCALC.h"
#include "FUNCT.h"
#include "INLINE.h"
#include "KL_TYPES.h"
#include "PROPEL.h"

namespace {

// An engine that has separated from the airframe pushes nothing and reads
// nothing on its gauges.
bool separated(const flit_struct& f, int e) { return f.fail_stat[FAIL_PROP0 + e] == FAIL_FAILED; }

void clear_thrust_point(flit_struct& f, int e)
{
  f.POINT_thrust[e] = 0;
  f.ENGN_power[e] = 0;
  f.ENGN_N1_[e] = 0;
  f.ENGN_TRQ[e] = 0;
  f.DVinc[e] = 0;
  for (int k = 0; k < 3; k++) f.force_XYZ[e][0][k] = 0;
}

// A rocket engine: thrust from the throttle and the air outside, along the
// engine's cants.
void rocket_engine(flit_struct& f, int e)
{
  const float T = get_rocket_thrust(e);
  f.POINT_thrust[e] = T;
  f.ENGN_power[e] = T * f.v;

  float* force = f.force_XYZ[e][0];
  xfrm3d_vec(0, 0, -T, &force[0], &force[1], &force[2], 0, e);
  const float* p = f.POINT_XYZ[e];
  addFsprop(0, force[0], p[1], p[2]);
  addFnprop(0, force[1], p[0], p[2]);
  addFaprop(0, force[2], p[0], p[1]);

  // Exhaust speed from thrust over propellant flow; a flow too small to
  // divide by counts as a hundredth of a kilogram a second, sign kept.
  float ff = f.ENGN_FF_[e];
  if (ff >= -0.01f && ff <= 0.01f) ff = (ff < 0) ? -0.01f : 0.01f;
  f.DVinc[e] = T / ff;

  // The gauge shows the chamber pressure's share, the root of the throttle.
  const float t = f.ENGN_thro[e];
  f.ENGN_N1_[e] = f.ENGN_running[e] ? 100 * (t > 0 ? 1.0f : t < 0 ? -1.0f : 0.0f) *
                                          sqrtf(fastfabs(t))
                                    : 0.0f;
  if (set.cycout) dump_rocket_engine(e);
}

}  // namespace

// Stage 7: every engine in order, then the propellers and rotors.  Without
// air only the rockets work.
void flt_engines()
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  const int engines = intlim(a.num_engines, 0, ACF_ENGINES);
  for (int e = 0; e < engines; e++) {
    const int kind = a.en_type[e];
    const bool jet = (kind == ENGN_JET_RAMGAIN || kind == ENGN_JET_RAMLOSS);
    if (!jet && kind != ENGN_ROCKET) continue;
    if (separated(f, e)) {
      clear_thrust_point(f, e);
      continue;
    }
    if (jet) {
      if (atm.rho > 0) do_a_jet(e);
    } else {
      rocket_engine(f, e);
    }
  }
  if (atm.rho > 0) {
    do_all_props();
    if (set.cycout) dump_after_stage("After all props:\n");
  }
}

// Stage 8: the manoeuvring rockets while their command lasts, the take-off
// rockets while they burn, and the puffers' moments from the stick.
void flt_rockets()
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];

  if (f.rocket_timeout > mnw.elapsed_time) {
    switch (f.rocket_mode) {
      case 380: addFaprop(0, a.puffZ, 0, 0); break;
      case 381: addFaprop(0, -a.puffZ, 0, 0); break;
      case 382: addFsprop(0, a.puffX, 0, 0); break;
      case 383: addFsprop(0, -a.puffX, 0, 0); break;
      case 384: addFnprop(0, a.puffY, 0, 0); break;
      case 385: addFnprop(0, -a.puffY, 0, 0); break;
      default: break;
    }
    if (set.cycout) dump_after_stage("After manuevering rockets:\n");
  }

  if (set.jato_on) {
    // The burn ends on the sub-step that uses up the last of it, after
    // that sub-step's thrust.
    const float th = a.jato_theta * con.degtorad;
    addFaprop(0, -a.jato_thrust * cosf(th), 0, a.jato_Y);
    addFnprop(0, a.jato_thrust * sinf(th), 0, a.jato_Z);
    f.jato_left -= mnw.prd;
    if (f.jato_left < 0) set.jato_on = 0;
    if (set.cycout) dump_after_stage("After JATO:\n");
  }

  if (a.puffL > 0 || a.puffM > 0 || a.puffN > 0) {
    f.L += a.puffL * f.FC_roll;
    f.M += a.puffM * f.FC_ptch;
    f.N += a.puffN * f.FC_hdng;
    if (set.cycout) dump_after_stage("After puffers:\n");
  }
}

// Stage 14, after the arresting wire: the pilot of a single-engine
// aeroplane (or a twin whose propellers turn the same way) holds off the
// propeller torque; the model adds the rolling moment that trim would,
// growing with the square of the indicated speed.  Counter-rotating twins
// cancel their own torque and get none.
void flt_torque_roll()
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  if (a.ac_type != 0 || !(a.Vne > 0)) return;
  const auto shaft = [&](int e) { return intrange(a.en_type[e], ENGN_CARB, ENGN_MOTOR); };
  const bool single = (a.num_engines == 1 && shaft(0));
  const bool same_way_twin =
      (a.num_engines == 2 && shaft(0) && shaft(1) && a.prop_dir[0] == a.prop_dir[1]);
  if (!single && !same_way_twin) return;
  const float T = a.num_engines * a.trq_max_prp * 0.75f;
  const float r = f.v_ind / a.Vne;
  f.L += 2 * T * r * r * a.prop_dir[0];
}
