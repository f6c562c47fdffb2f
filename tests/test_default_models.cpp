// The default fleet's bodies are whole: each aircraft is loaded by the
// build-up as the simulator loads it, and every section of every body of
// its built model (the points in the aircraft frame, each part's arm added
// as the drawing adds it) is a closed ring that turns one way all round,
// so no section folds inward.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_DRPLANE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "flight_driver.h"
#include "terrain_fakes.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

const char* const kFleet[] = {
    "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf",
    "Aircraft/Heavy Metal/Tanker/Tanker.acf",
    "Aircraft/General Aviation/Trainer 152/Trainer.acf",
    "Aircraft/General Aviation/Twin Turboprop/Turboprop.acf",
    "Aircraft/Gliders/Sailplane 15m/Sailplane.acf",
    "Aircraft/General Aviation/Floatplane/Floatplane.acf",
    "Aircraft/Fighters/Light Fighter/Fighter.acf",
    "Aircraft/Mars/Mars Survey Plane/Mars Plane.acf",
    "Aircraft/Helicopters/Light Turbine/Helicopter.acf",
};

struct P2 {
  float x, y;
};

// The points of body part i, station s, in the aircraft frame.
std::vector<P2> ring(int i, int s, float* z)
{
  const acft_struct& a = pln[0];
  std::vector<P2> r;
  const int n = f_body_r_DIM(i, 0);
  *z = a_xyz[0][i][s][0][2] + a.Zarm[i];
  for (int k = 0; k < n; k++) r.push_back({a_xyz[0][i][s][k][0] + a.Xarm[i], a_xyz[0][i][s][k][1] + a.Yarm[i]});
  return r;
}

bool shown(int i) { return pln[0].part_eq[i] != 0; }

class Models : public ::testing::Test {
 protected:
  fs::path dir;
  FILE *saved_cyc = nullptr, *saved_xer = nullptr;
  void SetUp() override
  {
    KL_init_constants();
    dir = fs::temp_directory_path() / ("models_" + std::to_string(getpid()));
    fs::create_directories(dir);
    saved_cyc = cyc, saved_xer = xer;
    cyc = fopen((dir / "Aerovant.out").c_str(), "w");
    xer = fopen((dir / "Error.out").c_str(), "w");
    use_default_data_paths();
    for (int i = 0; i < ACF_PARTS; i++) snprintf(partname[i], KL_STR, "part %d", i);
    terrain_fake::install_flat(0);
  }
  void TearDown() override
  {
    terrain_fake::remove();
    fclose(cyc), fclose(xer);
    cyc = saved_cyc, xer = saved_xer;
    fs::remove_all(dir);
  }
  void load(const char* path)
  {
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    memset(&pset, 0, sizeof pset);
    flight_driver::quiet_world();
    std::string p = std::string(AV_DATA_DIR) + path;
    std::replace(p.begin(), p.end(), '/', ':');
    snprintf(set.plane_path[0], KL_STR, "%s", p.c_str());
    snprintf(set.plane_name[0], KL_STR, "%s", fs::path(path).filename().c_str());
    load_plane(0);
    set.cycout = 0;
  }
};

}  // namespace

TEST_F(Models, EveryBodySectionOfEveryAircraftIsClosedAndConvex)
{
  for (const char* path : kFleet) {
    SCOPED_TRACE(path);
    load(path);
    ASSERT_EQ(load_plane_ok(0), 1);
    std::vector<int> bodies;
    for (int i = 36; i <= 46; i++)
      if (shown(i)) bodies.push_back(i);
    ASSERT_FALSE(bodies.empty());

    // Body sections: each ring closes on itself (its seam points meet) and
    // turns one way all round, so no section folds inward.
    for (int i : bodies) {
      const int S = f_body_s_DIM(0, i, 0);
      for (int s = 0; s < S; s++) {
        float z;
        const std::vector<P2> r = ring(i, s, &z);
        const size_t n = r.size();
        EXPECT_LT(hypotf(r[0].x - r[n - 1].x, r[0].y - r[n - 1].y), 1e-4f) << "part " << i << " station " << s << " is open";
        int left = 0, right = 0;
        for (size_t k = 0; k + 2 < n; k++) {
          const P2 p0 = r[k], p1 = r[k + 1], p2 = r[k + 2];
          const float cross = (p1.x - p0.x) * (p2.y - p1.y) - (p1.y - p0.y) * (p2.x - p1.x);
          left += cross > 1e-6f, right += cross < -1e-6f;
        }
        EXPECT_TRUE(left == 0 || right == 0) << "part " << i << " station " << s << " folds inward (" << left << " turns one way, "
                                             << right << " the other)";
      }
    }

  }
}
