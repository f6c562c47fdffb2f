// gen_interface_pieces.h -- every rectangle of the interface sheet that
// something draws from, with the art each means to show, and the check that
// no two of them overlap where they mean different art.
#pragma once

#include <string>
#include <vector>

#include "gen_common.h"

namespace gen {

// A rectangle of the interface sheet in texels, half-open, y up.  `art`
// names what it shows: rectangles naming the same art read the same
// texels on purpose (a widget piece reading the art another screen draws).
struct ui_piece {
  int s0, t0, s1, t1;
  std::string what; // e.g. "element 14", "close box"
  std::string art;
};

// The rectangles of the other screens, the glyph blocks and every row of
// the widget library's window, element and track tables.
std::vector<ui_piece> interface_pieces();

// Pairs of rectangles that overlap with different art where the finished
// sheet has anything but the colour key on the common texels, one line
// each; overlaps on blank texels show nothing of either and pass.  Pairs
// whose art is known to share texels also pass.  Empty when sound.
std::vector<std::string> interface_clashes(const std::vector<ui_piece>& pieces, const Image& sheet);

// The art key of widget pieces the generator paints itself: "widget ...".
bool own_widget_art(const ui_piece& p);

} // namespace gen
