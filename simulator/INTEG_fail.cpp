// INTEG_fail.cpp -- failures, airframe limits, the crash test and the
// frame-rate guard of the user's aircraft.
#include "INTEG.h"

// Stand-in until failures are written: nothing fails.
void update_failures() {}

// Stand-in until airframe limits are written: no limit is checked.
void update_airframe_limits() {}

// Stand-in until the frame-rate guard is written: the drawing distance stays.
void update_frame_guard() {}

// Stand-in until the crash test is written: the aircraft never crashes.
void update_crash() {}
