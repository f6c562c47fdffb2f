// The weapons pass without a window: bombs falling with drag, guns at their
// rate of fire, the projectile ring when it fills, missiles homing on a
// target, release modes, and stores let go at rest.  The drawing calls go
// to GL with no context and draw nothing; the drawn rounds are checked in
// test_WPN_draw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "FUNCT.h"
#include "GENWRLD.h"
#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "SCN_START.h"
#include "WPN.h"
#include "terrain_fakes.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

const double kPi = 3.14159265358979323846;
const double kDeg = kPi / 180;
// Earth's gravity as the program takes it: mu / R^2.
const double kG = 3.986012e14 / (6378145.0 * 6378145.0);

// Standard density, kg/m^3, at h metres below 3048 m: the first segment of
// the table (0.0023769 slug/ft^3 at sea level, 0.001756 at 10,000 ft), in
// kg/m^3 through slug = lb x g / (ft/s^2).
double std_rho(double h)
{
  const double to_si = kG * 0.4535925 / std::pow(0.3048, 4);
  return (0.0023769 + (0.001756 - 0.0023769) * h / 3048.0) * to_si;
}

// A heading difference brought into -180..180.
float wrap_heading(float a)
{
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

class Weapons : public ::testing::Test {
 protected:
  void SetUp() override
  {
    KL_init_constants();
    memset(flt, 0, sizeof flt);
    memset(pln, 0, sizeof pln);
    memset(wpn, 0, sizeof wpn);
    memset(bro, 0, sizeof bro);
    memset(&atm, 0, sizeof atm);
    memset(&set, 0, sizeof set);
    book_all_textures();
    o_fire_key_down = 0;
    next_fire_time = next_bull_time = 0;
    next_br = 0;
    bro_retired = 0;
    mnw.planet = 0;
    mnw.fire_key_is_down = 0;
    mnw.elapsed_time = 3.0f;
    mnw.prd = 0.01f;
    mnw.YK_ptch = mnw.YK_roll = 0;
    env.lat_sou = 41;
    env.lon_wes = -88;
    atm.sea_press_HG = 29.92f;   // standard sea level: density ratio 1
    atm.temp_sea_C = 15;
    atm.crtsig = 1;
    terrain_fake::install_flat(150);
    for (int p = 0; p < ACFT_SLOTS; p++) init_quaternion(0, 0, 0, flt[p].q);
  }
  void TearDown() override { terrain_fake::remove(); }

  // Aircraft p at a point, flying level along its heading at speed v with
  // the given attitude, its attitude sines filled as the cycle fills them.
  static void place(int p, float x, float y, float z, float v, float the, float psi, float phi)
  {
    flit_struct& f = flt[p];
    f.x = x;
    f.y = y;
    f.z = z;
    f.the = the;
    f.psi = psi;
    f.phi = phi;
    f.sinthe = sinf(the * (float)kDeg);
    f.costhe = cosf(the * (float)kDeg);
    f.sinpsi = sinf(psi * (float)kDeg);
    f.cospsi = cosf(psi * (float)kDeg);
    f.sinphi = sinf(phi * (float)kDeg);
    f.cosphi = cosf(phi * (float)kDeg);
    f.vx = v * f.sinpsi;
    f.vy = 0;
    f.vz = -v * f.cospsi;
    init_quaternion(the, psi, phi, f.q);
  }

  // n frames of the pass, the clock running with them.
  static void frames(int n)
  {
    for (int k = 0; k < n; k++) {
      mnw.elapsed_time += mnw.prd;
      manage_weapons();
    }
  }

  static int live_rounds(int type)
  {
    int n = 0;
    for (auto& r : bro)
      if (r.type == type) n++;
    return n;
  }
};

// A gun in SI units as the reader leaves it.
void make_gun(int b, float rate, float muzzle)
{
  wepn_struct& w = wpn[0][b];
  w.type = 3;
  w.is_locked = 1;
  w.bul_rounds_per_sec = rate;
  w.bul_muzzle_speed = muzzle;
  w.bul_area = 1.2e-4f;
  w.weapon_mass = 0.1f;
}

// A rocket launcher with `rounds` rockets of one long burning phase.
void make_launcher(int b, float rounds)
{
  wepn_struct& w = wpn[0][b];
  w.type = 4;
  w.is_locked = 1;
  w.bul_rounds = rounds;
  w.bul_muzzle_speed = 60;
  w.bul_area = 0.004f;
  w.weapon_mass = 7;
  w.mis_thrust[0] = 1800;
  w.mis_duration[0] = 30;
}

// ===========================================================================
// A bomb dropped from level flight
// ===========================================================================

// Without fins, top or side area and with its surface centred on its centre
// of gravity, the store's only force is the drag of its frontal area along
// the air velocity, whatever its attitude: a point mass with quadratic drag.
// To first order in the drag constant k = Cd S rho / 2m, with V the speed of
// the drag-free path (U^2 + g^2 t^2)^0.5, the height gains
//   dy(t) = k/(3g) [ F(g t)/g - U^3 t ],  F(x) = int_0^x (U^2 + s^2)^1.5 ds
// and the distance along the track loses
//   dx(t) = k U/g  int_0^t G(g s) ds,     G(x) = int_0^x (U^2 + s^2)^0.5 ds.
TEST_F(Weapons, BombFallsOnTheDragPathAndHitsWhenTheClosedFormSays)
{
  const float U = 160, the = 3, psi = 37;
  place(0, 1200, 900, -3400, U, the, psi, 0);
  flt[0].i = 17;
  flt[0].j = 23;
  acft_struct& a = pln[0];
  a.Xwpn_att[5] = 1.2f;
  a.Ywpn_att[5] = -0.8f;
  a.Zwpn_att[5] = 0.5f;
  wepn_struct& w = wpn[0][5];
  w.type = 22;
  w.Ywpn_att = 0.25f;
  w.Zwpn_att = -0.1f;
  w.weapon_mass = 227;
  w.mis_drag_co = 0.35f;
  w.s_frn = 0.08f;
  w.Jxx_unitmass = 0.9f;
  w.Jyy_unitmass = 0.85f;
  w.Jzz_unitmass = 0.03f;
  set.bom_armed = 1;
  set.fire_mode = 0;

  frames(1);   // carried: hung under its hard point
  // Offset (1.2, -1.05, 0.6) m in body axes, pitched 3 degrees, heading 37.
  const double ox = 1.2, oy = -1.05, oz = 0.6;
  const double y2 = oy * cos(the * kDeg) - oz * sin(the * kDeg);
  const double z2 = oy * sin(the * kDeg) + oz * cos(the * kDeg);
  const double x0 = 1200 + ox * cos(psi * kDeg) - z2 * sin(psi * kDeg);
  const double y0 = 900 + y2;
  const double z0 = -3400 + ox * sin(psi * kDeg) + z2 * cos(psi * kDeg);
  EXPECT_NEAR(w.x, x0, 1e-3);
  EXPECT_NEAR(w.y, y0, 1e-3);
  EXPECT_NEAR(w.z, z0, 1e-3);
  EXPECT_EQ(w.is_firing, 0);

  mnw.fire_key_is_down = 1;
  int calls = 1;
  float last_x = w.x, last_z = w.z;
  while (w.type != 0 && calls < 5000) {
    last_x = w.x;
    last_z = w.z;
    frames(1);
    calls++;
  }
  ASSERT_EQ(w.type, 0) << "the bomb reached the ground";
  // The call that found it below the ground is call `calls`; the crossing
  // was in the step that ended calls - 2 steps after the release.
  const double t_hit = (calls - 2.5) * mnw.prd;

  // The closed form, the density taken at mid fall.
  const double H = y0 - 150;
  const double rho = std_rho(150 + H / 2);
  const double k = 0.35 * 0.08 * rho / (2 * 227);
  const double g = kG;
  auto F = [&](double x) {
    const double r = sqrt(U * U + x * x);
    return x * (2 * x * x + 5.0 * U * U) * r / 8 + 3 * pow(U, 4) / 8 * log((x + r) / U);
  };
  auto dy = [&](double t) { return k / (3 * g) * (F(g * t) / g - pow(U, 3) * t); };
  auto dvy = [&](double t) { return k / (3 * g) * (pow(U * U + g * g * t * t, 1.5) - pow(U, 3)); };
  double t = sqrt(2 * H / g);
  const double t_vacuum = t;
  for (int n = 0; n < 20; n++) t -= (H - g * t * t / 2 + dy(t)) / (-g * t + dvy(t));
  EXPECT_NEAR(t_hit, t, 0.01 * t);
  // The drag is large enough to tell apart from a fall in vacuum.
  EXPECT_GT(fabs(t - t_vacuum), 0.015 * t);

  // Along the track: int_0^t G(g s) ds with G(x) = (x r + U^2 asinh(x/U))/2,
  // which integrates to [r^3/6 + U^2/2 (x asinh(x/U) - r)] / g.
  auto GG = [&](double x) {
    const double r = sqrt(U * U + x * x);
    return (r * r * r / 6 + U * U / 2 * (x * asinh(x / U) - r)) -
           (pow(U, 3) / 6 - U * U / 2 * U);
  };
  const double range = U * t - k * U / g * GG(g * t) / g;
  const double run = hypot(last_x - x0, last_z - z0);
  EXPECT_NEAR(run, range, 0.01 * range);
  // It falls along the aircraft's heading.
  EXPECT_NEAR(atan2(last_x - x0, -(last_z - z0)) / kDeg, psi, 0.05);
}

// ===========================================================================
// Guns
// ===========================================================================

// Every round launched from station b's hard point: its offset to the right
// of the nose line through the aircraft's centre of gravity.
static float right_of_nose(const buro_struct& r)
{
  const flit_struct& f = flt[0];
  return (r.x - f.x) * f.cospsi + (r.z - f.z) * f.sinpsi;
}

TEST_F(Weapons, GunsFireAtTheirRateOnOneClockAndARateOfZeroStopsNoOtherGun)
{
  // At 0.015 s a frame: 10/s (0.1 s) fires every 7th call, 20/s (0.05 s)
  // every 4th, 25/s (0.04 s) every 3rd; the first firing gun in station
  // order with a rate takes the clock.
  struct gun {
    float rate;
    float lateral;
  };
  struct {
    std::vector<gun> guns;
    int calls;
    int rounds;
    float from;   // lateral hard point of the gun that fires
  } cases[] = {
    {{{10, -2.0f}}, 70, 10, -2.0f},
    {{{0, -2.0f}, {20, 3.0f}, {10, 5.0f}}, 40, 10, 3.0f},
    {{{25, 1.5f}, {0, -4.0f}}, 42, 14, 1.5f},
    {{{0, 1.0f}}, 30, 0, 0},
  };
  for (auto& c : cases) {
    SetUp();
    mnw.prd = 0.015f;
    place(0, 300, 2500, 800, 0, 0, 30, 0);
    for (size_t b = 0; b < c.guns.size(); b++) {
      make_gun((int)b, c.guns[b].rate, 900);
      pln[0].Xwpn_att[b] = c.guns[b].lateral;
    }
    set.gun_armed = 1;
    frames(1);   // the guns take their places
    const long puffs = scn_puffs_spawned;
    mnw.fire_key_is_down = 1;
    frames(c.calls);
    EXPECT_EQ(live_rounds(3), c.rounds) << c.guns.size() << " guns";
    EXPECT_EQ(scn_puffs_spawned - puffs, c.rounds) << "one muzzle puff a round";
    for (auto& r : bro)
      if (r.type == 3) {
        EXPECT_NEAR(right_of_nose(r), c.from, 1e-2);
      }

    // Let go of the key: nothing more.
    mnw.fire_key_is_down = 0;
    frames(10);
    EXPECT_EQ(live_rounds(3), c.rounds);
    for (size_t b = 0; b < c.guns.size(); b++) EXPECT_EQ(wpn[0][b].is_firing, 0);
  }
}

TEST_F(Weapons, ThePilotsInputsAimACarriedGunOnlyWhileGunsAreArmed)
{
  // Inputs 0.5 in pitch and -0.4 in roll on a gun that moves 10 degrees in
  // elevation and 20 in traverse at full input: +5 and -8 degrees.
  struct {
    int kind;
    int armed;
    float dthe, dpsi;
  } cases[] = {
    {3, 1, 5, -8},
    {3, 0, 0, 0},
    {22, 1, 0, 0},
  };
  for (auto& c : cases) {
    SetUp();
    place(0, 0, 1000, 0, 90, 4, 130, 0);
    wepn_struct& w = wpn[0][0];
    w.type = c.kind;
    w.is_locked = c.kind == 3;
    w.gun_del_the = 10;
    w.gun_del_psi = 20;
    set.gun_armed = c.armed;
    mnw.YK_ptch = 0.5f;
    mnw.YK_roll = -0.4f;
    frames(1);
    EXPECT_NEAR(w.the, 4 + c.dthe, 1e-3) << c.kind << " " << c.armed;
    EXPECT_NEAR(w.psi, 130 + c.dpsi, 1e-3) << c.kind << " " << c.armed;
    EXPECT_NEAR(w.phi, 0, 1e-3);
  }
}

TEST_F(Weapons, ABulletFliesWithItsDragAndEndsBelow400MetresASecond)
{
  // One bullet fired north-east, level, from a standing aircraft: drag
  // 0.05 S V^2 newtons with V' = max(V, 1); 0.4 s later it is checked
  // against the same steps worked here.
  place(0, 0, 2000, 0, 0, 0, 45, 0);
  make_gun(2, 1, 700);
  pln[0].Xwpn_att[2] = 0;
  set.gun_armed = 1;
  frames(1);
  mnw.fire_key_is_down = 1;
  frames(1);
  mnw.fire_key_is_down = 0;
  ASSERT_EQ(live_rounds(3), 1);
  double vh = 700, vy = 0, y = 2000, dist = 0;
  const double S = 1.2e-4, m = 0.1, dt = 0.01;
  for (int n = 0; n < 40; n++) {
    if (n > 0) frames(1);
    const double V = hypot(vh, vy);
    const double D = V * V * S * 0.1 * 0.5;
    vh += -D * vh / V / m * dt;
    vy += (-D * vy / V / m - kG) * dt;
    dist += vh * dt;
    y += vy * dt;
  }
  const buro_struct* r = nullptr;
  for (auto& e : bro)
    if (e.type == 3) r = &e;
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(hypot(r->x, r->z), dist, 0.05);
  EXPECT_NEAR(r->y, y, 0.01);
  EXPECT_NEAR(hypot(r->vx, r->vz), vh, 0.01);
  EXPECT_NEAR(r->x, r->z * -1, 0.05) << "north-east: x = -z";

  // A bullet at 390 m/s is flown and drawn once, then gone.
  memset(bro, 0, sizeof bro);
  next_bull_time = 0;
  wpn[0][2].bul_muzzle_speed = 390;
  mnw.fire_key_is_down = 1;
  frames(1);
  EXPECT_EQ(live_rounds(3), 0);
}

TEST_F(Weapons, AGunReadFromItsFileFiresFromWhereItHangsAtItsMuzzleSpeed)
{
  // A gun file in file units: 12 rounds a second, 3000 ft/s, 0.5 in^2,
  // 0.25 lb a round, its attachment point 1 ft right of its own origin.
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("av_wpn_gun_" + std::to_string(getpid()));
  fs::remove_all(dir);
  make_data_folder(dir);
  fs::create_directories(dir / "Stores");
  snprintf(wpn_path, sizeof wpn_path, "%s/Stores/", dir.c_str());
  xer = fopen((dir / "Error.out").c_str(), "w");
  initpln_weapon_reader();
  wepn_struct& d = wpn[0][24];
  d.type = 3;
  d.Xwpn_att = 1;
  d.bul_rounds_per_sec = 12;
  d.bul_muzzle_speed = 3000;
  d.bul_area = 0.5f;
  d.weapon_mass = 0.25f;
  ASSERT_EQ(read_write_wpn(0, 24, "cannon.wpn", WPN_WRITE), 1);
  memset(&d, 0, sizeof d);
  ASSERT_EQ(read_write_wpn(0, 2, "cannon.wpn", WPN_READ), 1);
  fclose(xer);
  xer = nullptr;
  fs::remove_all(dir);

  // The aircraft at 200 m/s heading 250, level; the hard point 1.5 m right.
  place(0, 40, 1800, -60, 200, 0, 250, 0);
  pln[0].Xwpn_att[2] = 1.5f;
  set.gun_armed = 1;
  frames(1);
  mnw.fire_key_is_down = 1;
  frames(1);
  ASSERT_EQ(live_rounds(3), 1);
  const buro_struct* r = nullptr;
  for (auto& e : bro)
    if (e.type == 3) r = &e;
  ASSERT_NE(r, nullptr);
  // 1.5 m less the gun's own 0.3048 m to the right of the nose line.
  EXPECT_NEAR(right_of_nose(*r), 1.5 - 0.3048, 1e-3);
  // 914.4 m/s from the muzzle plus the aircraft's 200, less one step of
  // drag 0.05 x (0.5 x 0.0254^2 m^2) x V^2 on 0.1134 kg.
  const double V = 914.4 + 200, S = 0.5 * 0.0254 * 0.0254, m = 0.25 * 0.4535925;
  const double Vh = V - 0.05 * S * V * V / m * 0.01;
  EXPECT_NEAR(hypot(r->vx, r->vz), Vh, 0.05);
  EXPECT_NEAR(r->vy, -kG * 0.01, 1e-3);
  EXPECT_NEAR(atan2(r->vx, -r->vz) / kDeg + 360, 250, 1e-3);
}

// ===========================================================================
// The projectile ring
// ===========================================================================

TEST_F(Weapons, AFullRingRetiresItsOldestRoundAndEveryRoundStaysFinite)
{
  place(0, -500, 3000, 200, 150, 2, 300, 0);
  make_launcher(7, 260);
  set.roc_armed = 1;
  frames(1);
  mnw.fire_key_is_down = 1;
  frames(300);
  EXPECT_EQ(live_rounds(4), BRO_RING);
  EXPECT_EQ(bro_retired, 60);
  EXPECT_EQ(wpn[0][7].bul_rounds, 0);
  EXPECT_EQ(wpn[0][7].is_firing, 0) << "the empty launcher stopped";
  // The newest 200 rockets are the ones in flight: launched in calls 61 to
  // 260 of the key, each flown from its launch call on, they have burned
  // 2.41 s down to 0.41 s of their 30 (the 60 retired ones would show 2.42
  // or more).
  for (auto& r : bro) {
    ASSERT_EQ(r.type, 4);
    EXPECT_GE(r.burn_duration[0], 30 - 2.41f - 0.004f);
    EXPECT_LE(r.burn_duration[0], 30 - 0.41f + 0.004f);
    for (float v : {r.x, r.y, r.z, r.vx, r.vy, r.vz}) EXPECT_TRUE(std::isfinite(v));
  }
  // The empty launcher stays stopped on another press.
  mnw.fire_key_is_down = 0;
  frames(1);
  mnw.fire_key_is_down = 1;
  frames(5);
  EXPECT_EQ(bro_retired, 60);
}

TEST_F(Weapons, ALiveRoundIsNeverWrittenOverWhileTheRingHasRoom)
{
  // One rocket, then 250 bullets too slow to live past their first frame:
  // the ring comes round to the rocket's entry while 199 others are free.
  place(0, 100, 2000, -100, 0, 0, 10, 0);
  make_launcher(0, 1);
  make_gun(1, 1000, 350);
  set.roc_armed = 1;
  set.gun_armed = 1;
  frames(1);
  mnw.fire_key_is_down = 1;
  frames(250);
  ASSERT_EQ(live_rounds(4), 1);
  EXPECT_EQ(wpn[0][0].is_firing, 0) << "one rocket, then empty";
  EXPECT_EQ(bro_retired, 0);
  for (auto& r : bro)
    if (r.type == 4) {
      EXPECT_NEAR(r.burn_duration[0], 30 - 250 * 0.01f, 0.02f);
    }
}

TEST_F(Weapons, ARoundFromABrokenAircraftStateIsNotKept)
{
  place(1, 0, 2000, 0, 100, 0, 0, 0);
  wepn_struct& w = wpn[1][0];
  w.type = 3;
  w.is_locked = 1;
  w.bul_rounds_per_sec = 50;
  w.bul_muzzle_speed = 800;
  w.bul_area = 1e-4f;
  w.weapon_mass = 0.05f;
  flt[1].vx = NAN;
  frames(1);
  w.is_firing = 1;   // another copy's gun, fired by the network
  frames(3);
  for (auto& r : bro) EXPECT_EQ(r.type, 0);
}

// ===========================================================================
// Release modes
// ===========================================================================

TEST_F(Weapons, ReleaseModesLetTheRightStationsGo)
{
  // Hard points (lateral, vertical, longitudinal) of six bomb stations.
  const float hp[6][3] = {{-1.5f, 0, 2}, {1.5f, 0, 2}, {2, 0, 2},
                          {-1.5f, 0, 2.1f}, {3, -1, 0}, {-3, -1, 0}};
  struct {
    int mode;
    int kinds[6];
    int gone[6];
  } cases[] = {
    {1, {22, 22, 22, 22, 20, 20}, {1, 1, 0, 0, 0, 0}},   // pair: the first and its mirror
    {1, {22, 19, 22, 22, 20, 20}, {1, 0, 0, 0, 0, 0}},   // a mirror of another kind stays
    {0, {22, 22, 22, 22, 20, 20}, {1, 0, 0, 0, 0, 0}},   // single
    {3, {22, 22, 22, 22, 20, 20}, {1, 1, 1, 1, 1, 1}},   // salvo
    {3, {22, 8, 0, 22, 14, 21}, {1, 0, 0, 1, 1, 1}},     // salvo: missiles are not bombs
  };
  for (auto& c : cases) {
    SetUp();
    place(0, 0, 3000, 0, 120, 1, 80, 0);
    for (int b = 0; b < 6; b++) {
      pln[0].Xwpn_att[b] = hp[b][0];
      pln[0].Ywpn_att[b] = hp[b][1];
      pln[0].Zwpn_att[b] = hp[b][2];
      wpn[0][b].type = c.kinds[b];
      wpn[0][b].weapon_mass = 100;
      wpn[0][b].Jxx_unitmass = wpn[0][b].Jyy_unitmass = wpn[0][b].Jzz_unitmass = 0.5f;
    }
    set.bom_armed = 1;
    set.fire_mode = c.mode;
    frames(1);
    mnw.fire_key_is_down = 1;
    frames(1);
    for (int b = 0; b < 6; b++)
      EXPECT_EQ(wpn[0][b].is_firing, c.gone[b]) << "mode " << c.mode << " station " << b;
  }
}

TEST_F(Weapons, RippleReleasesOneBombAnIntervalWhileTheKeyIsHeld)
{
  // fire_rate 1: 0.5 s.  At 0.03 s a frame the next bomb goes in the first
  // call more than 0.5 s after the last: 17 frames later (0.51 s).
  place(0, 0, 3000, 0, 120, 1, 80, 0);
  for (int b = 0; b < 4; b++) {
    pln[0].Xwpn_att[b] = 0.5f * b;
    wpn[0][b].type = 22;
    wpn[0][b].weapon_mass = 100;
    wpn[0][b].Jxx_unitmass = wpn[0][b].Jyy_unitmass = wpn[0][b].Jzz_unitmass = 0.5f;
  }
  set.bom_armed = 1;
  set.fire_mode = 2;
  set.fire_rate = 1;
  mnw.prd = 0.03f;
  frames(1);
  mnw.fire_key_is_down = 1;
  auto gone = [] {
    int n = 0;
    for (int b = 0; b < 4; b++) n += wpn[0][b].is_firing;
    return n;
  };
  frames(1);
  EXPECT_EQ(gone(), 1);
  frames(16);
  EXPECT_EQ(gone(), 1);
  frames(1);
  EXPECT_EQ(gone(), 2);
  frames(17);
  EXPECT_EQ(gone(), 3);
  mnw.fire_key_is_down = 0;
  frames(40);
  EXPECT_EQ(gone(), 3) << "nothing goes without the key";
}

// ===========================================================================
// Missiles
// ===========================================================================

// A tail-finned missile: a flat pair and an upper and lower fin 1.3 m behind
// the centre of gravity, a 2.5 s motor, unequal inertias.
void make_missile(int b, int kind)
{
  wepn_struct& w = wpn[0][b];
  w.type = kind;
  w.weapon_mass = 85;
  w.mis_drag_co = 0.4f;
  w.s_frn = 0.02f;
  w.s_sid = 0.6f;
  w.s_top = 0.55f;
  w.Z_body_aero = -0.15f;
  w.Y_body_aero = 0.01f;
  w.Jxx_unitmass = 0.78f;
  w.Jyy_unitmass = 0.74f;
  w.Jzz_unitmass = 0.006f;
  for (int k = 0; k < 2; k++) {
    w.mis_fin_z[k] = 1.3f;
    w.mis_fin_cr[k] = 0.25f;
    w.mis_fin_ct[k] = 0.12f;
    w.mis_fin_semilen[k] = 0.2f;
    w.mis_fin_sweep[k] = 30;
    w.mis_fin_steer[k] = 12;
  }
  w.mis_fin_dihed[1][0] = 90;    // the left fin of set 1 stands up
  w.mis_fin_dihed[1][1] = -90;   // its right fin hangs down
  w.mis_thrust[0] = 6000;
  w.mis_duration[0] = 2.5f;
  w.mis_crat_per_deg_bore = 0.05f;
  w.mis_crat_per_degpersec = 0.01f;
}

TEST_F(Weapons, AHomingMissileTurnsTowardItsTargetAndAnUnguidedStoreDoesNot)
{
  // The target 4 km off, 35 degrees right or 40 left of the launch heading
  // of 20, 150 m higher, hovering (no lead to aim off by).
  struct {
    int kind;
    float off;      // degrees of the target off the nose
    int turns;      // +1 right, -1 left, 0 keeps the heading
  } cases[] = {
    {8, 35, 1}, {9, -40, -1}, {22, 35, 0}, {14, -40, 0},
  };
  for (auto& c : cases) {
    SetUp();
    place(0, 0, 4000, 0, 240, 2, 20, 0);
    const float brg = (20 + c.off) * (float)kDeg;
    place(1, 4000 * sinf(brg), 4150, -4000 * cosf(brg), 0, 0, 20, 0);
    set.p_targ = 1;
    make_missile(3, c.kind);
    pln[0].Xwpn_att[3] = 2.1f;
    pln[0].Ywpn_att[3] = -0.4f;
    set.mis_armed = 1;
    set.bom_armed = 1;
    frames(1);
    mnw.fire_key_is_down = 1;
    frames(250);
    const wepn_struct& w = wpn[0][3];
    ASSERT_NE(w.type, 0) << "still flying";
    const float turned = wrap_heading(w.psi - 20);
    const float path = atan2f(w.vx, -w.vz) / (float)kDeg - 20;
    for (float v : {w.x, w.y, w.z, w.vx, w.vy, w.vz, w.Prad, w.Qrad, w.Rrad})
      EXPECT_TRUE(std::isfinite(v)) << c.kind;
    if (c.turns == 0) {
      EXPECT_NEAR(turned, 0, 0.5f) << c.kind;
      EXPECT_NEAR(path, 0, 0.5f) << c.kind;
    } else {
      EXPECT_GT(turned * c.turns, 8) << c.kind << " heading";
      EXPECT_GT(path * c.turns, 5) << c.kind << " flight path";
      // The flight path now points nearer the target than the launch did.
      const float los = atan2f(flt[1].x - w.x, -(flt[1].z - w.z)) / (float)kDeg;
      EXPECT_LT(fabsf(wrap_heading(los - 20 - path)), fabsf(c.off) - 5) << c.kind;
      EXPECT_NEAR(w.del_psi, wrap_heading(los - w.psi), 0.5f) << c.kind;
      EXPECT_GT(w.dist_targ, 0);
    }
  }
}

TEST_F(Weapons, AimPointLeadIsCappedAtTenSecondsAndBearingsWrap)
{
  // Target dead behind-left: bearing 190 from heading 0 gives -170; 5 km
  // away at 250 m/s the lead would be 20 s and is held at 10.
  place(0, 0, 4000, 0, 250, 0, 0, 0);
  place(1, 5000 * sinf(190 * (float)kDeg), 4000, -5000 * cosf(190 * (float)kDeg), 0, 0, 0, 0);
  flt[1].vx = flt[1].vy = flt[1].vz = 0;
  set.p_targ = 1;
  make_missile(0, 10);
  set.mis_armed = 1;
  frames(1);
  mnw.fire_key_is_down = 1;
  frames(1);
  const wepn_struct& w = wpn[0][0];
  EXPECT_NEAR(w.del_psi, -170, 0.5f);
  EXPECT_NEAR(w.time_point, 10, 1e-4);
  EXPECT_NEAR(w.rudd_rat, -1, 1e-6);
}

TEST_F(Weapons, AMotorDropsFirstThenBurnsItsPhaseAlongTheNose)
{
  // No drag, no fins, no area: gravity and the motor only.  Phases of 1 s
  // at no thrust (a drop, trailing smoke) and 2 s at 5000 N.
  place(0, 0, 5000, 0, 200, 10, 60, 0);
  wepn_struct& w = wpn[0][6];
  w.type = 22;
  w.weapon_mass = 120;
  w.Jxx_unitmass = 0.8f;
  w.Jyy_unitmass = 0.7f;
  w.Jzz_unitmass = 0.02f;
  w.mis_duration[0] = 1;
  w.mis_duration[1] = 2;
  w.mis_thrust[1] = 5000;
  set.bom_armed = 1;
  frames(1);
  const float vx0 = w.vx, vy0 = w.vy, vz0 = w.vz;
  const long puffs = scn_puffs_spawned;
  mnw.fire_key_is_down = 1;
  frames(100);
  // After the drop phase: gravity alone.
  EXPECT_NEAR(w.vx, vx0, 1e-3);
  EXPECT_NEAR(w.vy, vy0 - kG * 1.0, 1e-2);
  EXPECT_NEAR(w.vz, vz0, 1e-3);
  EXPECT_NEAR(scn_puffs_spawned - puffs, 100, 1);
  frames(300);
  // 2 s at 5000 N on 120 kg along the nose (heading 60, pitch 10): 83.3
  // m/s, to a frame's worth.
  const double dv = 5000.0 / 120 * 2;
  const double nx = sin(60 * kDeg) * cos(10 * kDeg), ny = sin(10 * kDeg),
               nz = -cos(60 * kDeg) * cos(10 * kDeg);
  EXPECT_NEAR(w.vx - vx0, dv * nx, 0.5);
  EXPECT_NEAR(w.vy - vy0, dv * ny - kG * 4.0, 0.5);
  EXPECT_NEAR(w.vz - vz0, dv * nz, 0.5);
  EXPECT_NEAR(scn_puffs_spawned - puffs, 300, 2) << "smoke while any phase has time";
}

// ===========================================================================
// Stores let go at rest, and the planet
// ===========================================================================

TEST_F(Weapons, AStoreLetGoAtRestStaysANumber)
{
  // A hovering aircraft drops a finned store: no forward speed at all.
  place(0, 50, 600, 70, 0, 0, 135, 0);
  make_missile(2, 22);
  wpn[0][2].mis_thrust[0] = 0;
  wpn[0][2].mis_duration[0] = 0;
  set.bom_armed = 1;
  frames(1);
  mnw.fire_key_is_down = 1;
  frames(100);
  const wepn_struct& w = wpn[0][2];
  for (float v : {w.x, w.y, w.z, w.vx, w.vy, w.vz, w.Prad, w.Qrad, w.Rrad, w.the, w.psi, w.phi})
    EXPECT_TRUE(std::isfinite(v));
  // One second of fall in 100 steps, velocity first: g dt^2 n(n+1)/2 down,
  // the drag of a few metres a second hardly felt; the cross-flow on the
  // top area pushes it along its axis by centimetres only.
  EXPECT_NEAR(w.y, 600 - kG * 0.01 * 0.01 * 100 * 101 / 2, 0.1);
  EXPECT_NEAR(w.x, 50, 0.3);
  EXPECT_NEAR(w.z, 70, 0.3);
}

TEST_F(Weapons, AStoreInFlightNeedsAKnownPlanet)
{
  place(0, 0, 3000, 0, 100, 0, 0, 0);
  make_missile(0, 22);
  set.bom_armed = 1;
  frames(1);
  mnw.planet = 7;
  frames(3);   // carried stores do not ask
  EXPECT_EQ(wpn[0][0].is_firing, 0);
  mnw.fire_key_is_down = 1;
  EXPECT_EXIT(frames(1), ::testing::ExitedWithCode(1), "Bad planet type!");
}

}  // namespace
