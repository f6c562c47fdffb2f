// INTEG_sys_ann.cpp -- the user's warning and caution lights, every frame:
// fifteen codes in set.ann_code for the panel, the master caution that
// flashes while a caution is lit, and the lamp test.
#include <cmath>

#include "INLINE.h"
#include "INTEG.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "PROPEL.h"

namespace {

// Kept between frames: the autopilot was engaged last frame, and the clock
// until which its disconnect light shows.
int o_otto_running = 0;
bool o_otto_set = false;
float otto_discon_time = -9999.9f;


// Speed ratio of engine e: shaft speed over redline for shaft engines, N1
// for jets and rockets.
float speed_ratio(const acft_struct& a, const flit_struct& f, int e)
{
  const int kind = a.en_type[e];
  if (kind >= ENGN_CARB && kind <= ENGN_MOTOR)
    return a.RSC_redline_eng != 0 ? f.ENGN_tacrad[e] / a.RSC_redline_eng : 0.0f;
  if (kind >= ENGN_JET_RAMGAIN && kind <= ENGN_TIP_ROCKET) return f.ENGN_N1_[e] * 0.01f;
  return 0;
}

}  // namespace

void annunciators_reset()
{
  o_otto_running = 0;
  o_otto_set = false;
  otto_discon_time = -9999.9f;
}

void update_annunciators()
{
  if (net.getting_annuns) return;   // a networked copy supplies the lights
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  int* c = set.ann_code;

  const int otto = !(set.mode_spd == AP_OFF && set.mode_hdg == AP_OFF && set.mode_alt == AP_OFF);
  if (!o_otto_set) {
    o_otto_running = otto;
    o_otto_set = true;
  }
  if (o_otto_running && !otto) otto_discon_time = mnw.elapsed_time + 3;
  o_otto_running = otto;

  for (int k = 0; k < ANN_CODES; k++) c[k] = 0;
  const bool caution_time = msc.totl_time < set.master_caution_timeout;
  c[ANN_MASTER_CAUTION] = caution_time && set.master_caution_working && (intround(mnw.elapsed_time * 2.5f) & 1);
  c[ANN_MASTER_ACCEPT] = caution_time && set.master_accept_working;
  c[ANN_OTTO_DISCON] = mnw.elapsed_time < otto_discon_time;
  c[ANN_LOW_VACUUM] = f.vacuum < 0.5f;

  const int engines = intlim(a.num_engines, 0, ACF_ENGINES);
  for (int e = 0; e < engines; e++)
    if (f.ENGN_gen_amp[e] == 0) c[ANN_LOW_VOLTAGE] = 1;
  const float fuel = f.m_fuel[0] + f.m_fuel[1] + f.m_fuel[2];
  c[ANN_FUEL_QUANTITY] = (a.m_fuel_tot != 0 ? fuel / a.m_fuel_tot : 0.5f) < 0.1f;
  c[ANN_HYD_PRESSURE] = rel.hyd_rat < 0.75f;

  for (int e = 0; e < engines; e++) {
    const int bit = 1 << e;
    const bool slow = speed_ratio(a, f, e) < 0.1f;
    if ((!set.fuel_pump[e] && slow) || fuel < 0.01f) c[ANN_FUEL_PRESSURE] |= bit;
    if (failed(0, FAIL_OIL0 + e) || slow) c[ANN_OIL_PRESSURE] |= bit;
    if (failed(0, FAIL_OIL0 + e)) c[ANN_OIL_TEMP] |= bit;
    if (!set.inverter[e] || slow) c[ANN_INVERTER] |= bit;
    if (failed(0, FAIL_GENERATOR0 + e) || !set.generator[e] || slow) c[ANN_GENERATOR] |= bit;
    if (failed(0, FAIL_ENGINE0 + e)) c[ANN_CHIP_DETECT] |= bit;
    if (failed(0, FAIL_ENGINE0 + e) && f.ENGN_mixt[e] > 0.5f) c[ANN_ENGINE_FIRE] |= bit;
    if (a.en_type[e] == ENGN_FREE_TURBINE && f.ENGN_TRQ[e] < 0.01f * a.trq_max_eng) c[ANN_AUTO_IGNITION] |= bit;
  }

  // A caution holds the master caution on; the auto-ignition light is only
  // advice and starts nothing.
  bool caution = false;
  for (int k = ANN_OTTO_DISCON; k < ANN_AUTO_IGNITION; k++)
    if (c[k]) caution = true;
  if (caution) set.master_caution_timeout = msc.totl_time + 0.1f;

  if (mnw.elapsed_time < set.annunciator_test_timeout)
    for (int k = 0; k < ANN_CODES; k++) c[k] = 511;

  if (!caution) set.master_caution_working = set.master_accept_working = 1;   // re-armed
}
