// The cloud layers, stars, sun and moon and the windshield precipitation of
// the scene: the billboard field recorded while it is drawn, star tiers
// read back from the window, and the precipitation ratio and particles.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FLTUTIL.h"
#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INITGEN.h"
#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_acft.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_flit.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_scn.h"
#include "SCN_SKY.h"
#include "SCN_START.h"
#include "test_KL_GRAPH_util.h"

namespace {

// Ground at test_ground m everywhere; the cell indices follow x and z so
// the images differ from cell to cell.
float test_ground = 0;
float ground_height(float x, float z, float*, float*, float*, int* i, int* j, int)
{
  *i = (int)floorf(x / 700.0f) & 1023;
  *j = (int)floorf(z / 900.0f) & 1023;
  return test_ground;
}

// Any texture the passes bind.
void small_texture(int index)
{
  static unsigned char px[4 * 4 * 4];
  memset(px, 255, sizeof px);
  OGL_load_tex("test", index, 0, GL_RGBA, 4, 4, px);
}

// The eye at (lat, lon) h m above flat ground 0, a layer of `type` from
// base to top on layer 0, clear visibility of vis m.
void put_eye(double lat, double lon, float h)
{
  con.view_lat = (float)lat, con.view_lon = (float)lon;
  xyz_with_latlonel(&con.view_xyz[0], &con.view_xyz[1], &con.view_xyz[2], lat, lon, h);
  con.view_ele = h;
  env.local_y_vp = con.view_xyz[1] - h;
}

void cloudy(int type, float base, float top, float vis = 20000)
{
  KL_init_constants();
  mnw.planet = 0;
  mnw.quorvane = 0;
  memset(&atm, 0, sizeof atm);
  atm.cld_type[0] = type;
  atm.base_h_MSL[0] = base, atm.tops_h_MSL[0] = top;
  atm.vis_flight = vis;
  env.lat_sou = 47, env.lon_wes = -123;
  put_eye(48.03, -121.47, 300);
  con.view_psi = 20, con.view_the = 0;
  scn.view_oct_VIEW = 1;
  con.rgb_cloud[0] = 0.9f, con.rgb_cloud[1] = 0.8f, con.rgb_cloud[2] = 0.7f;
  terrain_override.height = ground_height;
  test_ground = 0;
  for (int t : {132, 133, 141, 146}) small_texture(t);
}

cloud_capture_struct capture_layer(int layer = 0)
{
  cloud_capture_struct c;
  cloud_capture = &c;
  plot_clouds(layer);
  cloud_capture = nullptr;
  return c;
}

}  // namespace

// ---------------------------------------------------------------------------
// Clouds
// ---------------------------------------------------------------------------

TEST(Clouds, CoverageByTypeAndNothingForUnknownTypes)
{
  struct {
    int type, limit;
  } cases[] = {{2, 4}, {3, 8}, {4, 11}};
  size_t drawn_by_type[5] = {};
  for (auto& c : cases) {
    cloudy(c.type, 1500, 2500);
    cloud_capture_struct cap = capture_layer();
    ASSERT_GT(cap.walked.size(), 500u) << c.type;
    std::map<long, int> drawn;
    for (auto& b : cap.billboards) drawn[b.key]++;
    size_t inside = 0;
    for (auto& w : cap.walked) {
      if (!w.inside) continue;
      inside++;
      const bool covers = (int)(10 * rand_rat[w.key % 1000]) + 1 < c.limit;
      EXPECT_EQ(drawn.count(w.key) > 0, covers) << "type " << c.type << " key " << w.key;
    }
    ASSERT_GT(inside, 200u);
    drawn_by_type[c.type] = cap.billboards.size();
    for (auto& b : cap.billboards) {
      EXPECT_GT(b.alpha, 0);
      EXPECT_LE(b.alpha, 1);
    }
  }
  EXPECT_LT(drawn_by_type[2], drawn_by_type[3]);
  EXPECT_LT(drawn_by_type[3], drawn_by_type[4]);
  for (int type : {0, 5, 9, -1}) {
    cloudy(type, 1500, 2500);
    cloud_capture_struct cap = capture_layer();
    EXPECT_TRUE(cap.walked.empty()) << type;
    EXPECT_TRUE(cap.billboards.empty()) << type;
  }
  // No visibility: every cell is walked and none drawn.
  cloudy(3, 1500, 2500, 0);
  EXPECT_TRUE(capture_layer().billboards.empty());
}

TEST(Clouds, OvercastPuffsStayBetweenTheLayersBaseAndTop)
{
  // A layer 600 m deep, thinner than a puff: seen from below and from
  // above, every puff is squeezed into it; a broken layer keeps its puffs'
  // own heights.
  for (float eye : {300.0f, 4000.0f}) {
    cloudy(4, 1500, 2100);
    put_eye(48.03, -121.47, eye);
    const cloud_capture_struct cap = capture_layer();
    ASSERT_GT(cap.billboards.size(), 100u);
    for (auto& b : cap.billboards) {
      // The puff's local height against the layer's, both from its grid point.
      float x, y, z;
      xyz_with_latlonel(&x, &y, &z, b.lat, b.lon, cap.y0);
      const float base = y + 1500 - cap.y0, top = y + 2100 - cap.y0;
      EXPECT_GE(b.y - b.hh, base - 0.5f) << "eye " << eye;
      EXPECT_LE(b.y + b.hh, top + 0.5f) << "eye " << eye;
    }
  }
  cloudy(3, 1500, 2100);
  float tallest = 0;
  for (auto& b : capture_layer().billboards) tallest = std::max(tallest, b.hh);
  EXPECT_GT(tallest, 600);
}

TEST(Clouds, MovingTheEyeEastAtOneHeightLeavesEveryBillboardInPlace)
{
  cloudy(3, 2500, 3500);
  const cloud_capture_struct a = capture_layer();
  // 3 km east at the same height above the ground.
  const double dlon = 3000.0 / (con.planet_rad[0] * cos(48.03 * con.degtorad)) * con.radtodeg;
  put_eye(48.03, -121.47 + dlon, 300);
  const cloud_capture_struct b = capture_layer();
  std::map<std::pair<float, float>, const cloud_capture_struct::billboard*> before;
  for (auto& c : a.billboards) before[{c.lat, c.lon}] = &c;
  int common = 0;
  for (auto& c : b.billboards) {
    auto it = before.find({c.lat, c.lon});
    if (it == before.end()) continue;
    const auto& o = *it->second;
    common++;
    EXPECT_NEAR(c.x, o.x, 0.05f);
    EXPECT_NEAR(c.y, o.y, 0.05f);
    EXPECT_NEAR(c.z, o.z, 0.05f);
    EXPECT_EQ(c.w, o.w);
    EXPECT_EQ(c.hh, o.hh);
    EXPECT_EQ(c.s0, o.s0);
    EXPECT_EQ(c.t0, o.t0);
    EXPECT_EQ(c.t1, o.t1);
  }
  EXPECT_GT(common, 100);
  // The move does show in the fade.
  bool faded = false;
  for (auto& c : b.billboards)
    if (before.count({c.lat, c.lon}) && fabsf(before[{c.lat, c.lon}]->alpha - c.alpha) > 0.01f)
      faded = true;
  EXPECT_TRUE(faded);
}

TEST(Clouds, OvercastSheetHeightAtTheLayerMiddleAndWithTheEyeAboveTheGround)
{
  cloudy(4, 1000, 3000);
  put_eye(48.03, -121.47, 2000);
  env.local_y_vp = con.view_xyz[1];   // the eye at ground level in local y
  EXPECT_FLOAT_EQ(capture_layer().y0, 2250);
  con.view_ele = 1999;
  EXPECT_FLOAT_EQ(capture_layer().y0, 1750);
  // 500 m above the ground raises the drawing by 2 % of it.
  con.view_ele = 2000;
  env.local_y_vp = con.view_xyz[1] - 500;
  EXPECT_FLOAT_EQ(capture_layer().y0, 2260);
  // The thinner types sit at the middle.
  atm.cld_type[0] = 2;
  env.local_y_vp = con.view_xyz[1];
  EXPECT_FLOAT_EQ(capture_layer().y0, 2000);
}

TEST(Clouds, TheTrainingDeviceSheetIsOneKilometreIn)
{
  // The sheet depth is fixed by the first layer of the run, so this runs in
  // a process of its own.
  EXPECT_EXIT(
      {
        cloudy(4, 1000, 3000);
        mnw.quorvane = 1;
        put_eye(48.03, -121.47, 2000);
        env.local_y_vp = con.view_xyz[1];
        const float y0 = capture_layer().y0;
        exit(y0 == 2000 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Clouds, VerticalScatterGrowsFromTheGroundClearance)
{
  // Billboard centres over the same cell, with the layer middle h above
  // flat ground; the scatter is the centre's offset from the lowest layer.
  struct {
    float ground;    // m, ground height
    float scatter;   // m, full scatter s
  } cases[] = {{1500, 0}, {1000, 0}, {925, 0}, {825, 50}, {600, 162.5f}, {-75, 500}, {-500, 500}};
  cloudy(3, 2000, 2000);
  test_ground = 5000;   // far above the layer: no scatter, the reference
  put_eye(48.03, -121.47, 300);
  env.local_y_vp = con.view_xyz[1];
  const cloud_capture_struct ref = capture_layer();
  std::map<std::pair<float, float>, float> y_ref;
  for (auto& b : ref.billboards) y_ref[{b.lat, b.lon}] = b.y;
  ASSERT_GT(y_ref.size(), 50u);
  for (auto& c : cases) {
    test_ground = c.ground;
    const cloud_capture_struct cap = capture_layer();
    ASSERT_EQ(cap.billboards.size(), ref.billboards.size());
    float lo = 1e9f, hi = -1e9f;
    for (auto& b : cap.billboards) {
      // Grid points far from the eye sit a little lower on the sphere, so
      // the clearance is taken from each billboard's own unscattered height.
      const float y = y_ref[{b.lat, b.lon}];
      const float s = fltlim((y - c.ground - 1075) / 2, 0, 500);
      const float off = b.y - y;
      EXPECT_LE(s, c.scatter + 0.01f) << c.ground;
      EXPECT_GE(s, c.scatter - 30) << c.ground;
      EXPECT_NEAR(off, -s + 2 * s * rand_rat[b.key % 1000], 0.05f) << c.ground;
      lo = std::min(lo, off), hi = std::max(hi, off);
    }
    if (c.scatter == 0) EXPECT_LT(hi - lo, 0.01f) << c.ground;
    else EXPECT_GT(hi - lo, 0.8f * c.scatter) << c.ground;
  }
}

TEST(Clouds, FacingTurnsFromTheEyeToTheViewHeadingInside4000m)
{
  cloudy(4, 1500, 2500);
  con.view_psi = 100;
  const cloud_capture_struct cap = capture_layer();
  int near = 0, far = 0;
  for (auto& b : cap.billboards) {
    const float dx = con.view_xyz[0] - b.x, dz = con.view_xyz[2] - b.z;
    const float d = sqrtf(dx * dx + dz * dz);
    const float bearing = atan2f(-dx, dz) * 57.29578f;
    float off = b.psi - bearing;
    if (d >= 4000) {
      EXPECT_NEAR(off, 0, 0.01f);
      far++;
    } else if (d <= b.w) {
      float to_view = b.psi - con.view_psi;
      while (to_view > 180) to_view -= 360;
      while (to_view < -180) to_view += 360;
      EXPECT_NEAR(to_view, 0, 0.05f);
      near++;
    }
  }
  EXPECT_GT(far, 50);
  (void)near;
}

TEST(Clouds, ImagesComeFromTheAtlasCells)
{
  cloudy(3, 1500, 2500);
  const cloud_capture_struct cap = capture_layer();
  int seen[6] = {};
  for (auto& b : cap.billboards) {
    int ci = 0, cj = 0;
    float s1, s2, s3;
    ground_height(b.x, b.z, &s1, &s2, &s3, &ci, &cj, 0);
    const int n = (ci + cj) % 6;
    seen[n]++;
    EXPECT_FLOAT_EQ(b.s0, n < 3 ? 0.0f : 0.5f);
    EXPECT_FLOAT_EQ(b.s1, b.s0 + 0.5f);
    const float rows[4] = {0, 0.3262f, 0.6875f, 1};
    EXPECT_FLOAT_EQ(b.t0, rows[n % 3]);
    EXPECT_FLOAT_EQ(b.t1, rows[n % 3 + 1]);
  }
  for (int n = 0; n < 6; n++) EXPECT_GT(seen[n], 0) << n;
}

TEST(Clouds, LightningLightsTheBillboardsNearTheStrike)
{
  cloudy(4, 1500, 2500);
  r_manual_lighting = 0.2f, g_manual_lighting = 0.3f, b_manual_lighting = 0.4f;
  atm.lightning_flashing = 1;
  atm.strikeXYZ[0][0][0] = con.view_xyz[0] + 2000;
  atm.strikeXYZ[0][0][2] = con.view_xyz[2] - 3000;
  const cloud_capture_struct cap = capture_layer();
  int lit = 0, plain = 0;
  for (auto& b : cap.billboards) {
    const float dx = atm.strikeXYZ[0][0][0] - b.x, dz = atm.strikeXYZ[0][0][2] - b.z;
    const float d = sqrtf(dx * dx + dz * dz);
    if (d < 10000) {
      const float k = 1 - d / 10000;
      EXPECT_NEAR(b.r, k + (1 - k) * 0.2f, 1e-4f);
      EXPECT_NEAR(b.b, k + (1 - k) * 0.4f, 1e-4f);
      lit++;
    } else {
      EXPECT_FLOAT_EQ(b.r, 0.9f);
      EXPECT_FLOAT_EQ(b.b, 0.7f);
      plain++;
    }
  }
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
  EXPECT_GT(lit, 10);
  EXPECT_GT(plain, 10);
}

// ---------------------------------------------------------------------------
// Stars, sun and moon
// ---------------------------------------------------------------------------

namespace {
// The window pixel where world point p falls under the current matrices.
bool project_point(const float* p, int* px, int* py)
{
  GLdouble mv[16], pj[16];
  GLint vp[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pj);
  glGetIntegerv(GL_VIEWPORT, vp);
  const double q[4] = {p[0], p[1], p[2], 1};
  double e[4] = {}, c[4] = {};
  for (int i = 0; i < 4; i++)
    for (int k = 0; k < 4; k++) e[i] += mv[k * 4 + i] * q[k];
  for (int i = 0; i < 4; i++)
    for (int k = 0; k < 4; k++) c[i] += pj[k * 4 + i] * e[k];
  if (c[3] <= 0) return false;
  *px = (int)(vp[0] + (c[0] / c[3] + 1) * 0.5 * vp[2]);
  *py = (int)(vp[1] + (c[1] / c[3] + 1) * 0.5 * vp[3]);
  return true;
}
}  // namespace

// ---------------------------------------------------------------------------
// Thermal caps and lightning
// ---------------------------------------------------------------------------

// A row of seven terrain cells 1000 m wide seen from 6 km to their south at
// the thermal top: a cap stands over the middle of each cell that carries a
// thermal, raised from the cell's mid height by the thermal top, in the
// cloud colour faded by the squared distance over the visibility squared;
// cells without a thermal, and caps at or beyond the visibility, show none.
TEST(Thermals, CapsStandAtTheThermalTopOverThermalCellsInsideTheVisibility)
{
  const int jmax = 400;   // the Earth region's rows
  const float ground = 100, lift = 3000 * 0.3048f;
  for (int i = 0; i <= 8; i++)
    for (int j = 0; j < jmax; j++) {
      // The ground rises across each cell: its middle is 100 m up.
      planexyz[i][j][0] = 1000.0f * i, planexyz[i][j][1] = ground - 20 + 40 * (j % 2), planexyz[i][j][2] = -1000.0f * j;
    }
  const int row = 5;
  for (int i = 0; i <= 8; i++) planexyz[i][row][1] = ground - 20, planexyz[i][row + 1][1] = ground + 20;
  struct Case {
    float vis;
    float therm_prt;
  } cases[] = {{20000, 0.5f}, {6500, 0.5f}, {20000, 0}};
  for (const Case& c : cases) {
    cloudy(0, 5000, 6000, c.vis);
    atm.therm_prt = c.therm_prt;
    atm.therm_alt_ft = 3000;
    mnw.i1_plot = 1, mnw.i2_plot = 8, mnw.j1_plot = row, mnw.j2_plot = row + 1;
    const float eye[3] = {4500, ground + lift, -1000.0f * row - 500 + 6000};
    con.zoom_act = 1;
    scn.FOV = 70;
    glDepthMask(GL_TRUE);
    clear_frame();
    set_scene_camera(eye, 0, 0, 0);
    plot_thermals();
    int with = 0, without = 0;
    for (int i = 1; i < 8; i++) {
      const float centre[3] = {1000.0f * i + 500, ground + lift, -1000.0f * row - 500};
      int px, py;
      ASSERT_TRUE(project_point(centre, &px, &py));
      const float dx = centre[0] - eye[0], dz = centre[2] - eye[2], q = (dx * dx + dz * dz) / (c.vis * c.vis);
      const bool cap = poly_has_thermal(i, row) && q < 1;
      (cap ? with : without)++;
      const int g = read_px(px, py).g;
      if (cap) EXPECT_NEAR(g, 255 * 0.8f * (1 - q), 3) << "cell " << i << ", visibility " << c.vis;
      else EXPECT_LT(g, 3) << "cell " << i << ", visibility " << c.vis << ", thermals " << c.therm_prt;
    }
    if (c.therm_prt > 0) {
      EXPECT_GT(with, 0);
      EXPECT_GT(without, 0);
    } else {
      EXPECT_EQ(with, 0);
    }
  }
  atm.therm_prt = 0;
}

// The bolt: four branches of 19 segments each in colour 94 at full
// strength 9 km away; the last point of a branch is not joined back to
// the first.
TEST(Lightning, EachBranchIsDrawnAsItsNineteenSegmentsInColour94)
{
  cloudy(CLD_OVERCAST, 1500, 2500);
  OGL_assigncolor(94, 0.6f, 0.8f, 1.0f);
  con.zoom_act = 1;
  scn.FOV = 70;
  const float eye[3] = {0, 0, 0};
  clear_frame();
  set_scene_camera(eye, 0, 0, 0);
  // Each branch an upright arc bowed 400 m east, 9 km north, branch b
  // 1200 m east of the last; point 19 at the top, well above point 0.
  for (int b = 0; b < ATM_BOLT_BRANCHES; b++)
    for (int k = 0; k < ATM_BOLT_POINTS; k++) {
      atm.strikeXYZ[b][k][0] = -2200 + 1200.0f * b + 400 * sinf(3.14159265f * k / 19);
      atm.strikeXYZ[b][k][1] = -1500 + 150.0f * k;
      atm.strikeXYZ[b][k][2] = -9000;
    }
  plot_lightning();
  for (int b = 0; b < ATM_BOLT_BRANCHES; b++) {
    for (int k = 0; k + 1 < ATM_BOLT_POINTS; k++) {
      float mid[3];
      for (int n = 0; n < 3; n++) mid[n] = 0.5f * (atm.strikeXYZ[b][k][n] + atm.strikeXYZ[b][k + 1][n]);
      int px, py;
      ASSERT_TRUE(project_point(mid, &px, &py));
      int best = 0;
      rgb_px at{};
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
          const rgb_px p = read_px(px + dx, py + dy);
          if (p.b > best) best = p.b, at = p;
        }
      EXPECT_NEAR(at.r, 0.6f * 255, 2) << "branch " << b << " segment " << k;
      EXPECT_NEAR(at.g, 0.8f * 255, 2) << "branch " << b << " segment " << k;
      EXPECT_GE(at.b, 253) << "branch " << b << " segment " << k;
    }
    // No closing segment from the top back to the foot: halfway between
    // them, 400 m off the arc, nothing is drawn.
    float mid[3] = {atm.strikeXYZ[b][0][0], 0.5f * (atm.strikeXYZ[b][0][1] + atm.strikeXYZ[b][19][1]), -9000};
    int px, py;
    ASSERT_TRUE(project_point(mid, &px, &py));
    EXPECT_LT(read_px(px, py).b, 3) << "branch " << b;
  }
}

// A bolt 40 km off under a frame whose far plane follows a visibility of
// 3 km (some 6 km out): it is seen all the same, each segment where its
// points lie on the screen.
TEST(Lightning, ABoltBeyondTheFarPlaneIsSeenWhereItStands)
{
  cloudy(CLD_OVERCAST, 1500, 2500);
  OGL_assigncolor(94, 0.6f, 0.8f, 1.0f);
  con.zoom_act = 1;
  scn.FOV = 70;
  const float eye[3] = {100, 300, -50};
  clear_frame();
  set_scene_camera(eye, 0, 0, 0);
  // The same camera with the frame's own far plane.
  const float t = tanf(0.5f * scn.FOV * con.degtorad);
  const float far_m = scene_far_plane(3000, 0);
  ASSERT_LT(far_m, 10000);
  OGL_viewport(3, -t, -t, t, t, -mnw.xoff, 0, 1024 + mnw.xoff, 768 + mnw.yoff, 1.0f, far_m, 1);
  glTranslatef(-eye[0], -eye[1], -eye[2]);
  for (int b = 0; b < ATM_BOLT_BRANCHES; b++)
    for (int k = 0; k < ATM_BOLT_POINTS; k++) {
      atm.strikeXYZ[b][k][0] = -6000 + 4000.0f * b + 1500 * sinf(3.14159265f * k / 19);
      atm.strikeXYZ[b][k][1] = -3000 + 500.0f * k;
      atm.strikeXYZ[b][k][2] = -40000;
    }
  plot_lightning();
  int seen = 0, segments = 0;
  for (int b = 0; b < ATM_BOLT_BRANCHES; b++)
    for (int k = 0; k + 1 < ATM_BOLT_POINTS; k++) {
      float mid[3];
      for (int n = 0; n < 3; n++) mid[n] = 0.5f * (atm.strikeXYZ[b][k][n] + atm.strikeXYZ[b][k + 1][n]);
      int px, py;
      if (!project_point(mid, &px, &py) || px < 2 || py < 2 || px > 1021 || py > 765) continue;
      segments++;
      int best = 0;
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) best = std::max(best, (int)read_px(px + dx, py + dy).b);
      seen += best >= 250;
    }
  EXPECT_GE(segments, 60) << "the bolt is in the window";
  EXPECT_EQ(seen, segments) << "segments drawn where they stand";
}

TEST(Stars, FiveTiersOfTheBrightnessReadBackFromTheWindow)
{
  cloudy(0, 1500, 2500, 30000);
  mnw.puff01 = 0;
  scn.sm_deg_off_horiz[0] = scn.sm_deg_off_horiz[1] = -30;
  // Every star behind the eye but one of each tier, spread across the view.
  for (int k = 0; k < STARS; k++) star_xyz[k][0] = 0, star_xyz[k][1] = 0, star_xyz[k][2] = 1555;
  const int probe[5] = {0, 1500, 3000, 5000, 8000};
  const float tier[5] = {1, 0.8f, 0.6f, 0.4f, 0.2f};
  for (int n = 0; n < 5; n++) {
    star_xyz[probe[n]][0] = -600 + 300 * n;
    star_xyz[probe[n]][1] = 100 + 40 * n;
    star_xyz[probe[n]][2] = -1555;
  }
  clear_frame();
  glClear(GL_COLOR_BUFFER_BIT);
  const float eye[3] = {con.view_xyz[0], con.view_xyz[1], con.view_xyz[2]};
  set_scene_camera(eye, 0, 0, 0);
  const float r = 0.02f, g = 0.03f, b = 0.05f;
  const float B = star_brightness(r, g, b);
  EXPECT_NEAR(B, 0.8f, 1e-5f);
  plot_stars(r, g, b, -mnw.xoff, 0, 1024 + mnw.xoff, 768 + mnw.yoff);
  GLdouble mv[16], pj[16];
  GLint vp[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pj);
  glGetIntegerv(GL_VIEWPORT, vp);
  for (int n = 0; n < 5; n++) {
    // Project the star by hand from the eye-centred position.
    double p[4] = {eye[0] + star_xyz[probe[n]][0], eye[1] + star_xyz[probe[n]][1],
                   eye[2] + star_xyz[probe[n]][2], 1}, e[4] = {}, c[4] = {};
    for (int i = 0; i < 4; i++)
      for (int k = 0; k < 4; k++) e[i] += mv[k * 4 + i] * p[k];
    for (int i = 0; i < 4; i++)
      for (int k = 0; k < 4; k++) c[i] += pj[k * 4 + i] * e[k];
    const int px = (int)(vp[0] + (c[0] / c[3] + 1) * 0.5 * vp[2]);
    const int py = (int)(vp[1] + (c[1] / c[3] + 1) * 0.5 * vp[3]);
    int best = 0;
    for (int dy = -2; dy <= 2; dy++)
      for (int dx = -2; dx <= 2; dx++) best = std::max(best, read_px(px + dx, py + dy).g);
    EXPECT_NEAR(best, 255 * B * tier[n], 3) << "tier " << n;
  }
  // Bright sky or no visibility: no stars.
  EXPECT_LT(star_brightness(0.2f, 0.2f, 0.2f), 0.2f);
  atm.vis_flight = 0;
  EXPECT_EQ(star_brightness(r, g, b), 0);
}

// A star field spread evenly over the sphere, seen through turned, rolled,
// zoomed and off-centre views: every star whose direction projects into
// the window, out to its edges and corners, lights its pixel.
TEST(Stars, EveryStarThatProjectsIntoTheWindowIsDrawnOutToItsEdges)
{
  cloudy(0, 1500, 2500, 30000);
  mnw.puff01 = 0;
  scn.sm_deg_off_horiz[0] = scn.sm_deg_off_horiz[1] = -30;   // sun and moon set
  // A spiral from pole to pole, each star a golden angle round from the last.
  for (int k = 0; k < STARS; k++) {
    const double y = 1 - 2 * (k + 0.5) / (double)STARS, ring = sqrt(1 - y * y), a = k * 2.399963229728653;
    star_xyz[k][0] = (float)(1555 * ring * cos(a));
    star_xyz[k][1] = (float)(1555 * y);
    star_xyz[k][2] = (float)(1555 * ring * sin(a));
  }
  const float r = 0.02f, g = 0.03f, b = 0.05f;
  struct Camera {
    float psi, the, phi, zoom;
    float l, rt, bt, tp;   // an off-centre frustum at unit distance, or all 0
  } cameras[] = {
      {33, 20, 0, 1, 0, 0, 0, 0},
      {200, 55, 70, 2.5f, 0, 0, 0, 0},
      {300, -10, -35, 1, -0.2f, 1.4f, -0.9f, 0.3f},
      {120, 85, 10, 1, -1.3f, 0.1f, -0.2f, 0.95f},
  };
  for (const Camera& c : cameras) {
    clear_frame();
    con.zoom_act = c.zoom;
    const float eye[3] = {con.view_xyz[0], con.view_xyz[1], con.view_xyz[2]};
    set_scene_camera(eye, c.psi, c.the, c.phi);
    if (c.rt != c.l) {
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glFrustum(c.l, c.rt, c.bt, c.tp, 1, 50000);
      glMatrixMode(GL_MODELVIEW);
    }
    GLdouble mv[16], pj[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pj);
    glGetIntegerv(GL_VIEWPORT, vp);
    plot_stars(r, g, b, -mnw.xoff, 0, 1024 + mnw.xoff, 768 + mnw.yoff);
    std::vector<unsigned char> px((size_t)vp[2] * vp[3] * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(vp[0], vp[1], vp[2], vp[3], GL_RGB, GL_UNSIGNED_BYTE, px.data());
    int inside = 0, near_edge = 0, missed = 0;
    std::string first;
    for (int k = 0; k < STARS - 1; k++) {
      double p[4] = {eye[0] + star_xyz[k][0], eye[1] + star_xyz[k][1], eye[2] + star_xyz[k][2], 1}, e[4] = {},
             q[4] = {};
      for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) e[i] += mv[j * 4 + i] * p[j];
      for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) q[i] += pj[j * 4 + i] * e[j];
      if (q[3] <= 0) continue;
      const double sx = (q[0] / q[3] + 1) * 0.5 * vp[2], sy = (q[1] / q[3] + 1) * 0.5 * vp[3];
      if (sx < 1.5 || sy < 1.5 || sx > vp[2] - 1.5 || sy > vp[3] - 1.5) continue;
      inside++;
      if (sx < 20 || sy < 20 || sx > vp[2] - 20 || sy > vp[3] - 20) near_edge++;
      int best = 0;
      for (int y = (int)sy - 1; y <= (int)sy + 1; y++)
        for (int x = (int)sx - 1; x <= (int)sx + 1; x++) best = std::max(best, (int)px[((size_t)y * vp[2] + x) * 3 + 1]);
      if (best < 20 && !missed++)
        first = "star " + std::to_string(k) + " at (" + std::to_string(sx) + ", " + std::to_string(sy) + ")";
    }
    EXPECT_GT(inside, 100) << "camera " << c.psi << ", " << c.the;
    EXPECT_GT(near_edge, 10) << "camera " << c.psi << ", " << c.the;
    EXPECT_EQ(missed, 0) << "camera " << c.psi << ", " << c.the << ": first missed " << first;
  }
  con.zoom_act = 1;
}

TEST(SunAndMoon, VisibilityHorizonAndPlanet)
{
  cloudy(0, 1500, 2500);
  struct {
    float vis_nm, elev;
    int planet;
    bool sun, moon;
  } cases[] = {
      {20, 30, 0, true, true},  {2.9f, 30, 0, false, false}, {20, -5.1f, 0, false, false},
      {20, -4, 0, true, true},  {20, 30, 1, true, false},    {4, 30, 0, true, true},
  };
  for (auto& c : cases) {
    atm.vis_flight = c.vis_nm * 1852;
    scn.sm_deg_off_horiz[0] = scn.sm_deg_off_horiz[1] = c.elev;
    mnw.planet = c.planet;
    EXPECT_EQ(sky_body_alpha(0, 0.1f, 0.1f, 0.1f) > 0.01f, c.sun) << c.vis_nm << " " << c.elev;
    EXPECT_EQ(sky_body_alpha(1, 0.1f, 0.1f, 0.1f) > 0.01f, c.moon) << c.vis_nm << " " << c.elev;
  }
  mnw.planet = 0;
}

// The sun's disc stands where the stored elevation says: the quad the sky
// pass draws, recorded through GL's feedback in a box of world metres round
// the eye, has its centre at that elevation, for days, places and hours
// from dawn to a high summer sun.
TEST(SunAndMoon, TheSunsDiscStandsAtTheStoredElevation)
{
  small_texture(141);
  atm.vis_flight = 40000;
  mnw.planet = 0;
  con.view_xyz[0] = con.view_xyz[1] = con.view_xyz[2] = 0;
  con.view_psi = 40, con.view_the = 10;
  const float box = 20000;
  struct Case {
    float lat, lon, zulu_h;
    int day;
  } cases[] = {{34.1f, -117.2f, 20, 346}, {34.1f, -117.2f, 23.5f, 346}, {69.6f, 19, 10.7f, 100},
               {-33.9f, 151.2f, 23, 14},  {0.2f, -78.5f, 11.8f, 80},    {51.5f, 0, 12, 215}};
  for (const Case& c : cases) {
    flt[0].lat = c.lat, flt[0].lon = c.lon;
    msc.zulu_time = c.zulu_h * 3600, msc.locl_date_jan1 = c.day;
    sun_and_moon();
    ASSERT_GT(scn.sm_deg_off_horiz[0], -4) << "the disc is drawn";
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-box, box, -box, box, -box, box);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    static GLfloat fb[4096];
    glFeedbackBuffer(4096, GL_3D, fb);
    glRenderMode(GL_FEEDBACK);
    // Bright light: no stars; the moon stands below the horizon.
    plot_stars(0.45f, 0.45f, 0.45f, 0, 0, 1024, 768);
    const int n = glRenderMode(GL_RENDER);
    ASSERT_GT(n, 0);
    double sum[3] = {}, count = 0;
    for (int i = 0; i < n;) {
      const int token = (int)fb[i++];
      if (token == GL_PASS_THROUGH_TOKEN) i += 1;
      else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) i += 6;
      else if (token != GL_POLYGON_TOKEN) i += 3;   // a point, bitmap or pixel rectangle
      if (token != GL_POLYGON_TOKEN) continue;
      const int verts = (int)fb[i++];
      for (int v = 0; v < verts; v++, i += 3) {
        // Window coordinates back to the metres of the box.
        sum[0] += ((fb[i] - vp[0]) / vp[2] * 2 - 1) * box;
        sum[1] += ((fb[i + 1] - vp[1]) / vp[3] * 2 - 1) * box;
        sum[2] += -(fb[i + 2] * 2 - 1) * box;
        count++;
      }
    }
    ASSERT_GT(count, 0) << "the sun's quad";
    const double x = sum[0] / count, y = sum[1] / count, z = sum[2] / count;
    const double drawn = atan2(y, sqrt(x * x + z * z)) * 180 / 3.14159265358979;
    EXPECT_NEAR(drawn, scn.sm_deg_off_horiz[0], 1) << c.lat << " " << c.zulu_h << " h day " << c.day;
  }
  con.view_psi = con.view_the = 0;
}

// ---------------------------------------------------------------------------
// Windshield precipitation
// ---------------------------------------------------------------------------

TEST(Precipitation, RatioByHeightStoredEvenWhenNothingIsDrawn)
{
  cloudy(4, 1000, 3000);
  struct {
    float ele, base, top, expect_f;
  } cases[] = {{500, 1000, 3000, 1}, {1000, 1000, 3000, 1}, {2000, 1000, 3000, 0.5f},
               {3000, 1000, 3000, 0}, {4000, 1000, 3000, 0}, {200, 1500, 1500, 0.5f}};
  atm.level = 0.3f, atm.rain = 0.5f;
  atm.temp_sea_C = 10;
  clear_frame();
  for (auto& c : cases) {
    atm.base_h_MSL[0] = c.base, atm.tops_h_MSL[0] = c.top;
    con.view_ele = c.ele;
    con.view_xyz[1] = 99999;   // the local height is not the one that counts
    plot_window_precip(-mnw.xoff, 0, 1024 + mnw.xoff, 768, 0);
    EXPECT_NEAR(atm.prec_rat, 0.5f * c.expect_f * 0.8f, 1e-6f) << c.ele;
  }
  // A trace below the drawing threshold is still published.
  atm.level = 0.01f, atm.rain = 0.005f;
  atm.base_h_MSL[0] = 1000, atm.tops_h_MSL[0] = 3000;
  con.view_ele = 500;
  plot_window_precip(-mnw.xoff, 0, 1024 + mnw.xoff, 768, 0);
  EXPECT_NEAR(atm.prec_rat, 0.0075f, 1e-7f);
  EXPECT_EQ(precip_drawn, 0);
}

// Rain and snow run on the windshield: from outside the aircraft (the
// chase, tower and other outside views) none is drawn, while the ratio the
// rain sound takes is still published; inside, the same rain is drawn.
TEST(Precipitation, OnlyTheViewsFromInsideTheAircraftShowTheWindshieldsDrops)
{
  for (float temp : {5.0f, -5.0f})
    for (int external : {0, 1}) {
      cloudy(4, 1000, 3000);
      con.view_ele = 500;
      atm.level = 1, atm.rain = 1;
      atm.temp_sea_C = temp;
      con.view_type = external ? 617 : 600;
      con.view_is_external = external;
      mnw.prd = 0.02f;
      flt[0].v_ind = 120, flt[0].av = 60, flt[0].cosalph = 1;
      int most = 0;
      for (int frame = 0; frame < 4; frame++) {
        clear_frame();
        plot_window_precip(-mnw.xoff, 0, 1024 + mnw.xoff, 768, 0);
        most = std::max(most, precip_drawn);
      }
      EXPECT_NEAR(atm.prec_rat, 1, 1e-6f) << "published in every view";
      if (external) EXPECT_EQ(most, 0) << temp << " deg C from outside";
      else EXPECT_GT(most, 500) << temp << " deg C from the cockpit";
    }
  con.view_is_external = 0;
}

TEST(Precipitation, RainLinesAboveFreezingSnowPointsAtZeroAndNeverMoreThan1000)
{
  struct {
    float temp;
    int view;
    bool rain;
  } cases[] = {{5, 600, true}, {0, 600, false}, {-10, 605, false}, {0.5f, 610, true},
               {-1, 612, false}};
  for (auto& c : cases) {
    cloudy(4, 1000, 3000);
    con.view_ele = 500;
    atm.level = 1, atm.rain = 1;
    atm.temp_sea_C = c.temp;
    con.view_type = c.view;
    mnw.prd = 0.02f;
    flt[0].v_ind = 120, flt[0].av = 60, flt[0].cosalph = 1;
    pln[0].HUD_cntrx = 512, pln[0].HUD_cntry = 384;
    float keep0[3], keep18[3];
    memcpy(keep0, col_rgb[0], sizeof keep0);
    memcpy(keep18, col_rgb[18], sizeof keep18);
    OGL_assigncolor(0, 0, 1, 0);
    OGL_assigncolor(18, 1, 0, 0);
    int most = 0;
    for (int frame = 0; frame < 6; frame++) {
      clear_frame();
      plot_window_precip(-mnw.xoff, 0, 1024 + mnw.xoff, 768, 0);
      most = std::max(most, precip_drawn);
      EXPECT_LE(precip_drawn, PRECIP_MAX);
    }
    EXPECT_GT(most, 500) << c.temp;
    std::vector<unsigned char> px((size_t)mnw.win_dx * (size_t)mnw.win_dy * 4 + 16);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    px.resize((size_t)vp[2] * vp[3] * 4);
    glReadPixels(0, 0, vp[2], vp[3], GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    int red = 0, green = 0;
    for (size_t k = 0; k < px.size(); k += 4) {
      if (px[k] > 200 && px[k + 1] < 50) red++;
      if (px[k + 1] > 200 && px[k] < 50) green++;
    }
    memcpy(col_rgb[0], keep0, sizeof keep0);
    memcpy(col_rgb[18], keep18, sizeof keep18);
    if (c.rain) {
      EXPECT_GT(red, 500) << c.temp;
      EXPECT_EQ(green, 0) << c.temp;
    } else {
      EXPECT_GT(green, 300) << c.temp;
      EXPECT_EQ(red, 0) << c.temp;
    }
  }
}
