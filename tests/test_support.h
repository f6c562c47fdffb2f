// Shared by the test programs: a program folder of their own that reads the
// default data the build made.
#pragma once

#include <filesystem>
#include <string>

#include "KL_TYPES.h"

// Makes `dir` a program folder: every top-level entry of the built data tree
// is linked into it, so reads find the default data while the reports the
// program writes ("Error.out" ...) land in `dir` itself.
inline void make_data_folder(const std::filesystem::path& dir)
{
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  for (const auto& e : fs::directory_iterator(AV_DATA_DIR)) {
    // Folders only: report files a run left in the built tree ("Error.out" ...)
    // must not be shared with the test's own run.
    if (!e.is_directory()) continue;
    fs::path link = dir / e.path().filename();
    if (!fs::exists(fs::symlink_status(link))) fs::create_directory_symlink(e.path(), link);
  }
}

// Headless tests draw without a GL context; every texture counts as loaded so
// that the drawing code may bind it.
inline void book_all_textures()
{
  for (int i = 0; i < TEX_INDEXES; i++)
    if (!ram.vram[i]) ram.vram[i] = 1;
}
