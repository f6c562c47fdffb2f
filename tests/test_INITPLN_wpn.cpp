// Weapon stations in the simulator: a store read into a station is
// converted to SI about its own centre of gravity, its body measured and,
// for the user's aircraft, reported; the build-up reads every named station
// and reports what the stores weigh and where they hang.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>

#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_EDIT.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

const float kFt = 0.3048f;
const float kSqFt = 0.3048f * 0.3048f;

// The box store, in file units (feet, pounds) in the designer's record 24:
// 12 sections 2 ft apart (z 0..22) of a half-shell 1.5 ft wide and 2.5 ft
// high -- a top strip from the centre line out to the corner, then the side
// straight down in 7 equal steps -- with its centre of gravity 0.5 ft up and
// 4 ft back.  Sections 12..19 are huge: the measurement must not see them.
void make_box_store()
{
  wepn_struct& w = wpn[0][24];
  memset(&w, 0, sizeof w);
  w.type = 22;
  w.cgY = 0.5f;
  w.cgZ = 4;
  w.Xwpn_att = 0;
  w.Ywpn_att = 2.0f;
  w.Zwpn_att = 10;
  w.added_mass = 50;
  w.weapon_mass = 500;
  w.warhead_mass = 300;
  w.las_range = 1000;
  w.conv_range = 2000;
  w.bul_muzzle_speed = 3000;
  w.bul_area = 1;
  w.mis_drag_chute_S = 10;
  w.mis_thrust[1] = 1000;
  w.mis_fin_z[0] = 20;
  w.mis_fin_cr[0] = 1.5f;
  w.mis_fin_ct[0] = 0.75f;
  w.mis_fin_semilen[0] = 1.25f;
  w.mis_fin_sweep[0] = 30;
  w.mis_fin_dihed[0][1] = 90;
  acft_struct& a = pln[0];
  a.body_r[32] = 2;
  for (int i = 0; i < 20; i++)
    for (int j = 0; j < 18; j++) {
      float x, y;
      int b = j < 9 ? j : j - 9;
      if (b == 0) { x = 0; y = 2.0f; }
      else { x = 1.5f; y = 2.0f - (b - 1) * 2.5f / 7; }
      if (j >= 9) x = -x;
      float z = 2.0f * i;
      if (i >= 12) { x *= 40; y *= 40; z = 100 + i; }
      a.body_X[32][i][j] = x;
      a.body_Y[32][i][j] = y;
      a.body_Z[32][i][j] = z;
    }
}

class Stations : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override
  {
    dir = fs::temp_directory_path() /
          ("initpln_wpn_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    make_data_folder(dir);
    // Aircraft written here stay in the test's folder, not the data tree's.
    fs::remove(dir / "Aircraft");
    fs::create_directories(dir / "Aircraft");
    fs::create_directories(dir / "Stores" / "Bombs");
    KL_init_constants();
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    memset(wpn, 0, sizeof wpn);
    memset(&set, 0, sizeof set);
    memset(&pset, 0, sizeof pset);
    mnw.yoff = 0;
    mnw.top_win = 0;
    snprintf(app_path, sizeof app_path, "%s/", dir.c_str());
    MACIBM_set_folder_paths();   // the bitmap and sound folders below it
    snprintf(afl_path, sizeof afl_path, "%s/Airfoils/", dir.c_str());
    // Weapons of the test's own, not the shared data tree's.
    snprintf(wpn_path, sizeof wpn_path, "%s/Stores/", dir.c_str());
    xer = fopen((dir / "Error.out").c_str(), "w");
    cyc = fopen((dir / "Aerovant.out").c_str(), "w");
    ASSERT_NE(xer, nullptr);
    ASSERT_NE(cyc, nullptr);
    initpln_weapon_reader();
  }
  void TearDown() override
  {
    if (xer) fclose(xer);
    if (cyc) fclose(cyc);
    xer = cyc = nullptr;
    fs::remove_all(dir);
  }
  std::string report()
  {
    fflush(cyc);
    return slurp(dir / "Aerovant.out");
  }
  std::string error_out()
  {
    fflush(xer);
    return slurp(dir / "Error.out");
  }
  void write_store(const char* name)
  {
    ASSERT_EQ(read_write_wpn(0, 24, name, WPN_WRITE), 1);
    // The designer's record is not a station; clear it so nothing below
    // reads it by mistake.
    memset(&wpn[0][24], 0, sizeof wpn[0][24]);
  }
};

std::string rule() { return std::string(100, '\xA5'); }

}  // namespace

// ---------------------------------------------------------------------------
// Reading a store
// ---------------------------------------------------------------------------

TEST_F(Stations, AStoreReadsInSiAboutItsOwnCentreOfGravity)
{
  make_box_store();
  write_store("Bombs:box.wpn");
  ASSERT_EQ(read_write_wpn(3, 4, "Bombs:box.wpn", WPN_READ), 1);
  const wepn_struct& w = wpn[3][4];
  const acft_struct& a = pln[3];
  EXPECT_EQ(w.is_locked, 0);
  EXPECT_NEAR(w.cgY, 0.1524f, 1e-6);
  EXPECT_NEAR(w.cgZ, 1.2192f, 1e-6);
  EXPECT_NEAR(w.Xwpn_att, 0, 1e-6);
  EXPECT_NEAR(w.Ywpn_att, 1.5f * kFt, 1e-6);       // 2 ft up, 0.5 ft above the cg
  EXPECT_NEAR(w.Zwpn_att, 6 * kFt, 1e-6);          // 10 ft back, 4 ft behind the cg
  EXPECT_NEAR(w.mis_fin_z[0], 16 * kFt, 1e-5);
  EXPECT_NEAR(w.mis_fin_z[1], -4 * kFt, 1e-5);     // an empty fin set still moves with the cg
  EXPECT_NEAR(w.mis_fin_cr[0], 0.4572f, 1e-6);
  EXPECT_NEAR(w.mis_fin_ct[0], 0.2286f, 1e-6);
  EXPECT_NEAR(w.mis_fin_semilen[0], 0.381f, 1e-6);
  EXPECT_EQ(w.mis_fin_sweep[0], 30);                // angles keep their degrees
  EXPECT_EQ(w.mis_fin_dihed[0][1], 90);
  EXPECT_NEAR(w.las_range, 304.8f, 1e-3);
  EXPECT_NEAR(w.conv_range, 609.6f, 1e-3);
  EXPECT_NEAR(w.bul_muzzle_speed, 914.4f, 1e-3);
  EXPECT_NEAR(w.bul_area, 0.00064516f, 1e-9);
  EXPECT_NEAR(w.added_mass, 22.6796f, 1e-3);
  EXPECT_NEAR(w.weapon_mass, 226.796f, 1e-2);
  EXPECT_NEAR(w.warhead_mass, 136.078f, 1e-2);
  EXPECT_NEAR(w.mis_drag_chute_S, 0.9290304f, 1e-5);
  EXPECT_NEAR(w.mis_thrust[1], 1000 * 0.45359237f * con.g, 0.05);   // pounds-force to newtons
  // The body: x scaled, y and z from the cg; body_r stays in feet.
  EXPECT_EQ(a.body_r[12], 2.0f);
  EXPECT_NEAR(a.body_X[12][5][3], 1.5f * kFt, 1e-6);
  EXPECT_NEAR(a.body_Y[12][0][0], 1.5f * kFt, 1e-6);
  EXPECT_NEAR(a.body_Z[12][0][0], -4 * kFt, 1e-6);
  EXPECT_NEAR(a.body_Z[12][11][8], 18 * kFt, 1e-5);
  // Another slot writes no report.
  EXPECT_EQ(report(), "");
}

TEST_F(Stations, TheGeometryReportOfABoxStoreGivesItsAreasCentroidAndRadii)
{
  make_box_store();
  write_store("Bombs:box.wpn");
  ASSERT_EQ(read_write_wpn(0, 2, "Bombs:box.wpn", WPN_READ), 1);
  const wepn_struct& w = wpn[0][2];
  // Worked by hand for the half-shell W = 1.5 ft, H = 2.5 ft, L = 22 ft:
  // frontal 2 W H = 7.5 ft^2 (both sides), side H L = 55 ft^2, top W L =
  // 33 ft^2 (the top strip of one side).  The surface is a top strip of
  // weight W at 1.5 ft above the cg and a side of weight H centred 0.25 ft
  // above it: vertical centroid (1.5 * 1.5 + 2.5 * 0.25) / 4 = 0.71875 ft;
  // longitudinal centroid mid-length, 11 - 4 = 7 ft behind the cg.
  EXPECT_NEAR(w.s_frn, 7.5f * kSqFt, 1e-5);
  EXPECT_NEAR(w.s_sid, 55 * kSqFt, 1e-4);
  EXPECT_NEAR(w.s_top, 33 * kSqFt, 1e-4);
  EXPECT_NEAR(w.X_body_aero, 0, 1e-6);
  EXPECT_NEAR(w.Y_body_aero, 0.71875f * kFt, 1e-5);
  EXPECT_NEAR(w.Z_body_aero, 7 * kFt, 1e-5);
  // Squared radii from the triangle centres (each third of a step): the
  // mean z^2 over z in -4..18 ft is 89.333 less 2^2/18 = 89.111; the mean
  // y^2 is (1.5 * 2.25 + 2.5 * (0.58333 - (2.5/7)^2/18)) / 4 = 1.20390; the
  // mean x^2 is (1.5 * 0.625 + 2.5 * 2.25) / 4 = 1.64063 (ft^2).
  EXPECT_NEAR(w.Jzz_unitmass, (1.640625f + 1.203904f) * kSqFt, 2e-4);
  EXPECT_NEAR(w.Jxx_unitmass, (1.203904f + 89.111111f) * kSqFt, 2e-3);
  EXPECT_NEAR(w.Jyy_unitmass, (1.640625f + 89.111111f) * kSqFt, 2e-3);

  const std::string path = dir.string() + "/Stores/Bombs/box.wpn";
  const std::string want = "\n" + rule() + "\nWeaapon " + path + ":\n" + rule() + "\n" +
      "The frontal area                is    0.70 square meters.\n"
      "The side area                   is    5.11 square meters.\n"
      "The top area                    is    3.07 square meters.\n"
      "The longitudinal centroid       is    2.13 meters from the CG.\n"
      "The lateral      centroid       is    0.00 meters from the CG.\n"
      "The vertical     centroid       is    0.22 meters from the CG.\n"
      "The radius of gyration in roll  is    0.51 meters.\n"
      "The radius of gyration in pitch is    2.90 meters.\n"
      "The radius of gyration in yaw   is    2.90 meters.\n\n";
  EXPECT_EQ(report(), want);

  // Reading it again measures from the file afresh, not from the last read.
  const wepn_struct first = w;
  ASSERT_EQ(read_write_wpn(0, 2, "Bombs:box.wpn", WPN_READ), 1);
  EXPECT_EQ(memcmp(&first, &wpn[0][2], sizeof first), 0);
  EXPECT_EQ(report(), want + want);
}

TEST_F(Stations, AGunTakesItsAttachmentPointAsReferenceAndWritesNoBodyBlock)
{
  make_box_store();
  wpn[0][24].type = 3;
  wpn[0][24].Xwpn_att = 1;
  wpn[0][24].Ywpn_att = 2;
  wpn[0][24].Zwpn_att = 3;
  write_store("gun.wpn");
  ASSERT_EQ(read_write_wpn(0, 0, "gun.wpn", WPN_READ), 1);
  const wepn_struct& w = wpn[0][0];
  EXPECT_EQ(w.is_locked, 1);
  EXPECT_NEAR(w.Xwpn_att, 0.3048f, 1e-6);
  EXPECT_EQ(w.Ywpn_att, 0);
  EXPECT_EQ(w.Zwpn_att, 0);
  EXPECT_NEAR(w.cgY, 2 * kFt, 1e-6);
  EXPECT_NEAR(w.cgZ, 3 * kFt, 1e-6);
  EXPECT_EQ(w.Jxx_unitmass, 0);
  EXPECT_EQ(w.Jyy_unitmass, 0);
  EXPECT_EQ(w.Jzz_unitmass, 0);
  EXPECT_NEAR(pln[0].body_Z[8][0][0], -3 * kFt, 1e-6);   // the body still moves to the cg
  EXPECT_EQ(report(), "");
}

TEST_F(Stations, AStoreWithoutBodyPointsKeepsFiniteRadii)
{
  make_box_store();
  memset(pln[0].body_X[32], 0, sizeof pln[0].body_X[32]);
  memset(pln[0].body_Y[32], 0, sizeof pln[0].body_Y[32]);
  memset(pln[0].body_Z[32], 0, sizeof pln[0].body_Z[32]);
  write_store("bare.wpn");
  ASSERT_EQ(read_write_wpn(1, 0, "bare.wpn", WPN_READ), 1);
  for (float j : {wpn[1][0].Jxx_unitmass, wpn[1][0].Jyy_unitmass, wpn[1][0].Jzz_unitmass}) {
    EXPECT_TRUE(std::isfinite(j));
    EXPECT_GT(j, 0);
  }
}

// ---------------------------------------------------------------------------
// The build-up
// ---------------------------------------------------------------------------

namespace {

// A small aircraft the editor way, with the box store on station 0, a gun on
// station 5 and a missing store on station 6.  Hard points in feet; the
// aircraft's centre of gravity is 7 ft back.
std::string write_aircraft(const fs::path& dir)
{
  setup_base_acf();
  acft_struct& a = pln[0];
  a.num_engines = 1;
  a.en_type[0] = 1;
  a.pmax = 180;
  a.mpmax = 29.92f;
  a.RSC_idlespeed_eng = 600;
  a.RSC_redline_eng = 2700;
  a.RSC_mingreen_eng = 2000;
  a.RSC_maxgreen_eng = 2700;
  a.des_rpm_prp[0] = 2500;
  a.des_kts_acf[0] = 110;
  a.semilen_SEG[0] = 3;
  a.Croot[0] = 0.6f;
  a.Ctip[0] = 0.3f;
  a.Zarm[0] = -6;
  a.Croot[9] = 5.5f;
  a.Ctip[9] = 4.5f;
  a.semilen_SEG[9] = 17;
  a.Xarm[9] = 2;
  a.Zarm[9] = 6;
  a.cgZ = 7;
  a.m_empty = 1500;
  a.m_max = 2500;
  a.m_fuel_tot = 1000 / con.lbstokgs;
  a.num_tanks = 1;
  a.tank_rat[0] = 1;
  a.Vne = 160;
  for (int g = 52; g <= 54; g++) {
    a.part_eq[g] = 1;
    a.gear_leglen[g] = 3;
    a.gear_tirrad[g] = 0.7f;
    a.Yarm[g] = -2;
  }
  a.Xarm[53] = -4;
  a.Zarm[53] = 9;
  a.Xarm[54] = 4;
  a.Zarm[54] = 9;
  snprintf(a.wpn_name[0], KL_STR, "Bombs:box.wpn");
  a.Xwpn_att[0] = 4;
  a.Ywpn_att[0] = -2;
  a.Zwpn_att[0] = 9;
  snprintf(a.wpn_name[5], KL_STR, "gun.wpn");
  a.Xwpn_att[5] = -1;
  a.Ywpn_att[5] = 1;
  a.Zwpn_att[5] = 3;
  snprintf(a.wpn_name[6], KL_STR, "missing.wpn");
  a.Xwpn_att[6] = 9;
  std::string path = (dir / "Aircraft" / "armed.acf").string();
  fs::create_directories(dir / "Aircraft");
  snprintf(pset.plane_path[0], KL_STR, "%s", path.c_str());
  snprintf(pset.plane_name[0], KL_STR, "armed.acf");
  for (int i = 0; i < 50; i++) update_plane_specs();
  EXPECT_EQ(write_acf(0), 1);
  return path;
}

// The three numbers after "x ", "y ", "z " on the first line holding `key`.
bool numbers_after(const std::string& text, const std::string& key, double* m, double* x,
                   double* y, double* z)
{
  size_t at = text.find(key);
  if (at == std::string::npos) return false;
  std::string line = text.substr(at, text.find('\n', at) - at);
  std::smatch g;
  std::regex re(R"(([-0-9.]+) kg.* x +([-0-9.]+), y +([-0-9.]+), z +([-0-9.]+) meters)");
  if (!std::regex_search(line, g, re)) return false;
  *m = std::stod(g[1]);
  *x = std::stod(g[2]);
  *y = std::stod(g[3]);
  *z = std::stod(g[4]);
  return true;
}

}  // namespace

TEST_F(Stations, TheBuildUpLoadsTheNamedStationsAndReportsTheirMassAndBalance)
{
  make_box_store();
  write_store("Bombs:box.wpn");
  make_box_store();
  wpn[0][24].type = 3;
  wpn[0][24].added_mass = 100;
  wpn[0][24].weapon_mass = 0.1f;
  wpn[0][24].Xwpn_att = 1;
  wpn[0][24].Ywpn_att = 2;
  wpn[0][24].Zwpn_att = 3;
  write_store("gun.wpn");
  const std::string path = write_aircraft(dir);
  memset(pln, 0, sizeof pln);
  memset(wpn, 0, sizeof wpn);
  snprintf(set.plane_path[0], KL_STR, "%s", path.c_str());
  snprintf(set.plane_name[0], KL_STR, "armed.acf");

  load_plane(0);
  ASSERT_EQ(load_plane_ok(0), 1);
  EXPECT_EQ(wpn[0][0].type, 22);
  EXPECT_EQ(wpn[0][5].type, 3);
  EXPECT_EQ(wpn[0][6].type, 0);                       // its file is missing
  const std::string r = report();
  // One geometry block, the box store's; the gun has none.
  size_t first = r.find("Weaapon ");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(r.find("Weaapon ", first + 1), std::string::npos);
  EXPECT_NE(r.find("Stores/Bombs/box.wpn:\n"), std::string::npos);

  // By hand, aircraft cg 7 ft back: the box hangs at (4, -2, 2) ft on the
  // aircraft by its attachment point (0, 1.5, 6) ft from its cg, so its cg
  // is at (4, -3.5, -4) ft = (1.219, -1.067, -1.219) m; rack and store
  // 550 lb = 249.48 kg.  The gun counts its own 100 lb (45.36 kg), not its
  // rounds, at (-1, 1, -4) ft less its attachment (1, 0, 0) ft:
  // (-0.610, 0.305, -1.219) m.
  double m, x, y, z;
  ASSERT_TRUE(numbers_after(r, "Station  0 (Bombs:box.wpn), kind 22", &m, &x, &y, &z)) << r;
  EXPECT_NEAR(m, 249.48, 0.006);
  EXPECT_NEAR(x, 1.22, 0.006);
  EXPECT_NEAR(y, -1.07, 0.006);
  EXPECT_NEAR(z, -1.22, 0.006);
  ASSERT_TRUE(numbers_after(r, "Station  5 (gun.wpn), kind  3", &m, &x, &y, &z)) << r;
  EXPECT_NEAR(m, 45.36, 0.006);
  EXPECT_NEAR(x, -0.61, 0.006);
  EXPECT_NEAR(y, 0.30, 0.006);
  EXPECT_NEAR(z, -1.22, 0.006);
  EXPECT_EQ(r.find("Station  6"), std::string::npos);
  // Together 294.83 kg; x (249.48 * 1.2192 - 45.36 * 0.6096) / 294.83 =
  // 0.938, y (249.48 * -1.0668 + 45.36 * 0.3048) / 294.83 = -0.856, z -1.219.
  ASSERT_TRUE(numbers_after(r, "The stores weigh", &m, &x, &y, &z)) << r;
  EXPECT_NEAR(m, 294.83, 0.011);
  EXPECT_NEAR(x, 0.94, 0.006);
  EXPECT_NEAR(y, -0.86, 0.006);
  EXPECT_NEAR(z, -1.22, 0.006);

  // A heavier store in the same file: the next build-up follows it.
  make_box_store();
  wpn[0][24].weapon_mass = 1000;
  write_store("Bombs:box.wpn");
  fclose(cyc);
  cyc = fopen((dir / "Aerovant.out").c_str(), "w");
  load_plane(0);
  ASSERT_TRUE(numbers_after(report(), "Station  0 (Bombs:box.wpn), kind 22", &m, &x, &y, &z));
  EXPECT_NEAR(m, 476.27, 0.006);                      // 1050 lb
  ASSERT_TRUE(numbers_after(report(), "The stores weigh", &m, &x, &y, &z));
  EXPECT_NEAR(m, 521.63, 0.011);
}

TEST_F(Stations, OtherSlotsLoadTheirStationsWithoutReport)
{
  make_box_store();
  write_store("Bombs:box.wpn");
  const std::string path = write_aircraft(dir);
  memset(pln, 0, sizeof pln);
  memset(wpn, 0, sizeof wpn);
  snprintf(set.plane_path[4], KL_STR, "%s", path.c_str());
  snprintf(set.plane_name[4], KL_STR, "armed.acf");
  load_plane(4);
  ASSERT_EQ(load_plane_ok(4), 1);
  EXPECT_EQ(wpn[4][0].type, 22);
  EXPECT_NEAR(wpn[4][0].s_frn, 7.5f * kSqFt, 1e-5);
  EXPECT_EQ(report(), "");
}
