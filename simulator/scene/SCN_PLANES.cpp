// SCN_PLANES.cpp -- the aircraft of the scene: the user's shadow on the
// ground and every aircraft slot within the flight visibility.
#include "SCN_PLANES.h"

#include <GL/gl.h>

#include <cmath>

#include "INLINE.h"
#include "KL_DRPLANE.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_flit.h"
#include "KL_TYPES_model.h"
#include "Kl_MNW.h"
#include "glue.h"

float shadow_alpha()
{
  return fltlim(0.2f * (r_manual_lighting + g_manual_lighting + b_manual_lighting), 0, 0.75f);
}

int plane_detail(int i)
{
  const flit_struct& f = flt[i];
  const acft_struct& a = pln[i];
  const float dx = f.x - con.view_xyz[0], dy = f.y - con.view_xyz[1], dz = f.z - con.view_xyz[2];
  if (!(sqrtf(dx * dx + dz * dz) < atm.vis_flight)) return -1;
  const float dist = sqrtf(dx * dx + dy * dy + dz * dz);
  return con.zoom_act * sqrtf(a.size_x * a.size_x + a.size_z * a.size_z) > 0.01f * dist ? 1 : 0;
}

// The user's shadow: a quad on the ground under the aircraft that narrows
// across the span with bank and along the length with pitch, and fades in
// the dark.
static void plot_shadow()
{
  // The image is made when the user's aircraft is loaded; before that
  // there is no shadow to cast.
  if (ram.vram[TEX_SHADOW] == 0) return;
  const flit_struct& f = flt[0];
  OGL_setstate(FOG_ON, 1, LIGHT_OFF, ATEST_OFF, BLEND_ON, DTEST_OFF, DWRITE_OFF);
  OGL_bindtex(TEX_SHADOW, 1);
  OGL_setcolorINDEX(24, shadow_alpha());
  const float sx = pln[0].size_x * fabsf(f.cosphi), sz = pln[0].size_z * fabsf(f.costhe);
  glPushMatrix();
  glTranslatef(f.x, env.local_y_cg, f.z);
  glRotatef(-f.psi, 0, 1, 0);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0), glVertex3f(-sx, 0, sz);
  glTexCoord2f(0, 1), glVertex3f(-sx, 0, -sz);
  glTexCoord2f(1, 1), glVertex3f(sx, 0, -sz);
  glTexCoord2f(1, 0), glVertex3f(sx, 0, sz);
  glEnd();
  glPopMatrix();
}

void plot_planes_ext(int first, int last)
{
  if (AVPDoDrawingHook(10)) {
    plot_shadow();
    for (int i = first < 0 ? 0 : first; i <= last && i < ACFT_SLOTS; i++) {
      const int detail = plane_detail(i);
      if (detail < 0) continue;
      const flit_struct& f = flt[i];
      glPushMatrix();
      glTranslatef(f.x, f.y, f.z);
      glRotatef(-f.psi, 0, 1, 0);
      glRotatef(-f.the, -1, 0, 0);
      glRotatef(-f.phi, 0, 0, 1);
      plot_plane_3D(i, detail);
      glPopMatrix();
    }
  }
  AVPDoDrawingHook(11);
}
