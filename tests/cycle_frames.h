// cycle_frames.h -- frames of the simulator's own cycle without drawing, for
// a test that runs inside a started program (from its frame trace) and
// flies minutes of it in seconds: each frame moves the framework's clock
// by a fixed step, raises its interval flags (10 times a second, once a
// second and the rest) as the frame loop does, and runs the program's
// update (world cycle, aircraft cycles, inputs).  Header only.
#pragma once

#include "Kl_MNW.h"
#include "SIM_MAIN.h"

namespace cycle_frames {

// Seconds between two raisings of each interval flag, in the order of
// their names: puff01 every 10 s ... puff25 25 times a second.
inline void frame(float dt = 0.02f)
{
  static const float period[9] = {10.0f, 5.0f, 2.0f, 1.0f, 0.5f, 0.2f, 0.1f, 0.05f, 0.04f};
  static float last[9];
  int* flags[9] = {&mnw.puff01, &mnw.puff02, &mnw.puff05, &mnw.puff1, &mnw.puff2,
                   &mnw.puff5,  &mnw.puff10, &mnw.puff20, &mnw.puff25};
  mnw.elapsed_time += dt;
  for (int i = 0; i < 9; i++) {
    *flags[i] = 0;
    if (mnw.elapsed_time > last[i] + period[i] || mnw.elapsed_time < last[i]) {
      *flags[i] = 1;
      last[i] = mnw.elapsed_time;
    }
  }
  mnw.prd = dt;
  mnw.cntr++;
  sim_update();
}

}  // namespace cycle_frames
