// INITPLN_wpn.cpp -- the weapon stations of the build-up: every station the
// aircraft names is read from its weapon file (converted, measured and, for
// the user's aircraft, reported by the reader), and the user's build-up
// report gains what the loaded stores weigh and where they hang.
#include <cstdio>
#include <cstring>

#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

void initpln_weapon_reader() { wpn_measure = get_MI_S_body; }

// What station w of slot s hangs on the aircraft: the station's own mass
// (the laser, the gun without rounds, the rack) and, for a store that is
// released, the store itself.  Rounds and rockets fired from a fixed station
// are not counted: their number is not kept.
static float station_mass(int s, int w)
{
  const wepn_struct& st = wpn[s][w];
  float m = st.added_mass;
  if (!st.is_locked) m += st.weapon_mass;
  return m;
}

static void report_stations(int s)
{
  if (!cyc) return;
  const acft_struct& a = pln[s];
  double total = 0, mx = 0, my = 0, mz = 0;
  int carried = 0;
  for (int w = 0; w < ACF_WPN_STATIONS; w++) {
    const wepn_struct& st = wpn[s][w];
    if (!a.wpn_name[w][0] || st.type == 0) continue;
    // The store's centre of gravity sits where its attachment point meets
    // the hard point.
    const float x = a.Xwpn_att[w] - st.Xwpn_att;
    const float y = a.Ywpn_att[w] - st.Ywpn_att;
    const float z = a.Zwpn_att[w] - st.Zwpn_att;
    const float m = station_mass(s, w);
    if (!carried) fprintf(cyc, "Weapon stations:\n");
    fprintf(cyc,
            "   Station %2d (%s), kind %2d, weighs %8.2f kg at x %7.2f, y %7.2f, z %7.2f meters "
            "from the CG.\n",
            w, a.wpn_name[w], (int)st.type, m, x, y, z);
    total += m;
    mx += m * x;
    my += m * y;
    mz += m * z;
    carried++;
  }
  if (!carried) return;
  if (total > 0)
    fprintf(cyc,
            "   The stores weigh %8.2f kg in all, centred at x %7.2f, y %7.2f, z %7.2f meters from "
            "the CG.\n\n",
            total, mx / total, my / total, mz / total);
  else
    fprintf(cyc, "   The stores weigh nothing.\n\n");
  fflush(cyc);
}

void initpln_stations(int s)
{
  initpln_weapon_reader();
  for (int w = 0; w < ACF_WPN_STATIONS; w++) {
    pln[s].wpn_name[w][KL_STR - 1] = 0;
    if (pln[s].wpn_name[w][0]) read_write_wpn(s, w, pln[s].wpn_name[w], WPN_READ);
  }
  if (s == 0) report_stations(s);
}
