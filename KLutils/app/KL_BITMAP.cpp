// KL_BITMAP.cpp -- textures, 24-bit BMP files, the shared pixel buffer and
// screenshots.
//
// All image work happens in place in scratch_array: a bitmap is read into
// it, converted, reduced, keyed and mipmapped there and uploaded from it.
#include "KL_BITMAP.h"
#include "Kl_MNW_panel_picture.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "Kl_MNW.h"
#include "platform.h"

unsigned char scratch_array[SCRATCH_BYTES];
int shot = -1;

// The panel being composed is the user's aircraft's; a slot outside its
// panel, or a size that is not a sensible scale, draws at the picture's size.
static float instrument_scale(int n)
{
  if (n < 0 || n >= ACF_PANEL_SLOTS) return 1.0f;
  float s = pln[0].ins_size[n];
  return (s > 0.01f && s <= 16.0f) ? s : 1.0f;
}

static void fatal(const char* l1, const char* l2 = "", const char* l3 = "", const char* l4 = "")
{
  MACIBM_alert(0, l1, l2, l3, l4, 16);
}

// ===========================================================================
// Index rules
// ===========================================================================

static inline bool in(int i, int lo, int hi) { return i >= lo && i <= hi; }

static bool wraps(int i)
{
  return in(i, 0, 48) || in(i, 54, 197) || in(i, 199, 206) || in(i, 219, 229) || i == 235 ||
         i == 309 || in(i, 350, 999);
}
static bool is_terrain(int i) { return in(i, 0, 48) || i >= 4000; }
static bool extra_halving(int i) { return in(i, 0, 49) || i == 205 || i == 206 || in(i, 1000, 4893); }
static bool scale_back_to_1(int i)
{
  return i == 140 || in(i, 146, 168) || in(i, 300, 308) || in(i, 340, 343);
}
static bool to_white(int i) { return i == 141 || in(i, 146, 168); }
static bool feathered(int i) { return in(i, 114, 121) || i == 186 || i == 188 || i == 190; }
static bool no_bleeding(int i) { return i == 126 || in(i, 251, 299) || i == 301; }
static bool always_average(int i)
{
  return i == 140 || in(i, 186, 191) || in(i, 0, 49) || in(i, 4000, 4893);
}
static bool nearest_filter(int i) { return i == 300 || i == 302 || i == 303; }

static inline bool is_key(const unsigned char* rgb)
{
  return rgb[0] == 255 && rgb[1] == 0 && rgb[2] == 255;
}

static int bytes_of_format(int format)
{
  if (format == GL_ALPHA) return 1;
  if (format == GL_RGBA) return 4;
  return 3;
}

static int max_texture_size()
{
  GLint n = 0;
  if (ogl_ready) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &n);
  return n > 0 ? n : 1024;
}

// ===========================================================================
// Upload and mipmaps
// ===========================================================================

// Halving an integer and a float copy together: they part when the size is
// not a power of two.
static bool power_of_two(int n)
{
  int i = n;
  float f = (float)n;
  while (i > 1) {
    i /= 2;
    f /= 2;
  }
  return fabsf((float)i - f) <= 0.0001f;
}

static void check_size_and_index(const char* who, const char* name, int index, int w, int h)
{
  char l1[200];
  if (w < 1 || w > 1024 || h < 1 || h > 1024) {
    snprintf(l1, sizeof l1,
             "%s Trying to create a texture either less than 1 or greater than 1024 in dimension!",
             who);
    fatal(l1, "I cannot do this!",
          "ZERO-dim textures are invalid for OpenGL, and textures greater than 1024 are invalid for Aerovant!",
          name);
  }
  if (index < 0) {
    snprintf(l1, sizeof l1, "%s Trying to bind too low  a texture index!", who);
    fatal(l1, name);
  }
  if (index >= TEX_INDEXES) {
    snprintf(l1, sizeof l1, "%s Trying to bind too high a texture index!", who);
    fatal(l1, name);
  }
}

static int g_tex_loads[TEX_INDEXES];

int OGL_tex_loads(int index) { return (index >= 0 && index < TEX_INDEXES) ? g_tex_loads[index] : 0; }

void OGL_load_tex(const char* name, int index, int level, int format, int w, int h,
                  unsigned char* pixels)
{
  if (!name) name = "";
  if (!power_of_two(w) || !power_of_two(h))
    fatal("OGL_load_tex: Trying to read a texture that is not a power of 2!", name);
  check_size_and_index("OGL_load_tex:", name, index, w, h);
  if (((index == 303 || index == 305) && mnw.tres < 2) ||
      ((index == 307 || index == 308) && mnw.tres < 3)) {
    w = 4;
    h = 4;
  }
  int bytes = w * h * bytes_of_format(format);
  if (index >= 0 && index < TEX_INDEXES) g_tex_loads[index]++;
  if (level == 0) ram.vram[index] = bytes;
  else ram.vram[index] += bytes;
  OGL_bindtex(index, 1);
  glTexImage2D(GL_TEXTURE_2D, level, format, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  GLint mode = wraps(index) ? GL_REPEAT : (tex_clamp_avail ? GL_CLAMP_TO_EDGE : GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

void OGL_mini_me(const char* name, int index, int type, int format, int w, int h,
                 unsigned char* pixels)
{
  if (!name) name = "";
  check_size_and_index("OGL_mini_me:", name, index, w, h);
  const int bytes = bytes_of_format(format);
  const bool pick = (bytes == 4 && !always_average(index));
  int level = 0;
  while (w > 1 || h > 1) {
    level++;
    int w0 = w, h0 = h;
    w = intlim(w / 2, 1, 1024);
    h = intlim(h / 2, 1, 1024);
    // Once one side is down to a texel, its second source row or column
    // would lie past the level: the last row or column stands in for it.
    for (int i = 0; i < h; i++) {
      int ra = intlim(2 * i, 0, h0 - 1), rb = intlim(2 * i + 1, 0, h0 - 1);
      for (int j = 0; j < w; j++) {
        int ca = intlim(2 * j, 0, w0 - 1), cb = intlim(2 * j + 1, 0, w0 - 1);
        const unsigned char* src[4] = {pixels + ((size_t)ra * w0 + ca) * bytes,
                                       pixels + ((size_t)ra * w0 + cb) * bytes,
                                       pixels + ((size_t)rb * w0 + ca) * bytes,
                                       pixels + ((size_t)rb * w0 + cb) * bytes};
        unsigned char out[4];
        if (pick) {
          int r = rand15();
          memcpy(out, src[(r * 4) / 32768], (size_t)bytes);
        } else {
          for (int b = 0; b < bytes; b++)
            out[b] = (unsigned char)((float)(src[0][b] + src[1][b] + src[2][b] + src[3][b]) * 0.25f);
        }
        memcpy(pixels + ((size_t)i * w + j) * bytes, out, (size_t)bytes);
      }
    }
    OGL_filter_tex(index, type, &w, &h, bytes, w);
    OGL_load_tex(name, index, level, format, w, h, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
}

void OGL_filter_tex(int index, int type, int* w, int* h, int bytes, int row_texels)
{
  if (type < TEX_BRIGHT_MIP || type > TEX_KEY || no_bleeding(index) || bytes != 4) return;
  const int W = *w, H = *h;
  if (W < 1 || H < 1 || row_texels < W || (size_t)row_texels * H * 4 > SCRATCH_BYTES) return;
  unsigned char* img = scratch_array;
  for (int r = 0; r < H; r++) {
    for (int c = 0; c < W; c++) {
      unsigned char* p = img + ((size_t)r * row_texels + c) * 4;
      if (p[3] != 0) continue;
      int sr = 0, sg = 0, sb = 0, n = 0;
      for (int rr = r - 1; rr <= r + 1; rr++) {
        if (rr < 0 || rr >= H) continue;
        for (int cc = c - 1; cc <= c + 1; cc++) {
          if (cc < 0 || cc >= W) continue;
          const unsigned char* q = img + ((size_t)rr * row_texels + cc) * 4;
          if (q[3] == 0) continue;
          sr += q[0];
          sg += q[1];
          sb += q[2];
          n++;
        }
      }
      if (n) {
        p[0] = (unsigned char)(sr / n);
        p[1] = (unsigned char)(sg / n);
        p[2] = (unsigned char)(sb / n);
      }
    }
  }
}

// ===========================================================================
// Bitmap reading
// ===========================================================================

struct bmp_reader {
  FILE* f;
  int failed;        // a read came up short
};

static unsigned int read_le(bmp_reader& r, int n)
{
  unsigned char b[4] = {0, 0, 0, 0};
  if (fread(b, 1, (size_t)n, r.f) != (size_t)n) r.failed = 1;
  unsigned int v = 0;
  for (int i = n - 1; i >= 0; i--) v = (v << 8) | b[i];
  return v;
}

// The name as a path: relative to the bitmaps folder unless it starts with
// the program folder, with ".BMP" unless it ends in ".bmp" in any case.
static void bitmap_path(const char* name, char* path)
{
  std::string p;
  size_t app_len = strlen(app_path);
  if (app_len && !strncmp(name, app_path, app_len)) p = name;
  else p = std::string(bmp_path) + name;
  if (p.size() < 4 || strcasecmp(p.c_str() + p.size() - 4, ".bmp") != 0) p += ".BMP";
  if (p.size() >= KL_STR) fatal("String too long!", name);
  memcpy(path, p.c_str(), p.size() + 1);
}

static void write_placeholder(int bytes)
{
  for (int r = 0; r < 16; r++) {
    for (int c = 0; c < 16; c++) {
      unsigned char* p = scratch_array + ((size_t)r * 16 + c) * bytes;
      unsigned char v = ((r + c) % 2 == 0) ? 100 : 200;
      p[0] = p[1] = p[2] = v;
      if (bytes == 4) p[3] = 255;
    }
  }
}

int OGL_bitmap_present(const char* name)
{
  char path[KL_STR];
  bitmap_path(name ? name : "", path);
  FILE* f = plat_fopen_read(plat_native_path(path));
  if (!f) return 0;
  fclose(f);
  return 1;
}

int OGL_bitmap_sound(const char* name)
{
  int w = 0, h = 0;
  return OGL_bitmap_dims(name, &w, &h);
}

int OGL_bitmap_dims(const char* name, int* w_out, int* h_out)
{
  *w_out = *h_out = 0;
  char path[KL_STR];
  bitmap_path(name ? name : "", path);
  FILE* f = plat_fopen_read(plat_native_path(path));
  if (!f) return 0;
  unsigned char h[54];
  const bool whole = fread(h, 1, sizeof h, f) == sizeof h;
  long size = -1;
  if (whole && fseek(f, 0, SEEK_END) == 0) size = ftell(f);
  fclose(f);
  if (!whole || size < 0) return 0;
  auto le = [&](int at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; i--) v = v << 8 | h[at + i];
    return v;
  };
  const uint32_t offset = le(10, 4), w = le(18, 4), ht = le(22, 4);
  if (h[0] != 'B' || h[1] != 'M' || le(28, 2) != 24 || le(30, 4) != 0) return 0;
  if (w < 1 || w > 1024 || ht < 1 || ht > 1024 || offset < 54) return 0;
  const uint64_t rows = (uint64_t)((3 * w + 3) / 4 * 4) * ht;
  if ((uint64_t)offset + rows > (uint64_t)size) return 0;
  *w_out = (int)w, *h_out = (int)ht;
  return 1;
}

// A texture that cannot be opened is drawn as a plain 16 x 16 stand-in.
// Many textures are optional (an aircraft's extra panel views, its paint),
// so one that is not there is the caller's to name; one that is there but
// cannot be opened is named here, once a run.
static void say_stand_in(const std::string& native)
{
  static std::set<std::string> said;
  const std::string found = plat_resolve_case(native);
  if (!xer || !plat_is_file(found) || !said.insert(found).second) return;
  fprintf(xer, "The picture file \"%s\" cannot be read: a plain 16 x 16 texture stands in for it.\n",
          found.c_str());
  fflush(xer);
}

int OGL_texbmp(int mode, int index, int type, const char* name, int* w_out, int* h_out)
{
  if (!name) name = "";
  int dummy_w, dummy_h;
  int& W = w_out ? *w_out : dummy_w;
  int& H = h_out ? *h_out : dummy_h;

  // 1. Path and the progress line.
  char path[KL_STR];
  bitmap_path(name, path);
  if (mode == BMP_TEXTURE && index % 10 == 0) {
    size_t app_len = strlen(app_path);
    const char* shown = (app_len && !strncmp(name, app_path, app_len)) ? name + app_len : name;
    std::string line = std::string("Loading bitmap ") + shown + ".";
    MACIBM_showinit(line.c_str());
  }

  // 2. Mode and type.
  if (mode > BMP_TEXTURE || mode < BMP_PANEL_DEFAULT) fatal("Bad bitmap mode!", "", "", name);
  if (!((type >= TEX_BRIGHT_MIP && type <= TEX_RGB) || (type >= TEX_INSTRUMENT && mode == BMP_SCREEN)))
    fatal("Bad filter type!", "", "", name);

  // 3. Texel format.
  const bool four = (mode == BMP_SCREEN || (type >= TEX_BRIGHT_MIP && type <= TEX_KEY));
  const int format = four ? GL_RGBA : GL_RGB;
  const int bpp = four ? 4 : 3;

  // 4. Position.
  int x = 0, y = 0;
  if (mode != BMP_TEXTURE) {
    x = index / 10000;
    y = index % 10000;
    if (mode == BMP_SCREEN && type >= TEX_INSTRUMENT) {
      x = (int)((float)(x - 5000) + mnw.win_x);
      y = (int)((float)(y - 5000) + mnw.win_y);
    }
  }

  // 5. Open.
  std::string native = plat_native_path(path);
  FILE* f = plat_fopen_read(native);
  // Closed on every way out, a fatal alert's unwinding included.
  std::unique_ptr<FILE, int (*)(FILE*)> f_closer(f, [](FILE* g) { return g ? fclose(g) : 0; });
  int result = 1;
  int w = 16, h = 16;
  if (!f) {
    if (mode == BMP_SCREEN) fatal("Can't open bitmap!", native.c_str());
    if (mode == BMP_PANEL_DEFAULT) fatal("Can't open panel!", native.c_str());
    W = H = 16;
    write_placeholder(bpp);
    say_stand_in(native);
    result = 0;
  } else {
    // 6. Header, field by field.
    bmp_reader rd = {f, 0};
    unsigned int sig = read_le(rd, 2);
    read_le(rd, 4);                       // file size
    read_le(rd, 2);                       // reserved
    read_le(rd, 2);
    unsigned int offset = read_le(rd, 4); // where the pixels start
    read_le(rd, 4);                       // info-header size
    w = (int)read_le(rd, 4);
    h = (int)read_le(rd, 4);
    read_le(rd, 2);                       // planes
    unsigned int depth = read_le(rd, 2);
    unsigned int compression = read_le(rd, 4);
    for (int i = 0; i < 5; i++) read_le(rd, 4);   // image size, resolutions, colours

    // 7. Header checks.
    if (sig != 0x4D42) fatal("Trying to read a texture bitmap that is not a bitmap",
                                "This picture file is damaged: it is empty, or no bitmap.", "", native.c_str());
    if (w > 1024) fatal("Bitmap too wide! (max is 1024)", "", "", native.c_str());
    if (h > 1024) fatal("Bitmap too tall! (max is 1024)", "", "", native.c_str());
    if (depth != 24) fatal("Wrong bitmap color depth for texture!", "We need 24-bit color.", "", native.c_str());
    if (compression != 0) fatal("Bitmap is compressed!", "", "", native.c_str());
    if (rd.failed)
      fatal("File-scanning error!", "This picture file is damaged: it ends early.", "file:", native.c_str());
    // A bitmap of no pixels (or a top-down one, stored with a negative
    // height) cannot become an image.
    if (w < 1 || h < 1)
      fatal("OGL_mini_me: Trying to create a texture either less than 1 or greater than 1024 in dimension!",
            "I cannot do this!",
            "ZERO-dim textures are invalid for OpenGL, and textures greater than 1024 are invalid for Aerovant!",
            native.c_str());
    // Pixels placed after a longer header are found where the header says.
    for (unsigned int at = 54; at < offset && at < 65536 && !rd.failed; at++) read_le(rd, 1);

    // 8. Sizes.
    W = w;
    H = h;
    const int pad = ((3 * w + 3) / 4 * 4) - 3 * w;
    const int src_row = 3 * w + pad;
    int row_len = (mode == BMP_TEXTURE) ? w : 1024;

    // 9. Scale.
    float s = 1;
    if (mode == BMP_SCREEN && type >= TEX_INSTRUMENT) s = instrument_scale(type - TEX_INSTRUMENT);
    if (mode == BMP_TEXTURE) {
      static const float by_tres[5] = {1.0f / 16, 1.0f / 8, 1.0f / 4, 1.0f / 2, 1.0f};
      s = by_tres[intlim(mnw.tres, 0, 4)];
      if (extra_halving(index)) s *= 0.5f;
      if ((index == 132 || index == 133) && s < 1) s *= 2;
      if (scale_back_to_1(index)) s = 1;
      // The aircraft editor lays instruments out by their bitmaps' own
      // sizes, which it takes from these textures (the 450 instrument types).
      if (MACIBM_program == PROG_AIRWRIGHT && in(index, TEX_INSTRUMENT, TEX_INSTRUMENT + 449)) s = 1;
      if (in(index, 252, 299)) s *= 0.5f;
      s = fltmax2(s, 1.0f / (float)w);
      s = fltmax2(s, 1.0f / (float)h);
      const float most = (float)max_texture_size();
      while ((float)w * s > most || (float)h * s > most) s *= 0.5f;
      row_len = (int)((float)w * s);
    }

    // 10. Size checks.
    if (mode == BMP_TEXTURE && is_terrain(index)) {
      if (w > 1024 || h > 512)
        fatal("Wrong size terrain texture!",
              "Texture must be at most 512 texels high, and 256, 512, or 1024 texels wide!", native.c_str());
      bool ratio_ok = false;
      for (int m = 1; m <= 64; m *= 2)
        if (w == m * h) ratio_ok = true;
      if (!ratio_ok)
        fatal("Wrong size terrain texture!",
              "Texture must be power of 2 high, and some integer multipe (including 1) of that wide. 1024 is the maximum dimension in either direction.",
              native.c_str());
    }
    if ((mode == BMP_PANEL_CUSTOM || mode == BMP_PANEL_DEFAULT) && (w != 1024 || h != 750))
      fatal("Custom cockpit bitmap is not 1024 x 750 pixels! The cockpit bitmap must be 1024 x 750 pixels, with 24 bit RGB color.",
            "You are probably trying to use a custom cockpit from an older version of Aerovant that is not the right size.",
            "Throw this obsolete panel away.", native.c_str());
    if (w > 1024 || h > 1024) fatal("Too big a bitmap to read!", "", "", native.c_str());

    // 11. Whole-image read where the image lands at the start unscaled or
    // reduced by a whole power of two.
    bool whole_step = false;
    for (float q = 1; q >= 1.0f / 64; q *= 0.5f)
      if (s == q) whole_step = true;
    const float ws = (float)w * s, hs = (float)h * s;
    const bool whole = x == 0 && y == 0 && mode != BMP_SCREEN && whole_step &&
                       ws == floorf(ws) && hs == floorf(hs);
    if (whole) {
      size_t n = (size_t)src_row * h;
      if (fread(scratch_array, 1, n, f) != n) rd.failed = 1;
      // To rows of w texels, r, g, b first; the four-byte form grows, so it
      // runs from the end, the three-byte form shrinks and runs forwards.
      if (bpp == 4) {
        // A texel is written as one word (r, g, b, 255 in memory order);
        // it never lands on source bytes not yet read, since the texels
        // grow towards the end.
        for (int r = h - 1; r >= 0; r--) {
          const unsigned char* row = scratch_array + (size_t)r * src_row;
          unsigned char* out = scratch_array + (size_t)r * w * 4;
          for (int c = w - 1; c >= 0; c--) {
            const unsigned char* sp = row + (size_t)c * 3;
            const uint32_t px = (uint32_t)sp[2] | (uint32_t)sp[1] << 8 | (uint32_t)sp[0] << 16 |
                                0xFF000000u;
            memcpy(out + (size_t)c * 4, &px, 4);
          }
        }
      } else {
        for (int r = 0; r < h; r++)
          for (int c = 0; c < w; c++) {
            const unsigned char* sp = scratch_array + (size_t)r * src_row + (size_t)c * 3;
            unsigned char b = sp[0], g = sp[1], rr = sp[2];
            unsigned char* dp = scratch_array + ((size_t)r * w + c) * 3;
            dp[0] = rr;
            dp[1] = g;
            dp[2] = b;
          }
      }
      if (s < 1) {
        // Each k x k block becomes one texel: the mean of its texels that
        // are not the key, or the key when fewer than half are.
        const int k = (int)(1.0f / s + 0.5f);
        const int nw = w / k, nh = h / k;
        size_t out = 0;
        for (int br = 0; br < nh; br++)
          for (int bc = 0; bc < nw; bc++) {
            int sr = 0, sg = 0, sb = 0, n_ok = 0;
            for (int r = br * k; r < br * k + k; r++)
              for (int c = bc * k; c < bc * k + k; c++) {
                const unsigned char* p = scratch_array + ((size_t)r * w + c) * bpp;
                if (is_key(p)) continue;
                sr += p[0];
                sg += p[1];
                sb += p[2];
                n_ok++;
              }
            unsigned char* dp = scratch_array + out * bpp;
            if (n_ok < k * k / 2) {
              dp[0] = 255;
              dp[1] = 0;
              dp[2] = 255;
            } else {
              dp[0] = (unsigned char)(sr / n_ok);
              dp[1] = (unsigned char)(sg / n_ok);
              dp[2] = (unsigned char)(sb / n_ok);
            }
            if (bpp == 4) dp[3] = 255;
            out++;
          }
      }
    } else {
      // 12. Row by row, every k-th row and column, placed at the position.
      static unsigned char row[1024 * 3 + 4];
      const int k = intlim((int)(1.0f / s), 1, 1024);
      const bool grow = s > 1.01f;
      const size_t cap = SCRATCH_BYTES / bpp;
      auto put = [&](int dr, int dc, const unsigned char* bgr) {
        long long at = (long long)dr * row_len + dc;
        if (at < 0 || (size_t)at >= cap)
          fatal("OGL_texbmp data out of bounds!", native.c_str(),
                "This may be a custom cockpit with an instrument too far off the edge... fix the panel in Airwright!",
                set.plane_path[0]);
        unsigned char* dp = scratch_array + (size_t)at * bpp;
        dp[0] = bgr[2];
        dp[1] = bgr[1];
        dp[2] = bgr[0];
        if (bpp == 4) dp[3] = 255;
      };
      for (int r0 = 0; r0 < h; r0 += k) {
        // Rows past the end of the picture are not asked for: the group
        // then uses its last real row.
        for (int r = r0; r < r0 + k && r < h; r++)
          if (fread(row, 1, (size_t)src_row, f) != (size_t)src_row) rd.failed = 1;
        const int dr = (int)((float)r0 * s + (float)y);
        for (int c = 0; c < w; c += k) {
          const unsigned char* bgr = row + (size_t)c * 3;
          if (mode == BMP_SCREEN && bgr[0] == 255 && bgr[1] == 0 && bgr[2] == 255) continue;
          const int dc = (int)((float)c * s + (float)x);
          put(dr, dc, bgr);
          if (grow) {
            put(dr, dc + 1, bgr);
            put(dr + 1, dc, bgr);
            put(dr + 1, dc + 1, bgr);
          }
        }
      }
    }
    // Pixel rows cut short are as bad as a short header.
    if (rd.failed)
      fatal("File-scanning error!", "This picture file is damaged: it ends early.", "file:", native.c_str());

    // 13. Result size.
    W = w = (int)((float)w * s);
    H = h = (int)((float)h * s);
    if (w < 1 || w > 1024 || h < 1 || h > 1024)
      fatal("OGL_mini_me: Trying to create a texture either less than 1 or greater than 1024 in dimension!",
            "I cannot do this!",
            "ZERO-dim textures are invalid for OpenGL, and textures greater than 1024 are invalid for Aerovant!",
            native.c_str());

    // 14. Alpha and the colour rules.  The keyed four-byte images of the
    // panel and screen modes have nothing but the key to apply: one word a
    // texel.
    const bool key_only = bpp == 4 && (type == TEX_KEY || type == TEX_KEY_MIP) && mode != BMP_TEXTURE;
    if (key_only)
      for (int r = 0; r < h; r++) {
        unsigned char* row = scratch_array + (size_t)r * row_len * 4;
        for (int c = 0; c < w; c++) {
          uint32_t px;
          memcpy(&px, row + (size_t)c * 4, 4);
          px = ((px & 0x00FFFFFFu) == 0x00FF00FFu) ? 0x00808080u : (px | 0xFF000000u);
          memcpy(row + (size_t)c * 4, &px, 4);
        }
      }
    for (int r = 0; r < h && !key_only; r++)
      for (int c = 0; c < w; c++) {
        unsigned char* p = scratch_array + ((size_t)r * row_len + c) * bpp;
        if (bpp == 4) {
          if (type == TEX_KEY || type == TEX_KEY_MIP) {
            if (is_key(p)) {
              p[0] = p[1] = p[2] = 128;
              p[3] = 0;
            } else {
              p[3] = 255;
            }
          } else if (type == TEX_BRIGHT || type == TEX_BRIGHT_MIP) {
            p[3] = (unsigned char)((p[0] + p[1] + p[2]) / 3);
          }
        }
        if (mode != BMP_TEXTURE) continue;
        for (int b = 0; b < 3; b++) {
          if (index == 132 || index == 133) p[b] = (unsigned char)(192 + p[b] / 4);
          else if (index == 143) p[b] = (unsigned char)(128 + p[b] / 2);
          else if (index == 199) p[b] = 0;
          else if (to_white(index)) p[b] = 255;
        }
      }
    if (mode == BMP_TEXTURE && feathered(index) && bpp == 4) {
      for (int r = 0; r < h; r++)
        for (int c = 0; c < w; c++) {
          unsigned char* p = scratch_array + ((size_t)r * row_len + c) * 4;
          if (p[3] == 0) continue;
          int total = 0, lit = 0;
          for (int rr = intlim(r - 4, 0, h - 1); rr <= intlim(r + 4, 0, h - 1); rr++)
            for (int cc = intlim(c - 4, 0, w - 1); cc <= intlim(c + 4, 0, w - 1); cc++) {
              total++;
              if (scratch_array[((size_t)rr * row_len + cc) * 4 + 3] > 0) lit++;
            }
          p[3] = (unsigned char)((float)p[3] * (float)lit / (float)total);
        }
    }
  }

  // 15. Upload.
  if (mode == BMP_TEXTURE) {
    int rl = (result == 0) ? 16 : (int)W;
    OGL_filter_tex(index, type, &W, &H, bpp, rl);
    // The editors' instrument and tracing pictures (textures 340 to 999) may
    // have any size: they go into the lower left of the power-of-two
    // texture that holds them, the rest clear, and the callers draw the
    // used part by the used and total sizes.
    int TW = W, TH = H;
    if (result != 0 && index >= 340 && index <= 999 && (!power_of_two(W) || !power_of_two(H))) {
      while (!power_of_two(TW)) TW++;
      while (!power_of_two(TH)) TH++;
      const size_t px = (size_t)bytes_of_format(format);
      if ((size_t)TW * TH * px <= SCRATCH_BYTES) {
        for (int r = H - 1; r >= 0; r--) {
          unsigned char* to = scratch_array + (size_t)r * TW * px;
          memmove(to, scratch_array + (size_t)r * W * px, (size_t)W * px);
          memset(to + (size_t)W * px, 0, (size_t)(TW - W) * px);
        }
        memset(scratch_array + (size_t)H * TW * px, 0, (size_t)(TH - H) * TW * px);
      } else {
        TW = W, TH = H;   // too big to pad: the loader names it
      }
    }
    OGL_load_tex(path, index, 0, format, TW, TH, scratch_array);
    if (type == TEX_RGB_MIP || type == TEX_KEY_MIP || type == TEX_BRIGHT_MIP) {
      OGL_mini_me(path, index, type, format, TW, TH, scratch_array);
    } else {
      GLint filt = nearest_filter(index) ? GL_NEAREST : GL_LINEAR;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filt);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filt);
    }
  }

  // 16. Done (the file closes with f_closer).
  return result;
}

// ===========================================================================
// Bitmap writing and screenshots
// ===========================================================================

static void put_le(unsigned char* p, unsigned int v, int n)
{
  for (int i = 0; i < n; i++) p[i] = (unsigned char)(v >> (8 * i));
}

void OGL_make_bmp(char* name, int w, int h)
{
  if (!name) return;
  size_t len = strlen(name);
  if (len + 4 >= KL_STR) return;
  memcpy(name + len, ".BMP", 5);
  if (w < 1 || h < 1 || w > 1024 || h > 1024) return;

  const int pad = ((3 * w + 3) / 4 * 4) - 3 * w;
  const unsigned int row_bytes = (unsigned int)(3 * w + pad);
  unsigned char head[54];
  memset(head, 0, sizeof head);
  head[0] = 'B';
  head[1] = 'M';
  put_le(head + 2, 54 + (unsigned int)h * row_bytes, 4);
  put_le(head + 10, 54, 4);
  put_le(head + 14, 40, 4);
  put_le(head + 18, (unsigned int)w, 4);
  put_le(head + 22, (unsigned int)h, 4);
  put_le(head + 26, 1, 2);
  put_le(head + 28, 24, 2);

  // Through the checked writer, so a failed write leaves the old file whole
  // and is told.
  static std::vector<unsigned char> file;
  file.assign(head, head + sizeof head);
  file.reserve(sizeof head + (size_t)h * row_bytes);
  for (int r = 0; r < h; r++) {
    const unsigned char* src = scratch_array + (size_t)r * w * 3;
    for (int c = 0; c < w; c++) {
      file.push_back(src[3 * c + 2]);
      file.push_back(src[3 * c + 1]);
      file.push_back(src[3 * c]);
    }
    for (int p = 0; p < pad; p++) file.push_back(0);
  }
  save_bytes(plat_native_path(name).c_str(), file.data(), file.size());
}

// The screenshot command may come from a menu or a key, which are handled
// before the frame is drawn, while the back buffer still holds whatever the
// last swap left there.  So the command only asks; the frame loop saves the
// frame it has just drawn, before it swaps (OGL_save_asked_screenshot).
static bool shot_asked;

void OGL_screenshot() { shot_asked = true; }

void OGL_save_asked_screenshot()
{
  if (!shot_asked) return;
  shot_asked = false;
  shot++;
  char name[KL_STR];
  std::string n = std::string(app_path) + "screenshot_" + std::to_string(shot);
  if (n.size() >= KL_STR) return;
  memcpy(name, n.c_str(), n.size() + 1);
  // The lower-left 1024 x 768 pixels, or the whole of a smaller window.
  int w = intlim((int)mnw.xres, 1, 1024), h = intlim((int)mnw.yres, 1, 768);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, scratch_array);
  OGL_make_bmp(name, w, h);
}
