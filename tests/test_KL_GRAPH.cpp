// Drawing state, colours and the 2-D primitives, in a real GL window.
#include "test_KL_GRAPH_util.h"

#include <GL/glx.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

// ===========================================================================
// A recorder of the state-changing GL calls
// ===========================================================================

struct gl_call {
  std::string what;     // "enable", "disable", "depth", "bind", "active", "size"
  unsigned int arg;
  unsigned int unit;    // active unit when the call was made
};
static std::vector<gl_call> calls;
static unsigned int active_unit = GL_TEXTURE0_ARB;

static void rec_enable(unsigned int cap)
{
  calls.push_back({"enable", cap, active_unit});
  glEnable(cap);
}
static void rec_disable(unsigned int cap)
{
  calls.push_back({"disable", cap, active_unit});
  glDisable(cap);
}
static void rec_depth(unsigned char on)
{
  calls.push_back({"depth", on, active_unit});
  glDepthMask(on);
}
static void rec_bind(unsigned int target, unsigned int name)
{
  calls.push_back({"bind", name, active_unit});
  glBindTexture(target, name);
}
static void rec_active(unsigned int unit)
{
  calls.push_back({"active", unit, unit});
  active_unit = unit;
  p_glActiveTextureARB(unit);
}

class Recorded : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_NE(p_glActiveTextureARB, nullptr) << "the driver offers no multitexture";
    OGL_setstate(3, 0, 5, 7, 9, 11, 13);
    ogl_gl.Enable = rec_enable;
    ogl_gl.Disable = rec_disable;
    ogl_gl.DepthMask = rec_depth;
    ogl_gl.BindTexture = rec_bind;
    ogl_gl.ActiveTexture = rec_active;
    active_unit = GL_TEXTURE0_ARB;
    calls.clear();
  }
  void TearDown() override
  {
    OGL_gl_reset();
    OGL_setstate(3, 0, 5, 7, 9, 11, 13);
  }
  static int count(const char* what, unsigned int arg)
  {
    return (int)std::count_if(calls.begin(), calls.end(), [&](const gl_call& c) {
      return c.what == what && c.arg == arg;
    });
  }
  static int count(const char* what)
  {
    return (int)std::count_if(calls.begin(), calls.end(),
                              [&](const gl_call& c) { return c.what == what; });
  }
};

static void current_colour(float c[4]) { glGetFloatv(GL_CURRENT_COLOR, c); }

TEST_F(Recorded, StateSwitchTogglesOnlyWhatChanges)
{
  OGL_setstate(2, 1, 4, 6, 8, 10, 12);
  EXPECT_EQ(count("enable", GL_FOG), 1);
  EXPECT_EQ(count("enable", GL_TEXTURE_2D), 1);
  EXPECT_EQ(count("enable", GL_LIGHTING), 1);
  EXPECT_EQ(count("enable", GL_LIGHT0), 1);
  EXPECT_EQ(count("enable", GL_ALPHA_TEST), 1);
  EXPECT_EQ(count("enable", GL_BLEND), 1);
  EXPECT_EQ(count("enable", GL_DEPTH_TEST), 1);
  EXPECT_EQ(count("depth", GL_TRUE), 1);
  EXPECT_EQ(count("disable"), 0);
  EXPECT_EQ(count("active"), 0) << "one unit never touches the others";

  // The same request again changes no capability but sets the depth mask
  // and leaves white current.
  glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
  calls.clear();
  OGL_setstate(2, 1, 4, 6, 8, 10, 12);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].what, "depth");
  float c[4];
  current_colour(c);
  EXPECT_FLOAT_EQ(c[0], 1);
  EXPECT_FLOAT_EQ(c[1], 1);
  EXPECT_FLOAT_EQ(c[2], 1);
  EXPECT_FLOAT_EQ(c[3], 1);

  // Back off: only what was on is switched, lighting takes light 0 with it.
  calls.clear();
  OGL_setstate(3, 1, 5, 6, 9, 10, 13);
  EXPECT_EQ(count("disable", GL_FOG), 1);
  EXPECT_EQ(count("disable", GL_LIGHTING), 1);
  EXPECT_EQ(count("disable", GL_LIGHT0), 1);
  EXPECT_EQ(count("disable", GL_BLEND), 1);
  EXPECT_EQ(count("disable"), 4);
  EXPECT_EQ(count("enable"), 0);
  EXPECT_EQ(count("depth", GL_FALSE), 1);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
}

TEST_F(Recorded, StateSwitchFollowsDirectChanges)
{
  // Other code switched fog on behind the cache's back: asking GL keeps the
  // switch right.
  glEnable(GL_FOG);
  OGL_setstate(3, 0, 5, 7, 9, 11, 13);
  EXPECT_EQ(count("disable", GL_FOG), 1);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
}

TEST_F(Recorded, TextureUnitWalk)
{
  // 0 -> 1: unit 1 only, no other unit activated.
  OGL_setstate(3, 1, 5, 7, 9, 11, 13);
  EXPECT_EQ(count("enable", GL_TEXTURE_2D), 1);
  EXPECT_EQ(count("active"), 0);
  EXPECT_EQ(num_texes, 1);

  // 1 -> 3: units 1..3 enabled, unit 1 active at the end.
  calls.clear();
  OGL_setstate(3, 3, 5, 7, 9, 11, 13);
  for (unsigned int u = 0; u < 3; u++) {
    bool found = std::any_of(calls.begin(), calls.end(), [&](const gl_call& c) {
      return c.what == "enable" && c.arg == GL_TEXTURE_2D && c.unit == GL_TEXTURE0_ARB + u;
    });
    EXPECT_TRUE(found) << "unit " << u + 1;
  }
  EXPECT_EQ(count("enable", GL_TEXTURE_2D) - 1, 3);   // the first switch, then the walk
  EXPECT_EQ(active_unit, (unsigned)GL_TEXTURE0_ARB);
  EXPECT_EQ(num_texes, 3);

  // 3 -> 1: units 2 and 3 disabled, unit 1 active again.
  calls.clear();
  OGL_setstate(3, 1, 5, 7, 9, 11, 13);
  std::vector<unsigned int> off;
  for (auto& c : calls)
    if (c.what == "disable" && c.arg == GL_TEXTURE_2D) off.push_back(c.unit);
  EXPECT_EQ(off, (std::vector<unsigned int>{GL_TEXTURE0_ARB + 1, GL_TEXTURE0_ARB + 2}));
  EXPECT_EQ(active_unit, (unsigned)GL_TEXTURE0_ARB);
  EXPECT_EQ(calls.back().what, "active");
  p_glActiveTextureARB(GL_TEXTURE0_ARB + 1);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  p_glActiveTextureARB(GL_TEXTURE0_ARB);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(Recorded, BindsOnlyOnChange)
{
  ram.vram[61] = ram.vram[62] = 16;   // booked as if loaded
  OGL_setstate(3, 1, 5, 7, 9, 11, 13);
  calls.clear();
  OGL_bindtex(61, 1);
  OGL_bindtex(61, 1);
  EXPECT_EQ(count("bind", 61), 1);
  OGL_bindtex(62, 1);
  EXPECT_EQ(count("bind", 62), 1);
  EXPECT_EQ(count("active"), 0);

  // With two units a bind on unit 2 activates it and comes back to unit 1.
  OGL_setstate(3, 2, 5, 7, 9, 11, 13);
  calls.clear();
  OGL_bindtex(61, 2);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].what, "active");
  EXPECT_EQ(calls[0].arg, (unsigned)GL_TEXTURE0_ARB + 1);
  EXPECT_EQ(calls[1].what, "bind");
  EXPECT_EQ(calls[1].unit, (unsigned)GL_TEXTURE0_ARB + 1);
  EXPECT_EQ(calls[2].arg, (unsigned)GL_TEXTURE0_ARB);
  calls.clear();
  OGL_bindtex(61, 2);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(o_tex[2], 61);
}

// ===========================================================================
// Fatal texture binds
// ===========================================================================

static void expect_fatal_logged(const char* text)
{
  EXPECT_NE(error_out().find(text), std::string::npos) << "Error.out lacks: " << text;
}

TEST(BindAlerts, UnloadedTexture)
{
  EXPECT_EXIT(OGL_bindtex(77, 1), ::testing::ExitedWithCode(1), "Trying to bind an un-inited tex!");
  expect_fatal_logged("Trying to bind an un-inited tex!");
}

TEST(BindAlerts, UnitAndIndexOutOfRange)
{
  ram.vram[5] = 3;
  EXPECT_EXIT(OGL_bindtex(5, 0), ::testing::ExitedWithCode(1), "Too many texture units requested!");
  expect_fatal_logged("Too many texture units requested!");
  EXPECT_EXIT(OGL_bindtex(5, 5), ::testing::ExitedWithCode(1), "Too many texture units requested!");
  EXPECT_EXIT(OGL_bindtex(4894, 1), ::testing::ExitedWithCode(1), "Too many textures requested!");
  expect_fatal_logged("Too many textures requested!");
  EXPECT_EXIT(OGL_bindtex(-1, 1), ::testing::ExitedWithCode(1), "Too many textures requested!");
}

TEST(BindAlerts, PluginBindingSkipsTheChecks)
{
  gPluginBinding = 1;
  OGL_bindtex(78, 1);
  gPluginBinding = 0;
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 78);
}

// ===========================================================================
// Colours
// ===========================================================================

class Colours : public ::testing::Test {
 protected:
  void TearDown() override
  {
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
    rgb_gload = 1;
    to_array = 0;
  }
};

TEST_F(Colours, IndexColourRules)
{
  r_manual_lighting = 0.5f;
  g_manual_lighting = 0.6f;
  b_manual_lighting = 0.7f;
  rgb_gload = 0.8f;
  struct { int index; float alpha; float r, g, b, a; } cases[] = {
    {24, 0.5f, 0, 0, 0, 0.5f},                   // black at half alpha
    {0, 1.0f, 0.4f, 0.48f, 0.56f, 1},            // lit white: manual lighting and brightness
    {48, 1.0f, 0, 0, 0.8f * 0.7f * 0.8f, 1},     // the last lit colour
    {61, 1.0f, 0.8f, 0.8f, 0.8f, 1},             // white, brightness only
    {50, 0.995f, 0, 0.72f, 0, 1},                // alpha above 0.99 is opaque
    {7, 0.99f, 0.4f, 0, 0, 0.99f},
  };
  for (auto& c : cases) {
    OGL_setcolorINDEX(c.index, c.alpha);
    float got[4];
    current_colour(got);
    EXPECT_NEAR(got[0], c.r, 1e-5) << c.index;
    EXPECT_NEAR(got[1], c.g, 1e-5) << c.index;
    EXPECT_NEAR(got[2], c.b, 1e-5) << c.index;
    EXPECT_NEAR(got[3], c.a, 1e-5) << c.index;
  }
}

TEST_F(Colours, RGBAWithAndWithoutLighting)
{
  r_manual_lighting = 0.5f;
  g_manual_lighting = 0.6f;
  b_manual_lighting = 0.7f;
  rgb_gload = 0.8f;
  float got[4];
  OGL_setcolorRGBA(1, 1, 1, 0.3f, 0);
  current_colour(got);
  EXPECT_NEAR(got[0], 0.4f, 1e-5);
  EXPECT_NEAR(got[2], 0.56f, 1e-5);
  EXPECT_NEAR(got[3], 0.3f, 1e-5);
  OGL_setcolorRGBA(1, 0.5f, 0, 0.3f, 1);
  current_colour(got);
  EXPECT_NEAR(got[0], 0.8f, 1e-5);
  EXPECT_NEAR(got[1], 0.4f, 1e-5);
  EXPECT_NEAR(got[3], 0.3f, 1e-5);
}

TEST_F(Colours, SoftwareModeRecordsBytesOnly)
{
  glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
  to_array = 1;
  rgb_gload = 0.5f;     // not applied to the bytes
  OGL_setcolorINDEX(31, 1.0f);
  EXPECT_EQ(current_rgb[0], 168);
  EXPECT_EQ(current_rgb[1], 112);
  EXPECT_EQ(current_rgb[2], 56);
  float got[4];
  current_colour(got);
  EXPECT_NEAR(got[0], 0.1f, 1e-5);
  EXPECT_NEAR(got[3], 0.4f, 1e-5);
}

TEST_F(Colours, Spectrum)
{
  struct { float v, r, g, b; } cases[] = {
    {-0.5f, 0, 0, 0}, {0, 0, 0, 0}, {0.25f, 1, 0.16f, 0.04f}, {0.5f, 1, 1, 0},
    {1.0f, 0.8f, 0, 0.8f}, {3.0f, 0.8f, 0, 0.8f},
  };
  for (auto& c : cases) {
    OGL_spectrum_rgb(c.v);
    float got[4];
    current_colour(got);
    EXPECT_NEAR(got[0], c.r, 1e-4) << c.v;
    EXPECT_NEAR(got[1], c.g, 1e-4) << c.v;
    EXPECT_NEAR(got[2], c.b, 1e-4) << c.v;
    EXPECT_NEAR(got[3], 1, 1e-6) << c.v;
  }
  rgb_gload = 0.5f;
  OGL_spectrum_rgb(0.5f);
  float got[4];
  current_colour(got);
  EXPECT_NEAR(got[0], 0.5f, 1e-5);
  EXPECT_NEAR(got[1], 0.5f, 1e-5);
}

TEST(Table, StartValues)
{
  EXPECT_FLOAT_EQ(col_rgb[31][0], 0.66f);
  EXPECT_FLOAT_EQ(col_rgb[111][1], 0.3f);
  for (int i : {60, 97, 105, 109, 112, 113})
    EXPECT_EQ(col_rgb[i][0] + col_rgb[i][1] + col_rgb[i][2], 0) << i;
}

// ===========================================================================
// Projection, scissor, polygon offset, specular
// ===========================================================================

class Projection : public ::testing::Test {
 protected:
  float xres, yres, scale, xoff, yoff;
  void SetUp() override
  {
    xres = mnw.xres;
    yres = mnw.yres;
    scale = mnw.xy_scale;
    xoff = mnw.xoff;
    yoff = mnw.yoff;
  }
  void TearDown() override
  {
    mnw.xres = xres;
    mnw.yres = yres;
    mnw.xy_scale = scale;
    mnw.xoff = xoff;
    mnw.yoff = yoff;
    mnw.win_x = mnw.win_y = 0;
    OGL_scissors_end();
    OGL_poly_offset(0);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  }
};

TEST_F(Projection, ScreenUnitsOnALargerWindow)
{
  mnw.xres = 1280;
  mnw.yres = 960;
  mnw.xy_scale = 1.25f;
  mnw.xoff = mnw.yoff = 0;
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  GLfloat p[16];
  glGetFloatv(GL_PROJECTION_MATRIX, p);
  // (1024, 768) lands on the top-right corner, (0, 0) on the bottom-left.
  EXPECT_NEAR(p[0] * 1024 + p[12], 1, 1e-5);
  EXPECT_NEAR(p[5] * 768 + p[13], 1, 1e-5);
  EXPECT_NEAR(p[12], -1, 1e-5);
  GLint v[4];
  glGetIntegerv(GL_VIEWPORT, v);
  EXPECT_EQ(v[2], 1280);
  EXPECT_EQ(v[3], 960);
}

TEST_F(Projection, ThreeDViewFollowsTheViewportAspect)
{
  OGL_viewport(3, -1, -1, 1, 1, 100, 50, 612, 434, 2, 1000, 1);
  GLint v[4];
  glGetIntegerv(GL_VIEWPORT, v);
  EXPECT_EQ(v[0], 100);
  EXPECT_EQ(v[1], 50);
  EXPECT_EQ(v[2], 512);
  EXPECT_EQ(v[3], 384);
  GLfloat p[16];
  glGetFloatv(GL_PROJECTION_MATRIX, p);
  EXPECT_NEAR(p[0], 1.0f, 1e-5);          // 2n / (r - l) with r = n
  EXPECT_NEAR(p[5], 1.0f / 0.75f, 1e-4);  // vertical extent scaled by H / W
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  EXPECT_FLOAT_EQ(m[0], 1);
  EXPECT_FLOAT_EQ(m[12], 0);
}

TEST_F(Projection, ScissorsPolygonOffsetSpecular)
{
  mnw.win_x = 10;
  mnw.win_y = 20;
  OGL_scissors(5, 6, 100.7f, 50.2f);
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_EQ(box[0], 15);
  EXPECT_EQ(box[1], 26);
  EXPECT_EQ(box[2], 100);
  EXPECT_EQ(box[3], 50);
  OGL_scissors_end();
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

  OGL_poly_offset(2);
  EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
  GLfloat f = 0, u = 1;
  glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &f);
  glGetFloatv(GL_POLYGON_OFFSET_UNITS, &u);
  EXPECT_FLOAT_EQ(f, -10);
  EXPECT_FLOAT_EQ(u, 0);
  OGL_poly_offset(0);
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));

  rgb_gload = 0.8f;
  OGL_setspec(0.5f);
  rgb_gload = 1;
  GLfloat spec[4], shine = 0;
  glGetLightfv(GL_LIGHT0, GL_SPECULAR, spec);
  EXPECT_NEAR(spec[0], 0.4f, 1e-5);
  EXPECT_NEAR(spec[3], 1, 1e-5);
  glGetMaterialfv(GL_FRONT, GL_SHININESS, &shine);
  EXPECT_FLOAT_EQ(shine, 128);
}

// ===========================================================================
// Software drawing into scratch_array
// ===========================================================================

class Software : public ::testing::Test {
 protected:
  void SetUp() override
  {
    memset(scratch_array, 0, SCRATCH_BYTES);
    mnw.win_x = mnw.win_y = 0;
    to_array = 1;
  }
  void TearDown() override
  {
    to_array = 0;
    mnw.win_x = mnw.win_y = 0;
  }
  static const unsigned char* px(int c, int r) { return scratch_array + ((size_t)r * 1024 + c) * 4; }
  static bool set_px(int c, int r) { return px(c, r)[3] == 255; }
  static int count_set()
  {
    int n = 0;
    for (size_t i = 3; i < SCRATCH_BYTES; i += 4) n += scratch_array[i] == 255;
    return n;
  }
};

TEST_F(Software, HorizontalLineSetsEveryPixelOfItsLength)
{
  OGL_line(31, 1.0f, 10, 20, 13, 20);
  for (int c = 10; c <= 13; c++) {
    EXPECT_TRUE(set_px(c, 20)) << c;
    EXPECT_EQ(px(c, 20)[0], 168);
    EXPECT_EQ(px(c, 20)[1], 112);
    EXPECT_EQ(px(c, 20)[2], 56);
  }
  EXPECT_EQ(count_set(), 4);
}

TEST_F(Software, LineRoundsHalvesAwayFromZero)
{
  // A diagonal from (0, 0) to (3, 3): steps of (0.707, 0.707), rounded.
  OGL_line(0, 1.0f, 0, 0, 3, 3);
  const int expect[][2] = {{0, 0}, {1, 1}, {1, 1}, {2, 2}, {3, 3}};
  for (auto& e : expect) EXPECT_TRUE(set_px(e[0], e[1])) << e[0] << "," << e[1];
  EXPECT_EQ(count_set(), 4);
  memset(scratch_array, 0, SCRATCH_BYTES);
  OGL_line(0, 1.0f, 7.5f, 8.4f, 7.5f, 8.4f);   // no length: the start pixel only
  EXPECT_TRUE(set_px(8, 8));
  EXPECT_EQ(count_set(), 1);
}

TEST_F(Software, FillRectBounds)
{
  OGL_fillrect(7, 1.0f, 10.4f, 20.6f, 2.0f, 1.0f);
  EXPECT_TRUE(set_px(10, 21));
  EXPECT_TRUE(set_px(11, 21));
  EXPECT_EQ(count_set(), 2);
  EXPECT_EQ(px(10, 21)[0], 255);
  EXPECT_EQ(px(10, 21)[1], 0);

  memset(scratch_array, 0, SCRATCH_BYTES);
  OGL_fillrect(7, 1.0f, 50, 50, -10, 10);   // negative width: nothing
  OGL_fillrect(7, 1.0f, 50, 50, 10, -10);
  EXPECT_EQ(count_set(), 0);
}

TEST_F(Software, FrameOriginIsAdded)
{
  mnw.win_x = 100;
  mnw.win_y = 200;
  OGL_fillrect(7, 1.0f, 1, 2, 1, 1);
  EXPECT_TRUE(set_px(101, 202));
  EXPECT_EQ(count_set(), 1);
}

TEST_F(Software, DrawingOutsideTheBufferIsDropped)
{
  OGL_fillrect(7, 1.0f, -5, -5, 10, 10);
  EXPECT_EQ(count_set(), 25);
  EXPECT_TRUE(set_px(0, 0));
  EXPECT_TRUE(set_px(4, 4));

  memset(scratch_array, 0, SCRATCH_BYTES);
  OGL_fillrect(7, 1.0f, 1020, 1020, 100, 100);
  EXPECT_EQ(count_set(), 16);

  memset(scratch_array, 0, SCRATCH_BYTES);
  OGL_line(7, 1.0f, -100, 5, 2000, 5);
  EXPECT_EQ(count_set(), 1024);
  EXPECT_TRUE(set_px(1023, 5));

  memset(scratch_array, 0, SCRATCH_BYTES);
  OGL_line(7, 1.0f, 5, 5, 1e9f, 5);         // no hang, no write past the end
  OGL_line(7, 1.0f, 5, 6, NAN, 5);
  OGL_fillrect(7, 1.0f, 1e30f, 0, 1e30f, 5);
  EXPECT_TRUE(set_px(1023, 5));
}

// ===========================================================================
// 2-D primitives through GL
// ===========================================================================

class Draw2D : public ::testing::Test {
 protected:
  void SetUp() override { clear_frame(); }
  void TearDown() override
  {
    mnw.win_x = mnw.win_y = 0;
    rgb_gload = 1;
  }
};

TEST_F(Draw2D, FilledRectangleInProgramUnits)
{
  mnw.win_x = 10;
  mnw.win_y = 5;
  OGL_fillrect(7, 1.0f, 100, 100, 50, 20);
  EXPECT_TRUE(px_is(read_px(110, 105), 255, 0, 0));
  EXPECT_TRUE(px_is(read_px(159, 124), 255, 0, 0));
  EXPECT_TRUE(px_is(read_px(109, 110), 0, 0, 0));
  EXPECT_TRUE(px_is(read_px(160, 110), 0, 0, 0));
  EXPECT_TRUE(px_is(read_px(120, 125), 0, 0, 0));

  OGL_fillrect(6, 0.5f, 300, 300, 10, 10);   // blended: half green over black
  EXPECT_TRUE(px_is(read_px(315, 310), 0, 128, 0, 2));

  OGL_fillrect(7, 1.0f, 400, 400, -20, 10);  // negative width: culled
  EXPECT_TRUE(px_is(read_px(390, 405), 0, 0, 0));
}

TEST_F(Draw2D, LinesAndBlending)
{
  OGL_line(7, 1.0f, 10, 20, 20, 20);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(px_is(read_px(15, 20), 255, 0, 0));
  EXPECT_TRUE(px_is(read_px(15, 21), 0, 0, 0));
  EXPECT_TRUE(px_is(read_px(15, 19), 0, 0, 0));
  OGL_line(6, 0.5f, 10, 40, 20, 40);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(px_is(read_px(15, 40), 0, 128, 0, 2));
}

TEST_F(Draw2D, FrameRectangleAndCircle)
{
  OGL_framerect(7, 1.0f, 200, 200, 40, 30);
  EXPECT_TRUE(px_is(read_px(200, 215), 255, 0, 0));
  EXPECT_TRUE(px_is(read_px(240, 215), 255, 0, 0));
  EXPECT_TRUE(px_is(read_px(220, 200), 255, 0, 0));
  EXPECT_TRUE(px_is(read_px(220, 230), 255, 0, 0));
  EXPECT_TRUE(px_is(read_px(220, 215), 0, 0, 0));

  OGL_framecircle(6, 500, 400, 50);
  EXPECT_TRUE(px_is(read_px(500, 450), 0, 255, 0));
  EXPECT_TRUE(px_is(read_px(550, 400), 0, 255, 0));
  EXPECT_TRUE(px_is(read_px(500, 350), 0, 255, 0));
  EXPECT_TRUE(px_is(read_px(500, 400), 0, 0, 0));
}

TEST_F(Draw2D, GrayRectangleDarkens)
{
  clear_frame(1, 1, 1);
  OGL_grayrect(10, 10, 100, 100, 0.5f);
  EXPECT_TRUE(px_is(read_px(50, 50), 128, 128, 128, 2));
  EXPECT_TRUE(px_is(read_px(105, 50), 255, 255, 255));
}

// Loads a solid or patterned texture through the real upload, nearest-filtered.
static void load_test_texture(int index, int w, int h, const std::function<rgb_px(int, int)>& c)
{
  for (int r = 0; r < h; r++)
    for (int col = 0; col < w; col++) {
      rgb_px p = c(r, col);
      unsigned char* d = scratch_array + ((size_t)r * w + col) * 4;
      d[0] = (unsigned char)p.r;
      d[1] = (unsigned char)p.g;
      d[2] = (unsigned char)p.b;
      d[3] = 255;
    }
  OGL_load_tex("test", index, 0, GL_RGBA, w, h, scratch_array);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TEST_F(Draw2D, TexturedQuad)
{
  load_test_texture(60, 2, 2, [](int r, int c) {
    return rgb_px{c ? 255 : 0, r ? 255 : 0, 0};
  });
  mnw.win_x = 100;
  OGL_2dquad(60, 61, 1.0f, 200, 200, 0, 0, 200, 264, 0, 1, 264, 264, 1, 1, 264, 200, 1, 0, 1, 7, 9);
  EXPECT_TRUE(px_is(read_px(310, 210), 0, 0, 0));
  EXPECT_TRUE(px_is(read_px(355, 210), 255, 0, 0));
  EXPECT_TRUE(px_is(read_px(310, 255), 0, 255, 0));
  EXPECT_TRUE(px_is(read_px(355, 255), 255, 255, 0));

  // Index 0 binds nothing and draws with what unit 1 holds.
  load_test_texture(63, 1, 1, [](int, int) { return rgb_px{0, 0, 255}; });
  OGL_2dquad(0, 61, 1.0f, 400, 200, 0, 0, 400, 264, 0, 1, 464, 264, 1, 1, 464, 200, 1, 0, 1, 7, 9);
  EXPECT_TRUE(px_is(read_px(530, 230), 0, 0, 255));
}

// A square of textured quad from x to x + w at y 100..140.
static void square(int tex, int colour, float x, float w)
{
  OGL_2dquad(tex, colour, 1.0f, x, 100, 0, 0, x, 140, 0, 1, x + w, 140, 1, 1, x + w, 100, 1, 0, 1,
             ATEST_ON, BLEND_OFF);
}

TEST_F(Draw2D, QuadRunsDrawLaterButInTheOrderGiven)
{
  load_test_texture(64, 1, 1, [](int, int) { return rgb_px{255, 255, 255}; });
  load_test_texture(65, 1, 1, [](int, int) { return rgb_px{255, 255, 255}; });
  {
    OGL_quad_runs runs;
    square(64, 7, 100, 40);   // red
    square(65, 6, 120, 40);   // green over it
    square(64, 9, 150, 40);   // blue over the green: not with the red
    square(64, 9, 300, 40);   // apart from everything: with the red
    EXPECT_TRUE(px_is(read_px(110, 110), 0, 0, 0)) << "kept until the scope ends";
    // Other drawing comes after what was kept before it.
    square(64, 7, 400, 40);
    OGL_fillrect(8, 1.0f, 410, 100, 20, 40);   // yellow
    square(65, 6, 415, 10);
  }
  EXPECT_TRUE(px_is(read_px(110, 110), 255, 0, 0));
  EXPECT_TRUE(px_is(read_px(130, 110), 0, 255, 0));
  EXPECT_TRUE(px_is(read_px(155, 110), 0, 0, 255));
  EXPECT_TRUE(px_is(read_px(175, 110), 0, 0, 255));
  EXPECT_TRUE(px_is(read_px(320, 110), 0, 0, 255));
  EXPECT_TRUE(px_is(read_px(405, 110), 255, 0, 0));
  EXPECT_TRUE(px_is(read_px(412, 110), 255, 255, 0));
  EXPECT_TRUE(px_is(read_px(420, 110), 0, 255, 0));
  // Closed: drawn at once again.
  square(65, 9, 600, 20);
  EXPECT_TRUE(px_is(read_px(610, 110), 0, 0, 255));
}

// Overlapping blended and opaque rectangles, frames, lines and textured
// squares, where any change of order between overlapping ones shows.
static void shapes_scene()
{
  OGL_fillrect(7, 0.5f, 100, 100, 60, 40);   // red, half
  OGL_line(6, 1.0f, 90, 120, 170, 120);      // green across it
  OGL_fillrect(9, 0.5f, 130, 110, 60, 30);   // blue, half, over both
  OGL_framerect(8, 1.0f, 95, 95, 100, 55);   // yellow round them
  OGL_line(6, 1.0f, 150, 90, 150, 150);      // green down through all
  square(64, 9, 300, 40);                    // apart: blue square
  OGL_fillrect(7, 0.5f, 310, 105, 20, 20);   // red, half, over it
  OGL_line(6, 0.5f, 290, 115, 350, 115);     // green, half, over both
  OGL_framerect(6, 0.5f, 305, 100, 30, 30);  // green frame, half
  square(64, 7, 320, 10);                    // red square over the lot
}

static std::vector<unsigned char> scene_pixels()
{
  std::vector<unsigned char> px(280 * 80 * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(80, 80, 280, 80, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

TEST_F(Draw2D, ShapeRunsKeepLinesAndRectanglesAndGiveThePictureDrawnInOrder)
{
  load_test_texture(64, 1, 1, [](int, int) { return rgb_px{255, 255, 255}; });
  shapes_scene();
  const std::vector<unsigned char> one_by_one = scene_pixels();
  clear_frame();
  {
    OGL_shape_runs runs;
    shapes_scene();
    EXPECT_TRUE(px_is(read_px(110, 105), 0, 0, 0)) << "kept until the scope ends";
    EXPECT_TRUE(px_is(read_px(92, 120), 0, 0, 0)) << "lines kept too";
  }
  EXPECT_TRUE(scene_pixels() == one_by_one);
  EXPECT_TRUE(px_is(read_px(92, 120), 0, 255, 0));
  // A plain quad-run scope keeps no line: it is drawn at once.
  clear_frame();
  {
    OGL_quad_runs runs;
    OGL_line(6, 1.0f, 90, 120, 170, 120);
    EXPECT_TRUE(px_is(read_px(92, 120), 0, 255, 0));
  }
}

// Polygons GL was given while `draw` ran, counted in feedback mode.
static int polygons_of(const std::function<void()>& draw)
{
  static GLfloat buf[4096];
  glFeedbackBuffer(4096, GL_2D, buf);
  glRenderMode(GL_FEEDBACK);
  draw();
  const int n = glRenderMode(GL_RENDER);
  int polygons = 0;
  for (int i = 0; i < n;) {
    const int token = (int)buf[i++];
    if (token != GL_POLYGON_TOKEN) break;
    const int count = (int)buf[i++];
    i += 2 * count;
    polygons++;
  }
  return polygons;
}

// A kept quad under the alpha test whose filter reads only clear texels is
// left out; one that can read a texel with ink (beyond its coordinates
// under a linear filter, or across the texture's wrapping edge), or that
// draws clear texels without the alpha test, is drawn as before.  New
// texels are read again.
TEST_F(Draw2D, QuadsReadingOnlyClearTexelsAreLeftOut)
{
  // Clear blue everywhere; white ink in texels 100..103 and 508..511 of
  // rows 100..103, and in ink_s0..ink_s1 of those rows.
  auto load = [](int ink_s0, int ink_s1) {
    for (int r = 0; r < 512; r++)
      for (int c = 0; c < 512; c++) {
        unsigned char* d = scratch_array + ((size_t)r * 512 + c) * 4;
        const bool ink = r >= 100 && r <= 103 && ((c >= 100 && c <= 103) || c >= 508 || (c >= ink_s0 && c <= ink_s1));
        d[0] = d[1] = d[3] = ink ? 255 : 0;
        d[2] = 255;
      }
    OGL_load_tex("ink", 66, 0, GL_RGBA, 512, 512, scratch_array);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  };
  struct {
    const char* what;
    float s0, s1, w;   // texels across, over w pixels
    int alpha_test, triangles;   // a quad is two in feedback
    rgb_px first;                // the quad's first pixel
  } cases[] = {
      {"clear texels", 200, 210, 10, ATEST_ON, 0, {0, 0, 0}},
      {"ink a texel beyond, magnified", 104, 114, 20, ATEST_ON, 2, {64, 64, 255}},
      {"clear texels, no alpha test", 200, 210, 10, ATEST_OFF, 2, {0, 0, 255}},
      {"across the wrapping edge", -4, 0, 8, ATEST_ON, 2, {191, 191, 255}},
  };
  load(-1, -1);
  for (auto& c : cases) {
    auto quad = [&] {
      OGL_quad_runs runs;
      const float a = c.s0 / 512, b = c.s1 / 512, t0 = 100.0f / 512, t1 = 102.0f / 512;
      OGL_2dquad(66, 61, 1.0f, 300, 100, a, t0, 300, 102, a, t1, 300 + c.w, 102, b, t1, 300 + c.w, 100, b,
                 t0, 1, c.alpha_test, BLEND_OFF);
    };
    clear_frame();
    EXPECT_EQ(polygons_of(quad), c.triangles) << c.what;
    quad();
    EXPECT_TRUE(px_is(read_px(300, 100), c.first.r, c.first.g, c.first.b, 6)) << c.what;
  }
  // Ink where the first quad reads: drawn now.
  load(200, 210);
  clear_frame();
  {
    OGL_quad_runs runs;
    OGL_2dquad(66, 61, 1.0f, 300, 100, 200.0f / 512, 100.0f / 512, 300, 102, 200.0f / 512, 102.0f / 512, 310,
               102, 210.0f / 512, 102.0f / 512, 310, 100, 210.0f / 512, 100.0f / 512, 1, ATEST_ON, BLEND_OFF);
  }
  EXPECT_TRUE(px_is(read_px(305, 100), 255, 255, 255)) << "after the reload";
}

// A run whose quads are all white gives the texels themselves, as the
// modulating texture mode does, and leaves the mode as it found it; a run
// with another colour, or under another mode, keeps what that mode gives.
TEST_F(Draw2D, WhiteQuadRunsGiveTheTexelsAndKeepTheTextureMode)
{
  for (int k = 0; k < 16; k++) {
    unsigned char* d = scratch_array + k * 4;
    d[0] = 200, d[1] = 120, d[2] = 40, d[3] = 255;
  }
  OGL_load_tex("tint", 66, 0, GL_RGBA, 4, 4, scratch_array);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  struct {
    const char* what;
    GLint mode;
    int second;   // colour of a second quad in the run, -1 none
    rgb_px first, other;
  } cases[] = {
      {"white", GL_MODULATE, -1, {200, 120, 40}, {0, 0, 0}},
      {"white and red", GL_MODULATE, 7, {200, 120, 40}, {200, 0, 0}},
      {"white, adding", GL_ADD, -1, {255, 255, 255}, {0, 0, 0}},
  };
  for (auto& c : cases) {
    clear_frame();
    OGL_setstate(3, 1, 5, 7, 9, 11, 13);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, c.mode);
    {
      OGL_quad_runs runs;
      OGL_2dquad(66, 61, 1.0f, 100, 100, 0, 0, 100, 110, 0, 1, 110, 110, 1, 1, 110, 100, 1, 0, 1, ATEST_OFF,
                 BLEND_OFF);
      if (c.second >= 0)
        OGL_2dquad(66, c.second, 1.0f, 200, 100, 0, 0, 200, 110, 0, 1, 210, 110, 1, 1, 210, 100, 1, 0, 1,
                   ATEST_OFF, BLEND_OFF);
    }
    GLint after = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &after);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    EXPECT_EQ(after, c.mode) << c.what;
    EXPECT_TRUE(px_is(read_px(105, 105), c.first.r, c.first.g, c.first.b, 1)) << c.what;
    EXPECT_TRUE(px_is(read_px(205, 105), c.other.r, c.other.g, c.other.b, 1)) << c.what;
  }
}

// A run is sent as one array draw: the caller's own vertex arrays and the
// current colour and coordinates afterwards are as quads sent one vertex
// at a time would leave them.
TEST_F(Draw2D, QuadRunsLeaveTheCallersArraysAndTheLastColourAndCoordinates)
{
  load_test_texture(64, 1, 1, [](int, int) { return rgb_px{255, 255, 255}; });
  const float mine[4] = {1, 2, 3, 4};
  glVertexPointer(2, GL_FLOAT, 0, mine);
  glEnableClientState(GL_VERTEX_ARRAY);
  {
    OGL_quad_runs runs;
    square(64, 7, 100, 20);   // red, then blue in the same run
    OGL_2dquad(64, 9, 1.0f, 200, 100, 0.25f, 0.5f, 200, 120, 0.25f, 1, 220, 120, 1, 1, 220, 100, 0.75f,
               0.125f, 1, ATEST_ON, BLEND_OFF);
  }
  GLvoid* pointer = nullptr;
  glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
  EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_EQ(pointer, (const void*)mine);
  EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
  glDisableClientState(GL_VERTEX_ARRAY);
  GLfloat colour[4], tc[4], blue[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, tc);
  OGL_setcolorINDEX(9, 1.0f);
  glGetFloatv(GL_CURRENT_COLOR, blue);
  for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(colour[i], blue[i]) << i;
  EXPECT_FLOAT_EQ(tc[0], 0.75f);
  EXPECT_FLOAT_EQ(tc[1], 0.125f);
  EXPECT_TRUE(px_is(read_px(110, 110), 255, 0, 0));
  EXPECT_TRUE(px_is(read_px(210, 110), 0, 0, 255));
  // A colour array left on by other drawing does not feed a run of one
  // colour.
  const float black[32] = {};
  glColorPointer(4, GL_FLOAT, 0, black);
  glEnableClientState(GL_COLOR_ARRAY);
  {
    OGL_quad_runs runs;
    square(64, 7, 300, 20);
  }
  EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
  EXPECT_TRUE(px_is(read_px(310, 110), 255, 0, 0));
  // Nor a white run, which takes the current colour under the replacing
  // mode: on a texture of alpha alone that colour is the pixel's.
  unsigned char opaque = 255;
  OGL_load_tex("test", 66, 0, GL_ALPHA, 1, 1, &opaque);
  {
    OGL_quad_runs runs;
    square(66, 61, 400, 20);
  }
  EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
  glDisableClientState(GL_COLOR_ARRAY);
  EXPECT_TRUE(px_is(read_px(410, 110), 255, 255, 255));
}

// With a buffer object bound for vertex arrays, as a plugin may leave it,
// a run still draws its own quads and leaves the binding.
TEST_F(Draw2D, QuadRunsDrawTheirOwnQuadsWithAnArrayBufferBound)
{
  auto gen = (PFNGLGENBUFFERSPROC)glXGetProcAddressARB((const GLubyte*)"glGenBuffers");
  auto bind = (PFNGLBINDBUFFERPROC)glXGetProcAddressARB((const GLubyte*)"glBindBuffer");
  auto data = (PFNGLBUFFERDATAPROC)glXGetProcAddressARB((const GLubyte*)"glBufferData");
  auto drop = (PFNGLDELETEBUFFERSPROC)glXGetProcAddressARB((const GLubyte*)"glDeleteBuffers");
  ASSERT_TRUE(gen && bind && data && drop);
  load_test_texture(64, 1, 1, [](int, int) { return rgb_px{255, 255, 255}; });
  GLuint buffer = 0;
  gen(1, &buffer);
  bind(GL_ARRAY_BUFFER, buffer);
  std::vector<float> junk(1 << 16, 5000.0f);   // far outside the window
  data(GL_ARRAY_BUFFER, (GLsizeiptr)(junk.size() * sizeof(float)), junk.data(), GL_STATIC_DRAW);
  {
    OGL_quad_runs runs;
    square(64, 7, 100, 20);
    square(64, 9, 200, 20);
  }
  GLint bound = 0;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
  bind(GL_ARRAY_BUFFER, 0);
  drop(1, &buffer);
  EXPECT_EQ(bound, (GLint)buffer);
  EXPECT_TRUE(px_is(read_px(110, 110), 255, 0, 0));
  EXPECT_TRUE(px_is(read_px(210, 110), 0, 0, 255));
}

TEST_F(Draw2D, MultiTextureCoordinates)
{
  GLfloat tc[4];
  OGL_setstate(3, 0, 5, 7, 9, 11, 13);
  glTexCoord2f(0.9f, 0.9f);
  OGL_multi_st(0.25f, 0.5f);
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, tc);
  EXPECT_FLOAT_EQ(tc[0], 0.9f) << "no unit enabled: nothing sent";

  OGL_setstate(3, 1, 5, 7, 9, 11, 13);
  OGL_multi_st(0.25f, 0.5f);
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, tc);
  EXPECT_FLOAT_EQ(tc[0], 0.25f);
  EXPECT_FLOAT_EQ(tc[1], 0.5f);

  OGL_setstate(3, 2, 5, 7, 9, 11, 13);
  const float st[2] = {0.75f, 0.125f};
  OGL_multi_stv(st);
  for (unsigned int u = 0; u < 2; u++) {
    p_glActiveTextureARB(GL_TEXTURE0_ARB + u);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, tc);
    EXPECT_FLOAT_EQ(tc[0], 0.75f) << u;
    EXPECT_FLOAT_EQ(tc[1], 0.125f) << u;
  }
  p_glActiveTextureARB(GL_TEXTURE0_ARB);
  OGL_setstate(3, 0, 5, 7, 9, 11, 13);
}

static void load_tiles()
{
  for (int k = 0; k < 12; k++)
    load_test_texture(311 + k, 4, 4, [k](int, int) { return rgb_px{20 * k + 10, 100, 200}; });
}

TEST_F(Draw2D, BackgroundTiles)
{
  load_tiles();
  int top = mnw.top_win;
  mnw.top_win = 5;
  OGL_plot_background();
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 3; j++) {
      int k = i + 4 * j;
      EXPECT_TRUE(px_is(read_px(256 * i + 128, 256 * j + 128), 20 * k + 10, 100, 200))
          << "tile " << 311 + k;
    }
  // Flying with the transparent panel: tiles at 0.4 over what is there.
  clear_frame();
  mnw.top_win = 0;
  set.transpanel = 1;
  OGL_plot_background();
  set.transpanel = 0;
  EXPECT_TRUE(px_is(read_px(128, 128), 4, 40, 80, 2));
  mnw.top_win = top;
}

// A cockpit image opaque up to row 300 but for one clear texel there, and
// clear above but for one texel at (700, 450): the opaque rows the scene may
// leave out are counted from the image, and flying, the alpha-tested
// background shows the lone texel and keeps the frame under the clear ones.
TEST_F(Draw2D, BackgroundCountsItsOpaqueRowsFromTheImage)
{
  const int top = mnw.top_win;
  mnw.top_win = 5;   // the image in the scratch array is the one loaded
  for (int y = 0; y < 768; y++)
    for (int x = 0; x < 1024; x++) {
      unsigned char* d = scratch_array + ((size_t)y * 1024 + x) * 4;
      d[0] = (unsigned char)(x * 7), d[1] = (unsigned char)(y * 3), d[2] = (unsigned char)(x + y);
      d[3] = y < 301 ? 255 : 0;
    }
  scratch_array[(300 * 1024 + 37) * 4 + 3] = 0;
  scratch_array[(450 * 1024 + 700) * 4 + 3] = 255;
  MACIBM_update_back_texes();
  EXPECT_EQ(KL_back_opaque_rows, 300);

  mnw.top_win = 0;
  set.transpanel = 0;
  clear_frame(0.2f, 0.6f, 0.4f);
  OGL_plot_background();
  // The lone texel is drawn, the clear rows keep the frame beneath.
  EXPECT_FALSE(px_near(read_px(700, 450), 51, 153, 102, 3));
  EXPECT_TRUE(px_is(read_px(700, 451), 51, 153, 102, 3));
  EXPECT_TRUE(px_is(read_px(37, 300), 51, 153, 102, 3));
  EXPECT_FALSE(px_near(read_px(37, 299), 51, 153, 102, 3));
  mnw.top_win = top;
}

TEST_F(Draw2D, BackgroundFillsTheMargins)
{
  load_tiles();
  float scale = mnw.xy_scale, xoff = mnw.xoff, yoff = mnw.yoff;
  int top = mnw.top_win;
  // A window with margins: 1088 x 816 units on 1024 x 768 pixels.
  mnw.xy_scale = 1024.0f / 1088.0f;
  mnw.xoff = 32;
  mnw.yoff = 48;
  mnw.top_win = 5;
  r_back = 255;
  g_back = 128;
  b_back = 0;
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  OGL_plot_background();
  EXPECT_TRUE(px_is(read_px(5, 400), 255, 128, 0, 2));      // left margin
  EXPECT_TRUE(px_is(read_px(512, 760), 255, 128, 0, 2));    // top margin
  EXPECT_TRUE(px_is(read_px(60, 30), 10, 100, 200));        // tile 311
  mnw.xy_scale = scale;
  mnw.xoff = xoff;
  mnw.yoff = yoff;
  mnw.top_win = top;
}

// The background leaves out what the alpha test would drop, and nothing
// else: an image mostly clear, with solid blocks, single texels on the
// tiles' and bands' edges and a scatter of others, shows every texel that
// has alpha and the frame beneath every one that has none; a blended
// (see-through) panel still draws every texel.
TEST_F(Draw2D, BackgroundDrawsEveryTexelWithAlphaAndLeavesTheClearOnes)
{
  const int top = mnw.top_win;
  mnw.top_win = 5;   // not flying: the image is the one put in the scratch array
  unsigned char* img = scratch_array;
  memset(img, 0, 1024 * 768 * 4);
  auto put = [&](int x, int y) {
    unsigned char* p = img + ((size_t)y * 1024 + x) * 4;
    p[0] = (unsigned char)(40 + x % 200), p[1] = (unsigned char)(30 + y % 220), p[2] = 90, p[3] = 255;
  };
  // Clear texels keep a colour of their own, so one drawn would show.
  for (int i = 0; i < 1024 * 768; i++) img[4 * i] = 250, img[4 * i + 1] = 5, img[4 * i + 2] = 250;
  for (int y = 0; y < 300; y++)
    for (int x = 0; x < 1024; x++) put(x, y);   // the panel below the coaming
  for (int y = 300; y < 340; y++)
    for (int x = 700; x < 1000; x++) put(x, y);   // a block crossing a tile edge
  const int dots[][2] = {{0, 767}, {1023, 767}, {255, 511}, {256, 512}, {511, 303}, {512, 304},
                         {3, 519}, {252, 527}, {767, 600}, {768, 607}, {1023, 340}, {600, 767}};
  for (const auto& d : dots) put(d[0], d[1]);
  unsigned int seed = 12345;
  for (int k = 0; k < 400; k++) {
    seed = seed * 1103515245u + 12345u;
    put((int)(seed >> 8) % 1024, 300 + (int)(seed >> 20) % 468);
  }
  std::vector<unsigned char> want(img, img + 1024 * 768 * 4);
  MACIBM_update_back_texes();

  auto check = [&](bool blended) {
    clear_frame(0, 0.5f, 1);
    set.transpanel = blended;
    mnw.top_win = blended ? 0 : 5;
    OGL_plot_background();
    set.transpanel = 0;
    mnw.top_win = 5;
    std::vector<unsigned char> got(1024 * 768 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, got.data());
    int wrong = 0, first = -1;
    for (int i = 0; i < 1024 * 768; i++) {
      const unsigned char* w = &want[4 * (size_t)i];
      int r = 0, g = 128, b = 255;
      if (w[3] && !blended) r = w[0], g = w[1], b = w[2];
      if (w[3] && blended) {
        r = (int)lroundf(w[0] * 0.4f), g = (int)lroundf(w[1] * 0.4f + 128 * 0.6f);
        b = (int)lroundf(w[2] * 0.4f + 255 * 0.6f);
      }
      const unsigned char* p = &got[4 * (size_t)i];
      if (abs(p[0] - r) > 2 || abs(p[1] - g) > 2 || abs(p[2] - b) > 2) {
        if (first < 0) first = i;
        wrong++;
      }
    }
    EXPECT_EQ(wrong, 0) << (blended ? "blended" : "alpha-tested") << ", first at x " << first % 1024
                        << " y " << first / 1024;
  };
  check(false);
  check(true);
  for (int k = 0; k < 12; k++) OGL_background_coverage(k, nullptr);
  mnw.top_win = top;
}

// Flying, the opaque rows come back frame after frame as they were drawn,
// over whatever the frame put beneath them, and the rows above keep the
// frame under their clear texels; a new tint or a new image shows at once.
TEST_F(Draw2D, BackgroundOpaqueRowsStayAsDrawnAndFollowTheirChanges)
{
  const int top = mnw.top_win;
  auto image = [](int shift) {
    mnw.top_win = 5;   // the image in the scratch array is the one loaded
    for (int y = 0; y < 768; y++)
      for (int x = 0; x < 1024; x++) {
        unsigned char* d = scratch_array + ((size_t)y * 1024 + x) * 4;
        d[0] = (unsigned char)(x * 7 + shift), d[1] = (unsigned char)(y * 3), d[2] = (unsigned char)(x + 2 * y);
        d[3] = y < 300 || (y < 420 && x % 5 == 0) ? 255 : 0;
      }
    MACIBM_update_back_texes();
    mnw.top_win = 0;
  };
  auto frame = [](float r, float g, float b) {
    clear_frame(r, g, b);
    OGL_plot_background();
    std::vector<unsigned char> px(1024 * 768 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  };
  // Pixels off the expected picture: the image (tinted by t) where it has
  // alpha, the clear colour c elsewhere.
  auto wrong = [](const std::vector<unsigned char>& px, int shift, const float* t, const int* c) {
    int n = 0;
    for (int y = 0; y < 768; y++)
      for (int x = 0; x < 1024; x++) {
        const bool ink = y < 300 || (y < 420 && x % 5 == 0);
        const int want[3] = {ink ? (int)lroundf((unsigned char)(x * 7 + shift) * t[0]) : c[0],
                             ink ? (int)lroundf((unsigned char)(y * 3) * t[1]) : c[1],
                             ink ? (int)lroundf((unsigned char)(x + 2 * y) * t[2]) : c[2]};
        const unsigned char* p = &px[((size_t)y * 1024 + x) * 4];
        n += abs(p[0] - want[0]) > 2 || abs(p[1] - want[1]) > 2 || abs(p[2] - want[2]) > 2;
      }
    return n;
  };
  set.transpanel = 0;
  image(0);
  ASSERT_EQ(KL_back_opaque_rows, 300);
  const float white[3] = {1, 1, 1};
  const int green[3] = {51, 153, 102}, blue[3] = {0, 0, 255};
  const std::vector<unsigned char> first = frame(0.2f, 0.6f, 0.4f);
  EXPECT_EQ(wrong(first, 0, white, green), 0) << "the first frame";
  const std::vector<unsigned char> second = frame(0, 0, 1);
  EXPECT_EQ(wrong(second, 0, white, blue), 0) << "the next frame, over another colour";
  EXPECT_TRUE(std::equal(first.begin(), first.begin() + 1024 * 300 * 4, second.begin()));
  // The cockpit lit red: the tint shows on the next frame.
  r_manual_lighting = 0.5f;
  const float red[3] = {0.5f, 1, 1};
  EXPECT_EQ(wrong(frame(0, 0, 1), 0, red, blue), 0) << "a new tint";
  r_manual_lighting = 1;
  EXPECT_EQ(wrong(frame(0, 0, 1), 0, white, blue), 0) << "the tint gone";
  // Another cockpit image.
  image(60);
  EXPECT_EQ(wrong(frame(0, 0, 1), 60, white, blue), 0) << "a new image";
  EXPECT_EQ(wrong(frame(0.2f, 0.6f, 0.4f), 60, white, green), 0) << "the new image, next frame";
  for (int k = 0; k < 12; k++) OGL_background_coverage(k, nullptr);
  mnw.top_win = top;
}

// Progress screens on the start-up screen, called back to back, against the
// same calls each made to repaint the whole window (a drawing set-up before
// each call means the back buffer may hold something else).  Each frame is
// read back and compared whole.  The messages cover one line, a wrapped
// line, a word longer than the box, a line break and none; the lamp starts
// again after a pause, runs past the row's end and starts again.  A picture
// with a clear texel is repainted whole each time.
static int g_scissor_enables;
static void count_scissor(unsigned int cap)
{
  if (cap == GL_SCISSOR_TEST) g_scissor_enables++;
  glEnable(cap);
}

TEST_F(Draw2D, ProgressScreensDrawnInPartsAreTheWholeScreens)
{
  if (!plat_present_by_copy()) GTEST_SKIP() << "the window system cannot present by a copy";
  const char* messages[] = {
      "Will init gen.",
      "Loading bitmap terrain:urban -90+90 -180+180:urban_block_a0_000_C4.",
      "Loading sound chatter_04.wav.",
      "Scanning_a_file_whose_name_has_no_break_and_runs_past_the_box_edge.env",
      "",
      "Two\nlines",
      "Will load region.",
  };
  const int n_msg = (int)(sizeof messages / sizeof messages[0]);
  // Pauses at calls 30 (lamp 30 lit) and 134 (every lamp lit).
  const int calls = 140;
  auto time_of = [](int i) { return 50.0f + 0.01f * (float)i + (i >= 30) + (i >= 134); };
  auto frame_hash = []() {
    static std::vector<unsigned char> px(1024 * 768 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char b : px) h = (h ^ b) * 0x100000001b3ULL;
    return h;
  };
  const int top = mnw.top_win;
  const float was_time = mnw.elapsed_time;
  for (bool opaque : {true, false}) {
    for (int y = 0; y < 768; y++)
      for (int x = 0; x < 1024; x++) {
        unsigned char* d = scratch_array + ((size_t)y * 1024 + x) * 4;
        d[0] = (unsigned char)(x * 7), d[1] = (unsigned char)(y * 3), d[2] = (unsigned char)(x + y);
        d[3] = (opaque || x != 100 || y != 60) ? 255 : 0;   // a clear texel under the box
      }
    mnw.top_win = 5;
    MACIBM_update_back_texes();
    mnw.top_win = -1;
    plot_init_lights = 1;
    std::vector<uint64_t> whole(calls), parts(calls);
    int scissors[2] = {0, 0};
    for (int run = 0; run < 2; run++) {
      clear_frame();
      mnw.top_win = -1;
      mnw.elapsed_time = 0;
      g_scissor_enables = 0;
      ogl_gl.Enable = count_scissor;
      for (int i = 0; i < calls; i++) {
        if (run == 0) OGL_setstate(3, 0, 5, 7, 9, 11, 13);
        mnw.elapsed_time = time_of(i);
        MACIBM_showinit(messages[i % n_msg]);
        (run == 0 ? whole : parts)[i] = frame_hash();
      }
      OGL_gl_reset();
      scissors[run] = g_scissor_enables;
    }
    plot_init_lights = 0;
    EXPECT_EQ(scissors[0], 0) << "opaque " << opaque;
    if (opaque) EXPECT_GE(scissors[1], calls - 2);
    else EXPECT_EQ(scissors[1], 0);
    for (int i = 0; i < calls; i++)
      EXPECT_EQ(parts[i], whole[i]) << "call " << i << " (opaque " << opaque << ")";
  }
  for (int k = 0; k < 12; k++) OGL_background_coverage(k, nullptr);
  mnw.top_win = top;
  mnw.elapsed_time = was_time;
}
