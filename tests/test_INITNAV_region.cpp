// The region around the user's aircraft: when it moves by a tile and when it
// is loaded whole, what a shift carries into the new frame (and what it
// leaves alone), the weather field moving with it, the local airports with
// their menus and the radio-busy factor, the runway-strip and menu limits,
// the order the tiles are read in and the plugins' region event.  The world
// tables are filled by hand; tiles come from an empty scenery folder (flat
// sea) unless a test writes one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INITNAV.h"
#include "KL_BIG_FUN_tile.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"
#include "Kl_MNW.h"
#include "SCN_START.h"
#include "glue.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

static int region_events = 0, other_events = 0;
static int count_event(int event, float, float, intptr_t, intptr_t)
{
  (event == 6 ? region_events : other_events)++;
  return 1;
}

static std::vector<std::string> tiles_tried;
static void note_tile(const char* path, int)
{
  std::string p = path;
  const size_t slash = p.find_last_of("/\\:");
  p = p.substr(slash + 1);
  if (tiles_tried.empty() || tiles_tried.back() != p) tiles_tried.push_back(p);
}

class Region : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("av_region_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Earth");
    fs::create_directories(dir / "Mars");
    fs::create_directories(dir / "Custom");
    if (xer) fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
    inf_use = 0;
    KL_init_constants();
    mnw.planet = 0;
    snprintf(ear_path, KL_STR, "%s/Earth/", dir.c_str());
    snprintf(mar_path, KL_STR, "%s/Mars/", dir.c_str());
    snprintf(cus_path, KL_STR, "%s/Custom/", dir.c_str());
    cd_path[0] = 0;
    memset(flt, 0, sizeof flt);
    memset(&pat, 0, sizeof pat);
    memset(&scn, 0, sizeof scn);
    memset(wpn, 0, sizeof wpn);
    memset(bro, 0, sizeof bro);
    clear_world_tables(0);
    reset_object_tables();   // as the general initialisation leaves them
    msc.radio_busy_fac = 0;
    msc.loc_apt_wrl = -1;
    env.lat_sou = 33;
    env.lon_wes = -119;
    flt[0].y = 100;
    region_events = other_events = 0;
    avlmEventHook = count_event;
    tiles_tried.clear();
    tile_open_probe = nullptr;
  }
  void TearDown() override
  {
    avlmEventHook = nullptr;
    tile_open_probe = nullptr;
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }
  std::string error_out()
  {
    fflush(xer);
    std::ifstream in(dir / "Error.out");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static size_t count_of(const std::string& text, const std::string& what)
  {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
  }
};

// ---------------------------------------------------------------------------
// The shift test
// ---------------------------------------------------------------------------

// Which way a load went, seen from the cached map indices a shift moves:
// 0 none, 1 whole, 2 west, 3 east, 4 north, 5 south.
struct shift_case {
  int planet;
  float sou, wes;      // corner before
  float lat, lon;      // aircraft
  int kind;
  float new_sou, new_wes;
};

TEST_F(Region, ShiftsByOneTileNearAnEdgeAndRecentresFarOutside)
{
  const shift_case cases[] = {
      // Earth, region 33..35 N, 119..116 W: bands 0.95 (west, east), 0.475 (south, north).
      {0, 33, -119, 34.0f, -117.5f, 0, 33, -119},     // the centre
      {0, 33, -119, 34.2f, -118.1f, 2, 33, -120},     // 0.9 from the west edge
      {0, 33, -119, 33.9f, -116.9f, 3, 33, -118},     // 0.9 from the east edge
      {0, 33, -119, 33.4f, -117.3f, 5, 32, -119},     // 0.4 from the south edge
      {0, 33, -119, 34.6f, -117.7f, 4, 34, -119},     // 0.4 from the north edge
      {0, 33, -119, 33.4f, -118.1f, 2, 33, -120},     // a corner: west is tested first
      {0, 33, -119, 34.1f, -119.03f, 2, 33, -120},    // just outside, within 0.05: still a shift
      {0, 33, -119, 34.1f, -120.1f, 1, 33, -122},     // 1.1 outside: whole, around the aircraft
      {0, 33, -119, 36.2f, -117.6f, 1, 35, -119},     // 1.2 north of the region
      // The antimeridian: east of 178 E lies 179 W; a corner west of -180 wraps.
      {0, 33, 178, 34.0f, -179.5f, 3, 33, 179},
      {0, 33, -180, 34.0f, -179.2f, 2, 33, 179},
      {0, 33, -119, 34.0f, -179.9f, 1, 33, -181},     // a whole load does not wrap
      // Mars, region 6 by 5 tiles: bands 2.375 (exact in binary) and 1.9.
      {1, 0, -10, 2.5f, -7.625f, 0, 0, -10},          // exactly on the band: no shift
      {1, 0, -10, 2.5f, -7.7f, 2, 0, -11},
      {1, 0, -10, 4.0f, -7.0f, 4, 1, -10},
      {1, -30, 40, -28.5f, 43.0f, 5, -31, 40},
  };
  for (const shift_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "planet " << c.planet << " aircraft " << c.lat << ", "
                                    << c.lon);
    mnw.planet = c.planet;
    env.lat_sou = c.sou;
    env.lon_wes = c.wes;
    mnw.ic_plot = mnw.i1_plot = mnw.i2_plot = 1000;
    mnw.jc_plot = mnw.j1_plot = mnw.j2_plot = 2000;
    region_events = 0;
    check_for_shift(c.lat, c.lon);
    const int fi = file_imax[c.planet], fj = file_jmax[c.planet];
    int kind = region_events ? 1 : 0;
    if (mnw.ic_plot == 1000 + fi) kind = 2;
    if (mnw.ic_plot == 1000 - fi) kind = 3;
    if (mnw.jc_plot == 2000 - fj) kind = 4;
    if (mnw.jc_plot == 2000 + fj) kind = 5;
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(region_events, c.kind ? 1 : 0);
    EXPECT_EQ(env.lat_sou, c.new_sou);
    EXPECT_EQ(env.lon_wes, c.new_wes);
    EXPECT_EQ(mnw.i1_plot, mnw.ic_plot);
    EXPECT_EQ(mnw.j2_plot, mnw.jc_plot);
  }
}

TEST_F(Region, RegionCodeDecodesBackToTheCorner)
{
  struct {
    float sou, wes;
    int code;
  } cases[] = {
      {33, -118, 2331118},   // 118 + 33 x 10000 + 2 x 1000000 + 1 x 1000
      {-34, 151, 1342151},
      {0, 0, 2002000},
      {-90, -181, 1901181},
      {89, 179, 2892179},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(region_ref_code(c.sou, c.wes), c.code);
    float sou, wes;
    region_ref_corner(c.code, &sou, &wes);
    EXPECT_EQ(sou, c.sou);
    EXPECT_EQ(wes, c.wes);
  }
  // A shift leaves every replay record carrying the new corner's code.
  pat.snap[17].net_time = 5;
  pat.snap[17].latlonrefcode = region_ref_code(33, -119);
  check_for_shift(34.5f, -118.2f);   // west
  ASSERT_EQ(env.lon_wes, -120);
  float sou, wes;
  region_ref_corner(pat.snap[17].latlonrefcode, &sou, &wes);
  EXPECT_EQ(sou, env.lat_sou);
  EXPECT_EQ(wes, env.lon_wes);
}

// ---------------------------------------------------------------------------
// Re-basing
// ---------------------------------------------------------------------------

static void geo_of(double x, double y, double z, double* lat, double* lon, double* el)
{
  latlonel_with_xyz_d(lat, lon, el, x, y, z);
}

// Metres between two geographic points on the Earth's sphere (small
// differences), elevation included.
static double metres_apart(double la1, double lo1, double el1, double la2, double lo2, double el2)
{
  const double R = 6378145.0, d2r = M_PI / 180;
  const double dn = (la2 - la1) * d2r * R, de = (lo2 - lo1) * d2r * R * cos(la1 * d2r);
  return sqrt(dn * dn + de * de + (el2 - el1) * (el2 - el1));
}

TEST_F(Region, WestShiftCarriesEveryStoredPositionIntoTheNewFrame)
{
  // Aircraft in every slot, spread unevenly over the region and the heights.
  double la0[ACFT_SLOTS], lo0[ACFT_SLOTS], el0[ACFT_SLOTS];
  for (int s = 0; s < ACFT_SLOTS; s++) {
    flit_struct& f = flt[s];
    f.double_x = -95000.0 + 23456.7 * s;
    f.double_y = 30.0 + 1400.5 * s * s;
    f.double_z = 80000.0 - 17321.3 * s;
    f.x = (float)f.double_x;
    f.y = (float)f.double_y;
    f.z = (float)f.double_z;
    f.vx = 40.0f + s;
    f.vy = -3.5f;
    f.vz = -120.0f + 7 * s;
    f.i = 37 + s;
    f.j = 211 - s;
    f.the = 2.0f + s;
    f.psi = 10.0f + 43 * s;
    f.phi = -5.0f + 3 * s;
    geo_of(f.double_x, f.double_y, f.double_z, &la0[s], &lo0[s], &el0[s]);
  }
  // The angle between each aircraft's nose and its velocity, degrees.
  auto nose_to_velocity = [](const flit_struct& f) {
    const double d2r = M_PI / 180, t = f.the * d2r, p = f.psi * d2r;
    const double n[3] = {cos(t) * sin(p), sin(t), -cos(t) * cos(p)};
    const double v = sqrt(f.vx * f.vx + f.vy * f.vy + f.vz * f.vz);
    return acos((n[0] * f.vx + n[1] * f.vy + n[2] * f.vz) / v) / d2r;
  };
  auto wrap = [](double a) { return fmod(a + 540, 360) - 180; };
  double angle0[ACFT_SLOTS];
  for (int s = 0; s < ACFT_SLOTS; s++) angle0[s] = nose_to_velocity(flt[s]);
  // Slot 3 sits exactly over the old reference point (34 N, 117.5 W) at 1000 m.
  flt[3].double_x = flt[3].double_z = 0;
  flt[3].double_y = 1000;
  flt[3].x = flt[3].z = 0;
  flt[3].y = 1000;
  geo_of(0, 1000, 0, &la0[3], &lo0[3], &el0[3]);
  mnw.ic_plot = 12;
  mnw.i1_plot = 3;
  mnw.i2_plot = 40;
  mnw.jc_plot = 100;
  mnw.j1_plot = 90;
  mnw.j2_plot = 110;

  // Ordnance, stores, ships, smoke, camera, contrails and replay records,
  // each with one that must move and (where the rules say) one that must not.
  bro[5] = {};
  bro[5].type = 3;
  bro[5].x = 30000;
  bro[5].y = 2500;
  bro[5].z = -41000;
  bro[5].vx = 600;
  bro[6].type = 0;
  bro[6].x = 1234;
  wpn[2][23].type = 5;
  wpn[2][23].is_firing = 1;
  wpn[2][23].x = -60000;
  wpn[2][23].y = 800;
  wpn[2][23].z = 20000;
  wpn[2][22] = wpn[2][23];
  wpn[2][22].is_locked = 1;          // still on the aircraft: moved with it, not here
  wpn[2][24] = wpn[2][23];           // the designer's work record
  env.boat_x[4] = env.boat_z[4] = -9.9e9f;   // a ship to be placed anew
  env.boat_x[1] = -45000;   // still well inside the region after the shift
  env.boat_y[1] = -150;
  env.boat_z[1] = 52000;
  scn.s_age[7] = 2;
  scn.s_agemax[7] = 10;
  scn.s_x[7] = 10000;
  scn.s_y[7] = 600;
  scn.s_z[7] = 5000;
  scn.s_miny[7] = 550;
  scn.s_age[8] = 12;                 // burnt out
  scn.s_agemax[8] = 10;
  scn.s_x[8] = 777;
  scn.cont_inited[1][2][999] = 1;
  scn.cont_xyz[1][2][999][0] = -20000;
  scn.cont_xyz[3][3][0][0] = 888;    // a dead section
  con.spot_x = 15000;
  con.spot_z = -15000;
  pat.snap[4].net_time = 3;
  pat.snap[4].latlonrefcode = region_ref_code(33, -119);
  pat.snap[4].pln_loc[0] = 70000;
  pat.snap[4].pln_loc[1] = 3000;
  pat.snap[4].pln_loc[2] = -10000;
  pat.snap[5] = pat.snap[4];
  pat.snap[5].net_time = 0.01f;      // an empty slot of the ring

  auto geo_f = [](float x, float y, float z, double* g) { geo_of(x, y, z, &g[0], &g[1], &g[2]); };
  double g_bro[3], g_wpn[3], g_boat[3], g_puff[3], g_cont[3], g_pat[3];
  geo_f(bro[5].x, bro[5].y, bro[5].z, g_bro);
  geo_f(wpn[2][23].x, wpn[2][23].y, wpn[2][23].z, g_wpn);
  geo_f(env.boat_x[1], env.boat_y[1], env.boat_z[1], g_boat);
  geo_f(scn.s_x[7], scn.s_y[7], scn.s_z[7], g_puff);
  geo_f(-20000, 0, 0, g_cont);
  geo_f(70000, 3000, -10000, g_pat);
  const float puff_y0 = scn.s_y[7];

  env.lon_wes = -120;   // the caller moves the corner
  load_region(2, "shift check");
  ASSERT_EQ(region_events, 1);

  for (int s = 0; s < ACFT_SLOTS; s++) {
    SCOPED_TRACE(s);
    const flit_struct& f = flt[s];
    double la, lo, el;
    geo_of(f.double_x, f.double_y, f.double_z, &la, &lo, &el);
    EXPECT_LT(metres_apart(la0[s], lo0[s], el0[s], la, lo, el), 0.5);
    EXPECT_EQ(f.x, (float)f.double_x);
    EXPECT_EQ(f.z, (float)f.double_z);
    EXPECT_EQ(f.i, 37 + s + 150);
    EXPECT_EQ(f.j, 211 - s);
    // A velocity keeps its length; it only turns with the frame.
    const double v0 = sqrt(pow(40.0 + s, 2) + 3.5 * 3.5 + pow(-120.0 + 7 * s, 2));
    EXPECT_NEAR(sqrt(f.vx * f.vx + f.vy * f.vy + f.vz * f.vz), v0, 1e-3 * v0);
    // The nose turns with the velocity, so the aircraft meets the air as it
    // did: the heading turns (the frames' meridians meet at sin 34 degrees
    // a degree of longitude, well over a tenth of a degree) and the angle
    // between nose and velocity stays; the bank stays.
    EXPECT_GT(fabs(wrap(f.psi - (10.0 + 43 * s))), 0.1);
    EXPECT_NEAR(nose_to_velocity(f), angle0[s], 0.01);
    EXPECT_FLOAT_EQ(f.phi, -5.0f + 3 * s);
  }
  // The old reference point lies 1 degree east of the new one at 34 N:
  // x = (R + 1000) cos 34 sin 1 = 92297.94; with A = (R + 1000) cos 34 (cos 1)
  // - R cos 34 and B = R sin 34 - (R + 1000) sin 34: y = A cos 34 - B sin 34
  // = 332.23, z = A sin 34 + B cos 34 = -450.41.
  EXPECT_NEAR(flt[3].double_x, 92297.94, 0.5);
  EXPECT_NEAR(flt[3].double_y, 332.23, 0.5);
  EXPECT_NEAR(flt[3].double_z, -450.41, 0.5);
  EXPECT_EQ(mnw.ic_plot, 162);
  EXPECT_EQ(mnw.i1_plot, 153);
  EXPECT_EQ(mnw.i2_plot, 190);
  EXPECT_EQ(mnw.jc_plot, 100);
  EXPECT_EQ(mnw.j1_plot, 90);

  auto moved_within = [](float x, float y, float z, const double* g) {
    double la, lo, el;
    geo_of(x, y, z, &la, &lo, &el);
    return metres_apart(g[0], g[1], g[2], la, lo, el);
  };
  EXPECT_LT(moved_within(bro[5].x, bro[5].y, bro[5].z, g_bro), 0.5);
  EXPECT_NEAR(sqrt(bro[5].vx * bro[5].vx + bro[5].vy * bro[5].vy + bro[5].vz * bro[5].vz), 600, 0.5);
  EXPECT_LT(moved_within(wpn[2][23].x, wpn[2][23].y, wpn[2][23].z, g_wpn), 0.5);
  EXPECT_LT(moved_within(env.boat_x[1], env.boat_y[1], env.boat_z[1], g_boat), 0.5);
  EXPECT_LT(moved_within(scn.s_x[7], scn.s_y[7], scn.s_z[7], g_puff), 0.5);
  EXPECT_NEAR(scn.s_miny[7] - scn.s_y[7], 550 - puff_y0, 1e-3);
  EXPECT_LT(moved_within(scn.cont_xyz[1][2][999][0], scn.cont_xyz[1][2][999][1],
                         scn.cont_xyz[1][2][999][2], g_cont),
            0.5);
  EXPECT_LT(moved_within(pat.snap[4].pln_loc[0], pat.snap[4].pln_loc[1], pat.snap[4].pln_loc[2],
                         g_pat),
            0.5);
  EXPECT_GT(con.spot_x, 15000 + 90000);

  // Left alone: a free ring entry, a store still on its hard point, the
  // work record, a burnt-out puff, a dead contrail section, an empty replay
  // slot.
  EXPECT_EQ(bro[6].x, 1234);
  // The ship that was to be placed anew is placed, in the new region.
  EXPECT_TRUE(xyz_inregion(env.boat_x[4], env.boat_y[4], env.boat_z[4], 0.1f));
  EXPECT_EQ(wpn[2][22].x, -60000);
  EXPECT_EQ(wpn[2][24].x, -60000);
  EXPECT_EQ(scn.s_x[8], 777);
  EXPECT_EQ(scn.cont_xyz[3][3][0][0], 888);
  EXPECT_EQ(pat.snap[5].pln_loc[0], 70000);
  EXPECT_EQ(pat.snap[5].latlonrefcode, region_ref_code(33, -119));
}

// ---------------------------------------------------------------------------
// Weather field
// ---------------------------------------------------------------------------

TEST_F(Region, WeatherCellsMoveWithTheShiftAndOnlyTheNewTilesAreMade)
{
  // Earth: cells i 0..384 (three tiles west to east), j 0..256.
  auto mark = [](int i, int j) { return 0.001f * i + 0.000001f * j + 5; };
  struct {
    int kind;
    int di, dj;             // kept cell (i, j) now holds the old (i + di, j + dj)
    int new_i0, new_j0;     // the block made anew: columns from new_i0, rows from new_j0
    int new_i1, new_j1;
  } cases[] = {
      {2, -128, 0, 0, 0, 128, 256},
      {3, 128, 0, 256, 0, 384, 256},
      {4, 0, 128, 0, 128, 384, 256},
      {5, 0, -128, 0, 0, 384, 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    for (int i = 0; i <= 384; i++)
      for (int j = 0; j <= 256; j++) wxr[i][j] = mark(i, j);
    env.lat_sou = 33;
    env.lon_wes = -119;
    if (c.kind == 2) env.lon_wes -= 1;
    if (c.kind == 3) env.lon_wes += 1;
    if (c.kind == 4) env.lat_sou += 1;
    if (c.kind == 5) env.lat_sou -= 1;
    load_region(c.kind, "shift check");
    int kept = 0;
    for (int i = 0; i <= 384; i++)
      for (int j = 0; j <= 256; j++) {
        const bool made = i >= c.new_i0 && i <= c.new_i1 && j >= c.new_j0 && j <= c.new_j1;
        if (made) {   // generated anew: a weather value, not an old mark (5 and above)
          ASSERT_GE(wxr[i][j], 0) << i << ", " << j;
          ASSERT_LE(wxr[i][j], 1) << i << ", " << j;
        } else {
          ASSERT_EQ(wxr[i][j], mark(i + c.di, j + c.dj)) << i << ", " << j;
          kept++;
        }
      }
    EXPECT_GT(kept, 0);
  }
  // A whole load makes every tile.
  for (int i = 0; i <= 384; i++)
    for (int j = 0; j <= 256; j++) wxr[i][j] = 7;
  load_region(1, "init");
  for (int i = 0; i <= 384; i += 7)
    for (int j = 0; j <= 256; j += 5) {
      ASSERT_GE(wxr[i][j], 0) << i << ", " << j;
      ASSERT_LE(wxr[i][j], 1) << i << ", " << j;
    }
}

// ---------------------------------------------------------------------------
// Airports, runways and navigation aids of the region
// ---------------------------------------------------------------------------

static int add_airport(const char* id, const char* name, float h)
{
  const int a = ++apt_wrl_max;
  snprintf(apt_id[a], APT_ID_LEN, "%s", id);
  snprintf(apt_name[a], APT_NAME_LEN, "%s", name);
  apt_h[a] = h;
  apt_lo_ind[a] = rwy_wrl_max + 1;
  apt_hi_ind[a] = rwy_wrl_max;
  return a;
}

static int add_runway(int a, const char* num, float lat, float lon, float hdng, float len, float width)
{
  const int r = ++rwy_wrl_max;
  apt_hi_ind[a] = r;
  snprintf(rwy_numstr[r], RWY_NUM_LEN, "%s", num);
  rwy_lat[r] = lat;
  rwy_lon[r] = lon;
  rwy_hdng[r] = hdng;
  rwy_len[r] = len;
  rwy_width[r] = width;
  rwy_code[r] = 1111111;   // asphalt; no slope indicator, runway or approach lights
  rwy_disp[r] = rwy_blast[r] = 0;
  return r;
}

static void add_aid(int type, const char* name, float lat, float lon)
{
  const int k = ++nav_wrl_max;
  nav_type[k] = type;
  snprintf(nav_name[k], NAV_NAME_LEN, "%s", name);
  nav_lat[k] = lat;
  nav_lon[k] = lon;
}

TEST_F(Region, LocalAirportsGetTheirMenusRunwayEndsAndTheRadioFactor)
{
  const int far_away = add_airport("KFAR", "FAR AWAY", 10);
  add_runway(far_away, "04x", 40.0f, -100.0f, 40, 2500, 45);
  const int big = add_airport("KBIG", "BIG FIELD", 300);
  add_runway(big, "09L", 34.10f, -117.80f, 90, 3000, 45);
  add_runway(big, "xxx", 34.11f, -117.80f, 0, 400, 20);
  add_runway(big, "18x", 34.12f, -117.79f, 180, 100, 30);     // under 500 ft: a pad
  const int small = add_airport("KSML", "SMALL STRIP", 900);
  add_runway(small, "36x", 33.5f, -116.5f, 0, 2000, 30);
  const int edge = add_airport("KEDG", "ON THE EDGE", 5);     // first record on the corner
  add_runway(edge, "27x", 35.0f, -119.0f, 270, 160, 20);      // 525 ft: not a pad
  add_aid(3, "IN VOR", 34.5f, -118.0f);
  add_aid(3, "OUT VOR", 36.5f, -118.0f);
  add_aid(2, "IN NDB", 33.2f, -116.2f);
  fix_wrl_max = 1;
  fix_lat[0] = 34;
  fix_lon[0] = -117;
  fix_lat[1] = 32.9f;
  fix_lon[1] = -117;
  msc.radio_busy_fac = 0.25f;
  // Left over from a region before: a runway item beyond what this one lists.
  snprintf(mnw.item_name[20][7], MENU_TXT, "OLD");
  snprintf(mnw.item_name[8][3], MENU_TXT, "OLD AIRPORT");

  load_region(1, "init");

  EXPECT_EQ(apt_inreg[far_away], 0);
  EXPECT_EQ(apt_inreg[big], 1);
  EXPECT_EQ(apt_inreg[edge], 1);
  EXPECT_EQ(nav_inreg[nav_wrl_max - 1], 0);
  EXPECT_EQ(fix_inreg[0], 1);
  EXPECT_EQ(fix_inreg[1], 0);
  ASSERT_EQ(apt_lcl_max, 2);
  EXPECT_EQ(apt_lcl_to_wrl[0], big);
  EXPECT_EQ(apt_lcl_to_wrl[1], small);
  EXPECT_EQ(apt_lcl_to_wrl[2], edge);

  // Local airport n: items n of menus 8, 9, 10, 11 and 5.
  const int menus[5] = {8, 9, 10, 11, 5}, codes[5] = {800, 900, 1000, 1100, 500};
  for (int k = 0; k < 5; k++) {
    SCOPED_TRACE(menus[k]);
    EXPECT_STREQ(mnw.item_name[menus[k]][1], "SMALL STRIP");
    EXPECT_EQ(mnw.item_code[menus[k]][1], codes[k] + 1);
    EXPECT_EQ(mnw.item_code[menus[k]][2], codes[k] + 2);
  }
  EXPECT_STREQ(mnw.item_name[8][3], "");

  // Runway ends: record r of airport n as items 2r and 2r + 1 of sub-menus
  // 20 + n, 120 + n, 220 + n under items 900 + n, 1000 + n, 1100 + n.
  struct {
    int menu, item, code;
    const char* text;
  } items[] = {
      {20, 0, 2000, "RWY 09L"},   {20, 1, 2001, "RWY 27R"},   {20, 2, 0, ""},
      {20, 4, 2004, "PAD 18"},    {20, 5, 2005, "PAD 36"},    {20, 7, 0, ""},
      {120, 1, 12001, "RWY 27R"}, {220, 4, 22004, "PAD 18"},  {21, 0, 2100, "RWY 36"},
      {121, 1, 12101, "RWY 18"},  {222, 0, 22200, "RWY 27"},  {222, 1, 22201, "RWY 09"},
  };
  for (const auto& it : items) {
    SCOPED_TRACE(testing::Message() << it.menu << " item " << it.item);
    EXPECT_STREQ(mnw.item_name[it.menu][it.item], it.text);
    if (it.code) {
      EXPECT_EQ(mnw.item_code[it.menu][it.item], it.code);
    }
  }
  EXPECT_EQ(mnw.menu_prnt[20], 9);
  EXPECT_EQ(mnw.menu_prnt[121], 10);
  EXPECT_EQ(mnw.menu_prnt[222], 11);
  EXPECT_EQ(mnw.menu_prnt[23], -1);   // no airport 3
  EXPECT_EQ(mnw.menux1[23], -9999);

  // (0.25 carried + 3 airports + 3000 + 100 + 2000 + 160 m of runway) / 200000.
  EXPECT_NEAR(msc.radio_busy_fac, (0.25 + 3 + 5260) / 200000, 1e-7);

  EXPECT_STREQ(mnw.item_name[12][0], "IN VOR");
  EXPECT_EQ(mnw.item_code[12][0], 1200);
  EXPECT_EQ(vor_to_index[0], nav_wrl_max - 2);
  EXPECT_STREQ(mnw.item_name[12][1], "");
  EXPECT_STREQ(mnw.item_name[13][0], "IN NDB");
  EXPECT_EQ(mnw.item_code[13][0], 1300);

  // Each runway record its region runway index, each with a strip.
  // Five records in the region: three of the big field, one each of the
  // others (the far airport's record gets none).
  EXPECT_EQ(ram.geo_runways_used, 4);
  EXPECT_EQ(rwy_geo_ind[apt_lo_ind[big] + 2], 2);
  EXPECT_EQ(rwy_geo_ind[apt_lo_ind[edge]], 4);
  EXPECT_GE(ram.runway_polys_used, 2 * 5 - 1);
  EXPECT_LT(geo_lo_run[4], geo_hi_run[4]);
  EXPECT_EQ(geo_hi_run[4], ram.runway_polys_used);
}

TEST_F(Region, TooManyRunwaysStopAtTheTablesWithOneAlertAndMenusStayInTheirTables)
{
  // Five airports of 420 short records each: 2100 records for 2000 strips,
  // and far more ends than a menu has items.
  for (int a = 0; a < 5; a++) {
    const int apt = add_airport("KMNY", "MANY", 100);
    for (int r = 0; r < 420; r++)
      add_runway(apt, r % 2 ? "01x" : "19x", 33.3f + 0.3f * a, -118.5f + 0.001f * r, 10, 30, 30);
  }
  load_region(1, "init");
  EXPECT_EQ(count_of(error_out(), "Too many runways in the region!"), 1u);
  EXPECT_EQ(ram.geo_runways_used, GEO_RUNWAYS - 1);
  EXPECT_EQ(rwy_geo_ind[GEO_RUNWAYS - 1], GEO_RUNWAYS - 1);
  EXPECT_EQ(rwy_geo_ind[GEO_RUNWAYS], -1);
  EXPECT_EQ(rwy_geo_ind[rwy_wrl_max], -1);
  EXPECT_LE(geo_hi_run[GEO_RUNWAYS - 1], ram.runway_polys_used);
  ASSERT_EQ(apt_lcl_max, 4);
  // The first 50 records (30 m long: pads) fill items 0..99; the rest are
  // not listed.
  EXPECT_STREQ(mnw.item_name[24][98], "PAD 01");
  EXPECT_STREQ(mnw.item_name[24][99], "PAD 19");
  EXPECT_EQ(mnw.item_code[224][99], 22000 + 400 + 99);
  EXPECT_EQ(count_of(error_out(), "out of range"), 0u);
}

// ---------------------------------------------------------------------------
// Tiles and the plugins' event
// ---------------------------------------------------------------------------

TEST_F(Region, TilesAreReadRowByRowFromTheSouthWestAndEachLoadTellsThePlugins)
{
  tile_open_probe = note_tile;
  load_region(1, "init");
  const std::vector<std::string> whole = {"+33-119.env", "+33-118.env", "+33-117.env",
                                          "+34-119.env", "+34-118.env", "+34-117.env"};
  EXPECT_EQ(tiles_tried, whole);
  EXPECT_EQ(region_events, 1);
  EXPECT_EQ(other_events, 0);

  // A shift north reads every tile of the new region again.
  tiles_tried.clear();
  env.lat_sou = 34;
  load_region(4, "shift check");
  const std::vector<std::string> north = {"+34-119.env", "+34-118.env", "+34-117.env",
                                          "+35-119.env", "+35-118.env", "+35-117.env"};
  EXPECT_EQ(tiles_tried, north);
  EXPECT_EQ(region_events, 2);

  // Mars: 30 tiles, the first row west to east, then the next row.
  mnw.planet = 1;
  env.lat_sou = -3;
  env.lon_wes = 10;
  tiles_tried.clear();
  load_region(1, "switch planet");
  ASSERT_EQ(tiles_tried.size(), 30u);
  EXPECT_EQ(tiles_tried[0], "-03+010.env");
  EXPECT_EQ(tiles_tried[5], "-03+015.env");
  EXPECT_EQ(tiles_tried[6], "-02+010.env");
  EXPECT_EQ(tiles_tried[29], "+01+015.env");
  EXPECT_EQ(region_events, 3);
}

TEST_F(Region, ATileFileLandsAtItsPlaceInTheGridAndSetsTheHeightRange)
{
  // One tile, the region's north-east one (34 N, 117 W), rising eastward;
  // every other tile is sea.
  tile_edit.map_lat_file = 34;
  tile_edit.map_lon_file = -117;
  for (int i = 0; i <= 150; i++)
    for (int j = 0; j <= 200; j++) {
      planelat[i][j] = 34 + j / 200.0f;
      planelon[i][j] = -117 + i / 150.0f;
      planexyz[i][j][1] = 20.0f + 4 * i + j;
      code_to_state(&landuse[i][j], planest[i][j], &tex_polys[i][j], &i_in[i][j], &j_in[i][j],
                    &ter_body_id[i][j], 100000 + 3, 650);
    }
  tile_obj_max = -1;
  for (int& m : tile_line_max) m = -1;
  char name[32];
  return_latlon_str_ENV(34, -117, name);
  std::string n = name;
  n[n.find('\\')] = '/';
  fs::create_directories((dir / "Earth" / n).parent_path());
  mnw.custom_scene_path[0] = 0;
  write_anything(200);
  ASSERT_TRUE(fs::exists(dir / "Earth" / n));

  load_region(1, "init");
  EXPECT_EQ(landuse[300 + 10][200 + 20], 3);
  EXPECT_EQ(landuse[10][20], 15);
  EXPECT_EQ(landuse[299][199], 15);
  // The top node (i 150, j 200) stands 20 + 600 + 200 = 820 m up; the sea
  // and the curvature of the region hold the lowest below 0.
  double lat, lon, el;
  latlonel_with_xyz_d(&lat, &lon, &el, planexyz[450][400][0], planexyz[450][400][1],
                      planexyz[450][400][2]);
  EXPECT_NEAR(el, 820, 0.5);
  EXPECT_NEAR(mnw.map_max_elev, 821, 0.01);
  EXPECT_NEAR(mnw.map_min_elev, -1, 0.01);
  EXPECT_GE(env.max_h, planexyz[450][400][1]);
  EXPECT_LT(env.min_h, 0);
  EXPECT_EQ(mnw.road_max, -1);
}
