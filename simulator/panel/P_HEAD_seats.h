// P_HEAD_seats.h -- where the knobs, buttons and keys of the panel's heads
// sit: audio panels, DME heads, transponders, GPS heads, autopilot target
// selectors and flight management heads.  The handlers take their clicks
// at these seats and the face painter prints each knob and key there, so
// what the pilot sees is what answers.  Slot units from the head's centre,
// y up.  No dependencies: the data generators include it too.
#pragma once

#include "P_RADIO_seats.h"

namespace heads {

// Audio panels 211 and 212: seven source buttons and the marker mute.
constexpr float kAudio[2][8][2] = {
    {{-17, 6}, {-17, -6}, {10, 6}, {10, -6}, {37, 6}, {37, -6}, {64, 6}, {64, -6}},   // 211
    {{-78, 2}, {-56, 2}, {-34, 2}, {-12, 2}, {10, 2}, {32, 2}, {54, 2}, {76, 2}},     // 212
};
constexpr float kAudioR = 8;

// DME heads 235..238: the frequency's double knob of the heads with their
// own receiver (235, 236) and each head's hold or receiver button.
constexpr float kDmeKnob[2][2] = {{63, -8}, {17, -22}};
constexpr float kDmeButton[4][2] = {{37, -1}, {24, 20}, {60, 0}, {22, -20}};
constexpr float kDmeButtonR = 10;

// Transponders 239..241: the ident button of each; four digit knobs on
// 239, one double knob on 240, a keypad of three by three on 241 (the
// digits 1..7, 0 and the clear key).
constexpr float kXpndrIdent[3][2] = {{-68, 8}, {-3, -12}, {17, -15}};
constexpr float kXpndrIdentR = 8;
constexpr float kXpndrKnobX[4] = {-37, -14, 9, 32};
constexpr float kXpndrKnobY = -11, kXpndrKnobR = 10;
constexpr float kXpndrDouble[2] = {16, -21};
constexpr float kXpndrKeyCol[3] = {-30, -16, -2}, kXpndrKeyRow[3] = {11, -4, -19};
constexpr float kXpndrKeyR = 7;
constexpr int kXpndrKeys[9] = {1, 2, 3, 4, 5, 6, 7, 0, -1};   // row by row, -1 the clear key

// GPS heads 232..234: four waypoint-kind buttons, then the step buttons
// forward, back and the cursor left and right.
struct gps_layout {
  float kind[4][2], fwd[2], back[2], left[2], right[2], x0, y0;
  int font, deviation;
};
constexpr gps_layout kGps[3] = {
    {{{64, 11}, {64, -4}, {64, -19}, {64, -34}}, {63, 20}, {63, 40}, {53, 30}, {73, 30}, -7, -4, 109, 1},
    {{{-64, 25}, {-64, 10}, {-64, -5}, {-64, -20}}, {-5, -45}, {-25, -45}, {15, -45}, {35, -45}, 17, -6, 109, 1},
    {{{-50, -16}, {-25, -16}, {-50, -33}, {-25, -33}}, {25, -33}, {25, -16}, {0, -16}, {50, -16}, 10, -3, 115, 0},
};
constexpr float kGpsKindR = 8, kGpsStepR = 6;

// Autopilot target knobs: the selectors 282..285 and the window heads
// 290..293, each knob at (x, kOttoKnobY).
constexpr float kOttoSelectorX = -2, kOttoWindowX = 26, kOttoKnobY = -2, kOttoKnobR = 10;

// Flight management heads 374 (large) and 390 (small): y of the title,
// the side keys, the two key rows, their radius and the keypad's radius,
// offset and row pitch.  The keypad is 8 keys across, 17 apart, in five
// rows; the sign key sits above its last column.
struct fms_layout {
  float yt, yk, y1, y2, fk, pk, xo, dy, yo;
};
constexpr fms_layout kFmsLarge = {0, -2, 12, -6, 9, 7, -5, 15, 0};
constexpr fms_layout kFmsSmall = {-19, -15, 2, -10, 6, 5, -4, 10, 1};
// The keypad's keys, row by row from the top: "<" steps back, ">" ends
// the name, "L" and "S" load and save the plan.
constexpr char kFmsPad[5][9] = {"123ABCDE", "456FGHIJ", "789KLMNO", "<0>PQRST", "LSUVWXYZ"};
constexpr float kFmsRowX[5] = {-56, -33, -10, 13, 36};
constexpr float kFmsSideX = 76, kFmsSideR = 5;
constexpr float kFmsSideDy[3] = {61, 51, 41};
inline float fms_key_x(const fms_layout& L, int i) { return 17 * (float)i - 55 + L.xo; }
inline float fms_key_y(const fms_layout& L, int j) { return -26 - (float)j * L.dy + L.yo; }
inline float fms_sign_x(const fms_layout& L) { return fms_key_x(L, 7); }
inline float fms_sign_y(const fms_layout& L) { return L.dy - 22 + L.yo; }

// Every seat of head `code` into out (room for cap), radios included; the
// count, 0 for a code that is no head.
inline int head_seats(int code, radio_seat* out, int cap)
{
  int n = 0;
  auto put = [&](float x, float y, float r, int kind) {
    if (n < cap) out[n++] = radio_seat{x, y, r, kind};
  };
  if (code >= 215 && code <= 231) {
    radio_seat s[8];
    const int k = radio_head_seats(code, s);
    for (int i = 0; i < k; i++) put(s[i].x, s[i].y, s[i].r, s[i].kind);
    return n;
  }
  if (code == 211 || code == 212)
    for (const auto& b : kAudio[code - 211]) put(b[0], b[1], kAudioR, SEAT_BUTTON);
  if (code >= 235 && code <= 238) {
    if (code <= 236) put(kDmeKnob[code - 235][0], kDmeKnob[code - 235][1], 15, SEAT_DOUBLE);
    put(kDmeButton[code - 235][0], kDmeButton[code - 235][1], kDmeButtonR, SEAT_BUTTON);
  }
  if (code >= 239 && code <= 241) {
    const int h = code - 239;
    put(kXpndrIdent[h][0], kXpndrIdent[h][1], kXpndrIdentR, SEAT_BUTTON);
    if (code == 239)
      for (float x : kXpndrKnobX) put(x, kXpndrKnobY, kXpndrKnobR, SEAT_KNOB);
    if (code == 240) put(kXpndrDouble[0], kXpndrDouble[1], 15, SEAT_DOUBLE);
    if (code == 241)
      for (float y : kXpndrKeyRow)
        for (float x : kXpndrKeyCol) put(x, y, kXpndrKeyR, SEAT_BUTTON);
  }
  if (code >= 232 && code <= 234) {
    const gps_layout& L = kGps[code - 232];
    for (const auto& b : L.kind) put(b[0], b[1], kGpsKindR, SEAT_BUTTON);
    for (const float* b : {L.fwd, L.back, L.left, L.right}) put(b[0], b[1], kGpsStepR, SEAT_BUTTON);
  }
  if (code >= 282 && code <= 285) put(kOttoSelectorX, kOttoKnobY, kOttoKnobR, SEAT_KNOB);
  if (code >= 290 && code <= 293) put(kOttoWindowX, kOttoKnobY, kOttoKnobR, SEAT_KNOB);
  if (code == 374 || code == 390) {
    const fms_layout& L = code == 390 ? kFmsSmall : kFmsLarge;
    for (float x : {-kFmsSideX, kFmsSideX})
      for (float dy : kFmsSideDy) put(x, L.yk + dy, kFmsSideR, SEAT_BUTTON);
    for (float x : kFmsRowX) put(x, L.y1, L.fk, SEAT_BUTTON), put(x, L.y2, L.fk, SEAT_BUTTON);
    put(fms_sign_x(L), fms_sign_y(L), L.pk, SEAT_BUTTON);
    for (int j = 0; j < 5; j++)
      for (int i = 0; i < 8; i++) put(fms_key_x(L, i), fms_key_y(L, j), L.pk, SEAT_BUTTON);
  }
  return n;
}

enum { HEAD_SEATS_MAX = 64 };

}  // namespace heads
