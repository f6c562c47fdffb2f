// The radio stack as the pilot sees it: the shipped faces of five radio
// heads are composed onto the stock panel and drawn; each knob is found in
// the pixels read back from the window, and a click on it steps the
// frequency that head's knob steps, and no other.  The transponder's digit
// knobs likewise step their own digit of the code, and the set knobs on the
// HSI and the altimeter their own setting.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "INITPLN.h"
#include "KL_BITMAP.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "P_UPDATE.h"
#include "test_KL_GRAPH_util.h"

namespace {

// The shipped knob colour of the radio faces.
constexpr int kKnobR = 44, kKnobG = 47, kKnobB = 54;

struct head {
  int code;
  float x, y, w, h;
};
// NAV 1/COM 1 and NAV 2/COM 2 in both styles, both ADFs and the combined
// head, unequal in place so that a mirrored or shifted face misses.
const head kStack[] = {
    {223, 250, 430, 180, 72}, {226, 250, 320, 180, 72}, {228, 520, 430, 180, 72},
    {229, 520, 320, 180, 72}, {231, 800, 380, 200, 110},
};

// The 24 frequencies a radio knob can step, by name.
std::map<std::string, int> frequencies()
{
  std::map<std::string, int> m;
  for (int i = 0; i < 6; i++) {
    m["Nfreq" + std::to_string(i)] = nav.Nfreq[i];
    m["NfreqSTDBY" + std::to_string(i)] = nav.NfreqSTDBY[i];
  }
  for (int i = 0; i < 2; i++) {
    m["Cfreq" + std::to_string(i)] = nav.Cfreq[i];
    m["CfreqSTDBY" + std::to_string(i)] = nav.CfreqSTDBY[i];
  }
  return m;
}

// What one click changed: "name old->new", or the list of all changes.
std::string changes(const std::map<std::string, int>& a, const std::map<std::string, int>& b)
{
  std::string out;
  for (const auto& [k, v] : a)
    if (b.at(k) != v) out += (out.empty() ? "" : ", ") + k + " " + std::to_string(v) + "->" + std::to_string(b.at(k));
  return out;
}

struct blob {
  float x, y;
  int n;
};

// Connected runs of the knob colour in the window, with their centres.
std::vector<blob> knobs_on_screen(int kKnobR = kKnobR, int kKnobG = kKnobG, int kKnobB = kKnobB)
{
  std::vector<unsigned char> px(1024 * 768 * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  std::vector<int> seen(1024 * 768, 0);
  auto is_knob = [&](int i) {
    return px[4 * i] == kKnobR && px[4 * i + 1] == kKnobG && px[4 * i + 2] == kKnobB;
  };
  std::vector<blob> out;
  for (int start = 0; start < 1024 * 768; start++) {
    if (seen[start] || !is_knob(start)) continue;
    std::vector<int> todo = {start};
    seen[start] = 1;
    double sx = 0, sy = 0;
    int n = 0;
    while (!todo.empty()) {
      const int i = todo.back();
      todo.pop_back();
      const int x = i % 1024, y = i / 1024;
      sx += x + 0.5;
      sy += y + 0.5;
      n++;
      for (const int d : {-1, 1, -1024, 1024}) {
        const int j = i + d;
        if (j < 0 || j >= 1024 * 768 || (d == -1 && x == 0) || (d == 1 && x == 1023)) continue;
        if (!seen[j] && is_knob(j)) {
          seen[j] = 1;
          todo.push_back(j);
        }
      }
    }
    if (n >= 20) out.push_back({(float)(sx / n), (float)(sy / n), n});
  }
  return out;
}

// The set knobs of the round instruments.
constexpr int kSetR = 30, kSetG = 31, kSetB = 34;

// The four-knob transponder alone, off the panel's centre.
const head kTransponder[] = {{239, 610, 250, 180, 64}};
// An HSI and an altimeter with one pressure knob.
const head kDials[] = {{110, 300, 250, 170, 170}, {97, 700, 260, 132, 132}};

class RadioFaces : public ::testing::Test {
 protected:
  const head* stack = kStack;
  size_t stack_size = sizeof kStack / sizeof kStack[0];
  void SetUp() override
  {
    KL_init_constants();
    // Plain sheets in the texture slots the heads draw their marks from.
    static std::vector<unsigned char> sheet(512 * 512 * 4, 255);
    for (int t : {300, 301, 302, 303, 304, 305, 306}) OGL_load_tex("white", t, 0, GL_RGBA, 512, 512, sheet.data());
    for (int i = 0; i < ACF_PANEL_SLOTS; i++) pln[0].ins_type[i] = -1;
    pln[0].cockpit_type = 4;
    pln[0].num_engines = 1;
    for (size_t k = 0; k < stack_size; k++) {
      const head& h = stack[k];
      pln[0].ins_type[k] = h.code;
      pln[0].ins_x[k] = h.x;
      pln[0].ins_y[k] = h.y;
      pln[0].ins_delx[k] = h.w;
      pln[0].ins_dely[k] = h.h;
      pln[0].ins_size[k] = 1;
    }
    set.battery = set.avionics = 1;
    flt[0].fail_stat[FAIL_ELECTRICAL] = 0;
    flt[0].ENGN_bat_volt[0] = 24;
    for (int i = 0; i < 6; i++) nav.Nfreq[i] = nav.NfreqSTDBY[i] = i < 2 ? 11170 : 350;
    for (int i = 0; i < 2; i++) nav.Cfreq[i] = nav.CfreqSTDBY[i] = 12345;
    nav.transponder = 1200;
    mnw.top_win = 0;
    mnw.menu_up = -1;
    con.view_type = 600;
    set.transpanel = 0;
    snprintf(set.plane_path[0], KL_STR, "%sOwn/Plane.acf", test_folder().c_str());
  }
  void draw()
  {
    initpln_cockpit(0);
    MACIBM_update_back_texes();
    clear_frame();
    OGL_plot_background();
    glFinish();
  }
  // One click at (x, y) in panel units, through the panel driver.
  void click(float x, float y)
  {
    mnw.mx = x;
    mnw.my = y;
    mnw.mouse_clicked = 1;
    mnw.now_dragging = 1;
    update_panel();
    mnw.mouse_clicked = 0;
    mnw.now_dragging = 0;
    update_panel();
  }
};

}  // namespace

TEST_F(RadioFaces, EveryDrawnKnobStepsItsOwnFrequency)
{
  draw();
  std::vector<blob> found = knobs_on_screen();
  // Two double knobs on each NAV/COM head, one on the style-1 ADF, three on
  // the style-0 ADF, one on the combined head.
  ASSERT_EQ(found.size(), 2u + 2u + 1u + 3u + 1u);

  // What a click just up and right of each knob's centre (its inner square,
  // or a single knob's upper half) steps, by where the knob lies.
  struct want {
    float x, y;             // centre, panel units, as the layout places it
    const char* freq;       // the one frequency stepped
    int after;
  };
  const want wants[] = {
      {250 + 51, 430 - 15, "Nfreq0", 11175},       {250 - 31, 430 - 15, "Cfreq0", 12350},
      {250 + 56, 320 - 22, "NfreqSTDBY1", 11175},  {250 - 24, 320 - 22, "CfreqSTDBY1", 12350},
      {520 + 16, 430 - 21, "NfreqSTDBY2", 450},
      {520 - 18, 320 - 10, "Nfreq3", 450},         {520, 320 - 10, "Nfreq3", 360},
      {520 + 18, 320 - 10, "Nfreq3", 351},
      {800 + 54, 380 - 18, "NfreqSTDBY0", 11175},
  };
  for (const want& w : wants) {
    SCOPED_TRACE(w.freq);
    const blob* b = nullptr;
    for (const blob& f : found)
      if (std::fabs(f.x - w.x) < 1.5f && std::fabs(f.y - w.y) < 1.5f) b = &f;
    ASSERT_NE(b, nullptr) << "no knob drawn at " << w.x << ", " << w.y;
    SetUp();   // every click from the same frequencies
    const auto before = frequencies();
    click(b->x + 2, b->y + 2);
    const auto after = frequencies();
    EXPECT_EQ(changes(before, after), std::string(w.freq) + " " + std::to_string(before.at(w.freq)) + "->" +
                                          std::to_string(w.after));
  }

  // The ring of a double knob steps the whole megahertz: up on its
  // upper-right side, down on its lower-left.
  SetUp();
  click(250 + 51 + 9, 430 - 15 + 9);
  EXPECT_EQ(nav.Nfreq[0], 11270);
  click(250 - 31 - 9, 430 - 15 - 9);
  EXPECT_EQ(nav.Cfreq[0], 12245);
}

TEST_F(RadioFaces, EachDrawnTransponderKnobStepsItsOwnDigit)
{
  stack = kTransponder;
  stack_size = 1;
  SetUp();
  draw();
  std::vector<blob> found = knobs_on_screen();
  ASSERT_EQ(found.size(), 4u);
  std::sort(found.begin(), found.end(), [](const blob& a, const blob& b) { return a.x < b.x; });
  // Below the code window, left to right: thousands to units.
  const int after[4] = {2200, 1300, 1210, 1201};
  for (int k = 0; k < 4; k++) {
    SCOPED_TRACE(k);
    EXPECT_LT(found[k].y, 250);
    EXPECT_NEAR(found[k].y, 250 - 11, 1.5f);
    SetUp();
    click(found[k].x + 2, found[k].y + 2);
    EXPECT_EQ(nav.transponder, after[k]);
  }
}

TEST_F(RadioFaces, TheKnobsDrawnOnTheHsiAndTheAltimeterTurnTheirOwnSetting)
{
  stack = kDials;
  stack_size = 2;
  SetUp();
  draw();
  std::vector<blob> found = knobs_on_screen(kSetR, kSetG, kSetB);
  ASSERT_EQ(found.size(), 3u);
  std::sort(found.begin(), found.end(), [](const blob& a, const blob& b) { return a.x < b.x; });
  // The HSI's course knob at its lower left and heading knob at its lower
  // right, the altimeter's pressure knob at its lower left.
  const float at[3][2] = {{300 - 55, 250 - 59}, {300 + 55, 250 - 59}, {700 - 47, 260 - 55}};
  for (int k = 0; k < 3; k++) {
    EXPECT_NEAR(found[k].x, at[k][0], 1.5f) << k;
    EXPECT_NEAR(found[k].y, at[k][1], 1.5f) << k;
  }
  struct settings {
    float obs[NAV_RECEIVERS], hd_sel, baro;
  };
  auto now = [] {
    settings s{};
    for (int i = 0; i < NAV_RECEIVERS; i++) s.obs[i] = nav.OBS[i];
    s.hd_sel = nav.hd_sel;
    s.baro = nav.sea_press_HG;
    return s;
  };
  for (int k = 0; k < 3; k++) {
    SCOPED_TRACE(k);
    SetUp();
    nav.hd_sel = 100;
    for (float& o : nav.OBS) o = 200;
    nav.sea_press_HG = 29.92f;
    const settings before = now();
    click(found[k].x + 2, found[k].y + 2);
    const settings after = now();
    int obs_moved = 0;
    for (int i = 0; i < NAV_RECEIVERS; i++) obs_moved += after.obs[i] != before.obs[i];
    EXPECT_EQ(obs_moved, k == 0 ? 1 : 0);
    EXPECT_EQ(after.hd_sel != before.hd_sel, k == 1);
    EXPECT_EQ(after.baro != before.baro, k == 2);
    if (k == 1) {
      EXPECT_FLOAT_EQ(after.hd_sel, 101);
    }
    if (k == 2) {
      EXPECT_NEAR(after.baro, 29.93f, 1e-4);
    }
  }
}
