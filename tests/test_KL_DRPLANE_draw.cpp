// Drawing an aircraft in a real GL window, read back pixel by pixel: the
// model inside its extents, the lights-only mode, dead electrics, the
// propeller's blades and disc, strobe timing by slot; and the pieces'
// geometry through GL feedback (hinged plates, tyre layouts, flame alpha).
#include "test_KL_GRAPH_util.h"

#include <algorithm>
#include <cmath>

#include "KL_DRPLANE.h"
#include "KL_TYPES.h"

namespace {

constexpr float D2R = 0.017453292519943295f;

void clear_slot(int p)
{
  memset(&pln[p], 0, sizeof pln[p]);
  memset(&flt[p], 0, sizeof flt[p]);
  memset(&afl[p], 0, sizeof afl[p]);
  memset(&wpn[p], 0, sizeof wpn[p]);
}

// A wing-type part in place: els elements of len metres.
void wing(int p, int i, int els, float len, float x, float z, float croot, float ctip)
{
  acft_struct& a = pln[p];
  a.part_eq[i] = 1;
  a.els[i] = els;
  a.element_len[i] = len;
  a.semilen_SEG[i] = els * len;
  a.Croot[i] = croot;
  a.Ctip[i] = ctip;
  a.Xarm[i] = x;
  a.Zarm[i] = z;
  afl[p].t_rat[i][0][0] = 0.12f;
  afl[p].t_rat[i][1][0] = 0.10f;
}

// The fixture: a fuselage off the centre line, a long left wing (3 x 1.5 m)
// and a short right one (2 x 1.4 m), a fin; navigation lights and one
// landing light.  Nothing about it is symmetric.
void fixture(int p)
{
  clear_slot(p);
  acft_struct& a = pln[p];
  a.part_eq[36] = 1;
  a.Xarm[36] = 0.3f;
  for (int s = 0; s < MDL_BODY_STATIONS; s++) {
    const float z = -4 + 9.0f * s / 11;
    const float r = (s == 0 || s == 11) ? 0.05f : 0.5f;
    for (int k = 0; k < 9; k++) {
      const float ang = 180.0f * k / 8 * D2R;
      a.body_X[36][s][k] = -r * sinf(ang);
      a.body_Y[36][s][k] = 1.2f * r * cosf(ang);
      a.body_Z[36][s][k] = z;
      a.body_X[36][s][17 - k] = r * sinf(ang);
      a.body_Y[36][s][17 - k] = 1.2f * r * cosf(ang);
      a.body_Z[36][s][17 - k] = z;
    }
  }
  wing(p, 8, 3, 1.5f, -0.2f, 0.5f, 2.0f, 1.0f);
  wing(p, 9, 2, 1.4f, 0.8f, 0.5f, 1.8f, 1.2f);
  wing(p, 18, 1, 1.8f, 0.3f, 3.6f, 1.4f, 0.8f);
  a.dihed1[18] = a.dihednow[18] = 90;
  a.has_navlites = 1;
  a.has_lanlite1 = 1;
  a.lanlite1X = 0.3f;
  a.lanlite1Y = -0.6f;
  a.lanlite1Z = -3.0f;
  snprintf(set.plane_path[p], KL_STR, "%sfixture%d.acf", test_folder().c_str(), p);
  load_plane_geo(1, 0, 0, p);
  update_def_angles(p);
}

int esys_dead() { return 0; }

// An orthographic camera over the aircraft frame: 64 pixels a metre, the
// aircraft's reference point at pixel (512, 384).  From above, screen x is
// the lateral x and screen y is forward (-z).
void ortho_camera(bool from_above, float r = 0, float g = 0, float b = 0)
{
  glDisable(GL_SCISSOR_TEST);
  glClearColor(r, g, b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(0, 0, 1024, 768);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-8, 8, -6, 6, -100, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 1e6f);
  glFogf(GL_FOG_END, 2e6f);
  con.zoom_act = 1;
  if (from_above) {
    glRotatef(90, 1, 0, 0);
    con.view_xyz[0] = 0, con.view_xyz[1] = 12, con.view_xyz[2] = 0;
    con.view_the = -90, con.view_psi = 0;
  } else {   // from ahead, looking aft: screen x is -x
    glRotatef(180, 0, 1, 0);
    con.view_xyz[0] = 0, con.view_xyz[1] = 0, con.view_xyz[2] = -12;
    con.view_the = 0, con.view_psi = 180;
  }
}

struct pixels {
  std::vector<unsigned char> v;
  pixels()
  {
    v.resize(1024 * 768 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, v.data());
  }
  const unsigned char* at(int x, int y) const { return &v[((size_t)y * 1024 + x) * 4]; }
  bool lit(int x, int y) const { const auto* q = at(x, y); return q[0] + q[1] + q[2] > 12; }
};

inline int px_x(float x) { return (int)lroundf(512 + 64 * x); }
inline int px_y_above(float z) { return (int)lroundf(384 - 64 * z); }

class Draw : public ::testing::Test {
 protected:
  void SetUp() override
  {
    KL_init_constants();
    saved_rat = scn.lite_rat_on;
    scn.lite_rat_on = 1;
    KL_host.esys_working = nullptr;
    mnw.net_time = 0.5f;
    msc.totl_time = 0.3f;   // beacon pulse 0.5 + 0.5 sin(1.2 + ...) well above 0
  }
  void TearDown() override
  {
    scn.lite_rat_on = saved_rat;
    KL_host.esys_working = nullptr;
    OGL_setstate(3, 0, 5, 7, 9, 11, 13);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  }
  float saved_rat = 0;
};

// The top view's extents of the model, from its own arrays.
void model_extents(int p, float* x0, float* x1, float* z0, float* z1)
{
  *x0 = *z0 = 1e9f;
  *x1 = *z1 = -1e9f;
  auto take = [&](float x, float z) {
    *x0 = std::min(*x0, x), *x1 = std::max(*x1, x);
    *z0 = std::min(*z0, z), *z1 = std::max(*z1, z);
  };
  for (int i : {8, 9, 18})
    for (int s = 0; s < 2 * pln[p].els[i]; s++)
      for (int k = 0; k < 14; k++) take(a_xyz[p][i][s][k][0], a_xyz[p][i][s][k][2]);
  for (int s = 0; s < 12; s++)
    for (int k = 0; k < 18; k++) take(a_xyz[p][36][s][k][0] + pln[p].Xarm[36], a_xyz[p][36][s][k][2]);
}

TEST_F(Draw, TheModelFillsItsProjectedExtentsAndNothingOutside)
{
  fixture(1);
  float x0, x1, z0, z1;
  model_extents(1, &x0, &x1, &z0, &z1);
  // By hand: the left tip at -0.2 - 4.5, the right at 0.8 + 2.8; the nose
  // of the fuselage at -4, the root trailing edge at 0.5 + 1.5.
  EXPECT_NEAR(x0, -4.7f, 1e-4f);
  EXPECT_NEAR(x1, 3.6f, 1e-4f);
  EXPECT_NEAR(z0, -4.0f, 1e-4f);

  scn.lite_rat_on = 0.2f;   // daylight: an other aircraft shows no lights
  ortho_camera(true);
  plot_plane_3D(1, 1);
  pixels px;
  const int L = px_x(x0), R = px_x(x1), T = px_y_above(z0), B = px_y_above(z1);
  int lo_x = 9999, hi_x = -1, lo_y = 9999, hi_y = -1, outside = 0;
  for (int y = 0; y < 768; y++)
    for (int x = 0; x < 1024; x++) {
      if (!px.lit(x, y)) continue;
      lo_x = std::min(lo_x, x), hi_x = std::max(hi_x, x);
      lo_y = std::min(lo_y, y), hi_y = std::max(hi_y, y);
      if (x < L - 2 || x > R + 2 || y > T + 2 || y < B - 2) outside++;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_NEAR(lo_x, L, 3);
  EXPECT_NEAR(hi_x, R, 3);
  EXPECT_NEAR(hi_y, T, 3);   // the nose, forward is up the screen
  EXPECT_NEAR(lo_y, B, 3);
  // Mid-span of each wing and the fuselage's middle are covered.
  EXPECT_TRUE(px.lit(px_x(-2.5f), px_y_above(1.0f)));
  EXPECT_TRUE(px.lit(px_x(2.0f), px_y_above(1.0f)));
  EXPECT_TRUE(px.lit(px_x(0.3f), px_y_above(-2.0f)));
}

// The light positions, from above: both navigation-light tips one
// hundredth beyond the tips, the fin beacon over the fin root, the landing
// light under the nose.
struct light_at {
  float x, z;
};
const light_at fixture_lights[] = {
    {-0.2f - 1.01f * 4.5f, 0.5f}, {0.8f + 1.01f * 2.8f, 0.5f}, {0.3f, 3.6f}, {0.3f, -3.0f}};

TEST_F(Draw, LightsOnlyModeDrawsNothingButLightPoints)
{
  fixture(1);
  ortho_camera(true);
  plot_plane_3D(1, 0);
  pixels px;
  for (const light_at& l : fixture_lights)
    EXPECT_TRUE(px.lit(px_x(l.x), px_y_above(l.z))) << l.x << ", " << l.z;
  // Every lit pixel lies near a light; the wing and fuselage are dark.
  int stray = 0;
  for (int y = 0; y < 768; y++)
    for (int x = 0; x < 1024; x++) {
      if (!px.lit(x, y)) continue;
      bool near_light = false;
      for (const light_at& l : fixture_lights)
        if (hypotf((float)(x - px_x(l.x)), (float)(y - px_y_above(l.z))) < 45) near_light = true;
      if (!near_light) stray++;
    }
  EXPECT_EQ(stray, 0);
  EXPECT_FALSE(px.lit(px_x(-2.5f), px_y_above(1.0f)));
  EXPECT_FALSE(px.lit(px_x(0.3f), px_y_above(-1.5f)));
}

TEST_F(Draw, DeadElectricsOrDaylightShowNoLights)
{
  fixture(1);
  struct row {
    int (*esys)();
    float darkness;
    const char* what;
  };
  const row rows[] = {{esys_dead, 1.0f, "dead bus"}, {nullptr, 0.25f, "daylight, other aircraft"}};
  for (const row& r : rows) {
    KL_host.esys_working = r.esys;
    scn.lite_rat_on = r.darkness;
    ortho_camera(true);
    plot_plane_3D(1, 0);
    pixels px;
    int lit = 0;
    for (int y = 0; y < 768; y += 2)
      for (int x = 0; x < 1024; x += 2) lit += px.lit(x, y);
    EXPECT_EQ(lit, 0) << r.what;
  }
}

// A two-bladed propeller alone, 2 m blades, hub at (1, 0.5, -3), blades
// flat to the view (pitch 0): seen from ahead on blue.
void propeller(int p, float tacrad)
{
  clear_slot(p);
  acft_struct& a = pln[p];
  a.ac_type = 0;
  a.num_engines = a.num_thrustpoints = 1;
  a.en_type[0] = 0;
  a.num_blades[0] = 2;
  a.prop_dir[0] = 1;
  wing(p, 0, 2, 1.0f, 1.0f, -3.0f, 0.4f, 0.4f);
  a.Yarm[0] = 0.5f;
  snprintf(set.plane_path[p], KL_STR, "%sprop%d.acf", test_folder().c_str(), p);
  load_plane_geo(1, 0, 0, p);
  flt[p].POINT_tacrad[0] = tacrad;
  flt[p].POINT_pitch_deg[0] = 0;
}

TEST_F(Draw, SlowPropellersShowBladesAndFastOnesADisc)
{
  struct row {
    float tacrad;
    bool blades, disc;
  };
  const row rows[] = {{15.0f, true, false}, {15.1f, false, true}};
  for (const row& r : rows) {
    propeller(2, r.tacrad);
    ortho_camera(false, 0, 0, 1);
    plot_plane_3D(2, 1);
    pixels px;
    // From ahead, screen x is -x: the hub at x = 1 is left of centre.
    const int hx = px_x(-1.0f), hy = (int)lroundf(384 + 64 * 0.5f);
    const unsigned char* on_blade = px.at(hx + 77, hy + 3);    // 1.2 m out along a blade
    const unsigned char* off_blade = px.at(hx, hy + 77);       // 1.2 m up, between the blades
    const unsigned char* outside = px.at(hx, hy + 160);        // 2.5 m up, beyond the tip
    SCOPED_TRACE("tacrad " + std::to_string(r.tacrad));
    EXPECT_EQ(outside[2], 255);
    if (r.disc) {
      // Black at a fifth over blue: 255 x 0.8.
      EXPECT_NEAR(off_blade[2], 204, 3);
      EXPECT_NEAR(on_blade[2], 204, 3) << "a blade shows through the disc";
      EXPECT_EQ(on_blade[0], 0);
    } else {
      EXPECT_EQ(off_blade[2], 255);
      EXPECT_TRUE(on_blade[0] > 0 || on_blade[2] != 255) << "no blade drawn";
    }
  }
}

// With the strobes on and the navigation lights off (the user's switches),
// a wing tip shows only during a flash; an other aircraft's slot 3 flashes
// 0.3 s earlier in every second.
TEST_F(Draw, StrobesOfEachSlotFlashAtTheirOwnTenth)
{
  struct row {
    int slot;
    float t;
    bool flash;
  };
  const row rows[] = {
      {0, 0.96f, true}, {0, 1.04f, true}, {0, 1.06f, false}, {0, 0.70f, false},
      {3, 0.70f, true}, {3, 0.66f, true}, {3, 0.96f, false}, {3, 1.70f, true},
  };
  for (const row& r : rows) {
    fixture(r.slot);
    flt[0].str_lite = 1;
    flt[0].nav_lite = flt[0].bea_lite = flt[0].lan_lite = 0;
    mnw.net_time = r.t;
    ortho_camera(true);
    plot_plane_3D(r.slot, 0);
    pixels px;
    const unsigned char* tip = px.at(px_x(fixture_lights[1].x), px_y_above(fixture_lights[1].z));
    SCOPED_TRACE("slot " + std::to_string(r.slot) + " t " + std::to_string(r.t));
    // A flash is white; between flashes slot 0 is dark and slot 3 green.
    EXPECT_EQ(tip[0] > 40, r.flash) << (int)tip[0] << " " << (int)tip[1] << " " << (int)tip[2];
    if (r.slot == 3 && !r.flash) {
      EXPECT_GT(tip[1], 40);
    }
    clear_slot(r.slot);
  }
}

// ---------------------------------------------------------------------------
// Pieces, through GL feedback: window coordinates equal the frame's x and y
// ---------------------------------------------------------------------------

struct fb_vertex {
  float x, y, z, a, s, t;
};

std::vector<std::vector<fb_vertex>> polygons_of(const std::function<void()>& draw)
{
  glViewport(0, 0, 1024, 768);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 1024, 0, 768, -1000, 1000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_CULL_FACE);
  static std::vector<GLfloat> buf(1 << 20);
  glFeedbackBuffer((GLsizei)buf.size(), GL_3D_COLOR_TEXTURE, buf.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const int n = glRenderMode(GL_RENDER);
  glEnable(GL_CULL_FACE);
  std::vector<std::vector<fb_vertex>> out;
  for (int i = 0; i < n;) {
    const int token = (int)buf[i++];
    if (token == GL_POLYGON_TOKEN) {
      const int count = (int)buf[i++];
      std::vector<fb_vertex> poly;
      for (int k = 0; k < count; k++, i += 11)
        poly.push_back({buf[i], buf[i + 1], (0.5f - buf[i + 2]) * 2000, buf[i + 6], buf[i + 7], buf[i + 8]});
      out.push_back(poly);
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      i += 22;
    } else if (token == GL_POINT_TOKEN) {
      i += 11;
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      i += 1;
    } else {
      break;
    }
  }
  return out;
}

// Tyre centres: the side discs' fan centres sit at (x +- w, 0, z) of each
// tyre, and each is a corner of twelve triangles.
std::vector<std::pair<float, float>> tyre_centres(const std::vector<std::vector<fb_vertex>>& polys, float w)
{
  std::vector<std::pair<float, float>> hubs;   // (x, z) of the centres found
  std::vector<std::pair<std::pair<float, float>, int>> seen;
  for (const auto& poly : polys)
    for (const fb_vertex& v : poly) {
      if (fabsf(v.y - 300) > 1e-3f) continue;   // centres lie on the axle's height
      bool found = false;
      for (auto& e : seen)
        if (fabsf(e.first.first - v.x) < 1e-3f && fabsf(e.first.second - v.z) < 2e-2f) {
          e.second++;
          found = true;
        }
      if (!found) seen.push_back({{v.x, v.z}, 1});
    }
  // Pairs of fan centres 2w apart make one tyre.
  for (const auto& e : seen) {
    if (e.second < 12) continue;
    for (const auto& f : seen)
      if (f.second >= 12 && fabsf(f.first.first - e.first.first - 2 * w) < 1e-2f &&
          fabsf(f.first.second - e.first.second) < 2e-2f)
        hubs.push_back({e.first.first + w, e.first.second});
  }
  std::sort(hubs.begin(), hubs.end());
  return hubs;
}

TEST_F(Draw, TyreLayoutsFollowTheGearType)
{
  const float R = 40;   // tyre radius in the frame's units (pixels here)
  const float a = 0.35f * R, b = 0.8f * R;
  struct row {
    int type;
    std::vector<std::pair<float, float>> at;   // (x, z) about the wheel centre
  };
  const std::vector<row> rows = {
      {1, {}},
      {2, {{0, 0}}},
      {3, {{-1.5f * a, 0}, {1.5f * a, 0}}},
      {4, {{0, -1.5f * b}, {0, 1.5f * b}}},
      {5, {{-1.5f * a, -1.5f * b}, {-1.5f * a, 1.5f * b}, {1.5f * a, -1.5f * b}, {1.5f * a, 1.5f * b}}},
      {6, {{-1.5f * a, -2.5f * b}, {-1.5f * a, 0}, {-1.5f * a, 2.5f * b}, {1.5f * a, -2.5f * b}, {1.5f * a, 0}, {1.5f * a, 2.5f * b}}},
      {7, {{-4.5f * a, 0}, {-1.5f * a, 0}, {1.5f * a, 0}, {4.5f * a, 0}}},
      {9, {}},
  };
  for (const row& r : rows) {
    clear_slot(1);
    acft_struct& g = pln[1];
    const int i = 53;
    g.part_eq[i] = 1;
    g.gear_type[i] = r.type;
    g.gear_tirrad[i] = R;
    // A wheel centre at (500, 300, 10) with the arm straight above it.
    g.gear_xnodef[i] = 500, g.gear_ynodef[i] = 300, g.gear_znodef[i] = 10;
    g.Xarm[i] = 500, g.Yarm[i] = 420, g.Zarm[i] = 10;
    const auto polys = polygons_of([&] { plot_plane_part(1, i); });
    std::vector<std::pair<float, float>> want;
    for (auto p : r.at) want.push_back({500 + p.first, 10 + p.second});
    std::sort(want.begin(), want.end());
    const auto got = tyre_centres(polys, 0.35f * R);
    SCOPED_TRACE("gear type " + std::to_string(r.type));
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); k++) {
      EXPECT_NEAR(got[k].first, want[k].first, 1e-2f);
      EXPECT_NEAR(got[k].second, want[k].second, 5e-2f);
    }
  }
}

// A plate over one element of a right wing of 2 m elements whose points
// are placed by hand: hinge 4.5 lies midway between points 4 and 5 and the
// plate runs 4.5 -> 5 -> back; a slat plate turns about the leading edge.
TEST_F(Draw, HingedPlatesTurnAboutTheirHinge)
{
  clear_slot(1);
  acft_struct& w = pln[1];
  const int i = 9;
  w.part_eq[i] = 1;
  w.els[i] = 1;
  w.semilen_SEG[i] = 200;
  for (int s = 0; s < 2; s++)
    for (int k = 0; k < 14; k++) {
      a_xyz[1][i][s][k][0] = 300 + 200.0f * s;             // span along x
      a_xyz[1][i][s][k][1] = 400 + (k < 7 ? 10.0f : -10.0f) + k;
      a_xyz[1][i][s][k][2] = 20.0f * k - 100;              // chordwise along z
      n_xyz[1][i][s][k][0] = 0, n_xyz[1][i][s][k][1] = 1, n_xyz[1][i][s][k][2] = 0;
    }
  // Hinge 4.5, no deflection: vertices at the hinge and at point 5.
  auto polys = polygons_of([&] { draw_sbrk(1, i, 0, 4.5f, 1, 0); });
  ASSERT_FALSE(polys.empty());
  bool hinge_seen = false, five_seen = false;
  for (const auto& poly : polys)
    for (const fb_vertex& v : poly) {
      EXPECT_GE(v.z, -10.0f - 1e-2f);   // between point 4 (z -20) and point 5 (z 0) only
      EXPECT_LE(v.z, 0.0f + 1e-2f);
      if (fabsf(v.z + 10) < 2e-2f && fabsf(v.y - 414.5f) < 1e-2f) hinge_seen = true;
      if (fabsf(v.z) < 2e-2f && fabsf(v.y - 415) < 1e-2f) five_seen = true;
    }
  EXPECT_TRUE(hinge_seen);
  EXPECT_TRUE(five_seen);

  // The slat plate (hinge 11) turned 90 degrees: its far point 12 keeps its
  // distance from the leading edge (point 0), not from point 11.
  polys = polygons_of([&] { draw_sbrk(1, i, 0, 11, 1, 90); });
  const float* P0 = a_xyz[1][i][0][0];
  const float* P12 = a_xyz[1][i][0][12];
  const float r0 = hypotf(P12[1] - P0[1], P12[2] - P0[2]);
  bool moved = false;
  for (const auto& poly : polys)
    for (const fb_vertex& v : poly) {
      if (fabsf(v.x - 300) > 1e-2f) continue;   // the inner section
      const float d = hypotf(v.y - P0[1], v.z - P0[2]);   // 0 at the hinge itself
      EXPECT_TRUE(d < 0.05f || fabsf(d - r0) < 0.05f) << d << " from the leading edge";
      if (fabsf(v.z - P12[2]) > 1) moved = true;
    }
  EXPECT_TRUE(moved);
}

TEST_F(Draw, FlameAlphaFlickersWithinItsIntensityBand)
{
  struct row {
    float intensity, lo, hi;
  };
  const row rows[] = {{1.0f, 0.8f, 1.0f}, {0.5f, 0.4f, 0.6f}, {0.2f, 0.16f, 0.24f}};
  for (const row& r : rows) {
    float lo = 9, hi = -9;
    for (int k = 0; k < 60; k++) {
      polygons_of([&] { draw_flame(137, 1, -1, 500, 300, 0, 0, 0, 0, 50, 10, r.intensity); });
      GLfloat c[4];
      glGetFloatv(GL_CURRENT_COLOR, c);
      lo = std::min(lo, c[3]);
      hi = std::max(hi, c[3]);
    }
    EXPECT_GE(lo, r.lo - 1e-4f) << r.intensity;
    EXPECT_LE(hi, r.hi + 1e-4f) << r.intensity;
    EXPECT_GT(hi - lo, 0.3f * (r.hi - r.lo)) << "the flame does not flicker";
  }
}

}  // namespace

namespace {

// Every vertex the drawing sends, back in the aircraft frame: the frame is
// drawn scaled 50 times about the window point (500, 400).
std::vector<fb_vertex> frame_vertices(const std::function<void()>& draw)
{
  std::vector<fb_vertex> out;
  for (const auto& poly : polygons_of([&] {
         glTranslatef(500, 400, 0);
         glScalef(50, 50, 50);
         draw();
       }))
    for (fb_vertex v : poly) {
      v.x = (v.x - 500) / 50, v.y = (v.y - 400) / 50, v.z /= 50;
      out.push_back(v);
    }
  return out;
}

bool has_vertex(const std::vector<fb_vertex>& vs, const float* P, float tol = 2e-3f)
{
  for (const fb_vertex& v : vs)
    if (fabsf(v.x - P[0]) < tol && fabsf(v.y - P[1]) < tol && fabsf(v.z - P[2]) < tol) return true;
  return false;
}

// A left wing of three 1.5 m elements of 2 m chord (so every hinge line
// runs straight along -x), flapped along its whole span (chord ratio 0.3);
// the outer element also carries an aileron.
void flapped_left_wing(int p, int flap_type)
{
  clear_slot(p);
  wing(p, 8, 3, 1.5f, -0.4f, 0.7f, 2.0f, 2.0f);
  acft_struct& a = pln[p];
  a.flap[8][0] = a.flap[8][1] = a.flap[8][2] = 1;
  a.ail1[8][2] = 1;
  a.flap_crat = 0.3f;
  a.ail1_crat = 0.2f;
  a.flap_type = flap_type;
  load_plane_geo(0, 0, 0, p);
}

// The trailing-edge point of a section turned about the hinge line of its
// element (along -x on a left wing) by the flap's deflection, worked here:
// a flap down by f drops the trailing edge by its distance aft of the hinge
// times sin f.
void flap_down(int p, int s, float f, float* out)
{
  const float* T = a_xyz[p][8][s][6];
  const float* H = co_xyz[p][8][s & ~1];
  const float dy = T[1] - H[1], dz = T[2] - H[2];
  const float c = cosf(f * D2R), sn = sinf(f * D2R);
  out[0] = T[0];
  out[1] = H[1] + dy * c - dz * sn;
  out[2] = H[2] + dy * sn + dz * c;
}

}  // namespace

TEST_F(Draw, FlapsDeflectSplitFlapsKeepTheirSkinAndFailedFlapsAreGone)
{
  struct row {
    int flap_type, fail;
    float flap, aileron;
    bool rest, turned;   // trailing edge of element 1 at rest, and turned down
    const char* what;
  };
  const row rows[] = {
      {0, 0, 0, 0, true, false, "flaps up: the closed trailing edge"},
      {0, 0, 20, 0, false, true, "flaps down"},
      {5, 0, 20, 0, true, true, "split flap: the upper skin stays"},
      {0, 6, 20, 0, false, false, "failed flaps: the trailing edge is open"},
  };
  for (const row& r : rows) {
    flapped_left_wing(1, r.flap_type);
    flt[1].flap_def[8] = r.flap;
    flt[1].lail1def = r.aileron;
    flt[1].fail_stat[20] = r.fail;
    const auto vs = frame_vertices([] { plot_plane_part(1, 8); });
    float down[3];
    flap_down(1, 2, r.flap, down);
    SCOPED_TRACE(r.what);
    EXPECT_EQ(has_vertex(vs, a_xyz[1][8][2][6]), r.rest);
    if (r.flap != 0) {
      EXPECT_EQ(has_vertex(vs, down), r.turned);
    }
    // The fixed skin closes over the hinge only where its surface moves
    // (or is missing); at rest it runs straight to the trailing edge.
    EXPECT_EQ(has_vertex(vs, a_xyz[1][8][2][5]), r.flap != 0 || r.fail != 0);
  }

  // Aileron and flap on one element: the flap's deflection wins, even at 0.
  flapped_left_wing(1, 0);
  flt[1].lail1def = 15;
  flt[1].flap_def[8] = 0;
  auto vs = frame_vertices([] { plot_plane_part(1, 8); });
  EXPECT_TRUE(has_vertex(vs, a_xyz[1][8][5][6])) << "the aileron moved the flap element";
  flt[1].flap_def[8] = 12;
  vs = frame_vertices([] { plot_plane_part(1, 8); });
  float down[3];
  flap_down(1, 5, 12, down);
  EXPECT_TRUE(has_vertex(vs, down));
}

// A speed brake on a fin opens two plates, one to each side; on a wing one
// plate, upward.
TEST_F(Draw, FinBrakesSplitBothWaysAndWingBrakesOpenOnePlate)
{
  struct row {
    int part;
    bool plus, minus;   // plate corners off the surface on either side
  };
  const row rows[] = {{18, true, true}, {9, true, false}};
  for (const row& r : rows) {
    clear_slot(1);
    wing(1, r.part, 1, 2.0f, 0.5f, 3.0f, 1.5f, 1.0f);
    if (r.part == 18) pln[1].dihed1[r.part] = pln[1].dihednow[r.part] = 90;
    pln[1].sbrk[r.part][0] = 1;
    pln[1].sbrk_up = 40;
    pln[1].sbrk_crat = 0.15f;
    load_plane_geo(0, 0, 0, 1);
    flt[1].sbrkrat = 1;
    const auto vs = frame_vertices([&] { plot_plane_part(1, r.part); });
    // Across the surface: x for the upright fin, y for the flat wing.
    const int across = r.part == 18 ? 0 : 1;
    float lo = 1e9f, hi = -1e9f;
    for (int s = 0; s < 2; s++)
      for (int k = 0; k < 14; k++) {
        lo = std::min(lo, a_xyz[1][r.part][s][k][across]);
        hi = std::max(hi, a_xyz[1][r.part][s][k][across]);
      }
    bool plus = false, minus = false;
    for (const fb_vertex& v : vs) {
      const float c = across == 0 ? v.x : v.y;
      if (c > hi + 0.05f) plus = true;
      if (c < lo - 0.05f) minus = true;
    }
    SCOPED_TRACE("part " + std::to_string(r.part));
    EXPECT_EQ(plus, r.plus);
    EXPECT_EQ(minus, r.minus);
  }
}

// The settings-screen preview shows a retractable gear down, and
// video memory counts the screen and every texture.
TEST_F(Draw, PreviewLowersTheGearAndVideoMemoryCountsTheScreen)
{
  fixture(0);
  pln[0].gear_retract = 1;
  pln[0].part_eq[52] = 1;
  pln[0].gear_deploy[52] = 0;
  pln[0].gear_def[52] = 0.2f;
  pln[0].gear_leglen[52] = 1.5f;
  pln[0].Zarm[52] = -3;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  plot_plane_2D(100, 100, 500, 400);
  EXPECT_EQ(pln[0].gear_deploy[52], 1.0f);
  EXPECT_EQ(pln[0].gear_def[52], 0.0f);
  EXPECT_NEAR(pln[0].gear_ynodef[52], -1.5f, 1e-5f);   // the leg hangs straight down
  EXPECT_LT(flt[0].z, 0);

  int saved[TEX_INDEXES];
  memcpy(saved, ram.vram, sizeof saved);
  const float xres = mnw.xres, yres = mnw.yres, cres = mnw.cres;
  memset(ram.vram, 0, sizeof ram.vram);
  mnw.xres = 1024, mnw.yres = 768, mnw.cres = 32;
  EXPECT_NEAR(return_vram(), 3.145728f, 1e-6f);
  ram.vram[7] = 1000000;
  ram.vram[4892] = 500000;
  ram.vram[9] = -4;   // never counted
  EXPECT_NEAR(return_vram(), 4.645728f, 1e-6f);
  memcpy(ram.vram, saved, sizeof saved);
  mnw.xres = xres, mnw.yres = yres, mnw.cres = cres;
}

// The preview draws the lights for its own camera whatever the flight's
// eye: with that eye kilometres away and turned, the navigation lights are
// the same small spots of their colour (the picture is the same pixel for
// pixel), and the flight's eye is left as it was.
TEST_F(Draw, ThePreviewsLightsArePointsWhereverTheFlightsEyeIs)
{
  struct Eye {
    float x, y, z, psi, the;
  } eyes[] = {{0, 0, 0, 0, 0}, {5000, 300, -8000, 37, -12}, {-20000, 3000, 15000, 200, 30}};
  std::vector<unsigned char> first;
  for (const Eye& e : eyes) {
    SCOPED_TRACE(e.x);
    fixture(0);
    flt[0].nav_lite = 1;
    flt[0].str_lite = flt[0].bea_lite = flt[0].lan_lite = 0;
    flt[0].psi = flt[0].phi = flt[0].the = 0;
    con.view_xyz[0] = e.x, con.view_xyz[1] = e.y, con.view_xyz[2] = e.z;
    con.view_psi = e.psi, con.view_the = e.the;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    plot_plane_2D(100, 100, 500, 400);
    EXPECT_EQ(con.view_xyz[0], e.x);
    EXPECT_EQ(con.view_psi, e.psi);
    pixels px;
    int red = 0;
    for (int y = 0; y < 768; y++)
      for (int x = 0; x < 1024; x++) {
        const unsigned char* q = px.at(x, y);
        red += q[0] > 40 && q[1] < q[0] / 2 && q[2] < q[0] / 2;
      }
    EXPECT_GT(red, 0) << "the left light";
    EXPECT_LT(red, 150) << "a point, not a smear";
    if (first.empty()) first = px.v;
    else EXPECT_TRUE(px.v == first) << "the preview changed with the flight's eye";
  }
  con.view_xyz[0] = con.view_xyz[1] = con.view_xyz[2] = 0;
  con.view_psi = con.view_the = 0;
}

// A store's fins: one with no root chord but a tip chord is drawn, one
// whose chords are both at most 0.01 is not, nor one too short.
TEST_F(Draw, WeaponFinsNeedLengthAndSomeChord)
{
  clear_slot(1);
  wepn_struct& w = wpn[1][3];
  struct fin {
    float semilen, cr, ct, sweep;
    bool drawn;
  };
  // Each fin's sweep gives its tip a lateral reach of its own: cos(sweep) x semilen.
  const fin fins[WPN_FIN_SETS] = {
      {1.0f, 0.0f, 0.5f, 0, true},
      {1.0f, 0.01f, 0.005f, 60, false},
      {0.005f, 0.4f, 0.4f, 0, false},
      {1.0f, 0.3f, 0.0f, 25.8419f, true},   // reach 0.9
  };
  for (int f = 0; f < WPN_FIN_SETS; f++) {
    w.mis_fin_semilen[f] = fins[f].semilen;
    w.mis_fin_cr[f] = fins[f].cr;
    w.mis_fin_ct[f] = fins[f].ct;
    w.mis_fin_sweep[f] = fins[f].sweep;
    w.mis_fin_z[f] = 0.2f * f;
  }
  const auto vs = frame_vertices([] { plot_weapon(1, 3); });
  for (int f = 0; f < WPN_FIN_SETS; f++) {
    const float reach = cosf(fins[f].sweep * D2R) * fins[f].semilen;
    bool left = false, right = false;
    for (const fb_vertex& v : vs) {
      if (fabsf(v.x + reach) < 2e-3f && fabsf(v.y) < 2e-3f) left = true;
      if (fabsf(v.x - reach) < 2e-3f && fabsf(v.y) < 2e-3f) right = true;
    }
    if (reach < 0.01f) continue;   // too short to tell from the body
    EXPECT_EQ(left, fins[f].drawn) << "fin " << f;
    EXPECT_EQ(right, fins[f].drawn) << "fin " << f;
  }
}

namespace {

std::vector<unsigned int> bound_textures;
void record_bind(unsigned int, unsigned int name) { bound_textures.push_back(name); }

}  // namespace

// Each engine's flame texture: burners fast or slow by the inlet's top Mach
// number (2 counts as fast), rockets their own; an engine that is not
// burning shows none.
TEST_F(Draw, EngineFlamesTakeTheTextureOfTheirKind)
{
  struct row {
    int type;
    float mach, burn, thro;
    int running;
    int tex;   // 0: no flame
  };
  const row rows[] = {
      {4, 2.0f, 0.5f, 0, 1, 135}, {5, 1.99f, 0.5f, 0, 1, 136}, {4, 2.5f, 0.0f, 0, 1, 0},
      {6, 0, 0, 0.7f, 1, 137},    {6, 0, 0, 0.7f, 0, 0},
  };
  for (int t : {135, 136, 137, 138, 142})
    if (!ram.vram[t]) ram.vram[t] = 1;   // booked, so the drawing binds them
  for (const row& r : rows) {
    clear_slot(1);
    acft_struct& a = pln[1];
    a.ac_type = 0;
    a.num_engines = a.num_thrustpoints = 1;
    a.en_type[0] = r.type;
    a.max_mach_eff = r.mach;
    a.face_jet = a.face_rocket = 0.8f;
    flt[1].ENGN_running[0] = r.running;
    flt[1].ENGN_burnrat[0] = r.burn;
    flt[1].ENGN_thro[0] = r.thro;
    bound_textures.clear();
    o_tex[1] = o_tex[2] = -1;
    ogl_gl.BindTexture = record_bind;
    ortho_camera(true);
    plot_plane_3D(1, 1);
    OGL_gl_reset();
    const bool any_flame = std::count_if(bound_textures.begin(), bound_textures.end(),
                                         [](unsigned int n) { return n >= 135 && n <= 138; }) > 0;
    SCOPED_TRACE("engine type " + std::to_string(r.type) + " mach " + std::to_string(r.mach));
    if (r.tex == 0) {
      EXPECT_FALSE(any_flame);
    } else {
      EXPECT_NE(std::find(bound_textures.begin(), bound_textures.end(), (unsigned int)r.tex),
                bound_textures.end());
    }
  }
}

// Gear doors are drawn at their hinge, turned by their present angle; the
// user's aircraft loses them above its gear speed.
TEST_F(Draw, GearDoorsTurnAboutTheirHingeAndGoAboveTheGearSpeed)
{
  for (int over : {0, 1}) {
    clear_slot(0);
    acft_struct& a = pln[0];
    a.gear_door_typ[2] = 1;
    a.gear_door_loc[2][0] = 1.2f, a.gear_door_loc[2][1] = -0.5f, a.gear_door_loc[2][2] = 2.0f;
    // A door 0.6 m long (along z) hanging 0.4 m from its hinge (along -y).
    const float corners[4][3] = {{0, 0, 0}, {0, -0.4f, 0}, {0, -0.4f, 0.6f}, {0, 0, 0.6f}};
    memcpy(a.gear_door_geo[2], corners, sizeof corners);
    a.gear_door_ang_now[2] = 30;   // turned 30 degrees about z
    flt[0].over_vle = over;
    const auto vs = frame_vertices([] { plot_plane_3D(0, 1); });
    // (0, -0.4) turned 30 degrees about z: (0.4 sin 30, -0.4 cos 30).
    const float tip[3] = {1.2f + 0.4f * 0.5f, -0.5f - 0.4f * 0.8660254f, 2.6f};
    const float hinge[3] = {1.2f, -0.5f, 2.0f};
    SCOPED_TRACE(over ? "over the gear speed" : "below the gear speed");
    EXPECT_EQ(has_vertex(vs, tip), over == 0);
    EXPECT_EQ(has_vertex(vs, hinge), over == 0);
  }
}

// The navigation lights move out to each wing pair whose right tip reaches
// beyond the pair inside it; the higher fin carries the beacon, and two
// fins of one height both do.
TEST_F(Draw, NavigationLightsTakeTheWidestPairAndEvenFinsBothBeacons)
{
  struct row {
    float reach[4];          // right-wing length of pairs 8/9 .. 14/15
    int lit_pair;            // the left wing of the pair that carries the lights
    float fin19;             // second fin's height; the first is 1.5 m
    bool beacon18, beacon19;
  };
  const row rows[] = {
      {{2.0f, 2.5f, 3.5f, 3.0f}, 12, 1.5f, true, true},     // the third pair is the widest
      {{2.0f, 1.5f, 1.0f, 0.8f}, 8, 1.2f, true, false},     // the first pair; the higher fin
      {{2.0f, 1.5f, 2.5f, 4.0f}, 14, 1.505f, true, true},   // within 0.01 m counts as even
      // each pair is measured against the pair just inside it, not the choice
      {{2.0f, 4.0f, 2.2f, 3.0f}, 14, 2.0f, false, true},
  };
  for (const row& r : rows) {
    clear_slot(1);
    for (int k = 0; k < 4; k++) {
      wing(1, 8 + 2 * k, 1, r.reach[k], -0.5f, 1.0f * k - 1.5f, 1.0f, 0.8f);
      wing(1, 9 + 2 * k, 1, r.reach[k], 0.5f, 1.0f * k - 1.5f, 1.0f, 0.8f);
    }
    wing(1, 18, 1, 1.5f, -0.9f, 3.0f, 1.0f, 0.8f);
    wing(1, 19, 1, r.fin19, 0.9f, 3.0f, 1.0f, 0.8f);
    pln[1].dihednow[18] = pln[1].dihednow[19] = 90;
    pln[1].has_navlites = 1;
    snprintf(set.plane_path[1], KL_STR, "%snav.acf", test_folder().c_str());
    load_plane_geo(1, 0, 0, 1);
    ortho_camera(true);
    plot_plane_3D(1, 0);
    pixels px;
    SCOPED_TRACE("lights on pair " + std::to_string(r.lit_pair));
    for (int k = 0; k < 4; k++) {
      const int left = 8 + 2 * k;
      const float z = 1.0f * k - 1.5f;
      const bool want = left == r.lit_pair;
      EXPECT_EQ(px.lit(px_x(-0.5f - 1.01f * r.reach[k]), px_y_above(z)), want) << "left wing " << left;
      EXPECT_EQ(px.lit(px_x(0.5f + 1.01f * r.reach[k]), px_y_above(z)), want) << "right wing " << left + 1;
    }
    // The fins stand upright: their beacons sit over their roots.
    EXPECT_EQ(px.lit(px_x(-0.9f), px_y_above(3.0f)), r.beacon18);
    EXPECT_EQ(px.lit(px_x(0.9f), px_y_above(3.0f)), r.beacon19);
  }
}

TEST_F(Draw, ADamagedOwnPanelSheetIsNamedOnceAndTheStockSheetIsUsed)
{
  // The aircraft's own nearest sheet is cut short inside its pixel rows, as
  // an interrupted copy leaves it; its lit slot falls back to it too.
  const std::string base = test_folder() + "sheets";
  std::string cut(54 + 100, '\0');
  const uint32_t fields[][2] = {{2, 54 + 512 * 512 * 3}, {10, 54}, {14, 40}, {18, 512}, {22, 512}};
  cut[0] = 'B';
  cut[1] = 'M';
  for (const auto& f : fields)
    for (int k = 0; k < 4; k++) cut[f[0] + k] = (char)((f[1] >> (8 * k)) & 0xff);
  cut[26] = 1;
  cut[28] = 24;
  FILE* w = fopen((base + "_test_nearest.BMP").c_str(), "wb");
  ASSERT_NE(w, nullptr);
  fwrite(cut.data(), 1, cut.size(), w);
  fclose(w);
  FILE* keep_xer = xer;
  const std::string log = test_folder() + "sheets_Error.out";
  xer = fopen(log.c_str(), "w");
  ASSERT_NE(xer, nullptr);
  clear_slot(0);
  snprintf(set.plane_path[0], KL_STR, "%s.acf", base.c_str());
  load_plane_geo(1, 0, 0, 0);
  fclose(xer);
  xer = keep_xer;
  const std::string e = read_file(log);
  size_t n = 0;
  for (size_t at = e.find("sheets_test_nearest"); at != std::string::npos; at = e.find("sheets_test_nearest", at + 1))
    n++;
  EXPECT_EQ(n, 1u) << e;
  EXPECT_NE(e.find("damaged"), std::string::npos) << e;
  // Slots 302 and 303 hold the stock sheet: the caution plate's amber.
  for (int slot : {302, 303}) {
    SCOPED_TRACE(slot);
    ASSERT_NE(ram.vram[slot], 0);
    OGL_bindtex(slot, 1);
    GLint tw = 0, th = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
    ASSERT_EQ(tw, 512);
    ASSERT_EQ(th, 512);
    std::vector<unsigned char> px((size_t)tw * th * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    const unsigned char* q = &px[((size_t)342 * tw + 451) * 4];
    EXPECT_TRUE(q[0] > 200 && q[1] > 120 && q[1] < 220 && q[2] < 90)
        << (int)q[0] << "," << (int)q[1] << "," << (int)q[2];
  }
  remove((base + "_test_nearest.BMP").c_str());
}

// Slot 306 holds the shadow laid over the mechanical attitude face: clear
// in the face's middle, dark at its rim.  Every default aircraft, the twin
// included, uses the stock one; an aircraft that ships a shadow sheet of
// its own gets that one, and the next aircraft the stock one again.
TEST_F(Draw, TheShadowSheetIsTheStockOneUnlessTheAircraftShipsItsOwn)
{
  struct grey {
    int middle, rim;
  };
  auto shadow = [](grey* g) {
    OGL_bindtex(306, 1);
    GLint tw = 0, th = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
    ASSERT_EQ(tw, 128);
    ASSERT_EQ(th, 128);
    std::vector<unsigned char> px((size_t)tw * th * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // Opacity, from the brightness: the face's centre (row 64) and its top.
    g->middle = px[((size_t)64 * tw + 64) * 4 + 3];
    g->rim = px[((size_t)126 * tw + 64) * 4 + 3];
  };
  // An own sheet, one grey all over.
  const std::string base = test_folder() + "shadowed";
  std::string bmp(54 + 128 * 128 * 3, (char)200);
  const uint32_t fields[][2] = {{2, 54 + 128 * 128 * 3}, {10, 54}, {14, 40}, {18, 128}, {22, 128}, {34, 0}};
  for (int k = 0; k < 54; k++) bmp[k] = 0;
  bmp[0] = 'B';
  bmp[1] = 'M';
  for (const auto& f : fields)
    for (int k = 0; k < 4; k++) bmp[f[0] + k] = (char)((f[1] >> (8 * k)) & 0xff);
  bmp[26] = 1;
  bmp[28] = 24;
  FILE* w = fopen((base + "_blend_linear.BMP").c_str(), "wb");
  ASSERT_NE(w, nullptr);
  fwrite(bmp.data(), 1, bmp.size(), w);
  fclose(w);
  const struct {
    std::string path;
    bool own;
  } fleet[] = {
      {test_folder() + "Aircraft/General Aviation/Twin Turboprop/Turboprop.acf", false},
      {base + ".acf", true},
      {test_folder() + "Aircraft/General Aviation/Trainer 152/Trainer.acf", false},
  };
  FILE* keep_xer = xer;
  const std::string log = test_folder() + "shadow_Error.out";
  xer = fopen(log.c_str(), "w");
  ASSERT_NE(xer, nullptr);
  for (const auto& m : fleet) {
    SCOPED_TRACE(m.path);
    clear_slot(0);
    snprintf(set.plane_path[0], KL_STR, "%s", m.path.c_str());
    load_plane_geo(1, 0, 0, 0);
    grey g{};
    shadow(&g);
    if (m.own) {
      EXPECT_EQ(g.middle, 200);
      EXPECT_EQ(g.rim, 200);
    } else {
      EXPECT_LT(g.middle, 10) << "the ball shows through the middle";
      EXPECT_GT(g.rim, 80) << "the rim is shaded";
    }
  }
  fclose(xer);
  xer = keep_xer;
  remove((base + "_blend_linear.BMP").c_str());
  EXPECT_EQ(read_file(log), "");
}
