// One pass of the 3-D scene timed inside a real scene frame: the frame is
// drawn by update_scene_3d, and the benchmark's drawing hook marks where
// the pass begins and ends, so the pass runs with the frame's projection,
// camera, viewport and depth buffer (the terrain already in it).  Each mark
// ends with glFinish, so the software renderer's work for the pass lands
// inside it.  Wall time, the calling thread's CPU time and the whole
// process's CPU time (the renderer's own threads too) are kept per pass.
#pragma once

#include <time.h>

#include <GL/gl.h>

#include <chrono>

struct scene_pass_clock {
  std::chrono::steady_clock::time_point wall0;
  double thread0 = 0, process0 = 0;
  double wall_ms = 0, thread_ms = 0, process_ms = 0;   // of the last pass timed
  bool running = false;
};

inline double scene_pass_cpu_ms(clockid_t id)
{
  timespec t{};
  clock_gettime(id, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

// The pass starts: what the frame queued before it is finished first.
inline void scene_pass_begin(scene_pass_clock& c)
{
  glFinish();
  c.wall0 = std::chrono::steady_clock::now();
  c.thread0 = scene_pass_cpu_ms(CLOCK_THREAD_CPUTIME_ID);
  c.process0 = scene_pass_cpu_ms(CLOCK_PROCESS_CPUTIME_ID);
  c.running = true;
}

inline void scene_pass_end(scene_pass_clock& c)
{
  if (!c.running) return;
  glFinish();
  c.wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - c.wall0).count();
  c.thread_ms = scene_pass_cpu_ms(CLOCK_THREAD_CPUTIME_ID) - c.thread0;
  c.process_ms = scene_pass_cpu_ms(CLOCK_PROCESS_CPUTIME_ID) - c.process0;
  c.running = false;
}

// Window position of local point p through the matrices mv and pr (column
// major) and viewport vp; false behind the eye or outside the viewport.
inline bool scene_pass_on_screen(const double* mv, const double* pr, const int* vp, const float* p)
{
  double e[4], c[4];
  for (int r = 0; r < 4; r++) e[r] = mv[r] * p[0] + mv[4 + r] * p[1] + mv[8 + r] * p[2] + mv[12 + r];
  for (int r = 0; r < 4; r++) c[r] = pr[r] * e[0] + pr[4 + r] * e[1] + pr[8 + r] * e[2] + pr[12 + r] * e[3];
  if (c[3] <= 0) return false;
  const double x = vp[0] + (c[0] / c[3] + 1) * 0.5 * vp[2], y = vp[1] + (c[1] / c[3] + 1) * 0.5 * vp[3];
  return x >= vp[0] && x < vp[0] + vp[2] && y >= vp[1] && y < vp[1] + vp[3] && c[2] / c[3] > -1 && c[2] / c[3] < 1;
}

// The matrices and viewport the frame draws with now.
struct scene_pass_view {
  double mv[16], pr[16];
  int vp[4];
  void grab()
  {
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
  }
  bool on_screen(const float* p) const { return scene_pass_on_screen(mv, pr, vp, p); }
};
