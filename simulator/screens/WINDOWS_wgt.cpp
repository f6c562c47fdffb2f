// WINDOWS_wgt.cpp -- the weight-and-fuel screen and the weapons screen of
// the user's aircraft (slot 0).
#include "WINDOWS.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_BTN.h"
#include "KL_DRPLANE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "P_GAUGES.h"

namespace {

float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
void whole_text(char* out, int size, float v) { snprintf(out, (size_t)size, "%d", (int)std::lround(v)); }

// Weapons preview: station shown, heading and roll now and wanted, and the
// time before which no new turn is picked.
int en_disp = -1;
float psi = 90, targ_psi = 90, phi = 0, targ_phi = 0, next_time = 0;

// Reads the weapon named for station i and then the geometry, and makes i the station shown. The
// name must be filled in first; both callers below check that it is not empty.
void reload_station(int i)
{
  read_write_wpn(0, i, pln[0].wpn_name[i], WPN_READ);
  load_plane_geo(1, 0, 0, 0);
  en_disp = i;
}

void weapon_preview()
{
  // Tested before a new turn is picked. From the next frame the weapon counts as turning, and each
  // such frame moves next_time on, so it rests for one second after arriving.
  const bool settled = std::fabs(psi - targ_psi) < 0.01f && std::fabs(phi - targ_phi) < 0.01f;
  if (settled && mnw.elapsed_time > next_time) {
    const float sign = (rand15() % 2) ? 1.0f : -1.0f;
    if (rand15() % 2) {
      targ_psi = wrap360_any(targ_psi + 180 * sign);
    } else {
      targ_phi = wrap180_any(targ_phi + 90 * sign);
    }
  }
  if (!settled) next_time = mnw.elapsed_time + 1;
  // The step is a tenth of what remains, capped at 30 * prd degrees. With prd at 0.02 the cap is
  // 0.6, so a 180 degree turn runs at a steady rate until 6 degrees remain, then slows.
  const float lim = 30 * mnw.prd;
  psi += clampf((targ_psi - psi) * 0.1f, -lim, lim);
  phi += clampf((targ_phi - phi) * 0.1f, -lim, lim);

  const float x1 = 38, y1 = 383, x2 = mnw.win_dx - 39, y2 = mnw.win_dy - 65;
  OGL_viewport(3, -1.5f, -1.5f, 1.5f, 1.5f, mnw.win_x + x1, mnw.win_y + y1, mnw.win_x + x2,
               mnw.win_y + y2, 1, 100, 1);
  OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON);   // depth clears need writes on
  glClear(GL_DEPTH_BUFFER_BIT);
  const GLfloat amb[4] = {0.3f, 0.3f, 0.3f, 1}, dif[4] = {0.7f, 0.7f, 0.7f, 1}, dir[4] = {0, 0, 1, 0};
  glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
  // GL transforms a light's position by the model-view matrix of the moment, so this comes before
  // the turns below; after them the light would swing round with the weapon.
  glLightfv(GL_LIGHT0, GL_POSITION, dir);
  glTranslatef(0, 0, -5);
  // GL applies the last turn first: the weapon rolls about its own z axis, then takes its heading,
  // then is moved 5 units off.
  glRotatef(-psi, 0, 1, 0);
  glRotatef(-phi, 0, 0, 1);
  plot_weapon(0, en_disp);
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Hours of fuel
// ---------------------------------------------------------------------------

float util_hours_fuel()
{
  // Hourly burn as the flight model burns: motors (3) and lift fans (8)
  // take no fuel of their own.
  float sum = 0;
  // Held within 0 to ACF_ENGINES so that the loop cannot index outside en_type.
  const int n = pln[0].num_engines < 0 ? 0 : (pln[0].num_engines > ACF_ENGINES ? ACF_ENGINES : pln[0].num_engines);
  for (int e = 0; e < n; e++) switch (pln[0].en_type[e]) {
      // The 3600 makes a rate per second hourly. A full flow of 0.1 counts as 234 here, 94.5 for
      // types 4 and 5, and 360 for types 6 and 7.
      case 0: case 1: case 2: sum += ret_ff_max(e) * 0.65f * 3600; break;
      case 4: case 5: sum += ret_ff_max(e) * 0.35f * 0.75f * 3600; break;
      case 6: case 7: sum += ret_ff_max(e) * 3600; break;
      default: break;
    }
  // With nothing burning, a fixed large figure stands in for a division by zero.
  if (sum < 0.001f) return 999.9f;
  return (flt[0].m_fuel[0] + flt[0].m_fuel[1] + flt[0].m_fuel[2]) / sum;
}

// ---------------------------------------------------------------------------
// Weight and fuel (screen 14)
// ---------------------------------------------------------------------------

int wgt_total_style()
{
  // Reads m_total as last stored, so manage_wgt works out the total before asking.
  return flt[0].m_total > pln[0].m_max ? 4 : 2;
}

// The total is summed before the sliders are drawn, so an edit reaches it on the next frame.
// Masses are held in kilograms and shown in pounds.
void manage_wgt()
{
  screen_frame();
  acft_struct& p = pln[0];
  flit_struct& f = flt[0];
  const float lo = 0, hi = 1.5f * p.m_max;
  const float g = con.g > 0 ? con.g : 9.8f;
  float F = f.m_fuel[0] + f.m_fuel[1] + f.m_fuel[2];
  // Seconds left become a mass: thrust times hourly consumption, over 3600 and g. Ten seconds at
  // 36000 with a consumption of 1 and g of 9.8 give about 10.2.
  float J = f.jato_left * p.jato_thrust * p.jato_sfc / 3600 / g;
  const float Jmax = p.jato_dur * p.jato_thrust * p.jato_sfc / 3600 / g;
  f.m_total = p.m_empty + f.m_fixed + F + f.m_jettison + J;
  const int style = wgt_total_style();
  const float lb = con.kgstolbs;
  char v[32];

  float cg_in = f.cgz_ref_to_default * 39.3701f;
  whole_text(v, sizeof v, cg_in);
  if (util_slide_scale(145, 560, 3, p.cgZ_fwd * 39.3701f, p.cgZ_aft * 39.3701f, &cg_in, mnw.text[339], v,
                       mnw.text[347], 1, ""))
    f.cgz_ref_to_default = cg_in / 39.3701f;

  // Writes back only when the slider moved, so an untouched mass is not altered by the trip
  // through pounds. The scale runs to 1.5 times the maximum mass for every row, so callers clamp
  // editable values to their own limits.
  auto mass_row = [&](float y, int kind, float* kg, int cap, const char* unit, int editable) {
    float m = *kg * lb;
    whole_text(v, sizeof v, m);
    const int moved = util_slide_scale(145, y, kind, lo * lb, hi * lb, &m, mnw.text[cap], v, unit, editable, "");
    if (moved) *kg = m / lb;
    return moved;
  };
  // A copy, as the row takes a pointer but the aircraft's own figure is not edited here.
  float empty = p.m_empty;
  mass_row(510, 2, &empty, txt(340), mnw.text[348], 0);
  mass_row(460, 2, &f.m_fixed, txt(341), mnw.text[348], 1);
  const int fuel_moved = mass_row(410, 2, &F, txt(342), mnw.text[349], 1);
  F = clampf(F, 0, p.m_fuel_tot);
  static const char* const tank_names[3] = {"#1", "#2", "#3"};
  for (int k = 0; k < ACF_TANKS && k < 3; k++) {
    if (p.num_tanks > k) mass_row(360 - 50.0f * k, 2, &f.m_fuel[k], txt(342), tank_names[k], 1);
    // Each tank holds at most its share: 1000 in all with a ratio of 0.4 allows 400.
    f.m_fuel[k] = clampf(f.m_fuel[k], 0, p.m_fuel_tot * p.tank_rat[k]);
  }
  if (Jmax > 0.1f) {
    mass_row(210, 2, &J, txt(343), mnw.text[348], 1);
    J = clampf(J, 0, Jmax);
  }
  if (p.m_jettison > 0.1f) {
    mass_row(160, 2, &f.m_jettison, txt(344), mnw.text[348], 1);
    f.m_jettison = clampf(f.m_jettison, 0, p.m_jettison);
  }
  float total = f.m_total, mmax = p.m_max;
  mass_row(110, style, &total, txt(345), mnw.text[348], 0);
  mass_row(60, style, &mmax, txt(346), mnw.text[348], 0);

  // The hours of fuel on board: the figure inside its well, captioned to
  // its right like every other field of the screen.
  BTN_frame1(3, 521 + 27.5f, 413, 55);
  OGL_number(61, 527, 410, util_hours_fuel(), 4, 1, 0, 104);
  BTN_util_draw_label(582, 410, LABEL_LEFT_ALIGNED, "hours of fuel");

  // The inverse of the sum for J above: half of Jmax gives half of jato_dur. The test on Jmax
  // avoids dividing by zero.
  f.jato_left = Jmax > 0 ? clampf(J * p.jato_dur / Jmax, 0, p.jato_dur) : p.jato_dur * 0.5f;
  // Comes after the tank rows, so a moved total overrides them: 600 with ratios 0.6 and 0.4 gives
  // 360 and 240, and tanks not fitted get 0.
  if (fuel_moved)
    for (int k = 0; k < ACF_TANKS && k < 3; k++) f.m_fuel[k] = p.num_tanks > k ? F * p.tank_rat[k] : 0;

  if (p.jett_is_slung) {
    float len_ft = f.jett_len * con.mtrstoft;
    if (BTN_float_range(66, 580, 142, &len_ft, 3, 0, 5, 500, mnw.text[189],
                        "This is the length the cable that is holding the slung load, in feet."))
      f.jett_len = len_ft * con.fttomtrs;
    // Runs every frame, so a length set elsewhere is also brought within 5 to 500 feet.
    f.jett_len = clampf(f.jett_len, 5 * con.fttomtrs, 500 * con.fttomtrs);
  }
}

// ---------------------------------------------------------------------------
// Weapons (screen 15)
// ---------------------------------------------------------------------------

int wpn_preview_station() { return en_disp; }

void manage_wpn()
{
  screen_frame();
  BTN_frame2(5, 38, 383, mnw.win_dx - 39 - 38, mnw.win_dy - 65 - 383, "Weapon Visual");
  if (BTN_bool_action(mnw.win_dx / 2, 363, 0, 1, "Re-Arm to Default Specs")) {
    for (int i = 0; i < ACF_WPN_STATIONS; i++)
      if (pln[0].wpn_name[i][0]) read_write_wpn(0, i, pln[0].wpn_name[i], WPN_READ);
    // Once after the loop is enough, since the geometry is loaded for the whole aircraft.
    load_plane_geo(1, 0, 0, 0);
  }
  for (int i = 0; i < ACF_WPN_STATIONS && i < WPN_STATIONS; i++) {
    if (!pln[0].wpn_name[i][0]) continue;
    // Two stations to a row: station 5 falls in the right column at 333 - 50 = 283.
    const float y = 333 - 25.0f * (i / 2), dx = (i % 2) ? 480.0f : 0.0f;
    // Clearing zeroes only the type; the name stays, so a later click can load the same weapon
    // again.
    if (wpn[0][i].type != 0) {
      if (BTN_bool_action(106 + dx, y, 1, 1, "Ready (click-clear)")) wpn[0][i].type = 0;
    } else if (BTN_bool_action(106 + dx, y, 0, 1, "Clear (click-load )")) {
      reload_station(i);
    }
    char path[KL_STR] = "";
    if (BTN_select_file(200 + dx, y - 4, pln[0].wpn_name[i], path, 2, "Load Weapon") && pln[0].wpn_name[i][0])
      reload_station(i);
  }
  // Starts at -1, so no preview is drawn until a station has been loaded through reload_station.
  if (en_disp >= 0) weapon_preview();
}
