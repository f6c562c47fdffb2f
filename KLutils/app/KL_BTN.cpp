// KL_BTN.cpp -- the immediate-mode widgets.
//
// Sections:
//   Drawing and input helpers
//   Labels, sprites and frames
//   Sliders, scales and the heading dial
//   Push buttons, check boxes, option selectors and the file chooser
//   Digit-box numeric fields
//   Scrolling name list and text entry
#include "KL_BTN.h"

#include <cmath>
#include <cstring>
#include <string>

#include "INLINE.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "Kl_MNW.h"

int slider_grabbed;
BTN_trace_struct BTN_trace;

// ===========================================================================
// Drawing and input helpers
// ===========================================================================

enum { INTERFACE_TEX = 300 };            // "general_interface"
static const float TEXELS = 512;          // the interface texture's side

// One sprite quad from the interface texture: program units x1, y1 (lower
// left) to x2, y2 (upper right) showing texels s1, t1 to s2, t2.  One texture
// unit, alpha test on, blending off unless the caller asks for it.
static void sprite(float x1, float y1, float x2, float y2, float s1, float t1, float s2, float t2,
                   int colour, float alpha = 1.0f, int blend = BLEND_OFF)
{
  if (BTN_trace.quad) BTN_trace.quad(x1, y1, x2, y2, s1, t1, s2, t2, colour, alpha);
  s1 /= TEXELS;
  s2 /= TEXELS;
  t1 /= TEXELS;
  t2 /= TEXELS;
  // Corners clockwise in y-up units, the front-face winding.
  OGL_2dquad(INTERFACE_TEX, colour, alpha, x1, y1, s1, t1, x1, y2, s1, t2, x2, y2, s2, t2, x2, y1,
             s2, t1, 1, ATEST_ON, blend);
}

// A line of text, never wrapped; empty text draws nothing.
static void text(int colour, float x, float y, const char* s, int font)
{
  if (!s[0]) return;
  if (BTN_trace.text) BTN_trace.text(colour, x, y, s, font);
  OGL_string(colour, x, y, s, 9999, font);
}

static void fill_rect(int colour, float alpha, float x, float y, float w, float h)
{
  if (BTN_trace.rect) BTN_trace.rect(BTN_RECT_FILL, colour, alpha, x, y, w, h);
  OGL_fillrect(colour, alpha, x, y, w, h);
}

static void frame_rect(int colour, float alpha, float x, float y, float w, float h)
{
  if (BTN_trace.rect) BTN_trace.rect(BTN_RECT_FRAME, colour, alpha, x, y, w, h);
  OGL_framerect(colour, alpha, x, y, w, h);
}

static void gray_rect(float x1, float y1, float x2, float y2, float alpha)
{
  if (BTN_trace.rect) BTN_trace.rect(BTN_RECT_GRAY, 24, alpha, x1, y1, x2 - x1, y2 - y1);
  OGL_grayrect(x1, y1, x2, y2, alpha);
}

static void line(int colour, float alpha, float x1, float y1, float x2, float y2)
{
  if (BTN_trace.rect) BTN_trace.rect(BTN_RECT_LINE, colour, alpha, x1, y1, x2 - x1, y2 - y1);
  OGL_line(colour, alpha, x1, y1, x2, y2);
}

static void number(int colour, float x, float y, float value, int digits, int decimals,
                   int show_sign, int font)
{
  if (BTN_trace.number) BTN_trace.number(colour, x, y, value, digits, decimals, show_sign, font);
  OGL_number(colour, x, y, value, digits, decimals, show_sign, font);
}

// The alpha of a blinking text cursor.
static float cursor_alpha() { return 0.5f + 0.4f * sinf(10.0f * mnw.elapsed_time); }

// Guards a label or help text the widget may not write to: one of 500
// characters or more ends the program through checklen's alert, which shows
// its first 499 characters.
static void guard(const char* s)
{
  if (!s || strnlen(s, KL_STR) < KL_STR) return;
  char cut[KL_STR + 1];
  memcpy(cut, s, KL_STR);
  cut[KL_STR] = 0;
  checklen(cut);
}

static int str_len(const char* s) { return s ? (int)strnlen(s, KL_STR) : 0; }

// The mouse is inside the box x1..x2, y1..y2 (inclusive).
static bool mouse_in(float x1, float x2, float y1, float y2)
{
  return mnw.mx >= x1 && mnw.mx <= x2 && mnw.my >= y1 && mnw.my <= y2;
}

static bool clicked_in(float x1, float x2, float y1, float y2)
{
  return mnw.mouse_clicked && mouse_in(x1, x2, y1, y2);
}

// Hover help: the widget's help text goes to this frame's help line.
static void hover_help(const char* help, float x1, float x2, float y1, float y2)
{
  if (help && help[0] && mouse_in(x1, x2, y1, y2)) {
    size_t n = strnlen(help, KL_STR - 1);
    memcpy(mnw.help_message, help, n);
    mnw.help_message[n] = 0;
  }
}

// v mapped linearly from a0..a1 to b0..b1, clamped to the target range; a
// source range of no width gives the middle of the target.
static float map_range(float v, float a0, float a1, float b0, float b1)
{
  if (a1 == a0) return (float)(0.5 * ((double)b0 + (double)b1));
  double r = (double)b0 + ((double)v - a0) * ((double)b1 - b0) / ((double)a1 - a0);
  double lo = fmin(b0, b1), hi = fmax(b0, b1);
  if (r < lo) r = lo;
  if (r > hi) r = hi;
  return (float)r;
}

// ===========================================================================
// Labels, sprites and frames
// ===========================================================================

void label0to12(const char* label, char* first, char* second)
{
  guard(label);
  memset(first, 0, KL_STR);
  memset(second, 0, KL_STR);
  if (!label) return;
  // A bar is dropped and switches to the second part; the character right
  // after it is copied without being tested, so "a||b" gives "a" and "|b".
  const int n = str_len(label);
  char* out = first;
  int k = 0;
  for (int i = 0; i < n; i++) {
    if (label[i] == '|') {
      if (out == first) k = 0;
      out = second;
      if (++i >= n) break;
    }
    out[k++] = label[i];
  }
}

// Where a label of kind 0 or 2 breaks into two lines: the blank, "-" or "/"
// nearest the middle; -1 for a label kept on one line.
static int label_break(const char* label, int len)
{
  if (len <= 12 || label[0] == '-') return -1;
  int mid = len / 2, best = -1;
  for (int i = 0; i < len; i++) {
    char c = label[i];
    if (c != ' ' && c != '-' && c != '/') continue;
    if (best < 0 || abs(i - mid) < abs(best - mid)) best = i;
  }
  return (best > 0 && best < len - 1) ? best : -1;
}

void BTN_util_draw_label(float x, float y, int kind, const char* label)
{
  guard(label);
  if (!label) return;
  int len = str_len(label);
  char one[KL_STR] = {0}, two[KL_STR] = {0};
  int cut = (kind == LABEL_ONE_LINE) ? -1 : label_break(label, len);
  if (cut < 0) {
    const char* shown = (label[0] == '-') ? label + 1 : label;
    memcpy(one, shown, strlen(shown) + 1);
  } else {
    int n1 = (label[cut] == ' ') ? cut : cut + 1;
    memcpy(one, label, n1);
    memcpy(two, label + cut + 1, len - cut - 1);
  }
  float y1 = (cut < 0) ? y : y + 5, y2 = y - 5;
  auto place = [&](const char* s) {
    return (kind == LABEL_RIGHT_ALIGNED) ? x - 6.0f * (float)strlen(s) : x;
  };
  text(0, place(one), y1, one, 103);
  if (cut >= 0) text(0, place(two), y2, two, 103);
}

void BTN_util_element(float x, float y, float s, float t, int lit)
{
  sprite(x - 11, y - 11, x + 11, y + 11, s - 11, t - 11, s + 11, t + 11, 0);
  if (lit) sprite(x - 11, y - 11, x + 11, y + 11, s - 11, t + 12, s + 11, t + 34, 61);
}

// Geometry of the stretchable bar styles.
struct bar_style {
  float cap, sprite_w, height, s0, t0;
  int colour;
};
static const bar_style bar_styles[5] = {
    {11, 45, 22, 420, 291, 0},    // 0 push button
    {11, 45, 22, 420, 314, 61},   // 1 push button pressed
    {11, 45, 22, 327, 360, 0},    // 2 slider track
    {7, 22, 46, 443, 336, 0},     // 3 field frame
    {30, 128, 18, 0, 494, 0},     // 4 menu bar
};

void BTN_frame1(int style, float x, float y, float width)
{
  if (style < 0 || style > 4) style = 0;
  const bar_style& b = bar_styles[style];
  const float W = 2.0f * (float)intround(width / 2.0f);
  const float C = b.cap, M = b.sprite_w - 2 * C, H = b.height;
  const float X0 = x - W / 2, y1 = y - H / 2, y2 = y + H / 2;
  const float t1 = b.t0, t2 = b.t0 + H;
  sprite(X0, y1, X0 + C, y2, b.s0, t1, b.s0 + C, t2, b.colour);
  // Middle pieces are repeated, never stretched; the last is cut short with
  // its texel window.
  const float end = X0 + W - C;
  const int n = (int)((W - 2 * C) / M);
  for (int i = 0; i <= n; i++) {
    float a = X0 + C + (float)i * M, z = fminf(a + M, end);
    if (z <= a) break;
    sprite(a, y1, z, y2, b.s0 + C, t1, b.s0 + C + (z - a), t2, b.colour);
  }
  sprite(end, y1, X0 + W, y2, b.s0 + b.sprite_w - C, t1, b.s0 + b.sprite_w, t2, b.colour);
}

// Geometry of the window frame styles.
struct frame_style {
  float s0, t0, sprite_h, top;
  int centred, grow;
};
static const frame_style frame_styles[7] = {
    {0, 366, 146, 48, 1, 0},     // 0 screen frame
    {0, 366, 146, 48, 1, 0},     // 1 screen frame with close boxes
    {128, 366, 128, 30, 0, 1},   // 2 group box
    {128, 366, 146, 48, 1, 1},   // 3 alert and dialog frame
    {256, 384, 128, 30, 0, 0},   // 4 panel
    {384, 384, 128, 30, 0, 1},   // 5 titled panel
    {0, 238, 128, 30, 0, 0},     // 6 hover help and progress box
};

void BTN_frame2(int style, float x, float y, float w, float h, const char* title)
{
  guard(title);
  if (style < 0 || style > 6) style = 0;
  const frame_style& f = frame_styles[style];
  const int tlen = str_len(title);
  float title_x = f.centred ? x + w / 2 - 3.0f * (float)tlen : x + 6;
  if (style == 6) title_x = 0;
  if (f.grow) {
    y -= 8;
    w += 8;
    h += 8;
  }
  const float alpha = (style == 6) ? 0.9f : 1.0f;
  const int blend = (style == 6) ? BLEND_ON : BLEND_OFF;

  // Columns: corner, repeated 68-unit tiles, corner.  64 pieces reach far
  // beyond the program area; a larger frame is drawn up to there.
  float cx[64][2], cs[64][2];
  int ncol = 0;
  auto add_col = [&](float a, float z, float s1, float s2) {
    if (ncol >= 64) return;
    cx[ncol][0] = a, cx[ncol][1] = z, cs[ncol][0] = s1, cs[ncol][1] = s2;
    ncol++;
  };
  add_col(x, x + 30, f.s0, f.s0 + 30);
  const float xend = x + w - 30;
  const int nx = (int)((w - 60) / 68);
  for (int i = 0; i <= nx && ncol < 63; i++) {
    float a = x + 30 + 68.0f * (float)i, z = fminf(a + 68, xend);
    if (z <= a) break;
    add_col(a, z, f.s0 + 30, f.s0 + 30 + (z - a));
  }
  add_col(xend, x + w, f.s0 + 98, f.s0 + 128);

  // Rows: bottom, repeated tiles, the top row `top` high.
  const float R = f.sprite_h - f.top - 30;
  float ry[64][2], rt[64][2];
  int nrow = 0;
  auto add_row = [&](float a, float z, float t1, float t2) {
    if (nrow >= 64) return;
    ry[nrow][0] = a, ry[nrow][1] = z, rt[nrow][0] = t1, rt[nrow][1] = t2;
    nrow++;
  };
  add_row(y, y + 30, f.t0, f.t0 + 30);
  const float yend = y + h - f.top;
  const int ny = (int)((h - f.top - 30) / R);
  for (int j = 0; j <= ny && nrow < 63; j++) {
    float a = y + 30 + R * (float)j, z = fminf(a + R, yend);
    if (z <= a) break;
    add_row(a, z, f.t0 + 30, f.t0 + 30 + (z - a));
  }
  add_row(yend, y + h, f.t0 + f.sprite_h - f.top, f.t0 + f.sprite_h);

  for (int r = 0; r < nrow; r++)
    for (int c = 0; c < ncol; c++)
      sprite(cx[c][0], ry[r][0], cx[c][1], ry[r][1], cs[c][0], rt[r][0], cs[c][1], rt[r][1], 0,
             alpha, blend);

  if (title) {
    if (style == 5) text(66, title_x, y + h - 12, title, 104);
    else text(0, title_x, y + h - 12, title, 103);
  }
  if (style == 1) BTN_zap_boxes(0);
}

void BTN_zap_boxes(int pressed)
{
  const float t = pressed ? 325 : 302;
  BTN_util_element(15, mnw.win_dy - 9, 407, t, 0);
  BTN_util_element(mnw.win_dx - 15, mnw.win_dy - 9, 407, t, 0);
}

// ===========================================================================
// Sliders, scales and the heading dial
// ===========================================================================

int BTN_vert_slider(float x, float y_lo, float y_hi, int lo, int hi, int* value)
{
  // Track: bottom cap, 201-unit tiles, top cap, from the column at 484..512.
  const float x1 = x - 14, x2 = x + 14, L = y_hi - y_lo;
  sprite(x1, y_lo, x2, y_lo + 30, 484, 27, 512, 56, 0);
  const float end = y_hi - 30;
  const int n = (int)((L - 60) / 201);
  for (int i = 0; i <= n; i++) {
    float a = y_lo + 30 + 201.0f * (float)i, z = fminf(a + 201, end);
    if (z <= a) break;
    sprite(x1, a, x2, z, 484, 57, 512, 57 + 200.0f * (z - a) / 201.0f, 0);
  }
  sprite(x1, end, x2, y_hi, 484, 257, 512, 288, 0);

  const float thumb_y = map_range((float)*value, (float)lo, (float)hi, y_hi - 28, y_lo + 28);
  int dragged = 0;
  if (clicked_in(x - 11, x + 11, y_hi - 15, y_hi)) *value -= 1;
  if (clicked_in(x - 11, x + 11, y_lo, y_lo + 15)) *value += 1;
  if (mnw.now_dragging && mouse_in(x - 11, x + 11, y_lo + 15, y_hi - 15)) {
    float v = map_range(mnw.my, y_hi - 28, y_lo + 28, (float)lo, (float)hi);
    *value = (int)v;
    dragged = 1;
  }
  *value = intlim(*value, lo, hi);
  BTN_util_element(x, thumb_y, 476, 302, dragged);
  return dragged;
}

int BTN_horz_slider(float x, float y, float half, float lo, float hi, float* value)
{
  BTN_frame1(2, x, y, 2 * half + 30);
  const int was_grabbed = slider_grabbed;
  const float knob_x = map_range(*value, lo, hi, x - half, x + half);
  BTN_util_element(knob_x, y, 476, 348, was_grabbed);
  const float band = slider_grabbed ? 20.0f : 10.0f;
  if (!mnw.now_dragging) {
    slider_grabbed = 0;
    return 0;
  }
  if (mouse_in(x - half - 10, x + half + 10, y - band, y + band)) {
    *value = map_range(mnw.mx, x - half, x + half, lo, hi);
    slider_grabbed = 1;
    return 1;
  }
  return 0;
}

int util_slide_scale(float x, float y, int kind, float lo, float hi, float* value,
                     const char* left_label, const char* value_text, const char* right_label,
                     int with_slider, const char* help)
{
  guard(left_label);
  guard(value_text);
  guard(right_label);
  guard(help);
  if (lo < hi && hi < lo + 0.01f) hi = lo + 0.01f;
  else if (lo >= hi && lo < hi + 0.01f) lo = hi + 0.01f;

  // Bar length and colour of each kind; kind 3 changes colour with the sign.
  static const float kind_len[9] = {156, 156, 312, 312, 312, 156, 156, 156, 156};
  static const int kind_col[9] = {66, 68, 66, 73, 73, 66, 66, 89, 90};
  if (kind < 0 || kind > 8) kind = 0;
  const float L = kind_len[kind];
  int colour = kind_col[kind];
  if (kind == 3 && *value <= 0) colour = 66;

  BTN_frame1(3, x + L / 2, y + 3, L + 12);
  BTN_util_draw_label(x - 9, y, LABEL_RIGHT_ALIGNED, left_label);
  BTN_util_draw_label(x + L + 11, y, LABEL_LEFT_ALIGNED, right_label);
  hover_help(help, x, x + L, y - 7, y + 7);

  if (kind == 5) {
    // Centred bar: rightwards for positive values, leftwards for negative.
    const float v = *value, mid = x + L / 2;
    if (v >= 0) fill_rect(66, 1, mid, y, v * L / 2, 7);
    else fill_rect(73, 1, mid + v * L / 2, y, -v * L / 2, 7);
  } else {
    fill_rect(colour, 1, x, y, map_range(*value, lo, hi, 0, L), 7);
  }

  if (value_text) {
    const float n = (float)str_len(value_text);
    if (str_is_int(value_text)) text(61, x + L - 7 * n, y, value_text, 104);
    else text(61, x + L / 2 - 3.5f * n + 5, y, value_text, 104);
  }
  if (!with_slider) return 0;
  return BTN_horz_slider(x + L / 2, y - 10, L / 2, fminf(lo, hi), fmaxf(lo, hi), value);
}

void BTN_translate(float x, float y, float* heading, float* zoom)
{
  sprite(x - 45, y - 63, x + 50, y + 33, 81, 1, 176, 97, 0);
  if (!mnw.mouse_clicked) return;
  if (mouse_in(x - 30, x + 30, y - 30, y + 30)) {
    // 0 straight up, growing clockwise.
    float h = (float)(atan2((double)mnw.mx - x, (double)mnw.my - y) * con.radtodeg);
    if (h < 0) h += 360;
    else if (h > 360) h -= 360;
    *heading = h;
  }
  if (mouse_in(x - 30, x, y - 55, y - 35)) *zoom /= 1.5f;
  if (mouse_in(x, x + 30, y - 55, y - 35)) *zoom *= 1.5f;
}

// ===========================================================================
// Push buttons, check boxes, option selectors and the file chooser
// ===========================================================================

int BTN_bool_action(float x, float y, int is_down, int draw_pres, const char* label)
{
  guard(label);
  const float n = (float)str_len(label), w = 6 * n + 21;
  BTN_frame1(0, x, y, w);
  if (is_down) BTN_frame1(1, x, y, w);
  BTN_util_draw_label(x - 3 * n, y - 4, LABEL_ONE_LINE, label);
  if (!clicked_in(x - w / 2, x + w / 2, y - 10, y + 10)) return 0;
  if (!is_down && draw_pres) {
    // Show the press before the caller starts what the button does.
    BTN_frame1(1, x, y, w);
    BTN_util_draw_label(x - 3 * n, y - 4, LABEL_ONE_LINE, label);
    OGL_sbuf();
  }
  return 1;
}

int BTN_boolean(float x, float y, int* value, const char* label, const char* help)
{
  guard(help);
  char left[KL_STR], right[KL_STR];
  label0to12(label, left, right);
  const int v = *value;
  BTN_util_element(x, y + 4, 499, 348, v != 0);
  BTN_util_draw_label(x - 12, y, LABEL_RIGHT_ALIGNED, left);
  BTN_util_draw_label(x + 12, y, LABEL_LEFT_ALIGNED, right);
  hover_help(help, x - 8, x + 8, y - 4, y + 12);
  if (!clicked_in(x - 8, x + 8, y - 4, y + 12)) return 0;
  *value = (v == 0) ? 1 : 0;
  return 1;
}

void BTN_is_int(float x, float y, int* value, int n, const char* label, const char* help)
{
  int ticked = (*value == n) ? 1 : 0;
  if (BTN_boolean(x, y, &ticked, label, help)) *value = n;
}

// The fatal alert of a table the widget cannot hold.
[[noreturn]] static void overflow(const char* what)
{
  MACIBM_alert(mnw.top_win, what, "", "", "", 16);
  exit(1);   // the fatal alert does not return
}

int BTN_textlist(float x, float y, int* value, const char* options, const char* label,
                 const char* help)
{
  guard(help);
  char left[KL_STR], right[KL_STR];
  label0to12(label, left, right);

  // Split the options at every bar.
  if (!options) options = "";
  if (str_len(options) >= KL_STR) overflow("BTN_text_list overflow!");
  static char opt[BTN_OPTIONS_MAX][KL_STR];
  int n = 0, len = 0, W = 0;
  opt[0][0] = 0;
  for (const char* p = options; *p; p++) {
    if (*p == '|') {
      if (n + 1 >= BTN_OPTIONS_MAX) overflow("BTN_text_list overflow!");
      W = (len > W) ? len : W;
      opt[++n][0] = 0;
      len = 0;
      continue;
    }
    opt[n][len++] = *p;
    opt[n][len] = 0;
  }
  W = (len > W) ? len : W;

  *value = intlim(*value, 0, n);
  int changed = 0;
  if (clicked_in(x - 10, x + 10, y - 18, y + 3)) {
    *value = (*value <= 0) ? n : *value - 1;
    changed = 1;
  }
  if (clicked_in(x - 10, x + 10, y + 3, y + 24)) {
    *value = (*value >= n) ? 0 : *value + 1;
    changed = 1;
  }
  *value = intlim(*value, 0, n);
  hover_help(help, x - 3.0f * W, x + 3.0f * W, y - 2, y + 8);

  BTN_frame1(3, x, y + 3, 6.0f * W + 15);
  sprite(x - 11, y - 20, x + 11, y + 26, 419, 336, 441, 382, 0);
  BTN_util_draw_label(x - 3.0f * W - 10, y, LABEL_RIGHT_ALIGNED, left);
  BTN_util_draw_label(x + 3.0f * W + 10, y, LABEL_LEFT_ALIGNED, right);
  const char* shown = opt[*value];
  text(66, x - 3.0f * (float)strlen(shown), y, shown, 104);
  return changed;
}

int BTN_select_file(float x, float y, char* name, char* path, int kind, const char* help)
{
  checklen(name);
  checklen(path);
  guard(help);
  sprite(x - 27, y - 10, x + 302, y + 15, 181, 0, 510, 25, 0);
  hover_help(help, x - 28, x - 6, y - 8, y + 12);
  int pressed = 0;
  if (clicked_in(x - 28, x - 6, y - 8, y + 12)) {
    MACIBM_opensave(998, kind, name, path);
    pressed = 1;
  }
  text(66, x, y, name, 106);
  return pressed;
}

// ===========================================================================
// Digit-box numeric fields
// ===========================================================================

// Place value of the leftmost digit box, single precision as the boxes step.
static float first_step(int digits, int decimals)
{
  float p = 1, d = 1;
  for (int i = 1; i < digits; i++) p *= 10;
  for (int i = 0; i < decimals; i++) d *= 10;
  return p / d;
}

int BTN_float_range(int colour, float x, float y, float* value, int digits, int decimals,
                    float lo, float hi, const char* label, const char* help)
{
  guard(help);
  char left[KL_STR], right[KL_STR];
  label0to12(label, left, right);
  if (digits < 1)
    MACIBM_alert(mnw.top_win, "BTN_util_draw_boxed_button called with no boxes!", "", "", "", 16);

  int changed = 0;
  const float field_w = 10.0f * (float)digits;
  if (mouse_in(x, x + field_w, y - 18, y + 24)) {
    hover_help(help, x, x + field_w, y - 2, y + 8);
    if (mnw.mouse_clicked) {
      float step = first_step(digits, decimals);
      for (int k = 0; k < digits && k < BTN_DIGITS_MAX; k++, step /= 10) {
        if (mnw.mx < x + 10.0f * k || mnw.mx > x + 10.0f * (k + 1)) continue;
        *value += (mnw.my < y + 3) ? -step : step;
        changed = 1;
      }
    }
  }
  if (*value < lo) *value = lo;
  if (*value > hi) *value = hi;

  BTN_frame1(3, x + 5.0f * digits - 1, y + 3, field_w + 15);
  for (int k = 0; k < digits; k++) {
    float cx = x + 10.0f * k + 6;
    sprite(cx - 11, y - 20, cx + 11, y + 26, 419, 336, 441, 382, 0);
  }
  if (MACIBM_program == PROG_WINGSHAPER && digits == 5) {
    // The airfoil editor puts a five-digit field's label above its arrows,
    // centred on the field, in at most two lines of 13 characters, so that
    // fields 80 units apart and rows 64 apart keep their labels apart.
    std::string whole = left;
    if (right[0]) whole += std::string(" ") + right;
    std::string lines[2];
    int line = 0;
    size_t at = 0;
    while (at < whole.size()) {
      size_t end = whole.find(' ', at);
      if (end == std::string::npos) end = whole.size();
      const std::string word = whole.substr(at, end - at);
      std::string& l = lines[line];
      if (line == 0 && !l.empty() && l.size() + 1 + word.size() > 13) line = 1;
      if (!lines[line].empty()) lines[line] += ' ';
      lines[line] += word;
      at = end + 1;
    }
    const float cx = x + field_w / 2;
    const bool two = !lines[1].empty();
    for (int k = 0; k < 2; k++)
      if (!lines[k].empty())
        text(0, cx - 3.0f * (float)lines[k].size(), two ? (k == 0 ? y + 35 : y + 25) : y + 30, lines[k].c_str(), 103);
  } else {
    BTN_util_draw_label(x - 10, y, LABEL_RIGHT_ALIGNED, left);
    BTN_util_draw_label(x + field_w + 7, y, LABEL_LEFT_ALIGNED, right);
  }
  number(colour, x + 3, y, *value, digits, decimals, lo < 0 ? 1 : 0, 105);
  return changed;
}

void BTN_int_range(int colour, float x, float y, int* value, int digits, float lo, float hi,
                   const char* label, const char* help)
{
  float v = (float)*value;
  BTN_float_range(colour, x, y, &v, digits, 0, lo, hi, label, help);
  // Truncated toward zero; held inside int so the conversion is defined.
  *value = (int)fltlim(v, -2147483520.0f, 2147483520.0f);
}

void BTN_float(int colour, float x, float y, float* value, int digits, int decimals,
               int allow_negative, const char* label, const char* help)
{
  guard(help);
  guard(label);
  // The largest value the digits show: the first place value times 9.9...9.
  static const float nines[10] = {9.0f,      9.9f,       9.99f,       9.999f,       9.9999f,
                                  9.99999f,  9.999999f,  9.9999999f,  9.99999999f,  9.999999999f};
  const float hi = first_step(digits, decimals) * nines[intlim(digits, 1, 10) - 1];
  const float lo = allow_negative ? -hi : 0.0f;
  BTN_float_range(colour, x, y, value, digits, decimals, lo, hi, label, help);
}

// ===========================================================================
// Scrolling name list and text entry
// ===========================================================================

// A caller's fixed-size entry as a terminated string.
template <int N>
static void entry_text(const char (*table)[N], int i, char* out)
{
  size_t n = strnlen(table[i], N - 1);
  memcpy(out, table[i], n);
  out[n] = 0;
}

int BTN_big_name_list(float x, float y, const char (*names)[LIST_NAME_LEN],
                      const char (*kinds)[LIST_KIND_LEN], int* selection, int lo, int hi,
                      int mode, char* search, int* search_kind)
{
  sprite(x - 16, y - 132, x + 288, y + 132, 181, 25, 485, 290, 0);
  if (hi < lo) return 0;
  if (lo < 0) lo = 0;   // no entry before the first
  if (hi < lo) return 0;

  BTN_vert_slider(x + 302, y - 130, y + 130, lo, hi, selection);

  int changed = 0;
  if (clicked_in(x, x + 270, y - 105, y + 105)) {
    // Each row is a 10-unit band centred on its line; the selected row is
    // the band from y - 5 to y + 5.
    *selection -= (int)floorf((mnw.my - y + 5) / 10.0f);
    changed = 1;
  }

  const bool with_search = mode != 998 && mode != 999 && MACIBM_program != PROG_AIRWRIGHT &&
                           MACIBM_program != PROG_WINGSHAPER && search && search_kind;
  if (with_search) {
    BTN_frame1(3, x + 118, y - 147, 232);
    BTN_frame1(3, x + 255, y - 147, 40);
    if (clicked_in(x, x + 232, y - 157, y - 137)) {
      *search_kind = 0;
      search[0] = 0;
      changed = 1;
    }
    if (clicked_in(x + 235, x + 275, y - 157, y - 137)) {
      *search_kind = 1;
      search[0] = 0;
      changed = 1;
    }
    if (*search_kind == 1) {
      // Identifiers are at most four characters, upper case.
      if (strnlen(search, 5) > 4) search[4] = 0;
      for (char* p = search; *p; p++) xchr_to_upper(p);
    }
    if ((*search_kind == 0 || *search_kind == 1) && mnw.key_hit) {
      *selection = 0;
      if (*search_kind == 1) {
        get_index_from_id(search, mnw.search_type, selection);
      } else {
        char name[LIST_NAME_LEN];
        while (*selection >= lo && *selection <= hi - 1) {
          entry_text(names, *selection, name);
          if (LOcase_strcmp(name, search) >= 0) break;
          (*selection)++;
        }
      }
    }
    if (*search_kind == 0 || *search_kind == 1) {
      const float tx = (*search_kind == 0) ? x + 8 : x + 242;
      text(66, tx, y - 150, search, 106);
      const float cx = tx + 6.0f * (float)strnlen(search, KL_STR);
      line(66, cursor_alpha(), cx, y - 144, cx, y - 151);
    }
  }

  int sel_colour = 24;
  for (int k = -10; k <= 10; k++) {
    const int i = *selection + k;
    if (i < lo || i > hi) continue;
    char name[LIST_NAME_LEN], kind[LIST_KIND_LEN];
    entry_text(names, i, name);
    entry_text(kinds, i, kind);
    const bool folder = strncmp(kind, "fold", 4) == 0;
    const int colour = folder ? 85 : 66;
    const float ty = y - 10.0f * k - 3;
    text(colour, x + 8, ty, name, 106);
    if (!folder && strncmp(kind, "file", 4) != 0) text(colour, x + 242, ty, kind, 106);
    if (k == 0) sel_colour = colour;
  }
  frame_rect(sel_colour, 1, x + 5, y - 5, 261, 10);
  *selection = intlim(*selection, lo, hi);
  return changed;
}

int BTN_enterstring(float x, float y, char* text_buf, int len, int colour, int id, int* active,
                    const char* label)
{
  guard(label);
  if (len < 1) return 0;   // a buffer that holds nothing
  // At most len - 1 characters, and never more than the shared buffer holds.
  const int held = (len - 1 < KL_STR - 1) ? len - 1 : KL_STR - 1;
  const float width = 6.0f * (float)len;

  if (mnw.top_win == 0) {
    gray_rect(x - 2, y - 3, x + width + 2, y + 8, 0.5f);
  } else {
    BTN_frame1(3, x + 3.0f * len - 2, y + 3, width + 10);
    BTN_util_draw_label(x + width + 6, y, LABEL_LEFT_ALIGNED, label);
  }

  if (*active != id && clicked_in(x, x + width, y, y + 8)) {
    // Typing continues from the field's text.
    *active = id;
    size_t n = strnlen(text_buf, (size_t)held);
    memcpy(g_cs_input, text_buf, n);
    g_cs_input[n] = 0;
    text(colour, x, y, g_cs_input, 106);
    return 1;
  }

  if (*active == id) {
    // The shared buffer is the field's text while it is active, so typing
    // shows in the field and the caller's variable in the same frame.
    if (strnlen(g_cs_input, KL_STR) > (size_t)held) g_cs_input[held] = 0;
    size_t n = strlen(g_cs_input);
    memcpy(text_buf, g_cs_input, n + 1);
    text(colour, x, y, text_buf, 106);
    const float cx = x + 1 + 6.0f * (float)n;
    line(colour, cursor_alpha(), cx, y + 6, cx, y - 1);
    return 0;
  }

  char shown[KL_STR];
  size_t n = strnlen(text_buf, (size_t)held);
  memcpy(shown, text_buf, n);
  shown[n] = 0;
  text(colour, x, y, shown, 106);
  return 0;
}

// ---------------------------------------------------------------------------
// Character-cell picker
// ---------------------------------------------------------------------------

void BTN_util_draw_boxed_button(float x, float y, float w, float ofs, int count)
{
  if (count <= 0) {
    MACIBM_alert(mnw.top_win, "BTN_util_draw_boxed_button called with no boxes!", "", "", "", 16);
    return;
  }
  BTN_frame1(3, x, y, w);
  for (int i = 0; i < count; i++) {
    const float cx = x + 10.0f * i - 5.0f * count + ofs + 5;
    sprite(cx - 11, y - 23, cx + 11, y + 23, 419, 336, 441, 382, 0);
  }
}

int BTN_chars(int font, float x, float y, char* buf, int len, const char* label, const char* help)
{
  char lab[KL_STR];
  snprintf(lab, sizeof lab, "%s", label ? label : "");
  checklen(lab);
  int changed = 0;
  for (int i = 0; i < len; i++) {
    const float left = x + 10.0f * i;
    if (!mouse_in(left, left + 10, y - 18, y + 24)) continue;
    hover_help(help, left, left + 10, y - 2, y + 8);
    if (!mnw.mouse_clicked) continue;
    char c = buf[i];
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    int code = char_to_code(c) + (mnw.my < y + 3 ? 1 : -1);
    if (code < 0) code += 38;
    if (code > 37) code -= 38;
    buf[i] = code_to_char(code);
    changed = 1;
  }
  BTN_util_draw_boxed_button(x + 5.0f * len + 1, y + 3, 10.0f * len + 11, 0, len);
  BTN_util_draw_label(x - 6, y, LABEL_RIGHT_ALIGNED, lab);
  char shown[KL_STR];
  const int n = len < KL_STR - 1 ? len : KL_STR - 1;
  memcpy(shown, buf, (size_t)n);
  shown[n] = 0;
  OGL_string(font, x + 3, y, shown, 10.0f * len + 10, len == 3 ? 106 : 105);
  return changed;
}
