// six_instrument_panel.h -- a fixture panel of six flight instruments
// (airspeed, electronic attitude, altimeter, vertical speed, HSI, ADF) set in
// one known flight state, drawn by the panel driver, and measured from the
// pixels read back from the window: each needle's direction and the
// attitude horizon's slope and offset.
//
// The sprite sheet the instruments draw from is made here: clear, except
// for the needles they use, each painted its own colour, the north mark of
// the heading card, the attitude ball's sky above ground, the cross-pointer
// bars and the single-cue command bar.  So every drawn part can be told
// apart by colour alone.
//
// Shared by the panel test and the panel benchmark; needs a GL window open.
#pragma once

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "KL_BITMAP.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "P_INSTR.h"
#include "P_UPDATE.h"

namespace six {

// Where each instrument sits: apart, so that no two overlap.
struct place {
  int code;
  float x, y;
};
inline constexpr place kAsi = {74, 170, 560}, kAtt = {91, 510, 560}, kAlt = {94, 850, 560},
                       kVvi = {126, 170, 200}, kHsi = {110, 510, 200}, kAdf = {133, 850, 200};

// The flight state shown.
inline constexpr float kHeading = 37, kBank = 20, kPitch = 5;
inline constexpr float kKnots = 150, kFeet = 7350, kFpm = -2500, kAdfBearing = 250;

// Painted colours.
struct rgb {
  unsigned char r, g, b;
};
inline constexpr rgb kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255},
                     kYellow = {255, 255, 0}, kMagenta = {255, 0, 255}, kCyan = {0, 255, 255},
                     kSky = {0, 128, 255}, kGround = {160, 80, 0},
                     kWhite = {255, 255, 255}, kOrange = {255, 128, 0};

// The sheet: 512 texels square, row 0 at t = 0.
inline void paint(std::vector<unsigned char>& px, int s1, int s2, int t1, int t2, rgb c)
{
  for (int t = t1; t < t2; t++)
    for (int s = s1; s < s2; s++) {
      unsigned char* p = &px[((size_t)t * 512 + s) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
}

inline void load_sheets()
{
  static std::vector<unsigned char> clear(512 * 512 * 4, 0), sheet;
  if (sheet.empty()) {
    sheet = clear;
    paint(sheet, 88, 99, 0, 98, kRed);        // airspeed needle
    paint(sheet, 123, 132, 0, 98, kGreen);    // altimeter, hundreds of feet
    paint(sheet, 134, 145, 0, 98, kBlue);     // altimeter, thousands
    paint(sheet, 246, 255, 0, 98, kYellow);   // vertical speed
    paint(sheet, 268, 283, 60, 98, kMagenta); // ADF pointer: its head only
    paint(sheet, 176, 186, 362, 374, kCyan);  // heading card: north, at the card's top
    paint(sheet, 384, 512, 256, 384, kGround);  // attitude ball
    paint(sheet, 384, 512, 384, 512, kSky);
    paint(sheet, 319, 326, 84, 152, kWhite);    // cross-pointer bars
    paint(sheet, 80, 156, 181, 191, kOrange);   // the single-cue command bar
  }
  // One level each, so filtered without mipmaps, as the sheets are.
  auto load = [](const char* name, int t, std::vector<unsigned char>& px, GLint filter) {
    OGL_load_tex(name, t, 0, GL_RGBA, 512, 512, px.data());
    OGL_bindtex(t, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  };
  for (int t : {304, 305}) load("six_linear", t, sheet, GL_LINEAR);
  for (int t : {300, 301, 302, 303, 306}) load("six_clear", t, clear, GL_NEAREST);
}

inline void set_panel()
{
  acft_struct& a = pln[0];
  for (int s = 0; s < ACF_PANEL_SLOTS; s++) a.ins_type[s] = -1;
  const place all[6] = {kAsi, kAtt, kAlt, kVvi, kHsi, kAdf};
  for (int s = 0; s < 6; s++) {
    a.ins_type[s] = all[s].code;
    a.ins_x[s] = all[s].x;
    a.ins_y[s] = all[s].y;
    a.ins_size[s] = 1;
    a.ins_delx[s] = a.ins_dely[s] = 140;
  }
  a.num_engines = 1;
  a.asi_kts = 1;
  a.en_type[0] = 0;
  a.has_SC_fd = a.has_DC_fd = 0;
  for (int q = 0; q < ACF_CUS_INSTS; q++) a.cus_rnd_use[q] = 0;
  set.view_bmp_avail[0] = 1;
  set.cockpit_lite_on = 0;
  set.warn_text = 0;
  set.fd_mode = 0;
  // Powered, nothing failed, in the air with the gyros settled.
  set.battery = set.avionics = 1;
  flit_struct& f = flt[0];
  for (int i = 0; i < 8; i++) f.fail_stat[i] = 0;
  f.fail_stat[FAIL_ELECTRICAL] = 0;
  f.ENGN_bat_volt[0] = 24;
  f.onground_any = 0;
  f.frm_ice = 0;
  f.the = kPitch;
  f.phi = kBank;
  f.psi = f.magpsi = kHeading;
  f.v_ind = kKnots;
  f.h_ind = kFeet / con.mtrstoft;
  f.vh_ind = kFpm / con.msctofpm;
  f.slip = 0;
  mnw.mag_var = 0;
  nav.hd_sel = kHeading;
  nav.OBS[0] = kHeading;
  nav.hdefdot[0] = nav.vdefdot[0] = 0;
  nav.ntf[0] = 0;
  nav.sea_press_HG = 29.92f;
  nav.card[2] = 0;
  nav.rel_bearing[2] = kAdfBearing;
  vis_def[2] = 0;
  con.metric_press = 0;
  mnw.menu_up = -1;
  mnw.mouse_clicked = mnw.now_dragging = mnw.delay_dragging = 0;
  msc.show_hotspots = 0;
  mnw.win_x = mnw.win_y = 0;
}

// Frames until the ADF pointer, which lags and turns at most 45 degrees a
// second, has reached its bearing.
inline void settle()
{
  mnw.prd = 0.5f;
  for (int k = 0; k < 40; k++) update_panel();
}

// ---------------------------------------------------------------------------
// Reading the window
// ---------------------------------------------------------------------------

struct frame {
  std::vector<unsigned char> px;
  rgb at(int x, int y) const
  {
    if (x < 0 || y < 0 || x >= 1024 || y >= 768) return {0, 0, 0};
    const unsigned char* p = &px[((size_t)y * 1024 + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

inline frame read_window()
{
  frame f;
  f.px.resize(1024 * 768 * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, f.px.data());
  return f;
}

inline bool near(rgb p, rgb c, int tol = 40)
{
  return abs(p.r - c.r) <= tol && abs(p.g - c.g) <= tol && abs(p.b - c.b) <= tol;
}

// A needle as drawn: the direction (degrees clockwise from straight up) from
// the pivot to the centre of the outer half of its pixels, its reach, and
// how many pixels it has.
struct needle {
  float angle = NAN, reach = 0;
  int pixels = 0;
};

inline needle find_needle(const frame& f, place at, rgb colour, int box = 80)
{
  struct hit {
    float dx, dy, r;
  };
  std::vector<hit> hits;
  float reach = 0;
  for (int y = (int)at.y - box; y <= (int)at.y + box; y++)
    for (int x = (int)at.x - box; x <= (int)at.x + box; x++)
      if (near(f.at(x, y), colour)) {
        const float dx = x + 0.5f - at.x, dy = y + 0.5f - at.y, r = hypotf(dx, dy);
        hits.push_back({dx, dy, r});
        reach = fmaxf(reach, r);
      }
  needle n;
  n.pixels = (int)hits.size();
  n.reach = reach;
  double sx = 0, sy = 0;
  for (const hit& h : hits)
    if (h.r > reach / 2) sx += h.dx, sy += h.dy;
  if (sx != 0 || sy != 0) {
    float a = (float)(atan2(sx, sy) * 180 / M_PI);
    n.angle = a < 0 ? a + 360 : a;
  }
  return n;
}

// The attitude horizon: the line between ground below and sky above, fitted
// over the columns near the middle.  Slope in window pixels (y up), and the
// signed distance from the instrument's centre to the line, measured up
// along the line's normal (negative: the horizon is below the centre).
struct horizon {
  float slope = NAN, offset = NAN;
  int columns = 0;
};

inline horizon find_horizon(const frame& f, place at, int half = 40, int reach = 56)
{
  std::vector<float> xs, ys;
  for (int dx = -half; dx <= half; dx += 2) {
    // Upwards from the bottom: the top of the ground, then the first sky
    // (a filtered row between them is neither).
    const int x = (int)at.x + dx;
    int top_ground = -1000, first_sky = -1000;
    for (int dy = -reach; dy < reach; dy++) {
      const rgb p = f.at(x, (int)at.y + dy);
      if (near(p, kGround, 30) && first_sky == -1000) top_ground = dy;
      if (near(p, kSky, 30) && top_ground != -1000) {
        first_sky = dy;
        break;
      }
    }
    if (top_ground == -1000 || first_sky == -1000 || first_sky - top_ground > 3) continue;
    xs.push_back(dx + 0.5f);
    ys.push_back((top_ground + 1 + first_sky) / 2.0f);
  }
  horizon h;
  h.columns = (int)xs.size();
  if (xs.size() < 10) return h;
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const double n = (double)xs.size();
  for (size_t i = 0; i < xs.size(); i++) sx += xs[i], sy += ys[i], sxx += xs[i] * xs[i], sxy += xs[i] * ys[i];
  const double m = (n * sxy - sx * sy) / (n * sxx - sx * sx), c = (sy - m * sx) / n;
  h.slope = (float)m;
  h.offset = (float)(c / sqrt(1 + m * m));
  return h;
}

// The signed difference a - b in degrees, in -180..180.
inline float angle_diff(float a, float b)
{
  float d = fmodf(a - b, 360);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace six
