// gen_common.h -- what every generator of the default data tree shares: an
// RGB image, the 24-bit BMP writer, a seeded noise source, glyph
// rasterising through FreeType and writing files through a temporary name.
//
// Images here use the texture convention: row 0 is the bottom row of the
// picture (the first row stored in the BMP), column 0 the left edge.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace gen {

struct RGB { uint8_t r, g, b; };
static const RGB KEY = {255, 0, 255};   // the colour key of keyed textures

inline bool same(RGB a, RGB b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline RGB rgb(int r, int g, int b)
{
  auto c = [](int v) { return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v); };
  return {c(r), c(g), c(b)};
}
inline RGB mix(RGB a, RGB b, float t)
{
  return rgb((int)lroundf(a.r + (b.r - a.r) * t), (int)lroundf(a.g + (b.g - a.g) * t),
             (int)lroundf(a.b + (b.b - a.b) * t));
}
inline RGB scale(RGB a, float f) { return rgb((int)(a.r * f), (int)(a.g * f), (int)(a.b * f)); }

struct Image {
  int w = 0, h = 0;
  std::vector<RGB> px;
  Image(int w_, int h_, RGB fill) : w(w_), h(h_), px((size_t)w_ * h_, fill) {}
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  RGB get(int x, int y) const { return px[(size_t)y * w + x]; }
  void put(int x, int y, RGB c) { if (inside(x, y)) px[(size_t)y * w + x] = c; }
  // Half-open rectangle [x0, x1) x [y0, y1).
  void fill(int x0, int y0, int x1, int y1, RGB c)
  {
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++) put(x, y, c);
  }
};

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

// Writes the bytes to path through path + ".tmp" and a rename, so a failed
// run never leaves half a file under the real name.  Returns false on error.
inline bool write_file(const std::string& path, const std::string& bytes)
{
  std::string tmp = path + ".tmp";
  FILE* f = fopen(tmp.c_str(), "wb");
  if (!f) { fprintf(stderr, "cannot create %s\n", tmp.c_str()); return false; }
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (fclose(f) == 0) && ok;
  if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
    fprintf(stderr, "cannot write %s\n", path.c_str());
    remove(tmp.c_str());
    return false;
  }
  return true;
}

inline bool read_file(const std::string& path, std::string& out)
{
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) { fprintf(stderr, "cannot open %s\n", path.c_str()); return false; }
  out.clear();
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  fclose(f);
  return true;
}

// Makes every folder of the path (separators '/').
bool make_folders(const std::string& path);

inline void put16(std::string& s, uint32_t v) { s += (char)(v & 255); s += (char)((v >> 8) & 255); }
inline void put32(std::string& s, uint32_t v) { put16(s, v & 0xFFFF); put16(s, v >> 16); }

// The 24-bit uncompressed BMP the framework's reader takes: a 54-byte
// header, then the rows bottom first, pixels b, g, r, rows padded with zero
// bytes to a multiple of 4.
inline std::string bmp_bytes(const Image& im)
{
  uint32_t row = (uint32_t)((3 * im.w + 3) / 4 * 4);
  std::string s;
  s.reserve(54 + (size_t)row * im.h);
  s += "BM";
  put32(s, 54 + row * (uint32_t)im.h);  // file size
  put16(s, 0); put16(s, 0);             // reserved
  put32(s, 54);                         // offset of the pixels
  put32(s, 40);                         // info-header size
  put32(s, (uint32_t)im.w);
  put32(s, (uint32_t)im.h);
  put16(s, 1);                          // planes
  put16(s, 24);                         // bits per pixel
  put32(s, 0);                          // no compression
  put32(s, 0); put32(s, 0); put32(s, 0); put32(s, 0); put32(s, 0);
  for (int y = 0; y < im.h; y++) {
    for (int x = 0; x < im.w; x++) {
      RGB c = im.get(x, y);
      s += (char)c.b; s += (char)c.g; s += (char)c.r;
    }
    for (uint32_t p = 3 * (uint32_t)im.w; p < row; p++) s += (char)0;
  }
  return s;
}

inline bool write_bmp(const std::string& path, const Image& im) { return write_file(path, bmp_bytes(im)); }

// ---------------------------------------------------------------------------
// Deterministic noise
// ---------------------------------------------------------------------------

inline uint32_t hash32(uint32_t x)
{
  x ^= x >> 16; x *= 0x7feb352dU; x ^= x >> 15; x *= 0x846ca68bU; x ^= x >> 16;
  return x;
}
inline uint32_t hash_str(const std::string& s)
{
  uint32_t h = 2166136261U;
  for (unsigned char c : s) { h ^= c; h *= 16777619U; }
  return h;
}
// Value in 0..1 for integer lattice point (x, y) under a seed.
inline float lattice(int x, int y, uint32_t seed)
{
  return (hash32((uint32_t)x * 73856093U ^ (uint32_t)y * 19349663U ^ seed) & 0xFFFFFF) / 16777215.0f;
}
// Smooth value noise that repeats every `period` lattice cells, so a
// texture made of it tiles without seams.
inline float tile_noise(float x, float y, int period, uint32_t seed)
{
  int x0 = (int)floorf(x), y0 = (int)floorf(y);
  float fx = x - x0, fy = y - y0;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  auto L = [&](int i, int j) { return lattice(((i % period) + period) % period, ((j % period) + period) % period, seed); };
  float a = L(x0, y0), b = L(x0 + 1, y0), c = L(x0, y0 + 1), d = L(x0 + 1, y0 + 1);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}
// Sum of octaves, 0..1, tiling over an image of `size` texels when
// `size` is a multiple of the base cell.
inline float fractal(float x, float y, int size, int cells, int octaves, uint32_t seed)
{
  float sum = 0, amp = 1, tot = 0;
  for (int o = 0; o < octaves; o++) {
    int period = cells << o;
    float f = (float)period / size;
    sum += amp * tile_noise(x * f, y * f, period, seed + 101U * o);
    tot += amp;
    amp *= 0.5f;
  }
  return sum / tot;
}

// ---------------------------------------------------------------------------
// Glyphs
// ---------------------------------------------------------------------------

// A rendered glyph: coverage 0..255 per pixel, rows top first as FreeType
// gives them, placed by left bearing and top above the baseline.
struct Glyph {
  int w = 0, h = 0, left = 0, top = 0, advance = 0;
  std::vector<uint8_t> cov;
};

struct Font {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  // Crisp glyphs hinted by FreeType's own auto-hinter in place of the
  // font's: at the 5 x 8 texels of the program font the font's hints close
  // a V's point into a stem (a Y) and stretch the full stop into a comma.
  bool autohint = false;
  bool open(const char* path, int pixel_size)
  {
    if (FT_Init_FreeType(&lib)) return false;
    if (FT_New_Face(lib, path, 0, &face)) { fprintf(stderr, "cannot load font %s\n", path); return false; }
    return size(pixel_size);
  }
  bool size(int pixel_size) { return FT_Set_Pixel_Sizes(face, 0, (FT_UInt)pixel_size) == 0; }
  bool has(uint32_t cp) const { return FT_Get_Char_Index(face, cp) != 0; }
  // mono: crisp one-bit glyphs for colour-keyed atlases; else anti-aliased.
  bool render(uint32_t cp, bool mono, Glyph& g)
  {
    FT_Int32 flags = FT_LOAD_RENDER | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (autohint) flags |= FT_LOAD_FORCE_AUTOHINT;
    if (FT_Load_Char(face, cp, flags)) return false;
    FT_GlyphSlot s = face->glyph;
    g.w = (int)s->bitmap.width;
    g.h = (int)s->bitmap.rows;
    g.left = s->bitmap_left;
    g.top = s->bitmap_top;
    g.advance = (int)(s->advance.x >> 6);
    g.cov.assign((size_t)g.w * g.h, 0);
    for (int y = 0; y < g.h; y++)
      for (int x = 0; x < g.w; x++) {
        const unsigned char* row = s->bitmap.buffer + y * s->bitmap.pitch;
        uint8_t v = mono ? (((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0) : row[x];
        g.cov[(size_t)y * g.w + x] = v;
      }
    return true;
  }
  ~Font()
  {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
};

// UTF-8 to code points; bad bytes become U+FFFD.
std::vector<uint32_t> utf8_decode(const std::string& s);

// Draws a glyph with its baseline at image row `base` (rows count upward)
// and its pen at column `pen`; only pixels inside the clip rectangle
// [cx0, cx1) x [cy0, cy1) are touched.  Coverage at or above `threshold`
// paints `ink`; with blend set, coverage mixes ink over the pixel instead.
void draw_glyph(Image& im, const Glyph& g, int pen, int base, RGB ink, int cx0, int cy0, int cx1,
                int cy1, bool blend, int threshold = 128);

// Draws a UTF-8 text anti-aliased with its baseline at `base`, starting at
// column x; returns the pen position after it.
int draw_text(Image& im, Font& f, const std::string& text, int x, int base, RGB ink);
int text_width(Font& f, const std::string& text);

}  // namespace gen
