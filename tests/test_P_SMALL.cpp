// test_P_SMALL.cpp -- the small instruments: radio-altimeter scale and its
// minimums tone, the total-energy variometer's rate, needle and tones (also
// through the framework's frame when the view leaves the cockpit), the
// stopwatch button, thermometer and small engine needles, the fuel needles
// and the storm scope's memory and bearings (read back from the window).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "KL_GRAPH.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "P_SMALL.h"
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

void mouse(float x, float y, int clicked, int held)
{
  mnw.mx = x;
  mnw.my = y;
  mnw.mouse_clicked = clicked;
  mnw.now_dragging = held;
  mnw.delay_dragging = 0;
}

void white_sheets()
{
  static std::vector<unsigned char> px(512 * 512 * 4, 255);
  for (int t : {300, 301, 302, 303, 304, 305}) OGL_load_tex("white", t, 0, GL_RGBA, 512, 512, px.data());
}

bool lit(int x, int y) { return !px_near(read_px(x, y), 0, 0, 0, 20); }

class Small : public ::testing::Test {
 protected:
  void SetUp() override
  {
    clear_frame();
    empty_panel();
    panel_handlers = panel_handlers_default;
    pln[0].num_engines = 1;
    set.battery = 1;
    set.avionics = 1;
    flt[0].fail_stat[FAIL_ELECTRICAL] = 0;
    flt[0].ENGN_bat_volt[0] = 1;
    set.warn_text = 0;
    mnw.menu_up = -1;
    mouse(-999, -999, 0, 0);
    msc.show_hotspots = 0;
    mnw.prd = 0.05f;
    con.view_is_external = 0;
    ins_size = 1;
    white_sheets();
  }
  void TearDown() override
  {
    panel_handlers = panel_handlers_default;
    ins_type = -1;
  }
  // One slot at (x, y) of the window, then one panel frame.
  static void slot(int s, int code, float x = 400, float y = 300)
  {
    pln[0].ins_type[s] = code;
    pln[0].ins_x[s] = x;
    pln[0].ins_y[s] = y;
  }
  static void sound_on()
  {
    mnw.sound_on = 1;
    mnw.sound_avail = init_sound();
    ASSERT_EQ(mnw.sound_avail, 1) << "the null sound driver opens as a device";
    fill_buffer(16, "desc.wav");
    fill_buffer(17, "clim.wav");
    fill_buffer(28, "mini.wav");
    ASSERT_TRUE(buffer_inited[16] && buffer_inited[17] && buffer_inited[28]);
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Radio altimeter
// ---------------------------------------------------------------------------

TEST_F(Small, RoundRadioAltimeterScale)
{
  const struct { float ft, deg; } cases[] = {
      {0, 0}, {250, 82.5f}, {499, 164.67f}, {500, 165}, {1250, 202}, {2000, 239}, {2500, 239}, {-20, 0}};
  for (const auto& c : cases) EXPECT_NEAR(radalt_angle(c.ft), c.deg, 0.01) << c.ft;
}

TEST_F(Small, MinimumsToneOncePerDownwardCrossing)
{
  sound_on();
  slot(0, 334);
  slot(1, 336, 600, 300);   // a second radio altimeter does not sound it again
  nav.radalt_bug = 200;
  auto at = [](float ft) {
    flt[0].y_agl = ft / con.mtrstoft;
    stop_buffer(28);
    update_panel();
    return buffer_playing[28];
  };
  EXPECT_EQ(at(500), 0);
  EXPECT_EQ(at(199), 1) << "crossing down through the decision height";
  EXPECT_EQ(at(150), 0) << "staying below";
  EXPECT_EQ(at(300), 0) << "climbing back";
  EXPECT_EQ(at(190), 1) << "the next crossing";
  set.avionics = 0;
  EXPECT_EQ(at(500), 0);
  EXPECT_EQ(at(100), 0) << "no tone without avionics";
  set.avionics = 1;
  dispose_sound();
}

TEST_F(Small, DecisionHeightKnobRatesAroundFiveHundred)
{
  slot(0, 334);
  mnw.prd = 0.1f;
  const struct { float bug, want; } cases[] = {{499, 509}, {500, 550}, {2480, 2500}};
  for (const auto& c : cases) {
    nav.radalt_bug = c.bug;
    mouse(400 + 44 + 3, 300 - 47 + 3, 0, 1);   // held on the upper side of the knob
    mnw.delay_dragging = 1;
    update_panel();
    EXPECT_NEAR(nav.radalt_bug, c.want, 0.01) << c.bug;
  }
}

// ---------------------------------------------------------------------------
// Total-energy variometer
// ---------------------------------------------------------------------------

TEST_F(Small, VariometerRateNeedleAndTones)
{
  sound_on();
  slot(0, 337);
  flit_struct& f = flt[0];
  f.v = 50;
  f.y = 1000;
  for (int i = 0; i < 3; i++) update_panel();
  EXPECT_FLOAT_EQ(totenergy_rate(), 0) << "steady speed and height";
  EXPECT_EQ(buffer_playing[16] + buffer_playing[17], 0);

  EXPECT_NEAR(totenergy_angle(400), -26, 1e-3);
  EXPECT_NEAR(totenergy_angle(-800), -218, 1e-3);
  EXPECT_NEAR(totenergy_angle(5000), 38, 1e-3) << "held at the dial's end";

  // Climbing at 400 ft/min: the climb tone, its pitch rising with the rate.
  const float dy = 400 / con.msctofpm * mnw.prd;
  f.y += dy;
  update_panel();
  EXPECT_NEAR(totenergy_rate(), 400, 1);
  EXPECT_EQ(buffer_playing[17], 1);
  EXPECT_EQ(buffer_playing[16], 0);
  // Trading speed for height at constant energy is no climb.
  const float v2 = sqrtf(f.v * f.v - 2 * con.g * 10);
  f.v = v2;
  f.y += 10;
  update_panel();
  EXPECT_NEAR(totenergy_rate(), 0, 2);
  EXPECT_EQ(buffer_playing[17], 0) << "stopped on the frame the climb ends";
  // Sinking.
  f.y -= dy;
  update_panel();
  EXPECT_EQ(buffer_playing[16], 1);
  EXPECT_EQ(totenergy_sink_tone(), 1);

  // The tones switch: a click at its button silences them.
  mouse(400 + 44, 300 - 45, 1, 1);
  f.y -= dy;
  update_panel();
  mouse(-999, -999, 0, 0);
  EXPECT_EQ(totenergy_audio(), 0);
  EXPECT_EQ(buffer_playing[16], 0);
  mouse(400 + 44, 300 - 45, 1, 1);
  update_panel();
  mouse(-999, -999, 0, 0);
  EXPECT_EQ(totenergy_audio(), 1);
  dispose_sound();
}

TEST_F(Small, LeavingTheCockpitViewStopsTheVariometerToneWithinOneFrame)
{
  sound_on();
  slot(0, 337);
  const KL_host_struct keep = KL_host;
  const int keep_program = MACIBM_program;
  KL_host = KL_host_struct{};
  KL_host.update_panel = update_panel;
  KL_host.panel_hidden = panel_not_drawn;
  MACIBM_program = PROG_AEROVANT;
  mnw.top_win = 0;
  plat_msg paint;
  paint.type = PLAT_MSG_PAINT;
  plat_post_message(paint);
  flt[0].v = 60;
  // The chase view, and a cockpit view to the side, draw no panel.
  for (int away : {617, 611}) {
    con.view_type = 600;   // cockpit, panel drawn
    int climbing_frames = 0;
    for (int i = 0; i < 6; i++) {
      flt[0].y += 5;   // a steady brisk climb
      MACIBM_event_proc();
      climbing_frames += buffer_playing[17];
    }
    EXPECT_GE(climbing_frames, 4) << "the climb tone sounds in the cockpit";
    ASSERT_EQ(buffer_playing[17], 1);
    con.view_type = away;
    flt[0].y += 5;
    MACIBM_event_proc();
    EXPECT_EQ(buffer_playing[17], 0) << "view " << away << ": the first frame without the panel stops it";
    EXPECT_EQ(totenergy_climb_tone(), 0) << away;
    // Back in the cockpit, the height gained meanwhile is not one frame's climb.
    flt[0].y += 500;
    con.view_type = 600;
    MACIBM_event_proc();
    EXPECT_FLOAT_EQ(totenergy_rate(), 0) << away;
  }
  KL_host = keep;
  MACIBM_program = keep_program;
  dispose_sound();
}

// ---------------------------------------------------------------------------
// Timer, thermometers, small needles, fuel
// ---------------------------------------------------------------------------

TEST_F(Small, StopwatchButtonStartsStopsAndResets)
{
  slot(0, 343);
  msc.timer_running = 0;
  msc.timr_time = 0;
  auto click = [] {
    mouse(400 + 15, 300 - 10, 1, 1);
    update_panel();
    mouse(-999, -999, 0, 0);
  };
  click();
  EXPECT_EQ(msc.timer_running, 1);
  msc.timr_time = 75.6f;   // the world cycle advances it
  char t[8];
  timer_text(0, t);
  EXPECT_STREQ(t, "01:15");
  click();
  EXPECT_EQ(msc.timer_running, 0);
  EXPECT_FLOAT_EQ(msc.timr_time, 75.6f);
  click();
  EXPECT_EQ(msc.timer_running, 0);
  EXPECT_FLOAT_EQ(msc.timr_time, 0);

  // The mode button shows the local time; then the stopwatch button rests.
  mouse(400 - 15, 300 - 10, 1, 1);
  update_panel();
  EXPECT_EQ(timer_mode(), 1);
  msc.locl_time = 13 * 3600 + 7 * 60 + 30;
  timer_text(1, t);
  EXPECT_STREQ(t, "13:07");
  click();
  EXPECT_EQ(msc.timer_running, 0);
  mouse(400 - 15, 300 - 10, 1, 1);
  update_panel();
  EXPECT_EQ(timer_mode(), 0);

  // The commands of the consoles and joysticks, and nothing without power.
  update_timer(1, 0);
  EXPECT_EQ(msc.timer_running, 1);
  msc.timr_time = 5;
  update_timer(0, 1);
  EXPECT_FLOAT_EQ(msc.timr_time, 0);
  set.battery = 0;
  update_timer(1, 0);
  EXPECT_EQ(msc.timer_running, 1);
  msc.timer_running = 0;
}

TEST_F(Small, LinearWindowNeedles)
{
  flit_struct& f = flt[0];
  acft_struct& a = pln[0];
  f.temp_amb_C = 20;
  f.ENGN_EGT[1] = 0.75f;
  f.ENGN_gen_amp[1] = 0.5f;
  f.ENGN_bat_amp[1] = -0.2f;
  f.ENGN_bat_volt[1] = 0.9f;
  a.m_fuel_tot = 300;
  a.tank_rat[0] = 0.5f;
  a.tank_rat[1] = 0.5f;
  a.tank_rat[2] = 0;
  f.m_fuel[0] = 75;
  f.m_fuel[2] = 10;
  const struct { int code, e; float deg; } cases[] = {
      {352, 0, 0},   {353, 0, 24},  {324, 1, 15},
      {328, 1, 15},  // load: the generator's current
      {412, 1, 27},  // battery: its voltage
      {347, 0, 0},   {347, 2, 0},   // a tank without capacity rests in the middle
  };
  for (const auto& c : cases) EXPECT_NEAR(mini_eng_angle(c.code, c.e), c.deg, 1e-3) << c.code;
  EXPECT_NEAR(thermo_fahrenheit(20), 68, 1e-3);
  EXPECT_NEAR(fuel_round_angle(0), 0, 1e-3);
  f.m_fuel[0] = 150;
  EXPECT_NEAR(fuel_round_angle(0), 135, 1e-3);
  EXPECT_NEAR(fuel_round_angle(2), 0, 1e-3);
  f.temp_amb_C = -60;
  EXPECT_NEAR(mini_eng_angle(352, 0), -30, 1e-3) << "held at the window's end";
}

TEST_F(Small, FuelGaugesAdvanceTheTankCounter)
{
  int tank = 0;
  ins_type = 349;   // twin: two tanks
  update_fuel(&tank);
  EXPECT_EQ(tank, 2);
  ins_type = 348;
  update_fuel(&tank);
  EXPECT_EQ(tank, 0) << "tank 2 is followed by tank 0";
  tank = 2;
  ins_type = 349;
  update_fuel(&tank);
  EXPECT_EQ(tank, 1);
}

TEST_F(Small, DigitalThermometerUnitButton)
{
  slot(0, 351);
  flt[0].temp_amb_C = 20;
  ASSERT_EQ(thermo_metric(), 0);
  mouse(400 + 25, 300, 1, 1);
  update_panel();
  EXPECT_EQ(thermo_metric(), 1);
  set.battery = 0;
  update_panel();
  EXPECT_EQ(thermo_metric(), 1) << "no clicks without power";
  set.battery = 1;
  update_panel();
  EXPECT_EQ(thermo_metric(), 0);
}

// The engines' digital readouts are lit displays: lit with power, dark
// after an electrical failure or with the battery off.
TEST_F(Small, DigitalEngineReadoutsGoDarkWithoutElectricalPower)
{
  pln[0].en_type[0] = 4;
  flt[0].ENGN_ITT[0] = 0.5f;
  struct Case {
    const char* what;
    int failed, battery;
    bool shown;
  } cases[] = {{"powered", 0, 1, true}, {"electrical failure", FAIL_FAILED, 1, false}, {"battery off", 0, 0, false}};
  for (int code = 404; code <= 410; code++)
    for (const Case& c : cases) {
      slot(0, code);
      flt[0].fail_stat[FAIL_ELECTRICAL] = c.failed;
      set.battery = c.battery;
      clear_frame();
      update_panel();
      int on = 0;
      for (int y = 290; y < 312; y++)
        for (int x = 370; x < 430; x++) on += lit(x, y);
      EXPECT_EQ(on > 10, c.shown) << code << " " << c.what << ": " << on << " pixels lit";
    }
}

// ---------------------------------------------------------------------------
// Storm scope
// ---------------------------------------------------------------------------

TEST_F(Small, StrikesAreRememberedOnceAndExpireAfterAMinute)
{
  slot(0, 332);
  msc.totl_time = 1000;
  mnw.elapsed_time = 50;
  const int before = strikes_live();
  atm.strike_stop_time = 51;   // a strike in progress
  atm.strikeXYZ[0][0][0] = 100;
  atm.strikeXYZ[0][0][2] = -200;
  update_panel();
  EXPECT_EQ(strikes_live(), before + 1);
  const int slot_used = strikes().next;
  EXPECT_FLOAT_EQ(strikes().x[slot_used], 100);
  EXPECT_FLOAT_EQ(strikes().z[slot_used], -200);
  // A second strike with no quiet frame between counts as the same one.
  atm.strike_stop_time = 52;
  update_panel();
  EXPECT_EQ(strikes_live(), before + 1);
  atm.strike_stop_time = 0;
  update_panel();
  msc.totl_time = 1059.9f;
  EXPECT_EQ(strikes_live(), before + 1);
  msc.totl_time = 1060.1f;
  EXPECT_EQ(strikes_live(), before) << "gone after 60 s";
  atm.strike_stop_time = 0;
}

TEST_F(Small, StrikeBearingTurnsWithTheHeadingInDegrees)
{
  slot(0, 332);
  flit_struct& f = flt[0];
  f.x = 0;
  f.z = 0;
  // Ten miles north (negative z): 25 units out on the scope.
  const float north = -10 / con.mtrstonm;
  const struct { float heading; int dx, dy; } cases[] = {
      {0, 0, 25}, {90, -25, 0}, {270, 25, 0}, {180, 0, -25}};
  for (const auto& c : cases) {
    clear_frame();
    msc.totl_time += 100;   // earlier strikes have expired
    mnw.elapsed_time += 1;
    atm.strike_stop_time = mnw.elapsed_time + 1;
    atm.strikeXYZ[0][0][0] = 0;
    atm.strikeXYZ[0][0][2] = north;
    f.psi = c.heading;
    update_panel();
    atm.strike_stop_time = 0;
    update_panel();   // the strike ends; it stays drawn
    glFinish();
    // The "+" glyph cell starts 2 units left and below the strike point.
    const int px = 400 + c.dx, py = 300 + c.dy;
    EXPECT_TRUE(lit(px, py + 1)) << "heading " << c.heading;
    EXPECT_FALSE(lit(800 - px, 600 - py + 1)) << "heading " << c.heading << ": not opposite";
  }
}
