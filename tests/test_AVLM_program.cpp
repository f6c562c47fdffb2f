// The built plugin manager in the real program: a run with the sample
// recorder plugin installed sees it started, enabled, told the simulator's
// events, disabled and stopped at quit; a plugin that takes the other
// aircraft flies slot 1 round its circle and nothing else moves it; a plugin
// reads and writes the published rows during a flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "avlm_loader.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

using namespace avlm_test;

namespace {

const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";

TEST(ManagerProgram, ARecorderPluginSeesTheWholeRun)
{
  const fs::path d = scratch("program");
  const fs::path data = d / "data";
  const fs::path plugins = plugin_program_folder(data, kDefault);
  fs::copy_file(fs::path(AV_SAMPLE_PLUGINS) / "recorder.avp", plugins / "recorder.avp");

  const fs::path prefs = d / "prefs";
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" +
                          prefs.string() + "' --frames 30 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0);
  EXPECT_NE(slurp(data / "Error.out").find("Loaded: " + (plugins / "recorder.avp").string() + ".\n"),
            std::string::npos);

  std::vector<std::string> seen;
  for (const std::string& l : lines(prefs / "recorder.avp.txt"))
    if (l.rfind("start", 0) == 0 || l.rfind("enable", 0) == 0 || l.rfind("message", 0) == 0 ||
        l.rfind("disable", 0) == 0 || l.rfind("stop", 0) == 0)
      seen.push_back(l);
  // Start-up loads the eight aircraft slots, then the region, then resets
  // the flight; the plugin is the only one, so it is plugin 1.
  std::vector<std::string> expect = {"start 1", "enable 1"};
  for (int slot = 0; slot < 8; slot++)
    expect.push_back("message 0 102 " + std::to_string(slot) + " as 1");
  for (const char* l : {"message 0 104 0 as 1", "message 0 103 0 as 1", "disable 1", "stop 1"})
    expect.push_back(l);
  EXPECT_EQ(seen, expect);

  // The version the manager hands its plugins is the one the program
  // prints: "aerovant 6.70" is 670.
  const fs::path printed = d / "version.txt";
  ASSERT_EQ(system(("'" AV_AEROVANT_EXE "' --version >'" + printed.string() + "' 2>/dev/null").c_str()), 0);
  const std::string version = slurp(printed);
  ASSERT_EQ(version.rfind("aerovant ", 0), 0u) << version;
  const int hundredths = (int)std::lround(std::stod(version.substr(9)) * 100);
  const std::vector<std::string> told = lines(prefs / "recorder.avp.txt");
  EXPECT_NE(std::find(told.begin(), told.end(), "versions " + std::to_string(hundredths) + " 100 1"),
            told.end())
      << version;
  EXPECT_EQ(hundredths, 670);
  fs::remove_all(d);
}

// The panes sample in a flying run with scripted input: its rectangle is
// drawn over the flight view (the frame read back at the end of each
// frame), a press in its window gives the window the keyboard, and the
// keys typed then reach the window, not the simulator.
TEST(ManagerProgram, APluginWindowDrawsAndTakesTheKeyboard)
{
  const fs::path d = scratch("program_panes");
  const fs::path data = d / "data";
  const fs::path plugins = plugin_program_folder(data, kDefault);
  fs::copy_file(fs::path(AV_SAMPLE_PLUGINS) / "panes.avp", plugins / "panes.avp");
  {
    std::ofstream script(d / "events.txt");
    // "e" (the chase view) before the window has the keyboard, "k" (the
    // tower view) after.
    script << "5 keydown 69\n6 keyup 69\n"
              "10 move 140 100\n11 press 140 100\n12 release 140 100\n"
              "20 keydown 75\n21 keyup 75\n";
  }
  const fs::path prefs = d / "prefs";
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" +
                          prefs.string() + "' --events '" + (d / "events.txt").string() +
                          "' --frames 60 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0);

  const auto rec = lines(prefs / "panes.avp.txt");
  auto has = [&](const std::string& l) { return std::find(rec.begin(), rec.end(), l) != rec.end(); };
  EXPECT_TRUE(has("enable 1 window 1"));
  EXPECT_TRUE(has("window 0 mouse 140 100 1"));
  EXPECT_TRUE(has("window 0 key 107 8 75 lose 0"));
  EXPECT_TRUE(has("window 0 key 107 16 75 lose 0"));
  // The view changed once, for the key typed before; the one typed to the
  // window left it.
  std::vector<std::string> views;
  for (const auto& l : rec)
    if (l.rfind("view ", 0) == 0) views.push_back(l);
  ASSERT_EQ(views.size(), 2u) << ::testing::PrintToString(views);
  int frame = 0;
  ASSERT_EQ(sscanf(views[1].c_str(), "view %*d at frame %d", &frame), 1);
  EXPECT_LT(frame, 12) << views[1];
  // The last frames read back: the rectangle's magenta at its centre, the
  // flight view beside it.
  std::string last;
  for (const auto& l : rec)
    if (l.rfind("pixels ", 0) == 0) last = l;
  ASSERT_FALSE(last.empty()) << "no frame was read back";
  int in[3], out[3];
  ASSERT_EQ(sscanf(last.c_str(), "pixels %d %d %d beside %d %d %d at", &in[0], &in[1], &in[2],
                   &out[0], &out[1], &out[2]),
            6);
  EXPECT_EQ(in[0], 255) << last;
  EXPECT_EQ(in[1], 0);
  EXPECT_EQ(in[2], 255);
  EXPECT_FALSE(out[0] == 255 && out[1] == 0 && out[2] == 255) << last;
  fs::remove_all(d);
}


// The circler sample takes the other aircraft and writes slot 1's position
// every frame: the places it wrote lie on its circle, going round at its
// rate, and each frame slot 1 is still where the last one put it, so the
// simulator's traffic pilot has not flown it in between.
TEST(ManagerProgram, APluginFliesSlotOneRoundACircleAndNothingElseMovesIt)
{
  const fs::path d = scratch("program_circler");
  const fs::path data = d / "data";
  const fs::path plugins = plugin_program_folder(data, kDefault);
  fs::copy_file(fs::path(AV_SAMPLE_PLUGINS) / "circler.avp", plugins / "circler.avp");
  const fs::path prefs = d / "prefs";
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" +
                          prefs.string() + "' --frames 300 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0);

  struct step {
    int cycle;
    double t, read_x, read_z, x, z, cx, cz;
  };
  std::vector<step> steps;
  bool acquired = false;
  for (const std::string& l : lines(prefs / "circler.avp.txt")) {
    step s;
    if (sscanf(l.c_str(), "fly %d %lf %lf %lf %lf %lf %lf %lf", &s.cycle, &s.t, &s.read_x, &s.read_z, &s.x, &s.z,
               &s.cx, &s.cz) == 8)
      steps.push_back(s);
    acquired |= l == "acquire 1";
  }
  EXPECT_TRUE(acquired) << "the only plugin gets the aircraft";
  ASSERT_GE(steps.size(), 250u) << "the loop runs every frame";
  // The circle's centre, 1 km north of where the user's aircraft stood, is
  // the first call's; the circle starts 400 m west of it.
  const double cx = steps[0].cx, cz = steps[0].cz, t0 = steps[0].t;
  int off_circle = 0, moved = 0;
  for (size_t i = 0; i < steps.size(); i++) {
    const step& s = steps[i];
    off_circle += fabs(hypot(s.x - cx, s.z - cz) - 400) > 0.1;
    const double a = 2 * M_PI * (s.t - t0) / 16;
    off_circle += fabs(s.x - (cx - 400 * cos(a))) > 0.1 || fabs(s.z - (cz - 400 * sin(a))) > 0.1;
    if (i > 0) moved += fabs(s.read_x - steps[i - 1].x) > 0.01 || fabs(s.read_z - steps[i - 1].z) > 0.01;
  }
  EXPECT_EQ(off_circle, 0);
  EXPECT_EQ(moved, 0) << "slot 1 was moved between the plugin's calls";
  // Six seconds of a sixteen-second circle: a good part of the way round.
  const double swept = 2 * M_PI * (steps.back().t - t0) / 16;
  EXPECT_GT(swept, 2.0);
  EXPECT_GT(hypot(steps.back().x - steps[0].x, steps.back().z - steps[0].z), 300);
  fs::remove_all(d);
}


// The world-references sample in a flying run: it reads the planet's radius,
// gravity and the speed of sound, is refused a write to a read-only row,
// moves the user's aircraft by writing its position, and stops and resumes
// the simulator's own driving of slot 3 with that slot's network-disable
// flag.
TEST(ManagerProgram, APluginReadsAndWritesThePublishedRowsDuringAFlight)
{
  const fs::path d = scratch("program_worldrefs");
  const fs::path data = d / "data";
  const fs::path plugins = plugin_program_folder(data, kDefault);
  fs::copy_file(fs::path(AV_SAMPLE_PLUGINS) / "worldrefs.avp", plugins / "worldrefs.avp");
  const fs::path prefs = d / "prefs";
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" +
                          prefs.string() + "' --frames 70 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0);

  double radius = 0, g = 0, a = 0, before = 0, after = 0, x0 = 0, x1 = 0, moved = 0;
  int can_write = -1, found = 0;
  struct slot3 {
    int frame;
    double x, z;
    int flag;
  };
  std::vector<slot3> s3;
  for (const std::string& l : lines(prefs / "worldrefs.avp.txt")) {
    slot3 s;
    sscanf(l.c_str(), "found %d", &found);
    sscanf(l.c_str(), "world %lf %lf %lf", &radius, &g, &a);
    sscanf(l.c_str(), "read-only %d %lf %lf", &can_write, &before, &after);
    sscanf(l.c_str(), "move %lf %lf %lf", &x0, &x1, &x1);
    sscanf(l.c_str(), "moved %lf", &moved);
    if (sscanf(l.c_str(), "slot3 %d %lf %lf %d", &s.frame, &s.x, &s.z, &s.flag) == 4) s3.push_back(s);
  }
  ASSERT_EQ(found, 1) << "every row the sample asks for is published";
  EXPECT_DOUBLE_EQ(radius, 6378145.0);
  EXPECT_NEAR(g, 9.8, 0.02) << "the gravity row carries the acceleration of gravity";
  EXPECT_NEAR(a, 340, 6) << "the speed-of-sound row, at the airport's height and temperature";
  EXPECT_EQ(can_write, 0);
  EXPECT_EQ(after, before) << "a write to a read-only row is refused";
  // The aircraft rolls a little in a frame; the write moved it 250 m.
  EXPECT_NEAR(moved - x0, 250, 5);
  ASSERT_EQ(s3.size(), 41u);
  auto step = [&](int from, int to) {
    double most = 0;
    for (const slot3& s : s3)
      if (s.frame > from && s.frame <= to) {
        const slot3& p = s3[s.frame - 1 - 20];
        most = std::max(most, hypot(s.x - p.x, s.z - p.z));
      }
    return most;
  };
  EXPECT_EQ(s3[25 - 20].flag, 1);
  EXPECT_EQ(s3[45 - 20].flag, 0);
  EXPECT_EQ(step(21, 40), 0) << "the flag set, the simulator leaves slot 3 where it is";
  EXPECT_GT(step(42, 60), 0.5) << "cleared, the simulator drives slot 3 again";
  fs::remove_all(d);
}

} // namespace
