// DO_ATC_lso.cpp -- the carrier's landing signal officer: the ball call as
// the aircraft enters the groove, then one short correction per check.
#include <cmath>

#include "DO_ATC.h"
#include "GENWRLD.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"

// The landing deck is angled this many degrees left of the ship's heading.
static constexpr float kDeckAngle = 8.0f;

void LSO_respond()
{
  if (!xyz_inregion(env.boat_x[0], env.boat_y[0], env.boat_z[0], 0)) return;

  const float dx = atc.carr_dxyz[0], dy = atc.carr_dxyz[1], dz = atc.carr_dxyz[2];
  const float range_m = sqrtf(dx * dx + dz * dz);
  const float range_nm = range_m * con.mtrstonm;
  const float bearing = atan2f(-dx, dz) * con.radtodeg;   // from the aircraft to the ship
  const float glide = atan2f(dy, range_m) * con.radtodeg;
  const float deck = env.boat_psi[0] - kDeckAngle;
  const float lineup = wrap180_any((double)bearing - deck);
  const float heading_err = wrap180_any((double)flt[0].psi - deck);

  const bool in_groove = fabsf(lineup) < 15 && fabsf(heading_err) < 15 && glide >= 1.0f && glide <= 9.0f &&
                         range_nm >= 0.1f && range_nm <= 5.0f;
  if (!in_groove) {
    atc.car_in_groove = 0;
    return;
  }
  if (!atc.car_in_groove) {
    char text[KL_STR] = "Call the ball, I L S 1 0 8 point 0 0, heading ";
    app_heading_string(text, (int)deck, 1);
    speakstring(text);
    atc.car_in_groove = 1;
    return;
  }
  // Corrections are for aeroplanes flown on the wing only.
  if (pln[0].ac_type != 0 || pln[0].vectEQ != 0) return;
  const float alpha = flt[0].Alph;
  const char* call = nullptr;
  if (range_nm < 0.25f) {
    if (glide < 2.0f || glide > 6.0f) call = "Wave Off!";
    else if (alpha < 6.0f) call = "Attitude!";
  } else if (glide > 6.0f) call = "Power Off";
  else if (glide < 2.0f) call = "Power";
  else if (alpha < 6.0f) call = "Power Off";
  else if (alpha > 12.0f) call = "Power";
  else if (lineup > 3.0f) call = "Right for line up";
  else if (lineup < -3.0f) call = "Come left";
  if (call) speakstring(call);
}
