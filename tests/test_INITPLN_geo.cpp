// Element geometry, wing joining, the delta factor, the Oswald efficiency
// table, biplane interference, the finite-wing factors and the slat factors
// of the aircraft build-up, with their report lines.
#include "test_INITPLN_geo_util.h"

#include <cctype>
#include <clocale>
#include <cstdlib>

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

using namespace geo_test;

using Geometry = GeoTest;

// ---------------------------------------------------------------------------
// Element positions
// ---------------------------------------------------------------------------

TEST_F(Geometry, PointsAlongWingsAndBlades)
{
  part(8, 4, 4, 2, 1, 0.5f, 0.2f, 0.3f);
  part(9, 4, 4, 2, 1, 0.5f, 0.2f, 0.3f);
  pln[0].sweepnow[8] = pln[0].sweepnow[9] = 0;
  // Left wing reaches out to the left, its twin as far to the right.
  EXPECT_NEAR(get_el_base_loc(0, 8, 4, 'X'), 0.5f - 4, 1e-5);
  EXPECT_NEAR(get_el_base_loc(0, 9, 4, 'X'), 0.5f + 4, 1e-5);
  EXPECT_NEAR(get_el_base_loc(0, 9, 2, 'Y'), 0.2f, 1e-5);
  EXPECT_NEAR(get_el_base_loc(0, 9, 2, 'Z'), 0.3f, 1e-5);
  EXPECT_NEAR(get_el_base_loc(0, 9, 2, 'q'), 0.3f, 1e-5);   // any other axis is Z

  // Sweep and dihedral: 30 degrees of each at the tip of 4 m.
  pln[0].sweepnow[9] = 30;
  pln[0].dihednow[9] = 30;
  const float c = cosf(30 * M_PI / 180), s = sinf(30 * M_PI / 180);
  EXPECT_NEAR(get_el_base_loc(0, 9, 4, 'X'), 0.5f + 4 * c * c, 1e-5);
  EXPECT_NEAR(get_el_base_loc(0, 9, 4, 'Y'), 0.2f + 4 * c * s, 1e-5);
  EXPECT_NEAR(get_el_base_loc(0, 9, 4, 'Z'), 0.3f + 4 * s, 1e-5);
  // Roll by wing tilt lowers the dihedral of a right wing, raises a left one.
  flt[0].wing_tilt_roll = 30;
  EXPECT_NEAR(get_el_base_loc(0, 9, 4, 'Y'), 0.2f, 1e-5);
  EXPECT_NEAR(get_el_base_loc(0, 8, 4, 'Y'), 0.2f + 4 * sinf(30 * M_PI / 180), 1e-5);

  // A blade of 3 elements of 0.5 m: in the disc plane from the hub, never
  // beyond the tip, never before the root.
  part(0, 3, 1.5f, 0.2f, 0.1f, 3, 4, 5);
  struct Case {
    float x;
    char axis;
    float want;
  } blade[] = {{1.25f, 'X', 0.625f}, {1.25f, 'Y', 0}, {7, 'X', 1.5f}, {3, 'X', 1.5f}, {0, 'X', 0}, {-2, 'X', 0}};
  for (const Case& k : blade) EXPECT_NEAR(get_el_base_loc(0, 0, k.x, k.axis), k.want, 1e-5) << k.x << k.axis;
  // Blade sweep turns the element out of the radial direction.
  pln[0].bladesweep[0][1] = 60;
  EXPECT_NEAR(get_el_base_loc(0, 0, 2, 'X'), 0.5f + 0.5f * 0.5f, 1e-5);
  EXPECT_NEAR(get_el_base_loc(0, 0, 2, 'Z'), 0.5f * sinf(60 * M_PI / 180), 1e-5);
}

// ---------------------------------------------------------------------------
// Elements, joining, sweeps, aspect ratio, delta factor
// ---------------------------------------------------------------------------

TEST_F(Geometry, ElementAreasAndMeanChords)
{
  struct Case {
    float sweep;
    int e;
    float area, mac;
  } cases[] = {
      {0, 0, 1.875f, 2.0f / 3 * (3.75f - 3.5f / 3.75f)},
      {0, 1, 1.625f, 2.0f / 3 * (3.25f - 1.75f * 1.5f / 3.25f)},
      {0, 3, 1.125f, 2.0f / 3 * (2.25f - 1.25f / 2.25f)},
      {60, 0, 1.875f * 0.5f, 2.0f / 3 * (3.75f - 3.5f / 3.75f)},   // area along the sweep
  };
  for (const Case& k : cases) {
    memset(&pln[0], 0, sizeof pln[0]);
    part(8, 4, 4, 2, 1, 0, 0, 0, k.sweep);
    initpln_part(0, 8);
    EXPECT_NEAR(pln[0].s[8][k.e], k.area, 1e-5) << k.sweep << " " << k.e;
    EXPECT_NEAR(pln[0].mac[8][k.e], k.mac, 1e-5) << k.sweep << " " << k.e;
  }
  EXPECT_NEAR(pln[0].mac[8][0], 1.878f, 1e-3);
  // A part of no chord has no area and no chord, not a division by zero.
  part(10, 2, 3, 0, 0, 0, 0, 5);
  initpln_part(0, 10);
  EXPECT_EQ(pln[0].mac[10][0], 0);
  EXPECT_EQ(pln[0].s[10][0], 0);
  EXPECT_TRUE(std::isfinite(pln[0].AR[10]) && std::isfinite(pln[0].al_D_al0[10]) &&
              std::isfinite(pln[0].alpha_max[10]));
}

TEST_F(Geometry, ReportOfOnePart)
{
  part(8, 4, 4, 2, 1);
  pln[0].anginc[8][0] = 2;
  pln[0].anginc[8][3] = 1;
  initpln_part(0, 8);
  const std::string r = report();
  EXPECT_EQ(r.find("Finite-Wing & Element Build-Up for part8:\n"
                   "   root lo Re: alphamax=16 deg, trat=0.12, Re=0 meg for NACA 2412 (popular).afl.\n"
                   "   root hi Re: alphamax=16 deg, trat=0.12, Re=99.9 meg for NACA 2412 (popular).afl.\n"
                   "   tip  lo Re: alphamax=16 deg, trat=0.12, Re=0 meg for NACA 2412 (popular).afl.\n"
                   "   tip  hi Re: alphamax=16 deg, trat=0.12, Re=99.9 meg for NACA 2412 (popular).afl.\n"
                   "   Element #1: S=1.875 sqr mtrs, MAC=1.87778 mtrs, radial arm=-0.5 mtrs, incidence=2 deg.\n"
                   "   Element #2: S=1.625 sqr mtrs,"),
            0u)
      << r;
  for (const char* line :
       {"   After any wing-joining, our semi-length        is 4 mtrs. (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n",
        "   After any wing-joining, our root chord         is 2 mtrs. (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n",
        "   After any wing-joining, our tip chord          is 1 mtrs. (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n",
        "   After any wing-joining, our mean aero    sweep is 0 deg.  (for purposes of Oswalds Efficiency                       determination only)\n",
        "   After any wing-joining, our aspect ratio       is 5.33333.      (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n",
        "   After any wing-joining, our taper ratio        is 0.5.      (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n",
        "   We will accomplish this by:\n      using coefficient data at an angle of attack that is ",
        "% of the way from the the 25% chord to the 50% chord.\n\n"})
    EXPECT_NE(r.find(line), std::string::npos) << line;
  // Other slots build the same figures silently.
  const size_t before = report().size();
  memcpy(&pln[3], &pln[0], sizeof pln[0]);
  initpln_part(3, 8);
  EXPECT_EQ(report().size(), before);
  EXPECT_FLOAT_EQ(pln[3].AR[8], pln[0].AR[8]);
}

// Puts a locale with a decimal comma in force for LC_NUMERIC: an installed
// one, or one compiled into `scratch` from the system's locale sources.
static bool comma_numeric_locale(const fs::path& scratch)
{
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8"})
    if (setlocale(LC_NUMERIC, name)) return true;
  fs::create_directories(scratch);
  const std::string cmd = "localedef -i de_DE -f UTF-8 '" + scratch.string() + "/de_DE.UTF-8' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return false;
  setenv("LOCPATH", scratch.c_str(), 1);
  return setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

TEST_F(Geometry, ReportNumbersKeepTheirPointUnderACommaLocale)
{
  part(8, 4, 4, 2, 1);
  const bool comma = comma_numeric_locale(dir / "locale");
  char probe[16];
  snprintf(probe, sizeof probe, "%.1f", 1.5);
  if (comma) initpln_part(0, 8);
  setlocale(LC_NUMERIC, "C");
  unsetenv("LOCPATH");
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma available";
  EXPECT_STREQ(probe, "1,5");   // the locale really was in force
  const std::string r = report();
  EXPECT_NE(r.find("   Element #1: S=1.875 sqr mtrs, MAC=1.87778 mtrs, radial arm=-0.5 mtrs,"), std::string::npos) << r;
  for (size_t k = 1; k + 1 < r.size(); k++)
    EXPECT_FALSE(r[k] == ',' && isdigit((unsigned char)r[k - 1]) && isdigit((unsigned char)r[k + 1]))
        << r.substr(k - 1, 3);
}

TEST_F(Geometry, WingTiltAtLoadTurnsThePoints)
{
  // A right wing loaded while the flight state tilts it 60 degrees for roll:
  // the element arms are measured on the tilted wing, its span figures are
  // not changed by the turn.
  part(9, 4, 4, 2, 1);
  flt[0].wing_tilt_roll = 60;
  initpln_part(0, 9);
  const std::string r = report();
  EXPECT_NE(r.find("   Element #1: S=1.875 sqr mtrs, MAC=1.87778 mtrs, radial arm=0.25 mtrs, incidence=0 deg.\n"),
            std::string::npos) << r;
  EXPECT_NE(r.find("   Element #4: S=1.125 sqr mtrs, MAC=1.12963 mtrs, radial arm=1.75 mtrs,"), std::string::npos) << r;
  EXPECT_NEAR(pln[0].AR[9], 2 * 4 / 1.5, 1e-4);
}

TEST_F(Geometry, JoiningPanelsTipToRoot)
{
  // Inner panel 3 m, outer panel 2 m from the inner tip; a three-panel wing
  // on the other side joins its middle panel both ways.
  part(8, 3, 3, 2, 1.5f);
  part(10, 2, 2, 1.5f, 1, -3.02f, 0, 0);
  part(9, 2, 2, 2, 1.8f);
  part(11, 2, 2, 1.8f, 1.4f, 2, 0, 0);
  part(13, 2, 1, 1.4f, 1, 4, 0, 0);
  build_parts();
  const acft_struct& a = pln[0];
  EXPECT_FLOAT_EQ(a.semilen_JND[8], 5);
  EXPECT_FLOAT_EQ(a.semilen_JND[10], 5);
  EXPECT_FLOAT_EQ(a.semilen_JND[9], 4);
  EXPECT_FLOAT_EQ(a.semilen_JND[11], 5);
  EXPECT_FLOAT_EQ(a.semilen_JND[13], 3);
  // The joined figures: 8 takes the outer tip chord, 10 the inner root chord.
  EXPECT_NEAR(a.AR[8], 2 * 5 / ((2 + 1) / 2.0), 1e-3);
  EXPECT_NEAR(a.AR[10], 2 * 5 / ((2 + 1) / 2.0), 1e-3);
  EXPECT_NEAR(a.AR[11], 2 * 5 / ((2 + 1) / 2.0), 1e-3);
  const std::string r = report();
  for (const char* note : {"   NOTE! I AM JOINING part8 TO part10 TO FORM ONE CONTINUOUS WING!\n",
                           "   NOTE! I AM JOINING part10 TO part8 TO FORM ONE CONTINUOUS WING!\n",
                           "   NOTE! I AM JOINING part11 TO part9 TO FORM ONE CONTINUOUS WING!\n",
                           "   NOTE! I AM JOINING part11 TO part13 TO FORM ONE CONTINUOUS WING!\n"})
    EXPECT_EQ(count_of(r, note), 1u) << note;
  EXPECT_EQ(count_of(r, "NOTE! I AM JOINING part9 TO part13"), 0u);   // not direct neighbours
  EXPECT_EQ(count_of(r, "NOTE!"), 6u);
}

TEST_F(Geometry, NoJoiningAcrossLargeDihedralStepOrGap)
{
  struct Case {
    float outer_dihed, outer_x;
    bool joined;
  } cases[] = {{0, 3.0f, true},  {44, 3.0f, true},  {45, 3.0f, false}, {60, 3.0f, false},
               {0, 3.2f, false},  // the root more than a tenth of the tip chord away
               {-44.9f, 3.0f, true}};
  for (const Case& k : cases) {
    memset(&pln[0], 0, sizeof pln[0]);
    part(9, 3, 3, 2, 1.5f);
    part(11, 2, 2, 1.5f, 1, k.outer_x, 0, 0, 0, k.outer_dihed);
    build_parts();
    EXPECT_EQ(pln[0].semilen_JND[9] == 5, k.joined) << k.outer_dihed << " " << k.outer_x;
    EXPECT_EQ(pln[0].semilen_JND[11] == 5, k.joined) << k.outer_dihed << " " << k.outer_x;
  }
}

TEST_F(Geometry, JoiningUsesTheNeighboursOwnSweepNotTheFilesRunTimeValue)
{
  // The outer panel's stored current sweep is stale; its design sweep puts
  // its tip further aft.  Loading twice gives the same figures.
  part(8, 2, 2, 2, 2);
  part(10, 2, 2, 2, 2, -2, 0, 0, 30);
  pln[0].sweepnow[10] = 0;
  initpln_part(0, 8);
  const float ar = pln[0].AR[8];
  pln[0].sweepnow[10] = 0;
  initpln_part(0, 8);
  EXPECT_FLOAT_EQ(pln[0].AR[8], ar);
  // The tip of the joined wing is the swept outer tip: 1 m aft over 4 m of span.
  const double tip_x = 2 + 2 * cos(30 * M_PI / 180), tip_z = 2 * sin(30 * M_PI / 180);
  const double sweep_mean = asin(tip_z / sqrt(tip_x * tip_x + tip_z * tip_z));
  EXPECT_NEAR(ar, 2 * 4 * cos(sweep_mean) / 2, 1e-4);
}

TEST_F(Geometry, DeltaFactor)
{
  struct Case {
    float croot, ctip, sweep;
    float want;
  } cases[] = {
      {2, 2, 0, 0},      // rectangular
      {2, 2, 70, 0},     // swept but untapered
      {8, 0, 65, 1},     // pointed, leading edge swept beyond 65 degrees
      {4, 0, 0, -1},     // pointed, quarter chord unswept: the leading edge's 14 degrees count a little
  };
  const double le14 = asin(1 / sqrt(17.0)) * 180 / M_PI, part14 = (1 + (le14 - 65) / 65);
  for (const Case& k : cases) {
    memset(&pln[0], 0, sizeof pln[0]);
    part(16, 4, 4, k.croot, k.ctip, 0, 0, 0, k.sweep);
    initpln_part(0, 16);
    if (k.want >= 0) EXPECT_NEAR(pln[0].delta_fac[16], k.want, 1e-5) << k.croot << k.ctip << k.sweep;
    else EXPECT_NEAR(pln[0].delta_fac[16], part14 * part14, 1e-5);
  }
  // A delta with zero tip chord and 70 degrees at the leading edge: the
  // quarter-chord line of a 4 m root chord on a span of 3 m.
  memset(&pln[0], 0, sizeof pln[0]);
  const float le_z = 3 * tanf(70 * M_PI / 180);     // leading edge at the tip, behind its root
  const float qc_z = le_z + 0;                      // the tip has no chord
  const float root_qc = 1.0f;                       // a quarter of the 4 m root chord
  const float dz = qc_z - root_qc;                  // quarter-chord line's aft run
  const float len = sqrtf(3 * 3 + dz * dz);
  const float sweep = asinf(dz / len) * 180 / M_PI;
  part(16, 4, len, 4, 0, 0, 0, root_qc, sweep);
  initpln_part(0, 16);
  EXPECT_NEAR(pln[0].delta_fac[16], 1, 1e-4);
  EXPECT_NE(report().find("our leading-edge sweep is 70 deg."), std::string::npos) << report();
}

// ---------------------------------------------------------------------------
// Oswald efficiency
// ---------------------------------------------------------------------------

TEST(OswaldTable, TellingRowsAsGiven)
{
  struct Row {
    float ar, wash, sweep;
    float v[8];
  } rows[] = {
      {1, 0, 0, {0.972f, 0.982f, 0.983f, 0.983f, 0.983f, 0.983f, 0.983f, 0.983f}},
      {5, 0, -40, {0.802f, 0.881f, 0.919f, 0.942f, 0.957f, 0.967f, 0.980f, 0.988f}},
      {5, 0, 0, {0.911f, 0.968f, 0.984f, 0.991f, 0.994f, 0.994f, 0.993f, 0.986f}},
      {5, 0, 25, {0.941f, 0.987f, 0.994f, 0.995f, 0.992f, 0.988f, 0.979f, 0.963f}},
      {5, 0, 70, {0.930f, 0.990f, 0.983f, 0.959f, 0.932f, 0.904f, 0.852f, 0.787f}},
      {5, 2, 0, {0.890f, 0.951f, 0.972f, 0.983f, 0.989f, 0.992f, 0.996f, 0.995f}},
      {5, 5, 0, {0.843f, 0.907f, 0.935f, 0.952f, 0.963f, 0.972f, 0.983f, 0.993f}},
      {10, 0, 0, {0.864f, 0.947f, 0.978f, 0.991f, 0.996f, 0.995f, 0.986f, 0.964f}},
      {25, 0, 0, {0.805f, 0.908f, 0.958f, 0.978f, 0.982f, 0.975f, 0.947f, 0.893f}},
      {60, 0, 0, {0.766f, 0.878f, 0.935f, 0.954f, 0.951f, 0.934f, 0.882f, 0.801f}},
      {60, 5, -40, {0.505f, 0.582f, 0.650f, 0.710f, 0.762f, 0.804f, 0.866f, 0.909f}},
  };
  const float taper[8] = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.7f, 1.0f};
  for (const Row& r : rows)
    for (int t = 0; t < 8; t++)
      EXPECT_FLOAT_EQ(ret_e(r.ar, r.wash, r.sweep, taper[t]), r.v[t]) << r.ar << " " << r.wash << " " << r.sweep << " " << taper[t];
}

TEST(OswaldTable, InterpolationAndEnds)
{
  struct Case {
    float ar, wash, sweep, taper, want;
  } cases[] = {
      {5, 0, 0, 0.3f, 0.991f},
      {5, 0, 0, 0.35f, 0.9925f},
      {100, 0, 0, 0.3f, 0.954f},                          // beyond the grid: its end
      {60, 0, 0, 0.3f, 0.954f},
      {5, 0, 0, 1.5f, 0.986f},                            // taper beyond 1
      {5, 0, 0, -1, 0.911f},                              // below the grid
      {5, 1, 0, 0.3f, (0.991f + 0.983f) / 2},             // halfway in washout
      {7.5f, 0, 0, 0.3f, (0.991f + 0.991f) / 2},
      {7.5f, 0, 0, 1.0f, (0.986f + 0.964f) / 2},          // halfway in aspect ratio
      {5, 0, 12.5f, 0.0f, (0.911f + 0.941f) / 2},         // halfway in sweep
      {5, 0, 90, 1.0f, 0.787f},
      {3, 0, 0, 0.0f, (0.972f + 0.911f) / 2},
  };
  for (const Case& k : cases)
    EXPECT_NEAR(ret_e(k.ar, k.wash, k.sweep, k.taper), k.want, 1e-5)
        << k.ar << " " << k.wash << " " << k.sweep << " " << k.taper;
  // Every value of the table lies within the stated range.
  for (float ar : {1.f, 5.f, 10.f, 25.f, 60.f})
    for (float w : {0.f, 2.f, 5.f})
      for (float sw : {-40.f, -25.f, 0.f, 25.f, 40.f, 70.f})
        for (float t : {0.f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.7f, 1.f}) {
          const float e = ret_e(ar, w, sw, t);
          EXPECT_TRUE(e >= 0.505f && e <= 1.0f) << ar << " " << w << " " << sw << " " << t << " " << e;
        }
}

TEST_F(Geometry, BiplaneInterference)
{
  struct Case {
    float gap;        // vertical separation, m, of two wings of 5 m semi-span
    float span2;      // semi-span of the upper wing
    float want_e;     // of the lower wing; < 0: the table value stays
  } cases[] = {
      {2.0f, 5, 0.6741f},     // gap 0.2 of the summed semi-spans
      {0.2f, 5, -1},          // a narrow gap, still more than a tenth of the tip chord
      {0.1f, 5, -1},          // within a tenth of the tip chord: not a biplane
      {2.0f, 8, -1},          // spans too different
  };
  cases[1].want_e = 2.0f / (2 + 2 * (0.9962f - 4.896f * 0.02f + 17.98f * 0.0004f - 37.8f * 0.000008f + 31 * 0.00000016f));
  for (const Case& k : cases) {
    memset(&pln[0], 0, sizeof pln[0]);
    part(8, 4, 5, 1.5f, 1.5f, 0, 0, 0);
    part(10, 4, k.span2, 1.5f, 1.5f, 0, k.gap, 0);
    build_parts();
    if (k.want_e > 0) {
      EXPECT_NEAR(pln[0].e[8], k.want_e, 1e-3) << k.gap << " " << k.span2;
      EXPECT_NEAR(pln[0].e[10], k.want_e, 1e-3) << k.gap << " " << k.span2;
      EXPECT_NE(report().find("   Applying biplane interference factor to Oswalds Efficiency! between part8 and part10\n"),
                std::string::npos);
    } else {
      EXPECT_FLOAT_EQ(pln[0].e[8], ret_e(pln[0].AR[8], 0, 0, 1)) << k.gap << " " << k.span2;
      EXPECT_EQ(report().find("biplane"), std::string::npos);
    }
    close_streams();
    open_streams();
  }
  // No gap at all would be sigma 0.9962: e close to one half.
  EXPECT_NEAR(2.0f / (2 + 2 * 0.9962f), 0.501f, 1e-3);
}

// ---------------------------------------------------------------------------
// Finite-wing factors, stall angle and warning, lift fans, slats
// ---------------------------------------------------------------------------

TEST_F(Geometry, FiniteWingFactors)
{
  // A rectangular wing of aspect ratio 5 on an airfoil of 0.1 per degree:
  // e 0.986 from the table.
  part(8, 5, 5, 2, 2, 0, 0, 0, 0, 0, "Clark-Y (good propeller).afl");
  initpln_part(0, 8);
  const acft_struct& a = pln[0];
  EXPECT_NEAR(a.AR[8], 5, 1e-5);
  EXPECT_NEAR(a.e[8], 0.986f, 1e-5);
  EXPECT_NEAR(a.cl_D_cl0[8], 0.903820f, 1e-5);
  EXPECT_NEAR(a.al_D_al0[8], 0.807640f, 1e-5);
  EXPECT_NEAR(a.cm_D_cm0[8], 5.0f / 7, 1e-5);
  EXPECT_NEAR(a.alpha_max[8], 15 / 0.807640f, 1e-3);
  EXPECT_NEAR(a.stall_warn_alpha, 15 / 0.807640f - 4, 1e-3);
  EXPECT_FLOAT_EQ(afl[0].re_num[8][0][0], 0);       // both 3.0 millions
  EXPECT_FLOAT_EQ(afl[0].re_num[8][0][1], 99.9f);
  const std::string r = report();
  EXPECT_NE(r.find("   Oswalds efficiency is therefore 0.986, for lift-slope reduction to 72.9961% of the 2-D value.\n"),
            std::string::npos) << r;
  EXPECT_NE(r.find("      and reducing airfoil lift coefficients to            90.382% of their 2-D value.\n"),
            std::string::npos) << r;
  EXPECT_NE(r.find("(stall alpha=18.5726 deg),\n"), std::string::npos) << r;
  EXPECT_NE(r.find("      Based on AR and sweep, cm change is to               71.4286% of the 2-D value.\n"),
            std::string::npos) << r;
}

TEST_F(Geometry, ReynoldsPairsAndStallMean)
{
  // Four different airfoils: Reynolds numbers 3.0 and 6.0 millions at the
  // root stay apart; two of 6.0 at the tip become 0 and 99.9.  The stall
  // angle starts from the mean of the four.
  part(8, 4, 4, 2, 2);
  acft_struct& a = pln[0];
  snprintf(a.Rafl0[8], ACF_NAME_LEN, "%s", "Clark-Y (good propeller).afl");      // 3.0, 15 deg
  snprintf(a.Rafl1[8], ACF_NAME_LEN, "%s", "NACA 2412 (popular).afl");           // 6.0, 16 deg
  snprintf(a.Tafl0[8], ACF_NAME_LEN, "%s", "NACA 0009 (symmetrical).afl");       // 6.0, 14 deg
  snprintf(a.Tafl1[8], ACF_NAME_LEN, "%s", "NACA 64A010 (supersonic).afl");      // 6.0, 13 deg
  initpln_part(0, 8);
  EXPECT_FLOAT_EQ(afl[0].re_num[8][0][0], 3.0f);
  EXPECT_FLOAT_EQ(afl[0].re_num[8][0][1], 6.0f);
  EXPECT_FLOAT_EQ(afl[0].re_num[8][1][0], 0);
  EXPECT_FLOAT_EQ(afl[0].re_num[8][1][1], 99.9f);
  EXPECT_NEAR(a.alpha_max[8] * a.al_D_al0[8], 14.5f, 1e-4);
  EXPECT_NE(report().find("   root lo Re: alphamax=15 deg, trat=0.117, Re=3 meg for Clark-Y (good propeller).afl.\n"
                          "   root hi Re: alphamax=16 deg, trat=0.12, Re=6 meg for NACA 2412 (popular).afl.\n"
                          "   tip  lo Re: alphamax=14 deg, trat=0.09, Re=0 meg for NACA 0009 (symmetrical).afl.\n"
                          "   tip  hi Re: alphamax=13 deg, trat=0.1, Re=99.9 meg for NACA 64A010 (supersonic).afl.\n"),
            std::string::npos)
      << report();
}

TEST_F(Geometry, StallWarningOnlyOnWingOne)
{
  struct Case {
    float entered;
    int part;
    float want;   // < -100: alpha_max of wing 1 less 4
  } cases[] = {{0, 8, -999}, {0.005f, 8, -999}, {12, 8, 12}, {0, 10, 0}};
  for (const Case& k : cases) {
    memset(&pln[0], 0, sizeof pln[0]);
    pln[0].stall_warn_alpha = k.entered;
    part(k.part, 4, 4, 2, 1);
    initpln_part(0, k.part);
    const float want = k.want < -100 ? pln[0].alpha_max[8] - 4 : k.want;
    EXPECT_FLOAT_EQ(pln[0].stall_warn_alpha, want) << k.entered << " " << k.part;
  }
}

TEST_F(Geometry, LiftFanGetsFullEfficiencyAndTenfoldAspectRatio)
{
  pln[0].ac_type = 0;
  pln[0].num_thrustpoints = 2;
  pln[0].en_type[0] = 8;
  pln[0].en_type[1] = 0;
  for (int p : {0, 1}) part(p, 4, 1, 0.2f, 0.1f, 0, 0, 0, 0, 0, "Clark-Y (good propeller).afl");
  build_parts();
  EXPECT_FLOAT_EQ(pln[0].e[0], 1);
  EXPECT_NEAR(pln[0].AR[0], 10 * pln[0].AR[1], 1e-3);
  EXPECT_LT(pln[0].e[1], 1);
}

TEST_F(Geometry, SlatFactors)
{
  part(8, 4, 4, 2, 1);
  part(9, 4, 4, 2, 1);
  pln[0].alpha_max[8] = 15;
  pln[0].alpha_max[9] = 15;
  pln[0].slat_inc = 6;
  pln[0].slat[8][2] = 1;
  pln[0].slat[9][7] = 1;            // beyond the part's elements: not a slat
  pln[0].slat_effect[12] = 3.5f;    // an absent part keeps its stored value
  initpln_slats(0);
  EXPECT_FLOAT_EQ(pln[0].slat_effect[8], 1.4f);
  EXPECT_FLOAT_EQ(pln[0].slat_effect[9], 1);
  EXPECT_FLOAT_EQ(pln[0].slat_effect[12], 3.5f);
  EXPECT_EQ(report(),
            "For part8:\n"
            "Full slat deployment will cause coefficient data to spread out alpha-wise to 140% of original.\n"
            "Full slat deployment will also change the lift coefficient by the same amount (keeping the lift SLOPE the same).\n\n");
}

// ---------------------------------------------------------------------------
// Missing airfoil
// ---------------------------------------------------------------------------

TEST_F(Geometry, MissingAirfoilIsFatal)
{
  part(8, 4, 4, 2, 1, 0, 0, 0, 0, 0, "No Such Foil.afl");
  snprintf(mnw.text[628], KL_STR, "%s", "Wing 1 left");
  EXPECT_EXIT(initpln_part(0, 8), ::testing::ExitedWithCode(1), "");
  EXPECT_NE(errors().find("An airfoil file could not be found!"), std::string::npos);
  EXPECT_NE(errors().find("Wing 1 left"), std::string::npos);
}
