// P_CABIN.h -- the reaction-control thruster buttons and the cabin
// pressurisation panel: the set cabin altitude and climb rate, the highest
// aircraft altitude at which that cabin can be held, and the cabin's own
// altimeter and climb-rate needle.
#pragma once

// Limits of the two selectors.
inline constexpr float CABIN_ALT_TOP_FT = 12500;   // set cabin altitude 0..this
inline constexpr float CABIN_VVI_LO_FPM = 250;     // set cabin climb rate
inline constexpr float CABIN_VVI_HI_FPM = 2500;
// The maximum-altitude window shows three drums of hundreds of feet.
inline constexpr float CABIN_MAX_ALT_TOP_FT = 99900;

// The highest aircraft altitude (m) at which a cabin at cabin_alt_m (m)
// stays within a pressure difference of press_diff_pa (Pa): where the
// standard density equals that of the cabin's pressure less the difference,
// pressure taken proportional to density.  No difference (or a negative
// one) gives the cabin altitude itself; a difference at or above the
// cabin's pressure, or one the cabin holds beyond the window's top, gives
// the window's top.
float max_allowable_altitude(float cabin_alt_m, float press_diff_pa);

// Fires reaction-control thruster `thruster` (380..385; 0: the current
// slot's code, on its button) of aircraft `slot` for `seconds`; returns 1
// when it fired (the slot's button held, or a thruster given).
int update_rocket(int slot, int thruster, float seconds);
void update_cabin_press();   // codes 418..421 of the current slot
