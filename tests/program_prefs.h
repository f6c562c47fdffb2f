// program_prefs.h -- a program folder and preference folder for runs of the
// real simulator executable, with the general preference file edited by
// the program's own reader and writer in between.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_flit.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "platform.h"
#include "test_support.h"

namespace {

// The folder path in the program's colon form.
inline std::string colon_path(const std::filesystem::path& p)
{
  std::string s = p.string();
  for (char& c : s)
    if (c == '/') c = ':';
  return s;
}

// A read of the general file puts the flight state it holds into the
// custom start; a write takes the live state.  What was read goes back
// unchanged when the live state is set from it first.
inline void live_from_custom()
{
  flit_struct& f = flt[0];
  set.mode_spd = set.cus_mode_spd, set.mode_hdg = set.cus_mode_hdg, set.mode_alt = set.cus_mode_alt;
  set.mode_back = set.cus_mode_back, set.mode_nav12 = set.cus_mode_nav12;
  set.al_hold = set.cus_al_hold, set.vv_hold = set.cus_vv_hold, set.km_hold = set.cus_km_hold;
  f.lat = set.cus_lat, f.lon = set.cus_lon, f.y = set.cus_alt, f.psi = set.cus_psi, f.v = set.cus_v;
  set.battery = set.cus_battery, set.avionics = set.cus_avionics, set.gear_handle = set.cus_gear_handle;
  set.fuel_tank_sel = set.cus_fuel_tank_sel;
  f.flaprat = set.cus_flap, f.flaprqst = set.cus_flaprqst;
  f.elv_trim = set.cus_elv_trim, f.rud_trim = set.cus_rud_trim, f.ail_trim = set.cus_ail_trim;
  memcpy(f.m_fuel, set.cus_m_fuel, sizeof f.m_fuel);
  f.m_jettison = set.cus_m_jettison, f.m_fixed = set.cus_m_fixed;
  memcpy(set.ignition, set.cus_ignition, sizeof set.ignition);
  memcpy(f.ENGN_thro, set.cus_thro, sizeof f.ENGN_thro);
  memcpy(f.ENGN_prop, set.cus_prop, sizeof f.ENGN_prop);
  memcpy(f.POINT_pitch_deg, set.cus_proppitch, sizeof f.POINT_pitch_deg);
  memcpy(f.ENGN_mixt, set.cus_mixt, sizeof f.ENGN_mixt);
  memcpy(f.POINT_tacrad, set.cus_tac, sizeof f.POINT_tacrad);
  memcpy(f.fail_stat, set.cus_fail_stat, sizeof f.fail_stat);
  memcpy(f.fail_tm_v, set.cus_fail_tm_v, sizeof f.fail_tm_v);
}

// The program folder a copy's paths are read against.
inline void use_program_folder(const std::filesystem::path& data)
{
  plat_opt.data_dir = data.string();
  snprintf(app_path, sizeof app_path, "%s", plat_keep_native(plat_program_folder()).c_str());
  apt_wrl_max = -1;
}

// Makes `data` a program folder, lets a three-frame run of the program write
// its preference files into `prefs`, then reads the general file, hands the
// settings to `edit` and writes them back.  "Error.out" is removed after.
inline void prepare_program(const std::filesystem::path& data, const std::filesystem::path& prefs,
                            const std::function<void()>& edit)
{
  make_data_folder(data);
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" + prefs.string() +
                          "' --frames 3 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
  ASSERT_EQ(system(cmd.c_str()), 0);
  use_program_folder(data);
  char path[KL_STR];
  snprintf(path, sizeof path, "%s", colon_path(prefs / "Avsuite 6 Aerovant.prf").c_str());
  ASSERT_EQ(handle_prefs(0, 7, path), 1);
  live_from_custom();
  edit();
  ASSERT_EQ(handle_prefs(0, 8, path), 1);
  std::filesystem::remove(data / "Error.out");
}

}  // namespace
