// gen_interface_pieces.cpp -- the interface sheet's rectangles and the
// overlap check the generator runs before writing the sheet.
#include "gen_interface_pieces.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "AVWidgets_art_table.h"

namespace gen {

namespace {

// The art each row of the widget element table reads: either art another
// screen draws at that place, or "widget ..." for art painted for the
// widgets alone where the sheet was free.
const char* const kElementArt[] = {
    "background", "slider track", "text field box", "menu check box", "menu tick",           // 0..4
    "arrows", "field frame", "slider knob", "lit slider knob", "check box",                  // 5..9
    "tick", "cursor", "submenu arrow", "widget picture 3", "close box",                      // 10..14
    "pressed close box", "push button", "pressed push button", "scroll thumb",               // 15..18
    "dragged scroll thumb", "progress lamp", "lit progress lamps", "lit progress lamps",     // 19..22
    "lit progress lamps", "wake", "oil rig", "frigate", "glide slope", "marker beacons",     // 23..28
    "small airport", "fix", "NDB", "profile VOR", "obstacle", "carrier", "fire",            // 29..35
    "marker beacons", "mast", "block", "stacks", "tower", "widget picture 18",              // 36..41
    "file field", "file field", "file field", "widget panel", "widget panel",               // 42..46
    "widget panel", "scroll bar", "compass rose", "lit progress lamps", "dial",             // 47..51
    "arrows", "arrows", "arrows", "screen frame", "dialog frame", "title bar",              // 52..57
    "widget divider", "widget radio button", "widget radio dot", "title bar", "title bar",  // 58..62
};
// Labels and table rows are paired by index alone. This stops the build when the two counts
// differ, which the loop in interface_pieces needs because it runs to the table's length and
// indexes the labels with the same k. A changed row order is not caught, so a label must be moved
// together with its row.
static_assert(std::size(kElementArt) == std::size(avw_art::element_art));

// Art is compared as whole strings, so a label meant to share another screen's art must be spelled
// exactly as in the list in interface_pieces. One differing letter turns intended sharing into a
// reported clash.
const char* const kWindowArt[] = {"help box", "screen frame", "dialog frame", "group frame", "panel frame",
                                  "name list"};
static_assert(std::size(kWindowArt) == std::size(avw_art::window_art));

const char* const kTrackArt[] = {"scroll bar", "slider track", "progress lamp", "file field"};
static_assert(std::size(kTrackArt) == std::size(avw_art::track_art));

// Turns a table row's corner and size into half-open edges. The sign of a size is dropped and the
// corner stays the low edge: x = 10 with w = -20 spans 10..30, just as w = 20 does.
ui_piece of(const avw_art::Piece& p, const std::string& what, const char* art)
{
  const int n = avw_art::SHEET_TEXELS;
  // Both edges are clamped, not only the far one. A piece from x = -4 with w = 10 becomes 0..6,
  // and one lying wholly outside collapses to zero width, so it can't overlap anything.
  return {std::clamp(p.x, 0, n), std::clamp(p.y, 0, n), std::clamp(p.x + std::abs(p.w), 0, n),
          std::clamp(p.y + std::abs(p.h), 0, n), what, art};
}

// Art that is one picture on the sheet though drawn by different screens:
// the file chooser's field stands on the list panel's bottom rim.
bool shared(const std::string& a, const std::string& b)
{
  static const std::pair<const char*, const char*> kShared[] = {{"file field", "name list"}};
  // Both orders are tried because the caller passes the two names in list order, which may be
  // either way round.
  for (const auto& [x, y] : kShared)
    if ((a == x && b == y) || (a == y && b == x)) return true;
  return false;
}

} // namespace

// Searching backwards from position 0 can match only at the start, so this is a prefix test. The
// blank is part of it: "widget panel" passes, "title bar" doesn't.
bool own_widget_art(const ui_piece& p) { return p.art.rfind("widget ", 0) == 0; }

// The fixed rectangles come first and the table rows after them, and this order decides which
// piece of a clashing pair is named first. Edges are half-open, so neighbours may share a number:
// "screen frame" ends at s = 128 where "dialog frame" begins, with no common texel.
std::vector<ui_piece> interface_pieces()
{
  // The other screens' rectangles, where the generator draws them.
  std::vector<ui_piece> out = {
      {0, 366, 128, 512, "screen frame", "screen frame"},
      {128, 366, 256, 512, "dialog frame", "dialog frame"},
      {256, 384, 384, 512, "group frame", "group frame"},
      {384, 384, 512, 512, "panel frame", "panel frame"},
      {0, 238, 128, 268, "help box", "help box"},
      {420, 291, 465, 313, "push button", "push button"},
      {420, 314, 465, 336, "pressed push button", "pressed push button"},
      {327, 360, 372, 382, "slider track", "slider track"},
      {443, 350, 465, 369, "field frame", "field frame"},
      {419, 336, 441, 382, "arrows", "arrows"},
      {396, 291, 418, 313, "close box", "close box"},
      {396, 314, 418, 336, "pressed close box", "pressed close box"},
      {465, 291, 487, 313, "scroll thumb", "scroll thumb"},
      {465, 314, 487, 336, "dragged scroll thumb", "dragged scroll thumb"},
      {465, 337, 487, 359, "slider knob", "slider knob"},
      {465, 360, 487, 382, "lit slider knob", "lit slider knob"},
      {488, 337, 510, 359, "check box", "check box"},
      {488, 360, 510, 382, "tick", "tick"},
      {488, 291, 510, 313, "progress lamp", "progress lamp"},
      {487, 314, 511, 336, "lit progress lamps", "lit progress lamps"},
      {327, 337, 350, 360, "cursor", "cursor"},
      {350, 337, 373, 360, "submenu arrow", "submenu arrow"},
      {396, 337, 418, 359, "menu check box", "menu check box"},
      {396, 360, 418, 382, "menu tick", "menu tick"},
      {81, 1, 176, 97, "dial", "dial"},
      {181, 0, 510, 25, "file field", "file field"},
      {181, 25, 484, 289, "name list", "name list"},
      {484, 27, 512, 288, "scroll bar", "scroll bar"},
      {128, 348, 256, 366, "title bar", "title bar"},
      {373, 360, 395, 380, "text field box", "text field box"},
      {256, 345, 279, 384, "background", "background"},
      // The moving map's symbols.
      {148, 128, 163, 143, "NDB", "NDB"},
      {148, 113, 163, 128, "profile VOR", "profile VOR"},
      {85, 98, 148, 161, "compass rose", "compass rose"},
      {148, 188, 163, 203, "glide slope", "glide slope"},
      {148, 173, 178, 188, "marker beacons", "marker beacons"},
      {164, 275, 177, 288, "DME", "DME"},
      {163, 113, 178, 128, "tower", "tower"},
      {148, 98, 163, 113, "obstacle", "obstacle"},
      {163, 143, 178, 158, "block", "block"},
      {163, 128, 178, 143, "stacks", "stacks"},
      {163, 158, 178, 173, "mast", "mast"},
      {148, 143, 163, 158, "fix", "fix"},
      {148, 158, 163, 173, "small airport", "small airport"},
      {148, 203, 163, 228, "frigate", "frigate"},
      {163, 203, 178, 255, "carrier", "carrier"},
      {148, 238, 163, 255, "wake", "wake"},
      {148, 228, 163, 238, "oil rig", "oil rig"},
      {163, 188, 178, 203, "fire", "fire"},
      // Glyph blocks of fonts 100 to 103, 104 and 105, and 106: four full
      // rows of 21 cells of 6 x 11 and a fifth of 10.
      {0, 175, 126, 219, "fonts 100-103", "fonts 100-103"},
      {0, 219, 60, 230, "fonts 100-103", "fonts 100-103"},
      {134, 289, 260, 333, "fonts 104-105", "fonts 104-105"},
      {134, 333, 194, 344, "fonts 104-105", "fonts 104-105"},
      {265, 289, 391, 333, "font 106", "font 106"},
      {265, 333, 325, 344, "font 106", "font 106"},
  };
  for (size_t k = 0; k < std::size(avw_art::window_art); k++)
    out.push_back(of(avw_art::window_art[k], "window " + std::to_string(k), kWindowArt[k]));
  for (size_t k = 0; k < std::size(avw_art::element_art); k++)
    out.push_back(of(avw_art::element_art[k], "element " + std::to_string(k), kElementArt[k]));
  // A track row holds its rectangle in a member, unlike the window and element rows, which are
  // passed whole.
  for (size_t k = 0; k < std::size(avw_art::track_art); k++)
    out.push_back(of(avw_art::track_art[k].art, "track " + std::to_string(k), kTrackArt[k]));
  return out;
}

// Takes each pair once and counts the drawn texels in its common rectangle. The result depends on
// the sheet's present content, so call it after painting: a sheet still filled with the key yields
// no lines whatever the rectangles are.
std::vector<std::string> interface_clashes(const std::vector<ui_piece>& pieces, const Image& sheet)
{
  std::vector<std::string> out;
  for (size_t i = 0; i < pieces.size(); i++)
    for (size_t j = i + 1; j < pieces.size(); j++) {
      const ui_piece &a = pieces[i], &b = pieces[j];
      // Names are tested before any texel is read, so intended sharing is passed over wherever the
      // two rectangles lie.
      if (a.art == b.art || shared(a.art, b.art)) continue;
      // The common rectangle runs from the larger low edge to the smaller high edge. For "slider
      // track" (t 360..382) and "submenu arrow" (t 337..360) that gives t 360..360, which is
      // empty. Pieces further apart give a high edge below the low one, and the loops then don't
      // run either.
      const int s0 = std::max(a.s0, b.s0), s1 = std::min(a.s1, b.s1);
      const int t0 = std::max(a.t0, b.t0), t1 = std::min(a.t1, b.t1);
      int inked = 0, first_s = 0, first_t = 0;
      for (int t = t0; t < t1; t++)
        for (int s = s0; s < s1; s++) {
          // The rectangles listed by hand don't pass through the clamp in of(), so the bounds are
          // tested here before the texel is read.
          if (!sheet.inside(s, t)) continue;
          if (same(sheet.get(s, t), KEY)) continue;
          // The old count is tested before it goes up, so the position is stored for the first
          // drawn texel only: the lowest t, then the lowest s in that row.
          if (!inked++) first_s = s, first_t = t;
        }
      if (!inked) continue;
      char line[320];
      // snprintf cuts a message that doesn't fit instead of writing past the buffer. The names
      // stand first, so a cut loses the count and position before them.
      snprintf(line, sizeof line,
               "%s (%s, %d..%d, %d..%d) overlaps %s (%s, %d..%d, %d..%d) on %d drawn texels, first (%d, %d)",
               a.what.c_str(), a.art.c_str(), a.s0, a.s1, a.t0, a.t1, b.what.c_str(), b.art.c_str(), b.s0, b.s1,
               b.t0, b.t1, inked, first_s, first_t);
      out.push_back(line);
    }
  return out;
}

} // namespace gen
