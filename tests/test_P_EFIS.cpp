// test_P_EFIS.cpp -- the glass-cockpit maps and elements: ranges and their
// keys, the hand-over to the HSI, the failure that blanks the maps, the
// traffic colours and the alert tone on its rising edge, the visibility
// test, the wind, track and arrival-time readouts, the layer switches, and,
// read back from the window, the map symbols, the last fix, the route
// near the equator and the ship symbol where a transform worked in the
// test puts them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "FUNCT_local.h"
#include "KL_BITMAP.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "P_EFIS.h"
#include "P_SPRITE_table.h"
#include "P_UPDATE.h"
#include "test_KL_GRAPH_util.h"

namespace {

constexpr double NM = 1852.0;
constexpr float OX = 500, OY = 300;   // the slot's origin on the screen

void empty_panel()
{
  acft_struct& a = pln[0];
  for (int s = 0; s < ACF_PANEL_SLOTS; s++) {
    a.ins_type[s] = -1;
    a.ins_size[s] = 1;
    a.ins_x[s] = a.ins_y[s] = 0;
    a.ins_delx[s] = a.ins_dely[s] = 0;
  }
}

struct texrect {
  int s0, t0, s1, t1;   // texels, half-open
};

// Every panel sheet transparent but for the given rectangles, opaque red
// (white with `white`); the compass cards likewise clear.
void sheets_with(std::initializer_list<texrect> rects, bool white = false)
{
  static std::vector<unsigned char> px;
  px.assign(SPRITE_SHEET * SPRITE_SHEET * 4, 0);
  for (const texrect& r : rects)
    for (int t = r.t0; t < r.t1; t++)
      for (int s = r.s0; s < r.s1; s++) {
        unsigned char* p = &px[(size_t)(t * SPRITE_SHEET + s) * 4];
        p[0] = 255, p[3] = 255;
        if (white) p[1] = p[2] = 255;
      }
  for (int t : {302, 303, 304, 305}) {
    OGL_load_tex("sheet", t, 0, GL_RGBA, SPRITE_SHEET, SPRITE_SHEET, px.data());
    glBindTexture(GL_TEXTURE_2D, (unsigned int)t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  static std::vector<unsigned char> clear(SPRITE_SHEET * SPRITE_SHEET * 4, 0);
  for (int t : {300, 307, 308}) OGL_load_tex("clear", t, 0, GL_RGBA, SPRITE_SHEET, SPRITE_SHEET, clear.data());
}

texrect symbol_rect(int type)
{
  int s0 = 0, t0 = 0;
  EXPECT_TRUE(nav_symbol_cell(type, &s0, &t0));
  return {s0, t0, s0 + MAP_SYMBOL_TEXELS, t0 + MAP_SYMBOL_TEXELS};
}

texrect needle_rect(int kind)
{
  const needle_sprite& n = kNeedles[kind - NEEDLE_KIND_LO];
  return {n.s1, n.t1, n.s2, n.t2};
}

bool red(rgb_px p) { return p.r > 128 && p.g < 60 && p.b < 60; }
// A white cell drawn in the maps' text colours: white or bright green.
bool bright(rgb_px p) { return p.g > 200; }

struct blob {
  double x, y;
  int count;
};
// Centre of the pixels passing `is` (red ones by default) in the box of
// half-size R about (cx, cy).
blob red_blob(int cx, int cy, int R = 10, bool (*is)(rgb_px) = red)
{
  const int W = 2 * R + 1;
  std::vector<unsigned char> v((size_t)W * W * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(cx - R, cy - R, W, W, GL_RGBA, GL_UNSIGNED_BYTE, v.data());
  blob b{0, 0, 0};
  for (int j = 0; j < W; j++)
    for (int i = 0; i < W; i++) {
      const unsigned char* p = &v[(size_t)(j * W + i) * 4];
      if (!is({p[0], p[1], p[2]})) continue;
      b.x += cx - R + i + 0.5;
      b.y += cy - R + j + 0.5;
      b.count++;
    }
  if (b.count) b.x /= b.count, b.y /= b.count;
  return b;
}

// The position, in degrees, of a local point (x east, z south, m) on the
// sphere the map's symbols are placed on.
void latlon_of(double x, double z, float* lat, float* lon)
{
  float el;
  latlonel_with_xyz(lat, lon, &el, x, 0, z);
}

class Efis : public ::testing::Test {
 protected:
  void SetUp() override
  {
    clear_frame();
    empty_panel();
    panel_handlers = panel_handlers_default;
    KL_init_constants();
    mnw.planet = 0;
    env.lat_sou = 33, env.lon_wes = -118;
    set.battery = 1;
    set.avionics = 1;
    set.warn_text = 0;
    set.map_is_map = 1;
    set.map_ran_sel = 1;
    set.drawships = 0;
    mnw.menu_up = -1;
    mnw.mx = mnw.my = -999;
    mnw.mouse_clicked = mnw.now_dragging = 0;
    mnw.tres = 0;
    mnw.mag_var = 0;
    msc.show_hotspots = 0;
    atm.rain = 0;
    net.use_ip[0] = 0;
    clear_world_tables(0);
    memset(&nav, 0, sizeof nav);
    memset(&flt[0], 0, sizeof flt[0]);
    flt[0].ENGN_bat_volt[0] = 1;
    pln[0].num_engines = 1;
    for (int p = 1; p < ACFT_SLOTS; p++) {   // the other aircraft far away
      flt[p].x = 1e6f * (float)p;
      flt[p].z = 1e6f;
      flt[p].y = 0;
    }
    EFIS_wxr = EFIS_tcas = EFIS_apt = EFIS_wpt = EFIS_vor = EFIS_ndb = 1;
    arg_mode = EFIS_MODE_ARC;
    o_tcas_alert = 0;
    sheets_with({});
  }
  void TearDown() override
  {
    panel_handlers = panel_handlers_default;
    ins_type = -1;
    clear_world_tables(0);
    for (int p = 1; p < ACFT_SLOTS; p++) memset(&flt[p], 0, sizeof flt[p]);
  }
  static void slot(int s, int code, float x = OX, float y = OY)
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

int g_hsi_calls;
void hsi_recorder(int) { g_hsi_calls++; }

}  // namespace

// ---------------------------------------------------------------------------
// Ranges, hand-over and failures
// ---------------------------------------------------------------------------

TEST_F(Efis, RangeSelectionDoublesFromTenMilesAndIsHeld)
{
  const struct { int sel; float nm; } cases[] = {
      {0, 10}, {1, 20}, {2, 40}, {3, 80}, {4, 160}, {5, 320}, {6, 640}, {-1, 10}, {7, 640}, {99, 640}};
  for (const auto& c : cases) EXPECT_EQ(efis_range_nm(c.sel), c.nm) << c.sel;
}

TEST_F(Efis, SmallMapKeysSetTheModeAndStepTheRangeWithinItsEnds)
{
  slot(0, EFIS_SMALL_MAP);
  set.map_ran_sel = 0;
  click(OX + 38, OY - 18);   // lower at 10 nm
  EXPECT_EQ(set.map_ran_sel, 0);
  click(OX + 38, OY - 32);
  EXPECT_EQ(set.map_ran_sel, 1);
  set.map_ran_sel = 6;
  click(OX + 38, OY - 32);   // raise at 640 nm
  EXPECT_EQ(set.map_ran_sel, 6);
  click(OX + 38, OY - 18);
  EXPECT_EQ(set.map_ran_sel, 5);
  const struct { float y; int mode; } keys[] = {{29, 0}, {-1, 2}, {14, 1}};
  for (const auto& k : keys) {
    click(OX + 38, OY + k.y);
    EXPECT_EQ(arg_mode, k.mode) << k.y;
  }
  // Without avionics the keys are not read.
  set.avionics = 0;
  click(OX + 38, OY + 29);
  EXPECT_EQ(arg_mode, 1);
}

TEST_F(Efis, MapSettingHandsTallAndShortMapsToTheHsiBeforeAnyTest)
{
  panel_handlers.DG_HSI = hsi_recorder;
  const struct {
    int code, is_map, avionics, failed, calls;
  } cases[] = {
      {185, 0, 0, 0, 1},   // no avionics: the HSI applies its own test
      {373, 0, 1, 1, 1},   // map failed: still the HSI
      {371, 0, 1, 0, 1},
      {331, 0, 1, 0, 0},   // the small map stays a map
      {191, 0, 1, 0, 0},   // so does the highway display's page
      {186, 1, 1, 0, 0},
  };
  for (const auto& c : cases) {
    empty_panel();
    slot(0, c.code);
    set.map_is_map = c.is_map;
    set.avionics = c.avionics;
    flt[0].fail_stat[8] = c.failed ? FAIL_FAILED : 0;
    ins_type = c.code;
    g_hsi_calls = 0;
    update_EFIS_map();
    EXPECT_EQ(g_hsi_calls, c.calls) << c.code;
  }
}

TEST_F(Efis, FailedMapBlanksTallAndShortMapsOnly)
{
  // The aircraft symbols of both kinds lit red: where each map puts it.
  sheets_with({needle_rect(59), needle_rect(60)});
  struct {
    int code;
    float cy;   // symbol height above the origin
  } maps[] = {{185, -115 + 0.15f * 230}, {372, -80 + 0.15f * 160}, {EFIS_SMALL_MAP, -40 + 0.15f * 80}};
  for (int failed = 0; failed < 2; failed++)
    for (const auto& m : maps) {
      clear_frame();
      empty_panel();
      slot(0, m.code);
      flt[0].fail_stat[8] = failed ? FAIL_FAILED : 0;
      update_panel();
      const float cx = m.code == EFIS_SMALL_MAP ? -40 + 31.5f : 0;
      const blob b = red_blob((int)lroundf(OX + cx), (int)lroundf(OY + m.cy), 14);
      const bool shown = !failed || m.code == EFIS_SMALL_MAP;
      EXPECT_EQ(b.count > 20, shown) << m.code << " failed " << failed;
      if (shown) {
        EXPECT_NEAR(b.x, OX + cx, 1.5) << m.code;
      }
    }
}

// ---------------------------------------------------------------------------
// Traffic
// ---------------------------------------------------------------------------

TEST_F(Efis, TrafficColourAndAlertByHeightAndRange)
{
  const struct {
    float dh, nm;
    int colour, alert;
  } cases[] = {
      {1000, 7, 61, 0},  {999, 7, 85, 0},  {-999, 7, 85, 0}, {999, 8, 61, 0},  {400, 3, 73, 0},
      {-499, 3.9f, 73, 0}, {500, 3, 85, 0}, {400, 4, 85, 0}, {50, 0.5f, 73, 1}, {-99, 0.9f, 73, 1},
      {100, 0.5f, 73, 0}, {50, 1, 73, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tcas_colour(c.dh, c.nm), c.colour) << c.dh << " ft " << c.nm << " nm";
    EXPECT_EQ(tcas_alert(c.dh, c.nm, 0), c.alert) << c.dh << " ft " << c.nm << " nm";
    EXPECT_EQ(tcas_alert(c.dh, c.nm, 1), 0) << "on the ground";
  }
}

TEST_F(Efis, TrafficToneStartsOnceUntilTheConditionClears)
{
  mnw.sound_on = 1;
  mnw.sound_avail = init_sound();
  ASSERT_EQ(mnw.sound_avail, 1) << "the null sound driver opens as a device";
  fill_buffer(44, "tcas.wav");
  ASSERT_TRUE(buffer_inited[44]);
  slot(0, 185);
  set.map_ran_sel = 0;
  flit_struct& me = flt[0];
  me.x = 1000, me.z = -2000, me.y = 1500;
  // Target straight ahead (north) at `nm`, `ft` above.
  auto frame = [&](float nm, float ft) {
    flt[1].x = me.x;
    flt[1].z = me.z - nm * (float)NM;
    flt[1].y = me.y + ft / con.mtrstoft;
    stop_buffer(44);
    update_panel();
    return buffer_playing[44];
  };
  EXPECT_EQ(frame(3, 400), 0) << "red, no alert";
  EXPECT_EQ(frame(0.5f, 50), 1) << "the alert starts";
  EXPECT_EQ(frame(0.4f, 40), 0) << "still held: no second start";
  EXPECT_EQ(frame(0.5f, 50), 0);
  EXPECT_EQ(frame(2, 50), 0) << "cleared";
  EXPECT_EQ(frame(0.5f, 50), 1) << "the next rising edge";
  // The layer off forgets the alert, so switching it on again sounds it.
  EFIS_tcas = 0;
  EXPECT_EQ(frame(0.5f, 50), 0);
  EXPECT_EQ(o_tcas_alert, 0);
  EFIS_tcas = 1;
  EXPECT_EQ(frame(0.5f, 50), 1);
  // On the ground nothing sounds.
  EXPECT_EQ(frame(2, 50), 0);
  me.onground_any = 1;
  EXPECT_EQ(frame(0.5f, 50), 0);
  me.onground_any = 0;
  dispose_sound();
}

// ---------------------------------------------------------------------------
// Visibility and readouts
// ---------------------------------------------------------------------------

TEST_F(Efis, VisibilityOnTheSmallMapIsItsRectangleElsewhereTheSector)
{
  const float xl = -40, yl = -40, xh = 23, yh = 40;
  const struct {
    float x, y;
    int small, other;
  } cases[] = {
      {-40, -40, 1, 0}, {23, 40, 1, 1},   {-40, 40, 1, 1},  {0, -40, 1, 0},   // corners and the sector's apex
      {20, -20, 1, 0},  {-20, -20, 1, 0}, {19.9f, -20, 1, 1}, {-19.9f, -20, 1, 1},   // on and inside its sides
      {23.1f, 0, 0, 0}, {0, 40.1f, 0, 0}, {-40.1f, 0, 0, 0}, {0, -40.1f, 0, 0},      // outside the window
  };
  for (const auto& c : cases) {
    ins_type = EFIS_SMALL_MAP;
    EXPECT_EQ(in_efis(xl, yl, xh, yh, c.x, c.y), c.small) << c.x << ", " << c.y;
    ins_type = 185;
    EXPECT_EQ(in_efis(xl, yl, xh, yh, c.x, c.y), c.other) << c.x << ", " << c.y;
  }
}

TEST_F(Efis, WindShowsWhereItComesFromAndZeroInCalmAir)
{
  const struct {
    float wx, wz, var, dir, kts;
  } cases[] = {
      {0, 0, 0, 0, 0},                      // calm: "000" and "00"
      {0, 0, 12, 0, 0},                     // calm with variation: still 000
      {0, 5.144f, 0, 0, 10},                // blowing south: from the north, 10 kt
      {-5.144f, 0, 0, 90, 10},              // blowing west: from the east
      {5.144f, 0, 0, 270, 10},              // blowing east: from the west
      {0, -5.144f, 10, 190, 10},            // from the south, plus the variation
      {-100, 0, 0, 90, 99},                 // held at 99 kt
  };
  for (const auto& c : cases) {
    float d, k;
    efis_wind(c.wx, c.wz, c.var, &d, &k);
    EXPECT_NEAR(d, c.dir, 0.05) << c.wx << ", " << c.wz;
    EXPECT_NEAR(k, c.kts, 0.01) << c.wx << ", " << c.wz;
  }
}

TEST_F(Efis, ArrivalTimeRollsOverMidnight)
{
  const struct {
    float nm, kts, zulu;
    int h, m;
  } cases[] = {
      {100, 200, 23 * 3600 + 45 * 60, 0, 15},   // half an hour from 23:45z
      {10, 120, 3600, 1, 5},
      {0, 100, 7200 + 59 * 60 + 59, 2, 59},     // seconds are cut, not rounded
      {100, 0, 0, 15, 0},                       // no speed: 999 hours on
  };
  for (const auto& c : cases) {
    int h, m;
    efis_eta(c.nm, c.kts, c.zulu, &h, &m);
    EXPECT_EQ(h, c.h) << c.nm << " nm at " << c.kts;
    EXPECT_EQ(m, c.m) << c.nm << " nm at " << c.kts;
  }
}

TEST_F(Efis, TrackBlendsFromHeadingBelowTenMetresASecond)
{
  const struct {
    float psi, hpath, v, var, track;
  } cases[] = {
      {90, 100, 0, 0, 90},   {90, 100, 5, 0, 95},  {90, 100, 10, 0, 100}, {90, 100, 250, 0, 100},
      {90, 80, 5, 0, 85},    {350, 10, 5, 0, 0},   {10, 350, 5, 0, 0},    {350, 10, 20, 5, 15},
      {355, 355, 20, 10, 5}, {5, 5, 20, -10, 355},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(efis_track(c.psi, c.hpath, c.v, c.var), c.track, 0.01) << c.psi << " " << c.hpath << " " << c.v;
}

TEST_F(Efis, LayerKeysEachInvertTheirOwnFlag)
{
  slot(0, 192);
  int* const flags[6] = {&EFIS_wxr, &EFIS_tcas, &EFIS_apt, &EFIS_wpt, &EFIS_vor, &EFIS_ndb};
  const float xs[6] = {-51, -31, -11, 9, 29, 49};
  for (int k = 0; k < 6; k++) {
    click(OX + xs[k] + 6, OY - 2 - 6);   // inside the key's corner
    for (int j = 0; j < 6; j++) EXPECT_EQ(*flags[j], j == k ? 0 : 1) << "key " << k << " flag " << j;
    click(OX + xs[k], OY - 2);
    EXPECT_EQ(*flags[k], 1);
  }
  click(OX - 41, OY - 2);   // between two keys
  for (int j = 0; j < 6; j++) EXPECT_EQ(*flags[j], 1);
}

// ---------------------------------------------------------------------------
// Read back from the window
// ---------------------------------------------------------------------------

TEST_F(Efis, VorSymbolWhereTheMapTransformPutsItInsideTheSector)
{
  // White: the symbol takes the map's text colour, white on the tall map
  // and green on the small one.
  sheets_with({symbol_rect(3)}, true);
  flit_struct& f = flt[0];
  f.x = 3000, f.z = -7000;
  f.psi = 30;
  nav.hd_sel = 30;
  float lat, lon;
  latlon_of(f.x + 10 * NM, f.z, &lat, &lon);   // 10 nm east
  nav_type[6] = 3, nav_lat[6] = lat, nav_lon[6] = lon, nav_inreg[6] = 1;
  nav_wrl_max = 6;   // the last aid is drawn
  // Tall map: 10 nm east at heading 30 lies 60 degrees right of the nose,
  // so at 20 nm range it sits just outside the 90-degree sector and is
  // cut; at 40 nm it is inside.  The small map has no sector (at 20 nm the
  // symbol would reach past its window's right edge).
  const struct {
    int code, sel, shown;
    float cx, cy, radius;
  } cases[] = {
      {185, 1, 0, 0, -115 + 0.15f * 230, 0.85f * 230},
      {185, 2, 1, 0, -115 + 0.15f * 230, 0.85f * 230},
      {EFIS_SMALL_MAP, 2, 1, -40 + 31.5f, -40 + 0.15f * 80, 0.85f * 80},
  };
  for (const auto& c : cases) {
    clear_frame();
    empty_panel();
    slot(0, c.code);
    set.map_ran_sel = c.sel;
    update_panel();
    const double k = c.radius / (10 * (1 << c.sel) * NM);
    const double a = (360 - 30) * M_PI / 180;
    const double dx = 10 * NM;
    const double sx = OX + c.cx + k * dx * cos(a), sy = OY + c.cy - k * dx * sin(a);
    const blob b = red_blob((int)lround(sx), (int)lround(sy), 10, bright);
    if (!c.shown) {
      EXPECT_EQ(b.count, 0) << c.code << " sel " << c.sel;
      continue;
    }
    ASSERT_GT(b.count, 60) << c.code << " sel " << c.sel;
    EXPECT_NEAR(b.x, sx, 1) << c.code << " sel " << c.sel;
    EXPECT_NEAR(b.y, sy, 1) << c.code << " sel " << c.sel;
  }
  // With the VOR layer off it is gone.
  EFIS_vor = 0;
  clear_frame();
  update_panel();
  EXPECT_EQ(red_blob((int)OX - 20, (int)OY - 20, 30, bright).count, 0);
}

TEST_F(Efis, FixAtTheLastIndexAppearsAndFixesStayOffTheSmallMap)
{
  sheets_with({symbol_rect(11)});
  flit_struct& f = flt[0];
  f.x = -2000, f.z = 4000;
  f.psi = 0;
  float lat, lon;
  latlon_of(f.x, f.z - 5 * NM, &lat, &lon);   // 5 nm north
  const int last = 41;
  fix_lat[last] = lat, fix_lon[last] = lon, fix_inreg[last] = 1;
  snprintf(fix_name[last], FIX_NAME_LEN, "LASTF");
  fix_wrl_max = last;
  const double cy = -115 + 0.15 * 230, k = 0.85 * 230 / (20 * NM);
  const double sx = OX, sy = OY + cy + k * 5 * NM;
  slot(0, 185);
  update_panel();
  blob b = red_blob((int)lround(sx), (int)lround(sy));
  ASSERT_GT(b.count, 60);
  EXPECT_NEAR(b.x, sx, 1);
  EXPECT_NEAR(b.y, sy, 1);
  // The waypoint layer off, or not in the region: gone.
  EFIS_wpt = 0;
  clear_frame();
  update_panel();
  EXPECT_EQ(red_blob((int)lround(sx), (int)lround(sy)).count, 0);
  EFIS_wpt = 1;
  fix_inreg[last] = 0;
  clear_frame();
  update_panel();
  EXPECT_EQ(red_blob((int)lround(sx), (int)lround(sy)).count, 0);
  // ... unless it is the GPS destination.
  nav.gps_type = WPT_FIX;
  nav.gps_fix_index = last;
  clear_frame();
  update_panel();
  EXPECT_GT(red_blob((int)lround(sx), (int)lround(sy)).count, 60);
  // The small map shows no fixes.
  clear_frame();
  empty_panel();
  slot(0, EFIS_SMALL_MAP);
  update_panel();
  EXPECT_EQ(red_blob((int)OX - 8, (int)OY, 40).count, 0);
}

TEST_F(Efis, RouteLegsNearTheEquatorAreDrawnUnsetEntriesAreNot)
{
  sheets_with({});
  env.lat_sou = -1, env.lon_wes = -1;   // a frame about the equator and the prime meridian
  flit_struct& f = flt[0];
  float y;
  xyz_with_latlonel(&f.x, &y, &f.z, 0.05, 0.35, 0);
  f.h = 0;
  f.psi = 180;   // south up: the equator lies ahead
  nav.hd_sel = 180;
  set.map_ran_sel = 0;
  // The equator row lies 0.045 degree ahead, west to the right.
  float ex, ez;
  xyz_with_latlonel(&ex, &y, &ez, 0.005, 0.35, 0);
  const double k = 0.85 * 230 / (10 * NM);
  const double row = OY + (-115 + 0.15 * 230) + k * (ez - f.z);
  const struct {
    float lat0, lon0, lat1, lon1;
    int near_drawn, far_drawn;   // red at +20 (lon 0.33) and at +70 units (lon 0.29)
  } cases[] = {
      {0.005f, 0.4f, 0.005f, 0.3f, 1, 0},    // both within 0.01 of the equator only
      {0.005f, 0.4f, 0.005f, 0.005f, 0, 0},  // the second entry unset
      {0.005f, 0.3f, 0.005f, 0.1f, 0, 1},
      {0.005f, 0.4f, 0.005f, 0.3f, 0, 0},    // the same leg with an empty second entry
  };
  for (size_t n = 0; n < sizeof cases / sizeof cases[0]; n++) {
    const auto& c = cases[n];
    memset(nav.fms_type, 0, sizeof nav.fms_type);
    nav.fms_type[3] = WPT_LATLON;
    nav.fms_type[4] = n == 3 ? WPT_NONE : WPT_LATLON;
    nav.fms_lat[3] = c.lat0, nav.fms_lon[3] = c.lon0;
    nav.fms_lat[4] = c.lat1, nav.fms_lon[4] = c.lon1;
    clear_frame();
    empty_panel();
    slot(0, 185);
    update_panel();
    auto red_column = [&](float dx) {
      int hits = 0;
      for (int dy = -2; dy <= 2; dy++) hits += red(read_px((int)lroundf(OX + dx), (int)lround(row) + dy));
      return hits > 0 ? 1 : 0;
    };
    EXPECT_EQ(red_column(20), c.near_drawn) << "case " << n;
    EXPECT_EQ(red_column(70), c.far_drawn) << "case " << n;
  }
}

TEST_F(Efis, ShipSymbolOnTheSheetCellAtItsMapPosition)
{
  const int s0 = (int)lroundf(kShipS1 * (float)SPRITE_SHEET), s1 = (int)lroundf(kShipS2 * (float)SPRITE_SHEET);
  const int t0 = (int)lroundf(kShipT1 * (float)SPRITE_SHEET), t1 = (int)lroundf(kShipT2 * (float)SPRITE_SHEET);
  sheets_with({{s0, t0, s1, t1}});
  flit_struct& f = flt[0];
  f.x = 100, f.z = 200, f.psi = 90;   // east up
  env.boat_x[0] = 100 + 4 * (float)NM, env.boat_z[0] = 200;   // the carrier 4 nm east: straight up
  env.boat_x[1] = 100, env.boat_z[1] = 200 + 5 * (float)NM;   // the frigate 5 nm south: to the right
  const double cy = -115 + 0.15 * 230, k = 0.85 * 230 / (20 * NM);
  slot(0, 185);
  for (int ships = 0; ships < 2; ships++) {
    set.drawships = ships;
    clear_frame();
    update_panel();
    const double cx0 = OX, cy0 = OY + std::round(cy + k * 4 * NM);
    const blob b = red_blob((int)lround(cx0), (int)lround(cy0));
    if (!ships) {
      EXPECT_EQ(b.count, 0);
      continue;
    }
    ASSERT_GT(b.count, 150);
    EXPECT_NEAR(b.x, cx0, 1);
    EXPECT_NEAR(b.y, cy0, 1);
    // The frigate lies 90 degrees right of the nose: outside the sector.
    EXPECT_EQ(red_blob((int)lround(OX + k * 5 * NM), (int)lround(OY + cy)).count, 0);
  }
}

TEST_F(Efis, TrafficTargetIsADiamondFromTheShippedSheet)
{
  // The shipped nearest sheet, whose map-font "o" cell holds the diamond.
  int w, h;
  for (int t : {302, 303}) ASSERT_TRUE(OGL_texbmp(BMP_TEXTURE, t, TEX_KEY, "panel_test_nearest", &w, &h));
  slot(0, 185);
  set.map_ran_sel = 1;   // 20 nm
  flit_struct& f = flt[0];
  f.x = 0, f.z = 0, f.y = 1000, f.psi = 0;   // north up, the symbol centre at (0, -80.5)
  // A target placed so its map position falls on whole pixels, 49 right
  // of the centre line and 78.5 above the symbol: 1500 ft above, white.
  const double k = 0.85 * 230 / (20 * NM);
  flt[1].x = (float)(49 / k);
  flt[1].z = (float)(-78.5 / k);
  flt[1].y = f.y + 1500 / con.mtrstoft;
  const int X = (int)OX + 49, Y = (int)OY - 2;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  auto lit_box = [&](std::vector<int>* on) {
    std::vector<unsigned char> v(5 * 5 * 4);
    glReadPixels(X - 2, Y - 2, 5, 5, GL_RGBA, GL_UNSIGNED_BYTE, v.data());
    on->assign(25, 0);
    for (int i = 0; i < 25; i++) (*on)[i] = v[i * 4] > 200 && v[i * 4 + 1] > 200 && v[i * 4 + 2] > 200;
  };
  // The text "o" of the map font at (x - 2, y - 2) puts its cells' bottom
  // at y - 4 and their baseline two rows up, at y - 2; the cell's diamond
  // sits on the baseline, so it is the outline of a diamond of half-size 2
  // centred on the target, its middle clear.
  static const char* const kDiamond[5] = {   // bottom row first
      "..#..", ".#.#.", "#...#", ".#.#.", "..#.."};
  for (int targets = 0; targets < 2; targets++) {
    clear_frame();
    // With no other aircraft the box stays dark.
    const float keep = flt[1].x;
    if (!targets) flt[1].x = 1e7f;
    update_panel();
    flt[1].x = keep;
    std::vector<int> on;
    lit_box(&on);
    for (int j = 0; j < 5; j++)
      for (int i = 0; i < 5; i++)
        EXPECT_EQ(on[j * 5 + i], targets && kDiamond[j][i] == '#') << "targets " << targets << " at (" << i - 2
                                                                   << ", " << j - 2 << ")";
  }
}

TEST_F(Efis, GearElementShowsUpOrDownNothingInTransitAndFailuresBlankElements)
{
  const handle_sprite up = handle_sprite_of(184, 0), down = handle_sprite_of(184, 1);
  auto rect_of = [](const handle_sprite& h) {
    return texrect{(int)(h.sc - h.hw), (int)(h.tc - h.hh), (int)(h.sc + h.hw), (int)(h.tc + h.hh)};
  };
  const struct {
    float deploy[3];
    int frame_lit;   // which frame's sprite is painted
    int fail7, shown;
  } cases[] = {
      {{0, 0, 0}, 0, 0, 1},          {{0, 0, 0}, 1, 0, 0},          {{1, 1, 1}, 1, 0, 1},
      {{1, 1, 1}, 0, 0, 0},          {{1, 0.5f, 1}, 0, 0, 0},       {{1, 0.5f, 1}, 1, 0, 0},
      {{0.005f, 0, 0}, 0, 0, 1},     {{0, 0, 0}, 0, 1, 0},
  };
  slot(0, 184);
  for (const auto& c : cases) {
    sheets_with({rect_of(c.frame_lit ? down : up)});
    for (int g = 0; g < 3; g++) pln[0].gear_deploy[52 + g] = c.deploy[g];
    flt[0].fail_stat[7] = c.fail7 ? FAIL_FAILED : 0;
    clear_frame();
    update_panel();
    EXPECT_EQ(red_blob((int)OX, (int)OY, 14).count > 40, c.shown == 1)
        << c.deploy[0] << " " << c.deploy[1] << " frame " << c.frame_lit << " fail " << c.fail7;
  }
}

TEST_F(Efis, FlapBarGrowsDownFromItsTopAndTheMapFailureBlanksIt)
{
  slot(0, 183);
  auto lit = [](float dy) { return read_px((int)OX, (int)(OY + dy)).r > 150; };
  const struct {
    float flaps;
    int failed;
    float lit_at, dark_at;   // heights relative to the origin
  } cases[] = {{0.5f, 0, 0, -8}, {1, 0, -19, -24}, {0.2f, 0, 10, 4}};
  for (const auto& c : cases) {
    flt[0].flaprat = c.flaps;
    flt[0].fail_stat[8] = c.failed;
    clear_frame();
    update_panel();
    EXPECT_TRUE(lit(c.lit_at)) << c.flaps;
    EXPECT_FALSE(lit(c.dark_at)) << c.flaps;
    EXPECT_FALSE(lit(16)) << "nothing above the top at 14";
  }
  flt[0].flaprat = 1;
  flt[0].fail_stat[8] = FAIL_FAILED;
  clear_frame();
  update_panel();
  EXPECT_FALSE(lit(0));
}
