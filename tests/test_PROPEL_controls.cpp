// The engine-control setters and the fuel flow by engine kind, on a user's
// aircraft given in SI units directly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "KL_TYPES.h"
#include "PROPEL.h"

namespace {

// Fixture that rebuilds one aircraft and its flight state before each test, so a test sets just
// the fields it cares about and can rely on zero elsewhere: no failures, burners off, propeller
// type 0.
class Controls : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Plain byte clearing is enough only while these structs hold no members with constructors or
    // virtual functions. It must come before the assignments below, which it would otherwise wipe.
    memset(&pln[0], 0, sizeof pln[0]);
    memset(&flt[0], 0, sizeof flt[0]);
    // The frame time fixes the size of a governed pitch step: 30 degrees a second times 0.05 s
    // gives 1.5 degrees per call.
    mnw.prd = 0.05f;
    acft_struct& p = pln[0];
    // Valid engine indices are therefore 0 to 7, and index 8 is the first one the setters must
    // refuse.
    p.num_engines = 8;
    p.throtmax_FWD = 1.1f;
    p.throtmax_REV = 0.6f;
    p.RSC_mingreen_prp = 100;
    p.RSC_redline_prp = 250;
    p.feathered_pitch = 85;
    p.has_beta = 1;
    for (int e = 0; e < ACF_ENGINES; e++) {
      p.min_pitch[e] = 10;
      p.max_pitch[e] = 40;
      p.revthrust_eq[e] = 1;
      flt[0].ENGN_propmode[e] = PROPMODE_NORMAL;
    }
  }
};

// ---------------------------------------------------------------------------
// Throttle, propeller, mixture
// ---------------------------------------------------------------------------

TEST_F(Controls, ThrottlePropellerAndMixtureLimits)
{
  // The limit depends on the mode: reverse stops at throtmax_REV, while normal, beta and feather
  // share throtmax_FWD. Asking 1.5 thus gives 0.6 in reverse but 1.1 in beta, and negative asks
  // end at 0.
  struct { int mode; float ask, want; } thro[] = {
    {PROPMODE_NORMAL, 1.5f, 1.1f},  {PROPMODE_NORMAL, 0.7f, 0.7f}, {PROPMODE_NORMAL, -1, 0},
    {PROPMODE_REVERSE, 1.5f, 0.6f}, {PROPMODE_REVERSE, 0.4f, 0.4f}, {PROPMODE_REVERSE, -1, 0},
    {PROPMODE_BETA, 1.5f, 1.1f},    {PROPMODE_FEATHER, 1.05f, 1.05f},
  };
  for (auto& c : thro) {
    flt[0].ENGN_propmode[3] = c.mode;
    set_thro(3, c.ask);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro[3], c.want) << "mode " << c.mode << " ask " << c.ask;
  }

  // Asks are clamped to the range from RSC_mingreen_prp to RSC_redline_prp, both ends included: 50
  // rises to 100 and 300 drops to 250.
  struct { float ask, want; } prop[] = {{50, 100}, {100, 100}, {180, 180}, {250, 250}, {300, 250}};
  for (auto& c : prop) {
    set_prop(2, c.ask);
    EXPECT_FLOAT_EQ(flt[0].ENGN_prop[2], c.want) << c.ask;
  }

  struct { float ask, want; } mixt[] = {{-0.2f, 0}, {0.6f, 0.6f}, {1.3f, 1}};
  for (auto& c : mixt) {
    set_mixt(5, c.ask);
    EXPECT_FLOAT_EQ(flt[0].ENGN_mixt[5], c.want) << c.ask;
  }
  // Only the engine named moves.
  EXPECT_EQ(flt[0].ENGN_thro[2], 0.0f);
  EXPECT_EQ(flt[0].ENGN_mixt[4], 0.0f);
}

TEST_F(Controls, EngineOutsideTheAircraftIsIgnored)
{
  // The whole flt array is compared byte by byte, so a stray write into a neighbouring engine or
  // another aircraft's record shows up too.
  std::vector<unsigned char> before(sizeof flt), after(sizeof flt);
  memcpy(before.data(), flt, sizeof flt);
  // One index below the range, the first past the end, and one far outside. The two functions that
  // return a value must answer 0 for them.
  for (int e : {-1, 8, 1000}) {
    set_thro(e, 1);
    set_prop(e, 200);
    set_mixt(e, 1);
    set_pitch(e, 20);
    EXPECT_EQ(set_thro_prop(1, e, 1), 0.0f);
    EXPECT_EQ(fuelburn_kgpersec(1000, e), 0.0f);
  }
  memcpy(after.data(), flt, sizeof flt);
  EXPECT_EQ(before, after);
}

// ---------------------------------------------------------------------------
// Blade pitch
// ---------------------------------------------------------------------------

TEST_F(Controls, PitchRangeOfEachPropellerMode)
{
  // Normal clamps to min_pitch..max_pitch, beta gives 0 whatever is asked, and feather gives
  // feathered_pitch. Reverse runs from -90 up to min_pitch, so asking 20 yields 10. Modes outside
  // the known set fall back to 0.
  struct { int mode; float ask, want; } cases[] = {
    {PROPMODE_NORMAL, 25, 25},    {PROPMODE_NORMAL, 5, 10},     {PROPMODE_NORMAL, 50, 40},
    {PROPMODE_BETA, 25, 0},       {PROPMODE_BETA, -30, 0},      {PROPMODE_FEATHER, 20, 85},
    {PROPMODE_FEATHER, 90, 85},   {PROPMODE_REVERSE, -120, -90}, {PROPMODE_REVERSE, 20, 10},
    {PROPMODE_REVERSE, -30, -30}, {9, 25, 0},                   {-1, -25, 0},
  };
  for (auto& c : cases) {
    flt[0].ENGN_propmode[1] = c.mode;
    // 33 matches none of the expected results, so a call that leaves the pitch alone fails. The
    // propeller type is still 0 here, which lets the clamped value arrive in one call.
    flt[0].POINT_pitch_deg[1] = 33;
    set_pitch(1, c.ask);
    EXPECT_FLOAT_EQ(flt[0].POINT_pitch_deg[1], c.want) << "mode " << c.mode << " ask " << c.ask;
  }
}

TEST_F(Controls, GovernedPropellersTurnAtThirtyDegreesASecond)
{
  // Types 1 and 4 move by at most 1.5 degrees per call, so the calls build on each other: 10,
  // 11.5, 13, then back to 12.
  for (int type : {1, 4}) {
    pln[0].prop_type[0] = type;
    flt[0].POINT_pitch_deg[0] = 10;
    set_pitch(0, 30);
    EXPECT_FLOAT_EQ(flt[0].POINT_pitch_deg[0], 11.5f) << type;
    set_pitch(0, 30);
    EXPECT_FLOAT_EQ(flt[0].POINT_pitch_deg[0], 13.0f) << type;
    set_pitch(0, 12);                      // closer than a step: arrives
    EXPECT_FLOAT_EQ(flt[0].POINT_pitch_deg[0], 12.0f) << type;
    flt[0].ENGN_propmode[0] = PROPMODE_BETA;  // the mode's range, then the rate
    // Beta turns the ask of 25 into a target of 0, and one step down from 12 gives 10.5. Limiting
    // the rate first would move up to 13.5 and then snap to 0.
    set_pitch(0, 25);
    EXPECT_FLOAT_EQ(flt[0].POINT_pitch_deg[0], 10.5f) << type;
    // The mode has to be put back, or the next type would start its climb in beta.
    flt[0].ENGN_propmode[0] = PROPMODE_NORMAL;
  }
  // Fixed and other kinds jump at once.
  for (int type : {0, 2, 3, 5}) {
    pln[0].prop_type[0] = type;
    flt[0].POINT_pitch_deg[0] = 10;
    set_pitch(0, 30);
    EXPECT_FLOAT_EQ(flt[0].POINT_pitch_deg[0], 30.0f) << type;
  }
}

// ---------------------------------------------------------------------------
// Combined power lever
// ---------------------------------------------------------------------------

struct LeverCase {
  const char* what;
  int reverser, beta;
  float lever;
  int want_mode;
  // want_lever is the position handed back by set_thro_prop, which can differ from the lever
  // passed in.
  float want_thro, want_lever;
};

TEST_F(Controls, PowerLeverAcrossForwardBetaAndReverse)
{
  // These must match the fixture's throttle limits. With beta, forward throttle is F * (lever -
  // 0.5) / 0.5, so 0.75 gives 0.55; reverse is R * (0.25 - lever) / 0.25, so 0.125 gives 0.3.
  // Without beta, forward spans 0.25 to 1, so 0.3 gives F * 0.05 / 0.75. Beta reports 0.25
  // wherever the lever stands inside it.
  const float F = 1.1f, R = 0.6f;
  const LeverCase cases[] = {
    // reverser and beta: reverse 0..0.25, beta to 0.5, forward above
    {"full forward", 1, 1, 1.0f, PROPMODE_NORMAL, F, 1.0f},
    {"past full forward", 1, 1, 1.5f, PROPMODE_NORMAL, F, 1.0f},
    {"half forward", 1, 1, 0.75f, PROPMODE_NORMAL, F * 0.5f, 0.75f},
    {"top of beta", 1, 1, 0.5f, PROPMODE_BETA, 0, 0.25f},
    {"inside beta", 1, 1, 0.3f, PROPMODE_BETA, 0, 0.25f},
    {"top of reverse", 1, 1, 0.25f, PROPMODE_REVERSE, 0, 0.25f},
    {"half reverse", 1, 1, 0.125f, PROPMODE_REVERSE, R * 0.5f, 0.125f},
    {"full reverse", 1, 1, 0.0f, PROPMODE_REVERSE, R, 0.0f},
    {"past full reverse", 1, 1, -0.5f, PROPMODE_REVERSE, R, 0.0f},
    // reverser, no beta: straight from forward to reverse at 0.25
    {"no beta, just above", 1, 0, 0.3f, PROPMODE_NORMAL, F * 0.05f / 0.75f, 0.3f},
    {"no beta, at 0.25", 1, 0, 0.25f, PROPMODE_REVERSE, 0, 0.25f},
    {"no beta, deep reverse", 1, 0, 0.1f, PROPMODE_REVERSE, R * 0.6f, 0.1f},
    // no reverser: the whole lever is forward
    {"no reverser, idle", 0, 1, 0.0f, PROPMODE_NORMAL, 0, 0.0f},
    {"no reverser, 0.4", 0, 1, 0.4f, PROPMODE_NORMAL, 0.4f * F, 0.4f},
    {"no reverser, below 0", 0, 0, -0.2f, PROPMODE_NORMAL, 0, 0.0f},
  };
  for (const auto& c : cases) {
    pln[0].revthrust_eq[2] = c.reverser;
    pln[0].has_beta = c.beta;
    // Neither feather nor 0.9 is an expected outcome, so each case proves that both the mode and
    // the throttle were written.
    flt[0].ENGN_propmode[2] = PROPMODE_FEATHER;
    flt[0].ENGN_thro[2] = 0.9f;
    float back = set_thro_prop(c.lever, 2, 1);
    EXPECT_EQ(flt[0].ENGN_propmode[2], c.want_mode) << c.what;
    EXPECT_NEAR(flt[0].ENGN_thro[2], c.want_thro, 1e-6f) << c.what;
    EXPECT_NEAR(back, c.want_lever, 1e-6f) << c.what;
  }
}

TEST_F(Controls, FailedReverserKeepsTheEngineOutOfReverse)
{
  // Failures are indexed by engine from FAIL_REVERSER0, so this breaks the reverser of engine 3
  // alone.
  flt[0].fail_stat[FAIL_REVERSER0 + 3] = FAIL_FAILED;
  flt[0].ENGN_thro[3] = 0.5f;
  set_thro_prop(0.1f, 3, 1);                  // jumped straight into the band
  EXPECT_EQ(flt[0].ENGN_propmode[3], PROPMODE_NORMAL);
  EXPECT_FLOAT_EQ(flt[0].ENGN_thro[3], 0.5f);

  // 0.4 lies in the beta band and brings the throttle to 0. The following pull to 0.0 is then
  // refused, leaving beta in place and the lever reported at 0.25.
  set_thro_prop(0.4f, 3, 1);                  // dragged down through beta
  float back = set_thro_prop(0.0f, 3, 1);
  EXPECT_EQ(flt[0].ENGN_propmode[3], PROPMODE_BETA);
  EXPECT_EQ(flt[0].ENGN_thro[3], 0.0f);
  EXPECT_FLOAT_EQ(back, 0.25f);

  // Only that engine's reverser is broken; an armed-but-not-failed state
  // (below 6) still works.
  set_thro_prop(0.0f, 4, 1);
  EXPECT_EQ(flt[0].ENGN_propmode[4], PROPMODE_REVERSE);
  flt[0].fail_stat[FAIL_REVERSER0 + 3] = 5;
  set_thro_prop(0.0f, 3, 1);
  EXPECT_EQ(flt[0].ENGN_propmode[3], PROPMODE_REVERSE);
}

TEST_F(Controls, PowerLeverPlacedFromThePresentState)
{
  // Positions are worked back from mode and throttle: 0.55 of 1.1 forward gives 0.5 + 0.5 * 0.5 =
  // 0.75, and 0.3 of 0.6 in reverse gives 0.25 - 0.25 * 0.5 = 0.125. Where the throttle range is
  // zero the middle of the band is expected instead of a division by zero. Feather is placed like
  // forward.
  struct { const char* what; int mode; float thro, fwd, rev; int beta; float want; } cases[] = {
    {"beta", PROPMODE_BETA, 0, 1.1f, 0.6f, 1, 0.25f},
    {"forward half", PROPMODE_NORMAL, 0.55f, 1.1f, 0.6f, 1, 0.75f},
    {"feathered idle", PROPMODE_FEATHER, 0, 1.1f, 0.6f, 1, 0.5f},
    {"reverse half", PROPMODE_REVERSE, 0.3f, 1.1f, 0.6f, 1, 0.125f},
    {"no forward range", PROPMODE_NORMAL, 0.3f, 0, 0.6f, 1, 0.75f},
    {"no reverse range", PROPMODE_REVERSE, 0.3f, 1.1f, 0, 1, 0.125f},
    {"no beta, forward idle", PROPMODE_NORMAL, 0, 1.1f, 0.6f, 0, 0.25f},
    {"unknown mode", 7, 0.3f, 1.1f, 0.6f, 1, 0},
  };
  for (auto& c : cases) {
    pln[0].throtmax_FWD = c.fwd;
    pln[0].throtmax_REV = c.rev;
    pln[0].has_beta = c.beta;
    flt[0].ENGN_propmode[6] = c.mode;
    flt[0].ENGN_thro[6] = c.thro;
    // A last argument of 0 asks for the position without applying the lever, so the 0.9 passed
    // here must have no effect.
    EXPECT_NEAR(set_thro_prop(0.9f, 6, 0), c.want, 1e-6f) << c.what;
    EXPECT_EQ(flt[0].ENGN_propmode[6], c.mode) << c.what;   // placing changes nothing
    EXPECT_EQ(flt[0].ENGN_thro[6], c.thro) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Fuel flow
// ---------------------------------------------------------------------------

TEST_F(Controls, FuelFlowByEngineKindWithIdleFloors)
{
  acft_struct& p = pln[0];
  p.pmax = 100000;                         // W
  p.tmax = 50000;                          // N
  for (int e = 0; e < ACF_ENGINES; e++) {
    p.SFC[e] = 1e-7f;                       // kg/(W s) or kg/(N s)
    flt[0].ENGN_sigma[e] = 0.8f;
  }
  // Idle floors are a share of rated flow times sigma: 1 percent for pistons, 5 percent for free
  // turbines and jets. A piston's floor is 100000 * 1e-7 * 0.01 * 0.8 = 8e-5 kg/s, which beats the
  // 5e-5 that 500 W would need. Rockets have no floor. Negative thrust burns by its magnitude in
  // reverse, but drops to the floor in forward.
  struct { const char* what; int type, mode; float x, want; } cases[] = {
    {"carburetted, idle", ENGN_CARB, 1, 0, 100000 * 1e-7f * 0.01f * 0.8f},
    {"carburetted, cruise", ENGN_CARB, 1, 50000, 50000 * 1e-7f},
    {"injected, idle", ENGN_INJECTED, 1, 0, 100000 * 1e-7f * 0.01f * 0.8f},
    {"injected, below floor", ENGN_INJECTED, 1, 500, 100000 * 1e-7f * 0.01f * 0.8f},
    {"free turbine, idle", ENGN_FREE_TURBINE, 1, 0, 100000 * 1e-7f * 0.05f * 0.8f},
    {"free turbine, full", ENGN_FREE_TURBINE, 1, 100000, 100000 * 1e-7f},
    {"motor", ENGN_MOTOR, 1, 50000, 0},
    {"jet, idle", ENGN_JET_RAMGAIN, 1, 0, 50000 * 1e-7f * 0.05f * 0.8f},
    {"jet, climb", ENGN_JET_RAMGAIN, 1, 40000, 40000 * 1e-7f},
    {"other jet, idle", ENGN_JET_RAMLOSS, 1, 0, 50000 * 1e-7f * 0.05f * 0.8f},
    {"jet, reverse thrust", ENGN_JET_RAMLOSS, PROPMODE_REVERSE, -40000, 40000 * 1e-7f},
    {"jet, negative thrust forward", ENGN_JET_RAMLOSS, 1, -40000, 50000 * 1e-7f * 0.05f * 0.8f},
    {"rocket, off", ENGN_ROCKET, 1, 0, 0},
    {"rocket, burning", ENGN_ROCKET, 1, 40000, 40000 * 1e-7f},
    {"tip rockets", ENGN_TIP_ROCKET, 1, 1000, 1000 * 1e-7f},
    {"tip rockets, off", ENGN_TIP_ROCKET, 1, 0, 0},
    {"lift fan", ENGN_LIFT_FAN, 1, 40000, 0},
    {"piston, negative power", ENGN_CARB, 1, -20000, 100000 * 1e-7f * 0.01f * 0.8f},
    {"unknown kind", 12, 1, 40000, 0},
  };
  for (auto& c : cases) {
    p.en_type[5] = c.type;
    flt[0].ENGN_propmode[5] = c.mode;
    // The small absolute term keeps a usable tolerance for the cases that expect exactly 0.
    EXPECT_NEAR(fuelburn_kgpersec(c.x, 5), c.want, fabsf(c.want) * 1e-5f + 1e-12f) << c.what;
  }
  // The floor follows the air the engine breathes.
  p.en_type[5] = ENGN_JET_RAMGAIN;
  flt[0].ENGN_propmode[5] = 1;
  flt[0].ENGN_sigma[5] = 0.4f;
  EXPECT_NEAR(fuelburn_kgpersec(0, 5), 50000 * 1e-7f * 0.05f * 0.4f, 1e-10f);
}

TEST_F(Controls, AfterburnerBurnsItsShareAtTwiceTheRate)
{
  acft_struct& p = pln[0];
  p.tmax = 50000;
  p.SFC[0] = 2e-5f;
  p.en_type[0] = ENGN_JET_RAMLOSS;
  flt[0].ENGN_sigma[0] = 1;
  // Taken with the burner still off from SetUp, as the baseline for the factors below: 60000 *
  // 2e-5 = 1.2 kg/s.
  float dry = fuelburn_kgpersec(60000, 0);
  EXPECT_NEAR(dry, 60000 * 2e-5f, 1e-6f);

  // The factor is 1 + burnerinc / (tmax + burnerinc). An increment equal to tmax makes up half the
  // total, so 1.2 becomes 1.8 kg/s; 25000 on top of 50000 is a third, giving 1.6.
  struct { float burnerinc; float factor; } cases[] = {
    {50000, 1.5f}, {25000, 1.0f + 25000.0f / 75000.0f}, {0, 1.0f},
  };
  flt[0].ENGN_burning[0] = 1;
  for (auto& c : cases) {
    p.burnerinc = c.burnerinc;
    EXPECT_NEAR(fuelburn_kgpersec(60000, 0), dry * c.factor, dry * 1e-6f) << c.burnerinc;
  }
  // An engine with no rated thrust at all gets no number out of the ratio.
  p.tmax = 0;
  // With tmax also 0 the share would be 0 / 0, which is NaN in floating point. The burner is still
  // lit here, and the plain dry flow of 1.2 kg/s is expected.
  p.burnerinc = 0;
  float r = fuelburn_kgpersec(60000, 0);
  EXPECT_TRUE(std::isfinite(r));
  EXPECT_NEAR(r, 60000 * 2e-5f, 1e-6f);
}

}  // namespace
