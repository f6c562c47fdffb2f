// KL_MAP_PLOT.cpp -- the terrain mesh drawing of the loaded region.
#include "KL_MAP_PLOT.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_GRAPH.h"
#include "KL_MAP_TEX.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

char ter_inrange[REGN_NODES_I][REGN_NODES_J];
float ter_water_phase, wave_dx, wave_dz;

namespace {

int map_dimensions = 3;
float sinwindpsi_ppm, coswindpsi_ppm;

// The second ground axis of a node for the water mapping.
int ground_axis() { return map_dimensions == 3 ? 2 : 1; }

void water_st(const float* node, float st[2]) { ret_water_st(node[0], node[ground_axis()], st); }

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

namespace {

// One vertex of the batched cells: the coordinates of both texture units,
// the normal and the position.
struct ter_vert {
  float st[2], st2[2], st3[2], n[3], p[3];
};

// Cells gathered per land-use slot as one triangle strip, then drawn with
// one array call each; the west-to-east runs of a row are joined by
// repeated vertices, whose triangles have no area.
std::vector<ter_vert> slot_verts[LAND_TEXES];
// The cell a slot's strip ended with, and whether it may go on eastward.
struct strip_end {
  int i, j;
  bool open;
};
strip_end slot_end[LAND_TEXES];
std::vector<ter_vert> batch_verts;
std::vector<GLuint> batch_index;

// One textured cell of a later pass: its sort key (layer, texture,
// second texture) and grid position.
struct ter_cell {
  int key[3];
  int i, j;
  bool same_key(const ter_cell& o) const
  {
    return key[0] == o.key[0] && key[1] == o.key[1] && key[2] == o.key[2];
  }
  bool key_before(const ter_cell& o) const
  {
    return std::lexicographical_compare(key, key + 3, o.key, o.key + 3);
  }
};
std::vector<ter_cell> pass_cells;

void put_vert(std::vector<ter_vert>& v, const float* node, const float* nrml, const float st[2],
              const float st2[2], const float* st3 = nullptr)
{
  ter_vert t;
  t.st[0] = st[0], t.st[1] = st[1];
  t.st2[0] = st2[0], t.st2[1] = st2[1];
  t.st3[0] = st3 ? st3[0] : 0, t.st3[1] = st3 ? st3[1] : 0;
  t.n[0] = nrml[0], t.n[1] = nrml[1], t.n[2] = nrml[2];
  t.p[0] = node[0], t.p[1] = node[1], t.p[2] = node[2];
  v.push_back(t);
}

// The triangles of a single cell (B D A, B C D), those a strip west to
// east makes (A B D, D B C) on the same diagonal B-D.
const int single_order[6] = {1, 3, 0, 1, 2, 3};

// Cell (i, j) into the batch as its four corners (A B C D as in
// terrain_poly_2d_3d), each with its coordinates on both units, and the
// six indices of its two triangles.
void put_cell(const float (*nodes)[REGN_NODES_J][3], int i, int j, const float st[4][2],
              const float st2[4][2], const float (*st3)[2] = nullptr)
{
  const float* p = nodes[i][j];
  const float* n = planenrml[i][j];
  const GLuint first = (GLuint)batch_verts.size();
  for (int k = 0; k < 4; k++)
    put_vert(batch_verts, corner(p, k), corner(n, k), st[k], st2[k], st3 ? st3[k] : nullptr);
  for (int k : single_order) batch_index.push_back(first + (GLuint)k);
}

// Adds cell (i, j) to slot k's strip with its corner coordinates st: onto
// the run of the cell west of it when `run` allows, else as a new run.
void strip_cell(int k, const float (*nodes)[REGN_NODES_J][3], int i, int j, const float st[4][2],
                bool run)
{
  std::vector<ter_vert>& v = slot_verts[k];
  strip_end& e = slot_end[k];
  const bool goes_on = run && e.open && e.i == i - 1 && e.j == j && !v.empty();
  if (!goes_on) {
    if (!v.empty()) {
      const ter_vert last = v.back();
      v.push_back(last);
      put_vert(v, nodes[i][j], planenrml[i][j], st[0], st[0]);
    }
    put_vert(v, nodes[i][j], planenrml[i][j], st[0], st[0]);
    put_vert(v, nodes[i][j + 1], planenrml[i][j + 1], st[1], st[1]);
  }
  put_vert(v, nodes[i + 1][j], planenrml[i + 1][j], st[3], st[3]);
  put_vert(v, nodes[i + 1][j + 1], planenrml[i + 1][j + 1], st[2], st[2]);
  e = {i, j, run};
}

// The second coordinates of a pass on one unit.
const float no_st[4][2] = {};

// Draws the vertices as a strip, or with `index` as the triangles it
// lists; with `two` the second coordinates go to unit 1 (when the driver
// has a second unit), with `three` the third ones to unit 2 as well.
void draw_verts(const std::vector<ter_vert>& v, bool two, const std::vector<GLuint>* index = nullptr,
                bool three = false)
{
  if (v.empty()) return;
  const GLsizei stride = sizeof(ter_vert);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, stride, v[0].p);
  glNormalPointer(GL_FLOAT, stride, v[0].n);
  glTexCoordPointer(2, GL_FLOAT, stride, v[0].st);
  const bool unit1 = two && p_glMultiTexCoord2fvARB && p_glClientActiveTextureARB;
  if (unit1) {
    p_glClientActiveTextureARB(GL_TEXTURE1_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, v[0].st2);
  }
  const bool unit2 = unit1 && three;
  if (unit2) {
    p_glClientActiveTextureARB(GL_TEXTURE2_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, v[0].st3);
  }
  if (index) glDrawElements(GL_TRIANGLES, (GLsizei)index->size(), GL_UNSIGNED_INT, index->data());
  else glDrawArrays(GL_TRIANGLE_STRIP, 0, (GLsizei)v.size());
  if (unit2) {
    p_glClientActiveTextureARB(GL_TEXTURE2_ARB);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    p_glClientActiveTextureARB(GL_TEXTURE1_ARB);
  }
  if (unit1) {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    p_glClientActiveTextureARB(GL_TEXTURE0_ARB);
  }
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

// Sorts the gathered cells by key, keeping the grid order within a key,
// and calls draw(cell, first, end) for each run of one key.
template <class F> void for_each_key(F draw)
{
  std::stable_sort(pass_cells.begin(), pass_cells.end(),
                   [](const ter_cell& a, const ter_cell& b) { return a.key_before(b); });
  for (size_t a = 0; a < pass_cells.size();) {
    size_t b = a;
    while (b < pass_cells.size() && pass_cells[b].same_key(pass_cells[a])) b++;
    draw(pass_cells[a], a, b);
    a = b;
  }
}


// A border cell of one overlay layer on a land base, drawn in one pass on
// three units: the base's texture, the overlay's blended over it by the
// mask's alpha, and that lit, as the base cell and the blended layer over
// it would show it.  The software renderer then shades the cell's pixels
// once instead of twice.  Its key is (base slot, overlay slot, mask slot);
// st its base coordinates as the base pass gives them.
struct joined_cell {
  int key[3];
  int i, j;
  float st[4][2];
};
std::vector<joined_cell> joined_cells;
// Cells of the window drawn joined this call, left out of the layers.
char joined_here[REGN_NODES_I][REGN_NODES_J];

// Whether the driver can draw a joined cell: three units, and a unit's
// combiner reading another unit's texture.
bool can_join()
{
  static int ok = -1;
  if (ok >= 0) return ok == 1;
  ok = 0;
  if (!p_glActiveTextureARB || !p_glClientActiveTextureARB || !p_glMultiTexCoord2fvARB) return false;
  GLint units = 0;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
  const char* version = (const char*)glGetString(GL_VERSION);
  const char* ext = (const char*)glGetString(GL_EXTENSIONS);
  int major = 0, minor = 0;
  if (version) sscanf(version, "%d.%d", &major, &minor);
  const bool crossbar = major > 1 || (major == 1 && minor >= 4) ||
                        (ext && strstr(ext, "GL_ARB_texture_env_crossbar"));
  ok = units >= 3 && crossbar ? 1 : 0;
  return ok == 1;
}

// The texture combiners of the joined cells on units 0..2, or (`on`
// false) back to the modulate mode and the combiner defaults.
void join_units(bool on)
{
  for (int u = 0; u < 3; u++) {
    p_glActiveTextureARB(GL_TEXTURE0_ARB + u);
    if (on && u == 0) {
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    } else if (on && u == 1) {
      // The overlay over the base by the mask's alpha (unit 2's texture).
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_INTERPOLATE_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_PREVIOUS_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB_ARB, GL_TEXTURE2_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB_ARB, GL_SRC_ALPHA);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_REPLACE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_PREVIOUS_ARB);
    } else if (on) {
      // Lit: the blend times the vertex colour.
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_MODULATE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_PRIMARY_COLOR_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_REPLACE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_PRIMARY_COLOR_ARB);
    } else {
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_MODULATE);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_MODULATE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_PREVIOUS_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB_ARB, GL_CONSTANT_ARB);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB_ARB, GL_SRC_ALPHA);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_TEXTURE);
    }
  }
  p_glActiveTextureARB(GL_TEXTURE0_ARB);
}
}  // namespace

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
  // The scenery editor reads no weather: its map's water drifts at 10 m/s
  // on both axes under a fixed heading of 135 degrees.
  const bool editor = MACIBM_program == PROG_TERRASMITH;
  const float h = (editor ? 135.0f : (float)atm.wave_dir) * con.degtorad, v = atm.wave_speed;
  if (editor) {
    wave_dx = fltwrap(wave_dx + 10 * mnw.prd, -1000, 1000);
    wave_dz = fltwrap(wave_dz + 10 * mnw.prd, -1000, 1000);
  } else {
    wave_dx += -v * sinf(h) * mnw.prd;
    wave_dz += v * cosf(h) * mnw.prd;
    for (float* w : {&wave_dx, &wave_dz}) {
      if (*w < -1000) *w += 2000;
      if (*w > 1000) *w -= 2000;
    }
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

  // Base pass: every cell in range goes to its land-use slot's batch, in
  // west-to-east runs row by row; the 4 x 4 cells around (ic, jc) carry
  // their coordinates wrapped into the first tile, as single cells do.
  const int slots = std::min(con.num_land_texes, (int)LAND_TEXES);
  for (int k = 0; k < slots; k++) {
    slot_verts[k].clear();
    slot_end[k].open = false;
  }
  joined_cells.clear();
  const bool join = borders && can_join();
  for (int j = j1; j < j2; j++)
    for (int i = i1; i < i2; i++) {
      joined_here[i][j] = 0;
      if (!in_range(i, j)) continue;
      const int t = PLOT_planetex[i][j];
      const int k = t >= CELL_BORDER ? BORD_planetex[i][j][0] : t;
      if (k < 0 || k >= slots) continue;
      const bool water = con.tex_is_water[k] != 0;
      if (ram.vram[k] <= 0 && !water) continue;
      const bool near = i >= ic - 1 && i <= ic + 2 && j >= jc - 1 && j <= jc + 2;
      float st[4][2];
      if (water) {
        water_st(nodes[i][j], st[0]);
        water_st(nodes[i][j + 1], st[1]);
        water_st(nodes[i + 1][j + 1], st[2]);
        water_st(nodes[i + 1][j], st[3]);
      } else {
        const float tiles = con.tex_tiles[k] > 0 ? con.tex_tiles[k] : 1.0f;
        // Rows start the texture at different places; the editor's tile
        // has rows of 201 nodes.
        const float o = truncf((truncf(tiles) + 1) * rand_rat[j % (editor ? 201 : 401)]);
        float u = ((float)i + o) / tiles, u2 = ((float)(i + 1) + o) / tiles;
        if (near) {
          while (u > 1) u -= 1;
          u2 = u + 1 / tiles;
        }
        const float q[4][2] = {{u, 0}, {u, 1}, {u2, 1}, {u2, 0}};
        for (int c = 0; c < 4; c++) st[c][0] = q[c][0], st[c][1] = q[c][1];
        const int over = BORD_planetex[i][j][1];
        if (join && t >= CELL_BORDER && over >= 0 && over < slots && BORD_planetex[i][j][2] >= NO_LAYER &&
            ram.vram[over] > 0 && BORD_alphatex[i][j][1] >= 0 && BORD_alphatex[i][j][1] < TEX_INDEXES &&
            ram.vram[BORD_alphatex[i][j][1]] > 0) {
          joined_cell c{{k, over, BORD_alphatex[i][j][1]}, i, j, {}};
          memcpy(c.st, st, sizeof st);
          joined_cells.push_back(c);
          joined_here[i][j] = 1;
          continue;
        }
      }
      strip_cell(k, nodes, i, j, st, !near);
    }
  // The joined border cells of base slot k, right after that slot's
  // strips as their base was drawn before, one batch per overlay and mask.
  std::stable_sort(joined_cells.begin(), joined_cells.end(), [](const joined_cell& a, const joined_cell& b) {
    return std::lexicographical_compare(a.key, a.key + 3, b.key, b.key + 3);
  });
  size_t next_joined = 0;
  auto draw_joined = [&](int k) {
    if (next_joined >= joined_cells.size() || joined_cells[next_joined].key[0] != k) return;
    OGL_setstate(fog, 3, LIGHT_ON, ATEST_OFF, BLEND_OFF, dtest, dwrite);
    OGL_setcolorRGBA(1, 1, 1, 1, 1);
    join_units(true);
    static const float mask_st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    while (next_joined < joined_cells.size() && joined_cells[next_joined].key[0] == k) {
      const size_t a = next_joined;
      size_t b = a;
      while (b < joined_cells.size() && std::equal(joined_cells[b].key, joined_cells[b].key + 3, joined_cells[a].key))
        b++;
      const int* key = joined_cells[a].key;
      const float m = con.tex_tiles[key[1]] > 0 ? con.tex_tiles[key[1]] : 1.0f;
      const float st1[4][2] = {{0, 0}, {0, 1}, {1 / m, 1}, {1 / m, 0}};
      batch_verts.clear();
      batch_index.clear();
      for (size_t c = a; c < b; c++)
        put_cell(nodes, joined_cells[c].i, joined_cells[c].j, joined_cells[c].st, st1, mask_st);
      OGL_bindtex(key[0], 1);
      OGL_bindtex(key[1], 2);
      OGL_bindtex(key[2], 3);
      draw_verts(batch_verts, true, &batch_index, true);
      next_joined = b;
    }
    join_units(false);
  };
  for (int k = 0; k < slots; k++) {
    const bool water = con.tex_is_water[k] != 0;
    if (ram.vram[k] <= 0 && !water) continue;
    if (water) {
      OGL_setstate(fog, 1, LIGHT_OFF, ATEST_OFF, BLEND_OFF, dtest, dwrite);
      if (three) OGL_setcolorRGBA(con.rgb_water[0], con.rgb_water[1], con.rgb_water[2], 1, 1);
      else OGL_setcolorRGBA(45 / 255.0f, 65 / 255.0f, 75 / 255.0f, 1, 1);
      ter_water_phase += mnw.prd * 0.5f;
      if (editor) {
        ter_water_phase = fltwrap(ter_water_phase, 0, 1);
      } else {
        if (ter_water_phase < 0) ter_water_phase += 1;
        if (ter_water_phase > 1) ter_water_phase -= 1;
      }
      OGL_bindtex(169 + intround(15 * ter_water_phase), 1);
    } else {
      OGL_setstate(fog, 1, LIGHT_ON, ATEST_OFF, BLEND_OFF, dtest, dwrite);
      OGL_setcolorRGBA(1, 1, 1, 1, 1);
      OGL_bindtex(k, 1);
    }
    draw_verts(slot_verts[k], false);
    draw_joined(k);
  }

  // Custom textures, one batch per texture.
  OGL_setstate(fog, 1, LIGHT_ON, ATEST_OFF, BLEND_OFF, dtest, dwrite);
  OGL_setcolorRGBA(1, 1, 1, 1, 1);
  pass_cells.clear();
  for (int j = j1; j < j2; j++)
    for (int i = i1; i < i2; i++) {
      const int t = PLOT_planetex[i][j];
      // A custom texture that was never loaded (its bitmap missing, or a
      // slot no texture name of the tile fills) is left out, not bound.
      if (in_range(i, j) && t >= 1000 && t <= 3999 && ram.vram[t] > 0) pass_cells.push_back({{t, 0, 0}, i, j});
    }
  for_each_key([&](const ter_cell& key, size_t a, size_t b) {
    batch_verts.clear();
    batch_index.clear();
    for (size_t c = a; c < b; c++) {
      const ter_cell& e = pass_cells[c];
      put_cell(nodes, e.i, e.j, planest[e.i][e.j], no_st);
    }
    OGL_bindtex(key.key[0], 1);
    draw_verts(batch_verts, false, &batch_index);
  });

  // Border layers over their base, on two units: one batch per layer and
  // texture pair, every cell's first layer before any second one.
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
    pass_cells.clear();
    for (int j = j1; j < j2; j++)
      for (int i = i1; i < i2; i++) {
        if (!in_range(i, j) || PLOT_planetex[i][j] < CELL_BORDER || joined_here[i][j]) continue;
        for (int n = 1; n < 4; n++) {
          const int slot = BORD_planetex[i][j][n];
          if (n > 1 && slot >= NO_LAYER) break;
          if (slot < 0 || slot >= LAND_TEXES) break;
          pass_cells.push_back({{n, slot, BORD_alphatex[i][j][n]}, i, j});
        }
      }
    for_each_key([&](const ter_cell& key, size_t a, size_t b) {
      const int slot = key.key[1], alpha = key.key[2];
      const float m = con.tex_tiles[slot] > 0 ? con.tex_tiles[slot] : 1.0f;
      const float st1[4][2] = {{0, 0}, {0, 1}, {1 / m, 1}, {1 / m, 0}};
      batch_verts.clear();
      batch_index.clear();
      for (size_t c = a; c < b; c++) put_cell(nodes, pass_cells[c].i, pass_cells[c].j, st1, mask_st);
      OGL_bindtex(slot, 1);
      OGL_bindtex(alpha, 2);
      draw_verts(batch_verts, true, &batch_index);
    });
    glDepthMask(dwrite == DWRITE_ON ? GL_TRUE : GL_FALSE);
    OGL_poly_offset(0);
  }
  return 0;
}
