// The special starts fly the aircraft their table names, in a whole run of
// the simulator on its default data (`--fixed-dt 0.02`): each start is
// made through the flight start the menus use, and the aircraft in the
// user's slot and in slot 1 are read back, paths and loaded records both.
// The four re-entry starts put the user in the default orbiter, whose panel
// carries the three re-entry displays, with nothing said of a missing
// aircraft in "Error.out"; the refuelling start puts the tanker in slot 1
// and the drop start the carrier aircraft.  The aero-tow puts the user's
// glider on the runway with the tow plane ahead of it; once the user lets
// the brake off the tow plane leaves the runway and climbs, the glider in
// tow behind it on the rope, off the runway too, within a minute.  The
// floatplane, asked for the start runway, starts on the region's water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "INITGEN.h"
#include "EVENT.h"
#include "INITPLN.h"
#include "MENUS.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "SCN_START.h"
#include "SIM_MAIN.h"
#include "GENWRLD.h"
#include "cycle_frames.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace {

constexpr float kFt = 0.3048f;
const char* kGlider = "Aircraft:Gliders:Sailplane 15m:Sailplane.acf";
const char* kTrainer = "Aircraft:General Aviation:Trainer 152:Trainer.acf";
const char* kFloat = "Aircraft:General Aviation:Floatplane:Floatplane.acf";

struct Expect {
  int code;
  const char* slot0;   // the file the user's slot flies, or null: the user's own
  const char* slot1;   // and slot 1's, or null: none set
};
const Expect kStarts[] = {
    {1607, "Aircraft:Spacecraft:Winged Orbiter:Orbiter.acf", nullptr},
    {1608, "Aircraft:Spacecraft:Winged Orbiter:Orbiter.acf", nullptr},
    {1609, "Aircraft:Spacecraft:Winged Orbiter:Orbiter.acf", nullptr},
    {1610, "Aircraft:Spacecraft:Winged Orbiter:Orbiter.acf", nullptr},
    {1503, nullptr, "Aircraft:Heavy Metal:Tanker:Tanker.acf"},
    {1505, nullptr, "Aircraft:Heavy Metal:Carrier Jet:Carrier.acf"},
    {1501, nullptr, "Aircraft:General Aviation:Tow Plane:Towplane.acf"},
};

struct Seen {
  int code = 0;
  std::string path0, path1, descrip0, descrip1;
  int loaded0 = 0, loaded1 = 0;
  std::vector<int> panel;   // the user's panel's instrument codes
  std::string errors;
};
std::vector<Seen> seen;

// The tow, sampled: the tow plane's and the glider's heights above the
// runway and their distance apart, m, at the start and after a minute.
struct Tow {
  bool waiting = false, in_progress = false;
  float tow_climb = 0, glider_climb = 0, apart = 0, rope = 0;
  float tow_v = 0;
} tow;

// The floatplane's runway start: where it came to rest, on water or not.
struct Float {
  bool wet = false, moved = false;
  float v = 0, above_water = 0;
} floatplane;

std::string errors_now()
{
  if (xer) fflush(xer);
  return slurp(std::string(app_path) + "Error.out");
}

void set_user(const char* rel)
{
  snprintf(set.plane_path[0], KL_STR, "%s%s", app_path, rel);
  std::string name = rel;
  name = name.substr(name.rfind(':') + 1);
  snprintf(set.plane_name[0], KL_STR, "%s", name.c_str());
  load_plane(0);
  set.cycout = 0;
}

void body()
{
  mnw.quorvane = 1;   // no tips: the starts' own lines only
  for (const Expect& e : kStarts) {
    set_user(e.code == 1501 ? kGlider : kTrainer);
    const size_t before = errors_now().size();
    init_flt_0(e.code, 0);
    Seen s;
    s.code = e.code;
    s.path0 = set.plane_path[0];
    s.path1 = set.plane_path[1];
    s.descrip0 = pln[0].descrip;
    s.descrip1 = pln[1].descrip;
    s.loaded0 = load_plane_ok(0);
    s.loaded1 = load_plane_ok(1);
    for (int k = 0; k < ACF_PANEL_SLOTS; k++)
      if (pln[0].ins_type[k] >= 0) s.panel.push_back(pln[0].ins_type[k]);
    s.errors = errors_now().substr(before);
    seen.push_back(s);
    for (int n = 0; n < 5; n++) cycle_frames::frame();
  }

  // The tow, the last start made: the glider lets its brake off.
  const float y0 = flt[0].y, y1 = flt[1].y;
  tow.waiting = set.tow_waiting != 0;
  flt[0].parkbrake = 0;
  launch_and_wire_transitions();
  tow.in_progress = set.tow_inprog != 0;
  for (int n = 0; n < 60 * 50 && set.tow_inprog; n++) cycle_frames::frame();
  tow.in_progress = tow.in_progress && set.tow_inprog;
  tow.tow_climb = flt[1].y - y1;
  tow.glider_climb = flt[0].y - y0;
  const float dx = flt[1].x - flt[0].x, dy = flt[1].y - flt[0].y, dz = flt[1].z - flt[0].z;
  tow.apart = sqrtf(dx * dx + dy * dy + dz * dz);
  tow.tow_v = flt[1].v;

  // The floatplane asked for the start runway, as the program starts it.
  set_user(kFloat);
  const double x0 = flt[0].double_x, z0 = flt[0].double_z;
  init_flt_0(208, 201);
  floatplane.v = flt[0].v;
  for (int n = 0; n < 5 * 50; n++) cycle_frames::frame();
  floatplane.moved = fabs(flt[0].double_x - x0) + fabs(flt[0].double_z - z0) > 100;
  floatplane.wet = poly_is_wet(flt[0].i, flt[0].j) != 0;
  floatplane.above_water = flt[0].y - env.local_y_cg;
}

// A path of the table as the program keeps it: '/' between folders.
std::string native(const char* rel)
{
  std::string p = rel;
  for (char& c : p)
    if (c == ':') c = '/';
  return p;
}

}  // namespace

TEST(SpecialStartsProgram, EachStartFliesTheAircraftItsTableNames)
{
  seen.clear();
  const cycle_frames::run_result run = cycle_frames::run_program("av_special_run", body);
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(seen.size(), std::size(kStarts));
  for (size_t i = 0; i < seen.size(); i++) {
    const Seen& s = seen[i];
    const Expect& e = kStarts[i];
    printf("start %d: slot 0 \"%s\" (%s), slot 1 \"%s\" (%s)\n", s.code, s.path0.c_str(), s.descrip0.c_str(),
           s.path1.c_str(), s.descrip1.c_str());
    const std::string want0 = native(e.slot0 ? e.slot0 : (e.code == 1501 ? kGlider : kTrainer));
    EXPECT_NE(s.path0.find(want0), std::string::npos) << s.code << ": " << s.path0;
    EXPECT_EQ(s.loaded0, 1) << s.code;
    EXPECT_EQ(s.errors.find("I could not find the following aircraft"), std::string::npos)
        << s.code << ": " << s.errors;
    if (e.slot1) {
      EXPECT_NE(s.path1.find(native(e.slot1)), std::string::npos) << s.code << ": " << s.path1;
      EXPECT_EQ(s.loaded1, 1) << s.code;
    }
    if (e.code >= 1607 && e.code <= 1610) {
      EXPECT_NE(s.descrip0.find("orbiter"), std::string::npos) << s.code << ": " << s.descrip0;
      for (int code : {188, 189, 190})
        EXPECT_NE(std::find(s.panel.begin(), s.panel.end(), code), s.panel.end())
            << s.code << ": the orbiter's panel carries re-entry display " << code;
    }
  }
  printf("aero-tow: the tow plane climbed %.0f ft at %.0f kt, the glider %.0f ft, %.0f m behind it\n",
         tow.tow_climb / kFt, tow.tow_v * 1.943844f, tow.glider_climb / kFt, tow.apart);
  EXPECT_TRUE(tow.waiting) << "the tow waits for the glider's brake";
  EXPECT_TRUE(tow.in_progress) << "and is under way a minute later, the rope not broken";
  EXPECT_GT(tow.tow_climb, 100 * kFt) << "the tow plane leaves the runway";
  EXPECT_GT(tow.glider_climb, 50 * kFt) << "the glider leaves it in tow";
  EXPECT_LT(tow.apart, 150.0f) << "on the rope behind the tow plane";

  printf("floatplane's runway start: %s at %.1f m/s, 5 s later %.1f m above the surface under it\n",
         floatplane.wet ? "on water" : "on land", floatplane.v, floatplane.above_water);
  EXPECT_TRUE(floatplane.moved) << "the start was made";
  EXPECT_TRUE(floatplane.wet) << "the floatplane starts on the water";
  EXPECT_LT(floatplane.v, 1.0f) << "at rest, not on a final";
  EXPECT_LT(fabsf(floatplane.above_water), 3.0f) << "floating on it";
}
