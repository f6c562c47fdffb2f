// heli_driver.h -- flies a rotorcraft in slot 0 a frame at a time: the
// frame of flight_driver.h, preceded by the few things of the per-frame
// input step a rotor needs: the current cant of each thrust line with the
// rotor's cyclic tilt (which the input step does not add yet), the
// positions of the thrust points through the input step's own routine,
// and the blade pitch asked of each rotor.  The rotors are held at the
// speeds the flight record had before each frame (the input step's
// governor does that in the program).  Header only.
#pragma once

#include <cmath>

#include "INTEG.h"
#include "KL_TYPES.h"
#include "PROPEL.h"
#include "flight_driver.h"

namespace heli_driver {

// The thrust lines tilted by each disc's cyclic, then the thrust points
// about the centre of gravity with the vectoring pivot moved by that cant.
inline void thrust_points()
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  const int n = intlim(a.num_thrustpoints, 0, ACF_ENGINES);
  for (int p = 0; p < n; p++) {
    f.vertcant[p] = a.vertcant[p] + f.cyclic_elev_disc_tilt[p];
    f.sidecant[p] = a.sidecant[p] + f.cyclic_ailn_disc_tilt[p];
  }
  fullsim1_thrust_points();
}

// The blade pitch of every rotor, through the engine controls' limits, with
// the blades in their normal range.
inline void hold_pitch(const float* pitch_deg)
{
  const int n = intlim(pln[0].num_thrustpoints, 0, ACF_ENGINES);
  for (int p = 0; p < n; p++) {
    flt[0].ENGN_propmode[p] = PROPMODE_NORMAL;
    set_pitch(p, pitch_deg[p]);
  }
}

// The rotor governor of the input step is not run here: each frame the
// rotors are put back to the speeds they had before it, so the flight is
// flown at the rotor speeds the test set.
inline void frame(float frame_prd, const float* pitch_deg)
{
  hold_pitch(pitch_deg);
  thrust_points();
  float held[ACF_ENGINES];
  for (int p = 0; p < ACF_ENGINES; p++) held[p] = flt[0].POINT_tacrad[p];
  flight_driver::frame(frame_prd);
  for (int p = 0; p < ACF_ENGINES; p++) flt[0].POINT_tacrad[p] = held[p];
}

}  // namespace heli_driver
