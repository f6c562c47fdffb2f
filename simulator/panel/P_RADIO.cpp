// P_RADIO.cpp -- the panel's radio heads: the audio panel, the NAV, COM and
// ADF heads (plain, flip-flop and combined), the DME heads and the
// transponder heads with their reply light and ident.  Each call draws the
// head at the slot origin and takes its clicks in the same frame.
#include "P_RADIO.h"

#include <cmath>
#include <cstring>

#include "INLINE.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "P_HEAD_seats.h"
#include "P_SPRITE.h"
#include "P_SPRITE_table.h"
#include "P_UPDATE.h"
#include "P_UTILS.h"

// ---------------------------------------------------------------------------
// Module state, kept for the whole run
// ---------------------------------------------------------------------------

static int g_combined_mode;          // radio of the combined head: 0, 1 NAV, 2, 3 COM, 4, 5 ADF
static int g_adf_digit = 1;          // digit the ADF flip-flop knob edits, 1 hundreds .. 3 units
static int g_combined_digit = 1;     // the same for the combined head's ADF modes
static int g_xpndr_knob_digit;       // digit 0..3 the transponder double knob edits
static int g_xpndr_key_digit;        // digit 0..3 the next keypad key writes
static float g_wink_time, g_wink_dur;   // reply light: pulse centre (totl_time) and half-length
static float g_ident_start = -1;     // totl_time of the last ident

enum { WHITE = 61 };

int combined_radio_mode() { return g_combined_mode; }

// ---------------------------------------------------------------------------
// Audio panel
// ---------------------------------------------------------------------------

void update_rad_audiopanel()
{
  if (!esys_working()) return;
  // What each of the first seven buttons stores in nav.audio_out, so choosing one drops the one
  // before; the eighth switches the marker sound on its own.
  static constexpr int kChoice[7] = {10, 11, 0, 1, 2, 3, 5};
  const float(*at)[2] = heads::kAudio[ins_type == 212 ? 1 : 0];
  // Click positions go to bool_but unscaled, while drawing positions are multiplied by ins_size.
  const float s = ins_size;
  for (int b = 0; b < 8; b++) {
    if (bool_but(at[b][0], at[b][1], heads::kAudioR, 0)) {
      if (b < 7) nav.audio_out = kChoice[b];
      else nav.marker_out = nav.marker_out ? 0 : 1;
    }
    // Tested after the click, so a button lights in the frame it is pressed.
    const bool on = b < 7 ? nav.audio_out == kChoice[b] : nav.marker_out == 1;
    if (on) plot_INS_handle(at[b][0] * s, at[b][1] * s, b);
  }
}

// ---------------------------------------------------------------------------
// NAV, COM and ADF heads
// ---------------------------------------------------------------------------

void radio_knob_step(int* freq, int knob, int is_com)
{
  // A knob value of 1 or -1 steps part 1 of the frequency by one; any other value steps part 2 by
  // 5 in its direction, whatever its size, so -10 gives delta -5.
  if (knob == 0) return;
  const int delta = (knob == 1 || knob == -1) ? knob : (knob > 0 ? 5 : -5);
  const int part = (knob == 1 || knob == -1) ? 1 : 2;
  if (is_com) COMinc(freq, delta, part);
  else NAVinc(freq, delta, part);
}

// A double knob on an ADF frequency: the ring moves the edited digit within
// 1..3 (wrapping), the inner square steps that digit.
static void adf_knob(int knob, int* digit, int* freq)
{
  if (knob == 1 || knob == -1) {
    *digit += knob;
    // The digit runs in a circle: up from 3 leads to 1, down from 1 leads to 3.
    if (*digit > 3) *digit = 1;
    if (*digit < 1) *digit = 3;
  } else if (knob != 0) {
    ADFinc(freq, knob > 0 ? 1 : -1, *digit);
  }
}

static void swap_ints(int* a, int* b)
{
  const int t = *a;
  *a = *b;
  *b = t;
}

static void mhz(float x, float y, int freq, int font)
{
  // Frequencies are integers in hundredths of a MHz: 11030 is drawn as 110.30.
  OGL_number(WHITE, x, y, (float)freq / 100, 5, 2, 0, font);
}

// One head for six radios: the buttons choose the mode, the knob edits that radio's standby
// frequency, and the active one changes only through the swap at the end. The mode is settled
// before the knob is read, so a turn goes to the radio just chosen.
static void combined_head()
{
  const float s = ins_size;
  static constexpr float kButton[6][2] = {{-45, -7}, {-45, -27}, {-18, -7}, {-18, -27}, {9, -7}, {9, -27}};
  for (int m = 0; m < 6; m++)
    if (bool_but(kButton[m][0], kButton[m][1], 10, 0)) g_combined_mode = m;
  const int m = intlim(g_combined_mode, 0, 5);
  plot_INS_handle(kButton[m][0] * s, kButton[m][1] * s, m);
  plot_INS_handle(kButton[m][0] * s, (kButton[m][1] + 9) * s, 10 + m);

  const int knob = scroll_nested_but(54, -18);
  int *act, *stby;
  if (m <= 1) {
    act = &nav.Nfreq[m];
    stby = &nav.NfreqSTDBY[m];
    radio_knob_step(stby, knob, 0);
  } else if (m <= 3) {
    act = &nav.Cfreq[m - 2];
    stby = &nav.CfreqSTDBY[m - 2];
    radio_knob_step(stby, knob, 1);
  } else {
    // The ADF frequencies share the NAV arrays, at entries 2 and 3, so mode 4 uses entry 2 and
    // mode 5 entry 3.
    act = &nav.Nfreq[m - 2];
    stby = &nav.NfreqSTDBY[m - 2];
    adf_knob(knob, &g_combined_digit, stby);
  }
  if (m <= 3) {
    mhz(-64 * s, 15 * s, *act, 112);
    mhz(20 * s, 15 * s, *stby, 112);
  } else {
    OGL_number(WHITE, -64 * s, 15 * s, (float)*act, 3, 0, 0, 112);
    OGL_string(WHITE, -34 * s, 15 * s, "  ", 9999, 112);
    OGL_number(WHITE, 20 * s, 15 * s, (float)*stby, 3, 0, 0, 112);
    OGL_string(WHITE, 50 * s, 15 * s, "  ", 9999, 112);
    // Digit 1 puts the mark at x 20, where the standby number begins; each further digit lies 10
    // units to the right.
    OGL_string(WHITE, (10 + 10 * (float)g_combined_digit) * s, 13 * s, "_", 9999, 112);
  }
  // The pointers still name the radio chosen above, so one swap serves NAV, COM and ADF.
  if (bool_but(0, 18, 8, 0)) swap_ints(act, stby);
}

// Code 231 is the combined head, which ignores the other arguments. For the rest, an ADF head is
// finished before NAV and COM are looked at, and style 0 is the plain head without a standby
// frequency.
void update_navcomadf(int radio, int has_nav, int has_com, int has_adf, int style)
{
  if (!avio_working()) return;
  const float s = ins_size;
  if (ins_type == 231) {
    combined_head();
    return;
  }
  const int font = style ? 111 : 110;
  if (has_adf) {
    const int r = intlim(radio, 2, 3);
    if (style == 0) {
      static constexpr float kX[3] = {-18, 0, 18};
      // The plain head has one knob per digit and edits the active frequency directly.
      for (int d = 0; d < 3; d++) ADFinc(&nav.Nfreq[r], (int)roundf(scroll_but(kX[d], -10, 8, 1, 1, 0)), d + 1);
      OGL_number(WHITE, -10 * s, 2 * s, (float)nav.Nfreq[r], 3, 0, 0, font);
      return;
    }
    adf_knob(scroll_nested_but(16, -21), &g_adf_digit, &nav.NfreqSTDBY[r]);
    OGL_number(WHITE, -15 * s, 23 * s, (float)nav.Nfreq[r], 3, 0, 0, font);
    OGL_number(WHITE, -15 * s, 13 * s, (float)nav.NfreqSTDBY[r], 3, 0, 0, font);
    OGL_string(WHITE, -25 * s + 10 * (float)g_adf_digit, 10 * s, "_", 9999, font);
    if (bool_but(25, 18, 5, 0)) swap_ints(&nav.Nfreq[r], &nav.NfreqSTDBY[r]);
    return;
  }

  const int n = intlim(radio, 0, 1), c = intlim(radio, 0, 1);
  // When NAV and COM share a head, b is 1 and moves NAV right and COM left: the flip-flop knobs
  // then sit at x 56 and -24, against 15 for a head with a single radio.
  const float b = has_nav && has_com ? 1 : 0;
  const float nav_x = style ? 15 + 41 * b : 10 + 41 * b, com_x = style ? 15 - 39 * b : 10 - 41 * b;
  const float ky = style ? -22 : -15;
  // With a flip-flop head the knob must leave the active frequency alone until the swap, so it
  // turns the standby one.
  if (has_nav) radio_knob_step(style ? &nav.NfreqSTDBY[n] : &nav.Nfreq[n], scroll_nested_but(nav_x, ky), 0);
  if (has_com) radio_knob_step(style ? &nav.CfreqSTDBY[c] : &nav.Cfreq[c], scroll_nested_but(com_x, ky), 1);
  if (style == 0) {
    if (has_nav) mhz((-16 + 41 * b) * s, 8 * s, nav.Nfreq[n], font);
    if (has_com) mhz((-16 - 41 * b) * s, 8 * s, nav.Cfreq[c], font);
    return;
  }
  if (has_nav) {
    mhz((-31 + 41 * b) * s, 23 * s, nav.Nfreq[n], font);
    mhz((-31 + 41 * b) * s, 13 * s, nav.NfreqSTDBY[n], font);
  }
  if (has_com) {
    mhz((-31 - 39 * b) * s, 23 * s, nav.Cfreq[c], font);
    mhz((-31 - 39 * b) * s, 13 * s, nav.CfreqSTDBY[c], font);
  }
  // The swap shows on the next frame: the numbers are already drawn.
  if (has_com && bool_but(com_x + 9, ky + 42, 6, 0)) swap_ints(&nav.Cfreq[c], &nav.CfreqSTDBY[c]);
  else if (has_nav && bool_but(nav_x + 9, ky + 42, 6, 0)) swap_ints(&nav.Nfreq[n], &nav.NfreqSTDBY[n]);
}

// ---------------------------------------------------------------------------
// DME heads
// ---------------------------------------------------------------------------

void dme_texts(int r, char freq[12], char dist[12], char speed[12], char time[12])
{
  r = intlim(r, 0, NAV_RECEIVERS - 1);
  char a[12], b[12];
  // The frequency text comes from entry 5 whichever receiver r names; 11390 is split into 113 and
  // 90.
  const int f = nav.Nfreq[5];
  int_to_str(f / 100, a, 3);
  int_to_str(f % 100, b, 2);
  snprintf(freq, 12, "%.3s.%.2s", a, b);
  if (!nav.has_dme[r]) {
    strcpy(dist, "-----");
    strcpy(speed, "---");
    strcpy(time, "---");
    return;
  }
  float d = nav.dmedist[r];
  // Only NaN differs from itself, so this turns it into 0 before the conversion to int, which is
  // undefined for NaN. Speed and time below are treated alike.
  d = d == d ? fltlim(d, 0, 999.9f) : 0;
  // Works in whole tenths and cuts off the rest: 12.37 gives 123, written as 12 and 3.
  const int D = (int)(d * 10);
  int_to_str(D / 10, a, 3);
  snprintf(dist, 12, "%.3s.%d", a, D % 10);
  const float sp = nav.dmesped[r], tm = nav.dmetime[r];
  int_to_str(sp == sp ? (int)fltlim(sp, 0, 999) : 0, speed, 3);
  int_to_str(tm == tm ? (int)fltlim(tm, 0, 999) : 0, time, 3);
}

void update_DME()
{
  if (!avio_working()) return;
  const int c = ins_type;
  const float s = ins_size;
  const int font = (c == 235 || c == 237) ? 113 : 114;
  using heads::kDmeButton;
  using heads::kDmeKnob;
  if (c == 235 || c == 236) radio_knob_step(&nav.Nfreq[5], scroll_nested_but(kDmeKnob[c - 235][0], kDmeKnob[c - 235][1]), 0);
  // Must stand before the button lookup, whose tables are indexed by c - 235.
  if (c < 235 || c > 238) return;
  const bool pressed = bool_but(kDmeButton[c - 235][0], kDmeButton[c - 235][1], heads::kDmeButtonR, 0);
  switch (c) {
    case 235:
      if (pressed) nav.DMEgst = nav.DMEgst ? 0 : 1;
      if (nav.DMEgst == 1) plot_INS_handle(37 * s, -1 * s, 0);
      break;
    case 236:
      if (pressed) nav.DMEgst = nav.DMEgst ? 0 : 1;
      break;
    case 237:
      if (pressed) nav.DMEsel = nav.DMEsel ? 0 : 1;
      if (nav.DMEsel == 1) plot_INS_handle(60 * s, -1 * s, 0);
      break;
    default:
      if (pressed) nav.DMEsel = nav.DMEsel ? 0 : 1;
      break;
  }
  // Heads 235 and 236 show their own receiver 5, which their knob tunes; 237 and 238 show receiver
  // 0 or 1. Chosen after the click, so a press takes effect at once.
  const int r = (c == 235 || c == 236) ? 5 : intlim(nav.DMEsel, 0, 1);
  char t[4][12];
  dme_texts(r, t[0], t[1], t[2], t[3]);
  // Where each of frequency, distance, speed and time goes; NAN not drawn.
  const float X = NAN;
  float at[4][2] = {{X, X}, {X, X}, {X, X}, {X, X}};
  auto put = [&](int k, float x, float y) { at[k][0] = x, at[k][1] = y; };
  if (c == 235 && !nav.DMEgst) put(0, -76, -1), put(1, -22, -1);
  if (c == 235 && nav.DMEgst) put(2, -76, -1), put(3, -22, -1);
  if (c == 236 && !nav.DMEgst) put(0, -35, 20), put(1, -35, 10);
  if (c == 236 && nav.DMEgst) put(2, -35, 20), put(3, -35, 10);
  if (c == 237) put(1, -76, -1), put(2, -30, -1), put(3, 0, -1);
  if (c == 238) put(1, -35, 20), put(2, -35, 10), put(3, 0, 10);
  static constexpr float kLabelDx[4] = {44, 38, 26, 26};
  for (int k = 0; k < 4; k++) {
    // A NaN position marks a text this head does not show; it is unequal to itself and skipped.
    if (at[k][0] != at[k][0]) continue;
    OGL_string(WHITE, at[k][0] * s, at[k][1] * s, t[k], 9999, font);
    // Labels use pieces 1 to 4, since piece 0 is the lit button of heads 235 and 237.
    plot_INS_handle((at[k][0] + kLabelDx[k]) * s, (at[k][1] + 3) * s, k + 1);
  }
}

// ---------------------------------------------------------------------------
// Transponder
// ---------------------------------------------------------------------------

float reply_light(float now)
{
  // Rises from 0 at the pulse's start to full in a quarter second and falls the same way at its
  // end. An ident begun at 100 s is 0 at 100, 1 from 100.25 to 104.75 and 0 at 105. A half-length
  // of 0.1 s peaks at 0.4.
  return fltlim((g_wink_dur - fabsf(now - g_wink_time)) * 4, 0, 1);
}

static void start_ident(float now)
{
  // The centre lies one half-length ahead, so the light starts dark and the ident lasts 5 seconds.
  g_wink_time = now + 2.5f;
  g_wink_dur = 2.5f;
  g_ident_start = now;
  set.tranID = 1;
}

// The reply light from the current pulse; the ident ends once its light has
// gone out (not on its first frame, where the ramp is exactly 0).
static float light_state(float now)
{
  const float L = reply_light(now);
  if (L > 0) {
    set.tranlite = 1;
  } else {
    set.tranlite = 0;
    if (now != g_ident_start) set.tranID = 0;
  }
  return L;
}

static float g_head_time = -1;   // panel time a transponder head last ran

// Lets an ident run out while no transponder head is drawn; otherwise set.tranID would stay set. A
// head that ran in this frame has already done the work, which the equal panel time shows.
void xpndr_without_head()
{
  const float now = msc.totl_time;
  if (g_head_time == now || !set.tranID) return;
  if (!avio_working()) {
    set.tranlite = 0;
    set.tranID = 0;
    return;
  }
  light_state(now);
}

void update_xpndr(int key)
{
  const float now = msc.totl_time;
  const int c = ins_type;
  // A key call draws no head, so it is not recorded and xpndr_without_head still looks after the
  // ident.
  if (key == 0) g_head_time = now;
  // Without avionics power the transponder neither replies nor idents.
  if (!avio_working()) {
    set.tranlite = 0;
    set.tranID = 0;
    return;
  }
  // A random reply can begin only past the centre of the last pulse, so the first half of an ident
  // is not cut short. The half-length is scaled by 0.5, for a pulse of at most about one second.
  if (now > g_wink_time && (float)rand15() / 32767 < mnw.prd) {
    g_wink_dur = (float)rand15() * 0.5f / 32767;
    g_wink_time = now + g_wink_dur;
    // A new pulse starts dark, which ends an ident past its peak; rounding
    // of now + duration must not let the ident run on into this pulse.
    set.tranID = 0;
  }
  if (key != 0) {
    start_ident(now);
    light_state(now);
    return;
  }
  using heads::kXpndrIdent;
  static constexpr float kLight[3][2] = {{-66, -6}, {-34, -31}, {-16, 21}};
  // Codes 239, 240 and 241 give 0, 1 and 2; the limit keeps other codes inside the tables.
  const int h = intlim(c - 239, 0, 2);
  if (bool_but(kXpndrIdent[h][0], kXpndrIdent[h][1], heads::kXpndrIdentR, 0)) start_ident(now);

  const float s = ins_size;
  int d[4];
  int v = intlim(nav.transponder, 0, 9999);
  // Fills from the last digit backwards: 1200 gives 1, 2, 0, 0.
  for (int k = 3; k >= 0; k--) d[k] = v % 10, v /= 10;
  if (c == 239) {
    // The digits were split off before the knobs are read, so a turn shows on the next frame.
    for (int k = 0; k < 4; k++)
      XPNinc(&nav.transponder,
             (int)roundf(scroll_but(heads::kXpndrKnobX[k], heads::kXpndrKnobY, heads::kXpndrKnobR, 1, 1, 0)), k + 1);
    static constexpr float kAt[4] = {-38, -15, 8, 31};
    for (int k = 0; k < 4; k++) OGL_number(WHITE, kAt[k] * s, 5 * s, (float)d[k], 1, 0, 0, 110);
  } else if (c == 240) {
    const int knob = scroll_nested_but(heads::kXpndrDouble[0], heads::kXpndrDouble[1]);
    // Adding 4 keeps the sum from going negative, where % would give a negative index: digit 0
    // turned by -1 gives 3.
    if (knob == 1 || knob == -1) g_xpndr_knob_digit = (g_xpndr_knob_digit + knob + 4) % 4;
    else if (knob != 0) XPNinc(&nav.transponder, knob > 0 ? 1 : -1, g_xpndr_knob_digit + 1);
    static constexpr float kAt[4] = {-25, -15, -5, 5};
    for (int k = 0; k < 4; k++) OGL_number(WHITE, kAt[k] * s, 17 * s, (float)d[k], 1, 0, 0, 111);
    OGL_string(WHITE, kAt[g_xpndr_knob_digit] * s, 15 * s, "_", 9999, 111);
  } else if (c == 241) {
    const int* kKey = heads::kXpndrKeys;
    for (int k = 0; k < 9; k++) {
      if (!bool_but(heads::kXpndrKeyCol[k % 3], heads::kXpndrKeyRow[k / 3], heads::kXpndrKeyR, 0)) continue;
      // A negative table entry is the key that starts the entry over at the first digit; the code
      // itself is kept.
      if (kKey[k] < 0) {
        g_xpndr_key_digit = 0;
      } else {
        d[g_xpndr_key_digit] = kKey[k];
        g_xpndr_key_digit = (g_xpndr_key_digit + 1) % 4;
      }
    }
    // Rebuilt from the digits, so a key replaces one digit and leaves the other three; the numbers
    // drawn below already include it.
    nav.transponder = d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3];
    static constexpr float kAt[4] = {27, 35, 43, 51};
    for (int k = 0; k < 4; k++) OGL_number(WHITE, kAt[k] * s, 8 * s, (float)d[k], 1, 0, 0, 112);
  }

  // Comes after the ident button, so a press is seen in the same frame.
  const float L = light_state(now);
  if (L > 0) {
    const float x = kLight[h][0] * s, y = kLight[h][1] * s;
    const sheet_piece& q = kReplyLight;
    // The piece is given by centre and half size in texels; dividing by the sheet size gives
    // texture coordinates. L is the quad's opacity, which makes the light fade.
    const float s1 = (q.sc - q.hw) / kSheetTexels, s2 = (q.sc + q.hw) / kSheetTexels;
    const float t1 = (q.tc - q.hh) / kSheetTexels, t2 = (q.tc + q.hh) / kSheetTexels;
    OGL_2dquad(near_tex(), WHITE, L, x - 4, y - 4, s1, t1, x - 4, y + 4, s1, t2, x + 4, y + 4, s2, t2, x + 4,
               y - 4, s2, t1, 1, ATEST_ON, BLEND_ON);
  }
}
