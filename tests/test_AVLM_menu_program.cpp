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

}  // namespace
