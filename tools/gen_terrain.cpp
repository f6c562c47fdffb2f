// gen_terrain.cpp -- the land-use table and, for every land-use texture it
// names, the texture and its four border-mask images.
//
// Usage: gen_terrain LAND_USE_SOURCE TERRAIN_DIR
//
// The table is checked the way start-up reads it (header, five skipped
// lines, exactly 80 entries of label, code and texture name, codes 0..96,
// water first, at most 49 distinct textures) and copied with LF line ends.
// A texture name "set folder:base" becomes the files
// TERRAIN_DIR/set folder/base0_000.BMP and base0_000_C1 .. _C4.BMP:
//   texture  256 x 256 (a town's 512 x 512), procedural, different for
//            every land use;
//   _C1.._C3 256 x 256, four 128 x 128 masks in quadrants;
//   _C4      256 x 128, two 128 x 128 masks side by side.
// Masks are brightness images (white = the land use covers the point).
// Water textures are not made: water cells draw the shared sea frames.
// A land use whose base name has a hand-written texture spec file in the
// "specs" folder beside the table gets it copied beside its texture as
// base0_000.txt.
#include "gen_common.h"

#include <unistd.h>

#include <cmath>
#include <map>
#include <sstream>

using namespace gen;

namespace {

struct Entry { std::string label; int code; std::string name; };

bool parse_table(const std::string& text, std::vector<Entry>& out, std::string& lf_text)
{
  // Accept LF, CRLF and CR; write LF.
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') i++;
    } else cur += c;
  }
  if (!cur.empty()) lines.push_back(cur);
  if (lines.size() < 7 || (lines[0] != "I" && lines[0] != "A") || lines[1].rfind("3 version", 0) != 0) {
    fprintf(stderr, "land-use table: bad header\n");
    return false;
  }
  for (size_t i = 7; i < lines.size() && out.size() < 80; i++) {
    std::istringstream in(lines[i]);
    Entry e;
    if (!(in >> e.label >> e.code)) { fprintf(stderr, "land-use table: bad line %zu\n", i + 1); return false; }
    std::getline(in, e.name);
    e.name.erase(0, e.name.find_first_not_of(" \t"));
    if (e.code < 0 || e.code > 96) { fprintf(stderr, "land-use table: code %d out of range\n", e.code); return false; }
    if (e.name.find(':') == std::string::npos) { fprintf(stderr, "land-use table: no set folder in %s\n", e.name.c_str()); return false; }
    out.push_back(e);
  }
  if (out.size() != 80) { fprintf(stderr, "land-use table: %zu entries, 80 wanted\n", out.size()); return false; }
  for (const std::string& l : lines) lf_text += l + "\n";
  return true;
}

// Colours and pattern of a texture, chosen by its set folder; the name's
// hash varies the shade and the noise, so no two land uses look alike.
// The colours are far enough apart that fields, grass, scrub, desert and
// forest still tell themselves apart from a few thousand feet, where a
// cell shows little more than its texture's mean colour.
struct Look { RGB base, accent; int pattern; };
Look look_of(const std::string& folder, const std::string& base)
{
  if (folder == "forest") return base == "forest_sparse" ? Look{{88, 96, 58}, {30, 56, 28}, 7} : Look{{22, 46, 22}, {58, 88, 42}, 7};
  if (folder == "urban") return {{110, 110, 108}, {170, 160, 150}, 1};
  if (folder == "grass") {
    if (base == "savanna") return {{170, 150, 86}, {118, 122, 62}, 0};
    if (base == "grass_dry") return {{150, 146, 84}, {112, 126, 62}, 0};
    if (base == "grass_alpine") return {{92, 128, 66}, {140, 150, 96}, 0};
    return {{78, 128, 52}, {120, 156, 70}, 0};
  }
  if (folder == "crop") return {{96, 140, 54}, {190, 168, 92}, 2};
  if (folder == "scrub") return {{138, 124, 84}, {58, 74, 40}, 3};
  if (folder == "desert") {
    if (base == "salt_flat") return {{228, 224, 214}, {196, 190, 178}, 0};
    if (base == "desert_rock") return {{176, 128, 88}, {120, 84, 60}, 5};
    return {{218, 192, 138}, {184, 150, 100}, base == "sand_dunes" ? 4 : 0};
  }
  if (folder == "rock") return {{120, 112, 105}, {80, 76, 72}, 5};
  if (folder == "snow") return base == "tundra" ? Look{{120, 118, 95}, {160, 150, 130}, 3} : Look{{235, 240, 248}, {200, 210, 225}, 0};
  if (folder == "wet") return {{60, 78, 50}, {40, 60, 62}, 6};
  if (base == "lava") return {{30, 26, 24}, {200, 60, 20}, 5};
  if (base.rfind("mars", 0) == 0) return {{170, 90, 50}, {130, 60, 35}, 0};
  return {{120, 95, 70}, {90, 70, 50}, 0};
}

// A town texture covers one terrain cell of about 550 m at about 1 m a
// texel.  Streets cut it into blocks of uneven sizes (a street at 0 on both
// axes and blocks that end at the far edge, so it wraps); every block is a
// park, a car park or a row of lots, each lot a roof with its shadow in a
// yard.  How big the blocks and lots are and how green the yards are is
// the town kind's own.
const int TOWN_TEX = 512;
struct TownLook { int block_min, block_max, lot_min, lot_max; float green, flat, park; };
TownLook town_look(const std::string& base)
{
  if (base == "urban_core") return {48, 84, 18, 36, 0.12f, 0.85f, 0.06f};
  if (base == "urban_edge") return {80, 130, 11, 17, 0.7f, 0.1f, 0.1f};
  if (base == "urban_block_a") return {60, 100, 13, 22, 0.4f, 0.35f, 0.08f};
  return {56, 96, 15, 28, 0.3f, 0.55f, 0.08f};
}

// Street starts along one axis: 0, then one block of block_min..block_max
// texels after another, the last stretched or shrunk to end at S.
std::vector<int> street_starts(int S, int lo, int hi, uint32_t seed)
{
  std::vector<int> at{0};
  for (int n = 0;; n++) {
    int next = at.back() + lo + (int)(hash32(seed + 31U * n) % (uint32_t)(hi - lo + 1));
    if (next + lo > S) break;
    at.push_back(next);
  }
  return at;
}

// Roof colours: red tile, brown tile, slate, light grey, tar and white.
const RGB kRoofs[] = {{150, 72, 52}, {120, 84, 62}, {84, 86, 92}, {150, 150, 146}, {62, 62, 64}, {196, 194, 186}};

// One lot [x0, x1) x [y0, y1) whose street side is `front` (0 south, 1
// north, 2 west, 3 east in texel rows and columns): a yard, green or
// paved, and a roof near the street no deeper than it is wide, its shadow
// to one side, with a tree or two in a green yard.
void lot(Image& im, int x0, int y0, int x1, int y1, int front, const TownLook& tl, uint32_t seed)
{
  auto unit = [&](uint32_t k) { return (hash32(seed + k) & 0xFFFFFF) / 16777215.0f; };
  float g = unit(1);
  RGB yard = g < tl.green ? RGB{86, 118, 58} : RGB{132, 128, 116};
  im.fill(x0, y0, x1, y1, yard);
  int inset = 1 + (int)(hash32(seed + 3) % 3U);
  int rx0 = x0 + inset, ry0 = y0 + inset, rx1 = x1 - inset - 1, ry1 = y1 - inset - 1;
  // The house is as deep as 1..1.6 times its width, at the street side.
  bool across = front < 2;
  int width = across ? rx1 - rx0 : ry1 - ry0;
  int depth = std::max(4, (int)(width * (1.0f + 0.6f * unit(4))));
  if (front == 0) ry1 = std::min(ry1, ry0 + depth);
  if (front == 1) ry0 = std::max(ry0, ry1 - depth);
  if (front == 2) rx1 = std::min(rx1, rx0 + depth);
  if (front == 3) rx0 = std::max(rx0, rx1 - depth);
  if (rx1 - rx0 < 4 || ry1 - ry0 < 4) return;
  bool flat = unit(2) < tl.flat;
  // Pitched roofs are tile or slate, flat ones slate, grey, tar or white.
  RGB roof = flat ? kRoofs[2 + hash32(seed + 5) % 4U] : kRoofs[hash32(seed + 5) % 3U];
  roof = scale(roof, 0.85f + 0.3f * unit(9));
  im.fill(rx0 + 2, ry0 + 2, rx1 + 2, ry1 + 2, scale(yard, 0.45f));   // the shadow falls to one side
  bool ew = (rx1 - rx0) >= (ry1 - ry0);
  for (int y = ry0; y < ry1; y++)
    for (int x = rx0; x < rx1; x++) {
      RGB c = roof;
      if (flat) {
        if (x == rx0 || y == ry0 || x == rx1 - 1 || y == ry1 - 1) c = scale(roof, 0.8f);
      } else {
        // Pitched: the ridge along the long side, one slope in the light.
        bool lit = ew ? (y - ry0) * 2 < (ry1 - ry0) : (x - rx0) * 2 < (rx1 - rx0);
        c = scale(roof, lit ? 1.12f : 0.8f);
      }
      im.put(x, y, c);
    }
  if (g < tl.green)   // a tree or two in a green yard
    for (int t = 0; t < 2; t++) {
      float tx = x0 + 1 + (float)(hash32(seed + 11 + t) % (uint32_t)std::max(1, x1 - x0 - 2));
      float ty = y0 + 1 + (float)(hash32(seed + 17 + t) % (uint32_t)std::max(1, y1 - y0 - 2));
      if (tx >= rx0 - 1 && tx <= rx1 + 2 && ty >= ry0 - 1 && ty <= ry1 + 2) continue;
      for (int dy = -2; dy <= 2; dy++)
        for (int dx = -2; dx <= 2; dx++)
          if (dx * dx + dy * dy <= 5 && tx + dx < x1 && ty + dy < y1 && tx + dx >= x0 && ty + dy >= y0)
            im.put((int)tx + dx, (int)ty + dy, dx + dy < 0 ? RGB{58, 92, 42} : RGB{38, 66, 30});
    }
}

Image town_texture(const std::string& base, uint32_t seed)
{
  const int S = TOWN_TEX;
  const TownLook tl = town_look(base);
  const RGB asphalt{70, 70, 72}, kerb{156, 152, 144};
  Image im(S, S, asphalt);
  std::vector<int> xs = street_starts(S, tl.block_min, tl.block_max, seed);
  std::vector<int> ys = street_starts(S, tl.block_min, tl.block_max, seed + 101);
  xs.push_back(S), ys.push_back(S);
  for (size_t bi = 0; bi + 1 < xs.size(); bi++)
    for (size_t bj = 0; bj + 1 < ys.size(); bj++) {
      // Streets of 8 to 12 texels, a kerb of 2 inside every block.
      int wx = 8 + (int)(hash32(seed + 7U * (uint32_t)bi) % 5U), wy = 8 + (int)(hash32(seed + 13U * (uint32_t)bj + 1) % 5U);
      int x0 = xs[bi] + wx, y0 = ys[bj] + wy, x1 = xs[bi + 1], y1 = ys[bj + 1];
      im.fill(x0, y0, x1, y1, kerb);
      x0 += 2, y0 += 2, x1 -= 2, y1 -= 2;
      uint32_t bs = hash32(seed + 1000U * (uint32_t)bi + (uint32_t)bj);
      float kind = (bs & 1023) / 1023.f;
      if (kind < tl.park) {   // a park: grass and trees
        for (int y = y0; y < y1; y++)
          for (int x = x0; x < x1; x++) {
            float n = fractal((float)x, (float)y, S, 64, 2, seed + 3);
            im.put(x, y, n > 0.58f ? RGB{40, 70, 34} : mix(RGB{84, 124, 56}, RGB{106, 140, 66}, n));
          }
        continue;
      }
      if (kind < tl.park + 0.1f * tl.flat) {   // a car park: bays with a car in some
        im.fill(x0, y0, x1, y1, {104, 104, 104});
        for (int y = y0 + 2; y + 5 < y1; y += 7)
          for (int x = x0 + 2; x + 3 < x1; x += 4) {
            uint32_t c = hash32(bs + (uint32_t)(x * 131 + y));
            if (c % 3U) im.fill(x, y, x + 2, y + 5, kRoofs[c % 6U]);
          }
        continue;
      }
      // Two rows of lots back to back along the block's long side.
      bool ew = (x1 - x0) >= (y1 - y0);
      int len0 = ew ? x0 : y0, len1 = ew ? x1 : y1, dep0 = ew ? y0 : x0, dep1 = ew ? y1 : x1;
      int mid = (dep0 + dep1) / 2;
      for (int row = 0; row < 2; row++) {
        int d0 = row ? mid : dep0, d1 = row ? dep1 : mid;
        int a = len0, n = 0;
        while (a < len1) {
          int w = tl.lot_min + (int)(hash32(bs + 97U * (uint32_t)(n + 50 * row)) % (uint32_t)(tl.lot_max - tl.lot_min + 1));
          int b = len1 - (a + w) < tl.lot_min ? len1 : a + w;
          uint32_t ls = hash32(bs + 7919U * (uint32_t)(n + 50 * row));
          if (ew) lot(im, a, d0, b, d1, row, tl, ls);
          else lot(im, d0, a, d1, b, 2 + row, tl, ls);
          a = b, n++;
        }
      }
    }
  // A little grain over everything.
  for (int y = 0; y < S; y++)
    for (int x = 0; x < S; x++) {
      float f = 0.92f + 0.16f * fractal((float)x, (float)y, S, 128, 2, seed + 77);
      im.put(x, y, scale(im.get(x, y), f));
    }
  return im;
}

// The open ground of an airfield over one terrain cell, at the town
// textures' metre or so a texel: mown grass in bands of two shades with
// worn patches, a taxiway of asphalt with its yellow centre line across
// the middle of the cell each way (so that every cell of the ground shows
// some pavement, and neighbouring cells join them into long lines), and a
// concrete apron of slabs with its stand lines beside their crossing.
Image airport_texture(uint32_t seed)
{
  const int S = TOWN_TEX;
  Image im(S, S, {0, 0, 0});
  for (int y = 0; y < S; y++)
    for (int x = 0; x < S; x++) {
      float n = fractal((float)x, (float)y, S, 8, 4, seed);
      float fine = fractal((float)x, (float)y, S, 128, 2, seed + 5);
      bool band = (x / 24) % 2 == 0;   // the mower's passes, 24 m wide
      RGB grass = band ? RGB{96, 138, 62} : RGB{84, 124, 54};
      grass = mix(grass, RGB{140, 136, 88}, std::max(0.f, (n - 0.62f) * 2.5f));   // worn, drier patches
      im.put(x, y, scale(grass, 0.92f + 0.16f * fine));
    }
  const RGB asphalt{78, 78, 80}, concrete{158, 156, 150}, joint{128, 126, 122}, paint{206, 172, 48};
  // Taxiways 24 m wide, one along each axis through the middle.
  auto taxiway = [&](bool along_x) {
    for (int a = 0; a < S; a++)
      for (int b = -12; b < 12; b++) {
        int bb = S / 2 + b;
        RGB c = scale(asphalt, 0.94f + 0.12f * fractal((float)a, (float)bb, S, 64, 2, seed + 9));
        if (b == -1 || b == 0) c = paint;
        if (along_x) im.put(a, bb, c);
        else im.put(bb, a, c);
      }
  };
  taxiway(true);
  taxiway(false);
  // The apron, 140 x 100 m of 10 m slabs, in a corner of the crossing.
  const int ax0 = S / 2 + 12, ay0 = S / 2 + 12, ax1 = ax0 + 140, ay1 = ay0 + 100;
  for (int y = ay0; y < ay1; y++)
    for (int x = ax0; x < ax1; x++) {
      RGB c = (x - ax0) % 10 == 0 || (y - ay0) % 10 == 0 ? joint : concrete;
      float stain = lattice((x - ax0) / 10, (y - ay0) / 10, seed + 3);
      im.put(x, y, scale(c, 0.9f + 0.14f * stain));
    }
  // A stand line on the apron for each of its parking places.
  for (int k = 0; k < 4; k++)
    for (int y = ay0 + 20; y < ay1 - 10; y++) im.put(ax0 + 20 + 32 * k, y, paint);
  return im;
}

Image texture(const std::string& folder, const std::string& base)
{
  Look lk = look_of(folder, base);
  uint32_t seed = hash_str(folder + ":" + base);
  if (base == "urban_airport") return airport_texture(seed);
  if (lk.pattern == 1) return town_texture(base, seed);
  float tint = 0.92f + 0.16f * ((seed >> 8) & 255) / 255.f;
  lk.base = scale(lk.base, tint);
  const int S = 256;
  Image im(S, S, lk.base);
  for (int y = 0; y < S; y++)
    for (int x = 0; x < S; x++) {
      float n = fractal((float)x, (float)y, S, 4, 5, seed);
      float fine = fractal((float)x, (float)y, S, 32, 2, seed + 7);
      float t = n;
      switch (lk.pattern) {
        case 2: {   // fields: plots on a 64 grid, furrows in each plot's direction, hedges between
          float plot = lattice(x / 64, y / 64, seed);
          int along = plot < 0.5f ? x : y;
          if (x % 64 < 2 || y % 64 < 2) { im.put(x, y, {52, 70, 36}); continue; }
          t = plot + 0.15f * ((along / 3) % 2) + 0.1f * fine - 0.1f;
          break;
        }
        case 3: t = 0.35f * n + 0.65f * (fine > 0.58f ? 1.f : 0.f); break;   // speckled bushes on bare ground
        case 4: t = 0.5f + 0.4f * sinf(2 * 3.14159265f * (3 * x + 1 * y) / S + 4 * n); break;   // dunes
        case 5: t = 0.7f * n + 0.3f * (fabsf(fine - 0.5f) < 0.04f ? 1.f : 0.f); break;   // cracks
        case 6: t = n > 0.62f ? 1.f : 0.6f * n; break;   // pools in the marsh
        case 7: {   // canopy: crowns lit on one side, dark gaps between them
          float crown = fractal((float)x, (float)y, S, 48, 2, seed + 21);
          t = crown > 0.5f ? 0.55f + 0.9f * (crown - 0.5f) + 0.2f * (n - 0.5f) : 0.1f * n;
          break;
        }
        default: t = 0.6f * n + 0.4f * fine; break;
      }
      im.put(x, y, mix(lk.base, lk.accent, std::max(0.f, std::min(1.f, t))));
    }
  return im;
}

// Coverage of a border pattern at (u, v) in a cell, u east and v north,
// 0..1: the bilinear spread of the corners the land use holds (A south-west,
// B north-west, C north-east, D south-east).
float coverage(int pattern, float u, float v)
{
  float a = (1 - u) * (1 - v), b = (1 - u) * v, c = u * v, d = u * (1 - v);
  switch (pattern) {
    case 1: return a + d;            // south edge
    case 2: return a + b;            // west edge
    case 3: return b + c;            // north edge
    case 4: return c + d;            // east edge
    case 5: return c;                // north-east corner
    case 6: return d;                // south-east corner
    case 7: return a;                // south-west corner
    case 8: return b;                // north-west corner
    case 9: return 1 - c;            // all but C
    case 10: return 1 - d;           // all but D
    case 11: return 1 - a;           // all but A
    case 12: return 1 - b;           // all but B
    case 13: return b + d;           // diagonal B-D
    case 14: return a + c;           // diagonal A-C
  }
  return 0;
}

// One 128 x 128 mask at (x0, y0): a ragged edge where the coverage crosses
// one half, its raggedness the land use's own.
void mask(Image& im, int x0, int y0, int pattern, uint32_t seed)
{
  const int Q = 128;
  float rough = 0.15f + 0.25f * ((seed >> 4) & 255) / 255.f;
  for (int y = 0; y < Q; y++)
    for (int x = 0; x < Q; x++) {
      float u = (x + 0.5f) / Q, v = (y + 0.5f) / Q;
      float n = fractal((float)x, (float)y, Q, 4, 3, seed + 13U * pattern) - 0.5f;
      float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));   // raggedness fades at the cell's sides
      float f = coverage(pattern, u, v) + rough * n * std::min(1.f, edge * 6);
      float a = std::max(0.f, std::min(1.f, (f - 0.5f) * 6 + 0.5f));
      int k = (int)lroundf(a * 255);
      im.put(x0 + x, y0 + y, rgb(k, k, k));
    }
}

// A hand-written spec file may ask for a scatter of trees or forest
// patches over the cell instead of listing each:
//   scatter tre COUNT DISP CHANCE TYPE_LO TYPE_HI
//   scatter for COUNT SPREAD CHANCE KIND
// becomes COUNT "tre" (or "for") records spread over the cell, of types
// drawn from TYPE_LO..TYPE_HI.  The auto-scenery pass visits every
// (6 - level)-th entry of a list, so the points follow a two-dimensional
// golden-ratio sequence: every stride through it is again such a sequence
// and spreads evenly over the whole cell, whatever the level.
bool expand_scatter(std::string& text, uint32_t seed)
{
  std::istringstream in(text);
  std::string out, line;
  while (std::getline(in, line)) {
    std::istringstream w(line);
    std::string word, kind;
    w >> word;
    if (word != "scatter") {
      out += line + "\n";
      continue;
    }
    int count = 0, lo = 0, hi = 0;
    float disp = 0, chance = 0;
    w >> kind >> count >> disp >> chance >> lo;
    if (kind == "tre") w >> hi;
    else hi = lo;
    if (!w || (kind != "tre" && kind != "for") || count < 1 || count > (kind == "tre" ? 150 : 10) || hi < lo) {
      fprintf(stderr, "spec file: bad scatter line: %s\n", line.c_str());
      return false;
    }
    // The plastic number's sequence, kept off the cell's edges by enough
    // that nothing reaches into a neighbouring cell of another land use: a
    // forest patch is 200 m square (a cell is some 550 m) and moves by up
    // to its spread, a tree is 14 m wide.
    const double a1 = 0.7548776662466927, a2 = 0.5698402909980532;
    const double m = (kind == "for" ? 0.19 : 0.02) + disp;
    const double x0 = (hash32(seed + 1) & 1023) / 1023.0, z0 = (hash32(seed + 2) & 1023) / 1023.0;
    for (int k = 0; k < count; k++) {
      const uint32_t h = hash32(seed + 7919U * (uint32_t)k + 13U * (uint32_t)kind[0]);
      const double fx = x0 + a1 * k, fz = z0 + a2 * k;
      const float x = (float)(m + (1 - 2 * m) * (fx - std::floor(fx)));
      const float z = (float)(m + (1 - 2 * m) * (fz - std::floor(fz)));
      const int type = lo + (int)((h >> 20) % (uint32_t)(hi - lo + 1));
      char rec[160];
      snprintf(rec, sizeof rec, "%s %.3f %.3f %.3f %.2f %d\n", kind.c_str(), x, z, disp, chance, type);
      out += rec;
    }
  }
  text = out;
  return true;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 3) {
    fprintf(stderr, "usage: gen_terrain LAND_USE_SOURCE TERRAIN_DIR\n");
    return 2;
  }
  std::string src, table;
  std::vector<Entry> entries;
  if (!read_file(argv[1], src) || !parse_table(src, entries, table)) return 1;
  std::string dir = std::string(argv[2]) + "/";

  // Slots as start-up assigns them: one per distinct name, water first.
  std::vector<std::string> slots;
  std::vector<bool> water;
  for (const Entry& e : entries) {
    bool wet = e.code == 14 || e.code == 15;
    bool known = false;
    for (const std::string& s : slots) known = known || s == e.name;
    if (known) continue;
    if (!slots.empty() && wet && !water.back()) { fprintf(stderr, "land-use table: water after land\n"); return 1; }
    slots.push_back(e.name);
    water.push_back(wet);
  }
  if (slots.size() > 49) { fprintf(stderr, "land-use table: %zu textures, at most 49\n", slots.size()); return 1; }

  if (!make_folders(dir) || !write_file(dir + "land_use.txt", table)) return 1;
  std::string made;
  for (size_t k = 0; k < slots.size(); k++) {
    size_t colon = slots[k].find(':');
    std::string set = slots[k].substr(0, colon), base = slots[k].substr(colon + 1);
    std::string folder = set.substr(0, set.find(' '));
    if (!make_folders(dir + set)) return 1;
    if (water[k]) continue;
    std::string stem = dir + set + "/" + base + "0_000";
    uint32_t seed = hash_str(slots[k]);
    if (!write_bmp(stem + ".BMP", texture(folder, base))) return 1;
    for (int m = 0; m < 3; m++) {   // _C1: patterns 9..12, _C2: 5..8, _C3: 1..4
      int first = 9 - 4 * m;
      Image im(256, 256, {0, 0, 0});
      mask(im, 0, 0, first, seed);
      mask(im, 0, 128, first + 1, seed);
      mask(im, 128, 128, first + 2, seed);
      mask(im, 128, 0, first + 3, seed);
      if (!write_bmp(stem + "_C" + std::to_string(m + 1) + ".BMP", im)) return 1;
    }
    Image c4(256, 128, {0, 0, 0});
    mask(c4, 0, 0, 13, seed);
    mask(c4, 128, 0, 14, seed);
    if (!write_bmp(stem + "_C4.BMP", c4)) return 1;
    std::string spec;
    std::string src_dir = argv[1];
    src_dir = src_dir.substr(0, src_dir.find_last_of('/') + 1);
    // A land use without a spec file of its own draws its plain texture only.
    std::string spec_path = src_dir + "specs/" + base + ".txt";
    if (access(spec_path.c_str(), F_OK) == 0) {
      if (!read_file(spec_path, spec) || !expand_scatter(spec, seed) || !write_file(stem + ".txt", spec)) return 1;
    }
    made += set + "/" + base + "0_000\n";
  }
  return write_file(dir + ".textures", made) ? 0 : 1;
}
