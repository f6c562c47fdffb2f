// Moving-part angles: gear legs and doors, roll surfaces, flaps with their
// failures, elevators, the speed-brake lag, thrust tilt, sweep and
// dihedral, the tail rotor and the per-part offsets.  Every expected value
// is worked by hand from the fixture's numbers in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "KL_DRPLANE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

constexpr float D2R = 0.017453292519943295f;

void clear_slot(int p)
{
  memset(&pln[p], 0, sizeof pln[p]);
  memset(&flt[p], 0, sizeof flt[p]);
}

class Angles : public ::testing::Test {
 protected:
  void SetUp() override
  {
    KL_init_constants();
    for (int p = 0; p < ACFT_SLOTS; p++) clear_slot(p);
    prd_saved = mnw.prd;
    mnw.prd = 0.02f;
  }
  void TearDown() override { mnw.prd = prd_saved; }
  float prd_saved = 0;
};

// Gear 52 straight down at the nose, gear 54 far aft on the right; a door
// near each.  Extended 80 degrees open, retracted 5.
void two_gears_and_doors(int p, int door_type)
{
  acft_struct& a = pln[p];
  for (int g : {52, 54}) a.part_eq[g] = 1;
  a.Xarm[52] = 0.2f;
  a.Zarm[52] = -6;
  a.Xarm[54] = 3;
  a.Zarm[54] = 4;
  a.gear_door_typ[0] = door_type;   // by the aft gear
  a.gear_door_loc[0][0] = 2.6f;
  a.gear_door_loc[0][2] = 3.5f;
  a.gear_door_typ[1] = door_type;   // by the nose gear
  a.gear_door_loc[1][0] = 0;
  a.gear_door_loc[1][2] = -5;
  for (int k = 0; k < 2; k++) {
    a.gear_door_ext_ang[k] = 80;
    a.gear_door_ret_ang[k] = 5;
  }
}

TEST_F(Angles, DoorsOpenByTheirTypeAtTheNearestGearsDeployRatio)
{
  struct row {
    int type;
    float d, open;
  };
  // open = 5 + f * 75 with the type's share f, held within 5..80.
  const row rows[] = {
      {1, 0.0f, 5},  {1, 0.1f, 42.5f}, {1, 0.2f, 80},  {1, 0.7f, 80}, {1, 1.0f, 80},
      {2, 0.3f, 27.5f}, {2, 1.0f, 80},
      {3, 0.0f, 5},  {3, 0.1f, 42.5f}, {3, 0.2f, 80},  {3, 0.5f, 80}, {3, 0.8f, 80},
      {3, 0.9f, 42.5f}, {3, 1.0f, 5},
  };
  for (const row& r : rows) {
    clear_slot(2);
    two_gears_and_doors(2, r.type);
    pln[2].gear_deploy[54] = r.d;
    pln[2].gear_deploy[52] = 1 - r.d;   // the other door follows the other gear
    update_def_angles(2);
    SCOPED_TRACE("type " + std::to_string(r.type) + " deploy " + std::to_string(r.d));
    EXPECT_NEAR(pln[2].gear_door_ang_now[0], r.open, 1e-4f);
  }
  // Last row: the nose door follows the nose gear, retracted, so it is shut.
  EXPECT_NEAR(pln[2].gear_door_ang_now[1], 5.0f, 1e-4f);
}

TEST_F(Angles, WithoutGearTheDoorsFollowGearFiftyTwo)
{
  acft_struct& a = pln[3];
  a.gear_door_typ[4] = 2;
  a.gear_door_loc[4][0] = -7;
  a.gear_door_ext_ang[4] = -30;   // opening the other way
  a.gear_door_ret_ang[4] = 10;
  a.gear_deploy[52] = 0.25f;
  a.gear_deploy[53] = 0.9f;
  update_def_angles(3);
  EXPECT_NEAR(a.gear_door_ang_now[4], 10 + 0.25f * -40, 1e-4f);
}

// A leg 2.5 m long, half out, swinging from 10 to 30 degrees right and from
// -20 to 4 degrees forward: the wheel centre before compression.
TEST_F(Angles, GearLegsSwingBetweenTheirRetractedAndExtendedAngles)
{
  acft_struct& a = pln[1];
  const int g = 55;
  a.part_eq[g] = 1;
  a.Xarm[g] = 1.5f;
  a.Yarm[g] = -0.4f;
  a.Zarm[g] = 2.2f;
  a.gear_latR[g] = 10, a.gear_latE[g] = 30;
  a.gear_lonR[g] = -20, a.gear_lonE[g] = 4;
  a.gear_axiR[g] = 90, a.gear_axiE[g] = 0;
  a.gear_leglen[g] = 2.5f;
  a.gearstatdef[g] = 0.3f;
  a.gear_deploy[g] = 0.5f;
  update_def_angles(1);
  const float lat = 20 * D2R, lon = -8 * D2R;
  EXPECT_NEAR(a.gear_latN[g], 20, 1e-5f);
  EXPECT_NEAR(a.gear_lonN[g], -8, 1e-5f);
  EXPECT_NEAR(a.gear_axiN[g], 45, 1e-5f);
  EXPECT_NEAR(a.gear_xnodef[g], 1.5f + 2.5f * sinf(lat) * cosf(lon), 1e-5f);
  EXPECT_NEAR(a.gear_ynodef[g], -0.4f - 2.5f * cosf(lat) * cosf(lon) - 0.15f, 1e-5f);
  EXPECT_NEAR(a.gear_znodef[g], 2.2f - 2.5f * sinf(lon), 1e-5f);
}

// Aileron set 1 travels 20 up and 12 down, droops 3 per unit of nose-up
// pitch and 4 with full flaps; spoilers 40; drag rudders 25.
TEST_F(Angles, AileronsSpoilersAndDragRuddersSplitByTheRollInput)
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  a.ail1_up = 20, a.ail1_dn = 12, a.ail1pitch = 3, a.ail1flaps = 4;
  a.ail2_up = 9, a.ail2_dn = 6;
  a.ail2vmax = 90;
  a.splr_up = 40;
  a.drud_ud = 25;
  struct row {
    float roll, ptch, flaprat, yaw, v;
    float l1, r1, l2, r2, ls, rs, ld, rd;
  };
  const row rows[] = {
      // left roll: left aileron up by its up travel, right down; only the left spoiler
      {-1, 0.5f, 0.5f, -0.6f, 40, 20 + 1.5f - 2, -12 + 1.5f - 2, 9, -6, 40, 0, 15, 0},
      {0.75f, 0, 0, 0.2f, 40, -9, 15, -4.5f, 6.75f, 0, 30, 0, 5},
      // above the second set's speed it stays at 0
      {-1, 0, 0, 0, 95, 20, -12, 0, 0, 40, 0, 0, 0},
      // -12 - 3 - 4 is held at -(max(4, 12) + 3) after the droops
      {1, -1, 1, 0, 40, -15, 13, -6, 9, 0, 40, 0, 0},
  };
  for (const row& r : rows) {
    f.FC_roll = r.roll, f.FC_ptch = r.ptch, f.flaprat = r.flaprat, f.FC_hdng = r.yaw, f.v_ind = r.v;
    update_def_angles(0);
    SCOPED_TRACE("roll " + std::to_string(r.roll) + " v " + std::to_string(r.v));
    EXPECT_NEAR(f.lail1def, r.l1, 1e-4f);
    EXPECT_NEAR(f.rail1def, r.r1, 1e-4f);
    EXPECT_NEAR(f.lail2def, r.l2, 1e-4f);
    EXPECT_NEAR(f.rail2def, r.r2, 1e-4f);
    EXPECT_NEAR(f.lsplrdef, r.ls, 1e-4f);
    EXPECT_NEAR(f.rsplrdef, r.rs, 1e-4f);
    EXPECT_NEAR(f.ldruddef, r.ld, 1e-4f);
    EXPECT_NEAR(f.rdruddef, r.rd, 1e-4f);
  }
}

// Wing 1 (parts 8 and 9) aft of the reference point; detents 0, 10, 20, 35.
TEST_F(Angles, FlapsSplitByRollAndAFailedSideReadsZero)
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  a.part_eq[8] = a.part_eq[9] = 1;
  a.Zarm[8] = a.Zarm[9] = 0.6f;
  a.flap_dn[0] = 0, a.flap_dn[1] = 10, a.flap_dn[2] = 20, a.flap_dn[3] = 35;
  a.flap_detents = 3;
  a.flap_roll = 5;
  a.flap_ptch = 2;
  f.flaprat = 0.5f;
  f.FC_roll = 0.4f;
  f.FC_ptch = 0.25f;
  struct row {
    int fail_left, fail_right;
    float left, right;
  };
  // 17.5 from the lever, +-2 by roll and side, -0.5 by pitch (aft surface).
  const row rows[] = {{0, 0, 19, 15}, {6, 0, 0, 15}, {0, 6, 19, 0}, {1, 5, 19, 15}};
  for (const row& r : rows) {
    f.fail_stat[18] = r.fail_left;
    f.fail_stat[19] = r.fail_right;
    update_def_angles(0);
    EXPECT_NEAR(f.flap_def[8], r.left, 1e-4f) << r.fail_left;
    EXPECT_NEAR(f.flap_def[9], r.right, 1e-4f) << r.fail_right;
  }
  // Full flaps and a full opposite roll stay within the detents' range.
  f.fail_stat[18] = f.fail_stat[19] = 0;
  f.flaprat = 1;
  f.FC_roll = 1;
  f.FC_ptch = -1;
  update_def_angles(0);
  EXPECT_NEAR(f.flap_def[8], 35, 1e-4f);       // 35 + 5 + 2, held
  EXPECT_NEAR(f.flap_def[9], 35 - 5 + 2, 1e-4f);
}

TEST_F(Angles, SpeedBrakeEasesTowardItsRequestAndStaysWithinRange)
{
  flit_struct& f = flt[4];
  f.sbrkrqst = 1;
  float expect = 0;
  for (int n = 1; n <= 25; n++) {
    update_def_angles(4);
    expect = 1 - powf(0.92f, (float)n);   // 1 - (1 - 4 x 0.02)^n
    ASSERT_NEAR(f.sbrkrat, expect, 2e-5f) << "frame " << n;
  }
  f.sbrkrqst = 0;
  update_def_angles(4);
  EXPECT_NEAR(f.sbrkrat, 0.92f * expect, 2e-5f);
  // A long frame overshoots the lag; the ratio is held within 0..1.
  mnw.prd = 0.5f;
  f.sbrkrat = 0.3f;
  f.sbrkrqst = 1;
  update_def_angles(4);
  EXPECT_FLOAT_EQ(f.sbrkrat, 1.0f);
  f.sbrkrqst = 0;
  update_def_angles(4);
  EXPECT_FLOAT_EQ(f.sbrkrat, 0.0f);
}

// Two thrust points canted 20 degrees up: the jet vectors by the controls,
// the type-8 rotor shows only its cant and its cyclic tilt.
TEST_F(Angles, ThrustVectorsFollowTheControlsExceptOnTypeEightRotors)
{
  acft_struct& a = pln[5];
  flit_struct& f = flt[5];
  a.num_thrustpoints = 2;
  a.en_type[0] = 4;
  a.en_type[1] = 8;
  a.vertcant[0] = a.vertcant[1] = 20;
  a.sidecant[0] = 3;
  a.sidecant[1] = -2;
  a.tvec_ptch = 10, a.tvec_roll = 6, a.tvec_hdng = 8;
  f.POINT_XYZ[0][0] = -2, f.POINT_XYZ[0][1] = 0.5f, f.POINT_XYZ[0][2] = 7;   // left, high, aft
  f.POINT_XYZ[1][0] = 1, f.POINT_XYZ[1][1] = -1, f.POINT_XYZ[1][2] = -3;
  f.cyclic_elev_disc_tilt[1] = 1.5f;
  f.cyclic_ailn_disc_tilt[1] = -0.7f;
  f.FC_ptch = 0.5f, f.FC_roll = -0.3f, f.FC_hdng = 0.4f;
  update_def_angles(5);
  const float s = sinf(20 * D2R), c = cosf(20 * D2R);
  // V = -(10 x 0.5 x 1 x c + 6 x -0.3 x -1 x c) + (10 x 0.5 x 1 x s + 8 x 0.4 x -1 x s)
  const float V = -(5 * c + 1.8f * c) + (5 * s - 3.2f * s);
  // S = -(8 x 0.4 x 1 x c) + 6 x -0.3 x 1 x s
  const float S = -3.2f * c - 1.8f * s;
  EXPECT_NEAR(f.vertcant[0], 20 + V, 1e-4f);
  EXPECT_NEAR(f.sidecant[0], 3 + S, 1e-4f);
  EXPECT_NEAR(f.vertcant[1], 21.5f, 1e-5f);
  EXPECT_NEAR(f.sidecant[1], -2.7f, 1e-5f);

  // Phased out at 0 degrees: only the sine terms act.
  a.phase_tvect_out_at_00 = 1;
  update_def_angles(5);
  EXPECT_NEAR(f.vertcant[0], 20 + 5 * s - 3.2f * s, 1e-4f);
  EXPECT_NEAR(f.sidecant[0], 3 - 1.8f * s, 1e-4f);
}

// A canard (forward, with elevator elements) against an aft stabiliser with
// trim; rudders by the dihedral's sign.
TEST_F(Angles, ElevatorsTrimAndRuddersBySurfacePlaceAndSign)
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  for (int i : {10, 11, 16, 17, 18, 19}) a.part_eq[i] = 1;
  a.Zarm[10] = a.Zarm[11] = -5;   // wing 2 is a canard
  a.Croot[10] = a.Croot[11] = 1.2f;
  a.els[10] = a.els[11] = 2;
  a.elev[10][1] = a.elev[11][1] = 1;
  a.Zarm[16] = a.Zarm[17] = 8;
  a.Croot[16] = a.Croot[17] = 1.5f;
  a.elev_up = 25, a.elev_dn = 15;
  a.stabroll = 4, a.stabhdng = 2;
  a.elevflaps = 3;
  a.hstb_trim_up = 6, a.hstb_trim_dn = 9;
  a.rudd_lr = 30;
  a.dihed1[18] = 90;
  a.dihed1[19] = -90;   // a ventral fin
  f.FC_ptch = 0.6f, f.FC_roll = 0.5f, f.FC_hdng = -0.25f, f.flaprat = 0.5f, f.elv_trim = -0.5f;
  update_def_angles(0);   // dihednow comes from this call
  update_def_angles(0);
  // Aft: v = 0.6 x 25 = 15; left 15 - 2 - 0.5, right 15 + 2 + 0.5; + 1.5 for flaps.
  EXPECT_NEAR(f.elev_cont_def[16], 15 - 2 - 0.5f + 1.5f, 1e-4f);
  EXPECT_NEAR(f.elev_cont_def[17], 15 + 2 + 0.5f + 1.5f, 1e-4f);
  // Canard: v = 0.6 x -15 = -9; the flap term is negated.
  EXPECT_NEAR(f.elev_cont_def[10], -9 - 2 - 0.5f - 1.5f, 1e-4f);
  EXPECT_NEAR(f.elev_cont_def[11], -9 + 2 + 0.5f - 1.5f, 1e-4f);
  // Trim below 0 on an aft stabiliser: -0.5 x -9.
  EXPECT_NEAR(f.elev_trim_def[16], 4.5f, 1e-5f);
  EXPECT_NEAR(f.foil_inc[16], 4.5f, 1e-5f);
  EXPECT_NEAR(f.rudd_cont_def[18], 7.5f, 1e-5f);
  EXPECT_NEAR(f.rudd_cont_def[19], -7.5f, 1e-5f);

  // An all-moving stabiliser turns whole by its elevator deflection.
  a.hstabtype = 1;
  update_def_angles(0);
  EXPECT_NEAR(f.foil_inc[17], 4.5f - f.elev_cont_def[17], 1e-4f);
}

TEST_F(Angles, SweepAndDihedralMoveWithTheRatioAndOffsetTheParts)
{
  acft_struct& a = pln[6];
  flit_struct& f = flt[6];
  for (int i : {8, 9, 18, 24}) a.part_eq[i] = 1;
  for (int i : {8, 9}) {
    a.sweep1[i] = 20, a.sweep2[i] = 68, a.varsweepEQ[i] = 1;
    a.dihed1[i] = 5, a.dihed2[i] = -175, a.vardihedEQ[i] = 1;   // a difference of exactly -180
  }
  a.sweep1[18] = 40, a.sweep2[18] = 30, a.varsweepEQ[18] = 1;
  a.num_thrustpoints = 5;
  a.vertcant[4] = 12;
  a.els[8] = 2;
  a.inc_ail[8][1] = 1;
  a.inc_vec[8][0] = 1;
  a.vertcant[0] = 7;
  a.ail1_up = 10, a.ail1_dn = 10;
  f.swdi = 0.25f;
  f.wing_tilt_roll = 1.5f, f.wing_tilt_ptch = 2;
  f.FC_roll = -0.5f;
  update_def_angles(6);
  EXPECT_NEAR(a.sweepnow[8], 32, 1e-4f);
  // dihed2 - dihed1 = -180: already in range, so a quarter of it.
  EXPECT_NEAR(a.dihednow[9], 5 - 45, 1e-4f);
  EXPECT_NEAR(a.sweepnow[18], 37.5f, 1e-4f);
  // Left wing: -(12 x -1) = +12 sweep offset, dihedral offset -45 x -1 - 1.5.
  EXPECT_NEAR(f.foil_swe[8], 12, 1e-4f);
  EXPECT_NEAR(f.foil_swe[9], -12, 1e-4f);
  EXPECT_NEAR(f.foil_dih[8], 45 - 1.5f, 1e-4f);
  EXPECT_NEAR(f.foil_dih[9], -45 - 1.5f, 1e-4f);
  EXPECT_NEAR(f.foil_inc[8], 2, 1e-5f);
  EXPECT_NEAR(f.foil_swe[18], -2.5f, 1e-4f);
  EXPECT_NEAR(f.foil_swe[24], 12, 1e-5f);   // carried by engine 4
  EXPECT_NEAR(f.elem_inc[8][1], -f.lail1def, 1e-5f);
  EXPECT_NEAR(f.lail1def, 5, 1e-5f);
  EXPECT_NEAR(f.elem_inc[8][0], 7, 1e-5f);
}

// A helicopter tail rotor (thrust point 1, kind 5) between -8 and 16
// degrees, with 0.3 of the collective's share added.
TEST_F(Angles, TailRotorPitchFollowsYawAndTheCollective)
{
  acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  a.prop_type[1] = 5;
  a.min_pitch[1] = -8, a.max_pitch[1] = 16;
  a.min_pitch[0] = 2, a.max_pitch[0] = 14;
  a.tail_with_coll = 6;
  f.POINT_pitch_deg[0] = 5;   // a quarter of the collective range
  struct row {
    float dir, yaw, pitch;
  };
  const row rows[] = {
      {-1, 0.5f, 10 + 1.5f},   // interp(-1, -8, 1, 16, 0.5) = 10
      {1, 0.5f, -2 + 1.5f},    // reversed rotor
      {1, -3, 16 + 1.5f},      // held at the end of the range
  };
  for (const row& r : rows) {
    a.prop_dir[0] = r.dir;
    f.FC_hdng = r.yaw;
    update_def_angles(0);
    EXPECT_NEAR(f.POINT_pitch_deg[1], r.pitch, 1e-4f) << r.dir << " " << r.yaw;
  }
}

// Two slots flying different aircraft with the same inputs keep their own
// part lists.
TEST_F(Angles, EverySlotUsesItsOwnParts)
{
  for (int p : {1, 2}) {
    pln[p].flap_dn[1] = 30;
    pln[p].flap_detents = 1;
    flt[p].flaprat = 1;
  }
  pln[1].part_eq[12] = 1;
  pln[2].part_eq[13] = 1;
  flt[2].fail_stat[90 + 13] = 0;
  update_def_angles(1);
  update_def_angles(2);
  EXPECT_NEAR(flt[1].flap_def[12], 30, 1e-5f);
  EXPECT_EQ(flt[1].flap_def[13], 0);
  EXPECT_NEAR(flt[2].flap_def[13], 30, 1e-5f);
  EXPECT_EQ(flt[2].flap_def[12], 0);
  // A part hidden by its failure keeps its last angle.
  pln[2].flap_dn[1] = 10;
  flt[2].fail_stat[90 + 13] = 6;
  update_def_angles(2);
  EXPECT_NEAR(flt[2].flap_def[13], 30, 1e-5f);
}

}  // namespace
