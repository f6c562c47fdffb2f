// The one-cycle force dump, the running force reports and the stability-
// derivative test: every block byte for byte on flight, air and aircraft
// values filled in directly, the framing lines of exactly 100 bullets, the
// stability text and its flags, and the attitude offset that sets it up.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FLTCALC.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

// n bullet bytes.
static std::string B(int n) { return std::string((size_t)n, '\xA5'); }
static const std::string RULE = B(100) + "\n";

// Runs fn with cyc pointed at a scratch file and returns what it wrote.
template <class F>
static std::string capture(F fn)
{
  FILE* saved = cyc;
  cyc = tmpfile();
  fn();
  fflush(cyc);
  std::string out;
  rewind(cyc);
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, cyc)) > 0) out.append(buf, n);
  fclose(cyc);
  cyc = saved;
  return out;
}

static std::vector<std::string> lines_of(const std::string& s)
{
  std::vector<std::string> v;
  size_t a = 0;
  for (size_t b; (b = s.find('\n', a)) != std::string::npos; a = b + 1) v.push_back(s.substr(a, b - a));
  if (a < s.size()) v.push_back(s.substr(a));
  return v;
}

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
  EXPECT_EQ(capture([] { cyc_rule(); }), RULE);
  EXPECT_EQ(capture([] { cyc_open_rule(); }), "\n" + RULE);
  for (const char* title : {"", "X", "FORCE TO ACCELERATION",
                            "FINAL AERODYNAMIC FORCES, ALONG FLIGHT PATH AXIS (pos forward/back/up)"}) {
    const std::string got = capture([&] { cyc_banner(title); });
    ASSERT_EQ(got.size(), 101u) << title;
    EXPECT_EQ(got, B(3) + title + B(97 - (int)strlen(title)) + "\n");
    EXPECT_EQ(capture([&] { cyc_open_banner(title); }), "\n" + got);
  }
  // No multi-byte form of the bullet anywhere.
  EXPECT_EQ(capture([] { cyc_banner("AB"); }).find('\xC2'), std::string::npos);
}

TEST_F(Dump, NothingHappensWithoutAReportFile)
{
  FILE* saved = cyc;
  cyc = nullptr;
  cyc_rule();
  cyc_banner("T");
  cyc_val("x=", 1, 7, 2, "\n");
  dump_header();
  dump_final(1, 2, 3);
  aeroforcerep();
  msc.stab_ptch_test = 1;
  stability_test();   // still clears its flags
  EXPECT_EQ(msc.stab_ptch_test, 0);
  cyc = saved;
}

TEST_F(Dump, NumbersUseAPointWhateverTheLocale)
{
  const char* old = setlocale(LC_NUMERIC, nullptr);
  std::string keep = old ? old : "C";
  if (!setlocale(LC_NUMERIC, "de_DE.UTF-8") && !setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma installed";
  const std::string got = capture([] { cyc_val("v=", -3.14159, 10, 2, "|"); });
  setlocale(LC_NUMERIC, keep.c_str());
  EXPECT_EQ(got, "v=     -3.14|");
}

TEST_F(Dump, ValueFields)
{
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
  EXPECT_EQ(capture([] { aeroforcerep(); aeroforcerep(); }), aero + aero);
  EXPECT_EQ(capture([] { propforcerep(); propforcerep(); }), prop + prop);
  EXPECT_EQ(capture([] { gearforcerep(); gearforcerep(); }), gear + gear);
  for (const std::string& blk : {aero, prop, gear}) {
    auto ls = lines_of(blk);
    ASSERT_EQ(ls.size(), 8u);   // seven lines and the empty one after
    for (int i : {0, 1, 2, 6}) EXPECT_EQ(ls[i].size(), 100u) << i;
  }
}

TEST_F(Dump, ForceReportsShowTheirOwnSumsAndTheMoments)
{
  flit_struct& f = flt[0];
  f.faxil_aero = 101.256f; f.fside_aero = -2.5f; f.fnrml_aero = 9876.5f;
  f.faxil_prop = -3000; f.fside_prop = 1; f.fnrml_prop = 2;
  f.faxil_gear = 7; f.fside_gear = 8; f.fnrml_gear = 12345.678f;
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
// Sub-step blocks
// ---------------------------------------------------------------------------

TEST_F(Dump, Header)
{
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
  for (size_t i = 0; i < g.size() && i < w.size(); i++) EXPECT_EQ(g[i], w[i]) << "line " << i;
  EXPECT_EQ(got, want);

  // A counter wider than six digits shortens the fill, never the line.
  mnw.cntr = 12345678;
  auto ls = lines_of(capture([] { dump_header(); }));
  ASSERT_GT(ls.size(), 4u);
  EXPECT_EQ(ls[3], B(3) + "AT TIME COUNTER 12345678" + B(73));
}

TEST_F(Dump, ThrustPointCountBeyondTheTablesIsHeld)
{
  pln[0].num_thrustpoints = 1000;
  const std::string got = capture([] { dump_header(); });
  EXPECT_NE(got.find("current vertcant[7]="), std::string::npos);
  EXPECT_EQ(got.find("current vertcant[8]="), std::string::npos);
}

TEST_F(Dump, ForceSums)
{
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
  EXPECT_EQ(capture([] { dump_final(10, -20, 30.5f); }), want);
}

// ---------------------------------------------------------------------------
// Stability-derivative test
// ---------------------------------------------------------------------------

// Two wing halves 8 and 9 (root chord 2 m, tip 1 m, 5 m long, no sweep) and
// a stabiliser pair 16/17 that must not count: Sref 15 m^2, Cref 1.5 m.
static void two_wings_and_a_stab()
{
  acft_struct& a = pln[0];
  for (int n : {8, 9, 16, 17}) {
    a.part_eq[n] = 1;
    a.Croot[n] = 2;
    a.Ctip[n] = 1;
    a.semilen_SEG[n] = 5;
  }
  a.Croot[16] = a.Croot[17] = 9;   // would show in Cref if counted
}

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
  msc.stab_ptch_test = 2;
  EXPECT_EQ(capture([] { stability_test(); }), "");
  EXPECT_EQ(msc.stab_ptch_test, 2);
}

TEST_F(Dump, NoWingOrNoAirSaysSoAndClearsTheFlags)
{
  for (int wings = 0; wings < 2; wings++) {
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
  stability_apply_offset();
  EXPECT_EQ(msc.stab_ptch_test, 1);
  EXPECT_FLOAT_EQ(f.the, 3.5f);
  EXPECT_NEAR(f.sinthe, sin(3.5 * M_PI / 180), 1e-6);
  stability_apply_offset();   // already applied: no second degree
  EXPECT_FLOAT_EQ(f.the, 3.5f);

  msc.stab_hdng_test = 2;
  stability_apply_offset();
  EXPECT_EQ(msc.stab_hdng_test, 1);
  EXPECT_FLOAT_EQ(f.psi, 0.5f);   // across north, still 0..360
  EXPECT_FLOAT_EQ(f.the, 3.5f);
}
