// airwright_window.h -- the editor's window the Airwright benchmarks work
// in: a program folder linked to the built data tree, the framework started
// unattended as the editor, and the default airliner opened into slot 0.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "KL_EDIT.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "platform.h"

inline const char* const kAirwrightAirliner = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";

// 1 when the window is up and the airliner read.
inline bool open_airwright_window()
{
  namespace fs = std::filesystem;
  static bool ready = false;
  if (ready) return true;
  const std::string dir =
      (fs::temp_directory_path() / ("bench_airwright_" + std::to_string(getpid()))).string() + "/";
  fs::create_directories(dir + "prefs");
  for (const auto& e : fs::directory_iterator(AV_DATA_DIR))
    if (e.is_directory()) fs::create_directory_symlink(e.path(), dir + e.path().filename().string());
  plat_opt.data_dir = dir;
  plat_opt.prefs_dir = dir + "prefs";
  plat_opt.frames = 1L << 40;   // unattended: an alert never waits
  MACIBM_program = PROG_AIRWRIGHT;
  MACIBM_init();
  snprintf(pset.plane_path[0], KL_STR, "%s%s", dir.c_str(), kAirwrightAirliner);
  snprintf(pset.plane_name[0], KL_STR, "Airliner-400.acf");
  ready = ogl_ready != 0 && read_acf(0);
  return ready;
}
