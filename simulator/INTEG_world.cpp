// INTEG_world.cpp -- the stages of the frame around the aircraft cycles that
// are not built yet: the world cycle and the traffic's pilot.
#include <cmath>

#include "FLTUTIL.h"
#include "INTEG.h"
#include "KL_TYPES.h"

// Stand-in until the world cycle is written: standard air of the set
// sea-level temperature at the user's height, still wind, the planet's
// gravity, then the aircraft's systems in cycle order.  The weather itself
// does not change.
void update_world_cycle()
{
  const int pl = mnw.planet == 1 ? 1 : 0;
  const float h = flt[0].y;
  const float T = find_temp_cel(h);
  atm.rho = find_standard_rho(h) * find_current_rho_rat();
  atm.crtsig = con.rhoSL > 0 ? atm.rho / con.rhoSL : 0.0f;
  atm.a = sqrtf(1.4f * 287.05f * fmaxf(T + 273.15f, 1.0f));
  atm.g = con.planet_mu[pl] / (con.planet_rad[pl] * con.planet_rad[pl]);
  const float Tsl = atm.temp_sea_C + 273.15f;
  const float rho_ratio = find_standard_rho(h) / fmaxf(find_standard_rho(0), 1e-9f);
  atm.amb_press_HG = Tsl > 0 ? atm.sea_press_HG * rho_ratio * (T + 273.15f) / Tsl : 0.0f;
  atm.wind_X = atm.wind_Y = atm.wind_Z = 0;
  atm.wind_dir = atm.wind_mag = 0;
  flt[0].temp_amb_C = T;
  update_nav_receivers();
  update_failures();
  update_hydraulics();
  update_engines_fuel();
  update_electrics();
  update_annunciators();
  update_airframe_limits();
  update_frame_guard();
  update_crash();
  update_ship_aids();
}
