// WINDOWS_thr.cpp -- the terrain view (screen 26): the loaded region's
// terrain seen from an orbiting camera that eases toward a new random
// viewpoint every ten seconds, with the recorded flight path over it.
#include "WINDOWS.h"

#include <GL/gl.h>

#include <cmath>

#include "EVENT.h"
#include "INLINE.h"
#include "KL_BTN.h"
#include "KL_EDIT.h"
#include "KL_GRAPH.h"
#include "KL_MAP_PLOT.h"
#include "KL_TYPES.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_snap.h"
#include "Kl_MNW.h"

namespace {

const float pi = 3.14159265f;

// Camera pitch and heading (radians) and distance ratio, and their rates.
float the = 0.3f, psi = 0, dis = 1, v_the = 0, v_psi = 0, v_dis = 0;

float wrap_pi(float a) { return (float)fold_angle(a, -pi, pi); }

float between(float v, float a, float b)
{
  const float lo = a < b ? a : b, hi = a < b ? b : a;
  return v < lo ? lo : (v > hi ? hi : v);
}

// One second-order step of x toward target: v += (10 e - 6 v) dt, x += v dt.
void ease(float* x, float* v, float error, float dt)
{
  *v += (10 * error - 6 * *v) * dt;
  *x += *v * dt;
}

}  // namespace

namespace {

// A random viewpoint: looking 5 to 30 degrees down from any heading.
void pick_target()
{
  con.circ_the_rad = (5 + 25 * fltrand(0, 1)) * con.degtorad;
  con.circ_psi_rad = 360 * fltrand(0, 1) * con.degtorad;
  scn.thr_disrat = 1;
}

// The flight's frame count when this screen last drew: the flight has run
// between two visits when it differs.
int drawn_at_cntr = -1;

}  // namespace

int thr_new_target()
{
  if (!mnw.puff10 || mnw.elapsed_time - view_key_time <= 10) return 0;
  pick_target();
  return 1;
}

void manage_thr()
{
  screen_frame();
  BTN_frame2(5, 38, 48, mnw.win_dx - 76, mnw.win_dy - 113, "");
  const float* sky = con.raw_sky_color[5][5];
  const float fx1 = 45, fy1 = 57, fx2 = mnw.win_dx - 40, fy2 = mnw.win_dy - 67;
  OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_OFF, DWRITE_OFF);
  OGL_setcolorRGBA(sky[0], sky[1], sky[2], 1, 1);
  // The same turn as the framework's own rectangles, which face culling keeps.
  glBegin(GL_QUADS);
  glVertex2f(mnw.win_x + fx1, mnw.win_y + fy1);
  glVertex2f(mnw.win_x + fx1, mnw.win_y + fy2);
  glVertex2f(mnw.win_x + fx2, mnw.win_y + fy2);
  glVertex2f(mnw.win_x + fx2, mnw.win_y + fy1);
  glEnd();

  // A visit starts at a viewpoint of its own, the camera already there: the
  // circling view the flight leaves behind mostly looks level, which showed
  // the region edge on, a thin line, until the first new viewpoint ten
  // seconds later.
  if (mnw.cntr != drawn_at_cntr) {
    pick_target();
    the = con.circ_the_rad, psi = con.circ_psi_rad, dis = scn.thr_disrat;
    v_the = v_psi = v_dis = 0;
  }
  drawn_at_cntr = mnw.cntr;
  thr_new_target();
  const float dt = mnw.prd;
  ease(&the, &v_the, wrap_pi(con.circ_the_rad - the), dt);
  ease(&psi, &v_psi, wrap_pi(con.circ_psi_rad - psi), dt);
  ease(&dis, &v_dis, scn.thr_disrat - dis, dt);
  the = between(wrap_pi(the), -pi / 2, pi / 2);
  psi = wrap_pi(psi);
  if (psi < 0) psi += 2 * pi;

  // Looked at: between the region's centre and the aircraft, nearer the
  // aircraft the closer the camera comes.
  const float cx = (mnw.lox + mnw.hix) / 2, cz = (mnw.loz + mnw.hiz) / 2, cy = planexyz[0][0][1] + 4000;
  const float k = 1 - dis;
  const float lx = between(cx + k * (flt[0].x - cx), cx, flt[0].x);
  const float ly = between(cy + k * (flt[0].y - cy), cy, flt[0].y);
  const float lz = between(cz + k * (flt[0].z - cz), cz, flt[0].z);
  const float dist = (mnw.hiz - mnw.loz) * 0.75f * dis;
  const float diag = std::sqrt((mnw.hix - mnw.lox) * (mnw.hix - mnw.lox) + (mnw.hiz - mnw.loz) * (mnw.hiz - mnw.loz));
  // A region not loaded yet still gets a usable depth range.
  const float F = diag * 1.75f > 2000 ? diag * 1.75f : 2000;

  OGL_viewport(3, -0.777778f, -0.777778f, 0.777778f, 0.777778f, mnw.win_x + fx1, mnw.win_y + fy1, mnw.win_x + fx2,
               mnw.win_y + fy2, 1000, F, 1);
  OGL_setstate(FOG_ON, 0, LIGHT_ON, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON);
  glClear(GL_DEPTH_BUFFER_BIT);
  const GLfloat fog_col[4] = {sky[0], sky[1], sky[2], 1};
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogfv(GL_FOG_COLOR, fog_col);
  glFogf(GL_FOG_START, 0.2f * F);
  glFogf(GL_FOG_END, F);
  const GLfloat amb[4] = {0.5f, 0.5f, 0.5f, 1}, dif[4] = {0.5f, 0.5f, 0.5f, 1}, dir[4] = {-0.55f, 0.55f, -0.55f, 0};
  glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
  glLightfv(GL_LIGHT0, GL_POSITION, dir);
  glTranslatef(0, 0, -dist);
  glRotatef(the * con.radtodeg, 1, 0, 0);
  glRotatef(-psi * con.radtodeg, 0, 1, 0);
  glTranslatef(-lx, -ly, -lz);

  const int p = mnw.planet == 1 ? 1 : 0;
  terrain_grid_2d_3d(planexyz, 0, 0, regn_imax[p], regn_jmax[p], -999, -999, 3, -999.0f, 0);

  // The recorded path, every third segment dark.
  OGL_setstate(FOG_ON, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON);
  glBegin(GL_LINES);
  for (int i = 0; i + 1 < REPLAY_RECORDS; i++) {
    const snap_struct &a = pat.snap[i], &b = pat.snap[i + 1];
    if (!(a.net_time > 0.01f && b.net_time > 0.01f)) continue;
    OGL_setcolorINDEX(i % 3 == 0 ? 64 : 74, 1);
    glVertex3f(a.pln_loc[0], a.pln_loc[1], a.pln_loc[2]);
    glVertex3f(b.pln_loc[0], b.pln_loc[1], b.pln_loc[2]);
  }
  glEnd();

  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  BTN_util_draw_label(60, 76, LABEL_ONE_LINE, mnw.text[288]);
}
