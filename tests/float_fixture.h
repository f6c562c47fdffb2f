// float_fixture.h -- the light twin of flight_fixture.h on two floats in
// place of its wheels, for water tests.  Built the same way (the editor's
// new aircraft, figures in the file's units, derived data settled, written
// and loaded through the build-up).  Header only; no test framework.
//
// Each float is a box 20 ft long and 4 ft wide, flat-bottomed and of the
// same section from end to end, its bottom 7.5 ft below the reference and
// centred fore and aft on the centre of gravity, 5 ft either side of the
// centre line.  The water patches of a section (points 6..11) then lie on
// the flat bottom and together are 1.25 half-widths wide, so the floats'
// wetted plan area at rest is 2 x 1.25 x 2 ft x 20 ft = 100 sq ft.
#pragma once

#include <cstdio>
#include <string>

#include "flight_fixture.h"

namespace float_fixture {

constexpr float kLength = 20;      // ft
constexpr float kHalfWidth = 2;    // ft
constexpr float kBottom = -7.5f;   // ft, below the reference
constexpr float kTop = -4.5f;      // ft
constexpr float kSide = 5;         // ft, either side of the centre line

// Lateral position of each section point as a share of the half width,
// round the section from the top centre down the right side, across the
// flat bottom (points 4..13) and up the left side.
constexpr float kShareX[18] = {0,     0.5f,  1,     1,     1,     0.75f,
                               0.5f,  0.25f, 0,     0,     -0.25f, -0.5f,
                               -0.75f, -1,   -1,    -1,    -0.5f,  0};
// 1: on the bottom, 0.5: half way up the side, 0: on the top
constexpr float kShareDown[18] = {0, 0, 0, 0.5f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.5f, 0, 0, 0};

inline void box_float(acft_struct& a, int part, float x, float z0)
{
  a.part_eq[part] = 1;
  a.Xarm[part] = x;
  a.Yarm[part] = 0;
  a.Zarm[part] = 0;
  a.body_r[part] = kHalfWidth;
  for (int k = 0; k < 12; k++) {
    const float z = z0 + kLength * (float)k / 11.0f;
    for (int j = 0; j < 18; j++) {
      a.body_X[part][k][j] = kHalfWidth * kShareX[j];
      a.body_Y[part][k][j] = kTop + (kBottom - kTop) * kShareDown[j];
      a.body_Z[part][k][j] = z;
    }
  }
}

// The float twin in pln[0], in the file's units, derived data settled.
inline void build()
{
  flight_fixture::build();
  acft_struct& a = pln[0];
  for (int g = 52; g <= 56; g++) {
    a.part_eq[g] = 0;
    a.gear_type[g] = 0;
  }
  a.gear_retract = 0;
  const float z0 = a.cgZ - kLength / 2;
  box_float(a, 45, -kSide, z0);
  box_float(a, 46, kSide, z0);
  a.water_rud_area = 1.2f;   // sq ft
  a.water_rud_maxdef = 30;
  a.water_rud_longarm = 12;  // ft behind the reference
  for (int i = 0; i < 200; i++) update_plane_specs();
}

// Builds, writes "Fixture Float.acf" into folder `dir` (with '/' end) and
// loads it into slot 0.  Returns 1 when it was written and loaded.
inline int build_and_load(const std::string& dir)
{
  build();
  const std::string path = dir + "Fixture Float.acf";
  snprintf(pset.plane_name[0], KL_STR, "%s", "Fixture Float.acf");
  snprintf(pset.plane_path[0], KL_STR, "%s", path.c_str());
  if (!write_acf(0)) return 0;
  snprintf(set.plane_name[0], KL_STR, "%s", "Fixture Float.acf");
  snprintf(set.plane_path[0], KL_STR, "%s", path.c_str());
  load_plane(0);
  set.cycout = 0;
  return load_plane_ok(0);
}

}  // namespace float_fixture
