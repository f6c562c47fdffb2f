// The world cycle's clocks and logbook accounting: the Zulu clock's wrap at
// midnight, local time in whole zones of longitude, the date moving forward
// and back across midnight, instrument and night time at their thresholds,
// landings counted once per minute and cross-country legs closed at another
// airport.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "INTEG.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

// A clean run: constants, an open logbook entry 3, clear visibility, the
// aircraft in the air over Greenwich at noon.
void fresh()
{
  KL_init_constants();
  memset(&msc, 0, sizeof msc);
  memset(&flt[0], 0, sizeof flt[0]);
  memset(&atm, 0, sizeof atm);
  world_cycle_reset();
  msc.log_index = 3;
  atm.vis_flight = 50000;
  msc.zulu_time = msc.locl_time = 12 * 3600;
  mnw.prd = 0.02f;
}

// One frame of the clocks and logbook of `dt` seconds.
void frame(float dt)
{
  mnw.prd = dt;
  update_clocks_logbook();
}

}  // namespace

// ---------------------------------------------------------------------------
// Clocks
// ---------------------------------------------------------------------------

TEST(Clocks, ZuluWrapsPastMidnightButKeepsMidnightItself)
{
  fresh();
  msc.zulu_time = 86399.9f;
  frame(0.15f);   // 86400.05 s is 0.05 s into the next day
  EXPECT_NEAR(msc.zulu_time, 0.05f, 0.01f);

  fresh();
  msc.zulu_time = 86399.5f;
  frame(0.5f);
  EXPECT_EQ(msc.zulu_time, 86400.0f) << "exactly 86400 is not wrapped";

  // The timer runs only when started, and keeps within the hour.
  fresh();
  msc.timr_time = 3599.5f;
  frame(1);
  EXPECT_FLOAT_EQ(msc.timr_time, 3599.5f);
  msc.timer_running = 1;
  frame(1);
  EXPECT_NEAR(msc.timr_time, 0.5f, 1e-3f);
}

TEST(Clocks, LocalTimeFollowsWholeZonesOfLongitude)
{
  struct Case {
    float lon;
    int zone;   // hours added to Zulu, worked as lon / 15 rounded half away from zero
  };
  const Case cases[] = {
      {7.5f, 1},    {7.4f, 0},    {-7.5f, -1},  {-7.4f, 0},  {22.4f, 1},
      {22.5f, 2},   {-97.5f, -7}, {-117.3f, -8}, {179.9f, 12}, {-180, -12},
  };
  for (const Case& c : cases) {
    fresh();
    flt[0].lon = c.lon;
    msc.zulu_time = 40000 - 0.02f;
    frame(0.02f);
    float want = 40000 + 3600.0f * c.zone;
    if (want < 0) want += 86400;
    EXPECT_NEAR(msc.locl_time, want, 0.01f) << c.lon;
  }
  // A zone that carries the local clock past either end of the day wraps it
  // into the day once.
  fresh();
  flt[0].lon = -30;   // zone -2
  msc.zulu_time = 1000 - 0.02f;
  frame(0.02f);
  EXPECT_NEAR(msc.locl_time, 1000 - 7200 + 86400, 0.01f);
  fresh();
  flt[0].lon = 45;   // zone +3
  msc.zulu_time = 85000 - 0.02f;
  frame(0.02f);
  EXPECT_NEAR(msc.locl_time, 85000 + 10800 - 86400, 0.01f);
}

TEST(Clocks, TheDateMovesWhenTheLocalClockCrossesMidnight)
{
  // Forward over midnight: day 100 becomes 101, day 359 becomes 0.
  for (int day : {100, 359}) {
    fresh();
    msc.locl_date_jan1 = day;
    msc.zulu_time = msc.locl_time = 86399.5f;
    frame(0.2f);
    EXPECT_EQ(msc.locl_date_jan1, day);   // still before midnight
    frame(0.5f);
    EXPECT_LT(msc.locl_time, 1);
    EXPECT_EQ(msc.locl_date_jan1, day == 359 ? 0 : day + 1);
    frame(0.5f);
    EXPECT_EQ(msc.locl_date_jan1, day == 359 ? 0 : day + 1) << "one day per crossing";
  }
  // Backward over midnight (the clock stepped back): day 0 becomes 359.
  for (int day : {0, 200}) {
    fresh();
    msc.locl_date_jan1 = day;
    msc.zulu_time = msc.locl_time = 0.5f;
    frame(-1);
    EXPECT_GT(msc.locl_time, 86399);
    EXPECT_EQ(msc.locl_date_jan1, day == 0 ? 359 : day - 1);
  }
  // Setting the clock by a jump (a settings screen) does not move the date.
  fresh();
  msc.locl_date_jan1 = 42;
  frame(0.02f);
  msc.zulu_time = 86399.8f;   // set from outside the cycle
  frame(0.02f);
  EXPECT_EQ(msc.locl_date_jan1, 42);
}

// ---------------------------------------------------------------------------
// Logbook times
// ---------------------------------------------------------------------------

TEST(Logbook, InstrumentAndNightTimeStartPastTheirThresholds)
{
  const float h = 36.0f / 3600;   // one frame of 36 s, in hours
  struct Case {
    const char* what;
    float vis_nm;      // visibility at the aircraft
    float local_hour;  // local clock before the frame
    float inst, night;
  };
  const Case cases[] = {
      {"three miles exactly is not instrument time", 3.0f, 12, 0, 0},
      {"just under three miles is", 2.999f, 12, h, 0},
      {"19.0 exactly is not night", 10, 19.0f, 0, 0},
      {"just after 19 is", 10, 19.01f, 0, h},
      {"5.0 exactly is not night", 10, 5.0f, 0, 0},
      {"just before 5 is", 10, 4.99f, 0, h},
      {"midnight in cloud is both", 1, 0, h, h},
  };
  for (const Case& c : cases) {
    fresh();
    atm.vis_flight = c.vis_nm * con.nmtomtrs;
    msc.locl_time = msc.zulu_time = c.local_hour * 3600;
    msc.log_flit_time[3] = 1.25f;
    frame(36);
    EXPECT_NEAR(msc.log_inst_time[3], c.inst, 1e-7f) << c.what;
    EXPECT_NEAR(msc.log_nigt_time[3], c.night, 1e-7f) << c.what;
    EXPECT_NEAR(msc.log_flit_time[3], 1.25f + h, 1e-6f) << c.what;
    EXPECT_EQ(msc.log_flit_time[2] + msc.log_flit_time[4], 0) << "only the current entry";
  }
  // No open entry: the times go nowhere and nothing outside the logbook is
  // written.
  fresh();
  msc.log_index = -1;
  atm.vis_flight = 0;
  frame(36);
  EXPECT_EQ(msc.log_flit_time[0], 0);
  EXPECT_EQ(msc.log_inst_time[0], 0);
}

TEST(Logbook, BouncesCountOneLandingAndAnotherAirportClosesTheLeg)
{
  fresh();
  apt_wrl_max = 2;
  snprintf(apt_id[0], APT_ID_LEN, "KSBD");
  snprintf(apt_id[1], APT_ID_LEN, "KEDW");
  snprintf(apt_id[2], APT_ID_LEN, "L67");
  snprintf(msc.log_dest[3], sizeof msc.log_dest[3], "KSBD");
  msc.loc_apt_wrl = 0;
  msc.totl_time = 1000;
  auto fly = [](int frames) {
    flt[0].onground_any = 0;
    for (int k = 0; k < frames; k++) frame(36);   // 0.01 h each
  };
  auto touch = [](float at, int apt) {
    msc.totl_time = at;
    msc.loc_apt_wrl = apt;
    flt[0].onground_any = 1;
    frame(36);
  };

  fly(30);   // 0.3 h away from KSBD
  touch(2000, 1);
  EXPECT_EQ(msc.log_numb_land[3], 1);
  EXPECT_STREQ(msc.log_dest[3], "KEDW");
  EXPECT_NEAR(msc.log_xcnt_time[3], 0.30f, 1e-5f);

  // Rolling on the ground adds nothing and counts nothing.
  frame(36);
  EXPECT_EQ(msc.log_numb_land[3], 1);

  // A bounce 30 s later: no second landing; the same airport, so no leg.
  fly(1);
  touch(2030, 1);
  EXPECT_EQ(msc.log_numb_land[3], 1);
  EXPECT_NEAR(msc.log_xcnt_time[3], 0.30f, 1e-5f);

  // Another bounce inside the minute after the nearest airport changed: not
  // a landing, but it closes the leg flown since the last touchdown.
  fly(2);
  touch(2050, 2);
  EXPECT_EQ(msc.log_numb_land[3], 1);
  EXPECT_STREQ(msc.log_dest[3], "KEDW") << "the destination stays that of the counted landing";
  EXPECT_NEAR(msc.log_xcnt_time[3], 0.33f, 1e-5f);

  // The minute is counted from the last counted landing, not the last
  // bounce: 61 s after it, a touchdown counts again.
  fly(1);
  touch(2061, 2);
  EXPECT_EQ(msc.log_numb_land[3], 2);
  EXPECT_STREQ(msc.log_dest[3], "L67");
  EXPECT_NEAR(msc.log_xcnt_time[3], 0.33f, 1e-5f) << "the same airport closes no leg";
  EXPECT_NEAR(msc.log_flit_time[3], 39 * 0.01f, 1e-4f) << "every frame is flight time";
}

TEST(WorldCycle, AFreshFlightOpensALogbookEntryInItsFirstSecond)
{
  fresh();
  memset(&set, 0, sizeof set);
  msc.log_index = 4;
  msc.log_flit_time[4] = 2;   // a used entry: the next one opens
  msc.init_time = 0.5f;
  update_world_cycle();
  EXPECT_EQ(msc.log_index, 5);
  EXPECT_NEAR(msc.log_flit_time[5], 0.02f / 3600, 1e-9f);
  // After the first second the entry stays.
  msc.init_time = 1.0f;
  msc.log_flit_time[5] = 1;
  update_world_cycle();
  EXPECT_EQ(msc.log_index, 5);
}
