// test_P_HITS.cpp -- the synthetic-view displays: two highway displays
// starting one in the view and one in the map and keeping their own modes,
// the altimeter setting in hectopascals, the weapon the TV display looks
// from and its steering square, and, read back from the window, sky above
// and terrain below in the view, with the panel's projection and drawing
// state handed back as they were.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_world.h"
#include "KL_TYPES_wpn.h"
#include "Kl_MNW.h"
#include "P_EFIS.h"
#include "P_HITS.h"
#include "P_SPRITE_table.h"
#include "P_UPDATE.h"
#include "test_KL_GRAPH_util.h"

namespace {

constexpr float OX = 400, OY = 420;   // the first slot's origin

void empty_panel()
{
  acft_struct& a = pln[0];
  for (int s = 0; s < ACF_PANEL_SLOTS; s++) {
    a.ins_type[s] = -1;
    a.ins_size[s] = 1;
    a.ins_x[s] = a.ins_y[s] = 0;
  }
}

void solid_tex(int index, int w, unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
  std::vector<unsigned char> px((size_t)w * w * 4);
  for (size_t k = 0; k < px.size(); k += 4) px[k] = r, px[k + 1] = g, px[k + 2] = b, px[k + 3] = a;
  OGL_load_tex("fixture", index, 0, GL_RGBA, w, w, px.data());
  glBindTexture(GL_TEXTURE_2D, (unsigned int)index);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// The panel sheets transparent but for the map's aircraft symbol in red.
void sheets()
{
  std::vector<unsigned char> px(SPRITE_SHEET * SPRITE_SHEET * 4, 0);
  const needle_sprite& n = kNeedles[60 - NEEDLE_KIND_LO];
  for (int t = n.t1; t < n.t2; t++)
    for (int s = n.s1; s < n.s2; s++) {
      unsigned char* p = &px[(size_t)(t * SPRITE_SHEET + s) * 4];
      p[0] = 255, p[3] = 255;
    }
  for (int t : {302, 303, 304, 305}) {
    OGL_load_tex("sheet", t, 0, GL_RGBA, SPRITE_SHEET, SPRITE_SHEET, px.data());
    glBindTexture(GL_TEXTURE_2D, (unsigned int)t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  for (int t : {300, 307, 308}) solid_tex(t, 8, 0, 0, 0, 0);
}

// A flat region 200 m a cell about the origin, all dry, and the terrain
// sheets: orange for dry land, blue-grey for water.
void flat_region()
{
  mnw.lox = -45000, mnw.hix = 45000, mnw.loz = -40000, mnw.hiz = 40000;
  for (int i = 0; i < REGN_NODES_I; i++)
    for (int j = 0; j < REGN_NODES_J; j++) {
      planexyz[i][j][0] = mnw.lox + 200.0f * (float)i;
      planexyz[i][j][1] = 0;
      planexyz[i][j][2] = mnw.hiz - 200.0f * (float)j;
      planenrml[i][j][0] = planenrml[i][j][2] = 0;
      planenrml[i][j][1] = 1;
      landuse[i][j] = 0;
    }
  solid_tex(130, 8, 230, 130, 0, 255);
  solid_tex(131, 8, 60, 60, 90, 255);
}

bool red(rgb_px p) { return p.r > 128 && p.g < 60 && p.b < 60; }

int red_count(int cx, int cy, int R)
{
  int n = 0;
  for (int y = cy - R; y <= cy + R; y++)
    for (int x = cx - R; x <= cx + R; x++) n += red(read_px(x, y));
  return n;
}

// Share of the pixels of a band (program units about the slot) passing `is`.
template <class F>
double share(float ox, float oy, float x0, float x1, float y0, float y1, F is)
{
  const int w = (int)(x1 - x0), h = (int)(y1 - y0);
  std::vector<unsigned char> v((size_t)w * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels((int)(ox + x0), (int)(oy + y0), w, h, GL_RGBA, GL_UNSIGNED_BYTE, v.data());
  int n = 0;
  for (size_t k = 0; k < v.size(); k += 4) n += is(rgb_px{v[k], v[k + 1], v[k + 2]});
  return (double)n / (w * h);
}

class Hits : public ::testing::Test {
 protected:
  void SetUp() override
  {
    clear_frame();
    empty_panel();
    panel_handlers = panel_handlers_default;
    KL_init_constants();
    mnw.planet = 0;
    env.lat_sou = 33, env.lon_wes = -118;
    set.battery = 1, set.avionics = 1, set.warn_text = 0;
    set.map_is_map = 1, set.map_ran_sel = 1;
    set.bom_armed = 1;
    set.hud_brt = 1;
    mnw.menu_up = -1;
    mnw.mx = mnw.my = -999;
    mnw.mouse_clicked = mnw.now_dragging = 0;
    mnw.tres = 0;
    msc.show_hotspots = 0;
    scn.FOV = 70;
    con.zoom_act = 1;
    clear_world_tables(0);
    memset(&nav, 0, sizeof nav);
    memset(&flt[0], 0, sizeof flt[0]);
    flt[0].ENGN_bat_volt[0] = 1;
    pln[0].num_engines = 1;
    flt[0].i = 225, flt[0].j = 200;
    flt[0].y = 1000;
    con.view_xyz[0] = 0, con.view_xyz[1] = 1000, con.view_xyz[2] = 0;
    for (int p = 1; p < ACFT_SLOTS; p++) flt[p].x = flt[p].z = 1e6f;   // no traffic in view
    memset(wpn[0], 0, sizeof wpn[0]);
    HITS_mode[0] = 0, HITS_mode[1] = 1;
    sheets();
    flat_region();
  }
  void TearDown() override
  {
    panel_handlers = panel_handlers_default;
    ins_type = -1;
    memset(wpn[0], 0, sizeof wpn[0]);
    HITS_mode[0] = 0, HITS_mode[1] = 1;
  }
  static void slot(int s, int code, float x, float y)
  {
    pln[0].ins_type[s] = code;
    pln[0].ins_x[s] = x;
    pln[0].ins_y[s] = y;
  }
  static void click(float x, float y)
  {
    mnw.mx = x, mnw.my = y;
    mnw.mouse_clicked = mnw.now_dragging = 1;
    update_panel();
    mnw.mouse_clicked = mnw.now_dragging = 0;
    mnw.mx = mnw.my = -999;
  }
};

}  // namespace

TEST_F(Hits, TwoDisplaysStartInViewAndMapAndKeepTheirOwnModes)
{
  EXPECT_EQ(HITS_mode[0], 0);
  EXPECT_EQ(HITS_mode[1], 1);
  const float X2 = 780;
  slot(0, HITS_CODE, OX, OY);
  slot(1, HITS_CODE, X2, OY);
  // The map page puts the aircraft symbol 0.15 of its 256 height up from
  // its bottom at -118.
  const float sym_y = OY - 118 + 0.15f * 256;
  auto map_shown = [&](float x) { return red_count((int)x, (int)lroundf(sym_y), 12) > 40; };
  clear_frame();
  update_panel();
  EXPECT_FALSE(map_shown(OX)) << "the first display starts in the view";
  EXPECT_TRUE(map_shown(X2)) << "the second starts on the map";

  click(OX - 54, OY - 150);   // the first display's map key
  EXPECT_EQ(HITS_mode[0], 1);
  EXPECT_EQ(HITS_mode[1], 1);
  click(X2 - 88, OY - 150);   // the second's view key
  EXPECT_EQ(HITS_mode[0], 1);
  EXPECT_EQ(HITS_mode[1], 0);
  clear_frame();
  update_panel();
  EXPECT_TRUE(map_shown(OX));
  EXPECT_FALSE(map_shown(X2));

  // No avionics: blank, and the keys are dead.
  set.avionics = 0;
  click(OX - 88, OY - 150);
  EXPECT_EQ(HITS_mode[0], 1);
  clear_frame();
  update_panel();
  EXPECT_FALSE(map_shown(OX));
}

TEST_F(Hits, ViewShowsSkyAboveAndTerrainBelow)
{
  slot(0, HITS_CODE, OX, OY);
  clear_frame();
  update_panel();
  // The view window spans -83..83 by -10..138: level flight at 1000 m over
  // flat land, the horizon across its middle.
  auto sky = [](rgb_px p) { return p.b > p.r + 20 && p.b > p.g; };
  auto land = [](rgb_px p) { return p.r > p.b + 60 && p.r > p.g; };
  EXPECT_GT(share(OX, OY, -60, 60, 120, 134, sky), 0.8);
  EXPECT_GT(share(OX, OY, -60, 60, -8, 4, land), 0.8);
  // Outside the window the panel is untouched.
  EXPECT_EQ(share(OX, OY, -60, 60, 140, 150, [](rgb_px p) { return p.r + p.g + p.b > 0; }), 0);

  // Rolled onto its back the picture turns over.
  flt[0].phi = 180;
  clear_frame();
  update_panel();
  EXPECT_GT(share(OX, OY, -60, 60, 120, 134, land), 0.8);
  EXPECT_GT(share(OX, OY, -60, 60, -8, 4, sky), 0.8);
}

TEST_F(Hits, ProjectionAndStateComeBackAsTheyWere)
{
  // A 2-D quad drawn after the display lands where it lands without it.
  auto quad_box = [](int* x0, int* y0, int* x1, int* y1) {
    OGL_fillrect(73, 1, OX - 30.0f, OY + 20.0f, 40, 25);
    *x0 = *y0 = 9999, *x1 = *y1 = -1;
    for (int y = (int)OY; y < (int)OY + 70; y++)
      for (int x = (int)OX - 50; x < (int)OX + 30; x++)
        if (red(read_px(x, y))) {
          *x0 = std::min(*x0, x), *y0 = std::min(*y0, y);
          *x1 = std::max(*x1, x), *y1 = std::max(*y1, y);
        }
  };
  clear_frame();
  int a0, b0, a1, b1;
  quad_box(&a0, &b0, &a1, &b1);
  ASSERT_LT(a0, a1);

  for (int on = 0; on < 2; on++) {
    clear_frame();
    if (on) OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_ON, BLEND_ON, DTEST_ON, DWRITE_ON);
    else OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_OFF, DWRITE_OFF);
    glDepthFunc(GL_LEQUAL);
    GLfloat proj0[16], fog0[2];
    glGetFloatv(GL_PROJECTION_MATRIX, proj0);
    glGetFloatv(GL_FOG_START, &fog0[0]);
    glGetFloatv(GL_FOG_END, &fog0[1]);
    const int units0 = num_texes;
    ins_type = HITS_CODE;
    ins_size = 1;
    mnw.win_x = OX, mnw.win_y = OY;
    update_HITS(0);
    EXPECT_EQ(mnw.win_x, OX);
    EXPECT_EQ(mnw.win_y, OY);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), on) << on;
    EXPECT_EQ(glIsEnabled(GL_FOG), on) << on;
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), on) << on;
    EXPECT_EQ(glIsEnabled(GL_POLYGON_OFFSET_FILL), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_TRUE);
    EXPECT_EQ(num_texes, units0);
    GLint func;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LEQUAL);
    GLfloat proj1[16], fog1[2];
    glGetFloatv(GL_PROJECTION_MATRIX, proj1);
    glGetFloatv(GL_FOG_START, &fog1[0]);
    glGetFloatv(GL_FOG_END, &fog1[1]);
    for (int k = 0; k < 16; k++) EXPECT_EQ(proj1[k], proj0[k]) << k;
    EXPECT_EQ(fog1[0], fog0[0]);
    EXPECT_EQ(fog1[1], fog0[1]);
    mnw.win_x = mnw.win_y = 0;
    int c0, d0, c1, d1;
    quad_box(&c0, &d0, &c1, &d1);
    EXPECT_EQ(c0, a0) << on;
    EXPECT_EQ(d0, b0) << on;
    EXPECT_EQ(c1, a1) << on;
    EXPECT_EQ(d1, b1) << on;
  }
  ins_type = -1;
}

TEST_F(Hits, AltimeterSettingInHectopascalsWithTheMetricSetting)
{
  EXPECT_NEAR(hits_baro(29.92f, 1), 1013.0, 0.05);   // shown as 1013
  EXPECT_NEAR(hits_baro(29.92f, 0), 2992, 0.01);
  EXPECT_NEAR(hits_baro(31.00f, 1), 1049.6, 0.1);
}

TEST_F(Hits, TvLooksFromTheLastGuidedStationAndAFiringOneWins)
{
  const struct {
    int types[4];   // stations 2, 5, 9 and 17
    int firing[4];
    int want;
  } cases[] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}, -1},
      {{8, 19, 3, 4}, {1, 1, 0, 0}, -1},      // armed, but nothing TV-guided
      {{14, 0, 21, 0}, {0, 0, 0, 0}, 9},      // the last TV-guided station
      {{14, 0, 21, 8}, {1, 0, 0, 1}, 2},      // the firing one wins over station 9
      {{21, 14, 14, 0}, {1, 1, 0, 0}, 5},     // the last of the firing ones
      {{14, 0, 0, 0}, {0, 0, 0, 0}, 2},
  };
  const int at[4] = {2, 5, 9, 17};
  for (const auto& c : cases) {
    memset(wpn[0], 0, sizeof wpn[0]);
    for (int k = 0; k < 4; k++) wpn[0][at[k]].type = c.types[k], wpn[0][at[k]].is_firing = c.firing[k];
    EXPECT_EQ(hits_tv_station(0), c.want) << c.types[0] << " " << c.types[1] << " " << c.types[2];
  }
  // Station 24, the designer's record, is never looked from.
  memset(wpn[0], 0, sizeof wpn[0]);
  wpn[0][24].type = 14;
  EXPECT_EQ(hits_tv_station(0), -1);
}

TEST_F(Hits, SteeringSquareCommandsTheWeapon)
{
  const struct {
    float px, py;
    int steered;
    float rudd, elev;
  } cases[] = {
      {9, -62, 1, 1, 0},      {-4.5f, -62, 1, -0.5f, 0}, {0, -53, 1, 0, -1}, {0, -71, 1, 0, 1},
      {15, -77, 1, 1, 1},     {-14, -50, 1, -1, -1},     {15.5f, -62, 0, 0.3f, 0.3f},
      {0, -46, 0, 0.3f, 0.3f}, {-16, -62, 0, 0.3f, 0.3f},
  };
  for (const auto& c : cases) {
    wepn_struct& w = wpn[0][3];
    w.rudd_rat = w.elev_rat = 0.3f;
    EXPECT_EQ(hits_tv_steer(w, c.px, c.py), c.steered) << c.px << ", " << c.py;
    EXPECT_NEAR(w.rudd_rat, c.rudd, 1e-5) << c.px << ", " << c.py;
    EXPECT_NEAR(w.elev_rat, c.elev, 1e-5) << c.px << ", " << c.py;
  }
}

TEST_F(Hits, TvDisplayDrawsAndSteersOnlyWithItsWeaponArmed)
{
  slot(0, WEAPON_TV_CODE, OX, OY);
  wepn_struct& w = wpn[0][6];
  w.type = 14;
  w.x = 0, w.y = 800, w.z = 0, w.i = 225, w.j = 200;
  auto drag = [&](float dx) {
    w.rudd_rat = w.elev_rat = 0;
    mnw.mx = OX + dx, mnw.my = OY - 62;
    mnw.now_dragging = 1;
    clear_frame();
    update_panel();
    mnw.now_dragging = 0;
    return w.rudd_rat;
  };
  auto sky = [](rgb_px p) { return p.b > p.r + 20 && p.b > p.g; };
  EXPECT_EQ(drag(9), 1);
  EXPECT_GT(share(OX, OY, -50, 50, 40, 50, sky), 0.8) << "the weapon's view, window -42..52";
  EXPECT_EQ(drag(-18), 0) << "outside the square";
  // With no seeker picture the screen says why, in the middle of its
  // window: the texts drawn are caught as the layout draws them.
  static std::vector<std::string> said;
  static std::vector<float> at;
  OGL_text_trace = [](const char* text, int, int number, const float box[4]) {
    if (number || !text) return;
    said.push_back(text);
    at.assign(box, box + 4);
  };
  said.clear();
  set.bom_armed = 0;
  EXPECT_EQ(drag(9), 0);
  EXPECT_EQ(share(OX, OY, -50, 50, 40, 50, sky), 0) << "no picture when not armed";
  EXPECT_EQ(said, std::vector<std::string>{"WEAPONS SAFE"});
  ASSERT_EQ(at.size(), 4u);
  // The box is from the slot's origin.
  EXPECT_NEAR((at[0] + at[2]) / 2, 0, 1) << "centred";
  EXPECT_TRUE(at[1] > -42 && at[3] < 52) << at[1] << " .. " << at[3];
  said.clear();
  set.bom_armed = 1;
  w.type = 8;   // not TV-guided
  EXPECT_EQ(drag(9), 0);
  EXPECT_EQ(said, std::vector<std::string>{"NO TV WEAPON"});
  said.clear();
  set.avionics = 0;
  drag(9);
  EXPECT_TRUE(said.empty()) << "a dark screen without power";
  OGL_text_trace = nullptr;
}
