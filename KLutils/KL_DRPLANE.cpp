// KL_DRPLANE.cpp -- the aircraft's three-dimensional model, its moving parts
// and its drawing.
#include "KL_DRPLANE.h"

#include <cmath>

#include "KL_TYPES.h"

// Stand-in until the moving-part angles are written: only the attitude's
// sines and cosines, which the flight model and the cycle read, are kept.
void update_def_angles(int p)
{
  if (p < 0 || p >= ACFT_SLOTS) return;
  flit_struct& f = flt[p];
  const float d = con.degtorad;
  f.sinthe = sinf(f.the * d);
  f.costhe = cosf(f.the * d);
  f.sinpsi = sinf(f.psi * d);
  f.cospsi = cosf(f.psi * d);
  f.sinphi = sinf(f.phi * d);
  f.cosphi = cosf(f.phi * d);
}
