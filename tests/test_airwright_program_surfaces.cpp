// The aircraft editor as a real program, driven by scripted clicks in its
// wing, airfoil, control-surface, pylon, gear, gear-door and stability
// windows, and the values read back from the aircraft file it saves: the
// element count and flags, variable dihedral, the flap kind and detents, the
// blown-flap speed of a twin, a pylon at the first thrust point, a gear leg,
// a door corner dragged out of its box, no blown speed without a wing, and
// the stability speeds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() { pln_update(); }
void APPLICATION_handlekey(int kind, int code) { pln_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { pln_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

struct place { float x, y; };
struct window_place { float x, y, dy; };

// Where the menus put each command, and where each window opens: a run of
// the editor in this process lays them out.
struct layout_t {
  std::map<int, place> menu_of;   // by command code: the menu's title
  std::map<int, place> item;      // by command code: the item
  std::map<int, window_place> windows;
};

layout_t layout(const fs::path& data, const fs::path& prefs)
{
  std::vector<std::string> args = {"airwright", "--data", data.string(), "--prefs", prefs.string(), "--frames", "2"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  layout_t l;
  if (plat_parse_options((int)argv.size(), argv.data(), "airwright") >= 0) return l;
  gdone = 0;
  pln_winmain();
  for (int k = 0; k < MENU_MAX; k++) {
    if (mnw.menu_prnt[k] != -1 || !mnw.menu_name[k][0]) continue;
    const place title = {(mnw.menux1[k] + mnw.menux2[k]) / 2, (mnw.menuy1[k] + mnw.menuy2[k]) / 2};
    for (int j = 0; j < ITEM_MAX; j++) {
      if (!mnw.item_name[k][j][0]) continue;
      const int code = mnw.item_code[k][j];
      l.menu_of[code] = title;
      l.item[code] = {mnw.itemx1[k][j] + 20, (mnw.itemy1[k][j] + mnw.itemy2[k][j]) / 2};
    }
  }
  for (int w : {206, 207, 210, 217, 232, 234, 235, 301, 306}) {
    MACIBM_startwind(w, "layout");
    l.windows[w] = {mnw.win_x, mnw.win_y, mnw.win_dy};
  }
  fs::remove_all(prefs);
  fs::create_directories(prefs);
  return l;
}

// A script of input events, frame by frame.
struct script {
  const layout_t& l;
  std::string s;
  int f = 5;
  int win = 0;

  explicit script(const layout_t& layout) : l(layout) {}

  void event(const char* what, float x, float y, int at)
  {
    char b[120];
    snprintf(b, sizeof b, "%d %s %g %g\n", at, what, x, y);
    s += b;
  }
  void click(place p)
  {
    event("move", p.x, p.y, f);
    event("press", p.x, p.y, f + 1);
    event("release", p.x, p.y, f + 2);
    f += 5;
  }
  void key(int vk)
  {
    s += std::to_string(f) + " keydown " + std::to_string(vk) + "\n" + std::to_string(f + 1) + " keyup " +
         std::to_string(vk) + "\n";
    f += 3;
  }
  void open(int w)
  {
    click(l.menu_of.at(w));
    click(l.item.at(w));
    win = w;
    f += 5;   // the derived data catch up
  }
  place at(float x, float y) const
  {
    const window_place& p = l.windows.at(win);
    return {p.x + x, p.y + y};
  }
  // Box k of the digit field at (x, y) of the open window, n times.
  void step(float x, float y, int k, bool up, int n = 1)
  {
    for (int i = 0; i < n; i++) click(at(x + 10.0f * k + 5, up ? y + 10 : y - 5));
  }
  void tick(float x, float y) { click(at(x, y + 4)); }
  void next_choice(float x, float y, int n = 1)
  {
    for (int i = 0; i < n; i++) click(at(x, y + 12));
  }
  // A press at a point of the window, held while the mouse moves to the
  // other, then let go there.
  void drag(float x1, float y1, float x2, float y2)
  {
    const place a = at(x1, y1), b = at(x2, y2);
    event("move", a.x, a.y, f);
    event("press", a.x, a.y, f + 1);
    for (int k = 1; k <= 4; k++) event("move", a.x + (b.x - a.x) * k / 4, a.y + (b.y - a.y) * k / 4, f + 1 + k);
    event("release", b.x, b.y, f + 7);
    f += 10;
  }
  void close()
  {
    click(at(15, l.windows.at(win).dy - 10));
    win = 0;
  }
  // File, Save As, the name typed and Return.
  void save_as(int letter)
  {
    click(l.menu_of.at(103));
    click(l.item.at(103));
    f += 2;
    key(letter);
    key(0x0d);
    f += 5;
  }
};

struct AirwrightSurfaceProgram : public ::testing::Test {
  fs::path d, data, prefs;
  void SetUp() override
  {
    d = fs::temp_directory_path() / ("av_airwright_surf_prog_" + std::to_string(getpid()));
    fs::remove_all(d);
    data = d / "data";
    prefs = d / "prefs";
    make_data_folder(data);
    fs::remove(data / "Aircraft");
    fs::create_directories(data / "Aircraft");
    fs::create_directories(prefs);
  }
  void TearDown() override { fs::remove_all(d); }

  // The real program on the script; the aircraft file it saved as "w.acf".
  std::string run(const script& s)
  {
    spit(d / "script.txt", s.s);
    const std::string cmd = "'" AV_AIRWRIGHT_EXE "' --data '" + data.string() + "' --prefs '" + prefs.string() +
                            "' --fixed-dt 0.02 --frames " + std::to_string(s.f + 10) + " --events '" +
                            (d / "script.txt").string() + "' >'" + (d / "out.txt").string() + "' 2>&1 </dev/null";
    const int rc = system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << slurp(data / "Error.out") << slurp(d / "out.txt");
    return slurp(data / "Aircraft" / "w.acf");
  }
};

template <class T> T field(const std::string& acf, size_t offset) { return at_offset<T>(acf, 5 + (long)offset); }
#define F(acf, member) field<float>(acf, offsetof(acft_struct, member))
#define I(acf, member) field<int32_t>(acf, offsetof(acft_struct, member))

}  // namespace

TEST_F(AirwrightSurfaceProgram, WingsFlapsAndTheBlownSpeedAreSaved)
{
  const layout_t l = layout(data, prefs);
  ASSERT_TRUE(l.item.count(210) && l.item.count(301) && l.item.count(232) && l.item.count(206))
      << slurp(data / "Error.out");
  script s(l);
  // A twin of 3000 lb thrust.
  s.open(206);
  s.step(225, 615, 0, true);        // engines 1 -> 2
  s.step(410, 315, 2, true, 3);     // thrust: thousands of pounds
  s.close();
  // Wing 1: 16.4 ft a side, 5 metres.
  s.open(210);
  s.step(120, 520, 1, true);        // tens of feet
  s.step(120, 520, 2, true, 6);     // feet
  s.step(120, 520, 3, true, 4);     // tenths
  s.f += 5;                         // present: its element table shows
  s.step(110, 339, 1, false, 3);    // 6 elements down 3, held at 4
  s.tick(110 + 50 + 16, 212);       // aileron 1 on element 1
  for (int e = 0; e < 4; e++) s.tick(110 + 50.0f * e + 16, 252);   // flaps on every element
  s.close();
  // Variable sweep, then variable dihedral instead, raised 10 degrees.
  s.open(301);
  s.tick(785, 486 + 25);
  s.tick(785, 486);
  s.f += 3;
  s.step(875, 486 + 14, 1, true);
  s.close();
  // Flap kind 4, a tenth of the thrust bled to blow the flaps.
  s.open(232);
  s.next_choice(450, 615, 4);
  s.step(400, 215, 1, true);
  s.close();
  s.save_as('W');
  const std::string acf = run(s);
  ASSERT_EQ(acf.size(), 454985u);

  EXPECT_EQ(I(acf, num_engines), 2);
  EXPECT_FLOAT_EQ(F(acf, tmax), 3000);
  EXPECT_NEAR(field<float>(acf, offsetof(acft_struct, semilen_SEG) + 9 * 4), 16.4f, 1e-4);
  EXPECT_EQ(field<int32_t>(acf, offsetof(acft_struct, els) + 9 * 4), 4);
  EXPECT_EQ(field<int32_t>(acf, offsetof(acft_struct, els) + 8 * 4), 4) << "the left side follows";
  const size_t flap = offsetof(acft_struct, flap), ail1 = offsetof(acft_struct, ail1);
  for (int e = 0; e < 4; e++) {
    EXPECT_EQ(field<int32_t>(acf, flap + (9 * ACF_ELEMS + e) * 4), 1) << e;
    EXPECT_EQ(field<int32_t>(acf, ail1 + (9 * ACF_ELEMS + e) * 4), 0) << "the flap cleared it: " << e;
  }
  EXPECT_EQ(field<int32_t>(acf, flap + (9 * ACF_ELEMS + 4) * 4), 0) << "no element 4";
  EXPECT_EQ(field<int32_t>(acf, offsetof(acft_struct, varsweepEQ) + 9 * 4), 0);
  EXPECT_EQ(field<int32_t>(acf, offsetof(acft_struct, vardihedEQ) + 9 * 4), 1);
  EXPECT_FLOAT_EQ(field<float>(acf, offsetof(acft_struct, dihed2) + 9 * 4), 10);

  EXPECT_EQ(I(acf, flap_type), 4);
  EXPECT_FLOAT_EQ(F(acf, flap_cl), 1.9f);
  EXPECT_FLOAT_EQ(F(acf, flap_cd), 0.14f);
  EXPECT_FLOAT_EQ(F(acf, flap_cm), -0.5f);
  // The new aircraft's three detents, all at 0, rise a degree each.
  EXPECT_EQ(I(acf, flap_detents), 3);
  for (int i = 0; i <= 3; i++)
    EXPECT_FLOAT_EQ(field<float>(acf, offsetof(acft_struct, flap_dn) + i * 4), (float)i) << i;
  EXPECT_NEAR(F(acf, blown_flap_throt_red), 0.1f, 1e-6);
  // 2 x 3000 lb x 0.1 over 0.05 x (10 m)^2 at sea level: about 40.58 kt.
  EXPECT_NEAR(F(acf, blown_flap_add_speed), 40.58f, 0.035f);
}

TEST_F(AirwrightSurfaceProgram, APylonGearDoorsAndStabilityAreSaved)
{
  const layout_t l = layout(data, prefs);
  ASSERT_TRUE(l.item.count(207) && l.item.count(217) && l.item.count(234) && l.item.count(235) &&
              l.item.count(306))
      << slurp(data / "Error.out");
  script s(l);
  // The first thrust point 10 ft aft.
  s.open(207);
  s.step(144, 465, 1, true);
  s.close();
  // The pylon: 10 ft long, shown 10 ft ahead of the thrust point, typed to 0.
  s.open(217);
  s.step(120, 520 - 297, 1, true);
  s.step(500, 520 - 297, 1, true);
  s.tick(170, 50);
  s.close();
  // Leg 55 given gear, 10 ft aft.
  s.open(234);
  s.next_choice(111 + 76 * 3 + 24, 635);
  s.f += 3;
  s.step(111 + 76 * 3, 565, 1, true);
  s.close();
  // Door 0 given a kind; its corner 2 dragged out of the box, let go, and a
  // drag begun outside the box afterwards moves nothing.
  s.open(235);
  s.next_choice(26 + 92, 36 + 302);
  s.f += 3;
  const float sc = 110.0f / 3, xm = 118, by2 = 162;
  s.drag(xm + 0.5f * sc + 1, by2 - sc, 300, 300);
  s.drag(300, 300, 60, 60);
  s.close();
  // Thrust to blow with but no wing to blow over: no speed added.
  s.open(206);
  s.step(410, 315, 2, true, 3);
  s.close();
  s.open(232);
  s.step(400, 215, 1, true);
  s.close();
  // The low-speed mode to 200 kt: the high-speed mode follows to 201.
  s.open(306);
  s.step(204, 660, 1, true, 2);
  s.close();
  s.save_as('W');
  const std::string acf = run(s);
  ASSERT_EQ(acf.size(), 454985u);

  const auto part = [&](size_t member, int p) { return field<float>(acf, member + p * 4); };
  EXPECT_FLOAT_EQ(part(offsetof(acft_struct, Zarm), 0), 10);
  EXPECT_FLOAT_EQ(part(offsetof(acft_struct, Zarm), 20), 10) << "at the first thrust point";
  EXPECT_FLOAT_EQ(part(offsetof(acft_struct, Xarm), 20), part(offsetof(acft_struct, Xarm), 0));
  EXPECT_FLOAT_EQ(part(offsetof(acft_struct, Yarm), 20), part(offsetof(acft_struct, Yarm), 0));
  EXPECT_EQ(field<int32_t>(acf, offsetof(acft_struct, part_eq) + 20 * 4), 1) << "its box";

  EXPECT_EQ(field<int32_t>(acf, offsetof(acft_struct, gear_type) + 55 * 4), 1);
  EXPECT_FLOAT_EQ(part(offsetof(acft_struct, Zarm), 55), 10);

  EXPECT_EQ(field<int32_t>(acf, offsetof(acft_struct, gear_door_typ)), 1);
  EXPECT_FLOAT_EQ(F(acf, gear_door_size), 3);
  const size_t geo = offsetof(acft_struct, gear_door_geo);
  EXPECT_FLOAT_EQ(field<float>(acf, geo + (2 * 3 + 2) * 4), 2.25f) << "along: 0.75 door sizes";
  EXPECT_FLOAT_EQ(field<float>(acf, geo + (2 * 3 + 1) * 4), 0) << "down: not above the top edge";
  EXPECT_FLOAT_EQ(field<float>(acf, geo + (1 * 3 + 2) * 4), -0.5f) << "the other corners stay";
  EXPECT_FLOAT_EQ(field<float>(acf, geo + (1 * 3 + 1) * 4), -1);

  EXPECT_FLOAT_EQ(F(acf, tmax), 3000);
  EXPECT_NEAR(F(acf, blown_flap_throt_red), 0.1f, 1e-6);
  EXPECT_EQ(F(acf, blown_flap_add_speed), 0);

  EXPECT_FLOAT_EQ(F(acf, ASloV), 200);
  EXPECT_FLOAT_EQ(F(acf, AShiV), 201);
}
