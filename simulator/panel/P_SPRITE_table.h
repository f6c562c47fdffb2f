// P_SPRITE_table.h -- where the panel's moving parts lie on the two sprite
// sheets (512 x 512 texels, s to the right, t up).  Header-only and free of
// the program's records, so the sheet painter in tools/ reads the same
// rectangles the panel draws with.
#pragma once

enum { SPRITE_SHEET = 512, NEEDLE_KIND_LO = 15, NEEDLE_KIND_HI = 89 };
inline constexpr float kSheetTexels = (float)SPRITE_SHEET;   // texture coordinates are texels / this

// One needle of the linear sheet: texel rectangle, the pivot as a fraction of
// the length from its t1 end, and its colour index (61 self-lit, 0 panel-lit).
struct needle_sprite {
  int s1, s2, t1, t2;
  float pivot;
  int colour;
};

inline constexpr needle_sprite kNeedles[NEEDLE_KIND_HI - NEEDLE_KIND_LO + 1] = {
    {88, 99, 0, 98, 1.0f / 3, 0},  // 15
    {101, 110, 0, 98, 1.0f / 3, 0},  // 16
    {112, 121, 0, 98, 1.0f / 3, 0},  // 17
    {123, 132, 0, 98, 1.0f / 3, 0},  // 18
    {134, 145, 0, 98, 1.0f / 3, 0},  // 19
    {147, 158, 0, 98, 1.0f / 3, 0},  // 20
    {160, 169, 0, 98, 1.0f / 3, 0},  // 21
    {171, 180, 0, 98, 1.0f / 3, 0},  // 22
    {182, 191, 0, 98, 1.0f / 3, 0},  // 23
    {193, 220, 0, 88, 0.5f, 0},  // 24
    {193, 204, 90, 133, 0, 0},  // 25
    {222, 233, 0, 98, 1.0f / 3, 0},  // 26
    {235, 244, 0, 98, 1.0f / 3, 0},  // 27
    {246, 255, 0, 98, 1.0f / 3, 0},  // 28
    {257, 266, 0, 98, 1.0f / 3, 0},  // 29
    {367, 373, 84, 135, 0, 61},  // 30
    {268, 283, 0, 98, 0.5f, 0},  // 31
    {285, 300, 0, 98, 0.5f, 0},  // 32
    {302, 317, 0, 98, 0.5f, 0},  // 33
    {438, 451, 146, 161, 0.5f, 0},  // 34
    {438, 451, 129, 144, 0.5f, 61},  // 35
    {453, 466, 146, 161, 0.5f, 0},  // 36
    {453, 466, 129, 144, 0.5f, 61},  // 37
    {468, 481, 146, 161, 0.5f, 0},  // 38
    {468, 481, 129, 144, 0.5f, 61},  // 39
    {483, 496, 146, 161, 0.5f, 0},  // 40
    {484, 497, 129, 144, 0.5f, 61},  // 41
    {498, 511, 146, 161, 0.5f, 0},  // 42
    {499, 512, 129, 144, 0.5f, 61},  // 43
    {381, 438, 0, 121, 0.5f, 0},  // 44
    {447, 504, 0, 121, 0.5f, 61},  // 45
    {440, 445, 0, 121, 0.5f, 0},  // 46
    {506, 512, 0, 121, 0.5f, 61},  // 47
    {410, 420, 169, 241, 0.5f, 0},  // 48
    {421, 430, 169, 241, 0.5f, 61},  // 49
    {319, 326, 0, 47, 1.0f / 3, 0},  // 50
    {328, 335, 0, 47, 1.0f / 3, 0},  // 51
    {337, 343, 0, 47, 1.0f / 3, 0},  // 52
    {175, 183, 187, 196, 0.5f, 61},  // 53
    {375, 379, 84, 135, 1.0f / 3, 61},  // 54
    {6, 22, 1, 16, 0.5f, 61},  // 55
    {6, 22, 19, 34, 0.5f, 61},  // 56
    {6, 22, 37, 52, 0.5f, 61},  // 57
    {6, 22, 55, 70, 0.5f, 61},  // 58
    {402, 421, 129, 161, 0.5f, 61},  // 59
    {381, 400, 129, 161, 0.5f, 61},  // 60
    {50, 66, 97, 113, 0.5f, 61},  // 61
    {66, 78, 97, 113, 0.5f, 61},  // 62
    {319, 326, 84, 152, 0, 0},  // 63
    {423, 436, 128, 144, 0.5f, 61},  // 64
    {175, 183, 199, 208, 0.5f, 61},  // 65
    {352, 357, 84, 117, 1.0f / 3, 0},  // 66
    {359, 365, 84, 117, 1.0f / 3, 0},  // 67
    {206, 213, 90, 133, 1.0f / 3, 0},  // 68
    {213, 220, 90, 133, 1.0f / 3, 0},  // 69
    {344, 350, 84, 135, 0, 0},  // 70
    {345, 352, 0, 47, 0, 0},  // 71
    {354, 360, 0, 47, 0, 0},  // 72
    {362, 369, 0, 47, 0, 0},  // 73
    {371, 378, 0, 47, 1.0f / 3, 0},  // 74
    {432, 442, 170, 233, 1.0f / 3, 0},  // 75
    {444, 454, 170, 233, 1.0f / 3, 0},  // 76
    {456, 466, 170, 233, 1.0f / 3, 0},  // 77
    {468, 478, 170, 233, 1.0f / 3, 0},  // 78
    {470, 480, 170, 233, 1.0f / 3, 0},  // 79
    {482, 492, 170, 233, 1.0f / 3, 0},  // 80
    {494, 512, 170, 233, 1.0f / 3, 0},  // 81
    {24, 40, 0, 36, 1, 0},  // 82
    {40, 56, 0, 36, 0, 0},  // 83
    {56, 72, 0, 36, 1, 0},  // 84
    {72, 88, 0, 36, 0, 0},  // 85
    {24, 40, 44, 80, 1, 0},  // 86
    {40, 56, 44, 80, 0, 0},  // 87
    {56, 72, 44, 80, 1, 0},  // 88
    {72, 88, 44, 80, 0, 0},  // 89
};

// The moving map's symbols on the nearest sheet: the lower-left texel of
// each 14 x 14 cell by symbol type (1 airport, 2 NDB, 3 VOR, 11 fix).
enum { MAP_SYMBOL_TEXELS = 14 };
struct map_symbol_cell {
  int type, s0, t0;
};
inline constexpr map_symbol_cell kMapSymbols[4] = {{1, 56, 215}, {2, 56, 231}, {3, 41, 215}, {11, 41, 231}};
// The cell of a symbol type; 0 for a type without one.
inline int nav_symbol_cell(int type, int* s0, int* t0)
{
  for (const map_symbol_cell& c : kMapSymbols)
    if (c.type == type) {
      *s0 = c.s0;
      *t0 = c.t0;
      return 1;
    }
  return 0;
}
// The ship symbol of the maps on the linear sheet, as texture coordinates
// (texels 7..21 by 91..105 of the 512 sheet), pointing up.
inline constexpr float kShipS1 = 14 / 1024.0f, kShipS2 = 42 / 1024.0f;
inline constexpr float kShipT1 = 182 / 1024.0f, kShipT2 = 210 / 1024.0f;

// The maps' traffic symbol is the text "o" of the map font 108, whose
// glyph cells of 6 x 11 texels lie on the nearest sheet from (1, 387), 21
// to a row, "a".."z" being the even glyphs 12..62.  That cell holds a
// diamond in place of the letter, sitting on the baseline as the letter
// would, so the font's other texts still read; drawn at (x - 2, y - 2),
// the text puts it centred on (x, y).
enum { TRAFFIC_FONT = 108, TRAFFIC_CELL_W = 6, TRAFFIC_CELL_H = 11 };
inline constexpr char kTrafficSymbol[] = "o";
inline constexpr int kTrafficGlyph = 12 + 2 * (kTrafficSymbol[0] - 'a');
inline constexpr int kTrafficS0 = 1 + TRAFFIC_CELL_W * (kTrafficGlyph % 21);
inline constexpr int kTrafficT0 = 387 + TRAFFIC_CELL_H * (kTrafficGlyph / 21);
// The diamond inside the cell: centre column and row, and its half-size
// (an outline one texel wide, with its lowest point on the baseline row 2).
inline constexpr int kTrafficDiamondCol = 2, kTrafficDiamondRow = 4, kTrafficDiamondHalf = 2;

// The glyph blocks of the panel fonts (the font table's origins, 21 cells
// to a row, as many rows as the font's map fills), half-open in texels.
// No sprite, card or symbol of either sheet reaches into one.
struct glyph_block {
  int linear, s0, t0, s1, t1, font;
};
inline constexpr glyph_block kGlyphBlocks[] = {
    {0, 1, 450, 127, 505, 107}, {0, 1, 387, 127, 442, 108}, {0, 1, 324, 127, 379, 109},
    {0, 1, 261, 127, 316, 112}, {0, 1, 178, 91, 189, 110},  {0, 1, 158, 91, 169, 111},
    {0, 1, 138, 85, 149, 116},  {0, 0, 0, 252, 88, 119},    {0, 0, 88, 84, 110, 119},
    {1, 25, 148, 92, 159, 117}, {1, 25, 130, 92, 141, 118},
};

// A piece of a sheet drawn whole: its centre and half-sizes in texels.
struct sheet_piece {
  int linear;
  float sc, tc, hw, hh;
};
// The attitude indicators.  The electronic face: the pitch ball (its centre
// at level pitch; it slides along t by the pitch, at most a quarter of its
// 256-texel strip either way), the roll scale turned with the bank and the
// cover over both.  The mechanical face: the pitch card (cut as an
// octagon), the roll card and the cover.
inline constexpr sheet_piece kAhPitchBall = {1, 448, 384, 64, 64};
inline constexpr sheet_piece kAhRollScale = {1, 192, 448, 64, 64};
inline constexpr sheet_piece kAhGlassCover = {0, 406, 449, 64, 64};
inline constexpr sheet_piece kAhPitchCard = {1, 320, 384, 64, 64};
inline constexpr sheet_piece kAhRollCard = {1, 64, 448, 64, 64};
inline constexpr sheet_piece kAhCaseCover = {0, 254, 430, 84, 81};
inline constexpr float kAhPitchTravel = 64;   // texels the ball and card slide each way
inline constexpr float kAhGlassPerDeg = 1.6333f, kAhCasePerDeg = 1.05f;   // texels of pitch per degree
inline constexpr float kAhCardCorner = 32;   // the pitch card's octagon: corners at (+-32, +-64) and (+-64, +-32)
// The miniature aircraft and flight-director symbols of the linear sheet:
// columns x1..x2, rows low..top, the row `pivot` on the face's centre.
struct ah_symbol {
  float x1, x2, low, pivot, top;
};
enum { AH_GLASS_SC_FIXED, AH_GLASS_SC_BARS, AH_GLASS_PLAIN, AH_CASE_SC_FIXED, AH_CASE_SC_BARS, AH_CASE_PLAIN, AH_SYMBOLS };
inline constexpr ah_symbol kAhSymbols[AH_SYMBOLS] = {
    {80, 156, 169, 179, 180}, {80, 156, 181, 190, 191}, {0, 77, 169, 180, 185},
    {80, 156, 200, 210, 211}, {80, 156, 212, 222, 223}, {0, 77, 193, 222, 224},
};
// The transponder's reply light on the nearest sheet, drawn 4 units each way.
inline constexpr sheet_piece kReplyLight = {0, 164, 329, 4, 4};

// Round buttons moved off the rows under the large font: code, centre and
// sheet (1 linear).
struct button_cell {
  int code;
  float sc, tc;
  int linear;
};
inline constexpr button_cell kButtonCells[] = {
    {1, 461, 45, 0},   {2, 491, 45, 0},   {3, 461, 75, 0},   {4, 491, 75, 0},   {7, 462, 105, 0},
    {8, 462, 135, 0},  {9, 462, 165, 0},  {10, 399, 292, 0}, {29, 429, 292, 0}, {30, 310, 315, 0},
    {31, 340, 315, 0}, {32, 370, 322, 0}, {33, 353, 352, 0}, {337, 117, 114, 1}, {397, 117, 114, 1},
};

// One handle sprite: centre and half-sizes in texels, colour index, which
// sheet (0 nearest, 1 linear), the quad's scale rule (1: keeps its size,
// drawn at scale 1) and a shift of its drawn position.  hw 0 means none.
struct handle_sprite {
  float sc = 0, tc = 0, hw = 0, hh = 0;
  int colour = 0;
  int linear = 0;
  int unscaled = 0;
  float dy = 0;
};

// The sprite of type code `code` in state `frame`; hw stays 0 for codes and
// frames without one.
inline handle_sprite handle_sprite_of(int code, int frame)
{
  handle_sprite h;
  const int f = frame;
  auto set = [&](float sc, float tc, float hw, float hh, int colour = 0, int linear = 0) {
    h.sc = sc; h.tc = tc; h.hw = hw; h.hh = hh; h.colour = colour; h.linear = linear;
  };
  // Round buttons: two rows in code order, and the cells of those whose
  // place in the rows lies under the large font's glyph block.
  static constexpr int kRow59[] = {11, 12, 13, 14, 15, 16};
  for (int i = 0; i < 6; i++)
    if (code == kRow59[i]) set(271 + 32 * i, 59, 15, 15);
  if (code == 17 || code == 18) set(code == 17 ? 463 : 495, 15, 15, 15);
  for (const button_cell& b : kButtonCells)
    if (code == b.code) set(b.sc, b.tc, 15, 15, 0, b.linear);
  switch (code) {
    case 387: set(271, 15, 15, 15); break;
    case 388: set(303, 15, 15, 15); break;
    case 389: set(335, 15, 15, 15); break;
    case 411: set(367, 15, 15, 15); break;
    case 436: set(399, 15, 15, 15); break;
    case 446: set(431, 15, 15, 15); break;
    case 447: set(463, 15, 15, 15); break;
    case 369: case 370: set(f ? 236 : 151, 114, 15, 15, 0, 1); break;
    case 176: set(267 + 33 * f, 37, 14, 6); break;
    case 177: set(333 + 33 * f, 37, 14, 6); break;
    case 5: case 6: case 37: case 403: set(221 + 21 * f, 318, 11, 11); break;
    case 24: case 25: case 26: case 27: set(242 + 21 * f, 318, 11, 11); break;
    case 28: set(179 + 21 * f, 318, 11, 11); break;
    case 415: case 416: case 422: set(221 + 42 * f, 318, 11, 11); break;
    case 38: case 393: case 394: case 395: case 396: case 398: {
      int q = f;
      if (code == 38) q = f == 4 ? 3 : 0;
      if (code == 393) q = f == 2 ? 3 : f;
      if (code == 394) q = f == 2 ? 3 : f == 4 ? 2 : f;
      set(200 + 21 * q, 318, 11, 11);
      break;
    }
    case 19: set(470, 226, 22, 5); break;
    case 20: set(145, 338, 15, 30); break;
    case 21: set(149, 441, 19, 72); break;
    case 22: set(164, 364 - 7 * f, 4, 4, 61); break;
    case 23: set(164, 349 - 7 * f, 4, 4, 61); break;
    case 34: case 35: set(8 + 15 * f, 205, 8, 8); break;
    case 47: case 49: case 51: case 53: case 55: set(203 + 32 * ((code - 47) / 2), 218, 16, 16, 0, 1); break;
    case 48: case 50: case 52: case 54: set(203 + 32 * ((code - 48) / 2), 182, 16, 13, 0, 1); break;
    case 60: set(331, 182, 16, 13, 0, 1); break;
    case 61: set(363, 182, 16, 13, 0, 1); break;
    case 56: case 57: set(363, 218, 16, 16, 0, 1); break;
    case 58: case 59:
      if (f == 0) set(395, 218, 15, 16, 0, 1);
      if (f == 1) set(430, 153, 6, 6, 0, 1);
      break;
    case 62: case 63: case 64: set(395, 182, 15, 13, 0, 1); break;
    case 65: set(180, 226, 3, 3, 0, 1); break;
    case 67: case 73: set(180, 220, 4, 3, 0, 1); break;
    case 69: case 71: set(180, 213, 3, 4, 0, 1); break;
    case 91: case 92: case 93: case 101: case 102: case 103: case 104: case 105:
      set(15, 81, 7, 7, 0, 1);
      break;
    case 131: case 132: {
      static constexpr float kS[5] = {69, 69, 81, 90, 85}, kT[5] = {123, 115, 125, 125, 114};
      static constexpr float kW[5] = {6, 6, 4, 4, 8}, kH[5] = {5, 5, 10, 10, 4};
      if (f >= 0 && f < 5) set(kS[f], kT[f], kW[f], kH[f]);
      break;
    }
    case 154: case 155: case 156: {
      static constexpr float kS[6] = {401, 433, 487, 487, 487, 487};
      static constexpr float kT[6] = {323, 323, 433, 400, 495, 465};
      if (f >= 0 && f < 6) set(kS[f], kT[f], 15, 15);
      break;
    }
    case 173: set(464, 357, 44, 6, 61); break;
    case 174: set(502, 307, 6, 44, 61); break;
    case 184: set(12 + 27 * f, 124, 12, 5, 61); break;
    case 185: case 186: case 187: case 371: case 372: case 373: set(419, 267, 29, 10, 61); break;
    case 191:
      if (f == 1) set(419, 267, 29, 10, 61);
      else set(400, 232, 15, 10, 61);
      break;
    case 192: set(400, 232, 15, 10, 61); break;
    case 213: case 214: set(399 + 18 * f, 214, 9, 6, 61); break;
    case 339: set(461, 214, 12, 7, 61); break;
    case 367: set(399, 355, 20, 5, 61); break;
    case 376: set(399, 365, 20, 5, 61); break;
    case 386: set(399, 375, 20, 5, 61); break;
    case 437:
      if (f >= 0 && f <= 2) set(112, f == 0 ? 247 : f == 1 ? 229 : 211, 13, f == 1 ? 10 : 7, 61);
      break;
    case 66: case 72: set(507, 413 + 64 * f, 5, 30); break;
    case 68: case 70: set(482, 368 + 10 * f, 30, 5); break;
    case 206: case 207: case 208: case 209: case 210: set(337, 266, 15, 11, 61); break;
    case 211: set(145 + 32 * f, 238, 15, 8, 61); break;
    case 212: set(145 + 32 * f, 217, 15, 8, 61); break;
    case 231:
      if (f >= 10) set(145 + 32 * (f % 10), 274, 15, 3, 61);
      else set(145 + 32 * (f % 10), 265, 15, 8, 0);
      break;
    case 232: set(144 + 32 * f, 292, 15, 8, 61); break;
    case 233: set(273 + 32 * f, 292, 15, 8, 61); break;
    case 234: set(369, 279 - 8 * f, 15, 4, 61); break;
    case 235: case 237:
      if (f == 0) set(432, 233, 16, 8, 0);
      else if (f > 0) set(9, 250 - 8 * f, 8, 4, 61);
      break;
    case 236: case 238:
      if (f > 0) set(29, 250 - 8 * f, 8, 4, 61);
      break;
    default: break;
  }
  if (code >= 355 && code <= 366) set(469, 346 - 10 * (code - 355), 20, 5, 61);
  if (code >= 423 && code <= 428) set(221 + 21 * f, 318, 11, 11);
  if ((code >= 429 && code <= 433) || code == 438 || code == 439) set(200 + 21 * f, 318, 11, 11);
  // Autopilot buttons and lights: a column per function, a row per style.
  int c = -2, r = -1;
  if (code >= 242 && code <= 244) { c = -1; r = 2 - (code - 242) % 3; }
  if (code >= 245 && code <= 271) { c = (code - 242) / 3; r = 2 - (code - 242) % 3; }
  if (code == 272) { c = -1; r = 3; }
  if (code >= 273 && code <= 281) { c = code - 272; r = 3; }
  if (code >= 399 && code <= 401) { c = 11; r = 2 - (code - 399) % 3; }
  if (code == 402) { c = 11; r = 3; }
  if (code >= 441 && code <= 443) { c = 0; r = 2 - (code - 441) % 3; }
  if (code == 444) { c = 0; r = 3; }
  if (r >= 0) {
    const bool on = f == 1;
    const float sc = 144 + 32 * (float)c;
    if (r == 3) set(sc, 201, 15, 4, 61);
    if (r == 2) { on ? set(sc, 192, 15, 4, 61) : set(sc, 180, 15, 9, 0); h.dy = on ? 10 : -3; }
    if (r == 1) { on ? set(sc, 161, 15, 8, 61) : set(sc, 147, 15, 8, 0); h.dy = on ? 0 : 1; }
    if (r == 0) { on ? set(sc, 132, 15, 9, 61) : set(sc, 107, 15, 15, 0); h.dy = 1; }
  }
  h.unscaled = (code >= 47 && code <= 65) || (code >= 185 && code <= 187) ||
               (code >= 371 && code <= 373) || code == 191;
  return h;
}
