// The real window under Xvfb: a compatibility context, frames drawn and read
// back, and the program-unit mapping of window sizes and mouse positions.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "KL_GRAPH.h"
#include "Kl_MNW.h"
#include "test_support.h"

namespace fs = std::filesystem;

static int updates;
static unsigned char centre[3], outside[3];

// Paints a rectangle from (100, 100) to (300, 300) in program units and
// reads two pixels back before the swap.
void APPLICATION_update()
{
  updates++;
  // Untextured and unblended, whatever the start-up screens left switched on.
  OGL_setstate(3, 0, 5, 7, 9, 11, 13);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(0.0f, 1.0f, 0.0f);
  glBegin(GL_QUADS);
  glVertex2f(100, 100);
  glVertex2f(100, 300);
  glVertex2f(300, 300);
  glVertex2f(300, 100);
  glEnd();
  glReadPixels((int)(200 * mnw.xy_scale), (int)(200 * mnw.xy_scale), 1, 1, GL_RGB,
               GL_UNSIGNED_BYTE, centre);
  glReadPixels((int)(500 * mnw.xy_scale), (int)(500 * mnw.xy_scale), 1, 1, GL_RGB,
               GL_UNSIGNED_BYTE, outside);
}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

TEST(Window, OpensCompatibilityContextAndDraws)
{
  fs::path dir = fs::temp_directory_path() / ("kl_window_" + std::to_string(getpid()));
  make_data_folder(dir);
  fs::create_directories(dir / "prefs");
  plat_opt.data_dir = dir.string();
  plat_opt.prefs_dir = (dir / "prefs").string();
  plat_opt.frames = 1L << 40;   // unattended: the first-start language chooser answers itself
  MACIBM_init();
  ASSERT_EQ(ogl_ready, 1);
  ASSERT_EQ(mnw.top_win, -1);

  // Fixed-function drawing must work: this is a compatibility context.
  GLint profile = 0;
  glGetIntegerv(0x9126 /* GL_CONTEXT_PROFILE_MASK */, &profile);
  EXPECT_EQ(profile & 0x1, 0) << "core profile";

  MACIBM_startwind(0, "ready to go");
  for (int i = 0; i < 5; i++) MACIBM_event_proc();
  EXPECT_EQ(updates, 5);
  EXPECT_EQ(centre[0], 0);
  EXPECT_EQ(centre[1], 255);
  EXPECT_EQ(centre[2], 0);
  EXPECT_EQ(outside[1], 0);

  // The graphics report lands in the program folder's "Error.out".
  MACIBM_finishup();
  FILE* f = fopen((dir / "Error.out").c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[600] = {0};
  ASSERT_NE(fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "OpenGL Situation:\n");
  ASSERT_NE(fgets(line, sizeof line, f), nullptr);
  EXPECT_EQ(std::string(line).rfind("OpenGL Vendor    :", 0), 0u);
  fclose(f);
  fs::remove_all(dir);
}

TEST(Window, ProgramUnitsOfWindowSizes)
{
  struct { float xres, yres, scale, xoff, yoff; } cases[] = {
    {1024, 768, 1.0f, 0, 0},
    {1280, 1024, 1.25f, 0, 51.2f},
    {1600, 1024, 1024.0f / 768.0f, 88, 0},
    {800, 600, 0.78125f, 0, 0},
  };
  for (auto c : cases) {
    mnw.xres = c.xres;
    mnw.yres = c.yres;
    MACIBM_set_scale();
    EXPECT_FLOAT_EQ(mnw.xy_scale, c.scale) << c.xres;
    EXPECT_NEAR(mnw.xoff, c.xoff, 1e-3) << c.xres;
    EXPECT_NEAR(mnw.yoff, c.yoff, 1e-3) << c.xres;
  }
}

TEST(Window, MousePositionsMapBack)
{
  struct { float xres, yres, win_x, win_y; int px, py; float mx, my; } cases[] = {
    {1024, 768, 0, 0, 0, 768, 0, 0},              // bottom-left pixel row
    {1024, 768, 100, 50, 612, 368, 512, 350},     // relative to the screen frame
    {1280, 1024, 0, 0, 640, 0, 512, 819.2f},      // top row: inside the menu strip
    {1600, 1024, 0, 0, 800, 512, 600 - 88, 384},  // centred with side margins
    {1600, 1024, 0, 0, 0, 1024, -88, 0},          // left margin
  };
  for (auto c : cases) {
    mnw.xres = c.xres;
    mnw.yres = c.yres;
    MACIBM_set_scale();
    mnw.win_x = c.win_x;
    mnw.win_y = c.win_y;
    plat_msg m;
    m.type = PLAT_MSG_MOUSEMOVE;
    m.x = c.px;
    m.y = c.py;
    IBM_handlewin(m);
    EXPECT_NEAR(mnw.mx, c.mx, 1e-3) << c.xres << " " << c.px;
    EXPECT_NEAR(mnw.my, c.my, 1e-3) << c.yres << " " << c.py;
    if (c.yres == 1024 && c.py == 0) {
      EXPECT_GT(mnw.my, mnw.yoff + 750);
    }
  }
  mnw.win_x = mnw.win_y = 0;
}
