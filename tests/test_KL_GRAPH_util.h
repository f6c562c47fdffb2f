// test_KL_GRAPH_util.h -- what the drawing and bitmap tests share: one GL
// window for the whole test program, a program folder in a temporary
// directory, pixel read-back, and small BMP files made in code.
//
// Include it from exactly one .cpp per test program (it defines the three
// application callbacks).
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "KL_BITMAP.h"
#include "KL_GRAPH.h"
#include "Kl_MNW.h"
#include "platform.h"

void APPLICATION_update() {}
// A test that watches the key commands defines AV_TEST_OWN_HANDLEKEY and
// its own handler.
#ifndef AV_TEST_OWN_HANDLEKEY
void APPLICATION_handlekey(int, int) {}
#endif
void APPLICATION_handlemenu(int) {}

// The program folder.  A death test runs again in a fresh process, which
// finds the same folder through the environment, so the parent can read the
// "Error.out" the child wrote.
inline bool test_folder_owned = false;   // made by this process, removed at the end

inline std::string test_folder()
{
  static std::string folder;
  if (!folder.empty()) return folder;
  const char* env = getenv("AV_DRAW_TEST_DIR");
  if (env && env[0]) {
    folder = env;
  } else {
    char tmpl[] = "/tmp/av_draw_XXXXXX";
    const char* made = mkdtemp(tmpl);
    folder = std::string(made ? made : "/tmp") + "/";
    setenv("AV_DRAW_TEST_DIR", folder.c_str(), 1);
    test_folder_owned = made != nullptr;
  }
  return folder;
}

// Links every entry of `from` into `to`, except the one named `but`, which
// becomes a real folder of `to` (so files written there stay in the test's
// own folder).
inline void link_folder(const std::string& from, const std::string& to, const char* but)
{
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(to, ec);
  for (const auto& e : fs::directory_iterator(from, ec)) {
    // Report files a run left in the built tree are never shared.
    const std::string n = e.path().filename().string();
    if (n == "Error.out" || n == "Aerovant.out" || n == "Data.out") continue;
    fs::path link = fs::path(to) / e.path().filename();
    if (e.path().filename() == but) {
      fs::create_directories(link, ec);
    } else if (!fs::exists(fs::symlink_status(link))) {
      fs::create_symlink(e.path(), link, ec);
    }
  }
}

class GLEnvironment : public ::testing::Environment {
 public:
  void SetUp() override
  {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string dir = test_folder();
    // The default data the build made, with a bitmaps folder of our own for
    // the pictures the tests make.
    link_folder(AV_DATA_DIR, dir, "Resources");
    link_folder(std::string(AV_DATA_DIR) + "Resources", dir + "Resources", "bitmaps");
    link_folder(std::string(AV_DATA_DIR) + "Resources/bitmaps", dir + "Resources/bitmaps", "");
    plat_make_folders(dir + "Resources/bitmaps");
    plat_make_folders(dir + "prefs");
    plat_opt.data_dir = dir;
    plat_opt.prefs_dir = dir + "prefs";
    // Unattended: a fatal alert is logged and taken at once, never waited on.
    plat_opt.frames = 1L << 40;
    MACIBM_init();
    MACIBM_startwind(0, "tests");
    plot_init_lights = 0;   // no progress screen: it draws with the interface texture
  }
  void TearDown() override
  {
    MACIBM_finishup();
    if (test_folder_owned) std::filesystem::remove_all(test_folder());
  }
};

static ::testing::Environment* const gl_environment =
    ::testing::AddGlobalTestEnvironment(new GLEnvironment);

// ---------------------------------------------------------------------------
// Pixels
// ---------------------------------------------------------------------------

struct rgb_px {
  int r, g, b;
};

inline rgb_px read_px(int x, int y)
{
  unsigned char p[4] = {0, 0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}

inline bool px_near(rgb_px p, int r, int g, int b, int tol = 2)
{
  return abs(p.r - r) <= tol && abs(p.g - g) <= tol && abs(p.b - b) <= tol;
}

inline ::testing::AssertionResult px_is(rgb_px p, int r, int g, int b, int tol = 2)
{
  if (px_near(p, r, g, b, tol)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel is (" << p.r << ", " << p.g << ", " << p.b << "), expected (" << r << ", " << g
         << ", " << b << ")";
}

// A clean 2-D frame: black, depth cleared, the program-unit projection.
inline void clear_frame(float r = 0, float g = 0, float b = 0)
{
  glDisable(GL_SCISSOR_TEST);
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  mnw.win_x = mnw.win_y = 0;
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

inline std::string read_file(const std::string& path)
{
  std::string out;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
  }
  return out;
}

inline std::string error_out() { return read_file(test_folder() + "Error.out"); }

inline void put16(std::vector<unsigned char>& v, size_t at, unsigned int x)
{
  v[at] = (unsigned char)x;
  v[at + 1] = (unsigned char)(x >> 8);
}
inline void put32(std::vector<unsigned char>& v, size_t at, unsigned int x)
{
  for (int i = 0; i < 4; i++) v[at + i] = (unsigned char)(x >> (8 * i));
}

// A BMP file image made in code: colour(row, column) gives r, g, b with row
// 0 at the bottom.  depth and compression go into the header as given; the
// pixel rows are always 24-bit ones.
struct bmp_spec {
  int w = 4, h = 4;
  int depth = 24;
  int compression = 0;
  const char* sig = "BM";
  int cut_bytes = 0;        // bytes cut off the end of the file
};

inline std::vector<unsigned char> make_bmp_bytes(const bmp_spec& s,
                                                 const std::function<rgb_px(int, int)>& colour)
{
  int pad = (4 - (3 * s.w) % 4) % 4;
  size_t row = (size_t)3 * s.w + pad;
  std::vector<unsigned char> v(54 + row * (s.h > 0 ? s.h : 0), 0);
  v[0] = (unsigned char)s.sig[0];
  v[1] = (unsigned char)s.sig[1];
  put32(v, 2, (unsigned int)v.size());
  put32(v, 10, 54);
  put32(v, 14, 40);
  put32(v, 18, (unsigned int)s.w);
  put32(v, 22, (unsigned int)s.h);
  put16(v, 26, 1);
  put16(v, 28, (unsigned int)s.depth);
  put32(v, 30, (unsigned int)s.compression);
  for (int r = 0; r < s.h; r++)
    for (int c = 0; c < s.w; c++) {
      rgb_px p = colour(r, c);
      size_t at = 54 + r * row + (size_t)c * 3;
      v[at] = (unsigned char)p.b;
      v[at + 1] = (unsigned char)p.g;
      v[at + 2] = (unsigned char)p.r;
    }
  // Padding bytes that are not zero show a reader that takes them as pixels.
  for (int r = 0; r < s.h; r++)
    for (int p = 0; p < pad; p++) v[54 + r * row + 3 * s.w + p] = 0xEE;
  if (s.cut_bytes > 0 && (size_t)s.cut_bytes < v.size()) v.resize(v.size() - s.cut_bytes);
  return v;
}

// Writes a bitmap into the bitmaps folder; name without extension.
inline void write_bitmap(const std::string& name, const bmp_spec& s,
                         const std::function<rgb_px(int, int)>& colour,
                         const char* ext = ".BMP")
{
  std::string path = test_folder() + "Resources/bitmaps/" + name + ext;
  std::vector<unsigned char> v = make_bmp_bytes(s, colour);
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  fwrite(v.data(), 1, v.size(), f);
  fclose(f);
}

// The level-0 texels of a texture, as RGBA bytes.
inline std::vector<unsigned char> tex_pixels(int index, int level, int* w, int* h)
{
  OGL_bindtex(index, 1);
  glBindTexture(GL_TEXTURE_2D, (unsigned int)index);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, h);
  std::vector<unsigned char> v((size_t)(*w > 0 ? *w : 0) * (*h > 0 ? *h : 0) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (!v.empty()) glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, v.data());
  return v;
}
