// gen_sky.cpp -- writes the sky colour bitmap "skycolors.BMP" from the
// hand-written table of the ten sky conditions.
//
// Usage: gen_sky <skycolors.txt> <bitmaps folder>
//
// Condition r owns the 14 columns from 14r; its centre column 14r + 7
// carries the ten elevation bands at rows 33 .. 253 (row 0 the bottom),
// the water colour below them at row 12, and the ambient and diffuse light
// colours at row 19, left and right of the centre.  Every block is filled
// whole, so the colours the simulator samples sit among their own kind.
#include <fstream>
#include <sstream>

#include "gen_common.h"

using namespace gen;

namespace {

const int W = 1024, H = 256, BLOCK = 14;
const int band_y[10] = {33, 57, 82, 106, 131, 155, 180, 204, 229, 253};

struct Condition {
  RGB horizon, top, water, ambient, diffuse;
};

bool read_table(const char* path, Condition* out)
{
  std::ifstream in(path);
  if (!in) return false;
  bool have[10] = {};
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    int r, v[15];
    if (!(ls >> r) || r < 0 || r > 9) return false;
    for (int& x : v)
      if (!(ls >> x) || x < 0 || x > 255) return false;
    auto c = [&](int k) { return rgb(v[3 * k], v[3 * k + 1], v[3 * k + 2]); };
    out[r] = {c(0), c(1), c(2), c(3), c(4)};
    have[r] = true;
  }
  for (bool h : have)
    if (!h) return false;
  return true;
}

// Band b of a condition: the top colour comes in quickly above the haze.
RGB band(const Condition& c, int b) { return mix(c.horizon, c.top, powf(b / 9.0f, 0.6f)); }

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 3) {
    fprintf(stderr, "usage: gen_sky <skycolors.txt> <bitmaps folder>\n");
    return 2;
  }
  Condition cond[10];
  if (!read_table(argv[1], cond)) {
    fprintf(stderr, "gen_sky: %s: ten conditions of index and five colours expected\n", argv[1]);
    return 1;
  }
  Image im(W, H, rgb(0, 0, 0));
  for (int r = 0; r < 10; r++) {
    const Condition& c = cond[r];
    const int x0 = BLOCK * r, x1 = x0 + BLOCK;
    im.fill(x0, 0, x1, 16, c.water);
    im.fill(x0, 16, x0 + BLOCK / 2, 23, c.ambient);
    im.fill(x0 + BLOCK / 2, 16, x1, 23, c.diffuse);
    // The sky: each band's colour on its row, linear between rows.
    for (int y = 23; y < H; y++) {
      RGB col;
      if (y <= band_y[0]) col = band(c, 0);
      else if (y >= band_y[9]) col = band(c, 9);
      else {
        int b = 0;
        while (band_y[b + 1] < y) b++;
        col = mix(band(c, b), band(c, b + 1), (float)(y - band_y[b]) / (band_y[b + 1] - band_y[b]));
      }
      im.fill(x0, y, x1, y + 1, col);
    }
  }
  const std::string out = std::string(argv[2]) + "/skycolors.BMP";
  if (!write_bmp(out, im)) {
    fprintf(stderr, "gen_sky: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
