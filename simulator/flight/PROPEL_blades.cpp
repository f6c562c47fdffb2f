// PROPEL_blades.cpp -- propellers, rotors and lift fans by blade elements.
//
// A blade is cut into its radial elements (rings).  Every ring is flown at
// four positions round the disc, 12, 3, 6 and 9 o'clock seen from behind,
// each position standing for a quarter of the blades.  The element sees the
// hub's air in disc axes, its ring's own induced flow scaled by a dirty-air
// factor (and inside a rotor's own vortex ring a random disturbance), the
// blade speed and the cross-flow; its force comes from the element
// coefficients and goes into the propulsive sums.  The moments reach the
// airframe straight from the blade positions on a fixed disc (with its
// gyroscopic couples), or through the tilt and flapping of a disc with
// cyclic.  Works on slot 0 of pln, flt and afl; allocates nothing.
#include "PROPEL.h"

#include <cmath>
#include <cstdio>

#include "FLTCALC.h"
#include "FLTCALC_v4.h"
#include "FUNCT.h"
#include "GENWRLD.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

using namespace fm4;

namespace {

// The least rotor inertia the tilt of a disc with cyclic is divided by, so
// a design whose blades came out without mass still keeps a finite state.
constexpr float kLeastInertia = 0.01f;   // kg m^2

// Roll, pitch and yaw moments with the arms and signs of the propulsive
// adders (N m).
struct moment_set {
  float roll, pitch, yaw;
};

void add_moments(float fx, float fy, float fz, float x, float y, float z, moment_set& m)
{
  addFsprop_MOMENT_ONLY(fx, y, z, &m.roll, &m.yaw);
  addFnprop_MOMENT_ONLY(fy, x, z, &m.roll, &m.pitch);
  addFaprop_MOMENT_ONLY(fz, x, y, &m.pitch, &m.yaw);
}

// v kept at least `least` in size with its sign (zero counts as positive).
float least_size(float v, float least)
{
  if (v >= 0 && v < least) return least;
  if (v < 0 && v > -least) return -least;
  return v;
}

// Per blade position k (12, 3, 6, 9 o'clock, clockwise seen from behind):
// the direction the blade moves on a clockwise disc, in disc axes (x right,
// y up).  The blade's drag in the disc plane acts against it, and air
// moving along it slows the blade's relative speed; a counter-clockwise
// disc moves the other way.
constexpr float kMoveX[4] = {1, 0, -1, 0};
constexpr float kMoveY[4] = {0, -1, 0, 1};
// The blade position's arm from the hub, in disc axes, per unit radius.
constexpr float kArmX[4] = {0, 1, 0, -1};
constexpr float kArmY[4] = {1, 0, -1, 0};

// A propeller of an aeroplane, a helicopter's main rotor, a gyroplane's
// rotor, or any disc of a craft that vectors its thrust in yaw, with some
// cyclic, differential cyclic or rotor trim to work it.
int has_cyclic(const acft_struct& a, int p)
{
  const int disc = a.ac_type == 0 || (a.ac_type == 1 && p == 0) || (a.ac_type == 2 && p == 1) ||
                   fastfabs(a.tvec_hdng) > 0.1f;
  const int control = a.cyclic_elev > 0 || a.cyclic_ailn > 0 || a.diff_cycl_with_hdng_lon > 0 ||
                      a.diff_cycl_with_hdng_lat > 0 || a.rotor_trim_max_fwd != 0 ||
                      a.rotor_trim_max_aft != 0;
  return disc && control;
}

// The induced-flow multiplier: slow air through the disc mixes its wash
// strongly, fast air sheds it cleanly; flow edgewise to the disc halves it
// and flow from behind takes it away.
float dirty_air(float V_kt, float Vx, float Vy, float Vz, float DVinc)
{
  float D = 1.5f;
  if (V_kt > 55) D = 1.0f;
  else if (V_kt > 20) D = 1.25f - (V_kt - 20) / 140;
  else if (V_kt > 15) D = 1.5f - 0.05f * (V_kt - 15);
  const float phi = atan2f(sqrtf(Vx * Vx + Vy * Vy), Vz + DVinc);
  return D * (0.5f * cosf(phi) + 0.5f);
}

// Settling with power, 0..1: a slow disc descending into its own wash at
// between 0.9 and 2.1 times 0.6 of the wash increase, fully from 1.1 to 1.9.
float settling(float V_kt, float Vz, float DVinc)
{
  if (!(V_kt < 10)) return 0;
  const float d = -Vz, w = 0.6f * DVinc;
  if (!(d > 0) || !(w > 0) || d < 0.9f * w || d > 2.1f * w) return 0;
  if (d < 1.1f * w) return (d - 0.9f * w) / (0.2f * w);
  if (d <= 1.9f * w) return 1;
  return (2.1f * w - d) / (0.2f * w);
}

// The tilt rate after one sub-step of moment: never past the steady
// precession rate `limit` on its own side.
float tilt_rate(float rate, float limit)
{
  if (limit >= 0 && rate > limit) rate = limit;
  if (limit <= 0 && rate < limit) rate = limit;
  return fltlim(rate, -9.9e9f, 9.9e9f);
}

void dump_triple(const char* label, const float v[3])
{
  cyc_text(label);
  cyc_num(v[0], 7, 4);
  cyc_text(" ");
  cyc_num(v[1], 7, 4);
  cyc_text(" ");
  cyc_num(v[2], 7, 4);
  cyc_text(".\n");
}

void dump_disc_moments(float Mp, float My)
{
  cyc_val("   pitch-moment of prop on aircraft, as seen looking along axis of prop from behind: ", Mp,
          10, 2, " n-m, positive pitch up.\n");
  cyc_val("   yaw  -moment of prop on aircraft, as seen looking along axis of prop from behind: ", My,
          10, 2, " n-m, positive yaw right.\n");
}

// The block that opens a disc's dump: its banner, sense and speed, the
// induced-flow factors, the hub and its air.
void dump_disc(int p, int cw, float D, float u, const float right[3], const float up[3],
               const float aft[3], const float v_hub[3], float Vx, float Vy, float Vz)
{
  const acft_struct& a = pln[0];
  const flit_struct& f = flt[0];
  cyc_text("\n");
  cyc_rule();
  cyc_rule();
  for (int n = 0; n < 3; n++) fputc(0xA5, cyc);
  cyc_text(partname[p]);
  for (int n = 0; n < 86; n++) fputc(0xA5, cyc);
  cyc_text("\n");
  cyc_rule();
  cyc_rule();

  cyc_text("   The prop is turning ");
  cyc_text(cw ? "clockwise" : "counter-clockwise");
  cyc_val(" at ", f.POINT_tacrad[p], 7, 2, " rad per sec.\n\n");
  cyc_val("   Dirty air factor=", D, 7, 4, "\n");
  cyc_val("   Randomization in propwash from settling with power=", u, 7, 4, "\n\n");

  cyc_val("   X location of the pivot-point of the thrust vector  :", a.Xarm[p], 7, 2, " m.\n");
  cyc_val("   Y location of the pivot-point of the thrust vector  :", a.Yarm[p], 7, 2, " m.\n");
  cyc_val("   Z location of the pivot-point of the thrust vector  :", a.Zarm[p], 7, 2, " m.\n\n");
  cyc_val("   X location of the prop hub                          :", f.POINT_XYZ[p][0], 7, 2, " m.\n");
  cyc_val("   Y location of the prop hub                          :", f.POINT_XYZ[p][1], 7, 2, " m.\n");
  cyc_val("   Z location of the prop hub                          :", f.POINT_XYZ[p][2], 7, 2, " m.\n\n");
  cyc_val("   flt[0].vx_air_on_acf                                :", f.vx_air_on_acf, 7, 2, " m/s.\n");
  cyc_val("   flt[0].vy_air_on_acf                                :", f.vy_air_on_acf, 7, 2, " m/s.\n");
  cyc_val("   flt[0].vz_air_on_acf                                :", f.vz_air_on_acf, 7, 2, " m/s.\n\n");
  dump_triple("   X/Y/Z prop orientation ratio right                  :", right);
  dump_triple("   X/Y/Z prop orientation ratio up                     :", up);
  dump_triple("   X/Y/Z prop orientation ratio aft                    :", aft);
  cyc_text("\n");
  cyc_val("   vx air acting on prop in prop coord sys             :", v_hub[0], 7, 2, " m/s.\n");
  cyc_val("   vy air acting on prop in prop coord sys             :", v_hub[1], 7, 2, " m/s.\n");
  cyc_val("   vz air acting on prop in prop coord sys             :", v_hub[2], 7, 2, " m/s.\n\n");
  cyc_val("   flt[0].Prad                                         :", f.Prad, 7, 2, " deg/s/s.\n");
  cyc_val("   flt[0].Qrad                                         :", f.Qrad, 7, 2, " deg/s/s.\n");
  cyc_val("   flt[0].Rrad                                         :", f.Rrad, 7, 2, " deg/s/s.\n\n");
  cyc_val("   Geometric Vz (air into the disc)                    :", Vz, 7, 2, " m/s.\n");
  cyc_val("   Geometric Vx (air attacking to the right)           :", Vx, 7, 2, " m/s.\n");
  cyc_val("   Geometric Vy (air attacking up from below)          :", Vy, 7, 2, " m/s.\n\n");
  cyc_val("   Total 'mixed' propwash INCREASE in speed behind prop:", f.DVinc[p], 7, 2,
          " m/s, pos in from ahead.\n\n");
}

void dump_ring(int p, int j, int els)
{
  cyc_text("\n\n");
  cyc_rule();
  for (int n = 0; n < 3; n++) fputc(0xA5, cyc);
  cyc_text(partname[p]);
  cyc_text(" BLADES ALL 4 LOCATIONS (12/3/6/9 O-CLOCK), RADIAL ELEMENT ");
  cyc_int(j + 1, 2);
  cyc_text(" of ");
  cyc_int(els, 2);
  for (int n = 0; n < 19; n++) fputc(0xA5, cyc);
  cyc_text("\n");
  cyc_rule();
  cyc_text("\n");
}

// The engine of a propeller whose blade strikes the ground seizes; on a
// helicopter both engines drive the one transmission and both stop.
void seize(int p)
{
  flit_struct& f = flt[0];
  if (pln[0].ac_type == 1) {
    f.fail_stat[FAIL_ENGINE0] = FAIL_FAILED;
    f.fail_stat[FAIL_ENGINE0 + 1] = FAIL_FAILED;
  } else {
    f.fail_stat[FAIL_ENGINE0 + p] = FAIL_FAILED;
  }
  f.ENGN_tacrad[p] = 0;
  f.POINT_tacrad[p] = 0;
}

}  // namespace

void aprop(int p)
{
  if (p < 0 || p >= ACF_ENGINES) return;
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  const float prd = mnw.prd;
  const float d2r = con.degtorad, r2d = con.radtodeg;
  const int dump = set.cycout && cyc;

  // ---- Setup: the disc's axes and the air at its hub.
  f.disc_ang[p] = f.Alph + f.vertcant[p];
  const int cyclic = has_cyclic(a, p);
  for (int c = 0; c < 3; c++) f.force_XYZ[p][0][c] = 0;

  // The disc's cants hold through the stage: their sines and cosines are
  // taken once for every vector turned into body axes here.
  const engine_turn turn = engine_turn_of(0, p);
  float right[3], up[3], aft[3];
  engine_turn_apply(turn, 1, 0, 0, &right[0], &right[1], &right[2]);
  engine_turn_apply(turn, 0, 1, 0, &up[0], &up[1], &up[2]);
  engine_turn_apply(turn, 0, 0, 1, &aft[0], &aft[1], &aft[2]);

  const float* hub = f.POINT_XYZ[p];
  const float v_hub[3] = {f.vx_air_on_acf - f.Prad * hub[1] + f.Rrad * hub[2],
                          f.vy_air_on_acf + f.Qrad * hub[2] + f.Prad * hub[0],
                          f.vz_air_on_acf - f.Qrad * hub[1] - f.Rrad * hub[0]};
  float Vx = v_hub[0] * right[0] + v_hub[1] * right[1] + v_hub[2] * right[2];
  float Vy = v_hub[0] * up[0] + v_hub[1] * up[1] + v_hub[2] * up[2];
  float Vz = v_hub[0] * aft[0] + v_hub[1] * aft[1] + v_hub[2] * aft[2];
  if (a.en_type[p] == ENGN_LIFT_FAN) {
    // A fan buried in the airframe feels no cross-flow, and no flow through
    // it while the thrust line of the craft is not tilted.
    Vx = Vy = 0;
    if (a.vertcant[0] == 0) Vz = 0;
  }

  const float Vz_in = fltlim(Vz, 0, 9.9e9f);
  const float V_kt = sqrtf(Vx * Vx + Vy * Vy + Vz_in * Vz_in) * con.msctokts;
  float D = dirty_air(V_kt, Vx, Vy, Vz, f.DVinc[p]);
  float u = 0;   // size of the random disturbance of the induced flow
  if (cyclic) {
    const float s = settling(V_kt, Vz, f.DVinc[p]);
    D *= 1 + 2 * s;
    u = 2 * s;
  }
  f.POINT_drag_TRQ[p] = 0;
  f.POINT_thrust[p] = 0;
  const float dir = a.prop_dir[p];
  const int cw = dir > 0;
  const float sense = cw ? 1.0f : -1.0f;

  // ---- Cyclic commands: how far the pilot asks the disc to tilt, and the
  // blade pitch that tilts it from where it is, with the delta-3 coupling.
  float authority = 1;
  if (a.ac_type == 0 && a.vectEQ) authority = signed_sqrt(sinf(a.vertcant[p] * d2r));
  if (cyclic) {
    const float sz = (a.Zarm[p] < 0) ? -1.0f : 1.0f;
    const float sx = (a.Xarm[p] < 0) ? -1.0f : 1.0f;
    f.cyclic_ailn_command[p] =
        authority * (a.cyclic_ailn * f.FC_roll - sz * a.diff_cycl_with_hdng_lat * f.FC_hdng);
    f.cyclic_elev_command[p] =
        authority * (a.cyclic_elev * f.FC_ptch + sx * a.diff_cycl_with_hdng_lon * f.FC_hdng) +
        f.rot_trim * (a.rotor_trim_max_fwd + (a.rotor_trim_max_aft - a.rotor_trim_max_fwd) * f.FC_ptch);
    const float ea = f.cyclic_ailn_command[p] - f.cyclic_ailn_disc_tilt[p];
    const float ee = f.cyclic_elev_command[p] - f.cyclic_elev_disc_tilt[p];
    const float s3 = sinf(a.delta3 * d2r);
    f.cyclic_elev_blad_alph[p] = ee - atanf(s3 * tanf(ea * d2r)) * r2d;
    f.cyclic_ailn_blad_alph[p] = ea + atanf(s3 * tanf(ee * d2r)) * r2d;
  }

  if (dump) dump_disc(p, cw, D, u, right, up, aft, v_hub, Vx, Vy, Vz);

  // ---- Rings.
  const int els = intlim(a.els[p], 0, ACF_ELEMS);
  const float L = a.element_len[p];
  const float quarter = a.num_blades[p] * 0.25f;
  const float rho = atm.rho;
  // Over open water a blade meets no ground; a ship's deck or an object
  // under the craft is struck like ground.
  const int open_water =
      poly_is_wet(f.i, f.j) && !env.over_carr && !env.over_frig && !env.over_obs;
  const double spin_time = fmod(2.0 * (double)mnw.elapsed_time, 1000.0);
  const int rnd = std::isfinite(spin_time) ? intround((float)spin_time) : 0;
  const float cyc_dl[4] = {-f.cyclic_ailn_blad_alph[p] * dir, f.cyclic_elev_blad_alph[p] * dir,
                           f.cyclic_ailn_blad_alph[p] * dir, -f.cyclic_elev_blad_alph[p] * dir};

  moment_set A = {0, 0, 0};   // blade forces about the hub, disc axes (disc with cyclic)
  moment_set B = {0, 0, 0};   // blade forces applied at the hub, body axes (disc with cyclic)
  moment_set C = {0, 0, 0};   // blade forces at the blade positions, body axes (fixed disc)
  // The blade positions' unit arms turned into body axes once for the disc.
  float arm_body[ACF_BLADE_POS][3];
  for (int q = 0; q < ACF_BLADE_POS; q++)
    engine_turn_apply(turn, kArmX[q], kArmY[q], 0, &arm_body[q][0], &arm_body[q][1],
                      &arm_body[q][2]);
  float thrust = 0, drag_trq = 0;   // the disc's sums, kept here through the rings
  float F_body[3] = {0, 0, 0};
  // Per blade position: the cross-flow along the blade's motion, and the
  // in-plane directions its drag acts in.
  float cross[ACF_BLADE_POS], drag_x[ACF_BLADE_POS], drag_y[ACF_BLADE_POS];
  for (int k = 0; k < ACF_BLADE_POS; k++) {
    cross[k] = sense * (kMoveX[k] * Vx + kMoveY[k] * Vy);
    drag_x[k] = -sense * kMoveX[k];
    drag_y[k] = -sense * kMoveY[k];
  }
  float inner_c = 0, inner_s = 0;   // radius and sweep offset of the ring's inner edge
  el_part_begin(p);
  for (int j = 0; j < els; j++) {
    const float sw = a.bladesweep[p][j] * d2r;
    const float csw = cosf(sw), ssw = sinf(sw);
    const float r_c = inner_c + 0.5f * L * csw;   // radius of the element's middle
    const float r_s = inner_s + 0.5f * L * ssw;   // its sweep offset
    inner_c += L * csw;
    inner_s += L * ssw;
    const float h = D * f.ringDVinc[p][j] * 0.5f;   // induced flow at the disc
    const float spin_r = sqrtf((r_s * ssw) * (r_s * ssw) + (r_c * csw) * (r_c * csw));
    const float torque_r = sqrtf(r_s * r_s + r_c * r_c);
    const float theta_j = f.POINT_pitch_deg[p] + a.anginc[p][j];
    if (dump) dump_ring(p, j, els);

    // The flow at the four positions, one to a lane, then their forces.
    v4 n_k = v4_of(0);
    if (u != 0)
      for (int k = 0; k < ACF_BLADE_POS; k++) n_k[k] = h * u * rand_rat[(rnd + k) % 1000];
    const v4 Va = (Vz + h) + n_k;
    const v4 Vt = f.POINT_tacrad[p] * spin_r - v4_load(cross);
    const v4 v = v4_sqrt(Vt * Vt + Va * Va);
    const v4 dl = v4_flow_angle(-Va, Vt) * r2d;
    v4_store(f.del_dir[p][j], dl);
    v4_store(f.v_el[p][j], v);
    v4_store(f.alpha_el[p][j], (cyclic ? theta_j + v4_load(cyc_dl) : v4_of(theta_j)) + dl);
    // The flow direction's cosine and sine straight from the flow.
    const v4 iv = 1 / v;
    const v4i flowing = v > 0;
    float c_dl[ACF_BLADE_POS], s_dl[ACF_BLADE_POS];
    v4_store(c_dl, v4_sel(flowing, Vt * iv, v4_of(1)));
    v4_store(s_dl, v4_sel(flowing, -Va * iv, v4_of(0)));
    float lift[ACF_BLADE_POS], drag[ACF_BLADE_POS], moment[ACF_BLADE_POS];
    F_el_force_ring(c_dl, s_dl, lift, drag, moment, p, j);

    const v4 tq = v4_load(drag) * quarter;    // in-plane drag of each quarter of the blades
    const v4 ax = -v4_load(lift) * quarter;   // force along the disc's aft axis
    const v4 Fx = v4_load(drag_x) * tq, Fy = v4_load(drag_y) * tq;
    const float T = -v4_sum(ax);
    thrust += T;
    drag_trq += v4_sum(tq) * torque_r;
    // Into body axes (engine_turn_apply lane by lane).
    const v4 zs = Fx * turn.ss + ax * turn.cs;
    const v4 bx = Fx * turn.cs - ax * turn.ss;
    const v4 by = Fy * turn.cv - zs * turn.sv;
    const v4 bz = Fy * turn.sv + zs * turn.cv;
    F_body[0] += v4_sum(bx);
    F_body[1] += v4_sum(by);
    F_body[2] += v4_sum(bz);

    for (int k = 0; k < ACF_BLADE_POS; k++) {
      // A disc with cyclic answers a force a quarter turn later, in the
      // sense of rotation.
      const int q = cyclic ? (k + (cw ? 1 : 3)) % 4 : k;
      const float wx = arm_body[q][0] * r_c, wy = arm_body[q][1] * r_c, wz = arm_body[q][2] * r_c;
      if (cyclic) {
        add_moments(Fx[k], Fy[k], ax[k], kArmX[q] * r_c, kArmY[q] * r_c, 0, A);
        add_moments(bx[k], by[k], bz[k], hub[0], hub[1], hub[2], B);
      } else {
        add_moments(bx[k], by[k], bz[k], hub[0] + wx, hub[1] + wy, hub[2] + wz, C);
      }

      if (j == els - 1 && !open_water) {
        float X, Y, Z;
        lcl_to_wrl(hub[0] + wx, hub[1] + wy, hub[2] + wz, &X, &Y, &Z, 0);
        if (Y + f.y < env.local_y_cg) seize(p);
      }
    }

    // The ring's wash follows its thrust over the air that passes it.
    float& ring = f.ringDVinc[p][j];
    const float ring_div = a.ringarea[p][j] * rho * fltmax2(fastfabs(Vz) + fastfabs(ring), 1.0f);
    const float ring_target = (ring_div > 0) ? T / ring_div : 0.0f;
    ring = ring_target * prd + (1 - prd) * ring;
  }
  el_part_end();
  f.POINT_thrust[p] = thrust;
  f.POINT_drag_TRQ[p] = drag_trq;
  f.fside_prop += F_body[0];
  f.fnrml_prop += F_body[1];
  f.faxil_prop += F_body[2];
  for (int c = 0; c < 3; c++) f.force_XYZ[p][0][c] += F_body[c];

  const float disc_div = a.discarea[p] * rho * fltmax2(fastfabs(Vz) + fastfabs(f.DVinc[p]), 1.0f);
  const float disc_target = (disc_div > 0) ? f.POINT_thrust[p] / disc_div : 0.0f;
  f.DVinc[p] = disc_target * prd + (1 - prd) * f.DVinc[p];

  // ---- Moments on the airframe.
  const float omega = f.POINT_tacrad[p];
  const float cv = cosf(f.vertcant[p] * d2r), sv = sinf(f.vertcant[p] * d2r);
  if (cyclic) {
    // The blade moments about the hub tilt the disc (it precesses against
    // its angular momentum); the airframe feels them only at the tilt stops
    // and through the flapping hinges.
    const float H = fltmax2(a.miprop_rpm[p], kLeastInertia);
    float w_s = omega;
    if (w_s > -1 && w_s < 1) w_s = (w_s < 0) ? -1.0f : 1.0f;
    const float R = inner_c;   // tip radius
    float Mp = A.pitch, My = A.yaw;
    if (dump) dump_disc_moments(Mp, My);
    const float q_p = f.Qrad * sqrtf(aft[2] * aft[2] + aft[1] * aft[1]);
    const float r_p = f.Prad * sqrtf(aft[1] * aft[1] + aft[0] * aft[0]) +
                      f.Rrad * sqrtf(aft[2] * aft[2] + aft[0] * aft[0]);
    const float q_t = Mp / (H * fastfabs(w_s)) - q_p;
    const float r_t = My / (H * fastfabs(w_s)) - r_p;
    Mp -= (f.Q_rotor_rad[p] + q_p) * H * omega;
    My -= (f.R_rotor_rad[p] + r_p) * H * omega;
    Mp -= 0.01f * a.prop_mass[p] * R;
    My -= 0.01f * a.prop_mass[p] * R;
    f.Q_rotor_rad[p] = tilt_rate(f.Q_rotor_rad[p] + Mp / H * prd, q_t);
    f.R_rotor_rad[p] = tilt_rate(f.R_rotor_rad[p] + My / H * prd, r_t);
    float& te = f.cyclic_elev_disc_tilt[p];
    float& ta = f.cyclic_ailn_disc_tilt[p];
    te += f.Q_rotor_rad[p] * r2d * prd;
    ta += f.R_rotor_rad[p] * r2d * prd;

    const float Te = fastfabs(2 * a.cyclic_elev * authority);
    const float Ta = fastfabs(2 * a.cyclic_ailn * authority);
    if ((te > Te && Mp > 0) || (te < -Te && Mp < 0)) f.M += Mp;
    if ((ta > Ta && My > 0) || (ta < -Ta && My < 0)) {
      f.N += My * cv;
      f.L += My * sv;
    }
    te = fltlim(te, -Te, Te);
    ta = fltlim(ta, -Ta, Ta);
    if (dump) {
      dump_disc_moments(Mp, My);
      cyc_val("   pitch-rate   of prop on aircraft: ", f.Q_rotor_rad[p], 7, 2,
              " rad/sec, plus any rotation rates of the aircraft.\n");
      cyc_val("   yaw  -rate   of prop on aircraft: ", f.R_rotor_rad[p], 7, 2,
              " rad/sec, plus any rotation rates of the aircraft.\n");
      cyc_val("   new resultant cyclic tilt of prop for pitch: ", te, 7, 2, " deg, positive pitch up.\n");
      cyc_val("   new resultant cyclic tilt of prop for roll:  ", ta, 7, 2,
              " deg, positive yaw or roll right.\n");
    }

    f.L += B.roll;
    f.M += B.pitch;
    f.N += B.yaw;
    const float Fc = omega * omega * R * 0.7071f * a.prop_mass[p] * 0.7071f * a.flap_arm;
    f.M += sinf(te * d2r) * Fc;
    f.N += sinf(ta * d2r) * Fc * cv;
    f.L += sinf(ta * d2r) * Fc * sv;
  } else {
    // A fixed disc: the blade forces act where they are, and the spinning
    // disc resists being turned.
    const float Hw = a.miprop_rpm[p] * omega;
    const float g1 = f.Prad * Hw * sqrtf(aft[1] * aft[1] + aft[0] * aft[0]);
    const float g2 = f.Qrad * Hw * sqrtf(aft[2] * aft[2] + aft[1] * aft[1]);
    const float g3 = f.Rrad * Hw * sqrtf(aft[2] * aft[2] + aft[0] * aft[0]);
    const float cs = cosf(f.sidecant[p] * d2r), ss = sinf(f.sidecant[p] * d2r);
    f.L += C.roll - g1 - dir * g3 * ss + dir * g2 * sv;
    f.M += C.pitch - g2 - dir * g3 * cs;
    f.N += C.yaw - g3 + dir * g2 * cv;
  }

  // ---- Coning of rotor blades: lift against the spin that holds them out.
  if (a.prop_type[p] == 3) {
    // radius at half the blade
    const float half = 0.5f * (float)els;
    float r_h = 0;
    for (int j = 0; j < els && j < half; j++)
      r_h += fltmin2(half - (float)j, 1.0f) * L * cosf(a.bladesweep[p][j] * d2r);
    const float n = least_size(f.POINT_thrust[p] - a.prop_mass[p], 0.01f);
    const float k = least_size(omega * omega * r_h * a.prop_mass[p], 0.01f);
    const float cone = fltlim(atanf(n / k), -10 * d2r, 10 * d2r);
    f.POINT_cone_rad[p] = cone * prd + (1 - prd) * f.POINT_cone_rad[p];
  } else {
    f.POINT_cone_rad[p] = 0;
  }

  // ---- Efficiency, and the swirl it leaves in the wash.
  const float P = least_size(f.ENGN_power[p], 0.1f);
  f.POINT_prop_eff[p] = f.POINT_thrust[p] * f.av / P;
  const float eff = fltlim(f.POINT_prop_eff[p], 0.5f, 1.0f);
  f.POINT_side_wash[p] = fltlim((1 - eff) * f.DVinc[p] * 0.5f, 0.0f, f.DVinc[p] * 0.5f);

  if (dump) propforcerep();
}
