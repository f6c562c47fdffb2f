// The plugin manager's menus in a whole run of the simulator, in this
// process with the manager and the panes sample loaded from the program
// folder: the sample's menu hangs under the plugins menu of the menu bar,
// and its ticked item shows the tick sprite, its other items none.  The
// interface texture is swapped for a coded one once the run is flying, so
// the pixels read back before the frame is shown name the sprite texels
// drawn there.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "EVENT.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "coded_interface.h"
#include "glue.h"
#include "plat_library.h"
#include "scripted_sim_run.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace {

struct PluginMenus : ScriptedSimRun {
  PluginMenus() : ScriptedSimRun("av_plugin_menus_") {}
};

int menu_named(const char* name)
{
  for (int m = 0; m < MENU_MAX; m++)
    if (!strcmp(mnw.menu_name[m], name)) return m;
  return -1;
}

int item_named(int m, const char* name)
{
  for (int j = 0; j < ITEM_MAX; j++)
    if (!strcmp(mnw.item_name[m][j], name)) return j;
  return -1;
}

// The sprite texel drawn at program position (x, y) of the flying screen.
texel texel_at_units(float x, float y)
{
  return coded_texel_at((int)((x + mnw.xoff) * mnw.xy_scale), (int)(y * mnw.xy_scale));
}

// Sprite texels at the middle of an item's check-mark square.
const texel BOX = {396 + 11, 337 + 11}, TICK = {396 + 11, 360 + 11};

TEST_F(PluginMenus, ThePanesMenuHangsUnderThePluginsMenuWithItsTick)
{
  namespace fs = std::filesystem;
  use_world_database(data, AV_TEST_FIXTURES "world_db");   // "Resources" a folder of links of its own
  const fs::path plugins = data / "Resources" / "plugins";
  fs::remove(plugins);
  fs::create_directories(plugins);
  fs::copy_file(AV_AVLM_LIBRARY, plugins / "AVLM.so");
  fs::copy_file(fs::path(AV_SAMPLE_PLUGINS) / "panes.avp", plugins / "panes.avp");

  int panes = -1, holder = -1, top = -1, at = -1;
  at_frame[30] = [&] {
    load_interface_stand_in(true);
    panes = menu_named("Panes");
    if (panes < 0) return;
    holder = mnw.menu_prnt[panes];
    if (holder < 0) return;
    at = item_named(holder, "Panes");
    for (top = holder; top >= 0 && mnw.menu_prnt[top] != -1;) top = mnw.menu_prnt[top];
    if (top < 0 || at < 0) return;
    // Open the bar's menu, then rest on the item the sample's menu hangs from.
    mnw.mx = (mnw.menux1[top] + mnw.menux2[top]) / 2;
    mnw.my = (mnw.menuy1[top] + mnw.menuy2[top]) / 2;
    MACIBM_handleclick(0);
    mnw.mx = (mnw.itemx1[holder][at] + mnw.itemx2[holder][at]) / 2;
    mnw.my = (mnw.itemy1[holder][at] + mnw.itemy2[holder][at]) / 2;
    MACIBM_handleclick(0);
  };
  int open_menu = -2;
  texel ticked{}, plain{};
  std::string first, second;
  at_stage = [&](const char* stage) {
    if (strcmp(stage, "present") || frame_no + 1 != 32 || panes < 0) return;
    open_menu = mnw.menu_up;
    first = mnw.item_name[panes][0];
    second = mnw.item_name[panes][1];
    ticked = texel_at_units(mnw.itemx1[panes][0] + 8, mnw.itemy1[panes][0] + 6);
    plain = texel_at_units(mnw.itemx1[panes][1] + 8, mnw.itemy1[panes][1] + 6);
  };
  run(40, "");
  ASSERT_GE(panes, 0) << "the sample made its menu";
  ASSERT_GE(holder, 0);
  EXPECT_EQ(mnw.menu_prnt[holder], -1) << "the plugins menu is a title of the bar";
  EXPECT_EQ(open_menu, panes) << "resting on its item opens the sample's menu";
  EXPECT_EQ(first, "Rectangle");
  EXPECT_EQ(second, "Focus");
  EXPECT_EQ(ticked, TICK) << "the sample ticks its first item";
  EXPECT_NE(plain, TICK);
  EXPECT_NE(plain, BOX) << "an item the sample never ticked shows no check-mark square";
}

// The window pixels of a rectangle in program units of the flying screen.
std::vector<unsigned char> pixels_at_units(float x1, float y1, float x2, float y2)
{
  const int px = (int)((x1 + mnw.xoff) * mnw.xy_scale), py = (int)(y1 * mnw.xy_scale);
  const int w = (int)((x2 - x1) * mnw.xy_scale), h = (int)((y2 - y1) * mnw.xy_scale);
  std::vector<unsigned char> p((size_t)(w > 0 ? w : 0) * (h > 0 ? h : 0) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (!p.empty()) glReadPixels(px, py, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
  return p;
}

// Twenty reloads of the plugins: each takes the plugins menu away and makes
// it again, and its title comes back to the same place on the bar, drawn
// there as before the first.
TEST_F(PluginMenus, ThePluginsTitleKeepsItsPlaceAcrossReloads)
{
  namespace fs = std::filesystem;
  use_world_database(data, AV_TEST_FIXTURES "world_db");
  const fs::path plugins = data / "Resources" / "plugins";
  fs::remove(plugins);
  fs::create_directories(plugins);
  fs::copy_file(AV_AVLM_LIBRARY, plugins / "AVLM.so");
  fs::copy_file(fs::path(AV_SAMPLE_PLUGINS) / "panes.avp", plugins / "panes.avp");

  const int kReloads = 20, kFirst = 6, kEvery = 2;
  for (int k = 0; k < kReloads; k++)
    at_frame[kFirst + k * kEvery] = [] {
      using Reload = void (*)();
      if (auto reload = reinterpret_cast<Reload>(plat_find_symbol(avlmDLL, "AVLMReloadPlugins")))
        reload();
    };
  struct Place {
    float x1, x2;
    std::vector<unsigned char> drawn;
  };
  std::vector<Place> places; // before the reloads, then after each
  float rx1 = 0, ry1 = 0, rx2 = 0, ry2 = 0;
  at_stage = [&](const char* stage) {
    const int shown = frame_no + 1;
    // The plugins menu held open, so that the bar is drawn every frame.
    if (!strcmp(stage, "messages") && menu_named("Plugins") >= 0) mnw.menu_up = menu_named("Plugins");
    if (strcmp(stage, "present") || shown < kFirst - 1 || (shown - (kFirst - 1)) % kEvery) return;
    if ((int)places.size() > kReloads) return;
    const int m = menu_named("Plugins");
    if (m < 0) return;
    if (places.empty()) rx1 = mnw.menux1[m], ry1 = mnw.menuy1[m], rx2 = mnw.menux2[m], ry2 = mnw.menuy2[m];
    places.push_back({mnw.menux1[m], mnw.menux2[m], pixels_at_units(rx1, ry1, rx2, ry2)});
  };
  run(kFirst + kReloads * kEvery + 2, "");
  const std::string log = slurp(data / "Error.out");
  size_t loads = 0;
  for (size_t at = log.find("Loaded: "); at != std::string::npos; at = log.find("Loaded: ", at + 1)) loads++;
  EXPECT_EQ(loads, (size_t)kReloads + 1) << "the sample is loaded again at each reload";
  ASSERT_EQ((int)places.size(), kReloads + 1);
  ASSERT_FALSE(places[0].drawn.empty());
  bool lettered = false; // the title's letters stand out from the bar
  for (size_t k = 4; k < places[0].drawn.size(); k += 4)
    lettered = lettered || std::memcmp(&places[0].drawn[k], &places[0].drawn[0], 3) != 0;
  EXPECT_TRUE(lettered) << "the bar and its title are drawn";
  for (int k = 1; k <= kReloads; k++) {
    EXPECT_EQ(places[k].x1, places[0].x1) << "after reload " << k;
    EXPECT_EQ(places[k].x2, places[0].x2) << "after reload " << k;
    EXPECT_TRUE(places[k].drawn == places[0].drawn) << "the title drawn as before, reload " << k;
  }
}

}  // namespace
