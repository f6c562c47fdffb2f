// test_P_GAUGES.cpp -- the generic gauge and the flight, heading and
// navigation instruments: needle laws and angles worked out by hand, the
// engine each gauge shows, failures that freeze readings, and the guards
// against degenerate ranges and non-number inputs.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include <cmath>

#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "P_GAUGES.h"
#include "P_INSTR.h"
#include "P_UPDATE.h"
#include "test_KL_GRAPH_util.h"

namespace {

class Gauges : public ::testing::Test {
 protected:
  void SetUp() override
  {
    clear_frame();
    // Plain white sheets in every texture slot the instruments draw from.
    static std::vector<unsigned char> px(512 * 512 * 4, 255);
    for (int t : {300, 301, 302, 303, 304, 305, 306}) OGL_load_tex("white", t, 0, GL_RGBA, 512, 512, px.data());
    ins_size = 1;
    acft_struct& a = pln[0];
    a.asi_kts = 1;
    a.vectEQ = 0;
    a.ac_type = 0;
    for (int q = 0; q < ACF_CUS_INSTS; q++) a.cus_rnd_use[q] = 0;
    set.view_bmp_avail[0] = 1;
    flt[0].fail_stat[1] = flt[0].fail_stat[2] = flt[0].fail_stat[3] = flt[0].fail_stat[6] = 0;
    flt[0].frm_ice = 0;
    mnw.prd = 0.1f;
  }
  void TearDown() override
  {
    ins_type = -1;
    set.view_bmp_avail[0] = 1;
  }
  static void power(bool on)
  {
    set.battery = on;
    set.avionics = on;
    flt[0].fail_stat[FAIL_ELECTRICAL] = 0;
    flt[0].ENGN_bat_volt[0] = on ? 24 : 0;
  }
};

TEST_F(Gauges, PresetAirspeedDialLaws)
{
  const struct { int code; float v, angle; } cases[] = {
      {74, 40, 30},  {74, 120, 206}, {74, 200, 320}, {74, 220, 343.8f}, {74, 240, 360},
      {75, 30, 10.5f}, {75, 140, 172}, {75, 300, 336}, {78, 0, 0},
  };
  for (const auto& c : cases) {
    ins_type = c.code;
    EXPECT_NEAR(a_of_v(c.v), c.angle, 0.1) << c.code << " at " << c.v;
  }
}

TEST_F(Gauges, AdaptiveAirspeedDialOwnImageAndComposed)
{
  acft_struct& a = pln[0];
  a.Vso = 50;
  a.Vne = 160;
  gauge_desc g;
  ASSERT_TRUE(gauge_of(80, 0, &g));
  EXPECT_FLOAT_EQ(g.lo, 30);
  EXPECT_FLOAT_EQ(g.hi, 180);
  EXPECT_NEAR(gauge_pos(g, 105), 165, 0.01);

  // With its own image the dial draws no scale and the needle uses 30..180.
  flt[0].v_ind = 105;
  ins_type = 80;
  update_eng_asi(80, 0, 0, 0, 0);
  EXPECT_NEAR(n_ang_asi, 165, 0.01);

  // Composed: marks every 5 from 40, majors every 20, and the law from 40.
  set.view_bmp_avail[0] = 0;
  const scale_steps s = scale_steps_of(gauge_span(g));
  EXPECT_FLOAT_EQ(s.w, 20);
  EXPECT_FLOAT_EQ(s.m, 5);
  float v[GAUGE_MARKS_MAX];
  int major[GAUGE_MARKS_MAX];
  const int n = gauge_marks(g, s, v, major, GAUGE_MARKS_MAX);
  ASSERT_EQ(n, 29);   // 40, 45, .. 180
  EXPECT_FLOAT_EQ(v[0], 40);
  EXPECT_EQ(major[0], 1);
  EXPECT_EQ(major[1], 0);
  EXPECT_FLOAT_EQ(v[4], 60);
  EXPECT_EQ(major[4], 1);
  update_eng_asi(80, 0, 0, 0, 0);
  EXPECT_NEAR(n_ang_asi, 153.21, 0.01);
}

TEST_F(Gauges, PitotFailureFreezesTheAirspeedNeedle)
{
  ins_type = 74;
  flt[0].v_ind = 120;
  update_eng_asi(74, 0, 0, 0, 0);
  EXPECT_NEAR(n_ang_asi, 206, 0.1);
  flt[0].fail_stat[1] = FAIL_FAILED;
  flt[0].v_ind = 40;
  update_eng_asi(74, 0, 0, 0, 0);
  EXPECT_NEAR(n_ang_asi, 206, 0.1);
  flt[0].fail_stat[1] = 0;
  update_eng_asi(74, 0, 0, 0, 0);
  EXPECT_NEAR(n_ang_asi, 30, 0.1);
}

TEST_F(Gauges, EachGaugeShowsTheNextEngineWithItsQuantity)
{
  acft_struct& a = pln[0];
  a.num_engines = 4;
  const int types[4] = {4, 4, 0, 0};
  for (int i = 0; i < 4; i++) a.en_type[i] = types[i];
  int counter = -1;
  ins_type = 295;   // N1
  int got[4];
  for (int& e : got) e = get_next_eng(&counter);
  EXPECT_EQ(got[0], 0);
  EXPECT_EQ(got[1], 1);
  EXPECT_EQ(got[2], 0);
  EXPECT_EQ(got[3], 1);
  counter = -1;
  ins_type = 296;   // manifold pressure
  EXPECT_EQ(get_next_eng(&counter), 2);
  EXPECT_EQ(get_next_eng(&counter), 3);
  // No engine with the quantity: 0 after eight refusals.
  counter = -1;
  ins_type = 297;   // EPR on piston engines only
  for (int& t : a.en_type) t = 0;
  EXPECT_EQ(get_next_eng(&counter), 0);
}

TEST_F(Gauges, RpmDialSpansTwelveTenthsOfTheRedline)
{
  pln[0].RSC_redline_eng = 2700 * con.rpmtorsc;
  gauge_desc g;
  ASSERT_TRUE(gauge_of(294, 0, &g));
  EXPECT_NEAR(g.hi, 3240, 0.5);
  EXPECT_NEAR(gauge_pos(g, 2430), 67.5, 0.02);
  EXPECT_NEAR(gauge_pos(g, 99999), 135, 1e-4);   // held at the end of the sweep
}

TEST_F(Gauges, DegenerateRangesStayFiniteAndBounded)
{
  acft_struct& a = pln[0];
  set.view_bmp_avail[0] = 0;   // composed: scales are drawn live
  a.face_jet = 0;
  a.tmax = 50000;
  gauge_desc g;
  ASSERT_TRUE(gauge_of(297, 0, &g));
  EXPECT_TRUE(std::isfinite(g.hi));
  EXPECT_GE(g.hi, g.lo + 1);
  ins_type = 297;
  update_eng_asi(297, 0, 0, 0, 0);   // draws and returns

  // A custom range millions wide, with a tiny dial sweep: bounded marks.
  a.cus_rnd_use[GQ_N1] = 1;
  a.cus_rnd_lo_val[GQ_N1] = 0;
  a.cus_rnd_hi_val[GQ_N1] = 9e9f;
  a.cus_rnd_lo_ang[GQ_N1] = 0;
  a.cus_rnd_hi_ang[GQ_N1] = 0.0001f;
  ASSERT_TRUE(gauge_of(295, 0, &g));
  float v[GAUGE_MARKS_MAX];
  int major[GAUGE_MARKS_MAX];
  EXPECT_LE(gauge_marks(g, scale_steps_of(gauge_span(g)), v, major, GAUGE_MARKS_MAX), GAUGE_MARKS_MAX);
  ins_type = 295;
  update_eng_asi(295, 0, 0, 0, 0);

  // Equal custom ends widen to one unit.
  a.cus_rnd_lo_val[GQ_N1] = a.cus_rnd_hi_val[GQ_N1] = 50;
  ASSERT_TRUE(gauge_of(295, 0, &g));
  EXPECT_FLOAT_EQ(g.hi, 51);
}

TEST_F(Gauges, AltimeterHandsBaroWindowAndFailure)
{
  flt[0].h_ind = 12345 / con.mtrstoft;
  ins_type = 94;
  update_altitude();
  EXPECT_NEAR(n_ang[0], 4444.2, 0.3);
  EXPECT_NEAR(n_ang[1], 444.42, 0.03);
  EXPECT_NEAR(n_ang[2], 44.442, 0.003);
  flt[0].fail_stat[3] = FAIL_FAILED;
  flt[0].h_ind = 0;
  update_altitude();
  EXPECT_NEAR(n_ang[0], 4444.2, 0.3);   // frozen
  flt[0].fail_stat[3] = 0;
  update_altitude();
  EXPECT_NEAR(n_ang[0], 0, 1e-3);

  // Equal calibration ends widen as the gauges' do, and stay finite.
  acft_struct& a = pln[0];
  a.cus_rnd_use[GQ_ALTIMETER] = 1;
  a.cus_rnd_lo_val[3] = a.cus_rnd_hi_val[3] = 1000;
  a.cus_rnd_lo_ang[3] = 0;
  a.cus_rnd_hi_ang[3] = 36;
  flt[0].h_ind = 100 / con.mtrstoft;
  update_altitude();
  EXPECT_NEAR(n_ang[0], 3600, 1);
}

TEST_F(Gauges, VerticalSpeedNeedleLaw)
{
  EXPECT_FLOAT_EQ(vvi_needle_angle(126, 6000), 170);
  EXPECT_FLOAT_EQ(vvi_needle_angle(126, 1000), 60);
  EXPECT_FLOAT_EQ(vvi_needle_angle(126, -6000), -170);
  EXPECT_FLOAT_EQ(vvi_needle_angle(126, 20000), 170);   // never past the stop
  EXPECT_FLOAT_EQ(vvi_needle_angle(122, 1000), 80);
  EXPECT_FLOAT_EQ(vvi_needle_angle(123, 500), 35);
  EXPECT_FLOAT_EQ(vvi_needle_angle(126, NAN), 0);
}

TEST_F(Gauges, AttitudeHeldAtFiftyFiveAndElectricGyroStopsAtOnce)
{
  power(true);
  ins_type = 448;
  flt[0].the = 70;
  flt[0].phi = 20;
  flt[0].onground_any = 0;
  update_arthoriz(0);
  EXPECT_FLOAT_EQ(n_the[0], 55);
  EXPECT_FLOAT_EQ(n_phi[0], 20);
  flt[0].the = -80;
  update_arthoriz(0);
  EXPECT_FLOAT_EQ(n_the[0], -55);

  power(false);
  flt[0].the = 10;
  flt[0].phi = -30;
  update_arthoriz(0);
  EXPECT_FLOAT_EQ(n_the[0], -55);   // stopped where it was
  EXPECT_FLOAT_EQ(n_phi[0], 20);

  // A failed gyro freezes, even with power back.
  power(true);
  flt[0].fail_stat[2] = FAIL_FAILED;
  update_arthoriz(0);
  EXPECT_FLOAT_EQ(n_phi[0], 20);
}

TEST_F(Gauges, ElectronicPitchBallStaysOnItsPicture)
{
  EXPECT_FLOAT_EQ(pitch_ball_t(0), 0.75f);
  EXPECT_NEAR(pitch_ball_t(10), 0.75f + 16.333f / 512, 1e-5);
  EXPECT_FLOAT_EQ(pitch_ball_t(55), 0.875f);
  EXPECT_FLOAT_EQ(pitch_ball_t(-55), 0.625f);
  EXPECT_FLOAT_EQ(pitch_ball_t(NAN), 0.75f);
}

TEST_F(Gauges, LagsIgnoreNonNumbersAndTheAdfPointerTurnsAtMost45PerSecond)
{
  EXPECT_FLOAT_EQ(lag_toward(10, NAN, 0.5f), 10);
  EXPECT_FLOAT_EQ(lag_toward(10, 20, 0.5f), 15);

  power(true);
  ins_type = 133;   // ADF1 head
  nav.card[2] = 0;
  vis_def[2] = 0;
  nav.rel_bearing[2] = 180;
  update_RMI_ADF();
  EXPECT_NEAR(fabsf(vis_def[2] > 180 ? vis_def[2] - 360 : vis_def[2]), 4.5, 1e-3);
  const float held = vis_def[2];
  nav.rel_bearing[2] = NAN;
  update_RMI_ADF();
  EXPECT_FLOAT_EQ(vis_def[2], held);

  // A NAV1 pointer holds while its receiver has no VOR.
  ins_type = 154;
  nav.RMI_L_sel = 0;
  vis_def[0] = 30;
  nav.type[0] = 5;
  nav.rel_bearing[0] = 90;
  update_RMI_ADF();
  EXPECT_FLOAT_EQ(vis_def[0], 30);
  nav.type[0] = 3;
  update_RMI_ADF();
  EXPECT_NEAR(vis_def[0], 34.5, 1e-3);
}

TEST_F(Gauges, VorHeadWithoutAvionicsClearsItsFlag)
{
  power(false);
  nav.ntf[1] = 1;
  ins_type = 132;
  update_VOR_GS(1);
  EXPECT_EQ(nav.ntf[1], 0);
}

TEST_F(Gauges, CompassTurningAndAccelerationErrors)
{
  flit_struct& f = flt[0];
  env.lat_sou = 40;
  // Steady east, wings level, no acceleration: the card shows the heading.
  f.psi = f.magpsi = 90;
  f.cospsi = 0;
  f.sinphi = 0;
  f.ax = 0;
  EXPECT_NEAR(compass_target(), 90, 1e-4);
  // Accelerating east deflects the card; north does not.
  f.ax = 2;
  EXPECT_NEAR(compass_target(), 90 - 2 * 90 * 0.2f, 1e-3);
  f.psi = f.magpsi = 0;
  f.cospsi = 1;
  EXPECT_NEAR(compass_target(), 0, 1e-3);
  // Banked 30 degrees on north: (45 - 20) x 1 x 0.5 = 12.5 degrees.
  f.ax = 0;
  f.sinphi = 0.5f;
  EXPECT_NEAR(compass_target(), 12.5, 1e-3);
}

}  // namespace
