// The editor's new aircraft, its derived data and its aircraft file: a new
// aircraft passes through the derived data and the writer and reads back
// field for field, with no NaN or infinity anywhere; the resting attitude
// settles; a renamed airfoil is loaded once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "KL_EDIT.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "platform.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

std::vector<unsigned char> slurp(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

// Every float element of the record, walked through the field table.
int non_finite_floats(const acft_struct& a, std::string* first)
{
  int bad = 0;
  const unsigned char* b = (const unsigned char*)&a;
  for (int f = 0; f < acf_field_count; f++) {
    const acf_field& fd = acf_fields[f];
    if (!fd.is_float) continue;
    for (int o = 0; o < fd.bytes; o += 4) {
      float v;
      memcpy(&v, b + fd.offset + o, 4);
      if (!std::isfinite(v)) {
        if (!bad && first) *first = fd.name;
        bad++;
      }
    }
  }
  return bad;
}

// Names of the fields in which two records differ.
std::vector<std::string> differing_fields(const acft_struct& x, const acft_struct& y)
{
  std::vector<std::string> out;
  const unsigned char* a = (const unsigned char*)&x;
  const unsigned char* b = (const unsigned char*)&y;
  for (int f = 0; f < acf_field_count; f++) {
    const acf_field& fd = acf_fields[f];
    if (memcmp(a + fd.offset, b + fd.offset, fd.bytes) != 0) out.push_back(fd.name);
  }
  return out;
}

class EditAcf : public ::testing::Test {
 protected:
  std::string dir;
  FILE* old_xer = nullptr;

  void SetUp() override
  {
    dir = ::testing::TempDir() + "edit_acf_" + std::to_string(getpid()) + "_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    fs::remove_all(dir);
    fs::create_directories(dir);
    old_xer = xer;
    xer = tmpfile();
    KL_init_constants();
    snprintf(afl_path, sizeof afl_path, "%s", (std::string(AV_DATA_DIR) + "/Airfoils/").c_str());
    snprintf(app_path, sizeof app_path, "%s", (std::string(AV_DATA_DIR) + "/").c_str());
    MACIBM_set_folder_paths();   // the bitmap and sound folders below it
    mnw.cntr = 0;
    mnw.prd = 0.05f;
    memset(&pset, 0, sizeof pset);
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    plat_srand15(99);
  }
  void TearDown() override
  {
    fclose(xer);
    xer = old_xer;
    fs::remove_all(dir);
  }
  std::string error_out()
  {
    fflush(xer);
    long n = ftell(xer);
    std::string s(n > 0 ? (size_t)n : 0, '\0');
    rewind(xer);
    if (n > 0) s.resize(fread(&s[0], 1, (size_t)n, xer));
    return s;
  }
  void name_file(const std::string& file)
  {
    snprintf(pset.plane_name[0], KL_STR, "%s", file.c_str());
    snprintf(pset.plane_path[0], KL_STR, "%s", (dir + file).c_str());
  }
  void specs(int n)
  {
    for (int i = 0; i < n; i++) update_plane_specs();
  }
};

}  // namespace

TEST_F(EditAcf, NewAircraftDefaults)
{
  pln[0].ac_type = 1;
  pln[3].num_engines = 5;
  strcpy(pset.plane_name[0], "old.acf");
  pset.acf_mod = 1;
  setup_base_acf();
  EXPECT_EQ(pln[0].ac_type, 1);   // the craft kind survives New
  EXPECT_EQ(pln[3].num_engines, 0);
  EXPECT_EQ(pset.plane_name[0][0], 0);
  EXPECT_EQ(pset.acf_mod, 0);
  EXPECT_EQ(pln[0].num_engines, 1);
  EXPECT_EQ(pln[0].HUD_cntry, 555);
  EXPECT_EQ(pln[0].ins_type[0], -1);
  EXPECT_EQ(pln[0].ins_type[199], -1);
  EXPECT_EQ(pln[0].els[7], 10);
  EXPECT_EQ(pln[0].els[12], 6);
  EXPECT_EQ(pln[0].els[19], 4);
  EXPECT_EQ(pln[0].els[35], 1);
  EXPECT_EQ(pln[0].dihed1[18], 90);
  EXPECT_EQ(pln[0].dihed1[17], 0);
  EXPECT_STREQ(pln[0].Tafl1[3], "Clark-Y (good propeller).afl");
  EXPECT_STREQ(pln[0].Rafl0[15], "NACA 2412 (popular).afl");
  EXPECT_STREQ(pln[0].Rafl1[16], "NACA 0009 (symmetrical).afl");
  EXPECT_EQ(pln[0].gear_door_geo[9][1][1], -1);
  EXPECT_EQ(pln[0].gear_door_geo[0][3][2], 0.5f);
  EXPECT_EQ(flt[0].psi, 250);
  EXPECT_EQ(flt[0].z, -10);
  // Fuselage station 3: a circle of radius 2 at Z = 3; the bottom twice.
  EXPECT_FLOAT_EQ(pln[0].body_Z[36][3][5], 3);
  EXPECT_NEAR(pln[0].body_Y[36][3][0], 2, 1e-6);
  EXPECT_NEAR(pln[0].body_Y[36][3][8], -2, 1e-6);
  EXPECT_NEAR(pln[0].body_Y[36][3][9], -2, 1e-6);
  EXPECT_NEAR(pln[0].body_X[36][3][4], 2, 1e-6);
  EXPECT_NEAR(pln[0].body_Y[36][3][17], 2, 1e-5);
  for (int i = 0; i < ACF_PARTS; i++) EXPECT_EQ(pln[0].vardihedEQ[i], 0);
  for (int s = 0; s < WPN_STATIONS; s++) {
    EXPECT_STREQ(wpn[0][s].mis_afl[3], "NACA 0009 (symmetrical).afl");
    EXPECT_EQ(wpn[0][s].type, 0);
  }
  EXPECT_FLOAT_EQ(pln[0].body_Z[8 + 24][11][0], 11);   // the designer's weapon body

  pln[0].ac_type = 0;
  for (int n = 0; n < 200; n++) {   // the tail number: "N", three digits, two letters
    setup_base_acf();
    const char* t = pln[0].tailnum;
    ASSERT_EQ(strlen(t), 6u) << t;
    EXPECT_EQ(t[0], 'N');
    for (int i = 1; i <= 3; i++) EXPECT_TRUE(t[i] >= '0' && t[i] <= '9') << t;
    for (int i = 4; i <= 5; i++) EXPECT_TRUE(t[i] >= 'A' && t[i] <= 'Z') << t;
  }
}

TEST_F(EditAcf, NewAircraftThroughDerivedData)
{
  setup_base_acf();
  pln[0].part_eq[21] = pln[0].part_eq[30] = pln[0].part_eq[38] = 1;   // flags the engine count overrules
  pln[0].semilen_SEG[21] = pln[0].semilen_SEG[30] = 3;
  specs(1);
  const acft_struct& a = pln[0];
  EXPECT_EQ(a.num_thrustpoints, 1);
  EXPECT_EQ(a.part_eq[0], 1);
  for (int i = 1; i < 8; i++) EXPECT_EQ(a.part_eq[i], 0) << i;
  for (int i = 8; i <= 35; i++) EXPECT_EQ(a.part_eq[i], 0) << i;   // no wing: every semilength 0
  EXPECT_EQ(a.part_eq[36], 1);
  EXPECT_EQ(a.part_eq[38], 0);
  EXPECT_EQ(a.part_eq[52] + a.part_eq[53] + a.part_eq[54], 3);
  EXPECT_EQ(a.part_eq[55] + a.part_eq[56], 0);
  // The propeller has no design speed: its blade angles are numbers.
  for (int j = 0; j < 10; j++) {
    EXPECT_TRUE(std::isfinite(a.anginc[0][j])) << j;
    EXPECT_TRUE(std::isfinite(a.bladesweep[0][j])) << j;
  }
  std::string bad;
  EXPECT_EQ(non_finite_floats(a, &bad), 0) << bad;
  EXPECT_GE(a.RSC_redline_eng, a.RSC_maxgreen_eng);
  EXPECT_GE(a.RSC_maxgreen_eng, a.RSC_mingreen_eng + 1);
}

TEST_F(EditAcf, WrittenAndReadBackFieldForField)
{
  setup_base_acf();
  specs(300);
  ASSERT_EQ(non_finite_floats(pln[0], nullptr), 0);
  name_file("Trainer");
  ASSERT_EQ(write_acf(0), 1) << error_out();
  EXPECT_STREQ(pset.plane_path[0], (dir + "Trainer.acf").c_str());

  std::vector<unsigned char> f = slurp(dir + "Trainer.acf");
  ASSERT_EQ(f.size(), 5u + 454980u);
  EXPECT_EQ(f[0], 'i');
  EXPECT_EQ(f[1] | f[2] << 8 | f[3] << 16 | f[4] << 24, 626);
  EXPECT_EQ(memcmp(f.data() + 5, &pln[0], sizeof pln[0]), 0);
  for (auto& e : fs::directory_iterator(dir))   // no temporary left behind
    EXPECT_EQ(e.path().filename().string(), "Trainer.acf");

  static acft_struct written;
  memcpy(&written, &pln[0], sizeof written);
  pset.acf_mod = 1;
  read_acf(1);
  EXPECT_EQ(pset.acf_mod, 0);
  // The reader gives the defaults of older files to three unset fields;
  // everything else comes back as it was written.
  std::vector<std::string> diff = differing_fields(written, pln[0]);
  for (auto& d : diff) EXPECT_TRUE(d == "Vle" || d == "roll_co" || d == "brake_co") << d;
  EXPECT_EQ(pln[0].roll_co, 0.025f);
  EXPECT_EQ(non_finite_floats(pln[0], nullptr), 0);

  // Once those are set, a second round trip is exact.
  memcpy(&written, &pln[0], sizeof written);
  ASSERT_EQ(write_acf(0), 1);
  read_acf(1);
  EXPECT_TRUE(differing_fields(written, pln[0]).empty());
  EXPECT_EQ(memcmp(&written, &pln[0], sizeof written), 0);
}

TEST_F(EditAcf, RecordWithNaNIsNotWritten)
{
  setup_base_acf();
  specs(5);
  name_file("Kept.acf");
  ASSERT_EQ(write_acf(0), 1);
  std::vector<unsigned char> old = slurp(dir + "Kept.acf");
  const float bad_values[] = {NAN, INFINITY, -INFINITY};
  for (float v : bad_values) {
    pln[0].body_Y[40][3][2] = v;
    EXPECT_EQ(write_acf(0), 0);
    EXPECT_EQ(slurp(dir + "Kept.acf"), old);
    pln[0].body_Y[40][3][2] = 0;
  }
  EXPECT_NE(error_out().find("I will not save this airplane"), std::string::npos);
  EXPECT_NE(error_out().find("body_Y"), std::string::npos);
  for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename().string(), "Kept.acf");
}

TEST_F(EditAcf, ExtensionIsForced)
{
  setup_base_acf();
  struct { const char* given; const char* file; } rows[] = {
    {"Upper.ACF", "Upper.ACF"},          // no second extension, and the name keeps its case
    {"lower.acf", "lower.acf"},
    {"notes.txt", "notes.txt.acf"},
    {"Plain", "Plain.acf"},
  };
  for (auto& r : rows) {
    name_file(r.given);
    ASSERT_EQ(write_acf(0), 1) << r.given;
    EXPECT_TRUE(fs::exists(dir + r.file)) << r.given;
  }
  EXPECT_FALSE(fs::exists(dir + "Upper.ACF.acf"));
  EXPECT_FALSE(fs::exists(dir + "Upper.acf"));
  name_file("Upper.ACF");
  pln[0].num_engines = 4;
  EXPECT_EQ(read_acf(1), 1) << "a name saved as typed opens again";
  EXPECT_EQ(pln[0].num_engines, 1);
}

TEST_F(EditAcf, UnreadableFileGivesTheNewAircraft)
{
  name_file("missing.acf");
  pln[0].num_engines = 4;
  read_acf(0);
  EXPECT_EQ(pln[0].num_engines, 1);
  EXPECT_EQ(pln[0].tailnum[0], 'N');
  EXPECT_EQ(pset.plane_path[0][0], 0);

  std::ofstream(dir + "short.acf", std::ios::binary) << "i\x72\x02\x00\x00garbage";
  name_file("short.acf");
  pln[0].num_engines = 3;   // the aircraft being edited
  EXPECT_EQ(read_acf(1), 0);
  EXPECT_EQ(pln[0].num_engines, 3) << "the aircraft being edited stays";
  EXPECT_NE(error_out().find("I could not open this airplane!"), std::string::npos);
  EXPECT_NE(error_out().find("short.acf"), std::string::npos);
}

TEST_F(EditAcf, TricycleSettlesLevel)
{
  setup_base_acf();
  acft_struct& a = pln[0];
  a.m_empty = 1500;
  a.m_fuel_tot = 300;
  a.m_max = 2400;
  const float leg[3][3] = {{0, 0, -4}, {-3, 0, 1}, {3, 0, 1}};   // nose wheel, two mains
  for (int g = 0; g < 3; g++) {
    a.Xarm[52 + g] = leg[g][0];
    a.Yarm[52 + g] = leg[g][1];
    a.Zarm[52 + g] = leg[g][2];
    a.gear_leglen[52 + g] = 2.5f;
    a.gear_tirrad[52 + g] = 0.5f;
  }
  float th = 0, h = 0;
  for (int n = 0; n < 3000; n++) {
    th = a.the_eqlbm;
    h = a.h_eqlbm;
    update_plane_specs();
  }
  // Near level: the mains carry four fifths of the weight and give a little
  // more, so the nose rises by about half a degree.
  EXPECT_GT(a.the_eqlbm, 0);
  EXPECT_LT(a.the_eqlbm, 1);
  EXPECT_NEAR(a.the_eqlbm, th, 1e-4f);
  EXPECT_NEAR(a.h_eqlbm, h, 1e-4f);
  EXPECT_NEAR(a.h_eqlbm, 2.5f + 0.5f, 0.3f);   // on its wheels, struts a little compressed
  EXPECT_EQ(a.is_taildragger, 0);
  float F = 0;
  for (int g = 52; g <= 54; g++) {
    EXPECT_GT(a.gearstatdef[g], 0) << g;
    F += a.gearcon[g] * a.gearstatdef[g];
  }
  EXPECT_NEAR(F, 1500 + 150, 5);   // the struts carry the weight
  // The wheel fairings sit at the leg ends, raised by the deflection.
  EXPECT_NEAR(a.Yarm[47], -2.5f + a.gearstatdef[52], 1e-4f);
  EXPECT_NEAR(a.Zarm[48], 1, 1e-5f);
  EXPECT_EQ(non_finite_floats(a, nullptr), 0);

  // Moved aft, the same wheels make a taildragger.
  a.Zarm[52] = 12;
  a.Zarm[53] = a.Zarm[54] = -1;
  specs(3000);
  EXPECT_EQ(a.is_taildragger, 1);
  EXPECT_TRUE(std::isfinite(a.the_eqlbm));
}

TEST_F(EditAcf, RenamedAirfoilLoadsOnce)
{
  setup_base_acf();
  // A name no earlier call has seen: loaded at the next call, whatever the
  // airfoil memory held before.
  strcpy(pln[0].Rafl0[0], "NACA 0009 (symmetrical).afl");
  int n0 = edit_foil_loads;
  specs(1);
  EXPECT_EQ(edit_foil_loads - n0, 4);   // the propeller's root and tip, both Reynolds numbers
  specs(20);                            // the frame counter stays 0 in the editor: nothing reloads
  EXPECT_EQ(edit_foil_loads - n0, 4);
  strcpy(pln[0].Rafl0[0], "NACA 2412 (popular).afl");
  specs(1);
  EXPECT_EQ(edit_foil_loads - n0, 8);
  mnw.cntr = 57;
  specs(20);
  EXPECT_EQ(edit_foil_loads - n0, 8);
  strcpy(pln[0].Tafl0[0], "NACA 0009 (symmetrical).afl");
  specs(5);
  EXPECT_EQ(edit_foil_loads - n0, 12);
  EXPECT_EQ(afl[0].t_rat[0][1][0] > 0, true);   // the tip's data came from the file
}

TEST_F(EditAcf, SkidsAndNoGear)
{
  setup_base_acf();
  acft_struct& a = pln[0];
  for (int g = 52; g <= 55; g++) {
    a.gear_type[g] = 1;
    a.gear_leglen[g] = 1;
    a.gear_tirrad[g] = 0.25f;
    a.Zarm[g] = g < 54 ? -3.0f : 5.0f;
    a.Xarm[g] = g % 2 ? 2.0f : -2.0f;
  }
  a.gear_type[56] = 0;
  specs(50);
  EXPECT_EQ(a.gear_is_skid, 1);
  EXPECT_EQ(a.part_eq[47], 1);
  EXPECT_EQ(a.part_eq[48], 1);
  EXPECT_EQ(a.part_eq[49], 0);
  EXPECT_EQ(a.part_eq[50], 0);
  for (int g = 52; g <= 55; g++) EXPECT_EQ(a.gearstatdef[g], 0) << g;
  const float s = 8;   // leg 54's end minus leg 52's
  EXPECT_NEAR(a.body_Z[47][0][0], s * -0.6f, 1e-5f);
  EXPECT_NEAR(a.body_Z[47][7][3], s * 1.2f, 1e-5f);
  EXPECT_NEAR(a.body_Y[47][0][0], s * 0.048f, 1e-5f);   // radius 0 at the ends
  EXPECT_NEAR(a.body_Y[47][3][0], 0.25f + s * 0.005f, 1e-5f);
  EXPECT_NEAR(a.body_X[47][4][2], 0.25f * sinf(6.28318531f * 2 / 9), 1e-5f);

  for (int g = 52; g <= 56; g++) a.gear_type[g] = 0;   // no gear: it rests on its lowest point
  specs(1);
  EXPECT_EQ(a.the_eqlbm, 0);
  EXPECT_NEAR(a.h_eqlbm, 2, 1e-5f);
}

TEST_F(EditAcf, ThrustPointsAndCopies)
{
  setup_base_acf();
  acft_struct& a = pln[0];
  a.semilen_SEG[10] = 0.05f;
  a.semilen_SEG[11] = 0.06f;
  a.semilen_SEG[9] = 12;
  a.Xarm[9] = 4;
  specs(1);
  EXPECT_EQ(a.part_eq[10], 0);
  EXPECT_EQ(a.part_eq[11], 1);
  EXPECT_FLOAT_EQ(a.Xarm[8], -4);   // the left wing mirrors the right
  EXPECT_EQ(a.semilen_SEG[8], 12);

  a.ac_type = 1;   // a helicopter: two rotors, the tail rotor its own design
  a.num_blades[0] = 5;
  a.num_blades[1] = 2;
  a.num_blades[2] = 3;
  specs(1);
  EXPECT_EQ(a.num_thrustpoints, 2);
  EXPECT_EQ(a.num_blades[1], 2);
  EXPECT_EQ(a.num_blades[2], 5);

  a.ac_type = 0;   // twin: the second engine's pylon follows it to the other side
  a.num_engines = 2;
  a.Xarm[0] = -6;
  a.Xarm[1] = 6;
  a.Xarm[20] = -5;
  a.Yarm[20] = -1;
  a.semilen_SEG[20] = a.semilen_SEG[21] = 2;
  a.part_eq[20] = a.part_eq[21] = 1;
  specs(1);
  EXPECT_EQ(a.num_thrustpoints, 2);
  EXPECT_EQ(a.part_eq[21], 1);
  EXPECT_FLOAT_EQ(a.Xarm[21], 6 - 1);
  EXPECT_FLOAT_EQ(a.Yarm[21], -1);
  EXPECT_FLOAT_EQ(a.Xarm[38], 6);   // the nacelle body sits on its engine
  a.des_rpm_prp[0] = 2500;
  a.des_kts_acf[0] = 120;
  a.semilen_SEG[0] = 3;
  a.prop_type[0] = a.prop_type[1] = 1;
  specs(400);
  EXPECT_NEAR(a.anginc[0][9], 0, 1e-5f);   // a variable-pitch blade counts from its tip
  EXPECT_GT(a.anginc[0][0], a.anginc[0][5]);
  EXPECT_EQ(a.des_rpm_prp[1], 2500);
  EXPECT_EQ(non_finite_floats(a, nullptr), 0);
}
