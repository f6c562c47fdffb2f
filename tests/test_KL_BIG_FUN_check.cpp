// The design check of an aircraft: each rule's exact lines and where it
// stops, the passing neighbours of each limit, the user's panel equipment
// and panel and tank rules, the cockpit-kind folding, the editor's warning,
// and a failing aircraft of another slot left empty by the build-up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_EDIT.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "test_support.h"

// These empty hooks sit outside the unnamed namespace so that they have external linkage and other
// objects can bind to them. The tests need no behaviour from them, so the bodies do nothing.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

// SetUp copies this path into each slot of set.plane_path. The fixture creates no file there. It
// serves only as text that must come back in the last line of an alert.
const char* const kPath = "/tmp/fixture/Designs/Checked.acf";
// Expected as a fifth log line when the simulator turns down an aircraft in a slot other than 0.
// Slot 0 and the editor end their alerts without it.
const char* const kSlotEmpty = "This aircraft cannot fly, so its slot is left empty.";

// A type of its own lets EXPECT_THROW tell the fatal end of an alert from any other exception that
// might leave check_acf.
struct fatal_alert : std::runtime_error {
  fatal_alert() : std::runtime_error("fatal alert") {}
};
// Installed as MACIBM_fatal_trap. Throwing carries control out of check_acf and back to the
// EXPECT_THROW, so a test can go on to read the log after a fatal alert.
void throw_fatal() { throw fatal_alert(); }

// A single-engine piston aircraft that passes every rule: two wing halves
// with flaps inboard and ailerons outboard, a tail of stabiliser, elevators
// and fin with rudder, a fuselage of rising stations, three wheels that
// retract, two tanks sharing the fuel.
void good_design(acft_struct& a)
{
  // The slots are reused within a test, so the whole struct is cleared first and no earlier edit
  // survives. What is not set below stays zero, which leaves reverse thrust, vectoring, slats,
  // automatic sweep and cants off.
  memset(&a, 0, sizeof a);
  snprintf(a.tailnum, sizeof a.tailnum, "N42AV");
  a.num_engines = 1;
  a.num_thrustpoints = 1;
  a.en_type[0] = 1;
  // Prop type 1 goes with a real pitch range, here 12 to 28. Rule 2 closes that range to 12 and
  // 12.005, while rule 3 keeps it and sets the prop type to 0.
  a.prop_type[0] = 1;
  a.min_pitch[0] = 12;
  a.max_pitch[0] = 28;
  a.Vne = 165;
  a.m_empty = 1500;
  a.m_max = 2450;
  a.m_fuel_tot = 310;
  // Forward 1 and reverse 0.4 leave room for the reverse rules: 0.004 counts as zero, and 1.006 is
  // already above forward. The reverse figure does no harm here, as revthrust_eq is still zero.
  a.throtmax_FWD = 1;
  a.throtmax_REV = 0.4f;
  a.mpmax = 29.9f;
  // All four speeds are non-zero and idle is below redline. Rule 13 lowers one of them to 0.5, and
  // rule 14 lifts idle to 2701, one above the redline of 2700.
  a.RSC_idlespeed_eng = 650;
  a.RSC_redline_eng = 2700;
  a.RSC_mingreen_eng = 2100;
  a.RSC_maxgreen_eng = 2650;
  a.pmax = 180;
  a.flapEQ = 1;
  a.flap_deftime = 6;
  // Parts 8 and 9 are the wing halves, 16 and 17 the stabiliser, 18 the fin. Each gets four
  // elements, so only element indices 0 to 3 are in use, and a root chord above zero, as rule 33
  // asks of a surface that is present.
  for (int i : {8, 9, 16, 17, 18}) {
    a.part_eq[i] = 1;
    a.els[i] = 4;
    a.Croot[i] = i < 16 ? 5.25f : 3.5f;
  }
  for (int i : {8, 9}) {
    // Flaps take elements 0 and 1, ailerons 2 and 3, so no element carries both. Rule 28 breaks
    // this by adding an aileron to element 1 of part 8.
    a.flap[i][0] = a.flap[i][1] = 1;
    a.ail1[i][2] = a.ail1[i][3] = 1;
  }
  for (int e = 0; e < 4; e++) {
    a.elev[16][e] = a.elev[17][e] = 1;
    a.rudd[18][e] = 1;
  }
  // Gear parts are numbered from 52, but gear_cyc_time counts from 0, so part 54 has its time in
  // entry 2. The tyre radius is indexed by the part number itself.
  for (int g = 52; g <= 54; g++) {
    a.part_eq[g] = 1;
    a.gear_tirrad[g] = 0.65f;
    a.gear_cyc_time[g - 52] = 5;
  }
  a.gear_retract = 1;
  a.h_eqlbm = 3.2f;
  a.part_eq[36] = 1;
  // Stations climb by 2.5 from -8.0 to 19.5, so no two are equal. Rule 32 copies station 6, at
  // 7.0, over station 7, at 9.5.
  for (int s = 0; s < 12; s++) a.body_Z[36][s][0] = -8.0f + 2.5f * s;
  a.num_tanks = 2;
  // The shares must add up to 1, here 0.6 + 0.4, because slot 0 is also held to the tank rule.
  a.tank_rat[0] = 0.6f;
  a.tank_rat[1] = 0.4f;
  // The memset left zeros in the panel, so each place is set to -1 explicitly. The case with no
  // codes relies on this to expect no equipment at all.
  for (int i = 0; i < ACF_PANEL_SLOTS; i++) a.ins_type[i] = -1;
}

// One row of the rule table: a label for failure messages, the edit that breaks the good design,
// and the first three log lines it must give. A rule with only two lines has an empty l3, which
// still takes up a line in the log.
struct Rule {
  const char* what;
  std::function<void(acft_struct&)> spoil;
  const char* l1;
  const char* l2;
  const char* l3;
};

// These sentences close more than one alert, so they are shared here. The fatal test for slot 0
// uses them as well.
const char* const kPhysics = "This defies the immutable laws of physics!";
const char* const kDontDefy = "Please do not defy the immutable laws of physics!";
const char* const kRevHead = "This aircraft has reverse-thrust capability as decided in the ENGINES screen.";

// One fixture per rule, spoiling the good design in one place only.
const std::vector<Rule> kRules = {
    {"1 blank tail number", [](acft_struct& a) { snprintf(a.tailnum, sizeof a.tailnum, "   "); },
     "This plane has no tail number!", "You must have a tail number!", "This is needed for ATC, logbooks, etc."},
    {"2 variable pitch without range", [](acft_struct& a) { a.max_pitch[0] = 12.005f; },
     "This design is either a helicopter or a plane with a variable-pitch prop.",
     "The problem is, you have entered the same coarse and fine pitch!",
     "This will make prop or rotor control impossible!"},
    {"3 fixed pitch with a range", [](acft_struct& a) { a.prop_type[0] = 0; },
     "This design has a fixed-pitch prop, but you entered different fine and coarse pitches in the props screen!",
     "Duh-OH!", ""},
    {"4 Vne zero", [](acft_struct& a) { a.Vne = 0; }, "You entered a Vne of zero!", "You need to change this!", ""},
    {"5 empty weight zero", [](acft_struct& a) { a.m_empty = 0.005f; }, "You have entered an empty weight of zero!",
     kPhysics, kDontDefy},
    {"6 maximum weight zero", [](acft_struct& a) { a.m_max = 0; }, "You have entered a maximum weight of zero!",
     kPhysics, kDontDefy},
    {"7 empty above maximum", [](acft_struct& a) { a.m_empty = 2450.5f; },
     "You have selected an empty weight that is greater than the maximum weight for this airplane!",
     "I know some planes cannot carry much, but this is out of control!", ""},
    {"8 jet without face area",
     [](acft_struct& a) {
       // Thrust and spool time are filled in so that the jet rules 16 and 17 have nothing to
       // report. Only the face area is at fault, and 0.0005 must count as zero.
       a.en_type[0] = 4;
       a.tmax = 3000;
       a.spooltime_jet = 4;
       a.face_jet = 0.0005f;
     },
     "Do not enter zero as a compressor area for a jet engine!", "You are asking for thrust from zero area!",
     "I hate it when my users try to break the laws of physics!"},
    {"9 reverse at zero throttle",
     [](acft_struct& a) {
       // Reverse has to be fitted before its throttle limit matters. A limit of 0.004 is not
       // exactly zero but must be treated as such.
       a.revthrust_eq[0] = 1;
       a.throtmax_REV = 0.004f;
     },
     kRevHead,
     "But there is a problem: The max THROTTLE available for reverse thrust as decided in the ENGINES screen is "
     "ZERO PERCENT! OOPS!",
     "We won't get much reverse thrust when the maximum allowable throttle while in reverse is zero percent!"},
    {"10 forward throttle zero", [](acft_struct& a) { a.throtmax_FWD = 0.004f; },
     "Problem: The max THROTTLE available as decided in Airwright is ZERO PERCENT! OOPS!",
     "Fix this in the ENGINES screen in Airwright.",
     "If you are trying to make a glider, enter a number of engines of zero."},
    {"11 reverse above forward",
     [](acft_struct& a) {
       // Forward throttle stays at 1, so an excess of 0.006 must be enough to raise the alert.
       a.revthrust_eq[0] = 1;
       a.throtmax_REV = 1.006f;
     },
     kRevHead,
     "But there is a problem: The max THROTTLE available for reverse thrust as decided in the ENGINES screen is "
     "GREATER THAN THE FORWARD THROTTLE! OOPS!",
     "We can't over-torque the engine like that in reverse! Fix this in the ENGINES screen."},
    {"12 piston without manifold pressure", [](acft_struct& a) { a.mpmax = 0; },
     "You have entered a maximum manifold pressure in the ENGINES screen of 0!",
     "It is not possible for a reciprocating engine to operate at full power with zero manifold pressure!",
     "Enter a correct maximum manifold pressure in the ENGINES screen... probably 29.9 for normally-aspirated "
     "engines."},
    {"13 a speed of zero rpm", [](acft_struct& a) { a.RSC_mingreen_eng = 0.5f; },
     "You have entered zero for some of the engine RPM parameters in the ENGINES screen!",
     "Do not tell me the props turn at zero rpm in flight!", ""},
    {"14 idle above redline", [](acft_struct& a) { a.RSC_idlespeed_eng = 2701; },
     "You entered an idle rpm greater then the maximum engine rpm in the ENGINES screen!", "That is not possible.",
     "You must fix this."},
    {"15 turbine without power",
     [](acft_struct& a) {
       // A turbine instead of the good design's piston shows that the power rule covers this
       // engine type too.
       a.en_type[0] = 2;
       a.pmax = 0;
     },
     "You requested a reciprocating or turbine engine in the ENGINES screen, but have entered an engine power of "
     "zero!",
     "This is not good. To fly a glider, enter a number of engines of ZERO. To fly a jet, enter that as the engine "
     "type.",
     ""},
    {"16 jet without thrust",
     [](acft_struct& a) {
       // Type 5 stands in here where rules 8 and 17 use type 4, so both are shown to be treated as
       // jets. The missing thrust is the zero left by the memset.
       a.en_type[0] = 5;
       a.face_jet = 4;
       a.spooltime_jet = 4;
     },
     "You requested a jet engine in the ENGINES screen, but have entered an engine thrust of zero!",
     "This is not good. To fly a glider, enter a number of engines of ZERO. To fly a prop plane, enter that as the "
     "engine type.",
     ""},
    {"17 jet spooling in 0.05 s",
     [](acft_struct& a) {
       // Face area and thrust are present, so the spool time alone is wrong. 0.05 must count as
       // zero, while the passing cases further down accept 0.1.
       a.en_type[0] = 4;
       a.face_jet = 4;
       a.tmax = 3000;
       a.spooltime_jet = 0.05f;
     },
     "You have entered a jet engine spool time of zero!",
     "No jet engine can spool from idle to full power instantly! This defies the immutable laws of physics!",
     kDontDefy},
    {"18 rocket without vacuum thrust",
     [](acft_struct& a) {
       // Two of the three thrust figures are given. fmax_vac keeps its zero from the memset, and
       // that one gap must be enough to fail.
       a.en_type[0] = 6;
       a.fmax_sl = 900;
       a.fmax_opt = 1000;
     },
     "You requested a rocket engine in the ENGINES screen, but have entered an engine thrust of zero!",
     "This is not good. To fly a glider, enter a number of engines of ZERO.", ""},
    {"19 rocket with reverse",
     [](acft_struct& a) {
       // All three thrusts are set so that rule 18 keeps quiet, and the reverse limit of 0.4 keeps
       // rules 9 and 11 quiet. Reverse on a rocket is then the first thing left to report.
       a.en_type[0] = 7;
       a.fmax_sl = 900;
       a.fmax_opt = 1000;
       a.fmax_vac = 1100;
       a.revthrust_eq[0] = 1;
     },
     "You have selected a rocket engine, but still indicated that reverse-thrust is enabled.",
     "This oddity is not supported. Turn OFF reverse-thrust as being available in the ENGINES screen.", ""},
    {"20 engines without fuel", [](acft_struct& a) { a.m_fuel_tot = 0.004f; },
     "You have entered engines for this craft, but no fuel for it!", "This is not good.",
     "Get rid of your engines in the Engine window or add fuel in the Weight and Balance window."},
    {"21 slats moving instantly",
     [](acft_struct& a) {
       // With flaps removed and slats fitted, a zero deflection time must still fail, so the time
       // is checked for slats on their own.
       a.flapEQ = 0;
       a.slatEQ = 1;
       a.flap_deftime = 0;
     },
     "You entered a flap deflection time of zero!", "Some flaps may be fast, but not THAT fast!",
     "Enter a reasonable flap deflection time in CONTROLS screen."},
    {"22 stabilator with trim",
     [](acft_struct& a) {
       // The good design has elevators on part 16, so a stabilator breaks rule 23 as well. Only
       // the trim alert is expected, which also pins rule 22 ahead of rule 23.
       a.hstabtype = 1;
       a.hstb_trim_dn = -2;
     },
     "There are 2 different tail-types in Aerovant: STABILIZER and STABILATOR. You select the tail type for your "
     "airplane in the Horizontal Stabilizer screen.",
     "If you select a tail-type of STABILATOR, you may NOT enter a STABILIZER trim. (Trim is automatically set as a "
     "fraction of the full travel).",
     "You have selected a trim, though. Set the STABILIZER trim to 0, or set the tail-type to STABILIZER."},
    {"23 stabilator with elevators", [](acft_struct& a) { a.hstabtype = 1; },
     "There are 2 different horizontal stab-types in Aerovant: STABILIZER and STABILATOR. With STABILIZERS, an "
     "elevator moves for pitch control.",
     "With STABILATORS, the whole stabilizer moves for pitch control.",
     "You have selected elevators as being on a STABILATOR, which is asking for both at once! Correct the design!"},
    {"24 ruddervator with rudders", [](acft_struct& a) { a.vstabtype = 1; },
     "There are 2 different vertical stab-types in Aerovant: STABILIZER and RUDDERVATOR. With STABILIZERS, a rudder "
     "moves for yaw control.",
     "With RUDDERVATORS, the whole stabilizer moves for yaw control.",
     "You have selected rudders as being on a RUDDERVATOR, which is asking for both at once! Correct the design!"},
    {"25 vectored and canted",
     [](acft_struct& a) {
       // The cant is negative, so the rule has to react to a cant in either direction and not just
       // to values above zero.
       a.vectEQ = 1;
       a.vertcant[0] = -0.2f;
     },
     "This aircraft has both vectored thrust and a canted engine! The trigonometry for this is not currently "
     "supported.",
     "You must set the thrust-vectoring option OFF OR set the engine cants to ZERO.",
     "Call customer support if niether of these options is feasible."},
    {"26 automatic sweep of nothing",
     [](acft_struct& a) {
       a.autosweepEQ = 1;
       a.varsweepEQ[9] = 1;   // the right wing does not count
     },
     "Your aircraft has been selected to have the wings and/or horizontal stabilizer sweep automatically ",
     "...yet neither the wings nor the horizontal stabilizer are selected for variable sweep!", "This is untenable."},
    {"27 second ailerons never working", [](acft_struct& a) { a.ail2[9][3] = 1; },
     "This aircraft has an 'Aileron-2' set of ailerons. This is no problem. BUT you have entered an 'Aileron-2 "
     "Cutout Speed' of ZERO!",
     "This means that the ailerons will be INACTIVE at any speed above ZERO knots! In other words, aileron-set 2 "
     "will NEVER function!",
     "Enter a reasonable number (SPECIAL CONTROLS screen) for the maximum speed the ailerons will operate, enter "
     "9999 if they ALWAYS function."},
    {"28 flap and aileron on one element", [](acft_struct& a) { a.ail1[8][1] = 1; },
     "You have entered both a flap and aileron for the same section of the wing!",
     "Any given section of the wing may have flaps, or ailerons, but not both!",
     "Make sure no element of any surface has both flaps and ailerons on it."},
    {"29 a wheel without tyre", [](acft_struct& a) { a.gear_tirrad[54] = 0.0005f; },
     "You have entered some landing gear with tire radii of zero!", "This does not seem to make sense.",
     "Enter landing gear of type NONE for the wheels/skids that you are not using."},
    {"30 gear retracting instantly", [](acft_struct& a) { a.gear_cyc_time[1] = 0; },
     "You have entered a gear retraction time of zero!", "Some gear is fast, but not that fast!",
     "Enter a reasonable gear retraction time in the Landing Gear screen."},
    {"31 centre of gravity underground", [](acft_struct& a) { a.h_eqlbm = 0.005f; },
     "Your landing gear is tucked up too close to the CG.", "Or maybe your CG is too low.",
     "At any rate, the CG of the airplane is underground here."},
    {"32 two sections at one station", [](acft_struct& a) { a.body_Z[36][7][0] = a.body_Z[36][6][0]; },
     "You have entered a fuselage with at least two sections at the same station!",
     "In other words, the longitudinal location of two fuselage cross-sections is the same.",
     "This is not tenable for the aerodynamics/hydrodynamics flight model."},
    {"33 a fin without chord", [](acft_struct& a) { a.Croot[18] = 0.005f; },
     "This aircraft has a zero root chord for a flying surface!",
     "You cannot have an infinetly thin wing! IMPOSSIBLE!",
     "If you enter a SPAN for any flying surface then you must also have a root CHORD!"},
};

// Gives each test cleared global state, a log file of its own and a trap that turns a fatal alert
// into an exception. The usual course is to fill a slot of pln, call check_acf on it and compare
// the whole log with the expected text.
class DesignCheck : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override
  {
    // The process id and test name make the folder unique, so test processes running side by side
    // do not write into each other's Error.out.
    dir = fs::temp_directory_path() /
          ("check_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    KL_init_constants();
    // pln, flt and set are globals that outlive a test. Clearing them keeps designs, part failures
    // and paths of one test out of the next.
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    memset(&set, 0, sizeof set);
    MACIBM_program = PROG_AEROVANT;
    MACIBM_fatal_trap = throw_fatal;
    // With the same path in all slots, kFixLine holds whichever slot a test uses. The check itself
    // must leave the path alone, since the rule table runs through slot 5 again and again and
    // expects it each time.
    for (int s = 0; s < ACFT_SLOTS; s++) snprintf(set.plane_path[s], KL_STR, "%s", kPath);
    reopen_log();
  }
  // The trap and program kind are globals too, and some tests switch to the editor. The log is
  // closed before its folder is removed, and xer is set to null so that the next reopen_log does
  // not close the same stream twice.
  void TearDown() override
  {
    MACIBM_fatal_trap = nullptr;
    MACIBM_program = PROG_AEROVANT;
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }
  // Opening with "w" empties the file, so log() returns only what was written since the last call.
  // A failed ASSERT leaves just this helper, not the test that called it.
  void reopen_log()
  {
    if (xer) fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
    ASSERT_NE(xer, nullptr);
  }
  std::string log()
  {
    // xer is a buffered stream while slurp reads the file by name, so unflushed lines would be
    // missing from the result.
    fflush(xer);
    return slurp(dir / "Error.out");
  }
};

// Builds the text of one alert: four lines, each ended by a newline. An empty l3 gives a blank
// line, as in rule 4.
std::string lines_of(const char* l1, const char* l2, const char* l3, const std::string& l4)
{
  return std::string(l1) + "\n" + l2 + "\n" + l3 + "\n" + l4 + "\n";
}

// The fourth line of an alert from the simulator, for slot 0 and the others alike. The editor puts
// a different sentence in its place.
const std::string kFixLine = std::string("Fix this problem in Airwright. The plane in question is: ") + kPath;

TEST_F(DesignCheck, TheGoodDesignPassesInEverySlot)
{
  // Slot 0 matters most here, as it is also held to the panel and tank rules. The log is read once
  // after the loop, so a stray line from any of the three slots fails the test.
  for (int p : {0, 3, 7}) {
    good_design(pln[p]);
    EXPECT_EQ(check_acf(p), 1) << p;
  }
  EXPECT_EQ(log(), "");
}

TEST_F(DesignCheck, EachRuleGivesItsOwnLinesForAnotherSlot)
{
  // Slot 5 is not the user's, so a failure returns 0 and the loop can go on without a throw. Log
  // and design are renewed for each rule, and comparing the full text catches extra lines as well
  // as missing ones.
  for (const Rule& r : kRules) {
    reopen_log();
    good_design(pln[5]);
    r.spoil(pln[5]);
    EXPECT_EQ(check_acf(5), 0) << r.what;
    EXPECT_EQ(log(), lines_of(r.l1, r.l2, r.l3, kFixLine) + kSlotEmpty + "\n") << r.what;
  }
}

TEST_F(DesignCheck, OnlyTheFirstFailingRuleSpeaks)
{
  // Rules 4, 20 and 33 all hold; the earliest alone is told.
  good_design(pln[2]);
  pln[2].Vne = 0;
  pln[2].m_fuel_tot = 0;
  pln[2].Croot[8] = 0;
  EXPECT_EQ(check_acf(2), 0);
  // The complete log is compared, so a single line from rule 20 or 33 would fail the test.
  EXPECT_EQ(log(), lines_of("You entered a Vne of zero!", "You need to change this!", "", kFixLine) + kSlotEmpty +
                       "\n");

  // The engine rules run engine by engine: engine 0's rule 12 is told
  // before engine 1's rule 9, which a rule-by-rule order would tell first.
  reopen_log();
  good_design(pln[2]);
  pln[2].num_engines = 2;
  pln[2].num_thrustpoints = 2;
  pln[2].en_type[1] = 4;   // a jet with a compressor, thrust and spool time
  pln[2].face_jet = 4;
  pln[2].tmax = 2000;
  pln[2].spooltime_jet = 3;
  pln[2].revthrust_eq[1] = 1;
  pln[2].throtmax_REV = 0.004f;
  pln[2].mpmax = 0;        // fails rule 12 for the piston, engine 0
  EXPECT_EQ(check_acf(2), 0);
  const std::string manifold = "You have entered a maximum manifold pressure in the ENGINES screen of 0!\n";
  // Only the opening line is compared, because the order of the engines shows in which alert comes
  // first.
  EXPECT_EQ(log().substr(0, manifold.size()), manifold);
  reopen_log();
  // Mending the piston's manifold pressure leaves engine 1's reverse fault as it was. That it is
  // now reported proves it was present in the first run and merely came later.
  pln[2].mpmax = 29.9f;
  EXPECT_EQ(check_acf(2), 0);
  EXPECT_EQ(log().substr(0, strlen(kRevHead)), kRevHead);
}

TEST_F(DesignCheck, TheNeighboursOfEachLimitPass)
{
  struct Pass {
    const char* what;
    std::function<void(acft_struct&)> edit;
  };
  const std::vector<Pass> passing = {
      {"a single letter tail number", [](acft_struct& a) { snprintf(a.tailnum, sizeof a.tailnum, "  Q"); }},
      {"Vne of 0.0001", [](acft_struct& a) { a.Vne = 0.0001f; }},
      {"empty weight equal to maximum", [](acft_struct& a) { a.m_empty = a.m_max; }},
      {"a glider without fuel or engine settings",
       [](acft_struct& a) {
         // The same kind of zero fails an aircraft with an engine: fuel under rule 20, forward
         // throttle under 10, manifold pressure under 12 and power under 15. With no engines, none
         // of them may be reported.
         a.num_engines = 0;
         a.num_thrustpoints = 0;
         a.m_fuel_tot = 0;
         a.throtmax_FWD = 0;
         a.mpmax = 0;
         a.pmax = 0;
       }},
      {"a jet spooling in 0.1 s",
       [](acft_struct& a) {
         a.num_thrustpoints = 0;
         a.en_type[0] = 4;
         a.face_jet = 4;
         a.tmax = 3000;
         // The lowest spool time known here to pass; rule 17 fails at 0.05.
         a.spooltime_jet = 0.1f;
       }},
      {"a stabilator without elevators",
       [](acft_struct& a) {
         // Only part 16 is cleared. Part 17 keeps its four elevators and the design must still
         // pass, so rule 23 goes by part 16 alone.
         a.hstabtype = 1;
         for (int e = 0; e < ACF_ELEMS; e++) a.elev[16][e] = 0;
       }},
      {"elevators beyond the stabiliser's elements",
       [](acft_struct& a) {
         a.hstabtype = 1;
         for (int e = 0; e < 4; e++) a.elev[16][e] = 0;
         // Part 16 has four elements, 0 to 3, so an elevator flag on element 5 belongs to no
         // element in use and must be ignored.
         a.elev[16][5] = 1;
       }},
      {"a cant on a kind-8 engine with vectoring",
       [](acft_struct& a) {
         // Vectoring with a cant of 5 would be a rule 25 failure on the piston, as even -0.2 is
         // there. Engine type 8 must be exempt.
         a.vectEQ = 1;
         a.en_type[0] = 8;
         a.num_thrustpoints = 0;
         a.vertcant[0] = 5;
       }},
      {"an absent fuselage", [](acft_struct& a) {
         // All twelve stations are made equal, which rule 32 would refuse in a fuselage that is
         // present. Clearing part_eq must keep them from being looked at.
         a.part_eq[36] = 0;
         for (int s = 0; s < 12; s++) a.body_Z[36][s][0] = 0;
       }},
  };
  for (const Pass& c : passing) {
    good_design(pln[4]);
    c.edit(pln[4]);
    EXPECT_EQ(check_acf(4), 1) << c.what;
  }
  // The log was not reopened between cases, so this one comparison covers them all.
  EXPECT_EQ(log(), "");
}

TEST_F(DesignCheck, AFailedPartIsNotExamined)
{
  good_design(pln[6]);
  pln[6].hstabtype = 1;           // with elevators on part 16: rule 23 ...
  // The state of a part is kept at 90 plus its number, so part 16 is at 106. A value of 6 takes
  // the part out of the check.
  flt[6].fail_stat[90 + 16] = 6;  // ... but that stabiliser has failed
  pln[6].elev[17][0] = 0;
  EXPECT_EQ(check_acf(6), 1);
  // Nothing but the state changes, from 6 to 5, and the same design now fails. This shows that the
  // pass above came from the failed part.
  flt[6].fail_stat[90 + 16] = 5;  // any other state is not a failure
  EXPECT_EQ(check_acf(6), 0);
}

TEST_F(DesignCheck, TheUsersFailureIsFatalAndNamesTheFile)
{
  good_design(pln[0]);
  pln[0].m_max = 0;
  // In slot 0 the alert ends in the trap instead of a return value. The log must already hold all
  // four lines by then, and the line about an empty slot must not follow.
  EXPECT_THROW(check_acf(0), fatal_alert);
  EXPECT_EQ(log(), lines_of("You have entered a maximum weight of zero!", kPhysics, kDontDefy, kFixLine));
}

TEST_F(DesignCheck, TheUsersPanelSetsItsEquipment)
{
  // The codes to place on the panel, then the expected flags in the order the rows give them. For
  // example, code 215 alone must set nav 0 only, while 231 alone must set all four.
  struct Case {
    std::vector<int> codes;
    int nav[4], radar, sc, dc, stall, clutch, idle;
  };
  const std::vector<Case> cases = {
      {{}, {0, 0, 0, 0}, 0, 0, 0, 0, 0, 0},
      {{215}, {1, 0, 0, 0}, 0, 0, 0, 0, 0, 0},
      {{226, 37}, {0, 1, 0, 0}, 0, 1, 0, 0, 0, 0},
      {{231}, {1, 1, 1, 1}, 0, 0, 0, 0, 0, 0},
      {{134, 187}, {0, 0, 1, 0}, 1, 0, 0, 0, 0, 0},
      {{137, 372, 403}, {0, 0, 0, 1}, 1, 0, 1, 0, 0, 0},
      {{140}, {0, 0, 1, 1}, 0, 0, 0, 0, 0, 0},
      {{146, 339, 446, 411}, {0, 0, 0, 1}, 0, 0, 0, 1, 1, 1},
      {{143, 228}, {0, 0, 1, 0}, 0, 0, 0, 0, 0, 0},
      {{149, 333}, {0, 0, 1, 1}, 1, 0, 0, 0, 0, 0},
  };
  for (size_t k0 = 0; k0 < cases.size(); k0++) {
    const Case& c = cases[k0];
    // The checks on single flags carry no row label, so the trace adds the row number to their
    // failure messages.
    SCOPED_TRACE(k0);
    good_design(pln[0]);
    // Flags from a previous aircraft do not survive the check.
    for (int n = 0; n < 4; n++) pln[0].has_nav[n] = 1;
    pln[0].has_radar = pln[0].has_SC_fd = pln[0].has_DC_fd = 1;
    pln[0].has_stallwarn = pln[0].has_clutch = pln[0].has_idlespeed = 1;
    // The codes land at places 10, 17, 24 and 31 with -1 between them, so the check must search
    // past empty places and not stop at the first one.
    for (size_t k = 0; k < c.codes.size(); k++) pln[0].ins_type[10 + 7 * k] = c.codes[k];
    // An ASSERT, because comparing the flags says little once the aircraft itself has been turned
    // down.
    ASSERT_EQ(check_acf(0), 1);
    const acft_struct& a = pln[0];
    for (int n = 0; n < 4; n++) EXPECT_EQ(a.has_nav[n], c.nav[n]) << "nav " << n;
    EXPECT_EQ(a.has_radar, c.radar);
    EXPECT_EQ(a.has_SC_fd, c.sc);
    EXPECT_EQ(a.has_DC_fd, c.dc);
    EXPECT_EQ(a.has_stallwarn, c.stall);
    EXPECT_EQ(a.has_clutch, c.clutch);
    EXPECT_EQ(a.has_idlespeed, c.idle);
  }
}

TEST_F(DesignCheck, ThePanelAndTankRulesAreTheUsersOnly)
{
  // fails selects the expected alert text, and any value but 0 also means that slot 0 must end in
  // the trap.
  struct Case {
    const char* what;
    std::function<void(acft_struct&)> edit;
    int fails;   // rule 34 or 35, 0 none
  };
  const std::vector<Case> cases = {
      {"conventional and slaved ADF",
       [](acft_struct& a) {
         // The two codes sit far apart, at places 3 and 150, so the clash has to be found across
         // the panel. The index needs ACF_PANEL_SLOTS to be above 150.
         a.ins_type[3] = 141;
         a.ins_type[150] = 142;
       },
       34},
      {"two conventional ADFs", [](acft_struct& a) { a.ins_type[3] = 133; a.ins_type[4] = 138; }, 0},
      {"three tanks summing to one",
       [](acft_struct& a) {
         // The first two shares give only 0.5, so the third tank must be counted to reach 1. These
         // fractions are exact in binary, so rounding plays no part.
         a.num_tanks = 3;
         a.tank_rat[0] = 0.25f;
         a.tank_rat[1] = 0.25f;
         a.tank_rat[2] = 0.5f;
       },
       0},
      {"ratios summing to 0.99", [](acft_struct& a) { a.tank_rat[1] = 0.39f; }, 35},
      {"ratios summing to 1.006", [](acft_struct& a) { a.tank_rat[1] = 0.406f; }, 35},
      {"no tanks", [](acft_struct& a) {
         // The shares now add up to 0.6, yet with no tanks there is nothing to distribute and the
         // rule must not apply.
         a.num_tanks = 0;
         a.tank_rat[0] = 0.2f;
       }, 0},
  };
  const std::string adf = lines_of(
      "You have selected a conventional ADF for this panel. This is where you set the heading on the card manually. "
      "This is fine by itself.",
      "You have selected a slaved ADF or RMI for this panel. This is where the heading on the card is set "
      "automatically by the DG. This is fine by itself.",
      "The problem is, you cannot have both slaved and non-slaved ADF's on the same airplane. You need to pick one "
      "or the other.",
      kFixLine);
  // Expected on both sides of 1: 0.6 + 0.39 gives 0.99 and 0.6 + 0.406 gives 1.006, and each is
  // too far off.
  const std::string tanks = lines_of(
      "Look at the WEIGHT AND BALANCE window. Then look at the RATIO of fuel in each fuel tank.",
      "Those numbers indicate the fraction of your total fuel in each tank. Those ratios must all add up to 1.00... "
      "right now they do not!",
      "Your fuel must be 100% distributed across the fuel tanks!", kFixLine);
  for (const Case& c : cases) {
    reopen_log();
    good_design(pln[0]);
    c.edit(pln[0]);
    if (c.fails) EXPECT_THROW(check_acf(0), fatal_alert) << c.what;
    else EXPECT_EQ(check_acf(0), 1) << c.what;
    EXPECT_EQ(log(), c.fails == 34 ? adf : c.fails == 35 ? tanks : "") << c.what;

    // Another slot neither applies them nor touches its equipment flags.
    reopen_log();
    good_design(pln[1]);
    c.edit(pln[1]);
    // In slot 0 this code would set all four nav flags and the old radar flag would be cleared.
    // Here nav 0 must stay 0 and radar must stay 1.
    pln[1].ins_type[0] = 231;
    pln[1].has_radar = 1;
    EXPECT_EQ(check_acf(1), 1) << c.what;
    EXPECT_EQ(pln[1].has_nav[0], 0) << c.what;
    EXPECT_EQ(pln[1].has_radar, 1) << c.what;
    EXPECT_EQ(log(), "") << c.what;
  }
}

TEST_F(DesignCheck, TheUsersCockpitKindIsFolded)
{
  // The kind is brought into 0 to 7 in steps of 8: -3 becomes 5, 9 becomes 1 and 12 becomes 4.
  // Only kinds that were too high turn on the front and side views, so -3 leaves both at 0.
  struct Case { int in, out, views; };
  const Case cases[] = {{-3, 5, 0}, {0, 0, 0}, {7, 7, 0}, {9, 1, 1}, {12, 4, 1}};
  for (const Case& c : cases) {
    good_design(pln[0]);
    pln[0].cockpit_type = c.in;
    EXPECT_EQ(check_acf(0), 1);
    EXPECT_EQ(pln[0].cockpit_type, c.out) << c.in;
    EXPECT_EQ(pln[0].draw_geo_frnt_views, c.views) << c.in;
    EXPECT_EQ(pln[0].draw_geo_side_views, c.views) << c.in;
  }
  // The folding is for slot 0 alone, so the 12 that became 4 there must stay 12 in slot 3.
  good_design(pln[3]);
  pln[3].cockpit_type = 12;
  EXPECT_EQ(check_acf(3), 1);
  EXPECT_EQ(pln[3].cockpit_type, 12);
}

TEST_F(DesignCheck, TheEditorWarnsAndGoesOn)
{
  MACIBM_program = PROG_AIRWRIGHT;
  good_design(pln[0]);
  pln[0].gear_tirrad[53] = 0;
  // The trap is still set, so a fatal end would throw and fail the test. The editor must return 0
  // even for slot 0 and tell the user that the file is saved all the same.
  EXPECT_EQ(check_acf(0), 0);   // no fatal end
  EXPECT_EQ(log(), lines_of("You have entered some landing gear with tire radii of zero!",
                            "This does not seem to make sense.",
                            "Enter landing gear of type NONE for the wheels/skids that you are not using.",
                            "I WILL SAVE THE FILE THIS TIME, but you must fix this before you can fly this "
                            "aircraft in Aerovant!"));
}

// ---------------------------------------------------------------------------
// Through the build-up: aircraft files the editor saved
// ---------------------------------------------------------------------------

class DesignLoad : public DesignCheck {
 protected:
  // The editor's new aircraft with the good design's engine, weights and
  // wheels, edited and saved; the editor warns about a bad one but saves it.
  std::string save(const char* name, const std::function<void(acft_struct&)>& edit)
  {
    // The program is pointed at the test's own folder, so the aircraft file is written below dir
    // and goes away with it in TearDown.
    use_default_data_paths();
    make_data_folder(dir);
    snprintf(app_path, sizeof app_path, "%s/", dir.c_str());
    MACIBM_set_folder_paths();
    // The values below are laid over the editor's new aircraft, not over a cleared struct as in
    // good_design. The reference is to slot 0, the one write_acf saves.
    setup_base_acf();
    acft_struct& a = pln[0];
    snprintf(a.tailnum, sizeof a.tailnum, "N7CK");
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
    a.rotor_mi_rat = 1;
    a.semilen_SEG[0] = 3;
    a.Croot[0] = 0.6f;
    a.Ctip[0] = 0.3f;
    a.Croot[9] = 5.5f;
    a.Ctip[9] = 4.5f;
    a.semilen_SEG[9] = 17;
    a.Xarm[9] = 2;
    a.Zarm[9] = 6;
    a.m_empty = 1500;
    a.m_max = 2500;
    a.m_fuel_tot = 300;
    a.num_tanks = 1;
    a.tank_rat[0] = 1;
    a.Vne = 160;
    for (int g = 52; g <= 54; g++) {
      a.part_eq[g] = 1;
      a.gear_leglen[g] = 3;
      a.gear_tirrad[g] = 0.7f;
      a.Yarm[g] = -2;
    }
    a.Zarm[53] = a.Zarm[54] = 9;
    a.Xarm[53] = -4;
    a.Xarm[54] = 4;
    // The edit comes after all the values above so that it has the last word. For equal.acf it
    // reads the finished maximum and makes the empty weight 2500 too.
    edit(a);
    const std::string path = (dir / name).string();
    // The save takes its name and path from pset, while the later load is given its path in set.
    snprintf(pset.plane_name[0], KL_STR, "%s", name);
    snprintf(pset.plane_path[0], KL_STR, "%s", path.c_str());
    // Run after the edit and before the save, so the specs are worked out from the edited design.
    for (int i = 0; i < 50; i++) update_plane_specs();
    // The editor's role is needed for the save only, since there a failing design gets a warning
    // and write_acf still returns 1. Switching back makes the later load judge the file as the
    // simulator does.
    MACIBM_program = PROG_AIRWRIGHT;
    EXPECT_EQ(write_acf(0), 1) << name;
    MACIBM_program = PROG_AEROVANT;
    // With memory cleared, whatever turns up in slot 3 afterwards can only have come from the
    // saved file.
    memset(pln, 0, sizeof pln);
    return path;
  }
};

TEST_F(DesignLoad, PassingVariantsFlyAndAFailingOneLeavesItsSlotEmpty)
{
  struct Case {
    const char* file;
    std::function<void(acft_struct&)> edit;
    int flies;
  };
  const std::vector<Case> cases = {
      {"vne.acf", [](acft_struct& a) { a.Vne = 0.0001f; }, 1},
      {"equal.acf", [](acft_struct& a) { a.m_empty = a.m_max; }, 1},
      {"blank.acf", [](acft_struct& a) { snprintf(a.tailnum, sizeof a.tailnum, "  "); }, 0},
  };
  for (const Case& c : cases) {
    const std::string path = save(c.file, c.edit);
    // Must follow save, because the editor's own warning about blank.acf is in the log by then and
    // would spoil the comparison below.
    reopen_log();
    // Replaces the fixture's kPath, so the alert must name the file just written.
    snprintf(set.plane_path[3], KL_STR, "%s", path.c_str());
    snprintf(set.plane_name[3], KL_STR, "%s", c.file);
    load_plane(3);
    EXPECT_EQ(load_plane_ok(3), c.flies) << c.file;
    if (c.flies) {
      EXPECT_EQ(log(), "") << c.file;
      EXPECT_EQ(std::string(set.plane_path[3]), path);
    } else {
      // The alert still quotes the full path although the slot's path is empty afterwards, so the
      // message has to be written before the slot is cleared.
      EXPECT_EQ(log(), lines_of("This plane has no tail number!", "You must have a tail number!",
                                "This is needed for ATC, logbooks, etc.",
                                "Fix this problem in Airwright. The plane in question is: " + path) +
                           kSlotEmpty + "\n");
      EXPECT_EQ(set.plane_path[3][0], 0);
      EXPECT_EQ(set.plane_name[3][0], 0);
      // The file was saved with one engine, so a zero here shows that the refused design was wiped
      // from the slot and not just left without a name.
      EXPECT_EQ(pln[3].num_engines, 0);
    }
  }
}

}  // namespace
