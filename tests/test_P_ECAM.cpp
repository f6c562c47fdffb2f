// test_P_ECAM.cpp -- the systems display: the selector buttons, which engine
// gauges each layout draws, the jetliner's gear word, the fuel figures, the
// failure list, the rotorcraft screen's warnings and their speech, the
// round engine needles read back from the window, and the engine page drawn
// a sheet at a time against its gauges drawn one by one.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "P_ECAM.h"
#include "P_GAUGES.h"
#include "P_UPDATE.h"
#include "test_KL_GRAPH_util.h"

namespace {

void mouse(float x, float y, int clicked, int held)
{
  mnw.mx = x;
  mnw.my = y;
  mnw.mouse_clicked = clicked;
  mnw.now_dragging = held;
  mnw.delay_dragging = 0;
}

class Ecam : public ::testing::Test {
 protected:
  void SetUp() override
  {
    clear_frame();
    acft_struct& a = pln[0];
    for (int s = 0; s < ACF_PANEL_SLOTS; s++) {
      a.ins_type[s] = -1;
      a.ins_size[s] = 1;
      a.ins_x[s] = a.ins_y[s] = 0;
    }
    a.num_engines = 2;
    a.num_thrustpoints = 2;
    a.prop_type[0] = a.prop_type[1] = 0;
    a.ac_type = 0;
    for (int q = 0; q < ACF_CUS_INSTS; q++) a.cus_rnd_use[q] = 0;
    panel_handlers = panel_handlers_default;
    set.battery = 1;
    set.avionics = 1;
    flt[0].fail_stat[FAIL_ELECTRICAL] = 0;
    flt[0].ENGN_bat_volt[0] = 1;
    set.warn_text = 0;
    set.ecam_mode = 0;
    mnw.menu_up = -1;
    msc.show_hotspots = 0;
    mouse(-999, -999, 0, 0);
    static std::vector<unsigned char> px(512 * 512 * 4, 255);
    for (int t : {300, 301, 302, 303, 304, 305}) OGL_load_tex("white", t, 0, GL_RGBA, 512, 512, px.data());
  }
  void TearDown() override { ins_type = -1; }
  static void slot(int s, int code, float x = 400, float y = 300)
  {
    pln[0].ins_type[s] = code;
    pln[0].ins_x[s] = x;
    pln[0].ins_y[s] = y;
  }
  static const ecam_row* find(const ecam_row* r, int n, const char* prefix)
  {
    for (int i = 0; i < n; i++)
      if (strncmp(r[i].label, prefix, strlen(prefix)) == 0) return &r[i];
    return nullptr;
  }
};

// The value a row shows, rounded to its decimals as the number drawing does.
double shown(const ecam_row* r) { return std::round(r->value * pow(10, r->decimals)) / pow(10, r->decimals); }

}  // namespace

// ---------------------------------------------------------------------------
// Buttons and the engine page
// ---------------------------------------------------------------------------

TEST_F(Ecam, SelectorButtonsChooseTheirPages)
{
  for (int code = 206; code <= 210; code++) slot(code - 206, code, 100 + 60 * (float)(code - 206), 100);
  for (int page : {3, 0, 4, 1, 2}) {
    mouse(100 + 60 * (float)page + 5, 100 - 5, 1, 1);
    update_panel();
    EXPECT_EQ(set.ecam_mode, page);
  }
  // Without power the buttons take no click.
  set.battery = 0;
  mouse(100 + 5, 100, 1, 1);
  update_panel();
  EXPECT_EQ(set.ecam_mode, 2);
}

TEST_F(Ecam, BuiltInButtonsOfTheRoundAndTapeScreens)
{
  slot(0, 194);
  mouse(400 + 30, 300 - 70, 1, 1);
  update_panel();
  EXPECT_EQ(set.ecam_mode, 3);
  slot(0, 197);   // no built-in buttons
  mouse(400 - 60, 300 - 70, 1, 1);
  update_panel();
  EXPECT_EQ(set.ecam_mode, 3);
}

TEST_F(Ecam, EngineWithoutPropellerShowsOnlyItsLowerGauge)
{
  acft_struct& a = pln[0];
  a.num_thrustpoints = 1;   // engine 1 drives no propeller
  const struct { int code; std::vector<int> codes, engines; } cases[] = {
      {194, {294, 296, 296}, {0, 0, 1}},
      {196, {294, 298, 298}, {0, 0, 1}},
      {193, {308, 310, 310}, {0, 0, 1}},
      {195, {308, 312, 312}, {0, 0, 1}},
      {198, {295, 299, 295, 299}, {0, 0, 1, 1}},   // jets need no propeller
      {202, {299, 299}, {0, 1}},
      {205, {}, {}},
  };
  for (const auto& c : cases) {
    ecam_gauge g[ECAM_GAUGES_MAX];
    const int n = ecam_engine_gauges(c.code, g);
    std::vector<int> codes, engines;
    for (int i = 0; i < n; i++) {
      codes.push_back(g[i].code);
      engines.push_back(g[i].engine);
    }
    EXPECT_EQ(codes, c.codes) << c.code;
    EXPECT_EQ(engines, c.engines) << c.code;
  }
  // A propeller of kind 5 counts as none.
  a.num_thrustpoints = 2;
  a.prop_type[1] = 5;
  ecam_gauge g[ECAM_GAUGES_MAX];
  EXPECT_EQ(ecam_engine_gauges(196, g), 3);
}

TEST_F(Ecam, TapesAndDialsArePlacedPerEngine)
{
  pln[0].num_engines = 3;
  pln[0].num_thrustpoints = 3;
  ecam_gauge g[ECAM_GAUGES_MAX];
  ASSERT_EQ(ecam_engine_gauges(199, g), 6);
  const float x[6] = {-40, 22, -34, 28, -28, 34};
  const int mode[6] = {ECAM_GAUGE_BAR, ECAM_GAUGE_BAR, ECAM_GAUGE_BAR, ECAM_GAUGE_BAR, ECAM_GAUGE, ECAM_GAUGE};
  for (int i = 0; i < 6; i++) {
    EXPECT_FLOAT_EQ(g[i].x, x[i]) << i;
    EXPECT_FLOAT_EQ(g[i].y, -10) << i;
    EXPECT_EQ(g[i].mode, mode[i]) << i << ": the last engine's tapes carry the scale";
  }
  ASSERT_EQ(ecam_engine_gauges(203, g), 6);
  EXPECT_FLOAT_EQ(g[0].x, -60);
  EXPECT_FLOAT_EQ(g[1].x, 0);
  EXPECT_FLOAT_EQ(g[5].x, 12);
  ASSERT_EQ(ecam_engine_gauges(200, g), 6);
  EXPECT_FLOAT_EQ(g[4].x, 108);
  EXPECT_FLOAT_EQ(g[4].y, 30);
  EXPECT_FLOAT_EQ(g[5].y, -35);
}

TEST_F(Ecam, JetlinerGearWord)
{
  acft_struct& a = pln[0];
  const struct { float d[3]; const char* word; } cases[] = {
      {{1, 1, 1}, "DOWN"}, {{0, 0, 0}, " UP "}, {{1, 0.5f, 1}, ""}, {{0.005f, 0.02f, 0}, ""}, {{0.995f, 1, 1}, "DOWN"}};
  for (const auto& c : cases) {
    for (int k = 0; k < 3; k++) a.gear_deploy[52 + k] = c.d[k];
    int colour = -1;
    EXPECT_STREQ(ecam_gear_word(&colour), c.word);
  }
}

// ---------------------------------------------------------------------------
// Fuel and failure pages
// ---------------------------------------------------------------------------

TEST_F(Ecam, FuelPageFigures)
{
  flit_struct& f = flt[0];
  pln[0].num_engines = 1;
  f.m_fuel[0] = 100;
  f.m_fuel[1] = f.m_fuel[2] = 0;
  f.ENGN_FF_[0] = 0.01f;
  f.v = 50;
  f.m_total = 1000;
  ecam_row r[ECAM_ROWS_MAX];
  const int n = ecam_fuel_rows(r);
  const struct { const char* label; double value; } want[] = {
      {"FUEL 1:", 220}, {"FUEL 2:", 0}, {"FUEL TOT:", 220}, {"FF #1:", 79},
      {"ENDURANCE:", 2.8}, {"RANGE:", 270}, {"WEIGHT:", 2205}};
  for (const auto& w : want) {
    const ecam_row* row = find(r, n, w.label);
    ASSERT_TRUE(row) << w.label;
    EXPECT_NEAR(shown(row), w.value, 1e-6) << w.label;
  }
  EXPECT_TRUE(std::string(find(r, n, "FUEL 1:")->label).ends_with("LB"));
  EXPECT_TRUE(std::string(find(r, n, "FF #1:")->label).ends_with("PPH"));
  EXPECT_EQ(find(r, n, "FF #2:"), nullptr) << "one row per engine";
  EXPECT_FLOAT_EQ(find(r, n, "FUEL 1:")->y, 48);
  EXPECT_FLOAT_EQ(find(r, n, "FUEL 2:")->y, 38);

  // All engines stopped: the flow floor keeps the endurance finite and huge.
  f.ENGN_FF_[0] = 0;
  ecam_fuel_rows(r);
  const ecam_row* e = find(r, n, "ENDURANCE:");
  EXPECT_TRUE(std::isfinite(e->value));
  EXPECT_GT(e->value, 1e4);
  pln[0].num_engines = 0;
  EXPECT_EQ(ecam_fuel_rows(r), 0);
}

TEST_F(Ecam, FailurePageListsRedItems)
{
  flit_struct& f = flt[0];
  acft_struct& a = pln[0];
  for (int& s : f.fail_stat) s = 0;
  a.gear_is_skid = 0;
  a.ff_hydraulic = 0;
  f.fail_stat[10] = FAIL_FAILED;   // one aileron
  f.fail_stat[43] = FAIL_FAILED;   // engine 2
  ecam_row r[ECAM_ROWS_MAX];
  int n = ecam_fail_rows(r);
  EXPECT_EQ(find(r, n, "AILERONS")->colour, 73);
  EXPECT_EQ(find(r, n, "ELEVATORS")->colour, 64);
  EXPECT_EQ(find(r, n, "ENGINE #2")->colour, 73);
  EXPECT_EQ(find(r, n, "ENGINE #3"), nullptr) << "a twin lists two engines";
  EXPECT_EQ(find(r, n, "HYD SYSTEM"), nullptr);
  EXPECT_FLOAT_EQ(find(r, n, "ENGINE #1")->x, 2);
  a.ac_type = 1;
  a.gear_is_skid = 1;
  n = ecam_fail_rows(r);
  EXPECT_NE(find(r, n, "TAIL ROTOR"), nullptr);
  EXPECT_EQ(find(r, n, "NOSE GEAR"), nullptr) << "skids have no gear rows";
  a.num_engines = 0;
  n = ecam_fail_rows(r);
  EXPECT_EQ(find(r, n, "ENGINE #1"), nullptr);
  a.ac_type = 0;
  for (int& s : f.fail_stat) s = 0;
}

// ---------------------------------------------------------------------------
// Rotorcraft screen
// ---------------------------------------------------------------------------

TEST_F(Ecam, RotorcraftWarningsInOrderAndSpokenOnTheTwoSecondTick)
{
  flit_struct& f = flt[0];
  slot(0, 204);
  set.warning_suppress_timeout = 0;
  mnw.elapsed_time = 100;
  f.POINT_pitch_deg[1] = 7;
  f.POINT_tacrad[1] = 200 * con.rpmtorsc;
  f.cyclic_ailn_blad_alph[1] = 6;   // flapping 10: also critical
  f.cyclic_elev_blad_alph[1] = 8;
  f.v_ind = 60;
  set.gear_handle = 0;
  EXPECT_EQ(ecam_gyro_warning(), 1) << "the first that holds wins";
  mnw.verbal_string[0] = 0;
  mnw.puff05 = 0;
  update_panel();
  EXPECT_EQ(set.ecam_warning, 1);
  EXPECT_STREQ(ecam_warning_text(), "Collective High");
  EXPECT_STREQ(mnw.verbal_string, "") << "spoken only on the tick";
  EXPECT_NEAR(set.master_caution_timeout, msc.totl_time + 0.1f, 1e-4);
  mnw.puff05 = 1;
  update_panel();
  EXPECT_STREQ(mnw.verbal_string, "Collective High");
  mnw.puff05 = 0;

  const struct { float pitch, rpm, a, e, v; int gear, want; } cases[] = {
      {7, 300, 0, 0, 0, 1, 0},     // enough rotor speed
      {0, 100, 6, 8, 0, 1, 2},     // flapping 10
      {0, 100, 3.5f, 4.8f, 0, 1, 0},   // flapping 5.94
      {0, 100, 3.7f, 4.8f, 0, 1, 3},   // flapping 6.06
      {0, 40, 6, 8, 0, 1, 0},      // a stopped rotor does not flap
      {0, 300, 0, 0, 65, 0, 4},
      {0, 300, 0, 0, 140, 1, 5},
      {0, 300, 0, 0, 140, 0, 0},
  };
  for (const auto& c : cases) {
    f.POINT_pitch_deg[1] = c.pitch;
    f.POINT_tacrad[1] = c.rpm * con.rpmtorsc;
    f.cyclic_ailn_blad_alph[1] = c.a;
    f.cyclic_elev_blad_alph[1] = c.e;
    f.v_ind = c.v;
    set.gear_handle = c.gear;
    EXPECT_EQ(ecam_gyro_warning(), c.want) << c.pitch << " " << c.rpm << " " << c.a << " " << c.v;
  }
  // Suppressed for a while.
  set.warning_suppress_timeout = mnw.elapsed_time + 30;
  EXPECT_EQ(ecam_gyro_warning(), 0);
  update_panel();
  EXPECT_EQ(set.ecam_warning, 0);
  set.warning_suppress_timeout = 0;
}

TEST_F(Ecam, RotorcraftScreenShowsOnlyTheWarningLine)
{
  flit_struct& f = flt[0];
  slot(0, 204);
  set.warning_suppress_timeout = 0;
  mnw.elapsed_time = 100;
  f.POINT_tacrad[1] = 300 * con.rpmtorsc;
  f.POINT_pitch_deg[1] = 0;
  f.cyclic_ailn_blad_alph[1] = f.cyclic_elev_blad_alph[1] = 0;
  f.v_ind = 0;
  set.ecam_mode = 2;
  update_panel();
  glFinish();
  // Rows at 40, 30, 20 ...: the second row is drawn.
  auto row_lit = [](float y) {
    int n = 0;
    for (int x = 330; x < 400; x++) n += !px_near(read_px(x, (int)(300 + y + 4)), 0, 0, 0, 20);
    return n;
  };
  EXPECT_GT(row_lit(30), 0);
  f.POINT_pitch_deg[1] = 7;
  f.POINT_tacrad[1] = 200 * con.rpmtorsc;
  clear_frame();
  update_panel();
  glFinish();
  EXPECT_GT(row_lit(40), 0) << "the warning line";
  EXPECT_EQ(row_lit(30), 0) << "nothing else";
  EXPECT_EQ(row_lit(20), 0);
  f.POINT_pitch_deg[1] = 0;
}

TEST_F(Ecam, TouchdownSinkRateAndRotorRows)
{
  flit_struct& f = flt[0];
  slot(0, 204);
  set.warning_suppress_timeout = 1e9f;   // no warnings
  f.onground_any = 0;
  update_panel();
  f.vh_ind = -2;
  f.onground_any = 1;
  update_panel();
  EXPECT_FLOAT_EQ(ecam_touchdown_sink(), 2);
  f.vh_ind = -5;   // on the ground: no new touchdown
  update_panel();
  EXPECT_FLOAT_EQ(ecam_touchdown_sink(), 2);
  ecam_row r[ECAM_ROWS_MAX];
  const int n = ecam_gyro_rows(0, r);
  const ecam_row* s = find(r, n, "Sink Rate @ TD fps");
  ASSERT_TRUE(s);
  EXPECT_NEAR(s->value, 2 * con.mtrstoft, 1e-3);
  EXPECT_FLOAT_EQ(s->y, r[n - 2].y - 20) << "after an empty line";
  // The advance ratio keeps its tip speed away from zero.
  f.POINT_tacrad[1] = 0;
  f.v = 10;
  const int m = ecam_gyro_rows(3, r);
  EXPECT_NEAR(find(r, m, "Mu")->value, 100, 1e-3);
  set.warning_suppress_timeout = 0;
  f.onground_any = 0;
}

// ---------------------------------------------------------------------------
// Drawn needles
// ---------------------------------------------------------------------------

namespace {
// The brightest channel of each pixel of the n x n square from (x0, y0).
std::vector<float> grab(int x0, int y0, int n)
{
  glFinish();
  std::vector<unsigned char> px((size_t)n * n * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x0, y0, n, n, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  std::vector<float> v((size_t)n * n);
  for (size_t i = 0; i < v.size(); i++) v[i] = std::max({px[3 * i], px[3 * i + 1], px[3 * i + 2]}) / 255.0f;
  return v;
}

// Direction (degrees clockwise from up, the one of the two within 90 of
// `near`) of the needle about its pivot (px, py), window pixels: what frame
// `now` has brighter than frame `before`, drawn alike but with that needle
// elsewhere, so the scale, its numbers and the label cancel out.  The axis
// is taken from the second moments about the pivot itself, pixel centres
// half a pixel off the grid, over the whole needle (tip and tail), so the
// ring that bounds it cuts a shaft through the pivot alike on both sides.
float needle_angle(const std::vector<float>& now, const std::vector<float>& before, int x0, int y0, int n,
                   float px, float py, float near)
{
  double sxx = 0, syy = 0, sxy = 0, sw = 0;
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++) {
      const double x = x0 + i + 0.5 - px, y = y0 + j + 0.5 - py;
      const double r = hypot(x, y);
      const double w = now[(size_t)j * n + i] - before[(size_t)j * n + i];
      if (r < 4 || r > 36 || w <= 0) continue;
      sxx += w * x * x;
      syy += w * y * y;
      sxy += w * x * y;
      sw += w;
    }
  if (sw < 20) return -999;   // no needle there
  double a = 90 - 0.5 * atan2(2 * sxy, sxx - syy) * 180 / M_PI;
  while (a - near > 90) a -= 180;
  while (a - near < -90) a += 180;
  return (float)a;
}
}  // namespace

TEST_F(Ecam, EnginePageNeedlesOfATwinAtTheirAngles)
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  // The shipped sheets: the needle art as the panel shows it.
  int w, h;
  ASSERT_TRUE(OGL_texbmp(BMP_TEXTURE, 302, TEX_KEY, "panel_test_nearest", &w, &h));
  ASSERT_TRUE(OGL_texbmp(BMP_TEXTURE, 304, TEX_KEY, "panel_test_linear", &w, &h));
  a.en_type[0] = a.en_type[1] = 4;
  slot(0, 198, 400, 300);   // jet, round: N1 above, fuel flow below
  set.ecam_mode = 0;
  ins_size = 1;
  // N1 0..100 % over -135..135 degrees.
  const float want0 = -135 + 270 * 0.6f, want1 = -135 + 270 * 0.8f;
  gauge_desc g;
  ASSERT_TRUE(gauge_of(295, 1, &g));
  EXPECT_NEAR(gauge_pos(g, 60), want0, 1e-3);
  EXPECT_NEAR(gauge_pos(g, 80), want1, 1e-3);
  auto frame = [&](float n1a, float n1b) {
    f.ENGN_N1_[0] = n1a;
    f.ENGN_N1_[1] = n1b;
    clear_frame();
    update_panel();
  };
  // The upper dials pivot at (400 -+ 36, 300 + 30).
  frame(10, 30);
  const std::vector<float> before0 = grab(324, 290, 80), before1 = grab(396, 290, 80);
  frame(60, 80);
  const std::vector<float> now0 = grab(324, 290, 80), now1 = grab(396, 290, 80);
  EXPECT_NEAR(needle_angle(now0, before0, 324, 290, 80, 364, 330, want0), want0, 1);
  EXPECT_NEAR(needle_angle(now1, before1, 396, 290, 80, 436, 330, want1), want1, 1);
}

namespace {
// The window's pixels over the engine page of a slot at (400, 300).
std::vector<unsigned char> page_pixels()
{
  glFinish();
  std::vector<unsigned char> px(1024 * 400 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 100, 1024, 400, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  return px;
}
}  // namespace

// The page keeps its dials' quads and draws them a sheet at a time; the
// picture must be the one the gauges give drawn one after another.  The
// cases hold every way the kept quads overlap: arcs of the solid sheet over
// marks, needles over arcs, tape bars over their own marks and the next
// engine's tape, labels under the next dial at a larger size.
TEST_F(Ecam, EnginePageDrawsWhatItsGaugesDrawOneByOne)
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  int w, h;
  ASSERT_TRUE(OGL_texbmp(BMP_TEXTURE, 302, TEX_KEY, "panel_test_nearest", &w, &h));
  ASSERT_TRUE(OGL_texbmp(BMP_TEXTURE, 304, TEX_KEY, "panel_test_linear", &w, &h));
  a.RSC_redline_eng = 2700 * con.rpmtorsc;
  a.RSC_mingreen_eng = 2000 * con.rpmtorsc;
  a.RSC_maxgreen_eng = 2500 * con.rpmtorsc;
  a.mpmax = 30;
  a.tmax = 100000;
  a.face_jet = 0.5f;
  const struct { int code, engines, type; float size; } cases[] = {
      {198, 4, 4, 1},      // the benchmark's page
      {194, 2, 0, 1},      // RPM arcs and needles across them
      {196, 3, 2, 1.6f},   // larger: labels reach the next dials
      {197, 3, 4, 1},      // tapes six units apart
      {199, 2, 4, 1.3f},
  };
  for (const auto& c : cases) {
    a.num_engines = a.num_thrustpoints = c.engines;
    for (int e = 0; e < c.engines; e++) {
      a.en_type[e] = c.type;
      a.prop_type[e] = c.type <= 3 ? 0 : 5;
      f.POINT_tacrad[e] = (1900 + 250 * (float)e) * con.rpmtorsc;
      f.ENGN_MPR[e] = 12 + 6 * (float)e;
      f.ENGN_TRQ[e] = 300 + 200 * (float)e;
      f.ENGN_N1_[e] = 35 + 21 * (float)e;
      f.ENGN_EPR[e] = 1.1f + 0.2f * (float)e;
      f.ENGN_FF_[e] = 0.2f + 0.15f * (float)e;
    }
    a.trq_max_eng = 1000;
    a.ins_size[0] = c.size;
    slot(0, c.code);
    set.ecam_mode = 0;
    clear_frame();
    update_panel();
    const std::vector<unsigned char> page = page_pixels();

    clear_frame();
    ins_type = c.code;
    ins_size = c.size;
    mnw.win_x = 400;
    mnw.win_y = c.code <= 196 ? 315 : 300;   // above the built-in buttons
    ecam_gauge g[ECAM_GAUGES_MAX];
    const int n = ecam_engine_gauges(c.code, g);
    ASSERT_GT(n, 0);
    for (int i = 0; i < n; i++) update_eng_asi(g[i].code, g[i].x, g[i].y, g[i].engine, g[i].mode);
    mnw.win_x = mnw.win_y = 0;
    ins_type = -1;
    ins_size = 1;
    const std::vector<unsigned char> one_by_one = page_pixels();

    size_t lit = 0, differ = 0, first = 0;
    for (size_t i = 0; i < page.size(); i++) {
      lit += one_by_one[i] > 40;
      if (page[i] != one_by_one[i] && differ++ == 0) first = i / 3;
    }
    EXPECT_GT(lit, 2000u) << c.code << ": the gauges are drawn";
    EXPECT_EQ(differ, 0u) << c.code << ": first at (" << first % 1024 << ", " << 100 + first / 1024 << ")";
  }
  a.ins_size[0] = 1;
}




// The engine gauges' names under their dials are spelled in letters: the
// digit font would draw every letter but "C" and "F" as its zero, so that
// "RPM", "MPR", "EPR" and "TRQ" all read "000" and "N1" reads "01".
TEST_F(Ecam, EngineGaugeNamesAreSpelledInLetters)
{
  int w, h;
  ASSERT_TRUE(OGL_texbmp(BMP_TEXTURE, 302, TEX_KEY, "panel_test_nearest", &w, &h));
  ASSERT_TRUE(OGL_texbmp(BMP_TEXTURE, 304, TEX_KEY, "panel_test_linear", &w, &h));
  acft_struct& a = pln[0];
  a.num_engines = a.num_thrustpoints = 1;
  a.en_type[0] = 4;
  a.tmax = 100000;
  a.face_jet = 0.5f;
  const struct { int code; const char* name; float dx; } gauges[] = {
      {294, "RPM", 9}, {295, "N1", 6}, {296, "MPR", 9}, {297, "EPR", 9}, {298, "TRQ", 9}};
  std::vector<unsigned char> ink[5];
  for (int i = 0; i < 5; i++) {
    clear_frame();
    ins_type = gauges[i].code;
    ins_size = 1;
    update_eng_asi(gauges[i].code, 400, 300, 0, 1);
    ins_type = -1;
    float box[4];
    ASSERT_TRUE(OGL_string_box(400 - gauges[i].dx, 280, gauges[i].name, 0, 116, box));
    const int x0 = (int)box[0], y0 = (int)box[1], x1 = (int)box[2] + 1, y1 = (int)box[3] + 1;
    glFinish();
    ink[i].resize((size_t)(x1 - x0) * (y1 - y0) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGB, GL_UNSIGNED_BYTE, ink[i].data());
    size_t lit = 0;
    for (unsigned char c : ink[i]) lit += c > 40;
    EXPECT_GT(lit, 10u) << gauges[i].name << " is drawn";
  }
  // Three-letter names of one width: each pair must differ.
  for (int i : {0, 2, 3, 4})
    for (int j : {0, 2, 3, 4})
      if (i < j) {
        EXPECT_NE(ink[i], ink[j]) << gauges[i].name << " and " << gauges[j].name << " look alike";
      }
}
