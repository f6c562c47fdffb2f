// The smoke puffs, trails, fires and wakes: the ring's choice of slot when
// it is full, the drift in calm air, spray that shows only once it has
// settled, dropped water putting out fires, the fires' line across the
// wind, trail sections leaving the region and drawn as wire-frame tubes,
// and the wakes of a jumping carrier and of the user's aircraft on water,
// each seen in the window.
#include <cmath>
#include <vector>

#include "GENWRLD.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_scn.h"
#include "SCN_PUFFS.h"
#include "SCN_START.h"
#include "test_KL_GRAPH_util.h"

namespace {

const float kD2R = 0.017453292519943295f;

void open_cone(float L)
{
  mnw.lox = mnw.loz = -L;
  mnw.hix = mnw.hiz = L;
  x0_cone = -L, z0_cone = L;
  x1_cone = -L, z1_cone = -L;
  x2_cone = L, z2_cone = -L;
  x3_cone = L, z3_cone = L;
  set_cone(0);
}

void load_plain(int slot, int r, int g, int b, int a = 255)
{
  std::vector<unsigned char> px(8 * 8 * 4);
  for (size_t k = 0; k < px.size(); k += 4)
    px[k] = (unsigned char)r, px[k + 1] = (unsigned char)g, px[k + 2] = (unsigned char)b, px[k + 3] = (unsigned char)a;
  OGL_load_tex("test plain", slot, 0, GL_RGBA, 8, 8, px.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Window position of world point p with the current matrices.
bool project(const float* p, float* wx, float* wy)
{
  GLdouble mv[16], pr[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  double e[4], c[4];
  for (int r = 0; r < 4; r++) e[r] = mv[r] * p[0] + mv[4 + r] * p[1] + mv[8 + r] * p[2] + mv[12 + r];
  for (int r = 0; r < 4; r++) c[r] = pr[r] * e[0] + pr[4 + r] * e[1] + pr[8 + r] * e[2] + pr[12 + r] * e[3];
  if (c[3] <= 0) return false;
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  *wx = (float)(vp[0] + (c[0] / c[3] + 1) / 2 * vp[2]);
  *wy = (float)(vp[1] + (c[1] / c[3] + 1) / 2 * vp[3]);
  return true;
}

// Every puff dead, calm air from the north, no fires.
void clear_puffs()
{
  for (int k = 0; k < SCN_PUFFS; k++) scn.s_age[k] = scn.s_agemax[k] = 0;
  atm.wind_X = atm.wind_Y = atm.wind_Z = 0;
  atm.wnddir[0] = 0;
  for (int f = 0; f < SCN_FIRES; f++) scn.fire_on[f] = 0;
}

class Puffs : public ::testing::Test {
 protected:
  void SetUp() override
  {
    KL_init_constants();
    open_cone(1e6f);
    clear_puffs();
    mnw.prd = 0.05f;
    mnw.paused = 0;
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
    rgb_gload = 1;
    for (int slot : {134, 143, 145}) load_plain(slot, 255, 255, 255);
  }
  // A frame seen from eye looking north, level: black sky, no fog to speak of.
  void frame(const float* eye)
  {
    glDepthMask(1);
    clear_frame(0, 0, 0);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 1e6f);
    glFogf(GL_FOG_END, 2e6f);
    set_scene_camera(eye, 0, 0, 0);
    con.sin_view_psi = 0, con.cos_view_psi = 1;
    con.sin_view_the = 0, con.cos_view_the = 1;
  }
  // The slot of the puff at x (its own mark).
  static int slot_of(float x)
  {
    for (int k = 0; k < SCN_PUFFS; k++)
      if (scn.s_x[k] == x && scn.s_age[k] > 0 && scn.s_age[k] < scn.s_agemax[k]) return k;
    return -1;
  }
};

}  // namespace

// A new puff goes to the first dead slot after the cursor; with every
// other slot alive it takes the slot two after the cursor, even when the
// cursor's own slot has died.
TEST_F(Puffs, AFullRingTakesTheSlotTwoAfterTheCursor)
{
  struct Case {
    int dead;        // slot left dead, counted from the cursor; 0 none
    int expected;    // slot taken, counted from the cursor
  } cases[] = {{0, 2}, {1, 1}, {5, 5}, {7999, 7999}, {-1, 2}};   // -1: the cursor's own slot
  for (const Case& c : cases) {
    clear_puffs();
    for (int k = 0; k < SCN_PUFFS; k++) spawn_puff(1, 1, 1, 0, 0, 0, -1e4f, 1, 1, 1000, 0, 1, 0);
    const int cur = puff_cursor();
    for (int k = 0; k < SCN_PUFFS; k++) ASSERT_GT(scn.s_agemax[k], scn.s_age[k]) << "all alive";
    if (c.dead > 0) scn.s_age[(cur + c.dead) % SCN_PUFFS] = 5000;
    if (c.dead < 0) scn.s_age[cur] = 5000;
    spawn_puff(777, 1, 1, 0, 0, 0, -1e4f, 1, 1, 1000, 0, 1, 0);
    const int want = (cur + c.expected) % SCN_PUFFS;
    EXPECT_EQ(puff_cursor(), want) << "dead " << c.dead;
    EXPECT_EQ(scn.s_x[want], 777) << "dead " << c.dead;
    EXPECT_FLOAT_EQ(scn.s_age[want], 0.01f);
  }
}

// In near calm a puff drifts 4 m/s downwind of the lowest wind layer, the
// vertical air kept; in a wind it drifts with the wind.
TEST_F(Puffs, DriftInCalmAirAndInWind)
{
  struct Case {
    float wind[3];
    float dir;
    float drift[3];   // m/s
  } cases[] = {
      {{0, 0, 0}, 90, {-4, 0, 0}},
      {{0, 0, 0}, 180, {0, 0, -4}},
      {{1, 0.5f, -1}, 270, {4, 0.5f, 0}},
      {{10, 0, -3}, 90, {10, 0, -3}},
  };
  for (const Case& c : cases) {
    clear_puffs();
    atm.wind_X = c.wind[0], atm.wind_Y = c.wind[1], atm.wind_Z = c.wind[2];
    atm.wnddir[0] = c.dir;
    spawn_puff(500, 300, -700, 0, 0, 0, -1e4f, 2, 0, 1000, 0, 1, 0);
    const int k = slot_of(500);
    ASSERT_GE(k, 0);
    mnw.prd = 0.5f;
    const float eye[3] = {0, 300, 0};
    frame(eye);
    plot_puffs();
    EXPECT_NEAR(scn.s_x[k] - 500, c.drift[0] * 0.5f, 1e-3) << c.dir;
    EXPECT_NEAR(scn.s_y[k] - 300, c.drift[1] * 0.5f, 1e-3) << c.dir;
    EXPECT_NEAR(scn.s_z[k] + 700, c.drift[2] * 0.5f, 1e-3) << c.dir;
  }
}

// A plain puff shows at once; a spray puff stays unseen while it hangs
// over its floor, and once it has touched it shows as colour 0 where it
// settled.
TEST_F(Puffs, SprayShowsOnlyOnceItHasSettled)
{
  const float eye[3] = {0, 100, 0};
  auto seen_at = [&](int k) {
    const float p[3] = {scn.s_x[k], scn.s_y[k], scn.s_z[k]};
    frame(eye);
    plot_puffs();
    float wx, wy;
    EXPECT_TRUE(project(p, &wx, &wy));
    const rgb_px px = read_px((int)wx, (int)wy);
    return px.r > 100;
  };
  const int white = 0;
  ASSERT_GT(col_rgb[white][0], 0.5f);

  spawn_puff(1000, 100, -200, 0, 0, 0, -1e4f, 10, 0, 100, white, 1, 0);
  int k = slot_of(1000);
  scn.s_x[k] = 0;
  EXPECT_TRUE(seen_at(k)) << "a plain puff";

  clear_puffs();
  spawn_puff(1001, 100, -200, 0, 0, 0, 0, 10, 0, 100, PUFF_SPRAY, 1, 0);   // floor 100 m below
  k = slot_of(1001);
  scn.s_x[k] = 0;
  for (int f = 0; f < 3; f++) EXPECT_FALSE(seen_at(k)) << "in the air, frame " << f;
  EXPECT_EQ(scn.s_color[k], PUFF_SPRAY);

  clear_puffs();
  spawn_puff(1002, 100, -200, 0, 0, 0, 95, 10, 0, 100, PUFF_SPRAY, 1, 0);   // on its floor
  k = slot_of(1002);
  scn.s_x[k] = 0;
  EXPECT_FALSE(seen_at(k)) << "the frame it touches";
  EXPECT_EQ(scn.s_color[k], white);
  EXPECT_NEAR(scn.s_y[k], 95 + scn.s_size[k], 1e-3);
  EXPECT_TRUE(seen_at(k)) << "settled";
}

// Dropped water puts out every fire within 100 m of it, three-dimensional
// distance; fires farther off keep burning.
TEST_F(Puffs, DroppedWaterPutsOutFiresWithinReach)
{
  struct Fire {
    float dx, dy, dz;
    bool out;
  } fires[SCN_FIRES] = {
      {95, 0, 0, true},   {0, -90, 40, true},  {110, 0, 0, false}, {60, -90, 0, false},
      {0, 0, -99, true},  {300, 0, 0, false},  {-70, 70, 0, true}, {-70, 72, 10, false},
      {0, 0, 0, true},    {0, 200, 0, false},
  };
  const float P[3] = {2000, 400, -3000};
  mnw.prd = 0.001f;
  spawn_puff(P[0], P[1], P[2], 0, 0, 0, -99999, 1, 0, 10, PUFF_WATER, 1, 0);
  const int k = slot_of(P[0]);
  ASSERT_GE(k, 0);
  scn.s_vx[k] = scn.s_vy[k] = scn.s_vz[k] = 0;
  for (int f = 0; f < SCN_FIRES; f++) {
    scn.fire_on[f] = 1;
    scn.firexyz[f][0] = P[0] + fires[f].dx;
    scn.firexyz[f][1] = P[1] + fires[f].dy;
    scn.firexyz[f][2] = P[2] + fires[f].dz;
  }
  const float eye[3] = {0, 100, 0};
  frame(eye);
  plot_puffs();
  for (int f = 0; f < SCN_FIRES; f++) EXPECT_EQ(scn.fire_on[f], fires[f].out ? 0 : 1) << "fire " << f;
  EXPECT_LT(scn.s_y[k], P[1]) << "the water sinks";
}

// The fires stand in a line across the wind from fire 0: fire k within
// 40 m of that line and near its place along it (50, 150 .. 450 m, each
// scattered by up to 40 m along the line and 40 m off it), whatever the
// wind and the magnetic variation.
TEST_F(Puffs, TheFiresStandInALineAcrossTheWind)
{
  static const float base[] = {0, 50, 150, 200, 250, 300, 350, 400, 450};
  scn.firexyz[0][0] = 1200, scn.firexyz[0][2] = -800;
  for (float dir : {0.0f, 75.0f, 200.0f})
    for (float var : {0.0f, -14.0f}) {
      atm.wnddir[0] = dir;
      mnw.mag_var = var;
      mnw.puff05 = 0;
      const float eye[3] = {0, 100, 0};
      frame(eye);
      plot_fires();
      // Magnetic = true + variation; the wind comes from its true heading.
      const float T = (dir - var) * kD2R;
      const float along[2] = {sinf(T), -cosf(T)}, across[2] = {cosf(T), sinf(T)};
      for (int k = 1; k <= 8; k++) {
        const float dx = scn.firexyz[k][0] - 1200, dz = scn.firexyz[k][2] + 800;
        const float a = dx * across[0] + dz * across[1], w = dx * along[0] + dz * along[1];
        EXPECT_NEAR(a, base[k], 80.01f) << "fire " << k << " wind " << dir << " var " << var;
        EXPECT_LE(fabsf(w), 40.01f) << "fire " << k << " wind " << dir << " var " << var;
      }
      EXPECT_NEAR(scn.firexyz[9][0], 1200, 1e-3);
      EXPECT_NEAR(scn.firexyz[9][2], -800, 1e-3);
    }
}

// A trail section whose corner leaves the region dies at once; one well
// inside lives, and the newest section is never joined to the oldest.
TEST_F(Puffs, TrailSectionsDieAtTheRegionEdge)
{
  open_cone(5000);
  pln[1].num_engines = 2;
  flt[1].x = 4000, flt[1].z = 0;
  const int p = 1, e = 1;
  for (int k = 0; k < SCN_TRAIL_POINTS; k++) scn.cont_inited[p][e][k] = 0;
  scn.cont_index[p][e] = 998;
  spawn_contrail(4999.9f, 500, 0, 0, 0, 0, 1, 0, 100, p, e);   // at the east edge
  spawn_contrail(4000, 500, 0, 0, 0, 0, 1, 0, 100, p, e);
  spawn_contrail(3990, 500, 0, 0, 0, 0, 1, 0, 100, p, e);
  EXPECT_EQ(scn.cont_index[p][e], 1) << "the ring wraps";
  EXPECT_EQ(scn.cont_inited[p][e][1], 0) << "the slot after the newest is dead";
  atm.wind_X = 0, atm.wind_Z = 0, atm.wnddir[0] = 0;
  mnw.prd = 0.01f;
  plot_contrails();
  EXPECT_EQ(scn.cont_inited[p][e][998], 0) << "a corner past the edge";
  EXPECT_EQ(scn.cont_inited[p][e][999], 1);
  EXPECT_EQ(scn.cont_inited[p][e][0], 1);
  // A section tiny in size adds nothing.
  spawn_contrail(0, 500, 0, 0, 0, 0, 0.005f, 0, 100, p, e);
  EXPECT_EQ(scn.cont_index[p][e], 1);
}

// Wakes: a carrier lays a point every 75 m, drawn as a strip behind it;
// a move of more than 750 m disconnects every old point, and no strip is
// left; 740 m keeps them.
TEST_F(Puffs, ACarrierThatJumpsStartsAFreshWake)
{
  atm.vis_terr = 50000;
  const float eye[3] = {0, 600, 1500};
  struct Case {
    float jump;
    bool kept;
  } cases[] = {{740, true}, {760, false}};
  for (const Case& c : cases) {
    for (int k = 0; k < SCN_SHIP_PARTS; k++) scn.connect[0][k] = 0;
    scn.xlast[0] = scn.zlast[0] = 0;
    float z = 0;
    for (int n = 0; n < 8; n++) {
      z -= 80;   // steaming north at 20 m/s
      frame(eye);
      plot_wake(WAKE_CARRIER, 0, 0, z, 20, 0);
    }
    int joined = 0;
    for (int k = 0; k < SCN_SHIP_PARTS; k++) joined += scn.connect[0][k];
    ASSERT_EQ(joined, 8);
    // The strip shows on the water between the second and third points.
    auto strip_seen = [&] {
      const float p[3] = {0, 0, -200};
      float wx, wy;
      EXPECT_TRUE(project(p, &wx, &wy));
      return read_px((int)wx, (int)wy).r > 100;
    };
    EXPECT_TRUE(strip_seen());
    z -= c.jump;
    frame(eye);
    plot_wake(WAKE_CARRIER, 0, 0, z, 20, 0);
    joined = 0;
    for (int k = 0; k < SCN_SHIP_PARTS; k++) joined += scn.connect[0][k];
    EXPECT_EQ(joined, c.kept ? 9 : 1) << c.jump;
    EXPECT_EQ(scn.connect[0][scn.e_base[0]], 1) << "the new point";
    EXPECT_EQ(strip_seen(), c.kept) << c.jump;
  }
}

// The user's aircraft lays a wake only while on the ground over a wet
// cell, and not while it stands on a deck or an object.
namespace {
bool wet_cell(int i, int) { return i == 7; }
}  // namespace

TEST_F(Puffs, TheUsersWakeOnlyOnTheGroundOverWater)
{
  terrain_override.wet = wet_cell;
  struct Case {
    int on_ground, cell_i, over_obs;
    bool laid;
  } cases[] = {{1, 7, 0, true}, {1, 8, 0, false}, {0, 7, 0, false}, {1, 7, 1, false}};
  for (const Case& c : cases) {
    for (int k = 0; k < SCN_SHIP_PARTS; k++) scn.connect[WAKE_USER][k] = 0;
    scn.xlast[WAKE_USER] = scn.zlast[WAKE_USER] = 0;
    flt[0].onground_any = c.on_ground;
    flt[0].i = c.cell_i, flt[0].j = 3;
    env.over_carr = env.over_frig = 0;
    env.over_obs = c.over_obs;
    for (int n = 1; n <= 3; n++) plot_wake(WAKE_USER, 5.0f * n, 0, 0, 5, 90);
    int joined = 0;
    for (int k = 0; k < SCN_SHIP_PARTS; k++) joined += scn.connect[WAKE_USER][k];
    EXPECT_EQ(joined > 0, c.laid) << c.on_ground << " " << c.cell_i << " " << c.over_obs;
  }
  terrain_override.wet = nullptr;
  env.over_obs = 0;
}

// An engine-wash trail seen from the side: sections 10 m apart along x are
// square cross-sections across the trail, joined corner to corner, so the
// wire-frame shows as lines at the corners' heights between sections, in
// yellow reddening with age, hollow at the centre line.  A section past
// the newest that has died is not joined, though its corners stand.
TEST_F(Puffs, ATrailIsAWireFrameTubeAlongItsSections)
{
  const int p = 1, e = 0, n = 21;
  pln[p].num_engines = 1;
  pln[p].Xarm[e] = 0;   // no spin
  flt[p].x = 0, flt[p].z = -200;
  for (int k = 0; k < SCN_TRAIL_POINTS; k++) scn.cont_inited[p][e][k] = 0;
  scn.cont_index[p][e] = 990;   // the ring wraps inside the trail
  const float y0 = 500, z0 = -200;
  mnw.prd = 0.01f;
  const float life = 0.24f;
  for (int s = 0; s < n; s++) spawn_contrail(-100 + 10.0f * s, y0, z0, 0, 0, 0, 3, 0, life, p, e);
  // One more, 10 m on, that lives through the first frame only.
  spawn_contrail(110, y0, z0, 0, 0, 0, 3, 0, 0.015f, p, e);
  const int last = (990 + n) % SCN_TRAIL_POINTS;
  const float eye[3] = {0, y0, 0};
  frame(eye);
  plot_contrails();
  ASSERT_EQ(scn.cont_inited[p][e][last], 1);
  frame(eye);
  plot_contrails();
  ASSERT_EQ(scn.cont_inited[p][e][last], 0) << "the short-lived section has died";

  // Corner c of section k as the trail law places it: rolled, then set
  // across the section's own direction (the first section, with none
  // before it, faces heading 0, so its corners stand along the trail).
  auto corner = [&](int k, int c, float out[3]) {
    const float S = scn.cont_size[p][e][k], r = -scn.cont_phirad[p][e][k];
    const float u = (c == 0 || c == 3 ? -1.0f : 1.0f) * S, v = (c < 2 ? -1.0f : 1.0f) * S;
    const float a = v * cosf(r) + u * sinf(r), w = u * cosf(r) - v * sinf(r);
    const float sp = scn.cont_sinpsi[p][e][k], cp = scn.cont_cospsi[p][e][k];
    const float st = scn.cont_sinthe[p][e][k], ct = scn.cont_costhe[p][e][k];
    out[0] = scn.cont_xyz[p][e][k][0] + a * cp - w * st * sp;
    out[1] = scn.cont_xyz[p][e][k][1] + w * ct;
    out[2] = scn.cont_xyz[p][e][k][2] + a * sp + w * st * cp;
  };
  auto lit_near = [](float x, float y, rgb_px* seen) {
    for (int dy = -2; dy <= 2; dy++) {
      const rgb_px q = read_px((int)lroundf(x), (int)lroundf(y) + dy);
      if (q.r > 20) {
        *seen = q;
        return true;
      }
    }
    return false;
  };
  // Two frames old: f = 0.02 / 0.25, brightness 1.04 - f, colour (1, 1 - f,
  // 0) at alpha 0.25 times the brightness, on black.
  const float f = 0.02f / (life + 0.01f), alpha = 0.25f * (1.04f - f);
  const int red = (int)lroundf(255 * alpha), green = (int)lroundf(255 * alpha * (1 - f));
  ASSERT_GT(red - green, 3) << "the fixture tells red from yellow";
  int joins = 0;
  for (int s = 0; s + 1 < n; s++) {
    const int k = (990 + s) % SCN_TRAIL_POINTS, k1 = (k + 1) % SCN_TRAIL_POINTS;
    ASSERT_EQ(scn.cont_inited[p][e][k], 1) << s;
    const float xm = 0.5f * (scn.cont_xyz[p][e][k][0] + scn.cont_xyz[p][e][k1][0]);
    const float zm = 0.5f * (scn.cont_xyz[p][e][k][2] + scn.cont_xyz[p][e][k1][2]);
    for (int c = 0; c < 4; c++) {
      // Halfway along the line that joins the two sections' corners.
      float ck[3], ck1[3];
      corner(k, c, ck);
      corner(k1, c, ck1);
      const float q[3] = {0.5f * (ck[0] + ck1[0]), 0.5f * (ck[1] + ck1[1]), 0.5f * (ck[2] + ck1[2])};
      float wx, wy;
      ASSERT_TRUE(project(q, &wx, &wy));
      rgb_px px{0, 0, 0};
      EXPECT_TRUE(lit_near(wx, wy, &px)) << "section " << s << " corner " << c;
      // The first section's own outline stands along the trail and may
      // cross its joins, blending twice; every other outline is across.
      if (s > 0) {
        EXPECT_TRUE(px_is(px, red, green, 0, 3)) << "section " << s << " corner " << c;
      }
      joins++;
    }
    // The centre line between two sections stays clear.
    const float mid[3] = {xm, scn.cont_xyz[p][e][k][1], zm};
    float wx, wy;
    ASSERT_TRUE(project(mid, &wx, &wy));
    EXPECT_TRUE(px_is(read_px((int)lroundf(wx), (int)lroundf(wy)), 0, 0, 0, 4)) << "hollow at section " << s;
  }
  EXPECT_EQ(joins, 4 * (n - 1));
  // Between the newest and the dead section after it, nothing.
  const float q[3] = {105, y0, z0};
  float wx, wy;
  ASSERT_TRUE(project(q, &wx, &wy));
  for (int dy = -40; dy <= 40; dy++)
    EXPECT_TRUE(px_is(read_px((int)lroundf(wx), (int)lroundf(wy) + dy), 0, 0, 0, 4)) << dy;
}
