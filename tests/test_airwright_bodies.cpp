// The aircraft editor's body windows in a real window, driven by the mouse
// state of the framework: in grid mode a drag moves a section's point with
// the centre-line, radius, top-over-bottom and end-station rules, the strip
// under a grid copies its section to a neighbour and a station's Z moves the
// whole station; in three-view mode a drag is held between the neighbouring
// stations, keeps the centre line and mirrors the bottom view, and a body of
// no extent still draws at a finite scale; the modes switch keeping zoom and
// pan.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "KL_BTN.h"
#include "KL_EDIT.h"
#include "KL_GRAPH.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() { pln_update(); }
void APPLICATION_handlekey(int kind, int code) { pln_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { pln_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

std::string g_root;

class BodyEnvironment : public ::testing::Environment {
 public:
  void SetUp() override
  {
    char tmpl[] = "/tmp/av_airwright_body_XXXXXX";
    const char* made = mkdtemp(tmpl);
    ASSERT_NE(made, nullptr);
    g_root = made;
    make_data_folder(g_root + "/data");
    plat_opt.data_dir = g_root + "/data";
    plat_opt.prefs_dir = g_root;
    plat_opt.frames = 1L << 40;   // unattended: no question waits for a person
    MACIBM_program = PROG_AIRWRIGHT;
    MACIBM_init();
  }
  void TearDown() override
  {
    MACIBM_finishup();
    fs::remove_all(g_root);
  }
};

::testing::Environment* const body_environment = ::testing::AddGlobalTestEnvironment(new BodyEnvironment);

struct shown_number { float x, y, value; };
std::vector<shown_number> g_numbers;
void rec_number(int, float x, float y, float value, int, int, int, int) { g_numbers.push_back({x, y, value}); }

constexpr float kR = 5;              // grid half-width of the fixture, feet
constexpr float kC = 69 / kR;        // grid pixels per foot at zoom 1

// Station radius of the fixture: no two alike, so a copy shows.
float radius(int s) { return 1.0f + 0.25f * (float)s; }

class AirwrightBodies : public ::testing::Test {
 protected:
  void SetUp() override
  {
    BTN_trace = {};
    BTN_trace.number = rec_number;
    setup_base_acf();
    pset.fuse_zoom = 1, pset.fuse_osx = pset.fuse_osy = 0;
    for (int p = 0; p < ACF_PARTS; p++) pset.edit_CAD[p] = 0;
    for (int& r : pwin.r_use) r = 0;
    pwin.v_sel = pwin.s_sel = pwin.r_sel = 0;
    mnw.mouse_clicked = mnw.now_dragging = 0;
    mnw.mx = mnw.my = -1000;
    mnw.prd = 0.05f;
  }
  void TearDown() override
  {
    BTN_trace = {};
    mnw.now_dragging = 0;
    MACIBM_startwind(0, "test over");
  }

  // Body p: S stations of N points on circles of radius(s), the side points
  // a little higher than a circle's so no two points tie, each station
  // staggered a little along Z.
  static void fixture(int p, int S, int N)
  {
    acft_struct& a = pln[0];
    a.body_r[p] = kR;
    for (int s = 0; s < S; s++)
      for (int k = 0; k < N / 2; k++) {
        const float t = (float)M_PI * (float)k / (float)(N / 2 - 1);
        const float x = k == 0 || k == N / 2 - 1 ? 0 : radius(s) * sinf(t);
        const float y = radius(s) * cosf(t) + 0.05f * (float)k;
        for (int side = 0; side < 2; side++) {
          const int j = side ? N - 1 - k : k;
          a.body_X[p][s][j] = side ? -x : x;
          a.body_Y[p][s][j] = y;
          a.body_Z[p][s][j] = 2.0f * (float)s + 0.01f * (float)k;
        }
      }
  }

  static void open(int win) { pln_handlemenu(win); }

  // One frame with the mouse at (x, y) in window units; pressed starts a
  // drag, held keeps the button down.
  static void frame(float x = -1000, float y = -1000, bool pressed = false, bool held = false)
  {
    g_numbers.clear();
    mnw.mx = x, mnw.my = y;
    mnw.mouse_clicked = pressed ? 1 : 0;
    mnw.now_dragging = pressed || held ? 1 : 0;
    OGL_plot_background();
    pln_update();
    mnw.mouse_clicked = mnw.now_dragging = 0;
    mnw.mx = mnw.my = -1000;
  }
  static void click(float x, float y) { frame(x, y, true); }
  static void step(float fx, float fy, int k, bool up) { click(fx + 10.0f * k + 5, up ? fy + 10 : fy - 5); }
  static float shown(float fx, float fy)
  {
    for (const shown_number& n : g_numbers)
      if (n.x == fx + 3 && n.y == fy) return n.value;
    return NAN;
  }

  // Grid s: where the mouse is for a point at (bx, by) feet, zoom 1, no pan.
  static float grid_mx(int s, float bx) { return 36 + 79.0f * s + 5 + bx * kC; }
  static float grid_my(float by) { return 240 - 2 + by * kC; }
  // A drag in grid s: pressed at (bx0, by0), then held at (bx1, by1).
  static void grid_drag(int s, float bx0, float by0, float bx1, float by1)
  {
    frame(grid_mx(s, bx0), grid_my(by0), true);
    frame(grid_mx(s, bx1), grid_my(by1), false, true);
  }
};

}  // namespace

TEST_F(AirwrightBodies, TheNoseSectionCollapsesToOnePointAtTheMouseHeight)
{
  const int p = 36;
  fixture(p, 12, 18);
  open(220);
  ASSERT_EQ(mnw.win_dy, 616);
  // Pressed on the nose's side point, dragged to 2 ft right and 1.5 ft up.
  grid_drag(0, radius(0), 0.2f, 2, 1.5f);
  for (int k = 0; k < 18; k++) {
    EXPECT_EQ(pln[0].body_X[p][0][k], 0) << k;
    EXPECT_NEAR(pln[0].body_Y[p][0][k], 1.5f, 1e-4) << k;
  }
  // The tail station follows the same rule; a middle station does not.
  grid_drag(11, radius(11), 0.2f, 1, -0.75f);
  for (int k = 0; k < 18; k++) EXPECT_NEAR(pln[0].body_Y[p][11][k], -0.75f, 1e-4) << k;
  grid_drag(4, radius(4), 0.2f, 1, -0.75f);
  EXPECT_NEAR(pln[0].body_Y[p][4][0], radius(4), 1e-4) << "the top point stays";
}

TEST_F(AirwrightBodies, ADraggedPointKeepsToItsSideOfTheCentreLineAndInsideTheGrid)
{
  const int p = 36;
  fixture(p, 12, 18);
  acft_struct& a = pln[0];
  open(220);
  // Point 4 of station 3 (its side point) dragged left of the centre line:
  // held on it, and its mirror point 13 with it.
  const float x4 = a.body_X[p][3][4], y4 = a.body_Y[p][3][4];
  grid_drag(3, x4, y4, -0.3f, 0.5f);
  EXPECT_EQ(pwin.r_use[3], 4);
  EXPECT_EQ(a.body_X[p][3][4], 0);
  EXPECT_NEAR(a.body_Y[p][3][4], 0.5f, 1e-4);
  EXPECT_EQ(a.body_X[p][3][13], 0);
  EXPECT_NEAR(a.body_Y[p][3][13], 0.5f, 1e-4);
  // Point 2 dragged to the right: the mirror point is on the other side.
  grid_drag(3, a.body_X[p][3][2], a.body_Y[p][3][2], 1.25f, 1.0f);
  EXPECT_EQ(pwin.r_use[3], 2);
  EXPECT_NEAR(a.body_X[p][3][15], -1.25f, 1e-4);
  EXPECT_NEAR(a.body_Y[p][3][15], 1.0f, 1e-4);
  // Dragged above the grid's radius: back on it in the same frame.
  grid_drag(6, a.body_X[p][6][1], a.body_Y[p][6][1], 1, 5.3f);
  EXPECT_EQ(pwin.r_use[6], 1);
  EXPECT_EQ(a.body_Y[p][6][1], kR);
  EXPECT_EQ(a.body_Y[p][6][16], kR);
  // A narrower grid pulls every point in at once.
  a.body_r[p] = 1.5f;
  frame();
  for (int k = 0; k < 18; k++) {
    EXPECT_LE(fabsf(a.body_X[p][7][k]), 1.5f) << k;
    EXPECT_LE(fabsf(a.body_Y[p][7][k]), 1.5f) << k;
  }
}

TEST_F(AirwrightBodies, TheTopPointDraggedBelowTheBottomSwapsTheirHeights)
{
  const int p = 36;
  fixture(p, 12, 18);
  acft_struct& a = pln[0];
  open(220);
  const float bottom = a.body_Y[p][5][8];
  grid_drag(5, 0, a.body_Y[p][5][0], 0, bottom - 0.5f);
  EXPECT_EQ(pwin.r_use[5], 0);
  EXPECT_NEAR(a.body_Y[p][5][0], bottom, 1e-4);
  EXPECT_NEAR(a.body_Y[p][5][8], bottom - 0.5f, 1e-4);
  EXPECT_NEAR(a.body_Y[p][5][9], bottom - 0.5f, 1e-4) << "the mirror of the bottom point";
}

TEST_F(AirwrightBodies, TheStripCopiesTheSectionToItsNeighbour)
{
  const int p = 36;
  struct { int s; bool left; int target; } rows[] = {{0, true, 0}, {5, true, 4}, {5, false, 6}, {11, false, 11}};
  open(220);
  for (const auto& r : rows) {
    fixture(p, 12, 18);
    const acft_struct before = pln[0];
    const float xs = 36 + 79.0f * r.s;
    click(r.left ? xs + 10 : xs + 67, 155);
    for (int s = 0; s < 12; s++)
      for (int k = 0; k < 18; k++) {
        const int from = s == r.target ? r.s : s;
        EXPECT_EQ(pln[0].body_X[p][s][k], before.body_X[p][from][k]) << r.s << " " << s << " " << k;
        EXPECT_EQ(pln[0].body_Y[p][s][k], before.body_Y[p][from][k]) << r.s << " " << s << " " << k;
        EXPECT_EQ(pln[0].body_Z[p][s][k], before.body_Z[p][s][k]) << "Z is not copied";
      }
  }
}

TEST_F(AirwrightBodies, AStationsZMovesAllItsPointsKeepingTheirStagger)
{
  const int p = 36;
  fixture(p, 12, 18);
  open(220);
  const acft_struct before = pln[0];
  const float fx = 36 + 79.0f * 3 + 12;
  frame();
  EXPECT_FLOAT_EQ(shown(fx, 338), before.body_Z[p][3][0]);
  step(fx, 338, 2, true);   // F 5.2: box 2 is whole feet
  for (int k = 0; k < 18; k++) {
    EXPECT_NEAR(pln[0].body_Z[p][3][k], before.body_Z[p][3][k] + 1, 1e-4) << k;
    EXPECT_EQ(pln[0].body_Z[p][4][k], before.body_Z[p][4][k]) << k;
  }
  // The fields show the point selected in the station.
  pwin.r_use[3] = 4;
  frame();
  EXPECT_FLOAT_EQ(shown(fx, 110), before.body_X[p][3][4]);
}

TEST_F(AirwrightBodies, TheWheelFairingHasEightGridsOfTenPointsAndNoPresenceBox)
{
  fixture(47, 8, 10);
  fixture(36, 12, 18);
  open(230);
  frame();
  for (int s = 0; s < 8; s++) EXPECT_FALSE(std::isnan(shown(36 + 79.0f * s + 12, 338))) << s;
  EXPECT_TRUE(std::isnan(shown(36 + 79.0f * 8 + 12, 338)));
  // The last of the eight is an end station, and its sections mirror on ten
  // points.
  grid_drag(7, radius(7), 0.2f, 1, 0.5f);
  for (int k = 0; k < 10; k++) EXPECT_NEAR(pln[0].body_Y[47][7][k], 0.5f, 1e-4) << k;
  grid_drag(3, pln[0].body_X[47][3][2], pln[0].body_Y[47][3][2], 0.75f, 0.25f);
  EXPECT_NEAR(pln[0].body_X[47][3][7], -0.75f, 1e-4);
  // Where the fuselage window has its presence box, the fairing has none.
  int eq[ACF_PARTS];
  memcpy(eq, pln[0].part_eq, sizeof eq);
  click(48, 523);
  EXPECT_EQ(memcmp(eq, pln[0].part_eq, sizeof eq), 0);
  open(220);
  click(48, 523);
  EXPECT_EQ(pln[0].part_eq[36], 1 - eq[36]);
}

TEST_F(AirwrightBodies, TheModesSwitchKeepingZoomAndPan)
{
  struct { int win, part; } rows[] = {{220, 36}, {229, 45}, {603, 32}};
  for (const auto& r : rows) {
    pset.fuse_zoom = 2.5f, pset.fuse_osx = 14, pset.fuse_osy = -6;
    open(r.win);
    const std::string grid_title = mnw.wind_name;
    EXPECT_EQ(mnw.win_dx, 1017) << r.win;
    EXPECT_EQ(mnw.win_dy, 616) << r.win;
    click(100, 585);
    EXPECT_EQ(pset.edit_CAD[r.part], 1) << r.win;
    EXPECT_EQ(mnw.top_win, r.win);
    EXPECT_EQ(mnw.win_dx, 1020) << r.win;
    EXPECT_EQ(mnw.win_dy, 762) << r.win;
    EXPECT_EQ(std::string(mnw.wind_name) != grid_title, r.win == 603) << "only the weapon body's title names the mode";
    EXPECT_EQ(pset.fuse_zoom, 2.5f);
    EXPECT_EQ(pset.fuse_osx, 14);
    EXPECT_EQ(pset.fuse_osy, -6);
    // Opened again later, it comes up in the mode it was left in.
    open(0);
    open(r.win);
    EXPECT_EQ(mnw.win_dy, 762) << r.win;
    click(108, mnw.win_dy - 31);
    EXPECT_EQ(pset.edit_CAD[r.part], 0) << r.win;
    EXPECT_EQ(mnw.win_dy, 616) << r.win;
    EXPECT_EQ(pset.fuse_zoom, 2.5f);
    EXPECT_EQ(pset.fuse_osx, 14);
    // The reset button of grid mode brings the view home.
    click(mnw.win_dx / 2 - 1, 14);
    EXPECT_EQ(pset.fuse_zoom, 1);
    EXPECT_EQ(pset.fuse_osx, 0);
    EXPECT_EQ(pset.fuse_osy, 0);
  }
}

namespace {

// The three-view layout for the fixture: Z from 0 to the tail, R the
// largest radius; the views at y 592, 372, 152.
struct three_view {
  float zmin, scale;
  float x(float z) const { return (z - zmin) * scale + 48; }
};

three_view layout_of(int p, int S, int N)
{
  float zmin = 0, zmax = 0, R = 0;
  for (int s = 0; s < S; s++)
    for (int k = 0; k < N; k++) {
      zmin = std::min(zmin, pln[0].body_Z[p][s][k]);
      zmax = std::max(zmax, pln[0].body_Z[p][s][k]);
      R = std::max({R, fabsf(pln[0].body_X[p][s][k]), fabsf(pln[0].body_Y[p][s][k])});
    }
  return {zmin, std::min(925 / (zmax - zmin), 95 / R) * pset.fuse_zoom};
}

}  // namespace

TEST_F(AirwrightBodies, AThreeViewDragIsHeldBetweenTheNeighbouringStations)
{
  const int p = 36;
  fixture(p, 12, 18);
  pset.edit_CAD[p] = 1;
  acft_struct& a = pln[0];
  open(220);
  const three_view v = layout_of(p, 12, 18);
  // The side view shows the left side, points 8 to 17: point 13 of
  // station 4, dragged far aft and up.
  const float x = v.x(a.body_Z[p][4][13]), y = 372 + a.body_Y[p][4][13] * v.scale;
  frame(x, y, true);
  EXPECT_EQ(pwin.v_sel, 2);
  EXPECT_EQ(pwin.s_sel, 4);
  EXPECT_EQ(pwin.r_sel, 13);
  frame(960, y + 30, false, true);
  EXPECT_FLOAT_EQ(a.body_Z[p][4][13], a.body_Z[p][5][13]) << "no further aft than station 5";
  EXPECT_NEAR(a.body_Y[p][4][13], (y + 30 - 372) / v.scale, 1e-3);
  EXPECT_FLOAT_EQ(a.body_Z[p][4][4], a.body_Z[p][4][13]) << "the mirror point follows";
  EXPECT_FLOAT_EQ(a.body_Y[p][4][4], a.body_Y[p][4][13]);
  EXPECT_FLOAT_EQ(a.body_X[p][4][4], -a.body_X[p][4][13]);
  // Forward past station 3: held at it.
  frame(60, y, false, true);
  EXPECT_FLOAT_EQ(a.body_Z[p][4][13], a.body_Z[p][3][13]);
  // Between them it goes where the mouse is.
  const float mid = (a.body_Z[p][3][13] + a.body_Z[p][5][13]) / 2;
  frame(v.x(mid), y, false, true);
  EXPECT_NEAR(a.body_Z[p][4][13], mid, 1e-3);
}

TEST_F(AirwrightBodies, TheTopViewKeepsTheCentreLineAndTheBottomViewMirrorsIt)
{
  const int p = 36;
  fixture(p, 12, 18);
  pset.edit_CAD[p] = 1;
  acft_struct& a = pln[0];
  open(220);
  const three_view v = layout_of(p, 12, 18);
  // The top point of station 6 in the top view, dragged up: its X stays 0.
  frame(v.x(a.body_Z[p][6][0]), 592, true);
  ASSERT_EQ(pwin.v_sel, 1);
  ASSERT_EQ(pwin.s_sel, 6);
  ASSERT_TRUE(pwin.r_sel == 0 || pwin.r_sel == 17) << pwin.r_sel;
  frame(v.x(a.body_Z[p][6][0]), 592 + 40, false, true);
  EXPECT_EQ(a.body_X[p][6][0], 0);
  EXPECT_EQ(a.body_X[p][6][17], 0);
  // A side point of station 2 in the bottom view, dragged upward: it goes
  // to negative X, its mirror to positive.
  const float x4 = a.body_X[p][2][4];
  frame(v.x(a.body_Z[p][2][4]), 152 - x4 * v.scale, true);
  ASSERT_EQ(pwin.v_sel, 3);
  ASSERT_EQ(pwin.s_sel, 2);
  ASSERT_EQ(pwin.r_sel, 4);
  frame(v.x(a.body_Z[p][2][4]), 152 + 20, false, true);
  EXPECT_NEAR(a.body_X[p][2][4], -20 / v.scale, 1e-3);
  EXPECT_NEAR(a.body_X[p][2][13], 20 / v.scale, 1e-3);
  // The same upward drag in the top view gives positive X.
  frame(v.x(a.body_Z[p][2][4]), 592 + a.body_X[p][2][4] * v.scale, true);
  ASSERT_EQ(pwin.v_sel, 1);
  ASSERT_EQ(pwin.r_sel, 4);
  frame(v.x(a.body_Z[p][2][4]), 592 + 20, false, true);
  EXPECT_NEAR(a.body_X[p][2][4], 20 / v.scale, 1e-3);
}

TEST_F(AirwrightBodies, FlatteningGivesAStationTheZOfItsFirstPoint)
{
  const int p = 36;
  fixture(p, 12, 18);
  pset.edit_CAD[p] = 1;
  open(220);
  pwin.s_sel = 3;
  click(680, mnw.win_dy - 31);
  for (int k = 0; k < 18; k++) EXPECT_EQ(pln[0].body_Z[p][3][k], pln[0].body_Z[p][3][0]) << k;
  EXPECT_NE(pln[0].body_Z[p][4][5], pln[0].body_Z[p][4][0]);
  click(885, mnw.win_dy - 31);
  for (int s = 0; s < 12; s++)
    for (int k = 0; k < 18; k++) EXPECT_EQ(pln[0].body_Z[p][s][k], pln[0].body_Z[p][s][0]) << s << " " << k;
}

TEST(AirwrightBodyScale, FollowsTheExtentsAndIsFiniteWithoutThem)
{
  struct { float zmin, zmax, r, want; } rows[] = {
      {0, 0, 0, 1},            // everything at one place: one pixel per foot
      {0, 10, 0, 92.5f},       // a line along the body: its length alone
      {0, 0, 5, 19},           // a section at one station: its radius alone
      {-5, 15, 2, 46.25f},     // long and thin: the length bounds it
      {0, 20, 4, 23.75f},      // short and fat: the radius bounds it
  };
  for (const auto& r : rows) EXPECT_FLOAT_EQ(pln_body_view_scale(r.zmin, r.zmax, r.r), r.want) << r.zmax << " " << r.r;
}

namespace {

std::vector<unsigned char> pixels(int x, int y, int w, int h)
{
  std::vector<unsigned char> px((size_t)w * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

int differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
  int n = 0;
  for (size_t i = 0; i < a.size(); i += 4)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) n++;
  return n;
}

}  // namespace

TEST_F(AirwrightBodies, ABodyOfNoExtentDrawsInEveryViewAndDragsAtOnePixelAFoot)
{
  const int p = 36;
  acft_struct& a = pln[0];
  for (int s = 0; s < 12; s++)
    for (int k = 0; k < 18; k++) a.body_X[p][s][k] = a.body_Y[p][s][k] = a.body_Z[p][s][k] = 0;
  pset.edit_CAD[p] = 1;
  open(220);
  ASSERT_EQ(mnw.xres, 1024);
  const int wx = (int)mnw.win_x, wy = (int)mnw.win_y;
  // Every point sits at the left end of each view's centre line; panned
  // 200 to the right, the boxes go with them.
  const float y0[3] = {592, 372, 152};
  // Columns 48 to 50 are the part of a box at the views' left edge that
  // the views' clip leaves.
  auto boxes_at = [&](int x) {
    std::vector<std::vector<unsigned char>> out;
    for (float y : y0) out.push_back(pixels(wx + x, wy + (int)y - 2, 3, 5));
    return out;
  };
  pset.fuse_osx = 200;
  frame();
  glFinish();
  const auto panned_home = boxes_at(48), panned_there = boxes_at(248);
  pset.fuse_osx = 0;
  frame();
  glFinish();
  const auto home = boxes_at(48), there = boxes_at(248);
  for (int v = 0; v < 3; v++) {
    EXPECT_GT(differing(panned_home[v], home[v]), 10) << "view " << v + 1;
    EXPECT_GT(differing(there[v], panned_there[v]), 10) << "view " << v + 1;
  }
  // The pick and a drag in the side view: 10 pixels up is 10 feet, and Z
  // has nowhere to go.
  frame(48, 372, true);
  ASSERT_EQ(pwin.v_sel, 2);
  frame(300, 382, false, true);
  const int r = pwin.r_sel;
  EXPECT_NEAR(a.body_Y[p][pwin.s_sel][r], 10, 1e-4);
  EXPECT_EQ(a.body_Z[p][pwin.s_sel][r], 0);
  for (int s = 0; s < 12; s++)
    for (int k = 0; k < 18; k++) {
      ASSERT_TRUE(std::isfinite(a.body_X[p][s][k]));
      ASSERT_TRUE(std::isfinite(a.body_Y[p][s][k]));
    }
}

TEST_F(AirwrightBodies, ANacelleCopiesAnotherNacellesShapeAndPresence)
{
  acft_struct& a = pln[0];
  a.num_engines = 8;
  for (int i = 0; i < 8; i++) a.en_type[i] = 2;   // jets: no propellers in the way
  fixture(39, 12, 18);
  a.body_r[39] = 4.25f;
  a.part_eq[39] = 1, a.part_eq[40] = 0, a.part_eq[41] = 0;
  open(224);   // the nacelle of thrust point 3, part 40
  frame();
  ASSERT_EQ(a.num_thrustpoints, 8);
  click(420, 549 - 20 * 2);   // "copy nacelle 3", part 39
  EXPECT_EQ(a.part_eq[40], 1);
  EXPECT_EQ(a.body_r[40], 4.25f);
  for (int s = 0; s < 12; s++)
    for (int k = 0; k < 18; k++) {
      EXPECT_EQ(a.body_Y[40][s][k], a.body_Y[39][s][k]) << s << " " << k;
      EXPECT_EQ(a.body_Z[40][s][k], a.body_Z[39][s][k]) << s << " " << k;
    }
  click(420, 549 - 20 * 4);   // part 41: not there, and neither is this one now
  EXPECT_EQ(a.part_eq[40], 0);
}

TEST_F(AirwrightBodies, TheExternalBodysTwinIsItsMirrorImage)
{
  acft_struct& a = pln[0];
  a.Xarm[45] = 3, a.Yarm[45] = -1, a.Zarm[45] = 12;
  a.Xarm[46] = a.Yarm[46] = a.Zarm[46] = 0;
  open(229);
  frame();
  EXPECT_EQ(a.Xarm[46], -3);
  EXPECT_EQ(a.Yarm[46], -1);
  EXPECT_EQ(a.Zarm[46], 12);
  step(692, 469, 2, true);   // X, whole feet
  EXPECT_FLOAT_EQ(a.Xarm[45], 4);
  EXPECT_FLOAT_EQ(a.Xarm[46], -4);
  step(692, 419, 2, false);  // Y
  EXPECT_FLOAT_EQ(a.Yarm[46], -2);
  // Both presence boxes, each its own.
  const int eq46 = a.part_eq[46];
  click(130, 523);
  EXPECT_EQ(a.part_eq[46], 1 - eq46);
}
