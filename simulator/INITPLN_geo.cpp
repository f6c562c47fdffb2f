// INITPLN_geo.cpp -- element geometry, airfoils, finite-wing corrections,
// downwash, propeller discs, bodies and inertia of the build-up.
#include "INITPLN.h"

// Stand-ins until the geometry steps are written: the record keeps the
// values the file gave.
void initpln_part(int, int) {}
void initpln_slats(int) {}
void initpln_downwash(int) {}
void initpln_props(int) {}
void initpln_bodies(int) {}
