// panel_window.h -- the window the panel benchmarks draw in: a program
// folder linked to the built data tree, the framework started unattended,
// and the sheets the panel draws with loaded as an aircraft load leaves them.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "KL_BITMAP.h"
#include "Kl_MNW.h"
#include "platform.h"

inline bool open_panel_window(const char* prefix)
{
  namespace fs = std::filesystem;
  static bool ready = false;
  if (ready) return true;
  const std::string dir = (fs::temp_directory_path() / (prefix + std::to_string(getpid()))).string() + "/";
  fs::create_directories(dir + "prefs");
  for (const auto& e : fs::directory_iterator(AV_DATA_DIR))
    if (e.is_directory()) fs::create_directory_symlink(e.path(), dir + e.path().filename().string());
  plat_opt.data_dir = dir;
  plat_opt.prefs_dir = dir + "prefs";
  plat_opt.frames = 1L << 40;   // unattended: an alert never waits
  MACIBM_init();
  MACIBM_startwind(0, "bench");
  ready = ogl_ready != 0;
  int w, h;
  if (ready) {
    OGL_texbmp(BMP_TEXTURE, 300, TEX_KEY, "general_interface", &w, &h);
    OGL_texbmp(BMP_TEXTURE, 302, TEX_KEY, "panel_test_nearest", &w, &h);
    OGL_texbmp(BMP_TEXTURE, 304, TEX_KEY, "panel_test_linear", &w, &h);
  }
  return ready;
}
