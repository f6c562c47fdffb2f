// test_P_LEVER.cpp -- the panel's knobs, levers, flaps and trims: knob
// rates and ranges, the lever positions set by the mouse, joint drag, beta
// only past the drag delay, the speed-brake steps, flap detents and the
// trim wheels' rates from the keys and the panel buttons.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "PROPEL.h"
#include "P_LEVER.h"
#include "P_UPDATE.h"
#include "test_KL_GRAPH_util.h"

namespace {

class Levers : public ::testing::Test {
 protected:
  void SetUp() override
  {
    clear_frame();
    // Plain white sheets in every texture slot the heads draw from.
    static std::vector<unsigned char> px(512 * 512 * 4, 255);
    for (int t : {300, 301, 302, 303, 304, 305, 306}) OGL_load_tex("white", t, 0, GL_RGBA, 512, 512, px.data());
    ins_size = 1;
    panel_org_x = 0;
    mnw.win_x = 300;
    mnw.win_y = 200;
    mnw.menu_up = -1;
    release();
    mnw.prd = 0.05f;
    mnw.elapsed_time = 50;
    msc.show_hotspots = 0;
    acft_struct& a = pln[0];
    a.num_engines = 2;
    a.ac_type = 0;
    a.vectEQ = 0;
    for (int e = 0; e < 2; e++) {
      a.prop_type[e] = 0;
      a.en_type[e] = 2;
      a.revthrust_eq[e] = 1;
      flt[0].ENGN_propmode[e] = PROPMODE_NORMAL;
      flt[0].ENGN_thro[e] = 0;
      flt[0].fail_stat[FAIL_REVERSER0 + e] = 0;
    }
    a.has_beta = 1;
    a.throtmax_FWD = 1;
    a.throtmax_REV = 0.5f;
    con.thro_x_ctr = con.prop_x_ctr = con.mixt_x_ctr = con.heat_x_ctr = con.cowl_x_ctr = -1000;
  }
  void TearDown() override { ins_type = -1; release(); }
  static void release() { mnw.mouse_clicked = mnw.now_dragging = mnw.delay_dragging = 0; }
  // The mouse at (dx, dy) from the slot centre, pressed (clicked 1 on the
  // frame of the press).
  static void mouse(float dx, float dy, int clicked, int delay = 0)
  {
    mnw.mx = mnw.win_x + dx;
    mnw.my = mnw.win_y + dy;
    mnw.mouse_clicked = clicked;
    mnw.now_dragging = 1;
    mnw.delay_dragging = delay;
  }
};

TEST_F(Levers, KnobsStepOnAClickAndTurnAtTheirRateWhenHeld)
{
  struct knob_case { int code; float* field; float start; float dx; int delay; float want; };
  const knob_case cases[] = {
      {39, &set.cockpit_light, 0.5f, 5, 0, 0.55f},
      {39, &set.cockpit_light, 0.5f, -5, 1, 0.5f - 0.3f * 0.05f},
      {40, &set.hud_brt, 0.5f, 5, 0, 1},   // any turn reaches an end
      {40, &set.hud_brt, 0.5f, -5, 0, 0.1f},
      {41, &nav.sea_press_HG, 29.92f, 5, 0, 29.93f},
      {42, &nav.OBS[0], 359.5f, 5, 0, 0.5f},   // wraps past north
      {43, &nav.OBS[1], 0.5f, -5, 0, 359.5f},
      {44, &nav.card[2], 10, 5, 0, 9},         // the card turns against the knob
      {45, &nav.card[3], 10, -5, 1, 10 + 30 * 0.05f},
      {46, &nav.radalt_bug, 200, 5, 1, 200 + 100 * 0.05f},
      {46, &nav.radalt_bug, 500, 5, 1, 500 + 500 * 0.05f},
      {46, &nav.radalt_bug, 5, -5, 0, 0},
      {46, &nav.radalt_bug, 2490, 5, 1, 2500},
  };
  for (const auto& c : cases) {
    *c.field = c.start;
    mouse(c.dx, c.dx, c.delay ? 0 : 1, c.delay);
    ins_type = c.code;
    update_rhe();
    EXPECT_NEAR(*c.field, c.want, 1e-4) << c.code << " from " << c.start;
  }
}

TEST_F(Levers, CourseKnobOfTheHsiSourceTurnsThatCourse)
{
  nav.OBS[0] = nav.OBS[1] = nav.OBS[4] = 100;
  nav.HSIsel = 2;
  mouse(5, 5, 1);
  ins_type = 375;
  update_rhe();
  EXPECT_FLOAT_EQ(nav.OBS[4], 101) << "the GPS course is receiver 4";
  EXPECT_FLOAT_EQ(nav.OBS[0], 100);
  nav.HSIsel = 1;
  update_rhe();
  EXPECT_FLOAT_EQ(nav.OBS[1], 101);
}

TEST_F(Levers, DecisionHeightDragsAtItsTwoRates)
{
  // One second of holding the knob up, in frames of 0.05 s.
  for (float start : {0.0f, 500.0f}) {
    nav.radalt_bug = start;
    ins_type = 46;
    for (int k = 0; k < 20; k++) {
      mouse(5, 5, 0, 1);
      update_rhe();
    }
    EXPECT_NEAR(nav.radalt_bug, start < 500 ? 100 : 1000, 0.5) << start;
  }
}

TEST_F(Levers, MixtureFollowsTheMouseWithinItsEnds)
{
  // Travel 100: the lever runs 45 .. -45 about the centre.
  flt[0].ENGN_mixt[1] = 0.3f;
  ins_type = 52;
  const struct { float dy, want; } cases[] = {{45, 1}, {-45, 0}, {0, 0.5f}, {22.5f, 0.75f}, {52, 1}};
  for (const auto& c : cases) {
    mouse(0, c.dy, 1);
    update_econs(1, 100);
    EXPECT_NEAR(flt[0].ENGN_mixt[1], c.want, 1e-4) << c.dy;
  }
  mouse(30, 0, 1);   // beside the lever
  update_econs(1, 100);
  EXPECT_NEAR(flt[0].ENGN_mixt[1], 1, 1e-4) << "beside the lever nothing moves";
}

TEST_F(Levers, JointDragMovesEveryLeverOfTheKind)
{
  // Two mixture levers at panel x 200 and 260; the joint band at 230.
  con.mixt_x_ctr = 230;
  flt[0].ENGN_mixt[0] = 0.9f;
  flt[0].ENGN_mixt[1] = 0.1f;
  ins_type = 52;
  const float xs[2] = {200, 260};
  for (int e = 0; e < 2; e++) {
    mnw.win_x = panel_org_x + xs[e];
    mnw.mx = panel_org_x + 230;
    mnw.my = mnw.win_y - 45;   // the bottom: lean
    mnw.now_dragging = 1;
    update_econs(e, 100);
  }
  EXPECT_NEAR(flt[0].ENGN_mixt[0], 0, 1e-4);
  EXPECT_NEAR(flt[0].ENGN_mixt[1], 0, 1e-4);
}

TEST_F(Levers, TurbopropBetaOnlyPastTheDragDelay)
{
  ins_type = 48;
  // A quick click at the bottom of the lever: back to normal at idle.
  mouse(0, -45, 1, 0);
  update_econs(0, 100);
  EXPECT_EQ(flt[0].ENGN_propmode[0], PROPMODE_NORMAL);
  EXPECT_EQ(flt[0].ENGN_thro[0], 0);

  // Held past the drag delay, in the beta band (lever 0.4 of its travel).
  mouse(0, -45 + 0.4f * 90, 0, 1);
  update_econs(0, 100);
  EXPECT_EQ(flt[0].ENGN_propmode[0], PROPMODE_BETA);

  // Held at the bottom past the delay: reverse.
  mouse(0, -45, 0, 1);
  update_econs(0, 100);
  EXPECT_EQ(flt[0].ENGN_propmode[0], PROPMODE_REVERSE);

  // Forward thrust from the top half, held or clicked.
  mouse(0, 45, 1, 0);
  update_econs(0, 100);
  EXPECT_EQ(flt[0].ENGN_propmode[0], PROPMODE_NORMAL);
  EXPECT_NEAR(flt[0].ENGN_thro[0], 1, 1e-4);
  EXPECT_EQ(flt[0].ENGN_propmode[1], PROPMODE_NORMAL) << "the other engine is its own lever";
  EXPECT_EQ(flt[0].ENGN_thro[1], 0);
}

TEST_F(Levers, SpeedBrakeStepsByHalvesWhenPowered)
{
  const struct { float v; int engines, autos; float want; } cases[] = {
      {0.3f, 2, 0, 0.5f}, {0.2f, 2, 0, 0},    {0.75f, 2, 0, 1},   {-0.5f, 2, 0, 0},
      {-0.5f, 2, 1, -0.5f}, {-0.3f, 2, 1, -0.5f}, {0.3f, 0, 0, 0.3f}, {-0.4f, 0, 1, -0.4f},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(speed_brake_request(c.v, c.engines, c.autos), c.want) << c.v << " " << c.engines;

  // Through the lever (travel 100: ends 37 and -17): a glider's 0.1.
  pln[0].num_engines = 0;
  pln[0].autosbrkEQ = 0;
  ins_type = 56;
  mouse(0, 37 - 0.6f * 54 / 1.5f, 1);
  update_econs(0, 100);
  EXPECT_NEAR(flt[0].sbrkrqst, -0.5f + 0.6f, 1e-3) << "continuous without engines";
}

TEST_F(Levers, FlapDetentsSnapTheRequest)
{
  const float dn[4] = {0, 10, 20, 40};
  const struct { float req, want; } cases[] = {
      {0.1f, 0}, {0.13f, 0.25f}, {0.3f, 0.25f}, {0.4f, 0.5f}, {0.74f, 0.5f}, {0.76f, 1}, {1, 1},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(flap_detent_snap(c.req, dn, 3), c.want) << c.req;
  const float same[3] = {15, 15, 15};
  EXPECT_FLOAT_EQ(flap_detent_snap(0.3f, same, 2), 0.3f) << "no spread: no snapping to one half";
  EXPECT_FLOAT_EQ(flap_detent_snap(0.7f, dn, 0), 0.7f) << "a single detent";

  // Through the handle: a click near the bottom (full flap).
  acft_struct& a = pln[0];
  a.flap_detents = 3;
  for (int i = 0; i < 4; i++) a.flap_dn[i] = dn[i];
  flt[0].flaprqst = 0;
  ins_type = 62;
  mouse(0, -24, 1);
  update_flaps();
  EXPECT_FLOAT_EQ(flt[0].flaprqst, 1);
  mouse(0, 14, 1);   // a quarter of the way down
  update_flaps();
  EXPECT_FLOAT_EQ(flt[0].flaprqst, 0.25f);
}

TEST_F(Levers, TrimsTakeTheirTimeFromKeys)
{
  const struct { int key_up, key_down; float* field; float lo, hi, seconds; } cases[] = {
      {20, 21, &flt[0].elv_trim, -1, 1, 20},
      {26, 24, &flt[0].rud_trim, -1, 1, 10},
      {29, 27, &flt[0].ail_trim, -1, 1, 10},
      {22, 23, &flt[0].rot_trim, 0, 1, 5},
  };
  mnw.prd = 0.01f;
  for (const auto& c : cases) {
    *c.field = c.lo;
    const int frames = (int)lroundf(c.seconds / mnw.prd);
    for (int k = 0; k < frames - 2; k++) update_trims(c.key_up);
    EXPECT_LT(*c.field, c.hi) << c.key_up << " not there before its time";
    for (int k = 0; k < 4; k++) update_trims(c.key_up);
    EXPECT_FLOAT_EQ(*c.field, c.hi) << c.key_up << " there at its time, held at the end";
    update_trims(c.key_down);
    EXPECT_NEAR(*c.field, c.hi - (c.hi - c.lo) / c.seconds * mnw.prd, 1e-5) << c.key_down;
  }
  update_trims(25);   // not a trim key
  EXPECT_EQ(ins_type, 72) << "the last trim key chose the rotor wheel";
}

TEST_F(Levers, TrimButtonsOnTheWheelAndTheWheelTurns)
{
  flt[0].elv_trim = 0;
  flt[0].rud_trim = 0;
  // Elevator: the lower button trims down, the upper up.
  ins_type = 66;
  mouse(0, 15, 1);
  update_trims(-1);
  EXPECT_NEAR(flt[0].elv_trim, -0.1f * mnw.prd, 1e-6);
  mouse(0, -15, 1);
  update_trims(-1);
  mnw.mouse_clicked = 0;   // still held, before the drag delay
  update_trims(-1);
  EXPECT_NEAR(flt[0].elv_trim, 0, 1e-6) << "held before the drag delay: one step per click";
  // Rudder: the right button trims right.
  ins_type = 68;
  mouse(15, 0, 0, 1);
  for (int k = 0; k < 3; k++) update_trims(-1);
  EXPECT_NEAR(flt[0].rud_trim, 3 * 0.2f * mnw.prd, 1e-6);
  EXPECT_GT(trim_wheel_phase(68), 0) << "the wheel turns while the trim moves";

  // The turning stops half a second after the last movement.
  release();
  const float phase = trim_wheel_phase(68);
  mnw.elapsed_time += 0.6f;
  update_trims(-1);
  EXPECT_FLOAT_EQ(trim_wheel_phase(68), phase);
}

}  // namespace
