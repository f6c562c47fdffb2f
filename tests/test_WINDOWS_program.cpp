// The world screen in a whole run of the simulator (`--events` with
// `--frames` and `--fixed-dt`, in this process): a click near an airport
// starts the flight on its first runway, a click far from every airport
// starts a flight in the air over the clicked region.  The globe's pixels
// are read back in test_WINDOWS_globe.cpp, a run of its own.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EVENT.h"
#include "KL_BITMAP.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "WINDOWS.h"
#include "platform.h"
#include "scripted_sim_run.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

float wrap180(float a)
{
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

// Where the click lands, absolute program units.
const float click_x = 512, click_y = 400;

// Turns the globe (and the circling view it follows) so that the click
// lands on (lat, lon): the pointer longitude is (mx x 180 / width - 90) -
// turn - 90, the latitude tilt + (my x 180 / (height - 20) - 90).
void aim_at(float lat, float lon)
{
  const float mx = click_x - mnw.win_x, my = click_y - mnw.win_y;
  const float turn = wrap180(mx * 180 / mnw.win_dx - 90 - 90 - lon);
  const float tilt = lat - (my * 180 / (mnw.win_dy - 20) - 90);
  world_set_angles(turn, tilt);
  con.circ_psi_rad = turn * con.degtorad;
  con.circ_the_rad = tilt * con.degtorad;
}

// Plain red (west half) and blue (east half) planet pictures.
void load_planet_pictures()
{
  for (int half = 0; half < 2; half++) {
    for (int k = 0; k < 64 * 64; k++) {
      unsigned char* p = scratch_array + (size_t)k * 4;
      p[0] = half ? 0 : 255;
      p[1] = 0;
      p[2] = half ? 255 : 0;
      p[3] = 255;
    }
    OGL_load_tex(half ? "planet_east" : "planet_west", half ? 206 : 205, 0, GL_RGBA, 64, 64, scratch_array);
  }
}

struct World : ScriptedSimRun {
  World() : ScriptedSimRun("av_world_") {}
  // The world screen from frame 20, held on (lat, lon) until the click at
  // frame 60; what the first flying frame after it shows.
  struct after_click {
    bool flying = false;
    float lat = 0, lon = 0, psi = 0, h = 0;
    int apt = -1;
  };
  after_click click_world(std::function<void(float*, float*)> target, bool pictures)
  {
    after_click got;
    float lat = 0, lon = 0;
    at_frame[20] = [] { APPLICATION_handlemenu(409); };
    at_frame[21] = [&] {
      target(&lat, &lon);
      // Plain planet pictures of the test's own in place of the shipped
      // ones: the flight high above the region draws the planet with them.
      if (pictures) load_planet_pictures();
    };
    at_stage = [&](const char* stage) {
      if (strcmp(stage, "messages")) return;
      if (frame_no + 1 > 21 && frame_no + 1 <= 60 && mnw.top_win == 2) aim_at(lat, lon);
      if (frame_no + 1 > 60 && !got.flying && mnw.top_win == 0) {
        got.flying = true;
        got.lat = flt[0].lat, got.lon = flt[0].lon, got.psi = flt[0].psi, got.h = flt[0].h;
        got.apt = msc.loc_apt_wrl;
      }
    };
    char script[200];
    snprintf(script, sizeof script, "59 move %g %g\n60 press %g %g\n61 release %g %g\n", click_x, click_y, click_x,
             click_y, click_x, click_y);
    run(90, script);
    return got;
  }
};

// Distance in degrees, as the screen measures it.
float deg_dist(float lat1, float lon1, float lat2, float lon2)
{
  return std::sqrt((lat1 - lat2) * (lat1 - lat2) + (lon1 - lon2) * (lon1 - lon2));
}
int nearest_airport(float lat, float lon, float* d)
{
  int best = -1;
  *d = 9.9e9f;
  for (int a = 0; a <= apt_wrl_max; a++) {
    const int r = apt_lo_ind[a];
    if (r < 0 || apt_hi_ind[a] < r) continue;
    const float k = deg_dist(lat, lon, rwy_lat[r], rwy_lon[r]);
    if (k < *d) *d = k, best = a;
  }
  return best;
}

TEST_F(World, AClickTwoDegreesFromAnAirportStartsOnItsFirstRunway)
{
  int chosen = -1;
  float rlat = 0, rlon = 0;
  const auto got = click_world([&](float* lat, float* lon) {
    // The first airport that is the nearest one to a point 2 degrees north
    // of its first runway.
    for (int a = 0; a <= apt_wrl_max && chosen < 0; a++) {
      const int r = apt_lo_ind[a];
      if (r < 0 || apt_hi_ind[a] < r || rwy_lat[r] > 80) continue;
      float d;
      if (nearest_airport(rwy_lat[r] + 2, rwy_lon[r], &d) == a) {
        chosen = a;
        rlat = rwy_lat[r];
        rlon = rwy_lon[r];
      }
    }
    *lat = rlat + 2;
    *lon = rlon;
  }, false);
  ASSERT_GE(chosen, 0);
  ASSERT_TRUE(got.flying);
  EXPECT_EQ(got.apt, chosen);
  EXPECT_LT(deg_dist(got.lat, got.lon, rlat, rlon), 0.1f) << "on the airport's first runway";
}

TEST_F(World, AClickTenDegreesFromAnyAirportStartsARegionFlightHigh)
{
  float tlat = 0, tlon = 0;
  bool found = false;
  const auto got = click_world([&](float* lat, float* lon) {
    for (int la = -50; la <= 50 && !found; la += 2)
      for (int lo = -178; lo <= 178 && !found; lo += 2) {
        float d;
        nearest_airport((float)la + 0.3f, (float)lo + 0.3f, &d);
        if (d > 10) {
          found = true;
          tlat = la + 0.3f;
          tlon = lo + 0.3f;
        }
      }
    *lat = tlat;
    *lon = tlon;
  }, true);
  ASSERT_TRUE(found);
  ASSERT_TRUE(got.flying);
  EXPECT_NEAR(set.cus_alt, 30000 * con.fttomtrs, 1);
  EXPECT_EQ(set.cus_psi, 0);
  EXPECT_NEAR(set.cus_v, 4 * pln[0].est_Vs, 0.01);
  // Over the centre of the clicked region.
  EXPECT_NEAR(got.lat, std::round(tlat - 1.0f) + 1.0f, 0.05);
  EXPECT_NEAR(got.lon, std::round(tlon - 1.5f) + 1.5f, 0.05);
  EXPECT_NEAR(got.h, 30000 * con.fttomtrs, 100);
  EXPECT_NEAR(std::fabs(wrap180(got.psi)), 0, 1);
}

}  // namespace
