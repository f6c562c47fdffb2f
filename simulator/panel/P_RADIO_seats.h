// P_RADIO_seats.h -- where the knobs and buttons of the radio heads sit, in
// slot units from the head's centre, so the face painter puts each knob
// where the head's handler answers a click.  No dependencies: the data
// generators include it too.
#pragma once

enum radio_seat_kind {
  SEAT_DOUBLE,   // a double knob: the inner square (half-size 5) and the ring (15)
  SEAT_KNOB,     // a single stepping knob of radius r
  SEAT_BUTTON,   // a push button of radius r
};

struct radio_seat {
  float x, y, r;
  int kind;   // radio_seat_kind
};

// The seats of a radio head of type code 215..231 into out (room for at
// least 8); the count, 0 for any other code.
inline int radio_head_seats(int code, radio_seat* out)
{
  int n = 0;
  auto put = [&](float x, float y, float r, int kind) { out[n++] = radio_seat{x, y, r, (int)kind}; };
  if (code == 231) {   // the combined head: six mode buttons, the knob, the swap
    static constexpr float kButton[6][2] = {{-45, -7}, {-45, -27}, {-18, -7}, {-18, -27}, {9, -7}, {9, -27}};
    for (const auto& b : kButton) put(b[0], b[1], 10, SEAT_BUTTON);
    put(54, -18, 15, SEAT_DOUBLE);
    put(0, 18, 8, SEAT_BUTTON);
    return n;
  }
  if (code < 215 || code > 230) return 0;
  // NAV, COM or ADF of each pair of codes; the odd code of a pair is the
  // style with a standby frequency.
  static constexpr int kRadio[8][3] = {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0},
                                       {1, 1, 0}, {1, 1, 0}, {0, 0, 1}, {0, 0, 1}};
  const int* r = kRadio[(code - 215) / 2];
  const int style = (code - 215) % 2;
  if (r[2]) {
    if (style == 0) {
      for (float x : {-18.0f, 0.0f, 18.0f}) put(x, -10, 8, SEAT_KNOB);
    } else {
      put(16, -21, 15, SEAT_DOUBLE);
      put(25, 18, 5, SEAT_BUTTON);
    }
    return n;
  }
  const float b = r[0] && r[1] ? 1.0f : 0.0f;
  const float nav_x = style ? 15 + 41 * b : 10 + 41 * b, com_x = style ? 15 - 39 * b : 10 - 41 * b;
  const float ky = style ? -22.0f : -15.0f;
  if (r[0]) put(nav_x, ky, 15, SEAT_DOUBLE);
  if (r[1]) put(com_x, ky, 15, SEAT_DOUBLE);
  if (style) {
    if (r[1]) put(com_x + 9, ky + 42, 6, SEAT_BUTTON);
    if (r[0]) put(nav_x + 9, ky + 42, 6, SEAT_BUTTON);
  }
  return n;
}
