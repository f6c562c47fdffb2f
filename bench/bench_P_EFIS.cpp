// The glass-cockpit displays at the default start in a real GL window at
// 1024 x 768: the default airliner on its start runway with the region, the
// world textures and its panel sheets loaded.  A tall moving map over the
// default region with every layer on (radar in rain, traffic, airports,
// fixes, VORs, NDBs, ships, the route and bearing pointers), at 40 nm;
// target at most 1.5 ms a frame.  A highway-in-the-sky display in its 3-D
// view (sky, terrain strips, runways and both head-up layers); target at
// most 4 ms on llvmpipe.  Each frame ends with glFinish so the GL work is
// inside the timing.  Run under Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "INITGEN.h"
#include "INITNAV.h"
#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "P_EFIS.h"
#include "P_HITS.h"
#include "P_UPDATE.h"
#include "SCN_START.h"
#include "platform.h"

namespace fs = std::filesystem;

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

std::string colon(std::string p)
{
  for (char& c : p)
    if (c == '/') c = ':';
  return p;
}

// 1 ready, 0 failed.
int default_start()
{
  static int ready = -1;
  if (ready >= 0) return ready;
  ready = 0;
  const std::string dir =
      (fs::temp_directory_path() / ("bench_efis_" + std::to_string(getpid()))).string() + "/";
  fs::create_directories(dir + "prefs");
  for (const auto& e : fs::directory_iterator(AV_DATA_DIR))
    if (e.is_directory()) fs::create_directory_symlink(e.path(), dir + e.path().filename().string());
  plat_opt.data_dir = dir;
  plat_opt.prefs_dir = dir + "prefs";
  plat_opt.frames = 1L << 40;   // unattended: an alert never waits
  MACIBM_init();
  MACIBM_startwind(0, "bench");
  if (!ogl_ready) return 0;
  snprintf(set.def_pln_path, KL_STR, "%s", "Aircraft:Heavy Metal:Airliner 400:Airliner-400.acf");
  snprintf(set.def_pln_file, KL_STR, "%s", "Airliner-400.acf");
  init_gen();
  snprintf(set.plane_path[0], KL_STR, "%s",
           colon(std::string(AV_DATA_DIR) + "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf").c_str());
  snprintf(set.plane_name[0], KL_STR, "%s", "Airliner-400.acf");
  load_plane(0);
  if (!load_plane_ok(0)) return 0;
  read_aptnavfix_dat();
  get_basic_specs_with_apt_ID();
  atm.rain = 0.6f;
  load_region(1, "bench");
  texture_update();
  init_flt_0(208, 201);
  set.cycout = 0;
  mnw.prd = 0.02f;
  con.view_type = 600;
  con.view_is_external = 0;
  con.zoom_act = con.zoom_req = 1;
  scn.FOV = 70;
  update_scene_3d();
  OGL_sbuf();
  ready = apt_lcl_max >= 0 && ram.geo_runways_used >= 0 ? 1 : 0;
  return ready;
}

// One slot of `code` in the middle of the panel, powered, every layer on.
void one_slot(int code)
{
  acft_struct& a = pln[0];
  for (int s = 0; s < ACF_PANEL_SLOTS; s++) a.ins_type[s] = -1;
  a.ins_type[0] = code;
  a.ins_size[0] = 1;
  a.ins_x[0] = 512;
  a.ins_y[0] = 400;
  set.battery = 1;
  set.avionics = 1;
  set.warn_text = 0;
  set.map_is_map = 1;
  set.map_ran_sel = 2;
  set.drawships = 1;
  flt[0].fail_stat[FAIL_ELECTRICAL] = 0;
  flt[0].fail_stat[7] = flt[0].fail_stat[8] = 0;
  flt[0].ENGN_bat_volt[0] = 1;
  EFIS_wxr = EFIS_tcas = EFIS_apt = EFIS_wpt = EFIS_vor = EFIS_ndb = 1;
  mnw.win_x = mnw.win_y = 0;
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
}

void BM_tall_map_default_region_every_layer(benchmark::State& state)
{
  if (!default_start()) {
    state.SkipWithError("no GL window, default aircraft or region");
    return;
  }
  one_slot(185);
  // A route across the region and both bearing pointers on the NAV radios.
  for (int i = 0; i < 6; i++) {
    const int r = apt_lo_ind[apt_lcl_to_wrl[i % (apt_lcl_max + 1)]];
    nav.fms_type[i] = WPT_LATLON;
    nav.fms_lat[i] = rwy_lat[r];
    nav.fms_lon[i] = rwy_lon[r];
  }
  nav.EFIS_1_sel = nav.EFIS_2_sel = 2;
  nav.type[0] = nav.type[1] = 3;
  int fixes = 0, aids = 0;
  for (int i = 0; i <= fix_wrl_max; i++) fixes += fix_inreg[i] != 0;
  for (int i = 0; i <= nav_wrl_max; i++) aids += nav_inreg[i] != 0;
  for (auto _ : state) {
    update_panel();
    glFinish();
  }
  if (pln[0].ins_type[0] != 185 || set.map_ran_sel != 2 || !EFIS_wpt || !EFIS_vor || atm.rain <= 0 ||
      mnw.win_x != 0 || mnw.win_y != 0)
    state.SkipWithError("the fixture changed");
  state.counters["fixes"] = fixes;
  state.counters["aids"] = aids;
  state.counters["airports"] = apt_lcl_max + 1;
  OGL_sbuf();
}
BENCHMARK(BM_tall_map_default_region_every_layer)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_highway_display_view(benchmark::State& state)
{
  if (!default_start()) {
    state.SkipWithError("no GL window, default aircraft or region");
    return;
  }
  one_slot(HITS_CODE);
  HITS_mode[0] = 0;
  for (auto _ : state) {
    update_panel();
    glFinish();
  }
  if (pln[0].ins_type[0] != HITS_CODE || HITS_mode[0] != 0 || mnw.win_x != 0 || mnw.win_y != 0)
    state.SkipWithError("the fixture changed");
  OGL_sbuf();
}
BENCHMARK(BM_highway_display_view)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
