// WPN.cpp -- the weapons pass: fire key and release, laser beams, the
// projectile ring, released stores flown as rigid bodies, carried stores.
//
// Runs once a frame inside the scene drawing with the full frame period.
// Projectiles are point masses with a fixed drag law and the motor phases
// they were fired with; released stores get body drag, fins, their own
// motor and, for the homing kinds, steering toward the target aircraft.
// Nothing is tested against aircraft or objects: a projectile or store ends
// at the ground, a bullet also when it slows below 400 m/s.
#include "WPN.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "FLTUTIL.h"
#include "FUNCT.h"
#include "GENWRLD.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_DRPLANE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "SCN_START.h"

int o_fire_key_down;
float next_fire_time;
float next_bull_time;
int next_br;
long bro_retired;

// Launch order of each ring entry, so that with every entry live the
// oldest round is the one retired.
static unsigned long bro_serial[BRO_RING];
static unsigned long bro_launches;

// Floors that keep a store or round with a zero or missing mass, inertia or
// speed finite: no file field may turn a division into infinity.
static constexpr float kMinMass = 1e-3f;     // kg
static constexpr float kMinInertia = 1e-6f;  // kg m^2
static constexpr float kMinFinSpeed = 1.0f;  // m/s, divisor of the fins' rate terms

static inline bool homing_kind(int t)
{
  return t == 8 || t == 9 || t == 10 || t == 15 || t == 19 || t == 20;
}
static inline bool bomb_kind(int t) { return t == 15 || t == 19 || t == 20 || t == 22; }

// A store that has left its aircraft: released and not a fixed station.
static inline bool flies_free(const wepn_struct& w) { return w.is_firing && !w.is_locked; }

// ---------------------------------------------------------------------------
// Rotations with a store's own attitude (the slot-based pair in FUNCT reads
// an aircraft's cached sines; a store keeps its own angles)
// ---------------------------------------------------------------------------

struct attitude {
  float st, ct, sp, cp, sr, cr;   // sines and cosines of pitch, heading, roll
};

static attitude attitude_of(float the, float psi, float phi)
{
  const float t = the * con.degtorad, p = psi * con.degtorad, r = phi * con.degtorad;
  return {sinf(t), cosf(t), sinf(p), cosf(p), sinf(r), cosf(r)};
}

// Body to world: roll, then pitch, then heading.
static void body_to_world(const attitude& a, float x, float y, float z, float* X, float* Y,
                          float* Z)
{
  const float x1 = x * a.cr + y * a.sr;
  const float y1 = y * a.cr - x * a.sr;
  const float y2 = y1 * a.ct - z * a.st;
  const float z2 = y1 * a.st + z * a.ct;
  *X = x1 * a.cp - z2 * a.sp;
  *Y = y2;
  *Z = x1 * a.sp + z2 * a.cp;
}

// World to body: the inverse steps in reverse order.
static void world_to_body(const attitude& a, float X, float Y, float Z, float* x, float* y,
                          float* z)
{
  const float x1 = X * a.cp + Z * a.sp;
  const float z1 = Z * a.cp - X * a.sp;
  const float y2 = z1 * a.st + Y * a.ct;
  *z = z1 * a.ct - Y * a.st;
  *x = x1 * a.cr - y2 * a.sr;
  *y = x1 * a.sr + y2 * a.cr;
}

// The nose direction of aircraft slot p in world axes.
static void nose_of(int p, float* dx, float* dy, float* dz)
{
  const flit_struct& f = flt[p];
  *dx = f.sinpsi * f.costhe;
  *dy = f.sinthe;
  *dz = -f.cospsi * f.costhe;
}

// ---------------------------------------------------------------------------
// Fire key and release
// ---------------------------------------------------------------------------

static float ripple_interval()
{
  switch (set.fire_rate) {
    case 0: return 1.0f;
    case 1: return 0.5f;
    case 2: return 0.2f;
    case 3: return 0.1f;
    default: return 0.0f;
  }
}

static inline void release(wepn_struct& w) { w.is_firing = 1; }

static void release_weapons(int pressed)
{
  int missile_gone = 0, k14_gone = 0, k21_gone = 0, bomb_gone = 0;
  int pair = -1;                    // the station the pair mode released first
  const acft_struct& a = pln[0];
  for (int b = 0; b < ACF_WPN_STATIONS; b++) {
    wepn_struct& w = wpn[0][b];
    const int t = w.type;
    if (t == 0 || flies_free(w)) continue;

    if (t >= 1 && t <= 3) {
      if (set.gun_armed) w.is_firing = 1;
    } else if (t == 4) {
      // An empty launcher does not start again.
      if (set.roc_armed && pressed && w.bul_rounds >= 1) w.is_firing = 1;
    } else if (t == 8 || t == 9 || t == 10) {
      if (set.mis_armed && pressed && !missile_gone) {
        release(w);
        missile_gone = 1;
      }
    } else if (t == 14) {
      if (set.bom_armed && pressed && !k14_gone) {
        release(w);
        k14_gone = 1;
      }
    } else if (t == 21) {
      if (set.bom_armed && pressed && !k21_gone) {
        release(w);
        k21_gone = 1;
      }
    } else if (bomb_kind(t) && set.bom_armed) {
      switch (set.fire_mode) {
        case 2:   // ripple: one now, then one each interval while held
          if (bomb_gone) break;
          if (pressed || mnw.elapsed_time > next_fire_time) {
            release(w);
            bomb_gone = 1;
            next_fire_time = mnw.elapsed_time + ripple_interval();
          }
          break;
        case 0:   // single
          if (pressed && !bomb_gone) {
            release(w);
            bomb_gone = 1;
          }
          break;
        case 3:   // salvo: every eligible station
          if (pressed) release(w);
          break;
        case 1:   // pair: the first, then its mirror image of the same kind
          if (!pressed) break;
          if (!bomb_gone) {
            release(w);
            bomb_gone = 1;
            pair = b;
          } else if (pair >= 0 && t == wpn[0][pair].type && a.Xwpn_att[b] == -a.Xwpn_att[pair] &&
                     a.Ywpn_att[b] == a.Ywpn_att[pair] && a.Zwpn_att[b] == a.Zwpn_att[pair]) {
            release(w);
          }
          break;
        default: break;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Laser beams
// ---------------------------------------------------------------------------

static void draw_lasers()
{
  int open = 0;   // the line batch has begun
  for (int p = 0; p < ACFT_SLOTS; p++)
    for (int b = 0; b < ACF_WPN_STATIONS; b++) {
      const wepn_struct& w = wpn[p][b];
      if ((w.type != 1 && w.type != 2) || !w.is_firing) continue;
      if (!open) {
        OGL_setstate(2, 0, 5, 7, 8, 10, 13);
        OGL_setcolorINDEX(61, 1);
        glBegin(GL_LINES);
        open = 1;
      }
      float dx, dy, dz;
      nose_of(p, &dx, &dy, &dz);
      OGL_3dline(w.x, w.y, w.z, w.x + w.las_range * dx, w.y + w.las_range * dy,
                 w.z + w.las_range * dz);
    }
  if (open) glEnd();
}

// ---------------------------------------------------------------------------
// The projectile ring
// ---------------------------------------------------------------------------

// The entry a new round takes: the first free one from next_br on, so a
// live round is never written over while the ring has room; with all 200
// in flight the oldest round is retired (and counted) for the new one.
static int take_ring_entry()
{
  int k = -1;
  for (int n = 0; n < BRO_RING; n++) {
    const int c = (next_br + n) % BRO_RING;
    if (bro[c].type == 0) {
      k = c;
      break;
    }
  }
  if (k < 0) {
    k = 0;
    for (int c = 1; c < BRO_RING; c++)
      if (bro_serial[c] < bro_serial[k]) k = c;
    bro_retired++;
  }
  next_br = (k + 1) % BRO_RING;
  bro_serial[k] = ++bro_launches;
  return k;
}

static void launch_projectiles()
{
  for (int p = 0; p < ACFT_SLOTS; p++)
    for (int b = 0; b < ACF_WPN_STATIONS; b++) {
      wepn_struct& w = wpn[p][b];
      if (!w.is_firing || (w.type != 3 && w.type != 4)) continue;
      if (w.type == 3) {
        // A gun without a rate of fire fires nothing and leaves the shared
        // clock to the other guns.
        const float rate = w.bul_rounds_per_sec;
        if (!(rate > 0) || !std::isfinite(rate)) continue;
        if (!(mnw.elapsed_time > next_bull_time)) continue;
        next_bull_time = mnw.elapsed_time + 1.0f / rate;
      } else {
        // A launcher fires one rocket a call while it has rockets, and stops
        // when its station is empty.
        if (!(w.bul_rounds >= 1)) {
          w.is_firing = 0;
          continue;
        }
        w.bul_rounds -= 1;
        if (w.bul_rounds < 1) w.is_firing = 0;
      }

      buro_struct& r = bro[take_ring_entry()];
      memset(&r, 0, sizeof r);
      r.type = w.type;
      r.i = flt[p].i;
      r.j = flt[p].j;
      r.S = w.bul_area;
      r.mass = w.weapon_mass;
      for (int k = 0; k < WPN_MOTOR_PHASES; k++) {
        r.burn_duration[k] = w.mis_duration[k];
        r.burn_thrust[k] = w.mis_thrust[k];
      }
      nose_of(p, &r.ratx, &r.raty, &r.ratz);
      r.vx = r.ratx * w.bul_muzzle_speed + w.vx;
      r.vy = r.raty * w.bul_muzzle_speed + w.vy;
      r.vz = r.ratz * w.bul_muzzle_speed + w.vz;
      r.x = w.x;
      r.y = w.y;
      r.z = w.z;
      if (w.type == 3)
        spawn_puff(r.x, r.y, r.z, 0.25f * r.vx, 0.25f * r.vy, 0.25f * r.vz, -9999.9f,
                   2 * sqrtf(fltmax2(w.weapon_mass, 0.0f)), 1, 3, 0, 1, 0);
    }
}

// One frame of one round: drag, motor, gravity, the ground and the bullet
// speed floor.  Answers 1 while a motor phase burned, -1 when the round was
// dropped as broken.
static int fly_projectile(buro_struct& r)
{
  const float prd = mnw.prd;
  const float V = sqrtf(r.vx * r.vx + r.vy * r.vy + r.vz * r.vz);
  const float Vp = V > 1 ? V : 1;
  // The density ratio of the air at the user's aircraft stands in for the
  // air at the round.
  const float D = Vp * Vp * r.S * 0.1f * atm.crtsig * 0.5f;

  float T = 0;
  int burning = 0;
  for (int k = 0; k < WPN_MOTOR_PHASES; k++)
    if (r.burn_duration[k] > 0) {
      r.burn_duration[k] -= prd;
      T = r.burn_thrust[k];
      burning = 1;
      break;
    }

  const float m = fltmax2(r.mass, kMinMass);
  const float ax = (T * r.ratx - D * r.vx / Vp) / m;
  const float ay = (T * r.raty - D * r.vy / Vp) / m - con.g;
  const float az = (T * r.ratz - D * r.vz / Vp) / m;
  r.vx += ax * prd;
  r.vy += ay * prd;
  r.vz += az * prd;
  r.x += r.vx * prd;
  r.y += r.vy * prd;
  r.z += r.vz * prd;

  // A round whose state is no longer a number (a broken firing aircraft)
  // is dropped before it reaches the terrain query.
  if (!std::isfinite(r.x + r.y + r.z + r.vx + r.vy + r.vz)) {
    memset(&r, 0, sizeof r);
    return -1;
  }

  float svx, svy, svz;
  const float h = find_local_y(r.x, r.z, &svx, &svy, &svz, &r.i, &r.j, 0, "bomb h");
  if (h > r.y) r.type = 0;
  if (r.type == 3 && Vp < 400) r.type = 0;
  return burning;
}

// A square facing the camera at the round.
static void draw_projectile(const buro_struct& r)
{
  glPushMatrix();
  glTranslatef(r.x, r.y, r.z);
  glRotatef(-con.view_psi, 0, 1, 0);
  glRotatef(-con.view_the, -1, 0, 0);
  glRotatef(-con.view_phi, 0, 0, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex3f(-1.5f, -1.5f, 0);
  glTexCoord2f(0, 0.5f);
  glVertex3f(-1.5f, 1.5f, 0);
  glTexCoord2f(0.5f, 0.5f);
  glVertex3f(1.5f, 1.5f, 0);
  glTexCoord2f(0.5f, 0);
  glVertex3f(1.5f, -1.5f, 0);
  glEnd();
  glPopMatrix();
}

static void fly_and_draw_projectiles()
{
  int state_set = 0;
  for (int n = 0; n < BRO_RING; n++) {
    buro_struct& r = bro[n];
    if (r.type == 0) continue;
    if (!state_set) {
      OGL_setstate(2, 1, 5, 7, 8, 10, 13);
      OGL_setcolorINDEX(61, 1);
      OGL_bindtex(141, 1);
      state_set = 1;
    }
    const int burning = fly_projectile(r);
    if (burning < 0) continue;
    // A round removed in this step is still drawn this once.
    draw_projectile(r);
    if (burning > 0)
      spawn_puff(r.x, r.y, r.z, r.vx, r.vy, r.vz, -9999.9f, 0.25f * sqrtf(fltmax2(r.mass, 0.0f)),
                 1, 3, 15, 1, 0);
  }
}

// ---------------------------------------------------------------------------
// Released stores
// ---------------------------------------------------------------------------

// Steering toward the target aircraft, with the lead of the last call's
// predicted time to the aim point.
static void home_on_target(wepn_struct& w)
{
  // A target slot outside the eight aircraft (a damaged settings file)
  // leaves the commands as they are.
  if (set.p_targ < 0 || set.p_targ >= ACFT_SLOTS) return;
  const flit_struct& t = flt[set.p_targ];
  const float ax = t.x + t.vx * w.time_point, ay = t.y + t.vy * w.time_point,
              az = t.z + t.vz * w.time_point;
  const float dx = ax - w.x, dy = ay - w.y, dz = az - w.z;
  w.dist_point = sqrtf(dx * dx + dy * dy + dz * dz);
  w.time_point = fltlim(w.dist_point / (w.v > 1 ? w.v : 1.0f), 0, 10);
  const float bearing = atan2f(dx, -dz) * con.radtodeg;
  const float horiz = sqrtf(dx * dx + dz * dz);
  const float elevation = (horiz > 0 ? atanf(dy / horiz) : (dy >= 0 ? 0.5f : -0.5f) * con.pi) *
                          con.radtodeg;
  w.del_psi = wrap180(bearing - w.psi);
  w.del_the = wrap180(elevation - w.the);
  w.elev_rat = fltlim(w.del_the * w.mis_crat_per_deg_bore -
                          w.Qrad * con.radtodeg * w.mis_crat_per_degpersec,
                      -1, 1);
  w.rudd_rat = fltlim(w.del_psi * w.mis_crat_per_deg_bore -
                          w.Rrad * con.radtodeg * w.mis_crat_per_degpersec,
                      -1, 1);
  const float tx = t.x - w.x, ty = t.y - w.y, tz = t.z - w.z;
  w.dist_targ = sqrtf(tx * tx + ty * ty + tz * tz);
}

// Height of (x, y, z) above the planet's sphere, the local frame's origin
// lying on the sphere at the latitude of the region's reference corner.
static float height_above_planet(int planet, float x, float y, float z)
{
  const double R = con.planet_rad[planet];
  const double lat0 = ((double)env.lat_sou + lat_secs_os[planet]) * con.degtorad;
  const double s0 = sin(lat0), c0 = cos(lat0);
  const double A = z * s0 + y * c0 + R * c0;
  const double B = z * c0 - y * s0 - R * s0;
  return (float)(sqrt(A * A + (double)x * x + B * B) - R);
}

// One frame of a store flying free.  Answers 1 while a motor phase burned
// (a drop phase of zero thrust counts); -1 when it reached the ground.
static int fly_store(wepn_struct& w, int planet)
{
  const float prd = mnw.prd;
  float fa = 0, fs = 0, fn = 0, L = 0, M = 0, N = 0;
  const attitude at = attitude_of(w.the, w.psi, w.phi);
  const float h = height_above_planet(planet, w.x, w.y, w.z);

  float svx, svy, svz;
  if (w.y < find_local_y(w.x, w.z, &svx, &svy, &svz, &w.i, &w.j, 0, "bomb h")) {
    w.type = 0;   // gone; the station stays empty until it is read again
    return -1;
  }

  // Air data in the store's axes.
  const float avx = w.vx - atm.wind_X, avy = w.vy - atm.wind_Y, avz = w.vz - atm.wind_Z;
  float bx, by, bz;
  world_to_body(at, avx, avy, avz, &bx, &by, &bz);
  const float u = -bz;
  const float alpha = atan2f(-by, u);
  const float beta = atan2f(-bx, u);   // positive with the air from the left
  const float sa = sinf(alpha), ca = cosf(alpha), sb = sinf(beta), cb = cosf(beta);
  w.v = sqrtf(w.vx * w.vx + w.vy * w.vy + w.vz * w.vz);
  w.av = sqrtf(avx * avx + avy * avy + avz * avz);

  const float rho = find_current_rho_rat() * find_standard_rho(h);
  const float q = 0.5f * rho * w.av * w.av;

  // Body: cross-flow on the top and side areas, drag on the frontal area.
  BOMB_addFaero(sa, ca, sb, cb, w.mis_drag_co * w.s_frn * q, w.s_sid * 0.5f * q * sb,
                w.s_top * 0.5f * q * sa, w.X_body_aero, w.Y_body_aero, w.Z_body_aero, &fa, &fs,
                &fn, &L, &M, &N);

  // Steering: the homing kinds aim themselves; a free-fall bomb keeps its
  // commands, the cockpit-steered kinds fly the panel's.
  if (homing_kind(w.type)) home_on_target(w);

  // Fins.  Fin 0 of a set is the left one, fin 1 the right one; a positive
  // dihedral raises the tip.  Each fin's normal points up at no dihedral,
  // so its sideways part points outboard-down: right for the left fin,
  // left for the right fin (sigma +1 and -1).
  const float qf = 0.5f * rho * u * u;
  // The rate terms divide by the forward speed; a store let go at rest (a
  // hovering aircraft) must not get an undefined fin angle.
  const float ud = fastfabs(u) < kMinFinSpeed ? (u < 0 ? -kMinFinSpeed : kMinFinSpeed) : u;
  for (int k = 0; k < WPN_FIN_SETS; k++) {
    if (!(w.mis_fin_semilen[k] > 0.01f && (w.mis_fin_cr[k] > 0.01f || w.mis_fin_ct[k] > 0.01f)))
      continue;
    const float S = cosf(w.mis_fin_sweep[k] * con.degtorad) * 0.5f *
                    (w.mis_fin_cr[k] + w.mis_fin_ct[k]) * w.mis_fin_semilen[k];
    const float z = w.mis_fin_z[k];
    // Fins ahead of the centre of gravity steer the other way.
    const float s = z < 0 ? -1.0f : 1.0f;
    const float side_flow = beta + atanf(w.Rrad * z / ud);
    const float up_flow = alpha + atanf(w.Qrad * z / ud);
    for (int l = 0; l < 2; l++) {
      const float sigma = l == 0 ? 1.0f : -1.0f;
      const float d = w.mis_fin_dihed[k][l] * con.degtorad;
      const float sd = sinf(d), cd = cosf(d);
      const float a = (sigma * side_flow * sd + up_flow * cd) * con.radtodeg;
      const float e = -(s * sigma * w.rudd_rat * sd + s * w.elev_rat * cd) * w.mis_fin_steer[k];
      const float Cn = 0.025f * e + 0.05f * a;
      const float Cd = 0.001f * a * a;
      const float Nf = Cn * S * qf;
      const float Dg = Cd * S * qf;
      BOMB_addFaero(sa, ca, sb, cb, Dg, sigma * Nf * sd, Nf * cd, 0, 0, z, &fa, &fs, &fn, &L, &M,
                    &N);
    }
  }

  // Flight-path sums to body axes.
  const float A1 = fa * ca - fn * sa;
  const float Fy = fa * sa + fn * ca;
  float Fz = A1 * cb - fs * sb;
  const float Fx = A1 * sb + fs * cb;

  // Motor: the first phase with time left; a phase of no thrust is a drop
  // phase and still counts as burning.
  int burning = 0;
  for (int k = 0; k < WPN_MOTOR_PHASES; k++)
    if (w.mis_duration[k] > 0) {
      w.mis_duration[k] -= prd;
      Fz -= w.mis_thrust[k];
      burning = 1;
      break;
    }

  float FX, FY, FZ;
  body_to_world(at, Fx, Fy, Fz, &FX, &FY, &FZ);

  const float m = fltmax2(w.weapon_mass, kMinMass);
  w.vx += FX / m * prd;
  w.vy += (FY / m - con.g) * prd;
  w.vz += FZ / m * prd;
  w.x += w.vx * prd;
  w.y += w.vy * prd;
  w.z += w.vz * prd;
  w.Prad += L / fltmax2(w.Jzz_unitmass * m, kMinInertia) * prd;
  w.Qrad += M / fltmax2(w.Jxx_unitmass * m, kMinInertia) * prd;
  w.Rrad += N / fltmax2(w.Jyy_unitmass * m, kMinInertia) * prd;
  // The store levels its wings: a roll rate against the roll, held at 30
  // degrees' worth.
  w.Prad = -0.01f * fltlim(w.phi, -30, 30);
  return burning;
}

static void fly_stores()
{
  int planet = -1;
  for (int p = 0; p < ACFT_SLOTS; p++)
    for (int b = 0; b < ACF_WPN_STATIONS; b++) {
      wepn_struct& w = wpn[p][b];
      if (w.type == 0 || !flies_free(w)) continue;
      // The planet's radius and origin latitude come from two-planet tables:
      // check the code before either is read.
      if (planet < 0) {
        if (mnw.planet != 0 && mnw.planet != 1) {
          MACIBM_alert(0, "Bad planet type!", "Only Earth and Mars supported now!", "", "", 16);
          return;
        }
        planet = mnw.planet;
      }
      if (fly_store(w, planet) > 0)
        spawn_puff(w.x, w.y, w.z, w.vx, w.vy, w.vz, -9999.9f,
                   0.25f * sqrtf(fltmax2(w.weapon_mass, 0.0f)), 1, 3, 0, 1, 0);
    }
}

// ---------------------------------------------------------------------------
// Carried stores and the drawing of every store
// ---------------------------------------------------------------------------

static void carry_and_draw_stores()
{
  // The stores are solid, lit and painted, whatever the passes before
  // them left on.
  OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON);
  for (int p = 0; p < ACFT_SLOTS; p++)
    for (int b = 0; b < ACF_WPN_STATIONS; b++) {
      wepn_struct& w = wpn[p][b];
      if (w.type == 0) continue;
      if (!w.is_firing || w.is_locked) {
        // The store's centre of gravity sits where its attachment point
        // meets the hard point.
        const flit_struct& f = flt[p];
        const acft_struct& a = pln[p];
        float X, Y, Z;
        lcl_to_wrl(a.Xwpn_att[b] - w.Xwpn_att, a.Ywpn_att[b] - w.Ywpn_att,
                   a.Zwpn_att[b] - w.Zwpn_att, &X, &Y, &Z, p);
        w.x = f.x + X;
        w.y = f.y + Y;
        w.z = f.z + Z;
        w.vx = f.vx;
        w.vy = f.vy;
        w.vz = f.vz;
        w.Prad = f.Prad;
        w.Qrad = f.Qrad;
        w.Rrad = f.Rrad;
        w.the = f.the;
        w.psi = f.psi;
        w.phi = f.phi;
        if (w.type == 3 && set.gun_armed) {   // the pilot's pitch and roll inputs aim the gun
          w.the += mnw.YK_ptch * w.gun_del_the;
          w.psi += mnw.YK_roll * w.gun_del_psi;
        }
        init_quaternion(w.the, w.psi, w.phi, w.q);
        w.i = f.i;
        w.j = f.j;
      }
      update_quaternion(w.Prad, w.Qrad, w.Rrad, &w.the, &w.psi, &w.phi, w.q);
      plot_weapon(p, b);
    }
}

// ---------------------------------------------------------------------------
// The pass
// ---------------------------------------------------------------------------

void manage_weapons()
{
  const int held = mnw.fire_key_is_down ? 1 : 0;
  const int pressed = held && !o_fire_key_down;
  o_fire_key_down = mnw.fire_key_is_down;

  // Lasers and guns fire only in calls in which the key is held.
  for (int b = 0; b < ACF_WPN_STATIONS; b++) {
    wepn_struct& w = wpn[0][b];
    if (w.type >= 1 && w.type <= 3) w.is_firing = 0;
  }
  if (held) release_weapons(pressed);

  draw_lasers();
  launch_projectiles();
  fly_and_draw_projectiles();
  fly_stores();
  carry_and_draw_stores();
}
