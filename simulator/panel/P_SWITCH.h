// P_SWITCH.h -- the panel's switches and selectors.  The handler itself,
// update_dashbool(code, index), is declared with the panel driver
// (P_UPDATE.h); here are the position laws it follows.
#pragma once

// The fuel selector `code` (38, 393..396) at `pos` after a step (+1 or -1).
int fuel_selector_step(int code, int pos, int step);
// A starter key at `pos` (0 off .. 3 start) after a step, for an engine of
// `engine_type`: engines other than types 0 and 1 skip positions 1 and 2.
int starter_key_step(int pos, int step, int engine_type);
// The weapon selector's position, shared by every weapon-selector code.
int weapon_selector();
