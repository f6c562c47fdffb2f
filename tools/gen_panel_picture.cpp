// gen_panel_picture.cpp -- the forward panel picture of a layout: a panel
// of its own grain, a bezel with a light lip round a hole at every slot,
// each face painted in (an aircraft's own picture) or the hole left dark
// for the loader's faces (a stock picture), captions and a name plate on
// the bare panel.
#include "gen_panel_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gen_face_table.h"

namespace gen {

namespace {

const RGB kBezelLip = {96, 98, 102}, kCaptionInk = {205, 205, 198}, kPlate = {30, 32, 30},
          kCoaming = {18, 18, 16}, kHole = {12, 12, 14};
const int kCaptionHeight = 7;

PanelBox grown(const PanelBox& b, int by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }

RGB flood(RGB c, bool lit) { return lit ? rgb(c.r * 17 / 10 + 24, c.g * 8 / 5 + 16, c.b * 7 / 5 + 8) : c; }

// Display elements the loader composes no face for: they draw on the
// display bezel they sit on.
bool element_only(int code)
{
  switch (code) {
    case 166: case 168: case 169: case 173: case 174: case 176: case 177: case 178: return true;
    default: return false;
  }
}

// A text centred on (x, y): its box, the baseline two rows above its foot.
PanelBox caption_box(Font& f, const std::string& t, float x, float y)
{
  const int w = text_width(f, t), x0 = (int)lroundf(x - w / 2.0f), base = (int)lroundf(y - kCaptionHeight / 2.0f);
  return {x0, base - 2, x0 + w, base + kCaptionHeight};
}

}  // namespace

PanelBox panel_slot_box(const PanelSlot& s)
{
  const FaceSpec face = face_of(s.code);
  const int w = (int)(face.w * s.size), h = (int)(face.h * s.size);
  const int x0 = (int)(s.x - w * 0.5f), y0 = (int)(s.y - h * 0.5f);
  return {x0, y0, x0 + w, y0 + h};
}

Image panel_picture(const std::vector<PanelSlot>& slots, const std::vector<PanelLabel>& labels,
                    const std::string& name, Font& face_font, Font& name_font, const PanelLook& look)
{
  Image im(1024, 750, KEY);
  for (int y = 0; y <= PANEL_TOP + 10; y++)
    for (int x = 0; x < 1024; x++) {
      const float n = fractal((float)x, (float)y, 1024, 16, 3, look.grain_seed);
      const RGB c = y > PANEL_TOP ? kCoaming : scale(look.base, 0.85f + 0.3f * n);
      im.put(x, y, flood(c, look.lit));
    }
  auto on_panel = [](int x, int y) { return x >= 0 && x < 1024 && y >= 0 && y <= PANEL_TOP; };
  std::vector<PanelSlot> holes;
  for (const PanelSlot& s : slots)
    if (s.code >= 0 && s.code < FACE_CODES && !element_only(s.code) && panel_slot_box(s).y0 <= PANEL_TOP)
      holes.push_back(s);
  std::vector<PanelBox> taken;
  // The bezels first, so that a face close to a neighbour keeps its edge:
  // all lips, then all dark rings, so a close neighbour's lip never cuts
  // into a ring.
  for (const PanelSlot& s : holes) taken.push_back(grown(panel_slot_box(s), PANEL_BEZEL));
  for (int pass = 0; pass < 2; pass++)
    for (const PanelSlot& s : holes) {
      const PanelBox b = panel_slot_box(s), r = grown(b, PANEL_BEZEL), dark = grown(b, PANEL_BEZEL - 1);
      const PanelBox& area = pass == 0 ? r : dark;
      for (int y = area.y0; y < area.y1; y++)
        for (int x = area.x0; x < area.x1; x++)
          if (on_panel(x, y) && !(x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1))
            im.put(x, y, flood(pass == 0 ? kBezelLip : kPanelBezel, look.lit));
    }
  for (const PanelSlot& s : holes) {
    const FaceSpec spec = face_of(s.code);
    const PanelBox b = panel_slot_box(s);
    if (!look.faces) {
      for (int y = b.y0; y < b.y1; y++)
        for (int x = b.x0; x < b.x1; x++)
          if (on_panel(x, y)) im.put(x, y, kHole);
      continue;
    }
    const Image face = paint_face(s.code, face_font, false);
    for (int y = b.y0; y < b.y1; y++)
      for (int x = b.x0; x < b.x1; x++) {
        RGB c = face.get(std::min(face.w - 1, (int)((x - b.x0) / s.size)), std::min(face.h - 1, (int)((y - b.y0) / s.size)));
        // A screen's glass: blue-black with a faint sheen across it, so a
        // display that shows nothing reads as a screen at rest.
        if (spec.kind == FACE_SCREEN && c.r + c.g + c.b < 60) {
          const float u = (float)(x - b.x0) / (b.x1 - b.x0), v = (float)(y - b.y0) / (b.y1 - b.y0);
          const float sheen = std::max(0.0f, 1 - fabsf(u - v + 0.35f) * 4);
          c = rgb(16 + (int)(10 * sheen), 20 + (int)(11 * sheen), 26 + (int)(12 * sheen));
        }
        if (look.lit) c = rgb(c.r + 20, c.g + 14, c.b + 4);
        im.put(x, y, c);
      }
  }
  for (const PanelLabel& l : labels) {
    const PanelBox b = caption_box(face_font, l.text, l.x, l.y);
    taken.push_back(b);
    draw_text(im, face_font, l.text, b.x0, b.y0 + 2, flood(kCaptionInk, look.lit));
  }
  // The name plate on the first free patch from the lower left, row by row.
  const int w = text_width(name_font, name) + 12, h = 17;
  for (int y = 6; y + h + 6 <= PANEL_TOP; y += 2)
    for (int x = 8; x + w + 8 <= 1024; x += 2) {
      const PanelBox plate = {x, y, x + w, y + h}, room = grown(plate, 4);
      bool free = true;
      for (const PanelBox& t : taken) free = free && !room.meets(t);
      if (!free) continue;
      for (int v = plate.y0; v < plate.y1; v++)
        for (int u = plate.x0; u < plate.x1; u++) {
          const bool edge = u == plate.x0 || u == plate.x1 - 1 || v == plate.y0 || v == plate.y1 - 1;
          im.put(u, v, flood(edge ? kBezelLip : kPlate, look.lit));
        }
      draw_text(im, name_font, name, x + 6, y + 5, flood(kCaptionInk, look.lit));
      return im;
    }
  fprintf(stderr, "no room on the panel for its name plate \"%s\"\n", name.c_str());
  return Image(0, 0, KEY);
}

}  // namespace gen
