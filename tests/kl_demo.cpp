// kl_demo: the smallest program on the framework.  It runs the frame loop with
// the three callbacks, paints a rectangle in program units, and at quit
// writes what it saw to "kl_demo.out" in the program folder, so tests can run
// it as a real executable with the common options.
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "KL_GRAPH.h"
#include "Kl_MNW.h"

static long updates;

void APPLICATION_update()
{
  updates++;
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);
  glColor3f(1.0f, 0.5f, 0.0f);
  glBegin(GL_QUADS);
  glVertex2f(100, 100);
  glVertex2f(100, 300);
  glVertex2f(300, 300);
  glVertex2f(300, 100);
  glEnd();
}

void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

static void demo_quit()
{
  std::string p = std::string(app_path) + "kl_demo.out";
  if (FILE* f = fopen(p.c_str(), "w")) {
    fprintf(f, "updates %ld\nelapsed %.6f\nscale %.4f %.4f %.4f\nres %d %d\nprefs %s\n",
            updates, mnw.elapsed_time, mnw.xy_scale, mnw.xoff, mnw.yoff, (int)mnw.xres,
            (int)mnw.yres, res_path);
    fclose(f);
  }
  gdone = 1;
}

int main(int argc, char** argv)
{
  int status = plat_parse_options(argc, argv, "kl_demo");
  if (status >= 0) return status;
  MACIBM_quit_command = demo_quit;
  MACIBM_init();
  MACIBM_startwind(0, "ready to go");
  while (!gdone) MACIBM_event_proc();
  MACIBM_finishup();
  return 0;
}
