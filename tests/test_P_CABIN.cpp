// test_P_CABIN.cpp -- the reaction-control buttons (on the panel and from
// the joystick's commands) and the pressurisation panel: the highest
// altitude the set cabin can be held to, against values worked by hand
// from the standard density table, the two selectors' limits, and the
// cabin's altimeter and climb needle read back from the window while the
// aircraft's own instruments have failed.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FLTUTIL.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_JOY.h"
#include "Kl_MNW.h"
#include "P_CABIN.h"
#include "P_UPDATE.h"
#include "test_KL_GRAPH_util.h"

namespace {

void empty_panel()
{
  acft_struct& a = pln[0];
  for (int s = 0; s < ACF_PANEL_SLOTS; s++) {
    a.ins_type[s] = -1;
    a.ins_size[s] = 1;
    a.ins_x[s] = a.ins_y[s] = 0;
    a.ins_delx[s] = a.ins_dely[s] = 0;
  }
}

void mouse(float x, float y, int clicked, int held, int past_delay = 0)
{
  mnw.mx = x;
  mnw.my = y;
  mnw.mouse_clicked = clicked;
  mnw.now_dragging = held;
  mnw.delay_dragging = past_delay;
}

void white_sheets()
{
  static std::vector<unsigned char> px(512 * 512 * 4, 255);
  for (int t : {300, 301, 302, 303, 304, 305}) OGL_load_tex("white", t, 0, GL_RGBA, 512, 512, px.data());
}

bool lit(int x, int y) { return !px_near(read_px(x, y), 0, 0, 0, 20); }

// Standard density at a table point, kg/m^3 (the table holds slug/ft^3).
double table_rho(double slug) { return slug * con.endtomed; }
// The height (ft) on the table segment lo_ft..lo_ft + 10000 where the
// density falls from rho_lo to rho_hi (slug/ft^3) to reach rho (kg/m^3).
double on_segment(double lo_ft, double rho_lo, double rho_hi, double rho)
{
  return lo_ft + 10000 * (table_rho(rho_lo) - rho) / (table_rho(rho_lo) - table_rho(rho_hi));
}

class Cabin : public ::testing::Test {
 protected:
  void SetUp() override
  {
    clear_frame();
    empty_panel();
    panel_handlers = panel_handlers_default;
    mnw.planet = 0;
    set.battery = 1;
    set.avionics = 1;
    set.warn_text = 0;
    mnw.menu_up = -1;
    mouse(-999, -999, 0, 0);
    msc.show_hotspots = 0;
    mnw.prd = 0.1f;
    con.view_is_external = 0;
    con.metric_press = 0;
    pln[0].cus_rnd_use[3] = 0;
    for (int& s : flt[0].fail_stat) s = 0;
    flt[0].rocket_mode = 0;
    flt[0].rocket_timeout = 0;
    white_sheets();
  }
  void TearDown() override
  {
    panel_handlers = panel_handlers_default;
    JOY_host.update_rocket = nullptr;
    ins_type = -1;
  }
  static void slot(int s, int code, float x = 400, float y = 300)
  {
    pln[0].ins_type[s] = code;
    pln[0].ins_x[s] = x;
    pln[0].ins_y[s] = y;
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Thrusters
// ---------------------------------------------------------------------------

TEST_F(Cabin, PanelButtonFiresItsThrusterWhileHeld)
{
  mnw.elapsed_time = 40;
  mnw.prd = 0.25f;
  for (int code = 380; code <= 385; code++) {
    empty_panel();
    slot(0, 377, 200, 300);   // another button elsewhere on the panel
    slot(1, code, 500, 300);
    flt[0].rocket_mode = 0;
    flt[0].rocket_timeout = 0;
    mouse(500 + 11, 300 - 11, 0, 1);   // inside the half-size 12 square
    update_panel();
    EXPECT_EQ(flt[0].rocket_mode, code);
    EXPECT_FLOAT_EQ(flt[0].rocket_timeout, 40.5f) << "two frame periods ahead";

    flt[0].rocket_mode = 0;
    flt[0].rocket_timeout = 0;
    mouse(500 + 14, 300, 0, 1);   // just outside it
    update_panel();
    EXPECT_EQ(flt[0].rocket_mode, 0) << code;
    mouse(500, 300, 0, 0);   // on it, the button up
    update_panel();
    EXPECT_EQ(flt[0].rocket_mode, 0) << code;
  }
}

TEST_F(Cabin, JoystickThrusterCommandsLastTwoFrames)
{
  JOY_host.update_rocket = update_rocket;
  mnw.prd = 0.25f;
  mouse(-999, -999, 0, 0);
  const struct { int command, code; } cases[] = {
      {86, 384}, {87, 385}, {88, 383}, {89, 382}, {90, 381}, {91, 380}};
  for (const auto& c : cases) {
    mnw.elapsed_time = 100;
    flt[0].rocket_mode = 0;
    JOY_press_always(c.command);
    EXPECT_EQ(flt[0].rocket_mode, c.code) << c.command;
    // Released now: one frame later it still fires, two frames later not.
    mnw.elapsed_time += mnw.prd;
    EXPECT_GT(flt[0].rocket_timeout, mnw.elapsed_time) << c.command;
    mnw.elapsed_time += mnw.prd;
    EXPECT_FALSE(flt[0].rocket_timeout > mnw.elapsed_time) << c.command;
  }
  // Held on, every frame extends it.
  mnw.elapsed_time = 200;
  for (int k = 0; k < 5; k++) {
    JOY_press_always(86);
    mnw.elapsed_time += mnw.prd;
    EXPECT_GT(flt[0].rocket_timeout, mnw.elapsed_time);
  }
}

TEST_F(Cabin, UpdateRocketAnswersWhetherItFired)
{
  mnw.elapsed_time = 10;
  EXPECT_EQ(update_rocket(0, 382, 0.5f), 1);
  EXPECT_EQ(flt[0].rocket_mode, 382);
  EXPECT_FLOAT_EQ(flt[0].rocket_timeout, 10.5f);
  EXPECT_EQ(update_rocket(3, 381, 1), 1) << "another aircraft slot";
  EXPECT_EQ(flt[3].rocket_mode, 381);
  EXPECT_EQ(flt[0].rocket_mode, 382) << "the user's aircraft untouched";
  EXPECT_EQ(update_rocket(-1, 380, 1), 0) << "no such slot";
  EXPECT_EQ(update_rocket(ACFT_SLOTS, 380, 1), 0);
  ins_type = 383;
  mouse(-999, -999, 0, 0);
  EXPECT_EQ(update_rocket(0, 0, 1), 0) << "a panel button not held";
  EXPECT_EQ(flt[0].rocket_mode, 382);
}

// ---------------------------------------------------------------------------
// Maximum allowable altitude
// ---------------------------------------------------------------------------

TEST_F(Cabin, MaximumAltitudeWhereTheDensityMeetsTheCabinLessTheDifference)
{
  // Cabin density at a table point or half-way; the target density is the
  // cabin's less 1.225 kg/m^3 per 101325 Pa of difference, and the answer
  // lies on the table segment named.
  const double rho5000 = (table_rho(0.0023769) + table_rho(0.001756)) / 2;
  const double rho12500 = table_rho(0.001756) + 0.25 * (table_rho(0.001267) - table_rho(0.001756));
  const struct {
    float cabin_ft, diff_pa;
    double want_ft;
  } cases[] = {
      {10000, 40000, on_segment(30000, 0.0008907, 0.0005873, table_rho(0.001756) - 1.225 * 40000 / 101325)},
      {0, 20000, on_segment(0, 0.0023769, 0.001756, table_rho(0.0023769) - 1.225 * 20000 / 101325)},
      {5000, 30000, on_segment(10000, 0.001756, 0.001267, rho5000 - 1.225 * 30000 / 101325)},
      // A strong cabin at its highest setting: far above the cabin.
      {12500, 55000, on_segment(50000, 0.0003639, 0.0002256, rho12500 - 1.225 * 55000 / 101325)},
  };
  for (const auto& c : cases) {
    const float got = max_allowable_altitude(c.cabin_ft * 0.3048f, c.diff_pa);
    EXPECT_NEAR(got * con.mtrstoft, c.want_ft, 0.3) << c.cabin_ft << " ft, " << c.diff_pa << " Pa";
  }
}

TEST_F(Cabin, MaximumAltitudeEdges)
{
  EXPECT_FLOAT_EQ(max_allowable_altitude(2000, 0), 2000) << "no difference: the cabin itself";
  EXPECT_FLOAT_EQ(max_allowable_altitude(0, 0), 0);
  const float top = 99900 * 0.3048f;
  // The cabin at sea level holds 101325 Pa x rho(0) / 1.225.
  const float sea_pa = (float)(table_rho(0.0023769) / 1.225 * 101325);
  for (float diff : {sea_pa, sea_pa + 1, 200000.0f, 1e9f}) {
    const float h = max_allowable_altitude(0, diff);
    EXPECT_TRUE(std::isfinite(h)) << diff;
    EXPECT_FLOAT_EQ(h, top) << "the window's highest figure, " << diff << " Pa";
  }
  EXPECT_FLOAT_EQ(max_allowable_altitude(3810, 90000), top) << "above the cabin's own pressure";
}

// ---------------------------------------------------------------------------
// Selectors
// ---------------------------------------------------------------------------

TEST_F(Cabin, AltitudeSelectorStepsAndStopsAtItsEnds)
{
  slot(0, 418);
  pln[0].max_press_diff = 40000;
  // A click on the upper side of the knob adds 10 m, on the lower side takes 10 m.
  set.cabin_alt_set_mtr = 1000;
  mouse(400 + 4, 300 - 19 + 4, 1, 1);
  update_panel();
  EXPECT_NEAR(set.cabin_alt_set_mtr, 1010, 1e-3);
  mouse(400 - 4, 300 - 19 - 4, 1, 1);
  update_panel();
  EXPECT_NEAR(set.cabin_alt_set_mtr, 1000, 1e-3);
  const struct { float from, x, y, want; } held[] = {
      {3800, 4, 4, 3810},    // 250 m/s x 0.1 s would pass 12,500 ft
      {3790, 4, 4, 3810},
      {10, -4, -4, 0},
      {500, -4, -4, 475},
  };
  for (const auto& c : held) {
    set.cabin_alt_set_mtr = c.from;
    mouse(400 + c.x, 300 - 19 + c.y, 0, 1, 1);
    update_panel();
    EXPECT_NEAR(set.cabin_alt_set_mtr, c.want, 0.01) << c.from;
  }
  // The window's figure follows the set altitude and the aircraft's cabin.
  set.cabin_alt_set_mtr = 3048;
  mouse(-999, -999, 0, 0);
  update_panel();
  const double want_ft = on_segment(30000, 0.0008907, 0.0005873, table_rho(0.001756) - 1.225 * 40000 / 101325);
  EXPECT_NEAR(set.max_allowable_alt * con.mtrstoft, want_ft, 0.3);
  pln[0].max_press_diff = 0;
  update_panel();
  EXPECT_FLOAT_EQ(set.max_allowable_alt, 3048);
}

TEST_F(Cabin, RateSelectorStopsAt250And2500FeetAMinute)
{
  slot(0, 419);
  const float lo = 250 * con.fpmtomsc, hi = 2500 * con.fpmtomsc;
  const struct { float from, x, y, want; } held[] = {
      {12.6f, 5, 5, hi}, {hi, 5, 5, hi}, {1.3f, -5, -5, lo}, {5, -5, -5, 4.75f}, {5, 5, 5, 5.25f},
  };
  for (const auto& c : held) {
    set.cabin_vvi_set_msc = c.from;
    mouse(400 + c.x, 300 + c.y, 0, 1, 1);
    update_panel();
    EXPECT_NEAR(set.cabin_vvi_set_msc, c.want, 1e-4) << c.from;
  }
  EXPECT_NEAR(lo, 1.27, 1e-6);
  EXPECT_NEAR(hi, 12.7, 1e-5);
}

// ---------------------------------------------------------------------------
// Cabin gauges
// ---------------------------------------------------------------------------

TEST_F(Cabin, CabinGaugesShowTheCabinWhileTheAircraftsHaveFailed)
{
  flit_struct& f = flt[0];
  f.fail_stat[3] = FAIL_FAILED;   // altimeter
  f.fail_stat[6] = FAIL_FAILED;   // static system and climb indicator
  f.h_ind = 0;
  f.vh_ind = -3000 * con.fpmtomsc;
  slot(0, 420, 300, 300);
  slot(1, 421, 600, 300);
  // 2,500 ft turns the thousands needle a quarter round (right); 1,125 ft/min
  // sets the climb needle straight up (80 degrees a thousand ft/min from the
  // left).
  set.cabin_alt_act_mtr = 2500 * 0.3048f;
  set.cabin_vvi_act_msc = 1125 * con.fpmtomsc;
  update_panel();
  EXPECT_TRUE(lit(300 + 50, 300)) << "altimeter needle to the right";
  EXPECT_FALSE(lit(300 - 50, 300));
  EXPECT_FALSE(lit(300, 300 + 50)) << "not the aircraft's 0 ft";
  EXPECT_TRUE(lit(600, 300 + 50)) << "climb needle straight up";
  EXPECT_FALSE(lit(600, 300 - 50));
  EXPECT_FALSE(lit(600 - 50, 300)) << "not the aircraft's descent";
  EXPECT_FLOAT_EQ(f.h_ind, 0) << "the aircraft's readings are put back";
  EXPECT_FLOAT_EQ(f.vh_ind, -3000 * con.fpmtomsc);

  // A level cabin: the climb needle points left.
  clear_frame();
  set.cabin_vvi_act_msc = 0;
  update_panel();
  EXPECT_TRUE(lit(600 - 50, 300));
  EXPECT_FALSE(lit(600, 300 + 50));
}
