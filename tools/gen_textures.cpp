// gen_textures.cpp -- the world's fixed textures: the planet halves (Earth
// painted from hand-drawn outlines of its land, seas and ice), the
// runway, helipad and lakebed markings of every surface (their digits and
// letters rasterised from the suite's font), buildings by day and lit at
// night, the ship deck, cars, clouds, fire and flames, overlays, the moon's
// phases, the movie screen, roads, bridges, railways, the river bank and
// the trees.  Every picture is drawn from deterministic noise, so two runs
// write the same bytes.
//
// Textures whose alpha comes from brightness are drawn light on black;
// colour-keyed ones leave their transparent texels magenta.
//
// Usage: gen_textures BITMAPS_DIR FONT.ttf EARTH_OUTLINES
#include <algorithm>

#include "gen_common.h"

using gen::Image;
using gen::RGB;
using gen::rgb;

namespace {

std::string root;
gen::Font font;
bool ok = true;

void save(const std::string& rel, const Image& im)
{
  std::string path = root + rel + ".BMP";
  std::string folder = path.substr(0, path.rfind('/'));
  if (!gen::make_folders(folder) || !gen::write_bmp(path, im)) ok = false;
}

float noise(int x, int y, int size, uint32_t seed) { return gen::fractal((float)x, (float)y, size, 4, 4, seed); }

// A surface of a base colour roughened by noise of amplitude amp.
Image surface(int w, int h, RGB base, float amp, uint32_t seed)
{
  Image im(w, h, base);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const float n = noise(x, y, w, seed) - 0.5f;
      im.put(x, y, gen::scale(base, 1 + amp * n));
    }
  return im;
}

void rect(Image& im, int x0, int y0, int x1, int y1, RGB c) { im.fill(x0, y0, x1, y1, c); }

void disc(Image& im, float cx, float cy, float r0, float r1, RGB c)
{
  for (int y = 0; y < im.h; y++)
    for (int x = 0; x < im.w; x++) {
      const float d = hypotf(x + 0.5f - cx, y + 0.5f - cy);
      if (d >= r0 && d < r1) im.put(x, y, c);
    }
}

// One glyph filling the box [x0, x1) x [y0, y1) (rows count upward),
// scaled from the font's own outline.
void glyph_in_box(Image& im, uint32_t cp, int x0, int y0, int x1, int y1, RGB ink)
{
  const int bh = y1 - y0;
  font.size(bh);
  gen::Glyph g;
  if (!font.render(cp, false, g) || g.w == 0 || g.h == 0) return;
  // Scale the glyph's own box to the target box.
  const float sx = (float)(x1 - x0) / g.w, sy = (float)bh / g.h;
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++) {
      const int gx = (int)((x - x0) / sx), gy = g.h - 1 - (int)((y - y0) / sy);
      if (gx < 0 || gy < 0 || gx >= g.w || gy >= g.h) continue;
      const uint8_t c = g.cov[(size_t)gy * g.w + gx];
      if (c > 0) im.put(x, y, gen::mix(im.get(x, y), ink, c / 255.0f));
    }
}

// ---------------------------------------------------------------------------
// Runways
// ---------------------------------------------------------------------------

struct pavement {
  const char* name;
  RGB base;
  uint32_t seed;
};
const RGB PAINT = {232, 232, 226}, YELLOW = {222, 184, 40};

void runway_pavement(const pavement& p)
{
  const std::string dir = std::string("runways/") + p.name + "/";
  const int W = 128, H = 128;
  auto base = [&](uint32_t s) { return surface(W, H, p.base, 0.25f, p.seed + s); };

  Image blast = base(1);   // yellow chevrons pointing to the threshold
  for (int k = 0; k < 3; k++)
    for (int x = 0; x < W; x++) {
      const int y = 20 + 40 * k + std::abs(x - W / 2) / 2;
      rect(blast, x, y, x + 1, y + 8, YELLOW);
    }
  save(dir + "rway_blas", blast);

  for (int k = 1; k <= 3; k++) {   // displaced-threshold arrows: head, shaft, tail
    Image a = base(10 + k);
    rect(a, W / 2 - 4, 0, W / 2 + 4, k == 1 ? 80 : H, PAINT);
    if (k == 1)
      for (int y = 64; y < 112; y++) {
        const int half = (112 - y) / 2;
        rect(a, W / 2 - half, y, W / 2 + half, y + 1, PAINT);
      }
    if (k == 3) rect(a, W / 2 - 20, 0, W / 2 + 20, 6, PAINT);
    save(dir + "rway_dis" + std::to_string(k), a);
  }

  for (int k = 1; k <= 2; k++) {   // threshold bars, narrow and wide runways
    Image t = base(20 + k);
    const int bars = k == 1 ? 4 : 6, pitch = W / bars;
    for (int b = 0; b < bars; b++) rect(t, b * pitch + pitch / 4, 8, b * pitch + 3 * pitch / 4, H - 8, PAINT);
    save(dir + "rway_thr" + std::to_string(k), t);
  }

  // Letters and digits, one to a texture, from the suite's font.
  const int NW = 64;
  auto number_tex = [&](uint32_t cp, uint32_t s) {
    Image n = surface(NW, H, p.base, 0.25f, p.seed + s);
    glyph_in_box(n, cp, 10, 12, NW - 10, H - 12, PAINT);
    return n;
  };
  for (char c : std::string("LCR")) save(dir + "numbers/rway_" + c, number_tex((uint32_t)c, 30 + c));
  for (int d = 0; d <= 3; d++) save(dir + "numbers/rway_" + std::to_string(d) + "L", number_tex('0' + d, 40 + d));
  for (int d = 0; d <= 9; d++) save(dir + "numbers/rway_" + std::to_string(d) + "R", number_tex('0' + d, 50 + d));

  Image fdmk = base(60);   // fixed-distance marker: two broad blocks
  rect(fdmk, 14, 10, 50, H - 10, PAINT);
  rect(fdmk, W - 50, 10, W - 14, H - 10, PAINT);
  save(dir + "rway_fdmk", fdmk);
  for (int k = 1; k <= 3; k++) {   // touchdown zone: one to three bars a side
    Image t = base(60 + k);
    for (int b = 0; b < k; b++) {
      rect(t, 8 + 14 * b, 24, 16 + 14 * b, H - 24, PAINT);
      rect(t, W - 16 - 14 * b, 24, W - 8 - 14 * b, H - 24, PAINT);
    }
    save(dir + "rway_tdz" + std::to_string(k), t);
  }
  Image turn = base(70);   // a turn pad's lead-in line, curving off
  for (int y = 0; y < H; y++) {
    const int x = W / 2 + (int)(0.004f * y * y);
    rect(turn, x - 2, y, x + 2, y + 1, YELLOW);
  }
  save(dir + "rway_turn", turn);
  save(dir + "rway_pave", base(71));
  Image line = base(72);   // centre-line dash
  rect(line, W / 2 - 2, 16, W / 2 + 2, H - 16, PAINT);
  save(dir + "rway_line", line);
  Image heli = base(73);
  disc(heli, W / 2.0f, H / 2.0f, 46, 52, PAINT);
  glyph_in_box(heli, 'H', 40, 30, W - 40, H - 30, PAINT);
  save(dir + "helipad", heli);
}

// A strip of grass, dirt or gravel: its edges keyed out so the terrain
// shows through.
void soft_strip(const char* name, RGB base, uint32_t seed, bool helipad)
{
  const std::string dir = std::string("runways/") + name + "/";
  const int W = 128, H = 128;
  Image line = surface(W, H, base, 0.35f, seed);
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      const float edge = std::min(x, W - 1 - x) + 12 * gen::lattice(x / 4, y / 4, seed);
      if (edge < 10) line.put(x, y, gen::KEY);
    }
  save(dir + "rway_line", line);
  Image thr = line;   // the strip's end: a row of white markers
  for (int b = 0; b < 4; b++) rect(thr, 20 + 24 * b, 100, 32 + 24 * b, 112, PAINT);
  for (int y = 116; y < H; y++)
    for (int x = 0; x < W; x++) thr.put(x, y, gen::KEY);
  save(dir + "rway_thr1", thr);
  if (!helipad) return;
  Image heli = surface(W, H, base, 0.35f, seed + 5);
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++)
      if (hypotf(x + 0.5f - W / 2.0f, y + 0.5f - H / 2.0f) >= 60) heli.put(x, y, gen::KEY);
  disc(heli, W / 2.0f, H / 2.0f, 46, 52, PAINT);
  glyph_in_box(heli, 'H', 40, 30, W - 40, H - 30, PAINT);
  save(dir + "helipad", heli);
}

// 0 below lo, 1 above hi, a smooth S between.
float smooth_rise(float lo, float hi, float v)
{
  const float t = std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

void runways()
{
  runway_pavement({"asphalt", {70, 70, 74}, 1000});
  runway_pavement({"concrete", {168, 166, 158}, 2000});
  soft_strip("grass", {72, 112, 48}, 3000, true);
  soft_strip("dirt", {132, 104, 72}, 4000, true);
  soft_strip("grav", {142, 136, 124}, 5000, false);
  Image lake = surface(256, 256, {214, 200, 172}, 0.2f, 6000);
  rect(lake, 124, 0, 132, 256, rgb(40, 40, 40));   // the strip's painted centre line
  save("runways/lakebed/rway_lakebed", lake);
  // Tyre marks, modulating the pavement under them: white leaves it as it
  // is.  The strip's skid coordinate climbs from 0 at the first threshold
  // bar to 1 some 750 m on and stays near the top over the middle (falling
  // again towards the far end), so the marks lie in the middle rows only,
  // where wheels touch down, and the rows near both edges, wrapped into one
  // another, stay white.  Across, two soft tracks either side of the centre
  // line, streaked along; no mark darkens the pavement by more than 8 %.
  const float SKID_DARKEST = 0.08f;
  Image skids(128, 128, {255, 255, 255});
  for (int y = 0; y < 128; y++) {
    const float v = (y + 0.5f) / 128;
    const float along = smooth_rise(0.18f, 0.32f, v) * (1 - smooth_rise(0.68f, 0.82f, v));
    for (int x = 0; x < 128; x++) {
      const float off = std::fabs(std::fabs(x + 0.5f - 64) - 20);   // from a track's middle
      const float across = 1 - smooth_rise(4, 9, off);
      const float n = gen::fractal((float)x * 6, (float)y * 0.5f, 128, 4, 3, 6100);
      const float dark = SKID_DARKEST * along * across * smooth_rise(0.5f, 0.7f, n);
      if (dark > 0) skids.put(x, y, gen::scale(rgb(255, 255, 255), 1 - dark));
    }
  }
  save("runways/skids", skids);
  // A taxiline strip is the painted line itself, s across it: yellow over
  // its width, a little darker at its two edges.
  Image taxi = surface(64, 64, YELLOW, 0.15f, 6200);
  for (int y = 0; y < 64; y++)
    for (int x : {0, 1, 62, 63}) taxi.put(x, y, gen::scale(YELLOW, 0.75f));
  save("runways/taxiline", taxi);
}

// ---------------------------------------------------------------------------
// Buildings, deck, cars, the two HITS sheets
// ---------------------------------------------------------------------------

// The carrier's flight deck.  The one picture covers the deck's plan, x -35
// (port) to 36 and z 160 (the stern) to -154 (the bow) in the ship's metres,
// column 0 at the port side and row 0 at the stern: the angled landing
// area's edge lines and dashed centre line, four wires across it, the bow
// catapult's track and the square where an aircraft waits on it.
Image carrier_deck()
{
  const int N = 256;
  Image deck = surface(N, N, {78, 80, 84}, 0.15f, 7100);
  // The plan point (x, z) of texel (c, r)'s centre.
  auto plan = [&](int c, int r, float* x, float* z) {
    *x = -35 + 71 * (c + 0.5f) / N;
    *z = 160 - 314 * (r + 0.5f) / N;
  };
  // A line of half-width w m from (x0, z0) to (x1, z1), dashed on and off
  // every dash m when dash > 0.
  auto line = [&](float x0, float z0, float x1, float z1, float w, float dash, RGB c) {
    const float dx = x1 - x0, dz = z1 - z0, L = std::sqrt(dx * dx + dz * dz);
    for (int r = 0; r < N; r++)
      for (int col = 0; col < N; col++) {
        float x, z;
        plan(col, r, &x, &z);
        const float along = ((x - x0) * dx + (z - z0) * dz) / L;
        const float off = std::fabs((x - x0) * dz - (z - z0) * dx) / L;
        if (along < 0 || along > L || off > w) continue;
        if (dash > 0 && std::fmod(along, 2 * dash) > dash) continue;
        deck.put(col, r, c);
      }
  };
  line(-10.5f, 158.73f, -35, -46, 0.4f, 0, PAINT);        // landing area, port edge
  line(13, 154.94f, -18.39f, -71, 0.4f, 0, PAINT);        // starboard edge
  line(1.25f, 156.835f, -26.695f, -58.5f, 0.3f, 6, PAINT);   // centre line
  for (float z : {90.0f, 100.0f, 110.0f, 120.0f}) {
    // A wire across the landing area, from edge to edge.
    const float xp = -10.5f + (-35 + 10.5f) * (158.73f - z) / (158.73f + 46);
    const float xs = 13 + (-18.39f - 13) * (154.94f - z) / (154.94f + 71);
    line(xp, z, xs, z, 0.7f, 0, rgb(30, 30, 30));
  }
  line(-12.5f, -60, -9.1f, -152, 0.3f, 0, YELLOW);        // the bow catapult's track
  line(-16.5f, -51, -16.5f, -59, 0.25f, 0, YELLOW);       // the waiting square
  line(-8.5f, -51, -8.5f, -59, 0.25f, 0, YELLOW);
  line(-16.5f, -51, -8.5f, -51, 0.7f, 0, YELLOW);
  line(-16.5f, -59, -8.5f, -59, 0.7f, 0, YELLOW);
  return deck;
}

void buildings()
{
  const int W = 256, H = 256;
  Image day = surface(W, H, {150, 144, 134}, 0.2f, 7000), lit(W, H, {0, 0, 0});
  for (int y = 0; y < H; y += 16)
    for (int x = 0; x < W; x += 16) {
      const bool on = gen::lattice(x / 16, y / 16, 7001) > 0.55f;
      rect(day, x + 4, y + 5, x + 12, y + 13, rgb(60, 72, 88));
      rect(lit, x + 4, y + 5, x + 12, y + 13, on ? rgb(255, 220, 140) : rgb(0, 0, 0));
    }
  save("world/buildings/buildings", day);
  save("world/buildings/buildings_LIT", lit);
  save("world/buildings/deck", carrier_deck());
  Image surf = surface(128, 128, {120, 118, 112}, 0.3f, 7200);
  for (int k = 0; k < 128; k += 32) {
    rect(surf, k, 0, k + 1, 128, rgb(90, 88, 84));
    rect(surf, 0, k, 128, k + 1, rgb(90, 88, 84));
  }
  // The ships' hull sides, s 0.5..0.75 of the upper half: the face's top
  // edge takes the atlas's top row and its bottom, 10 m under the
  // waterline, the half's middle row, so the waterline falls at row 96:
  // haze grey above it, red anti-fouling paint below.
  const Image hull_grey = surface(32, 64, {112, 116, 122}, 0.12f, 7210);
  for (int y = 64; y < 128; y++)
    for (int x = 64; x < 96; x++)
      surf.put(x, y, y < 96 ? gen::scale(rgb(128, 44, 38), 0.9f + 0.2f * noise(x, y, 32, 7211)) : hull_grey.get(x - 64, y - 64));
  // The carrier's island sides, s 0.75..1 of the upper half, in four bands
  // for its four storeys (rows 64..79, 79..89, 89..122, 122..128): grey
  // walls, a row of dark windows in each of the two lower storeys and the
  // bridge's wide windows at the top of the tall one.
  for (int y = 64; y < 128; y++)
    for (int x = 96; x < 128; x++) surf.put(x, y, hull_grey.get(x - 96, y - 64));
  const RGB WINDOW = {34, 44, 58};
  for (int x = 98; x < 126; x += 4) {
    rect(surf, x, 72, x + 2, 75, WINDOW);
    rect(surf, x, 83, x + 2, 86, WINDOW);
  }
  rect(surf, 97, 112, 127, 119, WINDOW);
  // The sign and windsock block, the atlas's right half of its lower half:
  // sixteen glyph cells of 8 x 16 texels from x 64, rows counting upward
  // (designation digits 0..9, "L", "R" white on red, the distance digits
  // 1..3 white on black, a blank red cell), the sign body and the
  // windsock's orange and white cloth beside them.
  const RGB SIGN_RED = {190, 24, 24}, SIGN_BLACK = {16, 16, 16}, SOCK = {236, 110, 20};
  const char glyph[16] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'L', 'R', '1', '2', '3', 0};
  for (int g = 0; g < 16; g++) {
    const int x = 64 + (g % 4) * 8, y = (g / 4) * 16;
    rect(surf, x, y, x + 8, y + 16, g >= 12 && g <= 14 ? SIGN_BLACK : SIGN_RED);
    if (glyph[g]) glyph_in_box(surf, (uint32_t)glyph[g], x + 1, y + 2, x + 7, y + 14, PAINT);
  }
  rect(surf, 96, 0, 128, 32, rgb(70, 70, 72));   // sign body
  for (int b = 0; b < 4; b++) rect(surf, 96 + 8 * b, 32, 104 + 8 * b, 64, b % 2 ? PAINT : SOCK);
  save("world/buildings/surfaces", surf);
  // One band of 34 texel rows per look, from the bottom of the texture:
  // four cars, the police car and the fire engine.  Within a band the
  // body's height runs up the rows (wheels at the bottom, the roof at the
  // top) and its length along the columns, front on the left.
  Image cars(128, 256, {0, 0, 0});
  const RGB paint[6] = {{200, 30, 30}, {30, 60, 170}, {210, 210, 214}, {40, 40, 40},
                        {236, 236, 240}, {196, 24, 20}};
  const RGB GLASS = {30, 40, 50}, TYRE = {18, 18, 18};
  for (int b = 0; b < 6; b++) {
    const int y0 = 34 * b;
    rect(cars, 0, y0, 128, y0 + 34, paint[b]);
    for (int wheel : {20, 98}) rect(cars, wheel, y0, wheel + 12, y0 + 9, TYRE);
    if (b < 5) {
      rect(cars, 36, y0 + 21, 96, y0 + 31, GLASS);   // side windows, windscreen to rear window
    } else {
      rect(cars, 4, y0 + 20, 34, y0 + 32, GLASS);    // the fire engine's cab
      rect(cars, 40, y0 + 14, 124, y0 + 16, rgb(220, 200, 60));
    }
    if (b == 4) rect(cars, 0, y0 + 12, 128, y0 + 17, rgb(30, 50, 160));   // police stripe
  }
  save("world/roads/cars", cars);
  for (int k = 1; k <= 2; k++) {
    Image hits(128, 128, {0, 0, 0});
    for (int y = 0; y < 128; y++)
      for (int x = 0; x < 128; x++)
        if (((x / 16 + y / 16 + k) & 1) && gen::lattice(x, y, 7300 + k) > 0.2f) hits.put(x, y, rgb(200, 200, 200));
    save("world/HITS" + std::to_string(k), hits);
  }
}

// ---------------------------------------------------------------------------
// Sky, fire, overlays, moon, movie
// ---------------------------------------------------------------------------

// Light on black: brightness becomes the texel's opacity.
Image glow(int w, int h, RGB tint, uint32_t seed, float (*shape)(float u, float v, float n))
{
  Image im(w, h, {0, 0, 0});
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
      const float a = std::clamp(shape(u, v, gen::fractal((float)x, (float)y, w, 4, 4, seed)), 0.0f, 1.0f);
      im.put(x, y, gen::scale(tint, a));
    }
  return im;
}

void sky_and_fire()
{
  for (int k = 1; k <= 4; k++) {
    const uint32_t seed = 8000 + k;
    Image c(256, 256, {0, 0, 0});
    for (int y = 0; y < 256; y++)
      for (int x = 0; x < 256; x++) {
        // Soft veils with no direction of their own: the sheet lies flat
        // over the sky, where streaks along one axis of the texture read
        // as rays from the zenith.  The noise repeats over the texture's
        // size, so neighbouring panels meet without a seam.
        // Noise on a square lattice still favours its two axes; a second
        // one on the diagonals (which repeats over the same size) evens the
        // directions out.
        const float n = 0.5f * (gen::fractal((float)x, (float)y, 256, 4, 5, seed) +
                                gen::fractal((float)(x + y), (float)(x - y + 256), 256, 4, 5, seed + 50));
        c.put(x, y, gen::scale(rgb(255, 255, 255), 0.75f * smooth_rise(0.47f, 0.66f, n)));
      }
    save("world/clouds/cld_cirrus" + std::to_string(k), c);
  }
  // Six cloud images in two columns and three rows (row borders at 0,
  // 0.3262, 0.6875 and 1 of the height), each clear at its cell's border so
  // no image bleeds into its neighbour.
  {
    const float rows[4] = {0, 0.3262f, 0.6875f, 1};
    Image c(256, 256, {0, 0, 0});
    for (int y = 0; y < 256; y++)
      for (int x = 0; x < 256; x++) {
        const float u = (x + 0.5f) / 256, v = (y + 0.5f) / 256;
        const int col = u < 0.5f ? 0 : 1;
        const int row = v < rows[1] ? 0 : (v < rows[2] ? 1 : 2);
        const float cu = (u - 0.5f * col) / 0.5f, cv = (v - rows[row]) / (rows[row + 1] - rows[row]);
        const int cell = 3 * col + row;
        const float n = gen::fractal((float)x, (float)y, 256, 4, 4, 8100 + cell);
        // A heap with a flatter bottom, wider in some cells than others.
        const float sx = (cu - 0.5f) * (1.6f + 0.15f * cell), sy = (cv - 0.42f) * (cv < 0.42f ? 3.2f : 1.9f);
        const float d = hypotf(sx, sy);
        const float a = (1 - d) * 1.6f + (n - 0.5f) * 1.2f;
        // Faded to clear toward the cell's border rather than cut there,
        // which drew the puffs with straight edges.
        const float edge = std::min(std::min(cu, 1 - cu), std::min(cv, 1 - cv));
        const float fade = smooth_rise(0.03f, 0.2f, edge);
        c.put(x, y, gen::scale(rgb(255, 255, 255), std::clamp(a, 0.0f, 1.0f) * fade));
      }
    save("world/clouds/cld_cumulus", c);
  }
  // The flames of a forest fire: 12 frames stacked from the bottom, each a
  // twelfth of the height with its base on the frame's lower edge and a
  // clear row at its top, the tongues rising a little from frame to frame.
  {
    const int W = 128, H = 512, frames = 12;
    Image f(W, H, {0, 0, 0});
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) {
        const int n = y * frames / H;
        const float y0 = (float)n * H / frames, y1 = (float)(n + 1) * H / frames;
        if (y + 1 >= (int)y1) continue;
        const float u = (x + 0.5f) / W, v = (y + 0.5f - y0) / (y1 - y0);
        const float rise = gen::fractal((float)x, (float)(y - y0) * 3 - 9.0f * n, W, 4, 4, 8200);
        const float a = (1 - v) * (1 - 2 * fabsf(u - 0.5f)) * 1.8f + (rise - 0.5f) * 1.2f * v;
        f.put(x, y, gen::scale(rgb(255, 150, 40), std::clamp(a, 0.0f, 1.0f)));
      }
    save("world/fire/fire", f);
  }
  struct flame { const char* name; RGB tint; float width; };
  const flame flames[4] = {{"flame_burner_fast", {120, 150, 255}, 0.25f},
                           {"flame_burner_slow", {255, 170, 90}, 0.35f},
                           {"flame_rocket_liq", {255, 240, 200}, 0.3f},
                           {"flame_rocket_sol", {255, 200, 120}, 0.45f}};
  for (int k = 0; k < 4; k++) {
    Image f(64, 128, {0, 0, 0});
    for (int y = 0; y < 128; y++)
      for (int x = 0; x < 64; x++) {
        const float v = (y + 0.5f) / 128, u = fabsf((x + 0.5f) / 64 - 0.5f);
        const float half = flames[k].width * (1 - v);
        const float a = half > 0 ? std::clamp(1 - u / half, 0.0f, 1.0f) * (1 - v) : 0;
        f.put(x, y, gen::scale(flames[k].tint, a));
      }
    save(std::string("world/fire/") + flames[k].name, f);
  }
  save("world/overlays/bsnow", glow(128, 128, {255, 255, 255}, 8300, [](float, float, float n) {
         return (n - 0.62f) * 6;
       }));
  Image fence(64, 64, {0, 0, 0});   // a wire mesh
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++)
      if ((x + y) % 16 == 0 || (x - y + 64) % 16 == 0) fence.put(x, y, rgb(200, 200, 200));
  save("world/overlays/fence", fence);
  save("world/overlays/prop_disc", glow(128, 128, {170, 170, 170}, 8400, [](float u, float v, float) {
         const float d = hypotf(u - 0.5f, v - 0.5f) * 2;
         return d < 1 ? 0.35f + 0.3f * d : 0.0f;
       }));
  save("world/overlays/smoke", glow(128, 128, {230, 230, 230}, 8500, [](float u, float v, float n) {
         const float d = hypotf(u - 0.5f, v - 0.5f) * 2;
         return (1 - d * d) * (0.7f + 0.6f * (n - 0.5f));
       }));
  // The wake: the centre strand's broad foam in the left half of the width,
  // the side strands' narrow crest in the right half (its middle, so the
  // mirrored right strand looks alike), both the same all along.
  save("world/overlays/wake", glow(64, 256, {240, 245, 250}, 8600, [](float u, float, float n) {
         if (u < 0.5f) return (1 - fabsf(u - 0.25f) * 4) * 1.4f + (n - 0.5f) * 0.6f;
         return (1 - fabsf(u - 0.75f) * 8) * 1.3f + (n - 0.5f) * 0.3f;
       }));

  // The moon from new round to new: the lit part by the phase angle.
  for (int m = 1; m <= 23; m++) {
    const float phase = 2 * 3.14159265f * m / 24;
    Image moon(64, 64, {0, 0, 0});
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++) {
        const float u = (x + 0.5f - 32) / 30, v = (y + 0.5f - 32) / 30;
        if (u * u + v * v >= 1) continue;
        const float z = sqrtf(1 - u * u - v * v);
        // The sun's direction turns round the moon with the phase.
        const float lit = u * sinf(phase) - z * cosf(phase);
        if (lit > 0) moon.put(x, y, gen::scale(rgb(255, 255, 255), 0.75f + 0.25f * noise(x, y, 64, 8700)));
      }
    char name[64];
    snprintf(name, sizeof name, "world/moon/moon%02d", m);
    save(name, moon);
  }
  // The outdoor screen's film: 35 frames of 204 x 146 texels, five to a row
  // from the lower left of a 1024 x 1024 sheet, a ball crossing a test card.
  Image movie(1024, 1024, {0, 0, 0});
  const RGB bars[6] = {{230, 230, 230}, {230, 230, 40}, {40, 220, 220}, {40, 220, 40}, {220, 40, 60}, {40, 40, 220}};
  for (int f = 0; f < 35; f++) {
    const int x0 = (f % 5) * 204, y0 = (f / 5) * 146;
    for (int k = 0; k < 6; k++) rect(movie, x0 + k * 204 / 6, y0 + 50, x0 + (k + 1) * 204 / 6, y0 + 146, bars[k]);
    rect(movie, x0, y0, x0 + 204, y0 + 50, rgb(30, 30, 30));
    disc(movie, x0 + 20 + 164.0f * f / 34, y0 + 25, 0, 18, rgb(250, 250, 250));
  }
  save("world/movie", movie);
}

// ---------------------------------------------------------------------------
// Roads, river bank, trees, planets
// ---------------------------------------------------------------------------

void roads()
{
  // Across a way the texture runs along s from its right edge (0) to its
  // left (1); along it t gains one unit every four half-widths (72 m of
  // highway).  A bridge texture keeps its outer quarters for the bridge's
  // two sides and its middle half for the deck.
  struct way { const char* name; RGB base; int kind; };   // 0 road, 1 trail, 2 railway
  const way ways[3] = {{"highway", {64, 64, 66}, 0}, {"trail", {120, 96, 66}, 1}, {"railroad", {96, 86, 74}, 2}};
  for (int k = 0; k < 3; k++)
    for (int bridge = 0; bridge < 2; bridge++) {
      Image r = surface(64, 128, ways[k].base, 0.3f, 9000 + 10 * k + bridge);
      // The way's own surface spans x0 .. x1 of the 64 columns.
      const int x0 = bridge ? 16 : 0, x1 = bridge ? 48 : 64, w = x1 - x0;
      auto col = [&](int c64) { return x0 + c64 * w / 64; };   // a column of the full-width way
      for (int y = 0; y < 128; y++) {
        if (!bridge)
          for (int x = 0; x < 6; x++) {
            r.put(x, y, gen::KEY);
            r.put(63 - x, y, gen::KEY);
          }
        if (ways[k].kind == 0 && (y / 16) % 2 == 0) rect(r, col(31), y, col(33), y + 1, PAINT);
        if (ways[k].kind == 2) {
          if (y % 8 < 3) rect(r, col(14), y, col(50), y + 1, rgb(70, 50, 34));
          rect(r, col(22), y, col(24), y + 1, rgb(170, 170, 176));
          rect(r, col(40), y, col(42), y + 1, rgb(170, 170, 176));
        }
      }
      if (bridge) {
        Image side = surface(16, 128, {138, 134, 126}, 0.25f, 9050 + k);
        for (int y = 0; y < 128; y++) {
          for (int x = 0; x < 16; x++) {
            RGB c = side.get(x, y);
            if (y % 32 < 2) c = gen::scale(c, 0.7f);   // joints between the girders
            r.put(x, y, c);
            r.put(63 - x, y, c);
          }
          rect(r, 16, y, 18, y + 1, rgb(150, 150, 150));   // railings along the deck's edges
          rect(r, 46, y, 48, y + 1, rgb(150, 150, 150));
        }
      }
      save(std::string("world/roads/") + ways[k].name + (bridge ? "_bridge" : ""), r);
    }
  // The river bank: opaque in the middle of the river, fading out towards
  // both banks across it (t), the same all along it (s).
  save("world/roads/riverbank", glow(64, 64, {255, 255, 255}, 9100, [](float, float v, float n) {
         return 1.8f * (1 - fabsf(v - 0.5f) * 2) - 0.2f + (n - 0.5f) * 0.3f;
       }));
}

float sqr2(float x) { return x * x; }

// A unit value 0..1 of a seed and a key.
float unit_of(uint32_t seed, uint32_t key) { return (gen::hash32(seed * 2654435761U + key) & 0xFFFFFF) / 16777215.0f; }

// A tree side-on in the 64 x 128 texels [x0, x0 + 64) x [y0, y0 + 128),
// rows from the ground up, over a quad 14 m wide and 15 m tall: a conifer
// (tiers of drooping branches narrowing to a spire) or a broadleaf tree
// (a crown of overlapping rounded lobes on a trunk), lit from the upper
// left, its darkest texel still above black so that all of it is opaque.
void side_tree(Image& t, int x0, int y0, bool conifer, uint32_t seed)
{
  const float W = 14, H = 15;   // metres over the quad
  const float bright = 0.9f + 0.2f * unit_of(seed, 1);
  const RGB needles = gen::scale(rgb(40, 84, 46), bright), leaves = gen::scale(rgb(74, 122, 50), bright);
  const RGB bark = rgb(92, 72, 54);
  // The broadleaf crown's lobes: centre (metres from the trunk's foot) and radius.
  struct lobe { float x, y, r; };
  lobe lobes[7];
  const float crown_w = 3.4f + 1.0f * unit_of(seed, 2), crown_y = 8.0f + 1.0f * unit_of(seed, 3);
  lobes[0] = {0, crown_y, crown_w};
  for (int k = 1; k < 7; k++) {
    const float a = 6.2832f * (k / 6.0f + 0.1f * unit_of(seed, 10 + k));
    lobes[k] = {0.62f * crown_w * cosf(a), crown_y + 0.55f * crown_w * sinf(a), crown_w * (0.45f + 0.15f * unit_of(seed, 20 + k))};
  }
  const float base = 1.2f + 0.8f * unit_of(seed, 4), top = 13.8f + 1.0f * unit_of(seed, 5);
  const float spread = 2.9f + 0.9f * unit_of(seed, 6);
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 64; x++) {
      const float mx = ((x + 0.5f) / 64 - 0.5f) * W, my = (y + 0.5f) / 128 * H;
      const float n = noise(x0 + x, y0 + y, 256, 9200 + (uint32_t)(seed % 7));
      RGB c = rgb(0, 0, 0);
      if (x == 0 || x == 63 || y == 127) continue;   // clear at the cell's sides and top
      if (fabsf(mx) < 0.35f && my < (conifer ? base + 1 : crown_y)) c = gen::scale(bark, mx < 0 ? 1.1f : 0.8f);
      if (conifer) {
        if (my > base && my < top) {
          // Tiers: each widens downward and droops at its tip.
          const float h = (my - base) / (top - base);
          const float tier = fmodf(h * 7.5f, 1.0f);
          const float half = spread * (1 - h) * (0.72f + 0.28f * tier) + 0.25f;
          const float ragged = half * (0.88f + 0.24f * n);
          if (fabsf(mx) < ragged) {
            const float lit = 0.78f + 0.34f * (-mx / ragged) * 0.5f + 0.22f * tier + 0.2f * (n - 0.5f);
            c = gen::scale(needles, std::clamp(lit, 0.45f, 1.35f));
          }
        }
      } else {
        float best = 0;
        float lit = 0;
        for (const lobe& l : lobes) {
          const float dx = (mx - l.x) / l.r, dy = (my - l.y) / l.r;
          const float d = dx * dx + dy * dy;
          const float in = 1 - d + 0.35f * (n - 0.5f);
          if (in > best) best = in, lit = 0.82f + 0.3f * (-dx + dy) * 0.5f - 0.2f * d;
        }
        if (best > 0) c = gen::scale(leaves, std::clamp(lit + 0.25f * (n - 0.5f), 0.45f, 1.35f));
      }
      t.put(x0 + x, y0 + y, c);
    }
}

void trees()
{
  // Eight trees side-on, four to a row of a 4 x 2 sheet, tree k at column
  // k mod 4 of row k div 4 from the bottom: the lower row (types 0..3)
  // conifers, the upper (4..7) broadleaf trees.
  {
    Image t(256, 256, {0, 0, 0});
    for (int k = 0; k < 8; k++) side_tree(t, (k % 4) * 64, (k / 4) * 128, k < 4, 9210 + 17 * k);
    save("world/trees/tree_side", t);
  }
  // The forest seen from above: a 2 x 2 sheet of four kinds of woodland
  // (0 conifer, 1 broadleaf, 2 mixed, 3 open woodland), each cell 200 m
  // across, stacked in six layers 3 m apart: layer 0 the shadow of the
  // crowns on the ground, layers 1..5 cuts through the crowns from the
  // lowest up.  Every tree stands on a jittered grid inside a ragged,
  // roughly round clump; its cut in a layer is a disc whose radius follows
  // its shape (a cone for a conifer, a dome for a broadleaf tree) and that
  // is lit on the sun's side, so that the layers read as separate crowns
  // in depth rather than as a flat square.
  struct kind { float spacing, radius, skip; };
  const kind kinds[4] = {{5.2f, 3.0f, 0.05f}, {6.6f, 4.2f, 0.05f}, {5.8f, 3.6f, 0.05f}, {9.5f, 3.6f, 0.4f}};
  struct crown { float x, y, r; int layers; bool conifer; float shade; };
  std::vector<crown> crowns[4];
  for (int cell = 0; cell < 4; cell++) {
    const kind& kd = kinds[cell];
    const uint32_t seed = 9300 + 31 * cell;
    const int n = (int)(128 / kd.spacing);
    for (int gy = 0; gy < n; gy++)
      for (int gx = 0; gx < n; gx++) {
        const uint32_t key = (uint32_t)(gy * 64 + gx) * 8;
        if (unit_of(seed, key) < kd.skip) continue;
        const float x = (gx + 0.15f + 0.7f * unit_of(seed, key + 1)) * kd.spacing;
        const float y = (gy + 0.15f + 0.7f * unit_of(seed, key + 2)) * kd.spacing;
        // The clump: round, its rim ragged by noise.
        const float rr = hypotf(x - 64, y - 64) / 60;
        const float rim = 0.8f + 0.4f * (gen::fractal(x, y, 128, 4, 3, seed + 7) - 0.5f);
        if (rr > rim) continue;
        const bool conifer = cell == 0 || (cell == 2 && unit_of(seed, key + 3) < 0.5f);
        crown c;
        c.x = x, c.y = y, c.conifer = conifer;
        c.r = kd.radius * (conifer ? 0.9f : 1.0f) * (0.75f + 0.5f * unit_of(seed, key + 4));
        c.layers = 3 + (int)(3 * unit_of(seed, key + 5));   // 3..5: 12 to 18 m tall
        c.shade = 0.88f + 0.24f * unit_of(seed, key + 6);
        crowns[cell].push_back(c);
      }
  }
  for (int L = 0; L <= 5; L++) {
    Image t(256, 256, L == 0 ? RGB{0, 0, 0} : gen::KEY);
    for (int cell = 0; cell < 4; cell++) {
      const int x0 = (cell % 2) * 128, y0 = (cell / 2) * 128;
      for (const crown& c : crowns[cell]) {
        if (L > c.layers) continue;
        const float h = L == 0 ? 0 : (L - 1.0f) / (c.layers - 1.0f);
        float r = c.r;
        if (L > 0) r *= c.conifer ? 1 - 0.72f * h : std::max(0.4f, sqrtf(std::max(0.0f, 1 - sqr2(h - 0.3f) / 0.55f)));
        else r *= 1.1f;
        const RGB leaf = c.conifer ? rgb(52, 100, 52) : rgb(92, 138, 58);
        for (int y = (int)(c.y - r - 1); y <= (int)(c.y + r + 1); y++)
          for (int x = (int)(c.x - r - 1); x <= (int)(c.x + r + 1); x++) {
            if (x < 2 || y < 2 || x > 125 || y > 125) continue;   // clear at the cell's border
            const float dx = (x + 0.5f - c.x) / r, dy = (y + 0.5f - c.y) / r;
            const float d = dx * dx + dy * dy;
            const float n = noise(x0 + x, y0 + y, 256, 9390 + L);
            if (d > 1 + 0.3f * (n - 0.5f)) continue;
            if (L == 0) {
              // Soft shadows; where two overlap the darker stays.
              const int v = (int)(90 * std::clamp((1.1f - d) * 3, 0.0f, 1.0f));
              if (v > t.get(x0 + x, y0 + y).r) t.put(x0 + x, y0 + y, rgb(v, v, v));
              continue;
            }
            // Lit toward the upper left (west and north), darker at the rim,
            // lighter the higher the layer.
            const float lit = c.shade * (0.78f + 0.28f * (-dx + dy) * 0.5f - 0.22f * d + 0.05f * L + 0.2f * (n - 0.5f));
            t.put(x0 + x, y0 + y, gen::scale(leaf, std::clamp(lit, 0.4f, 1.4f)));
          }
      }
    }
    save("world/trees/Tree1_" + std::to_string(L) + "_0", t);
  }
}

// Earth's outlines: land, ice-covered land and inland water, each a ring
// of (lon, lat) points with its bounding box.
struct outline {
  char kind;   // 'l' land, 'i' ice, 'w' water
  std::vector<float> lon, lat;
  float lon0 = 999, lon1 = -999, lat0 = 999, lat1 = -999;
};

bool read_outlines(const std::string& path, std::vector<outline>& out)
{
  std::string text;
  if (!gen::read_file(path, text)) return false;
  size_t at = 0;
  int line_no = 0;
  while (at < text.size()) {
    size_t e = text.find('\n', at);
    if (e == std::string::npos) e = text.size();
    std::string line = text.substr(at, e - at);
    at = e + 1;
    line_no++;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const char* kinds[3] = {"land ", "ice ", "water "};
    bool head = false;
    for (const char* k : kinds)
      if (!line.compare(0, strlen(k), k)) {
        out.push_back(outline{});
        out.back().kind = k[0] == 'l' ? 'l' : (k[0] == 'i' ? 'i' : 'w');
        head = true;
      }
    if (head) continue;
    float lo, la;
    char extra;
    if (out.empty() || sscanf(line.c_str(), "%f %f %c", &lo, &la, &extra) != 2 || lo < -180 || lo > 180 ||
        la < -90 || la > 90) {
      fprintf(stderr, "%s:%d: expected an outline's head or \"lon lat\"\n", path.c_str(), line_no);
      return false;
    }
    outline& o = out.back();
    o.lon.push_back(lo), o.lat.push_back(la);
    o.lon0 = std::min(o.lon0, lo), o.lon1 = std::max(o.lon1, lo);
    o.lat0 = std::min(o.lat0, la), o.lat1 = std::max(o.lat1, la);
  }
  for (const outline& o : out)
    if (o.lon.size() < 3) {
      fprintf(stderr, "%s: an outline of fewer than three points\n", path.c_str());
      return false;
    }
  return true;
}

bool inside(const outline& o, float lon, float lat)
{
  if (lon < o.lon0 || lon > o.lon1 || lat < o.lat0 || lat > o.lat1) return false;
  bool in = false;
  for (size_t a = 0, b = o.lon.size() - 1; a < o.lon.size(); b = a++)
    if ((o.lat[a] > lat) != (o.lat[b] > lat) &&
        lon < o.lon[b] + (o.lon[a] - o.lon[b]) * (lat - o.lat[b]) / (o.lat[a] - o.lat[b]))
      in = !in;
  return in;
}

// What lies at (lon, lat): 0 sea, 1 land, 2 ice.
int surface_at(const std::vector<outline>& all, float lon, float lat)
{
  int s = 0;
  for (const outline& o : all)
    if (o.kind != 'w' && inside(o, lon, lat)) s = o.kind == 'i' ? 2 : 1;
  if (s)
    for (const outline& o : all)
      if (o.kind == 'w' && inside(o, lon, lat)) s = 0;
  return s;
}

// The colour of land at a latitude, painted in the broad belts of the
// land uses: tropical forest, the dry belt of sand and savanna, temperate
// grass and crops, conifer forest, tundra.  n (0..1) roughens the belts'
// edges and mixes the uses within a belt.
RGB land_colour(float lat, float n)
{
  const float a = fabsf(lat) + 10 * (n - 0.5f);
  const RGB tropical = rgb(38, 98, 42), savanna = rgb(150, 150, 78), sand = rgb(206, 182, 132),
            grass = rgb(96, 128, 62), crop = rgb(142, 140, 84), conifer = rgb(48, 82, 50),
            tundra = rgb(140, 132, 112);
  auto ramp = [](float v, float lo, float hi) { return std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f); };
  RGB c = tropical;
  c = gen::mix(c, gen::mix(savanna, sand, n), ramp(a, 12, 18));
  c = gen::mix(c, gen::mix(grass, crop, n), ramp(a, 32, 38));
  c = gen::mix(c, conifer, ramp(a, 52, 58));
  c = gen::mix(c, tundra, ramp(a, 64, 70));
  return c;
}

// The planets' pictures, each of two halves: 205 west of the prime
// meridian (longitude -180 to 0), 206 east of it; rows run from the south
// pole up.  Earth is painted from its outlines, Mars from noise.
bool planets(const std::string& outlines_path)
{
  std::vector<outline> earth;
  if (!read_outlines(outlines_path, earth)) return false;
  const int W = 512, H = 256;
  for (int half = 1; half <= 2; half++) {
    Image e(W, H, {0, 0, 0}), m(W, H, {0, 0, 0});
    std::vector<int> what((size_t)(W + 4) * (H + 4));
    // Two texels more on each side, for the shore test at the edges.
    auto at = [&](int x, int y) -> int& { return what[(size_t)(y + 2) * (W + 4) + (x + 2)]; };
    for (int y = -2; y < H + 2; y++)
      for (int x = -2; x < W + 2; x++) {
        float lon = -180 + 180 * (half - 1) + (x + 0.5f) * 180 / W;
        if (lon > 180) lon -= 360;
        if (lon < -180) lon += 360;
        const float lat = std::clamp(-90 + (y + 0.5f) * 180 / H, -90.0f, 90.0f);
        at(x, y) = surface_at(earth, lon, lat);
      }
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) {
        // Noise over the whole globe, so the halves meet without a seam.
        const float gx = (float)(x + (half - 1) * W);
        const float n = gen::fractal(gx, (float)y, 2 * W, 16, 4, 9500);
        const float lat = -90 + (y + 0.5f) * 180 / H;
        RGB c;
        const int s = at(x, y);
        if (s == 2) {
          c = gen::scale(rgb(236, 240, 246), 0.94f + 0.1f * n);
        } else if (s == 1) {
          c = land_colour(lat, n);
        } else {
          bool shore = false;
          for (int dy = -2; dy <= 2 && !shore; dy++)
            for (int dx = -2; dx <= 2 && !shore; dx++) shore = at(x + dx, y + dy) != 0;
          c = shore ? rgb(40, 92, 150) : gen::scale(rgb(20, 48, 112), 0.9f + 0.2f * n);
          if (fabsf(lat) > 80) c = gen::mix(c, rgb(222, 230, 238), 0.8f);   // sea ice
        }
        e.put(x, y, c);
        const float r = gen::fractal(gx, (float)y, 2 * W, 8, 5, 9600);
        const float pole = fabsf(y - 127.5f) / 128;
        m.put(x, y, pole > 0.9f ? rgb(230, 220, 210) : gen::scale(rgb(190, 100, 60), 0.6f + 0.8f * r));
      }
    save("earth" + std::to_string(half), e);
    save("mars" + std::to_string(half), m);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 4) {
    fprintf(stderr, "usage: gen_textures BITMAPS_DIR FONT.ttf EARTH_OUTLINES\n");
    return 2;
  }
  root = std::string(argv[1]) + "/";
  if (!font.open(argv[2], 64)) return 1;
  runways();
  buildings();
  sky_and_fire();
  roads();
  trees();
  if (!planets(argv[3])) return 1;
  if (!ok) return 1;
  return gen::write_file(root + ".world_textures", "world textures made\n") ? 0 : 1;
}
