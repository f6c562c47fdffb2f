// avwidgets_host.h -- the built manager and widget library loaded into a
// test process with a callback table that draws for real: the interface
// sheet replaced by a texture whose every texel names its own place, so
// that a pixel read back tells which texel landed there, and the text the
// widgets draw collected as lines.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AVWidgets.h"
#include "avlm_loader.h"
#include "platform.h"

namespace avw_test {

using namespace avlm_test;

inline void* widget_library()
{
  library(); // the manager first: the widget library finds its calls there
  static void* lib = plat_load_library(AV_AVWIDGETS_LIBRARY, 1, nullptr);
  return lib;
}
template <typename F> F wentry(const char* name)
{
  return reinterpret_cast<F>(dlsym(widget_library(), name));
}
#define W(name) avw_test::wentry<decltype(&::name)>(#name)

enum { SCREEN = 400 };

// A texel's colour: red and green the low bytes of its x and y, blue their
// high bits over a floor of 32, so no texel is black.
inline void texel_colour(int s, int t, unsigned char* p)
{
  p[0] = (unsigned char)(s & 255);
  p[1] = (unsigned char)(t & 255);
  p[2] = (unsigned char)(32 + (s >> 8) * 128 + (t >> 8) * 64);
  p[3] = 255;
}

// The shipped interface sheet as RGBA, row 0 at t 0, the colour key
// transparent as the simulator loads it; empty when it cannot be read.
inline std::vector<unsigned char> shipped_sheet(const std::string& path)
{
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return {};
  std::vector<unsigned char> bytes;
  unsigned char buf[65536];
  for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
  fclose(f);
  auto u32 = [&](size_t at) {
    return (uint32_t)bytes[at] | (uint32_t)bytes[at + 1] << 8 | (uint32_t)bytes[at + 2] << 16 |
           (uint32_t)bytes[at + 3] << 24;
  };
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || u32(18) != 512 || u32(22) != 512 ||
      bytes[28] != 24)
    return {};
  const size_t start = u32(10);
  if (bytes.size() < start + 512 * 512 * 3) return {};
  std::vector<unsigned char> out(512 * 512 * 4);
  for (size_t k = 0; k < 512 * 512; k++) {
    const unsigned char b = bytes[start + 3 * k], g = bytes[start + 3 * k + 1], r = bytes[start + 3 * k + 2];
    const bool key = r == 255 && g == 0 && b == 255;
    out[4 * k] = key ? 0 : r, out[4 * k + 1] = key ? 0 : g, out[4 * k + 2] = key ? 0 : b;
    out[4 * k + 3] = key ? 0 : 255;
  }
  return out;
}

struct Texel {
  int s = -1, t = -1; // -1: nothing of the sheet there
  bool operator==(const Texel&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Texel& x)
{
  return o << "(" << x.s << ", " << x.t << ")";
}

// What the callback table records and answers.
struct Drawn {
  static inline GLuint sheet;
  static inline std::vector<std::string> strings; // "x y text"
  static inline std::vector<std::string> boxes;   // translucent boxes "l t r b"
  static inline float elapsed;
  static inline float light[3] = {1, 1, 1}; // the cockpit light level
  static inline int mouse_x, mouse_y;
};

// The cockpit light published as the simulator does, once, before the
// manager first starts, so that it belongs to the simulator.
inline void publish_light()
{
  static bool done = false;
  if (done) return;
  done = true;
  const char* names[3] = {"sim/graphics/misc/cockpit_light_level_r",
                          "sim/graphics/misc/cockpit_light_level_g",
                          "sim/graphics/misc/cockpit_light_level_b"};
  for (int k = 0; k < 3; k++)
    AVLM_ENTRY(AVLMRegisterDataAccessor)(names[k], AVLM_TYPE_FLOAT, 0, nullptr, nullptr,
                                         [](void* r) { return *(float*)r; }, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, &Drawn::light[k], nullptr);
}

class WidgetHost : public ::testing::Test {
protected:
  Host host;
  fs::path dir;
  bool drawing = false;

  void SetUp() override
  {
    ASSERT_NE(widget_library(), nullptr) << dlerror();
    dir = scratch(std::string("widget_host_") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Host::app = (dir / "app").string() + "/";
    Host::prefs = (dir / "prefs").string();
    AVLMHooks& h = host.table;
    h.AVLMGetScreenSize_f = [](int32_t* w, int32_t* ht) { *w = SCREEN, *ht = SCREEN; };
    h.AVLMSetGraphicsState_f = [](int32_t, int32_t units, int32_t, int32_t alpha, int32_t,
                                  int32_t, int32_t) {
      units ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
      alpha ? glEnable(GL_ALPHA_TEST) : glDisable(GL_ALPHA_TEST);
    };
    h.AVLMGetTexture_f = [](int32_t id) { return id == 0 ? (int32_t)Drawn::sheet : 0; };
    h.AVLMBindTexture2d_f = [](int32_t texture, int32_t unit) {
      if (unit == 0) glBindTexture(GL_TEXTURE_2D, (GLuint)texture);
    };
    h.AVLMDrawString_f = [](float*, int32_t x, int32_t y, char* text, int32_t*, int32_t) {
      Drawn::strings.push_back(std::to_string(x) + " " + std::to_string(y) + " " + text);
    };
    h.AVLMDrawTranslucentDarkBox_f = [](int32_t l, int32_t t, int32_t r, int32_t b) {
      Drawn::boxes.push_back(std::to_string(l) + " " + std::to_string(t) + " " +
                             std::to_string(r) + " " + std::to_string(b));
    };
    h.AVLMGetFontDimensions_f = [](int32_t, int32_t* w, int32_t* ht, int32_t*) {
      if (w) *w = 6;
      if (ht) *ht = 10;
    };
    h.AVLMGetElapsedTime_f = [] { return Drawn::elapsed; };
    h.AVLMGetMouseLocation_f = [](int32_t* x, int32_t* y, int32_t) {
      if (x) *x = Drawn::mouse_x;
      if (y) *y = Drawn::mouse_y;
    };
    publish_light();
    AVLM_HOST_ENTRY(AVLMSetUnattended)(1);
    ASSERT_EQ(AVLM_HOST_ENTRY(AVLMInitializePlugins)(Host::app.c_str(), &host.table), 1);
    Drawn::strings.clear();
    Drawn::boxes.clear();
    Drawn::elapsed = 0;
    Drawn::light[0] = Drawn::light[1] = Drawn::light[2] = 1;
  }
  void TearDown() override
  {
    AVLM_HOST_ENTRY(AVLMShutdownPlugins)();
    if (drawing) {
      glDeleteTextures(1, &Drawn::sheet);
      Drawn::sheet = 0;
      plat_window_close();
    }
    fs::remove_all(dir);
  }

  // A GL window of the test's own, screen coordinates one to one, and the
  // sheet uploaded; false without a display.  Given `sheet` (512 x 512
  // RGBA, row 0 at t 0), that is the sheet; else every texel names itself.
  bool open_window(const std::vector<unsigned char>* sheet = nullptr)
  {
    if (!plat_window_open(SCREEN, SCREEN, 32, 0, "widget art")) return false;
    drawing = true;
    glViewport(0, 0, SCREEN, SCREEN);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, SCREEN, 0, SCREEN, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    std::vector<unsigned char> pixels(512 * 512 * 4);
    for (int t = 0; t < 512; t++)
      for (int s = 0; s < 512; s++) texel_colour(s, t, &pixels[(t * 512 + s) * 4]);
    if (sheet && sheet->size() == pixels.size()) pixels = *sheet;
    glGenTextures(1, &Drawn::sheet);
    glBindTexture(GL_TEXTURE_2D, Drawn::sheet);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 512, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    clear();
    return true;
  }
  static void clear()
  {
    glDisable(GL_TEXTURE_2D);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  static void rgb_at(int x, int y, unsigned char* p)
  {
    glFinish();
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  }
  // The texel drawn at pixel (x, y).
  static Texel texel_at(int x, int y)
  {
    unsigned char p[4] = {};
    rgb_at(x, y, p);
    if (p[2] < 32) return {};
    const int hi = p[2] - 32;
    return {p[0] + ((hi >> 7) & 1) * 256, p[1] + ((hi >> 6) & 1) * 256};
  }
  // The mouse through the manager's hook, where the simulator says it is.
  static int32_t click(int x, int y, int down)
  {
    Drawn::mouse_x = x, Drawn::mouse_y = y;
    return AVLM_HOST_ENTRY(AVLMMouseClickHook)(x, y, down);
  }
};

} // namespace avw_test
