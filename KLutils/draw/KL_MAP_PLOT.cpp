// KL_MAP_PLOT.cpp -- the terrain mesh drawing of the loaded region.
#include "KL_MAP_PLOT.h"

#include <GL/gl.h>

#include <cmath>

#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_GRAPH.h"
#include "KL_MAP_TEX.h"
#include "KL_TYPES.h"

char ter_inrange[REGN_NODES_I][REGN_NODES_J];
float ter_water_phase, wave_dx, wave_dz;

namespace {

int map_dimensions = 3;
float sinwindpsi_ppm, coswindpsi_ppm;
float st_lo[2], st_hi[2];

// The second ground axis of a node for the water mapping.
int ground_axis() { return map_dimensions == 3 ? 2 : 1; }

void water_st(const float* node, float st[2]) { ret_water_st(node[0], node[ground_axis()], st); }

// The normal, coordinate and position of node (i, j), then of (i, j+1).
void send_pair(const float (*nodes)[REGN_NODES_J][3], int i, int j)
{
  glNormal3fv(planenrml[i][j]);
  glTexCoord2fv(st_lo);
  glVertex3fv(nodes[i][j]);
  glNormal3fv(planenrml[i][j + 1]);
  glTexCoord2fv(st_hi);
  glVertex3fv(nodes[i][j + 1]);
}

}  // namespace

void ret_water_st(float x, float g, float st[2])
{
  const float a = 5.0f * x - wave_dx, b = -5.0f * g - wave_dz;
  st[0] = a * coswindpsi_ppm - b * sinwindpsi_ppm;
  st[1] = b * coswindpsi_ppm + a * sinwindpsi_ppm;
}

namespace {

// Corner k (A, B, C, D) of the cell whose corner A is `a` in a grid array.
const float* corner(const float* a, int k)
{
  static const int step[4] = {0, 3, 3 * REGN_NODES_J + 3, 3 * REGN_NODES_J};
  return a + step[k];
}

}  // namespace

void terrain_poly_2d_3d(const float* node, const float* nrml, const float st[4][2])
{
  // Corners A B C D; both triangles on the diagonal B-D, as a strip makes.
  const float* p[4] = {corner(node, 0), corner(node, 1), corner(node, 2), corner(node, 3)};
  const float* n[4] = {corner(nrml, 0), corner(nrml, 1), corner(nrml, 2), corner(nrml, 3)};
  static const int order[6] = {1, 3, 0, 1, 2, 3};
  glBegin(GL_TRIANGLES);
  for (int k : order) {
    glNormal3fv(n[k]);
    glTexCoord2fv(st[k]);
    glVertex3fv(p[k]);
  }
  glEnd();
}

void terrain_multi_poly_2d_3d(const float* node, const float* nrml, const float st1[4][2],
                              const float st2[4][2])
{
  const float* p[4] = {corner(node, 0), corner(node, 1), corner(node, 2), corner(node, 3)};
  const float* n[4] = {corner(nrml, 0), corner(nrml, 1), corner(nrml, 2), corner(nrml, 3)};
  static const int order[6] = {1, 3, 0, 1, 2, 3};
  glBegin(GL_TRIANGLES);
  for (int k : order) {
    glNormal3fv(n[k]);
    if (p_glMultiTexCoord2fvARB) {
      p_glMultiTexCoord2fvARB(GL_TEXTURE0_ARB, st1[k]);
      p_glMultiTexCoord2fvARB(GL_TEXTURE1_ARB, st2[k]);
    } else {
      glTexCoord2fv(st1[k]);
    }
    glVertex3fv(p[k]);
  }
  glEnd();
}

int terrain_grid_2d_3d(const float (*nodes)[REGN_NODES_J][3], int i1, int j1, int i2, int j2,
                       int ic, int jc, int dims, float margin, int borders)
{
  map_dimensions = dims;
  const int pl = mnw.planet;
  const bool three = dims == 3;
  float ppm;
  if (three) {
    ppm = (float)file_jmax[pl] / (con.nmtomtrs * 60.0f);
  } else {
    const float span = mnw.map_bound_y2 - mnw.map_bound_y1;
    ppm = (span != 0 ? (float)file_jmax[pl] / span : 1.0f) / (mnw.map_zoom != 0 ? mnw.map_zoom : 1.0f);
  }
  const float h = (float)atm.wave_dir * con.degtorad, v = atm.wave_speed;
  wave_dx += -v * sinf(h) * mnw.prd;
  wave_dz += v * cosf(h) * mnw.prd;
  for (float* w : {&wave_dx, &wave_dz}) {
    if (*w < -1000) *w += 2000;
    if (*w > 1000) *w -= 2000;
  }
  sinwindpsi_ppm = ppm * sinf(h);
  coswindpsi_ppm = ppm * cosf(h);

  // Culling: one test per cell, half an interval east and north of its node.
  const bool culled = margin >= 0;
  if (culled) {
    set_cone(margin);
    for (int i = i1; i <= i2; i++)
      for (int j = j1; j <= j2; j++)
        ter_inrange[i][j] = in_cone(planexyz[i][j][0] + 0.5f / ppm, planexyz[i][j][2] - 0.5f / ppm) ? 1 : 0;
  }
  auto in_range = [&](int i, int j) { return !culled || ter_inrange[i][j]; };
  const int fog = three ? FOG_ON : FOG_OFF, dtest = three ? DTEST_ON : DTEST_OFF,
            dwrite = three ? DWRITE_ON : DWRITE_OFF;

  // Base pass: one land-use slot at a time.
  for (int k = 0; k < con.num_land_texes && k < LAND_TEXES; k++) {
    const bool water = con.tex_is_water[k] != 0;
    if (ram.vram[k] <= 0 && !water) continue;
    if (water) {
      OGL_setstate(fog, 1, LIGHT_OFF, ATEST_OFF, BLEND_OFF, dtest, dwrite);
      if (three) OGL_setcolorRGBA(con.rgb_water[0], con.rgb_water[1], con.rgb_water[2], 1, 1);
      else OGL_setcolorRGBA(45 / 255.0f, 65 / 255.0f, 75 / 255.0f, 1, 1);
      ter_water_phase += mnw.prd * 0.5f;
      if (ter_water_phase < 0) ter_water_phase += 1;
      if (ter_water_phase > 1) ter_water_phase -= 1;
      OGL_bindtex(169 + intround(15 * ter_water_phase), 1);
    } else {
      OGL_setstate(fog, 1, LIGHT_ON, ATEST_OFF, BLEND_OFF, dtest, dwrite);
      OGL_setcolorRGBA(1, 1, 1, 1, 1);
      OGL_bindtex(k, 1);
    }
    const float tiles = con.tex_tiles[k] > 0 ? con.tex_tiles[k] : 1.0f;
    for (int j = j1; j < j2; j++) {
      const float o = truncf((truncf(tiles) + 1) * rand_rat[j % 401]);
      bool open = false;
      for (int i = i1; i <= i2; i++) {
        const float s = ((float)i + o) / tiles;
        if (water) {
          water_st(nodes[i][j], st_lo);
          water_st(nodes[i][j + 1], st_hi);
        } else {
          st_lo[0] = st_hi[0] = s;
          st_lo[1] = 0;
          st_hi[1] = 1;
        }
        const int t = i < i2 ? PLOT_planetex[i][j] : -1;
        const bool belongs = i < i2 && in_range(i, j) &&
                             (t == k || (t >= CELL_BORDER && BORD_planetex[i][j][0] == k));
        const bool near = i >= ic - 1 && i <= ic + 2 && j >= jc - 1 && j <= jc + 2;
        if (!belongs || near) {
          if (open) {
            send_pair(nodes, i, j);
            glEnd();
            open = false;
          }
          if (!belongs) continue;
          float st[4][2];
          if (water) {
            water_st(nodes[i][j], st[0]);
            water_st(nodes[i][j + 1], st[1]);
            water_st(nodes[i + 1][j + 1], st[2]);
            water_st(nodes[i + 1][j], st[3]);
          } else {
            float u = s;
            while (u > 1) u -= 1;
            const float u2 = u + 1 / tiles;
            const float q[4][2] = {{u, 0}, {u, 1}, {u2, 1}, {u2, 0}};
            for (int c = 0; c < 4; c++) st[c][0] = q[c][0], st[c][1] = q[c][1];
          }
          terrain_poly_2d_3d(nodes[i][j], planenrml[i][j], st);
          continue;
        }
        if (!open) {
          glBegin(GL_TRIANGLE_STRIP);
          open = true;
        }
        send_pair(nodes, i, j);
      }
    }
  }

  // Custom textures.
  OGL_setstate(fog, 1, LIGHT_ON, ATEST_OFF, BLEND_OFF, dtest, dwrite);
  OGL_setcolorRGBA(1, 1, 1, 1, 1);
  for (int i = i1; i < i2; i++)
    for (int j = j1; j < j2; j++) {
      const int t = PLOT_planetex[i][j];
      if (!in_range(i, j) || t < 1000 || t > 3999) continue;
      OGL_bindtex(t, 1);
      terrain_poly_2d_3d(nodes[i][j], planenrml[i][j], planest[i][j]);
    }

  // Border layers over their base, on two units.
  if (borders) {
    OGL_setstate(fog, 2, LIGHT_ON, ATEST_OFF, BLEND_ON, dtest, DWRITE_OFF);
    if (p_glActiveTextureARB) {
      p_glActiveTextureARB(GL_TEXTURE1_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      p_glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    OGL_setcolorRGBA(1, 1, 1, 1, 1);
    OGL_poly_offset(1);
    static const float mask_st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = i1; i < i2; i++)
      for (int j = j1; j < j2; j++) {
        if (!in_range(i, j) || PLOT_planetex[i][j] < CELL_BORDER) continue;
        for (int n = 1; n < 4; n++) {
          const int slot = BORD_planetex[i][j][n];
          if (n > 1 && slot >= NO_LAYER) break;
          if (slot < 0 || slot >= LAND_TEXES) break;
          const float m = con.tex_tiles[slot] > 0 ? con.tex_tiles[slot] : 1.0f;
          const float st1[4][2] = {{0, 0}, {0, 1}, {1 / m, 1}, {1 / m, 0}};
          OGL_bindtex(slot, 1);
          OGL_bindtex(BORD_alphatex[i][j][n], 2);
          terrain_multi_poly_2d_3d(nodes[i][j], planenrml[i][j], st1, mask_st);
        }
      }
    glDepthMask(dwrite == DWRITE_ON ? GL_TRUE : GL_FALSE);
    OGL_poly_offset(0);
  }
  return 0;
}
