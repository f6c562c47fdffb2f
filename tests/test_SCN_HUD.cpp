// The head-up displays: the focal length and the ladder's place worked by
// hand, the flight-path markers, the box get_view_dims keeps, the approach
// gates of a runway end, and in a real GL window the pitch ladder of a
// pitched and banked aircraft read back where the scene's own projection
// puts the pitch angles.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_runway.h"
#include "KL_TYPES_world.h"
#include "SCN_HUD.h"
#include "SCN_START.h"
#include "test_KL_GRAPH_util.h"

namespace {

void hud_view()
{
  KL_init_constants();
  mnw.planet = 0;
  mnw.xoff = 0;
  scn.FOV = 70;
  con.zoom_act = con.zoom_req = 1;
  memset(&flt[0], 0, sizeof flt[0]);
}

}  // namespace

TEST(HudGeometry, FocalLengthAndLadderPlaceAtSeventyDegrees)
{
  hud_view();
  const float f = hud_focal_length(0);
  EXPECT_NEAR(f, 658.29f, 0.01f);
  EXPECT_NEAR(hud_ladder_offset(10, 0, f), 116.07f, 0.01f);
  // The aircraft's pitch moves every line: at 5 degrees up the 10-degree
  // line stands at 5 degrees, the horizon 5 degrees below the centre.
  EXPECT_NEAR(hud_ladder_offset(10, 5, f), f * tanf(5 * con.degtorad), 0.01f);
  EXPECT_NEAR(hud_ladder_offset(0, 5, f), -f * tanf(5 * con.degtorad), 0.01f);
  // Zoom and a side margin widen the focal length; the highway display's
  // own factor is 91.
  mnw.xoff = 100;
  con.zoom_act = 2;
  EXPECT_NEAR(hud_focal_length(0), 612 * 2 * 90 / 70.0f, 0.01f);
  EXPECT_NEAR(hud_focal_length(1), 612 * 2 * 91 / 70.0f, 0.01f);
}

TEST(HudGeometry, FlightPathMarkersFollowTheAirAndStopAtTheEdge)
{
  hud_view();
  const float f = hud_focal_length(0), cx = 512, cy = 384;
  struct Case {
    float vx, vy, vz;
    int reverse;
    float x, y;   // expected marker
  } cases[] = {
      // Straight ahead: on the boresight.
      {0, 0, -60, 0, cx, cy},
      // Moving right and up through the air (sideslip and a negative angle
      // of attack): the marker stands right of and above the boresight.
      {6, 3, -60, 0, cx + f * 0.1f, cy + f * 0.05f},
      // Drifting aft: the reverse marker comes into view, the forward one
      // is held at the box edge.
      {0, 0, 5, 1, cx, cy},
      {-0.5f, 0, 5, 1, cx + f * 0.1f, cy},
  };
  for (const Case& c : cases) {
    flt[0].vx_acf_axis = c.vx, flt[0].vy_acf_axis = c.vy, flt[0].vz_acf_axis = c.vz;
    float x, y;
    hud_path_marker(c.reverse, cx, cy, f, 200, 134, 824, 634, &x, &y);
    EXPECT_NEAR(x, c.x, 0.05f) << c.vx << " " << c.vy << " " << c.vz;
    EXPECT_NEAR(y, c.y, 0.05f) << c.vx << " " << c.vy << " " << c.vz;
  }
  flt[0].vx_acf_axis = 0, flt[0].vy_acf_axis = -1, flt[0].vz_acf_axis = 0.01f;
  float x, y;
  hud_path_marker(0, cx, cy, f, 200, 134, 824, 634, &x, &y);
  EXPECT_FLOAT_EQ(y, 134 + 2);   // sinking with no way on: held at the bottom
}

TEST(HudGeometry, ViewBoxStopsBehindTheAircraft)
{
  hud_view();
  mnw.lox = 0, mnw.hix = 45000, mnw.loz = 0, mnw.hiz = 40000;   // 100 m cells
  struct Case {
    float heading;
    int i_lo, j_lo, i_hi, j_hi;
    float x_lo, z_lo, x_hi, z_hi;
  } cases[] = {
      // 1000 m: 10 cells plus 2 each way, but 2 cells behind.
      {0, 188, 198, 212, 212, 19000, 21000, 21000, 22000},     // north: nothing south
      {100, 198, 188, 212, 212, 20000, 21000, 21000, 23000},   // east: 2 cells west, at x
      {180, 188, 188, 212, 202, 19000, 22000, 21000, 23000},   // south: 2 cells north
      {300, 188, 188, 202, 212, 19000, 21000, 20000, 23000},   // west: 2 cells east
  };
  for (const Case& c : cases) {
    int i_lo, j_lo, i_hi, j_hi;
    float x_lo, z_lo, x_hi, z_hi;
    get_view_dims(200, 200, 20000, 22000, &i_lo, &j_lo, &i_hi, &j_hi, &x_lo, &z_lo, &x_hi, &z_hi,
                  c.heading, 1000);
    EXPECT_EQ(i_lo, c.i_lo) << c.heading;
    EXPECT_EQ(j_lo, c.j_lo) << c.heading;
    EXPECT_EQ(i_hi, c.i_hi) << c.heading;
    EXPECT_EQ(j_hi, c.j_hi) << c.heading;
    EXPECT_FLOAT_EQ(x_lo, c.x_lo) << c.heading;
    EXPECT_FLOAT_EQ(z_lo, c.z_lo) << c.heading;
    EXPECT_FLOAT_EQ(x_hi, c.x_hi) << c.heading;
    EXPECT_FLOAT_EQ(z_hi, c.z_hi) << c.heading;
  }
}

TEST(HudGeometry, ApproachGatesOfARunwayEnd)
{
  hud_view();
  const float end[3] = {1000, 300, -2000};
  const float view[3] = {1000 + 3000, 800, -2000 + 4000};   // 5 km away
  hud_gate g[HUD_GATES];
  // Approach heading 90: the gates stand west of the end, higher with
  // distance, their sides apart along north-south.
  ASSERT_EQ(hud_approach_gates(end, 90, view, g), 15);
  const float nm = con.nmtomtrs;
  EXPECT_FLOAT_EQ(g[0].half_height, 10);
  EXPECT_FLOAT_EQ(g[0].half_width, 20);
  EXPECT_NEAR(g[0].alpha, 0.4833f, 1e-3f);
  EXPECT_NEAR(g[0].centre[0], 1000 - (int)(0.1f * nm), 0.01f);
  EXPECT_NEAR(g[0].centre[1], 300 + 0.05f * (int)(0.1f * nm), 0.01f);
  EXPECT_NEAR(g[0].centre[2], -2000, 0.01f);
  EXPECT_NEAR(g[0].across[0], 0, 1e-6f);
  EXPECT_NEAR(g[0].across[1], 1, 1e-6f);
  EXPECT_NEAR(g[14].alpha, 0.0167f, 1e-3f);
  EXPECT_NEAR(g[14].half_height, (int)(2.9f * nm) * 0.01f, 0.01f);
  EXPECT_NEAR(g[14].centre[0], 1000 - (int)(2.9f * nm), 0.5f);
  for (int k = 1; k < 15; k++) EXPECT_GT(g[k].half_height, g[k - 1].half_height - 1e-3f);

  // Heading 0: the gates lie south (+z) of the end.
  ASSERT_EQ(hud_approach_gates(end, 0, view, g), 15);
  EXPECT_NEAR(g[5].centre[0], 1000, 0.01f);
  EXPECT_GT(g[5].centre[2], -2000 + 1.0f * nm);

  // An end 7 nm away shows no gates.
  const float far_view[3] = {1000, 800, -2000 - 7 * nm};
  EXPECT_EQ(hud_approach_gates(end, 90, far_view, g), 0);
}

// ---------------------------------------------------------------------------
// Drawn in a scene
// ---------------------------------------------------------------------------

namespace {

float projection[16];
int grab_projection(int code)
{
  if (code == 2) glGetFloatv(GL_PROJECTION_MATRIX, projection);
  return 1;
}

// The panel sheets carry the display's glyphs; the aircraft loader makes
// them with an aircraft, so the test loads the shipped sheet itself.
void load_panel_sheets()
{
  static bool done = false;
  if (done) return;
  done = true;
  int w = 0, h = 0;
  OGL_texbmp(BMP_TEXTURE, 302, TEX_KEY, "panel_test_nearest", &w, &h);
  OGL_texbmp(BMP_TEXTURE, 303, TEX_KEY, "panel_test_nearest", &w, &h);
}

// A flying frame in the cockpit view with a head-up display box round the
// screen's middle.
void flying_with_hud(float the, float phi)
{
  KL_init_constants();
  mnw.planet = 0;
  mnw.prd = 0.02f;
  env.lat_sou = 34, env.lon_wes = -118;
  env.local_y_vp = 0;
  con.view_type = 600;
  con.view_is_external = 0;
  con.zoom_act = con.zoom_req = 1;
  scn.FOV = 70;
  scn.FOV_offrat_lat = scn.FOV_offrat_vrt = 0;
  scn.FOV_offdeg_lat = scn.FOV_offdeg_vrt = 0;
  memset(&flt[0], 0, sizeof flt[0]);
  flt[0].x = 10, flt[0].y = 600, flt[0].z = -20;
  flt[0].psi = 33, flt[0].the = the, flt[0].phi = phi;
  flt[0].vz_acf_axis = -60;
  pln[0].peX = pln[0].peY = pln[0].peZ = 0;
  pln[0].HUD_type = 1;
  pln[0].HUD_cntrx = 512, pln[0].HUD_cntry = 384;
  pln[0].HUD_delx = 300, pln[0].HUD_dely = 250;
  pln[0].draw_geo_frnt_views = 0;
  set.HUD_on = 1;
  set.hud_brt = 1;
  set.drawacf = 0;
  atm.vis_rep = 20000;
  atm.vis_frmult = 1;
  for (int l = 0; l < ATM_CLOUD_LAYERS; l++)
    atm.cld_type[l] = 0, atm.base_h_MSL[l] = 3000, atm.tops_h_MSL[l] = 4000;
}

// The HUD's green (colour 66) within one pixel of (x, y).
bool hud_green_near(float x, float y)
{
  for (int dx = -1; dx <= 1; dx++)
    for (int dy = -1; dy <= 1; dy++) {
      const rgb_px p = read_px((int)floorf(x) + dx, (int)floorf(y) + dy);
      if (p.g > 200 && p.r < 90 && p.b < 90) return true;
    }
  return false;
}

// Window pixel of a direction given in the camera's frame (x right, y up,
// looking along -z) through the projection the scene set up.
void project(const float d[3], float* px, float* py)
{
  const float* P = projection;
  const float cx = P[0] * d[0] + P[8] * d[2], cy = P[5] * d[1] + P[9] * d[2], w = -d[2];
  GLint vp[4] = {0, 0, 1024, 768};
  *px = vp[0] + (cx / w + 1) * 0.5f * vp[2];
  *py = vp[1] + (cy / w + 1) * 0.5f * vp[3];
}

}  // namespace

TEST(HudDrawn, PitchLadderLiesWhereTheSceneProjectsThePitchAngles)
{
  const float the = 5, phi = 15;
  load_panel_sheets();
  flying_with_hud(the, phi);
  auto saved = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = grab_projection;
  update_scene_3d();
  KL_host.AVPDoDrawingHook = saved;

  // The direction of elevation p straight ahead, seen from a camera pitched
  // up by `the` and banked right by `phi`: in the unbanked camera it is
  // (0, sin(p - the), -cos(p - the)); banking right turns the picture
  // counter-clockwise.
  const float r = phi * con.degtorad;
  auto ladder_point = [&](float p, float along, float* px, float* py) {
    const float e = (p - the) * con.degtorad;
    const float d[3] = {-sinf(r) * sinf(e), cosf(r) * sinf(e), -cosf(e)};
    float cx, cy;
    project(d, &cx, &cy);
    // Along the line: the banked screen horizontal.
    *px = cx + along * cosf(r);
    *py = cy + along * sinf(r);
  };
  struct Mark {
    float p, along;
    bool lit;
  } marks[] = {
      {0, -90, true},  {0, 90, true},     // the horizon, 4 x 30 units each side
      {10, -20, true}, {10, 20, true},    // full lines, 30 units each side
      {20, -25, true}, {20, 25, true},
      {15, -10, true}, {15, 10, true},    // half lines at the odd fives
      {15, -20, false}, {15, 20, false},  // ... end at 15 units
      {-10, -27, true}, {-10, 9, true},   // dashed below the horizon
      {-10, -21, false}, {-10, 3, false}, // gaps between the dashes
      {2.5f, 20, false}, {7.5f, -20, false},   // between lines
  };
  for (const Mark& m : marks) {
    float x, y;
    ladder_point(m.p, m.along, &x, &y);
    EXPECT_EQ(hud_green_near(x, y), m.lit) << "pitch " << m.p << " at " << m.along << ": (" << x
                                           << ", " << y << ")";
  }
  // The bank turns the ladder counter-clockwise: the horizon's right end
  // stands higher than its left.
  float lx, ly, rx, ry;
  ladder_point(0, -90, &lx, &ly);
  ladder_point(0, 90, &rx, &ry);
  EXPECT_GT(ry, ly + 40);
}

namespace {

// One runway of 2000 by 45 m along north, its south end `nm` nautical
// miles north of the aircraft, which sits at the origin heading north.
void runway_ahead(float nm)
{
  KL_init_constants();
  mnw.planet = 0;
  mnw.lox = -22500, mnw.hix = 22500, mnw.loz = -20000, mnw.hiz = 20000;
  mnw.ic_plot = 225, mnw.jc_plot = 200;
  memset(&flt[0], 0, sizeof flt[0]);
  con.view_xyz[0] = 0, con.view_xyz[1] = 300, con.view_xyz[2] = 0;
  set.hud_brt = 1;
  const int a = 7, r = 11, g = 3, A = 40, B = 41;
  apt_lcl_max = 0;
  apt_lcl_to_wrl[0] = a;
  apt_lo_ind[a] = apt_hi_ind[a] = r;
  snprintf(rwy_numstr[r], RWY_NUM_LEN, "36");
  rwy_hdng[r] = 0;
  rwy_geo_ind[r] = g;
  geo_lo_run[g] = A, geo_hi_run[g] = B;
  const float south = -nm * con.nmtomtrs, north = south - 2000;
  const float ends[2][2][3] = {{{-22.5f, 0, south}, {22.5f, 0, south}}, {{-22.5f, 0, north}, {22.5f, 0, north}}};
  memcpy(geo_runxyz[A], ends[0], sizeof ends[0]);
  memcpy(geo_runxyz[B], ends[1], sizeof ends[1]);
}

// Straight down on the ground: x -1000..1000 m across the window, north
// (-z) 0..16000 m up it.
void look_down()
{
  clear_frame();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1000, 1000, 0, 16000, -1e5, 1e5);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(90, 1, 0, 0);   // (x, y, z) to (x, -z, y)
}

int ground_px_x(float x) { return (int)floorf((x + 1000) / 2000 * 1024); }
int ground_px_y(float z) { return (int)floorf(-z / 16000 * 768); }

// Pixels of the display's green, any brightness, in a ground box.
int green_pixels(float x0, float z0, float x1, float z1, int least_g)
{
  int n = 0;
  const int ya = ground_px_y(z0), yb = ground_px_y(z1);
  for (int y = std::min(ya, yb); y <= std::max(ya, yb); y++)
    for (int x = ground_px_x(x0); x <= ground_px_x(x1); x++) {
      const rgb_px p = read_px(x, y);
      if (p.g >= least_g && p.g > p.r + 20 && p.g > p.b + 20) n++;
    }
  return n;
}

}  // namespace

TEST(HudDrawn, RunwayOutlineShowsFarOutAndItsGatesOnlyWithinSixMiles)
{
  const struct {
    float nm;
    bool gates;
  } cases[] = {{3, true}, {5.9f, true}, {7, false}};
  for (const auto& c : cases) {
    runway_ahead(c.nm);
    look_down();
    plot_cool_hud(0);
    glFinish();
    const float south = -c.nm * con.nmtomtrs;
    // The outline: both long sides, full green, halfway along.
    EXPECT_GT(green_pixels(-26, south - 1040, -19, south - 960, 200), 0) << c.nm << " nm: left side";
    EXPECT_GT(green_pixels(19, south - 1040, 26, south - 960, 200), 0) << c.nm << " nm: right side";
    // The first gates stand across the approach south of the threshold,
    // faded with distance; nothing there without them.
    const int gate_px = green_pixels(-12, south + 100, 12, south + 1500, 30);
    EXPECT_EQ(gate_px > 0, c.gates) << c.nm << " nm: " << gate_px << " gate pixels";
    // Nothing beside the runway and its approach.
    EXPECT_EQ(green_pixels(200, south - 1500, 400, south + 1500, 30), 0) << c.nm << " nm";
  }
  apt_lcl_max = -1;
}
