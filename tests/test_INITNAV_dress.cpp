// What the region load lays over the tiles: hangars and towers at the
// airports, the navigation aids' antennas, a tile's own objects and line
// features, the fire, the ships and the highway cars, the instances sorted
// by texture with their lit sheets and normals, the object tables' checks,
// and the planet mesh.  The world tables are filled by hand; tiles come
// from an empty scenery folder (flat sea) unless a test writes one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "GENWRLD_obj.h"
#include "INITNAV.h"
#include "INLINE.h"
#include "KL_BIG_FUN_tile.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"
#include "Kl_MNW.h"
#include "glue.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

int no_tex(int, int, const char*) { return 1; }
void no_load(int, const char*) {}

class Dress : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("av_dress_" + std::to_string(getpid()));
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
    memset(planenrml, 0, sizeof planenrml);
    clear_world_tables(0);
    reset_object_tables();
    obj_tex_loader = no_tex;
    tile_tex_loader = no_load;
    msc.loc_apt_wrl = -1;
    env.lat_sou = 33;
    env.lon_wes = -119;
    flt[0].y = 100;
    for (auto& b : env.boat_x) b = 0;
    for (auto& b : env.boat_z) b = 0;
  }
  void TearDown() override
  {
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }

  // Writes tile (lat0, lon0) into the planet's folder: land at `el` metres
  // (water where `wet` says), the objects and the road chains given as
  // latitude, longitude and chain-end flag.
  void write_tile(int lat0, int lon0, float el, const std::vector<tile_obj_struct>& objs,
                  const std::vector<tile_line_struct>& roads,
                  std::function<bool(int, int)> wet = nullptr)
  {
    tile_edit.map_lat_file = lat0;
    tile_edit.map_lon_file = lon0;
    for (int i = 0; i <= 150; i++)
      for (int j = 0; j <= 200; j++) {
        planelat[i][j] = lat0 + j / 200.0f;
        planelon[i][j] = lon0 + i / 150.0f;
        planexyz[i][j][1] = el;
        const int use = (wet && wet(i, j)) ? 15 : 3;
        code_to_state(&landuse[i][j], planest[i][j], &tex_polys[i][j], &i_in[i][j], &j_in[i][j],
                      &ter_body_id[i][j], 400000 + use, 650);
      }
    tile_obj_max = -1;
    for (const auto& o : objs) tile_obj[++tile_obj_max] = o;
    for (int& m : tile_line_max) m = -1;
    for (const auto& r : roads) tile_line[0][++tile_line_max[0]] = r;
    for (auto& t : tile_edit.texpath) snprintf(t, TILE_NAME_LEN, "Untitled");
    char name[32];
    return_latlon_str_ENV(lat0, lon0, name);
    std::string n = name;
    n[n.find('\\')] = '/';
    fs::create_directories((dir / "Earth" / n).parent_path());
    mnw.custom_scene_path[0] = 0;
    write_anything(200);
    ASSERT_TRUE(fs::exists(dir / "Earth" / n));
  }
};

int add_airport(const char* id, float h, int bld, int twr)
{
  const int a = ++apt_wrl_max;
  snprintf(apt_id[a], APT_ID_LEN, "%s", id);
  snprintf(apt_name[a], APT_NAME_LEN, "%s FIELD", id);
  apt_h[a] = h;
  apt_bld[a] = bld;
  apt_twr[a] = twr;
  apt_lo_ind[a] = rwy_wrl_max + 1;
  apt_hi_ind[a] = rwy_wrl_max;
  return a;
}

int add_runway(int a, const char* num, float lat, float lon, float hdng, float len, float width)
{
  const int r = ++rwy_wrl_max;
  apt_hi_ind[a] = r;
  snprintf(rwy_numstr[r], RWY_NUM_LEN, "%s", num);
  rwy_lat[r] = lat;
  rwy_lon[r] = lon;
  rwy_hdng[r] = hdng;
  rwy_len[r] = len;
  rwy_width[r] = width;
  rwy_code[r] = 1111111;   // asphalt, no lights
  rwy_disp[r] = rwy_blast[r] = 0;
  return r;
}

int add_aid(int type, float lat, float lon, float h, float hdng)
{
  const int k = ++nav_wrl_max;
  nav_type[k] = type;
  snprintf(nav_name[k], NAV_NAME_LEN, "AID %d", k);
  nav_lat[k] = lat;
  nav_lon[k] = lon;
  nav_h[k] = h;
  nav_hdng[k] = hdng;
  return k;
}

// The instances whose definition was made for `key`, in table order.
std::vector<int> instances_of(const char* key)
{
  std::vector<int> out;
  for (int k = 0; k <= mnw.mas_max; k++)
    if (!strcmp(obj_path[mas_obj[k]], key)) out.push_back(k);
  return out;
}

// The direction straight up from the planet's centre at (lat, lon), in the
// local axes (x east, y up, z south) of the reference point (lat0, lon0).
void radial_local(double lat, double lon, double lat0, double lon0, double* out)
{
  const double d = M_PI / 180, f = lat * d, f0 = lat0 * d, dl = (lon - lon0) * d;
  out[0] = cos(f) * sin(dl);
  out[1] = cos(f) * cos(dl) * cos(f0) + sin(f) * sin(f0);
  out[2] = sin(f0) * cos(f) * cos(dl) - cos(f0) * sin(f);
}

}  // namespace

// ---------------------------------------------------------------------------
// Airport buildings
// ---------------------------------------------------------------------------

TEST_F(Dress, HangarsAndTowerStandInTheirRowOffTheRunwaysAndAwayFromTheEdge)
{
  // Heading east: the row starts 4.2 x 30 = 126 m to the right (south) and
  // 0.35 x 2000 = 700 m back (west), and runs east.  A second runway
  // crosses the second hangar's spot.
  const int big = add_airport("KBLD", 300, 1, 1);
  const int r0 = add_runway(big, "09", 34.2f, -117.9f, 90, 2000, 30);
  float cx, cy, cz;
  xyz_with_latlonel(&cx, &cy, &cz, rwy_lat[r0], rwy_lon[r0], 0);
  float clat, clon, cel;
  latlonel_with_xyz(&clat, &clon, &cel, cx - 610, cy, cz + 126);
  add_runway(big, "01", clat, clon, 0, 600, 30);
  // Heading north 0.0075 degree short of the north edge's 0.01 band: only
  // the first hangar (305 m back, 0.00274 degree south) lies inside it.
  const int edge = add_airport("KEDG", 50, 1, 1);
  const int r2 = add_runway(edge, "36", 35 - 0.0075f, -118.5f, 0, 1000, 20);
  const int none = add_airport("KNOB", 80, 0, 1);   // no buildings
  add_runway(none, "18", 33.5f, -117.0f, 180, 1500, 45);
  // Both ends of the row shown by one heading that is not square to the grid.
  const int slant = add_airport("KSLN", 120, 1, 0);
  const int r3 = add_runway(slant, "04", 33.6f, -118.4f, 37, 1200, 15);

  load_region(1, "init");

  const std::vector<int> hangars = instances_of("hangar"), towers = instances_of("control tower");
  ASSERT_EQ(hangars.size(), 3u + 1u + 4u);
  ASSERT_EQ(towers.size(), 1u);
  // Each spot measured against its runway's centre: across (to the right)
  // and along the heading.
  auto frame = [](int r, int k, double* across, double* along) {
    float x, y, z;
    xyz_with_latlonel(&x, &y, &z, rwy_lat[r], rwy_lon[r], 0);
    const double p = rwy_hdng[r] * M_PI / 180;
    const double dx = mas_xyzpsi[k][0] - x, dz = mas_xyzpsi[k][2] - z;
    *across = dx * cos(p) + dz * sin(p);
    *along = dx * sin(p) - dz * cos(p);
  };
  struct spot {
    int rwy;
    double across, along;
  };
  const spot want[] = {
      {r0, 126, -655}, {r0, 126, -565}, {r0, 126, -520},              // the second is on "01"
      {r2, 84, -305},                                                  // 20 x 4.2 = 84 m
      {r3, 80, -375}, {r3, 80, -330}, {r3, 80, -285}, {r3, 80, -240},  // 15 x 4.2 < 80 m
  };
  for (const spot& s : want) {
    SCOPED_TRACE(testing::Message() << "along " << s.along);
    int found = 0;
    for (int k : hangars) {
      double across, along;
      frame(s.rwy, k, &across, &along);
      if (fabs(across - s.across) < 0.05 && fabs(along - s.along) < 0.05) found++;
    }
    EXPECT_EQ(found, 1);
  }
  double across, along;
  frame(r0, towers[0], &across, &along);
  EXPECT_NEAR(across, 126, 0.05);
  EXPECT_NEAR(along, -700 + 270, 0.05);
  for (int k : hangars) EXPECT_EQ(mas_xyzpsi[k][3], 0);
}

// ---------------------------------------------------------------------------
// Navigation-aid antennas
// ---------------------------------------------------------------------------

TEST_F(Dress, EachNavaidTypeGetsItsAntennaAndLocalisersTheirCourse)
{
  // The ships' landing aids sit in the first six slots, here parked inside
  // the region: they are no stations of the ground.
  for (int k = 0; k < 6; k++) {
    nav_type[k] = 4;
    nav_lat[k] = 34.0f + 0.01f * k;
    nav_lon[k] = -118.0f;
    nav_hdng[k] = 90;
  }
  struct aid_case {
    int type;
    const char* key;   // nullptr: no antenna
    float hdng, psi;
  } cases[] = {
      {2, "NAVAID: NDB", 10, 0}, {3, "NAVAID: VOR", 20, 0},    {4, "NAVAID: ILS", 123.5f, 123.5f},
      {5, "NAVAID: LOC", 271, 271}, {6, "NAVAID: SLO", 300123, 0}, {7, "NAVAID: MAR", 40, 0},
      {8, "NAVAID: MAR", 50, 0}, {9, "NAVAID: MAR", 60, 0},    {12, "NAVAID: NDB", 2, 0},
      {10, nullptr, 0, 0},        {11, nullptr, 0, 0},
  };
  std::vector<int> index;
  for (size_t c = 0; c < std::size(cases); c++)
    index.push_back(add_aid(cases[c].type, 33.3f + 0.1f * c, -118.7f + 0.2f * c, 100.0f + 50 * c,
                            cases[c].hdng));
  add_aid(3, 33.0f, -118.0f, 0, 0);      // on the south edge: not strictly inside
  add_aid(2, 34.5f, -116.0f, 0, 0);      // on the east edge
  add_aid(3, 36.0f, -118.0f, 0, 0);      // outside

  load_region(1, "init");

  int placed = 0;
  for (size_t c = 0; c < std::size(cases); c++) {
    SCOPED_TRACE(cases[c].type);
    const int k = index[c];
    float x, y, z;
    xyz_with_latlonel(&x, &y, &z, nav_lat[k], nav_lon[k], nav_h[k]);
    int at = -1;
    for (int m = 0; m <= mnw.mas_max; m++)
      if (fabs(mas_xyzpsi[m][0] - x) < 0.01 && fabs(mas_xyzpsi[m][2] - z) < 0.01) at = m;
    if (!cases[c].key) {
      EXPECT_EQ(at, -1);
      continue;
    }
    ASSERT_GE(at, 0);
    placed++;
    EXPECT_STREQ(obj_path[mas_obj[at]], cases[c].key);
    EXPECT_EQ(mas_xyzpsi[at][3], cases[c].psi);
  }
  EXPECT_EQ(mnw.mas_max + 1, placed);   // nothing for the ships, the edges or beyond
}

// ---------------------------------------------------------------------------
// A tile's objects and roads, and the highway cars on them
// ---------------------------------------------------------------------------

TEST_F(Dress, ATilesObjectsAndRoadsArePlacedAndTheCarsDriveOnThem)
{
  // Buildings of 120 ft and 400 ft, a 660 ft radio tower, a cooling tower,
  // stacks, a custom object missing from its folder, and the kinds the
  // simulator does not show; one road of three points and one of two.
  const std::vector<tile_obj_struct> objs = {
      {2, 34.2f, -117.8f, 120, ""}, {2, 34.3f, -117.7f, 400, ""}, {3, 34.4f, -117.6f, 660, ""},
      {5, 34.5f, -117.5f, 300, ""}, {6, 34.6f, -117.4f, 200, ""}, {8, 34.7f, -117.3f, 45, "gone"},
      {1, 34.1f, -117.9f, 10, ""},  {7, 34.15f, -117.95f, 10, ""},
  };
  const std::vector<tile_line_struct> roads = {
      {34.10f, -117.90f, 1}, {34.13f, -117.85f, 1}, {34.16f, -117.86f, -999},
      {34.50f, -117.20f, 1}, {34.52f, -117.12f, -999},
  };
  write_tile(34, -118, 250, objs, roads);
  for (int c = 0; c < SCN_CARS; c++) scn.hway_car_dir[c] = 7;

  load_region(1, "init");

  // The object keys carry the height's tens of metres: 120 ft = 36.6 m,
  // 660 ft = 201.2 m, 300 ft = 91.4 m, 200 ft = 61 m.
  EXPECT_EQ(instances_of("block3").size(), 1u);
  EXPECT_EQ(instances_of("radio tower20").size(), 1u);
  EXPECT_EQ(instances_of("cooling tower9").size(), 1u);
  EXPECT_EQ(instances_of("stacks6").size(), 1u);
  // 400 ft = 121.9 m: one of the tall kinds, a block with lights on top.
  const std::vector<int> tall = instances_of("block12");
  ASSERT_EQ(tall.size(), 1u);
  const int d = mas_obj[tall[0]];
  EXPECT_TRUE(obj_has_point[d]);
  EXPECT_EQ(obj_typ[d], 2);
  EXPECT_EQ(mnw.mas_max, 4);   // the missing custom object and kinds 1 and 7 place nothing
  // Each stands on the tile's ground, 250 m up.
  for (int k = 0; k <= mnw.mas_max; k++) {
    float lat, lon, el;
    latlonel_with_xyz(&lat, &lon, &el, mas_xyzpsi[k][0], mas_xyzpsi[k][1], mas_xyzpsi[k][2]);
    EXPECT_NEAR(el, 250, 0.5) << k;
  }

  // The roads lie on the ground as chains: at least the five points, each
  // chain ending on its end flag, with edges 18 m either side and only the
  // one corner mitred wider.
  ASSERT_GE(mnw.road_max, 4);
  int ends = 0, wide = 0;
  for (int k = 0; k <= mnw.road_max; k++) {
    const float* r = geo_roads[k];
    if (r[8] == -999) ends++;
    const double w = hypot(r[3] - r[0], r[5] - r[2]);
    if (w > 36.2) wide++;
    else EXPECT_NEAR(w, 36, 0.2) << k;
    float lat, lon, el;
    latlonel_with_xyz(&lat, &lon, &el, r[3], r[4], r[5]);
    EXPECT_NEAR(el, 250, 0.5) << k;
  }
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(wide, 1);
  EXPECT_EQ(geo_roads[mnw.road_max][8], -999);

  // Every car on an ordinary road record, in one of the four lanes.
  std::map<float, int> lanes;
  for (int c = 0; c < SCN_CARS; c++) {
    const int k = scn.hway_car_seg[c];
    ASSERT_GE(k, 0);
    ASSERT_LT(k, mnw.road_max);
    ASSERT_EQ(geo_roads[k][8], 1);
    lanes[scn.hway_car_dir[c]]++;
    ASSERT_GE(scn.hway_car_s[c], 0);
    ASSERT_LE(scn.hway_car_s[c], 1);
  }
  EXPECT_EQ(lanes.size(), 4u);
  EXPECT_GT(lanes[-1.1f], 0);
  EXPECT_GT(lanes[0.9f], 0);
}

TEST_F(Dress, HighwayCarsTakeOnlyTheFlaggedRecordsOrNoneAtAll)
{
  struct car_case {
    int road_max;
    std::vector<float> flags;      // element 8 of records 0 .. road_max
    bool drawn;                     // lane and place drawn anew
    std::vector<int> allowed;       // records a car may take; empty: -999 only
  } cases[] = {
      {-1, {}, false, {}},
      {0, {1}, false, {}},
      {4, {2, 3, -999, 2, -999}, true, {}},
      {9, {3, 2, 1, -999, 2, 2, 1, 3, 2, -999}, true, {2, 6}},
  };
  for (const car_case& c : cases) {
    SCOPED_TRACE(c.road_max);
    mnw.road_max = c.road_max;
    for (size_t k = 0; k < c.flags.size(); k++) geo_roads[k][8] = c.flags[k];
    for (int n = 0; n < SCN_CARS; n++) {
      scn.hway_car_seg[n] = 55;
      scn.hway_car_dir[n] = 7;
      scn.hway_car_s[n] = 3;
    }
    place_hway_cars();
    std::map<int, int> taken;
    for (int n = 0; n < SCN_CARS; n++) {
      taken[scn.hway_car_seg[n]]++;
      if (c.drawn) {
        ASSERT_TRUE(fabsf(fabsf(scn.hway_car_dir[n]) - 1) > 0.05f &&
                    fabsf(fabsf(scn.hway_car_dir[n]) - 1) < 0.15f);
        ASSERT_LE(scn.hway_car_s[n], 1);
      } else {
        ASSERT_EQ(scn.hway_car_dir[n], 7);
        ASSERT_EQ(scn.hway_car_s[n], 3);
      }
    }
    if (c.allowed.empty()) {
      EXPECT_EQ(taken.size(), 1u);
      EXPECT_EQ(taken[-999], SCN_CARS);
    } else {
      EXPECT_EQ(taken.size(), c.allowed.size());
      for (int k : c.allowed) EXPECT_GT(taken[k], 0) << k;
    }
  }
}

// ---------------------------------------------------------------------------
// Fire and ships
// ---------------------------------------------------------------------------

TEST_F(Dress, TheFireTakesASteepDryNodeAndBurnsOnAcrossAShift)
{
  // Land everywhere but a lake in the south-west tile's east half; the
  // lake's nodes are the steepest of all and must never burn.
  for (int lat = 33; lat <= 34; lat++)
    for (int lon = -119; lon <= -117; lon++)
      write_tile(lat, lon, 400, {}, {}, [&](int i, int) { return lat == 33 && lon == -119 && i >= 60; });
  // The load builds the normals from the ground; the fire is then placed
  // again over slopes of the test's own.
  load_region(1, "init");
  for (int i = 20; i <= 430; i += 10)
    for (int j = 20; j <= 380; j += 10) {
      // Steeper eastward, so the last node to draw the fire lies in the
      // east, where it still burns after a shift east; gentle in the rows
      // near the south and north edges, so it lies well inside the grid
      // and not on the edge row a shift measures against.
      const bool lake = i >= 60 && i < 150 && j < 200;
      const bool edge_row = j < 100 || j > 300;
      const float s = lake ? 0.9f : edge_row ? 0.05f : 0.1f + 0.0012f * i;
      planenrml[i][j][0] = s;
      planenrml[i][j][1] = sqrtf(1 - s * s);
    }
  place_fires(0);
  ASSERT_EQ(scn.fire_avail, 1);
  const float fx = scn.firexyz[0][0], fz = scn.firexyz[0][2];
  int node_i = -1, node_j = -1;
  for (int i = 20; i <= 430; i += 10)
    for (int j = 20; j <= 380; j += 10)
      if (planexyz[i][j][0] == fx && planexyz[i][j][2] == fz) node_i = i, node_j = j;
  ASSERT_GE(node_i, 0) << "the fire stands on a node of the scan";
  EXPECT_FALSE(poly_is_wet(node_i, node_j));
  for (int f = 0; f < SCN_FIRES; f++) {
    EXPECT_EQ(scn.fire_on[f], 1);
    EXPECT_EQ(scn.firexyz[f][0], fx);
    EXPECT_EQ(scn.firexyz[f][2], fz);
  }

  // A shift keeps a fire that still burns inside the grid (carried into
  // the new frame), even over flat ground now.
  ASSERT_GE(node_i, 170 + 20);
  memset(planenrml, 0, sizeof planenrml);
  float lat, lon, el;
  latlonel_with_xyz(&lat, &lon, &el, fx, scn.firexyz[0][1], fz);
  env.lon_wes += 1;
  load_region(3, "shift check");
  EXPECT_EQ(scn.fire_avail, 1);
  float lat2, lon2, el2;
  latlonel_with_xyz(&lat2, &lon2, &el2, scn.firexyz[3][0], scn.firexyz[3][1], scn.firexyz[3][2]);
  EXPECT_NEAR(lat2, lat, 1e-4);
  EXPECT_NEAR(lon2, lon, 1e-4);

  // Placing anew over level ground (every normal straight up) gives no fire.
  load_region(1, "init");
  for (int i = 0; i < REGN_NODES_I; i++)
    for (int j = 0; j < REGN_NODES_J; j++) {
      planenrml[i][j][0] = planenrml[i][j][2] = 0;
      planenrml[i][j][1] = 1;
    }
  place_fires(0);
  EXPECT_EQ(scn.fire_avail, 0);
}

TEST_F(Dress, ShipsOutOfTheRegionFindOpenWaterFarApart)
{
  // Sea everywhere (no tiles) but the north-east tile, which is land.
  write_tile(34, -117, 30, {}, {});
  env.boat_x[2] = 1000, env.boat_z[2] = 2000;    // still in the region: stays
  env.boat_x[5] = 9e6f, env.boat_z[5] = 9e6f;    // far off: placed anew
  load_region(1, "init");   // ships 0, 1, 3 and 4 are to be placed anew

  EXPECT_EQ(env.boat_x[2], 1000);
  EXPECT_EQ(env.boat_z[2], 2000);
  for (int s : {0, 1, 3, 4, 5}) {
    SCOPED_TRACE(s);
    ASSERT_TRUE(xyz_inregion(env.boat_x[s], env.boat_y[s], env.boat_z[s], 0.1f));
    float lat, lon, el;
    latlonel_with_xyz(&lat, &lon, &el, env.boat_x[s], env.boat_y[s], env.boat_z[s]);
    EXPECT_LT(fabsf(el), 100);
    EXPECT_FALSE(lat > 34 && lon > -117) << "on the land tile";
  }
  const int spaced[4] = {0, 1, 3, 4};
  for (int a = 0; a < 4; a++)
    for (int b = a + 1; b < 4; b++) {
      const int s = spaced[a], t = spaced[b];
      EXPECT_GT(hypot(env.boat_x[s] - env.boat_x[t], env.boat_z[s] - env.boat_z[t]), 20000)
          << s << " " << t;
    }

  // Mars has no ships, fire or cars: they are left as they stand.
  mnw.planet = 1;
  env.lat_sou = -3;
  env.lon_wes = 10;
  scn.hway_car_seg[9] = 123;
  env.boat_x[2] = 9e6f;
  load_region(1, "switch planet");
  EXPECT_EQ(scn.hway_car_seg[9], 123);
  EXPECT_EQ(env.boat_x[2], 9e6f);
}

// ---------------------------------------------------------------------------
// Sorting, lit sheets and normals
// ---------------------------------------------------------------------------

TEST_F(Dress, InstancesEndSortedByTextureWithLitSheetsAndElementNormals)
{
  // Towers (no texture), buildings (125), hangars and antennas (128),
  // interleaved on the tile and at the airport.
  const std::vector<tile_obj_struct> objs = {
      {2, 34.2f, -117.8f, 120, ""},  {3, 34.3f, -117.7f, 300, ""}, {2, 34.4f, -117.6f, 90, ""},
      {5, 34.5f, -117.5f, 300, ""},  {3, 34.6f, -117.4f, 100, ""}, {2, 34.7f, -117.3f, 150, ""},
  };
  write_tile(34, -118, 250, objs, {});
  const int a = add_airport("KSRT", 250, 1, 1);
  add_runway(a, "09", 34.25f, -117.5f, 90, 1500, 30);
  add_aid(3, 34.35f, -117.45f, 250, 0);
  add_aid(2, 34.45f, -117.55f, 250, 0);
  load_region(1, "init");

  ASSERT_GE(mnw.mas_max, 12);
  for (int k = 0; k < mnw.mas_max; k++)
    ASSERT_LE(obj_tex1[mas_obj[k]], obj_tex1[mas_obj[k + 1]]) << k;
  EXPECT_EQ(obj_tex1[mas_obj[0]], 0);
  EXPECT_EQ(obj_tex1[mas_obj[mnw.mas_max]], 128);
  // Equal textures keep the order they were placed in: the tile's blocks
  // west to east, then the hangars along the row.
  const std::vector<int> blocks = {instances_of("block3")[0], instances_of("block2")[0],
                                   instances_of("block4")[0]};
  EXPECT_LT(blocks[0], blocks[1]);
  EXPECT_LT(blocks[1], blocks[2]);
  const std::vector<int> hangars = instances_of("hangar");
  ASSERT_EQ(hangars.size(), 4u);
  for (int k = 1; k < 4; k++) EXPECT_GT(mas_xyzpsi[hangars[k]][0], mas_xyzpsi[hangars[k - 1]][0]);

  // Lit sheets: a definition with a day texture and no lit one takes 310;
  // buildings keep their own; a texture-less tower gets none.
  const int hangar = mas_obj[hangars[0]], block = mas_obj[blocks[0]];
  const int tower = mas_obj[instances_of("radio tower9")[0]];
  EXPECT_EQ(obj_tex2[hangar], 310);
  EXPECT_EQ(obj_tex2[block], 126);
  EXPECT_EQ(obj_tex2[tower], 0);

  // The hangar's walls (10 m half width, 20 m half depth): the strip's
  // entry k faces out through the wall from corner k - 1 to corner k:
  // south, east, north, west; entry 0 points up.  Its tapered roof rises
  // from half width 10.5 at 5.1 m to 1 at 6.5 m: the east face has
  // u = (0, 0, -40) and v = (-9.5, 1.4, 0), u x v = (56, 380, 0) of length
  // 384.104.
  const int walls = obj_lo_ind[hangar], roof = obj_lo_ind[hangar] + 2;
  ASSERT_EQ(pol_typ[walls], -5);
  ASSERT_EQ(pol_typ[roof], -5);
  const float want[5][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
  for (int k = 0; k < 5; k++)
    for (int c = 0; c < 3; c++) EXPECT_NEAR(pol_nrm_rgb[walls][k][c], want[k][c], 1e-6) << k;
  EXPECT_NEAR(pol_nrm_rgb[roof][2][0], 56 / 384.104, 1e-5);
  EXPECT_NEAR(pol_nrm_rgb[roof][2][1], 380 / 384.104, 1e-5);
  EXPECT_NEAR(pol_nrm_rgb[roof][2][2], 0, 1e-6);
  // The flat top quad: entries 0 and 1 point up.
  const int top = obj_hi_ind[hangar];
  ASSERT_EQ(pol_typ[top], 4);
  for (int e = 0; e < 2; e++) {
    EXPECT_NEAR(pol_nrm_rgb[top][e][1], 1, 1e-6);
    EXPECT_NEAR(pol_nrm_rgb[top][e][0], 0, 1e-6);
  }
  // A radio tower's lines keep their grey.
  EXPECT_NEAR(pol_nrm_rgb[obj_lo_ind[tower]][0][0], 0.5f, 1e-6);
}

// ---------------------------------------------------------------------------
// Table checks
// ---------------------------------------------------------------------------

TEST_F(Dress, BrokenObjectTablesEndTheProgramWithTheirAlert)
{
  // A sound region: hangar, tower and VOR instances, sorted.
  const int a = add_airport("KCHK", 100, 1, 1);
  add_runway(a, "18", 34.2f, -117.8f, 180, 1800, 30);
  add_aid(3, 34.3f, -117.6f, 100, 0);
  load_region(1, "init");
  ASSERT_GE(mnw.mas_max, 5);
  ASSERT_GE(mnw.obj_max, 2);
  check_obj_tables();   // nothing to say

  // An object file that holds no element makes a sound, empty definition.
  const fs::path bare = dir / "bare.obj";
  FILE* f = fopen(bare.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("I\n2 version\nbare\n99\n", f);
  fclose(f);
  const int d = build_obs(1000, 2000, 0, 0, bare.c_str(), 8, 0, 0);
  ASSERT_GE(d, 0);
  ASSERT_EQ(obj_lo_ind[d], obj_hi_ind[d] + 1);
  sort_obj_textures();
  check_obj_tables();

  struct broken {
    const char* alert;
    std::function<void()> spoil;
    bool sorted = true;   // sorted again before the checks
  } cases[] = {
      {"Dup object found!", [] { snprintf(obj_path[1], OBJ_KEY_LEN, "%s", obj_path[0]); }},
      {"Object in drawing range is not inited!", [] { obj_typ[1] = 0; }},
      {"Poly   in drawing range is not inited!", [] { pol_typ[3] = 0; }},
      {"Polys not sorted to mimimize texture-swapping!",
       [] { std::swap(mas_obj[0], mas_obj[mnw.mas_max]); }, false},
      {"A  master has an object       that is not in range!",
       [] { mas_obj[2] = -2000000000; }},   // never read through
      {"A  master has an object       that is not in range!", [] { mas_obj[mnw.mas_max] = mnw.obj_max + 1; }},
      {"A  master has an object  TYPE that is not in range!", [] { obj_typ[mas_obj[0]] = 4; }},
      {"An object has a  polygon      that is not in range!",
       [] { obj_hi_ind[mas_obj[0]] = mnw.pol_max + 1; }},
      {"An object has a  polygon TYPE that is not in range!", [] { pol_typ[obj_lo_ind[mas_obj[0]]] = 9; }},
      {"hi index < lo index!", [d] { obj_lo_ind[d] = obj_hi_ind[d] + 2; }},
      {"Bad object poly range!", [d] { obj_lo_ind[d] = 50000, obj_hi_ind[d] = 49999; }},
      {"We have an inited poly that is not assigned to an object!",
       [] { pol_typ[++mnw.pol_max] = 3; }},
  };
  for (const broken& b : cases) {
    SCOPED_TRACE(b.alert);
    EXPECT_EXIT(
        {
          b.spoil();
          if (b.sorted) sort_obj_textures();
          check_obj_tables();
          exit(0);
        },
        ::testing::ExitedWithCode(1), b.alert);
  }
}

// ---------------------------------------------------------------------------
// Planet mesh
// ---------------------------------------------------------------------------

TEST_F(Dress, PlanetMeshTextureCoordinatesAndUnitNormals)
{
  load_region(1, "init");
  const double R = con.planet_rad[0], lat0 = 34, lon0 = -117.5;
  // A point half a degree east of the reference: R cos 34 sin 0.5 east,
  // dropping below the reference's level by the planet's curve.
  const int l = 180 - 117, m = 90 + 34;
  double up[3];
  radial_local(34, -117, lat0, lon0, up);
  EXPECT_NEAR(planet_xyz[l][m][0], R * up[0], 0.05);
  EXPECT_NEAR(planet_xyz[l][m][1], R * up[1] - R, 0.05);
  EXPECT_NEAR(planet_xyz[l][m][2], R * up[2], 0.05);
  EXPECT_FLOAT_EQ(planet_st[l][m][0], 63 / 180.0f);
  EXPECT_FLOAT_EQ(planet_st[l][m][1], 124 / 180.0f);
  EXPECT_FLOAT_EQ(planet_st[360][180][0], 2);
  EXPECT_FLOAT_EQ(planet_st[360][180][1], 1);

  // Every normal has length 1; at both poles (0, 1, 0); elsewhere it leans
  // with the planet: within 0.1 degree of straight up over the middle of
  // the cell east and north of its point.
  double worst = 0;
  for (int a = 0; a <= 360; a++)
    for (int b = 0; b <= 180; b++) {
      const float* n = planet_nrm[a][b];
      ASSERT_NEAR(sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1, 1e-5) << a << " " << b;
      if (b == 0 || b == 180) {
        ASSERT_EQ(n[0], 0);
        ASSERT_EQ(n[1], 1);
        ASSERT_EQ(n[2], 0);
        continue;
      }
      if (b > 170 || b < 10) continue;   // near the poles the cells are slivers
      double c[3];
      radial_local(b - 90 + 0.5, a - 180 + 0.5, lat0, lon0, c);
      const double cosang = n[0] * c[0] + n[1] * c[1] + n[2] * c[2];
      worst = std::max(worst, acos(std::min(1.0, cosang)) * 180 / M_PI);
    }
  EXPECT_LT(worst, 0.1);

  // A shift moves the mesh into the new frame and leaves the texture
  // coordinates alone.
  planet_st[10][20][0] = 5;
  env.lon_wes -= 1;
  load_region(2, "shift check");
  EXPECT_EQ(planet_st[10][20][0], 5);
  radial_local(34, -117, lat0, lon0 - 1, up);
  EXPECT_NEAR(planet_xyz[l][m][0], R * up[0], 0.05);
  load_region(1, "init");
  EXPECT_FLOAT_EQ(planet_st[10][20][0], 10 / 180.0f);
}

// ---------------------------------------------------------------------------
// The default world
// ---------------------------------------------------------------------------

TEST_F(Dress, TheDefaultWorldAroundKSBDLoadsWithEveryBuilderAndNothingToSay)
{
  snprintf(ear_path, KL_STR, "%sResources/Earth nav data/", AV_DATA_DIR);
  read_aptnavfix_dat();
  int ksbd = -1, vors = 0, built = 0;
  for (int a = 0; a <= apt_wrl_max; a++) {
    if (!strcmp(apt_id[a], "KSBD")) ksbd = a;
    built += apt_bld[a] ? 1 : 0;
  }
  ASSERT_GE(ksbd, 0);
  ASSERT_GT(built, 0);
  const int r = apt_lo_ind[ksbd];
  env.lat_sou = (float)intround(rwy_lat[r] - 1.0f);
  env.lon_wes = (float)intround(rwy_lon[r] - 1.5f);
  ASSERT_EQ(env.lat_sou, 33);
  ASSERT_EQ(env.lon_wes, -119);
  load_region(1, "init");
  for (int k = first_real_navaid(); k <= nav_wrl_max; k++)
    if (nav_type[k] == 3 && nav_inreg[k]) vors++;

  fflush(xer);
  FILE* f = fopen((dir / "Error.out").c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[256] = {};
  const bool said = fgets(line, sizeof line, f) != nullptr;
  fclose(f);
  EXPECT_FALSE(said) << line;

  EXPECT_GT(instances_of("hangar").size(), 4u);
  EXPECT_GT(instances_of("control tower").size(), 0u);
  EXPECT_EQ((int)instances_of("NAVAID: VOR").size(), vors);
  EXPECT_GT(vors, 0);
  EXPECT_GT(mnw.road_max, 10);
  EXPECT_GT(mnw.powerline_max, 0);
  for (int k = 0; k < mnw.mas_max; k++)
    ASSERT_LE(obj_tex1[mas_obj[k]], obj_tex1[mas_obj[k + 1]]) << k;
  // The Pacific lies in the region's west: the ships find it.
  for (int s : {0, 1, 3, 4})
    EXPECT_TRUE(xyz_inregion(env.boat_x[s], env.boat_y[s], env.boat_z[s], 0.1f)) << s;
  for (int c = 0; c < SCN_CARS; c += 97) ASSERT_EQ(geo_roads[scn.hway_car_seg[c]][8], 1);
}
