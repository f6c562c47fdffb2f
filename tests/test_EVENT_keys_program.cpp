// Every key the user's guide lists, pressed by a script in a whole run of the
// simulator in this process, does what the guide says it does, and the keys
// it does not list leave the flight as it was.  The keys file's commands are
// read from the shipped data tree, so a command the table below does not
// press, or a key that runs another command than its own, fails here.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EVENT.h"
#include "INTEG.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "INITGEN.h"
#include "INITPLN.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "general_prefs_rows.h"
#include "scripted_sim_run.h"

// Presses keys in whole runs of the simulator and checks what each press does to a table of named
// readings of the global flight state. A Step holds the keys, the reading to watch and the way it
// must move; press_all turns a list of Steps into one event script, takes a snapshot before and
// during each press, and compares the pairs once the run is over. State carries over from one Step
// to the next within a run, so their order is part of the test. Further tests run the catapult and
// two menu commands in the same harness, start the executable to read the settings it saves, and
// compare the guide's keys table with the keys file.
void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace {

namespace fs = std::filesystem;

// Virtual-key numbers of the modifiers. The hand-written scripts further down give the same keys
// in decimal, 16 for Shift and 17 for Control.
const int kShift = 0x10, kControl = 0x11;

// The key (and whether Shift is held for it) that types `c` on a US
// keyboard, in virtual-key numbers.
bool key_of_char(char c, int* vk, bool* shift)
{
  *shift = false;
  // A letter's virtual-key number is its capital's ASCII code, so 'p' and 'P' both give 0x50 and
  // differ only in Shift. The comma operator sets the outputs and still returns true.
  if (c >= 'a' && c <= 'z') return *vk = c - 'a' + 'A', true;
  if (c >= 'A' && c <= 'Z') return *shift = true, *vk = c, true;
  if (c >= '0' && c <= '9') return *vk = c, true;
  // The position in the string is the digit that shares the key: ')' at index 0 is Shift 0 and '#'
  // at index 3 is Shift 3.
  static const char shifted_digits[] = ")!@#$%^&*(";
  for (int d = 0; d < 10; d++)
    if (c == shifted_digits[d]) return *shift = true, *vk = '0' + d, true;
  // Punctuation has virtual-key numbers of its own, unrelated to ASCII, and each pair shares one
  // key. These are the US layout's pairs; another layout would need another table.
  static const struct { char plain, shifted; int vk; } punct[] = {
      {';', ':', 0xba}, {'=', '+', 0xbb}, {',', '<', 0xbc}, {'-', '_', 0xbd}, {'.', '>', 0xbe},
      {'/', '?', 0xbf}, {'`', '~', 0xc0}, {'[', '{', 0xdb}, {'\\', '|', 0xdc}, {']', '}', 0xdd},
      {'\'', '"', 0xde},
  };
  for (const auto& p : punct) {
    if (c == p.plain) return *vk = p.vk, true;
    if (c == p.shifted) return *shift = true, *vk = p.vk, true;
  }
  // No key types the character. *vk is left as the caller set it, so the result has to be tested
  // before the number is used.
  return false;
}

// What the test reads of the flight.  An angle is compared the short way
// round; `eps` is the change that counts.
struct Probe {
  // Reads the live global each time it is called, so a value has to be copied by snapshot() to be
  // compared later.
  std::function<double()> read;
  // A change has to be larger than this to count. A step that expects NOTHING tolerates a drift up
  // to and including it.
  double eps;
  bool angle;
};

// Gives 0 while no dump file is open, so a key press that opens the file and writes to it shows as
// growth from 0.
long dump_size()
{
  if (!cyc) return 0;
  fflush(cyc);
  return ftell(cyc);
}

// The data folder of the current run, for screenshots(). The probe table is built once and
// outlives each fixture, so the folder reaches it through this global; press_all sets it before
// the first snapshot is taken.
fs::path g_data;

// Counts the entries directly inside the data folder whose names begin with "screenshot_". rfind
// with position 0 can match only at the start of the name.
int screenshots()
{
  int n = 0;
  for (const auto& e : fs::directory_iterator(g_data))
    if (e.path().filename().string().rfind("screenshot_", 0) == 0) n++;
  return n;
}

// The readings a Step can name in its probe field. The table is a function-local static, built on
// first use; it holds functions and no values, so the same table serves each run. The per-engine
// readings are not in it: snapshot() adds those under numbered names.
const std::map<std::string, Probe>& probes()
{
  // The eps has to lie below the smallest step a key makes and above what the value drifts by
  // itself during the four frames between two snapshots, since the NOTHING steps check this whole
  // table. Compass values are marked as angles so that a step across north counts as a small one.
  static const std::map<std::string, Probe> p = {
      {"paused", {[] { return mnw.paused; }, 0.5, false}},
      {"view", {[] { return con.view_type; }, 0.5, false}},
      {"zoom", {[] { return con.zoom_req; }, 1e-3, false}},
      {"transpanel", {[] { return set.transpanel; }, 0.5, false}},
      {"smoking", {[] { return flt[0].smoking; }, 0.5, false}},
      {"replay", {[] { return set.replay_mode; }, 0.5, false}},
      {"screen", {[] { return mnw.top_win; }, 0.5, false}},
      {"parkbrake", {[] { return flt[0].parkbrake; }, 1e-3, false}},
      {"gear", {[] { return set.gear_handle; }, 0.5, false}},
      {"reverser", {[] { return flt[0].ENGN_propmode[0]; }, 0.5, false}},
      {"fadec", {[] { return set.fadec_on[0]; }, 0.5, false}},
      {"ap speed", {[] { return set.mode_spd; }, 0.5, false}},
      {"ap heading", {[] { return set.mode_hdg; }, 0.5, false}},
      {"ap altitude", {[] { return set.mode_alt; }, 0.5, false}},
      {"ap nav", {[] { return set.mode_nav12; }, 0.5, false}},
      {"target", {[] { return set.p_targ; }, 0.5, false}},
      {"heading bug", {[] { return nav.hd_sel; }, 0.5, true}},
      {"obs 1", {[] { return nav.OBS[0]; }, 0.5, true}},
      {"obs 2", {[] { return nav.OBS[1]; }, 0.5, true}},
      {"baro", {[] { return nav.sea_press_HG; }, 1e-3, false}},
      {"com 1", {[] { return nav.Cfreq[0]; }, 0.5, false}},
      {"com 2", {[] { return nav.Cfreq[1]; }, 0.5, false}},
      {"nav 1", {[] { return nav.Nfreq[0]; }, 0.5, false}},
      {"nav 2", {[] { return nav.Nfreq[1]; }, 0.5, false}},
      {"adf", {[] { return nav.Nfreq[2]; }, 0.5, false}},
      {"squawk", {[] { return nav.transponder; }, 0.5, false}},
      {"ident", {[] { return set.tranID; }, 0.5, false}},
      {"flaps", {[] { return flt[0].flaprqst; }, 1e-3, false}},
      {"carb heat", {[] { return flt[0].ENGN_heat[0]; }, 1e-3, false}},
      {"speed brake", {[] { return flt[0].sbrkrqst; }, 1e-3, false}},
      {"aileron trim", {[] { return flt[0].ail_trim; }, 1e-4, false}},
      {"rudder trim", {[] { return flt[0].rud_trim; }, 1e-4, false}},
      {"elevator trim", {[] { return flt[0].elv_trim; }, 1e-4, false}},
      {"clock", {[] { return msc.zulu_time; }, 30, false}},
      {"jettison", {[] { return flt[0].m_jettison; }, 1, false}},
      {"text", {[] { return msc.show_text_disp; }, 0.5, false}},
      {"stick pitch", {[] { return mnw.YK_ptch; }, 1e-3, false}},
      {"stick roll", {[] { return mnw.YK_roll; }, 1e-3, false}},
      {"rudder", {[] { return mnw.YK_hdng; }, 1e-3, false}},
      {"circle pitch", {[] { return con.circ_the_rad; }, 1e-4, false}},
      {"circle heading", {[] { return con.circ_psi_rad; }, 1e-4, false}},
      {"atc menu", {[] { return atc.menu_up; }, 0.5, false}},
      {"atc row", {[] { return atc.sel_j; }, 0.5, false}},
      {"fire", {[] { return mnw.fire_key_is_down; }, 0.5, false}},
      {"throttle 1", {[] { return flt[0].ENGN_thro[0]; }, 1e-3, false}},
      {"throttle 2", {[] { return flt[0].ENGN_thro[1]; }, 1e-3, false}},
      {"propeller 1", {[] { return flt[0].ENGN_prop[0]; }, 1e-3, false}},
      {"mixture 1", {[] { return flt[0].ENGN_mixt[0]; }, 1e-3, false}},
      {"mixture 2", {[] { return flt[0].ENGN_mixt[1]; }, 1e-3, false}},
      {"battery", {[] { return set.battery; }, 0.5, false}},
      {"avionics", {[] { return set.avionics; }, 0.5, false}},
      {"generator", {[] { return set.generator[0]; }, 0.5, false}},
      {"scene level", {[] { return scn.vis_math_level; }, 0.5, false}},
      {"visibility", {[] { return atm.vis_rep; }, 1, false}},
      {"dump", {[] { return (double)dump_size(); }, 0.5, false}},
      {"screenshots", {[] { return (double)screenshots(); }, 0.5, false}},
  };
  return p;
}

// Per engine k (0..7): starter, ignition and fuel pump.
double engine_probe(const std::string& name, int k)
{
  // A name other than "starter" and "ignition" reads the fuel pump, so a misspelt name is not
  // noticed here. press_all catches it, because no snapshot entry has that name.
  if (name == "starter") return set.start_dur[k];
  if (name == "ignition") return set.ignition[k];
  return set.fuel_pump[k];
}

// CHANGES accepts a move either way, UP and DOWN demand a direction, and NOTHING demands that
// every reading holds. SETUP presses the key without checking anything, to bring the flight into
// the state a later step needs.
enum Expect { CHANGES, UP, DOWN, NOTHING, SETUP };

// One key press of a run with the effect it must have. The helper functions below fill it in; a
// test sets `before` by hand where a step needs the state prepared.
struct Step {
  std::string label;
  // Modifiers come first, so that they are already down when the key itself arrives in the same
  // frame.
  std::vector<int> keys;        // held in order, the last is the key itself
  std::string probe;            // "" with NOTHING
  // Counted from 0, while snapshot names count from 1: engine 0 with probe "starter" reads
  // "starter 1". At -1 the probe name is used as it stands.
  int engine = -1;              // for the per-engine probes
  Expect expect = CHANGES;
  // Runs three frames ahead of the press and two ahead of the first snapshot, so what it sets
  // belongs to the baseline and is not taken for the key's effect.
  std::function<void()> before; // run a few frames before the press
  // Stays 0 for keys that are not to count toward the coverage of the keys file.
  char command = 0;             // the keys file's character, for its commands
};

// A keys-file command by its character.
Step command(char c, const std::string& probe, Expect e = CHANGES)
{
  // Starts at 0 because the check below is an EXPECT: googletest's ASSERT macros cannot be used in
  // a function that returns a value, so an unknown character is reported and the step is still
  // built, with key 0.
  int vk = 0;
  bool shift = false;
  EXPECT_TRUE(key_of_char(c, &vk, &shift)) << c;
  Step s;
  s.label = std::string("key '") + c + "'";
  if (shift) s.keys.push_back(kShift);
  s.keys.push_back(vk);
  s.probe = probe;
  s.expect = e;
  s.command = c;
  return s;
}

// Presses a command's key without checking it, mostly to undo the step before, as the second 'g'
// does for the gear handle.
Step setup(char c)
{
  Step s = command(c, "", SETUP);
  // Clears the character so that an unchecked press cannot satisfy the test that every keys-file
  // command is pressed. Only a checked step counts.
  s.command = 0;
  return s;
}

Step key(const std::string& label, std::vector<int> keys, const std::string& probe, Expect e = CHANGES)
{
  Step s;
  s.label = label;
  s.keys = std::move(keys);
  s.probe = probe;
  s.expect = e;
  return s;
}

// With no probe named, press_all compares the whole snapshot for this step, the per-engine
// readings included.
Step nothing(const std::string& label, std::vector<int> keys) { return key(label, std::move(keys), "", NOTHING); }

// `k` counts engines from 0; press_all adds one to form the snapshot name.
Step engine_key(const std::string& label, std::vector<int> keys, const std::string& probe, int k, Expect e)
{
  Step s = key(label, std::move(keys), probe, e);
  s.engine = k;
  return s;
}

// Reads every probe and then the 24 engine readings, "starter 1" to "pump 8", at one moment. Each
// call yields the same set of names, which lets press_all look up a name from one snapshot in
// another.
std::map<std::string, double> snapshot()
{
  std::map<std::string, double> v;
  for (const auto& [name, p] : probes()) v[name] = p.read();
  for (int k = 0; k < 8; k++)
    for (const char* n : {"starter", "ignition", "pump"})
      v[std::string(n) + " " + std::to_string(k + 1)] = engine_probe(n, k);
  return v;
}

// The signed change of a reading. For an angle, remainder() brings the difference into -180 to
// 180: from 359 to 1 the plain difference is -358 and the result is +2, so UP and DOWN stay
// meaningful across north.
double change(const std::string& name, double before, double after)
{
  auto it = probes().find(name);
  double d = after - before;
  if (it != probes().end() && it->second.angle) d = remainder(d, 360.0);
  return d;
}

// The engine readings have no entry in the table and use 1e-3.
double eps_of(const std::string& name)
{
  auto it = probes().find(name);
  return it != probes().end() ? it->second.eps : 1e-3;
}

struct KeysRun : ScriptedSimRun {
  KeysRun() : ScriptedSimRun("av_keys_") {}

  // Presses each step's keys in turn, eight frames apart, and reads the
  // flight just before each press and while its keys are still held.
  void press_all(const std::vector<Step>& steps)
  {
    // Has to come before run(), because the screenshots probe walks this folder at every snapshot.
    g_data = data;
    // The first press waits until frame 60, which leaves the earlier frames for a test's own
    // preparation, such as the aircraft loaded at frame 20. Step 0 then goes: `before` at 57,
    // snapshot at 59, keys down at 60, snapshot at 63, keys up at 64. Step 1 repeats this eight
    // frames later, and its `before` at 65 falls after the release.
    const int first = 60, spacing = 8;
    std::string script;
    std::vector<std::map<std::string, double>> before(steps.size()), after(steps.size());
    for (size_t i = 0; i < steps.size(); i++) {
      const int f = first + spacing * (int)i;
      // All the keys of a step go down in one frame, and the script keeps the order of the list.
      for (int k : steps[i].keys) script += std::to_string(f) + " keydown " + std::to_string(k) + "\n";
      for (int k : steps[i].keys) script += std::to_string(f + 4) + " keyup " + std::to_string(k) + "\n";
      // Assigning replaces an action already set for that frame. The frames used here start at 57,
      // so a test may keep earlier ones for itself.
      if (steps[i].before) at_frame[f - 3] = steps[i].before;
    }
    // Ten frames more than the steps span, so that the last step's second snapshot and key release
    // fall inside the run.
    const int frames = first + spacing * (int)steps.size() + 10;
    // Holds references to the locals of this function, so it is usable only for the run started
    // below.
    at_stage = [&](const char* stage) {
      if (strcmp(stage, "present") != 0) return;
      const int now = frame_no + 1;   // the frame being presented
      if (now < first - 1) return;
      // Shifted by one so that each step's cycle begins on the frame before its press. For step 1,
      // pressed at frame 68: frame 67 gives 8, which is step 1 at 0, and frame 71 gives 12, which
      // is step 1 at 4.
      const int i = (now - first + 1) / spacing, at = (now - first + 1) % spacing;
      if (i < 0 || i >= (int)steps.size()) return;
      if (at == 0) before[i] = snapshot();   // frame f - 1
      if (at == 4) after[i] = snapshot();    // frame f + 3, keys still down
    };
    // The whole run finishes before anything is judged, so one failing step does not keep the
    // later ones from being pressed.
    run(frames, script);

    for (size_t i = 0; i < steps.size(); i++) {
      const Step& s = steps[i];
      if (s.expect == SETUP) continue;
      // An empty snapshot means the run ended before the step's frames came. The ASSERT leaves
      // press_all only; the test that called it goes on with its next line.
      ASSERT_FALSE(before[i].empty() || after[i].empty()) << s.label << " was not reached";
      if (s.expect == NOTHING) {
        // Goes through every reading and names each one that moved, so a stray key shows what it
        // touched.
        for (const auto& [name, was] : before[i]) {
          const double d = change(name, was, after[i][name]);
          EXPECT_LE(fabs(d), eps_of(name)) << s.label << " changed " << name << " from " << was << " to "
                                           << after[i][name];
        }
        continue;
      }
      const std::string name = s.engine >= 0 ? s.probe + " " + std::to_string(s.engine + 1) : s.probe;
      // Checked before the lookups below, because operator[] on a missing name would insert a 0
      // and compare that instead.
      ASSERT_TRUE(before[i].count(name)) << "no probe " << name;
      const double was = before[i][name], is = after[i][name], d = change(name, was, is);
      const double eps = eps_of(name);
      const std::string what = s.label + ": " + name + " from " + std::to_string(was) + " to " + std::to_string(is);
      // All three comparisons are strict: a change of exactly eps does not count as one.
      if (s.expect == CHANGES) {
        EXPECT_GT(fabs(d), eps) << what;
      } else if (s.expect == UP) {
        EXPECT_GT(d, eps) << what;
      } else if (s.expect == DOWN) {
        EXPECT_LT(d, -eps) << what;
      }
    }
  }
};

// The command lines of the shipped keys file: character and text.
std::vector<std::pair<char, std::string>> keys_file_commands(const fs::path& file)
{
  // Each command line is the key's character, one separator and the command's text, so the text
  // starts at index 2. A line of one or two characters gives an empty text.
  std::vector<std::pair<char, std::string>> out;
  std::istringstream in(slurp(file));
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // getline splits at the line feed only. Without this, a file with CR LF line ends would carry
    // a carriage return in every text, and its blank line would not look empty to the test that
    // ends the list.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (++n <= 2) continue;   // the byte-order line and the heading
    // The list ends at the first blank line; whatever follows it is not read as commands.
    if (line.empty()) break;
    out.push_back({line[0], line.size() > 2 ? line.substr(2) : ""});
  }
  return out;
}

// Function keys are numbered in a row from F1 at 0x70, which makes F5 0x74 and F6 0x75, the
// literals in the propeller test.
const int F1 = 0x70, F2 = 0x71, F3 = 0x72, F4 = 0x73, F7 = 0x76, F8 = 0x77, F9 = 0x78, F10 = 0x79,
          F11 = 0x7a, F12 = 0x7b, INSERT = 0x2d;
const int UP_ARROW = 0x26, DOWN_ARROW = 0x28, LEFT_ARROW = 0x25, RIGHT_ARROW = 0x27;

TEST_F(KeysRun, EveryListedKeyDoesItsCommandAndNoOtherKeyChangesTheFlight)
{
  // The order matters, as each step starts from what the earlier ones left. The parking brake is
  // expected to go DOWN first and UP second, so the run has to begin with it set. The Return and
  // arrow steps form one chain: open the ATC menu, move down a row and back up, open the framed
  // row's screen, close it. A step put into such a chain, or taken out, changes what the next ones
  // find.
  std::vector<Step> steps = {
      // Keys the guide does not list: nothing of the flight changes.
      nothing("keypad 0", {0x60}),      nothing("keypad 7", {0x67}),     nothing("keypad 9", {0x69}),
      nothing("keypad *", {0x6a}),      nothing("keypad +", {0x6b}),     nothing("keypad -", {0x6d}),
      nothing("keypad .", {0x6e}),      nothing("keypad /", {0x6f}),     nothing("Page Up", {0x21}),
      nothing("Page Down", {0x22}),     nothing("End", {0x23}),          nothing("Home", {0x24}),
      nothing("Print Screen", {0x2c}),  nothing("Escape", {0x1b}),       nothing("Alt", {0x12}),
      nothing("F3", {F3}),              nothing("F4", {F4}),             nothing("F7", {F7}),
      nothing("F8", {F8}),              nothing("F11", {F11}),           nothing("F12", {F12}),
      nothing("Shift F10", {kShift, F10}),
      nothing("Control z", {kControl, 'Z'}),
      nothing("Control Shift 9", {kControl, kShift, '9'}),

      // Flying.
      command('p', "paused"), setup('p'),
      command('/', "reverser"),
      command('J', "jettison", DOWN),
      command('b', "parkbrake", DOWN), command('b', "parkbrake", UP),
      command('B', "parkbrake", DOWN), command('B', "parkbrake", UP),
      command('g', "gear"), setup('g'),
      command('I', "ident", UP),
      command('(', "clock", DOWN), command(')', "clock", UP),
      command('F', "fadec"),
      // Autopilot: on before it is switched off, then each mode.
      setup('a'), command('z', "ap speed"),
      command('a', "ap speed"), command('S', "ap speed"),
      command('h', "ap heading"), command('G', "ap heading"), command('H', "ap heading"),
      command('n', "ap heading"),
      command('A', "ap altitude"), command('v', "ap altitude"), command('Y', "ap altitude"),
      setup('K'), command('L', "ap nav"), command('K', "ap nav"),
      setup('z'),
      // Weapons.
      command('[', "target"), command(']', "target"),
      // Radios and instruments.
      command('{', "heading bug", DOWN), command('}', "heading bug", UP),
      command(';', "baro", DOWN), command('\'', "baro", UP),
      command('o', "obs 1", DOWN), command('O', "obs 1", UP),
      command('u', "obs 2", DOWN), command('U', "obs 2", UP),
      command('1', "com 1"), command('2', "com 1"), command('3', "com 1"), command('4', "com 1"),
      command('5', "nav 1"), command('6', "nav 1"), command('7', "nav 1"), command('8', "nav 1"),
      command('9', "com 2"), command('0', "com 2"), command('!', "com 2"), command('@', "com 2"),
      command('#', "nav 2"), command('$', "nav 2"), command('%', "nav 2"), command('^', "nav 2"),
      command('&', "adf"), command('*', "adf"), command('_', "adf"), command('+', "adf"),
      command('|', "adf"), command('\\', "adf"),
      command(':', "squawk"), command('"', "squawk"), command('`', "squawk"), command('~', "squawk"),
      command('?', "squawk"), command('q', "squawk"), command('i', "squawk"), command('j', "squawk"),
      // Flaps, heat, speed brake and trims.
      command('V', "flaps", UP), command('f', "flaps", DOWN),
      command('C', "carb heat", UP), command('c', "carb heat", DOWN),
      command('d', "speed brake", UP), command('s', "speed brake", DOWN),
      command(',', "aileron trim"), command('.', "aileron trim"),
      command('<', "rudder trim"), command('>', "rudder trim"),
      command('t', "elevator trim"), command('T', "elevator trim"),
      // Views.
      command('e', "view"), command('w', "view"), command('W', "view"), command('r', "view"),
      command('R', "view"), command('l', "view"), command('k', "view"), command('m', "view"),
      command('M', "view"), command('y', "view"), command('Z', "view"), command('x', "view"),
      command('X', "view"), command('P', "transpanel"), command('E', "smoking"),
      // Zoom, data dump and replay (the map last: it leaves the flight).
      command('=', "zoom", UP), command('-', "zoom", DOWN),
      command('D', "dump", UP),
      command('Q', "replay"), setup('Q'),

      // The keys that are always the same.
      key("space", {0x20}, "fire", UP),
      key("Tab", {0x09}, "text"),
      key("Up arrow", {UP_ARROW}, "circle pitch", UP),
      key("Down arrow", {DOWN_ARROW}, "circle pitch", DOWN),
      key("Shift Up arrow", {kShift, UP_ARROW}, "circle pitch", UP),
      key("Left arrow", {LEFT_ARROW}, "circle heading"),
      key("Right arrow", {RIGHT_ARROW}, "circle heading"),
      key("Return", {0x0d}, "atc menu", UP),
      key("Down arrow in the ATC menu", {DOWN_ARROW}, "atc row", UP),
      key("Up arrow in the ATC menu", {UP_ARROW}, "atc row", DOWN),
      // The framed row, the first, is "file a flight plan": its screen
      // opens, and Return closes it.
      key("Return again", {0x0d}, "screen", UP),
      key("Return on the flight plan", {0x0d}, "screen", DOWN),
      // The stick as the autopilot left it, centred first.
      key("keypad 5 first", {0x65}, "", SETUP),
      key("keypad 8", {0x68}, "stick pitch", DOWN), key("keypad 2", {0x62}, "stick pitch", UP),
      key("keypad 6", {0x66}, "stick roll", UP), key("keypad 3", {0x63}, "rudder", UP),
      key("keypad 5", {0x65}, "stick roll", DOWN), key("keypad 4", {0x64}, "stick roll", DOWN),
      key("keypad 1", {0x61}, "rudder", DOWN), key("keypad 5 again", {0x65}, "rudder", UP),
      key("F2", {F2}, "throttle 1", UP), key("F1", {F1}, "throttle 1", DOWN),
      key("F9", {F9}, "mixture 1", DOWN), key("F10", {F10}, "mixture 1", UP),
      key("F9 again", {F9}, "mixture 2", DOWN), key("Insert", {INSERT}, "mixture 2", UP),
  };
  // The throttle quadrant: one key per engine.
  Step quad = key("Shift F1 with the quadrant", {kShift, F1}, "throttle 1", UP);
  // Stays on for the steps that follow, until the first ignition step clears it. It changes what
  // the keys are expected to do: F10 raised mixture 1 above, and here it has to lower mixture 2.
  quad.before = [] { mnw.eq_EXthroquad = 1; };
  steps.push_back(quad);
  steps.push_back(key("F1 with the quadrant", {F1}, "throttle 1", DOWN));
  steps.push_back(key("Shift F2 with the quadrant", {kShift, F2}, "throttle 2", UP));
  steps.push_back(key("F10 with the quadrant", {F10}, "mixture 2", DOWN));
  steps.push_back(key("Shift F10 with the quadrant", {kShift, F10}, "mixture 2", UP));
  steps.push_back(key("F9 with the quadrant", {F9}, "mixture 1", DOWN));
  // Control keys.
  for (int k = 0; k < 8; k++)
    steps.push_back(engine_key("Control " + std::to_string(k + 1), {kControl, '1' + k}, "starter", k, UP));
  // The character at index k is the key for engine k + 1. Capital letters and digits are their own
  // virtual-key numbers, so the characters go into the key lists unconverted.
  const char* ign_dn = "QWERTYUI";
  const char* ign_up = "ASDFGHJK";
  // Seven letters for eight engines; the eighth pump is on the comma, pressed below with Control
  // and no Shift.
  const char* pumps = "ZXCVBNM";
  Step ignition_one = engine_key(std::string("Control Shift ") + ign_dn[0], {kControl, kShift, ign_dn[0]},
                                 "ignition", 0, DOWN);
  // Puts all eight ignition switches at 2 at once, so that each DOWN step has room to fall. Only
  // the first step carries this action; the other seven depend on it.
  ignition_one.before = [] {
    mnw.eq_EXthroquad = 0;
    for (int e = 0; e < 8; e++) set.ignition[e] = 2;
  };
  steps.push_back(ignition_one);
  // Starts at 1 because engine 1's step, with its preparation, is already in the list.
  for (int k = 1; k < 8; k++)
    steps.push_back(engine_key(std::string("Control Shift ") + ign_dn[k], {kControl, kShift, ign_dn[k]},
                               "ignition", k, DOWN));
  // Raises the switches the row above has just lowered. Run first, these steps would start from
  // whatever setting the flight had.
  for (int k = 0; k < 8; k++)
    steps.push_back(engine_key(std::string("Control Shift ") + ign_up[k], {kControl, kShift, ign_up[k]},
                               "ignition", k, UP));
  for (int k = 0; k < 7; k++)
    steps.push_back(engine_key(std::string("Control Shift ") + pumps[k], {kControl, kShift, pumps[k]}, "pump",
                               k, CHANGES));
  steps.push_back(engine_key("Control comma", {kControl, 0xbc}, "pump", 7, CHANGES));
  // Pressed twice, and each press has to change the switch. The avionics steps below follow the
  // same pattern.
  steps.push_back(key("Control Shift O", {kControl, kShift, 'O'}, "battery"));
  steps.push_back(key("Control Shift O again", {kControl, kShift, 'O'}, "battery"));
  steps.push_back(key("Control Shift P", {kControl, kShift, 'P'}, "avionics"));
  steps.push_back(key("Control Shift P again", {kControl, kShift, 'P'}, "avionics"));
  steps.push_back(key("Control Shift L", {kControl, kShift, 'L'}, "generator"));
  // Both steps watch the gear handle and both have to move it, so the second relies on the
  // position the first left.
  steps.push_back(key("Control u", {kControl, 'U'}, "gear", CHANGES));
  steps.push_back(key("Control d", {kControl, 'D'}, "gear", CHANGES));
  steps.push_back(key("Control slash", {kControl, 0xbf}, "scene level"));
  steps.push_back(key("Control full stop", {kControl, 0xbe}, "screenshots", UP));
  steps.push_back(key("Control q", {kControl, 'Q'}, "view"));
  steps.push_back(key("Control e", {kControl, 'E'}, "view"));
  // Lowered before it is raised, so the UP step starts from the reduced visibility.
  steps.push_back(key("Control 0", {kControl, '0'}, "visibility", DOWN));
  steps.push_back(key("Control 9", {kControl, '9'}, "visibility", UP));
  // Last, as it leaves the flying screen for the map.
  Step map = command('N', "screen");
  steps.push_back(map);
  // The jettisonable load the airliner does not carry, given for the drop.
  for (auto& s : steps)
    if (s.command == 'J') s.before = [] { flt[0].m_jettison = 500; };

  // Every command of the shipped keys file is pressed above.
  std::set<char> pressed;
  // A set, so a character pressed in several steps, such as 'b', counts once.
  for (const auto& s : steps)
    if (s.command) pressed.insert(s.command);
  const auto file = keys_file_commands(data / "Resources" / "keys" / "Aerovant.txt");
  // An exact count, since a reader that stopped early would return a short list and the loop below
  // would pass on it. There are also 94 printable ASCII characters besides the space.
  ASSERT_EQ(file.size(), 94u);
  for (const auto& [c, text] : file) EXPECT_TRUE(pressed.count(c)) << "\"" << text << "\" (" << c << ") is not pressed";

  press_all(steps);
  EXPECT_TRUE(fs::exists(data / "screenshot_0.BMP")) << "the first screenshot of a run is number 0";
}

// A scripted Control command: Control 1 runs the starter of engine 1, and
// nothing else of the flight changes with Control alone.
TEST_F(KeysRun, AScriptedControlCommandTakesEffect)
{
  // The first step holds Control with no other key, so a change seen in the next two steps comes
  // from the combination.
  press_all({nothing("Control alone", {kControl}),
             engine_key("Control 1", {kControl, '1'}, "starter", 0, UP),
             key("Control u", {kControl, 'U'}, "gear", CHANGES)});
}

// F5 and F6 step the propellers of an aircraft that has them.
TEST_F(KeysRun, FiveAndSixStepTheTwinTurbopropsPropellers)
{
  const char* twin = "Aircraft/General Aviation/Twin Turboprop/Turboprop.acf";
  // The link's parent folder has to exist before create_symlink. The run then finds the aircraft
  // under its own data folder while the file stays in the shipped tree.
  fs::create_directories((data / twin).parent_path());
  fs::create_symlink(fs::path(AV_DATA_DIR) / twin, data / twin);
  // Frame 20 lies 40 frames ahead of the first press, so the new aircraft is flying before the
  // first snapshot.
  at_frame[20] = [this, twin] {
    std::string path = (data / twin).string();
    // The path is stored with colons between its parts: /tmp/x becomes :tmp:x.
    for (char& c : path)
      if (c == '/') c = ':';
    snprintf(set.plane_path[0], KL_STR, "%s", path.c_str());
    snprintf(set.plane_name[0], KL_STR, "%s", "Turboprop.acf");
    // Loads from the path and name set just above, so those come first; the flight is then started
    // anew with the loaded aircraft.
    load_plane(0);
    init_flt_0(208, 201);   // the runway start
  };
  // F5 comes first: its step lowers the propeller setting, which gives F6 room to raise it.
  press_all({key("F5", {0x74}, "propeller 1", DOWN), key("F6", {0x75}, "propeller 1", UP)});
  // Confirms that the load took effect; otherwise the two steps could have passed on the aircraft
  // the run began with.
  EXPECT_EQ(pln[0].prop_type[0], 1) << "the twin flies";
}

// The same through the executable, read from the settings it writes at
// quit: Control 0 (bad weather) leaves a visibility of 7.5 nm, where the 0
// key alone (a radio step) leaves the start-up 10 nm.
TEST(KeysExecutable, ControlZeroScriptedSetsBadWeatherKeptAtQuit)
{
  // Key 17 is Control and 48 is the digit 0. The second case is the control experiment: without
  // it, a visibility that is 7.5 nm for some other reason would pass as the key's work.
  const struct { const char* what; const char* script; float nm; } cases[] = {
      {"Control 0", "60 keydown 17\n60 keydown 48\n64 keyup 48\n64 keyup 17\n", 7.5f},
      {"0 alone", "60 keydown 48\n64 keyup 48\n", 10.0f},
  };
  for (const auto& c : cases) {
    // The process number keeps test processes running at the same time apart. Both cases share the
    // folder, so it is emptied before each one and the second cannot read the first one's
    // settings.
    const fs::path d = fs::temp_directory_path() / ("av_keys_exe_" + std::to_string(getpid()));
    fs::remove_all(d);
    make_data_folder(d / "data");
    fs::create_directories(d / "prefs");
    spit(d / "script.txt", c.script);
    // The null driver lets OpenAL run without a sound device, and the quotes keep paths with
    // spaces whole. 100 frames leave time after the release at frame 64 before the program quits
    // and saves.
    const std::string cmd = "ALSOFT_DRIVERS=null '" AV_AEROVANT_EXE "' --data '" + (d / "data").string() +
                            "' --prefs '" + (d / "prefs").string() + "' --fixed-dt 0.02 --frames 100 --events '" +
                            (d / "script.txt").string() + "' >'" + (d / "out.txt").string() + "' 2>&1 </dev/null";
    const int rc = system(cmd.c_str());
    // system() returns a wait status and not the exit code, and WEXITSTATUS means something only
    // when WIFEXITED holds. On failure the program's own output is shown.
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << c.what << "\n" << slurp(d / "out.txt");
    const std::string general = slurp(d / "prefs" / "Avsuite 6 Aerovant.prf");
    // Row 12 begins where row 11 ends, so this makes sure the row read below is complete in the
    // file.
    ASSERT_GE((long)general.size(), row_at(12)) << c.what;
    // The file holds metres: 7.5 nm is 13,890 m and 10 nm is 18,520 m, far apart against the
    // tolerance of 5.
    EXPECT_NEAR(at_offset<float>(general, row_at(11) + 24), c.nm * 1852.0f, 5) << c.what;
    fs::remove_all(d);
  }
}

// The catapult waits with the parking brake set: throttle and space leave it
// waiting, letting go of the brake fires it.
TEST_F(KeysRun, TheCatapultFiresWhenTheParkingBrakeIsLetGo)
{
  at_frame[20] = [] { sim_handlemenu(1404); };
  // Both start at -1, so a run that never reaches the sampled frames fails the comparisons with 1.
  int waiting_after_space = -1, in_stroke_after_brake = -1;
  std::string script;
  // Key 113 is F2, pressed at frames 60, 62 and so on to 78, each time for one frame.
  for (int k = 0; k < 10; k++)   // throttles up, ten steps
    script += std::to_string(60 + 2 * k) + " keydown 113\n" + std::to_string(61 + 2 * k) + " keyup 113\n";
  script += "90 keydown 32\n94 keyup 32\n";                                // space
  script += "110 keydown 16\n110 keydown 66\n112 keyup 66\n112 keyup 16\n";   // B
  at_stage = [&](const char* stage) {
    if (strcmp(stage, "present") != 0) return;
    // Frame 105 lies after the space bar is let go at 94 and before the brake key goes down at
    // 110, so it shows the effect of throttle and space alone.
    if (frame_no + 1 == 105) waiting_after_space = set.cat_waiting;
    if (frame_no + 1 == 115) in_stroke_after_brake = set.cat_inprog;
  };
  run(130, script);
  EXPECT_EQ(waiting_after_space, 1) << "throttle and space do not fire the catapult";
  EXPECT_EQ(in_stroke_after_brake, 1) << "letting go of the parking brake fires it";
}

// The Weapons screen and weapon tracking have no menu rows; the menu
// commands a program on this machine sends reach them.
TEST_F(KeysRun, TheWeaponsScreenAndTrackingAnswerTheirMenuCommands)
{
  // The -1 cannot pass for a result: a sample that is never taken fails its check.
  int screen = -1, tracking = -1;
  at_frame[30] = [] { sim_handlemenu(635); };
  at_frame[40] = [] { sim_handlemenu(314); };
  at_stage = [&](const char* stage) {
    if (strcmp(stage, "present") != 0) return;
    // Sampled before the second command at frame 40, so the tracking is credited to the first
    // command alone.
    if (frame_no + 1 == 35) tracking = con.track_wpn;
    if (frame_no + 1 == 45) screen = mnw.top_win;
  };
  run(50, "");
  EXPECT_EQ(tracking, 1);
  EXPECT_EQ(screen, 15) << "the Weapons screen";
}

// The guide's keys table and the shipped keys file list the same commands
// on the same keys.
TEST(KeysGuide, TheGuidesKeysTableIsTheKeysFile)
{
  const std::string readme = slurp(fs::path(AV_TEST_FIXTURES) / ".." / ".." / "README.md");
  const size_t from = readme.find("## Keys");
  // Searched from the heading onward, so the same words earlier in the guide cannot end the
  // section before it starts. If the heading is missing, both searches give npos, and the two
  // ASSERTs stop the test before substr is reached.
  const size_t to = readme.find("These keys are always the same", from);
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  std::map<char, std::string> guide;
  std::istringstream in(readme.substr(from, to - from));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("- ", 0) != 0) continue;
    // The commands follow the first ": " of a list line. If a line has none, npos + 2 wraps to 1,
    // the item then starts with a space, and the "cannot read" check below fails.
    std::string items = line.substr(line.find(": ") + 2);
    if (!items.empty() && items.back() == '.') items.pop_back();
    size_t at = 0;
    while (at < items.size()) {
      // Items are split at a semicolon, a space and a backquote together. The key `;` has its
      // backquote directly after it, and a plain "; " inside a text has none, so neither splits an
      // item.
      size_t end = items.find("; `", at);
      if (end == std::string::npos) end = items.size();
      const std::string item = items.substr(at, end - at);
      // Skips the semicolon and the space only, which leaves the backquote that opens the next
      // item.
      at = end == items.size() ? end : end + 2;
      char c = 0;
      std::string text;
      // Markdown writes a backquote in code between double backquotes, so this one key has a
      // longer form: eight characters up to its text, where the other keys take four.
      if (item.rfind("`` ` `` ", 0) == 0) {
        c = '`';
        text = item.substr(8);
      } else if (item.size() > 4 && item[0] == '`' && item[2] == '`') {
        c = item[1];
        text = item.substr(4);
      }
      ASSERT_NE(c, 0) << "cannot read \"" << item << "\"";
      // Looked up before the assignment below, which would silently overwrite the first entry.
      EXPECT_FALSE(guide.count(c)) << "the guide lists " << c << " twice";
      guide[c] = text;
    }
  }
  const auto file = keys_file_commands(fs::path(AV_DATA_DIR) / "Resources" / "keys" / "Aerovant.txt");
  // Building the map keeps one entry per character, so a key listed twice makes it smaller than
  // the list, which the next line detects.
  std::map<char, std::string> shipped(file.begin(), file.end());
  EXPECT_EQ(shipped.size(), file.size()) << "the keys file gives a key two commands";
  for (const auto& [c, text] : shipped) {
    ASSERT_TRUE(guide.count(c)) << "the guide does not list " << c << " (" << text << ")";
    EXPECT_EQ(guide[c], text) << c;
  }
  // The other direction: the loop above finds commands the guide lacks, and this one finds guide
  // entries the keys file lacks. The texts need no second comparison.
  for (const auto& [c, text] : guide) EXPECT_TRUE(shipped.count(c)) << "the keys file has no " << c << " (" << text << ")";
}

}  // namespace
