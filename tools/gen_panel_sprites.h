// gen_panel_sprites.h -- the painted parts of the two panel sprite sheets:
// needles, handle sprites, drums, cards and tapes at the rectangles the
// panel draws them from (P_SPRITE_table.h), the lit copies, the shadow sheet
// and the two compass roses.
#pragma once

#include <string>
#include <vector>

#include "gen_common.h"

namespace gen {

enum { SHEET_NEAREST = 0, SHEET_LINEAR = 1 };

// One rectangle of a sheet, half-open in texels, and what it holds.
struct sheet_rect {
  int sheet;
  int s0, t0, s1, t1;
  std::string what;   // e.g. "needle 30", "handle 5/2", "font 119"
  int lit_by_panel;   // 1: panel-lit (colour 0), warmed in the lit copy
};

// Every rectangle of both sheets: the needles, the handle sprite of every
// code and frame in use, the drums, cards and tapes, the map symbols, the
// ship and the glyph blocks of the fonts.  Identical rectangles of several
// codes appear once.
std::vector<sheet_rect> panel_sheet_rects();

// The rectangles that overlap without being one of the known shared pairs;
// one line each.  Empty when the tables are sound.
std::vector<std::string> unshared_overlaps(const std::vector<sheet_rect>& rects);

// Paints the needles, handles, drums, cards and tapes onto the sheets.  The
// glyph blocks are left alone: the fonts are drawn into them afterwards and
// win where a sprite rectangle reaches into one.
void paint_panel_sprites(Image& nearest, Image& linear, Font& small);

// The maps' traffic diamond, painted into the map font's "o" cell of the
// nearest sheet after the glyphs are drawn (P_SPRITE_table.h).
void traffic_symbol(Image& nearest);

// The lit copy of a sheet: the panel-lit sprites warmed as under the
// cockpit's flood lights, self-lit parts and glyphs as they are.
Image lit_copy(const Image& sheet, int which, const std::vector<sheet_rect>& rects);

// Texture 306, 128 x 128, whose brightness is its opacity: the shadow laid
// over the mechanical attitude face (rows 10 up, a texel a unit about the
// face's centre at row 64) and the compass window's glass shade (rows 0..9,
// columns 44..83), both tinted black by the panel.
Image shadow_sheet();
// Textures 307 and 308: the compass card of the maps and the HSI rose,
// 256 x 256, white on the colour key, north up.
Image compass_rose(Font& f);
Image hsi_rose(Font& f);

}  // namespace gen
