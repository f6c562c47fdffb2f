// Completing an airport: the taxiway pavement generated beside long paved
// runways (sizes, places, codes), which runways get none, a second
// completion, the default start and tower, and a full runway table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "INITNAV.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

struct refused {};
static void throw_refused() { throw refused{}; }

// Runway code: asphalt; the first end with glide-slope class 1, runway
// lights class 2 and approach lights class 3, the second end 3, 0 (unlit)
// and 1.  Generated pavement keeps the glide-slope and approach classes,
// has outline lights (class 5) at the lit end and none at the unlit one:
// digits 2 6 4 and 4 1 2.
static const int kAsphalt = 1234412, kConcrete = 2234412;
static const int kTaxiAsphalt = 1264412, kTurnAsphalt = 10264412;
static const int kTaxiConcrete = 2264412, kTurnConcrete = 11264412;

class Completion : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("av_finish_apt_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (xer) fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
    KL_init_constants();
    mnw.planet = 0;
    clear_world_tables(0);
    MACIBM_fatal_trap = throw_refused;
  }
  void TearDown() override
  {
    MACIBM_fatal_trap = nullptr;
    mnw.planet = 0;
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }
  // Opens an airport after the records already in the tables, as the reader
  // does; elevation in metres.
  int airport(float elevation)
  {
    const int a = ++apt_wrl_max;
    snprintf(apt_id[a], APT_ID_LEN, "K%03u", (unsigned)a % 1000u);
    apt_h[a] = elevation;
    apt_lo_ind[a] = rwy_wrl_max + 1;
    apt_hi_ind[a] = rwy_wrl_max;
    apt_sta_lat[a] = apt_sta_lon[a] = apt_twr_lat[a] = apt_twr_lon[a] = 0;
    return a;
  }
  // A record of the open airport, lengths in metres.
  int runway(const char* num, float lat, float lon, float hdng, float len, float width, int code)
  {
    const int r = ++rwy_wrl_max;
    snprintf(rwy_numstr[r], RWY_NUM_LEN, "%s", num);
    rwy_lat[r] = lat;
    rwy_lon[r] = lon;
    rwy_hdng[r] = hdng;
    rwy_len[r] = len;
    rwy_width[r] = width;
    rwy_disp[r] = 150.03;
    rwy_blast[r] = 200.01;
    rwy_code[r] = code;
    apt_hi_ind[apt_wrl_max] = r;
    return r;
  }
  bool refused_completion()
  {
    try {
      finish_apt();
    } catch (const refused&) {
      return true;
    }
    return false;
  }
  std::string error_out() { return slurp(dir / "Error.out"); }
  void fresh_error_out()
  {
    if (xer) fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
  }
};

// Where a point lies from a runway's centre, in metres to the runway's
// right and ahead along its heading, by a flat map about the centre on a
// sphere of radius R (planet plus elevation): good to centimetres over the
// 1.5 km of an airport.
struct Offset {
  double right, ahead;
};
static Offset offset_from(double lat_c, double lon_c, double psi, double R, double lat, double lon)
{
  const double d2r = M_PI / 180.0;
  const double north = (lat - lat_c) * d2r * R;
  const double east = (lon - lon_c) * d2r * R * cos(lat_c * d2r);
  const double p = psi * d2r;
  return {east * cos(p) - north * sin(p), east * sin(p) + north * cos(p)};
}

// One asphalt runway of 3000 m by 45 m heading 030 and no taxiway: a
// parallel taxiway 2.25 W to the right, connectors 1.25 W right at both ends
// and the middle, and an apron 3.5 W right and a quarter of the length
// behind; the start and the tower go to the apron, the widest of them.
TEST_F(Completion, ALongAsphaltRunwayGetsTaxiwayConnectorsAndApron)
{
  struct Want {
    double right, ahead;
    float len, width;
    int code;
  } want[5] = {
    {101.25, 0, 3000, 22.5f, kTaxiAsphalt},
    {56.25, -1466.25, 67.5f, 72.5f, kTurnAsphalt},
    {56.25, 0, 67.5f, 72.5f, kTurnAsphalt},
    {56.25, 1466.25, 67.5f, 72.5f, kTurnAsphalt},
    {157.5, -750, 900, 95, kTaxiAsphalt},
  };
  for (int planet : {0, 1}) {
    SCOPED_TRACE(planet ? "Mars" : "Earth");
    mnw.planet = planet;
    clear_world_tables(planet);
    const float lat = 10.3f, lon = 20.7f, h = 500;
    const int a = airport(h);
    apt_sta_psi[a] = 77;   // heading and tower height are not the completion's
    apt_twr_dy[a] = 12;
    runway("03x", lat, lon, 30, 3000, 45, kAsphalt);
    ASSERT_FALSE(refused_completion()) << error_out();

    ASSERT_EQ(rwy_wrl_max, 5);
    EXPECT_EQ(apt_lo_ind[a], 0);
    EXPECT_EQ(apt_hi_ind[a], 5);
    const double R = con.planet_rad[planet] + h;
    for (int k = 0; k < 5; k++) {
      const int r = 1 + k;
      const Offset o = offset_from(lat, lon, 30, R, rwy_lat[r], rwy_lon[r]);
      EXPECT_NEAR(o.right, want[k].right, 0.25) << "record " << k;
      EXPECT_NEAR(o.ahead, want[k].ahead, 0.25) << "record " << k;
      EXPECT_FLOAT_EQ(rwy_len[r], want[k].len) << k;
      EXPECT_FLOAT_EQ(rwy_width[r], want[k].width) << k;
      EXPECT_EQ(rwy_code[r], want[k].code) << k;
      EXPECT_FLOAT_EQ(rwy_hdng[r], 30.0f) << k;
      EXPECT_EQ(rwy_numstr[r][0], 'x') << k;
      EXPECT_EQ(rwy_disp[r] + rwy_blast[r], 0.0) << k;
    }
    EXPECT_FLOAT_EQ(apt_sta_lat[a], rwy_lat[5]);
    EXPECT_FLOAT_EQ(apt_sta_lon[a], rwy_lon[5]);
    EXPECT_FLOAT_EQ(apt_twr_lat[a], rwy_lat[5]);
    EXPECT_FLOAT_EQ(apt_twr_lon[a], rwy_lon[5]);
    EXPECT_FLOAT_EQ(apt_sta_psi[a], 77.0f);
    EXPECT_FLOAT_EQ(apt_twr_dy[a], 12.0f);
  }
}

// The reader completes the last airport of a file twice: the second time
// must find its generated pavement and leave everything as it was.
TEST_F(Completion, ASecondCompletionChangesNothing)
{
  const int a = airport(120);
  runway("18x", -33.9f, 151.2f, 183, 2500, 40, kConcrete);
  runway("07x", -33.91f, 151.21f, 72, 400, 20, kAsphalt);
  finish_apt();
  const int last = rwy_wrl_max;
  ASSERT_EQ(last, 6);
  std::vector<float> before;
  for (int r = 0; r <= last; r++)
    for (float v : {rwy_lat[r], rwy_lon[r], rwy_len[r], rwy_width[r], rwy_hdng[r], (float)rwy_code[r]})
      before.push_back(v);
  const float sta[4] = {apt_sta_lat[a], apt_sta_lon[a], apt_twr_lat[a], apt_twr_lon[a]};

  finish_apt();
  EXPECT_EQ(rwy_wrl_max, last);
  EXPECT_EQ(apt_hi_ind[a], last);
  std::vector<float> after;
  for (int r = 0; r <= last; r++)
    for (float v : {rwy_lat[r], rwy_lon[r], rwy_len[r], rwy_width[r], rwy_hdng[r], (float)rwy_code[r]})
      after.push_back(v);
  EXPECT_EQ(before, after);
  const float again[4] = {apt_sta_lat[a], apt_sta_lon[a], apt_twr_lat[a], apt_twr_lon[a]};
  EXPECT_EQ(memcmp(sta, again, sizeof sta), 0);
}

// Only asphalt and concrete runways longer than 600 m, at an airport with
// no taxiway of its own, get pavement; concrete gets concrete turns.
TEST_F(Completion, OnlyLongPavedRunwaysWithoutTaxiwaysGetPavement)
{
  struct {
    const char* what;
    float len;
    int code;
    bool own_taxiway;
    int generated, taxi_code, turn_code;
  } rows[] = {
    {"600 m", 600, kAsphalt, false, 0, 0, 0},
    {"600.5 m", 600.5f, kAsphalt, false, 5, kTaxiAsphalt, kTurnAsphalt},
    {"concrete", 3000, kConcrete, false, 5, kTaxiConcrete, kTurnConcrete},
    {"no surface digits: asphalt", 3000, 234412, false, 5, kTaxiAsphalt, kTurnAsphalt},
    {"grass", 3000, 3234412, false, 0, 0, 0},
    {"gravel", 3000, 5234412, false, 0, 0, 0},
    {"dry lakebed", 3000, 12234412, false, 0, 0, 0},
    {"a taxiway in the file", 3000, kAsphalt, true, 0, 0, 0},
  };
  for (auto& r : rows) {
    clear_world_tables(0);
    const int a = airport(10);
    if (r.own_taxiway) runway("xxx", 40.01f, -70.01f, 90, 300, 20, kAsphalt);
    const int rw = runway("09x", 40.0f, -70.0f, 95, r.len, 45, r.code);
    finish_apt();
    EXPECT_EQ(rwy_wrl_max, rw + r.generated) << r.what;
    EXPECT_EQ(apt_hi_ind[a], rwy_wrl_max) << r.what;
    if (r.generated) {
      EXPECT_EQ(rwy_code[rw + 1], r.taxi_code) << r.what;
      EXPECT_EQ(rwy_code[rw + 2], r.turn_code) << r.what;
      EXPECT_EQ(rwy_code[rw + 5], r.taxi_code) << r.what;
    }
  }
}

// Each long runway gets its own five, laid beside it in its own heading;
// the region's corner is left where the last long runway put it.
TEST_F(Completion, EachLongRunwayGetsItsOwnPavement)
{
  const float h = 30;
  const int a = airport(h);
  runway("03x", 50.0f, 8.0f, 30, 3000, 45, kAsphalt);
  runway("30x", 50.02f, 8.03f, 300, 2000, 30, kConcrete);
  runway("12x", 50.05f, 8.06f, 120, 900, 25, 3111111);   // grass: none, but it sets the corner
  finish_apt();
  ASSERT_EQ(rwy_wrl_max, 12);
  EXPECT_EQ(apt_hi_ind[a], 12);
  // Records 3..7 run beside the first runway, 8..12 beside the second.
  const double R = con.planet_rad[0] + h;
  Offset o = offset_from(50.0, 8.0, 30, R, rwy_lat[3], rwy_lon[3]);
  EXPECT_NEAR(o.right, 101.25, 0.25);
  EXPECT_NEAR(o.ahead, 0, 0.25);
  o = offset_from(50.02f, 8.03f, 300, R, rwy_lat[8], rwy_lon[8]);
  EXPECT_NEAR(o.right, 67.5, 0.25);
  EXPECT_NEAR(o.ahead, 0, 0.25);
  o = offset_from(50.02f, 8.03f, 300, R, rwy_lat[11], rwy_lon[11]);   // forward connector
  EXPECT_NEAR(o.right, 37.5, 0.25);
  EXPECT_NEAR(o.ahead, 977.5, 0.25);
  EXPECT_FLOAT_EQ(rwy_hdng[8], 300.0f);
  EXPECT_FLOAT_EQ(rwy_width[12], 65.0f);
  EXPECT_EQ(rwy_code[9], kTurnConcrete);
  EXPECT_FLOAT_EQ(env.lat_sou, 50.05f - 1.0f);
  EXPECT_FLOAT_EQ(env.lon_wes, 8.06f - 1.5f);
}

// The default start and tower: a record is taken when it is wider than the
// bar, which a taxiway raises to its width and a runway only to a hundredth
// of it; the last record taken gives the place.
TEST_F(Completion, TheDefaultPlaceIsTheLastRecordOverTheBar)
{
  struct Rec {
    const char* num;
    float width;
  };
  struct {
    std::vector<Rec> recs;
    int taken;
  } rows[] = {
    {{{"09x", 45}, {"27x", 30}}, 1},
    {{{"xxx", 20}, {"09x", 45}, {"xxx", 15}}, 2},
    {{{"xxx", 30}, {"xxx", 25}}, 0},
    {{{"09x", 30}, {"xxx", 0.2f}}, 0},
    {{{"xxx", 10}, {"xxx", 40}, {"18x", 60}}, 2},
  };
  for (auto& row : rows) {
    clear_world_tables(0);
    const int a = airport(0);
    int k = 0;
    for (const Rec& rec : row.recs) {
      runway(rec.num, 45.0f + 0.01f * k, 7.0f - 0.02f * k, 10, 500, rec.width, kAsphalt);
      k++;
    }
    finish_apt();
    EXPECT_FLOAT_EQ(apt_sta_lat[a], 45.0f + 0.01f * row.taken) << row.taken;
    EXPECT_FLOAT_EQ(apt_sta_lon[a], 7.0f - 0.02f * row.taken) << row.taken;
    EXPECT_FLOAT_EQ(apt_twr_lat[a], 45.0f + 0.01f * row.taken) << row.taken;
  }
}

// A start or tower within 0.01 degree of 0, 0 is missing; one given stays.
TEST_F(Completion, OnlyAMissingStartOrTowerIsSet)
{
  struct {
    float sta_lat, sta_lon, twr_lat, twr_lon;
    bool start_set, tower_set;
  } rows[] = {
    {0.005f, 0.005f, 0, 0, true, true},
    {61.2f, 6.1f, 0, 0, false, true},
    {0, 0, 0.002f, 61.5f, true, false},
    {0.005f, 0.02f, 0.009f, -0.009f, false, true},
  };
  for (auto& r : rows) {
    clear_world_tables(0);
    const int a = airport(0);
    apt_sta_lat[a] = r.sta_lat;
    apt_sta_lon[a] = r.sta_lon;
    apt_twr_lat[a] = r.twr_lat;
    apt_twr_lon[a] = r.twr_lon;
    runway("xxx", 61.0f, 6.0f, 10, 500, 30, kAsphalt);
    finish_apt();
    EXPECT_FLOAT_EQ(apt_sta_lat[a], r.start_set ? 61.0f : r.sta_lat);
    EXPECT_FLOAT_EQ(apt_sta_lon[a], r.start_set ? 6.0f : r.sta_lon);
    EXPECT_FLOAT_EQ(apt_twr_lat[a], r.tower_set ? 61.0f : r.twr_lat);
    EXPECT_FLOAT_EQ(apt_twr_lon[a], r.tower_set ? 6.0f : r.twr_lon);
  }
}

// The five records of a runway must all fit, or the completion stops the
// program before writing any of them; a planet other than the two known
// cannot be laid out.
TEST_F(Completion, PavementThatDoesNotFitOrAnUnknownPlanetIsFatal)
{
  struct {
    int runway_index, planet;
    bool fits;
    const char* alert;
  } rows[] = {
    {179994, 0, true, ""},
    {179995, 0, false, "Too many runways in apt.dat file!\n\n\n\n"},
    {10, 2, false, "Bad planet type!\nOnly Earth and Mars supported now!\n\n\n"},
  };
  for (auto& r : rows) {
    clear_world_tables(0);
    mnw.planet = r.planet;
    rwy_wrl_max = r.runway_index - 1;
    const int a = airport(0);
    runway("09x", 20.0f, 30.0f, 90, 2000, 40, kAsphalt);
    fresh_error_out();
    EXPECT_EQ(refused_completion(), !r.fits) << r.runway_index;
    EXPECT_EQ(error_out(), r.alert);
    if (r.fits) {
      EXPECT_EQ(rwy_wrl_max, 179999);
      EXPECT_EQ(apt_hi_ind[a], 179999);
    } else if (r.planet == 0) {
      EXPECT_EQ(rwy_wrl_max, r.runway_index) << "nothing of the five was written";
    }
  }
}
