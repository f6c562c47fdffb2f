// heli_driver.h -- flies a rotorcraft in slot 0 a frame at a time: the
// frame of flight_driver.h, preceded by the few things of the per-frame
// input step a rotor needs and that step does not do yet: the positions of
// the thrust points, the current cant of each thrust line with the rotor's
// cyclic tilt, and the blade pitch asked of each rotor.  The rotors are
// held at the speeds the flight record had before each frame (the input
// step's governor does that in the program).  Header only.
#pragma once

#include <cmath>

#include "KL_TYPES.h"
#include "PROPEL.h"
#include "flight_driver.h"

namespace heli_driver {

// Thrust point positions about the centre of gravity (the vectoring pivot
// moved with the cant) and the thrust lines tilted by each disc's cyclic.
inline void thrust_points()
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  const int n = intlim(a.num_thrustpoints, 0, ACF_ENGINES);
  for (int p = 0; p < n; p++) {
    const float c = a.vertcant[p] * con.degtorad;
    f.POINT_XYZ[p][0] = a.Xarm[p];
    f.POINT_XYZ[p][1] = a.Yarm[p] + a.vectarmZ * sinf(c) - a.vectarmY * cosf(c);
    f.POINT_XYZ[p][2] = a.Zarm[p] - a.vectarmZ * cosf(c) - a.vectarmY * sinf(c);
    f.vertcant[p] = a.vertcant[p] + f.cyclic_elev_disc_tilt[p];
    f.sidecant[p] = a.sidecant[p] + f.cyclic_ailn_disc_tilt[p];
  }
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
