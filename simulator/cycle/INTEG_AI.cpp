// INTEG_AI.cpp -- the traffic's kinematic pilot of the other aircraft.
//
// Slots 1..7 that no network peer drives are flown here, not by the flight
// model: each frame an aircraft that strayed beyond 12 nm of the user is put
// back into the sky around the user, then it cruises level above the
// terrain (mode 0), flies toward a point on the extended centre line of the
// traffic's runway (mode 1) or flies the circuit, lands and rolls (mode 2),
// and its position is integrated.  Slot 1 may instead be the tow plane of a
// glider tow or the carrier aircraft of a drop start.
#include <cmath>

#include "FLTUTIL.h"
#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INITGEN.h"
#include "INLINE.h"
#include "INTEG.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"

namespace {

// Turn direction of the tow plane: 0 left, 1 right, drawn anew every frame
// until it flies.
int tow_dir;

// A random value in lo..hi from the 15-bit generator.
float rnd_span(float lo, float hi) { return (float)rand15() * (hi - lo) / 32767.0f + lo; }

// A slot whose aircraft could not be loaded (missing file, failed design
// check) is empty: it is not flown.
bool slot_empty(int p) { return !(pln[p].est_Vs > 0) || !std::isfinite(pln[p].est_Vs); }

// Puts slot p back into the sky around the user: on the 12 nm edge, or
// anywhere within it during the first second of a flight.
void respawn(int p)
{
  const flit_struct& u = flt[0];
  const acft_struct& a = pln[p];
  const float nm = con.nmtomtrs;
  const int b = (int)((long)rand15() * 360 / 32768);
  const float d = msc.init_time < 1 ? (float)rand15() * 12 * nm / 32767.0f : 12 * nm;
  const float s0 = sinf(u.psi * con.degtorad), c0 = cosf(u.psi * con.degtorad);
  const float x = fltlim(u.x + d / 100 * s0 + d * lookup_sin[b], 0.9f * mnw.lox, 0.9f * mnw.hix);
  const float z = fltlim(u.z - d / 100 * c0 - d * lookup_cos[b], 0.9f * mnw.loz, 0.9f * mnw.hiz);
  flit_struct& f = flt[p];
  f.i = f.j = 0;
  float y = 0, svx, svy, svz;
  if (xyz_inregion(x, 0, z, 0))
    y = find_local_y(x, z, &svx, &svy, &svz, &f.i, &f.j, 0, "other traffic init");

  int mode;
  if (p <= 2) {
    // Cruise: each test that holds adds its own climb, so an aircraft
    // without engines (whose first engine type reads 0) gets two.
    mode = 0;
    const int t = a.en_type[0];
    if (a.num_engines == 0) y += rnd_span(1000, 3000);
    if (t == 0 || t == 1 || t == 7) y += rnd_span(1000, 3000);
    if (t == 2) y += rnd_span(3000, 6000);
    if (t >= 3 && t <= 6) y += rnd_span(9000, 12000);
  } else {
    mode = 1 + (int)((long)rand15() * 2 / 32768);
    y += rnd_span(400, 1200);
  }
  // Close to the user's height it comes in at the user's level.
  if (fabsf(y - u.y) < 2000) y = u.y + rnd_span(-500, 500);

  const float psi = wrap360((float)b + 180 + rnd_span(-10, 10));
  // True airspeed of an indicated 1.7 times the stall speed at that height.
  const float sig = find_standard_rho(y) / find_standard_rho(0);
  const float v = 1.7f * a.est_Vs / sqrtf(fmaxf(sig, 1e-4f));
  init_flt_p(p, 0, psi, 0, x, y, z, v);
  flt[p].ai_app_mode = mode;
  // The placement clears the elevation the circuit flies by: it is the new
  // one from this frame on, not zero (which would read as under the runway).
  latlonel_with_xyz(&f.lat, &f.lon, &f.h, x, y, z);
}

// The tow plane: still until the tow starts, accelerating to 35 m/s along
// its heading, climbing above 25 m/s, then a gentle turn to one side while
// towing and a steep left turn once released.
void fly_tow(flit_struct& f)
{
  const float prd = mnw.prd;
  if (set.tow_inprog) f.v += prd * fltlim(0.4f * (35 - f.v), 0, 2);
  f.vx = f.v * f.sinpsi;
  f.vz = -f.v * f.cospsi;
  if (f.v > 25) f.vy = 0.5f * (f.v - 25);
  if (f.v <= 34.9f) {
    tow_dir = (float)rand15() / 32767.0f < 0.5f ? 1 : 0;
    return;
  }
  if (set.tow_inprog) {
    if (fabsf(f.phi) < 15) f.phi += (tow_dir ? 1.0f : -1.0f) * prd;
  } else {
    f.phi = fmaxf(f.phi - 10 * prd, -45);
  }
  f.psi = wrap360(f.psi + con.g * sinf(f.phi * con.degtorad) * 360 / (2 * con.pi * f.v) * prd);
}

// Modes 1 and 2 around the traffic's runway: the targets of heading, pitch,
// roll and speed, gear and flaps, the mode changes, the separation and the
// roll on the runway.
void fly_circuit(int p, float V, float g, float* hdg_t, float* the_t, float* phi_t, float* turn)
{
  flit_struct& f = flt[p];
  acft_struct& a = pln[p];
  const flit_struct& u = flt[0];
  const float prd = mnw.prd, nm = con.nmtomtrs, d2r = con.degtorad;
  const int apt = msc.ai_apt_wrl_use, rwy = msc.ai_rwy_wrl_use;
  if (apt < 0 || apt > apt_wrl_max || rwy < 0 || rwy > rwy_wrl_max) return;

  const float H = wrap360(rwy_hdng[rwy] + (msc.ai_directn_use < 0 ? 180.0f : 0.0f));
  const float sH = sinf(H * d2r), cH = cosf(H * d2r);
  float rx, ry, rz;
  xyz_with_latlonel(&rx, &ry, &rz, rwy_lat[rwy], rwy_lon[rwy], apt_h[apt]);
  const bool user_on_rwy = rwy == env.rwy_wrl_over && u.onground_any;
  const bool low = f.ai_app_mode == 1 && f.h - apt_h[apt] < 200;

  // The aim: near the threshold in the circuit, 6 nm out on approach; to the
  // right of the runway while the user stands on it.
  const float D = 0.45f * rwy_len[rwy] + (f.ai_app_mode == 1 ? 6 * nm : 0);
  float ax = rx - D * sH, az = rz + D * cH;
  if (user_on_rwy) {
    ax += 100 * cH;
    az += 100 * sH;
  }
  const float dist = sqrtf((ax - f.x) * (ax - f.x) + (az - f.z) * (az - f.z));
  const float B = wrap180(atan2f(ax - f.x, f.z - az) * con.radtodeg);

  // Target elevation along a 3-degree slope.
  float alt = fltlim(0.052f * dist, 0, 3000);
  if (f.ai_app_mode == 1) alt = fmaxf(alt, 400);
  if (user_on_rwy && alt < 50) alt = 100;
  float T = alt + apt_h[apt];
  if (dist > 3.5f * nm && !(g + 300 < T)) T = g + 300;
  if (dist > 1 * nm) T = fmaxf(T, g);

  *hdg_t = f.ai_app_mode == 1 ? B : H + fltlim(2 * wrap180(B - H), -90, 90);
  float S = f.ai_app_mode == 1 ? 1.7f * a.est_Vs : 1.3f * a.est_Vs;
  if (f.ai_app_mode == 2 && dist < 0.6f * nm) S = a.est_Vs;
  const float dv = fltlim(0.1f * fabsf(f.v - S), 0, 0.5f) * prd;
  f.v += f.v < S ? fminf(dv, S - f.v) : -fminf(dv, f.v - S);

  f.Alph = 18 * (a.est_Vs / V) * (a.est_Vs / V) - 2.5f;
  float phi = f.phi;
  if (fabsf(phi) < 0.01f) phi = phi < 0 ? -0.01f : 0.01f;
  const float r_turn = V * V / (con.g * tanf(phi * d2r));
  *turn = 360 / (2 * con.pi * r_turn / V);
  const float R30 = fmaxf((1.7f * a.est_Vs) * (1.7f * a.est_Vs) / (con.g * tanf(30 * d2r)), 1500);
  *the_t = f.Alph + fltlim((T - f.h) / V * 100, -7, 7);
  *phi_t = low ? 0 : fltlim(2 * wrap180(*hdg_t - f.psi), -30, 30);

  // Gear and flaps.
  const float gear_t = (f.ai_app_mode == 2 || low || !a.gear_retract) ? 1.0f : 0.0f;
  for (int k = 0; k < ACF_GEARS; k++) {
    const int part = 52 + k;
    if (a.gear_type[part] == 0 || !a.gear_retract) continue;
    const float rate = a.gear_cyc_time[k] > 0 ? 1 / a.gear_cyc_time[k] : 1e9f;
    const float step = rate * prd;
    float& gd = a.gear_deploy[part];
    gd = fltlim(gd < gear_t ? fminf(gd + step, gear_t) : fmaxf(gd - step, gear_t), 0, 1);
  }
  const float flap_t = f.ai_app_mode == 2 ? 1.0f : 0.0f;
  const float fstep = (a.flap_deftime > 0 ? 1 / a.flap_deftime : 1e9f) * prd;
  f.flaprat = fltlim(f.flaprat < flap_t ? fminf(f.flaprat + fstep, flap_t)
                                        : fmaxf(f.flaprat - fstep, flap_t), 0, 1);

  // Mode changes: over the aim point the circuit or the go-around begins; a
  // circuit that has turned away from the runway becomes an approach; a big
  // jet does not land on a short runway.
  if (fabsf(wrap180(B - f.psi)) > 90 && dist < R30) f.ai_app_mode = f.ai_app_mode == 1 ? 2 : 1;
  if (f.ai_app_mode == 2 && fabsf(wrap180(f.psi - H)) > 135) f.ai_app_mode = 1;
  if (f.ai_app_mode == 2 && a.num_engines > 1 && (a.en_type[0] == 4 || a.en_type[0] == 5) &&
      rwy_len[rwy] < 2000)
    f.ai_app_mode = 1;

  // Separation: of two traffic aircraft within 500 m the lower-numbered
  // breaks off; the user counts when ahead of this one and flying.
  for (int k = 0; k < ACFT_SLOTS; k++) {
    if (k == p || (k > 0 && slot_empty(k))) continue;
    const flit_struct& o = flt[k];
    const float dx = o.x - f.x, dy = o.y - f.y, dz = o.z - f.z;
    if (!(dx * dx + dy * dy + dz * dz < 500.0f * 500.0f)) continue;
    if (k == 0) {
      const float to_user = atan2f(dx, -dz) * con.radtodeg;
      if (fabsf(wrap180(to_user - f.psi)) < 45 && !u.onground_all) f.ai_app_mode = 1;
    } else {
      flt[k < p ? k : p].ai_app_mode = 1;
    }
  }

  // On the runway it rolls on the runway plane at the airport elevation.
  if (f.h + f.vy * prd < apt_h[apt] + a.h_eqlbm) {
    f.vy = 0;
    float x, y, z;
    xyz_with_latlonel(&x, &y, &z, f.lat, f.lon, apt_h[apt]);
    f.y = y + a.h_eqlbm;
  }
}

}  // namespace

void update_with_AI(int p)
{
  if (p < 1 || p >= ACFT_SLOTS || slot_empty(p)) return;
  flit_struct& f = flt[p];
  const flit_struct& u = flt[0];
  const float prd = mnw.prd, nm = con.nmtomtrs;
  const bool tow = p == 1 && set.pln1istow;
  const bool carriage = p == 1 && set.incarriage;

  if (!tow && !carriage &&
      !(fabsf(f.x - u.x) <= 12 * nm && fabsf(f.z - u.z) <= 12 * nm))
    respawn(p);

  if (tow) {
    fly_tow(f);
  } else if (!carriage) {
    const float V = fltlim(f.v, 1, 9999.9f);
    float g = 0, svx, svy, svz;
    if (xyz_inregion(f.x, f.y, f.z, 0))
      g = find_local_y(f.x, f.z, &svx, &svy, &svz, &f.i, &f.j, 0, "other traffic update");
    float hdg_t = f.psi, the_t = 0, phi_t = 0, turn = 0;
    if (f.ai_app_mode == 0) {
      // Cruise: keep 500 m above the ground, heading and speed held.
      if (f.y < g + 500) the_t = fltlim((g + 500 - f.y) / V * 50, -7, 7);
    } else {
      fly_circuit(p, V, g, &hdg_t, &the_t, &phi_t, &turn);
    }
    f.P = (1 - prd) * f.P + fltlim(2 * (phi_t - f.phi), -15, 15) * prd;
    f.Q = (1 - 5 * prd) * f.Q + fltlim(2 * (the_t - f.the), -15, 15) * 5 * prd;
    f.phi += f.P * prd;
    f.the += f.Q * prd;
    f.psi = wrap360(f.psi + turn * prd);
    const float gam = (f.the - f.Alph) * con.degtorad, ps = f.psi * con.degtorad;
    f.vx = f.v * sinf(ps) * cosf(gam);
    f.vy = f.v * sinf(gam);
    f.vz = -f.v * cosf(ps) * cosf(gam);
  }

  f.x += f.vx * prd;
  f.y += f.vy * prd;
  f.z += f.vz * prd;
  f.double_x = f.x;
  f.double_y = f.y;
  f.double_z = f.z;
}
