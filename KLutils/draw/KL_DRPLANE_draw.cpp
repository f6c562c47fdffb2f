// KL_DRPLANE_draw.cpp -- drawing an aircraft from its model arrays: the
// whole aircraft with its lights, flames, propeller discs and force arrows,
// each part with its deflections, and the small pieces (tyres, hinged
// plates, flames, arrows, weapons, the settings-screen preview).
//
// Everything draws in GL immediate mode in the model-view frame the caller
// set: the aircraft frame, x right, y up, z aft, metres.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_DRPLANE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_model.h"
#include "Kl_MNW.h"

namespace {

constexpr float PI_F = 3.14159265358979f;
constexpr float PROP_DISC_SPEED = 15.0f;   // rad/s: faster rotors show a disc, slower their blades

inline float deg(float rad) { return rad * 57.29577951308232f; }
inline float rad(float d) { return d * con.degtorad; }

// Kind 3 asks only whether thrust point i exists; otherwise the part must
// be shown (designed in, not hidden by a failure).
inline bool present(int p, int i, int kind)
{
  if (kind == 3 && i < ACF_ENGINES) return i < pln[p].num_thrustpoints;
  return have_this_part(p, i) != 0;
}

// The clamp keeps loops over per-element arrays in bounds. Wings and blades have two sections per
// element, so element j owns sections 2j and 2j + 1.
inline int elements(int p, int i) { return std::clamp((int)pln[p].els[i], 0, (int)ACF_ELEMS); }

void send_point(int p, int i, int s, int k)
{
  // GL attaches the current normal and texture coordinate when the vertex is sent, so the vertex
  // must come last.
  glNormal3fv(n_xyz[p][i][s][k]);
  OGL_multi_stv(st[p][i][s][k]);
  glVertex3fv(a_xyz[p][i][s][k]);
}

// A strip between two sections through the listed points: each point of
// the outer section, then of the inner one.
void strip(int p, int i, int inner, int outer, const int* pts, int n)
{
  // Sending the outer section first fixes the winding. Mirrored parts reuse the same order and
  // switch glFrontFace instead.
  glBegin(GL_TRIANGLE_STRIP);
  for (int m = 0; m < n; m++) {
    send_point(p, i, outer, pts[m]);
    send_point(p, i, inner, pts[m]);
  }
  glEnd();
}

// A fan over one section through the listed points with one normal.
void fan(int p, int i, int s, const int* pts, int n, const float* normal)
{
  // The first listed point is the hub, and reversing the list reverses the way the face looks. A
  // null normal means each point brings its own from the model.
  glBegin(GL_TRIANGLE_FAN);
  if (normal) glNormal3fv(normal);
  for (int m = 0; m < n; m++) {
    if (!normal) glNormal3fv(n_xyz[p][i][s][pts[m]]);
    OGL_multi_stv(st[p][i][s][pts[m]]);
    glVertex3fv(a_xyz[p][i][s][pts[m]]);
  }
  glEnd();
}

// The points 0..13 (or 12..0) without up to two of them.
int run_without(int* out, bool down, int from, int to, int skip1, int skip2)
{
  // Returns the number of points written, and out needs room for all that are kept. 0..13 without
  // 6 and 7 leaves 12; a skip of -1 matches nothing, so 12 down to 0 then gives 13.
  int n = 0;
  if (!down) {
    for (int k = from; k <= to; k++)
      if (k != skip1 && k != skip2) out[n++] = k;
  } else {
    for (int k = from; k >= to; k--)
      if (k != skip1 && k != skip2) out[n++] = k;
  }
  return n;
}

// Blade tip of a propeller: the sum of its elements along their sweep.
void blade_tip(int p, int i, float* x, float* z)
{
  // Measured in the blade's own frame before coning and pitch, x along the blade. Without elements
  // both results are 0.
  float tx = 0, tz = 0;
  for (int j = 0; j < elements(p, i); j++) {
    tx += pln[p].element_len[i] * cosf(rad(pln[p].bladesweep[i][j]));
    tz += pln[p].element_len[i] * sinf(rad(pln[p].bladesweep[i][j]));
  }
  *x = tx;
  *z = tz;
}

// The rotor hub's frame: at the thrust point, tilted about the vectoring
// pivot by the present cant, spun by the rotor angle.
void prop_placement(int p, int i)
{
  const acft_struct& a = pln[p];
  const flit_struct& f = flt[p];
  // Works on the current matrix without saving it, so the caller must push first. GL applies the
  // last call to the vertices first: spin, then present cant, then the pivot offset in the built
  // cant. When the present cants equal the built ones, the four middle rotations cancel and leave
  // the hub at its built place.
  glTranslatef(a.Xarm[i], a.Yarm[i], a.Zarm[i]);
  glRotatef(-a.vertcant[i], -1, 0, 0);
  glRotatef(-a.sidecant[i], 0, 1, 0);
  glTranslatef(0, -a.vectarmY, -a.vectarmZ);
  glRotatef(a.sidecant[i], 0, 1, 0);
  glRotatef(a.vertcant[i], -1, 0, 0);
  glRotatef(-f.vertcant[i], -1, 0, 0);
  glRotatef(-f.sidecant[i], 0, 1, 0);
  glRotatef(f.tire_prop_rot[i], 0, 0, 1);
}

void draw_propeller(int p, int i)
{
  const acft_struct& a = pln[p];
  const flit_struct& f = flt[p];
  // plot_plane_part has pushed the matrix and pops it again, so returning early below leaves
  // nothing behind.
  prop_placement(p, i);
  if (f.POINT_tacrad[i] > PROP_DISC_SPEED) return;   // the disc of plot_plane_3D takes over
  const int S = 2 * elements(p, i);
  if (S == 0) return;
  static const int all[14] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  int tip[14];
  // The closing cap runs straight past points 5 and 8.
  const int nt = run_without(tip, false, 0, 12, 5, 8);
  glFrontFace(GL_CCW);
  // With no blades the loop does not run, so the division by nb below never meets a zero.
  const int nb = std::max(0, (int)a.num_blades[i]);
  for (int b = 0; b < nb; b++) {
    glPushMatrix();
    glRotatef(360.0f * (float)b / (float)nb, 0, 0, 1);
    // Calls run from hub to blade: place around the hub (0, 120 and 240 degrees for three blades),
    // coning, then pitch. At a pitch of 90 the last rotation is nothing, and prop_dir reverses it
    // for a rotor turning the other way.
    glRotatef(deg(f.POINT_cone_rad[i]), 0, 1, 0);
    glRotatef((f.POINT_pitch_deg[i] - 90) * a.prop_dir[i], 1, 0, 0);
    // Joins all neighbouring sections, also across the boundary of two elements, whereas draw_wing
    // strips each element separately so that it can move alone.
    for (int s = 0; s + 1 < S; s++) strip(p, i, s, s + 1, all, 14);
    fan(p, i, S - 1, tip, nt, nullptr);
    glPopMatrix();
  }
  glFrontFace(GL_CW);
}

// The deflection of element j and whether it came from its flap.
float element_deflection(int p, int i, int j, bool* by_flap)
{
  // A zero result means the element is drawn unbroken. Ailerons and elevators change sign on the
  // right: lail1def 10 and rail1def -5 give 10 on the left and 5 on the right.
  const acft_struct& a = pln[p];
  const flit_struct& f = flt[p];
  const bool left = lat_sign(p, i) < 0;
  float d = 0;
  *by_flap = false;
  // In this order, the last control the element carries winning.
  if (a.ail1[i][j]) d = left ? f.lail1def : -f.rail1def;
  if (a.ail2[i][j]) d = left ? f.lail2def : -f.rail2def;
  if (a.elev[i][j]) d = left ? f.elev_cont_def[i] : -f.elev_cont_def[i];
  if (a.rudd[i][j]) d = -f.rudd_cont_def[i];
  // Tested last, so an element tagged both as aileron and as flap follows the flap.
  if (a.flap[i][j]) {
    d = left ? -f.flap_def[i] : f.flap_def[i];
    *by_flap = true;
  }
  return d;
}

// The surface aft of the hinge of element j: points 5, 6, 7, 8 and 5 again.
void surface_strip(int p, int i, int j)
{
  // Repeating point 5 closes the loop, so the strip covers all four sides of the moving surface.
  static const int pts[5] = {5, 6, 7, 8, 5};
  strip(p, i, 2 * j, 2 * j + 1, pts, 5);
}

void element_plates(int p, int i, int j)
{
  const acft_struct& a = pln[p];
  const flit_struct& f = flt[p];
  const int s = 2 * j;
  if (a.sbrk[i][j] && f.sbrkrat > 0.01f) {
    // The two plates hinge at points 5 and 8 and swing by opposite angles.
    if (i == 18 || i == 19) {   // a split fin opens both ways
      draw_sbrk(p, i, s, 5, 1, -f.sbrkrat * a.sbrk_up);
      draw_sbrk(p, i, s, 8, -1, f.sbrkrat * a.sbrk_up);
    } else {
      // The chord ratio sets how far ahead of point 5 the hinge lies: 0.15 gives 4.5, halfway
      // between points 4 and 5. The limits of 0.01 and 0.99 keep the whole part at 4, so the free
      // edge is point 5.
      draw_sbrk(p, i, s, 5 - fltlim(a.sbrk_crat / 0.3f, 0.01f, 0.99f), 1, -f.sbrkrat * a.sbrk_up);
    }
  }
  // Hinge 11 is the special case in sbrk_hinge. A slatrat of 1 turns the slat 120 degrees.
  if (a.slat[i][j] && f.slatrat > 0.01f) draw_sbrk(p, i, s, 11, 1, f.slatrat * 120);
  // Unlike the brake and the slat, a spoiler plate is drawn at zero deflection too.
  if (a.splr[i][j]) {
    const float def = lat_sign(p, i) < 0 ? f.lsplrdef : f.rsplrdef;
    draw_sbrk(p, i, s, 5 - fltlim(a.splr_crat / 0.3f, 0.01f, 0.99f), 1, -def);
  }
}

void draw_wing(int p, int i)
{
  const acft_struct& a = pln[p];
  const flit_struct& f = flt[p];
  const int E = elements(p, i);
  // Leaves before anything is drawn; the closing caps below would otherwise index section -1.
  if (E == 0) return;
  const float side = lat_sign(p, i);
  const float sa = side * sinf(rad(a.dihed1[i])), cb = cosf(rad(a.dihed1[i]));
  const bool left_part = (i % 2 == 0) && i <= 16, right_part = (i % 2 == 1) && i <= 17;
  const bool flapless =
      (left_part && failed(p, FAIL_FLAP_L)) || (right_part && failed(p, FAIL_FLAP_R));

  // The model points are in the aircraft frame, so the part is moved to its arm, turned by the
  // offsets from part_offsets and moved back. Angles under 0.01 degrees are skipped.
  glTranslatef(a.Xarm[i], a.Yarm[i], a.Zarm[i]);
  if (fabsf(f.foil_swe[i]) > 0.01f) glRotatef(f.foil_swe[i], sa, cb, 0);
  if (fabsf(f.foil_dih[i]) > 0.01f) glRotatef(f.foil_dih[i], 0, 0, 1);
  if (fabsf(f.foil_inc[i]) > 0.01f) {
    // Incidence turns about the quarter chord of the root: z runs aft, so the axis lies 0.25 Croot
    // behind the arm point.
    glTranslatef(0, 0, 0.25f * a.Croot[i]);
    glRotatef(f.foil_inc[i], cb, sa, 0);
    glTranslatef(0, 0, -0.25f * a.Croot[i]);
  }
  glTranslatef(-a.Xarm[i], -a.Yarm[i], -a.Zarm[i]);
  // The right side mirrors the left, which reverses its winding. The last line of the method
  // restores GL_CW for whatever is drawn next.
  if (side > 0) glFrontFace(GL_CCW);

  // Remembered for the end caps after the loop: where the end element moves, its cap must leave
  // out the aft points that swing away with the surface.
  bool first_moves = false, last_moves = false;
  for (int j = 0; j < E; j++) {
    glPushMatrix();
    if (fabsf(f.elem_inc[i][j]) > 0.01f) {
      glTranslatef(a.Xarm[i], a.Yarm[i], a.Zarm[i]);
      glRotatef(f.elem_inc[i][j], cb, sa, 0);
      glTranslatef(-a.Xarm[i], -a.Yarm[i], -a.Zarm[i]);
    }
    bool by_flap;
    const float d = element_deflection(p, i, j, &by_flap);
    const bool missing = a.flap[i][j] && flapless;   // the failed flap is gone
    // A failed flap counts as moving even at zero deflection, so the wing ahead of it is drawn cut
    // off at the hinge.
    const bool moves = d != 0 || missing;
    if (j == 0) first_moves = moves;
    if (j == E - 1) last_moves = moves;

    int pts[14];
    // Without 6 and 7 the skin closes across the hinge from point 5 to 8, and the aft piece is
    // drawn by surface_strip. Without 5 and 8 the section runs unbroken to the trailing edge.
    const int n = moves ? run_without(pts, false, 0, 13, 6, 7) : run_without(pts, false, 0, 13, 5, 8);
    strip(p, i, 2 * j, 2 * j + 1, pts, n);

    if (moves) {
      glPushMatrix();
      if (!missing) {
        // co_xyz gives a point on the hinge and ca_xyz its direction; the surface turns about that
        // line by moving the point to the origin and back.
        const float* H = co_xyz[p][i][2 * j];
        const float* A = ca_xyz[p][i][2 * j];
        glTranslatef(H[0], H[1], H[2]);
        glRotatef(d, A[0], A[1], A[2]);
        glTranslatef(-H[0], -H[1], -H[2]);
        surface_strip(p, i, j);
      }
      // Closes the root end of the moving surface inside the hinge rotation, so the triangle turns
      // with it. The tip end lists its corners in the opposite order to face outward.
      if (j == 0) {
        const float nrm[3] = {-sa, cb, 0};
        static const int tri[3] = {8, 7, 5};
        glBegin(GL_TRIANGLES);
        glNormal3fv(nrm);
        for (int k : tri) {
          OGL_multi_stv(st[p][i][0][k]);
          glVertex3fv(a_xyz[p][i][0][k]);
        }
        glEnd();
      }
      if (j == E - 1) {
        const float nrm[3] = {sa, cb, 0};
        static const int tri[3] = {5, 7, 8};
        glBegin(GL_TRIANGLES);
        glNormal3fv(nrm);
        for (int k : tri) {
          OGL_multi_stv(st[p][i][2 * j + 1][k]);
          glVertex3fv(a_xyz[p][i][2 * j + 1][k]);
        }
        glEnd();
      }
      glPopMatrix();
      // A split flap leaves the upper skin in place.
      if (!missing && by_flap && a.flap_type == 5) surface_strip(p, i, j);
    }
    // Plates come after the hinge rotation is popped, so they follow the element's incidence but
    // not its deflection.
    element_plates(p, i, j);
    glPopMatrix();
  }

  int cap[14];
  const float in_n[3] = {-sa, cb, 0}, out_n[3] = {sa, cb, 0};
  // The root cap runs backward to face inboard and the tip cap forward to face outboard. A moving
  // end keeps 11 points, a fixed one all 13.
  int n = first_moves ? run_without(cap, true, 12, 0, 6, 7) : run_without(cap, true, 12, 0, -1, -1);
  fan(p, i, 0, cap, n, in_n);
  n = last_moves ? run_without(cap, false, 0, 12, 6, 7) : run_without(cap, false, 0, 12, -1, -1);
  fan(p, i, 2 * E - 1, cap, n, out_n);
  glFrontFace(GL_CW);
}

void draw_engine_wing(int p, int i)
{
  // These parts have no hinged surfaces, so each element is one strip and the caps take their
  // normals from the model.
  const int E = elements(p, i);
  if (E == 0) return;
  static const int all[14] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  if (lat_sign(p, i) > 0) glFrontFace(GL_CCW);
  for (int j = 0; j < E; j++) strip(p, i, 2 * j, 2 * j + 1, all, 14);
  int cap[14];
  int n = run_without(cap, true, 12, 0, 5, 8);
  fan(p, i, 0, cap, n, nullptr);
  n = run_without(cap, false, 0, 12, 5, 8);
  fan(p, i, 2 * E - 1, cap, n, nullptr);
  glFrontFace(GL_CW);
}

// S stations give S - 1 strips of K points each. K must not exceed MDL_POINTS, the size of the
// local list.
void draw_body(int p, int i, int S, int K)
{
  int pts[MDL_POINTS];
  for (int k = 0; k < K; k++) pts[k] = k;
  for (int s = 0; s + 1 < S; s++) strip(p, i, s, s + 1, pts, K);
}

// Tyre centres of each gear kind, in units of a = 0.35 R (x) and b = 0.8 R (z).
struct tyre_at {
  float ax, bz;
};
// Only the first n places are used; the rest of the array stays zero.
struct tyre_layout {
  int n;
  tyre_at at[6];
};
const tyre_layout& tyres_of(int type)
{
  static const tyre_layout none = {0, {}};
  static const tyre_layout layouts[] = {
      {1, {{0, 0}}},                                                        // 2 single
      {2, {{-1.5f, 0}, {1.5f, 0}}},                                         // 3 twin abreast
      {2, {{0, -1.5f}, {0, 1.5f}}},                                         // 4 tandem
      {4, {{-1.5f, -1.5f}, {1.5f, -1.5f}, {-1.5f, 1.5f}, {1.5f, 1.5f}}},    // 5 bogie of four
      {6, {{-1.5f, -2.5f}, {1.5f, -2.5f}, {-1.5f, 0}, {1.5f, 0}, {-1.5f, 2.5f}, {1.5f, 2.5f}}},  // 6
      {4, {{-1.5f, 0}, {1.5f, 0}, {-4.5f, 0}, {4.5f, 0}}},                  // 7 four abreast
  };
  // Also covers type 1, whose strut is drawn thick and without tyres, and guards the index type -
  // 2.
  if (type < 2 || type > 7) return none;
  return layouts[type - 2];
}

// Places the frame at the wheel, draws the strut back up to the arm, then undoes that aim and
// turns the frame for the fairing and tyres. It relies on the wheel points and present angles from
// gear_legs.
void draw_gear(int p, int i)
{
  const acft_struct& a = pln[p];
  const flit_struct& f = flt[p];
  // The momentary deflection moves the wheel vertically on top of the point computed by gear_legs.
  const float wx = a.gear_xnodef[i], wy = a.gear_ynodef[i] + a.gear_def[i], wz = a.gear_znodef[i];
  glTranslatef(wx, wy, wz);

  // The strut from the wheel up to its arm point.
  const float dx = wx - a.Xarm[i], dy = wy - a.Yarm[i], dz = wz - a.Zarm[i];
  const float len = sqrtf(dx * dx + dy * dy + dz * dz);
  // Aims the local z axis from the wheel at the arm. For a leg hanging 2 m straight down, pitch is
  // 90 and the strut runs 2 m up.
  const float yaw = deg(atan2f(-dx, -dz)), pitch = deg(atan2f(-dy, sqrtf(dx * dx + dz * dz)));
  const float R = a.gear_tirrad[i];
  // Type 1 has a strut of full tyre radius; the others have a quarter of it.
  const float r = (a.gear_type[i] == 1) ? R : 0.25f * R;
  glRotatef(yaw, 0, 1, 0);
  glRotatef(pitch, -1, 0, 0);
  glBegin(GL_QUAD_STRIP);
  // Eight flat sides; the ninth step repeats the first edge to close the tube. The cosine and sine
  // tables are indexed in whole degrees, up to and including 360.
  for (int k = 0; k <= 8; k++) {
    const int ang = 45 * k;
    const float c = lookup_cos[ang], s = lookup_sin[ang];
    glNormal3f(-c, s, 0);
    OGL_multi_st((float)ang / 360.0f * 16.0f / 1024.0f, 0.1279296875f);
    glVertex3f(-r * c, r * s, len);
    OGL_multi_st((float)ang / 360.0f * 16.0f / 1024.0f, 0.2529296875f);
    glVertex3f(-r * c, r * s, 0);
  }
  glEnd();
  // Undone in reverse order, so the skid, fairing and tyres start again from the aircraft's axes.
  glRotatef(pitch, 1, 0, 0);
  glRotatef(-yaw, 0, 1, 0);

  // A skid runs from its front strut to its rear one.
  if (a.gear_is_skid && (i == 52 || i == 53)) {
    // Gears 52 and 53 pair with 54 and 55. The slope between the two wheel points, deflection
    // included, tilts the skid; equal z would divide by zero and is skipped.
    const int rear = i + 2;
    const float run = a.gear_znodef[rear] - a.gear_znodef[i];
    if (run != 0) {
      const float drop = a.gear_ynodef[i] + a.gear_def[i] - a.gear_ynodef[rear] - a.gear_def[rear];
      glRotatef(-deg(atanf(drop / run)), -1, 0, 0);
    }
  }
  // Lateral and longitudinal turns are measured from the extended position, so both are zero when
  // the leg is down and grow as it retracts.
  glRotatef(a.gear_lonE[i] - a.gear_lonN[i], -1, 0, 0);
  glRotatef(a.gear_latN[i] - a.gear_latE[i], 0, 0, 1);
  glRotatef(a.gear_axiN[i], 0, 1, 0);
  if (a.gear_steers[i]) glRotatef(f.nosewheel_steer, 0, -1, 0);

  if (present(p, i - 5, 4)) draw_body(p, i - 5, MDL_FAIR_STATIONS, MDL_FAIR_POINTS);

  // For a bogie of four with R 0.5 the centres lie at x 0.2625 and z 0.6 on either side. All tyres
  // of one gear share a single roll angle.
  const tyre_layout& t = tyres_of(a.gear_type[i]);
  for (int k = 0; k < t.n; k++)
    draw_disc(t.at[k].ax * 0.35f * R, 0, t.at[k].bz * 0.8f * R, 0.35f * R, 0.25f * R, 0.8f * R, R, 0,
              f.tire_prop_rot[i]);
}

// The tip of wing-type part i, L along its span line: the place of its
// navigation light or fin beacon.
void part_tip(int p, int i, float L, float* x, float* y, float* z)
{
  const acft_struct& a = pln[p];
  const float side = lat_sign(p, i);
  float D = a.dihednow[i];
  // Matches part_offsets, which takes the wing's roll tilt off the dihedral rotation of parts 8 to
  // 15, so the lights stay on the drawn tip.
  if (i >= 8 && i <= 15) D -= side * flt[p].wing_tilt_roll;
  // Sweep shortens the lateral reach and moves the tip aft. On the right side, L 10 with sweep 30
  // and no dihedral gives 8.66 out and 5 back.
  const float cs = cosf(rad(a.sweepnow[i]));
  *x = a.Xarm[i] + side * L * cs * cosf(rad(D));
  *y = a.Yarm[i] + L * cs * sinf(rad(D));
  *z = a.Zarm[i] + L * sinf(rad(a.sweepnow[i]));
}

inline float span_of(int p, int i) { return (float)elements(p, i) * pln[p].element_len[i]; }

void draw_lights(int p)
{
  const acft_struct& a = pln[p];
  const flit_struct& f = flt[p];
  util_point_lite_init(1);
  util_point_lite_setref(f.x, f.y, f.z, f.the, f.psi, f.phi);

  bool lan, str, bea, nav;
  // Slot 0 obeys its own switches; the other aircraft show all their lights together once
  // lite_rat_on passes 0.25.
  if (p == 0) {
    lan = flt[0].lan_lite != 0;
    str = flt[0].str_lite != 0;
    bea = flt[0].bea_lite != 0;
    nav = flt[0].nav_lite != 0;
  } else {
    lan = str = bea = nav = scn.lite_rat_on > 0.25f;
  }
  // One tenth of a second in every second, slot p offset by p tenths.
  const bool flash = str && intround(10.0f * mnw.net_time + (float)p) % 10 == 0;
  const float beacon = pulse(1.5f * (float)p);

  if (lan) {
    if (a.has_lanlite1) util_point_lite_draw(a.lanlite1X, a.lanlite1Y, a.lanlite1Z, 1, 1, 1, 1, 4, -1, 0, 10);
    if (a.has_lanlite2) util_point_lite_draw(a.lanlite2X, a.lanlite2Y, a.lanlite2Z, 1, 1, 1, 1, 4, -1, 0, 10);
    if (a.has_lanlite3) util_point_lite_draw(a.lanlite3X, a.lanlite3Y, a.lanlite3Z, 1, 1, 1, 1, 4, -1, 0, 10);
  }
  if (bea) {
    if (a.has_fuserb1) util_point_lite_draw(a.fuserb1X, a.fuserb1Y, a.fuserb1Z, 1, 0, 0, beacon, 2, -1, 0, 9);
    if (a.has_fuserb2) util_point_lite_draw(a.fuserb2X, a.fuserb2Y, a.fuserb2Z, 1, 0, 0, beacon, 2, -1, 0, 9);
  }
  if (nav && a.has_taillite) util_point_lite_draw(a.tailliteX, a.tailliteY, a.tailliteZ, 1, 1, 1, 1, 1.5f, -1, 0, 9);

  if (a.has_navlites) {
    // Takes the signed x, which measures reach only on the right side, hence the odd part numbers
    // passed below.
    auto reach = [&](int i) {
      float x, y, z;
      part_tip(p, i, span_of(p, i), &x, &y, &z);
      return x;
    };
    // The wing pair that reaches farthest out carries the navigation lights.
    int wing = 8;
    for (int pair = 10; pair <= 14; pair += 2)
      if (present(p, pair + 1, 4) && reach(pair + 1) > reach(pair - 1)) wing = pair;
    auto height = [&](int i) { return a.Yarm[i] + span_of(p, i) * cosf(rad(a.sweepnow[i])) * sinf(rad(a.dihednow[i])); };
    int fin1 = 18, fin2 = 18;
    if (present(p, 19, 4) && height(19) > height(18)) fin1 = fin2 = 19;
    // Twin fins whose tips agree within a centimetre both carry a beacon; otherwise the higher one
    // does.
    if (present(p, 19, 4) && fabsf(height(19) - height(18)) < 0.01f) {
      fin1 = 18;
      fin2 = 19;
    }
    for (int i = 8; i <= 19; i++) {
      if (!present(p, i, 4)) continue;
      float x, y, z;
      // One percent beyond the tip, so the light does not sit inside the surface.
      part_tip(p, i, 1.01f * span_of(p, i), &x, &y, &z);
      if (i == wing || i == wing + 1) {
        // For its tenth of a second the strobe replaces the navigation light on the same tip; it
        // also flashes when the navigation lights are off.
        if (flash) util_point_lite_draw(x, y, z, 1, 1, 1, 1, 4, -1, 0, 10);
        else if (nav) util_point_lite_draw(x, y, z, i == wing ? 1.0f : 0.0f, i == wing ? 0.0f : 1.0f, 0, 1, 1.5f, -1, 0, 9);
      }
      if (bea && (i == fin1 || i == fin2)) util_point_lite_draw(x, y, z, 1, 0, 0, beacon, 2.5f, -1, 0, 9);
    }
  }
  util_point_lite_close();
}

void draw_disc_of(int p, int i)
{
  // The disc has a single layer, so culling must be off for it to show from both sides.
  glDisable(GL_CULL_FACE);
  glPushMatrix();
  prop_placement(p, i);
  OGL_setstate(2, 1, 5, 7, 8, 10, 13);
  // Without the texture, the same state is set again untextured and the disc appears as a plain
  // translucent colour.
  if (!bind_if_loaded(142, 1)) OGL_setstate(2, 0, 5, 7, 8, 10, 13);
  // After the state switches, which leave the colour white.
  OGL_setcolorINDEX(24, (p == 0 && con.view_is_external == 0) ? 0.1f : 0.2f);
  float tx, tz;
  blade_tip(p, i, &tx, &tz);
  const float R = sqrtf(tx * tx + tz * tz), g = flt[p].POINT_cone_rad[i];
  glBegin(GL_TRIANGLE_FAN);
  OGL_multi_st(0.5f, 0.5f);
  glVertex3f(0, 0, 0);
  // Steps of 10 degrees, with 360 repeating the first rim point to close the fan. Coning pulls the
  // rim in and moves it forward, so the disc becomes a shallow cone.
  for (int k = 0; k <= 36; k++) {
    const int ang = 10 * k;
    const float sa = lookup_sin[ang], ca = lookup_cos[ang];
    OGL_multi_st(0.5f + 0.5f * sa, 0.5f + 0.5f * ca);
    glVertex3f(R * cosf(g) * sa, R * cosf(g) * ca, -R * sinf(g));
  }
  glEnd();
  glPopMatrix();
  glEnable(GL_CULL_FACE);
}

void draw_engine_flames(int p, int i)
{
  const acft_struct& a = pln[p];
  const flit_struct& f = flt[p];
  const int type = a.en_type[i];
  const bool rocket = type == 6 || type == 7;
  // Jets show a flame while burner_glow holds the ratio above 0, so it fades rather than vanishing
  // when burning stops. Rockets need only to be running.
  if (!f.ENGN_running[i] || !(f.ENGN_burnrat[i] > 0 || rocket)) return;
  // The nozzle radius from its exit area.
  const float D = sqrtf(fltmax2(0, rocket ? a.face_rocket : a.face_jet) / PI_F);
  float length, intensity;
  if (!rocket) {
    // A jet flame grows from 7.5 to 15 radii with the burner ratio: a radius of 0.5 at full burn
    // gives 7.5 m.
    length = 15 * D * (0.5f + 0.5f * f.ENGN_burnrat[i]);
    // Scene light washes the flame out: with all three components at 1 the factor falls from 0.8
    // to 0.2.
    intensity = (0.8f - 0.2f * (r_manual_lighting + g_manual_lighting + b_manual_lighting)) * f.ENGN_burnrat[i];
  } else {
    length = 30 * D * f.ENGN_thro[i];
    intensity = sqrtf(fltmax2(0, f.ENGN_thro[i]));
  }
  // Burners below type 4 have no flame of their own; they take the slow one.
  const int tex = rocket ? 137 : ((type == 4 || type == 5) && a.max_mach_eff >= 2) ? 135 : 136;
  const float* P = f.POINT_XYZ[i];
  if (type == 7) {
    // Each blade carries its own flame. Above the speed at which blades give way to a disc, the
    // flame takes a random place around the hub in each frame.
    const int nb = std::max(1, (int)a.num_blades[i]);
    for (int b = 0; b < nb; b++) {
      float spin = 360.0f * (float)b / (float)nb + f.tire_prop_rot[i];
      if (f.POINT_tacrad[i] > PROP_DISC_SPEED) spin += (float)rand15() * 360.0f / 32767.0f;
      draw_flame(tex, p, i, P[0], P[1], P[2], f.vertcant[i], f.sidecant[i], spin, length, D, intensity);
    }
  } else {
    draw_flame(tex, p, i, P[0], P[1], P[2], f.vertcant[i], f.sidecant[i], 0, length, D, intensity);
  }
}

void draw_forces(int p)
{
  const acft_struct& a = pln[p];
  const flit_struct& f = flt[p];
  OGL_setstate(2, 0, 5, 7, 9, 10, 12);
  // The levels add up: 1 shows the thrust arrows, 2 the surface forces, 3 blade vectors on
  // selected rotors and 4 on all shown ones.
  const int level = scn.vis_math_level;
  if (level > 0) {
    for (int i = 0; i < std::min((int)a.num_thrustpoints, (int)ACF_ENGINES); i++) {
      glPushMatrix();
      const float* P = f.POINT_XYZ[i];
      glTranslatef(P[0], P[1], P[2]);
      draw_force(0, 0, 0, f.force_XYZ[i][0][0], f.force_XYZ[i][0][1], f.force_XYZ[i][0][2], i, 0, 0);
      // At level 3 the rotor is chosen by ac_type: type 0 shows every point, type 1 just point 0
      // and type 2 just point 1.
      const bool blades = level > 2 && present(p, i, 4) &&
                          (level > 3 || a.ac_type == 0 || (a.ac_type == 1 && i == 0) || (a.ac_type == 2 && i == 1));
      if (blades && KL_host.xfrm3d_vec) {
        // Four blade positions a quarter turn apart, along +x, +y, -x and -y in the rotor's frame.
        for (int k = 0; k < 4; k++) {
          float r = 0;
          for (int j = 0; j < elements(p, i); j++) {
            const float seg = a.element_len[i] * cosf(rad(a.bladesweep[i][j]));
            // Vectors sit at the middle of each element, and r carries the inner edge outward:
            // unswept elements of 1 m give 0.5, 1.5 and so on.
            const float mid = r + 0.5f * seg;
            r += seg;
            // del_dir splits the element's speed into a part in the disc plane, at right angles to
            // the blade, and a part along z.
            const float v = f.v_el[i][j][k], dd = rad(f.del_dir[i][j][k]);
            const float vc = v * cosf(dd), vs = v * sinf(dd);
            float pt[3] = {0, 0, 0}, vec[3] = {0, 0, 0};
            switch (k) {
              case 0: pt[0] = mid; vec[0] = vc; vec[2] = vs; break;
              case 1: pt[1] = mid; vec[1] = -vc; vec[2] = vs; break;
              case 2: pt[0] = -mid; vec[0] = -vc; vec[2] = vs; break;
              default: pt[1] = -mid; vec[1] = vc; vec[2] = vs; break;
            }
            float P2[3], V2[3];
            // Both the point and the vector go from the rotor's frame through the host's
            // transform, which may be absent; the blade vectors are then left out.
            KL_host.xfrm3d_vec(pt[0], pt[1], pt[2], &P2[0], &P2[1], &P2[2], 0, i);
            KL_host.xfrm3d_vec(vec[0], vec[1], vec[2], &V2[0], &V2[1], &V2[2], 0, i);
            draw_force(P2[0], P2[1], P2[2], 3 * V2[0], 3 * V2[1], 3 * V2[2], i, j, 1);
          }
        }
      }
      glPopMatrix();
    }
  }
  if (level > 1) {
    for (int i = 8; i <= 19; i++) {
      if (!present(p, i, 4)) continue;
      for (int j = 0; j < elements(p, i); j++) {
        float x, y, z;
        // The middle of element j: with elements of 2 m, j 1 lies 3 m along the span.
        part_tip(p, i, ((float)j + 0.5f) * a.element_len[i], &x, &y, &z);
        draw_force(x, y, z, f.force_XYZ[i][j][0], f.force_XYZ[i][j][1], f.force_XYZ[i][j][2], i, j, 0);
      }
    }
  }
}

// Texture column of a tyre's rim point: two columns alternating every 30 degrees.
inline float rim_s(int ang) { return (ang % 60 == 0) ? 0.0f : 0.0129032f; }

}  // namespace

// ===========================================================================
// The whole aircraft
// ===========================================================================

void plot_plane_3D(int p, int mode)
{
  // Mode 1 draws everything, mode 2 the parts as outlines, and mode 0 just the lights. The order
  // is solid parts, gear doors, lights, then flames and discs, so the blended pieces fall over
  // finished surfaces. Force arrows for slot 0 come last, whatever the mode.
  if (p < 0 || p >= ACFT_SLOTS) return;
  const acft_struct& a = pln[p];
  const bool lit = scn.lite_rat_on > 0.1f && a.has_litemap_tex && add_env_avail && mode != 2;

  if (mode == 1 || mode == 2) {
    if (mode == 2) {
      OGL_setstate(2, 0, 5, 7, 9, 10, 12);
      OGL_setcolorINDEX(66, 1);
      glPolygonMode(GL_FRONT, GL_LINE);
    } else {
      OGL_setstate(2, 1, 4, 7, 9, 10, 12);
      glColor4f(1, 1, 1, 1);   // the paint and the lighting give the colour
      if (!bind_if_loaded(TEX_PAINT + 2 * p, 1)) OGL_setstate(2, 0, 4, 7, 9, 10, 12);
    }
    if (a.is_glossy && mode != 2) OGL_setspec(1.5f * r_manual_lighting);
    if (lit) {
      OGL_setstate(2, 2, 4, 7, 9, 10, 12);
      bind_if_loaded(TEX_PAINT + 2 * p + 1, 2);
      if (p_glActiveTextureARB) {
        // The second unit adds the light map to the painted result. Unit 0 is made active again so
        // that later texture calls reach the paint.
        p_glActiveTextureARB(GL_TEXTURE1_ARB);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
        p_glActiveTextureARB(GL_TEXTURE0_ARB);
      }
    }
    for (int i = ACF_PARTS - 1; i >= 0; i--) {
      if (i >= MDL_FIRST_FAIRING && i < ACF_FIRST_GEAR) continue;   // drawn with their gear
      if (present(p, i, 4)) plot_plane_part(p, i);
    }
    if (!(p == 0 && flt[0].over_vle)) {
      for (int k = 0; k < ACF_GEAR_DOORS; k++) {
        if (a.gear_door_typ[k] == 0) continue;
        glPushMatrix();
        glTranslatef(a.gear_door_loc[k][0], a.gear_door_loc[k][1], a.gear_door_loc[k][2]);
        glRotatef(-a.gear_door_axi_rot[k], 0, 1, 0);
        glRotatef(a.gear_door_ang_now[k], 0, 0, 1);
        const float(*c)[3] = a.gear_door_geo[k];
        glBegin(GL_QUADS);
        // Sent twice with the corners reversed, so the thin door shows from both sides while
        // culling stays on. The corners are in the door's own frame, whose z axis is the hinge.
        OGL_3dquad_st(c[0], c[1], c[2], c[3], 0, 0.3828125f, 0.015625f, 0.5078125f);
        OGL_3dquad_st(c[3], c[2], c[1], c[0], 0, 0.3828125f, 0.015625f, 0.5078125f);
        glEnd();
        glPopMatrix();
      }
    }
    // Undoes what was set for the parts; without it the lights and flames would keep the second
    // texture, the shine or the outline mode.
    if (lit) OGL_setstate(2, 1, 4, 7, 9, 10, 12);
    if (a.is_glossy && mode != 2) OGL_setspec(0);
    if (mode == 2) glPolygonMode(GL_FRONT, GL_FILL);
  }

  // Without a host callback the electrical system counts as working.
  const bool live = KL_host.esys_working ? KL_host.esys_working() != 0 : true;
  if ((mode == 0 || mode == 1) && live) draw_lights(p);

  if (mode == 1) {
    if (p == 0 && set.jato_on) {
      // Length and radius grow with the root of the thrust: 10000 gives a flame 1 m long and 0.1 m
      // in radius. Point -1 keeps draw_flame out of its tip-jet branch.
      const float k = sqrtf(fltmax2(0, a.jato_thrust));
      draw_flame(138, 0, -1, 0, a.jato_Y, a.jato_Z, a.jato_theta, 0, 0, 0.01f * k, 0.001f * k, 1);
    }
    for (int i = 0; i < std::min((int)a.num_thrustpoints, (int)ACF_ENGINES); i++) {
      // The same threshold as in draw_propeller, so a rotor shows either its blades or its disc.
      if (present(p, i, 4) && flt[p].POINT_tacrad[i] > PROP_DISC_SPEED) draw_disc_of(p, i);
      draw_engine_flames(p, i);
    }
  }

  if (p == 0) draw_forces(p);
}

// ===========================================================================
// One part
// ===========================================================================

void plot_plane_part(int p, int i)
{
  // Picks the drawing routine by index range and wraps it in one push and pop, so those routines
  // may move the frame freely and return early.
  if (p < 0 || p >= ACFT_SLOTS || i < 0 || i >= ACF_PARTS) return;
  if (i >= MDL_FIRST_FAIRING && i < ACF_FIRST_GEAR) return;   // a fairing comes with its gear
  glPushMatrix();
  if (i < ACF_ENGINES) {
    draw_propeller(p, i);
  } else if (i <= 19) {
    draw_wing(p, i);
  } else if (i < ACF_WING_PARTS) {
    draw_engine_wing(p, i);
  } else if (i < MDL_FIRST_FAIRING) {
    const acft_struct& a = pln[p];
    // Body points are relative to the arm, unlike wing points, so there is no move back
    // afterwards.
    glTranslatef(a.Xarm[i], a.Yarm[i], a.Zarm[i]);
    // Parts 37 to 44 belong to thrust points 0 to 7 and turn with the built cant, not the vectored
    // one.
    if (i >= 37 && i <= 44) {
      glRotatef(-a.vertcant[i - 37], -1, 0, 0);
      glRotatef(-a.sidecant[i - 37], 0, 1, 0);
    }
    draw_body(p, i, MDL_BODY_STATIONS, MDL_BODY_POINTS);
  } else {
    draw_gear(p, i);
  }
  glPopMatrix();
  glFrontFace(GL_CW);
}

// ===========================================================================
// Pieces
// ===========================================================================

void draw_disc(float x, float y, float z, float w, float wi, float r1, float r2, float yaw, float roll)
{
  // w is half the width at the rim and wi half the width of the tread; r1 is the rim radius and r2
  // the tread radius.
  glPushMatrix();
  glTranslatef(x, y, z);
  glRotatef(yaw, 0, -1, 0);
  glRotatef(roll, -1, 0, 0);

  glBegin(GL_TRIANGLE_FAN);
  glNormal3f(-1, 0, 0);
  OGL_multi_st(0, 0);
  glVertex3f(-w, 0, 0);
  // This side runs from 360 down and the other from 0 up, so both faces look outward under the
  // same winding.
  for (int ang = 360; ang >= 0; ang -= 30) {
    OGL_multi_st(rim_s(ang), 0.029296875f);
    glVertex3f(-w, r1 * lookup_cos[ang], -r1 * lookup_sin[ang]);
  }
  glEnd();

  glBegin(GL_TRIANGLE_FAN);
  glNormal3f(1, 0, 0);
  OGL_multi_st(0, 0.126953125f);
  glVertex3f(w, 0, 0);
  for (int ang = 0; ang <= 360; ang += 30) {
    OGL_multi_st(rim_s(ang), 0.09765625f);
    glVertex3f(w, r1 * lookup_cos[ang], -r1 * lookup_sin[ang]);
  }
  glEnd();

  // One ring of the tyre between two circles: x and radius of each edge, the sideways and radial
  // share of the normal, and the texture rows.
  struct band {
    float x0, ra, x1, rb, nx, nr, t0, t1;
  };
  const band bands[3] = {
      {-w, r1, -wi, r2, -0.85f, 0.5f, 0.029296875f, 0.048828125f},   // left shoulder
      {-wi, r2, wi, r2, 0, 1, 0.048828125f, 0.078125f},               // tread
      {wi, r2, w, r1, 0.85f, 0.5f, 0.078125f, 0.09765625f},           // right shoulder
  };
  for (const band& b : bands) {
    glBegin(GL_QUAD_STRIP);
    for (int ang = 360; ang >= 0; ang -= 30) {
      const float c = lookup_cos[ang], s = lookup_sin[ang];
      glNormal3f(b.nx, b.nr * c, -b.nr * s);
      OGL_multi_st(rim_s(ang), b.t0);
      glVertex3f(b.x0, b.ra * c, -b.ra * s);
      OGL_multi_st(rim_s(ang), b.t1);
      glVertex3f(b.x1, b.rb * c, -b.rb * s);
    }
    glEnd();
  }
  glPopMatrix();
}

static void sbrk_hinge(int p, int i, int s, float hinge, float* pos, float* tex)
{
  int k = std::clamp((int)hinge, 0, MDL_WING_POINTS - 1);
  // The fraction places the hinge between two section points: 4.5 is midway between 4 and 5. The
  // second index is clamped so that the last point does not read past the section.
  const float f = hinge - (float)(int)hinge;
  const int k1 = std::min(k + 1, MDL_WING_POINTS - 1);
  for (int x = 0; x < 3; x++) {
    pos[x] = (k == 11) ? a_xyz[p][i][s][0][x]   // a slat turns about the leading edge
                       : (1 - f) * a_xyz[p][i][s][k][x] + f * a_xyz[p][i][s][k1][x];
  }
  for (int x = 0; x < 2; x++)
    tex[x] = (k == 11) ? st[p][i][s][0][x] : (1 - f) * st[p][i][s][k][x] + f * st[p][i][s][k1][x];
}

void draw_sbrk(int p, int i, int s, float hinge, int dir, float angle)
{
  // The plate spans sections s and s + 1, so both must exist.
  if (p < 0 || p >= ACFT_SLOTS || i < 0 || i >= ACF_WING_PARTS || s < 0 || s + 1 >= MDL_SECTIONS) return;
  const int k = std::clamp((int)hinge, 0, MDL_WING_POINTS - 1);
  float h0[3], h1[3], t0[2], t1[2];
  sbrk_hinge(p, i, s, hinge, h0, t0);
  sbrk_hinge(p, i, s + 1, hinge, h1, t1);
  const acft_struct& a = pln[p];
  // Dividing by the element's share of the span changes only the length of the axis, which
  // glRotatef normalizes anyway; a zero share skips the division.
  const float share = (a.els[i] != 0) ? a.semilen_SEG[i] / (float)a.els[i] : 0.0f;
  float axis[3];
  for (int x = 0; x < 3; x++) axis[x] = share != 0 ? (h1[x] - h0[x]) / share : h1[x] - h0[x];

  glPushMatrix();
  glTranslatef(h0[0], h0[1], h0[2]);
  glRotatef(angle * lat_sign(p, i), axis[0], axis[1], axis[2]);
  glTranslatef(-h0[0], -h0[1], -h0[2]);
  glBegin(GL_TRIANGLE_STRIP);
  // Goes from the hinge to the free edge and back, so the plate gets a front and a back face.
  // Hinge 8 with dir -1 gives 8, 7, 8.
  const int ms[3] = {k, std::clamp(k + dir, 0, MDL_WING_POINTS - 1), k};
  for (int m : ms) {
    glNormal3fv(n_xyz[p][i][s][m]);
    // Hinge rows use the interpolated points, the free edge the section's own point.
    if (m == k) {
      OGL_multi_stv(t1);
      glVertex3fv(h1);
      OGL_multi_stv(t0);
      glVertex3fv(h0);
    } else {
      OGL_multi_stv(st[p][i][s + 1][m]);
      glVertex3fv(a_xyz[p][i][s + 1][m]);
      OGL_multi_stv(st[p][i][s][m]);
      glVertex3fv(a_xyz[p][i][s][m]);
    }
  }
  glEnd();
  glPopMatrix();
}

// u runs from 0 to 1 and scales the intensity by 0.8 to 1.2; at intensity 1 the upper half of that
// range is cut off at 1.
static float flame_alpha(float intensity, float u) { return fltlim(intensity * (0.8f + 0.4f * u), 0, 1); }

void draw_flame(int tex, int p, int point, float x, float y, float z, float vcant, float scant, float spin,
                float length, float radius, float intensity)
{
  OGL_setstate(2, 1, 5, 7, 8, 10, 13);
  if (!bind_if_loaded(tex, 1)) OGL_setstate(2, 0, 5, 7, 8, 10, 13);
  const float u = (float)rand15() / 32767.0f;   // a new flicker every call
  OGL_setcolorRGBA(1, 1, 1, flame_alpha(intensity, u), 1);
  glDisable(GL_CULL_FACE);
  glPushMatrix();
  glTranslatef(x, y, z);
  glRotatef(-vcant, -1, 0, 0);
  glRotatef(-scant, 0, 1, 0);
  // The range checks come first because callers may pass -1 for the point. Spin, coning and pitch
  // repeat the order used in draw_propeller, so the flame stays on its blade.
  if (p >= 0 && p < ACFT_SLOTS && point >= 0 && point < ACF_ENGINES && pln[p].en_type[point] == 7) {
    // A tip jet burns at the end of its blade.
    float tx, tz;
    blade_tip(p, point, &tx, &tz);
    glRotatef(spin, 0, 0, 1);
    glRotatef(deg(flt[p].POINT_cone_rad[point]), 0, 1, 0);
    glRotatef((flt[p].POINT_pitch_deg[point] - 90) * pln[p].prop_dir[point], 1, 0, 0);
    glTranslatef(tx, 0, 0);
  }
  // The texture runs up to 180 degrees and back down, so it meets itself without a seam: 90 and
  // 270 both give 0.5.
  auto t_of = [](int ang) { return ang <= 180 ? (float)ang / 180.0f : 2.0f - (float)ang / 180.0f; };
  // A flat disc closes the nozzle end; the second strip forms the plume.
  glBegin(GL_QUAD_STRIP);
  for (int ang = 0; ang <= 360; ang += 30) {
    const float s = lookup_sin[ang], c = lookup_cos[ang];
    OGL_multi_st(0.1f, t_of(ang));
    glVertex3f(radius * s, radius * c, 0);
    OGL_multi_st(0, t_of(ang));
    glVertex3f(0, 0, 0);
  }
  glEnd();
  glBegin(GL_QUAD_STRIP);
  for (int ang = 0; ang <= 360; ang += 30) {
    const float s = lookup_sin[ang], c = lookup_cos[ang];
    // Each point of the far edge varies by up to two percent in length, which makes the end of the
    // plume ragged. The plume narrows to 0.4 of the nozzle radius.
    const float jitter = 0.98f + 0.04f * (float)rand15() / 32767.0f;
    OGL_multi_st(0.1f, t_of(ang));
    glVertex3f(radius * s, radius * c, 0.1f);
    OGL_multi_st(1, t_of(ang));
    glVertex3f(0.4f * radius * s, 0.4f * radius * c, length * jitter);
  }
  glEnd();
  glPopMatrix();
  glEnable(GL_CULL_FACE);
}

void draw_force(float x, float y, float z, float fx, float fy, float fz, int i, int j, char blade)
{
  if (i < 0 || i >= ACF_PARTS) return;
  // Thrust and blade vectors are one line from the given point; blade vectors also mark their
  // start with a dot. Surface forces below are split into three.
  if (i < ACF_ENGINES) {
    if (blade) {
      OGL_setcolorINDEX(62, 1);
      glPointSize(3);
      glBegin(GL_POINTS);
      glVertex3f(x, y, z);
      glEnd();
      glPointSize(1);
    }
    OGL_setcolorINDEX(blade ? 62 : 66, 1);
    const float k = scn.vis_scale;
    OGL_3dline(x, y, z, x + k * fx, y + k * fy, z + k * fz);
    return;
  }
  const int els = pln[0].els[i];
  // Scaled by the element count, with zero elements giving arrows of no length instead of a
  // division by zero.
  const float k = els != 0 ? 5 * scn.vis_scale / (float)els : 0.0f;
  glPushMatrix();
  glTranslatef(x, y, z);
  // Turns the arrows with the element's angle of attack. Drag and side force start from the head
  // of the lift arrow.
  if (j >= 0 && j < ACF_ELEMS) glRotatef(flt[0].alpha_el[i][j][0], -1, 0, 0);
  OGL_setcolorINDEX(66, 1);   // lift
  OGL_3dline(0, 0, 0, 0, k * fy, 0);
  OGL_setcolorINDEX(73, 1);   // drag
  OGL_3dline(0, k * fy, 0, 0, k * fy, k * fz);
  OGL_setcolorINDEX(86, 1);   // side force
  OGL_3dline(0, k * fy, 0, k * fx, k * fy, 0);
  glPopMatrix();
}

// One chord may be zero, so a pointed fin is still drawn.
static bool weapon_fin_drawn(float semilen, float cr, float ct) { return semilen > 0.01f && (cr > 0.01f || ct > 0.01f); }

void plot_weapon(int p, int w)
{
  // The weapons pass also runs without a window (a test of the flight alone).
  if (!ogl_ready || p < 0 || p >= ACFT_SLOTS || w < 0 || w >= ACF_WPN_STATIONS) return;
  const wepn_struct& W = wpn[p][w];
  // Weapons share the body arrays of the aircraft model, at their own range of part numbers, but
  // keep normals and texture coordinates in separate arrays.
  const int i = w + MDL_FIRST_WPN_PART;
  const acft_struct& a = pln[p];
  bind_if_loaded(TEX_WEAPONS + ACF_WPN_STATIONS * p + w, 1);
  glPushMatrix();
  glTranslatef(W.x, W.y, W.z);
  glRotatef(-W.psi, 0, 1, 0);
  glRotatef(-W.the, -1, 0, 0);
  glRotatef(-W.phi, 0, 0, 1);
  for (int s = 0; s + 1 < MDL_BODY_STATIONS; s++) {
    glBegin(GL_TRIANGLE_STRIP);
    for (int k = 0; k < MDL_BODY_POINTS; k++)
      for (int e = 1; e >= 0; e--) {
        glNormal3fv(wpn_n_xyz[p][i][s + e][k]);
        OGL_multi_stv(wpn_st[p][i][s + e][k]);
        glVertex3f(a.body_X[i][s + e][k], a.body_Y[i][s + e][k], a.body_Z[i][s + e][k]);
      }
    glEnd();
  }
  for (int f = 0; f < WPN_FIN_SETS; f++) {
    const float L = W.mis_fin_semilen[f], cr = W.mis_fin_cr[f], ct = W.mis_fin_ct[f];
    if (!weapon_fin_drawn(L, cr, ct)) continue;
    const float sw = rad(W.mis_fin_sweep[f]);
    // The sweep applies to the quarter-chord line: L 1 with 30 degrees gives a half span of 0.866
    // and a tip 0.5 further aft.
    const float h = cosf(sw) * L, zt = sinf(sw) * L + W.mis_fin_z[f];
    // A quarter of the chord lies ahead of that line and three quarters behind, at root and tip
    // alike.
    const float zr0 = W.mis_fin_z[f] - 0.25f * cr, zr1 = W.mis_fin_z[f] + 0.75f * cr;
    const float zt0 = zt - 0.25f * ct, zt1 = zt + 0.75f * ct;
    const float s0 = 42.0f * (float)f / 512.0f, sl = s0 + 0.5137f, stl = s0 + 0.5898f;
    for (int half = 0; half < 2; half++) {
      const float sgn = half == 0 ? -1.0f : 1.0f;
      // The halves have separate dihedral angles. Each rotation is undone before the next, so the
      // angles do not add up.
      const float ang = half == 0 ? -W.mis_fin_dihed[f][0] : W.mis_fin_dihed[f][1];
      // Both halves meet the body at t 0.5; the tips run out to 0 and 1.
      const float tr_up = 0.5f, tt_up = half == 0 ? 0.0f : 1.0f;
      const float tr_dn = 0.5f, tt_dn = half == 0 ? 1.0f : 0.0f;
      glRotatef(ang, 0, 0, 1);
      glBegin(GL_QUADS);
      glNormal3f(0, 1, 0);
      OGL_multi_st(sl, tr_up); glVertex3f(0, 0, zr0);
      OGL_multi_st(stl, tr_up); glVertex3f(0, 0, zr1);
      OGL_multi_st(stl, tt_up); glVertex3f(sgn * h, 0, zt1);
      OGL_multi_st(sl, tt_up); glVertex3f(sgn * h, 0, zt0);
      // The same four corners in reverse order, giving the fin an underside with its own normal.
      glNormal3f(0, -1, 0);
      OGL_multi_st(sl, tt_dn); glVertex3f(sgn * h, 0, zt0);
      OGL_multi_st(stl, tt_dn); glVertex3f(sgn * h, 0, zt1);
      OGL_multi_st(stl, tr_dn); glVertex3f(0, 0, zr1);
      OGL_multi_st(sl, tr_dn); glVertex3f(0, 0, zr0);
      glEnd();
      glRotatef(-ang, 0, 0, 1);
    }
  }
  glPopMatrix();
}

void plot_plane_2D(float x1, float y1, float x2, float y2)
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  for (int i = 0; i < ACF_ENGINES; i++) {
    if (!present(0, i, 3)) continue;
    f.vertcant[i] = a.vertcant[i];
    f.sidecant[i] = a.sidecant[i];
  }
  // The preview shows the gear down and unloaded. These values are written to slot 0 itself and
  // must be set before update_def_angles turns them into leg positions.
  for (int i = ACF_FIRST_GEAR; i < ACF_PARTS; i++) {
    if (!present(0, i, 4)) continue;
    if (a.gear_retract) a.gear_deploy[i] = 1;
    a.gear_def[i] = 0;
  }
  update_def_angles(0);
  // R is the diagonal of the plan size, kept above zero. With the aircraft 2R ahead of the eye,
  // the depth range from R to 3R encloses it with R to spare on each side.
  const float R = fltmax2(0.01f, sqrtf(a.size_x * a.size_x + a.size_z * a.size_z));
  f.z = -2 * R;
  OGL_viewport(3, -1, -1, 1, 1, mnw.win_x + x1, mnw.win_y + y1, mnw.win_x + x2, mnw.win_y + y2, R, 3 * R,
               2 * con.zoom_act);
  OGL_setstate(2, 1, 4, 7, 9, 10, 12);
  glClear(GL_DEPTH_BUFFER_BIT);
  const GLfloat amb[4] = {0.3f, 0.3f, 0.3f, 1}, dif[4] = {0.4f, 0.4f, 0.4f, 1}, dir[4] = {0, 0, 1, 0};
  glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
  glLightfv(GL_LIGHT0, GL_POSITION, dir);
  const GLfloat fog[4] = {0, 0, 0, 1};
  glFogfv(GL_FOG_COLOR, fog);
  glFogf(GL_FOG_START, 10);
  glFogf(GL_FOG_END, 100000);
  OGL_scissors(x1, y1, x2 - x1, y2 - y1);
  glPushMatrix();
  // Slot 0's own position serves as the pan of the preview and is held within one R of the centre.
  f.x = fltlim(f.x, -R, R);
  f.y = fltlim(f.y, -R, R);
  glTranslatef(f.x, f.y, f.z);
  glRotatef(-f.psi, 0, 1, 0);
  glRotatef(-f.the, -1, 0, 0);
  glRotatef(-f.phi, 0, 0, 1);
  // Comes last and so acts first: the centre of gravity moves to the origin, and the preview turns
  // about it.
  glTranslatef(0, -a.cgY, -a.cgZ);
  // The preview's eye is its own camera at the origin, looking ahead: the
  // lights are sized and turned to face it, not the flight's eye far away
  // (whose distance drew them as long smears across the preview).
  const float eye[3] = {con.view_xyz[0], con.view_xyz[1], con.view_xyz[2]};
  const float view_psi = con.view_psi, view_the = con.view_the, view_phi = con.view_phi;
  con.view_xyz[0] = con.view_xyz[1] = con.view_xyz[2] = 0;
  con.view_psi = con.view_the = con.view_phi = 0;
  plot_plane_3D(0, 1);
  // The camera must be put back before returning, because con is shared with the flight view.
  for (int k = 0; k < 3; k++) con.view_xyz[k] = eye[k];
  con.view_psi = view_psi, con.view_the = view_the, con.view_phi = view_phi;
  glPopMatrix();
  OGL_scissors_end();
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
}

float return_vram()
{
  // Counts one screen buffer in bytes, in double so that the product does not overflow. 1920 by
  // 1080 at 32 bits gives 8294400 bytes, or about 8.3 in the result, which is in millions.
  double bytes = (double)mnw.xres * mnw.yres * mnw.cres / 8.0;
  for (int k = 0; k < TEX_INDEXES; k++)
    if (ram.vram[k] > 0) bytes += ram.vram[k];
  return (float)(bytes / 1000000.0);
}

float fltmax3(float a, float b, float c) { return fltmax2(fltmax2(a, b), c); }

float pythag(float a, float b, float c) { return sqrtf(a * a + b * b + c * c); }
