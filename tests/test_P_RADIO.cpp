// test_P_RADIO.cpp -- the radio heads: knob steps on NAV, COM and ADF
// frequencies clicked at the heads' knob positions, flip buttons, the
// combined head's modes, the audio panel, the DME texts and the
// transponder's knobs, keypad, reply light and ident.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include <cstring>
#include <string>

#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "P_RADIO.h"
#include "P_UPDATE.h"
#include "test_KL_GRAPH_util.h"

namespace {

class Radios : public ::testing::Test {
 protected:
  void SetUp() override
  {
    clear_frame();
    // Plain white sheets in every texture slot the heads draw from.
    static std::vector<unsigned char> px(512 * 512 * 4, 255);
    for (int t : {300, 301, 302, 303, 304, 305, 306}) OGL_load_tex("white", t, 0, GL_RGBA, 512, 512, px.data());
    ins_size = 1;
    mnw.win_x = 400;
    mnw.win_y = 300;
    mnw.menu_up = -1;
    release();
    mnw.prd = 0.02f;
    msc.totl_time = 1000;
    msc.show_hotspots = 0;
    power(true);
  }
  void TearDown() override { ins_type = -1; release(); }
  static void power(bool on)
  {
    set.battery = on;
    set.avionics = on;
    flt[0].fail_stat[FAIL_ELECTRICAL] = 0;
    flt[0].ENGN_bat_volt[0] = on ? 24 : 0;
  }
  static void release() { mnw.mouse_clicked = mnw.now_dragging = mnw.delay_dragging = 0; }
  static void press(float dx, float dy)
  {
    mnw.mx = mnw.win_x + dx;
    mnw.my = mnw.win_y + dy;
    mnw.mouse_clicked = mnw.now_dragging = 1;
  }
  // One frame of the head `code` with a click at (dx, dy) from its centre.
  static void click(int code, float dx, float dy)
  {
    press(dx, dy);
    frame(code);
    release();
  }
  static void frame(int code)
  {
    ins_type = code;
    if (code == 211 || code == 212) update_rad_audiopanel();
    else if (code >= 235 && code <= 238) update_DME();
    else if (code >= 239 && code <= 241) update_xpndr(0);
    else if (code == 231) update_navcomadf(0, 1, 1, 1, 1);
    else {
      static constexpr int kRadio[8][4] = {{0, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 0},
                                           {0, 1, 1, 0}, {1, 1, 1, 0}, {2, 0, 0, 1}, {3, 0, 0, 1}};
      const int* r = kRadio[(code - 215) / 2];
      update_navcomadf(r[0], r[1], r[2], r[3], (code - 215) % 2);
    }
  }
};

TEST_F(Radios, KnobStepsOnTheBands)
{
  const struct { int freq, knob, com, want; } cases[] = {
      {11795, 1, 0, 10895},    // the outer ring wraps the megahertz
      {11795, 5, 0, 11700},    // the inner square wraps the hundredths alone
      {10800, -5, 0, 10895},
      {11800, -1, 1, 13600},   // COM below 118 wraps to the top
      {13600, 1, 1, 11800},
      {12250, 0, 1, 12250},
  };
  for (const auto& c : cases) {
    int f = c.freq;
    radio_knob_step(&f, c.knob, c.com);
    EXPECT_EQ(f, c.want) << c.freq << " knob " << c.knob;
  }
}

// Each knob of the plain and flip-flop heads, clicked at its own position:
// the outer ring on the upper right steps the megahertz up.
TEST_F(Radios, EveryHeadKnobStepsItsOwnFrequency)
{
  struct head_case { int code; float kx, ky; int* field; int start, want; };
  const head_case cases[] = {
      {215, 10, -15, &nav.Nfreq[0], 11000, 11100},           // NAV 1 plain
      {216, 15, -22, &nav.NfreqSTDBY[0], 11000, 11100},      // NAV 1 flip-flop edits the standby
      {218, 15, -22, &nav.NfreqSTDBY[1], 11000, 11100},
      {219, 10, -15, &nav.Cfreq[0], 12000, 12100},           // COM 1 plain
      {222, 15, -22, &nav.CfreqSTDBY[1], 12000, 12100},
      {223, 51, -15, &nav.Nfreq[0], 11000, 11100},           // NAV-COM 1: NAV knob on the right
      {223, -31, -15, &nav.Cfreq[0], 12000, 12100},          // and COM on the left
      {226, 56, -22, &nav.NfreqSTDBY[1], 11000, 11100},
      {226, -24, -22, &nav.CfreqSTDBY[1], 12000, 12100},
      {227, 0, -10, &nav.Nfreq[2], 350, 360},                // ADF plain: the tens knob
      {229, 18, -10, &nav.Nfreq[3], 350, 351},               // the units knob
      {235, 63, -8, &nav.Nfreq[5], 11000, 11100},            // DME's own receiver
      {236, 17, -22, &nav.Nfreq[5], 11000, 11100},
  };
  for (const auto& c : cases) {
    *c.field = c.start;
    // The outer ring of a double knob (beyond its inner square), or the
    // single ADF knob, on its upper-right side.
    const bool single = c.code == 227 || c.code == 229;
    click(c.code, c.kx + (single ? 4 : 9), c.ky + (single ? 4 : 9));
    EXPECT_EQ(*c.field, c.want) << c.code << " knob at " << c.kx << ", " << c.ky;
  }
}

TEST_F(Radios, FlipButtonsSwapActiveAndStandby)
{
  nav.Nfreq[0] = 11000;
  nav.NfreqSTDBY[0] = 11250;
  nav.Cfreq[0] = 12000;
  nav.CfreqSTDBY[0] = 12550;
  click(224, 56 + 9, -22 + 42);   // NAV-COM 1 flip-flop, the NAV flip button
  EXPECT_EQ(nav.Nfreq[0], 11250);
  EXPECT_EQ(nav.NfreqSTDBY[0], 11000);
  EXPECT_EQ(nav.Cfreq[0], 12000);
  click(224, -24 + 9, -22 + 42);   // the COM flip button
  EXPECT_EQ(nav.Cfreq[0], 12550);
}

TEST_F(Radios, AdfFlipFlopKnobEditsOnlyTheStandby)
{
  nav.Nfreq[2] = 250;
  nav.NfreqSTDBY[2] = 350;
  click(228, 16 + 3, -21 + 3);    // inner square up: the hundreds digit
  EXPECT_EQ(nav.NfreqSTDBY[2], 450);
  click(228, 16 + 9, -21 + 9);    // ring up: move to the tens
  click(228, 16 - 3, -21 - 3);    // inner square down: tens - 1
  EXPECT_EQ(nav.NfreqSTDBY[2], 440);
  EXPECT_EQ(nav.Nfreq[2], 250) << "the active frequency moves only by the flip button";
  click(228, 25, 18);
  EXPECT_EQ(nav.Nfreq[2], 440);
  EXPECT_EQ(nav.NfreqSTDBY[2], 250);
  click(228, 16 - 9, -21 - 9);    // back to the hundreds for the other tests
}

TEST_F(Radios, CombinedHeadWorksOnTheChosenRadio)
{
  nav.CfreqSTDBY[1] = 12000;
  nav.Cfreq[1] = 13000;
  click(231, -18, -27);   // COM 2
  EXPECT_EQ(combined_radio_mode(), 3);
  click(231, 54 + 9, -18 + 9);
  EXPECT_EQ(nav.CfreqSTDBY[1], 12100);
  click(231, 0, 18);
  EXPECT_EQ(nav.Cfreq[1], 12100);
  EXPECT_EQ(nav.CfreqSTDBY[1], 13000);
  nav.NfreqSTDBY[3] = 300;
  click(231, 9, -27);     // ADF 2
  click(231, 54 + 3, -18 + 3);
  EXPECT_EQ(nav.NfreqSTDBY[3], 400);
}

TEST_F(Radios, NothingIsTakenWithoutAvionics)
{
  power(false);
  nav.Nfreq[0] = 11000;
  click(215, 19, -6);
  EXPECT_EQ(nav.Nfreq[0], 11000);
}

TEST_F(Radios, AudioPanelButtons)
{
  const struct { int code; float x, y; int want; } cases[] = {
      {211, -17, -6, 11}, {211, 10, 6, 0}, {211, 37, -6, 3}, {211, 64, 6, 5},
      {212, -78, 2, 10},  {212, -12, 2, 1}, {212, 10, 2, 2},
  };
  for (const auto& c : cases) {
    nav.audio_out = -1;
    click(c.code, c.x, c.y);
    EXPECT_EQ(nav.audio_out, c.want) << c.code << " at " << c.x << ", " << c.y;
  }
  nav.marker_out = 0;
  click(211, 64, -6);
  EXPECT_EQ(nav.marker_out, 1);
  click(212, 76, 2);
  EXPECT_EQ(nav.marker_out, 0);
}

TEST_F(Radios, DmeTexts)
{
  char f[12], d[12], s[12], t[12];
  nav.Nfreq[5] = 11105;
  nav.has_dme[1] = 1;
  nav.dmedist[1] = 12.37f;
  nav.dmesped[1] = 85.9f;
  nav.dmetime[1] = 7.2f;
  dme_texts(1, f, d, s, t);
  EXPECT_STREQ(f, "111.05");
  EXPECT_STREQ(d, "012.3");
  EXPECT_STREQ(s, "085");
  EXPECT_STREQ(t, "007");
  nav.dmedist[1] = 5000;
  dme_texts(1, f, d, s, t);
  EXPECT_STREQ(d, "999.9");
  nav.has_dme[0] = 0;
  dme_texts(0, f, d, s, t);
  EXPECT_STREQ(d, "-----");
  EXPECT_STREQ(s, "---");
  EXPECT_STREQ(t, "---");
}

TEST_F(Radios, DmeSelectorAndGroundSpeedButtons)
{
  nav.DMEsel = 0;
  click(237, 60, 0);
  EXPECT_EQ(nav.DMEsel, 1);
  click(238, 22, -20);
  EXPECT_EQ(nav.DMEsel, 0);
  nav.DMEgst = 0;
  click(235, 37, -1);
  EXPECT_EQ(nav.DMEgst, 1);
  click(236, 24, 20);
  EXPECT_EQ(nav.DMEgst, 0);
}

TEST_F(Radios, TransponderKnobsAndKeypad)
{
  nav.transponder = 1200;
  click(239, -14 + 5, -11 + 5);   // hundreds knob up
  EXPECT_EQ(nav.transponder, 1300);
  click(239, 32 - 5, -11 - 5);    // units knob down wraps to 7
  EXPECT_EQ(nav.transponder, 1307);

  // Keypad: 7, 7, 0, 0 then a fifth key overwrites the first digit.
  // Keys 1 2 3 / 4 5 6 / 7 0 clear in columns -30, -16, -2, rows 11, -4, -19.
  nav.transponder = 1200;
  click(241, -2, -19);            // clear: back to the first digit
  const float keys[5][2] = {{-30, -19}, {-30, -19}, {-16, -19}, {-16, -19}, {-16, 11}};
  for (const auto& k : keys) click(241, k[0], k[1]);
  EXPECT_EQ(nav.transponder, 2700);
  click(241, -2, -19);            // clear moves the position only
  EXPECT_EQ(nav.transponder, 2700);
  click(241, -2, 11);
  EXPECT_EQ(nav.transponder, 3700);
  click(241, -16, -4);
  EXPECT_EQ(nav.transponder, 3500) << "each key writes the next position";
}

TEST_F(Radios, IdentHoldsBetweenTwoAndAHalfAndFiveSeconds)
{
  // Frames of 0.02 s from an ident pressed on the panel head.
  for (int trial = 0; trial < 5; trial++) {
    msc.totl_time = 2000 + 100 * (float)trial;
    const float start = msc.totl_time;
    click(240, -3, -12);
    EXPECT_EQ(set.tranID, 1) << "not cleared on the frame it starts";
    float end = start;
    for (int k = 0; k < 400 && set.tranID; k++) {
      msc.totl_time += mnw.prd;
      frame(240);
      if (set.tranID) end = msc.totl_time;
    }
    EXPECT_GE(end - start, 2.5f - 0.03f) << trial;
    EXPECT_LE(end - start, 5.0f) << trial;
    EXPECT_EQ(set.tranID, 0) << trial;
  }
  // A key ident starts the same way.
  update_xpndr(1);
  EXPECT_EQ(set.tranID, 1);
  msc.totl_time += 0.1f;
  frame(239);
  EXPECT_EQ(set.tranlite, 1);
  EXPECT_NEAR(reply_light(msc.totl_time), 0.4f, 5e-3) << "the light ramps up over 0.25 s";
}

TEST_F(Radios, AKeyIdentEndsWithoutATransponderHead)
{
  // No head runs: the view shows no panel, the key starts the ident.
  msc.totl_time = 3000;
  const float start = msc.totl_time;
  update_xpndr(1);
  panel_not_drawn();
  EXPECT_EQ(set.tranID, 1) << "not cleared on the frame it starts";
  float end = start;
  for (int k = 0; k < 400 && set.tranID; k++) {
    msc.totl_time += mnw.prd;
    panel_not_drawn();
    if (set.tranID) end = msc.totl_time;
  }
  EXPECT_EQ(set.tranID, 0);
  EXPECT_GE(end - start, 2.5f - 0.03f);
  EXPECT_LE(end - start, 5.0f);
}

TEST_F(Radios, IdentIsRefusedWithoutPower)
{
  set.tranID = 0;
  power(false);
  update_xpndr(1);
  EXPECT_EQ(set.tranID, 0);
  click(239, -68, 8);
  EXPECT_EQ(set.tranID, 0);
  EXPECT_EQ(set.tranlite, 0);
}

}  // namespace
