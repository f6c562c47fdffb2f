// The traffic's kinematic pilot: where strays come back into the sky, the
// climb of a cruising aircraft, the circuit that ends on the runway (never
// a short one for a big jet, never while the user stands on it), the
// separation from other aircraft, the tow plane and the carrier aircraft,
// and an empty slot left alone.  Flat ground and one airport of the world
// tables, in the default region's frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INITGEN.h"
#include "INTEG.h"
#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "platform.h"
#include "terrain_fakes.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

constexpr float kGround = 250;      // m, the flat ground's local height
constexpr float kAptFt = 820;       // ft, the airport's elevation
constexpr float kPrd = 0.05f;       // s, one frame
constexpr double kNm = 1852.0;

// The standard atmosphere's density ratio, worked by hand: the lapse layer
// to 11 km, the isothermal layer above it.
double sigma(double h)
{
  if (h <= 11000) return pow(1 - 2.25577e-5 * h, 4.2559);
  return pow(1 - 2.25577e-5 * 11000, 4.2559) * exp(-(h - 11000) / 6341.6);
}

struct Traffic : ::testing::Test {
  float rx = 0, ry = 0, rz = 0;   // the runway's centre, local

  void SetUp() override
  {
    KL_init_constants();
    memset(flt, 0, sizeof flt);
    memset(pln, 0, sizeof pln);
    memset(&set, 0, sizeof set);
    memset(&msc, 0, sizeof msc);
    memset(&net, 0, sizeof net);
    mnw.planet = 0;
    mnw.prd = kPrd;
    mnw.puff02 = mnw.puff1 = mnw.puff10 = mnw.puff20 = 0;
    env.lat_sou = 33;
    env.lon_wes = -119;
    env.rwy_wrl_over = -999;
    set_region_extent();
    terrain_fake::install_flat(kGround);
    msc.init_time = 5;

    // One airport: a 2400 m runway heading 70 degrees true.
    clear_world_tables(0);
    apt_wrl_max = 0;
    apt_h[0] = kAptFt * 0.3048f;
    apt_lo_ind[0] = apt_hi_ind[0] = 0;
    rwy_wrl_max = 0;
    snprintf(rwy_numstr[0], sizeof rwy_numstr[0], "07x");
    rwy_lat[0] = 34.05f;
    rwy_lon[0] = -117.55f;
    rwy_hdng[0] = 70;
    rwy_len[0] = 2400;
    rwy_code[0] = 1000000;
    msc.ai_apt_wrl_use = 0;
    msc.ai_rwy_wrl_use = 0;
    msc.ai_directn_use = 1;
    xyz_with_latlonel(&rx, &ry, &rz, rwy_lat[0], rwy_lon[0], apt_h[0]);

    // The user: high above the airport, heading north-east.
    flt[0].x = rx + 3000;
    flt[0].y = 30000;
    flt[0].z = rz - 2000;
    flt[0].psi = 40;
    for (int p = 1; p < ACFT_SLOTS; p++) piston(p);
  }
  void TearDown() override { terrain_fake::remove(); }

  // A single piston aircraft with three retractable gears.
  static void piston(int p)
  {
    acft_struct& a = pln[p];
    a = acft_struct{};
    a.est_Vs = 31;
    a.num_engines = 1;
    a.en_type[0] = 0;
    a.gear_retract = 1;
    for (int g = 52; g <= 54; g++) a.gear_type[g] = 1;
    for (int k = 0; k < 3; k++) a.gear_cyc_time[k] = 6;
    a.flap_deftime = 8;
    a.h_eqlbm = 1.7f;
  }

  // Frames of the aircraft cycle for slot p; the lowest elevation above
  // the airport and whether it ever stood on the runway.
  struct run_result { float min_above = 1e9f; int rolled = 0; };
  run_result fly(int p, float seconds)
  {
    run_result r;
    const int n = (int)(seconds / kPrd);
    for (int k = 0; k < n; k++) {
      update_plane_cycle(p);
      const flit_struct& f = flt[p];
      const float above = f.h - apt_h[0];
      r.min_above = fminf(r.min_above, above);
      // On the runway: at the wheels' height over the pavement's rectangle.
      const float d2r = (float)(M_PI / 180), s = sinf(70 * d2r), c = cosf(70 * d2r);
      const float along = (f.x - rx) * s - (f.z - rz) * c, across = (f.x - rx) * c + (f.z - rz) * s;
      if (fabsf(along) < 1200 && fabsf(across) < 30 && above < pln[p].h_eqlbm + 0.5f) r.rolled = 1;
      EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z)) << k;
    }
    return r;
  }
};

// ---------------------------------------------------------------------------
// Respawn
// ---------------------------------------------------------------------------

TEST_F(Traffic, StraysComeBackOnTheTwelveMileEdgeAtTheirCruiseHeights)
{
  struct Case {
    int slot, engines, type;
    float lo, hi;   // m above the ground
    float spread;   // share of the band the draws must reach at each end
    const char* what;
  } cases[] = {
      {1, 1, 0, 1000, 3000, 0.15f, "piston"},
      {2, 2, 2, 3000, 6000, 0.15f, "turboprop"},
      {1, 2, 4, 9000, 12000, 0.15f, "jet"},
      {2, 0, 0, 2000, 6000, 0.3f, "glider: both climbs, their sum"},
      {4, 1, 4, 400, 1200, 0.15f, "circuit slot, whatever its engines"},
  };
  plat_srand15(7);
  for (const Case& c : cases) {
    pln[c.slot].num_engines = c.engines;
    pln[c.slot].en_type[0] = c.type;
    float lo = 1e9f, hi = -1e9f;
    for (int k = 0; k < 60; k++) {
      flt[c.slot].x = flt[0].x + 30 * kNm;   // beyond the square
      update_with_AI(c.slot);
      const flit_struct& f = flt[c.slot];
      const float above = f.y - f.vy * kPrd - kGround;
      lo = fminf(lo, above);
      hi = fmaxf(hi, above);
      if (c.slot <= 2) EXPECT_EQ(f.ai_app_mode, 0) << c.what;
      else EXPECT_TRUE(f.ai_app_mode == 1 || f.ai_app_mode == 2) << c.what;
      // 12 nm from the point a hundredth of that ahead of the user.
      const float s0 = sinf(40 * con.degtorad), c0 = cosf(40 * con.degtorad);
      const float cx = flt[0].x + 12 * kNm / 100 * s0, cz = flt[0].z - 12 * kNm / 100 * c0;
      const float px = f.x - f.vx * kPrd, pz = f.z - f.vz * kPrd;
      EXPECT_NEAR(hypot(px - cx, pz - cz), 12 * kNm, 1.0) << c.what;
      // Roughly toward the user.
      float to_user = atan2f(cx - px, pz - cz) * 57.29578f - f.psi;
      to_user = fmodf(to_user + 540, 360) - 180;
      EXPECT_LE(fabsf(to_user), 10.6f) << c.what;
      // An indicated 1.7 times the stall speed at that height.
      EXPECT_NEAR(f.v, 1.7 * 31 / sqrt(sigma(f.y - f.vy * kPrd)), 0.02 * f.v) << c.what;
    }
    EXPECT_GE(lo, c.lo - 1) << c.what;
    EXPECT_LE(hi, c.hi + 1) << c.what;
    EXPECT_LT(lo, c.lo + c.spread * (c.hi - c.lo)) << c.what;   // the draws span the band
    EXPECT_GT(hi, c.hi - c.spread * (c.hi - c.lo)) << c.what;
  }
}

TEST_F(Traffic, NearTheUsersHeightTheyComeInAtTheUsersLevel)
{
  flt[0].y = 10500;
  pln[1].num_engines = 2;
  pln[1].en_type[0] = 4;   // 9000..12000 m above ground: within 2000 m of the user
  plat_srand15(3);
  for (int k = 0; k < 40; k++) {
    flt[1].x = 9.9e9f;
    update_with_AI(1);
    EXPECT_NEAR(flt[1].y - flt[1].vy * kPrd, 10500, 500.5f);
  }
}

TEST_F(Traffic, InTheFirstSecondStraysAppearAnywhereWithinTwelveMiles)
{
  msc.init_time = 0.2f;
  plat_srand15(11);
  float nearest = 1e9f;
  for (int k = 0; k < 40; k++) {
    flt[5].x = NAN;   // not a number is outside the square too
    update_with_AI(5);
    const float d = hypotf(flt[5].x - flt[0].x, flt[5].z - flt[0].z);
    EXPECT_LE(d, 12 * kNm * 1.011f + 50);
    nearest = fminf(nearest, d);
  }
  EXPECT_LT(nearest, 6 * kNm);
}

TEST_F(Traffic, AnEmptySlotIsNotFlown)
{
  pln[6] = acft_struct{};   // the loader left it empty
  flt[6].x = 9.9e9f;
  flt[6].vx = 10;
  update_with_AI(6);
  EXPECT_EQ(flt[6].x, 9.9e9f);
}

// ---------------------------------------------------------------------------
// Cruise
// ---------------------------------------------------------------------------

TEST_F(Traffic, ACruiserLowOverTheGroundPitchesUpAtTheLimitedRate)
{
  init_flt_p(2, 0, 120, 0, flt[0].x + 1000, kGround + 100, flt[0].z, 60);
  flt[2].ai_app_mode = 0;
  update_with_AI(2);
  // Target lim(400 / 60 * 50, -7, 7) = 7 degrees; Q = lim(2 * 7, -15, 15)
  // * 5 * prd = 3.5 deg/s; pitch 0.175 degrees after one frame.
  EXPECT_NEAR(flt[2].Q, 3.5f, 1e-4f);
  EXPECT_NEAR(flt[2].the, 0.175f, 1e-5f);
  EXPECT_NEAR(flt[2].psi, 120, 1e-5f);
  const double g = 0.175 * M_PI / 180;
  EXPECT_NEAR(flt[2].vy, 60 * sin(g), 1e-4);
  EXPECT_NEAR(flt[2].vx, 60 * sin(120 * M_PI / 180) * cos(g), 1e-3);
  EXPECT_NEAR(flt[2].x, flt[0].x + 1000 + 60 * sin(120 * M_PI / 180) * cos(g) * kPrd, 1e-2);
}

// ---------------------------------------------------------------------------
// Circuit and landing
// ---------------------------------------------------------------------------

TEST_F(Traffic, FromTheApproachItLandsOnTheRunwayUnlessItIsABigJetOnAShortOne)
{
  struct Case {
    int engines, type;
    float len;
    int lands;
  } cases[] = {
      {1, 0, 2400, 1},   // piston
      {4, 4, 2400, 1},   // four jets, long runway
      {4, 4, 1800, 0},   // four jets, short runway: approaches only
      {1, 4, 1800, 1},   // a single jet is not held off
  };
  for (const Case& c : cases) {
    SetUp();
    rwy_len[0] = c.len;
    pln[3].num_engines = c.engines;
    pln[3].en_type[0] = c.type;
    pln[3].est_Vs = c.type == 4 ? 60 : 31;
    // 8 km out on the extended centre line, heading in, 500 m up.
    const float d2r = (float)(M_PI / 180);
    const float x = rx - 8000 * sinf(70 * d2r), z = rz + 8000 * cosf(70 * d2r);
    init_flt_p(3, 0, 70, 0, x, ry + 500, z, 1.7f * pln[3].est_Vs);
    flt[3].ai_app_mode = 1;
    const run_result r = fly(3, 900);
    EXPECT_EQ(r.rolled, c.lands) << c.engines << " x type " << c.type << " on " << c.len;
    EXPECT_GT(flt[3].y, -100.0f);
  }
}

TEST_F(Traffic, WhileTheUserStandsOnTheRunwayTheCircuitStaysAbove)
{
  env.rwy_wrl_over = 0;
  flt[0].onground_any = flt[0].onground_all = 1;
  flt[0].x = rx;
  flt[0].y = ry + 2;
  flt[0].z = rz;
  const float d2r = (float)(M_PI / 180);
  init_flt_p(3, 0, 70, 0, rx - 8000 * sinf(70 * d2r), ry + 500, rz + 8000 * cosf(70 * d2r), 52);
  flt[3].ai_app_mode = 1;
  const run_result r = fly(3, 900);
  EXPECT_EQ(r.rolled, 0);
  EXPECT_GT(r.min_above, 50.0f);
}

TEST_F(Traffic, GearAndFlapsComeDownInTheCircuitAtTheirOwnRates)
{
  const float d2r = (float)(M_PI / 180);
  init_flt_p(4, 0, 70, 0, rx - 6000 * sinf(70 * d2r), ry + 300, rz + 6000 * cosf(70 * d2r), 45);
  flt[4].ai_app_mode = 2;
  flt[4].h = apt_h[0] + 300;
  update_with_AI(4);
  // 6 s from up to down, 8 s for the flaps: one frame's share each.
  for (int g = 52; g <= 54; g++) EXPECT_NEAR(pln[4].gear_deploy[g], kPrd / 6, 1e-6f) << g;
  EXPECT_EQ(pln[4].gear_deploy[55], 0.0f);   // no fifth gear
  EXPECT_NEAR(flt[4].flaprat, kPrd / 8, 1e-6f);
}

// ---------------------------------------------------------------------------
// Separation
// ---------------------------------------------------------------------------

TEST_F(Traffic, CloseAircraftBreakOffToTheApproach)
{
  const float d2r = (float)(M_PI / 180);
  // Both in the circuit, 6 km out, heading for the runway.
  const float x = rx - 6000 * sinf(70 * d2r), z = rz + 6000 * cosf(70 * d2r);
  struct Case {
    float ux, uz;      // the user's offset from slot 5, m
    int user_ground;   // all wheels on the ground
    int other;         // slot 3 within 300 m
    int mode3, mode5;
    const char* what;
  } cases[] = {
      {0, 0, 0, 1, 1, 2, "slot 3 close: the lower-numbered breaks off"},
      {300 * sinf(70 * d2r), -300 * cosf(70 * d2r), 0, 0, 2, 1, "user ahead, flying"},
      {300 * sinf(70 * d2r), -300 * cosf(70 * d2r), 1, 0, 2, 2, "user ahead, on its wheels"},
      {-300 * sinf(70 * d2r), 300 * cosf(70 * d2r), 0, 0, 2, 2, "user behind"},
      {0, 0, 0, 0, 2, 2, "nobody near"},
  };
  for (const Case& c : cases) {
    init_flt_p(5, 0, 70, 0, x, ry + 300, z, 45);
    init_flt_p(3, 0, 70, 0, c.other ? x + 200 : x + 5000, ry + 350, z, 45);
    flt[5].ai_app_mode = flt[3].ai_app_mode = 2;
    flt[5].h = flt[3].h = apt_h[0] + 300;
    flt[0].x = (c.ux || c.uz) ? x + c.ux : x + 20000;
    flt[0].z = z + c.uz;
    flt[0].y = ry + 300;
    flt[0].onground_all = c.user_ground;
    update_with_AI(5);
    EXPECT_EQ(flt[3].ai_app_mode, c.mode3) << c.what;
    EXPECT_EQ(flt[5].ai_app_mode, c.mode5) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Slot 1's roles
// ---------------------------------------------------------------------------

TEST_F(Traffic, TheTowPlaneAcceleratesHoldsItsHeadingThenTurnsGently)
{
  set.pln1istow = 1;
  set.tow_inprog = 1;
  init_flt_p(1, 0, 70, 0, rx, ry + 1.7f, rz, 0);
  flt[1].x = flt[0].x + 40 * kNm;   // far from the user: a tow plane is never put back
  const float x0 = flt[1].x;
  for (int k = 0; k < 20; k++) update_plane_cycle(1);
  // 2 m/s^2 while far below 35 m/s: 0.1 m/s a frame, along the heading's
  // sine and cosine from the second frame on (the cycle stores them after
  // the first move): 0.1 * (2 + ... + 20) * prd metres.
  EXPECT_NEAR(flt[1].v, 2.0f, 1e-4f);
  EXPECT_NEAR(flt[1].x, x0 + 0.1 * 209 * kPrd * sin(70 * M_PI / 180), 0.02);   // float ulp at 72 km
  EXPECT_EQ(flt[1].vy, 0.0f);
  float max_bank = 0;
  for (int k = 0; k < 3000; k++) {
    update_plane_cycle(1);
    if (flt[1].v <= 34.9f) {
      EXPECT_EQ(flt[1].psi, 70.0f);
    }
    max_bank = fmaxf(max_bank, fabsf(flt[1].phi));
  }
  EXPECT_GT(flt[1].v, 34.9f);
  EXPECT_NEAR(flt[1].vy, 0.5f * (flt[1].v - 25), 1e-4f);
  EXPECT_NEAR(max_bank, 15.0f, 0.06f);
  EXPECT_NE(flt[1].psi, 70.0f);
  // Released: a left bank of 10 degrees a second down to 45.
  set.tow_inprog = 0;
  const float phi0 = flt[1].phi;
  update_plane_cycle(1);
  EXPECT_NEAR(flt[1].phi, phi0 - 10 * kPrd, 1e-4f);
  for (int k = 0; k < 200; k++) update_plane_cycle(1);
  EXPECT_EQ(flt[1].phi, -45.0f);
}

TEST_F(Traffic, TheCarrierAircraftFliesStraightOnWhereverItIs)
{
  set.incarriage = 1;
  init_flt_p(1, 0, 0, 0, flt[0].x + 50 * kNm, 13716, flt[0].z, 257.2f);
  update_with_AI(1);
  EXPECT_NEAR(flt[1].x, flt[0].x + 50 * kNm, 0.01);
  EXPECT_NEAR(flt[1].z, flt[0].z - 257.2f * kPrd, 0.01);
  EXPECT_EQ(flt[1].y, 13716.0f);
}

}  // namespace
