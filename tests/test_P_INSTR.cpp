// test_P_INSTR.cpp -- the flight and heading instruments' rules: the knobs
// wrap round the card, the DME window holds at 99.0, a VOR head without
// avionics centres its needles, the vacuum gyro runs down over three
// minutes, a failed item freezes its reading, and the flight director's
// command bars.  Needles and bars are found in the pixels read back from
// the window, drawn from a sheet whose parts each have their own colour.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "INLINE.h"
#include "KL_BITMAP.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "P_GAUGES.h"
#include "P_INSTR.h"
#include "P_UPDATE.h"
#include "six_instrument_panel.h"
#include "test_KL_GRAPH_util.h"

namespace {

constexpr float kCx = 400, kCy = 380;   // where the instrument under test sits

class Instr : public ::testing::Test {
 protected:
  void SetUp() override
  {
    six::load_sheets();
    six::set_panel();
    for (int s = 0; s < ACF_PANEL_SLOTS; s++) pln[0].ins_type[s] = -1;
    clear_frame();
    ins_size = 1;
    mnw.prd = 0.1f;
  }
  void TearDown() override
  {
    mnw.win_x = mnw.win_y = 0;
    mnw.mouse_clicked = mnw.now_dragging = 0;
    ins_type = -1;
  }
  // Runs a handler with the instrument's origin at (kCx, kCy).
  template <class F>
  static void at_centre(int code, F&& f)
  {
    ins_type = code;
    mnw.win_x = kCx;
    mnw.win_y = kCy;
    f();
    mnw.win_x = mnw.win_y = 0;
    glFinish();
  }
  static void power(bool on)
  {
    set.battery = set.avionics = on;
    flt[0].ENGN_bat_volt[0] = on ? 24 : 0;
  }
};

// The mean x (or y) of the white pixels of a cross-pointer bar, relative to
// the instrument's centre: the vertical bar is measured away from the row
// of the horizontal one, and the other way round.
struct cross {
  float x = NAN, y = NAN;
};
cross cross_bars(const six::frame& f, float near_x, float near_y)
{
  double sx = 0, sy = 0;
  int nx = 0, ny = 0;
  for (int y = -40; y <= 40; y++)
    for (int x = -60; x <= 60; x++) {
      if (!six::near(f.at((int)kCx + x, (int)kCy + y), six::kWhite, 30)) continue;
      const float dx = x + 0.5f, dy = y + 0.5f;
      if (fabsf(dy - near_y) > 7 && fabsf(dy) < 30) sx += dx, nx++;
      if (fabsf(dx - near_x) > 7 && fabsf(dx) < 30) sy += dy, ny++;
    }
  cross c;
  if (nx > 20) c.x = (float)(sx / nx);
  if (ny > 20) c.y = (float)(sy / ny);
  return c;
}

}  // namespace

// ---------------------------------------------------------------------------
// Knobs and windows
// ---------------------------------------------------------------------------

TEST_F(Instr, HeadingAndCourseKnobsWrapRoundTheCard)
{
  // A click on a knob's lower left steps it down by one, on its upper right
  // up by one.  The HSI (110) has its heading knob at (55, -59) and its
  // course knob at (-55, -59); the directional gyro (109) only a heading
  // knob, at (50, -55).
  const struct {
    int code;
    bool course;
    float from;
    int side;
    float want;
  } cases[] = {
      {110, false, 0, -1, 359}, {110, false, 359.5f, +1, 0.5f}, {110, false, 180, +1, 181},
      {110, true, 0, -1, 359},  {110, true, 360, +1, 1},         {109, false, 0, -1, 359},
      {109, true, 0, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.code << (c.course ? " course " : " heading ") << c.from << " "
                                      << c.side);
    nav.hd_sel = 100;
    nav.OBS[0] = 100;
    (c.course ? nav.OBS[0] : nav.hd_sel) = c.from;
    const float kx = c.code == 109 ? 50 : 55, ky = c.code == 109 ? -55 : -59;
    mnw.mouse_clicked = mnw.now_dragging = 1;
    mnw.delay_dragging = 0;
    mnw.mx = kCx + (c.course ? -kx : kx) + 3 * c.side;
    mnw.my = kCy + ky + 3 * c.side;
    at_centre(c.code, [] { update_DG_HSI(0); });
    EXPECT_NEAR(c.course ? nav.OBS[0] : nav.hd_sel, c.want, 1e-4);
    EXPECT_FLOAT_EQ(c.course ? nav.hd_sel : nav.OBS[0], 100) << "the other knob is left alone";
  }
}

TEST_F(Instr, DmeWindowShowsNinetyNinePointZeroAboveNinetyNine)
{
  // The shipped sheets, whose glyphs tell one digit from another.
  int w, h;
  for (int t : {302, 303}) ASSERT_TRUE(OGL_texbmp(BMP_TEXTURE, t, TEX_KEY, "panel_test_nearest", &w, &h));
  nav.has_dme[0] = 1;
  auto window = [](float nm) {
    nav.dmedist[0] = nm;
    clear_frame();
    at_centre(111, [] { update_DG_HSI(0); });
    // The back-course HSI's distance window: left of the top, at y 60.
    std::vector<int> lit;
    for (int y = 56; y < 76; y++)
      for (int x = -50; x < -14; x++) {
        const rgb_px p = read_px((int)kCx + x, (int)kCy + y);
        lit.push_back(p.r + p.g + p.b > 150);
      }
    return lit;
  };
  const std::vector<int> at99 = window(99), at98 = window(98.0f), at5 = window(5.5f);
  int n = 0;
  for (int v : at99) n += v;
  ASSERT_GT(n, 20) << "the window shows digits";
  EXPECT_NE(at99, at98);
  EXPECT_NE(at99, at5);
  for (float above : {99.4f, 150.0f, 2500.0f}) EXPECT_EQ(window(above), at99) << above;
  EXPECT_EQ(window(-3), window(0)) << "and never below 0";
  // A receiver without DME leaves the window empty.
  nav.has_dme[0] = 0;
  int empty = 0;
  for (int v : window(50)) empty += v;
  EXPECT_EQ(empty, 0);
}

// ---------------------------------------------------------------------------
// VOR head
// ---------------------------------------------------------------------------

TEST_F(Instr, VorHeadWithoutAvionicsCentresBothNeedles)
{
  // Two dots right and one dot below the path: 5 units a dot across, 5
  // units a dot up and down (the glide-slope needle is pushed up).
  nav.hdefdot[1] = 2;
  nav.vdefdot[1] = 1;
  nav.ntf[1] = 1;
  nav.OBS[1] = 0;
  const struct {
    bool powered;
    float x, y;
    int ntf;
  } cases[] = {{true, 10, -5, 1}, {false, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.powered);
    power(c.powered);
    clear_frame();
    at_centre(132, [] { update_VOR_GS(1); });
    const cross b = cross_bars(six::read_window(), c.x, c.y);
    EXPECT_NEAR(b.x, c.x, 0.6);
    EXPECT_NEAR(b.y, c.y, 0.6);
    EXPECT_EQ(nav.ntf[1], c.ntf);
  }
}

// ---------------------------------------------------------------------------
// Gyros
// ---------------------------------------------------------------------------

TEST_F(Instr, VacuumGyroRunsDownOverThreeMinutes)
{
  flit_struct& f = flt[0];
  msc.totl_time = 5000;
  ins_type = 90;
  // Once, so the drift the gyro runs down towards is drawn.
  nav.vac_stop_time = 1e9f;
  update_arthoriz(0);
  // The time since the vacuum failed, and the share of the way to the
  // aircraft's bank (plus the drift, grown with the run-down) the gyro
  // still goes in a frame: (1 - t / 180) squared.
  const struct {
    float since, share;
  } cases[] = {{-1, 1}, {18, 0.81f}, {90, 0.25f}, {162, 0.01f}, {180, 0}, {600, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.since);
    n_phi[0] = -10;
    f.phi = 30;
    f.the = 0;
    nav.vac_stop_time = msc.totl_time - c.since;
    update_arthoriz(0);
    const float r = fltlim(c.since / 180, 0, 1);
    const float target = c.since < 0 ? 30 : 30 + phi_fail_err * r;
    EXPECT_NEAR(n_phi[0], -10 + (target + 10) * c.share, 0.01);
  }
  // The electric gyro stops the moment the bus goes dead.
  ins_type = 448;
  power(false);
  n_phi[0] = -10;
  update_arthoriz(0);
  EXPECT_FLOAT_EQ(n_phi[0], -10);
  power(true);
  update_arthoriz(0);
  EXPECT_FLOAT_EQ(n_phi[0], 30);
}

TEST_F(Instr, HeadingGyrosRunDownWithTheVacuumOrStopWithTheBus)
{
  // The vacuum directional gyro (109) follows the heading less each frame
  // as it runs down, (1 - t / 180) squared of the way, and stops at 180 s,
  // needing no bus; the electric HSI (110) stops the moment the bus goes
  // dead.
  flit_struct& f = flt[0];
  msc.totl_time = 5000;
  const struct {
    int code;
    float since;   // s since the vacuum failed; below 0, vacuum good
    bool bus;
    float share;
  } cases[] = {
      {109, -1, true, 1}, {109, 36, true, 0.64f}, {109, 90, true, 0.25f}, {109, 180, true, 0},
      {109, -1, false, 1}, {110, 900, true, 1}, {110, -1, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.code << " " << c.since << " " << c.bus);
    power(c.bus);
    nav.vac_stop_time = msc.totl_time - c.since;
    f.magpsi = f.psi = 50;
    n_psi[0] = 350;   // 60 degrees short of the heading, across north
    ins_type = c.code;
    update_DG_HSI(0);
    float d = fmodf(n_psi[0] - 350 + 360, 360);
    EXPECT_NEAR(d, 60 * c.share, 0.01);
  }
  power(true);
}

TEST_F(Instr, AFailedItemFreezesItsReading)
{
  flit_struct& f = flt[0];
  struct item {
    const char* name;
    int fail, code;
    void (*draw)();
    void (*set)(flit_struct&, float);
    float (*shown)();
    float before, after;
  };
  const item cases[] = {
      {"HSI", 5, 110, [] { update_DG_HSI(0); }, [](flit_struct& g, float v) { g.magpsi = g.psi = v; },
       [] { return n_psi[0]; }, 37, 210},
      {"VVI", 6, 126, update_VVI, [](flit_struct& g, float v) { g.vh_ind = v / con.msctofpm; },
       [] { return vvi; }, -700, 1800},
      {"altimeter", 3, 94, update_altitude, [](flit_struct& g, float v) { g.h_ind = v / con.mtrstoft; },
       [] { return n_alt; }, 4200, 900},
      {"attitude", 2, 91, [] { update_arthoriz(0); }, [](flit_struct& g, float v) { g.phi = v; },
       [] { return n_phi[0]; }, 12, -25},
  };
  for (const item& c : cases) {
    SCOPED_TRACE(c.name);
    ins_type = c.code;
    f.fail_stat[c.fail] = 0;
    c.set(f, c.before);
    c.draw();
    EXPECT_NEAR(c.shown(), c.before, 0.05);
    f.fail_stat[c.fail] = FAIL_FAILED;
    c.set(f, c.after);
    c.draw();
    c.draw();
    EXPECT_NEAR(c.shown(), c.before, 0.05) << "frozen while failed";
    f.fail_stat[c.fail] = 0;
    c.draw();
    EXPECT_NEAR(c.shown(), c.after, 0.05) << "live again once mended";
  }
}

// ---------------------------------------------------------------------------
// Flight director
// ---------------------------------------------------------------------------

TEST_F(Instr, CrossPointerFlightDirectorBars)
{
  // The electronic attitude with a two-bar director: the vertical bar moves
  // across by the bank command, the horizontal one up by the pitch command,
  // each held to its stop; a mode held by the autopilot's 10 commands nothing.
  pln[0].has_DC_fd = 1;
  pln[0].has_SC_fd = 0;
  flt[0].phi = 10;
  flt[0].the = 2;
  const struct {
    int fd_mode, mode_hdg, mode_alt;
    float roll, pitch;   // the director's wanted bank and pitch
    float x, y;
  } cases[] = {
      {1, 2, 2, 22, 8, 12, 6},     {1, 2, 2, -5, -7, -15, -9}, {1, 2, 2, 80, 40, 45, 20},
      {1, 10, 2, 22, 8, 0, 6},     {1, 2, 10, 22, 8, 12, 0},   {0, 2, 2, 22, 8, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fd_mode << " " << c.mode_hdg << " " << c.mode_alt << " " << c.roll
                                      << " " << c.pitch);
    set.fd_mode = c.fd_mode;
    set.mode_hdg = c.mode_hdg;
    set.mode_alt = c.mode_alt;
    nav.fd_roll = c.roll;
    nav.fd_pitch = c.pitch;
    clear_frame();
    at_centre(91, [] { update_arthoriz(0); });
    const cross b = cross_bars(six::read_window(), c.x, c.y);
    EXPECT_NEAR(b.x, c.x, 0.6);
    EXPECT_NEAR(b.y, c.y, 0.6);
  }
  pln[0].has_DC_fd = 0;
  set.fd_mode = 0;
}

TEST_F(Instr, SingleCueCommandBarRisesAndTiltsWithTheCommand)
{
  pln[0].has_SC_fd = 1;
  pln[0].has_DC_fd = 0;
  set.fd_mode = 1;
  set.mode_hdg = set.mode_alt = 2;
  flt[0].phi = 10;
  flt[0].the = 2;
  const struct {
    float roll, pitch;
    float rise, tilt;   // px up, degrees clockwise
  } cases[] = {{10, 2, 0, 0}, {25, 8, 6 * 1.6333f, 15}, {0, -1, -3 * 1.6333f, -10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.roll << " " << c.pitch);
    nav.fd_roll = c.roll;
    nav.fd_pitch = c.pitch;
    clear_frame();
    at_centre(91, [] { update_arthoriz(0); });
    const six::frame f = six::read_window();
    // The bar's pixels: their mean height and the line through them.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int y = -40; y <= 40; y++)
      for (int x = -50; x <= 50; x++)
        if (six::near(f.at((int)kCx + x, (int)kCy + y), six::kOrange, 40)) {
          const double X = x + 0.5, Y = y + 0.5;
          n++, sx += X, sy += Y, sxx += X * X, sxy += X * Y;
        }
    ASSERT_GT(n, 100);
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    // The bar reaches from 9 px below its pivot row to 1 above, so its
    // middle sits 4 below the pivot, and the tilt about the instrument's
    // centre carries the middle round with it.
    EXPECT_NEAR(sy / n, (c.rise - 4) * cos(c.tilt * M_PI / 180), 0.5);
    EXPECT_NEAR(-atan(slope) * 180 / M_PI, c.tilt, 1.0);
  }
  pln[0].has_SC_fd = 0;
  set.fd_mode = 0;
}
