// P_TAPE.cpp -- the panel's shared plotters: numbered tapes and their bug,
// sliding strips and rolling drums, the dragged lever, the compass card and
// the labelled numbers of the systems display.
#include "P_TAPE.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "FUNCT_local.h"
#include "INLINE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "P_EFIS.h"
#include "P_SPRITE.h"
#include "P_SPRITE_table.h"
#include "P_UPDATE.h"
#include "P_UTILS.h"

// Turns values into panel graphics by working out a position, a window of sprite-sheet texels or a
// rotation and handing it to the GL helpers. tape_label and drum_values do arithmetic only;
// plot_clear_tape and plot_solid_tape_group place their results glyph by glyph and drum by drum.
// No state is kept between calls: size and origin come from ins_size and mnw.win_x, win_y, which
// the panel driver sets for each slot. plot_econ also reads the mouse and writes the dragged value
// back.
enum { TAPE_HEADING = 6, TAPE_POSITIVE = 7 };

// Rounds halves away from zero, so marks lie symmetrically about it: -2.5 gives -3, where a plain
// floorf(v + 0.5f) would give -2.
static float round_away(float v) { return v < 0 ? -floorf(-v + 0.5f) : floorf(v + 0.5f); }
static float tc(float texels) { return fltlim(texels, 0, (float)SPRITE_SHEET) / (float)SPRITE_SHEET; }

// ---------------------------------------------------------------------------
// Numbered tape
// ---------------------------------------------------------------------------

int tape_label(float m, int kind, int label_every, tape_glyph out[5])
{
  const float whole = round_away(m);
  // Marks are built by float multiplication, so one within 0.01 of a whole number counts as whole;
  // a mark such as 2.5 gets no label.
  if (fabsf(fabsf(m) - fabsf(whole)) > 0.01f) return 0;
  const int k = (int)fabsf(whole);
  if (label_every != 0 && k % label_every != 0) return 0;
  float shown = fabsf(m);
  // Only one turn is folded back: -10 reads 350 and 370 reads 010, while 360 itself stays 360.
  if (kind == TAPE_HEADING) {
    shown = m;
    if (shown < 0) shown += 360;
    if (shown > 360) shown -= 360;
  }
  int n = (int)round_away(shown);
  if (n > 999) {
    n /= 100;
    out[0] = {0, 0, (char)('0' + (n / 10) % 10)};
    out[1] = {3, -1, '.'};
    out[2] = {6, 0, (char)('0' + n % 10)};
    out[3] = {12, 0, 'k'};
    return 4;
  }
  out[0] = {0, 0, (char)('0' + (n / 100) % 10)};
  out[1] = {6, 0, (char)('0' + (n / 10) % 10)};
  out[2] = {12, 0, (char)('0' + n % 10)};
  return 3;
}

static void glyph(int colour, float x, float y, char c, int font)
{
  const char s[2] = {c, 0};
  OGL_string(colour, x, y, s, 9999, font);
}

void plot_clear_tape(int colour, int line_colour, float label_x, float tape_x, float centre_y,
                     float half_len, float window, float value, float step, int label_every,
                     float per_unit, int kind, int ground, int font)
{
  if (!(step > 0) || !(per_unit != 0)) return;   // no marks to space
  const bool heading = kind == TAPE_HEADING;
  if (ground == 2) {
    // Height above ground counts in hundreds of feet: at 500 ft with per_unit 2 the boundary lies
    // 10 below the centre, and once it sinks to -half_len neither band is drawn.
    const float g = fltlim(-flt[0].y_agl * con.mtrstoft * 0.01f * per_unit, -half_len, half_len);
    if (g > -half_len) {
      OGL_fillrect(82, 1, label_x - 1, centre_y - half_len, 19, half_len + g);
      OGL_fillrect(91, 1, label_x - 1, centre_y + g, 19, half_len - g);
    }
  }
  // The extra 15 units let marks and labels slide in from beyond the ends, where the clip box cuts
  // them. Snapping both ends to multiples of step keeps the marks fixed to the scale: value 123,
  // reach 50 and step 10 give marks 70 to 170.
  const float reach = (half_len + 15) / per_unit;
  float m0 = round_away((value - reach) / step) * step;
  const float m1 = round_away((reach + value) / step) * step;
  if (kind == TAPE_POSITIVE && m0 < 0) m0 = 0;
  // Inside a caller's quad-run scope the glyphs are cut to the box as they
  // are kept, so the tape joins the caller's text run.
  if (heading) OGL_clip_box(centre_y - half_len, tape_x - 100, 2 * half_len, 200);
  else OGL_clip_box(tape_x - 100, centre_y - half_len, 200, 2 * half_len);
  const int marks = (int)((m1 - m0) / step + 0.5f);
  {
    // The marks and labels go to GL as one batch, drawn inside the scissor.
    OGL_quad_runs batch;
    for (int i = 0; i <= marks && i < 1000; i++) {
      const float m = m0 + (float)i * step;
      const float p = truncf((m - value) * per_unit + centre_y + 0.5f);
      if (heading) glyph(colour, p - 3, tape_x - 4, '|', font);
      else glyph(colour, tape_x - 3, p - 2, '_', font);
      const int ip = (int)p;
      // With window 8, marks within about 11 units of the centre are drawn but lose their labels;
      // a negative window keeps the labels there.
      if (window >= 0 && (int)(centre_y - window - 3) <= ip && ip <= (int)(centre_y + window + 3))
        continue;
      tape_glyph g[5];
      const int n = tape_label(m, kind, label_every, g);
      const float sx = heading ? p - 9 : label_x, sy = heading ? label_x : p - 5;
      for (int j = 0; j < n; j++) glyph(colour, sx + g[j].dx, sy + g[j].dy, g[j].c, font);
    }
  }
  OGL_clip_box_end();
  if (line_colour >= 0) OGL_line(line_colour, 1, -12, 0, 12, 0);
}

void plot_clear_tape_bug(int colour, float x, float centre_y, float half_len, float offset)
{
  // A bug beyond the ends is hidden, not pinned there: with half_len 60 it shows for offsets from
  // -58 to 58.
  if (offset < -half_len + 2 || offset > half_len - 2) return;
  OGL_fillrect(colour, 1, x, centre_y + offset - 3, 4, 5);
}

// ---------------------------------------------------------------------------
// Sliding strips and drums
// ---------------------------------------------------------------------------

void plot_solid_tape(int kind, float x, float y, float value)
{
  float x1, x2, y1, y2, s1, s2, t1, t2;
  // The quad stays put while the texel window slides along the printed strip: a drum moves 9
  // texels a digit, so value 3 centres on 298 and shows rows 293 to 303.
  if (kind == 12) {
    x1 = x; x2 = x + 6; y1 = y - 5; y2 = y + 5;
    s1 = 246; s2 = 252; t1 = 271 + 9 * value - 5; t2 = 271 + 9 * value + 5;
  } else if (kind == 13) {
    x1 = x - 20; x2 = x + 20; y1 = y - 5; y2 = y + 5;
    s1 = 164 - 0.4f * value - 20; s2 = s1 + 40; t1 = 231; t2 = 241;
  } else if (kind == 14) {
    x1 = x - 40; x2 = x + 40; y1 = y - 11; y2 = y + 3;
    s1 = 41 + 1.2f * value - 40; s2 = s1 + 80; t1 = 242; t2 = 256;
  } else {
    return;
  }
  const float k = ins_size;
  auto P = [&](float v) { return truncf(v) * k + 0.5f; };
  OGL_2dquad(lin_tex(), 0, 1, P(x1), P(y1), tc(s1), tc(t1), P(x1), P(y2), tc(s1), tc(t2), P(x2),
             P(y2), tc(s2), tc(t2), P(x2), P(y1), tc(s2), tc(t1), 1, ATEST_ON, BLEND_OFF);
}

void drum_values(float value, int, float out[6])
{
  const float v = fabsf(value);
  const int whole = (int)v;
  int rest = whole;
  static constexpr int kPlace[6] = {1, 10, 100, 1000, 10000, 100000};
  for (int k = 5; k >= 1; k--) {
    out[k] = (float)(rest / kPlace[k]);
    rest -= (int)out[k] * kPlace[k];
  }
  out[0] = (float)rest + (v - (float)whole);
  // Must run from the units up, since each drum passes its overshoot on: 199.5 starts as 9.5, 9, 1
  // and ends as 9.5, 9.5, 1.5, so three drums turn together.
  for (int k = 0; k < 5; k++)
    if (out[k] > 9) out[k + 1] += out[k] - 9;
}

void plot_solid_tape_group(float x, float y, float value, int digits)
{
  digits = intlim(digits, 1, 6);
  float d[6];
  drum_values(value, digits, d);
  for (int k = 0; k < digits; k++) plot_solid_tape(12, x + 7 * (float)(digits - 1 - k), y, d[k]);
  if (value < 0) {
    const float k = ins_size;
    OGL_2dquad(lin_tex(), 0, 1, (x - 4) * k, (y - 3) * k, tc(81), tc(124), (x - 4) * k, (y + 2) * k,
               tc(81), tc(129), (x - 1) * k, (y + 2) * k, tc(84), tc(129), (x - 1) * k, (y - 3) * k,
               tc(84), tc(124), 1, ATEST_ON, BLEND_OFF);
  }
}

// ---------------------------------------------------------------------------
// Lever, card and systems-display numbers
// ---------------------------------------------------------------------------

int plot_econ(float v_top, float v_bottom, float* value, float y_top, float y_bottom,
              float half_width, int follow)
{
  const float ylo = fltmin2(y_top, y_bottom), yhi = fltmax2(y_top, y_bottom);
  float y = (y_top + y_bottom) / 2;
  // Places the handle linearly and holds it between the ends even when *value lies outside its
  // range: with 1 at y 40 and 0 at y -40, 0.75 sits at 20. Equal end values would divide by zero,
  // so the handle then rests midway.
  if (v_top != v_bottom) y = fltlim(y_top + (*value - v_top) * (y_bottom - y_top) / (v_bottom - v_top), ylo, yhi);
  plot_INS_handle(0, y, 0);
  const float s = ins_size;
  const float bx1 = -half_width, bx2 = half_width;
  const float by1 = y_bottom - 10 * s, by2 = y_top + 10 * s;
  if (msc.show_hotspots) OGL_framerect(85, 1, bx1, by1, bx2 - bx1, by2 - by1);
  if (mnw.menu_up != -1 || !mnw.now_dragging) return 0;
  const float mx = mnw.mx - mnw.win_x, my = mnw.my - mnw.win_y;
  const bool hit = mx >= fltmin2(bx1, bx2) && mx <= fltmax2(bx1, bx2) && my >= fltmin2(by1, by2) &&
                   my <= fltmax2(by1, by2);
  // With follow set, a drag that has left the hot area still moves the lever, and the limits below
  // hold the value at its end.
  if (!hit && !follow) return 0;
  const float vlo = fltmin2(v_top, v_bottom), vhi = fltmax2(v_top, v_bottom);
  if (y_top == y_bottom) *value = (v_top + v_bottom) / 2;
  else *value = fltlim(v_top + (my - y_top) * (v_bottom - v_top) / (y_bottom - y_top), vlo, vhi);
  return 1;
}

void plot_DG(float angle, float radius, int kind, int lit)
{
  int tex = lin_tex();
  float s1 = 0, s2 = 1, t1 = 0, t2 = 1;
  // Kinds 0 to 2 cut a 117-texel square out of the shared sheet; 3 and 4 use a whole texture of
  // their own.
  if (kind == 0) { s1 = tc(1); s2 = tc(118); t1 = tc(258); t2 = tc(375); }
  else if (kind == 1 || kind == 2) { s1 = tc(122); s2 = tc(239); t1 = tc(258); t2 = tc(375); }
  else if (kind == 3) tex = 307;
  else if (kind == 4) tex = 308;
  else return;
  // Counter-clockwise turn of the card's corners about the origin.
  const float a = angle * (float)M_PI / 180, c = cosf(a), s = sinf(a), r = radius;
  auto X = [&](float x, float y) { return x * c - y * s; };
  auto Y = [&](float x, float y) { return x * s + y * c; };
  OGL_2dquad(tex, lit ? 61 : 0, 1, X(-r, -r), Y(-r, -r), s1, t1, X(-r, r), Y(-r, r), s1, t2, X(r, r),
             Y(r, r), s2, t2, X(r, -r), Y(r, -r), s2, t1, 1, ATEST_ON, BLEND_OFF);
}

// ---------------------------------------------------------------------------
// Moving-map symbols
// ---------------------------------------------------------------------------

void plot_nav(int type, int index, float lat, float lon, float cx, float cy, float x1, float y1,
              float x2, float y2, float map_heading, float range, float scale)
{
  if (mnw.planet != 0 && mnw.planet != 1) {
    glEnd();   // the caller's batch: the alert draws its own box
    MACIBM_alert(0, "Bad planet type!", "Only Earth and Mars supported now!", "", "", 16);
    return;
  }
  float X, Y, Z;
  xyz_with_latlonel(&X, &Y, &Z, lat, lon, 0);
  // Offsets from the aircraft in metres, x east and z south, are turned so that map_heading points
  // up: at heading 90 a point due east lands straight above the centre.
  const float e = X - flt[0].x, s = Z - flt[0].z;
  const float a = (360 - map_heading) * (float)M_PI / 180, ca = cosf(a), sa = sinf(a);
  const float sx = cx + scale * (e * ca - s * sa), sy = cy - scale * (s * ca + e * sa);
  if (!(sx >= x1 && sx <= x2) || !in_efis(x1, y1, x2, y2, sx, sy)) return;
  int s0, t0;
  if (!nav_symbol_cell(type, &s0, &t0)) return;
  const float S = (float)MAP_SYMBOL_TEXELS;
  // These vertices go straight to GL, so the slot's origin has to be added here by hand.
  const float px = (float)intround(sx) + mnw.win_x, py = (float)intround(sy) + mnw.win_y;
  const float u1 = tc((float)s0), u2 = tc((float)s0 + S), v1 = tc((float)t0), v2 = tc((float)t0 + S);
  glTexCoord2f(u1, v1);
  glVertex2f(px - 7, py - 7);
  glTexCoord2f(u1, v2);
  glVertex2f(px - 7, py + 7);
  glTexCoord2f(u2, v2);
  glVertex2f(px + 7, py + 7);
  glTexCoord2f(u2, v1);
  glVertex2f(px + 7, py - 7);

  const char* label = nullptr;
  if (type == 1 && index >= 0 && index < APT_WRL_CAP) label = apt_id[index];
  if ((type == 2 || type == 3) && range < 80 && index >= 0 && index < NAV_WRL_CAP) label = nav_id[index];
  if (type == 11 && range < 40 && index >= 0 && index < FIX_WRL_CAP) label = fix_name[index];
  if (!label) return;
  // Caps the label at 8 characters, so the read ends there even if no terminator is found.
  const int n = (int)strnlen(label, 8);
  // The pen as the text routines place it: whole units, two below.
  const float lx = px - 3 * (float)n, ly = py - 15 - 2;
  for (int i = 0; i < n; i++) OGL_char(lx + 6 * (float)i, ly, (unsigned char)label[i], 108);
}

void plot_CC_ecam(float x, float y, const char* label, float value, int digits, int decimals)
{
  OGL_string(61, x, y, label, 9999, 108);
  const float L = label ? (float)strlen(label) : 0;
  // Shifts the number by 6 for each digit short of 4, so values with different digit counts line
  // up on the right: a 3-letter label with 2 digits puts it at x + 36.
  OGL_number(61, x + 6 * L + 6 + 6 * (float)(4 - digits), y, value, digits, decimals, 1, 108);
}
