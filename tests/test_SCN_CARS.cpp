// The cars of the scene: the kind a seed gives, the collection limits by
// day and at night, a full table that drops cars and says so once for each
// region, the body shapes built from the profiles, and the head, tail and
// emergency lights seen from the eye.
#include <cmath>
#include <string>

#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_scn.h"
#include "SCN_CARS.h"
#include "test_KL_GRAPH_util.h"

namespace {

const float kD2R = 0.017453292519943295f;

// Count of non-overlapping occurrences of `what` in `text`.
int count_of(const std::string& text, const std::string& what)
{
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) n++;
  return n;
}

class Cars : public ::testing::Test {
 protected:
  void SetUp() override
  {
    KL_init_constants();
    con.view_xyz[0] = 120, con.view_xyz[1] = 300, con.view_xyz[2] = -40;
    con.view_psi = 0;
    scn.lite_rat_on = 0;
    env.lat_sou = 47, env.lon_wes = -123;
    mnw.puff5 = mnw.puff10 = mnw.puff20 = 0;
    car_reset();
  }
  // Hands on one car at a ground distance d east of the eye.
  void spawn_at(int seed, float d, int moving, float psi = 0)
  {
    car_spawn(seed, con.view_xyz[0] + d, 5, con.view_xyz[2], psi, moving);
  }
};

}  // namespace

// The last digit picks the kind; an 8 or a 9 is a police car or a fire
// engine only when its random ratio is 0.4 or less.
TEST_F(Cars, TheSeedPicksTheKind)
{
  struct Case {
    int seed;
    float ratio;   // rand_rat[seed mod 1000]
    int kind;
  } cases[] = {
      {8, 0.41f, 0},    {18, 0.9f, 2},   {28, 0.4f, CAR_KIND_POLICE}, {28, 0.05f, CAR_KIND_POLICE},
      {9, 0.39f, CAR_KIND_FIRE}, {19, 0.7f, 3}, {1037, 0.99f, 7}, {1008, 0.2f, CAR_KIND_POLICE},
      {2019, 0.6f, 3},  {4, 0.0f, 4},
  };
  for (const Case& c : cases) {
    rand_rat[c.seed % 1000] = c.ratio;
    car_reset();
    spawn_at(c.seed, 10, 1);
    ASSERT_EQ(car_max_index, 1) << c.seed;
    EXPECT_EQ(car_type[0], c.kind) << "seed " << c.seed << " ratio " << c.ratio;
    EXPECT_EQ(car_kind(c.seed), c.kind) << c.seed;
  }
}

// By day both limits are a nautical mile; at night moving cars are taken
// out to 25 nautical miles, parked ones still a mile.  A car exactly at its
// limit is taken.
TEST_F(Cars, CollectionLimitsByDayAndAtNight)
{
  struct Case {
    float dark;
    float d;
    int moving;
    bool taken;
  } cases[] = {
      {0, 1852, 1, true},     {0, 1853, 1, false},   {0, 1852, 0, true},  {0, 1853, 0, false},
      {0.2f, 46300, 1, true}, {0.2f, 46301, 1, false}, {0.2f, 1853, 0, false},
      {1, 20000, 1, true},    {1, 1900, 0, false},
  };
  for (const Case& c : cases) {
    scn.lite_rat_on = c.dark;
    car_reset();
    EXPECT_FLOAT_EQ(scn.sqr_max_dis_parked, 3429904.0f);
    EXPECT_FLOAT_EQ(scn.sqr_max_dis_moving, c.dark > 0 ? 2143690000.0f : 3429904.0f);
    spawn_at(3, c.d, c.moving);
    EXPECT_EQ(car_max_index, c.taken ? 1 : 0) << c.dark << " " << c.d << " " << c.moving;
    if (car_max_index == 1) {
      EXPECT_FLOAT_EQ(car_xyzpsidissqr[0][4], c.d * c.d);
      EXPECT_EQ(car_moving[0], c.moving);
    }
  }
}

// The 50001st car of a frame is left out and counted; the next frame's
// reset writes the count to "Error.out" once for the region, and again
// only after the region has moved.
TEST_F(Cars, AFullTableDropsCarsAndSaysSoOncePerRegion)
{
  const std::string before = error_out();
  auto overflow = [this](int extra) {
    for (int c = 0; c < CAR_TABLE_CAP + extra; c++) spawn_at(c, 1, 0);
  };
  overflow(1);
  EXPECT_EQ(car_max_index, CAR_TABLE_CAP);
  EXPECT_EQ(car_dropped, 1);
  EXPECT_FLOAT_EQ(car_xyzpsidissqr[CAR_TABLE_CAP - 1][0], con.view_xyz[0] + 1);
  car_reset();
  EXPECT_EQ(car_max_index, 0);
  EXPECT_EQ(car_dropped, 0);
  std::string now = error_out().substr(before.size());
  EXPECT_EQ(count_of(now, "Too many cars!"), 1) << now;
  EXPECT_NE(now.find(" 1 more than 50000"), std::string::npos) << now;

  overflow(7);   // the same region: nothing more is written
  EXPECT_EQ(car_dropped, 7);
  car_reset();
  EXPECT_EQ(count_of(error_out().substr(before.size()), "Too many cars!"), 1);

  env.lon_wes = -122;   // the region shifted east
  overflow(3);
  car_reset();
  now = error_out().substr(before.size());
  EXPECT_EQ(count_of(now, "Too many cars!"), 2) << now;
  EXPECT_NE(now.find(" 3 more than 50000"), std::string::npos) << now;
  car_reset();   // a frame without drops writes nothing
  EXPECT_EQ(count_of(error_out().substr(before.size()), "Too many cars!"), 2);
}

// Vertices worked from the profiles: the car's first bottom vertex (front,
// right side), the fire engine's rear bottom corner, and their mirror
// images and texture bands.
TEST(CarShapes, VerticesFromTheProfiles)
{
  init_all_car_geo();
  const float* car = car_geo(0);
  EXPECT_NEAR(car[0], 0.841248f, 1e-5f);
  EXPECT_NEAR(car[1], 0.224367f, 1e-5f);
  EXPECT_NEAR(car[2], -2.28219f, 1e-5f);
  EXPECT_NEAR(car[3], 0, 1e-6f);
  EXPECT_NEAR(car[4], 0.0238715f, 1e-6f);
  // Ring vertex 19 is the left side's front station: x mirrored.
  EXPECT_NEAR(car[5 * 19 + 0], -0.841248f, 1e-5f);
  EXPECT_NEAR(car[5 * 19 + 2], -2.28219f, 1e-5f);
  // Top vertex 24: the right side at station 4, the roof's peak 13.5 of
  // 13.5, 29.2 of 50.4 along: t at the top of band 0.
  const float* top4 = car + 5 * 24;
  EXPECT_NEAR(top4[0], 1.86944f / 2, 1e-5f);
  EXPECT_NEAR(top4[1], 1.21158f, 1e-5f);
  EXPECT_NEAR(top4[2], 4.56438f * (29.2f / 50.4f - 0.5f), 1e-5f);
  EXPECT_NEAR(top4[3], 29.2f / 50.4f, 1e-5f);
  EXPECT_NEAR(top4[4], 33.0f / 256, 1e-6f);

  const float* fire = car_geo(CAR_KIND_FIRE);
  EXPECT_FLOAT_EQ(fire[5 * 9 + 0], 1.2f);
  EXPECT_FLOAT_EQ(fire[5 * 9 + 1], 0.5f);
  EXPECT_FLOAT_EQ(fire[5 * 9 + 2], 5.5f);
  EXPECT_FLOAT_EQ(fire[5 * 9 + 3], 1);
  EXPECT_NEAR(fire[5 * 9 + 4], (34 * 5 + 33 * 0.2f) / 256, 1e-6f);
  // Kinds 4..7 look like 0..3, the police car has band 4: the same bottom
  // front vertex a band higher.
  struct Band {
    int kind, band;
  } bands[] = {{1, 1}, {3, 3}, {4, 0}, {6, 2}, {7, 3}, {CAR_KIND_POLICE, 4}};
  for (const Band& b : bands) {
    const float* g = car_geo(b.kind);
    EXPECT_NEAR(g[4], (34 * b.band + 33 * (2.5f / 13.5f)) / 256, 1e-6f) << b.kind;
    EXPECT_FLOAT_EQ(g[0], car[0]) << b.kind;
  }
}

namespace {

// The lights of table entry 0: a car of `seed`'s kind at (100, 4, -200)
// heading psi, seen with the view heading view_psi.
int lights_of(int seed, float psi, float view_psi, car_light_struct l[4])
{
  scn.lite_rat_on = 1;
  car_reset();
  con.view_xyz[0] = 100, con.view_xyz[2] = -150;
  con.view_psi = view_psi;
  car_spawn(seed, 100, 4, -200, psi, 1);
  EXPECT_EQ(car_max_index, 1);
  return car_lights(0, l);
}

// Where a light f m forward and r m right of the car lies for heading psi.
void expect_at(const car_light_struct& l, float psi, float f, float r, float h)
{
  const float S = sinf(psi * kD2R), C = cosf(psi * kD2R);
  EXPECT_NEAR(l.x, 100 + f * S + r * C, 1e-3f);
  EXPECT_NEAR(l.y, 4 + h, 1e-4f);
  EXPECT_NEAR(l.z, -200 - f * C + r * S, 1e-3f);
}

// Runs one car frame with the interval flags given: an empty table still
// advances the flash flags.
void flash_frame(int puff5, int puff10, int puff20)
{
  car_reset();
  mnw.puff5 = puff5, mnw.puff10 = puff10, mnw.puff20 = puff20;
  plot_cars();
  mnw.puff5 = mnw.puff10 = mnw.puff20 = 0;
}

}  // namespace

// A car heading the way the view heads shows two red tail lights at half
// strength behind it, also exactly at 90 degrees; towards the eye it shows
// two white head lights in front.
TEST_F(Cars, TailLightsAwayFromTheEyeHeadLightsTowardsIt)
{
  rand_rat[3] = 0.5f;
  struct Case {
    float psi, view_psi;
    bool head;
  } cases[] = {{35, 35, false}, {35, 125, false}, {35, -55, false}, {35, 125.01f, true},
               {215, 35, true}, {350, 10, false}, {10, 200, true},  {540, 0, true}, {540, -170, false}};
  car_light_struct l[4];
  for (const Case& c : cases) {
    ASSERT_EQ(lights_of(3, c.psi, c.view_psi, l), 2) << c.psi << " " << c.view_psi;
    for (int k = 0; k < 2; k++) {
      if (c.head) {
        EXPECT_TRUE(l[k].r == 1 && l[k].g == 1 && l[k].b == 1) << c.psi << " " << c.view_psi;
        EXPECT_EQ(l[k].alpha, 1);
      } else {
        EXPECT_TRUE(l[k].r == 1 && l[k].g == 0 && l[k].b == 0) << c.psi << " " << c.view_psi;
        EXPECT_EQ(l[k].alpha, 0.5f);
      }
      EXPECT_EQ(l[k].size, 1);
      expect_at(l[k], c.psi, c.head ? 3 : -4, k ? -0.8f : 0.8f, 1);
    }
  }
  // Parked cars show none, even at night.
  car_reset();
  car_spawn(3, 100, 4, -200, 0, 0);
  EXPECT_EQ(car_lights(0, l), 0);
}

// A police car towards the eye shows one head light at a time, changing
// side every 0.1 s, and its blue light swaps sides every 0.2 s; a fire
// engine's two red lights cross over, one large and one small.
TEST_F(Cars, EmergencyLightsFlash)
{
  rand_rat[28] = 0.1f;   // seed 28: a police car
  rand_rat[9] = 0.1f;    // seed 9: a fire engine
  car_light_struct l[4];
  // Towards the eye: the light count and the head light's side over five
  // frames of 0.1 s.
  float side_seen[5];
  for (int f = 0; f < 5; f++) {
    ASSERT_EQ(lights_of(28, 180, 0, l), 2) << f;   // the blue light and one head light
    EXPECT_TRUE(l[0].r == 0.5f && l[0].g == 0.5f && l[0].b == 1);
    EXPECT_TRUE(l[1].r == 1 && l[1].g == 1 && l[1].b == 1);
    const float S = sinf(180 * kD2R), C = cosf(180 * kD2R);
    // Which side: the offset from the car's front centre along its right.
    side_seen[f] = ((l[1].x - 100 - 3 * S) * C + (l[1].z + 200 + 3 * C) * S) > 0 ? 1.0f : -1.0f;
    flash_frame(0, 1, 0);
  }
  for (int f = 1; f < 5; f++) EXPECT_EQ(side_seen[f], -side_seen[f - 1]) << f;
  // The fire engine's head lights, 6 m forward, likewise one at a time.
  ASSERT_EQ(lights_of(9, 180, 0, l), 3);
  expect_at(l[2], 180, 6, flash3 ? 0.8f : -0.8f, 1);

  // The blue light: left while flash0 is set, right otherwise, 2 m up and
  // 1 m behind the centre; large while flash1 is set.
  for (int f = 0; f < 4; f++) {
    lights_of(28, 30, 30, l);
    expect_at(l[0], 30, -1, flash0 ? -0.8f : 0.8f, 2);
    EXPECT_EQ(l[0].size, flash1 ? 3 : 1);
    const int was0 = flash0, was1 = flash1, was2 = flash2;
    EXPECT_EQ(was2, !was1);
    flash_frame(1, 0, f % 2);
    EXPECT_EQ(flash0, !was0);
    EXPECT_EQ(flash1, f % 2 ? !was1 : was1);
    EXPECT_EQ(flash2, !flash1);
  }
  // The fire engine: two red lights 3 m up, one front and one rear on
  // opposite sides, one of size 3 and the other of size 1.
  for (int f = 0; f < 4; f++) {
    ASSERT_EQ(lights_of(9, 30, 30, l), 4);
    for (int k = 0; k < 2; k++) {
      EXPECT_TRUE(l[k].r == 1 && l[k].g == 0.2f && l[k].b == 0.2f);
      EXPECT_EQ(l[k].alpha, 1);
    }
    const float front_r = flash0 ? -0.8f : 0.8f;
    expect_at(l[0], 30, 3, front_r, 3);
    expect_at(l[1], 30, -4.5f, -front_r, 3);
    EXPECT_EQ(l[0].size + l[1].size, 4);
    EXPECT_EQ(l[0].size, (flash0 ? flash2 : flash1) ? 3 : 1);
    expect_at(l[2], 30, -6, 0.8f, 1);   // the tail lights 6 m back
    flash_frame(f % 2, 0, 1);
  }
}
