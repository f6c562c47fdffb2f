// FLTCALC_lines.cpp -- the sub-step stage of the tow rope, the winch cable
// and the slung load, and the buffet of the tow plane's wake.
//
// The line end points are kept in env by the aircraft cycle (hook on the
// user's aircraft first, then the tow plane's tail, the winch or the load);
// this stage turns each line into a tension along it, applied at the hook as
// a propulsive force, and accelerates the slung load.
#include <cmath>

#include "FLTCALC.h"
#include "FUNCT.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"

float win_rate = 20;
float btime1, btime2, btime3;

// atan(num / den) in degrees, with the limit taken where den is 0 (a line
// straight along the axis of the denominator) instead of 0/0.
static float atan_ratio_deg(float num, float den)
{
  if (den == 0) return num > 0 ? 90.0f : (num < 0 ? -90.0f : 0.0f);
  return atanf(num / den) * con.radtodeg;
}

void line_getlenang(float x0, float x1, float y0, float y1, float z0, float z1, float* dx,
                    float* dy, float* dz, float* len, float* ang)
{
  *dx = x1 - x0;
  *dy = y1 - y0;
  *dz = z1 - z0;
  *len = sqrtf(*dx * *dx + *dy * *dy + *dz * *dz);
  // a vertical line has no horizontal run: straight down is +90 degrees
  *ang = atan_ratio_deg(-*dy, sqrtf(*dx * *dx + *dz * *dz));
}

void line_getforces(float T, float len, float hx, float hy, float hz, float dx, float dy,
                    float dz, float* side, float* normal, float* axial)
{
  const flit_struct& f = flt[0];
  // A line shorter than a metre pulls as if a metre long, so a line that has
  // collapsed onto its hook gives no huge or undefined direction.
  const float L = fltlim(len, 1, 9.9e9f);
  const float tx = T * dx / L, ty = T * dy / L, tz = T * dz / L;
  const float b = tx * f.cospsi + tz * f.sinpsi;
  const float u = tz * f.cospsi - tx * f.sinpsi;
  const float c = u * f.sinthe + ty * f.costhe;
  *side = b * f.cosphi - c * f.sinphi;
  *axial = u * f.costhe - ty * f.sinthe;
  *normal = b * f.sinphi + c * f.cosphi;
  addFaprop(0, *axial, hx, hy);
  addFsprop(0, *side, hy, hz);
  addFnprop(0, *normal, hx, hz);
}

// The tow rope and the winch cable: a tension from the stretch beyond the
// rest length, less the closing speed, never below a newton per kilogram.
static void tow_and_winch()
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  const int towing = set.tow_waiting || set.tow_inprog;
  const int winching = set.win_waiting || set.win_inprog;
  if (!towing && !winching) return;

  float R = 0, W = 0;
  if (towing) {
    R = 50;
    W = flt[1].v;
  }
  if (winching) {
    R = set.winlen;
    if (set.win_inprog) set.winlen -= win_rate * mnw.prd;
    W = win_rate * mnw.prd;
  }

  float dx, dy, dz, len, ang;
  line_getlenang(env.tow_line[0][0], env.tow_line[1][0], env.tow_line[0][1], env.tow_line[1][1],
                 env.tow_line[0][2], env.tow_line[1][2], &dx, &dy, &dz, &len, &ang);
  const float s = fltlim((len - R) - (f.v - W), 1, 9.9e9f);
  const float T = f.m_total * s;

  float side = 0, normal = 0, axial = 0;
  if (towing) line_getforces(T, len, 0, a.tow_hook_Y, a.tow_hook_Z, dx, dy, dz, &side, &normal, &axial);
  if (winching)
    line_getforces(T, len, 0, a.win_hook_Y, a.win_hook_Z, dx, dy, dz, &side, &normal, &axial);

  env.tow_line_alph = atan_ratio_deg(normal, axial);
  env.tow_line_beta = atan_ratio_deg(side, axial);

  // Reel in slower once the cable is steep; the glider lets go of it when
  // it stands more than 60 degrees up.
  win_rate = (ang > 45) ? 15.0f : 30.0f;
  if (ang > 60) set.win_inprog = 0;
}

// The slung load: a stiff line pulling the hook towards the load and the
// load towards the hook; the load feels its weight and its own air drag, and
// rests and slides on the ground under the aircraft.
static void slung_load()
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  const float m = f.m_jettison;
  if (!a.jett_is_slung || !(m > 0.01f)) return;

  float d[3], len, ang;
  line_getlenang(env.jet_line[0][0], env.jet_line[1][0], env.jet_line[0][1], env.jet_line[1][1],
                 env.jet_line[0][2], env.jet_line[1][2], &d[0], &d[1], &d[2], &len, &ang);
  const float T = fltlim((len - f.jett_len) * m * con.g * 4, 1, 2 * m * con.g);
  float side, normal, axial;
  line_getforces(T, len, a.jett_xyz[0], a.jett_xyz[1], a.jett_xyz[2], d[0], d[1], d[2], &side,
                 &normal, &axial);

  // A cube of 1.5 m^3 per 2000 lb.
  const float m2000 = 2000 * con.lbstokgs;
  const float ratio = (m2000 != 0) ? 1.5f * m / m2000 : 0.75f;
  f.jett_size = sqrtf(fltmax2(ratio, 0));
  const float A = f.jett_size * f.jett_size;

  // Pull on the load towards the hook (none from a line of no length).
  const float inv_len = (len > 0) ? 1 / len : 0.0f;
  float acc[3];
  for (int k = 0; k < 3; k++) {
    const float v = env.jet_vel[k];
    acc[k] = (-T * d[k] * inv_len - 0.5f * atm.rho * A * v * fabsf(v)) / m;
  }

  const float floor_y = f.jett_size / 2 + env.local_y_cg;
  if (env.jet_line[1][1] < floor_y) {
    env.jet_line[1][1] = floor_y;
    env.jet_vel[1] = 0;
    acc[1] = atm.g;
    const float vx = env.jet_vel[0], vz = env.jet_vel[2];
    acc[0] -= atm.g * fltmin2(fabsf(vx), 1) * (vx > 0 ? 1.0f : (vx < 0 ? -1.0f : 0.0f));
    acc[2] -= atm.g * fltmin2(fabsf(vz), 1) * (vz > 0 ? 1.0f : (vz < 0 ? -1.0f : 0.0f));
  }

  env.jet_vel[0] += acc[0] * mnw.prd;
  env.jet_vel[1] += (acc[1] - atm.g) * mnw.prd;
  env.jet_vel[2] += acc[2] * mnw.prd;
}

void flt_lines()
{
  tow_and_winch();
  slung_load();
}

// One axis of the wake buffet: the phase runs at one to four times real
// time and the kick is a 10-times-faster sine of 50 to 100 deg/s^2.
static void buffet_axis(float* phase, float* accel)
{
  const float u1 = (float)rand15() / 32767.0f;
  const float u2 = (float)rand15() / 32767.0f;
  *phase += mnw.prd * (1 + 3 * u1);
  if (*phase > con.pim2) *phase -= con.pim2;
  else if (*phase < 0) *phase += con.pim2;
  *accel += sinf(10 * *phase) * (50 + 50 * u2);
}

// Shakes the aircraft while it flies on tow inside the 4-degree cone behind
// the tow plane, where its wake is.
void flt_tow_buffet()
{
  flit_struct& f = flt[0];
  if (!set.tow_inprog || f.onground_all) return;
  const float pitch_off = env.tow_line_alph - f.the + flt[1].the;
  // headings either side of north are close, not 360 degrees apart
  float head_off = -env.tow_line_beta - f.psi + flt[1].psi;
  head_off = fmodf(head_off, 360.0f);
  if (head_off > 180) head_off -= 360;
  else if (head_off < -180) head_off += 360;
  if (!(fabsf(pitch_off) < 4) || !(fabsf(head_off) < 4)) return;
  buffet_axis(&btime1, &f.Pdot);
  buffet_axis(&btime2, &f.Qdot);
  buffet_axis(&btime3, &f.Rdot);
}
