// test_P_UPDATE.cpp -- the panel driver: slot dispatch and its counters, the
// Morse identifier, the click regions, the steppers and power rules, the
// clock, drums and tape labels, and what the driver draws (read back from
// the window).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "KL_BITMAP.h"
#include "KL_GRAPH.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "P_SPRITE.h"
#include "P_SPRITE_table.h"
#include "P_UPDATE.h"
#include "test_KL_GRAPH_util.h"

namespace {

// What the recording handlers were called with, in call order.
struct call {
  // The handler's short name, which args() filters on.
  std::string name;
  int a;
  float b;
};
// Shared by the recorders and the tests. SetUp empties it, and a test that runs a further frame
// clears it first when it wants that frame alone.
std::vector<call> g_calls;

// The index goes into a and the switch code into b, so args("dashbool") yields the gear leg or
// engine indices.
void rec_dashbool(int code, int index) { g_calls.push_back({"dashbool", index, (float)code}); }
void rec_econs(int e, float travel) { g_calls.push_back({"econs", e, travel}); }
void rec_arthoriz(int a) { g_calls.push_back({"arthoriz", a, 0}); }
void rec_DG_HSI(int h) { g_calls.push_back({"DG_HSI", h, 0}); }
void rec_annunciator(int e) { g_calls.push_back({"annunciator", e, 0}); }
// This handler takes no arguments, so it records the slot globals instead. That proves they hold
// the slot's code and size during the call, although they are reset afterwards.
void rec_otto() { g_calls.push_back({"otto", ins_type, ins_size}); }

void empty_panel()
{
  acft_struct& a = pln[0];
  for (int s = 0; s < ACF_PANEL_SLOTS; s++) {
    // -1 marks a slot as empty; the driver calls no handler for it.
    a.ins_type[s] = -1;
    a.ins_size[s] = 1;
    a.ins_x[s] = a.ins_y[s] = 0;
    a.ins_delx[s] = a.ins_dely[s] = 0;
  }
}

// A live bus on engine 0's battery, avionics on.
void power_on()
{
  set.battery = 1;
  set.avionics = 1;
  flt[0].fail_stat[FAIL_ELECTRICAL] = 0;
  flt[0].ENGN_bat_volt[0] = 24;
}

// Runs the real update_panel with six handlers swapped for recorders. The other handlers stay at
// their defaults, so a test can check either the calls or the pixels drawn.
class Panel : public ::testing::Test {
 protected:
  void SetUp() override
  {
    clear_frame();
    empty_panel();
    pln[0].num_engines = 2;
    g_calls.clear();
    // The defaults come first because this assignment replaces the whole table and would wipe
    // recorders already put in.
    panel_handlers = panel_handlers_default;
    panel_handlers.dashbool = rec_dashbool;
    panel_handlers.econs = rec_econs;
    panel_handlers.arthoriz = rec_arthoriz;
    panel_handlers.DG_HSI = rec_DG_HSI;
    panel_handlers.annunciator = rec_annunciator;
    panel_handlers.otto = rec_otto;
    set.warn_text = 0;
    mnw.menu_up = -1;
    mnw.mouse_clicked = mnw.now_dragging = mnw.delay_dragging = 0;
    msc.show_hotspots = 0;
  }
  void TearDown() override { panel_handlers = panel_handlers_default; }
  // Leaves the position at the 0 set by empty_panel; tests that look at pixels set ins_x and ins_y
  // themselves.
  void slot(int s, int code, float dely = 0, float size = 1)
  {
    pln[0].ins_type[s] = code;
    pln[0].ins_dely[s] = dely;
    pln[0].ins_size[s] = size;
  }
  std::vector<int> args(const char* name)
  {
    std::vector<int> out;
    for (auto& c : g_calls)
      if (c.name == name) out.push_back(c.a);
    return out;
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Dispatch and counters
// ---------------------------------------------------------------------------

TEST_F(Panel, CountersFollowSlotOrderAndWrap)
{
  // With two engines the shared lever counter runs 0, 1 and wraps to 0 at slot 9.
  slot(3, 47, 80);
  slot(7, 48, 81);   // the same throttle counter as 47
  slot(9, 47, 82);
  // Codes 22 and 23 alternate on one counter that starts at 52. Six lights exceed its five legs,
  // so the sixth goes back to 52.
  for (int k = 0; k < 6; k++) slot(20 + k, k % 2 ? 23 : 22);
  // Codes 90, 448 and 91 share a counter of two, giving 0, 1, 0.
  slot(40, 90);
  slot(41, 448);
  slot(42, 91);
  slot(50, 109);   // the heading counter is its own
  update_panel();
  EXPECT_EQ(args("econs"), (std::vector<int>{0, 1, 0}));
  std::vector<float> travel;
  for (auto& c : g_calls)
    if (c.name == "econs") travel.push_back(c.b);
  EXPECT_EQ(travel, (std::vector<float>{80, 81, 82})) << "the slot's height is the lever travel";
  EXPECT_EQ(args("dashbool"), (std::vector<int>{52, 53, 54, 55, 56, 52}));
  EXPECT_EQ(args("arthoriz"), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(args("DG_HSI"), (std::vector<int>{0}));

  g_calls.clear();
  update_panel();   // counters start again every frame
  EXPECT_EQ(args("econs"), (std::vector<int>{0, 1, 0}));
}

TEST_F(Panel, EngineCountersStayAtZeroWithoutEnginesOrWithOne)
{
  // With no engines there is nothing to count through, and the index must still be 0, not a
  // negative or growing one.
  for (int engines : {0, 1}) {
    pln[0].num_engines = engines;
    empty_panel();
    g_calls.clear();
    for (int k = 0; k < 3; k++) slot(k, 364);
    update_panel();
    EXPECT_EQ(args("annunciator"), (std::vector<int>{0, 0, 0})) << engines;
  }
}

TEST_F(Panel, AnEmptyLayoutCallsNoHandlerAndTheSlotGlobalsAreSet)
{
  update_panel();
  EXPECT_TRUE(g_calls.empty());
  slot(12, 250, 0, 1.5f);
  pln[0].ins_x[12] = 300;
  // A non-zero origin, so that a driver which reset it to 0 instead of restoring it would fail
  // below.
  mnw.win_x = 10;
  update_panel();
  ASSERT_EQ(g_calls.size(), 1u);
  // For the otto recorder a is ins_type and b is ins_size, so these two lines check the globals as
  // the handler saw them.
  EXPECT_EQ(g_calls[0].a, 250);
  EXPECT_FLOAT_EQ(g_calls[0].b, 1.5f);
  EXPECT_FLOAT_EQ(mnw.win_x, 10) << "the origin is restored after the slot";
  EXPECT_EQ(ins_type, -1);
  EXPECT_FLOAT_EQ(ins_size, 1);
}

// ---------------------------------------------------------------------------
// Morse identifier
// ---------------------------------------------------------------------------

namespace {
// Runs frames until the identifier in progress (if any) is over.
void finish_identifier()
{
  // Without avionics no new identifier can begin, and 10 s is past the 5 s repeat, so the one
  // frame ends whatever is running. The caller's switch setting is put back afterwards, which may
  // itself be off.
  const int keep = set.avionics;
  set.avionics = 0;
  msc.totl_time += 10;
  update_panel();
  set.avionics = keep;
}
}  // namespace

TEST_F(Panel, MorseIdentifierOfAVorTimesEachElement)
{
  power_on();
  nav.audio_out = 0;
  nav.type[0] = 3;
  snprintf(nav.nav_id[0], KL_STR, "VOR");
  msc.totl_time = 100;
  finish_identifier();
  // Taken after finish_identifier, which moves the clock on by 10 s: t0 is 110, not 100.
  const float t0 = msc.totl_time;
  update_panel();
  ASSERT_EQ(morse_in_progress(), 1);
  // A dot takes 0.2 s, a dash 0.35 s and the quiet after a letter 0.35 s. V is three dots and a
  // dash, ending at 0.6 + 0.35 = 0.95; O starts at 0.95 + 0.35 = 1.30, and R at 2.35 + 0.35 =
  // 2.70. The last quiet entry at 3.80 closes the list.
  struct { float at; int kind; } want[] = {
      {0, MORSE_DOT}, {0.2f, MORSE_DOT}, {0.4f, MORSE_DOT}, {0.6f, MORSE_DASH}, {0.95f, MORSE_QUIET},
      {1.30f, MORSE_DASH}, {1.65f, MORSE_DASH}, {2.00f, MORSE_DASH}, {2.35f, MORSE_QUIET},
      {2.70f, MORSE_DOT}, {2.90f, MORSE_DASH}, {3.25f, MORSE_DOT}, {3.45f, MORSE_QUIET},
      {3.80f, MORSE_QUIET}};
  for (size_t k = 0; k < std::size(want); k++) {
    EXPECT_NEAR(morse_times()[k] - t0, want[k].at, 1e-3) << k;
    EXPECT_EQ(morse_types()[k], want[k].kind) << k;
  }
  // Elements are played (and go quiet) once their time has passed.
  msc.totl_time = t0 + 1.0f;
  update_panel();
  // At 1.0 s the entries up to 0.95 are past, which are the first five; entry 5 is due at 1.30 and
  // still waits as a dash.
  for (int k = 0; k < 5; k++) EXPECT_EQ(morse_types()[k], MORSE_QUIET) << k;
  EXPECT_EQ(morse_types()[5], MORSE_DASH);
  // The identifier repeats 5 s after it began.
  msc.totl_time = t0 + 5.01f;
  update_panel();
  // Ending and starting take separate frames: the first clears the old identifier and the second
  // begins the new one, timed from the current clock.
  EXPECT_EQ(morse_in_progress(), 0);
  update_panel();
  EXPECT_EQ(morse_in_progress(), 1);
  EXPECT_NEAR(morse_times()[0], t0 + 5.01f, 1e-3);
}

TEST_F(Panel, NoIdentifierFromReceiverFourTheComsOrWithoutAvionics)
{
  power_on();
  // Receiver 4 gets a valid type and name, so its silence comes from the receiver number and not
  // from a missing station.
  nav.type[4] = 3;
  snprintf(nav.nav_id[4], KL_STR, "ABC");
  for (int out : {4, 10, 11}) {
    nav.audio_out = out;
    finish_identifier();
    update_panel();
    EXPECT_EQ(morse_in_progress(), 0) << out;
  }
  nav.audio_out = 0;
  nav.type[0] = 3;
  set.avionics = 0;
  finish_identifier();
  update_panel();
  EXPECT_EQ(morse_in_progress(), 0);
}

// ---------------------------------------------------------------------------
// Click regions
// ---------------------------------------------------------------------------

namespace {
// clicked marks the frame of the press, held the button being down, and delayed that the drag
// delay has run out. Tests combine them to stand for one moment of a press.
void mouse_at(float x, float y, int clicked, int held, int delayed)
{
  mnw.mx = x;
  mnw.my = y;
  mnw.mouse_clicked = clicked;
  mnw.now_dragging = held;
  mnw.delay_dragging = delayed;
}
}  // namespace

TEST_F(Panel, RegionsHitOnTheirEdgeAndNotWithAMenuOpen)
{
  mnw.win_x = 500;
  mnw.win_y = 300;
  ins_size = 1;
  // The mouse is (10, 5) from the slot centre, so a half-size of 10 is met exactly on its edge and
  // 9 falls short by one.
  mouse_at(510, 305, 1, 1, 0);
  EXPECT_EQ(bool_but(0, 0, 10, 0), 1) << "the right edge";
  EXPECT_EQ(bool_but(0, 0, 9, 0), 0);
  // The mouse is at the lower right corner of the region from (-10, 5) to (10, 8); corners and
  // edges belong to it.
  EXPECT_EQ(mouse_region(-10, 5, 10, 8, 0), 1) << "the lower edge";
  // A menu number of 0 or more means a menu is open, and -1 none. The same click that hit above is
  // now refused.
  mnw.menu_up = 2;
  EXPECT_EQ(bool_but(0, 0, 10, 0), 0);
  mnw.menu_up = -1;
  mouse_at(510, 305, 0, 1, 0);
  EXPECT_EQ(bool_but(0, 0, 10, 0), 0) << "held without a click";
  // The last argument chooses the mode: 0 answers on the click frame, 1 for as long as the button
  // is held.
  EXPECT_EQ(bool_but(0, 0, 10, 1), 1) << "a held button answers every frame";
  ins_size = 2;
  // The mouse is 18 to the right. At size 2 the half-size 10 becomes 20 and takes it in; at size 1
  // it does not.
  mouse_at(518, 300, 1, 1, 0);
  EXPECT_EQ(bool_but(0, 0, 10, 0), 1) << "a size-2 slot doubles the square";
  ins_size = 1;
  EXPECT_EQ(bool_but(0, 0, 10, 0), 0);
}

TEST_F(Panel, HotspotsAreOutlinedEvenWithAMenuOpen)
{
  msc.show_hotspots = 1;
  mnw.menu_up = 1;
  mnw.win_x = 200;
  mnw.win_y = 200;
  ins_size = 1;
  // The open menu refuses the click, but the outline is still drawn as a side effect of the call.
  // Its left side is at 200 - 20 = 180.
  EXPECT_EQ(bool_but(0, 0, 20, 0), 0);
  glFinish();
  EXPECT_FALSE(px_near(read_px(180, 200), 0, 0, 0, 10)) << "the left side of the outline";
  EXPECT_TRUE(px_near(read_px(200, 200), 0, 0, 0, 10)) << "the inside is not filled";
  msc.show_hotspots = 0;
  mnw.menu_up = -1;
}

TEST_F(Panel, ScrollButtonStepsThenRepeatsAtItsRate)
{
  mnw.win_x = mnw.win_y = 0;
  ins_size = 1;
  // With a frame of 0.05 s and a repeat rate of 4 per second, a held frame yields 0.2 rather than
  // a whole step.
  mnw.prd = 0.05f;
  mouse_at(3, 2, 1, 1, 0);
  EXPECT_FLOAT_EQ(scroll_but(0, 0, 10, 1, 4, 1), 1) << "the click frame";
  mouse_at(3, 2, 0, 1, 0);
  EXPECT_FLOAT_EQ(scroll_but(0, 0, 10, 1, 4, 1), 0) << "before the drag delay";
  mouse_at(3, 2, 0, 1, 1);
  EXPECT_FLOAT_EQ(scroll_but(0, 0, 10, 1, 4, 1), 4 * 0.05f) << "after it";
  // The sign follows the side of the falling diagonal, that is of dx + dy: (3, 2) raises, (-3, -2)
  // lowers, and (-3, 3) sums to 0 and does nothing.
  mouse_at(-3, -2, 1, 1, 0);
  EXPECT_FLOAT_EQ(scroll_but(0, 0, 10, 1, 4, 1), -1) << "the lower left side lowers";
  mouse_at(-3, 3, 1, 1, 0);
  EXPECT_FLOAT_EQ(scroll_but(0, 0, 10, 1, 4, 1), 0) << "on the diagonal";
}

TEST_F(Panel, NestedKnobStepsByFiveInsideAndOneOutside)
{
  mnw.win_x = 100;
  mnw.win_y = 100;
  // The limits grow with the slot size: 8 is still in the inner knob at size 2, while 10 is
  // already in the outer one at size 1. At size 2, 25 hits and 31 misses, as 12.5 and 15.5 would
  // at size 1. The left side gives the negative step.
  struct { float size, dx; int want; } cases[] = {
      {1, 3, 5}, {1, 10, 1}, {1, 20, 0}, {1, -3, -5}, {2, 8, 5}, {2, 25, 1}, {2, 31, 0}};
  for (auto& c : cases) {
    ins_size = c.size;
    mouse_at(100 + c.dx, 100, 1, 1, 0);
    EXPECT_EQ(scroll_nested_but(0, 0), c.want) << c.size << " " << c.dx;
  }
  ins_size = 1;
}

// ---------------------------------------------------------------------------
// Steppers and power
// ---------------------------------------------------------------------------

TEST(PanelSteppers, EachPartWrapsOnce)
{
  // Parts are stepped without carrying into their neighbours. NAV 117.95 plus 1 MHz would be
  // 118.95 and wraps to 108.95; plus 10 hundredths, 95 + 10 wraps to 05 and the megahertz stay
  // 117. Transponder digits run 0 to 7, so the third digit of 1277 goes from 7 to 0, giving 1207.
  // ADF 350 plus 7 hundreds makes 10 hundreds, which wrap to 0 and leave 050.
  struct { void (*fn)(int*, int, int); int in, delta, part, want; } cases[] = {
      {NAVinc, 11795, 1, 1, 10895}, {NAVinc, 11795, 10, 2, 11705}, {NAVinc, 10800, -1, 1, 11700},
      {COMinc, 11800, -1, 1, 13600}, {COMinc, 13699, 1, 2, 13600},  {XPNinc, 1277, 1, 3, 1207},
      {XPNinc, 1277, -1, 4, 1276},   {XPNinc, 7000, 1, 1, 0},       {ADFinc, 350, 7, 1, 50},
      {ADFinc, 350, -1, 3, 359},     {ADFinc, 1350, 1, 2, 360},
      {NAVinc, 11000, 25, 1, 12500},   // one correction only: 135 - 10
  };
  for (auto& c : cases) {
    int v = c.in;
    c.fn(&v, c.delta, c.part);
    EXPECT_EQ(v, c.want) << c.in << " " << c.delta << " " << c.part;
  }
}

TEST(PanelPower, GyroDriveLoss)
{
  set.battery = 1;
  pln[0].num_engines = 1;
  msc.totl_time = 500;
  // The vacuum stopped 90 s before the current time of 500, by which point half of the drive is
  // lost.
  nav.vac_stop_time = 410;
  float frac = -1;
  EXPECT_EQ(fail_vac_elec(1, &frac), 1);
  EXPECT_NEAR(frac, 0.5f, 1e-4);
  nav.vac_stop_time = 500;
  // -1 lies outside the 0 to 1 range of a loss, so it shows whether the function wrote to frac at
  // all.
  frac = -1;
  EXPECT_EQ(fail_vac_elec(1, &frac), 0);
  EXPECT_EQ(frac, -1) << "untouched while driven";
  // With 0 as the first argument the voltage decides instead of the vacuum times: 0.2 volts gives
  // a loss of 0.6, and none at all gives 1.
  flt[0].ENGN_bat_volt[0] = 0.2f;
  EXPECT_EQ(fail_vac_elec(0, &frac), 1);
  EXPECT_NEAR(frac, 0.6f, 1e-4);
  flt[0].ENGN_bat_volt[0] = 24;
  EXPECT_EQ(fail_vac_elec(0, &frac), 0);
  // The battery still reads 24 volts here, so the loss comes from the switch alone.
  set.battery = 0;
  EXPECT_EQ(fail_vac_elec(0, &frac), 1) << "the battery switch off is no volts";
  EXPECT_NEAR(frac, 1, 1e-4);
}

TEST(PanelPower, GyroWiggleOnlyJustAfterAPistonStartOnTheGround)
{
  flit_struct& f = flt[0];
  f.onground_any = 1;
  f.ENGN_running[0] = 1;
  pln[0].en_type[0] = 0;
  msc.totl_time = 101;
  nav.vac_start_time = 100;
  msc.init_time = 0.3f;
  // Checked one second after the vacuum started. The phase 1.5 equals the init_time of 0.3 times
  // the argument 5, and the result is about 7.48.
  EXPECT_NEAR(gyro_wiggle(5), sinf(1.5f) * 0.75f * 10, 1e-3);
  pln[0].en_type[0] = 3;
  EXPECT_EQ(gyro_wiggle(5), 0);
  // The piston type is put back before the ground flag is cleared, so each condition is shown to
  // stop the wiggle by itself.
  pln[0].en_type[0] = 0;
  f.onground_any = 0;
  EXPECT_EQ(gyro_wiggle(5), 0);
}

// ---------------------------------------------------------------------------
// Clock, drums and tape labels
// ---------------------------------------------------------------------------

TEST(PanelDials, ClockHands)
{
  float a[3];
  clock_hands(13 * 3600 + 45 * 60 + 30, a);
  // The hour hand turns 30 degrees an hour and is not reduced below 360: 13:45:30 is 13.758 hours,
  // times 30 is 412.75. The minute hand includes the seconds, 45.5 * 6 = 273.
  EXPECT_NEAR(a[0], 412.75f, 1e-2);
  EXPECT_NEAR(a[1], 273, 1e-3);
  EXPECT_NEAR(a[2], 180, 1e-3);
}

TEST(PanelDials, DrumsRollOverSmoothly)
{
  // Index 0 is the units drum. A drum moves while the one below it passes from 9 to 0: in 1299.5
  // units and tens are both past 9, so the hundreds stand at 2.5. In 1239.5 the tens are at 3.5,
  // so the hundreds rest at 2. A negative value shows its digits without the sign.
  struct { float v; float want[4]; } cases[] = {
      {1299.5f, {9.5f, 9.5f, 2.5f, 1}}, {1239.5f, {9.5f, 3.5f, 2, 1}}, {-42, {2, 4, 0, 0}}};
  for (auto& c : cases) {
    float d[6];
    drum_values(c.v, 4, d);
    for (int k = 0; k < 4; k++) EXPECT_NEAR(d[k], c.want[k], 1e-3) << c.v << " drum " << k;
  }
}

TEST(PanelDials, TapeLabels)
{
  auto text = [](float m, int kind, int every) {
    tape_glyph g[5];
    // The return value is the number of glyphs filled in, and the text is built from those alone;
    // 0 means the mark has no label.
    const int n = tape_label(m, kind, every, g);
    std::string s;
    for (int i = 0; i < n; i++) s += g[i].c;
    return s;
  };
  EXPECT_EQ(text(1500, 0, 100), "1.5k");
  EXPECT_EQ(text(1, 8, 1), "001");
  EXPECT_EQ(text(1.5f, 8, 1), "") << "half marks carry no label";
  EXPECT_EQ(text(30, 0, 20), "") << "not a multiple of the label spacing";
  // Kind 6 labels are headings in three digits brought into range: 365 becomes 005 and -5 becomes
  // 355, while 360 stays 360 and does not turn into 000.
  EXPECT_EQ(text(360, 6, 5), "360");
  EXPECT_EQ(text(365, 6, 5), "005");
  EXPECT_EQ(text(-5, 6, 5), "355");
  tape_glyph g[5];
  ASSERT_EQ(tape_label(1500, 0, 100, g), 4);
  // The offsets place the glyphs of "1.5k" one by one: the point is 3 right and 1 down, and the k
  // is 12 right.
  EXPECT_FLOAT_EQ(g[1].dx, 3);
  EXPECT_FLOAT_EQ(g[1].dy, -1);
  EXPECT_FLOAT_EQ(g[3].dx, 12);
}

// ---------------------------------------------------------------------------
// Drawn in the window
// ---------------------------------------------------------------------------

namespace {
// Plain white sheets in the panel and font texture slots, so every glyph and
// sprite shows as its colour.
void white_sheets()
{
  static std::vector<unsigned char> px(512 * 512 * 4, 255);
  for (int t : {300, 301, 302, 303, 304, 305}) OGL_load_tex("white", t, 0, GL_RGBA, 512, 512, px.data());
}
bool lit(int x, int y) { return !px_near(read_px(x, y), 0, 0, 0, 20); }
}  // namespace

TEST_F(Panel, DiskWarningLineTopRightAndNotWhileChannelTenIsUsed)
{
  white_sheets();
  set.warn_text = 1;
  set.disk_out = 1;
  // The text is replaced so the result does not depend on the wording; on the white sheets its
  // glyphs show in the plain text colour.
  snprintf(mnw.text[378], KL_STR, "MMMM");
  net.use_ip[10] = 0;
  update_panel();
  glFinish();
  // The palette holds fractions, so they are scaled to 0 to 255 and rounded to compare with bytes
  // read from the window.
  const rgb_px want = {(int)(col_rgb[66][0] * 255 + 0.5f), (int)(col_rgb[66][1] * 255 + 0.5f),
                       (int)(col_rgb[66][2] * 255 + 0.5f)};
  EXPECT_TRUE(px_is(read_px(900, 740), want.r, want.g, want.b, 6));
  EXPECT_FALSE(lit(895, 740)) << "the line begins at x 898";
  EXPECT_FALSE(lit(900, 733)) << "and at y 738";
  clear_frame();
  net.use_ip[10] = 1;
  update_panel();
  glFinish();
  EXPECT_FALSE(lit(900, 740));
  net.use_ip[10] = 0;
  set.warn_text = 0;
  // The fixture resets warn_text but not disk_out or use_ip, so these are put back here for the
  // tests that follow.
  set.disk_out = 0;
}

TEST_F(Panel, NeedlesLandOnTheirPivotTurnedClockwise)
{
  white_sheets();
  ins_size = 1;
  // Kinds of each pivot: a third of a tail, the middle, from the pivot, wholly beyond.
  for (int kind : {15, 24, 25, 82}) {
    clear_frame();
    mnw.win_x = 400;
    mnw.win_y = 300;
    plot_INS_needle(0, 0, 90, kind);
    glFinish();
    mnw.win_x = mnw.win_y = 0;
    // The length and pivot share of each kind. Kind 15 has 98 units with a third behind the pivot,
    // so tip is 65 and tail 32: pixels 463 and 370 must be lit, 468 and 365 dark.
    const int len = (kind == 15) ? 98 : kind == 24 ? 88 : kind == 25 ? 43 : 36;
    const float pv = kind == 15 ? 1.0f / 3 : kind == 24 ? 0.5f : kind == 25 ? 0 : 1;
    // Turned to 3 o'clock: the needle's far end lies right of the pivot
    // (pivot 1: left), at (1 - p) of its length.
    const int tip = (int)((1 - pv) * len);
    // Kind 82 has no part beyond the pivot and kind 25 none behind it, so the end without length
    // is not looked for.
    if (tip > 3) {
      EXPECT_TRUE(lit(400 + tip - 2, 300)) << kind;
    }
    const int tail = (int)(pv * len);
    if (tail > 3) {
      EXPECT_TRUE(lit(400 - tail + 2, 300)) << kind;
    }
    EXPECT_FALSE(lit(400 + tip + 3, 300)) << kind;
    EXPECT_FALSE(lit(400 - tail - 3, 300)) << kind;
    EXPECT_FALSE(lit(400, 300 + 18)) << kind << " nothing above the pivot";
  }
}

TEST_F(Panel, DriverDrawnNeedleSitsOnItsSlot)
{
  white_sheets();
  slot(5, 449);   // water gauge: no load capacity holds the needle straight up
  pln[0].ins_x[5] = 600;
  pln[0].ins_y[5] = 200;
  // With no capacity there is no share of the load to work out, so the needle must stay at 0
  // degrees: lit 15 above the slot and dark 15 to the right.
  pln[0].m_jettison = 0;
  update_panel();
  glFinish();
  EXPECT_TRUE(lit(600, 200 + 15));
  EXPECT_FALSE(lit(600 + 15, 200));
  clear_frame();
  pln[0].m_jettison = 100;
  flt[0].m_jettison = 100;   // full: 135 degrees, towards the lower right
  update_panel();
  glFinish();
  EXPECT_TRUE(lit(600 + 10, 200 - 10));
  EXPECT_FALSE(lit(600 - 10, 200 + 10));
}

namespace {
// The shipped panel sheets in their texture slots, lit copies beside them.
void shipped_sheets()
{
  int w, h;
  for (int t : {302, 303}) ASSERT_TRUE(OGL_texbmp(BMP_TEXTURE, t, TEX_KEY, "panel_test_nearest", &w, &h));
  for (int t : {304, 305}) ASSERT_TRUE(OGL_texbmp(BMP_TEXTURE, t, TEX_KEY, "panel_test_linear", &w, &h));
}
// Lit pixels of the block [x0, x1) x [y0, y1), read in one go.
int lit_in(int x0, int y0, int x1, int y1)
{
  std::vector<unsigned char> p((size_t)(x1 - x0) * (y1 - y0) * 4);
  // Rows follow each other without padding, so the buffer holds exactly width * height * 4 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
  int n = 0;
  // A pixel counts when red, green or blue exceeds 20; alpha is left out, since it says nothing
  // about brightness.
  for (size_t k = 0; k < p.size(); k += 4) n += p[k] > 20 || p[k + 1] > 20 || p[k + 2] > 20;
  return n;
}
}  // namespace

TEST_F(Panel, EveryNeedleKindOfTheShippedSheetDrawsOnItsOwnRectangle)
{
  shipped_sheets();
  set.cockpit_lite_on = 0;
  ins_size = 1;
  for (int kind = NEEDLE_KIND_LO; kind <= NEEDLE_KIND_HI; kind++) {
    SCOPED_TRACE(kind);
    // The table starts at NEEDLE_KIND_LO, so the kind has to be shifted before it is used as an
    // index.
    const needle_sprite& n = kNeedles[kind - NEEDLE_KIND_LO];
    // Straight up from the pivot (400, 300): the quad spans half its width
    // each side and runs from -p to 1 - p of its length.
    const int hw = (int)ceilf((n.s2 - n.s1) / 2.0f), len = n.t2 - n.t1;
    // Both ends are rounded outwards so that partly covered pixels stay inside the block. A length
    // of 98 with a pivot of 1/3 would give 267 to 366.
    const int lo = 300 - (int)ceilf(n.pivot * len), hi = 300 + (int)ceilf((1 - n.pivot) * len);
    clear_frame();
    mnw.win_x = 400;
    mnw.win_y = 300;
    plot_INS_needle(0, 0, 0, kind);
    glFinish();
    mnw.win_x = mnw.win_y = 0;
    const int inside = lit_in(400 - hw, lo, 400 + hw + 1, hi + 1);
    EXPECT_GE(inside, std::max(4, len / 2)) << "the painted needle shows";
    // The block grown by 40 on its sides must hold the same number of lit pixels, so a single one
    // drawn outside the quad fails the test.
    EXPECT_EQ(lit_in(400 - hw - 40, lo - 40, 400 + hw + 41, hi + 41), inside) << "and nothing beyond its quad";
  }
}

TEST_F(Panel, HandleSpritesOfTheShippedSheetsShow)
{
  shipped_sheets();
  set.cockpit_lite_on = 0;
  ins_size = 1;
  // A switch of the strip, a lever of the linear sheet, the slip ball, a
  // marker light, the stall light, the map's track box, an autopilot
  // button off and on, an annunciator plate.
  // The track box is an outline: about its perimeter.
  const struct { int code, frame, at_least; } cases[] = {{5, 0, 0}, {5, 2, 0},   {47, 0, 0},    {91, 0, 0},
                                                         {213, 1, 0}, {339, 0, 0}, {185, 1, 120}, {245, 0, 0},
                                                         {245, 1, 0}, {355, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const handle_sprite h = handle_sprite_of(c.code, c.frame);
    clear_frame();
    ins_type = c.code;
    plot_INS_handle(400, 300, c.frame);
    glFinish();
    const int y = 300 + (int)h.dy;
    const int inside = lit_in(400 - (int)h.hw, y - (int)h.hh, 400 + (int)h.hw, y + (int)h.hh);
    // hw and hh are half sizes, so their product is a quarter of the sprite's area. That would ask
    // too much of an outline, so the track box has its own count of 120.
    EXPECT_GE(inside, c.at_least ? c.at_least : (int)(h.hw * h.hh)) << "at least a quarter of the sprite is painted";
  }
  // A switch's positions differ from each other.
  std::vector<int> cols;
  for (int f = 0; f < 3; f++) {
    clear_frame();
    ins_type = 5;
    plot_INS_handle(400, 300, f);
    glFinish();
    // Two corner counts packed into one number. The blocks are 8 by 8, at most 64 pixels each, so
    // the right one cannot spill into the hundreds of the left.
    cols.push_back(lit_in(400 - 11, 300 + 3, 400 - 3, 300 + 11) * 100 + lit_in(400 + 3, 300 + 3, 400 + 11, 300 + 11));
  }
  EXPECT_NE(cols[0], cols[1]);
  EXPECT_NE(cols[1], cols[2]);
}

TEST_F(Panel, TheDateClockCountsThirtyDayMonthsSoDay360IsMonthThirteen)
{
  // The shipped sheets, whose glyphs tell one digit from another.
  int w, h;
  for (int t : {302, 303}) ASSERT_TRUE(OGL_texbmp(BMP_TEXTURE, t, TEX_KEY, "panel_test_nearest", &w, &h));
  for (int t : {304, 305}) ASSERT_TRUE(OGL_texbmp(BMP_TEXTURE, t, TEX_KEY, "panel_test_linear", &w, &h));
  // The hands point right (03:15:15), their tails left: clear of the date
  // row above the pivot (whose column is left out all the same).
  msc.locl_time = 3 * 3600 + 15 * 60 + 15;
  set.cockpit_lite_on = 0;
  slot(5, 342);
  pln[0].ins_x[5] = 500;
  pln[0].ins_y[5] = 400;
  auto row = [] {
    std::vector<rgb_px> out;
    // Reads 15 rows from 9 above the centre, leaving out columns 498 to 502 around the pivot. The
    // drawn and the wanted picture go through the same mask and compare pixel by pixel.
    for (int y = 400 + 9; y < 400 + 24; y++)
      for (int x = 500 - 14; x < 500 + 22; x++)
        if (abs(x - 500) > 2) out.push_back(read_px(x, y));
    return out;
  };
  // The day counts from 0: 359 / 30 = 11 with 29 left over gives month 12, day 30, and 360 / 30 =
  // 12 with nothing left gives month 13, day 1.
  const struct { int day, month, of_month; } cases[] = {{0, 1, 1}, {359, 12, 30}, {360, 13, 1}, {364, 13, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    msc.locl_date_jan1 = c.day;
    clear_frame();
    update_panel();
    glFinish();
    // Has to be read before the window is cleared for the comparison drawing.
    const std::vector<rgb_px> drawn = row();
    // The same digits drawn on their own.
    clear_frame();
    // Outside update_panel nothing moves the origin to the slot, so it is set by hand to land the
    // digits where the clock puts them.
    mnw.win_x = 500;
    mnw.win_y = 400;
    OGL_number(61, -12, 11, (float)c.month, 2, 0, 0, 115);
    OGL_number(61, 2, 11, (float)c.of_month, 2, 0, 0, 115);
    glFinish();
    mnw.win_x = mnw.win_y = 0;
    const std::vector<rgb_px> want = row();
    int lit_px = 0, differ = 0;
    for (size_t k = 0; k < want.size(); k++) {
      lit_px += !px_near(want[k], 0, 0, 0, 20);
      differ += !px_near(drawn[k], want[k].r, want[k].g, want[k].b, 8);
    }
    // Two blank rows would also match, so the wanted row must first show that it contains digits.
    EXPECT_GT(lit_px, 10) << "the digits draw something";
    EXPECT_EQ(differ, 0);
  }
}
