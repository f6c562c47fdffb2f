// The default fleet's models are whole: each aircraft is loaded by the
// build-up as the simulator loads it, and in its built model (the points in
// the aircraft frame, each body part's arm added as the drawing adds it)
// every section of every body is a closed ring that turns one way all
// round, so no section folds inward, and the fuselage ends in a point at
// the nose and the tail; every wing's and strut's root
// chord lies on a body or inside it; and every float is joined to the
// fuselage, by struts from the fuselage to the float or by touching it.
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

constexpr float kTouch = 0.05f;   // metres: a part this close to a body is on it
constexpr float kFar = 1e9f;      // where a body does not reach a point's station
constexpr int kFuselage = 36;
constexpr int kFloats[] = {45, 46};

// The ring of body part i at station z, the neighbouring stations' points
// joined straight as the model's quads join them.
bool ring_at(int i, float z, std::vector<P2>* r)
{
  const int S = f_body_s_DIM(0, i, 0);
  for (int s = 0; s + 1 < S; s++) {
    float z0, z1;
    const std::vector<P2> a = ring(i, s, &z0), b = ring(i, s + 1, &z1);
    if (z < fminf(z0, z1) || z > fmaxf(z0, z1)) continue;
    const float t = z1 != z0 ? (z - z0) / (z1 - z0) : 0;
    r->clear();
    for (size_t k = 0; k < a.size(); k++) r->push_back({a[k].x + (b[k].x - a[k].x) * t, a[k].y + (b[k].y - a[k].y) * t});
    return true;
  }
  return false;
}

// How far the point lies outside body part i, metres: 0 on its surface or
// inside it, kFar beyond its ends.
float gap_to_body(int i, const float* p)
{
  std::vector<P2> r;
  if (!ring_at(i, p[2], &r)) return kFar;
  bool inside = false;
  float d = kFar;
  for (size_t k = 0; k + 1 < r.size(); k++) {
    const P2 a = r[k], b = r[k + 1];
    if ((a.y > p[1]) != (b.y > p[1]) && p[0] < a.x + (p[1] - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    const float ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
    const float t = len2 > 0 ? std::clamp(((p[0] - a.x) * ex + (p[1] - a.y) * ey) / len2, 0.0f, 1.0f) : 0;
    d = fminf(d, hypotf(p[0] - a.x - t * ex, p[1] - a.y - t * ey));
  }
  return inside ? 0 : d;
}

// The chord line of section s of wing-type part i: its leading and
// trailing edges and the points halfway between the upper and lower runs.
std::vector<std::vector<float>> chord(int i, int s)
{
  const auto& q = a_xyz[0][i][s];
  std::vector<std::vector<float>> c = {{q[0][0], q[0][1], q[0][2]}};
  for (int k = 1; k < MDL_WING_POINTS / 2; k++) {
    const int m = MDL_WING_POINTS - 1 - k;
    c.push_back({(q[k][0] + q[m][0]) / 2, (q[k][1] + q[m][1]) / 2, (q[k][2] + q[m][2]) / 2});
  }
  return c;
}

// The farthest any point of the chord of section s of part i lies outside
// body b.
float chord_gap(int i, int s, int b)
{
  float g = 0;
  for (const std::vector<float>& p : chord(i, s)) g = fmaxf(g, gap_to_body(b, p.data()));
  return g;
}

// The root chord's gap to the nearest body.
float root_gap(int i)
{
  float g = kFar;
  for (int b = 36; b <= 46; b++)
    if (shown(b)) g = fminf(g, chord_gap(i, 0, b));
  return g;
}

// The nearest any point of body f comes to the fuselage.
float body_gap(int f)
{
  float g = kFar;
  for (int s = 0; s < f_body_s_DIM(0, f, 0); s++) {
    float z;
    for (const P2& p : ring(f, s, &z)) {
      const float q[3] = {p.x, p.y, z};
      g = fminf(g, gap_to_body(kFuselage, q));
    }
  }
  return g;
}

// A wing-type part from the fuselage to body f: its root chord on the
// fuselage, its tip chord on f or in it.
bool strut_between(int f)
{
  for (int i = 8; i < ACF_WING_PARTS; i++) {
    if (!shown(i) || pln[0].els[i] < 1) continue;
    const int tip = 2 * pln[0].els[i] - 1;
    if (chord_gap(i, 0, kFuselage) <= kTouch && chord_gap(i, tip, f) <= kTouch) return true;
  }
  return false;
}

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

    // The fuselage ends in a point at the nose and at the tail: an open end
    // is a tube the eye sees through, end on, to the scene beyond.
    for (int s : {0, f_body_s_DIM(0, kFuselage, 0) - 1}) {
      float z;
      const std::vector<P2> r = ring(kFuselage, s, &z);
      float across = 0;
      for (const P2& p : r) across = fmaxf(across, hypotf(p.x - r[0].x, p.y - r[0].y));
      EXPECT_LT(across, 0.01f) << "the fuselage is open at station " << s;
    }
  }
}

TEST_F(Models, EveryWingRootLiesOnItsBodyAndEveryFloatIsJoinedToTheFuselage)
{
  for (const char* path : kFleet) {
    SCOPED_TRACE(path);
    load(path);
    ASSERT_EQ(load_plane_ok(0), 1);
    ASSERT_TRUE(shown(kFuselage));
    // The wings and struts (parts 8 to 15): the propellers and rotors turn
    // free, the pylons hang from nacelles and wings, and a tailplane may
    // sit on its fin.
    int roots = 0;
    for (int i = 8; i <= 15; i++) {
      if (!shown(i) || pln[0].els[i] < 1 || pln[0].semilen_SEG[i] <= 0) continue;
      const float g = root_gap(i);
      printf("%s: part %d root chord %.3f m outside its body\n", fs::path(path).stem().c_str(), i, g);
      EXPECT_LE(g, kTouch) << "the root of part " << i << " stands off its body";
      roots++;
    }
    EXPECT_TRUE(roots > 0 || pln[0].ac_type == 1) << "an aeroplane without wings";
    for (int f : kFloats) {
      if (!shown(f)) continue;
      const float g = body_gap(f);
      const bool strut = strut_between(f);
      printf("%s: float %d %.3f m from the fuselage, %s\n", fs::path(path).stem().c_str(), f, g,
             strut ? "joined by a strut" : "no strut");
      EXPECT_TRUE(g <= kTouch || strut) << "float " << f << " hangs free";
    }
  }
}
