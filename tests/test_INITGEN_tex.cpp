// The world textures in a real GL context: the first call fills every slot
// of the plan from the shipped bitmaps with nothing in "Error.out" and no
// restart of the flight; afterwards a planet switch reloads only the planet
// halves and the trees, and a call with nothing changed loads nothing.
#include "test_KL_GRAPH_util.h"

#include <vector>

#include "INITGEN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"
#include "test_support.h"

namespace {

// Every slot the world's fixed textures fill.
std::vector<int> world_slots()
{
  std::vector<int> s;
  for (int i = 53; i <= 143; i++) s.push_back(i);
  for (int i = 145; i <= 168; i++) s.push_back(i);
  for (int i = 185; i <= 193; i++) s.push_back(i);
  for (int i = 198; i <= 206; i++) s.push_back(i);
  s.push_back(310);
  return s;
}

bool planet_or_tree(int slot) { return slot >= 198 && slot <= 206; }

// The loader's stand-in for a missing file is 16 x 16 texels; every
// shipped texture is larger at half resolution.
const int kPlaceholderBytes = 16 * 16 * 4;

void forget_all()
{
  for (int s : world_slots()) ram.vram[s] = 0;
}

TEST(WorldTextures, FirstCallLoadsEveryGroupThenOnlyWhatAPlanetSwitchNeeds)
{
  mnw.tres = 3;
  mnw.planet = 0;
  mnw.top_win = 0;
  forget_all();
  flt[0].x = 12345;   // a restart of the flight would move the aircraft
  fflush(xer);
  const size_t logged = slurp(test_folder() + "Error.out").size();
  texture_update();
  for (int s : world_slots())
    EXPECT_GT(ram.vram[s], kPlaceholderBytes) << "slot " << s << " did not load its bitmap";
  EXPECT_EQ(ram.vram[144], 0) << "slot 144 stays empty";
  EXPECT_EQ(flt[0].x, 12345) << "the first call restarts nothing";
  // The river bank is its bitmap's brightness as alpha alone: opaque down
  // the middle of the river, clear at both banks (t runs across the river,
  // s along it).
  int w = 0, h = 0;
  std::vector<unsigned char> bank = tex_pixels(TEX_RIVERBANK, 0, &w, &h);
  ASSERT_EQ(w, 32);   // 64 texels at half resolution
  ASSERT_EQ(h, 32);
  EXPECT_GT(bank[(16 * 32 + 16) * 4 + 3], 200);
  EXPECT_GT(bank[(16 * 32 + 0) * 4 + 3], 200) << "the same all along the river";
  EXPECT_LT(bank[(0 * 32 + 16) * 4 + 3], 60);
  EXPECT_LT(bank[(31 * 32 + 16) * 4 + 3], 60);
  EXPECT_EQ(bank[(16 * 32 + 16) * 4 + 0], 0) << "no colour, only alpha";
  fflush(xer);
  EXPECT_EQ(slurp(test_folder() + "Error.out").substr(logged), "") << "the loads reported nothing";

  // Nothing changed: nothing is loaded.
  forget_all();
  texture_update();
  for (int s : world_slots()) EXPECT_EQ(ram.vram[s], 0) << s;

  // To Mars and back: the planet halves and the trees only.
  for (int planet : {1, 0}) {
    mnw.planet = planet;
    forget_all();
    texture_update();
    for (int s : world_slots()) {
      if (planet_or_tree(s)) EXPECT_GT(ram.vram[s], kPlaceholderBytes) << planet << " slot " << s;
      else EXPECT_EQ(ram.vram[s], 0) << planet << " slot " << s;
    }
    // Mars is red all over; the Earth's oceans make it bluer than red.
    int pw = 0, ph = 0;
    std::vector<unsigned char> px = tex_pixels(TEX_PLANET1, 0, &pw, &ph);
    ASSERT_FALSE(px.empty());
    long red = 0, blue = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
      red += px[i];
      blue += px[i + 2];
    }
    if (planet == 1) EXPECT_GT(red, 2 * blue);
    else EXPECT_GT(blue, red);
  }
  EXPECT_EQ(flt[0].x, 12345);
}

TEST(WorldTextures, ANewResolutionReloadsTheAircraftTheRegionEveryGroupAndRestarts)
{
  mnw.tres = 3;
  mnw.planet = 0;
  reset_object_tables();   // as start-up leaves them: the region reload checks them
  texture_update();   // the first call, when this test runs alone
  // Every slot flies the default airliner; a settings screen is up.
  std::string acf = std::string(AV_DATA_DIR) + "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";
  for (char& c : acf)
    if (c == '/') c = ':';
  for (int p = 0; p < ACFT_SLOTS; p++) {
    snprintf(set.plane_path[p], KL_STR, "%s", acf.c_str());
    snprintf(set.plane_name[p], KL_STR, "%s", "Airliner-400.acf");
    pln[p].num_engines = 99;   // a reload puts the aircraft's own count back
  }
  env.lat_sou = 33;
  env.lon_wes = -119;
  mnw.top_win = 3;
  flt[0].x = 12345;
  mnw.tres = 2;
  forget_all();
  texture_update();
  EXPECT_EQ(mnw.top_win, 0) << "the flight comes back on the screen";
  for (int p = 0; p < ACFT_SLOTS; p++) EXPECT_EQ(pln[p].num_engines, 4) << "slot " << p << " reloaded";
  EXPECT_NE(flt[0].x, 12345) << "the flight restarted";
  EXPECT_EQ(flt[0].v, 0) << "on the runway";
  for (int s : world_slots()) EXPECT_GT(ram.vram[s], 0) << "slot " << s;
  // Back at the first resolution: only the changed groups again, nothing else.
  mnw.tres = 3;
  mnw.top_win = 0;
  forget_all();
  texture_update();
  for (int s : world_slots()) EXPECT_GT(ram.vram[s], 0) << "slot " << s;
}

}  // namespace
