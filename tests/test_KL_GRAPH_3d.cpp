// 3-D quads, trees, the sky dome and light points, in a real GL window.
#include "test_KL_GRAPH_util.h"

#include <climits>
#include <cmath>

// ===========================================================================
// Quads and trees: normals from GL's current state, vertices and texture
// coordinates through feedback mode (each vertex sent as a point)
// ===========================================================================

struct fb_point {
  float x, y, s, t;
};

static std::vector<fb_point> points_of(const std::function<void()>& emit)
{
  static GLfloat buf[8192];
  glFeedbackBuffer(8192, GL_3D_COLOR_TEXTURE, buf);
  glRenderMode(GL_FEEDBACK);
  glBegin(GL_POINTS);
  emit();
  glEnd();
  int n = glRenderMode(GL_RENDER);
  std::vector<fb_point> out;
  for (int i = 0; i + 11 < n + 1;) {
    if ((int)buf[i] != GL_POINT_TOKEN) break;
    out.push_back({buf[i + 1], buf[i + 2], buf[i + 8], buf[i + 9]});
    i += 12;
  }
  return out;
}

static void normal_of(const std::function<void()>& emit, float n[3])
{
  glBegin(GL_POINTS);
  emit();
  glEnd();
  GLfloat cur[4];
  glGetFloatv(GL_CURRENT_NORMAL, cur);
  for (int i = 0; i < 3; i++) n[i] = cur[i];
}

class Quads : public ::testing::Test {
 protected:
  void SetUp() override { clear_frame(); }
};

TEST_F(Quads, Normals)
{
  struct { float p[4][3]; float n[3]; } cases[] = {
    {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {0, 1, 0}},     // collinear
    {{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {0, -1, 0}},    // anticlockwise from above
    {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {0, 1, 0}},     // clockwise from above
    {{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}, {0, 0, 1}}, // normalised
  };
  for (auto& c : cases) {
    float n[3];
    glNormal3f(9, 9, 9);
    normal_of([&] { OGL_3dquad(c.p[0], c.p[1], c.p[2], c.p[3]); }, n);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(n[i], c.n[i], 1e-6) << i;
    normal_of([&] { OGL_3dquad_st(c.p[0], c.p[1], c.p[2], c.p[3], 0, 0, 1, 1); }, n);
    EXPECT_NEAR(n[1], c.n[1], 1e-6);
  }
}

TEST_F(Quads, TextureCoordinates)
{
  const float p1[3] = {10, 10, 0}, p2[3] = {10, 20, 0}, p3[3] = {20, 20, 0}, p4[3] = {20, 10, 0};
  auto v = points_of([&] { OGL_3dquad(p1, p2, p3, p4); });
  ASSERT_EQ(v.size(), 4u);
  const float plain[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
  for (int i = 0; i < 4; i++) {
    EXPECT_FLOAT_EQ(v[i].s, plain[i][0]) << i;
    EXPECT_FLOAT_EQ(v[i].t, plain[i][1]) << i;
  }
  EXPECT_FLOAT_EQ(v[1].x, 10);
  EXPECT_FLOAT_EQ(v[1].y, 20);

  v = points_of([&] { OGL_3dquad_st(p1, p2, p3, p4, 0.1f, 0.2f, 0.3f, 0.4f); });
  ASSERT_EQ(v.size(), 4u);
  const float st[4][2] = {{0.1f, 0.2f}, {0.1f, 0.4f}, {0.3f, 0.4f}, {0.3f, 0.2f}};
  for (int i = 0; i < 4; i++) {
    EXPECT_FLOAT_EQ(v[i].s, st[i][0]) << i;
    EXPECT_FLOAT_EQ(v[i].t, st[i][1]) << i;
  }

  // The range rule lays s0..s1, t0..t1 over x0..x0 + dx, z0..z0 + dz.
  const float g1[3] = {50, 0, 0}, g2[3] = {50, 0, 0.5f}, g3[3] = {100, 0, 0.5f}, g4[3] = {0, 0, 0};
  v = points_of([&] { OGL_3dquad_range(g1, g2, g3, g4, 0, -0.5f, 100, 1, 0, 0.2f, 0.5f, 0.6f); });
  ASSERT_EQ(v.size(), 4u);
  EXPECT_FLOAT_EQ(v[0].s, 0.25f);
  EXPECT_NEAR(v[0].t, 0.4f, 1e-6);
  EXPECT_NEAR(v[1].t, 0.6f, 1e-6);
  EXPECT_FLOAT_EQ(v[2].s, 0.5f);
  EXPECT_FLOAT_EQ(v[3].s, 0);

  v = points_of([] { OGL_3dline(1, 2, 0, 30, 40, 0); });
  ASSERT_EQ(v.size(), 2u);
  EXPECT_FLOAT_EQ(v[1].x, 30);
  EXPECT_FLOAT_EQ(v[1].y, 40);
}

TEST_F(Quads, TreesPickTheirPictureFromTheAtlas)
{
  struct { int type; float s0, t0; } cases[] = {
    {0, 0, 0}, {1, 0.25f, 0}, {9, 0.25f, 0}, {6, 0.5f, 0.5f}, {7, 0.75f, 0.5f}, {-3, 0.25f, 0.5f},
  };
  // Program units for x and y, and room in depth for the crossed quad.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 1024, 0, 768, -100, 100);
  glMatrixMode(GL_MODELVIEW);
  for (auto& c : cases) {
    auto v = points_of([&] { OGL_tree(100, 100, 0, c.type); });
    ASSERT_EQ(v.size(), 8u) << c.type;
    const float st[4][2] = {{c.s0, c.t0}, {c.s0, c.t0 + 0.5f}, {c.s0 + 0.25f, c.t0 + 0.5f},
                            {c.s0 + 0.25f, c.t0}};
    for (int i = 0; i < 8; i++) {
      EXPECT_FLOAT_EQ(v[i].s, st[i % 4][0]) << c.type << " vertex " << i;
      EXPECT_FLOAT_EQ(v[i].t, st[i % 4][1]) << c.type << " vertex " << i;
    }
    // The x-y quad is 14 wide and 15 tall, standing on the point; the z-y
    // quad shows edge-on.
    EXPECT_FLOAT_EQ(v[0].x, 93);
    EXPECT_FLOAT_EQ(v[0].y, 100);
    EXPECT_FLOAT_EQ(v[2].x, 107);
    EXPECT_FLOAT_EQ(v[2].y, 115);
    EXPECT_FLOAT_EQ(v[5].x, 100);
    EXPECT_FLOAT_EQ(v[5].y, 115);
  }
}

// ===========================================================================
// The sky dome
// ===========================================================================

class Dome : public ::testing::Test {
 protected:
  const float amb[4] = {0.1f, 0.2f, 0.3f, 1}, dif[4] = {0.7f, 0.6f, 0.5f, 1};
  void SetUp() override
  {
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);   // a depth clear obeys the write mask
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL_viewport(3, -1, -1, 1, 1, 0, 0, 1024, 768, 1, 100000, 1);
    con.cock_the = con.cock_psi = 0;
    con.vert1 = con.vert2 = 0;
    view_the_pre_cockpit_rot = view_psi_pre_cockpit_rot = view_phi_pre_cockpit_rot = 0;
    con.view_psi = 0;
    con.view_ele = 0;
    con.view_xyz[0] = con.view_xyz[1] = con.view_xyz[2] = 0;
    flt[0].lat = 0;
    for (int i = 0; i < 10; i++) {
      con.rgb_sky[i][0] = 0;
      con.rgb_sky[i][1] = 0;
      con.rgb_sky[i][2] = 1;
    }
  }
  void TearDown() override
  {
    rgb_gload = 1;
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  }
  void dome(int ground, float a = 0, float b = 90)
  {
    OGL_dome(1000, ground, 1, 0, 0, amb, dif, a, b, 10, 5000);
  }
};

TEST_F(Dome, SkyAboveGroundBelowTheHorizon)
{
  dome(1);
  EXPECT_TRUE(px_is(read_px(512, 760), 0, 0, 255)) << "top of the view";
  EXPECT_TRUE(px_is(read_px(512, 390), 0, 0, 255)) << "just above the horizon";
  EXPECT_TRUE(px_is(read_px(100, 390), 0, 0, 255));
  rgb_px low = read_px(512, 3);
  EXPECT_GT(low.r, 150) << "towards the ground colour at the bottom";
  EXPECT_LT(low.b, 100);
  rgb_px near_horizon = read_px(512, 370);
  EXPECT_GT(near_horizon.b, 200) << "the ground shades into the horizon colour";
  GLint func = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &func);
  EXPECT_EQ(func, GL_LEQUAL);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(Dome, WithoutGroundTheLowBandsTakeSkyColourZero)
{
  con.rgb_sky[0][0] = 0;
  con.rgb_sky[0][1] = 1;
  con.rgb_sky[0][2] = 0;
  dome(0);
  EXPECT_TRUE(px_is(read_px(512, 3), 0, 255, 0));
  EXPECT_TRUE(px_is(read_px(512, 200), 0, 255, 0));
}

TEST_F(Dome, HorizonDipsWithTheEyeElevation)
{
  // A pixel 20 degrees below the view axis: mixed ground at eye level ...
  int y = 384 - (int)(tanf(20 * 0.0174533f) / 0.75f * 384) + 2;
  dome(1);
  EXPECT_GT(read_px(512, y).r, 30);
  // ... all sky from very high up, where the dip is limited to 30 degrees.
  glDepthMask(GL_TRUE);   // a depth clear obeys the write mask
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  OGL_viewport(3, -1, -1, 1, 1, 0, 0, 1024, 768, 1, 100000, 1);
  con.view_ele = 1e8f;
  dome(1);
  EXPECT_TRUE(px_is(read_px(512, y), 0, 0, 255));
  int y40 = 384 - (int)(tanf(36 * 0.0174533f) / 0.75f * 384) + 1;
  EXPECT_GT(read_px(512, y40).r, 0) << "below the dipped horizon the ground shows";
}

TEST_F(Dome, BrightnessDimsTheSkyButNotTheManualLight)
{
  rgb_gload = 0.5f;
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 0.2f;
  dome(1);
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
  EXPECT_TRUE(px_is(read_px(512, 760), 0, 0, 128));
  GLfloat fog[4], start = 0, end = 0;
  glGetFloatv(GL_FOG_COLOR, fog);
  EXPECT_NEAR(fog[2], 0.5f, 1e-5);
  EXPECT_NEAR(fog[3], 1, 1e-6);
  glGetFloatv(GL_FOG_START, &start);
  glGetFloatv(GL_FOG_END, &end);
  EXPECT_FLOAT_EQ(start, 10);
  EXPECT_FLOAT_EQ(end, 5000);
}

TEST_F(Dome, LightAndCamera)
{
  struct { float lat, a, b; float dir[3]; } cases[] = {
    {0, 0, 90, {0, 0, 1}},   // the vertical turned about x
    {0, 90, 0, {-1, 0, 0}},  // about z
    {90, 0, 0, {0, 0, 1}},   // by the latitude
    {0, 0, 0, {0, 1, 0}},
  };
  for (auto& c : cases) {
    glLoadIdentity();
    flt[0].lat = c.lat;
    dome(1, c.a, c.b);
    GLfloat pos[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, pos);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(pos[i], c.dir[i], 1e-5) << c.lat << " " << c.a << " " << c.b;
    EXPECT_FLOAT_EQ(pos[3], 0) << "a direction";
  }
  GLfloat got[4];
  glGetLightfv(GL_LIGHT0, GL_AMBIENT, got);
  EXPECT_FLOAT_EQ(got[1], 0.2f);
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, got);
  EXPECT_FLOAT_EQ(got[0], 0.7f);

  // The dome leaves the whole camera transform: rotation, then the eye.
  glLoadIdentity();
  con.view_xyz[0] = 10;
  con.view_xyz[1] = 20;
  con.view_xyz[2] = 30;
  con.cock_psi = 90;
  dome(1);
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  // Rotated 90 degrees about y: world x goes to eye z, world z to eye -x.
  EXPECT_NEAR(m[2], -1, 1e-5);
  EXPECT_NEAR(m[8], 1, 1e-5);
  EXPECT_NEAR(m[12], -30, 1e-4);   // -view z turned onto eye x
  EXPECT_NEAR(m[13], -20, 1e-4);
  EXPECT_NEAR(m[14], 10, 1e-4);
}

// The dome drawn over a buffer filled with (r, g, b) and depth z, read back
// whole: colour, then depth.
struct dome_frame {
  std::vector<unsigned char> rgb;
  std::vector<GLuint> depth;
  bool operator==(const dome_frame& o) const { return rgb == o.rgb && depth == o.depth; }
};

struct dome_view {
  const char* what;
  float psi, the, phi, cock_psi, cock_the;   // degrees
  float left, right, znear, zfar;            // the frustum at one unit, m
  float ele;                                 // m, eye elevation (dips the horizon)
  int vert1;
  GLenum cull;                               // the culled faces
  bool scissor;
};

// Whether the check trusts the dome with the whole window for view v, and
// the dome over a magenta buffer at depth 0.5 and over a cleared one.
static bool dome_over(const dome_view& v, dome_frame out[2])
{
  const float amb[4] = {0.1f, 0.2f, 0.3f, 1}, dif[4] = {0.7f, 0.6f, 0.5f, 1};
  bool fills = false;
  for (int k = 0; k < 2; k++) {
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(k ? 0.0f : 1.0f, 0, k ? 0.0f : 1.0f, 1);
    glClearDepth(k ? 1.0 : 0.5);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    OGL_viewport(3, v.left, -1, v.right, 1, 0, 0, 1024, 768, v.znear, v.zfar, 1);
    con.view_psi = view_psi_pre_cockpit_rot = v.psi;
    view_the_pre_cockpit_rot = v.the;
    view_phi_pre_cockpit_rot = v.phi;
    con.cock_psi = v.cock_psi, con.cock_the = v.cock_the;
    con.view_ele = v.ele;
    con.vert1 = v.vert1;
    glCullFace(v.cull);
    if (v.scissor) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(0, 100, 1024, 668);
    }
    fills = OGL_dome_fills_window(1000);
    OGL_dome(1000, 1, 1, 0, 0, amb, dif, 0, 90, 10, 5000);
    glDisable(GL_SCISSOR_TEST);
    glCullFace(GL_BACK);
    con.vert1 = 0;
    out[k].rgb.resize(1024 * 768 * 3);
    out[k].depth.resize(1024 * 768);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, out[k].rgb.data());
    glReadPixels(0, 0, 1024, 768, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, out[k].depth.data());
  }
  return fills;
}

// The frame spares its clear only where the check says the dome writes
// every pixel; there the dome leaves nothing of what the buffer held, and
// in the views it refuses something does show through.
TEST_F(Dome, OnlyADomeSureToCoverTheWindowSparesTheClear)
{
  const dome_view cases[] = {
      {"level", 0, 0, 0, 0, 0, -1, 1, 1, 100000, 0, 0, GL_BACK, false},
      {"turned, pitched up and rolled", 33, 60, 25, 0, -4, -1, 1, 1, 100000, 0, 0, GL_BACK, false},
      {"high, the horizon dipped", -140, -20, -10, 0, 0, -1, 1, 1, 100000, 5e6f, 0, GL_BACK, false},
      {"on its side", 70, 5, 0, 0, 0, -1, 1, 1, 100000, 0, 1, GL_BACK, false},
      {"cockpit turned to the side", 20, 0, 0, 90, 0, -1, 1, 1, 100000, 0, 0, GL_BACK, false},
      {"cockpit turned to the rear", 20, 0, 0, 180, 0, -1, 1, 1, 100000, 0, 0, GL_BACK, false},
      {"looking down past the nadir", 0, -115, 0, 0, 0, -1, 1, 1, 100000, 0, 0, GL_BACK, false},
      {"window offset far to the right", 0, 0, 0, 0, 0, 0.5f, 2.5f, 1, 100000, 0, 0, GL_BACK, false},
      {"far plane inside the dome", 0, 0, 0, 0, 0, -1, 1, 1, 990, 0, 0, GL_BACK, false},
      {"near plane beyond the dome", 0, 0, 0, 0, 0, -1, 1, 2000, 100000, 0, 0, GL_BACK, false},
      {"front faces culled", 0, 0, 0, 0, 0, -1, 1, 1, 100000, 0, 0, GL_FRONT, false},
      {"a scissor", 0, 0, 0, 0, 0, -1, 1, 1, 100000, 0, 0, GL_BACK, true},
  };
  const bool trusted[] = {true, true, true, true, true, true, false, false, false, false, false, false};
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
    dome_frame f[2];
    EXPECT_EQ(dome_over(cases[i], f), trusted[i]) << cases[i].what;
    EXPECT_EQ(f[0] == f[1], trusted[i]) << cases[i].what << ": the buffer shows through";
  }
  // Views all round, some with the cockpit turned or the window off its
  // middle: wherever the check trusts the dome, nothing shows through.
  unsigned seed = 12345;
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + (hi - lo) * (float)((seed >> 8) & 0xffff) / 65535.0f;
  };
  int trusted_views = 0;
  for (int k = 0; k < 24; k++) {
    dome_view v = {"", next(-180, 180), next(-100, 100), next(-180, 180), k % 3 ? 0 : next(-70, 70),
                   k % 4 ? 0 : next(-20, 20), 0, 0, 1, 100000, next(0, 3e6f), k % 5 == 0, GL_BACK, false};
    const float mid = k % 2 ? next(-0.8f, 0.8f) : 0, half = next(0.3f, 1.6f);
    v.left = mid - half, v.right = mid + half;
    dome_frame f[2];
    if (!dome_over(v, f)) continue;
    trusted_views++;
    EXPECT_TRUE(f[0] == f[1]) << "view " << k << ": psi " << v.psi << ", the " << v.the << ", phi " << v.phi
                              << ", cockpit " << v.cock_psi << " " << v.cock_the << ", window " << v.left
                              << ".." << v.right;
  }
  EXPECT_GT(trusted_views, 6) << "the views all round hardly test the trusted dome";
}

// ===========================================================================
// Light points
// ===========================================================================

static std::vector<float> point_sizes;
static void rec_point_size(float s)
{
  point_sizes.push_back(s);
  glPointSize(s);
}

class Lights : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    // The sprite texture: an opaque white light in the lower-left quarter,
    // a dim one (alpha 90) in the upper-right, the glow lower-right.
    bmp_spec s;
    s.w = s.h = 8;
    write_bitmap("lights", s, [](int r, int c) {
      if (r < 4) return rgb_px{255, 255, 255};
      if (c >= 4) return rgb_px{90, 90, 90};
      return rgb_px{0, 0, 0};
    });
    int w, h, tres = mnw.tres;
    mnw.tres = 4;   // full size, so the quarters stay 4 texels each
    ASSERT_EQ(OGL_texbmp(BMP_TEXTURE, 141, TEX_BRIGHT, "lights", &w, &h), 1);
    mnw.tres = tres;
    ASSERT_EQ(w, 8);
  }
  void SetUp() override
  {
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);   // a depth clear obeys the write mask
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL_viewport(3, -1, -1, 1, 1, 0, 0, 1024, 768, 1, 100000, 1);
    glFogf(GL_FOG_START, 1e6f);
    glFogf(GL_FOG_END, 2e6f);
    con.view_xyz[0] = con.view_xyz[1] = con.view_xyz[2] = 0;
    con.view_psi = con.view_the = 0;
    con.zoom_act = 1;
    lite_rat_on = 1;
    set.drawtexlites = 1;
  }
  void TearDown() override
  {
    OGL_gl_reset();
    OGL_setstate(3, 0, 5, 7, 9, 11, 13);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  }
  static float flicker(int k) { return 0.35f + 0.65f * rand_rat[k]; }
};

TEST_F(Lights, PointLightColourAndSize)
{
  set.drawtexlites = 0;
  util_point_lite_init(0);
  util_point_lite_draw(0, 0, -10, 1, 0.5f, 0, 1, 5, -1, 7, 0);
  util_point_lite_close();
  float a = flicker(7);
  EXPECT_TRUE(px_is(read_px(512, 384), (int)lroundf(255 * a), (int)lroundf(127.5f * a), 0, 2));
  EXPECT_TRUE(px_is(read_px(513, 385), (int)lroundf(255 * a), (int)lroundf(127.5f * a), 0, 2));
  EXPECT_TRUE(px_is(read_px(517, 384), 0, 0, 0)) << "5 pixels across";
  EXPECT_TRUE(px_is(read_px(512, 379), 0, 0, 0));
  GLfloat size = 0;
  glGetFloatv(GL_POINT_SIZE, &size);
  EXPECT_FLOAT_EQ(size, 1) << "closing sets the size back";
}

TEST_F(Lights, PointBatchesRestartOnlyOnASizeChange)
{
  set.drawtexlites = 0;
  ogl_gl.PointSize = rec_point_size;
  point_sizes.clear();
  util_point_lite_init(0);
  util_point_lite_draw(0, 0, -10, 1, 1, 1, 1, 5, -1, 1, 0);
  util_point_lite_draw(1, 0, -10, 1, 1, 1, 1, 5, -1, 2, 0);
  util_point_lite_draw(2, 0, -10, 1, 1, 1, 1, 3, -1, 3, 0);
  util_point_lite_close();
  EXPECT_EQ(point_sizes, (std::vector<float>{5, 3, 1}));
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(Lights, TexturedBatchState)
{
  util_point_lite_init(0);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  GLboolean mask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  EXPECT_FALSE(mask);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 141);
  util_point_lite_close();

  set.drawtexlites = 0;
  util_point_lite_init(1);   // forced textured
  EXPECT_EQ(texlites, 1);
  util_point_lite_close();
}

TEST_F(Lights, SpriteSizeGrowsWithDistance)
{
  util_point_lite_init(0);
  // At 10 m, size 20: half size 0.02 x 100^0.35 x 20 = 2.005 m, 102.6 pixels.
  util_point_lite_draw(0, 0, -10, 1, 1, 1, 1, 20, -1, 999, 0);
  util_point_lite_close();   // a batch's sprites go to GL as it closes
  float a = flicker(999);
  EXPECT_TRUE(px_is(read_px(512 + 60, 384), (int)lroundf(255 * a), (int)lroundf(255 * a),
                    (int)lroundf(255 * a), 3));
  EXPECT_TRUE(px_is(read_px(512 - 60, 384 + 60), (int)lroundf(255 * a), (int)lroundf(255 * a),
                    (int)lroundf(255 * a), 3));
  EXPECT_TRUE(px_is(read_px(512 + 110, 384), 0, 0, 0));

  // The declared frame puts the light 1000 m away: 100^0.7 (25.1) times
  // the half size, 2.52 m at the 10 m it is drawn at: 128.9 pixels.
  glDepthMask(GL_TRUE);   // a depth clear obeys the write mask
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  util_point_lite_init(0);
  util_point_lite_setref(0, 0, -990, 0, 0, 0);
  util_point_lite_draw(0, 0, -10, 1, 1, 1, 1, 1, -1, 999, 0);
  util_point_lite_setref(0, 0, 0, 0, 0, 0);
  EXPECT_GT(read_px(512 + 120, 384).r, 0);
  EXPECT_TRUE(px_is(read_px(512 + 137, 384), 0, 0, 0));

  // Type 10 takes the dim picture.
  glDepthMask(GL_TRUE);   // a depth clear obeys the write mask
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  util_point_lite_draw(0, 0, -10, 1, 1, 1, 1, 20, -1, 999, 10);
  util_point_lite_close();
  int dim = (int)lroundf(255 * a * 90 / 255);
  EXPECT_TRUE(px_is(read_px(512 + 60, 384), dim, dim, dim, 3));
}

// A batch in a turned frame (an aircraft's: pitch, heading and roll all
// set) seen from a turned view: the sprites still face the eye square on,
// at their place, of their size.  The camera and the frame's matrix come
// from GL's own rotations here.
TEST_F(Lights, SpritesOfATurnedFrameFaceTheView)
{
  const float the = 20, psi = 30, phi = 10, vthe = 10, vpsi = 25;
  con.view_the = vthe, con.view_psi = vpsi;
  // Where the light must stand in the frame to be 10 m straight ahead.
  GLfloat m[16];
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRotatef(phi, 0, 0, 1);
  glRotatef(the, -1, 0, 0);
  glRotatef(psi, 0, 1, 0);
  glRotatef(-vpsi, 0, 1, 0);
  glRotatef(-vthe, -1, 0, 0);
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  const float p[3] = {-10 * m[8], -10 * m[9], -10 * m[10]};
  // The camera, then the frame's attitude the batch undoes.
  glLoadIdentity();
  glRotatef(vthe, -1, 0, 0);
  glRotatef(vpsi, 0, 1, 0);
  glRotatef(-psi, 0, 1, 0);
  glRotatef(-the, -1, 0, 0);
  glRotatef(-phi, 0, 0, 1);
  util_point_lite_init(0);
  util_point_lite_setref(0, 0, 0, the, psi, phi);
  util_point_lite_draw(p[0], p[1], p[2], 1, 1, 1, 1, 20, -1, 999, 0);
  util_point_lite_draw(p[0], p[1], p[2], 1, 1, 1, 1, 20, -1, 999, 0);   // the same twice, one batch
  util_point_lite_setref(0, 0, 0, 0, 0, 0);
  util_point_lite_close();
  glPopMatrix();
  const int a = (int)lroundf(255 * (1 - (1 - flicker(999)) * (1 - flicker(999))));
  // Half size 102.6 pixels, square on: inside along both axes and the
  // diagonal, nothing past the edge.
  for (const auto& q : {std::pair{60, 0}, {-60, 0}, {0, 60}, {0, -60}, {-60, 60}, {60, -60}})
    EXPECT_TRUE(px_is(read_px(512 + q.first, 384 + q.second), a, a, a, 3)) << q.first << " " << q.second;
  for (const auto& q : {std::pair{110, 0}, {-110, 0}, {0, 110}, {0, -110}, {110, 110}})
    EXPECT_TRUE(px_is(read_px(512 + q.first, 384 + q.second), 0, 0, 0)) << q.first << " " << q.second;
}

TEST_F(Lights, GroundGlowOnlyNearby)
{
  util_point_lite_init(0);
  util_point_lite_draw(0, -3, -10, 0, 1, 0, 1, 5, -1, 999, 11);
  float a = flicker(999);
  EXPECT_TRUE(px_is(read_px(512, 179), 0, (int)lroundf(255 * a), 0, 3)) << "the glow 1 m below";
  glDepthMask(GL_TRUE);   // a depth clear obeys the write mask
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  util_point_lite_draw(0, -3, -10, 0, 1, 0, 1, 5, -1, 999, 10);
  EXPECT_TRUE(px_is(read_px(512, 179), 0, 0, 0)) << "no glow for other types";
  glDepthMask(GL_TRUE);   // a depth clear obeys the write mask
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  util_point_lite_setref(0, 0, -400, 0, 0, 0);   // about 410 m away
  util_point_lite_draw(0, -3, -10, 0, 1, 0, 1, 0.1f, -1, 999, 11);
  util_point_lite_setref(0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(px_is(read_px(512, 179), 0, 0, 0)) << "no glow beyond 387 m";
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  util_point_lite_close();
}

TEST_F(Lights, SeedsOfAnySignStayInTheTable)
{
  r_manual_lighting = 0.5f;   // lights ignore the manual lighting colour
  rgb_gload = 0.8f;
  util_point_lite_init(0);
  struct { int seed, k; } cases[] = {
    {7, 7}, {1007, 7}, {-1, 999}, {-1001, 999}, {-7, 993}, {INT_MIN, 352}, {INT_MAX, 647},
  };
  for (auto& c : cases) {
    util_point_lite_draw(0, 0, -10, 1, 0.5f, 0, 0.8f, 1, -1, c.seed, 0);
    GLfloat col[4];
    glGetFloatv(GL_CURRENT_COLOR, col);
    EXPECT_NEAR(col[3], 0.8f * flicker(c.k), 1e-6) << c.seed;
    EXPECT_GE(col[3], 0.8f * 0.35f - 1e-6);
    EXPECT_LE(col[3], 0.8f);
    EXPECT_NEAR(col[0], 0.8f, 1e-6);
    EXPECT_NEAR(col[1], 0.4f, 1e-6);
  }
  util_point_lite_close();
  r_manual_lighting = 1;
  rgb_gload = 1;
}

TEST_F(Lights, ShareOfLightsThatAreOn)
{
  util_point_lite_init(0);
  auto drawn = [](int on_seed) {
    glColor4f(0.123f, 0, 0, 1);
    util_point_lite_draw(0, 0, -10, 1, 1, 1, 1, 1, on_seed, 5, 0);
    GLfloat col[4];
    glGetFloatv(GL_CURRENT_COLOR, col);
    return fabsf(col[0] - 0.123f) > 1e-4f;
  };
  lite_rat_on = 0;
  EXPECT_FALSE(drawn(0));
  EXPECT_FALSE(drawn(1234));
  EXPECT_TRUE(drawn(-1)) << "-1 is always on";
  EXPECT_TRUE(drawn(-50));
  lite_rat_on = 1;
  for (int s : {0, 17, 999, 1000}) EXPECT_TRUE(drawn(s)) << s;
  lite_rat_on = rand_rat[42];
  EXPECT_TRUE(drawn(42)) << "a ratio equal to the share is on";
  util_point_lite_close();
}
