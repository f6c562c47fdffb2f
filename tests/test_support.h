// Shared by the test programs: a program folder of their own that reads the
// default data the build made.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "KL_TYPES.h"
#include "Kl_MNW.h"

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

// Leaves a program folder made by make_data_folder one aircraft, `aircraft`
// (a path below the data tree), in place of the whole fleet.
inline void keep_only_aircraft(const std::filesystem::path& dir, const char* aircraft)
{
  namespace fs = std::filesystem;
  fs::remove(dir / "Aircraft");
  fs::create_directories((dir / aircraft).parent_path());
  fs::create_symlink(fs::path(AV_DATA_DIR) / aircraft, dir / aircraft);
}

// Gives a program folder made by make_data_folder the world database files
// of the folder `db` ("apt.dat", "nav.dat", "fix.dat") as both planets' nav
// data in place of the built tree's, and a "Custom Scenery" folder of its
// own, so a run reads exactly the database a test chose.  "Resources"
// becomes a folder of links to the built tree's entries.
inline void use_world_database(const std::filesystem::path& dir, const std::filesystem::path& db)
{
  namespace fs = std::filesystem;
  const fs::path res = dir / "Resources", built = fs::path(AV_DATA_DIR) / "Resources";
  fs::remove(res);   // the link make_data_folder made, or an empty folder
  fs::create_directories(res);
  for (const auto& e : fs::directory_iterator(built)) {
    const std::string name = e.path().filename().string();
    const fs::path here = res / name;
    if (fs::exists(fs::symlink_status(here))) continue;
    if (name == "Earth nav data" || name == "Mars nav data") {
      fs::create_directories(here);
      for (const char* f : {"apt.dat", "nav.dat", "fix.dat"})
        if (fs::exists(db / f)) fs::create_symlink(fs::absolute(db / f), here / f);
    } else {
      fs::create_symlink(e.path(), here);
    }
  }
  fs::remove(dir / "Custom Scenery");
  fs::create_directories(dir / "Custom Scenery");
}

// The program folder and the airfoil folder are the built data tree, named
// with the program's ':' separators.
inline void use_default_data_paths()
{
  auto colon = [](std::string p) {
    for (char& c : p)
      if (c == '/') c = ':';
    return p;
  };
  snprintf(app_path, sizeof app_path, "%s", colon(AV_DATA_DIR).c_str());
  snprintf(afl_path, sizeof afl_path, "%s", colon(std::string(AV_DATA_DIR) + "Airfoils/").c_str());
  MACIBM_set_folder_paths();
}

// A fixture aircraft built once for a suite of tests, in a temporary folder
// of its own; each test starts again from the record as it was loaded.
struct built_once {
  std::string dir;
  int loaded = 0;
  acft_struct plane;

  // make(dir) writes the aircraft into dir and loads it into slot 0,
  // answering non-zero when it loaded.
  template <class Make> void build(const char* tag, Make make)
  {
    namespace fs = std::filesystem;
    KL_init_constants();
    dir = (fs::temp_directory_path() / (tag + std::to_string(getpid()))).string() + "/";
    fs::create_directories(dir);
    use_default_data_paths();
    memset(flt, 0, sizeof flt);
    loaded = make(dir);
    memcpy(&plane, &pln[0], sizeof plane);
  }
  void restore(int slot) const { memcpy(&pln[slot], &plane, sizeof plane); }
  void remove() const { std::filesystem::remove_all(dir); }
};

// Headless tests draw without a GL context; every texture counts as loaded so
// that the drawing code may bind it.
inline void book_all_textures()
{
  for (int i = 0; i < TEX_INDEXES; i++)
    if (!ram.vram[i]) ram.vram[i] = 1;
}

// The whole of a file as bytes, or "" when it cannot be read.
inline std::string slurp(const std::filesystem::path& p)
{
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Writes `bytes` as the whole of a file, making its folder first.
inline void spit(const std::filesystem::path& p, const std::string& bytes)
{
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A value of type T read from the bytes of a file at `off`.
template <class T> inline T at_offset(const std::string& s, long off)
{
  T v;
  memcpy(&v, s.data() + off, sizeof v);
  return v;
}

// Deterministic noise over a whole record, the same for the same seed.
inline void noise(void* p, size_t n, unsigned seed)
{
  unsigned char* b = (unsigned char*)p;
  unsigned x = seed * 2654435761u + 1;
  for (size_t i = 0; i < n; i++) {
    x = x * 1103515245u + 12345u;
    b[i] = (unsigned char)(x >> 16);
  }
}
