// Shared by the build-up geometry tests: a clean slot 0 with the constants,
// part names, report and error streams in a folder of the test's own, and
// helpers that lay out converted parts (metres, kilograms, centre-of-gravity
// reference) as the unit conversion leaves them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "test_support.h"


namespace geo_test {

namespace fs = std::filesystem;

inline std::string colon(std::string p)
{
  for (char& c : p)
    if (c == '/') c = ':';
  return p;
}

inline size_t count_of(const std::string& hay, const std::string& needle)
{
  size_t n = 0;
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) n++;
  return n;
}

class GeoTest : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override
  {
    KL_init_constants();
    dir = fs::temp_directory_path() / ("initpln_geo_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    memset(&pln[0], 0, sizeof pln[0]);
    memset(&flt[0], 0, sizeof flt[0]);
    memset(&afl[0], 0, sizeof afl[0]);
    memset(set.plane_name[0], 0, KL_STR);
    snprintf(set.plane_path[0], KL_STR, "%s", colon(dir.string() + "/Test Plane.acf").c_str());
    snprintf(set.plane_name[0], KL_STR, "%s", "Test Plane.acf");
    snprintf(afl_path, sizeof afl_path, "%s", colon(std::string(AV_DATA_DIR) + "Airfoils/").c_str());
    for (int i = 0; i < ACF_PARTS; i++) snprintf(partname[i], KL_STR, "part%d", i);
    open_streams();
  }
  void TearDown() override
  {
    close_streams();
    fs::remove_all(dir);
  }
  void open_streams()
  {
    cyc = fopen((dir / "Aerovant.out").c_str(), "w");
    xer = fopen((dir / "Error.out").c_str(), "w");
  }
  void close_streams()
  {
    if (cyc) fclose(cyc);
    if (xer) fclose(xer);
    cyc = xer = nullptr;
  }
  std::string report()
  {
    if (cyc) fflush(cyc);
    return slurp(dir / "Aerovant.out");
  }
  std::string errors()
  {
    if (xer) fflush(xer);
    return slurp(dir / "Error.out");
  }

  // A wing-type part of `els` elements as the conversion leaves it.
  void part(int i, int els, float semilen, float croot, float ctip, float x = 0, float y = 0,
            float z = 0, float sweep = 0, float dihed = 0, const char* foil = "NACA 2412 (popular).afl",
            int s = 0)
  {
    acft_struct& a = pln[s];
    a.part_eq[i] = 1;
    a.els[i] = els;
    a.semilen_SEG[i] = semilen;
    a.element_len[i] = semilen / els;
    a.Croot[i] = croot;
    a.Ctip[i] = ctip;
    a.Xarm[i] = x;
    a.Yarm[i] = y;
    a.Zarm[i] = z;
    a.sweep1[i] = sweep;
    a.dihed1[i] = dihed;
    for (char* n : {a.Rafl0[i], a.Rafl1[i], a.Tafl0[i], a.Tafl1[i]}) snprintf(n, ACF_NAME_LEN, "%s", foil);
  }
  // Both halves of a surface pair (left i, right i + 1) mirrored about the
  // centre line.
  void pair(int i, int els, float semilen, float croot, float ctip, float y, float z, float sweep = 0)
  {
    part(i, els, semilen, croot, ctip, 0, y, z, sweep);
    part(i + 1, els, semilen, croot, ctip, 0, y, z, sweep);
  }
  // The part loop of the build-up over every present part 0..35.
  void build_parts(int s = 0)
  {
    for (int i = 0; i < ACF_WING_PARTS; i++)
      if (have_this_part(s, i)) initpln_part(s, i);
  }
};

}  // namespace geo_test
