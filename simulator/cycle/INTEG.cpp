// INTEG.cpp -- the aircraft cycle of one slot, network dead reckoning and
// the two physics half-steps of the user's aircraft.
#include "INTEG.h"

#include <cmath>
#include <cstring>

#include "DO_ATC.h"
#include "FLTCALC.h"
#include "FLTUTIL.h"
#include "FUNCT.h"
#include "FUNCT_local.h"
#include "FUNCT_record.h"
#include "GENWRLD.h"
#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_DRPLANE.h"
#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "P_DIAL_laws.h"
#include "P_UPDATE.h"
#include "SCN_PUFFS.h"
#include "SCN_START.h"

// ===========================================================================
// Statics the cycle carries between frames (a new flight keeps them)
// ===========================================================================

static float old_m_jettison[ACFT_SLOTS];
static int old_replay_mode;
static int old_OM_lit, old_MM_lit, old_IM_lit;
// Last states acted on in user_tenth, so the sound calls go out only when a condition changes, not
// on every pass.
static int o_warn, o_rain;
static int chatter_started;
// Both are compared with msc.totl_time: a sound is due once the clock has passed them.
static float chatter_next_time, sink_next_time;
// Call-out heights (ft) and whether the radio altitude was below each at
// the last check; sounds 31..41 in this order.
static const float callout_ft[11] = {1000, 500, 400, 300, 200, 100, 50, 40, 30, 20, 10};
// One flag per entry of callout_ft; a call-out sounds on the change from 0 to 1.
static int o_blo[11];

static int any_channel(int lo, int hi)
{
  // Both ends of the range are included.
  for (int c = lo; c <= hi; c++)
    if (net.use_ip[c]) return 1;
  return 0;
}

// ===========================================================================
// Network slots
// ===========================================================================

int loc_from_net(int p)
{
  if (p < 0 || p >= ACFT_SLOTS) return 0;
  if (net.getting_loc[p] || net_aircraft_from_peer(p)) return 1;
  // Channel 0 covers every slot except the user's, while any of channels 6 to 9 covers all slots,
  // slot 0 included.
  return ((net.use_ip[0] && p > 0) || any_channel(6, 9)) ? 1 : 0;
}

void update_with_net(int p)
{
  if (any_channel(6, 9) || net.getting_loc[p]) return;   // the frames set the state
  flit_struct& f = flt[p];
  // The rates are added straight to the angles, with no coupling between the axes. Wrapping keeps
  // pitch and roll in -180..180 and heading in 0..360.
  f.the = fltwrap(f.the + mnw.prd * f.Q, -180, 180);
  f.psi = fltwrap(f.psi + mnw.prd * f.R, 0, 360);
  f.phi = fltwrap(f.phi + mnw.prd * f.P, -180, 180);
  // Only the float position moves here; slot_latlon reads that one for slots other than 0.
  f.x += mnw.prd * f.vx;
  f.y += mnw.prd * f.vy;
  f.z += mnw.prd * f.vz;
}

// ===========================================================================
// Two half-steps
// ===========================================================================

void integ_air_angles(int p)
{
  flit_struct& f = flt[p];
  attitude_trig(f);

  const float hv = sqrtf(f.vx * f.vx + f.vz * f.vz);
  // The floor of 0.01 on horizontal speed avoids a division by zero. A pure climb at 5 m/s gives
  // atan(500), about 89.9 degrees, and an aircraft at rest gives 0.
  f.vpath = atanf(f.vy / fltlim(hv, 0.01f, 9.9e9f)) * con.radtodeg;
  // North is -z and east is +x, so vx = 10 with vz = 0 gives a path of 90 degrees.
  f.hpath = fltwrap(atan2f(f.vx, -f.vz) * con.radtodeg, 0, 360);

  wrl_to_lcl(f.vx, f.vy, f.vz, &f.vx_acf_axis, &f.vy_acf_axis, &f.vz_acf_axis, p);
  float bx, by, bz;
  wrl_to_lcl(f.vx - atm.wind_X, f.vy - atm.wind_Y, f.vz - atm.wind_Z, &bx, &by, &bz, p);
  // The air moves over the aircraft opposite to the aircraft's motion through it. Forward is -z in
  // body axes, so forward flight makes vz_air_on_acf positive. With 50 m/s forward and 5 m/s of
  // sink in body axes, Alph is atan(5/50), about 5.7 degrees.
  f.vx_air_on_acf = -bx;
  f.vy_air_on_acf = -by;
  f.vz_air_on_acf = -bz;
  f.Alph = atan2f(f.vy_air_on_acf, f.vz_air_on_acf) * con.radtodeg;
  f.Beta = atan2f(f.vx_air_on_acf, f.vz_air_on_acf) * con.radtodeg;
  const float d = con.degtorad;
  f.sinalph = sinf(f.Alph * d);
  f.cosalph = cosf(f.Alph * d);
  f.sinbeta = sinf(f.Beta * d);
  f.cosbeta = cosf(f.Beta * d);
}

void integ_speeds(int p)
{
  flit_struct& f = flt[p];
  f.v = sqrtf(f.vx * f.vx + f.vy * f.vy + f.vz * f.vz);
  // Airspeed, Mach number and dynamic pressure come from the velocity relative to the wind; f.v
  // above stays relative to the ground.
  const float wx = f.vx - atm.wind_X, wy = f.vy - atm.wind_Y, wz = f.vz - atm.wind_Z;
  f.av = sqrtf(wx * wx + wy * wy + wz * wz);
  f.machno = atm.a > 0 ? f.av / atm.a : 0.0f;
  f.Qstatic = 0.5f * atm.rho * f.av * f.av;
  // Only the flow along the body's long axis counts, and flow from behind is held at 0. A crtsig
  // of 0.81 scales 60 m/s to 54 m/s before the change to knots.
  f.v_ind = fltlim(f.vz_air_on_acf, 0, 99999.9f) * sqrtf(fltmax2(atm.crtsig, 0)) * con.msctokts;
}

int integ_stall_warning(int p)
{
  const acft_struct& a = pln[p];
  const flit_struct& f = flt[p];
  // Below a third of the estimated stall speed there is no warning, whatever the angle. For est_Vs
  // of 30 m/s that is 9.9 m/s, about 19 knots. Written with a negation, the test also gives no
  // warning for a speed that is not a number.
  if (!(f.v_ind > 0.33f * a.est_Vs * con.msctokts)) return 0;
  // The warning angle is an angle of the wing's elements (by default four
  // degrees short of the element's stall angle), so it is compared with
  // the elements' own angle of attack: incidence, twist, flaps and the
  // flow at each element included.  The body's angle of attack differs
  // from it by the wing's setting and would sound only after the stall.
  int any = 0;
  // Starts below any real angle, so the first element always replaces it; the flag any tells
  // whether an element was seen at all.
  float worst = -999;
  for (int n = 8; n <= 9; n++) {
    if (!have_this_part(p, n)) continue;
    // The count comes from the aircraft's data, so it is held to the size of the element arrays
    // before it is used as an index.
    const int els = intlim(a.els[n], 0, ACF_ELEMS);
    for (int e = 0; e < els; e++) {
      any = 1;
      worst = fltmax2(worst, f.alpha_el[n][e][0]);
    }
  }
  const float alpha = any ? worst : f.Alph;
  return alpha > a.stall_warn_alpha ? 1 : 0;
}

// A point of slot s's body axes (m) in world coordinates.
static void body_point_in_world(int s, float bx, float by, float bz, float out[3])
{
  // The offset is added to the double position and narrowed to float only once, at the end.
  float wx, wy, wz;
  lcl_to_wrl(bx, by, bz, &wx, &wy, &wz, s);
  out[0] = (float)(flt[s].double_x + wx);
  out[1] = (float)(flt[s].double_y + wy);
  out[2] = (float)(flt[s].double_z + wz);
}

void integ_line_ends(int p)
{
  const acft_struct& a = pln[p];
  const flit_struct& f = flt[p];
  // Towing takes precedence: if tow and winch flags were both set, the tow hook and the tow
  // aircraft would be used.
  const int towing = set.tow_waiting || set.tow_inprog;
  if (towing || set.win_waiting || set.win_inprog) {
    body_point_in_world(p, 0, towing ? a.tow_hook_Y : a.win_hook_Y,
                        towing ? a.tow_hook_Z : a.win_hook_Z, env.tow_line[0]);
    if (towing) {
      // The frame driver runs the slots from the highest down to 0, so slot 1 has already moved in
      // this frame when its tail point is taken.
      const acft_struct& t = pln[1];
      body_point_in_world(1, t.Xarm[36] + t.body_X[36][11][0], t.Yarm[36] + t.body_Y[36][11][0],
                          t.Zarm[36] + t.body_Z[36][11][0], env.tow_line[1]);
    } else {
      for (int c = 0; c < 3; c++) env.tow_line[1][c] = set.winxyz[c];
    }
  }
  // The hook end follows the aircraft while the load end moves on with env.jet_vel. The other
  // branch keeps the load end jett_len below the aircraft with the aircraft's velocity, so a load
  // that becomes slung starts from there.
  if (a.jett_is_slung && f.m_jettison > 0.01f) {
    body_point_in_world(p, a.jett_xyz[0], a.jett_xyz[1], a.jett_xyz[2], env.jet_line[0]);
    for (int c = 0; c < 3; c++) env.jet_line[1][c] += env.jet_vel[c] * mnw.prd;
  } else {
    env.jet_line[1][0] = f.x;
    env.jet_line[1][1] = f.y - f.jett_len;
    env.jet_line[1][2] = f.z;
    env.jet_vel[0] = f.vx;
    env.jet_vel[1] = f.vy;
    env.jet_vel[2] = f.vz;
  }
}

static void half_step(int p)
{
  flit_struct& f = flt[p];
  // The clocks advance here by half a frame per call, so two calls add one frame. They run even
  // when the network drives the slot.
  msc.init_time += mnw.prd;
  msc.totl_time += mnw.prd;
  mnw.net_time += mnw.prd;
  if (!loc_from_net(p)) {
    set_vel_flight();
    // While carried, the quaternion is restarted from slot 1's attitude in every half-step, before
    // the slot's own rates are applied to it.
    if (set.incarriage) init_quaternion(flt[1].the, flt[1].psi, flt[1].phi, f.q);
    update_quaternion(f.Prad, f.Qrad, f.Rrad, &f.the, &f.psi, &f.phi, f.q);
    stability_apply_offset();

    // Runs before integ_air_angles at the end of this half-step, so f.v_ind is built on the
    // relative wind left by the previous one.
    integ_speeds(p);
    f.dist += mnw.prd * f.v;

    // First-order lag with a time constant of 0.5 s. In a frame of 0.02 s mnw.prd is 0.01 here, so
    // each half-step closes 2 percent of the gap.
    float k = 2 * mnw.prd;
    // Without power, or with the instrument failed, the target is 0, so the needles drift back to
    // the centre instead of freezing.
    const int needle = esys_working() && f.fail_stat[FAIL_TURN_COORD] != FAIL_FAILED;
    const float roll = needle ? dial::turn_needle(f.P, f.R) : 0.0f;
    const float noroll = needle ? dial::turn_needle_yaw(f.R) : 0.0f;
    f.turnrate_roll = roll * k + (1 - k) * f.turnrate_roll;
    f.turnrate_noroll = noroll * k + (1 - k) * f.turnrate_noroll;

    // A slower lag for the ball, with a time constant of 2 s.
    k = 0.5f * mnw.prd;
    // The angle between side and normal load is magnified four times and held to 15: 3 degrees
    // shows as 12, and 3.75 degrees or more as the full 15.
    const float slip = fltlim(4 * atan2f(f.g_side, f.g_nrml) * con.radtodeg, -15, 15);
    f.slip = slip * k + (1 - k) * f.slip;
    if (p == 0)
      f.temp_tot_C = (atm.crtsig == 0)
                         ? f.temp_amb_C
                         : (f.temp_amb_C + 273.15f) * (1 + 0.2f * f.machno * f.machno) - 273.15f;

    // The carried aircraft takes its position from slot 1, 0.5 m below and 4 m ahead of it in that
    // aircraft's axes; its own velocity is not integrated.
    if (set.incarriage) {
      float ox, oy, oz;
      lcl_to_wrl(5.5f, -0.5f, -4.0f, &ox, &oy, &oz, 1);
      f.double_x = flt[1].double_x + ox;
      f.double_y = flt[1].double_y + oy;
      f.double_z = flt[1].double_z + oz;
    } else {
      // Integrated in double because the steps are tiny beside the coordinates: 1 m/s over 0.01 s
      // is 0.01 m, while floats near 100 km lie about 0.008 m apart.
      f.double_x += (double)f.vx * mnw.prd;
      f.double_y += (double)f.vy * mnw.prd;
      f.double_z += (double)f.vz * mnw.prd;
    }
    // The float position is a copy refreshed from the double one, so a change made to f.x alone is
    // overwritten here.
    f.x = (float)f.double_x;
    f.y = (float)f.double_y;
    f.z = (float)f.double_z;
    integ_air_angles(p);
  }
  set.cycout = 0;   // a requested dump covers one half-step
}

void update_with_fullsim2(int p)
{
  if (p < 0 || p >= ACFT_SLOTS) return;
  // mnw.prd is global and is read by everything called in the half-steps. It must be put back
  // before integ_line_ends, which moves the sling load by a whole frame.
  const float frame = mnw.prd;
  mnw.prd = frame * 0.5f;
  half_step(p);
  half_step(p);
  mnw.prd = frame;
  flt[p].stallwarning = integ_stall_warning(p);
  integ_line_ends(p);
}

// ===========================================================================
// Aircraft cycle
// ===========================================================================

// Latitude, longitude and elevation of slot p from its local position.  The
// user's position is the integrated double one; a parked slot far outside
// the world still gives finite values.
static void slot_latlon(int p)
{
  flit_struct& f = flt[p];
  double lat, lon, el;
  if (p == 0) latlonel_with_xyz_d(&lat, &lon, &el, f.double_x, f.double_y, f.double_z);
  else latlonel_with_xyz_d(&lat, &lon, &el, f.x, f.y, f.z);
  f.lat = (float)lat;
  f.lon = (float)lon;
  f.h = (float)el;
}

// The user's velocity turned from the reference tile's axes into the axes
// at the aircraft: east, up and south there.
static void speeds_at_aircraft(float* ve, float* vup, float* vs)
{
  const int pl = mnw.planet == 1 ? 1 : 0;
  const flit_struct& f = flt[0];
  const float lat0 = env.lat_sou + lat_secs_os[pl], lon0 = env.lon_wes + lon_secs_os[pl];
  const float dlat = fltwrap(f.lat - lat0, -90, 90);
  const float dlon = fltwrap(f.lon - lon0, -180, 180);
  const float keep_sou = env.lat_sou, keep_wes = env.lon_wes;
  // The velocity is treated as a point near the origin of a reference tile shifted by the
  // aircraft's offset. Turning that point into latitude, longitude and elevation, and back with
  // the true tile, rotates the vector into the local axes. With no offset it comes back as it went
  // in, apart from rounding.
  env.lat_sou = keep_sou - dlat;
  env.lon_wes = keep_wes - dlon;
  double la, lo, el;
  latlonel_with_xyz_d(&la, &lo, &el, f.vx, f.vy, f.vz);
  // The tile must be restored before the conversion back. Rounding returns whole degrees, so the
  // value is unchanged only if it was whole on entry.
  env.lat_sou = (float)intround(keep_sou);
  env.lon_wes = (float)intround(keep_wes);
  double x, y, z, rx, ry, rz;
  xyz_with_latlonel_d(&x, &y, &z, la, lo, el);
  // The shifted origin itself, subtracted below so that only the direction and length of the
  // velocity remain.
  xyz_with_latlonel_d(&rx, &ry, &rz, (double)lat0 - dlat, (double)lon0 - dlon, 0.0);
  *ve = (float)(x - rx);
  *vup = (float)(y - ry);
  *vs = (float)(z - rz);
}

void integ_terrain_under_cg()
{
  flit_struct& f = flt[0];
  float svx, svy, svz;
  env.local_y_cg =
      find_local_y(f.x, f.z, &svx, &svy, &svz, &f.i, &f.j, 1, "update_scene_3d local_y_cg");
  // h_eqlbm is taken off so that the height reads about zero with the aircraft standing on its
  // gear, not the height of its centre of gravity.
  f.y_agl = f.y - pln[0].h_eqlbm - env.local_y_cg;
}

static void user_position(float vup)
{
  flit_struct& f = flt[0];
  f.lat = fltwrap(f.lat, -90, 90);
  f.lon = fltwrap(f.lon, -180, 180);
  float ve, vs;
  speeds_at_aircraft(&ve, &vup, &vs);
  f.ve = ve;
  f.vs = vs;
  // One inch of mercury counts as 1000 ft: a setting 0.20 above the true sea-level pressure reads
  // 200 ft, or 61 m, too high.
  f.h_ind = f.h + (nav.sea_press_HG - atm.sea_press_HG) * 1000 * con.fttomtrs;
  // The climb rate follows with a lag of one second; mnw.prd is the whole frame here.
  f.vh_ind = vup * mnw.prd + (1 - mnw.prd) * f.vh_ind;
  // Comes before the terrain lookup, so that the lookup works with the position as this call
  // leaves it.
  check_for_shift(f.lat, f.lon);
  integ_terrain_under_cg();
}

static void wheels(int p)
{
  const acft_struct& a = pln[p];
  flit_struct& f = flt[p];
  for (int g = 52; g <= 56; g++) {
    if (!a.part_eq[g]) continue;
    const float term = f.tire_speed_term[g];
    const int ground = a.gear_def[g] > 0;
    float& now = f.tire_speed_now[g];
    if (ground) {
      // On the ground the wheel spins up toward the ground speed at 150 m/s per second. In a frame
      // of 0.02 s that is 3 m/s, so a touchdown at 60 m/s takes 20 frames. The gap meanwhile
      // drives the smoke and squeal in tyre_smoke_and_sound.
      now += 150 * mnw.prd * (term < 0 ? -1.0f : 1.0f);
      now = fltlim(now, -fabsf(term), fabsf(term));
    } else {
      // Off the ground the wheel loses 5 m/s each second; a wheel turning backward stops at once.
      now = fltlim(now - 5 * mnw.prd, 0, 9.9e9f);
    }
    if (f.tire_locked[g]) now = 0;
    if (a.gear_tirrad[g] > 0) {
      float& rot = f.tire_prop_rot[g];
      // Rim speed over radius gives radians per second: 10 m/s on a 0.25 m tyre is 40 rad/s.
      rot += now / a.gear_tirrad[g] * con.radtodeg * mnw.prd;
      if (std::isfinite(rot)) rot = fmodf(rot, 360.0f);
      if (rot < 0) rot += 360;
    }
    // A locked tyre gathers the distance it is dragged and fails beyond 100 m. The decay below
    // takes 10 percent a second, so the sum tends to ten times the speed: at 10 m/s or less it
    // never passes 100, at 50 m/s it does after about 2.2 s.
    if (ground && f.tire_locked[g]) {
      f.tire_drag_dis[g] += mnw.prd * term;
      if (f.tire_drag_dis[g] > 100) f.fail_stat[FAIL_TIRE0 + (g - ACF_FIRST_GEAR)] = FAIL_FAILED;
    }
    f.tire_drag_dis[g] *= 1 - 0.1f * mnw.prd;
  }
}

// Engine exhaust, condensation, spray and contrails, twenty times a second.
static void engine_puffs(int p, float V)
{
  const acft_struct& a = pln[p];
  const flit_struct& f = flt[p];
  const int n = intlim(a.num_thrustpoints, 0, ACF_ENGINES);
  for (int e = 0; e < n; e++) {
    if (e == 1 && (a.ac_type == 1 || a.ac_type == 2)) continue;
    if (a.en_type[e] == 7 || f.fail_stat[FAIL_PROP0 + e] == FAIL_FAILED) continue;
    float ox, oy, oz;
    lcl_to_wrl(a.Xarm[e], a.Yarm[e], a.Zarm[e], &ox, &oy, &oz, p);
    float jx, jy, jz, dx, dy, dz;
    // The slipstream increment is turned from the thrust line into body axes and then into world
    // axes, giving the direction in which the puffs leave.
    xfrm3d_vec(0, 0, f.DVinc[e], &jx, &jy, &jz, p, e);
    lcl_to_wrl(jx, jy, jz, &dx, &dy, &dz, p);

    const int t = a.en_type[e];
    // Scales the puff by the speed of the jet against the speed of sound, held to 0.25..1. With
    // 100 m/s in all and a sound speed of 340, type 4 gives 0.44 and the factor of 4 reaches the
    // upper limit.
    const float mach = [&](float k) {
      return atm.a > 0 ? fltlim(k * (V + fabsf(f.DVinc[e])) / atm.a, 0.25f, 1) : 1.0f;
    }(t == 4 ? 1.5f : t == 5 ? 2.0f : 4.0f);
    float s = 0, alpha = 0, exhaust = 0;
    // Stays -1 for engines with no visible exhaust of their own; they puff only if condensation,
    // smoke or a failure sets c below.
    int c = -1;
    if (t == 4 || t == 5) {
      s = 2.5f * sqrtf(fltmax2(a.face_jet, 0) / con.pi) * mach;
      c = 24;
      alpha = f.ENGN_thro[e] * atm.crtsig * (t == 4 ? 0.12f : 0.04f);
      exhaust = (t == 5) ? 0.5f * s : s;
    } else if (t == 6) {
      s = 0.02f * sqrtf(fabsf(f.POINT_thrust[e]));
      c = 0;
      alpha = 1;
      exhaust = s;
    } else {
      s = sqrtf(fltmax2(a.discarea[e], 0) / con.pi) * mach;
      exhaust = s;
    }
    if (t != 3 && t != 6 && t != 7) {
      const float T = find_temp_cel(f.y) + 273;
      // Condensation starts below 240 K: 230 K gives 0.5, and 220 K or colder gives 1.
      const float cond = fltlim((T - 240) * -0.05f, 0, 1);
      if (cond > alpha) {
        c = 0;
        alpha = cond * f.ENGN_thro[e];
        exhaust = s;
      }
    }
    if (f.smoking) {
      c = 0;
      alpha = 1;
    }
    // Tested after the smoke system, so a failed engine's puff type wins over the smoke's.
    if (f.fail_stat[FAIL_ENGINE0 + e] == FAIL_FAILED) {
      c = 21;
      alpha = 1;
    }
    const float px = f.x + ox + dx * mnw.prd, py = f.y + oy + dy * mnw.prd,
                pz = f.z + oz + dz * mnw.prd;
    // An idle jet's exhaust (opacity from a closed throttle) would fill the
    // ring with puffs that never show; its flow-visualisation trail still
    // runs.
    if ((f.ENGN_running[e] || f.smoking || f.ENGN_burning[e]) && c >= 0) {
      if (alpha >= PUFF_FAINTEST)
        spawn_puff(px, py, pz, dx, dy, dz, env.local_y_cg, exhaust, 4, 7.5f * sqrtf(exhaust), c,
                   alpha, f.ENGN_propmode[e] == 3);
      if (p == 0 && scn.vis_math_level == 5)
        spawn_contrail(px, py, pz, dx, dy, dz, s, 0.5f * s, 15 * sqrtf(s), p, e);
    }
    // A deck or platform over water cancels the water test. Spray does not depend on the engine
    // running.
    const int over_water = poly_is_wet(f.i, f.j) && !env.over_carr && !env.over_frig && !env.over_obs;
    if (over_water || atm.rway_fric_code > 0)
      spawn_puff(px, py, pz, dx, dy, dz, env.local_y_cg, s, 4, 5, 35, 1, 0);
  }
}

static void tyre_smoke_and_sound(int p, float V)
{
  const acft_struct& a = pln[p];
  const flit_struct& f = flt[p];
  for (int g = 52; g <= 56; g++) {
    if (!a.part_eq[g] || !(a.gear_def[g] > 0)) continue;
    float gx, gy, gz;
    lcl_to_wrl(a.gear_xnodef[g], a.gear_ynodef[g], a.gear_znodef[g], &gx, &gy, &gz, p);
    // The slip between ground speed and rim speed: large just after touchdown or with a locked
    // wheel, near zero once the wheel has spun up.
    const float k0 = fabsf(f.tire_speed_term[g] - f.tire_speed_now[g]);
    // With a friction code set, or surf_tex at 49 or less, the puff follows the rolling speed
    // instead, so it lasts as long as the aircraft moves fast enough.
    const float k = (atm.rway_fric_code > 0 || env.surf_tex <= 49) ? f.tire_speed_term[g] : k0;
    // The puff grows to four tyre radii at 50 m/s: for a 0.3 m tyre, 25 m/s gives 0.6 m.
    const float M = fltlim(4 * a.gear_tirrad[g] * k / 50, 0, 4 * a.gear_tirrad[g]);
    if (k > 10)
      spawn_puff(f.x + gx, f.y + gy + M / 2, f.z + gz, 0, 0, 0, env.local_y_cg - M / 2, M, 1, 3,
                 33, 1, 0);
    if (p == 0 && (k0 > 10 || env.surf_tex <= 49) && !poly_is_wet(f.i, f.j)) {
      const float vol = fltlim(fabsf(f.vy) / 5 + V / 5, 0, 1);
      const int st = env.surf_tex;
      int sound = 19;
      // A sink rate above 2.54 m/s, which is 500 ft/min, overrides the choice by surface.
      if (f.vy < -2.54f) sound = 23;
      else if (st == 114 || st == 115 || st == 116 || st == 119 || st == 120 || st <= 49) sound = 21;
      else if (atm.rway_fric_code != 0) sound = 20;
      play_buffer(sound, 0, 1, vol);
    }
  }
}

static void rockets_and_jettison(int p)
{
  const acft_struct& a = pln[p];
  flit_struct& f = flt[p];
  if (p == 0 && set.jato_on && mnw.puff20) {
    float ox, oy, oz, vx, vy, vz;
    lcl_to_wrl(0, a.jato_Y, a.jato_Z, &ox, &oy, &oz, 0);
    const float th = a.jato_theta * con.degtorad;
    lcl_to_wrl(0, 4 * atm.a * sinf(th), 4 * atm.a * cosf(th), &vx, &vy, &vz, 0);
    spawn_puff(f.x + ox, f.y + oy, f.z + oz, vx, vy, vz, env.local_y_cg,
               0.005f * sqrtf(fltmax2(a.jato_thrust, 0)), 5, 10, 10, 1, 0);
  }
  // A drop in mass since the last call means a release and opens a trail of 4 seconds. The first
  // 0.1 s of a flight and a change of replay mode are left out, as the mass can jump there without
  // a release.
  if (msc.init_time > 0.1f && f.m_jettison < old_m_jettison[p] &&
      set.replay_mode == old_replay_mode)
    f.time_jett_over = mnw.elapsed_time + 4;
  old_m_jettison[p] = f.m_jettison;
  old_replay_mode = set.replay_mode;
  if ((p == 0 || set.drawacf) && !a.jett_is_slung && mnw.puff20 &&
      mnw.elapsed_time < f.time_jett_over) {
    float ox, oy, oz;
    lcl_to_wrl(0, a.Yarm[36] + a.body_Y[36][6][8], 0, &ox, &oy, &oz, p);
    spawn_puff(f.x + ox, f.y + oy, f.z + oz, f.vx, f.vy, f.vz, -99999, 1, 15, 10, 17, 1, 0);
  }
}

static void propellers(int p)
{
  const acft_struct& a = pln[p];
  flit_struct& f = flt[p];
  for (int e = 0; e < ACF_ENGINES; e++) {
    // 15 rad/s is 859 degrees per second; from there up the drawn propeller turns at a fixed 180
    // degrees per second.
    const float rate = (f.POINT_tacrad[e] < 15) ? f.POINT_tacrad[e] * con.radtodeg : 180.0f;
    // The same array holds the wheels' rotation at indices 52 to 56, written by wheels; the
    // engines use the lowest indices.
    f.tire_prop_rot[e] = fltwrap(f.tire_prop_rot[e] - mnw.prd * rate * a.prop_dir[e], 0, 360);
  }
}

// Marker lamps and tones, the stall and gear horn and the rain, ten times
// a second.
static void user_tenth()
{
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  nav.OM_lit = nav.MM_lit = nav.IM_lit = 0;
  // The region's navigation aids come with the world database; until then
  // no marker is in range, which re-arms the marker tones.
  nav.marker_audio_working = 1;
  old_OM_lit = nav.OM_lit;
  old_MM_lit = nav.MM_lit;
  old_IM_lit = nav.IM_lit;

  const int gear_cond =
      a.gearhornEQ && a.gear_retract && f.ENGN_thro[0] < 0.01f && set.gear_handle == 0;
  // Rearmed once throttle, gear handle or equipment no longer call for the horn, so silencing it
  // lasts only until the condition ends.
  if (!gear_cond) nav.gear_audio_working = 1;
  const int warn = f.stallwarning || (gear_cond && nav.gear_audio_working);
  if (warn != o_warn && (a.has_stallwarn || a.gearhornEQ)) {
    if (warn) play_buffer(13, 1, 1, 1);
    else stop_buffer(13);
  }
  o_warn = warn;

  const int rain = atm.temp_sea_C > 0 && atm.prec_rat > 0.01f;
  if (rain != o_rain) {
    if (rain) play_buffer(11, 1, 1, 0);
    else stop_buffer(11);
  }
  o_rain = rain;
}

static void radio_chatter()
{
  if (mnw.planet != 0 || !set.radio_chatter) return;
  // Holds back while a spoken message is still within its time.
  if (!(mnw.elapsed_time > mnw.verbal_timeout)) return;
  if (fpl.onfile || fpl.activated || atc.vectors_in_progress) return;
  if (!chatter_started) {
    chatter_started = 1;
    // The first chatter comes 5 to 30 seconds into the clock.
    chatter_next_time = 5 + 25 * (float)rand15() / 32767.0f;
  }
  if (msc.totl_time > chatter_next_time) {
    // rand15 stays below 32768, so k is 0..49 and the sounds are 45 to 94.
    const int k = (int)((long)rand15() * 50 / 32768);
    play_buffer(45 + k, 0, 1, 1);
    // The pause starts after the sound has ended. With radio_busy_fac at 1 it lasts 1 to 4
    // seconds, at 0 it lasts 30 to 120.
    chatter_next_time = msc.totl_time + net.sound_duration[45 + k] +
                        (0.5f + 1.5f * (float)rand15() / 32767.0f) * (60 - 58 * msc.radio_busy_fac);
  }
}

static void ground_proximity()
{
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  if (!(a.warn1EQ || a.warn2EQ) || !set.warn_bb) return;
  const float H = f.y_agl * con.mtrstoft, W = f.vy * con.msctofpm;
  if (H < 2500 && msc.totl_time > sink_next_time) {
    sink_next_time = msc.totl_time + 2;
    // Sink limits in ft/min that widen with height: at 500 ft they are -1800 and -2600, or -3000
    // and -4250 with warn2EQ.
    float L1 = -1.6f * H - 1000, L2 = -2.2f * H - 1500;
    if (a.warn2EQ) {
      L1 = -4.0f * H - 1000;
      L2 = -5.5f * H - 1500;
    }
    // The steeper limit is tested first, since a sink rate beyond L2 is also beyond L1. The gear
    // warning sounds only when neither limit is passed.
    if (W < L2) play_buffer(25, 0, 1, 1);
    else if (W < L1) play_buffer(24, 0, 1, 1);
    else if (set.gear_handle == 0 && H < 500 && f.vy < 0 && f.v_ind < a.Vfe) play_buffer(26, 0, 1, 1);
  }
  // On the ground the flags keep their last airborne values, so a height already called out sounds
  // again only after a climb back above it.
  if (f.onground_all) return;
  // Several heights may be crossed between two checks: falling from 105 to 45 ft plays those for
  // 100 and 50.
  for (int k = 0; k < 11; k++) {
    const int below = H < callout_ft[k];
    if (below && !o_blo[k]) play_buffer(31 + k, 0, 1, 1);
    o_blo[k] = below;
  }
}

void update_plane_cycle(int p)
{
  // The alert does not end the frame; the slot is still processed afterwards.
  if (mnw.planet != 0 && mnw.planet != 1)
    MACIBM_alert(0, "Bad planet type!", "Only Earth and Mars supported now!", "", "", 16);
  if (p < 0 || p >= ACFT_SLOTS) return;
  flit_struct& f = flt[p];

  // Runs before the slot is moved, so latitude, longitude and the user's terrain height belong to
  // the position at the start of the frame.
  slot_latlon(p);
  if (p == 0) user_position(f.vy);

  // The order decides the driver: the network comes first, even for slot 0. While replaying, a
  // slot other than 0 that the network does not drive is not moved.
  if (loc_from_net(p)) update_with_net(p);
  else if (p == 0 && !set.replay_mode) update_with_fullsim1(0);
  else if (p == 0) update_with_replay(0);
  else if (!set.replay_mode) update_with_AI(p);

  update_def_angles(p);
  // Follows update_def_angles, so the half-steps come after both the inputs and the moving parts.
  // For a slot 0 driven by the network, half_step advances only the clocks.
  if (p == 0 && !set.replay_mode) update_with_fullsim2(0);

  wheels(p);
  // Taken from the velocity again because f.v is not refreshed for a slot moved by
  // update_with_net.
  const float V = sqrtf(f.vx * f.vx + f.vy * f.vy + f.vz * f.vz);
  if (mnw.puff20) engine_puffs(p, V);
  if (p == 0 || set.drawacf) tyre_smoke_and_sound(p, V);
  rockets_and_jettison(p);
  propellers(p);

  if (p != 0) return;
  maintain_sounds();
  // Without avionics power the horn, rain, chatter, controller and ground warnings below are all
  // skipped; maintain_sounds has already run.
  if (!avio_working()) return;
  if (mnw.puff10) user_tenth();
  if (pln[0].ac_type == 1 && f.POINT_pitch_deg[0] > pln[0].min_pitch[0] + 1 &&
      f.POINT_tacrad[0] < pln[0].RSC_mingreen_prp && mnw.puff02)
    play_buffer(30, 0, 1, 1);
  radio_chatter();
  if (mnw.puff1) {
    if (fpl.onfile && fpl.activated) handle_plan(0);
    // Running approach vectors: the request being vectored is put to the
    // controller again, who speaks only when the heading or altitude to
    // give has changed, and hands off at the localizer.
    if (atc.vectors_in_progress) controller_respond(atc.command_string);
  }
  if (mnw.puff02) LSO_respond();
  if (mnw.puff1) ground_proximity();
}
