// INITGEN_trim.cpp -- a start in the air begins trimmed.  The pitch
// attitude, the elevator, aileron and rudder trims, the bank and the
// throttle (for an aircraft without engines the angle of its glide) that
// hold the start speed level, without sideslip, with the pilot's hands off
// are found by flying the aircraft's own model in short trial flights from
// the start, put back before each.  A start the aircraft cannot hold
// (below its stall, beyond what its engines give, beyond a rotor's
// never-exceed speed) is moved to the nearest speed it can hold and said so
// once in "Error.out"; one above its ceiling, that holds no speed there, is
// lowered to the highest height it holds, and said so.  A carburetted engine
// throttled back into the range where its carburettor ices, in air that
// ices it, is flown with carburettor heat on, as a pilot flies an approach,
// and the trim is found again with the power the heat takes.  A
// helicopter's start is trimmed the same way, its main rotor's collective
// taking the throttle's place (its governor keeps the throttle) and found
// together with the pitch attitude and the cyclic's trim: in the trial
// flights the collective holds the height, the attitude the speed.  A
// start at no speed is trimmed too: a helicopter's as a hover, an
// aeroplane's at the slowest speed it holds.  The whole search is given a
// fixed share of processor time, so no start freezes the window: what it
// found when that is spent is the start's trim.
#include <time.h>

#include <cmath>
#include <cstdio>
#include <utility>

#include "FLTCALC.h"
#include "FUNCT.h"
#include "INITGEN.h"
#include "INLINE.h"
#include "INTEG.h"
#include "KL_DRPLANE.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "PROPEL.h"

namespace {

constexpr float kTrialDt = 0.02f;      // s: the frame of the trial flights
constexpr int kTrialFrames = 25;       // a trial flight: half a second
constexpr int kRotorTrialFrames = 92;  // a helicopter's: four swings of its stability
constexpr int kSettleFrames = 750;     // at most, for the engines to follow a new throttle
constexpr int kInnerSteps = 12;        // Newton steps on pitch and trim
constexpr int kOuterSteps = 10;        // secant steps on throttle or glide angle
constexpr float kClimbTol = 0.05f;     // m/s of climb gained over a trial
constexpr float kPitchTol = 0.05f;     // degrees a second of pitch rate at its end
constexpr float kRollTol = 0.01f;      // degrees a second of roll and yaw rate at its end
constexpr float kSlipTol = 0.005f;     // degrees of sideslip at its end
constexpr float kSpeedTol = 0.01f;     // m/s of airspeed gained over a trial
constexpr float kTrimLimit = 0.98f;    // the trim wheel short of its stop
constexpr float kThrottleMargin = 0.97f;  // a throttle trim holds below this of its travel
constexpr float kCollMargin = 0.15f;   // and a rotor's collective short of its top by this of its range
constexpr float kSpeedStep = 1.05f;    // the search for a speed the aircraft can hold
constexpr int kSpeedTries = 30;
constexpr int kSpeedHalvings = 4;      // of the ratio between a speed that holds and one that fails
constexpr float kSpeedCeiling = 2;     // the search goes at most to twice the start's speed
constexpr float kRotorSpeedStep = 1.15f;  // a rotor's, coarser: each of its trims flies longer
constexpr float kCeilingStep = 1500;   // ft: the steps down to a height a start holds, at least,
constexpr float kCeilingShare = 0.2f;  // or this share of the start's height above the ground
constexpr int kCeilingSteps = 20;
constexpr int kCeilingHalvings = 4;    // then halved, to within a sixteenth of a step of the highest
constexpr float kCeilingFloor = 1000;  // ft above the ground: no lower than this
constexpr float kRotorLeastPower = 0.45f;  // of its never-exceed speed: a rotor's speed of least power
constexpr float kRotorNear = 1.5f;       // a rotor's trim within this many of its tolerances
constexpr int kRotorGiveUp = 6;        // steps, after which one still this many off is given up
constexpr float kRotorFar = 20;
constexpr float kHoverSpeed = 2;       // m/s: the least speed a rotor's slip is judged at
constexpr double kSearchTime = 0.38;   // s of processor time for the search
constexpr double kTrimTime = 0.47;     // and for the whole trim, the last settling included

double g_began = 0;   // processor time the trim began at, s

double cpu_seconds()
{
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return (double)ts.tv_sec + 1e-9 * (double)ts.tv_nsec;
}

// The search's share of processor time is spent; `limit` the whole trim's.
bool out_of_time(double limit = kSearchTime) { return cpu_seconds() - g_began > limit; }

// The start as the flight start left it, and the same with its engines
// run up to the throttle being tried.
flit_struct g_start, g_settled;
substep_struct g_stp;
// Metres the start is lowered by: one above its ceiling is moved down to a
// height it holds.
float g_lower = 0;

struct trial {
  float the = 0;    // pitch, degrees
  float elv = 0;    // elevator trim, -1..1
  float thro = 0;   // throttle lever of every engine
  float gam = 0;    // path angle, degrees (gliders)
  float ail = 0;    // aileron trim, -1..1
  float rud = 0;    // rudder trim, -1..1
  float phi = 0;    // bank, degrees
  float coll = 0;   // main rotor's collective pitch, degrees (helicopters)
};

// What a trial flight ends with: climb gained, pitch rate, airspeed
// gained, roll and yaw rates, sideslip.
struct residual {
  float climb, q, speed;
  int stall;
  float p, r, beta;
};

bool powered() { return pln[0].num_engines > 0; }

bool rotor() { return pln[0].ac_type == 1; }

float throttle_max()
{
  const float m = pln[0].throtmax_FWD;
  return m > 0 ? m : 1.0f;
}

void set_throttle(flit_struct& f, float t)
{
  for (int e = 0; e < pln[0].num_engines && e < ACF_ENGINES; e++) f.ENGN_thro[e] = t;
}

// Puts the airframe back to the start, flying at v along the start's
// heading on the path angle of t, without sideslip, with the attitude and
// trim of t; the engines stay as g_settled has them.
void place(float v, const trial& t)
{
  flit_struct& f = flt[0];
  f = g_settled;
  stp = g_stp;
  const flit_struct& s = g_start;
  f.double_x = s.double_x;
  f.double_y = s.double_y - g_lower;
  f.double_z = s.double_z;
  f.x = s.x;
  f.y = s.y - g_lower;
  f.z = s.z;
  f.h = s.h - g_lower;   // the air's density is taken at it
  for (int k = 0; k < ACF_TANKS; k++) f.m_fuel[k] = s.m_fuel[k];
  f.the = t.the;
  f.psi = s.psi;
  f.phi = t.phi;
  init_quaternion(f.the, f.psi, f.phi, f.q);
  f.elv_trim = t.elv;
  f.ail_trim = t.ail;
  f.rud_trim = t.rud;
  if (rotor()) f.POINT_pitch_deg[0] = t.coll;
  else set_throttle(f, t.thro);
  // The start's velocity is level along its heading at the aircraft (the
  // region's frame tilts away from its centre); the trial's is the same
  // direction tilted by the path angle, through the air.
  const float n = sqrtf(s.vx * s.vx + s.vy * s.vy + s.vz * s.vz);
  const float ps = s.psi * con.degtorad;
  const float ex = n > 0 ? s.vx / n : sinf(ps), ey = n > 0 ? s.vy / n : 0, ez = n > 0 ? s.vz / n : -cosf(ps);
  const float g = t.gam * con.degtorad, cg = cosf(g), sg = sinf(g);
  float ax = v * cg * ex, ay = v * (cg * ey + sg), az = v * cg * ez;
  // Through the air along the plane of the wings' symmetry: the frame
  // tilts that direction off the heading by a little, and a bank leans it.
  integ_air_angles(0);
  float rx, ry, rz;
  lcl_to_wrl(1, 0, 0, &rx, &ry, &rz, 0);
  const float side = ax * rx + ay * ry + az * rz;
  ax -= side * rx;
  ay -= side * ry;
  az -= side * rz;
  const float m = sqrtf(ax * ax + ay * ay + az * az);
  if (m > 0) {
    ax *= v / m;
    ay *= v / m;
    az *= v / m;
  }
  f.vx = ax + atm.wind_X;
  f.vy = ay + atm.wind_Y;
  f.vz = az + atm.wind_Z;
  f.P = f.Q = f.R = 0;
  f.Prad = f.Qrad = f.Rrad = 0;
  integ_air_angles(0);
  integ_speeds(0);
  set_vel_flight_restart();
}

// One frame as the cycle flies it with nobody at the controls.
void frame()
{
  mnw.prd = kTrialDt;
  update_air_at_aircraft();
  update_engines_fuel();
  fullsim1_hands_off();
  update_def_angles(0);
  update_with_fullsim2(0);
}

float thrust_now()
{
  float T = 0;
  for (int p = 0; p < pln[0].num_thrustpoints && p < ACF_ENGINES; p++) T += flt[0].POINT_thrust[p];
  return T;
}

// The engines run up (or down) to the throttle of t with the airframe held
// at the start, until their thrust no longer moves.
void settle(float v, const trial& t)
{
  if (!powered()) return;
  float last = 0;
  int still = 0;
  for (int k = 0; k < kSettleFrames && still < 10 && !(k > 0 && out_of_time(kTrimTime)); k++) {
    place(v, t);
    frame();
    const float T = thrust_now();
    still = fabsf(T - last) <= 1e-4f * fmaxf(fabsf(T), 1.0f) ? still + 1 : 0;
    last = T;
    g_settled = flt[0];
  }
}

residual fly(float v, const trial& t)
{
  place(v, t);
  const float vy0 = flt[0].vy;
  // A rotor's stability swings its cyclic against the lag of the disc a
  // couple of times a second: its trials last four of those swings and are
  // judged by their mean rates over the last two, once the swing has set
  // in, not by where the swing left them.
  const int frames = rotor() ? kRotorTrialFrames : kTrialFrames, half = frames / 2;
  float P = 0, Q = 0, R = 0;
  for (int k = 0; k < frames; k++) {
    frame();
    if (k < frames - half) continue;
    P += flt[0].P / half;
    Q += flt[0].Q / half;
    R += flt[0].R / half;
  }
  const flit_struct& f = flt[0];
  residual r{f.vy - vy0, f.Q, f.av - v, integ_stall_warning(0), f.P, f.R, f.Beta};
  if (rotor()) {
    r.q = Q;
    r.p = P;
    r.r = R;
    // A rotor's speed and slip are read from its velocity along and across
    // the start's heading, which a hover has too: its speed signed, its
    // slip the angle it would have at a walking pace at least.
    const float ps = g_start.psi * con.degtorad, hx = sinf(ps), hz = -cosf(ps);
    const float ax = f.vx - atm.wind_X, az = f.vz - atm.wind_Z;
    const float along = ax * hx + az * hz, side = -ax * hz + az * hx;
    r.speed = along - v;
    r.beta = atan2f(side, fmaxf(along, kHoverSpeed)) / con.degtorad;
  }
  for (float x : {r.climb, r.q, r.speed, r.p, r.r, r.beta})
    if (!std::isfinite(x)) return {1e3f, 1e3f, -1e3f, 1, 1e3f, 1e3f, 1e3f};
  return r;
}

// Solves the linear step of a Newton iteration in n (2 or 3) unknowns:
// the changes s that bring the residuals r to zero, given their
// differences J[i][k] per unit of unknown k.  False when the residuals do
// not tell the unknowns apart.
bool newton_step(int n, float J[3][3], const float* r, float* s)
{
  float a[3][4];
  for (int i = 0; i < n; i++) {
    for (int k = 0; k < n; k++) a[i][k] = J[i][k];
    a[i][n] = -r[i];
  }
  for (int c = 0; c < n; c++) {
    int best = c;
    for (int i = c + 1; i < n; i++)
      if (fabsf(a[i][c]) > fabsf(a[best][c])) best = i;
    if (!std::isfinite(a[best][c]) || fabsf(a[best][c]) < 1e-9f) return false;
    for (int k = 0; k <= n; k++) std::swap(a[c][k], a[best][k]);
    for (int i = 0; i < n; i++) {
      if (i == c) continue;
      const float m = a[i][c] / a[c][c];
      for (int k = c; k <= n; k++) a[i][k] -= m * a[c][k];
    }
  }
  for (int i = 0; i < n; i++) {
    s[i] = a[i][n] / a[i][i];
    if (!std::isfinite(s[i])) return false;
  }
  return true;
}

// A trial that ended neither climbing nor pitching (near enough to judge
// its speed by).
bool level(const residual& r) { return fabsf(r.climb) < 4 * kClimbTol && fabsf(r.q) < 4 * kPitchTol; }

bool trimmed(const residual& r)
{
  if (rotor() && fabsf(r.speed) >= kSpeedTol) return false;
  return fabsf(r.climb) < kClimbTol && fabsf(r.q) < kPitchTol && fabsf(r.p) < kRollTol && fabsf(r.r) < kRollTol &&
         fabsf(r.beta) < kSlipTol;
}

// Pitch and elevator trim that leave a trial neither climbing (against
// its path) nor pitching, and bank, aileron and rudder trim that leave it
// neither rolling nor yawing nor slipping, by Newton steps with
// differences (the two sets taken apart: each moves the other's rates
// little).  Answers the trial's end.
float miss(const residual& r)
{
  return fmaxf(fmaxf(fabsf(r.climb) / kClimbTol, fabsf(r.q) / kPitchTol),
               fmaxf(fmaxf(fabsf(r.speed) / kSpeedTol, fabsf(r.p) / kPitchTol), fabsf(r.r) / kPitchTol));
}

residual pitch_and_trim(float v, trial& t)
{
  residual r = fly(v, t);
  residual best_r = r;
  trial best_t = t;
  // A rotor's steps stop once they come within a few of its tolerances:
  // the swing of its stability leaves nothing nearer to gain.
  // Steps that have come nowhere near after a few leave a speed the rotor
  // does not hold: the search moves on.
  auto near = [&] { return rotor() && miss(best_r) < kRotorNear; };
  auto hopeless = [&](int it) { return rotor() && it >= kRotorGiveUp && miss(best_r) > kRotorFar; };
  for (int it = 0; it < (rotor() ? 2 * kInnerSteps : kInnerSteps) && !trimmed(r) && !near() && !hopeless(it) &&
                  !out_of_time();
       it++) {
    const float dt = 0.25f, de = 0.01f, db = 0.25f;
    trial tt = t, te = t, tb = t, ta = t, tr = t;
    tt.the += dt;
    te.elv += de;
    tb.phi += db;
    ta.ail += de;
    tr.rud += de;
    const residual rt = fly(v, tt), re = fly(v, te), rb = fly(v, tb), ra = fly(v, ta), rr = fly(v, tr);
    float J[3][3] = {{(rt.climb - r.climb) / dt, (re.climb - r.climb) / de, 0},
                     {(rt.q - r.q) / dt, (re.q - r.q) / de, 0},
                     {(rt.speed - r.speed) / dt, (re.speed - r.speed) / de, 0}};
    const float lon_r[3] = {r.climb, r.q, r.speed};
    float lon_s[3] = {0, 0, 0};
    // A rotor's collective is found with them: the speed a trial gains
    // answers to the attitude as much as to anything.
    const float dc = 0.25f;
    if (rotor()) {
      trial tc = t;
      tc.coll += dc;
      const residual rc = fly(v, tc);
      J[0][2] = (rc.climb - r.climb) / dc;
      J[1][2] = (rc.q - r.q) / dc;
      J[2][2] = (rc.speed - r.speed) / dc;
    }
    const bool lon = newton_step(rotor() ? 3 : 2, J, lon_r, lon_s);
    float L[3][3] = {{(rb.p - r.p) / db, (ra.p - r.p) / de, (rr.p - r.p) / de},
                     {(rb.r - r.r) / db, (ra.r - r.r) / de, (rr.r - r.r) / de},
                     {(rb.beta - r.beta) / db, (ra.beta - r.beta) / de, (rr.beta - r.beta) / de}};
    const float lat_r[3] = {r.p, r.r, r.beta};
    float lat_s[3] = {0, 0, 0};
    const bool lat = newton_step(3, L, lat_r, lat_s);
    if (!lon && !lat) break;
    if (lon) {
      t.the += fltlim(lon_s[0], -3, 3);
      t.elv = fltlim(t.elv + fltlim(lon_s[1], -0.2f, 0.2f), -1, 1);
      if (rotor()) t.coll = fltlim(t.coll + fltlim(lon_s[2], -2, 2), pln[0].min_pitch[0], pln[0].max_pitch[0]);
    }
    if (lat) {
      t.phi = fltlim(t.phi + fltlim(lat_s[0], -2, 2), -15, 15);
      t.ail = fltlim(t.ail + fltlim(lat_s[1], -0.2f, 0.2f), -1, 1);
      t.rud = fltlim(t.rud + fltlim(lat_s[2], -0.2f, 0.2f), -1, 1);
    }
    r = fly(v, t);
    if (rotor() && miss(r) < miss(best_r)) {
      best_r = r;
      best_t = t;
    }
  }
  // A rotor's steps wander about its trim in what is left of the swing:
  // the nearest they came.
  if (rotor()) {
    t = best_t;
    return best_r;
  }
  return r;
}

enum class verdict { held, too_slow, too_fast };

// The trim at airspeed v: throttle (or glide angle) by secant steps on the
// speed a trial gains, pitch and trim inside.  t carries the first guess in
// and the result out.
verdict trim_at(float v, trial& t, residual& out)
{
  const bool eng = powered();
  const float umax = eng ? throttle_max() : 0;
  auto u_of = [&](const trial& x) { return eng ? x.thro : x.gam; };
  auto set_u = [&](trial& x, float u) {
    if (eng) x.thro = fltlim(u, 0, umax);
    else x.gam = fltlim(u, -30, 0);
  };
  settle(v, t);
  residual r = pitch_and_trim(v, t);
  if (rotor()) {
    // The collective was found inside; once more with the rotor's speed
    // governed to the collective found.
    settle(v, t);
    out = r = pitch_and_trim(v, t);
    // A collective near its top leaves the disc no margin: the trim holds
    // in the trials but not hands-off for long (near the ceiling the
    // governor opens the throttle once let go, and it climbs).
    const float top = pln[0].max_pitch[0] - kCollMargin * (pln[0].max_pitch[0] - pln[0].min_pitch[0]);
    return level(r) && fabsf(r.speed) < 4 * kSpeedTol && t.coll < top ? verdict::held : verdict::too_fast;
  }
  float u_prev = u_of(t), s_prev = r.speed;
  bool have_prev = false;
  for (int it = 0; it < kOuterSteps && fabsf(r.speed) >= kSpeedTol && !out_of_time(); it++) {
    float u;
    if (!have_prev) {
      const float step = eng ? 0.1f * umax : 1.0f;
      u = u_of(t) + (r.speed < 0 ? step : -step);
    } else {
      const float du = u_of(t) - u_prev, ds = r.speed - s_prev;
      u = fabsf(ds) > 1e-6f ? u_of(t) - r.speed * du / ds : u_of(t) + (r.speed < 0 ? 0.05f : -0.05f);
    }
    u_prev = u_of(t);
    s_prev = r.speed;
    have_prev = true;
    trial n = t;
    set_u(n, u);
    if (u_of(n) == u_prev) break;   // pinned at a stop
    t = n;
    settle(v, t);
    r = pitch_and_trim(v, t);
  }
  out = r;
  if (r.stall || t.elv >= kTrimLimit) return verdict::too_slow;
  if (t.elv <= -kTrimLimit) return verdict::too_fast;
  // At full throttle a trim holds in the trials but not for long: the
  // least change of the air takes the aircraft off it (near its ceiling).
  if (level(r) && fabsf(r.speed) < 4 * kSpeedTol && !(eng && t.thro > kThrottleMargin * umax)) return verdict::held;
  // Short of speed at full throttle, or gaining it at idle.
  if (r.speed < 0) return v < 1.3f * pln[0].est_Vs ? verdict::too_slow : verdict::too_fast;
  return verdict::too_fast;
}

struct world_keep {
  float init_time, totl_time, net_time, prd;
  float AS_ptch, AS_roll, AS_hdng, YK_ptch, YK_roll, YK_hdng;
  float jet_line[2][3], tow_line[2][3], jet_vel[3];
  int cycout;
};

// Keeps the world's state the trial flights move (kept = 1) or puts it
// back (kept = 0): one list for both ways.
void exchange_world(world_keep& k, bool keep)
{
  auto x = [keep](float& kept, float& live) { keep ? kept = live : live = kept; };
  x(k.init_time, msc.init_time);
  x(k.totl_time, msc.totl_time);
  x(k.net_time, mnw.net_time);
  x(k.prd, mnw.prd);
  x(k.AS_ptch, mnw.AS_ptch);
  x(k.AS_roll, mnw.AS_roll);
  x(k.AS_hdng, mnw.AS_hdng);
  x(k.YK_ptch, mnw.YK_ptch);
  x(k.YK_roll, mnw.YK_roll);
  x(k.YK_hdng, mnw.YK_hdng);
  for (int i = 0; i < 2; i++)
    for (int c = 0; c < 3; c++) {
      x(k.jet_line[i][c], env.jet_line[i][c]);
      x(k.tow_line[i][c], env.tow_line[i][c]);
    }
  for (int c = 0; c < 3; c++) x(k.jet_vel[c], env.jet_vel[c]);
  if (keep) k.cycout = set.cycout;
  else set.cycout = k.cycout;
}

// The trim at speed v at the start's place lowered by `lower` metres;
// answers whether it holds, t carrying the first guess in and the trim out.
bool holds_lowered(float lower, float v, trial& t)
{
  g_lower = lower;
  residual r;
  return trim_at(v, t, r) == verdict::held;
}

// Lowers the start (g_lower) to the highest height that holds level flight
// at v, in steps and then by halving the last step; t the trim there.
// Answers false, the start not lowered, when none above the floor holds.
bool lower_to_ceiling(float v, trial& t)
{
  const float ft = con.fttomtrs, room = g_start.y - env.local_y_cg - kCeilingFloor * ft;
  float held = -1, failed = 0;
  trial good = t;
  // One height tried, from the last trim that held; it becomes the
  // highest that holds or the lowest that fails.
  auto try_at = [&](float lower) {
    trial tl = good;
    if (holds_lowered(lower, v, tl)) {
      held = lower;
      good = tl;
    } else {
      failed = lower;
    }
  };
  const float step = fmaxf(kCeilingStep * ft, kCeilingShare * (g_start.y - env.local_y_cg));
  for (int k = 1; k <= kCeilingSteps && held < 0 && !out_of_time(); k++) {
    const float lower = k * step;
    if (lower > room) break;
    try_at(lower);
  }
  if (held < 0) {
    g_lower = 0;
    return false;
  }
  for (int k = 0; k < kCeilingHalvings && !out_of_time(); k++) try_at(0.5f * (held + failed));
  g_lower = held;
  t = good;
  return true;
}

// The trim at the start's speed v0, or failing that at the nearest speed
// that holds (or comes nearest to holding).  Answers whether one holds.
//
// A start that fails is tried next at the speed the aircraft most surely
// holds at that height (the probe: a rotor's speed of least power, a wing's
// a third above its stall).  When the probe holds, the nearest speed is
// found by halving the ratio between it and the start's speed (or the
// rotor's never-exceed speed); when it fails short of power, with the
// throttle or the collective at its top, no speed holds there and the start
// is lowered; otherwise the speeds are walked in steps from the start.
bool search(float v0, trial& best_t, float& best_v)
{
  trial t;
  t.the = g_start.the;
  t.elv = 0;
  t.thro = powered() ? g_start.ENGN_thro[0] : 0;
  t.gam = powered() ? 0 : -3;
  const acft_struct& a = pln[0];
  const float coll0 = a.min_pitch[0] + 0.4f * (a.max_pitch[0] - a.min_pitch[0]);
  const float top = a.max_pitch[0] - kCollMargin * (a.max_pitch[0] - a.min_pitch[0]);
  t.coll = coll0;
  residual r;
  // A rotor's speeds end at its never-exceed speed: one asked beyond it is
  // not tried, its search begins there.
  const float w_min = rotor() ? 0.5f * a.est_Vs : a.est_Vs;
  const float step = rotor() ? kRotorSpeedStep : kSpeedStep;
  // An aeroplane asked below its stall (at no speed at all, say) is not
  // tried there.  The probe of a wing is true airspeed at the start's
  // height (on Mars, whose thin air the stall estimate does not follow,
  // nine tenths of its normal-operating speed).
  const bool below = !rotor() && v0 < w_min;
  const float sigma = fmaxf(atm.crtsig, 1e-3f);
  const float w_probe = rotor()              ? kRotorLeastPower * a.Vne * con.ktstomsc
                        : mnw.planet == 1    ? 0.9f * a.Vno * con.ktstomsc
                                             : 1.3f * a.est_Vs / sqrtf(sigma);
  const float w_max = rotor() ? a.Vne * con.ktstomsc : kSpeedCeiling * fmaxf(v0, w_probe);
  const bool beyond = v0 > w_max;
  const verdict first = beyond ? verdict::too_fast : below ? verdict::too_slow : trim_at(v0, t, r);
  best_t = t;
  best_v = v0;
  if (first == verdict::held) return true;
  float best_speed = !beyond && !below && level(r) && !r.stall ? fabsf(r.speed) : 1e9f;
  // Each speed starts from the last trim that flew level, so a guess gone
  // wild at one speed does not carry into the next.  (A rotor's speeds each
  // start from the first guess: its trim at one that failed leaves its
  // collective and attitude stuck where the disc stalled.)
  const trial t0 = !rotor() && !beyond && !below && level(r) ? t : trial{g_start.the, 0, t.thro, t.gam, 0, 0, 0, coll0};
  auto consider = [&](float w, const trial& tw) {
    if (!level(r) || r.stall || fabsf(r.speed) >= best_speed) return;
    best_speed = fabsf(r.speed);
    best_t = tw;
    best_v = w;
  };

  trial tp = t0;
  const verdict vp = out_of_time() ? verdict::too_fast : trim_at(w_probe, tp, r);
  if (vp == verdict::held) {
    // (Below the stall the other end is the stall itself, the probe's speed
    // over 1.3.)
    float good = w_probe, bad = beyond ? w_max : below ? w_probe / 1.3f : v0;
    trial tg = tp;
    if (beyond) {
      // The rotor's never-exceed speed itself, when it holds there.
      trial tw = tp;
      if (!out_of_time() && trim_at(w_max, tw, r) == verdict::held) {
        good = w_max;
        tg = tw;
      }
    }
    for (int k = 0; k < kSpeedHalvings && good != w_max && !out_of_time(); k++) {
      const float w = sqrtf(good * bad);
      trial tw = rotor() ? tp : tg;
      if (trim_at(w, tw, r) == verdict::held) {
        good = w;
        tg = tw;
      } else {
        bad = w;
      }
    }
    best_t = tg;
    // Within a hundredth of the start's speed the start is one it holds, as
    // nearly as the trials tell.
    best_v = fabsf(good - v0) < 0.01f * v0 ? v0 : good;
    return true;
  }
  consider(w_probe, tp);
  const bool short_of_power =
      powered() && (rotor() ? tp.coll >= top : tp.thro >= throttle_max() - 1e-3f && r.speed < 0 && !r.stall);
  if (!short_of_power) {
    // Neither: the speeds in steps, away from the side the start failed
    // on, then the other way should that run out.
    bool held = false;
    for (int side = 0; side < 2 && !held; side++) {
      const bool faster = (first == verdict::too_slow) == (side == 0);
      float w = beyond ? w_max * step : below ? w_probe / step : v0;
      trial good = t0;
      for (int k = 0; k < kSpeedTries && !held && !out_of_time(); k++) {
        w = faster ? w * step : w / step;
        if (w > w_max || (w < w_min && !faster)) break;
        if (w < w_min) continue;   // a start below the stall: faster, up to it
        trial tw = good;
        const verdict vd = trim_at(w, tw, r);
        if (!level(r) || r.stall) continue;
        if (!rotor()) good = tw;
        if (vd == verdict::held) {
          held = true;
          best_t = tw;
          best_v = w;
        } else {
          consider(w, tw);
        }
      }
    }
    if (held) return true;
  }
  // No speed held there: the highest height that holds, at the probe's
  // speed (the one a lower height most surely holds), the start left at
  // the speed that came nearest when none does.
  if (best_speed == 1e9f) {
    best_v = w_probe;
    best_t = tp;
  }
  trial tl = tp;
  if (!powered() || out_of_time() || !lower_to_ceiling(w_probe, tl)) return false;
  best_v = w_probe;
  best_t = tl;
  return true;
}

// The engines of the trimmed start that would gather carburettor ice:
// carburetted, heat off, turning between idle and the green arc, in air
// between -5 and 25 degrees, have their heat turned on in f.  Answers
// whether there was one.
bool heat_icing_carburettors(flit_struct& f)
{
  const float T = f.temp_amb_C;
  if (T < -5 || T > 25) return false;
  bool any = false;
  for (int e = 0; e < pln[0].num_engines && e < ACF_ENGINES; e++) {
    if (pln[0].en_type[e] != ENGN_CARB || f.ENGN_heat[e] >= 0.5f) continue;
    const float w = f.ENGN_tacrad[e];
    if (w < pln[0].RSC_idlespeed_eng || w > pln[0].RSC_mingreen_eng) continue;
    any = true;
    f.ENGN_heat[e] = 1;
  }
  return any;
}

}  // namespace

float trim_air_start()
{
  flit_struct& f = flt[0];
  const float v0 = f.v;
  // A gyrocopter, a tilt-rotor and a body without a wing are left as
  // placed.
  const bool winged = pln[0].part_eq[8] || pln[0].part_eq[9];
  if (!(v0 >= 0) || !(rotor() || (pln[0].ac_type == 0 && winged))) return v0;
  g_began = cpu_seconds();
  world_keep kept;
  exchange_world(kept, true);
  set.cycout = 0;
  fullsim1_hands_off_begin();
  g_start = f;
  g_settled = f;
  g_stp = stp;
  g_lower = 0;
  const float h0 = f.h;
  update_air_at_aircraft();   // the start's own air, for its speeds

  trial best_t;
  float best_v;
  bool held = search(v0, best_t, best_v);
  settle(best_v, best_t);
  if (heat_icing_carburettors(g_settled) && !out_of_time()) {
    for (int e = 0; e < ACF_ENGINES; e++) g_start.ENGN_heat[e] = g_settled.ENGN_heat[e];
    g_lower = 0;
    held = search(v0, best_t, best_v);
  }

  settle(best_v, best_t);
  place(best_v, best_t);
  exchange_world(kept, false);
  fullsim1_hands_off_end();
  f.h = f.h_ind = h0 - g_lower;
  f.v = sqrtf(f.vx * f.vx + f.vy * f.vy + f.vz * f.vz);
  set_vel_flight_restart();
  if ((best_v != v0 || g_lower > 0) && xer) {
    if (g_lower > 0)
      fprintf(xer, "The %s cannot hold level flight at %.0f ft at any speed: it starts %.0f ft lower, at %.0f ft and %.0f kt, the highest it holds.\n",
              set.plane_name[0], h0 / con.fttomtrs, g_lower / con.fttomtrs, f.h / con.fttomtrs, best_v * con.msctokts);
    else if (held)
      fprintf(xer, "The %s cannot hold level flight at %.0f kt and %.0f ft: it starts at %.0f kt, the nearest speed it holds.\n",
              set.plane_name[0], v0 * con.msctokts, f.h / con.fttomtrs, best_v * con.msctokts);
    else
      fprintf(xer, "The %s cannot hold level flight at %.0f ft at any speed: it starts at %.0f kt, the nearest it comes to holding it.\n",
              set.plane_name[0], f.h / con.fttomtrs, best_v * con.msctokts);
    fflush(xer);
  }
  return best_v;
}
