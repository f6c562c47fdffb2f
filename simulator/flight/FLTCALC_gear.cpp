// FLTCALC_gear.cpp -- the sub-step stage of ground and water contact.
//
// Steers the nose wheel, decides whether the aircraft is over ground or
// water, hands every point that can touch to the ground or the water
// contact model with the friction the runway and surface give, locks and
// releases braked wheels, sets the on-ground flags, plays the splash and
// scoops water into the jettisonable tank.
#include <cmath>

#include "FLTCALC.h"
#include "GENWRLD.h"
#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

float time_last_play;

// ---------------------------------------------------------------------------
// Steering
// ---------------------------------------------------------------------------

// The steered wheel's angle from the pilot's input, cut back above the
// steering cut-off speed; a free-castering wheel starts from the sideslip.
static void steer_nose_wheel(const acft_struct& a, flit_struct& f)
{
  if (a.nw_steerdeg1 < 0.01f) {
    f.nosewheel_steer = -f.Beta;
    return;
  }
  const int pedals = mnw.eq_ped_nobrk || mnw.eq_ped_wibrk || net.getting_rawjoy;
  float input = pedals ? mnw.YK_hdng : mnw.YK_roll;
  // an unset sensitivity (0) would divide by zero: the input is taken as is
  if (mnw.joy_sens_rat[2] > 0) input /= mnw.joy_sens_rat[2];
  const float limit = (f.nosewheel_speed < a.nw_cutoff_speed) ? a.nw_steerdeg1 : a.nw_steerdeg2;
  f.nosewheel_steer = input * limit;
  if (a.is_taildragger) f.nosewheel_steer = -f.nosewheel_steer;
}

// ---------------------------------------------------------------------------
// Ground
// ---------------------------------------------------------------------------

struct friction_set {
  float rolling, braking, skidding;
};

// Friction of the surface under the aircraft: the runway's state (wet or
// icy in frost), then the kind of surface (grass and dirt roll hard and
// hold little).
static friction_set surface_friction(const acft_struct& a)
{
  float fr = 1.0f;
  const int code = atm.rway_fric_code;
  if (code >= 0 && code <= 2) {
    static const float thaw[3] = {1.0f, 0.75f, 0.5f};   // dry, wet, wettest above freezing
    static const float frost[3] = {0.8f, 0.4f, 0.2f};   // the same at or below freezing
    fr = (atm.temp_sea_C > 0) ? thaw[code] : frost[code];
  }
  friction_set s = {a.roll_co, a.brake_co * fr, 0.4f * fr};
  const int t = env.surf_tex;
  if (t <= 49 || t == 115 || t == 120 || t == 116) {
    s.rolling *= 4;
    s.braking *= 0.75f;
    s.skidding *= 2;
  } else if (t == 114 || t == 119) {
    s.rolling *= 2;
    s.braking *= 0.75f;
    s.skidding *= 0.5f;
  } else if (t == 121) {
    s.braking *= 0.75f;
  }
  return s;
}

// One point to the ground contact model with the aircraft's state.
static int contact(int n, float px, float py, float pz, float k, float c, float mu_side,
                   float mu_axial, float* steer, float flat, float tyre_radius)
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  return handle_contact_point(0, n, 0, f.x, f.vx, px, 0, f.y, f.vy, py, 0, &a.gear_def[n], f.z,
                              f.vz, pz, 0, k, c, mu_side, mu_axial, steer, flat, tyre_radius,
                              &f.tire_speed_term[n]);
}

// The tip of wing-type part n: where its last element ends.
static void wing_tip(const acft_struct& a, const flit_struct& f, int n, float* x, float* y,
                     float* z)
{
  const float sgn = lat_sign(0, n);
  float gam = a.dihednow[n];
  if (n <= 15) gam += -sgn * f.wing_tilt_roll;
  const float along = (float)intlim(a.els[n], 0, ACF_ELEMS) * a.element_len[n];
  const float csw = cosf(a.sweepnow[n] * con.degtorad);
  const float g = gam * con.degtorad;
  *x = a.Xarm[n] + sgn * along * csw * cosf(g);
  *y = a.Yarm[n] + along * csw * sinf(g);
  *z = a.Zarm[n] + along * sinf(a.sweepnow[n] * con.degtorad);
}

// Burst-tyre thump of gear n by its wheel arrangement, once its tyre
// failure has struck.
static float burst_fraction(const acft_struct& a, const flit_struct& f, int n)
{
  if (f.fail_stat[FAIL_TIRE0 + (n - ACF_FIRST_GEAR)] != FAIL_FAILED) return 0;
  switch (a.gear_type[n]) {
    case 2: return 1.0f;
    case 3: return 0.5f;
    case 4: return 0.75f;
    case 5: return 0.35f;
    case 6: return 0.2f;
    case 7: return 0.25f;
    default: return 0;
  }
}

// A braked wheel is released once its brakes are let off, and locks while
// it is unloaded and stopped with its brakes on (it touches down locked),
// unless automatic brakes are armed.
static void wheel_lock(const acft_struct& a, flit_struct& f, int n)
{
  const float x = a.gear_xnodef[n];
  const int left = x < 0.05f, right = x > 0.05f;
  if ((left && f.l_brake_add < 0.5f && f.parkbrake < 0.5f) ||
      (right && f.r_brake_add < 0.5f && f.parkbrake < 0.5f) ||
      (fastfabs(x) <= 0.05f && f.parkbrake < 0.5f)) {
    f.tire_locked[n] = 0;
    f.tire_drag_dis[n] = 0;
  }
  const int auto_armed = a.autofbrkEQ && set.auto_brake_lvl > 0;
  const int braked =
      (left && f.l_brake_add > 0.5f) || (right && f.r_brake_add > 0.5f) || f.parkbrake > 0.5f;
  if (f.nrml_force[n] < 0.01f && f.tire_speed_now[n] < 0.01f && !auto_armed && braked)
    f.tire_locked[n] = 1;
}

static void ground_contact(acft_struct& a, flit_struct& f)
{
  const friction_set fr = surface_friction(a);
  float scratch_steer = 0;   // non-gear points do not steer

  // Wing tips.
  for (int n = 8; n <= 19; n++) {
    if (!have_this_part(0, n)) continue;
    float x, y, z;
    wing_tip(a, f, n, &x, &y, &z);
    contact(n, x, y, z, a.gearcon[n], a.geardmp[n], fr.skidding, fr.skidding, &scratch_steer, 0,
            0);
  }

  // Body undersides: the lowest and the top point of every station (a
  // body upside down still touches with its top).
  for (int n = 36; n <= 46; n++) {
    if (!have_this_part(0, n)) continue;
    const float soft = (a.ac_type != 0 && (n == 37 || n == 38)) ? 0.25f : 1.0f;
    for (int s = 0; s < 12; s++)
      for (int p : {9, 0}) {
        contact(n, a.Xarm[n] + a.body_X[n][s][p], a.Yarm[n] + a.body_Y[n][s][p],
                a.Zarm[n] + a.body_Z[n][s][p], a.gearcon[n] * soft, a.geardmp[n] * soft,
                fr.skidding, fr.skidding, &scratch_steer, 0, 0);
      }
  }

  // Landing gear.
  const int castering = a.nw_steerdeg1 < 0.01f;
  int touched[5] = {0, 0, 0, 0, 0};
  for (int n = 52; n <= 56; n++) {
    if (!have_this_part(0, n)) continue;
    const int skid = a.gear_type[n] == 1;
    const int steers = a.gear_steers[n] != 0;
    float steer = steers ? (castering ? 99.9f : f.nosewheel_steer) : 0.0f;
    const float mu_side = skid ? fr.skidding : fr.braking;
    float mu_axial = skid ? fr.skidding : fr.rolling;
    if (!steers && !skid) {
      float b = f.parkbrake;
      if (a.gear_xnodef[n] < -0.05f) b += f.l_brake_add;
      if (a.gear_xnodef[n] > 0.05f) b += f.r_brake_add;
      mu_axial = fltlim(fr.rolling + (fr.braking - fr.rolling) * b, fltmin2(fr.rolling, fr.braking),
                        fltmax2(fr.rolling, fr.braking));
    }
    const int hit = contact(n, a.gear_xnodef[n], a.gear_ynodef[n] - a.gear_tirrad[n],
                            a.gear_znodef[n], a.gearcon[n], a.geardmp[n], mu_side, mu_axial, &steer,
                            burst_fraction(a, f, n), a.gear_tirrad[n]);
    touched[n - 52] = hit;
    if (hit && steers) {
      if (castering)
        f.nosewheel_steer = steer * fltlim(fastfabs(100 * f.tire_speed_term[n]), 0, 1);
      f.nosewheel_speed = f.tire_speed_term[n];
    }
    if (!hit) f.tire_speed_term[n] = 0;
    if (!steers) wheel_lock(a, f, n);
  }

  // On the ground once a main or nose gear touches; all on the ground
  // while every gear does (the skids of mixed gear excepted).
  for (int n = 52; n <= 54; n++)
    if (have_this_part(0, n) && touched[n - 52]) f.onground_any = f.onground_all = 1;
  for (int n = 52; n <= 56; n++)
    if (have_this_part(0, n) && !touched[n - 52] && !(a.gear_type[n] == 1 && a.hybrid_gear))
      f.onground_all = 0;
}

// ---------------------------------------------------------------------------
// Water
// ---------------------------------------------------------------------------

static void water_contact(const acft_struct& a, flit_struct& f)
{
  for (int n = 36; n <= 51; n++) {
    if (!have_this_part(0, n)) continue;
    if (set.cycout) dump_water_contact(n);
    const int S = intlim(f_body_s_DIM(0, n, 0), 0, ACF_STATIONS);
    const int P = intlim(f_body_r_DIM(n, 0), 0, ACF_STATION_PTS);
    for (int i = 0; i + 1 < S; i++)
      for (int j = P / 2 - 3; j <= P / 2 + 2; j++) {
        if (j < 1 || j + 1 >= P) continue;
        const float x = a.Xarm[n] + 0.5f * (a.body_X[n][i][j] + a.body_X[n][i + 1][j]);
        const float y = a.Yarm[n] + 0.5f * (a.body_Y[n][i][j] + a.body_Y[n][i + 1][j]);
        const float z = a.Zarm[n] + 0.5f * (a.body_Z[n][i][j] + a.body_Z[n][i + 1][j]);
        if (handle_float_point(n, i, j, x, y, z)) f.onground_any = f.onground_all = 1;
      }
    if (f.onground_any && mnw.elapsed_time - time_last_play > 1.5f) {
      time_last_play = mnw.elapsed_time;
      play_buffer(22, 0, fltlim(0.05f * f.v, 0, 1), fltlim(0.02f * f.v, 0, 1));
    }
  }
}

// ---------------------------------------------------------------------------
// The stage
// ---------------------------------------------------------------------------

void flt_contact()
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];

  steer_nose_wheel(a, f);
  f.onground_any = f.onground_all = 0;
  f.nosewheel_speed = f.v;   // the next sub-step's steering limit reads it

  if (!(f.y_agl < 50)) return;
  const int wet_cell = poly_is_wet(f.i, f.j);
  if (wet_cell && !env.over_carr && !env.over_frig && !env.over_obs)
    water_contact(a, f);
  else
    ground_contact(a, f);

  // Scooping: skimming the water fills the jettisonable tank in 12 s, the
  // water's momentum braking the aircraft.
  const float capacity = a.m_jettison;
  if (f.onground_any && wet_cell && f.m_jettison < capacity) {
    const float rate = capacity / 12;
    f.faxil_aero += rate * f.v;
    f.m_jettison = fltlim(f.m_jettison + rate * mnw.prd, 0, capacity);
  }
}
