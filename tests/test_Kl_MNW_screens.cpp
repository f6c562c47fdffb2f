// Screen switching: size, title and place of each screen, the closing actions
// of the simulator's screens, the sounds around flight, and the background
// image behind the twelve tiles.  Headless: the hooks the switch calls are
// recorded through KL_host and the sound stand-ins below.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "KL_BITMAP.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

// What the switch asked of the other subsystems, in order.
static std::vector<std::string> calls;

// The sound module's functions, recorded instead of the silent stand-ins.
void dispose_sound() {}
void play_engine_wind_rain(int flag) { calls.push_back("sound " + std::to_string(flag)); }
void speakstring(const char* text) { calls.push_back(std::string("speak ") + text); }

static void rec_load_region(int force, const char* why)
{
  calls.push_back("load_region " + std::to_string(force) + " " + why);
}
static void rec_init_flt_0(int how, int what)
{
  calls.push_back("init_flt_0 " + std::to_string(how) + " " + std::to_string(what));
}

class Screens : public ::testing::Test {
protected:
  void SetUp() override
  {
    memset(&mnw, 0, sizeof mnw);
    memset(&net, 0, sizeof net);
    memset(&msc, 0, sizeof msc);
    memset(&fpl, 0, sizeof fpl);
    mnw.xres = 1024;
    mnw.yres = 768;
    MACIBM_set_scale();
    MACIBM_program = PROG_AEROVANT;
    KL_host = KL_host_struct();
    KL_host.load_region = rec_load_region;
    KL_host.init_flt_0 = rec_init_flt_0;
    for (int i = 0; i < TEXT_MAX; i++) snprintf(mnw.text[i], KL_STR, "text %d", i);
    r_back = 10;
    g_back = 20;
    b_back = 30;
    con.view_type = 600;
    mnw.top_win = 0;
    msc.loc_apt_wrl = -1;
    calls.clear();
  }
  // One airport, index 3, whose first runway is record 7.
  static void one_airport()
  {
    apt_wrl_max = 3;
    snprintf(apt_id[3], sizeof apt_id[3], "%s", "KXYZ");
    apt_lo_ind[3] = 7;
    rwy_lat[7] = 34.6f;
    rwy_lon[7] = -117.4f;
    msc.loc_apt_wrl = 3;
  }
  static bool image_is(const unsigned char* px, unsigned char r, unsigned char g, unsigned char b)
  {
    return px[0] == r && px[1] == g && px[2] == b && px[3] == 255;
  }
};

TEST_F(Screens, SizesTitlesAndPlaces)
{
  struct Case { int win; int title; float x, y, dx, dy; };
  const Case cases[] = {
    {996, 600, 312, 274, 400, 220}, {997, 601, 362, 322, 300, 125}, {998, 601, 337, 156, 350, 457},
    {999, 601, 336, 156, 353, 457}, {3, 350, 119, 142, 787, 485},   {19, 365, 292, 6, 440, 756},
    {20, 365, 7, 6, 1010, 756},     {12, 359, 11, 2, 1002, 765},    {4, 351, 0, 6, 1024, 757},
  };
  for (const Case& c : cases) {
    MACIBM_startwind(c.win, "test");
    EXPECT_EQ(mnw.top_win, c.win);
    EXPECT_STREQ(mnw.wind_name, mnw.text[c.title]) << c.win;
    EXPECT_FLOAT_EQ(mnw.win_x, c.x) << c.win;
    EXPECT_FLOAT_EQ(mnw.win_y, c.y) << c.win;
    EXPECT_FLOAT_EQ(mnw.win_dx, c.dx) << c.win;
    EXPECT_FLOAT_EQ(mnw.win_dy, c.dy) << c.win;
  }
  // Flight and the start-up screen fill the display, untitled.
  for (int win : {0, -1}) {
    MACIBM_startwind(win, "test");
    EXPECT_EQ(mnw.wind_name[0], 0);
    EXPECT_FLOAT_EQ(mnw.win_x, 0);
    EXPECT_FLOAT_EQ(mnw.win_dx, 1024);
    EXPECT_FLOAT_EQ(mnw.win_dy, 768);
  }
}

TEST_F(Screens, SwitchClosesMenuEmptiesTextAndEndsMouseFlying)
{
  mnw.menu_up = 2;
  snprintf(g_cs_input, KL_STR, "%s", "typed");
  mnw.mouse_is_joy = mnw.mouse_clicked = mnw.now_dragging = 1;
  MACIBM_startwind(10, "test");
  EXPECT_EQ(mnw.menu_up, -1);
  EXPECT_EQ(g_cs_input[0], 0);
  EXPECT_EQ(mnw.mouse_is_joy, 0);
  EXPECT_EQ(mnw.mouse_clicked, 0);
  EXPECT_EQ(mnw.now_dragging, 0);
}

TEST_F(Screens, AlertOverFlightOnlyStopsAndStartsTheSounds)
{
  one_airport();
  MACIBM_startwind(996, "from alert open");
  MACIBM_startwind(0, "from alert close");
  EXPECT_EQ(calls, (std::vector<std::string>{"sound 0", "sound 1"}));
  EXPECT_EQ(msc.loc_rwy_wrl, 0);
}

TEST_F(Screens, QuickFlightPlacesAtTheFirstRunway)
{
  one_airport();
  MACIBM_startwind(24, "test");
  calls.clear();
  MACIBM_startwind(0, "anything");
  EXPECT_EQ(calls, (std::vector<std::string>{"sound 1", "load_region 1 MACIBM_startwind, IP used",
                                             "init_flt_0 208 201"}));
  EXPECT_EQ(msc.loc_rwy_wrl, 7);
  EXPECT_FLOAT_EQ(flt[0].lat, 34.6f);
  EXPECT_FLOAT_EQ(flt[0].lon, -117.4f);
  // The reference tile: lat - 1 = 33.6 -> 34, lon - 1.5 = -118.9 -> -119.
  EXPECT_FLOAT_EQ(env.lat_sou, 34);
  EXPECT_FLOAT_EQ(env.lon_wes, -119);
}

TEST_F(Screens, AirportsScreenPlacesOnlyWhenAnAirportWasSelected)
{
  one_airport();
  MACIBM_startwind(3, "test");
  calls.clear();
  MACIBM_startwind(0, "MACIBM_handleclick, close the window");
  EXPECT_EQ(calls, (std::vector<std::string>{"sound 1"}));
  MACIBM_startwind(3, "test");
  calls.clear();
  MACIBM_startwind(0, "select airport");
  EXPECT_EQ(calls, (std::vector<std::string>{"sound 1", "load_region 1 MACIBM_startwind, IP used",
                                             "init_flt_0 208 201"}));
}

TEST_F(Screens, WorldScreenLoadsThePlanetRegion)
{
  MACIBM_startwind(2, "test");
  calls.clear();
  MACIBM_startwind(0, "planet region");
  EXPECT_EQ(calls, (std::vector<std::string>{"sound 1",
                                             "load_region 1 MACIBM_startwind, planet general area",
                                             "init_flt_0 402 0"}));
}

TEST_F(Screens, RepeatedPaintDoesNotRepeatClosingActions)
{
  // The flight-plan screen speaks when it is left; the network screen resets
  // its text field when it is entered.  A paint is neither.
  snprintf(fpl.arr_id_str, sizeof fpl.arr_id_str, "%s", "QQQQ");   // no such airport
  MACIBM_startwind(29, "test");
  calls.clear();
  MACIBM_startwind(29, "from update event");
  EXPECT_TRUE(calls.empty());
  EXPECT_FLOAT_EQ(mnw.win_dx, 590);
  MACIBM_startwind(5, "test");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("speak I am unable to find an airport", 0), 0u) << calls[0];
  EXPECT_EQ(msc.net_entry_field, -1);
  msc.net_entry_field = 2;
  snprintf(g_cs_input, KL_STR, "%s", "half typed");
  MACIBM_startwind(5, "from update event");
  EXPECT_EQ(msc.net_entry_field, 2);
  EXPECT_STREQ(g_cs_input, "half typed");   // a paint loses no typing
  // A paint of the flying screen switches no sounds.
  MACIBM_startwind(0, "test");
  calls.clear();
  MACIBM_startwind(0, "from update event");
  EXPECT_TRUE(calls.empty());
}

TEST_F(Screens, BackgroundImageAndTiles)
{
  for (int i = 311; i <= 322; i++) ram.vram[i] = 0;
  MACIBM_startwind(996, "from alert open");
  // Every non-flying screen is the plain background colour.
  for (int p : {0, 1024 * 300 + 500, 1024 * 768 - 1}) EXPECT_TRUE(image_is(scratch_array + 4 * p, 10, 20, 30)) << p;
  for (int i = 311; i <= 322; i++) EXPECT_EQ(ram.vram[i], 256 * 256 * 4) << i;
  // The tiles' staging area holds the last tile (column 3, row 2).
  EXPECT_TRUE(image_is(scratch_array + 1024 * 768 * 4, 10, 20, 30));

  // Flight in a cockpit view shows that view's cockpit image.
  memset(cockpit_array[1], 0x77, COCKPIT_BYTES);
  con.view_type = 605;
  MACIBM_startwind(0, "from alert close");
  EXPECT_EQ(scratch_array[4 * 5000], 0x77);
  EXPECT_EQ(scratch_array[4 * (1024 * 768 - 1) + 2], 0x77);
  // A view outside the table keeps whatever image was there.
  MACIBM_startwind(10, "test");
  memset(scratch_array, 0x42, 1024 * 768 * 4);
  con.view_type = 9999;
  MACIBM_startwind(0, "test");
  EXPECT_EQ(scratch_array[4 * 5000], 0x42);
  EXPECT_EQ(scratch_array[4 * (1024 * 768 - 1) + 3], 0x42);
  // The lit forward panel only when it exists.
  memset(cockpit_array[0], 0x10, COCKPIT_BYTES);
  memset(cockpit_array[8], 0x80, COCKPIT_BYTES);
  con.view_type = 600;
  set.cockpit_lite_on = 1;
  set.view_bmp_avail[8] = 0;
  MACIBM_startwind(0, "test");
  EXPECT_EQ(scratch_array[100], 0x10);
  set.view_bmp_avail[8] = 1;
  MACIBM_startwind(0, "test");
  EXPECT_EQ(scratch_array[100], 0x80);
  set.cockpit_lite_on = 0;
  set.view_bmp_avail[8] = 0;
}

TEST_F(Screens, CompanionsHaveNoClosingActionsOrSounds)
{
  one_airport();
  MACIBM_program = PROG_TERRASMITH;
  MACIBM_startwind(1, "test");
  EXPECT_FLOAT_EQ(mnw.win_dx, 600);
  EXPECT_FLOAT_EQ(mnw.win_dy, 312);
  EXPECT_STREQ(mnw.wind_name, mnw.text[350]);
  MACIBM_startwind(0, "select airport");
  EXPECT_TRUE(calls.empty());
  // Their main screen is the plain background too.
  EXPECT_TRUE(image_is(scratch_array + 4 * 777, 10, 20, 30));
  MACIBM_program = PROG_AEROVANT;
}
