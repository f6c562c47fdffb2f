// The ships and the offshore structures: the side-of-edge test turned by a
// ship's heading, the carrier's deck, wire and catapult, its slope
// indicator and lights, the helidecks of the platform and the oil rig
// whatever the view cone holds, the rig's crane tips, and the four
// structures drawn where their frames put them.
#include <cmath>
#include <cstring>
#include <vector>

#include "INITGEN.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_scn.h"
#include "SCN_SHIPS.h"
#include "SCN_START.h"
#include "test_KL_GRAPH_util.h"

namespace {

const float kD2R = 0.017453292519943295f;

// The clockwise rectangle x 1..5, z 0..-20 of a ship's frame: east of the
// keel and ahead of the reference, so a turn the wrong way or a mirrored
// one moves it somewhere else.
const float kRegion[4][2] = {{1, 0}, {1, -20}, {5, -20}, {5, 0}};

int in_region(float px, float pz, float heading)
{
  const float s = sinf(heading * kD2R), c = cosf(heading * kD2R);
  for (int k = 0; k < 4; k++) {
    const float* a = kRegion[k];
    const float* b = kRegion[(k + 1) % 4];
    if (!inside_cw_reg_rotated(a[0], a[1], b[0], b[1], px, pz, s, c)) return 0;
  }
  return 1;
}

// A carrier heading 37 degrees at (-4000, 0, 3000), the frigate, the
// platform and the oil rig elsewhere, nothing else; the aircraft rolling
// on all its wheels, hook up, nothing caught or waiting.
void world()
{
  KL_init_constants();
  mnw.planet = 0;
  env.lat_sou = 47, env.lon_wes = -123;
  init_stars_ships();
  set.drawships = set.drawrigs = 1;
  set.drawobs = set.aglevel = set.drawvectors = 0;
  apt_lcl_max = -1;
  mnw.mas_max = -1;
  env.boat_x[0] = -4000, env.boat_y[0] = 0, env.boat_z[0] = 3000, env.boat_psi[0] = 37;
  env.boat_x[1] = 6000, env.boat_y[1] = 0, env.boat_z[1] = 2500, env.boat_psi[1] = 200;
  env.boat_x[4] = -7000, env.boat_y[4] = 1, env.boat_z[4] = -6000;
  env.boat_x[3] = 9000, env.boat_y[3] = 2, env.boat_z[3] = -5000;
  for (int s = 0; s < 5; s++) env.boat_the[s] = env.boat_phi[s] = 0;
  set.arrest_gear = set.wired = set.cat_waiting = set.cat_inprog = 0;
  set.trap_accel = 0;
  flit_struct& f = flt[0];
  f.onground_any = f.onground_all = 1;
  f.Beta = 0;
  f.v = 30;
  f.parkbrake = 0;
  f.y = 30;
}

// Puts the aircraft at (x, z) of the carrier's frame, turned as its drawing
// turns it (by -psi about the vertical).
void on_carrier(float x, float z)
{
  const float s = sinf(env.boat_psi[0] * kD2R), c = cosf(env.boat_psi[0] * kD2R);
  flt[0].x = env.boat_x[0] + x * c - z * s;
  flt[0].z = env.boat_z[0] + z * c + x * s;
}

}  // namespace

TEST(ShipRegions, TheEdgeTestIsStrictAndTurnsWithTheHeading)
{
  struct Case {
    const char* what;
    float px, pz, heading;
    int in;
  } cases[] = {
      {"inside, heading 0", 3, -10, 0, 1},
      {"mirrored across the keel, heading 0", -3, -10, 0, 0},
      {"astern of the reference, heading 0", 3, 10, 0, 0},
      {"on the west edge", 1, -10, 0, 0},
      {"on the north edge", 3, -20, 0, 0},
      {"on a corner", 5, 0, 0, 0},
      // Heading east the bow points to +x and the starboard side south: the
      // region spans x 0..20, z 1..5.
      {"inside, heading 90", 10, 3, 90, 1},
      {"north of the keel, heading 90", 10, -3, 90, 0},
      {"west of the reference, heading 90", -10, 3, 90, 0},
      {"unturned place, heading 90", 3, -10, 90, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(in_region(c.px, c.pz, c.heading), c.in) << c.what;

  // Heading 225: ship (3, -10) lies at X = 3c + 10s, Z = -10c + 3s.
  const float s = sinf(225 * kD2R), c = cosf(225 * kD2R);
  EXPECT_EQ(in_region(3 * c + 10 * s, -10 * c + 3 * s, 225), 1);
  EXPECT_EQ(in_region(-(3 * c + 10 * s), -(-10 * c + 3 * s), 225), 0);

  // A zero-length edge holds nothing; a diagonal edge (a tie of the two
  // extents) is strict too, and its right-hand side is south-west.
  for (float p : {-5.0f, 0.0f, 3.0f})
    EXPECT_EQ(inside_cw_reg_rotated(2, 2, 2, 2, p, p + 1, 0, 1), 0) << p;
  EXPECT_EQ(inside_cw_reg_rotated(0, 0, 10, -10, 5, -5, 0, 1), 0);
  EXPECT_EQ(inside_cw_reg_rotated(0, 0, 10, -10, 4, -3, 0, 1), 1);
  EXPECT_EQ(inside_cw_reg_rotated(0, 0, 10, -10, 4, -5, 0, 1), 0);
}

TEST(Carrier, DeckWireAndCatapult)
{
  struct Case {
    const char* what;
    float x, z, v, beta;
    int hook, any, all, wired_before;
    int deck, wired;
    float trap;   // checked when caught
  } cases[] = {
      {"main deck", 0, 100, 30, 0, 0, 1, 1, 0, 1, 0, 0},
      {"caught at 35 m/s in the wire zone", -5, 100, 35, 0, 1, 1, 1, 0, 1, 1, 2.0f},
      {"caught at 45 m/s", -5, 100, 45, 0, 1, 1, 0, 0, 1, 1, 4.5f},
      {"not at 25 m/s, a closing speed of exactly 10", -5, 100, 25, 0, 1, 1, 1, 0, 1, 0, 0},
      {"not with the hook up", -5, 100, 35, 0, 0, 1, 1, 0, 1, 0, 0},
      {"not in the air", -5, 100, 35, 0, 1, 0, 0, 0, 1, 0, 0},
      {"not sliding sideways at 90 degrees", -5, 100, 35, 90, 1, 1, 1, 0, 1, 0, 0},
      {"not ahead of the wire zone", -5, 60, 35, 0, 1, 1, 1, 0, 1, 0, 0},
      {"not beside it to starboard", 16, 110, 35, 0, 1, 1, 1, 0, 1, 0, 0},
      {"held at 13.5 m/s", -5, 40, 13.5f, 0, 1, 1, 1, 1, 1, 1, -1},
      {"let go at 12.9 m/s", -5, 40, 12.9f, 0, 1, 1, 1, 1, 1, 0, 0},
      // A runway wire elsewhere keeps its aircraft: only the carrier's deck
      // lets go at the carrier's speed.
      {"a wire off the carrier is kept", 300, 40, 5, 0, 1, 1, 1, 1, 0, 1, -1},
  };
  for (const Case& c : cases) {
    world();
    on_carrier(c.x, c.z);
    flit_struct& f = flt[0];
    f.v = c.v, f.Beta = c.beta;
    f.onground_any = c.any, f.onground_all = c.all;
    set.arrest_gear = c.hook;
    set.wired = c.wired_before;
    set.trap_accel = c.wired_before ? 1.5f : 0;
    surface_under_aircraft();
    EXPECT_EQ(env.over_carr, c.deck) << c.what;
    if (c.deck) {
      EXPECT_EQ(env.surf_tex, 110) << c.what;
    }
    EXPECT_EQ(set.wired, c.wired) << c.what;
    if (c.wired && c.trap >= 0) {
      EXPECT_NEAR(set.trap_accel, c.trap, 1e-4f) << c.what;
    }
    if (c.wired && c.trap < 0) {
      EXPECT_EQ(set.trap_accel, 1.5f) << c.what;
    }
    EXPECT_EQ(set.cat_waiting, 0) << c.what;
  }
}

TEST(Carrier, TheCatapultTakesASlowAircraftOnAllWheelsOnce)
{
  struct Case {
    const char* what;
    float x, z, v;
    int all, wired, inprog;
    int takes;
    float psi = 37;
  } cases[] = {
      {"rolling on at 19 m/s", -12.5f, -55, 19, 1, 0, 0, 1},
      {"rolling on at 34.9 m/s", -16, -51.5f, 34.9f, 1, 0, 0, 1},
      {"too fast at 35 m/s", -12.5f, -55, 35, 1, 0, 0, 0},
      {"a wheel off the deck", -12.5f, -55, 19, 0, 0, 0, 0},
      {"held by the wire", -12.5f, -55, 19, 1, 1, 0, 0},
      {"a launch running", -12.5f, -55, 19, 1, 0, 1, 0},
      {"on the square's edge, heading north", -8.5f, -55, 19, 1, 0, 0, 0, 0},
      {"inside it, heading north", -8.6f, -55, 19, 1, 0, 0, 1, 0},
      {"beside the square", -6, -55, 19, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    world();
    env.boat_psi[0] = c.psi;
    on_carrier(c.x, c.z);
    flt[0].v = c.v, flt[0].onground_all = c.all;
    set.wired = c.wired, set.cat_inprog = c.inprog;
    set.trap_accel = 1;
    surface_under_aircraft();
    EXPECT_EQ(set.cat_waiting, c.takes) << c.what;
    EXPECT_EQ(flt[0].parkbrake, c.takes ? 1.0f : 0.0f) << c.what;
  }
  // Once: with the aircraft already waiting, a released brake is not set
  // again by the next frame.
  world();
  on_carrier(-12.5f, -55);
  flt[0].v = 19;
  surface_under_aircraft();
  ASSERT_EQ(set.cat_waiting, 1);
  flt[0].parkbrake = 0;
  surface_under_aircraft();
  EXPECT_EQ(flt[0].parkbrake, 0.0f);
  EXPECT_EQ(set.cat_waiting, 1);
}

TEST(Carrier, ALaunchEndsWhenTheAircraftLeavesTheDeck)
{
  world();
  set.cat_inprog = 1;
  on_carrier(-10, -150);   // on the bow
  surface_under_aircraft();
  EXPECT_EQ(env.over_carr, 1);
  EXPECT_EQ(set.cat_inprog, 1);
  on_carrier(-10, -170);   // past it
  surface_under_aircraft();
  EXPECT_EQ(env.over_carr, 0);
  EXPECT_EQ(set.cat_inprog, 0);
  // With the ships switched off there is no carrier, no deck and no wire.
  world();
  set.drawships = 0;
  set.arrest_gear = 1;
  flt[0].v = 35;
  on_carrier(-5, 100);
  surface_under_aircraft();
  EXPECT_EQ(env.over_carr, 0);
  EXPECT_EQ(set.wired, 0);
}

TEST(Carrier, TheBallMovesTwoMetresADegreeAndTurnsRedLow)
{
  KL_init_constants();
  init_stars_ships();
  struct Case {
    float theta, rise;
    int red;
  } cases[] = {
      {4, 0, 0}, {3, -2, 0}, {2.9f, -2.2f, 1}, {5.5f, 3, 0}, {7, 4, 0}, {0.5f, -4, 1}, {-10, -4, 1},
  };
  for (const Case& c : cases) {
    // The eye 1500 m behind and 40 m to one side of the carrier.
    const float d = hypotf(1500, 40);
    EXPECT_NEAR(carrier_ball_rise(40, d * tanf(c.theta * kD2R), 1500), c.rise, 1e-3f) << c.theta;
    // The colour from the rise itself: 2 m low (3 degrees) is still yellow.
    const float rise = c.rise;
    ship_light l[CARR_LIGHTS];
    const int n = carrier_lights(0, rise, l);
    // By day: the ball and its six datum lights only, always on.
    ASSERT_EQ(n, 7) << c.theta;
    const ship_light* ball = nullptr;
    for (int k = 0; k < n; k++) {
      EXPECT_EQ(l[k].seed, -1);
      if (l[k].size == 3) ball = &l[k];
      else EXPECT_TRUE(l[k].r == 0.5f && l[k].g == 1 && l[k].b == 0.5f && l[k].size == 2 && l[k].y == 23);
    }
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->x, -35);
    EXPECT_EQ(ball->z, 76);
    EXPECT_NEAR(ball->y, 23 + c.rise, 1e-3f) << c.theta;
    EXPECT_EQ(ball->r, 1);
    EXPECT_EQ(ball->g, c.red ? 0 : 1) << c.theta;
    EXPECT_EQ(ball->b, 0);
  }
  // At night the edge and centre lines come on, each with its own seed.
  ship_light l[CARR_LIGHTS];
  ASSERT_EQ(carrier_lights(1, 0, l), 70);
  EXPECT_EQ(l[19].x, -35);
  EXPECT_EQ(l[19].y, 21);
  EXPECT_EQ(l[19].z, -46);
  EXPECT_EQ(l[19].seed, 19);
  EXPECT_NEAR(l[0].x, -10.5f, 1e-4f);
  EXPECT_NEAR(l[0].z, 158.73f, 1e-4f);
  EXPECT_NEAR(l[62].x, -18.39f, 1e-4f);
  EXPECT_NEAR(l[62].z, -71, 1e-4f);
  // The centre line starts between the two aft ends and stops one step
  // (1/21 of the way) short of the point between the forward ones.
  EXPECT_NEAR(l[20].x, 1.25f, 1e-4f);
  EXPECT_NEAR(l[20].z, 156.835f, 1e-3f);
  EXPECT_NEAR(l[40].x, 1.25f + (-26.695f - 1.25f) * 20 / 21, 1e-3f);
  EXPECT_NEAR(l[40].z, 156.835f + (-58.5f - 156.835f) * 20 / 21, 1e-3f);
  for (int k = 0; k <= 62; k++) EXPECT_TRUE(l[k].r == 1 && l[k].g == 1 && l[k].b == 1 && l[k].size == 1) << k;
}

namespace {

// A view cone far to the north-east of everything in the world above.
void cone_far_away()
{
  mnw.lox = mnw.loz = -1e6f;
  mnw.hix = mnw.hiz = 1e6f;
  x0_cone = 50000, z0_cone = -50000;
  x1_cone = 50000, z1_cone = -60000;
  x2_cone = 60000, z2_cone = -60000;
  x3_cone = 60000, z3_cone = -50000;
  set_cone(500);
}

}  // namespace

TEST(OffshoreStructures, HelidecksStayOutsideTheConeAndGoWithTheSwitch)
{
  struct Case {
    const char* what;
    int slot;
    float dx, dz;
    int rigs;
    int on;
    float top;
  } cases[] = {
      {"platform helideck", 4, 8, 60, 1, 1, 1 + 60},
      {"platform helideck's edge", 4, 12, 60, 1, 0, 0},
      {"platform's hull", 4, 0, 0, 1, 0, 0},
      {"oil rig helideck", 3, -10, 100, 1, 1, 2 + 97},
      {"oil rig helideck's edge", 3, -10, 104, 1, 0, 0},
      {"oil rig's main deck", 3, 0, 0, 1, 0, 0},
      {"platform, rigs off", 4, 8, 60, 0, 0, 0},
      {"oil rig, rigs off", 3, -10, 100, 0, 0, 0},
  };
  for (const Case& c : cases) {
    world();
    cone_far_away();
    ASSERT_FALSE(in_cone(env.boat_x[c.slot], env.boat_z[c.slot]));
    set.drawrigs = c.rigs;
    flt[0].x = env.boat_x[c.slot] + c.dx, flt[0].z = env.boat_z[c.slot] + c.dz;
    flt[0].y = env.boat_y[c.slot] + 200;
    surface_under_aircraft();
    EXPECT_EQ(env.over_obs, c.on) << c.what;
    if (c.on) {
      EXPECT_EQ(env.obj_y_top, c.top) << c.what;
      EXPECT_EQ(env.surf_tex, 110) << c.what;
    }
  }
}

TEST(OffshoreStructures, CraneTips)
{
  KL_init_constants();
  rig_crane_tips();
  const float want[3][3] = {{116.2007f, 185.1355f, 5}, {137.3881f, 142.4348f, 35}, {-109.9533f, 189.9533f, 0}};
  const float got[3][3] = {{crane1_tip_x, crane1_tip_y, crane1_tip_z},
                           {crane2_tip_x, crane2_tip_y, crane2_tip_z},
                           {crane3_tip_x, crane3_tip_y, crane3_tip_z}};
  for (int k = 0; k < 3; k++)
    for (int a = 0; a < 3; a++) EXPECT_NEAR(got[k][a], want[k][a], 2e-3f) << "crane " << k + 1 << " axis " << a;
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

namespace {

void load_plain(int slot, int r, int g, int b)
{
  std::vector<unsigned char> px(8 * 8 * 4);
  for (size_t k = 0; k < px.size(); k += 4)
    px[k] = (unsigned char)r, px[k + 1] = (unsigned char)g, px[k + 2] = (unsigned char)b, px[k + 3] = 255;
  OGL_load_tex("test plain", slot, 0, GL_RGBA, 8, 8, px.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// The colour each texture shows as, seen from straight above.
enum seen { SEA, DECK, ATLAS, PAD, PAVE, OTHER };

const char* seen_name(seen s)
{
  static const char* n[] = {"sea", "deck", "atlas", "helipad", "pavement", "other"};
  return n[s];
}

seen classify(rgb_px p)
{
  if (p.r + p.g + p.b < 30) return SEA;
  if (p.r > 2 * p.g && p.r > 2 * p.b) return DECK;
  if (p.b > 2 * p.r && p.b > 2 * p.g) return ATLAS;
  if (p.g > 2 * p.r && p.g > 2 * p.b) return PAD;
  if (abs(p.r - p.g) < 20 && abs(p.g - p.b) < 20) return PAVE;
  return OTHER;
}

class ShipsDrawn : public ::testing::Test {
 protected:
  void SetUp() override
  {
    world();
    load_plain(127, 230, 20, 20);    // the carrier's deck, red
    load_plain(128, 20, 20, 230);    // the surfaces atlas, blue
    load_plain(117, 20, 230, 20);    // the helipad, green
    load_plain(110, 200, 200, 200);  // pavement, grey
    set.drawtexlites = 0;
    scn.lite_rat_on = 0, lite_rat_on = 0;
    mnw.prd = 0.02f;
    mnw.paused = 1;
    flt[0].x = flt[0].z = 1e7f;   // the aircraft far from everything
    flt[0].onground_any = flt[0].onground_all = 0;
    mnw.lox = mnw.loz = -1e6f;
    mnw.hix = mnw.hiz = 1e6f;
    x0_cone = -1e5f, z0_cone = 1e5f;
    x1_cone = -1e5f, z1_cone = -1e5f;
    x2_cone = 1e5f, z2_cone = -1e5f;
    x3_cone = 1e5f, z3_cone = 1e5f;
  }
  // Straight down on (cx, cz) from 1000 m, 400 m across the window, north
  // up, no fog worth the name.
  void look_down(float cx, float cz)
  {
    glViewport(0, 0, 1024, 768);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-200, 200, -150, 150, 1, 3000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 1e5f);
    glFogf(GL_FOG_END, 2e5f);
    glRotatef(90, 1, 0, 0);
    glTranslatef(-cx, -1000, -cz);
  }
  // What the window shows at scene (x, y, z).
  seen at(float x, float y, float z)
  {
    GLdouble mv[16], pr[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    const double p[3] = {x, y, z};
    double e[4], c[4];
    for (int r = 0; r < 4; r++) e[r] = mv[r] * p[0] + mv[4 + r] * p[1] + mv[8 + r] * p[2] + mv[12 + r];
    for (int r = 0; r < 4; r++) c[r] = pr[r] * e[0] + pr[4 + r] * e[1] + pr[8 + r] * e[2] + pr[12 + r] * e[3];
    const int wx = (int)lround((c[0] / c[3] + 1) / 2 * 1024), wy = (int)lround((c[1] / c[3] + 1) / 2 * 768);
    return classify(read_px(wx, wy));
  }
  // A point of slot's ship frame in scene axes.
  seen at_ship(int slot, float x, float y, float z)
  {
    const float s = sinf(env.boat_psi[slot] * kD2R), c = cosf(env.boat_psi[slot] * kD2R);
    return at(env.boat_x[slot] + x * c - z * s, env.boat_y[slot] + y, env.boat_z[slot] + z * c + x * s);
  }
};

}  // namespace

// Heading east, the carrier's bow points east and its angled deck north;
// the island stands on the starboard side, south of the deck.
TEST_F(ShipsDrawn, TheCarrierLiesAlongItsHeading)
{
  env.boat_psi[0] = 90;
  look_down(env.boat_x[0], env.boat_z[0]);
  set_cone(0);
  plot_ships();
  struct Case {
    const char* what;
    float x, y, z;
    seen want;
  } cases[] = {
      {"the deck at the reference", 0, 21, 0, DECK},
      {"the deck aft", 0, 21, 120, DECK},
      {"the deck at the bow", 0, 21, -140, DECK},
      {"the angled deck to port", -30, 21, -45, DECK},
      {"the sea to starboard of it", 30, 21, -50, SEA},
      {"the sea beyond the stern", 0, 0, 175, SEA},
      {"the island's roof", 25, 36, 5, ATLAS},
  };
  for (const Case& c : cases) EXPECT_STREQ(seen_name(at_ship(0, c.x, c.y, c.z)), seen_name(c.want)) << c.what;
  // An unturned carrier would lie along z: nothing 120 m north of it.
  EXPECT_STREQ(seen_name(at(env.boat_x[0], 21, env.boat_z[0] - 120)), seen_name(SEA));
}

TEST_F(ShipsDrawn, TheFrigateCarriesItsHelideckAft)
{
  look_down(env.boat_x[1], env.boat_z[1]);
  set_cone(0);
  plot_ships();
  EXPECT_STREQ(seen_name(at_ship(1, 0, 7, 55)), seen_name(PAD));
  EXPECT_STREQ(seen_name(at_ship(1, -8, 15, -15)), seen_name(ATLAS));
  EXPECT_STREQ(seen_name(at_ship(1, 0, 8, -75)), seen_name(ATLAS));
  EXPECT_STREQ(seen_name(at_ship(1, 25, 7, 55)), seen_name(SEA));
  EXPECT_STREQ(seen_name(at_ship(1, 0, 7, 95)), seen_name(SEA));
}

TEST_F(ShipsDrawn, ThePlatformAndTheOilRig)
{
  struct Case {
    const char* what;
    int slot;
    float x, y, z;
    seen want;
  } cases[] = {
      {"platform helideck", 4, 0, 60, 65, PAD},
      {"platform deck-house roof", 4, -15, 61, 15, PAVE},
      {"platform hull top", 4, -10, 54, -30, ATLAS},
      {"sea beyond the platform's bow", 4, 0, 0, 90, SEA},
      {"oil rig helideck", 3, 0, 97, 95, PAD},
      {"oil rig main deck", 3, 20, 110, -20, ATLAS},
      {"sea beside the oil rig", 3, 90, 0, -20, SEA},
  };
  for (const Case& c : cases) {
    look_down(env.boat_x[c.slot], env.boat_z[c.slot]);
    set_cone(0);
    plot_ships();
    EXPECT_STREQ(seen_name(at(env.boat_x[c.slot] + c.x, env.boat_y[c.slot] + c.y, env.boat_z[c.slot] + c.z)),
              seen_name(c.want))
        << c.what;
  }
  // Switched off, or outside the widened cone, a structure is not drawn.
  for (int way = 0; way < 2; way++) {
    look_down(env.boat_x[3], env.boat_z[3]);
    if (way == 0) set.drawrigs = 0;
    else cone_far_away();
    plot_ships();
    EXPECT_STREQ(seen_name(at(env.boat_x[3], env.boat_y[3] + 97, env.boat_z[3] + 95)), seen_name(SEA)) << way;
    set.drawrigs = 1;
  }
}
