// KL_TYPES_rel.h -- relstruct (global rel): reliability state of the user's
// aircraft.  Zeroed at start, kept by the world cycle for the whole run.
#pragma once

struct relstruct {
  float hyd_rat;                          // hydraulic pressure ratio 0..1
  float oil_rat[8];                       // oil left in each engine, 0..1
  float real_MTBF;                        // hours, mean time between random failures
  int fail_key_hit;                       // the failure key was pressed since the last pass
  int RAT_on;                             // the ram-air turbine is out
};
extern relstruct rel;
