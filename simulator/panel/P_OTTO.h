// P_OTTO.h -- the autopilot panel.  The handler update_otto is declared with
// the panel driver (P_UPDATE.h); here is the rounding it applies.
#pragma once

// Rounds the held targets half away from zero: the speed to 5 knots (0.01
// Mach), the heading to 1 degree, altitude and vertical speed to 100 ft.
void otto_round_targets();
