// avlm_loader.h -- the built plugin manager loaded into a test process the
// way the program loads it, with a callback table of the test's own and a
// program folder of sample plugins.
#pragma once

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "AVLM.h"
#include "plat_library.h"
#include "test_support.h"

namespace avlm_test {

namespace fs = std::filesystem;

inline void* library()
{
  static void* lib = plat_load_library(AV_AVLM_LIBRARY, 1, nullptr);
  return lib;
}

template <typename F> inline F entry(const char* name)
{
  return reinterpret_cast<F>(dlsym(library(), name));
}
#define AVLM_ENTRY(name) avlm_test::entry<decltype(&::name)>(#name)
// The entries the simulator calls, by the types of the hooks header.
#define AVLM_HOST_ENTRY(name) avlm_test::entry<name##_f>(#name)

// The test's side of the callback table: the log it collects and the
// folders it names.
struct Host {
  static inline std::string log;
  static inline std::string app, prefs;
  AVLMHooks table{};
  Host()
  {
    table.version = 1;
    table.structSize = sizeof(AVLMHooks);
    table.AVLMDebugString_f = [](char* t) { log += t; };
    table.AVLMGetSystemPath_f = [](char* out) { snprintf(out, AVLM_PATH_CHARS, "%s", app.c_str()); };
    table.AVLMGetPrefsPath_f = [](char* out) {
      snprintf(out, AVLM_PATH_CHARS, "%s/Avsuite 6 Aerovant.prf", prefs.c_str());
    };
    table.AVLMGetVersions_f = [](int32_t* v, int32_t* h) { *v = 670, *h = 1; };
  }
};

// A program folder with a plugins folder, and the sample plugins copied
// into it under the names a test gives.
inline fs::path scratch(const std::string& tag)
{
  fs::path d = fs::temp_directory_path() / ("avlm_" + std::to_string(getpid()) + "_" + tag);
  fs::remove_all(d);
  fs::create_directories(d / "app" / "Resources" / "plugins");
  fs::create_directories(d / "prefs");
  return d;
}

inline void install(const fs::path& d, const std::string& sample, const std::string& as)
{
  const fs::path from = sample == "notes" ? fs::path(AV_SAMPLE_NOTES)
                                          : fs::path(AV_SAMPLE_PLUGINS) / (sample + ".avp");
  fs::copy_file(from, d / "app" / "Resources" / "plugins" / as);
}

// A program folder `data` on the default data with the fixture world
// database and only the `aircraft` given, whose plugins folder holds the
// built manager alone; gives the plugins folder.
inline fs::path plugin_program_folder(const fs::path& data, const char* aircraft)
{
  make_data_folder(data);
  use_world_database(data, AV_TEST_FIXTURES "world_db");
  keep_only_aircraft(data, aircraft);
  const fs::path plugins = data / "Resources" / "plugins";
  fs::remove(plugins);
  fs::create_directories(plugins);
  fs::copy_file(AV_AVLM_LIBRARY, plugins / "AVLM.so");
  return plugins;
}

inline std::vector<std::string> lines(const fs::path& p)
{
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

} // namespace avlm_test
