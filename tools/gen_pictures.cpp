// gen_pictures.cpp -- the pictures the framework loads at start-up and on
// its screens: the six intro pictures, the light-sprite overlay, the sixteen
// sea frames, the default cockpit panels of the aircraft editor and the
// black "no lit map" texture.
//
// Usage: gen_pictures BITMAPS_DIR SANS_BOLD_TTF HANGUL_TTF
#include "PLN_PROCS_panel.h"
#include "gen_common.h"
#include "gen_panel_picture.h"

using namespace gen;

namespace {

const float PI = 3.14159265358979f;

struct Intro { const char* file; const char* subtitle; bool hangul; };
const Intro kIntros[] = {
  {"english", "Flight Simulator", false},
  {"french", "Simulateur de vol", false},
  {"german", "Flugsimulator", false},
  {"italian", "Simulatore di volo", false},
  {"spanish", "Simulador de vuelo", false},
  {"korean", "비행 시뮬레이터", true},
};

// 1024 x 768: dusk sky over rolling ground with a runway running to the
// horizon, the program's name and the subtitle in the picture's language.
Image intro(Font& title, Font& sub, const Intro& in)
{
  Image im(1024, 768, {0, 0, 0});
  const int horizon = 300;
  for (int y = 0; y < 768; y++)
    for (int x = 0; x < 1024; x++) {
      RGB c;
      if (y >= horizon) {
        float t = (y - horizon) / (float)(768 - horizon);
        c = mix(RGB{235, 150, 90}, RGB{20, 40, 95}, powf(t, 0.6f));
      } else {
        float n = fractal((float)x, (float)y, 1024, 8, 4, 7);
        float t = y / (float)horizon;
        c = mix(RGB{40, 70, 35}, RGB{95, 115, 80}, t * 0.6f + n * 0.4f);
      }
      im.put(x, y, c);
    }
  // The runway: a trapezoid from the bottom edge to a point on the horizon.
  for (int y = 0; y < horizon; y++) {
    float half = 150.f * (1.f - y / (float)horizon) + 2;
    for (int x = (int)(512 - half); x <= (int)(512 + half); x++) {
      bool stripe = fabsf(x - 512.f) < half * 0.04f && ((int)(powf(1.f - y / (float)horizon, -1.2f) * 6) % 2 == 0);
      im.put(x, y, stripe ? RGB{230, 230, 220} : RGB{70, 70, 74});
    }
  }
  int w = text_width(title, "Aerovant");
  draw_text(im, title, "Aerovant", 512 - w / 2 + 4, 470 - 4, {20, 20, 30});
  draw_text(im, title, "Aerovant", 512 - w / 2, 470, {255, 250, 235});
  w = text_width(sub, in.subtitle);
  draw_text(im, sub, in.subtitle, 512 - w / 2, 410, {255, 235, 200});
  (void)in.hangul;
  return im;
}

// 256 x 256 brightness sprites, black where transparent: an ordinary light
// (lower left), the sun (upper left), the light of type 10 (upper right)
// and the ground glow of type 11 (lower right).
Image lights()
{
  Image im(256, 256, {0, 0, 0});
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 256; x++) {
      float u = (x % 128 + 0.5f - 64) / 64, v = (y % 128 + 0.5f - 64) / 64;
      float r = hypotf(u, v), b = 0;
      bool right = x >= 128, top = y >= 128;
      if (!right && !top) b = expf(-r * r * 9);
      else if (!right && top) b = r < 0.45f ? 1 : expf(-(r - 0.45f) * 6);
      else if (right && top) b = expf(-r * r * 14) + 0.6f * expf(-(u * u * 200 + v * v * 2)) + 0.6f * expf(-(v * v * 200 + u * u * 2));
      else b = 0.8f * expf(-r * r * 3);
      b = std::min(1.f, b);
      if (r >= 0.98f) b = 0;   // nothing reaches a quarter's border
      int k = (int)lroundf(b * 255);
      im.put(x, y, rgb(k, k, k));
    }
  return im;
}

// Sea frame n of 16, 256 x 256: waves with whole wave numbers across the
// texture and whole periods over the 16 frames, so it tiles and loops.
Image sea(int n)
{
  Image im(256, 256, {0, 0, 0});
  struct Wave { int kx, ky, turns; float amp; };
  const Wave waves[] = {{3, 1, 1, 0.35f}, {-2, 4, 2, 0.25f}, {5, -3, 1, 0.2f}, {1, 7, 3, 0.12f}, {-8, 5, 2, 0.08f}};
  float phase = n / 16.f;
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 256; x++) {
      float h = 0;
      for (const Wave& w : waves)
        h += w.amp * sinf(2 * PI * ((w.kx * x + w.ky * y) / 256.f + w.turns * phase));
      float fine = fractal((float)x, (float)y, 256, 16, 3, 40 + 0) - 0.5f;
      float t = 0.5f + 0.5f * h + 0.25f * fine;
      // The frame is tinted by the hour's water colour, so it is light:
      // troughs half the tint, crests near white, and a fleck of foam on the
      // highest crests, so the swell shows as it moves, as well in the dark
      // tint of dusk as in the light one of noon.
      RGB c = mix(RGB{118, 140, 172}, RGB{240, 247, 255}, std::max(0.f, std::min(1.f, t)));
      if (t > 1.0f) c = RGB{255, 255, 255};
      im.put(x, y, c);
    }
  return im;
}

// 1024 x 750 default cockpit panel of a kind: a panel face with a hole in
// its bezel at every slot of the editor's built-in layout for the kind,
// below a see-through windscreen, and the kind's name on a free patch.
// The loader composes the faces into the holes.
Image panel(int kind, Font& label, const char* name)
{
  // The built-in layout of each cockpit kind (A to F, in the editor's
  // order): the fighter's, the airliner's, the helicopter's, the turbine
  // general-aviation panel for the IFR kind, the general panel otherwise.
  static const int kLayoutOfKind[8] = {5, 3, 0, 5, 2, 5, 4, 5};
  const panel_layout& l = kPanelLayouts[kLayoutOfKind[kind]];
  std::vector<PanelSlot> slots;
  for (int i = 0; i < l.count; i++) slots.push_back({l.entries[i].type, l.entries[i].x, l.entries[i].y, l.entries[i].size});
  const RGB face = kind == 2 ? RGB{45, 48, 52} : kind == 1 ? RGB{70, 72, 80} : RGB{58, 60, 64};
  return panel_picture(slots, {}, name, label, label, {face, 90 + kind, false, false});
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 4) {
    fprintf(stderr, "usage: gen_pictures BITMAPS_DIR SANS_BOLD_TTF HANGUL_TTF\n");
    return 2;
  }
  std::string dir = std::string(argv[1]) + "/";
  Font title, sub, hangul, label;
  if (!title.open(argv[2], 110) || !sub.open(argv[2], 36) || !hangul.open(argv[3], 40) || !label.open(argv[2], 14))
    return 1;
  std::string sea_dir = dir + "terrain/water -90+90 -180+180/";
  for (const char* f : {"intro", "world/overlays", "panels"})
    if (!make_folders(dir + f)) return 1;
  if (!make_folders(sea_dir)) return 1;

  for (const Intro& in : kIntros)
    if (!write_bmp(dir + "intro/" + in.file + ".BMP", intro(title, in.hangul ? hangul : sub, in))) return 1;
  if (!write_bmp(dir + "world/overlays/lights.BMP", lights())) return 1;
  if (!write_bmp(dir + "world/no_litemap.BMP", Image(64, 64, {0, 0, 0}))) return 1;
  for (int n = 1; n <= 16; n++) {
    char name[16];
    snprintf(name, sizeof name, "sea%02d.BMP", n);
    if (!write_bmp(sea_dir + name, sea(n - 1))) return 1;
  }
  const char* panels[] = {"General", "Airliner", "Fighter", "Glider", "Helo", "Autogyro", "General_IFR", "Autogyro_Twin"};
  for (int k = 0; k < 8; k++)
    if (!write_bmp(dir + "panels/Panel_" + panels[k] + ".BMP", panel(k, label, panels[k]))) return 1;
  return 0;
}
