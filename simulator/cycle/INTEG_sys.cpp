// INTEG_sys.cpp -- the user's aircraft systems around the engines: the
// hydraulic pressure and ram-air turbine, the batteries, their loads and the
// generators, the gyro vacuum, the cabin pressure, airframe and carburettor
// ice.  The flight model, the panel and the annunciators read the results.
#include <cmath>

#include "INLINE.h"
#include "INTEG.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "PROPEL.h"

namespace {

// Kept between frames: the clock of the last frame the hydraulics still
// worked (set from the clock at its first use), and the battery that takes
// every generator's charge.
float hyd_fail_time;
bool hyd_fail_time_set = false;
int lowest_en = 0;

inline float ratio_or(float a, float b, float none) { return b != 0 ? a / b : none; }
inline float root0(float x) { return x > 0 ? sqrtf(x) : 0.0f; }

void batteries(const acft_struct& a, flit_struct& f)
{
  const int engines = intlim(a.num_engines, 0, ACF_ENGINES);
  if (engines == 0) return;   // no engine, no battery loads
  for (int e = 0; e < engines; e++) {
    float& amp = f.ENGN_bat_amp[e];
    amp = 0;
    if (f.ENGN_bat_volt[e] <= 0) continue;   // a flat battery carries no load
    if (set.battery) amp -= 0.001f;
    if (set.battery && set.avionics) amp -= 0.01f;
    if (f.nav_lite) amp -= 0.01f;
    if (f.bea_lite) amp -= 0.01f;
    if (f.str_lite) amp -= 0.01f;
    if (f.lan_lite) amp -= 0.05f;
    if (set.pitot_heat_on) amp -= 0.02f;
    if (set.anti_ice_on) amp -= 0.1f;
    if (set.start_dur[e] > 0.01f) amp -= 0.75f;
  }

  float g = 1;
  for (int e = 0; e < engines; e++) {
    if (f.ENGN_bat_volt[e] < g) {
      g = f.ENGN_bat_volt[e];
      if (mnw.puff1) lowest_en = e;
    }
  }
  if (lowest_en >= engines) lowest_en = 0;

  // The generators charge the weakest battery, harder the flatter it is.
  float gen = 0;
  for (int e = 0; e < engines; e++) {
    const bool on = set.generator[e] && f.ENGN_running[e] && !failed(0, FAIL_GENERATOR0 + e);
    f.ENGN_gen_amp[e] = on ? fltlim((1 - g) * 10, 0, 0.75f) : 0.0f;
    gen += f.ENGN_gen_amp[e];
  }
  f.ENGN_bat_amp[lowest_en] += gen;

  for (int e = 0; e < engines; e++)
    f.ENGN_bat_volt[e] = fltlim(f.ENGN_bat_volt[e] + f.ENGN_bat_amp[e] * mnw.prd / 180, 0, 1);
}

// Engine-driven pumps give vacuum with engine speed and the air's density;
// other aircraft have an electric pump that always works.
void vacuum(const acft_struct& a, flit_struct& f)
{
  const int engines = intlim(a.num_engines, 0, ACF_ENGINES);
  f.vacuum = 1;
  if (engines > 0 && a.en_type[0] >= ENGN_CARB && a.en_type[0] <= ENGN_FREE_TURBINE) {
    f.vacuum = 0;
    const float s = root0(atm.crtsig);
    for (int e = 0; e < engines; e++)
      if (a.en_type[e] >= ENGN_CARB && a.en_type[e] <= ENGN_FREE_TURBINE)
        f.vacuum = fltmax2(f.vacuum, root0(ratio_or(f.ENGN_tacrad[e], a.RSC_redline_eng, 0))) * s;
  }
  if (failed(0, FAIL_VACUUM)) f.vacuum = 0;
}

void cabin(const acft_struct& a, const flit_struct& f)
{
  const float P = f.h + (29.92f - atm.sea_press_HG) * 1000 * con.fttomtrs;   // pressure height
  if (a.max_press_diff <= 0.01f) {
    set.cabin_vvi_act_msc = f.vh_ind;
    set.cabin_alt_act_mtr = P;
    return;
  }
  float T = set.cabin_alt_set_mtr;
  if (mnw.elapsed_time < set.press_test_timeout) T = f.h - 100 * con.fttomtrs;   // pressure test
  T = fltmin2(T, P);
  float vvi;
  if (set.bleed_air_on) {
    const float lim = fastfabs(set.cabin_vvi_set_msc);
    vvi = fltlim((T - set.cabin_alt_act_mtr) * 0.1f, -lim, lim);
  } else {
    vvi = (P - set.cabin_alt_act_mtr) * 0.05f;   // leaks toward the outside
  }
  // Past the largest pressure difference the cabin climbs with the aircraft.
  if (P > set.max_allowable_alt)
    vvi = (set.cabin_alt_set_mtr + P - set.max_allowable_alt - set.cabin_alt_act_mtr) * 0.1f;
  set.cabin_vvi_act_msc = vvi;
  set.cabin_alt_act_mtr += vvi * mnw.prd;
}

// Once a second.
void ice(const acft_struct& a, flit_struct& f)
{
  const float T = f.temp_amb_C;
  if (T >= -20 && T <= 0)
    for (int k = 0; k < ATM_CLOUD_LAYERS; k++)
      if (atm.cld_type[k] == CLD_OVERCAST && atm.base_h_MSL[k] <= f.y && f.y <= atm.tops_h_MSL[k])
        f.frm_ice += 0.005f;
  f.frm_ice -= T > 0 ? 0.0004f * T : 0.001f;
  if (set.anti_ice_on && !failed(0, FAIL_ANTI_ICE)) f.frm_ice -= 0.01f;
  f.frm_ice = fltmax2(f.frm_ice, 0);

  if (T < -5 || T > 25 || f.onground_all) return;
  const int engines = intlim(a.num_engines, 0, ACF_ENGINES);
  for (int e = 0; e < engines; e++) {
    if (a.en_type[e] != ENGN_CARB) continue;
    float& c = f.ENGN_crbice[e];
    const float w = f.ENGN_tacrad[e];
    if (f.ENGN_heat[e] < 0.5f) {
      // Ice builds in the throttled-back range and melts off at power.
      if (f.ENGN_running[e] && w >= a.RSC_idlespeed_eng && w <= a.RSC_mingreen_eng) c += 0.005f;
      else if (f.ENGN_running[e] && w > a.RSC_mingreen_eng) c -= 0.01f;
    } else if (f.ENGN_heat[e] > 0.5f) {
      c -= 0.2f;
    }
    c = fltlim(c, 0, 1);
  }
}

}  // namespace

void systems_reset()
{
  hyd_fail_time_set = false;
  lowest_en = 0;
}

void update_hydraulics()
{
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  const int engines = intlim(a.num_engines, 0, ACF_ENGINES);
  // Controls without a boost are worked by hand: always full authority.
  if (!a.ff_hydraulic) {
    rel.hyd_rat = 1;
    return;
  }
  if (engines == 0 || a.en_type[0] == ENGN_ROCKET || f.y >= 20000) return;

  if (a.ac_type == 1) {
    rel.hyd_rat = fltlim(ratio_or(f.POINT_tacrad[0], a.RSC_redline_prp, 0) * 1.5f, 0, 1);
  } else {
    // Each engine's pump gives its share with its speed.
    float sum = 0;
    for (int e = 0; e < engines; e++) {
      const int kind = a.en_type[e];
      float s = 0;
      if (kind >= ENGN_CARB && kind <= ENGN_MOTOR) s = ratio_or(f.POINT_tacrad[e], a.RSC_redline_prp, 0);
      else if (kind == ENGN_JET_RAMGAIN || kind == ENGN_JET_RAMLOSS) s = f.ENGN_N1_[e] / 100;
      else if (kind == ENGN_ROCKET) s = 1;
      sum += 10.0f / (float)engines * s;
    }
    rel.RAT_on = 0;
    float h = sum;
    if (sum < 0.9f) {   // the ram-air turbine drops out and turns with the airspeed
      rel.RAT_on = 1;
      h = ratio_or(f.v_ind, a.Vne, 0);
    }
    rel.hyd_rat = fltlim(h, 0, 1);
  }

  // After a failure the pressure bleeds away over 180 s.
  if (!failed(0, FAIL_HYDRAULIC) || !hyd_fail_time_set) {
    hyd_fail_time = mnw.elapsed_time;
    hyd_fail_time_set = true;
  }
  rel.hyd_rat *= fltlim(1 - (mnw.elapsed_time - hyd_fail_time) / 180, 0, 1);
}

void update_electrics()
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  batteries(a, f);
  vacuum(a, f);
  cabin(a, f);
  if (mnw.puff1) ice(a, f);
}
