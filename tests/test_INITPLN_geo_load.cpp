// The geometry steps through the whole build-up: a light twin written by the
// editor's writer and loaded with load_plane into slot 0 reports its parts,
// discs, bodies, inertia and downwash in "Aerovant.out" in order, with
// finite figures; the same twin with no empty weight loads with an alert.
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "test_INITPLN_geo_util.h"

#include "KL_EDIT.h"
#include "flight_fixture.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

using namespace geo_test;

class GeoLoad : public GeoTest {
 protected:
  void SetUp() override
  {
    GeoTest::SetUp();
    memset(pln, 0, sizeof pln);
    memset(&pset, 0, sizeof pset);
    snprintf(app_path, sizeof app_path, "%s", colon(std::string(AV_DATA_DIR)).c_str());
    MACIBM_set_folder_paths();   // the bitmap and sound folders below it
  }
  // Writes the twin (after `edit` changes it, in the file's units) and
  // loads it into slot 0.
  template <class F>
  void load(F edit)
  {
    flight_fixture::build();
    edit(pln[0]);
    const std::string path = dir.string() + "/Fixture Twin.acf";
    snprintf(pset.plane_name[0], KL_STR, "%s", "Fixture Twin.acf");
    snprintf(pset.plane_path[0], KL_STR, "%s", path.c_str());
    ASSERT_TRUE(write_acf(0));
    snprintf(set.plane_name[0], KL_STR, "%s", "Fixture Twin.acf");
    snprintf(set.plane_path[0], KL_STR, "%s", path.c_str());
    load_plane(0);
    set.cycout = 0;
  }
};

TEST_F(GeoLoad, ReportRowsInOrder)
{
  load([](acft_struct&) {});
  const std::string r = report();
  const acft_struct& a = pln[0];
  // The steps follow each other in the build-up's order.
  const size_t first_part = r.find("Finite-Wing & Element Build-Up for part0:\n");
  const size_t wing = r.find("Finite-Wing & Element Build-Up for part8:\n");
  const size_t disc = r.find("The part0 DISC AREA is broken down");
  const size_t body = r.find("The frontal area of the part36 is ");
  const size_t gyr = r.find("After considering the weight and location of the engines:\n");
  const size_t wash = r.find("DOWNWASH SITUATION:  W1=wing 1\n");
  ASSERT_NE(first_part, std::string::npos) << r;
  EXPECT_LT(first_part, wing);
  EXPECT_LT(wing, disc);
  EXPECT_LT(disc, body);
  EXPECT_LT(body, gyr);
  EXPECT_LT(gyr, wash);
  ASSERT_NE(wash, std::string::npos);
  EXPECT_EQ(count_of(r, "TOTAL DISC AREA="), 2u);
  EXPECT_EQ(r.find("nan"), std::string::npos);
  EXPECT_EQ(r.find("inf"), std::string::npos);

  // Downwash rows: wing 1 in no wake, the tail behind it.  Its innermost
  // element's middle (0.875 ft out from a root 1 ft off the centre line)
  // lies inboard of the wing root at 2 ft, the others within the wing span.
  ASSERT_EQ(a.els[8], 6);
  ASSERT_EQ(a.els[16], 4);
  const std::string none = "----------", w1 = "W1--------", blank(10, ' ');
  auto row = [&](const char* name, int n, const std::string* codes) {
    std::string s = std::string(name) + ": ";
    for (int e = 9; e >= 0; e--) s += " " + (e < n ? codes[e] : blank) + " ";
    s += "FUSE";
    for (int e = 0; e < 10; e++) s += " " + (e < n ? codes[e] : blank) + " ";
    return s + "\n";
  };
  const std::string wing_codes[6] = {none, none, none, none, none, none};
  const std::string tail_codes[4] = {none, w1, w1, w1};
  const std::string rows = row("part8", 6, wing_codes) + row("part16", 4, tail_codes) + "\n";
  EXPECT_NE(r.find(rows, wash), std::string::npos) << r.substr(wash);
  for (int e = 0; e < 4; e++) EXPECT_EQ(a.in_downwash[16][8][e], e > 0 ? 1 : 0) << e;

  // The strengths of both wing halves on their tail halves close the report
  // of the geometry steps.
  char line[300];
  snprintf(line, sizeof line, "the downwash of the part8 on the part16 will be %g deg per coefficient of lift\n",
           a.spec_wash[8]);
  EXPECT_NE(r.find(line, wash), std::string::npos);
  snprintf(line, sizeof line, "the downwash of the part9 on the part17 will be %g deg per coefficient of lift\n",
           a.spec_wash[9]);
  EXPECT_NE(r.find(line, wash), std::string::npos);
  EXPECT_GT(a.spec_wash[8], 0);
  EXPECT_FLOAT_EQ(a.spec_wash[8], a.spec_wash[9]);
  EXPECT_EQ(r.find("overlap"), std::string::npos);
  EXPECT_EQ(errors(), "");

  // Derived figures in the flight model's units.
  EXPECT_GT(a.AR[8], 5);
  EXPECT_LT(a.AR[8], 12);
  EXPECT_GT(a.eng_mass[0], 200);   // 300 hp: 525 lb
  EXPECT_NEAR(a.eng_mass[0], 525 * con.lbstokgs, 0.5f);
  EXPECT_GT(a.Jzz_unitmass, 1);
}

TEST_F(GeoLoad, BadMassFixtureAlertsAndStaysFinite)
{
  // The build-up alerts and stays finite up to the design check, which then
  // ends the program: a design without empty weight cannot fly.
  struct ended {};
  MACIBM_fatal_trap = [] { throw ended(); };
  EXPECT_THROW(load([](acft_struct& a) {
    a.m_empty = 0;
    a.mpmax = 0;
    a.en_type[1] = 3;   // an electric motor beside a piston engine
  }), ended);
  MACIBM_fatal_trap = nullptr;
  const std::string e = errors();
  EXPECT_NE(e.find("You have entered an empty weight of zero!\n"), std::string::npos) << e;
  EXPECT_NE(e.find("This aircraft holds a value the flight model cannot divide by:\n"), std::string::npos) << e;
  EXPECT_NE(e.find("Fixture Twin.acf"), std::string::npos);
  EXPECT_NE(e.find("Its empty weight is zero"), std::string::npos);
  EXPECT_NE(e.find("Its manifold pressure at full power is zero"), std::string::npos);
  const acft_struct& a = pln[0];
  for (float v : {a.Jxx_unitmass, a.Jyy_unitmass, a.Jzz_unitmass, a.eng_mass[0], a.eng_mass[1],
                  a.miprop_rpm[0], a.e[8], a.alpha_max[8], a.spec_wash[8]})
    EXPECT_TRUE(std::isfinite(v)) << v;
  const std::string r = report();
  EXPECT_EQ(r.find("nan"), std::string::npos);
  EXPECT_EQ(r.find("inf"), std::string::npos);
}
