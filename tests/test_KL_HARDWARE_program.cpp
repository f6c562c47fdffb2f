// The serial console in a whole run of the simulator: the preference file
// names a pseudo-terminal's slave as COM1 and a console of type 1; the test
// peer at the master reads what the console's displays are sent.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EVENT.h"
#include "KL_HARDWARE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_nav.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "console_pty.h"
#include "scripted_sim_run.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

using bytes = std::vector<unsigned char>;

// Bytes of the rows of the general preference file before the equipment
// row (rows 1..35), after the 5-byte header.
const int rows_before_equipment[35] = {
    500, 500, 5, 4, 4, 4, 4, 4, 4, 4, 28, 8, 16, 72, 12, 12, 4, 4,
    4,   36,  52, 8, 3200, 12, 20, 4, 4, 4, 96, 24, 4, 28, 4, 8, 24,
};
long equipment_row()
{
  long at = 5;
  for (int b : rows_before_equipment) at += b;
  return at;
}
enum { EQ_WORD_CONSOLE_FUN = 7, DEVICE_BYTES = 100 };

struct ConsoleRun : ScriptedSimRun {
  ConsoleRun() : ScriptedSimRun("console_run_") {}
  ConsolePty pty;

  // The general file with a type 1 console on COM1 at `device`.
  void configure(const std::string& device)
  {
    run(3, "");
    const fs::path gen = prefs / "Avsuite 6 Aerovant.prf";
    std::string f = slurp(gen);
    ASSERT_GT((long)f.size(), equipment_row() + 64);
    const int32_t one = 1, port = 0;
    memcpy(f.data() + equipment_row(), &port, 4);
    memcpy(f.data() + equipment_row() + 4 * EQ_WORD_CONSOLE_FUN, &one, 4);
    char dev[DEVICE_BYTES] = {};
    snprintf(dev, sizeof dev, "%s", device.c_str());
    memcpy(f.data() + f.size() - DEVICE_BYTES, dev, DEVICE_BYTES);
    spit(gen, f);
    std::filesystem::remove(data / "Error.out");
    console_reset();   // a new run of the console's own records
  }
  void TearDown() override
  {
    mnw.eq_consoleII_fun = 0;
    mnw.ser_device[0][0] = 0;
    ScriptedSimRun::TearDown();
  }
};

// The radios of the example, set before the first frame's update.
void radios(int avionics)
{
  set.avionics = avionics;
  nav.Nfreq[0] = 11050;
  nav.Nfreq[2] = 350;
  nav.transponder = 7700;
  set.tranlite = 1;
}

TEST_F(ConsoleRun, DisplaysGetTheStartGroupsThenOnlyWhatChanged)
{
  ASSERT_TRUE(pty.open_pair());
  configure(pty.slave);
  // After the flight has been set up.
  at_frame[20] = [] { radios(1); };
  at_frame[40] = [] { nav.Nfreq[0] = 11290; };
  run(60, "");
  const bytes got = pty.received();
  const bytes start = {0x78, 0xFA, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7};
  ASSERT_GE(got.size(), start.size());
  EXPECT_TRUE(std::equal(start.begin(), start.end(), got.begin()));
  EXPECT_EQ(count_run(got, start), 1);
  // Each window once, though 60 frames saw many ticks of 20 a second.
  EXPECT_EQ(count_run(got, {0xC1, 0x11, 0x05, 0x04}), 1);
  EXPECT_EQ(count_run(got, {0xC5, 0x35, 0x0F, 0xF0}), 1);
  // The transponder's reply light blinks with its pulses, which come when
  // they will: the window goes out with what the first tick found, and
  // again only when a later tick finds the light changed.
  std::vector<unsigned char> lights;
  for (size_t k = 0; k + 4 <= got.size(); k++)
    if (got[k] == 0xC7 && got[k + 1] == 0x77 && got[k + 2] == 0x00 && (got[k + 3] == 0xE0 || got[k + 3] == 0x00))
      lights.push_back(got[k + 3]);
  ASSERT_GE(lights.size(), 1u);
  for (size_t k = 1; k < lights.size(); k++) EXPECT_NE(lights[k], lights[k - 1]) << "sent again unchanged";
  // The retuned NAV1 goes out once more.
  EXPECT_EQ(count_run(got, {0xC1, 0x11, 0x29, 0x04}), 1);
}

TEST_F(ConsoleRun, AvionicsOffSendsNothing)
{
  ASSERT_TRUE(pty.open_pair());
  configure(pty.slave);
  bytes before;
  at_frame[20] = [&] {
    before = pty.received();
    radios(0);
  };
  run(50, "");
  EXPECT_FALSE(before.empty()) << "the console was being served before the switch went off";
  EXPECT_TRUE(pty.received().empty());
}

TEST_F(ConsoleRun, MissingPortIsSaidOnceAndTheFlightGoesOn)
{
  configure("/dev/no-such-console-port");
  // The equipment screen reopens the hardware once a second.
  at_frame[5] = [] { MACIBM_startwind(8, "test"); };
  run(200, "");
  const std::string errors = slurp(data / "Error.out");
  const size_t first = errors.find("Com port file is bad!");
  EXPECT_NE(first, std::string::npos) << errors;
  EXPECT_EQ(errors.find("Com port file is bad!", first + 1), std::string::npos) << errors;
  EXPECT_NE(errors.find("/dev/no-such-console-port"), std::string::npos);
  EXPECT_FALSE(hardware_serial_open());
}

}  // namespace
