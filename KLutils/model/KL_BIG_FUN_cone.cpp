// KL_BIG_FUN_cone.cpp -- the view cone: the patch of ground the camera can
// see this frame, the terrain-grid window to draw, and the culling tests
// every drawing pass makes against it.
#include <algorithm>
#include <cmath>

#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

float x0_cone, z0_cone, x1_cone, z1_cone, x2_cone, z2_cone, x3_cone, z3_cone;
float cone_buffer;
float x_lo_cone, x_hi_cone, z_lo_cone, z_hi_cone;

namespace {

// One coordinate of a corner: from the look straight ahead (a) toward the
// look straight down (b) as the camera pitches down.
float blend(float a, float b, float k)
{
  const float v = a + (b - a) * k;
  return a < b ? fltlim(v, a, b) : fltlim(v, b, a);
}

// The cell of a local point for the grid window.  The simulator's host
// finds it on the region's mesh, 0.05 degree inside the region; without
// one (the editors) the cell follows from the region's extent.
void window_cell(float x, float z, int* i, int* j)
{
  if (KL_host.region_cell) {
    KL_host.region_cell(x, z, i, j);
    return;
  }
  const int p = mnw.planet == 1 ? 1 : 0;
  const float fi = mnw.hix != mnw.lox ? regn_imax[p] * (x - mnw.lox) / (mnw.hix - mnw.lox)
                                      : regn_imax[p] * 0.5f;
  const float fj = mnw.loz != mnw.hiz ? regn_jmax[p] * (z - mnw.hiz) / (mnw.loz - mnw.hiz)
                                      : regn_jmax[p] * 0.5f;
  *i = fi >= 0 ? (fi < regn_imax[p] - 1 ? (int)fi : regn_imax[p] - 1) : 0;
  *j = fj >= 0 ? (fj < regn_jmax[p] - 1 ? (int)fj : regn_jmax[p] - 1) : 0;
}

}  // namespace

void get_viewing_cone(float fov, float lat_off, float vert_off, float vis_far, float vis_near,
                      float height, int grid)
{
  if (mnw.planet != 0 && mnw.planet != 1)
    MACIBM_alert(0, "Planet out of range!", "Must be Earth or Mars!", "", "", 16);
  const int pl = mnw.planet == 1 ? 1 : 0;
  const float d2r = con.degtorad, r2d = con.radtodeg;
  const float near = vis_near < 0 ? 0 : fminf(vis_near, height + 100);

  // The field of view across the screen's diagonal.
  const float w = 1024.0f + 2 * mnw.xoff, h = 768.0f + mnw.yoff;
  const float fovd = fltlim(fov * sqrtf(w * w + h * h) / w, 0, 160);
  const float half = fovd / 2;

  // Fold the cockpit look direction into the camera's heading and pitch.
  const float tp = vert_off + con.cock_the * d2r, pp = lat_off + con.cock_psi * d2r;
  float x = sinf(pp) * cosf(tp), y = sinf(tp), z = -cosf(pp) * cosf(tp);
  con.sin_view_the = sinf(con.view_the * d2r);
  con.cos_view_the = cosf(con.view_the * d2r);
  con.sin_view_psi = sinf(con.view_psi * d2r);
  con.cos_view_psi = cosf(con.view_psi * d2r);
  con.sin_view_phi = sinf(con.view_phi * d2r);
  con.cos_view_phi = cosf(con.view_phi * d2r);
  const float xr = x * con.cos_view_phi + y * con.sin_view_phi;
  const float yr = y * con.cos_view_phi - x * con.sin_view_phi;
  x = xr;
  y = yr;
  const float yp = y * con.cos_view_the - z * con.sin_view_the;
  const float zp = y * con.sin_view_the + z * con.cos_view_the;
  const float X = x * con.cos_view_psi - zp * con.sin_view_psi;
  const float Y = yp;
  const float Z = x * con.sin_view_psi + zp * con.cos_view_psi;
  view_the_pre_cockpit_rot = con.view_the;
  view_psi_pre_cockpit_rot = con.view_psi;
  view_phi_pre_cockpit_rot = con.view_phi;
  if (!net.getting_camera) {
    float psi = atan2f(X, -Z) * r2d;
    if (psi < 0) psi += 360;
    if (psi > 360) psi -= 360;
    con.view_psi = psi;
    con.view_the = atan2f(Y, sqrtf(X * X + Z * Z)) * r2d;
  }
  con.sin_view_psi = sinf(con.view_psi * d2r);
  con.cos_view_psi = cosf(con.view_psi * d2r);
  con.sin_view_the = sinf(con.view_the * d2r);
  con.cos_view_the = cosf(con.view_the * d2r);

  // The four corners: a wedge out to the visibility when looking level,
  // the near rectangle about the viewpoint when looking straight down.
  const float left = (con.view_psi - half) * d2r, right = (con.view_psi + half) * d2r;
  const float far = vis_far / cosf(half * d2r);
  const float M = near * tanf(half * d2r), Q = M * w / h;
  const float fx = con.sin_view_psi, fz = -con.cos_view_psi;   // forward
  const float rx = con.cos_view_psi, rz = con.sin_view_psi;    // right
  const float A[4][2] = {{sinf(left), -cosf(left)},
                         {far * sinf(left), -far * cosf(left)},
                         {far * sinf(right), -far * cosf(right)},
                         {sinf(right), -cosf(right)}};
  const float B[4][2] = {{-Q * rx - M * fx, -Q * rz - M * fz},
                         {-Q * rx + M * fx, -Q * rz + M * fz},
                         {Q * rx + M * fx, Q * rz + M * fz},
                         {Q * rx - M * fx, Q * rz - M * fz}};
  const float k = 1 - cosf(fltlim(con.view_the, -90, 0) * d2r);
  float cx[4], cz[4];
  for (int c = 0; c < 4; c++) {
    cx[c] = blend(A[c][0], B[c][0], k) + con.view_xyz[0];
    cz[c] = blend(A[c][1], B[c][1], k) + con.view_xyz[2];
  }
  x0_cone = cx[0];
  z0_cone = cz[0];
  x1_cone = cx[1];
  z1_cone = cz[1];
  x2_cone = cx[2];
  z2_cone = cz[2];
  x3_cone = cx[3];
  z3_cone = cz[3];

  // The terrain-grid window: the cells of the cone's south-west and
  // north-east extremes, widened to the viewpoint's cell and two more.
  if (grid) {
    float lx = cx[0], gz = cz[0], gx = cx[0], lz = cz[0];
    for (int c = 1; c < 4; c++) {
      lx = fminf(lx, cx[c]);
      gx = fmaxf(gx, cx[c]);
      lz = fminf(lz, cz[c]);
      gz = fmaxf(gz, cz[c]);
    }
    window_cell(lx, gz, &mnw.i1_plot, &mnw.j1_plot);
    window_cell(gx, lz, &mnw.i2_plot, &mnw.j2_plot);
  } else {
    mnw.i1_plot = mnw.i2_plot = regn_imax[pl] / 2;
    mnw.j1_plot = mnw.j2_plot = regn_jmax[pl] / 2;
  }
  mnw.i1_plot = intlim(std::min(mnw.i1_plot, mnw.ic_plot) - 2, 0, regn_imax[pl]);
  mnw.i2_plot = intlim(std::max(mnw.i2_plot, mnw.ic_plot) + 2, 0, regn_imax[pl]);
  mnw.j1_plot = intlim(std::min(mnw.j1_plot, mnw.jc_plot) - 2, 0, regn_jmax[pl]);
  mnw.j2_plot = intlim(std::max(mnw.j2_plot, mnw.jc_plot) + 2, 0, regn_jmax[pl]);
}

void set_cone(float buffer)
{
  cone_buffer = buffer;
  const float xs[4] = {x0_cone, x1_cone, x2_cone, x3_cone};
  const float zs[4] = {z0_cone, z1_cone, z2_cone, z3_cone};
  float lx = xs[0], gx = xs[0], lz = zs[0], gz = zs[0];
  for (int c = 1; c < 4; c++) {
    lx = fminf(lx, xs[c]);
    gx = fmaxf(gx, xs[c]);
    lz = fminf(lz, zs[c]);
    gz = fmaxf(gz, zs[c]);
  }
  x_lo_cone = fltlim(lx - buffer, mnw.lox, mnw.hix);
  x_hi_cone = fltlim(gx + buffer, mnw.lox, mnw.hix);
  z_lo_cone = fltlim(lz - buffer, mnw.loz, mnw.hiz);
  z_hi_cone = fltlim(gz + buffer, mnw.loz, mnw.hiz);
}

bool in_cone(float x, float z)
{
  if (x < x_lo_cone || x > x_hi_cone || z < z_lo_cone || z > z_hi_cone) return false;
  const float b = cone_buffer;
  return inside_cw_reg(x0_cone, z0_cone, x1_cone, z1_cone, x, z, b) &&
         inside_cw_reg(x1_cone, z1_cone, x2_cone, z2_cone, x, z, b) &&
         inside_cw_reg(x2_cone, z2_cone, x3_cone, z3_cone, x, z, b) &&
         inside_cw_reg(x3_cone, z3_cone, x0_cone, z0_cone, x, z, b);
}
