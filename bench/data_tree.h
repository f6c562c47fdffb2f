// data_tree.h -- what the flight benchmarks share to run on the default data
// tree without a window: a path in the program's ':' form, and a scratch
// folder with the report streams and the framework's folders pointed at the
// tree.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

inline std::string colon(std::string p)
{
  for (char& c : p)
    if (c == '/') c = ':';
  return p;
}

// Once a run: the scratch folder "<stem><pid>/" (returned), "Aerovant.out"
// and "Error.out" opened in it, the constants set and the program and
// airfoil folders on the default data tree.
inline std::string prepare_data_tree(const char* stem)
{
  static std::string dir;
  if (!dir.empty()) return dir;
  dir = (std::filesystem::temp_directory_path() / (stem + std::to_string(getpid()))).string() + "/";
  std::filesystem::create_directories(dir);
  KL_init_constants();
  snprintf(app_path, sizeof app_path, "%s", colon(AV_DATA_DIR).c_str());
  snprintf(afl_path, sizeof afl_path, "%s", colon(std::string(AV_DATA_DIR) + "Airfoils/").c_str());
  MACIBM_set_folder_paths();   // the bitmaps and other resource folders
  cyc = fopen((dir + "Aerovant.out").c_str(), "w");
  xer = fopen((dir + "Error.out").c_str(), "w");
  return dir;
}
