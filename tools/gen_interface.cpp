// gen_interface.cpp -- the interface sheet "general_interface" (widget
// sprites and the glyphs of fonts 100 to 106) and the two panel sprite
// sheets that carry the glyphs of fonts 107 to 119.
//
// Usage: gen_interface BITMAPS_DIR MONO_TTF MONO_BOLD_TTF
//
// Every rectangle below is in texels, s to the right and t upward from the
// bottom row of the sheet (the first row of the BMP), half-open [lo, hi).
// Unused texels are the colour key, so they are transparent when drawn.
#include "gen_common.h"
#include "P_SPRITE_table.h"
#include "gen_panel_sprites.h"
#include "gen_interface_pieces.h"

using namespace gen;

namespace {

// Interface palette.  Labels are drawn in white over these, so the widget
// bodies are dark.
const RGB BODY = {50, 57, 70};
const RGB BODY_HI = {92, 102, 122};
const RGB BODY_LO = {22, 25, 32};
const RGB TITLE = {34, 52, 92};
const RGB TITLE_HI = {86, 110, 160};
const RGB FIELD = {16, 20, 26};
const RGB BUTTON = {96, 106, 128};
const RGB BUTTON_DN = {60, 120, 190};
const RGB WHITE = {255, 255, 255};
const RGB BLACK = {0, 0, 0};
// The plain background colour of the settings screens; start-up samples it
// from texel (270, 370).
const RGB BACKGROUND = {58, 66, 82};

// Window frame sprite: 128 wide, hs high, the top `top` rows a title band
// when `titled`.  Colours depend only on the distance to the sprite's edges
// (and on the band), so the 68-texel middle tiles repeat seamlessly.
void frame_sprite(Image& im, int s0, int t0, int hs, int top, bool titled, RGB body, float alpha_look)
{
  for (int y = 0; y < hs; y++)
    for (int x = 0; x < 128; x++) {
      int dl = x, dr = 127 - x, db = y, dt = hs - 1 - y;
      int d = std::min(std::min(dl, dr), std::min(db, dt));
      RGB c;
      if (d < 2) c = BODY_LO;
      else if (d < 4) c = (dl <= dr && dl <= db && dl <= dt) || (dt <= dl && dt <= dr && dt <= db) ? BODY_HI : BODY_LO;
      else if (titled && y >= hs - top + 2) c = (dt < 6) ? TITLE_HI : TITLE;
      else if (titled && y >= hs - top) c = BODY_LO;
      else c = body;
      if (alpha_look < 1) c = scale(c, alpha_look);
      im.put(s0 + x, t0 + y, c);
    }
}

// A horizontal stretchable bar sprite (T wide, H high, caps C): rounded
// ends, a vertical shade; columns between the caps are all alike.
void bar_sprite(Image& im, int s0, int t0, int T, int H, int C, RGB face, RGB rim, bool sunken)
{
  for (int y = 0; y < H; y++)
    for (int x = 0; x < T; x++) {
      int dx = x < C ? C - x : x >= T - C ? x - (T - C - 1) : 0;   // 0 between the caps
      float r = (float)std::min(C, H / 2);
      float ex = dx > 0 ? (float)dx : 0.f;
      float ey = 0;
      if (y < r) ey = r - y; else if (y >= H - r) ey = y - (H - r - 1);
      bool corner = ex > 0 && ey > 0 && (ex - 1) * (ex - 1) + (ey - 1) * (ey - 1) > (r - 1) * (r - 1);
      if (corner) continue;
      bool edge = y == 0 || y == H - 1 || x == 0 || x == T - 1 ||
                  (ex > 0 && ey > 0 && (ex) * (ex) + (ey) * (ey) > (r - 1.5f) * (r - 1.5f));
      float shade = sunken ? 0.7f + 0.5f * y / H : 1.2f - 0.5f * y / H;
      if (!sunken) shade = 0.75f + 0.5f * y / H;
      im.put(s0 + x, t0 + y, edge ? rim : scale(face, shade));
    }
}

// Filled circle (centre in texels, radius) with a rim.
void disc(Image& im, float cx, float cy, float r, RGB fill, RGB rim)
{
  for (int y = (int)(cy - r - 1); y <= (int)(cy + r + 1); y++)
    for (int x = (int)(cx - r - 1); x <= (int)(cx + r + 1); x++) {
      float d = hypotf(x + 0.5f - cx, y + 0.5f - cy);
      if (d <= r) im.put(x, y, d > r - 1.2f ? rim : fill);
    }
}

// Filled triangle by its three corners (texel units, centres at +0.5).
void triangle(Image& im, float ax, float ay, float bx, float by, float cx, float cy, RGB c)
{
  int x0 = (int)floorf(std::min({ax, bx, cx})), x1 = (int)ceilf(std::max({ax, bx, cx}));
  int y0 = (int)floorf(std::min({ay, by, cy})), y1 = (int)ceilf(std::max({ay, by, cy}));
  auto side = [](float px, float py, float qx, float qy, float x, float y) {
    return (qx - px) * (y - py) - (qy - py) * (x - px);
  };
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      float px = x + 0.5f, py = y + 0.5f;
      float a = side(ax, ay, bx, by, px, py), b = side(bx, by, cx, cy, px, py), d = side(cx, cy, ax, ay, px, py);
      if ((a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0)) im.put(x, y, c);
    }
}

void box(Image& im, int x0, int y0, int x1, int y1, RGB fill, RGB hi, RGB lo)
{
  im.fill(x0, y0, x1, y1, fill);
  im.fill(x0, y1 - 1, x1, y1, hi);
  im.fill(x0, y0, x0 + 1, y1, hi);
  im.fill(x0, y0, x1, y0 + 1, lo);
  im.fill(x1 - 1, y0, x1, y1, lo);
}

void thick_line(Image& im, float ax, float ay, float bx, float by, float w, RGB c)
{
  int x0 = (int)floorf(std::min(ax, bx) - w), x1 = (int)ceilf(std::max(ax, bx) + w);
  int y0 = (int)floorf(std::min(ay, by) - w), y1 = (int)ceilf(std::max(ay, by) + w);
  float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      float px = x + 0.5f - ax, py = y + 0.5f - ay;
      float t = len2 > 0 ? std::max(0.f, std::min(1.f, (px * dx + py * dy) / len2)) : 0;
      if (hypotf(px - t * dx, py - t * dy) <= w / 2) im.put(x, y, c);
    }
}

// ---------------------------------------------------------------------------
// Glyph atlases
// ---------------------------------------------------------------------------

// Characters of each glyph map, by glyph number; 0 means a blank cell.
std::vector<uint32_t> full_map()
{
  std::vector<uint32_t> m(94, 0);
  for (int i = 0; i < 10; i++) m[1 + i] = '0' + i;
  for (int k = 0; k < 26; k++) { m[11 + 2 * k] = 'A' + k; m[12 + 2 * k] = 'a' + k; }
  // The punctuation, then the double quote and the braces from 91.  The
  // tilde has no cell: font 106's would lie on the widgets' cursor.
  const char* punct = "!@#$%^&*()-_+=[]|\\':;<.>,?/`\"{}";
  for (int i = 0; punct[i]; i++) m[63 + i] = (unsigned char)punct[i];
  return m;
}
std::vector<uint32_t> digits_a() { return {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '_', '-', 0, ':'}; }
std::vector<uint32_t> digits_b() { return {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', 'C', 'F', '-'}; }
std::vector<uint32_t> digits_c() { return {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.'}; }

// Draws every glyph of `map` into its cell: cell (column, row) of glyph g
// starts at s0 + (g % per_row) * w, t0 + (g / per_row) * h.  The last
// column and the top row of a cell stay blank, so no glyph touches its
// neighbours; the baseline is `base` rows above the cell's bottom, and the
// ink is centred across the cell.
void atlas(Image& im, Font& f, float s0, int t0, int w, int h, int per_row, const std::vector<uint32_t>& map,
           int base)
{
  int si = (int)ceilf(s0);   // first whole texel of a cell that starts between texels
  int iw = w - 1 - (si > s0 ? 1 : 0);
  Glyph g;
  for (size_t n = 0; n < map.size(); n++) {
    if (!map[n] || !f.render(map[n], true, g)) continue;
    int cx = si + (int)(n % per_row) * w, cy = t0 + (int)(n / per_row) * h;
    int pen = cx + (iw - g.w) / 2 - g.left;
    draw_glyph(im, g, pen, cy + base, WHITE, cx, cy, cx + iw, cy + h - 1, false);
  }
}

// ---------------------------------------------------------------------------
// The interface sheet
// ---------------------------------------------------------------------------

// The moving map's symbols, white on the colour key so the map tints them:
// each fills its own rectangle [s0, s1) x [t0, t1) of the table the map
// draws from.
// The widget table reads the same symbols from rectangles a texel to the
// side, so each keeps a blank texel inside both.
void map_symbols(Image& im)
{
  auto ring = [&](float cx, float cy, float r, float w) {
    for (int k = 0; k < 48; k++) {
      const float a = k * 7.5f * 3.14159265f / 180, b = (k + 1) * 7.5f * 3.14159265f / 180;
      thick_line(im, cx + r * sinf(a), cy + r * cosf(a), cx + r * sinf(b), cy + r * cosf(b), w, WHITE);
    }
  };
  // NDB (148,128)-(163,143): a dotted ring round a dot.
  for (int k = 0; k < 12; k++) {
    const float a = k * 30 * 3.14159265f / 180;
    disc(im, 155.5f + 5.5f * sinf(a), 135.5f + 5.5f * cosf(a), 1, WHITE, WHITE);
  }
  disc(im, 155.5f, 135.5f, 2, WHITE, WHITE);
  // VOR on the profile map (148,113)-(163,128): a hexagon with a dot.
  for (int k = 0; k < 6; k++) {
    const float a = k * 60 * 3.14159265f / 180, b = (k + 1) * 60 * 3.14159265f / 180;
    thick_line(im, 155.5f + 6 * sinf(a), 120.5f + 6 * cosf(a), 155.5f + 6 * sinf(b), 120.5f + 6 * cosf(b), 1.2f, WHITE);
  }
  disc(im, 155.5f, 120.5f, 1.2f, WHITE, WHITE);
  // VOR compass rose (85,98)-(148,161): a ring with ticks every 10 degrees,
  // long ones every 30, and north marked by a triangle.
  ring(116.5f, 129.5f, 30, 1.2f);
  for (int k = 0; k < 36; k++) {
    const float a = k * 10 * 3.14159265f / 180, r0 = k % 3 == 0 ? 23.f : 27.f;
    thick_line(im, 116.5f + r0 * sinf(a), 129.5f + r0 * cosf(a), 116.5f + 30 * sinf(a), 129.5f + 30 * cosf(a), 1, WHITE);
  }
  triangle(im, 113.5f, 152, 119.5f, 152, 116.5f, 158, WHITE);
  disc(im, 116.5f, 129.5f, 1.5f, WHITE, WHITE);
  // Glide slope (148,188)-(163,203): a chevron.
  thick_line(im, 149, 190, 155.5f, 201, 1.5f, WHITE);
  thick_line(im, 155.5f, 201, 162, 190, 1.5f, WHITE);
  // Marker beacons (148,173)-(178,188): a flat ellipse.
  for (int y = 173; y < 188; y++)
    for (int x = 148; x < 178; x++) {
      const float ex = (x + 0.5f - 163) / 14.5f, ey = (y + 0.5f - 180.5f) / 7;
      const float e = ex * ex + ey * ey;
      if (e <= 1 && e > 0.55f) im.put(x, y, WHITE);
    }
  // DME (164,275)-(177,288): a square frame with a dot.
  im.fill(165, 276, 176, 278, WHITE);
  im.fill(165, 285, 176, 287, WHITE);
  im.fill(165, 276, 167, 287, WHITE);
  im.fill(174, 276, 176, 287, WHITE);
  disc(im, 170.5f, 281.5f, 1.2f, WHITE, WHITE);
  // Objects: type 2 a tower (163,113)-(178,128), an obstacle (148,98)-(163,113),
  // type 5 a block (163,143)-(178,158), type 6 stacks (163,128)-(178,143),
  // type 8 a mast (163,158)-(178,173).
  triangle(im, 166, 114, 175, 114, 170.5f, 127, WHITE);
  triangle(im, 150, 99, 161, 99, 155.5f, 112, WHITE);
  im.fill(153, 99, 158, 104, KEY);
  im.fill(166, 145, 176, 156, WHITE);
  im.fill(166, 129, 169, 142, WHITE);
  im.fill(172, 129, 175, 140, WHITE);
  thick_line(im, 170.5f, 159, 170.5f, 171, 1.5f, WHITE);
  thick_line(im, 165, 159, 170.5f, 165, 1, WHITE);
  thick_line(im, 176, 159, 170.5f, 165, 1, WHITE);
  // Fix (148,143)-(163,158): an open triangle.
  thick_line(im, 150, 145, 161, 145, 1.5f, WHITE);
  thick_line(im, 150, 145, 155.5f, 156, 1.5f, WHITE);
  thick_line(im, 161, 145, 155.5f, 156, 1.5f, WHITE);
  // Airport at small zoom (148,158)-(163,173): a ring with a runway across.
  ring(155.5f, 165.5f, 6, 1.5f);
  thick_line(im, 151, 161, 160, 170, 2, WHITE);
  // Boats: 1 the frigate (148,203)-(163,228), 0 the carrier (163,203)-(178,255),
  // 2 a wake (148,238)-(163,255), 3 the oil rig (148,228)-(163,238); all
  // pointing up (north before turning).
  triangle(im, 151, 218, 160, 218, 155.5f, 227, WHITE);
  im.fill(151, 205, 160, 218, WHITE);
  im.fill(166, 205, 176, 250, WHITE);
  triangle(im, 166, 250, 176, 250, 171, 254, WHITE);
  thick_line(im, 155.5f, 239.5f, 151, 254, 1, WHITE);
  thick_line(im, 155.5f, 239.5f, 160, 254, 1, WHITE);
  im.fill(151, 229, 161, 237, WHITE);
  im.fill(154, 231, 158, 235, KEY);
  // Fire (163,188)-(178,203): a flame.
  triangle(im, 165, 189, 176, 189, 170.5f, 202, WHITE);
  triangle(im, 165.5f, 189, 169, 189, 166, 197, WHITE);
  triangle(im, 173, 189, 177, 189, 176, 197, WHITE);
}

// The widget pieces no other screen draws, each painted inside the
// rectangle the widget table gives it.  Where a table rectangle reaches a
// texel into a neighbour's, that texel stays blank.
void widget_art(Image& im)
{
  const std::vector<ui_piece> pieces = interface_pieces();
  auto at = [&](const char* what) {
    for (const ui_piece& p : pieces)
      if (p.what == what) return p;
    fprintf(stderr, "gen_interface: no piece %s\n", what);
    exit(1);
  };

  // Window style 0: the help box's frame carried on upward, so the help box
  // is its bottom band.
  {
    const ui_piece w = at("window 0");
    for (int y = 268; y < w.t1; y++)
      for (int x = w.s0; x < w.s1; x++) {
        const int dl = x - w.s0, dr = w.s1 - 1 - x, dt = w.t1 - 1 - y;
        const int d = std::min({dl, dr, dt});
        RGB c = {30, 34, 44};
        if (d < 2) c = BODY_LO;
        else if (d < 4) c = (dl <= dr && dl <= dt) || dt <= dr ? BODY_HI : BODY_LO;
        im.put(x, y, c);
      }
  }

  // Picture 3: a round information sign.
  {
    const ui_piece p = at("element 13");
    const float cx = (p.s0 + p.s1) / 2.0f, cy = (p.t0 + p.t1) / 2.0f;
    disc(im, cx, cy, 9.5f, BUTTON_DN, WHITE);
    im.fill((int)cx - 1, (int)cy - 6, (int)cx + 2, (int)cy + 2, WHITE);
    im.fill((int)cx - 1, (int)cy + 4, (int)cx + 2, (int)cy + 7, WHITE);
  }

  // Picture 18: a warning triangle, clear of the obstacle's column.
  {
    const ui_piece p = at("element 41");
    triangle(im, p.s0 + 2.5f, p.t0 + 1.5f, p.s1 - 1.5f, p.t0 + 1.5f, (p.s0 + p.s1) / 2.0f + 0.5f, p.t1 - 1.5f,
             {255, 200, 40});
    im.fill((p.s0 + p.s1) / 2, p.t0 + 6, (p.s0 + p.s1) / 2 + 1, p.t0 + 11, BLACK);
    im.fill((p.s0 + p.s1) / 2, p.t0 + 3, (p.s0 + p.s1) / 2 + 1, p.t0 + 5, BLACK);
  }

  // The raised panel (element 46): its bottom 23 rows are the footer
  // (element 45) under a groove, the rest tiles as element 47.
  {
    const ui_piece p = at("element 46");
    box(im, p.s0, p.t0, p.s1, p.t1, BODY, BODY_HI, BODY_LO);
    im.fill(p.s0 + 2, p.t0 + 21, p.s1 - 2, p.t0 + 22, BODY_LO);
    im.fill(p.s0 + 2, p.t0 + 22, p.s1 - 2, p.t0 + 23, BODY_HI);
  }

  // Picture 20: a sunken dividing line.
  {
    const ui_piece p = at("element 58");
    const int mid = (p.t0 + p.t1) / 2;
    im.fill(p.s0, p.t0, p.s1, mid, BODY_HI);
    im.fill(p.s0, mid, p.s1, p.t1, BODY_LO);
  }

  // The radio button (element 59) and its dot (element 60), drawn over it
  // in the same place when lit; the column the two share stays blank.
  {
    const ui_piece r = at("element 59"), d = at("element 60");
    disc(im, r.s0 + 11.5f, r.t0 + 11, 8, FIELD, BODY_HI);
    disc(im, d.s0 + 11.5f, d.t0 + 11, 4, {120, 255, 120}, {120, 255, 120});
  }
}

void interface_sheet(Image& im, Font& mono, Font& bold)
{
  // Window frames: screen frame (styles 0, 1), group box and dialog frame
  // (2, 3; the dialog's taller top band sits above the group box's), panel
  // (4), titled panel (5) and the help / progress box (6).
  frame_sprite(im, 0, 366, 146, 48, true, BODY, 1);
  frame_sprite(im, 128, 366, 146, 48, true, BODY, 1);
  frame_sprite(im, 128, 366, 128, 30, false, BODY, 1);   // group box under the dialog's band
  frame_sprite(im, 256, 384, 128, 30, false, scale(BODY, 0.8f), 1);
  frame_sprite(im, 384, 384, 128, 30, false, scale(BODY, 0.9f), 1);
  frame_sprite(im, 0, 238, 128, 30, false, {30, 34, 44}, 1);

  // Push button (style 0 at t 291) and its pressed form (style 1 at t 314),
  // read at s 420..465 here and at s 419..464 by the widgets; the art keeps
  // to the columns both share, so the thumbs to its right show none of it.
  bar_sprite(im, 420, 291, 44, 22, 11, BUTTON, BODY_LO, false);
  bar_sprite(im, 420, 314, 44, 22, 11, BUTTON_DN, WHITE, false);
  // Slider track (style 2): a groove across the middle.
  for (int x = 0; x < 45; x++)
    for (int y = 0; y < 22; y++) {
      int dx = x < 11 ? 11 - x : x >= 34 ? x - 33 : 0;
      if (y >= 8 && y < 14 && dx < 8) im.put(327 + x, 360 + y, (y == 8 || y == 13) ? BODY_HI : FIELD);
    }
  // Field frame (style 3): a sunken box around the text row in the middle
  // of its 46 rows; above and below stay transparent for the arrows.
  for (int x = 0; x < 22; x++)
    for (int y = 14; y < 33; y++) {
      int dx = x < 7 ? 7 - x : x >= 15 ? x - 14 : 0;
      if (dx >= 7) continue;
      bool rim = y == 14 || y == 32 || x == 0 || x == 21;
      im.put(443 + x, 336 + y, rim ? (y == 32 ? BODY_LO : BODY_HI) : FIELD);
    }

  // Up and down arrows of the option selector and the digit boxes (22 x 46).
  triangle(im, 419 + 5, 336 + 31, 419 + 17, 336 + 31, 419 + 11, 336 + 43, WHITE);
  triangle(im, 419 + 5, 336 + 14, 419 + 17, 336 + 14, 419 + 11, 336 + 2, WHITE);

  // Close boxes: released at t 291, pressed at t 314.
  for (int k = 0; k < 2; k++) {
    int t = k ? 314 : 291;
    box(im, 396 + 3, t + 3, 396 + 19, t + 19, k ? BUTTON_DN : BUTTON, k ? BODY_LO : BODY_HI, k ? BODY_HI : BODY_LO);
    thick_line(im, 396 + 7, t + 7, 396 + 15, t + 15, 2, WHITE);
    thick_line(im, 396 + 7, t + 15, 396 + 15, t + 7, 2, WHITE);
  }

  // Scroll-bar thumb (t 291) and its dragged form (t 314).
  box(im, 465 + 4, 291 + 4, 465 + 18, 291 + 18, BUTTON, BODY_HI, BODY_LO);
  box(im, 465 + 4, 314 + 4, 465 + 18, 314 + 18, BUTTON_DN, WHITE, BODY_LO);
  // Slider knob (t 337) and lit knob (t 360).
  disc(im, 465 + 11, 337 + 11, 8, BUTTON, BODY_LO);
  disc(im, 465 + 11, 360 + 11, 8, BUTTON_DN, WHITE);
  // Check box (t 337) and its tick (t 360, drawn over the box).
  box(im, 488 + 4, 337 + 4, 488 + 18, 337 + 18, FIELD, BODY_LO, BODY_HI);
  thick_line(im, 488 + 6, 360 + 11, 488 + 10, 360 + 6, 3, {120, 255, 120});
  thick_line(im, 488 + 10, 360 + 6, 488 + 17, 360 + 17, 3, {120, 255, 120});

  // Progress lamps: the unlit lamp at s 488..510, t 291, and three lit
  // pictures 8 texels wide at columns 491, 499 and 507, t 314.
  for (int y = 0; y < 22; y++)
    for (int x = 0; x < 22; x++) {
      float e = ((x + 0.5f - 11) / 3.2f) * ((x + 0.5f - 11) / 3.2f) + ((y + 0.5f - 11) / 7.f) * ((y + 0.5f - 11) / 7.f);
      if (e <= 1) im.put(488 + x, 291 + y, e > 0.7f ? BODY_LO : RGB{40, 40, 40});
    }
  const RGB lamp[3] = {{80, 255, 80}, {255, 230, 60}, {255, 70, 50}};
  for (int k = 0; k < 3; k++)
    for (int y = 0; y < 22; y++)
      for (int x = 0; x < 8; x++) {
        float e = ((x + 0.5f - 4) / 3.2f) * ((x + 0.5f - 4) / 3.2f) + ((y + 0.5f - 11) / 7.f) * ((y + 0.5f - 11) / 7.f);
        if (e <= 1) im.put(487 + 8 * k + x, 314 + y, mix(WHITE, lamp[k], 0.4f + 0.6f * e));
      }

  // Mouse cursor (s 327, t 337): an arrow whose tip is texel (334, 355),
  // the point the quad places at the mouse.
  triangle(im, 327 + 7, 337 + 18.5f, 327 + 7, 337 + 3, 327 + 18, 337 + 7.5f, BLACK);
  triangle(im, 327 + 8, 337 + 16.5f, 327 + 8, 337 + 5.5f, 327 + 15.5f, 337 + 8.5f, WHITE);
  thick_line(im, 327 + 10, 337 + 8, 327 + 13, 337 + 2, 3, BLACK);
  thick_line(im, 327 + 10.5f, 337 + 7.5f, 327 + 12.5f, 337 + 3, 1.2f, WHITE);
  // Submenu arrow (s 350, t 337), the menu's check box (s 396, t 337) and
  // the menu tick (s 396, t 360).
  triangle(im, 350 + 7, 337 + 5, 350 + 7, 337 + 17, 350 + 15, 337 + 11, BLACK);
  box(im, 396 + 6, 337 + 8, 396 + 16, 337 + 18, WHITE, BODY_LO, BODY_LO);
  thick_line(im, 396 + 8, 360 + 13, 396 + 10.5f, 360 + 10, 2.2f, BLACK);
  thick_line(im, 396 + 10.5f, 360 + 10, 396 + 15, 360 + 17, 2.2f, BLACK);

  // Heading and zoom dial (s 81..176, t 1..97): centre at texel (126, 64),
  // zoom-out and zoom-in pads below it.
  disc(im, 126, 64, 30, FIELD, BODY_HI);
  for (int k = 0; k < 12; k++) {
    float a = k * 30 * 3.14159265f / 180;
    float r0 = k % 3 == 0 ? 20 : 25;
    thick_line(im, 126 + r0 * sinf(a), 64 + r0 * cosf(a), 126 + 28 * sinf(a), 64 + 28 * cosf(a), 1.5f, WHITE);
  }
  triangle(im, 126 - 4, 64 + 14, 126 + 4, 64 + 14, 126, 64 + 26, {255, 80, 60});
  box(im, 81 + 16, 1 + 8, 81 + 44, 1 + 28, BUTTON, BODY_HI, BODY_LO);
  box(im, 81 + 46, 1 + 8, 81 + 74, 1 + 28, BUTTON, BODY_HI, BODY_LO);
  im.fill(81 + 24, 1 + 17, 81 + 36, 1 + 19, WHITE);
  im.fill(81 + 54, 1 + 17, 81 + 66, 1 + 19, WHITE);
  im.fill(81 + 59, 1 + 12, 81 + 61, 1 + 24, WHITE);

  // File field (s 181..510, t 0..25): the chooser button at its left end,
  // then the name box.
  box(im, 181 + 0, 0 + 2, 181 + 22, 0 + 22, BUTTON, BODY_HI, BODY_LO);
  box(im, 181 + 5, 0 + 7, 181 + 17, 0 + 16, {230, 190, 90}, {255, 230, 150}, {150, 110, 40});
  box(im, 181 + 24, 0 + 4, 181 + 329, 0 + 21, FIELD, BODY_LO, BODY_HI);

  // Name list panel (s 181..484, t 25..289): a sunken list area.
  box(im, 181, 25, 484, 289, BODY, BODY_HI, BODY_LO);
  box(im, 181 + 12, 25 + 24, 181 + 290, 25 + 242, FIELD, BODY_LO, BODY_HI);

  // Vertical scroll bar (s 484..512, t 27..288): down arrow in the bottom
  // cap, up arrow in the top cap, a groove between that tiles vertically.
  for (int y = 27; y < 288; y++)
    for (int x = 484; x < 512; x++) {
      bool rim = x == 484 + 8 || x == 484 + 19;
      if (x >= 484 + 8 && x < 484 + 20) im.put(x, y, rim ? BODY_HI : FIELD);
    }
  box(im, 484 + 3, 27, 484 + 25, 27 + 16, BUTTON, BODY_HI, BODY_LO);
  triangle(im, 484 + 8, 27 + 12, 484 + 20, 27 + 12, 484 + 14, 27 + 4, WHITE);
  box(im, 484 + 3, 288 - 16, 484 + 25, 288, BUTTON, BODY_HI, BODY_LO);
  triangle(im, 484 + 8, 288 - 12, 484 + 20, 288 - 12, 484 + 14, 288 - 4, WHITE);

  // Widget art where the sheet was free: the title bar of a widget window
  // (s 128..256, t 348..366; its columns all alike, so it stretches, and
  // the title's back at s 132 is part of it) and the sunken text field box
  // (s 373..395, t 360..380).
  for (int y = 0; y < 18; y++)
    for (int x = 128; x < 256; x++)
      im.put(x, 348 + y, y == 0 ? BODY_LO : y >= 15 ? TITLE_HI : TITLE);
  box(im, 373, 360, 395, 380, FIELD, BODY_LO, BODY_HI);

  // The plain background colour, sampled at start-up from texel (270, 370);
  // the widgets' radio button lies to its right.
  im.fill(256, 345, 279, 384, BACKGROUND);

  map_symbols(im);
  widget_art(im);

  // Glyphs: fonts 100 to 103 at (0, 175), 104 and 105 at (134, 289), 106 at
  // (265, 289), each 21 cells of 6 x 11 a row.
  atlas(im, mono, 0, 175, 6, 11, 21, full_map(), 2);
  atlas(im, bold, 134, 289, 6, 11, 21, full_map(), 2);
  atlas(im, mono, 265, 289, 6, 11, 21, full_map(), 2);
}

// The lit faces of the annunciator lamps on the nearest panel sheet: a
// coloured plate with a dark legend, at the sprite rectangle the panel draws
// each light from (P_SPRITE_table.h).  Unlit, the panel shows the face
// bitmap, so only the lit state lives here.
void lamp_plates(Image& im, Font& small)
{
  const RGB amber = {255, 176, 32}, red = {240, 40, 32}, green = {60, 220, 90}, ink = {24, 16, 8};
  struct plate {
    int code;
    const char* legend;
    RGB colour;
  };
  static const plate kPlates[] = {
      {355, "CAUTION", amber}, {356, "AP OFF", red},    {357, "VACUUM", amber}, {358, "VOLTS", amber},
      {359, "FUEL LO", amber}, {360, "FUEL PR", amber}, {361, "OIL PR", red},   {362, "OIL TMP", amber},
      {363, "INVERT", amber},  {364, "GEN", amber},     {365, "CHIP", amber},   {366, "FIRE", red},
      {367, "HYD PR", amber},  {376, "ACCEPT", green},  {386, "IGN", green},
  };
  for (const plate& p : kPlates) {
    const handle_sprite h = handle_sprite_of(p.code, 0);
    const int x0 = (int)(h.sc - h.hw), x1 = (int)(h.sc + h.hw);
    const int y0 = (int)(h.tc - h.hh), y1 = (int)(h.tc + h.hh);
    im.fill(x0, y0, x1, y1, p.colour);
    const int w = text_width(small, p.legend);
    draw_text(im, small, p.legend, x0 + (x1 - x0 - w) / 2, y0 + 2, ink);
  }
}

// The glass-cockpit map's symbols, white on the colour key so the map tints
// them: the airport, NDB, VOR and fix cells on the nearest sheet and the
// ship on the linear one, at the cells the map draws from
// (P_SPRITE_table.h).
void efis_symbols(Image& nearest, Image& linear)
{
  const float n = (float)MAP_SYMBOL_TEXELS;
  for (const map_symbol_cell& c : kMapSymbols) {
    const float cx = (float)c.s0 + n / 2, cy = (float)c.t0 + n / 2;
    switch (c.type) {
      case 1:   // airport: a ring with a runway across it
        for (int k = 0; k < 36; k++) {
          const float a = k * 10 * 3.14159265f / 180, b = (k + 1) * 10 * 3.14159265f / 180;
          thick_line(nearest, cx + 5 * sinf(a), cy + 5 * cosf(a), cx + 5 * sinf(b), cy + 5 * cosf(b), 1.4f, WHITE);
        }
        thick_line(nearest, cx - 4, cy - 4, cx + 4, cy + 4, 2, WHITE);
        break;
      case 2:   // NDB: a dotted ring round a dot
        for (int k = 0; k < 10; k++) {
          const float a = k * 36 * 3.14159265f / 180;
          disc(nearest, cx + 5 * sinf(a), cy + 5 * cosf(a), 0.9f, WHITE, WHITE);
        }
        disc(nearest, cx, cy, 1.6f, WHITE, WHITE);
        break;
      case 3:   // VOR: a hexagon with a dot
        for (int k = 0; k < 6; k++) {
          const float a = (k * 60 + 30) * 3.14159265f / 180, b = (k * 60 + 90) * 3.14159265f / 180;
          thick_line(nearest, cx + 5.5f * sinf(a), cy + 5.5f * cosf(a), cx + 5.5f * sinf(b), cy + 5.5f * cosf(b), 1.3f, WHITE);
        }
        disc(nearest, cx, cy, 1.3f, WHITE, WHITE);
        break;
      case 11:  // fix: an open triangle
        thick_line(nearest, cx - 5, cy - 4, cx + 5, cy - 4, 1.4f, WHITE);
        thick_line(nearest, cx - 5, cy - 4, cx, cy + 5, 1.4f, WHITE);
        thick_line(nearest, cx + 5, cy - 4, cx, cy + 5, 1.4f, WHITE);
        break;
      default: break;
    }
  }
  // The ship: a hull with a pointed bow, seen from above.
  const int s0 = (int)lroundf(kShipS1 * (float)SPRITE_SHEET), s1 = (int)lroundf(kShipS2 * (float)SPRITE_SHEET);
  const int t0 = (int)lroundf(kShipT1 * (float)SPRITE_SHEET), t1 = (int)lroundf(kShipT2 * (float)SPRITE_SHEET);
  const float mx = (s0 + s1) / 2.0f;
  linear.fill((int)mx - 2, t0 + 1, (int)mx + 3, t1 - 5, WHITE);
  triangle(linear, mx - 2.5f, (float)(t1 - 5), mx + 2.5f, (float)(t1 - 5), mx, (float)(t1 - 1), WHITE);
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 4) {
    fprintf(stderr, "usage: gen_interface BITMAPS_DIR MONO_TTF MONO_BOLD_TTF\n");
    return 2;
  }
  std::string dir = std::string(argv[1]) + "/";
  Font mono, bold, big;
  mono.autohint = bold.autohint = big.autohint = true;
  if (!mono.open(argv[2], 9) || !bold.open(argv[3], 9) || !big.open(argv[3], 18))
    return 1;
  if (!make_folders(dir)) return 1;

  Image ui(512, 512, KEY);
  interface_sheet(ui, mono, bold);
  // Two rectangles that something draws from, meaning different art, may
  // not share a drawn texel.
  const std::vector<std::string> ui_clashes = interface_clashes(interface_pieces(), ui);
  for (const std::string& c : ui_clashes) fprintf(stderr, "gen_interface: %s\n", c.c_str());
  if (!ui_clashes.empty()) return 1;
  if (!write_bmp(dir + "general_interface.BMP", ui)) return 1;

  // Panel sheets: the sprites at the rectangles the panel draws them from,
  // then the glyph cells, which win where a sprite reaches into them.  Two
  // rectangles on the same texels that the tables do not mean to share
  // stop the build.
  const std::vector<sheet_rect> rects = panel_sheet_rects();
  const std::vector<std::string> clashes = unshared_overlaps(rects);
  for (const std::string& c : clashes) fprintf(stderr, "gen_interface: %s\n", c.c_str());
  if (!clashes.empty()) return 1;
  Font small;
  if (!small.open(argv[3], 7)) return 1;
  Image nearest(512, 512, KEY);
  Image linear(512, 512, KEY);
  paint_panel_sprites(nearest, linear, small);
  // Each font's glyphs from the corner of its block in the sheet layout.
  auto block = [](int font) {
    for (const glyph_block& b : kGlyphBlocks)
      if (b.font == font) return b;
    return glyph_block{};
  };
  atlas(nearest, mono, (float)block(107).s0, block(107).t0, 6, 11, 21, full_map(), 2);
  atlas(nearest, bold, (float)block(108).s0, block(108).t0, 6, 11, 21, full_map(), 2);
  atlas(nearest, mono, (float)block(109).s0, block(109).t0, 6, 11, 21, full_map(), 2);
  atlas(nearest, bold, (float)block(112).s0, block(112).t0, 6, 11, 21, full_map(), 2);    // and 115
  atlas(nearest, bold, (float)block(110).s0, block(110).t0, 6, 11, 21, digits_a(), 2);   // and 113
  atlas(nearest, mono, (float)block(111).s0, block(111).t0, 6, 11, 21, digits_a(), 2);   // and 114
  atlas(nearest, mono, (float)block(116).s0, block(116).t0, 6, 11, 21, digits_b(), 2);
  // The large font stops after the back quote (glyph 90): the rest of its
  // last row belongs to the panel's sprites.
  std::vector<uint32_t> big_map = full_map();
  big_map.resize(91);
  atlas(nearest, big, (float)block(119).s0, block(119).t0, 12, 22, 21, big_map, 5);
  traffic_symbol(nearest);
  lamp_plates(nearest, small);
  efis_symbols(nearest, linear);
  if (!write_bmp(dir + "panel_test_nearest.BMP", nearest)) return 1;
  if (!write_bmp(dir + "panel_test_nearest_LIT.BMP", lit_copy(nearest, SHEET_NEAREST, rects))) return 1;

  // Fonts 117 and 118 sit half a texel right of their blocks' corners.
  atlas(linear, mono, block(117).s0 + 0.5f, block(117).t0, 6, 11, 21, digits_c(), 2);
  atlas(linear, bold, block(118).s0 + 0.5f, block(118).t0, 6, 11, 21, digits_c(), 2);
  if (!write_bmp(dir + "panel_test_linear.BMP", linear)) return 1;
  if (!write_bmp(dir + "panel_test_linear_LIT.BMP", lit_copy(linear, SHEET_LINEAR, rects))) return 1;

  // The attitude face's and the compass window's shadow and the two compass roses.
  if (!write_bmp(dir + "panel_blend_linear.BMP", shadow_sheet())) return 1;
  if (!write_bmp(dir + "panel_compass_rose.BMP", compass_rose(bold))) return 1;
  if (!write_bmp(dir + "panel_HSI_rose.BMP", hsi_rose(bold))) return 1;
  return 0;
}
