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
//   texture  256 x 256, procedural, different for every land use;
//   _C1.._C3 256 x 256, four 128 x 128 masks in quadrants;
//   _C4      256 x 128, two 128 x 128 masks side by side.
// Masks are brightness images (white = the land use covers the point).
// Water textures are not made: water cells draw the shared sea frames.
// A land use whose base name has a hand-written texture spec file in the
// "specs" folder beside the table gets it copied beside its texture as
// base0_000.txt.
#include "gen_common.h"

#include <unistd.h>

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
struct Look { RGB base, accent; int pattern; };
Look look_of(const std::string& folder, const std::string& base)
{
  if (folder == "forest") return {{34, 62, 30}, {70, 98, 48}, 0};
  if (folder == "urban") return {{110, 110, 108}, {170, 160, 150}, 1};
  if (folder == "grass") return base == "savanna" ? Look{{150, 140, 80}, {110, 120, 60}, 0} : Look{{78, 120, 52}, {120, 150, 70}, 0};
  if (folder == "crop") return {{120, 140, 60}, {170, 150, 80}, 2};
  if (folder == "scrub") return {{100, 100, 62}, {62, 82, 44}, 3};
  if (folder == "desert") return base == "salt_flat" ? Look{{220, 216, 205}, {190, 185, 175}, 0} : Look{{205, 180, 130}, {170, 140, 95}, base == "sand_dunes" ? 4 : 0};
  if (folder == "rock") return {{120, 112, 105}, {80, 76, 72}, 5};
  if (folder == "snow") return base == "tundra" ? Look{{120, 118, 95}, {160, 150, 130}, 3} : Look{{235, 240, 248}, {200, 210, 225}, 0};
  if (folder == "wet") return {{60, 78, 50}, {40, 60, 62}, 6};
  if (base == "lava") return {{30, 26, 24}, {200, 60, 20}, 5};
  if (base.rfind("mars", 0) == 0) return {{170, 90, 50}, {130, 60, 35}, 0};
  return {{120, 95, 70}, {90, 70, 50}, 0};
}

Image texture(const std::string& folder, const std::string& base)
{
  Look lk = look_of(folder, base);
  uint32_t seed = hash_str(folder + ":" + base);
  float tint = 0.85f + 0.3f * ((seed >> 8) & 255) / 255.f;
  lk.base = scale(lk.base, tint);
  const int S = 256;
  Image im(S, S, lk.base);
  for (int y = 0; y < S; y++)
    for (int x = 0; x < S; x++) {
      float n = fractal((float)x, (float)y, S, 4, 5, seed);
      float fine = fractal((float)x, (float)y, S, 32, 2, seed + 7);
      float t = n;
      switch (lk.pattern) {
        case 1: {   // town blocks on a 32 grid with streets between them
          int bx = x % 32, by = y % 32;
          bool street = bx < 4 || by < 4;
          float roof = lattice(x / 32, y / 32, seed);
          t = street ? 1.f : 0.3f * roof + 0.2f * fine;
          if (street) { im.put(x, y, {80, 80, 82}); continue; }
          break;
        }
        case 2: {   // fields: plots on a 64 grid, furrows in each plot's direction
          float plot = lattice(x / 64, y / 64, seed);
          int along = plot < 0.5f ? x : y;
          t = 0.6f * plot + 0.25f * ((along / 3) % 2) + 0.15f * fine;
          break;
        }
        case 3: t = 0.5f * n + 0.5f * (fine > 0.55f ? 1.f : 0.f); break;   // speckled bushes
        case 4: t = 0.5f + 0.4f * sinf(2 * 3.14159265f * (3 * x + 1 * y) / S + 4 * n); break;   // dunes
        case 5: t = 0.7f * n + 0.3f * (fabsf(fine - 0.5f) < 0.04f ? 1.f : 0.f); break;   // cracks
        case 6: t = n > 0.62f ? 1.f : 0.6f * n; break;   // pools in the marsh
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
      if (!read_file(spec_path, spec) || !write_file(stem + ".txt", spec)) return 1;
    }
    made += set + "/" + base + "0_000\n";
  }
  return write_file(dir + ".textures", made) ? 0 : 1;
}
