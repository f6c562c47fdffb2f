// PROPEL_props.cpp -- propellers and rotors, their engines and shafts.
#include "PROPEL.h"

#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_TYPES.h"

void do_all_props()
{
  const acft_struct& a = pln[0];
  const int points = intlim(a.num_thrustpoints, 0, ACF_ENGINES);
  for (int p = 0; p < points; p++) {
    // A thrust point that has separated, or a jet's or rocket's, has no disc.
    if (!have_this_part(0, p)) continue;
    // Propellers stowed once the thrust line stands vertical.
    if (a.hide_prop_at_90_vect && a.vertcant[p] >= 90) continue;
    aprop(p);
  }
  // Stand-in until the propeller engines and shafts are written: no tip
  // rockets, engine power, clutch, shaft coupling, shaft speed change or
  // reaction torque yet; every propeller turns at the speed the flight
  // record holds.
}
