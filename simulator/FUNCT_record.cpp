// FUNCT_record.cpp -- snapshot records, replay playback and the logbook.
#include "FUNCT.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

// Stand-in until the snapshot record is written: it keeps the network clock
// (which marks a record as filled) and the position, velocity and attitude,
// so the replay ring already fills and wraps.
void snap_save(snap_struct* s, int p)
{
  if (p < 0 || p >= ACFT_SLOTS) return;
  const flit_struct& f = flt[p];
  s->net_time = mnw.net_time;
  const float loc[9] = {f.x, f.y, f.z, f.vx, f.vy, f.vz, f.the, f.psi, f.phi};
  for (int i = 0; i < 9; i++) s->pln_loc[i] = loc[i];
}

// Stand-in until replay playback is written: the replayed slot holds still.
void update_with_replay(int) {}

// Stand-ins until the logbook is written: no entries are read or kept.
void logbook_read() { msc.log_index = -1; }
void logbook_write() {}
