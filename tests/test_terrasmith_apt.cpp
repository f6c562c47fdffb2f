// The scenery editor's airport and navaid modes in this process: new
// airports and runways with their defaults and limits, the runway fields
// stored back (number, lights of a taxiway, feet pairs), the runway order,
// glide-slope packing, adding, deleting and picking navaids, a full airport
// table edited and saved without a record lost or doubled, and the screens'
// buttons and drawing.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "KL_BIG_FUN_dbwrite.h"
#include "KL_BIG_FUN_tile.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "WRL_APT.h"
#include "WRL_PROCS.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() { wrl_update(); }
void APPLICATION_handlekey(int kind, int code) { wrl_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { wrl_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

std::string g_root;
fs::path data_dir() { return fs::path(g_root) / "data"; }
fs::path db_file(const char* name) { return data_dir() / "Resources" / "Earth nav data" / name; }

const char* const kApt =
    "I\n600 Test airports.\n\n"
    "1   1000 1 0 KONE One Field\n"
    "10  33.5000000 -118.5000000 09L  90.00  5000    0.0000    0.0000  100 1111111\n"
    "10  33.5010000 -118.5010000 xxx  90.00  4000    0.0000    0.0000   50 1111111\n"
    "\n1   2000 0 1 KTWO Two Field\n"
    "10  33.6000000 -118.6000000 18x 180.00  3000    0.0000    0.0000   75 3111111\n"
    "99\n";
const char* const kNav =
    "I\n600 Test navaids.\n"
    "2  33.5000000 -118.5000000    100.0      300    0.00 AAA ALPHA NDB\n"
    "2  33.5500000 -118.2000000    100.0      310    0.00 BBB BRAVO NDB\n"
    "3  33.7000000 -118.7000000    200.0    11300    0.00 CCC CHARLIE VOR\n"
    "99\n";

class EditorEnvironment : public ::testing::Environment {
 public:
  void SetUp() override
  {
    char tmpl[] = "/tmp/av_terrasmith_apt_XXXXXX";
    const char* made = mkdtemp(tmpl);
    ASSERT_NE(made, nullptr);
    g_root = made;
    const fs::path db = fs::path(g_root) / "db";
    fs::create_directories(db);
    spit(db / "apt.dat", kApt);
    spit(db / "nav.dat", kNav);
    make_data_folder(data_dir());
    use_world_database(data_dir(), db);
    fs::create_directories(fs::path(g_root) / "prefs");
    plat_opt.data_dir = data_dir().string();
    plat_opt.prefs_dir = (fs::path(g_root) / "prefs").string();
    plat_opt.frames = 1L << 40;   // unattended: an alert never waits
    wrl_start();
  }
  void TearDown() override
  {
    MACIBM_finishup();
    fs::remove_all(g_root);
  }
};

::testing::Environment* const editor_environment =
    ::testing::AddGlobalTestEnvironment(new EditorEnvironment);

class AirportEditing : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The database as the file gave it, in every test.
    spit(db_file("apt.dat"), kApt);
    spit(db_file("nav.dat"), kNav);
    init_planet();
    wset.apt_index = wset.rwy_index = wset.nav_index = 0;
    wset.apt_dirty = wset.nav_dirty = 0;
    gdone = 0;
    mnw.now_dragging = 0;
    mnw.mouse_clicked = 0;
  }
};


// One navaid's fields, for comparing whole tables.
using nav_row = std::tuple<int, int, std::string, std::string, float, float, float, float>;
std::vector<nav_row> navaid_rows()
{
  std::vector<nav_row> rows;
  for (int n = 0; n < NAV_WRL_CAP; n++)
    if (nav_type[n]) rows.emplace_back(nav_type[n], nav_frq[n], nav_id[n], nav_name[n], nav_lat[n], nav_lon[n], nav_h[n], nav_hdng[n]);
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace

TEST_F(AirportEditing, ANewAirportHasItsDefaultsAndOneRunway)
{
  ASSERT_EQ(apt_wrl_max, 1);
  wset.apt_index = 1;
  adddel_aptrwy(CPY_AIRPORT, 1, 0);
  ASSERT_EQ(apt_wrl_max, 2);
  EXPECT_EQ(wset.apt_index, 1);
  EXPECT_STREQ(apt_id[1], "0000");
  EXPECT_STREQ(apt_name[1], "Untitled");
  EXPECT_EQ(apt_h[1], 0);
  EXPECT_EQ(apt_twr[1], 0);
  EXPECT_EQ(apt_bld[1], 0);
  EXPECT_STREQ(apt_name[2], "Two Field") << "the later airport moved up";
  // Its runway sits after the first airport's, the later ranges moved on.
  ASSERT_EQ(apt_lo_ind[1], 2);
  ASSERT_EQ(apt_hi_ind[1], 2);
  EXPECT_EQ(apt_lo_ind[2], 3);
  EXPECT_EQ(apt_hi_ind[2], 3);
  EXPECT_STREQ(rwy_numstr[3], "18x");
  const int r = 2;
  EXPECT_STREQ(rwy_numstr[r], "xxx");
  EXPECT_EQ(rwy_len[r], 2000);
  EXPECT_EQ(rwy_width[r], 100);
  EXPECT_EQ(rwy_hdng[r], 0);
  EXPECT_EQ(rwy_disp[r], 0);
  EXPECT_EQ(rwy_blast[r], 0);
  EXPECT_NEAR(rwy_lat[r], 33.6f, 1e-6) << "at the runway that followed it";
  int surface, gs[2], lights[2], approach[2];
  code_to_lgts(&surface, gs, lights, approach, rwy_code[r]);
  EXPECT_EQ(surface, 112);
  EXPECT_EQ(gs[0] + gs[1] + lights[0] + lights[1] + approach[0] + approach[1], 6) << "every class 1";

  // Its only runway cannot be deleted; a second one can, and then again not.
  adddel_aptrwy(CPY_RUNWAY, 0, 0);
  EXPECT_EQ(apt_hi_ind[1] - apt_lo_ind[1], 0);
  EXPECT_EQ(rwy_wrl_max, 3);
  adddel_aptrwy(CPY_RUNWAY, 1, 0);
  EXPECT_EQ(apt_hi_ind[1] - apt_lo_ind[1], 1);
  EXPECT_EQ(apt_lo_ind[2], 4);
  adddel_aptrwy(CPY_RUNWAY, 0, 0);
  adddel_aptrwy(CPY_RUNWAY, 0, 0);
  EXPECT_EQ(apt_hi_ind[1] - apt_lo_ind[1], 0);
  EXPECT_EQ(apt_lo_ind[2], 3);

  // Deleting the airport takes its runways with it.
  adddel_aptrwy(CPY_AIRPORT, 0, 0);
  EXPECT_EQ(apt_wrl_max, 1);
  EXPECT_EQ(rwy_wrl_max, 2);
  EXPECT_EQ(apt_lo_ind[1], 2);
  EXPECT_STREQ(rwy_numstr[2], "18x");
  // The last airport stays.
  adddel_aptrwy(CPY_AIRPORT, 0, 0);
  adddel_aptrwy(CPY_AIRPORT, 0, 0);
  EXPECT_EQ(apt_wrl_max, 0);
  EXPECT_EQ(apt_hi_ind[0] - apt_lo_ind[0], 1) << "with its runways";
  EXPECT_EQ(rwy_wrl_max, 1);
}

TEST_F(AirportEditing, RunwayFieldsAreStoredBackAsTheFileNeedsThem)
{
  struct { const char* typed; const char* stored; } numbers[] = {
      {" 9L", "09L"}, {"27R", "27R"}, {" 1 ", "010"}, {"4", "4xx"}, {"", "xxx"}, {"xxx", "xxx"}};
  for (const auto& n : numbers) {
    snprintf(rwy_numstr[0], RWY_NUM_LEN, "%s", n.typed);
    rwy_fields f;
    unpack_runway(0, &f);
    pack_runway(0, f);
    EXPECT_STREQ(rwy_numstr[0], n.stored) << n.typed;
  }
  // A runway's lights per end and its feet pairs.
  snprintf(rwy_numstr[0], RWY_NUM_LEN, "09L");
  rwy_fields f = {};
  f.surface = 113;
  f.gs[0] = 2, f.gs[1] = 3, f.lights[0] = 4, f.lights[1] = 1, f.approach[0] = 5, f.approach[1] = 0;
  f.disp[0] = 150.7f, f.disp[1] = 300, f.blast[0] = 0, f.blast[1] = 25;
  pack_runway(0, f);
  rwy_fields back;
  unpack_runway(0, &back);
  EXPECT_EQ(back.surface, 113);
  EXPECT_EQ(back.gs[0], 2);
  EXPECT_EQ(back.gs[1], 3);
  EXPECT_EQ(back.lights[0], 4);
  EXPECT_EQ(back.lights[1], 1);
  EXPECT_EQ(back.approach[0], 5);
  EXPECT_EQ(back.approach[1], 0);
  EXPECT_NEAR(rwy_disp[0], 150.03, 1e-9) << "first end cut to whole feet";
  EXPECT_NEAR(rwy_blast[0], 0.0025, 1e-9);
  // A taxiway: no slope indicators or approach lights, its second end's
  // runway lights the first end's.
  snprintf(rwy_numstr[0], RWY_NUM_LEN, "xxx");
  pack_runway(0, f);
  unpack_runway(0, &back);
  EXPECT_EQ(back.gs[0], 0);
  EXPECT_EQ(back.gs[1], 0);
  EXPECT_EQ(back.approach[0], 0);
  EXPECT_EQ(back.approach[1], 0);
  EXPECT_EQ(back.lights[0], 4);
  EXPECT_EQ(back.lights[1], 4);
}

TEST_F(AirportEditing, RunwaysComeBeforeTaxiwaysLargestFirst)
{
  // The first airport gets four records: taxiway, small runway, large
  // runway, wider taxiway; the selection is on the small runway.
  wset.apt_index = 0;
  wset.rwy_index = 1;
  adddel_aptrwy(CPY_RUNWAY, 1, 0);
  adddel_aptrwy(CPY_RUNWAY, 1, 0);
  ASSERT_EQ(apt_hi_ind[0], 3);
  struct { const char* num; float len, width; } recs[] = {
      {"xxx", 3000, 50}, {"04x", 3500, 60}, {"22L", 6000, 150}, {"xxx", 3000, 80}};
  for (int k = 0; k < 4; k++) {
    snprintf(rwy_numstr[k], RWY_NUM_LEN, "%s", recs[k].num);
    rwy_len[k] = recs[k].len, rwy_width[k] = recs[k].width;
  }
  wset.rwy_index = 1;
  order_runways(0);
  const char* order[] = {"22L", "04x", "xxx", "xxx"};
  for (int k = 0; k < 4; k++) EXPECT_STREQ(rwy_numstr[k], order[k]) << k;
  EXPECT_EQ(rwy_width[2], 80) << "the wider taxiway first";
  EXPECT_EQ(rwy_width[3], 50);
  EXPECT_EQ(wset.rwy_index, 1) << "the selection follows its runway";
  EXPECT_STREQ(rwy_numstr[4], "18x") << "the next airport's runway stays";
}

TEST_F(AirportEditing, AGlideSlopeKeepsSlopeAndHeadingInOneField)
{
  const float stored = glide_slope_pack(123, 3.00f);
  EXPECT_EQ(stored, 300123.0f);
  EXPECT_FLOAT_EQ(glide_slope_heading(stored), 123);
  EXPECT_FLOAT_EQ(glide_slope_angle(stored), 3.00f);
  EXPECT_EQ(glide_slope_pack(271.5f, 2.75f), 275271.5f);
  EXPECT_FLOAT_EQ(glide_slope_heading(275271.5f), 271.5f);
  EXPECT_FLOAT_EQ(glide_slope_angle(275271.5f), 2.75f);
}

TEST_F(AirportEditing, NavaidsAreAddedAfterTheirTypeDeletedAndPicked)
{
  ASSERT_EQ(nav_wrl_max, 2);
  // After the last NDB: the VOR moves up.
  EXPECT_EQ(add_navaid(2), 2);
  EXPECT_EQ(nav_type[2], 2);
  EXPECT_STREQ(nav_name[2], "Untitled");
  EXPECT_STREQ(nav_id[2], "    ");
  EXPECT_EQ(nav_lat[2], 0);
  EXPECT_EQ(nav_frq[2], 0);
  EXPECT_EQ(wset.nav_index, 2);
  EXPECT_STREQ(nav_id[3], "CCC");
  EXPECT_EQ(nav_wrl_max, 3);
  // A type no slot holds goes to slot 1.
  EXPECT_EQ(add_navaid(7), 1);
  EXPECT_STREQ(nav_id[2], "BBB");
  EXPECT_EQ(nav_wrl_max, 4);
  // Deleting moves the later ones down.
  wset.nav_index = 0;
  delete_navaid();
  EXPECT_EQ(nav_type[0], 7);
  EXPECT_STREQ(nav_id[3], "CCC");
  EXPECT_EQ(nav_type[4], 0);
  EXPECT_EQ(nav_wrl_max, 3);

  // The press picks the nearest navaid of the tile, strictly nearer wins.
  EXPECT_EQ(nearest_navaid(33.56f, -118.21f), 1);
  EXPECT_EQ(nearest_navaid(33.69f, -118.69f), 3);
  wset.map_lat_file = 40, wset.map_lon_file = -100;
  EXPECT_EQ(nearest_navaid(40.5f, -99.5f), -1) << "none on that tile";
  wset.map_lat_file = 33, wset.map_lon_file = -119;
}

TEST_F(AirportEditing, SavingThenAddingAndDeletingNavaidsLosesAndDoublesNothing)
{
  // A table filled up to what a file may hold, saved (which sorts it).
  memset(nav_type, 0, sizeof nav_type);
  for (int n = 0; n < NAV_FILE_CAP - 1; n++) {
    nav_type[n] = 2 + n % 3;
    nav_frq[n] = 200 + n;
    snprintf(nav_id[n], NAV_ID_LEN, "%04d", n % 10000);
    snprintf(nav_name[n], NAV_NAME_LEN, "BEACON %05d", (n * 7919) % NAV_FILE_CAP);
    nav_lat[n] = 33 + n * 1e-5f, nav_lon[n] = -119 + n * 1e-5f, nav_h[n] = (float)(n % 900), nav_hdng[n] = 0;
  }
  nav_wrl_max = NAV_FILE_CAP - 2;
  auto before = navaid_rows();
  write_anything(205);
  EXPECT_EQ(navaid_rows(), before);
  EXPECT_EQ(nav_wrl_max, NAV_FILE_CAP - 2);
  // One more fits: the table then holds all a file may; a further one is refused.
  const int p = add_navaid(3);
  ASSERT_GE(p, 0);
  EXPECT_EQ(nav_wrl_max, NAV_FILE_CAP - 1);
  EXPECT_EQ(add_navaid(3), -1);
  EXPECT_EQ(nav_wrl_max, NAV_FILE_CAP - 1);
  before.emplace_back(3, 0, "    ", "Untitled", 0.f, 0.f, 0.f, 0.f);
  std::sort(before.begin(), before.end());
  EXPECT_EQ(navaid_rows(), before);
  // Deleting the new one gives back the saved table; saved again it reads
  // back whole.
  wset.nav_index = p;
  delete_navaid();
  before = navaid_rows();
  write_anything(205);
  init_planet();
  EXPECT_EQ(navaid_rows(), before);
}

TEST_F(AirportEditing, AFullAirportTableEditedAndSavedKeepsEveryRecord)
{
  // Airports up to the table's last index less one, then the last one added
  // by the editor; a further one is refused.
  apt_wrl_max = rwy_wrl_max = -1;
  for (int a = 0; a < APT_WRL_CAP - 1; a++) {
    apt_wrl_max = a;
    snprintf(apt_id[a], APT_ID_LEN, "%04X", a);
    snprintf(apt_name[a], APT_NAME_LEN, "Field %05d", (a * 7919) % APT_WRL_CAP);
    apt_h[a] = (float)(a % 5000), apt_twr[a] = a % 2, apt_bld[a] = (a / 2) % 2;
    apt_twr_lat[a] = apt_twr_lon[a] = apt_sta_lat[a] = apt_sta_lon[a] = 0;
    apt_lo_ind[a] = apt_hi_ind[a] = ++rwy_wrl_max;
    rwy_lat[a] = 33 + a * 1e-5f, rwy_lon[a] = -118 - a * 1e-5f;
    snprintf(rwy_numstr[a], RWY_NUM_LEN, "%02dx", 1 + a % 36);
    rwy_hdng[a] = (float)(a % 360), rwy_len[a] = (float)(1000 + a % 9000), rwy_width[a] = 75;
    rwy_disp[a] = rwy_blast[a] = 0, rwy_code[a] = 1111111;
  }
  wset.apt_index = APT_WRL_CAP - 1;
  adddel_aptrwy(CPY_AIRPORT, 1, 0);
  ASSERT_EQ(apt_wrl_max, APT_WRL_CAP - 1);
  EXPECT_STREQ(apt_name[APT_WRL_CAP - 1], "Untitled");
  adddel_aptrwy(CPY_AIRPORT, 1, 0);
  EXPECT_EQ(apt_wrl_max, APT_WRL_CAP - 1) << "the table is full";
  snprintf(apt_name[APT_WRL_CAP - 1], APT_NAME_LEN, "Last Field");
  snprintf(apt_name[5], APT_NAME_LEN, "Edited Field");

  using apt_row = std::tuple<std::string, std::string, float, std::string, float, float>;
  auto rows = [] {
    std::vector<apt_row> v;
    for (int a = 0; a <= apt_wrl_max; a++) {
      const int r = apt_lo_ind[a];
      v.emplace_back(apt_id[a], apt_name[a], apt_h[a], rwy_numstr[r], rwy_len[r], rwy_lat[r]);
    }
    std::sort(v.begin(), v.end());
    return v;
  };
  const auto before = rows();
  wset.apt_dirty = 1;
  write_anything(204);
  EXPECT_EQ(wset.apt_dirty, 0);
  EXPECT_EQ(rows(), before) << "in the tables";
  init_planet();
  ASSERT_EQ(apt_wrl_max, APT_WRL_CAP - 1);
  EXPECT_EQ(rwy_wrl_max, APT_WRL_CAP - 1);
  EXPECT_EQ(rows(), before) << "in the file";
}

TEST_F(AirportEditing, TheAirportScreensButtonsEditTheTables)
{
  wrl_handlemenu(204);
  wset.apt_index = 0;
  // One frame with a press on "add airport" (text 333, at 80, 120).
  mnw.mx = 80, mnw.my = 120, mnw.mouse_clicked = 1, mnw.menu_up = -1;
  OGL_plot_background();
  wrl_update();
  mnw.mouse_clicked = 0;
  EXPECT_EQ(apt_wrl_max, 2);
  EXPECT_STREQ(apt_name[0], "Untitled");
  EXPECT_EQ(wset.apt_dirty, 1);
  // The frame gave it a tower viewpoint and start 0.001 degree north of its
  // runway.
  EXPECT_NEAR(apt_twr_lat[0], rwy_lat[apt_lo_ind[0]] + 0.001f, 1e-5);
  EXPECT_NEAR(apt_sta_lon[0], rwy_lon[apt_lo_ind[0]], 1e-5);

  // The runway number typed as " 9L" into its field is stored "09L".
  mnw.mx = 930, mnw.my = 178, mnw.mouse_clicked = 1;
  wrl_update();
  mnw.mouse_clicked = 0;
  snprintf(g_cs_input, KL_STR, " 9L");
  wrl_update();
  EXPECT_STREQ(rwy_numstr[wset.rwy_index], "09L");
  mnw.mx = 10, mnw.my = 10, mnw.mouse_clicked = 1;   // a press elsewhere ends the typing
  wrl_update();
  mnw.mouse_clicked = 0;
  g_cs_input[0] = 0;

  // Drawn: the runway list's rows and the map differ from the bare
  // background; the tower symbol is drawn at its place on the map.
  auto pixel = [](int x, int y) {
    unsigned char p[3] = {};
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  // The tower symbol drawn at its place: the pixels around it change when
  // it moves away.
  const int tx = (int)std::lround(ret_x(apt_twr_lon[0], apt_twr_lat[0]));
  const int ty = (int)std::lround(ret_y(apt_twr_lat[0]));
  ASSERT_GT(tx, 382);
  ASSERT_LT(tx, 982);
  auto strip = [&] {
    std::vector<int> v;
    for (int x = tx - 8; x <= tx + 8; x++) v.push_back(pixel(x, ty));
    return v;
  };
  OGL_plot_background();
  wrl_update();
  const std::vector<int> with_tower = strip();
  apt_twr_lat[0] += 0.01f;
  OGL_plot_background();
  wrl_update();
  EXPECT_NE(strip(), with_tower);
  apt_twr_lat[0] -= 0.01f;

  // The navaid mode: its "add" button adds one of the type shown.
  wrl_handlemenu(205);
  mnw.search_type = 3;
  const int count = nav_wrl_max;
  mnw.mx = 80, mnw.my = 100, mnw.mouse_clicked = 1;
  wrl_update();
  mnw.mouse_clicked = 0;
  EXPECT_EQ(nav_wrl_max, count + 1);
  EXPECT_EQ(nav_type[wset.nav_index], 3);
  EXPECT_EQ(wset.nav_dirty, 1);
  wrl_handlemenu(200);
}

// The editor's runway outline, worked here on the sphere's metres per
// degree: 09L (heading 90, 5000 ft x 100 ft) at 33.5 N 118.5 W has its
// start end west, corner 0 (left of an eastward heading) north; pads
// 1000.0500 reach 1000 ft past the start end and 500 ft past the far end.
TEST_F(AirportEditing, TheRunwayOutlineHasItsCornersAndPadsWhereTheFeetPutThem)
{
  const int r = apt_lo_ind[0];
  ASSERT_STREQ(rwy_numstr[r], "09L");
  const double per_deg = 1852.0 * 60, c = cos(33.5 * 3.14159265358979 / 180);
  struct pads {
    double blast, start_ft, far_ft;
  };
  for (const pads& p : {pads{0, 0, 0}, pads{1000.0500, 1000, 500}}) {
    rwy_blast[r] = p.blast;
    float la[4], lo[4];
    wrl_build_rwy(r, la, lo);
    const double half_w = 50 * 0.3048 / per_deg;
    const double west = (2500 + p.start_ft) * 0.3048 / (per_deg * c), east = (2500 + p.far_ft) * 0.3048 / (per_deg * c);
    EXPECT_NEAR(la[0], 33.5 + half_w, 2e-6) << p.blast;
    EXPECT_NEAR(la[1], 33.5 - half_w, 2e-6) << p.blast;
    EXPECT_NEAR(la[2], 33.5 + half_w, 2e-6) << p.blast;
    EXPECT_NEAR(la[3], 33.5 - half_w, 2e-6) << p.blast;
    EXPECT_NEAR(lo[0], -118.5 - west, 4e-6) << p.blast;
    EXPECT_NEAR(lo[1], -118.5 - west, 4e-6) << p.blast;
    EXPECT_NEAR(lo[2], -118.5 + east, 4e-6) << p.blast;
    EXPECT_NEAR(lo[3], -118.5 + east, 4e-6) << p.blast;
    // Inside the outline, and just past its north edge or its far end.
    EXPECT_TRUE(wrl_in_runway(r, 33.5f, -118.495f));
    EXPECT_FALSE(wrl_in_runway(r, (float)(33.5 + 2 * half_w), -118.5f));
    EXPECT_FALSE(wrl_in_runway(r, 33.5f, (float)(-118.5 + east * 1.05)));
  }
  rwy_blast[r] = 0;
  // Each runway of an airport in its own grey, wrapping past 0.9.
  const float grey[11] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.1f, 0.2f};
  for (int n = 0; n < 11; n++) EXPECT_NEAR(wrl_runway_grey(n), grey[n], 1e-5) << n;
}

// In airport mode a press inside a runway's outline, away from the tower
// and start icons, selects that runway and drags it: its centre follows
// the mouse at the offset it was grabbed at.  A press on the tower icon
// takes the tower even where a runway lies under it.
TEST_F(AirportEditing, APressInsideARunwaySelectsAndDragsItKeepingItsGrabOffset)
{
  wrl_handlemenu(204);
  wset.apt_index = 0;
  mnw.menu_up = -1;
  OGL_plot_background();
  wrl_update();   // places the tower and start 0.001 degree north of 09L
  const int r0 = apt_lo_ind[0], r1 = r0 + 1;
  ASSERT_EQ(apt_hi_ind[0], r1);
  wset.rwy_index = r0;
  // Zoomed in on 09L's centre: 0.001 degree is some 40 pixels.
  mnw.map_zoom = 64;
  const float span = mnw.map_bound_y2 - mnw.map_bound_y1;
  mnw.map_os_z = 33.5f - 0.5f / 64;
  mnw.map_os_x = (float)(-118.5 - 0.5 * (mnw.map_bound_x2 - mnw.map_bound_x1) / (span * 64 * cos(33.5 * 3.14159265 / 180)));
  mnw.mouse_clicked = mnw.now_dragging = 0;
  OGL_plot_background();
  wrl_update();   // the map's scale and pan as the screen keeps them
  auto frame = [](float lat, float lon, int clicked, int dragging) {
    mnw.mx = ret_x(lon, lat), mnw.my = ret_y(lat);
    mnw.mouse_clicked = clicked, mnw.now_dragging = dragging;
    OGL_plot_background();
    wrl_update();
  };
  // Grab the second runway (the taxiway 0.001 degree north and west) 300 m
  // east of its centre, and move the mouse 0.002 degree south and east.
  const float lat1 = rwy_lat[r1], lon1 = rwy_lon[r1];
  const float grab_lon = lon1 + 0.003f;
  frame(lat1, grab_lon, 1, 1);
  ASSERT_EQ(wset.rwy_index, r1) << "the runway under the press becomes the selected one";
  frame(lat1 - 0.002f, grab_lon + 0.002f, 0, 1);
  EXPECT_NEAR(rwy_lat[r1], lat1 - 0.002f, 2e-5);
  EXPECT_NEAR(rwy_lon[r1], lon1 + 0.002f, 2e-5);
  frame(lat1 - 0.002f, grab_lon + 0.002f, 0, 0);   // released
  frame(lat1, grab_lon, 0, 0);
  EXPECT_NEAR(rwy_lat[r1], lat1 - 0.002f, 2e-5) << "a release ends the drag";

  // The tower icon over a runway: the tower moves, the runway stays.
  apt_twr_lat[0] = rwy_lat[r0], apt_twr_lon[0] = rwy_lon[r0] + 0.002f;
  const float tower_lat = apt_twr_lat[0], r0_lat = rwy_lat[r0];
  frame(tower_lat, apt_twr_lon[0], 1, 1);
  frame(tower_lat + 0.001f, apt_twr_lon[0], 0, 1);
  frame(tower_lat + 0.001f, apt_twr_lon[0], 0, 0);
  EXPECT_NEAR(apt_twr_lat[0], tower_lat + 0.001f, 2e-5);
  EXPECT_FLOAT_EQ(rwy_lat[r0], r0_lat);
  EXPECT_EQ(wset.rwy_index, r1);
  mnw.map_zoom = 1;
  mnw.mouse_clicked = mnw.now_dragging = 0;
}
