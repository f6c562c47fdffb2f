// Desk panel modules through a stand-in library of our own, copied into the
// program folder under the name the simulator looks for: radio modules,
// the switch modules onto their button slots, and the gear-and-flap lever.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "KL_HARDWARE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_acft.h"
#include "KL_TYPES_nav.h"
#include "Kl_JOY.h"
#include "Kl_MNW.h"
#include "SIM_MAIN.h"
#include "platform.h"

static std::vector<int> keys, menus;
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int code) { keys.push_back(code); }
void APPLICATION_handlemenu(int code) { menus.push_back(code); }

namespace fs = std::filesystem;

namespace {

std::vector<int> trims;
void record_trim(int code) { trims.push_back(code); }

struct Desk : ::testing::Test {
  fs::path dir;
  void* lib = nullptr;
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("desk_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    plat_opt.data_dir = dir.string();
    sim_hook_host();
    JOY_host.update_trims = record_trim;
    keys.clear();
    trims.clear();
    for (int k = 0; k < COMMAND_KEYS; k++) set.key[k] = (char)(k + 1);
    mnw.eq_deskmods = 1;
    mnw.eq_consoleII_fun = mnw.eq_consoleII_app = 0;
    for (int s = 0; s < JOY_BUTTONS; s++) mnw.n_button_pressed[s] = 0;
  }
  void TearDown() override
  {
    close_hardware_out(1);
    mnw.eq_deskmods = 0;
    plat_opt.data_dir.clear();
    fs::remove_all(dir);
  }
  // The stand-in in the program folder, with its modules.
  void install(int radios, int p8, int t8, int lgt)
  {
    fs::copy_file(AV_DESK_STANDIN, dir / DESK_LIBRARY_NAME);
    lib = dlopen((dir / DESK_LIBRARY_NAME).c_str(), RTLD_NOW);
    ASSERT_NE(lib, nullptr) << dlerror();
    call<void (*)(int, int, int, int, int)>("standin_devices")(radios, p8, t8, lgt, 0);
  }
  template <class F> F call(const char* name)
  {
    F f = reinterpret_cast<F>(dlsym(lib, name));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  std::string alpha(int m) { return call<const char* (*)(int)>("standin_alpha")(m); }
  std::string numeric(int m) { return call<const char* (*)(int)>("standin_numeric")(m); }
  int sends() { return call<int (*)()>("standin_text_sends")(); }
};

// Runs first: once the library is bound it stays bound for the process.
TEST_F(Desk, AWithoutTheLibraryNothingIsServedOrSaid)
{
  init_hardware_out();
  int r = -1, p = -1, t = -1, l = -1;
  desk_counts(&r, &p, &t, &l);
  EXPECT_EQ(r + p + t + l, 0);
  update_hardware_out();
  for (int s = 0; s < JOY_BUTTONS; s++) EXPECT_EQ(mnw.n_button_pressed[s], 0);
}

TEST_F(Desk, TwoRadioModulesServeNav1AndNav2)
{
  install(2, 0, 0, 0);
  nav.Nfreq[0] = 11050;
  nav.Nfreq[1] = 11320;
  init_hardware_out();
  EXPECT_EQ(alpha(0), "AVNT");
  EXPECT_EQ(numeric(1), "000.00");
  update_hardware_out();
  EXPECT_EQ(alpha(0), "NAV1");
  EXPECT_EQ(numeric(0), "110.50");
  EXPECT_EQ(alpha(1), "NAV2");
  EXPECT_EQ(numeric(1), "113.20");
  // A frame without changes sends no text.
  const int before = sends();
  update_hardware_out();
  EXPECT_EQ(sends(), before);
  // The outer knob one step up on module 0; the inner two steps down on 1.
  call<void (*)(int, int, int)>("standin_dials")(0, 1, 0);
  call<void (*)(int, int, int)>("standin_dials")(1, 0, -2);
  update_hardware_out();
  EXPECT_EQ(nav.Nfreq[0], 11150);
  EXPECT_EQ(numeric(0), "111.50");
  EXPECT_EQ(nav.Nfreq[1], 11310);
  EXPECT_EQ(sends(), before + 2) << "only the two numbers changed";
  close_hardware_out(1);
  EXPECT_EQ(alpha(0), "    ");
  EXPECT_EQ(call<int (*)()>("standin_started")(), 0);
}

TEST_F(Desk, SwitchModulesSetTheirSlotsAndLamps)
{
  install(0, 1, 1, 0);
  init_hardware_out();
  EXPECT_EQ(call<int (*)(int)>("standin_lamps")(0), 0xFF);
  call<void (*)(int, int)>("standin_switches")(0x81, 0x02);
  update_hardware_out();
  for (int s = 0; s < JOY_BUTTONS; s++) {
    const bool on = s == DESK_P8_SLOT || s == DESK_P8_SLOT + 7 || s == DESK_T8_SLOT + 1;
    EXPECT_EQ(mnw.n_button_pressed[s], on ? 1 : 0) << s;
  }
  EXPECT_EQ(call<int (*)(int)>("standin_lamps")(0), 0x81);
  EXPECT_EQ(call<int (*)(int)>("standin_lamps")(1), 0x02);
}

TEST_F(Desk, GearLeverSendsOnlyAgainstTheHandle)
{
  install(0, 0, 0, 1);
  init_hardware_out();
  auto levers = call<void (*)(int, int)>("standin_levers");
  const int gear_key = 5 + 1, flaps_up = 62 + 1, flaps_down = 63 + 1;
  // Handle already up: the lever going up sends nothing.
  set.gear_handle = 0;
  for (int g = 52; g <= 54; g++) pln[0].gear_deploy[g] = 0;
  levers(0, 0x01);
  update_hardware_out();
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(call<int (*)(int)>("standin_lamps")(2), 0);
  // Lever down while the handle is up: the gear key.
  levers(0, 0x00);
  update_hardware_out();
  EXPECT_EQ(keys, std::vector<int>{gear_key});
  // Flap lever: down wins over up, one key per change; the trim wheel.
  keys.clear();
  levers(3, 0x06);
  update_hardware_out();
  levers(0, 0x04);
  update_hardware_out();
  EXPECT_EQ(keys, (std::vector<int>{flaps_down, flaps_up}));
  EXPECT_EQ(trims, std::vector<int>{20});
  // Handle down, gear 52 down, 53 travelling, 54 up: green, red, red.
  set.gear_handle = 1;
  pln[0].gear_deploy[52] = 1;
  pln[0].gear_deploy[53] = 0.5f;
  update_hardware_out();
  EXPECT_EQ(call<int (*)(int)>("standin_lamps")(2), 0x80 | 0x10 | 0x04);
}

}  // namespace
