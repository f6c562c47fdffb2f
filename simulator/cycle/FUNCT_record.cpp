// FUNCT_record.cpp -- the packed snapshot record of one aircraft and the
// playback of the replay ring.
//
// A record keeps one aircraft in 188 bytes by packing ratios and small angles
// as decimal digit groups of a few integers.  The same record is the replay
// ring's entry, the network snapshot frame and a movie file's entry, so its
// layout never changes with the code.
#include <cmath>
#include <cstring>

#include "FUNCT.h"
#include "FUNCT_local.h"
#include "FUNCT_record.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

// ---------------------------------------------------------------------------
// Packing helpers
// ---------------------------------------------------------------------------

static int trunc_i(float v) { return (int)v; }   // toward zero
static int round_i(float v) { return intround(v); }   // halves away from zero
static int clamp_i(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A control ratio -1..1 as two digits 0..99.
static int pack_ratio(float v) { return clamp_i(trunc_i(50.0f * v + 50.0f), 0, 99); }

// A whole angle brought into 0..359 by one step of 360.
static int pack_angle(float deg)
{
  int a = trunc_i(deg);
  if (a < 0) a += 360;
  else if (a > 359) a -= 360;
  return a;
}

static float lerp(float a, float b, float r) { return a + (b - a) * r; }

// Farther than this from its record, a peer's aircraft is put there at once.
// The steering closes an error at half of it a second; a copy whose frame
// clock runs a little slow or fast against the records' arrival (a busy
// machine) would otherwise carry its view of the peer tens of metres off
// for seconds.
constexpr double kSnapMetres = 10.0;

// The reference corner packed: 2 for north / east, 1 for south / west,
// followed by the whole degrees.
static int32_t pack_ref(float lat_sou, float lon_wes)
{
  const int A = abs(intround(lat_sou)), B = abs(intround(lon_wes));
  const int hlat = lat_sou >= 0 ? 2 : 1, hlon = lon_wes >= 0 ? 2 : 1;
  return hlat * 1000000 + A * 10000 + hlon * 1000 + B;
}

static void unpack_ref(int32_t code, float* lat, float* lon)
{
  const int hlat = code / 1000000, A = (code / 10000) % 100;
  const int hlon = (code / 1000) % 10, B = code % 1000;
  *lat = (float)(hlat == 2 ? A : -A);
  *lon = (float)(hlon == 2 ? B : -B);
}

// ---------------------------------------------------------------------------
// Packing
// ---------------------------------------------------------------------------

void snap_save(snap_struct* s, int p)
{
  if (p < 0 || p >= ACFT_SLOTS) return;
  const flit_struct& f = flt[p];
  const acft_struct& a = pln[p];

  s->net_time = mnw.net_time;
  s->latlonrefcode = pack_ref(env.lat_sou, env.lon_wes);

  int bits = 0;
  auto flag = [&](int on, int bit) { if (on) bits += 1 << bit; };
  flag(f.onground_any != 0, 0);
  flag(f.smoking != 0, 1);
  for (int e = 0; e < 8; e++) flag(f.ENGN_running[e] != 0, 2 + e);
  for (int e = 0; e < 8; e++) flag(f.ENGN_burning[e] != 0, 10 + e);
  flag(f.nav_lite != 0, 18);
  flag(f.bea_lite != 0, 19);
  flag(f.lan_lite != 0, 20);
  flag(f.str_lite != 0, 21);
  flag(f.sbrkrqst > 0, 22);
  s->int_sit = bits;

  s->con_defs1 = pack_ratio(f.FC_ptch) * 1000000 + pack_ratio(f.FC_roll) * 10000 +
                 pack_ratio(f.FC_hdng) * 100 + pack_ratio(f.flaprat);
  s->con_defs2 = pack_ratio(f.swdi) * 1000000 + pack_ratio(f.elv_trim) * 10000 +
                 clamp_i(trunc_i(f.m_jettison), 0, 99) * 100 +
                 clamp_i(trunc_i(f.nosewheel_steer + 50), 0, 99);
  s->con_defs3[0] = pack_angle(a.vertcant[0]) * 1000 + pack_angle(a.sidecant[0]);
  s->con_defs3[1] = pack_angle(a.vertcant[1]) * 1000 + pack_angle(a.sidecant[1]);
  s->con_defs3[2] =
      pack_angle(f.cyclic_elev_disc_tilt[0]) * 1000 + pack_angle(f.cyclic_ailn_disc_tilt[0]);
  s->con_defs3[3] =
      pack_angle(f.cyclic_elev_disc_tilt[1]) * 1000 + pack_angle(f.cyclic_ailn_disc_tilt[1]);

  for (int k = 0; k < 5; k++) {
    const int g = 52 + k;
    s->gear_sit[k] = (f.tire_locked[g] ? 1 : 0) * 1000000000 +
                     round_i(a.gear_deploy[g] * 100) * 1000000 + round_i(a.gear_def[g] * 1000);
  }

  const int V = clamp_i(trunc_i(f.v_ind), 0, 999);
  const int W = clamp_i(trunc_i(0.1f * f.nosewheel_speed), 0, 9);
  const int T = clamp_i(trunc_i((f.turnrate_roll + 55) * 0.9f), 0, 99);
  const int S = clamp_i(trunc_i((f.slip + 15) * 3.3f), 0, 99);
  s->indications = V * 100000 + W * 10000 + T * 100 + S;

  s->radio[0] = nav.Nfreq[0] * 1000 + nav.Nfreq[2];
  s->radio[1] = nav.Nfreq[1] * 1000 + nav.Nfreq[3];

  const float loc[9] = {f.x, f.y, f.z, f.vx, f.vy, f.vz, f.the, f.psi, f.phi};
  for (int i = 0; i < 9; i++) s->pln_loc[i] = loc[i];

  s->boat_xz[0] = env.boat_x[0];
  s->boat_xz[1] = env.boat_z[0];
  s->boat_xz[2] = env.boat_x[1];
  s->boat_xz[3] = env.boat_z[1];
  int bp[2];
  for (int k = 0; k < 2; k++) {
    bp[k] = trunc_i(10 * env.boat_psi[k]);
    if (bp[k] < 0) bp[k] += 3600;
    else if (bp[k] > 3599) bp[k] -= 3600;
  }
  s->boat_psi = bp[0] * 10000 + bp[1];

  for (int e = 0; e < 8; e++) {
    s->thro_omega[e] = (float)(round_i(100 * f.ENGN_thro[e]) * 1000) +
                       fltlim(f.POINT_tacrad[e], 0, 999.9f);
    s->fail_dv[e] = trunc_i((float)f.fail_stat[FAIL_ENGINE0 + e] * 10000 +
                            fltlim(f.DVinc[e] + 5000, 0, 9999));
  }
}

// ---------------------------------------------------------------------------
// Unpacking
// ---------------------------------------------------------------------------

// Digit group k (0 the lowest two digits) of a packed int.
static int pair(int32_t v, int k)
{
  static const int div[4] = {1, 100, 10000, 1000000};
  return (v / div[k]) % 100;
}

void snap_recall(snap_struct a, snap_struct b, float r, int kind, int p)
{
  if (p < 0 || p >= ACFT_SLOTS) return;
  flit_struct& f = flt[p];
  acft_struct& pl = pln[p];

  // 1. Both positions against the current reference tile.
  float ax = a.pln_loc[0], ay = a.pln_loc[1], az = a.pln_loc[2];
  float bx = b.pln_loc[0], by = b.pln_loc[1], bz = b.pln_loc[2];
  {
    float lat, lon;
    unpack_ref(a.latlonrefcode, &lat, &lon);
    update_xyz_from_ref(&ax, &ay, &az, &lat, &lon);
    unpack_ref(b.latlonrefcode, &lat, &lon);
    update_xyz_from_ref(&bx, &by, &bz, &lat, &lon);
  }

  // 2. Flags of the first record.
  {
    int v = a.int_sit;
    int on[23];
    for (int bit = 22; bit >= 0; bit--) {
      const int w = 1 << bit;
      on[bit] = v >= w;
      if (on[bit]) v -= w;
    }
    f.sbrkrqst = on[22] ? 1.0f : 0.0f;
    f.str_lite = on[21];
    f.lan_lite = on[20];
    f.bea_lite = on[19];
    f.nav_lite = on[18];
    for (int e = 0; e < 8; e++) f.ENGN_burning[e] = on[10 + e];
    for (int e = 0; e < 8; e++) f.ENGN_running[e] = on[2 + e];
    f.smoking = on[1];
    f.onground_any = on[0];
  }

  // A peer's aircraft this far from its record, or not placed at all (its
  // position a billion metres out), is put at the record at once.
  const double ex = (double)ax - f.x, ey = (double)ay - f.y, ez = (double)az - f.z;
  const bool put_at_once = kind == 5 && p != 0 && !(std::sqrt(ex * ex + ey * ey + ez * ez) <= kSnapMetres);

  // 3. Attitude across the shorter way round.
  const float the = fltwrap(a.pln_loc[6] + wrap180(b.pln_loc[6] - a.pln_loc[6]) * r, -180, 180);
  const float psi = wrap360(a.pln_loc[7] + wrap180(b.pln_loc[7] - a.pln_loc[7]) * r);
  const float phi = fltwrap(a.pln_loc[8] + wrap180(b.pln_loc[8] - a.pln_loc[8]) * r, -180, 180);

  if (kind == 4) {
    f.the = the;
    f.psi = psi;
    f.phi = phi;
    mnw.net_time = lerp(a.net_time, b.net_time, r);
    f.x = lerp(ax, bx, r);
    f.y = lerp(ay, by, r);
    f.z = lerp(az, bz, r);
    f.vx = lerp(a.pln_loc[3], b.pln_loc[3], r);
    f.vy = lerp(a.pln_loc[4], b.pln_loc[4], r);
    f.vz = lerp(a.pln_loc[5], b.pln_loc[5], r);
  } else if (kind == 5 && p == 0) {
    mnw.net_time = a.net_time;
    f.the = a.pln_loc[6];
    f.psi = a.pln_loc[7];
    f.phi = a.pln_loc[8];
    f.x = ax;
    f.y = ay;
    f.z = az;
  } else if (kind == 5 && put_at_once) {
    // Moving as the record says; the steering below is for the small
    // errors of dead reckoning, and would take a minute to close a large one.
    f.the = a.pln_loc[6];
    f.psi = a.pln_loc[7];
    f.phi = a.pln_loc[8];
    f.x = ax;
    f.y = ay;
    f.z = az;
    f.vx = a.pln_loc[3];
    f.vy = a.pln_loc[4];
    f.vz = a.pln_loc[5];
    f.P = f.Q = f.R = 0;
  } else if (kind == 5) {
    // Steers the dead reckoning toward the peer's record.
    mnw.net_time += 0.01f * (a.net_time - mnw.net_time);
    f.Q = 0.5f * wrap180(a.pln_loc[6] - f.the);
    f.R = 0.5f * wrap180(a.pln_loc[7] - f.psi);
    f.P = 0.5f * wrap180(a.pln_loc[8] - f.phi);
    f.vx = 0.5f * (ax - f.x) + a.pln_loc[3];
    f.vy = 0.5f * (ay - f.y) + a.pln_loc[4];
    f.vz = 0.5f * (az - f.z) + a.pln_loc[5];
  }
  if (kind == 4 || (kind == 5 && (p == 0 || put_at_once))) {
    // The integrated position follows what was set.
    f.double_x = f.x;
    f.double_y = f.y;
    f.double_z = f.z;
    init_quaternion(f.the, f.psi, f.phi, f.q);
  }

  // 7. Controls.
  auto ctl = [&](int32_t va, int32_t vb, int k) {
    return lerp((float)pair(va, k), (float)pair(vb, k), r);
  };
  f.FC_ptch = (ctl(a.con_defs1, b.con_defs1, 3) - 50) / 50;
  f.FC_roll = (ctl(a.con_defs1, b.con_defs1, 2) - 50) / 50;
  f.FC_hdng = (ctl(a.con_defs1, b.con_defs1, 1) - 50) / 50;
  f.flaprat = (ctl(a.con_defs1, b.con_defs1, 0) - 50) / 50;
  f.swdi = (ctl(a.con_defs2, b.con_defs2, 3) - 50) / 50;
  f.elv_trim = (ctl(a.con_defs2, b.con_defs2, 2) - 50) / 50;
  f.m_jettison = ctl(a.con_defs2, b.con_defs2, 1);
  f.nosewheel_steer = ctl(a.con_defs2, b.con_defs2, 0) - 50;

  // 8. Cant and disc-tilt angles.
  auto ang = [&](int32_t va, int32_t vb, int hi) {
    const float x = (float)(hi ? va / 1000 : va % 1000);
    const float y = (float)(hi ? vb / 1000 : vb % 1000);
    return x + wrap180(y - x) * r;
  };
  pl.vertcant[0] = ang(a.con_defs3[0], b.con_defs3[0], 1);
  pl.sidecant[0] = ang(a.con_defs3[0], b.con_defs3[0], 0);
  pl.vertcant[1] = ang(a.con_defs3[1], b.con_defs3[1], 1);
  pl.sidecant[1] = ang(a.con_defs3[1], b.con_defs3[1], 0);
  f.cyclic_elev_disc_tilt[0] = wrap180(ang(a.con_defs3[2], b.con_defs3[2], 1));
  f.cyclic_ailn_disc_tilt[0] = wrap180(ang(a.con_defs3[2], b.con_defs3[2], 0));
  f.cyclic_elev_disc_tilt[1] = wrap180(ang(a.con_defs3[3], b.con_defs3[3], 1));
  f.cyclic_ailn_disc_tilt[1] = wrap180(ang(a.con_defs3[3], b.con_defs3[3], 0));
  for (int e = 2; e < 8; e++) {
    pl.vertcant[e] = pl.vertcant[0];
    pl.sidecant[e] = pl.sidecant[0];
    f.cyclic_elev_disc_tilt[e] = f.cyclic_elev_disc_tilt[0];
    f.cyclic_ailn_disc_tilt[e] = f.cyclic_ailn_disc_tilt[0];
  }

  // 9. Gear.
  for (int k = 0; k < 5; k++) {
    const int g = 52 + k;
    const int32_t ga = a.gear_sit[k], gb = b.gear_sit[k];
    f.tire_locked[g] = ga / 1000000000;
    pl.gear_deploy[g] =
        lerp((float)((ga / 1000000) % 1000), (float)((gb / 1000000) % 1000), r) / 100;
    pl.gear_def[g] = lerp((float)(ga % 1000000), (float)(gb % 1000000), r) / 1000;
  }

  // 10. Indications.
  {
    const int32_t ia = a.indications, ib = b.indications;
    f.v_ind = lerp((float)(ia / 100000), (float)(ib / 100000), r);
    f.nosewheel_speed = lerp((float)((ia / 10000) % 10), (float)((ib / 10000) % 10), r) * 10;
    f.turnrate_roll = lerp((float)pair(ia, 1), (float)pair(ib, 1), r) / 0.9f - 55;
    f.slip = lerp((float)pair(ia, 0), (float)pair(ib, 0), r) / 3.3f - 15;
    for (int g = 52; g <= 56; g++)
      if (pl.part_eq[g]) f.tire_speed_term[g] = f.nosewheel_speed;
  }

  // 11. Radios of the user's aircraft.
  if (p == 0) {
    nav.Nfreq[0] = a.radio[0] / 1000;
    nav.Nfreq[2] = a.radio[0] % 1000;
    nav.Nfreq[1] = a.radio[1] / 1000;
    nav.Nfreq[3] = a.radio[1] % 1000;
  }

  // 12. Ships.
  env.boat_psi[0] = lerp((float)(a.boat_psi / 10000), (float)(b.boat_psi / 10000), r) * 0.1f;
  env.boat_psi[1] = lerp((float)(a.boat_psi % 10000), (float)(b.boat_psi % 10000), r) * 0.1f;
  {
    const float bx0 = lerp(a.boat_xz[0], b.boat_xz[0], r), bz0 = lerp(a.boat_xz[1], b.boat_xz[1], r);
    const float bx1 = lerp(a.boat_xz[2], b.boat_xz[2], r), bz1 = lerp(a.boat_xz[3], b.boat_xz[3], r);
    if (kind == 4) {
      env.boat_x[0] = bx0;
      env.boat_z[0] = bz0;
      env.boat_x[1] = bx1;
      env.boat_z[1] = bz1;
      env.boat_vxi[0] = env.boat_vzi[0] = env.boat_vxi[1] = env.boat_vzi[1] = 0;
    } else if (kind == 5) {
      env.boat_vxi[0] = 0.1f * (bx0 - env.boat_x[0]);
      env.boat_vzi[0] = 0.1f * (bz0 - env.boat_z[0]);
      env.boat_vxi[1] = 0.1f * (bx1 - env.boat_x[1]);
      env.boat_vzi[1] = 0.1f * (bz1 - env.boat_z[1]);
    }
  }

  // 13. Engines.
  for (int e = 0; e < 8; e++) {
    const float na = floorf(a.thro_omega[e] / 1000), nb = floorf(b.thro_omega[e] / 1000);
    f.ENGN_thro[e] = lerp(na, nb, r) / 100;   // replayed as recorded, any slot
    const float w = lerp(a.thro_omega[e] - 1000 * na, b.thro_omega[e] - 1000 * nb, r);
    f.ENGN_tacrad[e] = w;
    f.POINT_tacrad[e] = w;
  }

  // 14. Engine failures and induced speeds, unless the failure screens are
  // being edited.
  if (mnw.top_win != 19 && mnw.top_win != 20) {
    for (int e = 0; e < 8; e++) {
      if (!net.use_ip[9]) f.fail_stat[FAIL_ENGINE0 + e] = a.fail_dv[e] / 10000;
      f.DVinc[e] = lerp((float)(a.fail_dv[e] % 10000 - 5000), (float)(b.fail_dv[e] % 10000 - 5000), r);
    }
  }
}

// ---------------------------------------------------------------------------
// Playback
// ---------------------------------------------------------------------------

void update_with_replay(int p)
{
  const float dt = mnw.prd;
  switch (set.replay_mode) {
    case 2: mnw.net_time -= 5.0f * dt; break;
    case 3: mnw.net_time -= dt; break;
    case 4: mnw.net_time -= 0.2f * dt; break;
    case 6: mnw.net_time += 0.2f * dt; break;
    case 7: mnw.net_time += dt; break;
    case 8: mnw.net_time += 5.0f * dt; break;
    default: break;
  }
  float oldest = 999999.9f, newest = -999999.9f;
  int found = 0;
  // A jump to either end takes the clock there before the pairs are
  // matched, so the end record itself is shown (matching against the
  // newest time seen so far would stop one record short of it).
  if (set.replay_mode == 1 || set.replay_mode == 9) {
    float lo = 999999.9f, hi = -999999.9f;
    for (const snap_struct& s : pat.snap)
      if (s.net_time > 0.01f) {
        lo = fminf(lo, s.net_time);
        hi = fmaxf(hi, s.net_time);
      }
    if (hi >= lo) mnw.net_time = set.replay_mode == 1 ? lo : hi;
  }
  for (int i = 0; i < REPLAY_RECORDS; i++) {
    const int j = (i + 1) % REPLAY_RECORDS;
    const float ti = pat.snap[i].net_time, tj = pat.snap[j].net_time;
    if (ti > 0.01f) {
      if (ti < oldest) oldest = ti;
      if (ti > newest) newest = ti;
    }
    if (ti > 0.01f && tj > 0.01f && ti <= mnw.net_time && mnw.net_time <= tj) {
      const float r = tj != ti ? (mnw.net_time - ti) / (tj - ti) : 0.5f;
      snap_recall(pat.snap[i], pat.snap[j], r, 4, p);
      found = 1;
    }
  }
  if (!found) set.replay_mode = 5;
  if (newest > oldest) mnw.net_time = fltlim(mnw.net_time, oldest, newest);
}
