// Body drag, side force and lift at the angles and Mach numbers that matter,
// nacelles and propeller wash over bodies; landing-gear drag areas, the
// deploy threshold, fuselage speed brakes and chutes.  Records are filled
// here; the forces are read back from the aerodynamic sums, which at zero
// angle of attack and sideslip are the components as given.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FLTCALC.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

// Empty bodies, so updates, keys and menu picks do nothing in this test program.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// The records are globals shared by all the tests, so SetUp rebuilds the state each time and no
// test depends on what an earlier one left behind.
class Forces : public ::testing::Test {
protected:
  void SetUp() override
  {
    KL_init_constants();
    memset(&pln[0], 0, sizeof pln[0]);
    memset(&flt[0], 0, sizeof flt[0]);
    memset(&stp, 0, sizeof stp);
    atm.rho = 1.2f;
    atm.a = 340;
    // set is not zeroed as a whole like the records above, so the two switches that tests here
    // turn on are reset by hand.
    set.cycout = 0;
    set.chute_on = 0;
    // Has to follow the memset of flt, which leaves both cosines at 0, a value that does not
    // belong to a zero angle.
    flt[0].cosalph = flt[0].cosbeta = 1;   // flight-path axes are body axes
  }
  // The components give the motion of the air, not of the aircraft: positive aft is air met from
  // ahead, positive right is air coming from the left, positive up is air from below.
  static void air(float right, float up, float aft)
  {
    flt[0].vx_air_on_acf = right;
    flt[0].vy_air_on_acf = up;
    flt[0].vz_air_on_acf = aft;
  }
  static double drag() { return flt[0].faxil_aero; }
  static double side() { return flt[0].fside_aero; }
  static double lift() { return flt[0].fnrml_aero; }
  // The force routines add to these sums, so a test that calls one repeatedly clears them before
  // each call; otherwise a row would also carry the forces of the rows before it.
  static void clear_sums()
  {
    flt[0].faxil_aero = flt[0].fside_aero = flt[0].fnrml_aero = 0;
    flt[0].L = flt[0].M = flt[0].N = 0;
  }
};

// ---------------------------------------------------------------------------
// Bodies
// ---------------------------------------------------------------------------

class Bodies : public Forces {
protected:
  void SetUp() override
  {
    // The base goes first because it zeroes the record that the lines below fill in. The three
    // areas differ, so a mix-up of axes changes the expected numbers.
    Forces::SetUp();
    acft_struct& a = pln[0];
    a.fuse_cd = 0.1f;
    a.part_eq[36] = 1;
    a.s[36][0] = 1;   // front
    a.s[36][1] = 5;   // side
    a.s[36][2] = 6;   // top
  }
  // Prandtl-Glauert factor, held at its Mach 0.8 value from there on: 1.1547 at Mach 0.5, 1/0.6 =
  // 1.667 at 0.8 and above. The cap also keeps the root away from zero at Mach 1.
  static double pg(double mach)
  {
    const double m = (mach > 0.8) ? 0.8 : mach;
    return 1 / sqrt(1 - m * m);
  }
  // The density must match atm.rho in SetUp. At 50 m/s this gives 1500.
  static double q(double v) { return 1.2 * v * v / 2; }
};

TEST_F(Bodies, SubsonicDragSideForceAndLift)
{
  // 68 over the speed of sound of 340 is Mach 0.2.
  const double V = 68, M = 0.2;
  const double s10 = sin(10 * kDeg), s30 = sin(30 * kDeg);
  // Drag cd runs linearly from 0.1 head-on to 0.27 broadside, and the area is the sum of the
  // projected faces. At 10 degrees nose up that is 0.1189 * (0.985 + 6 * 0.1736) = 0.241. Lift and
  // side force average a slope term, which stops at 0.15, with 0.27 times the sine: (0.1 + 0.0469)
  // / 2 * 6 = 0.441.
  struct Case {
    const char* what;
    double right, up, aft;
    double drag, side, lift;   // before the dynamic pressure and compressibility
  } cases[] = {
      {"streamlined: fuselage cd on the front area, no lift", 0, 0, V, 0.1 * 1, 0, 0},
      {"broadside from the left: cd 0.27 on the side area", V, 0, 0, 0.27 * 5,
       (0.15 + 0.27) / 2 * 5, 0},
      {"from below: cd 0.27 on the top area", 0, V, 0, 0.27 * 6, 0, (0.15 + 0.27) / 2 * 6},
      {"10 deg nose up: slope 0.01 a degree plus the sine term", 0, V * s10, V * cos(10 * kDeg),
       (0.1 + 0.17 * 10 / 90) * (cos(10 * kDeg) + 6 * s10), 0, (0.1 + 0.27 * s10) / 2 * 6},
      {"30 deg nose up: only the sine term grows past 15", 0, V * s30, V * cos(30 * kDeg),
       (0.1 + 0.17 * 30 / 90) * (cos(30 * kDeg) + 6 * s30), 0, (0.15 + 0.27 * s30) / 2 * 6},
      {"10 deg nose down", 0, -V * s10, V * cos(10 * kDeg),
       (0.1 + 0.17 * 10 / 90) * (cos(10 * kDeg) + 6 * s10), 0, -(0.1 + 0.27 * s10) / 2 * 6},
      {"10 deg sideslip, air from the left", V * s10, 0, V * cos(10 * kDeg),
       (0.1 + 0.17 * 10 / 90) * (cos(10 * kDeg) + 5 * s10), (0.1 + 0.27 * s10) / 2 * 5, 0},
  };
  for (const Case& c : cases) {
    clear_sums();
    air((float)c.right, (float)c.up, (float)c.aft);
    flt_bodies();
    const double k = q(V) * pg(M);
    // The relative part of the tolerance vanishes where zero is expected, so the small fixed part
    // is what allows for float rounding there.
    EXPECT_NEAR(drag(), c.drag * k, 2e-4 * fabs(c.drag * k) + 1e-3) << c.what;
    EXPECT_NEAR(side(), c.side * k, 2e-4 * fabs(c.side * k) + 1e-3) << c.what;
    EXPECT_NEAR(lift(), c.lift * k, 2e-4 * fabs(c.lift * k) + 1e-3) << c.what;
  }
}

TEST_F(Bodies, CompressibilityAndDragRise)
{
  // Above Mach 0.75 the rise adds 2.5 times the square of the excess: at 0.9 that is 2.5 * 0.15 *
  // 0.15 = 0.05625, on top of 0.1 / 0.6. The front area is 1, so drag over dynamic pressure is the
  // cd itself.
  struct { double mach, cd; } cases[] = {
      {0.5, 0.1 * pg(0.5)},
      {0.75, 0.1 * pg(0.75)},                          // the rise starts above 0.75
      {0.8, 0.1 * pg(0.8) + 2.5 * 0.05 * 0.05},
      {0.9, 0.1 / 0.6 + 0.05625},                      // factor held at Mach 0.8
      {0.99, 0.1 / 0.6 + 2.5 * 0.24 * 0.24},
  };
  for (auto& c : cases) {
    clear_sums();
    const double V = c.mach * 340;
    air(0, 0, (float)V);
    flt_bodies();
    EXPECT_NEAR(drag() / q(V), c.cd, 1e-4) << "Mach " << c.mach;
  }
}

TEST_F(Bodies, NacelleDragByEngineKind)
{
  acft_struct& a = pln[0];
  // Takes the fuselage out of the sum, so what remains is the nacelle's drag alone.
  a.part_eq[36] = 0;
  a.part_eq[38] = 1;   // nacelle of engine 1
  a.s[38][0] = 1;
  air(0, 0, 50);
  struct { int en_type; double cd; } cases[] = {
      {0, 0.2}, {1, 0.2},            // piston engines: twice the fuselage
      {2, 0.1}, {3, 0.1}, {8, 0.1},  // turbines, motors, lift fans: the fuselage's
      {4, 0}, {5, 0}, {6, 0},        // jets and rockets: counted in the engine
  };
  for (auto& c : cases) {
    clear_sums();
    a.en_type[1] = c.en_type;
    flt_bodies();
    EXPECT_NEAR(drag() / q(50), c.cd * pg(50 / 340.0), 1e-5) << "engine kind " << c.en_type;
  }
  // A failed engine takes its nacelle with it.
  clear_sums();
  // The loop ended on kind 6, which has no nacelle drag anyway. Going back to a piston engine
  // means the zero below can come from the failure alone.
  a.en_type[1] = 0;
  flt[0].fail_stat[51] = FAIL_FAILED;
  flt_bodies();
  EXPECT_EQ(drag(), 0);
}

TEST_F(Bodies, PropellerWashOverTheBody)
{
  acft_struct& a = pln[0];
  a.num_thrustpoints = 1;
  a.en_type[0] = 0;
  a.semilen_SEG[0] = 1;
  // This increment adds to the 40 m/s from ahead, so a washed body meets 50 m/s. The drag then
  // goes from about 96.7 to 151.7 N, far more than the tolerance.
  flt[0].DVinc[0] = 10;
  air(0, 0, 40);
  // The body's aerodynamic centre stays at the origin and negative Z is ahead. The sideways row
  // puts the propeller at 2, beyond its semilen of 1.
  struct { const char* what; int ac_type; float px, pz; double speed; } cases[] = {
      {"propeller ahead of the body", 0, 0, -3, 50},
      {"propeller ahead but off to the side", 0, 2, -3, 40},
      {"propeller behind the body", 0, 0, 3, 40},
      {"helicopter: the main rotor washes the body wherever it is", 1, 30, 30, 50},
      {"gyroplane: its propeller washes when the body is behind it", 2, 0, -3, 50},
  };
  for (auto& c : cases) {
    clear_sums();
    a.ac_type = c.ac_type;
    a.Xarm[0] = c.px;
    a.Zarm[0] = c.pz;
    flt_bodies();
    EXPECT_NEAR(drag(), 0.1 * q(c.speed) * pg(c.speed / 340), 1e-3) << c.what;
  }
  // A jet's exhaust is no wash.
  clear_sums();
  // Same layout as the first row, which did get wash, so the engine kind is the one difference
  // that can bring the speed back to 40.
  a.ac_type = 0;
  a.Xarm[0] = 0;
  a.Zarm[0] = -3;
  a.en_type[0] = 4;
  flt_bodies();
  EXPECT_NEAR(drag(), 0.1 * q(40) * pg(40 / 340.0), 1e-3);
}

// A flat strip 12 m long and 1.7 m wide, lying level: every panel meets
// the flow at half the angle of attack.
static void flat_strip(int n)
{
  // Y is 0 at every point, so no panel faces sideways and the supersonic test can expect zero side
  // force.
  for (int i = 0; i < 12; i++)
    for (int j = 0; j < 18; j++) {
      pln[0].body_X[n][i][j] = j * 0.1f;
      pln[0].body_Y[n][i][j] = 0;
      pln[0].body_Z[n][i][j] = (float)i;
    }
}

TEST_F(Bodies, SupersonicPanelSum)
{
  flat_strip(36);
  const double V = 680;   // Mach 2
  // Linear supersonic theory gives a panel a pressure coefficient of 2 * angle / sqrt(M * M - 1),
  // and the root is sqrt(3) at Mach 2. At 10 degrees each panel sees 5 degrees, or 0.0873 rad:
  // pressure 0.1008, cl 0.0502, and cd 0.0088 plus the constant 0.0023.
  const double K = 2 / sqrt(3.0);
  struct { double alpha, cl, cd; } cases[] = {
      {0, 0, 0.0023},
      {10, 5 * kDeg * K * cos(5 * kDeg) / 2, 5 * kDeg * K * sin(5 * kDeg) + 0.0023},
      {-10, -5 * kDeg * K * cos(5 * kDeg) / 2, 5 * kDeg * K * sin(5 * kDeg) + 0.0023},
  };
  for (auto& c : cases) {
    clear_sums();
    air(0, (float)(V * sin(c.alpha * kDeg)), (float)(V * cos(c.alpha * kDeg)));
    flt_bodies();
    // Lift is referred to the top area of 6, but drag to the projected front and top areas, 2.027
    // at 10 degrees. The absolute value keeps the area the same nose down.
    const double area = cos(c.alpha * kDeg) * 1 + fabs(sin(c.alpha * kDeg)) * 6;
    EXPECT_NEAR(lift() / (q(V) * 6), c.cl, 1e-5) << c.alpha;
    EXPECT_NEAR(drag() / (q(V) * area), c.cd, 1e-5) << c.alpha;
    EXPECT_NEAR(side(), 0, 1e-2) << c.alpha;
  }
  // Mach numbers above 3 are treated as 3.
  clear_sums();
  // 1360 m/s is Mach 4. The slope stays at 2 / sqrt(8) = 0.707 instead of falling to 0.516, while
  // the dynamic pressure still uses the true speed.
  air(0, (float)(1360 * sin(10 * kDeg)), (float)(1360 * cos(10 * kDeg)));
  flt_bodies();
  const double K3 = 2 / sqrt(8.0);
  EXPECT_NEAR(lift() / (q(1360) * 6), 5 * kDeg * K3 * cos(5 * kDeg) / 2, 1e-5);
}

TEST_F(Bodies, DegenerateBodyAndStillAirStayFinite)
{
  // Every cross-section point in one place: no panel area at Mach 2.
  clear_sums();
  // SetUp zeroed the body points, so they all sit at the origin. The speed is 670.7 m/s, Mach
  // 1.97, which takes the supersonic path; drag must stay positive even without panels.
  air(0, 30, 670);
  flt_bodies();
  EXPECT_TRUE(std::isfinite(drag()));
  EXPECT_TRUE(std::isfinite(lift()));
  EXPECT_NEAR(lift(), 0, 1e-6);
  EXPECT_GT(drag(), 0);

  // No air at all, no areas: nothing, and no NaN.
  for (int k = 0; k < 3; k++) pln[0].s[36][k] = 0;
  clear_sums();
  air(0, 0, 0);
  // With the speed of sound also zero, an unguarded Mach number would be 0 / 0. A NaN compares
  // unequal to 0, so the loop below catches it as well.
  atm.a = 0;
  flt_bodies();
  for (float v : {flt[0].faxil_aero, flt[0].fside_aero, flt[0].fnrml_aero, flt[0].L, flt[0].M,
                  flt[0].N})
    EXPECT_EQ(v, 0);
}

TEST_F(Bodies, ForceActsAtTheAerodynamicCentre)
{
  // With air straight from ahead there is no lift or side force, so the Z arm adds nothing and the
  // pitching moment is drag times the Y arm of 1.
  pln[0].Y_body_aero[36] = 1;
  pln[0].Z_body_aero[36] = -2;
  air(0, 0, 50);
  flt_bodies();
  EXPECT_NEAR(flt[0].M, drag() * 1, 1e-3);   // drag above the centre of gravity pitches up
}

TEST_F(Bodies, DumpLinesOfABody)
{
  snprintf(partname[36], sizeof partname[36], "%s", "Fuselage");
  air(0, 0, 50);
  // cyc is the global dump stream. It is swapped for a temporary file while the routine writes,
  // then put back.
  FILE* saved = cyc;
  cyc = tmpfile();
  ASSERT_NE(cyc, nullptr);
  set.cycout = 1;
  flt_bodies();
  set.cycout = 0;
  std::string text(8192, '\0');
  // A stream must be repositioned between writing and reading. The buffer is then cut to the bytes
  // actually read.
  rewind(cyc);
  text.resize(fread(text.data(), 1, text.size(), cyc));
  fclose(cyc);
  cyc = saved;
  EXPECT_EQ(text.substr(0, 11), "\nFuselage:\n");
  EXPECT_NE(text.find("   air attacking aft from ahead            =  50.00 m/s.\n"),
            std::string::npos);
  EXPECT_NE(text.find("   body mach number                        = 0.1471 mach.\n"),
            std::string::npos);
  // The printed cd includes compressibility: 0.1 * 1.0110 at Mach 0.1471.
  EXPECT_NE(text.find("   body cd                                 =   0.10110.\n"),
            std::string::npos);
  EXPECT_NE(text.find("   body lift force                         =      0.00 N.\n\n"),
            std::string::npos);
}

// ---------------------------------------------------------------------------
// Landing gear, speed brakes, chutes
// ---------------------------------------------------------------------------

class GearDrag : public Forces {
protected:
  void SetUp() override
  {
    Forces::SetUp();
    // Gear drag is checked against this dynamic pressure directly, so no air speed is set: each
    // 0.001 of cd times area is 1 N.
    flt[0].Qstatic = 1000;
    acft_struct& a = pln[0];
    a.part_eq[52] = 1;
    a.gear_type[52] = 2;
    a.gear_leglen[52] = 2;
    a.gear_tirrad[52] = 0.4f;
    a.gear_deploy[52] = 1;
  }
};

TEST_F(GearDrag, AreasAndCoefficientsByGearKind)
{
  acft_struct& a = pln[0];
  // Strut and door values already include their cd; the tyre area gets its 0.25 in the loop. Plain
  // fixed gear gives 0.02 + 0.056 = 0.076, or 76 N, and retractable gear 0.18 + 0.056 + 0.05 =
  // 0.286, or 286 N.
  struct Case {
    const char* what;
    int retract, fairing, type;
    double strut_cd_area, tire_area, door_cd_area;
  } cases[] = {
      {"fixed gear, no fairing", 0, 0, 2, 0.05 * 0.4, 0.224, 0},
      {"fixed gear in its fairing: a tenth of the tyre", 0, 1, 2, 0.05 * 0.4, 0.0224, 0},
      {"retractable: actuating struts and doors", 1, 0, 2, 0.3 * 0.6, 0.224, 0.5 * 0.1},
      {"retractable: a fairing hides nothing", 1, 1, 2, 0.3 * 0.6, 0.224, 0.5 * 0.1},
      {"skid", 0, 0, 1, 0.05 * 0.4, 0.224, 0},
      {"kind 3: twice the tyre", 0, 0, 3, 0.05 * 0.4, 0.448, 0},
      {"kind 4", 0, 0, 4, 0.05 * 0.4, 0.224 * 1.2, 0},
      {"kind 5", 0, 0, 5, 0.05 * 0.4, 0.224 * 2.4, 0},
      {"kind 6", 0, 0, 6, 0.05 * 0.4, 0.224 * 2.8, 0},
      {"kind 7", 0, 0, 7, 0.05 * 0.4, 0.224 * 4, 0},
      {"kind 8 counts once", 0, 0, 8, 0.05 * 0.4, 0.224, 0},
  };
  for (const Case& c : cases) {
    clear_sums();
    a.gear_retract = c.retract;
    a.part_eq[47] = c.fairing;
    a.gear_type[52] = c.type;
    flt_gear_drag();
    const double want = (c.strut_cd_area + 0.25 * c.tire_area + c.door_cd_area) * 1000;
    EXPECT_NEAR(drag(), want, 1e-3) << c.what;
    EXPECT_EQ(lift(), 0) << c.what;
    EXPECT_EQ(side(), 0) << c.what;
  }
}

TEST_F(GearDrag, AllOrNothingPastTheDeployThreshold)
{
  flt_gear_drag();
  // Taken with the gear fully down, as SetUp leaves it. The check that it is positive matters,
  // since with a zero reference every row would pass on no drag at all.
  const double full = drag();
  ASSERT_GT(full, 0);
  // The threshold is strict: exactly 0.01 still gives nothing, 0.011 gives the full drag, and half
  // deployed is not half the drag.
  struct { float deploy; double share; } cases[] = {
      {0, 0}, {0.005f, 0}, {0.01f, 0}, {0.011f, 1}, {0.5f, 1}, {1, 1},
  };
  for (auto& c : cases) {
    clear_sums();
    pln[0].gear_deploy[52] = c.deploy;
    flt_gear_drag();
    EXPECT_NEAR(drag(), full * c.share, 1e-4) << "deployed " << c.deploy;
  }
  // Absent gear has none either.
  clear_sums();
  // The last row left the gear fully deployed, so zero drag here comes from the missing part.
  pln[0].part_eq[52] = 0;
  flt_gear_drag();
  EXPECT_EQ(drag(), 0);
}

TEST_F(GearDrag, ActsAtTheWheel)
{
  // With 76 N of drag, the arms of -1.5 and 2 give moments of -114 and 152.
  pln[0].gear_ynodef[52] = -1.5f;
  pln[0].gear_xnodef[52] = 2;
  flt_gear_drag();
  EXPECT_NEAR(flt[0].M, -1.5 * drag(), 1e-3);   // below the centre of gravity: nose down
  EXPECT_NEAR(flt[0].N, 2 * drag(), 1e-3);      // right of it: nose right
}

TEST_F(GearDrag, SpeedBrakesAndChuteAreIndependent)
{
  acft_struct& a = pln[0];
  // Removes the gear's own 76 N, leaving brakes and chute. Brake drag scales with sbrkrat, 1230 N
  // at half and 2460 N at full; the chute adds 10000 N whatever the brakes do.
  a.part_eq[52] = 0;
  a.brake_area = 2;
  a.brake_Y = 1;
  a.chute_area = 10;
  struct { float sbrkrat; int chute; double drag; } cases[] = {
      {0, 0, 0},
      {0.5f, 0, 1000 * 2 * 1.23 * 0.5},
      {1, 0, 1000 * 2 * 1.23},
      {0, 1, 1000 * 10},
      {1, 1, 1000 * 2 * 1.23 + 1000 * 10},
  };
  for (auto& c : cases) {
    clear_sums();
    flt[0].sbrkrat = c.sbrkrat;
    set.chute_on = c.chute;
    flt_gear_drag();
    EXPECT_NEAR(drag(), c.drag, 1e-2) << "brakes " << c.sbrkrat << " chute " << c.chute;
  }
  // The last row left the chute on, and set outlives the test.
  set.chute_on = 0;
}

TEST_F(GearDrag, DumpLinesOfTheGear)
{
  // Retractable gear brings in the door lines and the larger strut, so every line of the block has
  // a nonzero area, cd and drag.
  pln[0].gear_retract = 1;
  pln[0].gear_ynodef[52] = -1.5f;
  FILE* saved = cyc;
  cyc = tmpfile();
  ASSERT_NE(cyc, nullptr);
  set.cycout = 1;
  flt_gear_drag();
  set.cycout = 0;
  std::string text(8192, '\0');
  rewind(cyc);
  text.resize(fread(text.data(), 1, text.size(), cyc));
  fclose(cyc);
  cyc = saved;
  // Areas are rounded in print only: the tyre shows 0.22, but its 56.00 N comes from 0.224 * 0.25
  // * 1000.
  const std::string want =
      "Landing gear #0:\n"
      "   STRUT area exposed (including actuating struts if retract)=   0.60 square meters.\n"
      "   TIRES area exposed (tire may be largely hidden by fairing)=   0.22 square meters.\n"
      "   DOORS area exposed (all gear doors, 0 for fixed-gear)     =   0.10 square meters.\n"
      "   STRUT Cd                                                  =   0.30000.\n"
      "   TIRES Cd                                                  =   0.25000.\n"
      "   DOORS Cd                                                  =   0.50000.\n"
      "   drag of exposed STRUT                                     =    180.00 N.\n"
      "   drag of exposed TIRES                                     =     56.00 N.\n"
      "   drag of exposed DOORS                                     =     50.00 N.\n"
      "   X/Y/Z  =   0.00   -1.50    0.00 m.\n\n";
  // Compares the start of the dump, so anything written after the first gear's block does not
  // affect the result.
  EXPECT_EQ(text.substr(0, want.size()), want);
}

}  // namespace
