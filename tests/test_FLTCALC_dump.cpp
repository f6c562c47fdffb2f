// The one-cycle force dump, the running force reports and the stability-
// derivative test: every block byte for byte on flight, air and aircraft
// values filled in directly, the framing lines of exactly 100 bullets, the
// stability text and its flags, and the attitude offset that sets it up.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "FLTCALC.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "Kl_MNW.h"
#include "flight_driver.h"
#include "test_support.h"

// Checks the text that the force report writers put on the global stream cyc, byte by byte.
// capture swaps in a scratch file, runs a writer and hands back the bytes, which are compared with
// text spelled out by hand or built from the same globals. The first half fills pln[0], flt[0],
// stp and similar records directly and calls one writer at a time. The second half lets
// set_vel_flight or a whole frame do the writing on a small synthetic aircraft, then on a loaded
// airliner. Since all inputs are globals that outlive a test, each test has to set up the ones it
// relies on before it captures.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

// n bullet bytes.
static std::string B(int n) { return std::string((size_t)n, '\xA5'); }
// One rule is 101 bytes, 100 bullets and the newline. A block that ends with a rule and an empty
// line therefore ends in 102 known bytes, the length that later tests cut from the end of the
// text.
static const std::string RULE = B(100) + "\n";

// Runs fn with cyc pointed at a scratch file and returns what it wrote.
template <class F>
static std::string capture(F fn)
{
  // The writers take no stream argument, so the global pointer itself is exchanged and put back
  // afterwards. Because the old value is saved, captures may be nested: an inner one gives the
  // stream back to the outer one. fn must leave cyc open and pointing to the same file.
  FILE* saved = cyc;
  cyc = tmpfile();
  fn();
  fflush(cyc);
  std::string out;
  // C allows reading after writing on one stream only with a flush or a reposition between them,
  // and the text has to be read from its start.
  rewind(cyc);
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, cyc)) > 0) out.append(buf, n);
  fclose(cyc);
  cyc = saved;
  return out;
}

// Splits at newlines and drops them. Empty lines are kept, but a final newline adds no extra
// entry: "a\n\nb" gives "a", "" and "b", while "a\n" gives just "a". A missing last newline
// therefore can't be seen in the result, and tests that care look at the text itself.
static std::vector<std::string> lines_of(const std::string& s)
{
  std::vector<std::string> v;
  size_t a = 0;
  for (size_t b; (b = s.find('\n', a)) != std::string::npos; a = b + 1) v.push_back(s.substr(a, b - a));
  if (a < s.size()) v.push_back(s.substr(a));
  return v;
}

// Gives each writer test a zeroed aircraft, flight record and sub-step record, no stability
// request pending and the dump switched on. The air, the environment and the cycle counter are not
// reset here, so a test whose expected text shows them has to assign them first.
class Dump : public ::testing::Test {
 protected:
  void SetUp() override
  {
    memset(&pln[0], 0, sizeof pln[0]);
    memset(&flt[0], 0, sizeof flt[0]);
    memset(&stp, 0, sizeof stp);
    KL_init_constants();
    msc.stab_ptch_test = msc.stab_hdng_test = 0;
    set.cycout = 1;
  }
};

// ---------------------------------------------------------------------------
// Framing
// ---------------------------------------------------------------------------

TEST_F(Dump, RulesAndBannersAreHundredSingleBytes)
{
  // An opening rule or banner differs from the plain one just by a leading newline. That is why
  // the expected text of larger blocks starts with an empty line before the first rule.
  EXPECT_EQ(capture([] { cyc_rule(); }), RULE);
  EXPECT_EQ(capture([] { cyc_open_rule(); }), "\n" + RULE);
  for (const char* title : {"", "X", "FORCE TO ACCELERATION",
                            "FINAL AERODYNAMIC FORCES, ALONG FLIGHT PATH AXIS (pos forward/back/up)"}) {
    const std::string got = capture([&] { cyc_banner(title); });
    ASSERT_EQ(got.size(), 101u) << title;
    // Three bullets lead and the fill takes up the rest of the hundred: the title "X" gives 3 + 1
    // + 96. With the empty title the banner has the same bytes as a rule.
    EXPECT_EQ(got, B(3) + title + B(97 - (int)strlen(title)) + "\n");
    EXPECT_EQ(capture([&] { cyc_open_banner(title); }), "\n" + got);
  }
  // No multi-byte form of the bullet anywhere.
  EXPECT_EQ(capture([] { cyc_banner("AB"); }).find('\xC2'), std::string::npos);
}

TEST_F(Dump, NothingHappensWithoutAReportFile)
{
  FILE* saved = cyc;
  // capture would install a file, so the null stream is set by hand here. The checks that follow
  // are non-fatal, which means the line that restores cyc is reached even if one of them fails.
  cyc = nullptr;
  cyc_rule();
  cyc_banner("T");
  cyc_val("x=", 1, 7, 2, "\n");
  dump_header();
  dump_final(1, 2, 3);
  aeroforcerep();
  // The measurement has two effects, the text and the clearing of its request. Without a stream
  // the text is dropped but the request must still end, or it would stay pending for later
  // sub-steps.
  msc.stab_ptch_test = 1;
  stability_test();   // still clears its flags
  EXPECT_EQ(msc.stab_ptch_test, 0);
  cyc = saved;
}

// Stays empty when an installed locale was found. Callers test its first character before they
// delete anything, so the folder is removed only if one was made.
static const char* locale_dir = "";   // scratch locale folder, removed after use

// Makes a locale with a decimal comma available: an installed one, or one
// compiled into a scratch folder when the system has the locale sources.
static bool comma_locale()
{
  // A successful setlocale has already switched the number format of the whole process. When this
  // function returns true the comma is in force, and the caller must restore the former locale
  // itself.
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8"})
    if (setlocale(LC_NUMERIC, name)) return true;
  // The array is static because mkdtemp writes the final name into it and locale_dir goes on
  // pointing to it after the return.
  static char dir[] = "/tmp/avdump_locXXXXXX";
  if (!mkdtemp(dir)) return false;
  locale_dir = dir;
  const std::string cmd = std::string("localedef -i de_DE -f UTF-8 ") + dir +
                          "/de_DE.UTF-8 >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return false;
  // setlocale looks for locales in the folder that LOCPATH names, so it has to be set before the
  // freshly compiled one can be selected.
  setenv("LOCPATH", dir, 1);
  return setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

TEST_F(Dump, NumbersUseAPointWhateverTheLocale)
{
  const char* old = setlocale(LC_NUMERIC, nullptr);
  // The string returned by setlocale belongs to the library and may be overwritten by the next
  // call, so the name is copied before the locale is changed.
  const std::string keep = old ? old : "C";
  if (!comma_locale()) GTEST_SKIP() << "no locale with a decimal comma available";
  char probe[16];
  // Plain snprintf is run while the comma locale should be active. Without this probe the test
  // would pass just as well if the switch had had no effect.
  snprintf(probe, sizeof probe, "%.1f", 1.5);
  const std::string got = capture([] {
    cyc_val("v=", -3.14159, 10, 2, "|");
    flt[0].fnrml_gear = 2.5f;
    gearforcerep();
  });
  // The old locale comes back before the checks, so that neither their messages nor later tests
  // print numbers with a comma.
  setlocale(LC_NUMERIC, keep.c_str());
  EXPECT_STREQ(probe, "1,5");   // the locale really is in force
  // The 13 bytes are the label of 2, a field of 10 and the closing bar: -3.14159 rounds to -3.14,
  // five characters, after five spaces.
  EXPECT_EQ(got.compare(0, 13, "v=     -3.14|"), 0) << got;
  EXPECT_NE(got.find("   f_nrml=      2.50 N"), std::string::npos);
  // The text has ordinary commas, as in "pos aft,", so only a comma with a digit on both sides
  // counts. The loop leaves out the first and last byte, which lack a neighbour on one side.
  for (size_t k = 1; k + 1 < got.size(); k++)   // no decimal comma anywhere
    EXPECT_FALSE(got[k] == ',' && isdigit((unsigned char)got[k - 1]) &&
                 isdigit((unsigned char)got[k + 1]))
        << got.substr(k - 1, 3);
  if (locale_dir[0]) std::filesystem::remove_all(locale_dir);
}

TEST_F(Dump, ValueFields)
{
  // The width is a minimum, as in printf: 1.5 at 7.4 gets one space in front, while 123456789.00
  // takes its full 12 characters in a field of 7. A width of 0 gives the bare number.
  struct { double v; int w, p; const char* want; } cases[] = {
    {0, 10, 2, "      0.00"},
    {-1234.567, 10, 2, "  -1234.57"},
    {1.5, 7, 4, " 1.5000"},
    {123456789.0, 7, 2, "123456789.00"},   // too wide: never cut
    {0.125, 0, 4, "0.1250"},
    {2.0, 6, 0, "     2"},
  };
  for (auto& c : cases)
    EXPECT_EQ(capture([&] { cyc_num(c.v, c.w, c.p); }), c.want) << c.v;
  EXPECT_EQ(capture([] { cyc_int(7, 0); }), "7");
}

// ---------------------------------------------------------------------------
// Running force reports
// ---------------------------------------------------------------------------

static std::string report(const std::string& title, int fill, const char* a, const char* s,
                          const char* n, const char* L, const char* M, const char* N)
{
  // The numbers arrive as finished strings of 10 characters and the fill as a literal count, so
  // the expected text owes nothing to the formatting being tested. The fill has to be 97 less the
  // title's length: the aerodynamic title has 74 characters and gets 23.
  return RULE + B(3) + title + B(fill) + "\n" + RULE +
         "   f_axil=" + a + " N, pos aft,      L=" + L + " N-m, pos right.\n" +
         "   f_side=" + s + " N, pos right,    M=" + M + " N-m, pos up.\n" +
         "   f_nrml=" + n + " N, pos up,       N=" + N + " N-m, pos right.\n" + B(100) + "\n\n";
}

TEST_F(Dump, ForceReportsWithZeroSumsTwice)
{
  const char* z = "      0.00";
  const std::string aero =
      report("RUNNING AERODYNAMIC FORCE AND TOTAL MOMENT TOTALS, FLIGHT-PATH AXIS SYSTEM", 23, z, z,
             z, z, z, z);
  const std::string prop =
      report("RUNNING PROPULSIVE FORCE AND TOTAL MOMENT TOTALS, AIRCRAFT AXIS SYSTEM", 27, z, z, z,
             z, z, z);
  const std::string gear =
      report("RUNNING GEAR FORCE AND TOTAL MOMENT TOTALS, AIRCRAFT AXIS SYSTEM", 33, z, z, z, z, z,
             z);
  // Calling each report twice shows that it neither changes the sums nor keeps anything from the
  // first call that would alter the second.
  EXPECT_EQ(capture([] { aeroforcerep(); aeroforcerep(); }), aero + aero);
  EXPECT_EQ(capture([] { propforcerep(); propforcerep(); }), prop + prop);
  EXPECT_EQ(capture([] { gearforcerep(); gearforcerep(); }), gear + gear);
  for (const std::string& blk : {aero, prop, gear}) {
    auto ls = lines_of(blk);
    ASSERT_EQ(ls.size(), 8u);   // seven lines and the empty one after
    // Entries 0, 1, 2 and 6 are the framing lines: rule, title, rule and closing rule. Entries 3
    // to 5 hold the numbers and have no fixed length.
    for (int i : {0, 1, 2, 6}) EXPECT_EQ(ls[i].size(), 100u) << i;
  }
}

TEST_F(Dump, ForceReportsShowTheirOwnSumsAndTheMoments)
{
  // Each force sum has a different value, so a report that took a sum from another group would
  // show it. The moments L, M and N are shared: the three reports print the same ones.
  flit_struct& f = flt[0];
  f.faxil_aero = 101.256f; f.fside_aero = -2.5f; f.fnrml_aero = 9876.5f;
  f.faxil_prop = -3000; f.fside_prop = 1; f.fnrml_prop = 2;
  f.faxil_gear = 7; f.fside_gear = 8; f.fnrml_gear = 12345.678f;
  // -20.125 is exact in binary, so it lies right between two printable values and the usual
  // rounding to the even digit gives -20.12, not -20.13.
  f.L = 10; f.M = -20.125f; f.N = 300.5f;
  const char *L = "     10.00", *M = "    -20.12", *N = "    300.50";
  EXPECT_EQ(capture([] { aeroforcerep(); }),
            report("RUNNING AERODYNAMIC FORCE AND TOTAL MOMENT TOTALS, FLIGHT-PATH AXIS SYSTEM", 23,
                   "    101.26", "     -2.50", "   9876.50", L, M, N));
  EXPECT_EQ(capture([] { propforcerep(); }),
            report("RUNNING PROPULSIVE FORCE AND TOTAL MOMENT TOTALS, AIRCRAFT AXIS SYSTEM", 27,
                   "  -3000.00", "      1.00", "      2.00", L, M, N));
  EXPECT_EQ(capture([] { gearforcerep(); }),
            report("RUNNING GEAR FORCE AND TOTAL MOMENT TOTALS, AIRCRAFT AXIS SYSTEM", 33,
                   "      7.00", "      8.00", "  12345.68", L, M, N));
}

// ---------------------------------------------------------------------------
// Blocks of the propulsion and water-contact stages
// ---------------------------------------------------------------------------

TEST_F(Dump, RocketEngineGroupLinesAndWaterContactTitle)
{
  // Engine indexes start at 0 but the title counts from 1, so index 1 is printed as "# 2". The
  // axial sum is set too because the block ends with the running propulsion report, which is
  // captured separately and appended to the expected text.
  flit_struct& f = flt[0];
  f.POINT_thrust[1] = 12345.678f;
  f.DVinc[1] = 2500.5f;
  f.faxil_prop = -12345.678f;
  const std::string prop = capture([] { propforcerep(); });
  EXPECT_EQ(capture([] { dump_rocket_engine(1); }),
            "\n" + RULE + B(3) + "ROCKET ENGINE # 2" + B(80) + "\n" + RULE +
                "   Thrust=  12345.68 N.\n"
                "   Exhaust speed (based on thrust and fuel-flow)=2500.50 m/s.\n" +
                prop);
  EXPECT_EQ(capture([] { dump_rocket_engine(ACF_ENGINES); }), "");   // no such engine

  // These lines are compared byte for byte, spelling included. A change to one of them has to be
  // made in the caller's string and here together.
  for (const char* line : {"After all props:\n", "After manuevering rockets:\n", "After JATO:\n",
                           "After puffers:\n"})
    EXPECT_EQ(capture([&] { dump_after_stage(line); }), line + prop);

  // The title keeps 72 bullets after the name, like the element titles.
  strcpy(partname[36], "Fuselage");
  // The fill is fixed, so the length of this title follows the part's name: 3 + 22 + 72 gives 97
  // characters for "Fuselage WATER-CONTACT", not 100.
  EXPECT_EQ(capture([] { dump_water_contact(36); }),
            "\n" + RULE + B(3) + "Fuselage WATER-CONTACT" + B(72) + "\n" + RULE);
  EXPECT_EQ(capture([] { dump_water_contact(-1); }), "");
}

// ---------------------------------------------------------------------------
// Sub-step blocks
// ---------------------------------------------------------------------------

TEST_F(Dump, Header)
{
  // Body rates and predicted rates are stored in radians per second and printed in degrees: 0.1
  // becomes 5.73 and -0.05 becomes -2.86. The two thrust points set below give two pairs of cant
  // lines, so their number follows num_thrustpoints.
  flit_struct& f = flt[0];
  mnw.cntr = 42;
  f.y = 1234.5678f;
  atm.rho = 1.225f; atm.crtsig = 1.0f; atm.a = 340.29f;
  f.vx = 12.5f; f.vy = -1.25f; f.vz = -50; f.vh_ind = 0.5f;
  f.av = 51.6f; f.machno = 0.1516f;
  f.FC_ptch = 0.25f; f.FC_hdng = -0.5f; f.FC_roll = 1;
  f.psi = 270.25f; f.the = 3.5f; f.phi = -10;
  f.Alph = 4.125f; f.Beta = -0.5f;
  f.Prad = 0.1f; f.Qrad = -0.2f; f.Rrad = 0;
  env.local_y_cg = 100.25f;
  pln[0].h_eqlbm = 1.75f;
  pln[0].num_thrustpoints = 2;
  f.vertcant[0] = 90; f.sidecant[0] = 0; f.vertcant[1] = -2.5f; f.sidecant[1] = 3;
  stp.alpha_use = 4.5f; stp.beta_use = -0.75f;
  stp.P_use = 0.5f; stp.Q_use = 0; stp.R_use = -0.05f;

  const std::string want =
      "\n" + RULE + RULE + B(3) + "AT TIME COUNTER     42" + B(75) + "\n" + RULE + RULE +
      "h       =1234.57 meters.\n"
      "rho     = 1.2250 kg/cubic meter, density ratio= 1.0000.\n"
      "vx      =12.5000\n"
      "vy      =-1.2500\n"
      "vz      =-50.0000\n"
      "vh      =0.5000\n"
      "mach-1  = 340.29 m/s\n"
      "airspeed=  51.60 m/s\n"
      "mach    = 0.1516.\n"
      "\n"
      "flight control ptch= 0.2500 ratio.\n"
      "flight control hdng=-0.5000 ratio.\n"
      "flight control roll= 1.0000 ratio.\n"
      "\n"
      "psi= 270.25 deg.\n"
      "the=   3.50 deg.\n"
      "phi= -10.00 deg.\n"
      "\n"
      "alpha=   4.12 deg.\n"
      "beta =  -0.50 deg.\n"
      "\n"
      "P=   5.73 deg/second.\n"
      "Q= -11.46 deg/second.\n"
      "R=   0.00 deg/second.\n"
      "\n"
      "y-value of terrain under aircraft      = 100.25 m.\n"
      "resting height of aircraft above ground=   1.75 m.\n"
      "\n"
      "current vertcant[0]=  90.00 deg.\n"
      "current sidecant[0]=   0.00 deg.\n"
      "current vertcant[1]=  -2.50 deg.\n"
      "current sidecant[1]=   3.00 deg.\n"
      "alpha_use (after prediction)=   4.50 deg.\n"
      "beta_use  (after prediction)=  -0.75 deg.\n"
      "\n"
      "P_use (after prediction)=  28.65 deg/second.\n"
      "Q_use (after prediction)=   0.00 deg/second.\n"
      "R_use (after prediction)=  -2.86 deg/second.\n";
  const std::string got = capture([] { dump_header(); });
  auto g = lines_of(got), w = lines_of(want);
  // The comparison line by line comes first because it names the line that differs. It stops at
  // the shorter text, so the comparison of the whole text after it is the one that catches missing
  // or extra lines.
  for (size_t i = 0; i < g.size() && i < w.size(); i++) EXPECT_EQ(g[i], w[i]) << "line " << i;
  EXPECT_EQ(got, want);

  // A counter wider than six digits shortens the fill, never the line.
  mnw.cntr = 12345678;
  // The counter has a field of six after "COUNTER ", which leaves 75 bullets. Eight digits take
  // two more characters, the fill drops to 73 and the line stays at 3 + 24 + 73 = 100.
  auto ls = lines_of(capture([] { dump_header(); }));
  ASSERT_GT(ls.size(), 4u);
  EXPECT_EQ(ls[3], B(3) + "AT TIME COUNTER 12345678" + B(73));
}

TEST_F(Dump, ThrustPointCountBeyondTheTablesIsHeld)
{
  // The header must stop after eight points, indexes 0 to 7, whatever the aircraft claims to have.
  // Without that limit a count of 1000 would make it read past the cant tables.
  pln[0].num_thrustpoints = 1000;
  const std::string got = capture([] { dump_header(); });
  EXPECT_NE(got.find("current vertcant[7]="), std::string::npos);
  EXPECT_EQ(got.find("current vertcant[8]="), std::string::npos);
}

TEST_F(Dump, ForceSums)
{
  // The gear group has its own labels, with "f_vertical" and wider padding, while the other two
  // use "f_normal". 800.125 is an exact tie and prints as 800.12.
  flit_struct& f = flt[0];
  f.faxil_prop = -2500; f.fside_prop = 0.5f; f.fnrml_prop = 10;
  f.faxil_gear = 1; f.fside_gear = -2; f.fnrml_gear = 3;
  f.faxil_aero = 800.125f; f.fside_aero = -40; f.fnrml_aero = 11000;
  const std::string want =
      "\n" + RULE + B(3) + "GRAND TOTALS AT END OF FORCE AND MOMENT BUILD-UP" + B(49) + "\n" + RULE +
      "\n" + B(3) + "FINAL PROPULSIVE (ENGINE) FORCES, ALONG AIRCRAFT AXIS (pos forward/back/up)" +
      B(22) + "\n" +
      "f_axial =  -2500.00 N.\n"
      "f_side  =      0.50 N.\n"
      "f_normal=     10.00 N.\n"
      "\n" + B(3) + "FINAL GEAR FORCES, ALONG AIRCRAFT AXIS (pos forward/back/up)" + B(37) + "\n" +
      "f_axial   =      1.00 N.\n"
      "f_side    =     -2.00 N.\n"
      "f_vertical=      3.00 N.\n"
      "\n" + B(3) + "FINAL AERODYNAMIC FORCES, ALONG FLIGHT PATH AXIS (pos forward/back/up)" +
      B(27) + "\n" +
      "f_axial =    800.12 N.\n"
      "f_side  =    -40.00 N.\n"
      "f_normal=  11000.00 N.\n";
  EXPECT_EQ(capture([] { dump_force_sums(); }), want);
}

TEST_F(Dump, WorldGroupsEastSouthUp)
{
  flt[0].m_total = 1200.5f;
  atm.g = 9.8066f;
  // Each array holds east, up, south, but the lines are printed as east, south, up. So {1, 2, 3}
  // has to appear as 1, 3, 2; distinct values make a swapped index visible.
  const float prop[3] = {1, 2, 3}, gear[3] = {-4, -5, -6}, aero[3] = {700, 800.5f, 900};
  auto group = [](const char* t, const char* e, const char* s, const char* u) {
    return "\n" + B(3) + t + B(97 - (int)strlen(t)) + "\n" + "f_east =" + e + " N.\n" +
           "f_south=" + s + " N.\n" + "f_up   =" + u + " N.\n";
  };
  const std::string want =
      group("FINAL PROPULSIVE (ENGINE) FORCES, ALONG GLOBAL AXIS", "      1.00", "      3.00",
            "      2.00") +
      group("FINAL GEAR FORCES, ALONG GLOBAL AXIS", "     -4.00", "     -6.00", "     -5.00") +
      group("FINAL AERODYNAMIC FORCES, ALONG GLOBAL AXIS", "    700.00", "    900.00",
            "    800.50") +
      "\n" + B(3) + "FORCE TO ACCELERATION" + B(76) + "\n" +
      "aircraft mass is 1200.50 kg.\n"
      "local gravity is 9.81 m/s.\n";
  EXPECT_EQ(capture([&] { dump_world_groups(prop, gear, aero); }), want);
}

TEST_F(Dump, MomentsBeforeAndAfter)
{
  // Only L has a field of 10; M and N are printed at their bare width. The tiny negative N keeps
  // its sign after rounding and comes out as -0.00.
  flt[0].L = -12.5f; flt[0].M = 345.678f; flt[0].N = -0.004f;
  const std::string body =
      RULE +
      "   L=    -12.50 N-m, pos right.\n"
      "   M=345.68 N-m, pos up.\n"
      "   N=-0.00 N-m, pos right.\n" +
      RULE + "\n";
  const std::string before = "MOMENT TOTALS, AIRCRAFT AXIS SYSTEM, BEFORE ASSYMETRIC FUEL/ENGINE MASS EFFECTS";
  const std::string after = "MOMENT TOTALS, AIRCRAFT AXIS SYSTEM, AFTER ASSYMETRIC FUEL/ENGINE MASS EFFECTS";
  EXPECT_EQ(capture([] { dump_moments(0); }),
            RULE + B(3) + before + B(97 - (int)before.size()) + "\n" + body);
  EXPECT_EQ(capture([] { dump_moments(1); }),
            RULE + B(3) + after + B(97 - (int)after.size()) + "\n" + body);
}

TEST_F(Dump, FinalTotalsMassesAndAccelerations)
{
  // The moments of inertia are the unit-mass values times m_total, and the axes are easy to mix
  // up: roll uses Jzz (1.5 x 1000 = 1500), pitch uses Jxx (2000) and yaw uses Jyy (3250).
  flit_struct& f = flt[0];
  f.L = 1; f.M = -2; f.N = 3.333f;
  f.m_total = 1000; f.frm_ice = 0.125f;
  pln[0].Jzz_unitmass = 1.5f; pln[0].Jxx_unitmass = 2; pln[0].Jyy_unitmass = 3.25f;
  f.ax = 0.5f; f.ay = -9.75f; f.az = 1.125f;
  f.Pdot = 10; f.Qdot = -20.5f; f.Rdot = 0;
  f.vx = 1; f.vy = -2; f.vz = -60.25f;
  auto ban = [](const char* t) { return "\n" + B(3) + t + B(97 - (int)strlen(t)) + "\n"; };
  const std::string want =
      ban("FINAL TOTAL FORCES, ALONG GLOBAL AXIS") +
      "f_east =     10.00 N.\n"
      "f_up   =    -20.00 N.\n"
      "f_south=     30.50 N.\n" +
      ban("FINAL TOTAL TOTAL MOMENTS, ABOUT AIRCRAFT AXIS (pos right/up/right)") +
      "L (roll) =      1.00 N-m.\n"
      "M (pitch)=     -2.00 N-m.\n"
      "N (yaw)  =      3.33 N-m.\n" +
      ban("MASSES TO GET FROM FORCES TO ACCELERATIONS") +
      "mass    =   1000.00 kg (ice accretion will change mass and MI if present! ice accretion "
      "mass ratio is 0.12 now)\n"
      "roll  MI=   1500.00 kg-m-m... M/mi=accel in RADIANS per sec.\n"
      "pitch MI=   2000.00 kg-m-m... M/mi=accel in RADIANS per sec.\n"
      "yaw   MI=   3250.00 kg-m-m... M/mi=accel in RADIANS per sec.\n" +
      ban("FINAL TOTAL LINEAR ACCELS, ALONG GLOBAL AXIS (pos north/east/up)") +
      "a_x=   0.50 m/ss.\n"
      "a_y=  -9.75 m/ss.\n"
      "a_z=   1.12 m/ss.\n" +
      ban("FINAL TOTAL ANGULAR ACCELS, ABOUT AIRCRAFT AXIS (pos right/up/right)") +
      "Pdot (roll) =  10.00 deg/ss.\n"
      "Qdot (pitch)= -20.50 deg/ss.\n"
      "Rdot (yaw)  =   0.00 deg/ss.\n" +
      ban("FINAL TOTAL LINEAR VELOCITIES, ALONG GLOBAL AXIS (pos north/east/up)") +
      "v_x=   1.00 m/s.\n"
      "v_y=  -2.00 m/s.\n"
      "v_z= -60.25 m/s.\n\n";
  // The arguments are the total force to the east, up and to the south. This block prints them in
  // that order, unlike the world-axis groups, which put south before up.
  EXPECT_EQ(capture([] { dump_final(10, -20, 30.5f); }), want);
}

// ---------------------------------------------------------------------------
// Stability-derivative test
// ---------------------------------------------------------------------------

// Two wing halves 8 and 9 (root chord 2 m, tip 1 m, 5 m long, no sweep) and
// a stabiliser pair 16/17 that must not count: Sref 15 m^2, Cref 1.5 m.
static void two_wings_and_a_stab()
{
  // One half has an area of (2 + 1) / 2 x 5 = 7.5 square metres, so the pair gives 15, and the
  // mean chord is 1.5.
  acft_struct& a = pln[0];
  for (int n : {8, 9, 16, 17}) {
    a.part_eq[n] = 1;
    a.Croot[n] = 2;
    a.Ctip[n] = 1;
    a.semilen_SEG[n] = 5;
  }
  a.Croot[16] = a.Croot[17] = 9;   // would show in Cref if counted
}

// Takes its numbers as padded strings, so the expected bytes don't depend on a formatter. cm is
// inserted twice: the offset is exactly one degree, so the moment coefficient and the derivative
// per degree are the same number.
static std::string stab_text(const char* what, const char* kias, const char* cg, const char* M,
                             const char* S, const char* C, const char* Q, const char* cm,
                             const char* rad)
{
  return std::string("\n") + RULE + "OK I have offset the " + what +
         " by exactly 1 degree up (at " + kias + " KIAS, CG=" + cg +
         " m from ref, pos aft) to find the stability derivative!\n" + "\n" +
         "The moment M is: M  = Cm * (Sref * Cref * Q).\n" +
         "Therefore:       Cm =  M / (Sref * Cref * Q).\n" + "\n" + "   M   =" + M +
         " N*m.     (moment when offset by 1 degree)\n" + "   Sref=" + S +
         " m*m.     (total wing area of craft, based on all wings, but not stabs)\n" +
         "   Cref=" + C + " m.       (average chord   of craft, based on all wings, but not stabs)\n" +
         "   Q   =" + Q + " N/(m*m). (dynamic pressure at current flight condition)\n" +
         "so Cm  =" + cm +
         "          (coefficient of moment on craft when deflected 1 degree from your trimmed "
         "flight)\n" +
         "\n" +
         "Since the stability derivative is the coefficient of moment per degree, our stability "
         "derivative is " +
         cm + "/degree! (or " + rad + "/radian).\n" + RULE + "\n";
}

TEST_F(Dump, StabilityReferenceSkipsStabsAndSweeps)
{
  two_wings_and_a_stab();
  float S, C;
  stability_reference(&S, &C);
  EXPECT_NEAR(S, 15.0f, 1e-4);
  EXPECT_NEAR(C, 1.5f, 1e-6);
  // The swept half counts 7.5 x 0.5 = 3.75 and the straight one 7.5, together 11.25. After wing 8
  // has failed only the 7.5 of wing 9 is left.
  pln[0].sweepnow[8] = 60;   // cos 60 halves that half's area; the chord stays
  stability_reference(&S, &C);
  EXPECT_NEAR(S, 11.25f, 1e-4);
  EXPECT_NEAR(C, 1.5f, 1e-6);
  flt[0].fail_stat[98] = FAIL_FAILED;   // wing 8 failed: not present, not counted
  stability_reference(&S, &C);
  EXPECT_NEAR(S, 7.5f, 1e-4);
}

TEST_F(Dump, PitchTestWritesItsBlockAndClearsTheFlags)
{
  two_wings_and_a_stab();
  // The yaw moment of 77 is a decoy: a pitch test has to use M alone, and taking N would change
  // both the sign and the size of the result.
  flit_struct& f = flt[0];
  f.v_ind = 120.5f; f.cgz_ref_to_default = -0.25f;
  f.M = -450; f.N = 77;
  f.Qstatic = 1000;
  msc.stab_ptch_test = 1;
  set.cycout = 0;   // written whether the dump is on or not
  // Cm = -450 / (15 * 1.5 * 1000) = -0.02; per radian -1.14592
  const std::string got = capture([] { stability_test(); });
  EXPECT_EQ(got, stab_text("pitch", " 120.50", "  -0.25", "   -450.00", "     15.00", "      1.50",
                           "   1000.00", "  -0.02000", "  -1.14592"));
  EXPECT_EQ(msc.stab_ptch_test, 0);
  EXPECT_EQ(msc.stab_hdng_test, 0);
  EXPECT_EQ(capture([] { stability_test(); }), "");   // done: nothing more
}

TEST_F(Dump, HeadingResultWinsWhenBothAreAsked)
{
  // With both requests set just one block is written, from the yaw moment: 225 / (15 x 1.5 x 1000)
  // = 0.01 per degree, or 0.57296 per radian. Both flags are cleared, so the pitch request ends
  // without a result of its own.
  two_wings_and_a_stab();
  flt[0].M = -450; flt[0].N = 225; flt[0].Qstatic = 1000; flt[0].v_ind = 80;
  msc.stab_ptch_test = msc.stab_hdng_test = 1;
  EXPECT_EQ(capture([] { stability_test(); }),
            stab_text("heading", "  80.00", "   0.00", "    225.00", "     15.00", "      1.50",
                      "   1000.00", "   0.01000", "   0.57296"));
  EXPECT_EQ(msc.stab_ptch_test + msc.stab_hdng_test, 0);
}

TEST_F(Dump, RequestNotYetAppliedWritesNothing)
{
  two_wings_and_a_stab();
  flt[0].Qstatic = 1000;
  // A request passes through three values: 2 means asked for, 1 means the attitude has been offset
  // and the moment may be measured, 0 means none. Measuring at 2 would report the moment of the
  // undisturbed attitude, so nothing is written and the 2 has to survive.
  msc.stab_ptch_test = 2;
  EXPECT_EQ(capture([] { stability_test(); }), "");
  EXPECT_EQ(msc.stab_ptch_test, 2);
}

TEST_F(Dump, NoWingOrNoAirSaysSoAndClearsTheFlags)
{
  // The divisor Sref x Cref x Q is zero in both passes for different reasons: the first has no
  // wings at Q = 1000, the second has wings at Q = 0. The moment of -10 isn't zero, so an
  // unguarded division would give an infinity, which the searches below would find.
  for (int wings = 0; wings < 2; wings++) {
    // Runs the fixture's reset again so that the second pass doesn't inherit what the first one
    // left behind.
    SetUp();
    if (wings) two_wings_and_a_stab();   // wings, but standing still
    flt[0].M = -10;
    flt[0].Qstatic = wings ? 0 : 1000;
    msc.stab_ptch_test = 1;
    const std::string got = capture([] { stability_test(); });
    EXPECT_NE(got.find("so Cm  = unknown"), std::string::npos) << got;
    EXPECT_EQ(got.find("/degree!"), std::string::npos);
    EXPECT_EQ(got.find("nan"), std::string::npos);
    EXPECT_EQ(got.find("inf"), std::string::npos);
    EXPECT_EQ(got.substr(got.size() - 102), RULE + "\n");
    EXPECT_EQ(msc.stab_ptch_test, 0);
  }
}

TEST_F(Dump, OffsetAppliesOnceAndArmsTheMeasurement)
{
  flit_struct& f = flt[0];
  f.the = 2.5f; f.psi = 359.5f; f.phi = 0;
  stability_apply_offset();   // nothing asked
  EXPECT_EQ(f.the, 2.5f);

  msc.stab_ptch_test = 2;
  // Going from 2 to 1 is what makes the offset happen once: a later call finds 1 and leaves the
  // angle alone. Without that step every call would add another degree.
  stability_apply_offset();
  EXPECT_EQ(msc.stab_ptch_test, 1);
  EXPECT_FLOAT_EQ(f.the, 3.5f);
  // The stored sine has to be renewed together with the angle, or code that reads sinthe would
  // still see the old attitude.
  EXPECT_NEAR(f.sinthe, sin(3.5 * M_PI / 180), 1e-6);
  stability_apply_offset();   // already applied: no second degree
  EXPECT_FLOAT_EQ(f.the, 3.5f);

  msc.stab_hdng_test = 2;
  stability_apply_offset();
  EXPECT_EQ(msc.stab_hdng_test, 1);
  // 359.5 + 1 is 360.5, which has to be brought back to 0.5. The pitch flag is still 1 at this
  // point, so the pitch angle must stay at 3.5.
  EXPECT_FLOAT_EQ(f.psi, 0.5f);   // across north, still 0..360
  EXPECT_FLOAT_EQ(f.the, 3.5f);
}

// ===========================================================================
// The dump of a whole sub-step
// ===========================================================================

namespace {

constexpr double kDeg = M_PI / 180;

// printf-style number in the test's own (C) locale, to set beside the dump.
std::string fx(double v, int w, int p)
{
  // Formats the way the dump is expected to, so a value read back from the globals gives the same
  // rounded digits. It follows the current locale and must not be called while a comma locale is
  // in force. A width of 0 gives no padding.
  char b[64];
  snprintf(b, sizeof b, "%*.*f", w, p, v);
  return b;
}

// A straight, un-swept wing-type part of one element: chord c, length len,
// dihedral dih, root at (0, 0, z); lift slope 0.1 per degree up to 15
// degrees, then level; constant drag.
void plain_part(int n, float c, float len, float dih, float z)
{
  // Call this after the records have been cleared: it writes into pln[0], afl[0] and flt[0], and a
  // later memset would wipe the part out.
  acft_struct& a = pln[0];
  a.part_eq[n] = 1;
  a.els[n] = 1;
  a.element_len[n] = len;
  a.semilen_SEG[n] = a.semilen_JND[n] = len;
  a.Croot[n] = a.Ctip[n] = c;
  a.dihed1[n] = a.dihednow[n] = dih;
  a.Zarm[n] = z;
  a.AR[n] = 2 * len / c;
  a.e[n] = 0.8f;
  a.cl_D_cl0[n] = a.cm_D_cm0[n] = a.al_D_al0[n] = 1;
  // Agrees with the lift table below, which rises to 1.5 at 15 degrees and stays level beyond.
  a.alpha_max[n] = 15;
  a.s[n][0] = c * len;
  a.mac[n][0] = c;
  // The tables for both values of r and j are filled alike, so the coefficients don't depend on
  // which table is picked or on a blend of two.
  for (int r = 0; r < 2; r++) {
    afl[0].mach_div[n][r][0] = 0.8f;
    for (int j = 0; j < 2; j++)
      for (int i = 0; i < AFL_SAMPLES; i++) {
        // sample angle: whole degrees below -20 and above 20, tenths between
        const double al = (i < 160) ? -180 + i : (i <= 560) ? -20 + (i - 160) * 0.1 : 20 + (i - 560);
        // The sample angle is held within 15 degrees either way before it is scaled: sample 400
        // stands for 4 degrees and gets 0.4, sample 560 stands for 20 degrees and gets 1.5.
        afl[0].cl[n][r][j][i] = (float)(0.1 * (al < -15 ? -15 : al > 15 ? 15 : al));
        afl[0].cd[n][r][j][i] = 0.01f;
        afl[0].cm[n][r][j][i] = 0;
      }
  }
  flt[0].Q_centroid_MULT[n][0] = 1;
}

// The fixture: 1000 kg, two wing halves at the centre of gravity, a
// horizontal tail 5 m aft (tail_z), a fuselage, and optionally one gear
// leg out, flying level north at 50 m/s, 1000 m up, pitched `the` degrees.
void fixture(float the, float tail_z = 5, bool gear = true)
{
  // The records are cleared first because everything after this only fills in what differs from
  // zero. The stability flags in msc are not among them, so a test that needs a request sets it
  // after calling this.
  memset(&pln[0], 0, sizeof pln[0]);
  memset(&flt[0], 0, sizeof flt[0]);
  memset(&afl[0], 0, sizeof afl[0]);
  memset(&stp, 0, sizeof stp);
  KL_init_constants();
  flight_driver::quiet_world();
  mnw.cntr = 3125;
  // Half of the 0.02 s frame that one_frame runs as two sub-steps, so a sub-step called directly
  // starts from the matching period.
  mnw.prd = 0.01f;
  atm.rho = 1.225f; atm.crtsig = 1; atm.a = 340; atm.g = 9.8f;
  env.local_y_cg = 0;

  acft_struct& a = pln[0];
  a.m_empty = 1000;
  // With 1000 kg these become the figures the dump prints: pitch 1000, yaw 1500 and roll 800
  // kg-m-m.
  a.Jxx_unitmass = 1.0f; a.Jyy_unitmass = 1.5f; a.Jzz_unitmass = 0.8f;
  a.h_eqlbm = 1.6f;
  plain_part(8, 1.5f, 5, 5, 0);
  plain_part(9, 1.5f, 5, 5, 0);
  // Positive tail_z puts the tail behind the centre of gravity and negative puts it ahead, which
  // is how the stability tests turn the sign of the pitching moment around.
  plain_part(16, 1.0f, 1.5f, 0, tail_z);
  plain_part(17, 1.0f, 1.5f, 0, tail_z);
  a.part_eq[36] = 1;
  a.fuse_cd = 0.1f;
  // The three entries come out in the dump as the body's front, side and top areas.
  a.s[36][0] = 1; a.s[36][1] = 4; a.s[36][2] = 4;
  if (gear) {
    a.part_eq[52] = 1;
    a.gear_deploy[52] = 1;
    a.gear_leglen[52] = 1;
    a.gear_tirrad[52] = 0.3f;
    a.gear_ynodef[52] = -1.5f;
  }
  // The names are printed in the element titles and aren't part of the records cleared above, so
  // they are written again on each call.
  strcpy(partname[8], "Left Wing 1");
  strcpy(partname[9], "Right Wing 1");
  strcpy(partname[16], "Left Horizontal Stab");
  strcpy(partname[17], "Right Horizontal Stab");
  strcpy(partname[36], "Fuselage");

  // North is negative z, hence the -50. The flight is started last, with the aircraft and the air
  // already in place; the state it leaves is the one the dump's header is compared with.
  flight_driver::start(0, 1000, 0, the, 0, 0, 0, 0, -50);
}

}  // namespace

// Two sub-steps of one frame as the aircraft cycle runs them: the dump
// flag is cleared after the first, a requested stability offset applied.
static void one_frame() { flight_driver::frame(0.02f); }

// Walks the lines of a dump.
struct Reader {
  std::vector<std::string> ls;
  size_t at = 0;
  explicit Reader(const std::string& s) : ls(lines_of(s)) {}
  bool done() const { return at >= ls.size(); }
  const std::string& peek() const
  {
    // Reading past the end gives this marker, so a dump that is too short shows up as failed
    // comparisons and not as an access outside the vector. It is static because a reference to it
    // is returned.
    static const std::string none = "<end of dump>";
    return done() ? none : ls[at];
  }
  void line(const std::string& want)
  {
    EXPECT_EQ(peek(), want) << "line " << at;
    // Moves on after a mismatch too, so one wrong line costs one failure and the lines after it
    // are still compared with their own counterparts.
    at++;
  }
  // Skips to the line starting with prefix (and holding `also`); false
  // when there is none.
  bool seek(const std::string& prefix, const std::string& also = "")
  {
    while (!done() && (ls[at].compare(0, prefix.size(), prefix) != 0 ||
                       ls[at].find(also) == std::string::npos))
      at++;
    return !done();
  }
  // One running force report: its framing and title.
  void report(const char* title)
  {
    line(B(100));
    line(B(3) + title + B(97 - (int)strlen(title)));
    line(B(100));
    // The running sums in the middle of the build-up can't be read back afterwards, so only the
    // label of the first number line is checked and all three are stepped over.
    EXPECT_EQ(peek().compare(0, 10, "   f_axil="), 0) << "line " << at;
    at += 3;
    line(B(100));
    line("");
  }
  void banner(const char* title) { line(B(3) + title + B(97 - (int)strlen(title))); }
  // A line whose numbers are not known to the test: tmpl holds the exact
  // text with {w.p} where a number printed w wide with p decimals stands.
  void shape(const std::string& tmpl)
  {
    EXPECT_TRUE(shaped(peek(), tmpl)) << "line " << at << ": " << peek() << "\n  want " << tmpl;
    at++;
  }
  static bool shaped(const std::string& l, const std::string& tmpl)
  {
    // i walks the line and t the template. Text outside braces must match character by character,
    // and a field that can't be parsed counts as a mismatch.
    size_t i = 0, t = 0;
    while (t < tmpl.size()) {
      if (tmpl[t] != '{') {
        if (i >= l.size() || l[i] != tmpl[t]) return false;
        i++, t++;
        continue;
      }
      const size_t close = tmpl.find('}', t);
      int w = 0, p = 0;
      if (close == std::string::npos || sscanf(tmpl.c_str() + t, "{%d.%d}", &w, &p) != 2) return false;
      t = close + 1;
      // spaces, a sign, digits, the point and exactly p digits; padded to w
      const size_t start = i;
      while (i < l.size() && l[i] == ' ') i++;
      const bool padded = i > start;
      if (i < l.size() && l[i] == '-') i++;
      size_t digits = 0;
      while (i < l.size() && isdigit((unsigned char)l[i])) i++, digits++;
      // At least one digit is required, so "nan" or "inf" in a number field doesn't fit.
      if (digits == 0) return false;
      if (p > 0) {
        if (i >= l.size() || l[i] != '.') return false;
        i++;
        for (int k = 0; k < p; k++, i++)
          if (i >= l.size() || !isdigit((unsigned char)l[i])) return false;
      }
      const size_t len = i - start;
      // A padded number must fill its field exactly, while an unpadded one may be longer, since
      // printf never cuts. For {7.2}, "   2.00" and "12345.67" fit, but " 2.00" does not.
      if (padded ? len != (size_t)w : len < (size_t)w) return false;
    }
    return i == l.size();
  }
};

static const char* kAeroReport =
    "RUNNING AERODYNAMIC FORCE AND TOTAL MOMENT TOTALS, FLIGHT-PATH AXIS SYSTEM";

// Runs one sub-step by calling set_vel_flight directly, without the frame loop around it. The dump
// flag is therefore set anew for each captured sub-step and isn't cleared by a frame in between.
class SubStepDump : public ::testing::Test {
 protected:
  void SetUp() override { fixture(2); }
  static std::string one_dumped_substep()
  {
    set.cycout = 1;
    return capture([] { set_vel_flight(); });
  }
};

TEST_F(SubStepDump, OneSubStepLineByLine)
{
  // The state the header reports is the one before the sub-step.
  const flit_struct before = flt[0];
  const std::string text = one_dumped_substep();
  // A reference, not a copy: it shows the state after the sub-step, which the force totals,
  // accelerations and final velocities are compared with. The copy taken before serves the header
  // and the air on the body.
  const flit_struct& f = flt[0];
  Reader r(text);

  // Header and air data.
  r.line("");
  r.line(B(100));
  r.line(B(100));
  r.line(B(3) + "AT TIME COUNTER   3125" + B(75));
  r.line(B(100));
  r.line(B(100));
  r.line("h       =1000.00 meters.");
  r.line("rho     = 1.2250 kg/cubic meter, density ratio= 1.0000.");
  r.line("vx      =0.0000");
  r.line("vy      =0.0000");
  r.line("vz      =-50.0000");
  r.line("vh      =0.0000");
  r.line("mach-1  = 340.00 m/s");
  r.line("airspeed=  50.00 m/s");
  // 50 / 340 = 0.14706, printed with four decimals.
  r.line("mach    = 0.1471.");
  r.line("");
  r.line("flight control ptch= 0.0000 ratio.");
  r.line("flight control hdng= 0.0000 ratio.");
  r.line("flight control roll= 0.0000 ratio.");
  r.line("");
  r.line("psi=   0.00 deg.");
  r.line("the=   2.00 deg.");
  r.line("phi=   0.00 deg.");
  r.line("");
  r.line("alpha=   2.00 deg.");
  r.line("beta =" + fx(before.Beta, 7, 2) + " deg.");   // a sideslip of -0 shows its sign
  r.line("");
  r.line("P=   0.00 deg/second.");
  r.line("Q=   0.00 deg/second.");
  r.line("R=   0.00 deg/second.");
  r.line("");
  r.line("y-value of terrain under aircraft      =   0.00 m.");
  r.line("resting height of aircraft above ground=   1.60 m.");
  r.line("");
  // These lines follow the terrain lines directly because the fixture has no thrust points, so the
  // header has no cant angles to list.
  r.line("alpha_use (after prediction)=   2.00 deg.");
  r.line("beta_use  (after prediction)=   0.00 deg.");
  r.line("");
  r.line("P_use (after prediction)=   0.00 deg/second.");
  r.line("Q_use (after prediction)=   0.00 deg/second.");
  r.line("R_use (after prediction)=   0.00 deg/second.");

  // The engine stage closes its propeller group, empty here.
  r.line("After all props:");
  r.report("RUNNING PROPULSIVE FORCE AND TOTAL MOMENT TOTALS, AIRCRAFT AXIS SYSTEM");

  // Every present wing-type part's element, in part order.
  struct { int n; double x, z, dih; const char* side; } parts[] = {
      {8, -2.5 * cos(5 * kDeg), 0, 5, "on left side"},
      {9, 2.5 * cos(5 * kDeg), 0, 5, "on right side"},
      {16, -0.75, 5, 0, "on left side"},
      {17, 0.75, 5, 0, "on right side"},
  };
  for (auto& p : parts) {
    SCOPED_TRACE(partname[p.n]);
    // Half of the 5 m span raised by 5 degrees is 2.5 x sin 5 = 0.218 m, printed as 0.22. The
    // factor at the end is 0 for the tail parts, which lie flat.
    const double y = 2.5 * sin(p.dih * kDeg) * (p.n < 16);
    r.line("");
    r.line(B(100));
    // The element title keeps 74 bullets after the number whatever the
    // part's name.
    r.line(B(3) + partname[p.n] + " ELEMENT # 1" + B(74));
    r.line(B(100));
    r.line("   element x=" + fx(p.x, 7, 2) + " m, pos right from CG");
    r.line("   element y=" + fx(y, 7, 2) + " m, pos up    from CG");
    r.line("   element z=" + fx(p.z, 7, 2) + " m, pos aft   from CG");
    // The coefficient step's lines for the element.
    const double lift = f.nrml_force[p.n], drag = f.axil_force[p.n];
    const std::string S = fx(pln[0].s[p.n][0], 7, 2), V = fx(f.v_el[p.n][0][0], 7, 2);
    const std::string rho = fx(atm.rho, 7, 4);
    r.shape("   FINAL LOCAL-VELOCITY COEFFICIENTS: cl={10.5}, cd={10.5}, cm={10.5}.");
    r.line("   force=coeff*S*V*V*rho/2.0");
    // The coefficient isn't known to the test, so only its format is checked, but area, speed and
    // density are. The result has to equal the force the sub-step stored for the part, which ties
    // the printed formula to the value in use.
    r.shape("   lift={10.5}* " + S + "* sqr(" + V + ") * " + rho + " / 2          =" +
            fx(lift, 10, 2) + " N.");
    r.shape("   drag={10.5}* " + S + "* sqr(" + V + ") * " + rho + " / 2          =" +
            fx(drag, 10, 2) + " N.");
    r.shape("   momt={10.5}* " + S + "* sqr(" + V + ") * " + rho + " / 2 * " +
            fx(pln[0].mac[p.n][0], 7, 2) + "={10.2} N-m.");
    r.line("");
    const double sd = (p.x < 0 ? -1 : 1) * sin(p.dih * kDeg), cd = cos(p.dih * kDeg);
    EXPECT_GT(lift, 0);
    r.line("   drag=" + fx(drag, 10, 2) + " N aft, lift=" + fx(lift, 10, 2) + " N on dihed=" +
           fx(p.dih, 7, 2) + " deg (" + p.side + ") for right=" + fx(lift * sd, 10, 2) +
           " N, up=" + fx(lift * cd, 10, 2) + " N.");
    r.line("");
    r.report(kAeroReport);
  }

  // The fuselage.
  r.line("");
  r.line("Fuselage:");
  r.line("   air attacking aft from ahead            =" + fx(before.vz_air_on_acf, 7, 2) + " m/s.");
  r.line("   air attacking up from below             =" + fx(before.vy_air_on_acf, 7, 2) + " m/s.");
  r.line("   air attacking to the right              =" + fx(before.vx_air_on_acf, 7, 2) + " m/s.");
  r.line("");
  // There is no propeller on this aircraft, so the air after the prowash step must be the same as
  // the air before it.
  r.line("   post-prowash (if any) air aft from ahead=" + fx(before.vz_air_on_acf, 7, 2) + " m/s.");
  r.line("   post-prowash (if any) air up from below =" + fx(before.vy_air_on_acf, 7, 2) + " m/s.");
  r.line("   post-prowash (if any) air to the  right =" + fx(before.vx_air_on_acf, 7, 2) + " m/s.");
  r.line("");
  r.line("   resultant total speed of air on body    =  50.00 m/s.");
  r.shape("   angle of attack of body                 ={7.2} deg.");
  r.shape("   sideslip        of body                 ={7.2} deg.");
  r.shape("   total angle of body from streamlined    ={7.2} deg.");
  r.line("   body mach number                        =" + fx(50.0 / 340, 7, 4) + " mach.");
  r.line("");
  r.line("   body front   area                       =   1.00 square meters.");
  r.line("   body side    area for side force        =   4.00 square meters.");
  r.line("   body top     area for lift force        =   4.00 square meters.");
  r.shape("   body exposed area for drag force        ={7.2} square meters.");
  r.line("");
  r.shape("   body cd                                 ={10.5}.");
  r.shape("   body side     CL (positive right)       ={10.5}.");
  r.shape("   body vertical CL (positive up)          ={10.5}.");
  r.line("");
  r.shape("   body drag force                         ={10.2} N.");
  r.shape("   body side force                         ={10.2} N.");
  r.shape("   body lift force                         ={10.2} N.");
  r.line("");
  r.report(kAeroReport);

  // The gear leg, then one report after the last gear.
  r.line("Landing gear #0:");
  // Gear numbers count from part 52, so this leg is #0. It hangs 1000 m above flat ground: it adds
  // drag to the aerodynamic sums, while the gear forces further down stay at zero.
  r.line("   STRUT area exposed (including actuating struts if retract)=   0.15 square meters.");
  r.line("   TIRES area exposed (tire may be largely hidden by fairing)=   0.13 square meters.");
  r.line("   DOORS area exposed (all gear doors, 0 for fixed-gear)     =   0.00 square meters.");
  r.line("   STRUT Cd                                                  =   0.05000.");
  r.line("   TIRES Cd                                                  =   0.25000.");
  r.line("   DOORS Cd                                                  =   0.00000.");
  r.shape("   drag of exposed STRUT                                     ={10.2} N.");
  r.shape("   drag of exposed TIRES                                     ={10.2} N.");
  r.line("   drag of exposed DOORS                                     =      0.00 N.");
  r.line("   X/Y/Z  =   0.00   -1.50    0.00 m.");
  r.line("");
  r.report(kAeroReport);

  // Totals in aircraft and flight-path axes.
  r.line("");
  r.line(B(100));
  r.banner("GRAND TOTALS AT END OF FORCE AND MOMENT BUILD-UP");
  r.line(B(100));
  r.line("");
  r.banner("FINAL PROPULSIVE (ENGINE) FORCES, ALONG AIRCRAFT AXIS (pos forward/back/up)");
  r.line("f_axial =      0.00 N.");
  r.line("f_side  =      0.00 N.");
  r.line("f_normal=      0.00 N.");
  r.line("");
  r.banner("FINAL GEAR FORCES, ALONG AIRCRAFT AXIS (pos forward/back/up)");
  r.line("f_axial   =      0.00 N.");
  r.line("f_side    =      0.00 N.");
  r.line("f_vertical=      0.00 N.");
  r.line("");
  r.banner("FINAL AERODYNAMIC FORCES, ALONG FLIGHT PATH AXIS (pos forward/back/up)");
  r.line("f_axial =" + fx(f.faxil_aero, 10, 2) + " N.");
  r.line("f_side  =" + fx(f.fside_aero, 10, 2) + " N.");
  r.line("f_normal=" + fx(f.fnrml_aero, 10, 2) + " N.");
  EXPECT_GT(f.fnrml_aero, 0);

  // The groups in world axes, then mass and gravity.
  const struct { const char* t; const float* g; } groups[] = {
      {"FINAL PROPULSIVE (ENGINE) FORCES, ALONG GLOBAL AXIS", stp.prop_wrl},
      {"FINAL GEAR FORCES, ALONG GLOBAL AXIS", stp.gear_wrl},
      {"FINAL AERODYNAMIC FORCES, ALONG GLOBAL AXIS", stp.aero_wrl},
  };
  for (auto& g : groups) {
    r.line("");
    r.banner(g.t);
    r.line("f_east =" + fx(g.g[0], 10, 2) + " N.");
    r.line("f_south=" + fx(g.g[2], 10, 2) + " N.");
    r.line("f_up   =" + fx(g.g[1], 10, 2) + " N.");
  }
  r.line("");
  r.banner("FORCE TO ACCELERATION");
  r.line("aircraft mass is 1000.00 kg.");
  r.line("local gravity is 9.80 m/s.");

  // No off-centre mass here: the moments are the same before and after.
  for (const char* when : {"BEFORE", "AFTER"}) {
    // The first pass is written before the sub-step ends, yet it can be compared with the final
    // moments because every mass here is centred and the step between the two blocks changes
    // nothing.
    r.line(B(100));
    r.banner((std::string("MOMENT TOTALS, AIRCRAFT AXIS SYSTEM, ") + when +
              " ASSYMETRIC FUEL/ENGINE MASS EFFECTS").c_str());
    r.line(B(100));
    r.line("   L=" + fx(f.L, 10, 2) + " N-m, pos right.");
    r.line("   M=" + fx(f.M, 0, 2) + " N-m, pos up.");
    r.line("   N=" + fx(f.N, 0, 2) + " N-m, pos right.");
    r.line(B(100));
    r.line("");
  }

  // Totals, masses and accelerations after the integration.
  r.line("");
  r.banner("FINAL TOTAL FORCES, ALONG GLOBAL AXIS");
  const float* G[3] = {stp.prop_wrl, stp.gear_wrl, stp.aero_wrl};
  // Only the propulsion, gear and aerodynamic groups are added up; the weight is not part of the
  // printed total. Index 1 is up, so this block runs through the arrays in their own order.
  r.line("f_east =" + fx(G[0][0] + G[1][0] + G[2][0], 10, 2) + " N.");
  r.line("f_up   =" + fx(G[0][1] + G[1][1] + G[2][1], 10, 2) + " N.");
  r.line("f_south=" + fx(G[0][2] + G[1][2] + G[2][2], 10, 2) + " N.");
  r.line("");
  r.banner("FINAL TOTAL TOTAL MOMENTS, ABOUT AIRCRAFT AXIS (pos right/up/right)");
  r.line("L (roll) =" + fx(f.L, 10, 2) + " N-m.");
  r.line("M (pitch)=" + fx(f.M, 10, 2) + " N-m.");
  r.line("N (yaw)  =" + fx(f.N, 10, 2) + " N-m.");
  r.line("");
  r.banner("MASSES TO GET FROM FORCES TO ACCELERATIONS");
  r.line("mass    =   1000.00 kg (ice accretion will change mass and MI if present! ice "
         "accretion mass ratio is 0.00 now)");
  r.line("roll  MI=    800.00 kg-m-m... M/mi=accel in RADIANS per sec.");
  r.line("pitch MI=   1000.00 kg-m-m... M/mi=accel in RADIANS per sec.");
  r.line("yaw   MI=   1500.00 kg-m-m... M/mi=accel in RADIANS per sec.");
  r.line("");
  r.banner("FINAL TOTAL LINEAR ACCELS, ALONG GLOBAL AXIS (pos north/east/up)");
  r.line("a_x=" + fx(f.ax, 7, 2) + " m/ss.");
  r.line("a_y=" + fx(f.ay, 7, 2) + " m/ss.");
  r.line("a_z=" + fx(f.az, 7, 2) + " m/ss.");
  r.line("");
  r.banner("FINAL TOTAL ANGULAR ACCELS, ABOUT AIRCRAFT AXIS (pos right/up/right)");
  r.line("Pdot (roll) =" + fx(f.Pdot, 7, 2) + " deg/ss.");
  r.line("Qdot (pitch)=" + fx(f.Qdot, 7, 2) + " deg/ss.");
  r.line("Rdot (yaw)  =" + fx(f.Rdot, 7, 2) + " deg/ss.");
  r.line("");
  r.banner("FINAL TOTAL LINEAR VELOCITIES, ALONG GLOBAL AXIS (pos north/east/up)");
  r.line("v_x=" + fx(f.vx, 7, 2) + " m/s.");
  r.line("v_y=" + fx(f.vy, 7, 2) + " m/s.");
  r.line("v_z=" + fx(f.vz, 7, 2) + " m/s.");
  r.line("");
  EXPECT_TRUE(r.done()) << "more after the velocities: " << r.peek();
  // The reader works on split lines and can't tell whether the last one was terminated, so the
  // final newline is checked on the text.
  EXPECT_EQ(text.back(), '\n');
}

TEST_F(SubStepDump, BannersAndRulesOfTheBuildUpAreHundredCharacters)
{
  const std::string text = one_dumped_substep();
  int framed = 0;
  for (const std::string& l : lines_of(text)) {
    // Plain char may be signed, in which case the bullet byte would be negative and never equal
    // 0xA5; the cast keeps the comparison right.
    if (l.empty() || (unsigned char)l[0] != 0xA5) continue;
    // Element titles have a fixed fill of 74, so their length varies with the name: "Left Wing 1"
    // happens to give 100, "Right Wing 1" gives 101.
    if (l.find(" ELEMENT #") != std::string::npos) continue;   // titled by the part's name
    EXPECT_EQ(l.size(), 100u) << l.substr(3, 60);
    framed++;
  }
  // Without a lower bound the loop would also pass on a dump that had lost its framing lines.
  EXPECT_GT(framed, 40);
  EXPECT_EQ(text.find("\xC2\xA5"), std::string::npos);   // never the two-byte form
}

// Every stage's lines, not only the shared writers', keep the point when the
// program runs under a decimal-comma locale.
TEST_F(SubStepDump, WholeDumpKeepsThePointUnderACommaLocale)
{
  const char* old = setlocale(LC_NUMERIC, nullptr);
  const std::string keep = old ? old : "C";
  if (!comma_locale()) GTEST_SKIP() << "no locale with a decimal comma available";
  const std::string text = one_dumped_substep();
  // The probe comes after the sub-step this time, so it also shows that the sub-step left the
  // process locale as it found it.
  char probe[16];
  snprintf(probe, sizeof probe, "%.1f", 1.5);
  setlocale(LC_NUMERIC, keep.c_str());
  EXPECT_STREQ(probe, "1,5");   // the locale was in force around the sub-step
  // Makes sure that the element blocks were written at all; the search for commas would pass on an
  // empty text.
  EXPECT_NE(text.find("ELEMENT #"), std::string::npos);
  for (size_t k = 1; k + 1 < text.size(); k++)
    ASSERT_FALSE(text[k] == ',' && isdigit((unsigned char)text[k - 1]) &&
                 isdigit((unsigned char)text[k + 1]))
        << text.substr(k > 40 ? k - 40 : 0, 80);
  if (locale_dir[0]) std::filesystem::remove_all(locale_dir);
}

TEST_F(SubStepDump, NoAirNoPropellerGroup)
{
  atm.rho = 0;   // the propellers are not flown without air
  const std::string text = one_dumped_substep();
  EXPECT_NE(text.find("R_use (after prediction)="), std::string::npos);
  EXPECT_EQ(text.find("After all props:"), std::string::npos);
}

TEST_F(SubStepDump, FlagOffWritesNothingButTheStabilityText)
{
  set.cycout = 0;
  EXPECT_EQ(capture([] { set_vel_flight(); }), "");
  fixture(2);
  // Set straight to 1, the request skips the offset and goes to the measurement in this very
  // sub-step. The block appears with the dump off, and the searches below show that nothing else
  // does.
  msc.stab_ptch_test = 1;
  const std::string text = capture([] { set_vel_flight(); });
  const std::string opening = "\n" + RULE + "OK I have offset the pitch by exactly 1 degree up (at ";
  EXPECT_EQ(text.compare(0, opening.size(), opening), 0) << text.substr(0, 200);
  EXPECT_EQ(text.find("AT TIME COUNTER"), std::string::npos);
  EXPECT_EQ(text.find("ELEMENT #"), std::string::npos);
  EXPECT_EQ(text.find("RUNNING"), std::string::npos);
  EXPECT_EQ(text.find("GRAND TOTALS"), std::string::npos);
}

TEST_F(SubStepDump, TwoSubStepsDumpOnlyTheFirst)
{
  set.cycout = 1;
  const std::string both = capture([] { one_frame(); });
  EXPECT_EQ(set.cycout, 0);
  // The next frame writes nothing unless the flag is set again.
  EXPECT_EQ(capture([] { one_frame(); }), "");

  // Rebuilding the same start makes the two runs comparable. If the second sub-step of the frame
  // had written anything, the frame's text would be longer than that of the single sub-step.
  fixture(2);
  EXPECT_EQ(both, one_dumped_substep());
}

// ===========================================================================
// The stability test in flight
// ===========================================================================

// Asks for the pitch test from trimmed level flight (no moment), flies one
// frame, and returns the text.
static std::string pitch_test_frame(float tail_z)
{
  // At zero pitch the symmetrical sections give no lift and the wings sit at the centre of
  // gravity, so the moment measured later comes from the one-degree offset. The gear is left out
  // because its drag, acting 1.5 m below the centre, would add a pitching moment.
  fixture(0, tail_z, false);
  set.cycout = 0;
  // 2 asks for the offset, so the frame both turns the aircraft and measures it.
  msc.stab_ptch_test = 2;
  return capture([] { one_frame(); });
}

static double number_after(const std::string& text, const std::string& label)
{
  size_t p = text.find(label);
  // A missing label gives NAN, which fails each comparison made with it, so a changed text can't
  // slip through as a zero.
  if (p == std::string::npos) return NAN;
  return strtod(text.c_str() + p + label.size(), nullptr);
}

TEST(StabilityInFlight, TailAftGivesANegativePitchDerivative)
{
  const std::string text = pitch_test_frame(5);
  EXPECT_EQ(msc.stab_ptch_test, 0);
  EXPECT_EQ(msc.stab_hdng_test, 0);
  EXPECT_NEAR(flt[0].the, 1.0, 0.05);   // pitched up by the one degree (and a little motion)

  // The moment is the second sub-step's total, which nothing changes after.
  const flit_struct& f = flt[0];
  // One degree nose up makes the tail lift; behind the centre of gravity that pushes the nose back
  // down, so the moment is negative.
  EXPECT_LT(f.M, 0);
  EXPECT_NE(text.find("   M   =" + fx(f.M, 10, 2) + " N*m.     (moment when offset by 1 degree)\n"),
            std::string::npos) << text;
  // The two wing halves count, the tail does not.
  EXPECT_NE(text.find("   Sref=     15.00 m*m."), std::string::npos);
  EXPECT_NE(text.find("   Cref=      1.50 m."), std::string::npos);
  const double Q = number_after(text, "   Q   =");
  EXPECT_NEAR(Q, 0.5 * 1.225 * 50 * 50, 5);

  // Worked out again from the printed moment and pressure. The spaces in the label matter: the
  // explanatory line "The moment M is: M  =" has fewer and is not picked up.
  const double Cm = number_after(text, "   M   =") / (15.0 * 1.5 * Q);
  const double so = number_after(text, "so Cm  =");
  const double per_deg = number_after(text, "our stability derivative is ");
  const double per_rad = number_after(text, "/degree! (or ");
  EXPECT_LT(per_deg, 0);
  EXPECT_NEAR(so, Cm, 1e-5);
  EXPECT_EQ(so, per_deg);
  EXPECT_NEAR(per_rad, Cm * 57.29578, 1e-4);
  // The printed value per degree may be off by half of its fifth decimal, 5e-6, and the conversion
  // enlarges that 57.3 times. The tolerance is that amount plus the rounding of the radian figure
  // itself.
  EXPECT_NEAR(per_rad, per_deg * 57.29578, 57.29578 * 5e-6 + 5e-6);
  // The block is the last thing the frame wrote.
  EXPECT_EQ(text.substr(text.size() - 102), RULE + "\n");
}

TEST(StabilityInFlight, TailAheadGivesAPositiveOne)
{
  // The text isn't needed here. With the tail ahead, the same lift raises the nose further, so
  // only the sign of the moment is looked at.
  pitch_test_frame(-5);
  EXPECT_GT(flt[0].M, 0);
}

// ===========================================================================
// The default aircraft's dump
// ===========================================================================

// The default airliner built from the data tree, flown level at 130 m/s:
// the dump names every element of every present wing-type part, every
// present body and every extended gear leg, in the build-up's order.
TEST(DefaultAircraftDump, EveryPresentPartInOrder)
{
  namespace fs = std::filesystem;
  // The process number in the name keeps test programs that run at the same time out of each
  // other's folders.
  const fs::path dir = fs::temp_directory_path() / ("fltdump_" + std::to_string(getpid()));
  fs::remove_all(dir);
  make_data_folder(dir);
  KL_init_constants();
  memset(pln, 0, sizeof pln);
  memset(flt, 0, sizeof flt);
  memset(&afl[0], 0, sizeof afl[0]);
  memset(&set, 0, sizeof set);
  msc.stab_ptch_test = msc.stab_hdng_test = 0;
  msc.crash_damp_timeout = 0;
  mnw.elapsed_time = 100;
  // app_path ends with a slash and is set before the next call, which works out the folders below
  // it.
  snprintf(app_path, sizeof app_path, "%s/", dir.c_str());
  MACIBM_set_folder_paths();   // the bitmap and sound folders below it
  snprintf(afl_path, sizeof afl_path, "%s/Airfoils/", dir.c_str());
  snprintf(set.def_pln_path, KL_STR, "%s", "Aircraft:Heavy Metal:Airliner 400:Airliner-400.acf");
  snprintf(set.def_pln_file, KL_STR, "%s", "Airliner-400.acf");
  FILE* saved_xer = xer;
  xer = tmpfile();
  capture([] { load_plane(0); });   // its build-up report is not looked at here
  ASSERT_EQ(load_plane_ok(0), 1);
  // The names are replaced after loading, so that they are all different and a body's line can be
  // recognised by its "Part " prefix.
  for (int n = 0; n < ACF_PARTS; n++) snprintf(partname[n], KL_STR, "Part %d", n);

  atm.rho = 1.0f; atm.crtsig = 0.82f; atm.a = 330; atm.g = 9.8f;
  flight_driver::start(0, 2000, 0, 3, 90, 0, 130, 0, 0);
  set.cycout = 1;
  const std::string text = capture([] { set_vel_flight(); });
  fclose(xer);
  xer = saved_xer;
  // The folder goes before the checks start, because a failing ASSERT leaves the test at once and
  // would skip a removal placed after it.
  fs::remove_all(dir);

  // What the stages must have written, in order.
  std::vector<std::string> want;
  // The expected titles come from the loaded aircraft itself: parts from 8 up to the wing limit
  // that are present, each with as many elements as it has. The element number counts from 1 in a
  // field of two, so the first is "# 1".
  for (int n = 8; n < ACF_WING_PARTS; n++)
    if (have_this_part(0, n))
      for (int e = 0; e < pln[0].els[n]; e++)
        want.push_back(B(3) + partname[n] + " ELEMENT #" + fx(e + 1, 2, 0) + B(74));
  for (int n = 36; n <= 51; n++)
    if (have_this_part(0, n)) want.push_back(std::string(partname[n]) + ":");
  // A leg that is retracted, with a deployment of 0.01 or less, must not have a block even though
  // the part is present.
  for (int n = 52; n <= 56; n++)
    if (have_this_part(0, n) && pln[0].gear_deploy[n] > 0.01f)
      want.push_back("Landing gear #" + std::to_string(n - 52) + ":");
  // Guards against an aircraft that loaded almost empty, where two short lists would agree and
  // prove little.
  ASSERT_GT(want.size(), 20u);
  EXPECT_EQ(text.find("nan"), std::string::npos);
  EXPECT_EQ(text.find("inf"), std::string::npos);

  std::vector<std::string> got;
  for (const std::string& l : lines_of(text))
    if (l.find(" ELEMENT #") != std::string::npos || (l.compare(0, 5, "Part ") == 0 && l.back() == ':') ||
        l.compare(0, 14, "Landing gear #") == 0)
      got.push_back(l);
  // Comparing the full lists catches a missing part, a part written twice and a wrong order in one
  // go.
  EXPECT_EQ(got, want);

  // The sums and accelerations close the dump.
  const flit_struct& f = flt[0];
  EXPECT_NE(text.find("f_normal=" + fx(f.fnrml_aero, 10, 2) + " N.\n\n"), std::string::npos);
  EXPECT_GT(f.fnrml_aero, 0);
  // The velocities must be the very last bytes, so the comparison is made at the end of the text
  // and not by a search.
  const std::string tail = "v_x=" + fx(f.vx, 7, 2) + " m/s.\nv_y=" + fx(f.vy, 7, 2) +
                           " m/s.\nv_z=" + fx(f.vz, 7, 2) + " m/s.\n\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}
