// heli_driver.h -- flies a rotorcraft in slot 0 a frame at a time: the
// frame of flight_driver.h, preceded by the few things of the per-frame
// input step a rotor needs and that step does not do yet: the positions of
// the thrust points, the current cant of each thrust line with the rotor's
// cyclic tilt, and the blade pitch asked of each rotor.  The shafts turn at
// the speeds the flight record holds.  Header only.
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

inline void frame(float frame_prd, const float* pitch_deg)
{
  hold_pitch(pitch_deg);
  thrust_points();
  flight_driver::frame(frame_prd);
}

}  // namespace heli_driver
