// P_CABIN.cpp -- the reaction-control thruster buttons and the cabin
// pressurisation panel.
#include "P_CABIN.h"

#include <cmath>

#include "FLTUTIL.h"
#include "INLINE.h"
#include "KL_TYPES.h"
#include "P_INSTR.h"
#include "P_SPRITE.h"
#include "P_TAPE.h"
#include "P_UPDATE.h"
#include "P_UTILS.h"

namespace {

enum {
  CODE_THRUSTER_FIRST = 380,
  CODE_THRUSTER_LAST = 385,
  CODE_SET_ALT = 418,   // cabin altitude selector and the maximum-altitude window
  CODE_SET_VVI = 419,   // cabin climb-rate selector
  CODE_CABIN_ALT = 420, // cabin altimeter
  CODE_CABIN_VVI = 421, // cabin climb-rate needle
};

constexpr float kSeaLevelPa = 101325;   // the pressure the density ratio is scaled by

}  // namespace

// ---------------------------------------------------------------------------
// Thrusters
// ---------------------------------------------------------------------------

int update_rocket(int slot, int thruster, float seconds)
{
  const int code = thruster > 0 ? thruster : ins_type;
  // A joystick's thruster fires without looking at the mouse; on the panel
  // the button fires while the mouse is held on it.
  const int fired = thruster > 0 || bool_but(0, 0, 12, 1);
  if (!fired || slot < 0 || slot >= ACFT_SLOTS) return 0;
  if (code < CODE_THRUSTER_FIRST || code > CODE_THRUSTER_LAST) return 0;
  flt[slot].rocket_mode = code;
  flt[slot].rocket_timeout = mnw.elapsed_time + seconds;
  return 1;
}

// ---------------------------------------------------------------------------
// Pressurisation
// ---------------------------------------------------------------------------

float max_allowable_altitude(float cabin_alt_m, float press_diff_pa)
{
  const float top = CABIN_MAX_ALT_TOP_FT * con.fttomtrs;
  if (!std::isfinite(cabin_alt_m) || !std::isfinite(press_diff_pa)) return top;
  if (press_diff_pa <= 0) return cabin_alt_m;
  const double rho0 = con.rhoSL;
  const double cabin_pa = find_standard_rho(cabin_alt_m) / rho0 * kSeaLevelPa;
  if (press_diff_pa >= cabin_pa) return top;
  const double target = rho0 * (cabin_pa - press_diff_pa) / kSeaLevelPa;
  if (find_standard_rho(top) >= target) return top;
  // The standard density falls with height, so the height where it meets
  // the target lies in one bracket that halving narrows to a millimetre.
  double lo = fltlim(cabin_alt_m, 0, top), hi = top;
  for (int k = 0; k < 40 && hi - lo > 1e-3; k++) {
    const double mid = 0.5 * (lo + hi);
    if (find_standard_rho((float)mid) > target) lo = mid;
    else hi = mid;
  }
  return (float)(0.5 * (lo + hi));
}

static void set_cabin_alt()
{
  const float top = CABIN_ALT_TOP_FT * con.fttomtrs;
  set.cabin_alt_set_mtr = fltlim(set.cabin_alt_set_mtr + scroll_but(0, -19, 15, 10, 250, 1), 0, top);
  set.max_allowable_alt = max_allowable_altitude(set.cabin_alt_set_mtr, pln[0].max_press_diff);
  plot_solid_tape_group(-15, 19, set.cabin_alt_set_mtr * con.mtrstoft * 0.01f, 3);
  plot_solid_tape_group(-15, 1, set.max_allowable_alt * con.mtrstoft * 0.01f, 3);
}

static void set_cabin_vvi()
{
  const float lo = CABIN_VVI_LO_FPM * con.fpmtomsc, hi = CABIN_VVI_HI_FPM * con.fpmtomsc;
  set.cabin_vvi_set_msc = fltlim(set.cabin_vvi_set_msc + scroll_but(0, 0, 20, 0.1f, 2.5f, 1), lo, hi);
  plot_INS_needle(0, 0, (set.cabin_vvi_set_msc - lo) * 270 / (hi - lo) - 135, 67);
}

void update_cabin_press()
{
  flit_struct& f = flt[0];
  switch (ins_type) {
    case CODE_SET_ALT: set_cabin_alt(); return;
    case CODE_SET_VVI: set_cabin_vvi(); return;
    case CODE_CABIN_ALT: {
      // The aircraft's altimeter handler reads the cabin for this call only.
      const float keep = f.h_ind;
      f.h_ind = set.cabin_alt_act_mtr;
      update_altitude();
      f.h_ind = keep;
      return;
    }
    case CODE_CABIN_VVI: {
      const float keep = f.vh_ind;
      f.vh_ind = set.cabin_vvi_act_msc;
      update_VVI();
      f.vh_ind = keep;
      return;
    }
    default: return;
  }
}
