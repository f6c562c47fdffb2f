// The aircraft editor's lifting-surface, airfoil, control-surface, gear,
// gear-door, special-control and stability windows in a real window, driven
// by clicks put straight into the framework's mouse state: element counts
// and the flap-aileron exclusion, pylons relative to the first thrust point,
// variable sweep or dihedral, flap kinds and detents, the blown-flap speed,
// gear columns and door corners, and the stability sentences.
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

class SurfaceEnvironment : public ::testing::Environment {
 public:
  void SetUp() override
  {
    char tmpl[] = "/tmp/av_airwright_surf_XXXXXX";
    const char* made = mkdtemp(tmpl);
    ASSERT_NE(made, nullptr);
    g_root = made;
    make_data_folder(g_root + "/data");
    plat_opt.data_dir = g_root + "/data";
    plat_opt.prefs_dir = g_root;
    plat_opt.frames = 1L << 40;   // unattended: no question or dialog waits for a person
    MACIBM_program = PROG_AIRWRIGHT;
    MACIBM_init();
  }
  void TearDown() override
  {
    MACIBM_finishup();
    fs::remove_all(g_root);
  }
};

::testing::Environment* const surface_environment =
    ::testing::AddGlobalTestEnvironment(new SurfaceEnvironment);

// What the widgets drew in the last frame: numbers, texts and sprites.
struct shown_number { float x, y, value; };
struct shown_text { float x, y; std::string text; };
struct shown_quad { float x1, y1, x2, y2; };
std::vector<shown_number> g_numbers;
std::vector<shown_text> g_texts;
std::vector<shown_quad> g_quads;

void rec_number(int, float x, float y, float value, int, int, int, int) { g_numbers.push_back({x, y, value}); }
void rec_text(int, float x, float y, const char* s, int) { g_texts.push_back({x, y, s}); }
void rec_quad(float x1, float y1, float x2, float y2, float, float, float, float, int, float)
{
  g_quads.push_back({x1, y1, x2, y2});
}

class AirwrightSurfaces : public ::testing::Test {
 protected:
  void SetUp() override
  {
    BTN_trace = {};
    BTN_trace.number = rec_number;
    BTN_trace.text = rec_text;
    BTN_trace.quad = rec_quad;
    setup_base_acf();
    pset.acf_mod = pset.wpn_mod = 0;
    pset.rotate = pset.rotate_max = 0;
    pwin.c_sel = pwin.b_sel = -9;
    mnw.mouse_clicked = mnw.mouse_lifted = mnw.now_dragging = 0;
    mnw.mx = mnw.my = -1000;
    mnw.prd = 0.05f;
  }
  void TearDown() override
  {
    BTN_trace = {};
    mnw.mouse_clicked = mnw.mouse_lifted = mnw.now_dragging = 0;
    MACIBM_startwind(0, "test over");
  }

  static void open(int win) { pln_handlemenu(win); }

  // One frame, with the mouse at (x, y) in window units and the button
  // state asked for.
  static void frame(float x = -1000, float y = -1000, bool click = false, bool drag = false, bool lift = false)
  {
    g_numbers.clear();
    g_texts.clear();
    g_quads.clear();
    mnw.mx = x, mnw.my = y;
    mnw.mouse_clicked = click ? 1 : 0;
    mnw.now_dragging = drag ? 1 : 0;
    mnw.mouse_lifted = lift ? 1 : 0;
    OGL_plot_background();
    pln_update();
    mnw.mouse_clicked = mnw.now_dragging = mnw.mouse_lifted = 0;
    mnw.mx = mnw.my = -1000;
  }
  static void click(float x, float y) { frame(x, y, true); }
  // Box k of the digit field at (fx, fy): up adds the box's place value.
  static void step(float fx, float fy, int k, bool up) { click(fx + 10.0f * k + 5, up ? fy + 10 : fy - 5); }
  static void next_choice(float x, float y) { click(x, y + 12); }
  static void tick(float x, float y) { click(x, y + 4); }

  // The number shown by the field whose boxes start at (fx, fy); NAN when
  // that field was not drawn.
  static float shown(float fx, float fy)
  {
    for (const shown_number& n : g_numbers)
      if (n.x == fx + 3 && n.y == fy) return n.value;
    return NAN;
  }
  static std::vector<float> text_xs(const std::string& s, float y)
  {
    std::vector<float> xs;
    for (const shown_text& t : g_texts)
      if (t.text == s && fabsf(t.y - y) < 12) xs.push_back(t.x);
    return xs;
  }
  static bool text_at(const std::string& s, float x, float y)
  {
    for (const shown_text& t : g_texts)
      if (t.text == s && t.x == x && t.y == y) return true;
    return false;
  }
  // Centres of the check-box sprites drawn on the row at y.
  static std::vector<float> boxes_at(float y)
  {
    std::vector<float> xs;
    for (const shown_quad& q : g_quads)
      if (q.x2 - q.x1 == 22 && fabsf((q.y1 + q.y2) / 2 - (y + 4)) < 0.01f) xs.push_back((q.x1 + q.x2) / 2);
    return xs;
  }
};

std::vector<unsigned char> pixels(float x, float y, int w, int h)
{
  std::vector<unsigned char> px((size_t)w * h * 4);
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels((int)(mnw.win_x + x), (int)(mnw.win_y + y), w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

int differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
  int n = 0;
  for (size_t i = 0; i < a.size(); i += 4)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) n++;
  return n;
}

// Makes part p a present surface of `els` elements.
void make_surface(int p, float semilen, int els)
{
  pln[0].semilen_SEG[p] = semilen;
  pln[0].Croot[p] = pln[0].Ctip[p] = 4;
  pln[0].els[p] = els;
  pln[0].part_eq[p] = 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lifting surfaces
// ---------------------------------------------------------------------------

TEST_F(AirwrightSurfaces, TheElementCountKeepsToItsRange)
{
  // Window, part, fewest elements.
  struct { int win, part, fewest; } rows[] = {
      {210, 9, 4}, {211, 11, 4}, {212, 13, 4}, {213, 15, 4}, {214, 17, 2}, {215, 18, 2}, {216, 19, 2},
  };
  for (const auto& r : rows) {
    setup_base_acf();
    make_surface(r.part, 12, 6);
    open(r.win);
    frame();
    ASSERT_FLOAT_EQ(shown(110, 339), 6) << r.win;
    for (int k = 0; k < 6; k++) step(110, 339, 1, false);   // units down, past the floor
    EXPECT_EQ(pln[0].els[r.part], r.fewest) << r.win;
    step(110, 339, 0, true);                                 // ten more, past the ceiling
    EXPECT_EQ(pln[0].els[r.part], 10) << r.win;
    frame();
    // One incidence field per element, 50 units apart.
    EXPECT_FALSE(std::isnan(shown(110 + 50 * 9, 290))) << r.win;
    EXPECT_TRUE(std::isnan(shown(110 + 50 * 10, 290))) << r.win;
  }
}

TEST_F(AirwrightSurfaces, FlapsAndAileronsExcludeEachOtherPerElement)
{
  acft_struct& a = pln[0];
  make_surface(9, 12, 5);
  a.ail1[9][2] = a.ail2[9][2] = 1, a.slat[9][2] = 1;
  a.ail1[9][3] = 1;
  open(210);
  tick(110 + 50 * 2 + 16, 252);   // flaps on element 2
  EXPECT_EQ(a.flap[9][2], 1);
  EXPECT_EQ(a.ail1[9][2], 0);
  EXPECT_EQ(a.ail2[9][2], 0);
  EXPECT_EQ(a.slat[9][2], 1) << "other flags stay";
  EXPECT_EQ(a.ail1[9][3], 1) << "the next element stays";
  tick(110 + 50 * 2 + 16, 192);   // aileron 2 on it again
  EXPECT_EQ(a.ail2[9][2], 1);
  EXPECT_EQ(a.flap[9][2], 0);
  EXPECT_EQ(a.ail1[9][2], 0);
  tick(110 + 50 * 2 + 16, 212);   // and aileron 1: no flap to clear, aileron 2 kept
  EXPECT_EQ(a.ail1[9][2], 1);
  EXPECT_EQ(a.ail2[9][2], 1);
  // The other flags toggle alone, each in its own row.
  struct { float y; int32_t (*flag)[ACF_ELEMS]; } flags[] = {
      {172, a.splr}, {152, a.sbrk}, {132, a.elev}, {112, a.rudd}, {92, a.drud}, {72, a.inc_ail}, {52, a.inc_vec},
  };
  for (const auto& f : flags) {
    tick(110 + 50 * 4 + 16, f.y);
    EXPECT_EQ(f.flag[9][4], 1) << f.y;
    EXPECT_EQ(f.flag[9][3], 0) << f.y;
  }
}

TEST_F(AirwrightSurfaces, AnAbsentWingShowsItsPlanformButNoElements)
{
  acft_struct& a = pln[0];
  a.semilen_SEG[11] = 0.04f;   // too short to be a wing
  a.varsweepEQ[11] = 1, a.sweep2[11] = 40;
  make_surface(9, 12, 6);
  a.varsweepEQ[9] = 1, a.sweep2[9] = 35;
  open(211);
  frame();
  frame();
  EXPECT_FLOAT_EQ(shown(120, 520), 0.04f);
  EXPECT_FALSE(std::isnan(shown(500, 470))) << "the location shows";
  EXPECT_TRUE(std::isnan(shown(110, 339))) << "no element count";
  EXPECT_TRUE(std::isnan(shown(110, 290))) << "no element table";
  // Its airfoil row is hidden; wing 1's row above it shows.
  open(301);
  frame();
  EXPECT_FLOAT_EQ(shown(885, 486 + 14), 35);
  EXPECT_TRUE(std::isnan(shown(885, 486 - 73 + 14)));
  EXPECT_TRUE(text_at(a.Rafl0[9], 66, 486 + 25));
  EXPECT_TRUE(text_at(a.Tafl1[9], 405, 486));
  EXPECT_FALSE(text_at(a.Rafl0[11], 66, 486 - 73 + 25));
  // Growing it past the limit brings both back.
  a.semilen_SEG[11] = 8;
  frame();
  frame();
  EXPECT_FLOAT_EQ(shown(885, 486 - 73 + 14), 40);
}

TEST_F(AirwrightSurfaces, APylonIsPlacedFromTheFirstThrustPoint)
{
  acft_struct& a = pln[0];
  a.Xarm[0] = 3.25f, a.Yarm[0] = -1.5f, a.Zarm[0] = 7;
  a.Xarm[20] = 4.25f, a.Yarm[20] = -0.5f, a.Zarm[20] = 9;
  a.semilen_SEG[20] = 2;
  open(217);
  frame();
  const float yo = -297;
  EXPECT_FLOAT_EQ(shown(500, 520 + yo), 2);   // Z
  EXPECT_FLOAT_EQ(shown(500, 470 + yo), 1);   // X
  EXPECT_FLOAT_EQ(shown(500, 420 + yo), 1);   // Y
  EXPECT_FLOAT_EQ(a.Zarm[20], 9) << "showing it moves nothing";
  // Typed to (0, 0, 0): the pylon's root is the thrust point.
  step(500, 520 + yo, 2, false);
  step(500, 520 + yo, 2, false);
  step(500, 470 + yo, 2, false);
  step(500, 420 + yo, 2, false);
  EXPECT_FLOAT_EQ(a.Zarm[20], a.Zarm[0]);
  EXPECT_FLOAT_EQ(a.Xarm[20], a.Xarm[0]);
  EXPECT_FLOAT_EQ(a.Yarm[20], a.Yarm[0]);
  // The second family does the same for part 28.
  a.Zarm[28] = 10;
  open(218);
  frame();
  EXPECT_FLOAT_EQ(shown(500, 520 + yo), 3);
}

TEST_F(AirwrightSurfaces, EachThrustPointHasAPylonBox)
{
  acft_struct& a = pln[0];
  a.ac_type = 0, a.num_engines = 3;
  a.semilen_SEG[20] = 2;
  open(217);
  frame();
  ASSERT_EQ(a.num_thrustpoints, 3);
  frame();
  EXPECT_EQ(boxes_at(50), (std::vector<float>{170, 190, 210}));
  EXPECT_TRUE(std::isnan(shown(110, 339 - 297))) << "a pylon has no element table";
  tick(190, 50);
  EXPECT_EQ(a.part_eq[21], 1);
  EXPECT_EQ(a.part_eq[20], 0);
  EXPECT_EQ(a.part_eq[22], 0);
  a.num_engines = 1;
  frame();
  frame();
  EXPECT_EQ(boxes_at(50), (std::vector<float>{170}));
}

TEST_F(AirwrightSurfaces, SweepAndDihedralVariationExcludeEachOther)
{
  acft_struct& a = pln[0];
  make_surface(13, 10, 4);   // wing 3, row 2
  a.sweep2[13] = 55, a.dihed2[13] = -20;
  open(301);
  frame();
  frame();
  const float y = 486 - 73 * 2;
  // The second-value fields as they look, and the same places with neither.
  const auto sweep_px = [&] { return pixels(880, y + 4, 60, 30); };
  const auto dihed_px = [&] { return pixels(870, y + 4, 60, 30); };
  const std::vector<unsigned char> bare_sweep = sweep_px(), bare_dihed = dihed_px();
  EXPECT_TRUE(std::isnan(shown(885, y + 14)));
  EXPECT_TRUE(std::isnan(shown(875, y + 14)));

  tick(785, y + 25);
  EXPECT_EQ(a.varsweepEQ[13], 1);
  frame();
  EXPECT_FLOAT_EQ(shown(885, y + 14), 55);
  EXPECT_TRUE(std::isnan(shown(875, y + 14)));
  EXPECT_GT(differing(bare_sweep, sweep_px()), 40);

  tick(785, y);
  EXPECT_EQ(a.vardihedEQ[13], 1);
  EXPECT_EQ(a.varsweepEQ[13], 0);
  frame();
  EXPECT_FLOAT_EQ(shown(875, y + 14), -20);
  EXPECT_TRUE(std::isnan(shown(885, y + 14)));
  const std::vector<unsigned char> with_dihed = dihed_px();
  EXPECT_GT(differing(bare_dihed, with_dihed), 40);

  tick(785, y + 25);
  EXPECT_EQ(a.varsweepEQ[13], 1);
  EXPECT_EQ(a.vardihedEQ[13], 0);
  // Unchecking leaves both off and the place bare again.
  tick(785, y + 25);
  EXPECT_EQ(a.varsweepEQ[13], 0);
  frame();
  EXPECT_EQ(differing(bare_sweep, sweep_px()), 0);
}

TEST_F(AirwrightSurfaces, PropellerRowsFollowTheThrustPoints)
{
  acft_struct& a = pln[0];
  a.ac_type = 0, a.num_engines = 3;
  a.en_type[0] = 0, a.en_type[1] = 4, a.en_type[2] = 1;   // the jet turns no propeller
  open(300);
  frame();
  frame();
  const auto row_shown = [&](int r) { return text_at(a.Rafl0[r], 66, 559 - 73.0f * r + 25); };
  EXPECT_TRUE(row_shown(0));
  EXPECT_FALSE(row_shown(1));
  EXPECT_TRUE(row_shown(2));
  EXPECT_FALSE(row_shown(3));
  // A helicopter has its two rotors whatever the engines.
  a.ac_type = 1;
  frame();
  frame();
  EXPECT_TRUE(row_shown(1));
  EXPECT_FALSE(row_shown(2));
}

TEST_F(AirwrightSurfaces, AnAirfoilNameKeepsToItsField)
{
  char field[2][ACF_NAME_LEN];
  memset(field, 'k', sizeof field);
  strcpy(field[0], "NACA 2412 (popular).afl");
  const std::string fits(ACF_NAME_LEN - 1, 'a'), too_long(ACF_NAME_LEN, 'b');
  EXPECT_EQ(pln_store_foil_name(field[0], fits.c_str()), 1);
  EXPECT_EQ(std::string(field[0]), fits);
  EXPECT_EQ(pln_store_foil_name(field[0], too_long.c_str()), 0);
  EXPECT_EQ(std::string(field[0]), fits) << "refused, the old name kept";
  EXPECT_EQ(field[1][0], 'k') << "the next part's name untouched";
  EXPECT_EQ(pln_store_foil_name(field[0], "x.afl"), 1);
  EXPECT_STREQ(field[0], "x.afl");
  EXPECT_EQ(field[0][ACF_NAME_LEN - 1], 0) << "the rest of the field cleared";
}

// ---------------------------------------------------------------------------
// Control surfaces and flaps
// ---------------------------------------------------------------------------

TEST_F(AirwrightSurfaces, AFlapKindBringsItsCoefficientsOnlyWhenChosen)
{
  acft_struct& a = pln[0];
  a.flap_type = 3;
  a.flap_cl = 2.5f, a.flap_cd = 0.2f, a.flap_cm = -0.1f;   // edited by hand
  open(232);
  frame();
  EXPECT_FLOAT_EQ(a.flap_cl, 2.5f) << "opening the window keeps them";
  EXPECT_FLOAT_EQ(a.flap_cm, -0.1f);
  // Kinds 4, 5, then round to 0, 1, 2, 3.
  struct { int kind; float cl, cd, cm; } rows[] = {
      {4, 1.9f, 0.14f, -0.5f},  {5, 1.0f, 0.14f, -0.29f}, {0, 0.83f, 0.14f, -0.25f},
      {1, 1.23f, 0.08f, -0.38f}, {2, 1.45f, 0.06f, -0.42f}, {3, 1.6f, 0.10f, -0.46f},
  };
  for (const auto& r : rows) {
    a.flap_cl = 7;
    next_choice(450, 615);
    ASSERT_EQ(a.flap_type, r.kind);
    EXPECT_FLOAT_EQ(a.flap_cl, r.cl) << r.kind;
    EXPECT_FLOAT_EQ(a.flap_cd, r.cd) << r.kind;
    EXPECT_FLOAT_EQ(a.flap_cm, r.cm) << r.kind;
    EXPECT_FLOAT_EQ(shown(600, 565), r.cl) << "shown: " << r.kind;
  }
  // An edit after the choice stays.
  step(600, 565, 1, true);
  EXPECT_FLOAT_EQ(a.flap_cl, 1.7f);
  frame();
  EXPECT_FLOAT_EQ(a.flap_cl, 1.7f);
}

TEST_F(AirwrightSurfaces, FlapDetentsRiseByAtLeastADegree)
{
  acft_struct& a = pln[0];
  a.flap_detents = 3;
  const float before[7] = {-40, 10, 5, 95, 33, 0, 0};
  memcpy(a.flap_dn, before, sizeof before);
  open(232);
  frame();
  for (int i = 0; i < 4; i++) EXPECT_FALSE(std::isnan(shown(340 + 45.0f * i, 365))) << i;
  EXPECT_TRUE(std::isnan(shown(340 + 45.0f * 4, 365)));
  EXPECT_FLOAT_EQ(a.flap_dn[0], -30);
  EXPECT_FLOAT_EQ(a.flap_dn[1], 10);
  EXPECT_FLOAT_EQ(a.flap_dn[2], 11);
  EXPECT_FLOAT_EQ(a.flap_dn[3], 90);
  EXPECT_FLOAT_EQ(a.flap_dn[4], 33) << "past the last detent nothing is touched";
  // Detent 2 stepped down stays a degree above detent 1.
  step(340 + 90, 365, 1, false);
  EXPECT_FLOAT_EQ(a.flap_dn[2], 11);
  step(340 + 90, 365, 0, true);
  EXPECT_FLOAT_EQ(a.flap_dn[2], 21);
  // Raising detent 1 pushes detent 2 up in the same frame.
  step(340 + 45, 365, 0, true);
  step(340 + 45, 365, 0, true);
  EXPECT_FLOAT_EQ(a.flap_dn[1], 30);
  EXPECT_FLOAT_EQ(a.flap_dn[2], 31);
  // The count keeps to 1..6.
  for (int k = 0; k < 5; k++) step(410, 415, 0, true);
  EXPECT_EQ(a.flap_detents, 6);
  for (int k = 0; k < 8; k++) step(410, 415, 0, false);
  EXPECT_EQ(a.flap_detents, 1);
}

namespace {

// A twin of 3000 lb thrust bleeding a tenth of it, and wing 1 of 4
// elements a side, 5 m each side.
void blown_twin(acft_struct& a)
{
  a.ac_type = 0, a.num_engines = 2;
  a.en_type[0] = a.en_type[1] = 4;
  a.tmax = 3000;
  a.blown_flap_throt_red = 0.1f;
  make_surface(9, 5 / 0.3048f, 4);
  make_surface(8, 5 / 0.3048f, 4);
}

}  // namespace

TEST_F(AirwrightSurfaces, TheBlownFlapSpeedFollowsTheBlownSpan)
{
  // sqrt(2 x 3000 x 4.448 x 0.1 / (1.225 x 0.05 L^2)) m/s in knots, about
  // 40.58 kt for 10 m (the editor's pound-force and knot factors give 40.56).
  struct { const char* flags; int blow_all; float want; } rows[] = {
      {"FFFF", 0, 40.58f},   // 10 m blown
      {"FFAA", 0, 81.15f},   // 5 m: half the span, twice the speed
      {"FFAA", 1, 40.58f},   // the ailerons blown too
      {"FFER", 1, 40.58f},   // elevators and rudders count as controls
      {"SSAA", 0, 0},        // nothing blown: no speed, and never NaN
      {"----", 1, 0},
  };
  for (const auto& r : rows) {
    acft_struct& a = pln[0];
    setup_base_acf();
    blown_twin(a);
    a.blow_all_controls = r.blow_all;
    for (int p : {8, 9})
      for (int e = 0; e < 4; e++) {
        a.flap[p][e] = r.flags[e] == 'F';
        a.ail1[p][e] = r.flags[e] == 'A';
        a.elev[p][e] = r.flags[e] == 'E';
        a.rudd[p][e] = r.flags[e] == 'R';
        a.slat[p][e] = r.flags[e] == 'S';
      }
    update_plane_specs();
    const float v = pln_blown_flap_speed(a);
    EXPECT_TRUE(std::isfinite(v)) << r.flags;
    EXPECT_NEAR(v, r.want, r.want * 0.0008f) << r.flags << " " << r.blow_all;
  }
  // No engines, or no thrust: nothing to blow with.
  acft_struct& a = pln[0];
  setup_base_acf();
  blown_twin(a);
  for (int e = 0; e < 4; e++) a.flap[8][e] = a.flap[9][e] = 1;
  update_plane_specs();
  a.num_engines = 0;
  EXPECT_EQ(pln_blown_flap_speed(a), 0);
  a.num_engines = 2, a.tmax = 0;
  EXPECT_EQ(pln_blown_flap_speed(a), 0);
}

TEST_F(AirwrightSurfaces, TheWindowReplacesATypedBlownFlapSpeed)
{
  acft_struct& a = pln[0];
  blown_twin(a);
  for (int e = 0; e < 4; e++) a.flap[9][e] = e < 2, a.ail1[9][e] = e >= 2;
  open(232);
  frame();
  frame();   // wing 1's left side follows the right one
  EXPECT_NEAR(a.blown_flap_add_speed, 81.15f, 0.07f);
  step(580, 215, 0, true);   // typed: a hundred knots more
  EXPECT_NEAR(a.blown_flap_add_speed, 81.15f, 0.07f) << "replaced in the same frame";
  tick(500, 165);            // blow the ailerons too
  EXPECT_EQ(a.blow_all_controls, 1);
  EXPECT_NEAR(a.blown_flap_add_speed, 40.58f, 0.035f) << "in the same frame";
  // No wing at all: zero, never NaN.
  a.semilen_SEG[9] = 0;
  frame();
  frame();
  EXPECT_EQ(a.blown_flap_add_speed, 0);
}

TEST_F(AirwrightSurfaces, ControlFieldsWriteTheirMembers)
{
  acft_struct& a = pln[0];
  // Each field's first box, one click up or down.
  struct { float x, y; int k; bool up; float* member; float want; } rows[] = {
      {120, 615, 1, true, &a.ail1_crat, 0.1f},  {120, 315, 2, true, &a.sbrk_crat, 0.01f},
      {170, 465, 1, true, &a.rudd_lr, 1},       {215, 515, 0, true, &a.elev_dn, 10},
      {170, 265, 1, true, &a.hstb_trim_dn, 1},  {505, 415, 2, true, &a.flap_deftime, 0.1f},
      {510, 65, 0, true, &a.slat_inc, 10},      {610, 615, 0, true, &a.flap_crat, 0.5f},
      {600, 465, 0, false, &a.flap_cm, -1},
  };
  open(232);
  for (const auto& r : rows) {
    *r.member = 0;
    step(r.x, r.y, r.k, r.up);
    EXPECT_FLOAT_EQ(*r.member, r.want) << r.x << "," << r.y;
  }
  const int before = a.hstabtype;
  next_choice(200, 165);
  EXPECT_NE(a.hstabtype, before);
}

// ---------------------------------------------------------------------------
// Landing gear and doors
// ---------------------------------------------------------------------------

TEST_F(AirwrightSurfaces, ALegWithoutGearShowsOnlyItsType)
{
  acft_struct& a = pln[0];
  // The new aircraft has legs 52 to 54.
  a.Zarm[55] = 7.5f;
  open(234);
  frame();
  const auto col = [](int g) { return 111 + 76.0f * g; };
  EXPECT_FLOAT_EQ(shown(col(2), 565), a.Zarm[54]);
  EXPECT_TRUE(std::isnan(shown(col(3), 565)));
  EXPECT_TRUE(std::isnan(shown(col(3) + 10, 215)));
  next_choice(col(3) + 24, 635);
  EXPECT_EQ(a.gear_type[55], 1);
  frame();
  EXPECT_FLOAT_EQ(shown(col(3), 565), 7.5f) << "its data kept";
  EXPECT_FALSE(std::isnan(shown(col(3) + 20, 65)));
  // Back to none: the data stay, unseen.
  a.gear_type[55] = 0;
  frame();
  EXPECT_TRUE(std::isnan(shown(col(3), 565)));
  EXPECT_FLOAT_EQ(a.Zarm[55], 7.5f);
}

TEST_F(AirwrightSurfaces, GearLabelsGoBesideTheFirstAndTheLastLeg)
{
  acft_struct& a = pln[0];
  open(234);
  frame();
  // Legs 52 to 54: the row names beside leg 52, the units beside leg 54.
  EXPECT_EQ(text_xs("leg length", 215).size(), 1u);
  std::vector<float> units = text_xs("ft", 215);
  ASSERT_EQ(units.size(), 1u);
  EXPECT_GT(units[0], 111 + 76 * 2);
  EXPECT_LT(units[0], 111 + 76 * 3);
  // Without leg 52 the names are not drawn; the units still are.
  a.gear_type[52] = 0;
  frame();
  EXPECT_TRUE(text_xs("leg length", 215).empty());
  units = text_xs("ft", 215);
  ASSERT_EQ(units.size(), 1u);
  EXPECT_GT(units[0], 111 + 76 * 2);
}

TEST_F(AirwrightSurfaces, GearFieldsWriteTheirMembers)
{
  acft_struct& a = pln[0];
  open(234);
  const float x1 = 111 + 76;   // leg 53
  struct { float x, y; int k; bool up; float* member; float before, want; } rows[] = {
      {x1 + 20, 415, 0, true, &a.gear_lonE[53], 0, 100},  {x1 + 20, 315, 2, false, &a.gear_lonR[53], 0, -1},
      {x1 + 10, 165, 1, true, &a.gear_tirrad[53], 0, 1},   {x1 + 20, 65, 1, true, &a.gear_cyc_time[1], 3, 4},
      {620, 465, 2, true, &a.nw_cutoff_speed, 0, 1},       {600, 65, 1, true, &a.roll_co, 0, 0.1f},
      {690, 615, 0, false, &a.gear_door_size, 3, 1},       {690, 615, 1, true, &a.gear_door_size, 99, 99.9f},
  };
  for (const auto& r : rows) {
    *r.member = r.before;
    step(r.x, r.y, r.k, r.up);
    EXPECT_FLOAT_EQ(*r.member, r.want) << r.x << "," << r.y;
  }
  EXPECT_FLOAT_EQ(a.gear_lonE[52], 0) << "the next column's own";
  tick(111 + 76 + 24, 600);
  EXPECT_EQ(a.part_eq[48], 1) << "leg 53's wheel fairing";
  EXPECT_EQ(a.part_eq[47], 0);
}

TEST_F(AirwrightSurfaces, DoorCornersAreHeldInTheirBox)
{
  acft_struct& a = pln[0];
  a.gear_door_typ[0] = 1;
  a.gear_door_size = 3;
  const float corners[4][3] = {{0, 0.5f, -0.5f}, {0, -5, 4}, {0, -1, -3}, {0, -2, 2}};
  memcpy(a.gear_door_geo[0], corners, sizeof corners);
  open(235);
  frame();
  // Along the door within 0.75 door sizes, down within one size and not up.
  const float want[4][2] = {{0, -0.5f}, {-3, 2.25f}, {-1, -2.25f}, {-2, 2}};
  for (int c = 0; c < 4; c++) {
    EXPECT_FLOAT_EQ(a.gear_door_geo[0][c][1], want[c][0]) << c;
    EXPECT_FLOAT_EQ(a.gear_door_geo[0][c][2], want[c][1]) << c;
  }
  // A door size below one foot is raised as the window shows.
  a.gear_door_size = 0.25f;
  frame();
  EXPECT_FLOAT_EQ(a.gear_door_size, 1);
}

TEST_F(AirwrightSurfaces, ACornerIsDraggedUntilTheButtonIsLifted)
{
  acft_struct& a = pln[0];
  a.gear_door_typ[0] = a.gear_door_typ[1] = 2;   // the new aircraft's outlines, 3 ft doors
  open(235);
  frame();
  // Door 0's box: (40, 52) to (196, 162), centre line 118, 110/3 units a foot.
  const float s = 110.0f / 3, xm = 118, by2 = 162;
  const float cx2 = xm + 0.5f * s, cy2 = by2 - 1 * s;   // corner 2 at (z 0.5, y -1)
  frame(cx2 + 2, cy2 - 1, true, true);
  EXPECT_EQ(pwin.b_sel, 0);
  EXPECT_EQ(pwin.c_sel, 2);
  frame(150, 100, false, true);
  EXPECT_NEAR(a.gear_door_geo[0][2][2], (150 - xm) / s, 1e-4);
  EXPECT_NEAR(a.gear_door_geo[0][2][1], (100 - by2) / s, 1e-4);
  EXPECT_FLOAT_EQ(a.gear_door_geo[0][1][2], -0.5f) << "the other corners stay";
  EXPECT_FLOAT_EQ(a.gear_door_geo[1][2][2], 0.5f) << "and the other door";
  // Past the box: it follows, and the next frame pulls it back.
  frame(400, 400, false, true);
  frame(400, 400, false, true);
  frame();
  EXPECT_FLOAT_EQ(a.gear_door_geo[0][2][2], 2.25f);
  EXPECT_FLOAT_EQ(a.gear_door_geo[0][2][1], 0);
  // Lifted: the drag ends, and holding the button again moves nothing.
  frame(120, 120, false, false, true);
  EXPECT_EQ(pwin.c_sel, -9);
  EXPECT_EQ(pwin.b_sel, -9);
  frame(60, 60, false, true);
  EXPECT_FLOAT_EQ(a.gear_door_geo[0][2][2], 2.25f);
  // A click outside every box picks nothing.
  frame(300, 300, true, true);
  EXPECT_EQ(pwin.c_sel, -9);
  // Door 1's box picks door 1.
  frame(236 + 78, 162 - 1, true, true);
  EXPECT_EQ(pwin.b_sel, 1);
}

TEST_F(AirwrightSurfaces, ADoorOfNoTypeShowsOnlyItsType)
{
  acft_struct& a = pln[0];
  a.gear_door_typ[6] = 0;
  a.gear_door_ext_ang[6] = 45;
  open(235);
  frame();
  const float cx = 26 + 196, cy = 36 + 342;   // door 6
  EXPECT_TRUE(std::isnan(shown(cx + 80, cy + 152)));
  next_choice(cx + 92, cy + 302);
  EXPECT_EQ(a.gear_door_typ[6], 1);
  frame();
  EXPECT_FLOAT_EQ(shown(cx + 80, cy + 152), 45);
  step(cx + 45, cy + 202, 0, false);   // top centre Z, hundreds
  EXPECT_FLOAT_EQ(a.gear_door_loc[6][2], -100);
}

// ---------------------------------------------------------------------------
// Special controls, vectored thrust and stability
// ---------------------------------------------------------------------------

TEST_F(AirwrightSurfaces, SpecialFieldsShowWhateverTheCraft)
{
  for (int win : {303, 304}) {
    std::vector<std::pair<float, float>> first;
    for (int type : {0, 1, 2}) {
      pln[0].ac_type = type;
      open(win);
      frame();
      std::vector<std::pair<float, float>> places;
      for (const shown_number& n : g_numbers) places.push_back({n.x, n.y});
      ASSERT_FALSE(places.empty());
      if (type == 0) first = places;
      EXPECT_EQ(places, first) << win << " type " << type;
    }
  }
}

TEST_F(AirwrightSurfaces, SpecialFieldsWriteTheirMembers)
{
  acft_struct& a = pln[0];
  struct { int win; float x, y; int k; bool up; float* member; float want; } rows[] = {
      {303, 135, 515, 3, true, &a.jato_thrust, 1000},    {303, 135, 665, 1, false, &a.jato_Z, -10},
      {303, 900, 665, 0, false, &a.mass_shift, -10000},  {303, 220, 65, 2, true, &a.chute_Y, 1},
      {303, 660, 465, 1, false, &a.ail2flaps, -1},       {304, 120, 165, 0, true, &a.puffN, 100000},
      {304, 320, 215, 5, true, &a.puffX, 1},             {304, 630, 65, 0, false, &a.rotor_trim_max_aft, -10},
      {306, 475, 565, 1, true, &a.ASp_lo_rate, 0.1f},    {306, 100, 385, 2, true, &a.ASmaxg_hi, 0.1f},
  };
  for (const auto& r : rows) {
    open(r.win);
    *r.member = 0;
    step(r.x, r.y, r.k, r.up);
    EXPECT_FLOAT_EQ(*r.member, r.want) << r.win << " " << r.x << "," << r.y;
  }
  struct { int win; float x, y; int32_t* flag; } flags[] = {
      {303, 45, 200, &a.flaps_with_gearEQ}, {303, 385, 240, &a.flaps_with_vecEQ},
      {303, 650, 115, &a.phase_tvect_out_at_00}, {304, 780, 550, &a.hide_prop_at_90_vect},
  };
  for (const auto& f : flags) {
    open(f.win);
    *f.flag = 0;
    tick(f.x, f.y);
    EXPECT_EQ(*f.flag, 1) << f.win << " " << f.x << "," << f.y;
  }
}

TEST_F(AirwrightSurfaces, TheStabilitySentencesShowWholeNumbers)
{
  acft_struct& a = pln[0];
  a.ASloV = 59.9f, a.ASmaxp_lo = 12.5f, a.ASp_lo_rate = 0.0275f;
  a.AShiV = 250, a.ASmaxp_hi = 14, a.ASp_hi_pos = 0.5f, a.ASp_hi_rate = -0.029f;
  a.ASmaxg_hi = 7.9f, a.ASg_hi_pos = 1.234f, a.ASg_hi_rate = 0.00999f;
  EXPECT_EQ(pln_stability_sentence(a, 0),
            "Below 59 knots indicated airspeed, we will let full JOYSTICK pitch deflection command a 12 degrees per "
            "second pitch rate... NO MATTER THE ANGLE OF ATTACK! We will try to give you this pitch rate by moving "
            "the pitch controls 2 percent for each degree per second of pitch rate we are away from this target.");
  const std::string s1 = pln_stability_sentence(a, 1);
  EXPECT_EQ(s1.substr(0, 10), "Above 250 ");
  EXPECT_NE(s1.find("command a 14 degrees of angle of attack."), std::string::npos) << s1;
  EXPECT_NE(s1.find("controls 50 percent per degree error"), std::string::npos) << s1;
  EXPECT_NE(s1.find("controls -2 percent for each degree per second"), std::string::npos) << s1;
  const std::string s2 = pln_stability_sentence(a, 2);
  EXPECT_NE(s2.find("command a 7 G-units."), std::string::npos) << s2;
  EXPECT_NE(s2.find("controls 123 percent per G-unit"), std::string::npos) << s2;
  EXPECT_NE(s2.find("controls 0 percent for each G per second of G-rate."), std::string::npos) << s2;
}

TEST_F(AirwrightSurfaces, TheHighSpeedModeBeginsAboveTheLowSpeedOne)
{
  acft_struct& a = pln[0];
  a.ASloV = 200, a.AShiV = 150;
  open(306);
  frame();
  EXPECT_FLOAT_EQ(a.AShiV, 201) << "in the same frame";
  // The sentences drawn that frame still told 150; the next tells 201.
  const auto sentence2 = [] { return pixels(46, 110, 300, 40); };
  const std::vector<unsigned char> told_150 = sentence2();
  frame();
  const std::vector<unsigned char> told_201 = sentence2();
  EXPECT_GT(differing(told_150, told_201), 10);
  frame();
  EXPECT_EQ(differing(told_201, sentence2()), 0);
  // Above it by more than a knot it stays as typed.
  a.AShiV = 260;
  frame();
  EXPECT_FLOAT_EQ(a.AShiV, 260);
  step(204, 660, 1, true);   // the low speed up a hundred: 300
  EXPECT_FLOAT_EQ(a.ASloV, 300);
  EXPECT_FLOAT_EQ(a.AShiV, 301);
}
