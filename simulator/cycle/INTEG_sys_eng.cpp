// INTEG_sys_eng.cpp -- the user's engines and fuel, once a frame: fuel
// dumping, tank limits and transfer, then each engine's starter, the tank it
// draws from, whether it runs, its mixture, temperatures, afterburner, fuel
// flow and oil.  The flight model turns the running flags, throttles and the
// mixture's power ratio set here into thrust on the next sub-steps.
#include <cmath>

#include "INLINE.h"
#include "INTEG.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "PROPEL.h"
#include "P_UPDATE.h"

namespace {

// The tank every engine draws from, -1 for none; kept between frames.
int tank_draw = -1;

inline void fail(int k) { flt[0].fail_stat[k] = FAIL_FAILED; }

// a / b, or `none` when b is zero (an aircraft without that figure).
inline float ratio_or(float a, float b, float none) { return b != 0 ? a / b : none; }

inline float root0(float x) { return x > 0 ? sqrtf(x) : 0.0f; }

// One step of a first-order follow; the share is held to one so a long
// frame lands on the target instead of overshooting it.
inline void follow(float& v, float target, float k) { v += (target - v) * fltlim(k, 0, 1); }

int tank_count(const acft_struct& a) { return intlim(a.num_tanks, 1, ACF_TANKS); }

void fuel_dump_and_limits(const acft_struct& a, flit_struct& f)
{
  // A full load goes overboard in 300 s; every tank empties, whatever the
  // number of tanks the aircraft has.
  if (set.dumping_fuel) {
    const float q = a.m_fuel_tot / (float)tank_count(a) * mnw.prd / 300;
    for (int k = 0; k < ACF_TANKS; k++) f.m_fuel[k] -= q;
  }
  for (int k = 0; k < ACF_TANKS; k++)
    f.m_fuel[k] = fltlim(f.m_fuel[k], 0, fltmax2(a.m_fuel_tot * a.tank_rat[k], 0));
}

// Pumps 0.1 % of the capacity a second from every other tank that holds fuel
// into the chosen one.  The amount is held to the room left in the
// receiving tank and each donor gives no more than it holds, so the fuel
// on board stays the same.
void fuel_transfer(const acft_struct& a, flit_struct& f)
{
  if (set.fuel_tank_xfr < 1 || set.fuel_tank_xfr > ACF_TANKS || !esys_working()) return;
  const int d = set.fuel_tank_xfr - 1;
  const int tanks = intlim(a.num_tanks, 0, ACF_TANKS);
  const float room = a.m_fuel_tot * a.tank_rat[d] - f.m_fuel[d];
  if (tanks <= d || room <= 0) return;
  int n = 0;
  for (int k = 0; k < tanks; k++)
    if (k != d && f.m_fuel[k] > 0) n++;
  if (n < 1) return;
  const float q = fltmin2(mnw.prd * a.m_fuel_tot * 0.001f, room);
  float moved = 0;
  for (int k = 0; k < tanks; k++) {
    if (k == d || f.m_fuel[k] <= 0) continue;
    const float give = fltmin2(q / (float)n, f.m_fuel[k]);
    f.m_fuel[k] -= give;
    moved += give;
  }
  f.m_fuel[d] += moved;
}

// The tank the selector feeds from: 0 off, 1..3 that tank, 4 the fullest.
int selected_tank(const flit_struct& f)
{
  switch (set.fuel_tank_sel) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: {
      int t = 0;
      if (f.m_fuel[1] > f.m_fuel[0]) t = 1;
      if (f.m_fuel[2] > f.m_fuel[0] && f.m_fuel[2] > f.m_fuel[1]) t = 2;
      return t;
    }
    default: return -1;
  }
}

void starter(int e)
{
  if (set.start_dur[e] > 0 && set.ignition[e] == 0) set.ignition[e] = 3;
  set.start_dur[e] = fltlim(set.start_dur[e] - mnw.prd, 0, 100);
}

void running_test(const acft_struct& a, flit_struct& f, int e)
{
  const int kind = a.en_type[e];
  if (kind == ENGN_MOTOR) {
    f.ENGN_running[e] = !failed(0, FAIL_ENGINE0 + e) && !failed(0, FAIL_PROP0 + e);
  } else {
    tank_draw = selected_tank(f);
    if (tank_draw < 0) {
      f.ENGN_running[e] = 0;
    } else {
      float& tank = f.m_fuel[tank_draw];
      tank = fltmax2(tank - f.ENGN_FF_[e] * mnw.prd, 0);
      // Oil counts as full until its failure: the ratio is only brought up
      // to date at the end of the engine's pass, and starts at 0 with the
      // program.
      const bool oil = !failed(0, FAIL_OIL0 + e) || rel.oil_rat[e] > 0.25f;
      f.ENGN_running[e] = tank > 0.01f && f.ENGN_mixt_pow_rat[e] > 0.01f && f.ENGN_crbice[e] < 0.5f && oil;
      if (failed(0, FAIL_ENGINE0 + e) || failed(0, FAIL_PROP0 + e)) f.ENGN_running[e] = 0;
      if (failed(0, FAIL_FUEL_PUMP0 + e) && !set.fuel_pump[e]) f.ENGN_running[e] = 0;
      if (kind <= ENGN_FREE_TURBINE && f.ENGN_tacrad[e] < 1) f.ENGN_running[e] = 0;
    }
  }
  if (set.ignition[e] == 0) f.ENGN_running[e] = 0;
}

// Results of the mixture stage used further down the engine's pass.
struct mixture_out {
  float X;   // exhaust heat factor
  float F;   // fuel factor on the base flow
  float O;   // extra oil heat of a lean engine
};

mixture_out mixture(const acft_struct& a, flit_struct& f, int e)
{
  const int kind = a.en_type[e];
  float M = f.ENGN_mixt[e];
  const bool lit = M > 0.025f;
  mixture_out m{lit ? root0(f.ENGN_thro[e]) : 0.0f, lit ? 1.0f : 0.0f, 0.0f};
  f.ENGN_mixt_pow_rat[e] = lit ? 1.0f : 0.0f;
  if (kind == ENGN_FREE_TURBINE && !a.has_idlespeed) set.idle_speed[e] = M > 0.25f ? 1 : 0;

  if (kind == ENGN_CARB || kind == ENGN_INJECTED) {
    // Best mixture, lean limit and cut-off move with the air the engine
    // breathes.
    const float sig = f.ENGN_sigma[e];
    const float Mb = sig - 0.3f, Ml = sig - 0.35f, Mc = sig - 0.5f;
    if (a.drive_by_wire) M = Mb;
    const float p = fastfabs(M - Mb) * (M > Mb ? 0.1f : 0.4f);
    const float q = M > Ml ? -fastfabs(M - Ml) * 1.5f : -fastfabs(M - Ml) * 3;
    const float idle = a.RSC_idlespeed_eng, red = a.RSC_redline_eng;
    const float lever = root0(ratio_or(f.ENGN_thro[e], a.throtmax_FWD, 0));
    const float lo = fltmin2(idle, red), hi = fltmax2(idle, red);
    const float s = fltlim(idle + (red - idle) * lever, lo, hi);
    const float u = ratio_or(f.ENGN_tacrad[e] - s, red, 0);
    m.X = fltlim(M > Mc ? lever * (q + 1) : 0.0f, 0, 2) + u;
    f.ENGN_mixt_pow_rat[e] = fltlim(M > Mc ? 1 - p : 0.0f, 0, 1);
    m.F = fltlim((M > Mb ? 5 * p : p) + 1, 1, 2);
    if (M < Ml) m.O = (Ml - M) * 4;
  }
  return m;
}

// Turbine temperature target: ambient, a hot start at low N1, the load.
float turbine_target(const acft_struct& a, const flit_struct& f, int e)
{
  const int kind = a.en_type[e];
  const bool jet = kind == ENGN_JET_RAMGAIN || kind == ENGN_JET_RAMLOSS;
  const float L = jet ? ratio_or(f.ENGN_thro[e], a.throtmax_FWD, 0) : ratio_or(f.ENGN_TRQ[e], a.trq_max_prp, 0);
  float G = f.temp_amb_C * 0.001f;
  if (set.fuel_tank_sel != 0 && f.ENGN_mixt_pow_rat[e] > 0.01f && f.ENGN_N1_[e] > 4)
    G = fltlim(G + 12 / f.ENGN_N1_[e], 0, 2);
  if (G < 1) G = fltlim(G + 0.5f * L, 0, 1);
  return G;
}

void afterburner(const acft_struct& a, flit_struct& f, int e)
{
  const int kind = a.en_type[e];
  const bool lift_fan = a.vertcant[0] > 0.01f && a.lift_fan_rat > 0.01f;
  f.ENGN_burning[e] = (kind == ENGN_JET_RAMGAIN || kind == ENGN_JET_RAMLOSS) && a.burnerinc > 1 &&
                      f.ENGN_running[e] && f.ENGN_thro[e] > 0.99f && f.ENGN_N1_[e] > 99 &&
                      f.ENGN_propmode[e] != PROPMODE_REVERSE && !lift_fan;
}

void fuel_flow(const acft_struct& a, flit_struct& f, int e, float F)
{
  const int kind = a.en_type[e];
  if (!f.ENGN_running[e] || kind == ENGN_MOTOR) {
    f.ENGN_FF_[e] = 0;   // a stopped engine's flow drops at once
    return;
  }
  float target = f.ENGN_FF_[e];
  if (kind <= ENGN_FREE_TURBINE) target = F * fuelburn_kgpersec(f.ENGN_power[e], e);
  else if (kind <= ENGN_ROCKET) target = F * fuelburn_kgpersec(f.POINT_thrust[e], e);
  else if (kind == ENGN_TIP_ROCKET)
    target = F * fuelburn_kgpersec(get_rocket_thrust(e), e) * (float)a.num_blades[e];
  else target = 0;   // lift fans burn nothing of their own
  follow(f.ENGN_FF_[e], target, mnw.prd);
}

void oil(const acft_struct& a, flit_struct& f, int e)
{
  const int kind = a.en_type[e];
  if ((kind == ENGN_CARB || kind == ENGN_FREE_TURBINE) && f.ENGN_oil_temp[e] > 0.95f)
    fail(FAIL_ENGINE0 + e);   // seized
  const float k = 0.5f * mnw.prd;
  if (!failed(0, FAIL_OIL0 + e)) {
    rel.oil_rat[e] = 1;
    const float n = f.ENGN_N1_[e] * 0.01f;
    const float s = n < 0 ? -sqrtf(-n) : sqrtf(n);
    follow(f.ENGN_oil_press[e], fltlim(s, 0, 0.7f), k);
  } else {
    rel.oil_rat[e] = fltlim(rel.oil_rat[e] - mnw.prd / 300, 0, 1);   // gone in 300 s
    follow(f.ENGN_oil_press[e], 0, k);
  }
}

}  // namespace

void engines_fuel_reset() { tank_draw = -1; }
int engines_tank_draw() { return tank_draw; }

void update_engines_fuel()
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  const int engines = intlim(a.num_engines, 0, ACF_ENGINES);
  if (engines == 0) {
    f.ENGN_bat_volt[0] = 1;   // a glider's battery never runs down
    return;
  }
  fuel_dump_and_limits(a, f);
  fuel_transfer(a, f);

  const float prd = mnw.prd;
  for (int e = 0; e < engines; e++) {
    const int kind = a.en_type[e];
    starter(e);
    running_test(a, f, e);

    if (kind <= ENGN_MOTOR && f.ENGN_propmode[e] == PROPMODE_REVERSE &&
        f.ENGN_prop[e] < 0.75f * a.RSC_redline_prp) {
      f.ENGN_propmode[e] = PROPMODE_NORMAL;
      set_thro(e, 0);
    }

    const mixture_out m = mixture(a, f, e);
    const float G = turbine_target(a, f, e);

    const float run = f.ENGN_running[e] ? 1.0f : 0.0f;
    follow(f.ENGN_EGT[e], run * m.X * 0.85f, prd);
    follow(f.ENGN_oil_temp[e], (f.ENGN_EGT[e] + m.O) * run, 0.01f * prd);
    follow(f.ENGN_ITT[e], G, 1.5f * prd);
    f.ENGN_oil_quan[e] = 1;

    afterburner(a, f, e);
    fuel_flow(a, f, e, m.F);
    oil(a, f, e);

    // The training device fails a turbine run too hot.
    if (mnw.quorvane && (kind == ENGN_FREE_TURBINE || kind == ENGN_JET_RAMGAIN || kind == ENGN_JET_RAMLOSS) &&
        !f.ENGN_burning[e] && G > 1)
      fail(FAIL_ENGINE0 + e);
  }
}
