// The scene frame driver: the order of its drawing hooks, the near and far
// planes read back from the projection, the camera's eye position, zoom and
// pitch folding, and in-flight refuelling.
#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_world.h"
#include "SCN_PLANES.h"
#include "SCN_START.h"
#include "test_KL_GRAPH_util.h"

namespace {

std::vector<int> hooks;
int refuse = -1;   // the hook code answered 0
int record_hook(int code)
{
  hooks.push_back(code);
  return code == refuse ? 0 : 1;
}

// A flying frame in the forward view, low over the region's middle, with
// every drawing switch on.
void flying_frame()
{
  KL_init_constants();
  clear_region_tables();   // no region loaded: nothing in the vector tables
  mnw.planet = 0;
  mnw.prd = 0.02f;
  env.lat_sou = 47, env.lon_wes = -123;
  env.local_y_vp = 0;
  con.view_type = 600;
  con.view_is_external = 0;
  con.zoom_act = con.zoom_req = 1;
  scn.FOV = 70;
  scn.FOV_offrat_lat = scn.FOV_offrat_vrt = 0;
  flt[0].x = 10, flt[0].y = 100, flt[0].z = -20;
  flt[0].psi = 33, flt[0].the = 2, flt[0].phi = 0;
  set.drawvectors = set.drawtlines = set.drawobs = set.drawcars = set.drawfires = 1;
  set.aglevel = 1;
  set.drawacf = 0;
  atm.vis_rep = 20000;
  atm.vis_frmult = 1;
  // Clear air: the layers stand well above the eye, so the flight
  // visibility is the reported one.
  for (int l = 0; l < ATM_CLOUD_LAYERS; l++)
    atm.cld_type[l] = 0, atm.base_h_MSL[l] = 3000, atm.tops_h_MSL[l] = 4000;
}

}  // namespace

TEST(SceneDriver, DrawingHooksRunInTheirOrderAndAnswersSkipOnlyTheirPasses)
{
  struct Case {
    int refused;
    int vectors; // the roads and wires settings
    std::vector<int> expected;
  } cases[] = {
      {-1, 1, {2, 6, 7, 4, 5, 3, 8, 9, 10, 11}},
      {2, 1, {2, 3, 8, 9, 10, 11}},     // terrain, vectors and airports skipped, 3 still called
      {10, 1, {2, 6, 7, 4, 5, 3, 8, 9, 10, 11}},   // no aircraft drawn, 11 still called
      {-1, 0, {2, 6, 7, 4, 5, 3, 8, 9, 10, 11}},   // no roads drawn, their hooks still sent
  };
  auto saved = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = record_hook;
  for (const Case& c : cases) {
    flying_frame();
    set.drawvectors = set.drawtlines = c.vectors;
    for (int frame = 0; frame < 2; frame++) {
      hooks.clear();
      refuse = c.refused;
      update_scene_3d();
      EXPECT_EQ(hooks, c.expected) << "refusing hook " << c.refused << ", vectors " << c.vectors
                                   << ", frame " << frame;
    }
  }
  KL_host.AVPDoDrawingHook = saved;
}

float projection_at_hook_2[16];
int grab_projection(int code)
{
  if (code == 2) glGetFloatv(GL_PROJECTION_MATRIX, projection_at_hook_2);
  return 1;
}

TEST(SceneDriver, NearAndFarPlanesReadBackFromTheProjection)
{
  struct Case {
    float height, near_m;
  } cases[] = {{20, 2}, {160, 10}};
  auto saved = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = grab_projection;
  for (const Case& c : cases) {
    flying_frame();
    flt[0].y = c.height;
    pln[0].peX = pln[0].peY = pln[0].peZ = 0;
    update_scene_3d();
    const float* P = projection_at_hook_2;
    EXPECT_NEAR(P[14] / (P[10] - 1), c.near_m, 2e-2f) << "eye " << c.height << " m up";
    EXPECT_NEAR(P[14] / (P[10] + 1), 40658.6f, 20.0f);
  }
  KL_host.AVPDoDrawingHook = saved;
}

float light0_at_hook_2[2][4];
int grab_light0(int code)
{
  if (code == 2) {
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, light0_at_hook_2[0]);
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, light0_at_hook_2[1]);
  }
  return 1;
}

// The sun's light thins with the air at the eye: with r the square root of
// the standard density over the sea-level one, light 0's ambient is the
// frame's ambient colour times clamp(r/2, 0, 0.5) and its diffuse the
// diffuse colour times clamp(1 - r/2, 0.5, 1).  At 11 000 m the standard
// atmosphere gives 0.36392 kg/m3 against 1.225: r = 0.54505, factors
// 0.27252 and 0.72748; at sea level both are 0.5.
TEST(SceneDriver, TheSunsLightThinsWithTheAirAtTheEye)
{
  const float ambient[3] = {0.2f, 0.4f, 0.6f}, diffuse[3] = {0.9f, 0.7f, 0.5f};
  struct Case {
    float height, ambient_k, diffuse_k;
  } cases[] = {{11000, 0.27252f, 0.72748f}, {0, 0.5f, 0.5f}};
  auto saved = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = grab_light0;
  for (const Case& c : cases) {
    flying_frame();
    // The same light colours in every row of the sky table, so the sun's
    // row does not matter; no tints.
    for (int r = 0; r < 10; r++)
      for (int k = 0; k < 3; k++) con.raw_lit_color[r][0][k] = ambient[k], con.raw_lit_color[r][1][k] = diffuse[k];
    rgb_gload = 1;
    set.drawgload = 0;
    atm.lightning_flashing = 0;
    flt[0].str_lite = 0;
    flt[0].v = 0;
    flt[0].y = c.height;
    pln[0].peX = pln[0].peY = pln[0].peZ = 0;
    update_scene_3d();
    ASSERT_NEAR(con.view_ele, c.height, 1);
    for (int k = 0; k < 3; k++) {
      EXPECT_NEAR(light0_at_hook_2[0][k], ambient[k] * c.ambient_k, 3e-4f) << "eye at " << c.height << " m";
      EXPECT_NEAR(light0_at_hook_2[1][k], diffuse[k] * c.diffuse_k, 3e-4f) << "eye at " << c.height << " m";
    }
    EXPECT_EQ(light0_at_hook_2[0][3], 1);
    EXPECT_EQ(light0_at_hook_2[1][3], 1);
  }
  KL_host.AVPDoDrawingHook = saved;
}

// An empty region: the cone refresh marks no local airport and leaves the
// traffic's field alone, and the tower view with no local airport keeps
// its eye where it is.
TEST(SceneDriver, AnEmptyRegionMarksNoAirportAndLeavesTheTowerEye)
{
  flying_frame();
  apt_lcl_max = -1;
  msc.loc_apt_wrl = msc.loc_apt_lcl = msc.loc_rwy_wrl = -1;
  msc.ai_apt_wrl_use = 7;
  for (int b : {0, 1, 3, 4}) env.boat_x[b] = env.boat_z[b] = -9.9e9f;
  for (int& a : apt_inrange) a = 0;
  mnw.cntr = 0;   // the first frames always refresh
  con.view_type = 614;
  con.view_is_external = 1;
  con.view_xyz[0] = 1234, con.view_xyz[1] = 250, con.view_xyz[2] = -4321;
  update_scene_3d();
  for (int l = 0; l < APT_LCL_CAP; l++) ASSERT_EQ(apt_inrange[l], 0) << "local airport " << l;
  EXPECT_EQ(msc.ai_apt_wrl_use, 7);
  EXPECT_EQ(msc.loc_apt_wrl, -1);
  EXPECT_FLOAT_EQ(con.view_xyz[0], 1234);
  EXPECT_FLOAT_EQ(con.view_xyz[1], 250);
  EXPECT_FLOAT_EQ(con.view_xyz[2], -4321);
}

TEST(SceneCamera, EyePositionZoomAndPitchFolding)
{
  KL_init_constants();
  mnw.planet = 0;
  struct EyeCase {
    float lat_sou, lon_wes, x, y, z, lat, lon, ele;
  } eyes[] = {
      {47, -123, 0, 0, 0, 48, -121.5f, 0},
      {-35, 17, 0, 1000, 0, -34, 18.5f, 1000},
  };
  for (const EyeCase& e : eyes) {
    env.lat_sou = e.lat_sou, env.lon_wes = e.lon_wes;
    con.view_xyz[0] = e.x, con.view_xyz[1] = e.y, con.view_xyz[2] = e.z;
    eye_position();
    EXPECT_NEAR(con.view_lat, e.lat, 1e-4f);
    EXPECT_NEAR(con.view_lon, e.lon, 1e-4f);
    EXPECT_NEAR(con.view_ele, e.ele, 0.05f);
  }
  // East of the centre the longitude grows, north the latitude.
  env.lat_sou = 47, env.lon_wes = -123;
  con.view_xyz[0] = 5000, con.view_xyz[1] = 0, con.view_xyz[2] = -5000;
  eye_position();
  EXPECT_GT(con.view_lon, -121.5f);
  EXPECT_GT(con.view_lat, 48);

  con.zoom_act = 1, con.zoom_req = 400;
  ease_zoom(0.05f);
  EXPECT_NEAR(con.zoom_act, 1.2f, 1e-5f);
  for (int k = 0; k < 2000; k++) {
    ease_zoom(0.05f);
    ASSERT_GE(con.zoom_act, 1);
    ASSERT_LE(con.zoom_act, 400);
  }
  con.zoom_req = 0.1f;
  for (int k = 0; k < 2000; k++) ease_zoom(0.05f);
  EXPECT_EQ(con.zoom_act, 1);

  struct FoldCase {
    float the, psi, phi, the_out, psi_out, phi_out;
  } folds[] = {
      {100, 33, 20, 80, 213, 160},
      {-100, 300, -10, -80, 120, 190},
      {45, 33, 20, 45, 33, 20},
  };
  for (const FoldCase& f : folds) {
    con.view_the = f.the, con.view_psi = f.psi, con.view_phi = f.phi;
    fold_view_angles();
    EXPECT_NEAR(con.view_the, f.the_out, 1e-4f);
    EXPECT_NEAR(con.view_psi, f.psi_out, 1e-4f);
    EXPECT_NEAR(con.view_phi, f.phi_out, 1e-4f);
  }
}

TEST(SceneDriver, RefuellingFillsEachTankItsShareWithinFiveMetres)
{
  KL_init_constants();
  for (int p = 0; p < 2; p++) {
    pln[p].has_refuel = 1;
    pln[p].refuel_X = pln[p].refuel_Y = pln[p].refuel_Z = 0;
    flt[p].the = flt[p].psi = flt[p].phi = 0;
  }
  flt[0].x = 100, flt[0].y = 500, flt[0].z = 40;
  flt[1].x = 103, flt[1].y = 502, flt[1].z = 41;   // 3.7 m apart
  pln[0].num_tanks = 2;
  pln[0].m_fuel_tot = 1000;
  pln[0].tank_rat[0] = 0.5f, pln[0].tank_rat[1] = 0.5f, pln[0].tank_rat[2] = 0;
  flt[0].m_fuel[0] = 100, flt[0].m_fuel[1] = 499, flt[0].m_fuel[2] = 7;
  refuel_from_tanker(0.1f);
  EXPECT_NEAR(flt[0].m_fuel[0], 102.786f, 2e-3f);
  EXPECT_NEAR(flt[0].m_fuel[1], 500, 1e-4f) << "held to its share of the capacity";
  EXPECT_EQ(flt[0].m_fuel[2], 7) << "a tank beyond num_tanks gets nothing";
  flt[1].x = 110;   // 10 m apart: no fuel
  refuel_from_tanker(0.1f);
  EXPECT_NEAR(flt[0].m_fuel[0], 102.786f, 2e-3f);
}

namespace {

// Lit pixels of the frame update_scene_3d leaves, over the whole window.
long lit_pixels(std::vector<unsigned char>& px)
{
  px.assign(1024 * 768 * 3, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  long lit = 0;
  for (size_t k = 0; k < px.size(); k += 3) lit += px[k] + px[k + 1] + px[k + 2] > 24;
  return lit;
}

// The default airliner into slot 0, once.
void load_default_airliner()
{
  static bool loaded = false;
  if (loaded) return;
  std::string path = std::string(AV_DATA_DIR) + "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";
  for (char& c : path)
    if (c == '/') c = ':';
  snprintf(set.plane_path[0], KL_STR, "%s", path.c_str());
  snprintf(set.plane_name[0], KL_STR, "%s", "Airliner-400.acf");
  load_plane(0);
  ASSERT_TRUE(load_plane_ok(0));
  loaded = true;
}

}  // namespace

// The default airliner in the forward view without the panel, its seat put
// above the middle of its fuselage as in an open cockpit so that its own
// airframe lies ahead of the eye: the model is drawn only when the aircraft
// asks for it in the forward views, and mostly in the lower half of the view.
TEST(SceneDriver, TheForwardViewDrawsTheOwnCockpitModelWhenTheAircraftAsks)
{
  flying_frame();
  load_default_airliner();
  flying_frame();
  con.view_type = 601;
  flt[0].y = 3000;   // far above the ground: only the model can light a pixel
  memset(con.raw_sky_color, 0, sizeof con.raw_sky_color);   // and the sky is black
  pln[0].peX = 0, pln[0].peY = 6, pln[0].peZ = 0;
  pln[0].draw_geo_side_views = 0;
  std::vector<unsigned char> px;
  long lit[2], upper[2];
  for (int asked = 0; asked < 2; asked++) {
    pln[0].draw_geo_frnt_views = asked;
    update_scene_3d();
    lit[asked] = lit_pixels(px);
    upper[asked] = 0;
    for (int y = 384; y < 768; y++)
      for (int x = 0; x < 1024; x++) {
        const unsigned char* q = &px[((size_t)y * 1024 + x) * 3];
        upper[asked] += q[0] + q[1] + q[2] > 24;
      }
  }
  EXPECT_LT(lit[0], 1000) << "the own model drawn though the aircraft does not ask";
  EXPECT_GT(lit[1], lit[0] + 1024 * 768 / 50) << "the own model is not drawn";
  // The fuselage lies below the seat: most of it in the lower half.
  EXPECT_GT(lit[1] - upper[1], 2 * upper[1]) << "the model is not below the eye";
}

// The default airliner seen from 80 m behind and 10 m above: a plugin that
// answers drawing hook 10 with 0 takes the aircraft away, and hook 11 is
// still called.
TEST(SceneDriver, AnsweringHookTenZeroLeavesOutTheAircraft)
{
  flying_frame();
  load_default_airliner();
  flying_frame();
  flt[0].psi = flt[0].the = flt[0].phi = 0;
  flt[0].x = 10, flt[0].y = 100, flt[0].z = -20;
  rgb_gload = 1;
  // One frame puts the light and the fog of the scene in place, the light
  // bright.
  for (int r = 0; r < 10; r++)
    for (int k = 0; k < 3; k++) con.raw_lit_color[r][0][k] = 0.5f, con.raw_lit_color[r][1][k] = 0.8f;
  update_scene_3d();
  atm.vis_flight = 20000;
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 1e6f);
  glFogf(GL_FOG_END, 2e6f);
  auto saved = KL_host.AVPDoDrawingHook;
  KL_host.AVPDoDrawingHook = record_hook;
  std::vector<unsigned char> px;
  long lit[2];
  for (int answer = 0; answer < 2; answer++) {
    refuse = answer ? -1 : 10;
    hooks.clear();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float eye[3] = {flt[0].x, flt[0].y + 10, flt[0].z + 80};
    set_scene_camera(eye, 0, -7, 0);
    plot_planes_ext(0, 0);
    lit[answer] = lit_pixels(px);
    EXPECT_EQ(hooks, (std::vector<int>{10, 11})) << "hook 10 answered " << answer;
  }
  KL_host.AVPDoDrawingHook = saved;
  EXPECT_GT(lit[1], 2000) << "the aircraft is not drawn at all";
  EXPECT_EQ(lit[0], 0) << "the aircraft drawn though the plugin took hook 10";
}

// Above an overcast the dome's lower rings show the layer's top in the
// horizon colour of the sky seen from under an overcast; without an
// overcast below, or from under its middle, they keep the frame's horizon.
TEST(SceneDriver, TheDomeBelowTheHorizonShowsAnOvercastUnderTheEye)
{
  const float clear_horizon[3] = {0.3f, 0.6f, 0.8f}, overcast_horizon[3] = {0.9f, 0.2f, 0.55f};
  for (int r = 0; r < 10; r++)
    for (int b = 0; b < 10; b++)
      for (int k = 0; k < 3; k++) {
        const bool under = r >= 4 && r <= 7;
        con.raw_sky_color[r][b][k] = b == 0 ? (under ? overcast_horizon : clear_horizon)[k] : 0.1f + 0.05f * k;
        con.raw_lit_color[r][0][k] = con.raw_lit_color[r][1][k] = 0.5f;
        con.raw_wat_color[r][k] = 0.2f;
      }
  struct Case {
    int type;
    float eye_y;
    const float* expected;
  } cases[] = {
      {CLD_OVERCAST, 2000, overcast_horizon},   // far above the layer's top
      {CLD_OVERCAST, 760, overcast_horizon},    // above its middle, inside its top edge
      {CLD_BROKEN, 2000, clear_horizon},        // broken clouds are no floor
  };
  for (const Case& c : cases) {
    flying_frame();
    rgb_gload = 1;
    set.drawgload = 0;
    pln[0].draw_geo_frnt_views = 0;
    flt[0].y = c.eye_y;
    flt[0].the = -70, flt[0].phi = 0;
    atm.cld_type[0] = c.type, atm.base_h_MSL[0] = 500, atm.tops_h_MSL[0] = 900;
    update_scene_3d();
    unsigned char px[3];
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The bottom row looks 70 degrees or more below the horizon, wherever
    // the head-up box puts the view's centre.
    glReadPixels(512, 5, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(px[k], 255 * c.expected[k], 1.5) << "layer type " << c.type << ", eye " << c.eye_y
                                                   << " m, channel " << k;
  }
}

// With the bottom 300 rows to be covered by the panel's background, the
// scene leaves them as they were (the background will draw over them) and
// draws the rest as it would whole; the scissor is off again for the panel.
TEST(SceneDriver, RowsTheBackgroundWillCoverAreLeftOut)
{
  const float sky[3] = {0.3f, 0.6f, 0.8f};
  for (int r = 0; r < 10; r++)
    for (int b = 0; b < 10; b++)
      for (int k = 0; k < 3; k++) {
        con.raw_sky_color[r][b][k] = b == 0 ? sky[k] : 0.1f + 0.05f * k + 0.02f * b;
        con.raw_lit_color[r][0][k] = con.raw_lit_color[r][1][k] = 0.5f;
        con.raw_wat_color[r][k] = 0.2f;
      }
  std::vector<unsigned char> px[2];
  for (int covered = 0; covered < 2; covered++) {
    flying_frame();
    mnw.prd = 0;   // the same frame twice
    rgb_gload = 1;
    set.drawgload = 0;
    pln[0].draw_geo_frnt_views = 0;
    flt[0].the = -10;   // the horizon, with sky above and below it, in the kept rows
    KL_scene_covered_rows = covered ? 300 : 0;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);   // what the buffers held before the frame
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    update_scene_3d();
    KL_scene_covered_rows = 0;
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "the scissor is left on for the panel";
    px[covered].resize(1024 * 768 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, px[covered].data());
  }
  long lit_below = 0, lit_whole_below = 0, differ_above = 0;
  for (size_t k = 0; k < px[0].size(); k++) {
    const bool below = k < (size_t)300 * 1024 * 3;
    if (below) lit_below += px[1][k] != 0, lit_whole_below += px[0][k] != 0;
    else differ_above += px[0][k] != px[1][k];
  }
  EXPECT_GT(lit_whole_below, 300 * 1024) << "the whole frame draws the bottom rows";
  EXPECT_EQ(lit_below, 0) << "the covered rows are drawn";
  EXPECT_EQ(differ_above, 0) << "the kept rows differ from the whole frame's";
}

// The frame shows the same whatever the buffers held before it, colour and
// depth, and the dome fills the window with sky in the forward view and in
// the cockpit views turned to the side and to the rear (the strip faces the
// eye, not the aircraft's nose): nothing is left in the clear colour.
TEST(SceneDriver, TheFrameDoesNotShowWhatTheBuffersHeldBefore)
{
  for (int r = 0; r < 10; r++)
    for (int b = 0; b < 10; b++)
      for (int k = 0; k < 3; k++) {
        con.raw_sky_color[r][b][k] = 0.1f + 0.05f * k + 0.04f * b;
        con.raw_lit_color[r][0][k] = con.raw_lit_color[r][1][k] = 0.5f;
        con.raw_wat_color[r][k] = 0.2f;
      }
  for (int view : {600, 607, 610}) {
    std::vector<unsigned char> px[2];
    std::vector<GLuint> depth[2];
    for (int k = 0; k < 2; k++) {
      flying_frame();
      mnw.prd = 0;   // the same frame twice
      rgb_gload = 1;
      set.drawgload = 0;
      pln[0].draw_geo_frnt_views = pln[0].draw_geo_side_views = 0;
      con.view_type = view;
      glDisable(GL_SCISSOR_TEST);
      glDepthMask(1);
      glClearColor(k ? 0.0f : 1.0f, 0, k ? 0.0f : 1.0f, 1);
      glClearDepth(k ? 1.0 : 0.5);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glClearColor(0, 0, 0, 1);
      glClearDepth(1);
      update_scene_3d();
      px[k].resize(1024 * 768 * 3);
      depth[k].resize(1024 * 768);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, px[k].data());
      glReadPixels(0, 0, 1024, 768, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depth[k].data());
    }
    long magenta = 0, bare = 0;
    for (size_t i = 0; i < px[0].size(); i += 3) {
      magenta += px[0][i] > 200 && px[0][i + 1] < 50 && px[0][i + 2] > 200;
      bare += px[1][i] == 0 && px[1][i + 1] == 0 && px[1][i + 2] == 0;
    }
    EXPECT_EQ(magenta, 0) << "view " << view;
    EXPECT_EQ(bare, 0) << "view " << view << ": pixels left in the clear colour";
    EXPECT_TRUE(px[0] == px[1]) << "view " << view << ": the colour differs";
    EXPECT_TRUE(depth[0] == depth[1]) << "view " << view << ": the depth differs";
  }
}
