// gen_common.cpp -- folders, UTF-8 and glyph drawing of the generators.
#include "gen_common.h"

#include <cerrno>
#include <sys/stat.h>

namespace gen {

// Builds the path one segment at a time, parents first. Empty segments are skipped, so "a//b/"
// makes a, then a/b; an empty path makes nothing and succeeds.
bool make_folders(const std::string& path)
{
  std::string cur;
  size_t i = 0;
  if (!path.empty() && path[0] == '/') { cur = "/"; i = 1; }
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    if (j > i) {
      cur += path.substr(i, j - i);
      // A folder that already exists counts as success, so a rerun over the same tree passes.
      if (mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) {
        fprintf(stderr, "cannot make folder %s\n", cur.c_str());
        return false;
      }
      cur += '/';
    }
    i = j + 1;
  }
  return true;
}

std::vector<uint32_t> utf8_decode(const std::string& s)
{
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = (unsigned char)s[i];
    // n counts the continuation bytes the lead byte calls for, -1 if it cannot lead. C3 A9 gives n
    // = 1 and cp = 3, then 3 << 6 | 0x29 = 0xE9.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    uint32_t cp = n <= 0 ? c : n == 1 ? (c & 0x1Fu) : n == 2 ? (c & 0x0Fu) : (c & 0x07u);
    bool bad = n < 0;
    for (int k = 1; !bad && k <= n; k++) {
      if (i + k >= s.size() || (((unsigned char)s[i + k]) >> 6) != 2) bad = true;
      else cp = (cp << 6) | (((unsigned char)s[i + k]) & 0x3Fu);
    }
    // Skips one byte only, so decoding resumes right after the bad lead: a cut-off E2 82 gives two
    // U+FFFD.
    if (bad) { out.push_back(0xFFFD); i++; continue; }
    out.push_back(cp);
    i += (size_t)n + 1;
  }
  return out;
}

void draw_glyph(Image& im, const Glyph& g, int pen, int base, RGB ink, int cx0, int cy0, int cx1,
                int cy1, bool blend, int threshold)
{
  for (int gy = 0; gy < g.h; gy++)
    for (int gx = 0; gx < g.w; gx++) {
      int v = g.cov[(size_t)gy * g.w + gx];
      if (v == 0) continue;
      int x = pen + g.left + gx;
      // With base 10 and top 7, bitmap row 0 lands on image row 16 and row 6 on the baseline row
      // 10.
      int y = base + g.top - 1 - gy;  // bitmap rows run downward
      // The inside test guards im.get below, which has no bounds check of its own.
      if (x < cx0 || x >= cx1 || y < cy0 || y >= cy1 || !im.inside(x, y)) continue;
      if (blend) im.put(x, y, mix(im.get(x, y), ink, v / 255.0f));
      else if (v >= threshold) im.put(x, y, ink);
    }
}

int draw_text(Image& im, Font& f, const std::string& text, int x, int base, RGB ink)
{
  Glyph g;
  for (uint32_t cp : utf8_decode(text)) {
    if (!f.render(cp, false, g)) continue;
    draw_glyph(im, g, x, base, ink, 0, 0, im.w, im.h, true);
    x += g.advance;
  }
  return x;
}

int text_width(Font& f, const std::string& text)
{
  Glyph g;
  int w = 0;
  // Must render and skip as draw_text does, or centred text shifts.
  for (uint32_t cp : utf8_decode(text))
    if (f.render(cp, false, g)) w += g.advance;
  return w;
}

}  // namespace gen
