// The settings screens for output, rendering, failures, sound, warnings,
// the logbook, flight-plan filing, the data graph and the terrain view, run
// a frame at a time in a real GL window with the mouse set by hand.
#include "test_KL_GRAPH_util.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "EVENT.h"
#include "FUNCT_record.h"
#include "KL_BTN.h"
#include "KL_DATAOUT.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_rel.h"
#include "KL_TYPES_scn.h"
#include "P_GAUGES.h"
#include "WINDOWS.h"
#include "screen_test_support.h"
#include "test_support.h"

namespace {


// Counts whole-string matches among the texts recorded since the last clear, so "Kind 1" does not
// count "Kind 1 #2". A test that wants the count of a single frame empties texts before drawing
// it.
int count_text(const std::string& s)
{
  int n = 0;
  for (const auto& t : texts) n += t.s == s;
  return n;
}
// Gives the first match in drawing order, or null when nothing recorded matches. The pointer leads
// into texts, so it must not be used after texts is cleared.
const drawn_text* find_text(const std::string& s)
{
  for (const auto& t : texts)
    if (t.s == s) return &t;
  return nullptr;
}


// A port no other program holds now, for this copy's own socket.
int spare_port()
{
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in a is still zero from its initialiser, which asks the system to pick a free one;
  // the call below then reads back which one it picked.
  bind(fd, (sockaddr*)&a, sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, (sockaddr*)&a, &len);
  close(fd);
  // The socket is closed by now, so the number can be bound again; sin_port is in network byte
  // order and has to be converted.
  return ntohs(a.sin_port);
}

// Fixture for tests that run one screen at a time. The window sits at 0,0 and measures 1024 by
// 768, so the coordinates in the clicks are also window coordinates. A test picks its screen
// through mnw.top_win, and draws with texts being recorded.
struct Screens : ::testing::Test, ScreenMouse {
  void SetUp() override
  {
    load_plain_textures();
    mnw.win_x = mnw.win_y = 0;
    mnw.win_dx = 1024;
    mnw.win_dy = 768;
    idle();
    slider_grabbed = 0;
    // Static, so the port is looked for once and the later tests of this process get the same
    // number.
    static const int own = spare_port();
    net.own_port = own;
    texts.clear();
    BTN_trace.text = on_text;
  }
  void TearDown() override
  {
    // Unhooked after each test, so that the plain TEST cases, which have no fixture, do not add to
    // texts.
    BTN_trace.text = nullptr;
    idle();
  }
};

// Reads DATA_CHANNELS entries, so v must be one of the full per-channel arrays such as set.Bgraf.
int on_count(const int* v)
{
  int n = 0;
  for (int c = 0; c < DATA_CHANNELS; c++) n += v[c] != 0;
  return n;
}

// ---------------------------------------------------------------------------
// Data output
// ---------------------------------------------------------------------------

TEST(DataOutputTable, RowsFollowTheirColumnWithABlankRowBeforeEachGroup)
{
  // Rows are 18 apart and each column starts at y 680. Channel 1 is one row under channel 0 (662),
  // but channel 2 is two rows lower (626), because a blank row precedes its group. Channels 23, 52
  // and 81 are the first of the next columns, 240 further right each time.
  const struct {
    int channel;
    float x, y;
  } cases[] = {
      {0, 60, 680},   {1, 60, 662},  {2, 60, 626},   {22, 60, 158}, {20, 60, 194},
      {23, 300, 680}, {30, 300, 536}, {51, 300, 104}, {52, 540, 680}, {54, 540, 626},
      {80, 540, 50},  {81, 780, 680}, {90, 780, 500}, {103, 780, 194},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channel);
    float x = 0, y = 0;
    ASSERT_TRUE(dat_row_position(c.channel, &x, &y));
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  float x, y;
  // The channels run from 0 to 103; a number just outside either end is refused through the return
  // value.
  EXPECT_FALSE(dat_row_position(104, &x, &y));
  EXPECT_FALSE(dat_row_position(-1, &x, &y));
}

TEST_F(Screens, ASixthGraphBoxDropsTheLowestGraphChannelInTheSameFrame)
{
  mnw.top_win = 4;
  memset(set.Bgraf, 0, sizeof set.Bgraf);
  // Five channels are on, the most that may be graphed at once, so the next box switched on has to
  // push one out.
  for (int c : {3, 8, 30, 60, 90}) set.Bgraf[c] = 1;
  float x, y;
  dat_row_position(40, &x, &y);
  // The graph box lies 36 right of the row's position and the cockpit box, used in the next test,
  // 54. Channel 40 goes on, 3 goes off, and 8, 30, 40, 60 and 90 remain.
  tick(manage_dat, x + 36, y);
  EXPECT_EQ(set.Bgraf[40], 1);
  EXPECT_EQ(set.Bgraf[3], 0) << "the lowest-numbered one goes";
  for (int c : {8, 30, 60, 90}) EXPECT_EQ(set.Bgraf[c], 1) << c;
  EXPECT_EQ(on_count(set.Bgraf), 5);
  // The settings are global and SetUp of this fixture does not reset them, so the test clears what
  // it switched on.
  memset(set.Bgraf, 0, sizeof set.Bgraf);
}

TEST_F(Screens, ASeventeenthCockpitBoxDropsTheLowestCockpitChannel)
{
  mnw.top_win = 4;
  memset(set.Breal, 0, sizeof set.Breal);
  // Channels 10 to 25 make sixteen, the limit for the cockpit.
  for (int c = 10; c < 26; c++) set.Breal[c] = 1;
  float x, y;
  dat_row_position(5, &x, &y);
  tick(manage_dat, x + 54, y);
  EXPECT_EQ(set.Breal[5], 0) << "the new box is itself the lowest, so it goes again";
  // With 70 added there are again seventeen; now 10 is the lowest and goes, leaving 11 to 25 and
  // 70.
  dat_row_position(70, &x, &y);
  tick(manage_dat, x + 54, y);
  EXPECT_EQ(set.Breal[70], 1);
  EXPECT_EQ(set.Breal[10], 0);
  EXPECT_EQ(on_count(set.Breal), 16);
  // The network and disk boxes have no limit.
  for (int c = 0; c < 30; c++) set.Binet[c] = 1;
  // A frame without a click is enough here: it would be the one to trim the boxes if a limit
  // applied to them.
  manage_dat();
  EXPECT_EQ(on_count(set.Binet), 30);
  memset(set.Breal, 0, sizeof set.Breal);
  memset(set.Binet, 0, sizeof set.Binet);
}

// ---------------------------------------------------------------------------
// Network
// ---------------------------------------------------------------------------

TEST_F(Screens, AnAddressEndsAtItsFirstCharacterThatIsNoDigitOrDot)
{
  mnw.top_win = 5;
  const struct {
    const char *typed, *kept;
  } cases[] = {{"12a.0.0.1", "12"}, {"127.0.0.1", "127.0.0.1"}, {"x10.0.0.1", ""}, {"10.0.0.1 ", "10.0.0.1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    memset(net.str_ipad_them[3], 0, 16);
    // Copied without its terminating zero; the sixteen zeroed bytes from the line before end the
    // string.
    memcpy(net.str_ipad_them[3], c.typed, strlen(c.typed));
    manage_net();
    EXPECT_STREQ(net.str_ipad_them[3], c.kept);
  }
}

TEST_F(Screens, AFollowerSlotSwitchedOnLeavesOnlyItselfOnAmongSlotsOneToTen)
{
  mnw.top_win = 5;
  // Switching on 7 or 9 clears the other slots from 1 to 10, while 3 or 5 drops only a follower: 5
  // joins 1, 4 and 10, which stay on. Clicking a slot that is already on just switches it off.
  const struct {
    std::vector<int> on_before;
    int clicked;
    std::vector<int> on_after;
  } cases[] = {
      {{2, 6}, 7, {7}},
      {{8}, 3, {3}},            // a sharing slot drops the follower
      {{1, 4, 10}, 5, {1, 4, 5, 10}},
      {{6, 0, 11, 12}, 9, {0, 9, 11, 12}},   // 0, 11 and 12 are in no group
      {{7}, 7, {}},              // switched off again
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clicked);
    memset(net.use_ip, 0, sizeof net.use_ip);
    for (int s : c.on_before) net.use_ip[s] = 1;
    tick(manage_net, 193, net_slot_y(c.clicked) - 1);
    // Collected in rising slot order, so the on_after lists in the table must be written in rising
    // order too.
    std::vector<int> on;
    for (int s = 0; s < NET_CHANNELS; s++)
      if (net.use_ip[s]) on.push_back(s);
    EXPECT_EQ(on, c.on_after);
  }
  memset(net.use_ip, 0, sizeof net.use_ip);
}

// A slot switched on has no address until one is typed, also when an
// earlier run's preference file held the old placeholder; an address the
// user typed stays.
TEST_F(Screens, ASlotSwitchedOnStartsWithNoAddress)
{
  mnw.top_win = 5;
  const struct {
    const char *before, *after;
  } cases[] = {{"255.255.255.0", ""}, {"", ""}, {"10.0.0.7", "10.0.0.7"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    memset(net.use_ip, 0, sizeof net.use_ip);
    // Cleared so that a 1 found afterwards can only come from this click.
    memset(net.got_ip, 0, sizeof net.got_ip);
    memset(net.str_ipad_them[2], 0, 16);
    memcpy(net.str_ipad_them[2], c.before, strlen(c.before));
    tick(manage_net, 193, net_slot_y(2) - 1);
    ASSERT_EQ(net.use_ip[2], 1);
    EXPECT_STREQ(net.str_ipad_them[2], c.after);
    EXPECT_EQ(net.got_ip[2], c.after[0] ? 1 : 0) << "resolved only with an address";
  }
  memset(net.use_ip, 0, sizeof net.use_ip);
}

TEST_F(Screens, TheRateFieldShowsOnlyWhileSlotElevenOrTwelveIsUsed)
{
  mnw.top_win = 5;
  // The test plants its own caption, so the count does not depend on which language's texts are
  // loaded.
  snprintf(mnw.text[116], KL_STR, "Rate");
  // Here -1 stands for no slot at all, and 10 is the neighbour just below the two that show the
  // field.
  for (int slot : {-1, 11, 12, 10}) {
    SCOPED_TRACE(slot);
    memset(net.use_ip, 0, sizeof net.use_ip);
    if (slot >= 0) net.use_ip[slot] = 1;
    texts.clear();
    manage_net();
    EXPECT_EQ(count_text("Rate") > 0, slot == 11 || slot == 12);
  }
  // A slot that shows the field must be on, or the click below would have no field to land in.
  net.use_ip[12] = 1;
  set.net_dat_rate = 50;
  click(manage_net, 100 + 15, 65 + 10);   // the ones box, upper half
  EXPECT_EQ(set.net_dat_rate, 50) << "at most 50 a second";
  memset(net.use_ip, 0, sizeof net.use_ip);
}

TEST_F(Screens, TheConnectionStateIsAWarningUntilAPeerIsReceiving)
{
  mnw.top_win = 5;
  snprintf(mnw.text[259], KL_STR, "Nothing heard yet");
  snprintf(mnw.text[261], KL_STR, "Connected");
  snprintf(mnw.text[265], KL_STR, "Check the addresses");
  // State 0 shows its caption in colour 72, the warning colour, together with the advice to check
  // the addresses. State 2 shows another caption in another colour, without the advice.
  net.con_result = 0;
  manage_net();
  ASSERT_NE(find_text("Nothing heard yet"), nullptr);
  EXPECT_EQ(find_text("Nothing heard yet")->colour, 72);
  EXPECT_EQ(count_text("Check the addresses"), 1);
  // Without this the advice drawn by the first frame would still be counted after the second.
  texts.clear();
  net.con_result = 2;
  manage_net();
  ASSERT_NE(find_text("Connected"), nullptr);
  EXPECT_NE(find_text("Connected")->colour, 72);
  EXPECT_EQ(count_text("Check the addresses"), 0);
  net.con_result = 0;
}

// ---------------------------------------------------------------------------
// Rendering
// ---------------------------------------------------------------------------

TEST_F(Screens, RoadsSwitchedOffTakeTheCarsWithThemInTheSameFrame)
{
  mnw.top_win = 6;
  set.drawvectors = set.drawcars = 1;
  // The roads box is at y 444 and the cars box at y 404. Cars are switched off along with the
  // roads, and a click on cars alone does not survive its own frame; only after roads are on again
  // does the same click hold.
  tick(manage_ren, 490, 444);
  EXPECT_EQ(set.drawvectors, 0);
  EXPECT_EQ(set.drawcars, 0);
  tick(manage_ren, 490, 404);
  EXPECT_EQ(set.drawcars, 0) << "no cars without roads";
  tick(manage_ren, 490, 444);
  tick(manage_ren, 490, 404);
  EXPECT_EQ(set.drawvectors, 1);
  EXPECT_EQ(set.drawcars, 1);
}

TEST_F(Screens, TheRequestedModeStaysAtLeast1024By768)
{
  mnw.top_win = 6;
  mnw.xres_req = 1024;
  mnw.yres_req = 768;
  // A click below a digit's middle lowers it and one above raises it. Thousands down from 1024
  // would give 24 and hundreds down from 768 would give 668; both are held at the minimum, whereas
  // thousands up gives 2024.
  click(manage_ren, 112 + 5, 514 - 5);   // width, thousands down
  EXPECT_EQ(mnw.xres_req, 1024);
  click(manage_ren, 175 + 15, 514 - 5);  // height, hundreds down
  EXPECT_EQ(mnw.yres_req, 768);
  click(manage_ren, 112 + 5, 514 + 10);
  EXPECT_EQ(mnw.xres_req, 2024);
  mnw.xres_req = 1024;
}

TEST_F(Screens, TheFrameRateFloorStoresItsReciprocal)
{
  mnw.top_win = 6;
  // prd_max holds the seconds per frame while the field shows frames per second, so 24 raised to
  // 25 is stored as 1/25 = 0.04. One down from 12.5 would be 11.5 and is held, which stores 0.08.
  mnw.prd_max = 1 / 24.0f;
  click(manage_ren, 120 + 15, 232 + 10);   // ones box up: 24 -> 25
  EXPECT_FLOAT_EQ(mnw.prd_max, 0.04f);
  mnw.prd_max = 1 / 12.5f;
  click(manage_ren, 120 + 15, 232 - 5);    // cannot go below 12.5
  EXPECT_FLOAT_EQ(mnw.prd_max, 0.08f);
  // The upper end is held as well: a floor of 200 is taken as 99.9.
  EXPECT_FLOAT_EQ(ren_floor_to_prd(200), 1 / 99.9f);
}

TEST_F(Screens, TheBuildingBoxAndTheDensityFieldShareOneValue)
{
  mnw.top_win = 6;
  // Starts at 4 to show that the box does not remember a level: off stores 0, and on again stores
  // 1, not 4. The density field then counts on from that same 1.
  set.aglevel = 4;
  tick(manage_ren, 50, 364);
  EXPECT_EQ(set.aglevel, 0);
  tick(manage_ren, 50, 364);
  EXPECT_EQ(set.aglevel, 1);
  click(manage_ren, 150 + 15, 364 + 10);   // density ones up
  EXPECT_EQ(set.aglevel, 2);
}

TEST_F(Screens, TheChosenLanguageClickedAgainReadsTheTextsAndMenusAgain)
{
  mnw.top_win = 6;
  // Loads language 0 first, so the caption and menu name saved below are the real ones and not
  // texts planted by another test.
  ren_set_language(0);
  const std::string caption = mnw.text[124], menu = mnw.menu_name[0];
  ASSERT_FALSE(caption.empty());
  ASSERT_FALSE(menu.empty());
  snprintf(mnw.text[124], KL_STR, "spoilt");
  snprintf(mnw.menu_name[0], sizeof mnw.menu_name[0], "spoilt");
  // The click is on the language already in use. mnw.lang does not change, so only the return of
  // the spoilt texts shows that they were read again.
  tick(manage_ren, 700, 454);
  EXPECT_EQ(mnw.lang, 0);
  EXPECT_EQ(mnw.text[124], caption);
  EXPECT_EQ(mnw.menu_name[0], menu);
}

TEST(RenderingReadOut, PercentagesAreWholeAndTruncated)
{
  // 64999 of 65000 is 99.998 percent and gives 99, so 100 is not shown before the whole amount is
  // reached; 649 is 0.998 percent and gives 0.
  EXPECT_EQ(ren_percent(64999, 65000), 99);
  EXPECT_EQ(ren_percent(650, 65000), 1);
  EXPECT_EQ(ren_percent(649, 65000), 0);
  EXPECT_EQ(ren_percent(0, 5000), 0);
  // The slot table says which textures may be bound: it is put back after.
  std::vector<int> kept(ram.vram, ram.vram + TEX_INDEXES);
  memset(ram.vram, 0, sizeof ram.vram);
  // Slots are marked on both sides of each boundary. The range is inclusive at both ends: 351 to
  // 999 finds 351 and 999 but neither 350 nor 1000, and 1000 to 3999 finds the one at 1000.
  ram.vram[350] = ram.vram[351] = ram.vram[999] = ram.vram[1000] = 7;
  EXPECT_EQ(ren_slots_in_use(351, 999), 2);
  EXPECT_EQ(ren_slots_in_use(1000, 3999), 1);
  std::copy(kept.begin(), kept.end(), ram.vram);
}

// ---------------------------------------------------------------------------
// Failures
// ---------------------------------------------------------------------------

TEST_F(Screens, TheResetButtonClearsAllItemsFromAnyPage)
{
  for (int page = 17; page <= 21; page++) {
    SCOPED_TRACE(page);
    mnw.top_win = page;
    // The states run through 1 to 6 over the items, so the button is tried against each of them,
    // also on items that belong to other pages.
    for (int i = 0; i < FAILURES; i++) flt[0].fail_stat[i] = 1 + i % 6;
    // The button is centred across the window and placed 29 below its top edge, so its position is
    // worked out from the window size.
    click(manage_fail_eqp, mnw.win_dx / 2, mnw.win_dy - 29);
    for (int i = 0; i < FAILURES; i++) ASSERT_EQ(flt[0].fail_stat[i], 0) << i;
  }
}

TEST_F(Screens, ATwoEngineAircraftShowsTwoRowsOfEachEngineKind)
{
  pln[0].num_engines = 2;
  static const int kind_caption[7] = {334, 335, 336, 337, 338, 523, 520};
  for (int k = 0; k < 7; k++) snprintf(mnw.text[kind_caption[k]], KL_STR, "Kind %d", k);
  for (int i = 0; i < FAILURES; i++) flt[0].fail_stat[i] = 0;
  // texts is not emptied between the two pages: the seven kinds are spread over both, and the
  // counts below cover the pair.
  for (int page : {19, 20}) {
    mnw.top_win = page;
    manage_fail_eqp();
  }
  // Each row names its engine (or propeller): the first and the second.
  for (int k = 0; k < 7; k++)
    for (int e = 1; e <= 3; e++)
      EXPECT_EQ(count_text("Kind " + std::to_string(k) + " #" + std::to_string(e)), e <= 2 ? 1 : 0) << k << " " << e;
}

TEST_F(Screens, OnlyStatesOneToFourShowTheTriggerField)
{
  mnw.top_win = 17;
  pln[0].num_engines = 1;
  // Captions 89 to 92 belong to states 1 to 4, in that order; each gets a distinct text so that a
  // wrong one is noticed.
  for (int s = 1; s <= 4; s++) snprintf(mnw.text[88 + s], KL_STR, "Trigger %d", s);
  for (int state = 0; state <= 6; state++) {
    SCOPED_TRACE(state);
    for (int i = 0; i < FAILURES; i++) flt[0].fail_stat[i] = 0;
    flt[0].fail_stat[3] = state;
    texts.clear();
    manage_fail_eqp();
    // For states 0, 5 and 6 no s is equal to the state, so none of the four captions may appear.
    for (int s = 1; s <= 4; s++) EXPECT_EQ(count_text("Trigger " + std::to_string(s)), s == state ? 1 : 0) << s;
  }
  for (int i = 0; i < FAILURES; i++) flt[0].fail_stat[i] = 0;
}

TEST(FailurePages, ItemsLandInTheirColumnsAndRows)
{
  // On the last page the items from 98 to 125 alternate between two columns: 98 is at x 500 and 99
  // at x 200, both in row 0, and 124 and 125 share row 13. From 126 on they run down the third
  // column, so 136 is in row 10.
  const struct {
    int item;
    float x;
    int row;
  } cases[] = {{0, 200, 0},  {8, 200, 8},  {9, 180, 0},   {24, 505, 0},  {41, 825, 7},  {49, 200, 7},
               {50, 200, 8}, {66, 200, 8}, {74, 500, 0},  {90, 800, 0},  {99, 200, 0},  {98, 500, 0},
               {125, 200, 13}, {124, 500, 13}, {126, 800, 0}, {136, 800, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    float x = 0;
    int row = -1;
    ASSERT_TRUE(fail_item_position(c.item, &x, &row));
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(row, c.row);
  }
  int lo, hi;
  ASSERT_TRUE(fail_page_range(21, &lo, &hi));
  EXPECT_EQ(lo, 98);
  EXPECT_EQ(hi, 136);
  EXPECT_FALSE(fail_page_range(16, &lo, &hi));
  // Labels come from two sources: item 98 takes the name of part 8, while item 41 takes a caption
  // from the language texts.
  EXPECT_STREQ(fail_item_label(98), partname[8]);
  EXPECT_STREQ(fail_item_label(41), mnw.text[377]);
}

// ---------------------------------------------------------------------------
// Sound and warnings
// ---------------------------------------------------------------------------

TEST_F(Screens, TheSpeechCaptionsFollowWhetherAVoiceIsAvailable)
{
  mnw.top_win = 22;
  snprintf(mnw.text[284], KL_STR, "Speech ready");
  snprintf(mnw.text[285], KL_STR, "No speech");
  // Both values of voice_on are tried with each voice_avail, because only availability may decide
  // which of the two captions is drawn.
  for (int avail : {0, 1}) {
    for (int on : {0, 1}) {
      texts.clear();
      mnw.voice_avail = avail;
      mnw.voice_on = on;
      manage_snd();
      EXPECT_EQ(count_text("Speech ready"), avail) << on;
      EXPECT_EQ(count_text("No speech"), 1 - avail) << on;
    }
  }
}

TEST_F(Screens, EachWarningSwitchSitsOnItsRow)
{
  mnw.top_win = 23;
  // The rows in the table are heights in a window 451 tall, not in the fixture's 768, so this must
  // be set before the clicks.
  mnw.win_dy = 451;
  const struct {
    float y;
    int* field;
  } cases[] = {{373, &set.start_ramp}, {353, &set.start_running}, {313, &set.ottoset_spd}, {253, &set.ottoset_alt},
               {213, &set.warn_oV},   {133, &set.reset_on_crash}, {93, &set.warn_text},    {53, &mnw.track_net}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    // The switches hold 0 or 1, so one click gives 1 - before. The second click also puts the user
    // setting back for later tests.
    const int before = *c.field;
    tick(manage_wrn, 48, c.y);
    EXPECT_EQ(*c.field, 1 - before);
    tick(manage_wrn, 48, c.y);
    EXPECT_EQ(*c.field, before);
  }
  mnw.win_dy = 768;
}

// ---------------------------------------------------------------------------
// Logbook and flight-plan filing
// ---------------------------------------------------------------------------

TEST_F(Screens, OpeningALogbookKeepsTheCurrentOneFirst)
{
  // Logbooks of the test's own, not in the shared default data.
  char saved[KL_STR];
  // log_path is global, so it is kept here and put back at the end of the test.
  snprintf(saved, sizeof saved, "%s", log_path);
  snprintf(log_path, KL_STR, "%slogbooks/", test_folder().c_str());
  snprintf(msc.log_pilot, sizeof msc.log_pilot, "First Pilot");
  logbook_clear();
  snprintf(msc.log_tail[0], sizeof msc.log_tail[0], "N12");
  msc.log_flit_time[0] = 1.5f;
  // Opening writes the current logbook under its pilot's name before it reads the chosen one. A
  // logbook with no file ends up with log_index -1, meaning no entries.
  logbook_open_chosen("Second Pilot");
  EXPECT_STREQ(msc.log_pilot, "Second Pilot");
  EXPECT_EQ(msc.log_index, -1) << "the chosen logbook, which does not exist yet, was read: it is empty";
  logbook_open_chosen("First Pilot");
  EXPECT_STREQ(msc.log_tail[0], "N12") << "it had been written before the other was read";
  EXPECT_FLOAT_EQ(msc.log_flit_time[0], 1.5f);
  // A new logbook differs from a missing one: it has index 0, with a blank first entry ready to
  // fill.
  logbook_start_new("Third Pilot");
  EXPECT_STREQ(msc.log_pilot, "Third Pilot");
  EXPECT_EQ(msc.log_index, 0);
  EXPECT_EQ(msc.log_tail[0][0], 0);
  EXPECT_TRUE(std::filesystem::exists(test_folder() + "logbooks/First Pilot"));
  snprintf(log_path, KL_STR, "%s", saved);
}

TEST_F(Screens, CancellingTheOpenDialogLeavesTheLogbookAndItsFileAlone)
{
  namespace fs = std::filesystem;
  char saved[KL_STR];
  snprintf(saved, sizeof saved, "%s", log_path);
  const fs::path folder = fs::path(test_folder()) / "cancel_logbooks";
  // Emptied first, so that a logbook left by an earlier run cannot stand in for the one written
  // below.
  fs::remove_all(folder);
  fs::create_directories(folder);
  snprintf(log_path, KL_STR, "%s/", folder.c_str());
  // The file on disk holds one flight; the one in memory, not yet written, two.
  snprintf(msc.log_pilot, sizeof msc.log_pilot, "Kept Pilot");
  logbook_clear();
  snprintf(msc.log_tail[0], sizeof msc.log_tail[0], "N7");
  logbook_write();
  const std::string on_disk = slurp(folder / "Kept Pilot");
  ASSERT_FALSE(on_disk.empty());
  // Memory now differs from the file, which exposes either mistake: a write on cancelling would
  // change the file, and a read would lose N8 and set the index back.
  snprintf(msc.log_tail[1], sizeof msc.log_tail[1], "N8");
  msc.log_flit_time[1] = 2.25f;
  msc.log_index = 1;

  // Nobody is there to choose in a test run, so the dialog the "open" button
  // starts ends as cancelled.
  mnw.top_win = 27;
  click(manage_log, 108, 599);
  EXPECT_STREQ(msc.log_pilot, "Kept Pilot");
  EXPECT_EQ(msc.log_index, 1);
  EXPECT_STREQ(msc.log_tail[1], "N8");
  EXPECT_FLOAT_EQ(msc.log_flit_time[1], 2.25f);
  EXPECT_EQ(slurp(folder / "Kept Pilot"), on_disk) << "cancelling wrote the logbook";
  EXPECT_EQ(mnw.top_win, 27) << "the logbook screen is shown again";
  logbook_clear();
  snprintf(log_path, KL_STR, "%s", saved);
}

TEST_F(Screens, TheLogbookTotalsEveryEntryAndHighlightsTheCurrentOne)
{
  mnw.top_win = 27;
  logbook_clear();
  msc.log_index = 2;
  for (int i = 0; i <= 2; i++) {
    snprintf(msc.log_tail[i], sizeof msc.log_tail[i], "T%d", i);
    msc.log_numb_land[i] = i + 1;
  }
  manage_log();
  ASSERT_NE(find_text("T2"), nullptr);
  // Colour 85 marks the entry at log_index, here 2; the other rows are drawn in a different
  // colour.
  EXPECT_EQ(find_text("T2")->colour, 85);
  EXPECT_NE(find_text("T0")->colour, 85);
  // Entry 0 is at y 538 and each following one is a line of 12 lower, so entry 1 is at 526.
  EXPECT_EQ(find_text("T0")->y, 538);
  EXPECT_EQ(find_text("T1")->y, 526);
  logbook_clear();
}

// A complete, valid flight plan for a single-engine aircraft. The structures are zeroed first, so
// fields that are not set here, such as remarks and alternate, count as not filled in.
struct Filing : Screens {
  void SetUp() override
  {
    Screens::SetUp();
    mnw.top_win = 29;
    memset(&fpl, 0, sizeof fpl);
    memset(&pln[0], 0, sizeof pln[0]);
    memset(&flt[0], 0, sizeof flt[0]);
    snprintf(pln[0].tailnum, sizeof pln[0].tailnum, "N1");
    snprintf(set.plane_name[0], sizeof set.plane_name[0], "Trainer.acf");
    pln[0].Vne = 150;
    pln[0].num_engines = 1;
    pln[0].en_type[0] = 0;
    pln[0].pmax = 150000;
    pln[0].SFC[0] = 1e-7f;
    // Fuel for 3.2 hours at 65 percent of the full flow: the flow is per second, hence the 3600.
    // The tests rely on this endurance.
    flt[0].m_fuel[0] = 3.2f * ret_ff_max(0) * 0.65f * 3600;
    fpl.ifr = 1;
    memcpy(fpl.dep_id_str, "KSBD", 4);
    memcpy(fpl.arr_id_str, "KLAX", 4);
    fpl.cruise_alt = 8500;
    // Local time 9:00 decides the greeting, while Zulu time 17:05 is the departure time that is
    // spoken.
    msc.locl_time = 9 * 3600;
    msc.zulu_time = 17 * 3600 + 5 * 60;
  }
};

TEST_F(Filing, TheFilingSentenceNamesPlanAircraftSpeedTimesAndFuel)
{
  // Checked first, because the sentence says 4 hours: 3.2 is rounded up. If the endurance were
  // off, the text comparison would fail for a less obvious reason.
  ASSERT_NEAR(util_hours_fuel(), 3.2f, 0.001f);
  EXPECT_EQ(filing_text(),
            "Good morning flight service! I would like to file an IFR plan please. This is N1, a Trainer. True "
            "airspeed 110 knots, departing KSBD. Proposed departure time is 17 5 Zulu, cruising at 8500 feet, "
            "flying direct to KLAX, no remarks. We have 4 hours fuel on board, no alternate airport filed.");
}

TEST_F(Filing, GreetingPlanTypeAndSpeedFollowTheirRules)
{
  // The hours test the edges of the greetings: 11.9 is still morning, 12 is afternoon and 18 is
  // evening. With neither plan type chosen the request sentence is left out. The speed depends on
  // the engine type, with Vne unchanged at 150.
  const struct {
    float hour;
    int ifr, vfr, engine;
    const char* start;
    int knots;
  } cases[] = {
      {11.9f, 0, 1, 1, "Good morning flight service! I would like to file an VFR plan please. This is", 110},
      {12, 0, 0, 2, "Good afternoon flight service! This is", 150},
      {18, 1, 0, 4, "Good evening flight service! I would like to file an IFR plan please. This is", 201},
      {23, 0, 0, 3, "Good evening flight service! This is", 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hour);
    msc.locl_time = c.hour * 3600;
    fpl.ifr = c.ifr;
    fpl.vfr = c.vfr;
    pln[0].en_type[0] = c.engine;
    const std::string s = filing_text();
    // Only the beginning is compared, since the rest of the sentence changes with the speed in
    // each case.
    EXPECT_EQ(s.compare(0, strlen(c.start), c.start), 0) << s;
    EXPECT_EQ(filing_speed_kt(), c.knots);
  }
}

TEST_F(Filing, TheFormUppercasesIdentifiersAndKeepsThePlanTypesApart)
{
  memcpy(fpl.arr_id_str, "klax", 4);
  manage_pln();
  // Built from exactly four characters, as the identifier was copied in without a terminating
  // zero.
  EXPECT_EQ(std::string(fpl.arr_id_str, 4), "KLAX");
  tick(manage_pln, 120, 415);
  EXPECT_EQ(fpl.vfr, 1);
  EXPECT_EQ(fpl.ifr, 0);
  tick(manage_pln, 120, 440);
  EXPECT_EQ(fpl.ifr, 1);
  EXPECT_EQ(fpl.vfr, 0);
  // The second pair, mr and mrs, excludes each other in the same way as ifr and vfr.
  tick(manage_pln, 300, 415);
  EXPECT_EQ(fpl.mrs, 1);
  tick(manage_pln, 300, 440);
  EXPECT_EQ(fpl.mr, 1);
  EXPECT_EQ(fpl.mrs, 0);
}

// ---------------------------------------------------------------------------
// Data graph (pixels read back)
// ---------------------------------------------------------------------------

struct Graph : Screens {
  // Starts from an empty ring with times at zero, so a test's curve consists only of the samples
  // it puts in. The base SetUp runs first, since it prepares the window and the mouse.
  void SetUp() override
  {
    Screens::SetUp();
    mnw.top_win = 25;
    memset(set.Bgraf, 0, sizeof set.Bgraf);
    set_dataoutput_params();   // the ring emptied
    for (int i = 0; i < GRAPH_SAMPLES; i++) set.grf_time[i] = 0;
  }
  void TearDown() override
  {
    set_dataoutput_params();
    Screens::TearDown();
  }
  // Sample i of value 0 of slot 0 at time t.
  static void sample(int i, float t, float v)
  {
    set.grf_time[i] = t;
    set.grf_data[0][0][i] = v;
  }
  static void draw()
  {
    clear_frame();
    manage_grf();
  }
  // The curve colour of value 0 (palette entry 89).
  static bool is_curve(rgb_px p) { return px_near(p, 102, 102, 255, 6); }
  // Rows of column x, y_lo .. y_hi, where the curve is.
  static std::vector<int> curve_rows(int x)
  {
    // Scans five pixels beyond the plot's lines at 195 and 692. The rows come out in rising order,
    // so front() is the lowest point of the curve and back() the highest.
    std::vector<int> rows;
    for (int y = 190; y <= 697; y++)
      if (is_curve(read_px(x, y))) rows.push_back(y);
    return rows;
  }
};

TEST_F(Graph, AQuantityIsDrawnDividedByItsLargestMagnitude)
{
  for (int i = 0; i < 100; i++) sample(i, 10 + 0.1f * i, 125);
  // At time 30 this sample is outside the view, which starts at 10, yet it still sets the scale:
  // the divisor is taken from the whole ring and not only from what is visible.
  sample(100, 30, -250);   // the largest magnitude, far right of the window
  grf_set_view(10, 1);
  draw();
  const int y = (int)std::lround(grf_curve_y(125, 250, 1));
  // The expected row by hand: the curve's range is 197 to 690, two pixels inside the lines, and
  // 125/250 = 0.5 lies three quarters of the way up, at 566.75.
  EXPECT_NEAR(y, 195 + 2 + 1.5 * (692 - 195 - 4) / 2, 0.6);
  const auto rows = curve_rows(510);
  ASSERT_FALSE(rows.empty());
  EXPECT_NEAR(rows.front(), y, 1.5);
  EXPECT_NEAR(rows.back(), y, 1.5);
}

TEST_F(Graph, SmallValuesKeepTheirTrueScale)
{
  for (int i = 0; i < 100; i++) sample(i, 10 + 0.1f * i, 0.5f);
  grf_set_view(10, 1);
  draw();
  const auto rows = curve_rows(510);
  ASSERT_FALSE(rows.empty());
  // The divisor is never below 1. Divided by its own maximum, 0.5 would be drawn at the top; here
  // it stays halfway between the centre and the top.
  EXPECT_NEAR(rows.front(), grf_curve_y(0.5f, 1, 1), 1.5) << "divided by 1, not by 0.5";
}

TEST_F(Graph, AtZoomTwoHalfTheLargestReachesTheTopLine)
{
  for (int i = 0; i < 100; i++) sample(i, 10 + 0.1f * i, 40);
  sample(100, 30, 80);
  grf_set_view(10, 2);
  draw();
  const auto rows = curve_rows(510);
  ASSERT_FALSE(rows.empty());
  // 40/80 is 0.5, and zoom 2 doubles it to 1, the upper end of the curve's range at 690.
  EXPECT_NEAR(rows.front(), 692 - 2, 1.5);
  // The view outlasts the test, so the zoom is put back to 1.
  grf_set_view(10, 1);
}

TEST_F(Graph, SamplesAtTheRingsWrapAreNotJoined)
{
  // The newest samples end the ring's order at index 49 (t 14.9, value
  // +100); the oldest follow from index 50 (t 10, value -100).  Joining them
  // would draw a line across the middle of the plot.
  for (int i = 0; i < 50; i++) sample(i, 14 + 0.02f * i, 100);
  for (int i = 50; i < 100; i++) sample(i, 10 + 0.02f * (i - 50), -100);
  grf_set_view(10, 1);
  draw();
  // The old run spans x 50..230, the new one 786..966.
  for (int x = 300; x <= 750; x += 50) EXPECT_TRUE(curve_rows(x).empty()) << x;
  // The gap would also be empty if nothing were drawn, so one column inside each run must show its
  // curve.
  EXPECT_FALSE(curve_rows(100).empty());
  EXPECT_FALSE(curve_rows(850).empty());
}

TEST_F(Graph, WithNothingGraphedOnlyTheAxesAreDrawn)
{
  grf_set_view(0, 1);
  draw();
  // Accepts the line one pixel above or below, since its exact row depends on how the driver
  // rasterises it.
  auto white_near = [](int x, int y) {
    for (int d = -1; d <= 1; d++)
      if (px_near(read_px(x, y + d), 255, 255, 255)) return true;
    return false;
  };
  EXPECT_TRUE(white_near(500, 692)) << "top line";
  EXPECT_TRUE(white_near(500, (195 + 692) / 2)) << "centre line";
  EXPECT_TRUE(white_near(500, 195)) << "bottom line";
  int coloured = 0;
  for (int y = 200; y < 690; y += 3)
    for (int x = 100; x < 950; x += 7) {
      const rgb_px p = read_px(x, y);
      // Equal red, green and blue is a grey, which covers the axes and the background; any other
      // pixel would belong to a curve.
      coloured += !(p.r == p.g && p.g == p.b);
    }
  EXPECT_EQ(coloured, 0) << "no curve anywhere";
}

// ---------------------------------------------------------------------------
// Terrain view
// ---------------------------------------------------------------------------

TEST(TerrainView, AViewKeyInTheLastTenSecondsHoldsTheCamera)
{
  // With the flag at 1 the camera moves 11 seconds after the key but not 9.5 seconds after it.
  // With the flag at 0 it stays put however long ago the key was.
  const struct {
    int flag;
    float since_key;
    bool moves;
  } cases[] = {{1, 11, true}, {1, 9.5f, false}, {0, 30, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.since_key);
    mnw.elapsed_time = 100;
    mnw.puff10 = c.flag;
    view_key_time = 100 - c.since_key;
    // Both angles start at -1, which a new target cannot give: it lies between 5 and 30 degrees up
    // and at a heading of zero or more. An unchanged -1 thus proves that the camera was held.
    con.circ_the_rad = -1;
    con.circ_psi_rad = -1;
    scn.thr_disrat = 0.3f;
    EXPECT_EQ(thr_new_target() == 1, c.moves);
    if (c.moves) {
      EXPECT_GE(con.circ_the_rad, 5 * con.degtorad - 1e-6);
      EXPECT_LE(con.circ_the_rad, 30 * con.degtorad + 1e-6);
      EXPECT_GE(con.circ_psi_rad, 0);
      // Choosing a target also sets this to 1; when the camera holds it keeps its 0.3.
      EXPECT_EQ(scn.thr_disrat, 1);
    } else {
      EXPECT_EQ(con.circ_the_rad, -1);
      EXPECT_EQ(scn.thr_disrat, 0.3f);
    }
  }
  mnw.puff10 = 0;
}

TEST_F(Screens, TheTerrainViewFillsItsWellWithTheSkyColour)
{
  mnw.top_win = 26;
  mnw.win_dx = 1020;
  mnw.win_dy = 760;
  float kept[3];
  memcpy(kept, con.raw_sky_color[5][5], sizeof kept);
  // Three distinct values, so that swapped channels would show: 0.2, 0.4 and 0.8 times 255 are the
  // 51, 102 and 204 looked for below.
  con.raw_sky_color[5][5][0] = 0.2f;
  con.raw_sky_color[5][5][1] = 0.4f;
  con.raw_sky_color[5][5][2] = 0.8f;
  clear_frame();
  manage_thr();
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  // Just inside the fill's corners, away from the caption.
  EXPECT_TRUE(px_is(read_px(500, 300), 51, 102, 204, 3));
  EXPECT_TRUE(px_is(read_px(47, 690), 51, 102, 204, 3));
  EXPECT_TRUE(px_is(read_px(975, 690), 51, 102, 204, 3));
  EXPECT_FALSE(px_near(read_px(30, 700), 51, 102, 204, 3)) << "the frame outside the well is not sky";
  // The sky colour is shared with the rest of the program, so the kept value goes back, as does
  // the window size after it.
  memcpy(con.raw_sky_color[5][5], kept, sizeof kept);
  mnw.win_dx = 1024;
  mnw.win_dy = 768;
}

}  // namespace
