// SCN_CUS-SPEC_draw.cpp -- drawing the custom object instances and the
// auto-generated scenery of the cells in view, and moving the road cars.
#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "FUNCT_local.h"
#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_MAP_PLOT.h"
#include "KL_MAP_TEX.h"
#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"
#include "SCN_CARS.h"
#include "SCN_CUS-SPEC.h"
#include "SCN_PUFFS.h"

// Draws the placed custom objects and the scenery generated from each cell's land use, and moves
// the road cars. A pass through plot_cus_spec marks the custom instances in view and gathers the
// frame's cells, then sends polygons, lines and lights through each_object, and after that draws
// trees, cars and forest layers. Generated items are not stored: their presence and place are
// worked out again from rand_rat and the spe tables, so stages agree only while they share the
// same step and ratio. Drawing the polygons also has effects beyond the picture: it can spawn
// puffs and record in env the solid surface under flt[0].
char mas_inrange[MAS_CAP];
// Set near the start of plot_cus_spec and read while polygons are drawn; nonzero means the second
// texture unit is in use, so a caller drawing single objects depends on its last value.
int lite_mapping;

namespace {

enum {
  TEX_MOVIE = 185,        // the film: 5 x 7 frames of 204 x 146 texels in 1024 x 1024
  MOVIE_COLS = 5,
  MOVIE_FRAMES = 35,
  MOVIE_TURN = 40,        // frames of one turn; the last five hold the final frame
  TEX_TREE_SIDE = 198,
  TEX_FOREST0 = 199,      // forest layers 0 (shadow) .. 5
  FOREST_LAYERS = 6,
  SURF_PAVED = 110,       // surface code of a solid object surface
  LIGHT_SPRITE = 9,
};
constexpr float kMovieW = 204.0f / 1024, kMovieH = 146.0f / 1024;

// Whole degrees of a heading, brought into 0..359 for the sine and cosine
// tables whatever the turns.
int table_degrees(float psi)
{
  // Converting a NaN or an infinity to int is undefined, so such a heading counts as 0.
  if (!std::isfinite(psi)) return 0;
  // fmodf comes before the cast so that even a huge angle fits an int. For -450 it leaves -90,
  // which the next line turns into 270.
  const int d = (int)truncf(fmodf(psi, 360));
  return (d % 360 + 360) % 360;
}

// An object's texture slot, 0 for none: bound when it holds a texture.
void bind_present(int slot, int unit)
{
  if (slot > 0) bind_if_loaded(slot, unit);
}

// mnw.obj_max is the last index in use, not a count, hence the <=.
bool def_ok(int obj) { return obj >= 0 && obj <= mnw.obj_max && obj < OBJ_CAP; }

// Elements of a definition, clipped to the table.
int first_elem(int obj) { return obj_lo_ind[obj] < 0 ? 0 : obj_lo_ind[obj]; }
// The last index is inclusive, so loops run with <=; a definition whose last index is below its
// first has no elements.
int last_elem(int obj) { return obj_hi_ind[obj] < POL_CAP ? obj_hi_ind[obj] : POL_CAP - 1; }

// Sets the unit-2 texture environment to add (night maps) or back to modulate.
void second_unit_mode(GLint mode)
{
  // Without multitexturing the entry point is null and there is no second unit to set.
  if (!p_glActiveTextureARB) return;
  p_glActiveTextureARB(GL_TEXTURE1_ARB);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
  // Texture environment calls act on the active unit, so the first one is made active again for
  // the code that follows.
  p_glActiveTextureARB(GL_TEXTURE0_ARB);
}

// One cell of the auto-generated scenery and where its entries go.
struct cell_struct {
  // Both i + 1 and j + 1 must still be grid nodes, because place reads the opposite corner. lu
  // indexes the spe tables.
  int i, j, lu;
  bool airport;
  // The ratio of entry k, the same for (i, j) and (j, i).
  float r(int k) const { return rand_rat[(unsigned)(i * j + k) % 1000u]; }
  // rx and rz are fractions of the way from node (i, j) to node (i + 1, j + 1): 0.25 in a cell 400
  // wide lies 100 from the first node. The height comes last because it is looked up at the
  // finished x and z.
  void place(float rx, float rz, float* x, float* y, float* z) const
  {
    const float* a = planexyz[i][j];
    const float* c = planexyz[i + 1][j + 1];
    *x = a[0] + (c[0] - a[0]) * rx;
    *z = a[2] + (c[2] - a[2]) * rz;
    *y = hs_h(i, j, *x, *z);
  }
};

// The cells of the auto-generated scenery this frame: inside the terrain's
// window, within set.agdist cells of the viewer, drawn by the terrain, no
// border cell, and of a land use below 97.
int cells_of_frame(cell_struct* out, int cap)
{
  // At most 20 cells each way with the upper bound left out gives 40 by 40 cells, the size of the
  // array in plot_cus_spec; raising this limit means enlarging that array.
  const int d = intlim(set.agdist, 1, 20);
  // The inner limit pulls the terrain window to the viewer's surroundings, the outer one to the
  // grid. With the viewer at 100, d = 20 and a window of 60..150, the cells run from 80 up to but
  // not including 120.
  const int i_lo = intlim(intlim(mnw.i1_plot, mnw.ic_plot - d, mnw.ic_plot + d), 0, REGN_NODES_I - 1);
  const int i_hi = intlim(intlim(mnw.i2_plot, mnw.ic_plot - d, mnw.ic_plot + d), 0, REGN_NODES_I - 1);
  const int j_lo = intlim(intlim(mnw.j1_plot, mnw.jc_plot - d, mnw.jc_plot + d), 0, REGN_NODES_J - 1);
  const int j_hi = intlim(intlim(mnw.j2_plot, mnw.jc_plot - d, mnw.jc_plot + d), 0, REGN_NODES_J - 1);
  int n = 0;
  for (int i = i_lo; i < i_hi; i++)
    for (int j = j_lo; j < j_hi; j++) {
      if (!ter_inrange[i][j] || PLOT_planetex[i][j] >= CELL_BORDER) continue;
      const int use = landuse[i][j];
      // The land use is checked before it indexes tex_of_use, and the result again before it
      // indexes the spe tables.
      if (use < 0 || use >= LAND_USES) continue;
      const int lu = con.tex_of_use[use];
      if (lu < 0 || lu >= LAND_TEXES || n >= cap) continue;
      out[n++] = {i, j, lu, is_apt[i][j] != 0};
    }
  return n;
}

// The definition an object entry shows: one of obj_index1..obj_index2,
// chosen by the same ratio as its chance.
int entry_def(int lu, int k, float r)
{
  // With definitions 10..13 and r = 0.6, 4 * 0.6 = 2.4 is cut to 2 and definition 12 is shown. The
  // choice depends only on cell and entry, so it stays the same from frame to frame.
  const int a = spe.obj_index1[lu][k], b = spe.obj_index2[lu][k];
  return a + (int)truncf((float)(b - a + 1) * r);
}

// Auto-generated objects the last pass placed in the cells of its frame.
int auto_placed = 0;
// The cells, trees and forest patches of each land use the last pass drew.
int wood_cells[LAND_TEXES], wood_trees[LAND_TEXES], wood_patches[LAND_TEXES];

// Draws `fn` for every custom instance in range and every placed auto
// object of the cells; the count of the auto objects in auto_placed.
template <class Fn>
void each_object(const cell_struct* cells, int n, int step, Fn fn)
{
  // Every call starts the count afresh, whichever kind of drawing it does.
  auto_placed = 0;
  if (set.drawobs)
    for (int m = 0; m <= mnw.mas_max && m < MAS_CAP; m++)
      if (mas_inrange[m]) fn(mas_obj[m], mas_xyzpsi[m][0], mas_xyzpsi[m][1], mas_xyzpsi[m][2], mas_xyzpsi[m][3]);
  if (!set.aglevel) return;
  for (int c = 0; c < n; c++) {
    const cell_struct& cl = cells[c];
    // The step thins the entries: 1 at the highest level takes them all, 5 at level 1 takes
    // entries 0, 5, 10 and so on.
    for (int k = 0; k < spe.obj_max[cl.lu] && k < SPEC_ITEMS; k += step) {
      const float r = cl.r(k);
      // Written as a negation so that a NaN chance also skips the entry.
      if (!(r < spe.obj_chance[cl.lu][k])) continue;
      float x, y, z;
      cl.place(spe.obj_rat_x[cl.lu][k], spe.obj_rat_z[cl.lu][k], &x, &y, &z);
      const int def = entry_def(cl.lu, k, r);
      // Only the count depends on this test; fn is called either way and must reject a bad
      // definition itself.
      if (def_ok(def)) auto_placed++;
      fn(def, x, y, z, spe.obj_psi[cl.lu][k]);
    }
  }
}

// The light points of one object instance.
void object_lights(int obj, float x, float y, float z, float psi)
{
  if (!def_ok(obj) || !obj_has_point[obj]) return;
  const int d = table_degrees(psi);
  const float s = lookup_sin[d], c = lookup_cos[d];
  for (int k = first_elem(obj); k <= last_elem(obj); k++) {
    if (pol_typ[k] != POL_POINT) continue;
    // Copies, because set_rgb_from_codes overwrites its arguments and the table has to keep the
    // codes for the next frame.
    float r = pol_nrm_rgb[k][0][0], g = pol_nrm_rgb[k][0][1], b = pol_nrm_rgb[k][0][2];
    // The phase comes from the object's position, not the point's, so points of one object with
    // the same code blink together. A result of 0 means dark in this frame.
    if (!set_rgb_from_codes(x, z, &r, &g, &b)) continue;
    const float* A = pol_xyz[k][0][0];
    // The turn matches glRotatef(psi, 0, -1, 0) in the polygon drawing: at psi 90 a point 10 along
    // the object's x lands 10 along world z. Changing one without the other would part the lights
    // from their objects.
    util_point_lite_draw(x + c * A[0] - s * A[2], y + A[1], z + s * A[0] + c * A[2], r, g, b, 1, 2,
                         obj, obj + k, LIGHT_SPRITE);
  }
}

// One placed forest patch: its four corners on the ground and its cell of
// the forest atlas.
struct forest_patch {
  float x[4], z[4], h[4];
  float st[4][2];
};

// The forest patches of the frame's cells, placed once for all six layers:
// the layers differ only in their lift, shadow shift, texture and state.
int forest_patches(const cell_struct* cells, int n, int step, std::vector<forest_patch>& out)
{
  // clear keeps the vector's storage, so the caller's static vector stops allocating once it has
  // grown large enough.
  out.clear();
  for (int c = 0; c < n; c++) {
    const cell_struct& cl = cells[c];
    if (cl.airport) continue;
    const int lu = cl.lu;
    for (int k = 0; k < spe.for_max[lu] && k < SPEC_FORESTS; k += step) {
      if (!(cl.r(k) < spe.for_chance[lu][k])) continue;
      wood_patches[lu]++;
      const float off = spe.for_offset[lu][k];
      // 2 * ratio - 1 turns 0..1 into -1..1, so an offset of 0.1 with a ratio of 0.75 shifts the
      // patch by 0.05 of the cell. The next line reads the following ratio, which gives z a shift
      // of its own.
      const float cx = spe.for_rat_x[lu][k] + off * (2 * rand_rat[(unsigned)(cl.i + cl.j + k) % 1000u] - 1);
      const float cz = spe.for_rat_z[lu][k] + off * (2 * rand_rat[(unsigned)(cl.i + cl.j + k + 1) % 1000u] - 1);
      float x, y, z;
      cl.place(cx, cz, &x, &y, &z);
      const int typ = spe.for_typ[lu][k];
      // The atlas holds 2 by 2 pictures: the lowest bit of the type picks the column and the next
      // one the row. Type 3 starts at (0.5, 0.5), type 6 at (0, 0.5). Adding 2 before the second
      // remainder keeps negative types in range.
      const float s0 = (float)(((typ % 2) + 2) % 2) * 0.5f, t0 = (float)(((typ / 2) % 2 + 2) % 2) * 0.5f;
      const float corner[4][2] = {{x - 100, z + 100}, {x - 100, z - 100}, {x + 100, z - 100}, {x + 100, z + 100}};
      const float st[4][2] = {{s0, t0}, {s0, t0 + 0.5f}, {s0 + 0.5f, t0 + 0.5f}, {s0 + 0.5f, t0}};
      forest_patch p;
      for (int q = 0; q < 4; q++) {
        p.x[q] = corner[q][0];
        p.z[q] = corner[q][1];
        // Each corner gets its own height, so the patch follows the slope. A corner may lie beyond
        // the cell, yet the height is still asked for with this cell's indices.
        p.h[q] = hs_h(cl.i, cl.j, corner[q][0], corner[q][1]);
        p.st[q][0] = st[q][0];
        p.st[q][1] = st[q][1];
      }
      out.push_back(p);
    }
  }
  return (int)out.size();
}

void forest_layer(const std::vector<forest_patch>& patches, int L)
{
  if (L == 0) {
    OGL_setstate(FOG_ON, 1, LIGHT_OFF, ATEST_OFF, BLEND_ON, DTEST_ON, DWRITE_ON);
  } else {
    OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_ON, BLEND_OFF, DTEST_ON, DWRITE_ON);
  }
  bind_if_loaded(TEX_FOREST0 + L, 1);
  OGL_setcolorINDEX(5, 1);
  float sx = 0, sz = 0;
  if (L == 0) {
    // The shadow falls away from the sun.
    const float h = scn.sm_azi[0] * con.degtorad, cd = cosf(scn.sm_dec[0] * con.degtorad);
    // North is toward -z, so the sun lies along (sin h, -cos h) and the shadow moves the opposite
    // way. With the sun due east and low the shift is 15 toward -x; at 60 degrees up it shrinks to
    // 7.5.
    sx = -15 * sinf(h) * cd;
    sz = 15 * cosf(h) * cd;
  }
  // Layer 0 lies 3 above the ground and layer 5 lies 18 above it.
  const float lift = 3.0f * (float)L + 3;
  glBegin(GL_QUADS);
  glNormal3f(0, 1, 0);
  for (const forest_patch& p : patches)
    for (int q = 0; q < 4; q++) {
      glTexCoord2fv(p.st[q]);
      glVertex3f(p.x[q] + sx, p.h[q] + lift, p.z[q] + sz);
    }
  glEnd();
}

}  // namespace

// ---------------------------------------------------------------------------
// Light codes and the film
// ---------------------------------------------------------------------------

int set_rgb_from_codes(float x, float z, float* r, float* g, float* b)
{
  // The red value doubles as a code, so it is kept before *r is written. A result of 0 tells the
  // caller not to draw the light now.
  const float code = *r;
  if (code < 0) {
    // A flash of a tenth of a second once a second, phased by z.
    const int n = intround(z + 10 * mnw.net_time);
    // With z = 3 the light is lit around 0.7 s, 1.7 s and so on, when the rounded sum is a
    // multiple of 10. The colour is stored negated and is turned positive only when lit.
    if (n % 10 != 0) return 0;
    *r = -*r, *g = -*g, *b = -*b;
    return 1;
  }
  // The codes are compared with a tolerance, so an ordinary red within 0.01 of a code is taken for
  // that code.
  if (fabsf(code - light_pulse_red) < 0.01f) {
    *r = pulse(x);
    *g = *b = 0;
    return 1;
  }
  if (fabsf(code - light_strobe) < 0.01f) {
    *r = *g = *b = 1;
    return intround(x + 10 * mnw.net_time) % 10 == 0 ? 1 : 0;
  }
  if (fabsf(code - light_traffic) < 0.01f) {
    // A cycle of ten seconds: green alone for 0..3, red and green together, which is yellow, for 4
    // and 5, and red for 6..9. A sum of 25 gives 5, so yellow.
    const int n = (int)truncf(mnw.net_time + x) % 10;
    *r = n < 4 ? 0.0f : 1.0f;
    *g = n < 6 ? 1.0f : 0.0f;
    *b = 0;
    return 1;
  }
  // Any other value is a plain colour and passes through unchanged.
  return 1;
}

int movie_frame(float t)
{
  // Three frames a second: t = 12 gives 36, held at frame 34, while t = 14 gives 42, which wraps
  // to frame 2. A negative time leaves a negative remainder and shows frame 0.
  const int f = intround(t * 3) % MOVIE_TURN;
  if (f < 0) return 0;
  return f >= MOVIE_FRAMES ? MOVIE_FRAMES - 1 : f;
}

// ---------------------------------------------------------------------------
// One object
// ---------------------------------------------------------------------------

bool over_solid_surface(int k, float x, float z, float psi, float px, float pz)
{
  // Callers may pass any element index; whatever is not a solid quad is simply not a surface.
  if (k < 0 || k >= POL_CAP || pol_typ[k] != POL_QUAD_SOLID) return false;
  // The point in the object's own axes.
  const float s = sinf(psi * con.degtorad), c = cosf(psi * con.degtorad);
  const float dx = px - x, dz = pz - z;
  // The inverse of the turn used for drawing: at psi 90 a point 10 along world z comes back as 10
  // along the object's x.
  const float ox = dx * c + dz * s, oz = -dx * s + dz * c;
  // A, B, D, C round the quad; inside is on one side of all four edges.
  const float* q[4] = {pol_xyz[k][0][0], pol_xyz[k][0][1], pol_xyz[k][1][1], pol_xyz[k][1][0]};
  // Counting both signs makes the test work for either winding, but it needs a convex quad. Height
  // plays no part, so a point far above the surface counts as over it.
  int pos = 0, neg = 0;
  for (int e = 0; e < 4; e++) {
    const float* a = q[e];
    const float* b = q[(e + 1) % 4];
    const float cr = (b[0] - a[0]) * (oz - a[2]) - (b[2] - a[2]) * (ox - a[0]);
    if (cr > 0) pos++;
    else if (cr < 0) neg++;
    else return false;   // on a side: not on the surface
  }
  return pos == 4 || neg == 4;
}

// Neighbouring elements of the same kind share one glBegin, which batch opens and closes as the
// kind changes.
void plot_an_obj_polys(int obj, float x, float y, float z, float psi)
{
  if (!def_ok(obj) || !(obj_has_poly[obj] || obj_has_strip[obj])) return;
  bind_present(obj_tex1[obj], 1);
  if (lite_mapping) bind_present(obj_tex2[obj], 2);
  glPushMatrix();
  glTranslatef(x, y, z);
  glRotatef(psi, 0, -1, 0);
  GLenum open = 0;
  // 0 stands for no open batch. Matrix changes and texture binds are not allowed between glBegin
  // and glEnd, so batch(0) has to come before them.
  auto batch = [&open](GLenum kind) {
    if (open == kind) return;
    if (open) glEnd();
    if (kind) glBegin(kind);
    open = kind;
  };
  const float s = sinf(psi * con.degtorad), c = cosf(psi * con.degtorad);
  for (int k = first_elem(obj); k <= last_elem(obj); k++) {
    const int t = pol_typ[k];
    const float(*P)[2][3] = pol_xyz[k];
    const float(*T)[2][2] = pol_st[k];
    // Types from POL_TRI upward are single surfaces and negative ones are strips; the rest are
    // passed over here.
    if (t >= POL_TRI) {
      const float* A = P[0][0];
      if (t == POL_QUAD_SOLID && over_solid_surface(k, x, z, psi, flt[0].x, flt[0].z)) {
        // The highest surface under the aircraft carries it.
        const float top = y + A[1];
        // The first hit replaces whatever height was there and later ones can only raise it, so
        // surfaces at 12 and 30 give 30 in either order.
        if (!env.over_obs || top > env.obj_y_top) env.obj_y_top = top;
        env.over_obs = 1;
        env.surf_tex = SURF_PAVED;
      }
      if ((t == POL_QUAD_SMOKE || t == POL_QUAD_SMOKE2) && mnw.puff05) {
        const float* D = P[1][1];
        // The midpoint of opposite corners A and D is the middle of the quad; it is turned below
        // in the same way as the lights.
        const float mx = 0.5f * (A[0] + D[0]), my = 0.5f * (A[1] + D[1]), mz = 0.5f * (A[2] + D[2]);
        // h is corner A's height above the object's origin. A height of 50 gives v = 5, while a
        // height of 8 is held at the lower limit of 1.
        const float h = A[1], v = fltmax2(0.1f * h, 1);
        const float sy = y + my;
        spawn_puff(x + c * mx - s * mz, sy, z + s * mx + c * mz, 0, v, 0, sy, v, 1, fltmax2(h, 30),
                   t == POL_QUAD_SMOKE ? 21 : 0, 1, 0);
      }
      // Without the second unit in use the film is skipped and the element is drawn below as an
      // ordinary quad.
      if (t == POL_QUAD_MOVIE && lite_mapping) {
        batch(0);
        const int f = movie_frame(mnw.elapsed_time);
        // Frames run left to right, then down: frame 12 is column 2 of row 2, starting at about
        // (0.398, 0.285).
        const float s0 = (float)(f % MOVIE_COLS) * kMovieW, t0 = (float)(f / MOVIE_COLS) * kMovieH;
        bind_if_loaded(TEX_MOVIE, 2);
        const float film[4][2] = {{s0, t0}, {s0, t0 + kMovieH}, {s0 + kMovieW, t0 + kMovieH}, {s0 + kMovieW, t0}};
        const float* corner[4] = {P[0][0], P[0][1], P[1][1], P[1][0]};
        const float* own[4] = {T[0][0], T[0][1], T[1][1], T[1][0]};
        glNormal3fv(pol_nrm_rgb[k][0]);
        glBegin(GL_QUADS);
        for (int q = 0; q < 4; q++) {
          if (p_glMultiTexCoord2fvARB) {
            p_glMultiTexCoord2fvARB(GL_TEXTURE0_ARB, own[q]);
            p_glMultiTexCoord2fvARB(GL_TEXTURE1_ARB, film[q]);
          } else {
            glTexCoord2fv(own[q]);
          }
          glVertex3fv(corner[q]);
        }
        glEnd();
        // The film has replaced the object's own second texture, which the elements after it still
        // need.
        bind_present(obj_tex2[obj], 2);
        continue;
      }
      glNormal3fv(pol_nrm_rgb[k][0]);
      if (t == POL_TRI) {
        batch(GL_TRIANGLES);
        OGL_multi_stv(T[0][0]), glVertex3fv(P[0][0]);
        OGL_multi_stv(T[1][1]), glVertex3fv(P[0][1]);
        OGL_multi_stv(T[1][0]), glVertex3fv(P[1][0]);
      } else {
        batch(GL_QUADS);
        // The corners are stored as two pairs, so they are sent as A, B, D, C to go round the
        // quad; storage order would cross it.
        OGL_multi_stv(T[0][0]), glVertex3fv(P[0][0]);
        OGL_multi_stv(T[0][1]), glVertex3fv(P[0][1]);
        OGL_multi_stv(T[1][1]), glVertex3fv(P[1][1]);
        OGL_multi_stv(T[1][0]), glVertex3fv(P[1][0]);
      }
    } else if (t < 0) {
      // Every strip needs its own glBegin, because two strips run together would be joined by
      // stray quads.
      batch(0);
      // The negated type is the number of vertex pairs: -6 means 6 pairs, so 5 quads. The limits
      // ensure at least one quad and keep the index inside the tables.
      const int n = intlim(-t, 2, POL_PAIRS);
      glBegin(GL_QUAD_STRIP);
      for (int m = 0; m < n; m++) {
        glNormal3fv(pol_nrm_rgb[k][m]);
        OGL_multi_stv(T[m][0]), glVertex3fv(P[m][0]);
        OGL_multi_stv(T[m][1]), glVertex3fv(P[m][1]);
      }
      glEnd();
    }
  }
  // The last batch must be closed before glPopMatrix, which is not allowed inside glBegin.
  batch(0);
  glPopMatrix();
}

void plot_an_obj_lines(int obj, float x, float y, float z, float psi)
{
  if (!def_ok(obj) || !obj_has_line[obj]) return;
  glPushMatrix();
  glTranslatef(x, y, z);
  glRotatef(psi, 0, -1, 0);
  glBegin(GL_LINES);
  for (int k = first_elem(obj); k <= last_elem(obj); k++) {
    if (pol_typ[k] != POL_LINE) continue;
    // For a line the first normal slot holds its colour.
    OGL_setcolorRGBA(pol_nrm_rgb[k][0][0], pol_nrm_rgb[k][0][1], pol_nrm_rgb[k][0][2], 1, 0);
    glVertex3fv(pol_xyz[k][0][1]);
    glVertex3fv(pol_xyz[k][0][0]);
  }
  glEnd();
  glPopMatrix();
}

// Finds generated solid surfaces without drawing, so it also works for cells out of view. Step,
// ratio, definition and place must be worked out as in each_object, or the surfaces would not
// match the objects seen.
void auto_surfaces_under(int ci, int cj, float px, float pz)
{
  const int level = intlim(set.aglevel, 0, 5);
  if (!level) return;
  const int step = 6 - level;
  // The neighbouring cells are searched too, since an object placed near an edge can reach into
  // the next cell.
  for (int i = ci - 1; i <= ci + 1; i++)
    for (int j = cj - 1; j <= cj + 1; j++) {
      // The last row and column are left out because place reads the node one further on.
      if (i < 0 || j < 0 || i >= REGN_NODES_I - 1 || j >= REGN_NODES_J - 1) continue;
      if (PLOT_planetex[i][j] >= CELL_BORDER) continue;
      const int use = landuse[i][j];
      if (use < 0 || use >= LAND_USES) continue;
      const int lu = con.tex_of_use[use];
      if (lu < 0 || lu >= LAND_TEXES) continue;
      const cell_struct cl = {i, j, lu, is_apt[i][j] != 0};
      for (int k = 0; k < spe.obj_max[lu] && k < SPEC_ITEMS; k += step) {
        const float r = cl.r(k);
        if (!(r < spe.obj_chance[lu][k])) continue;
        const int obj = entry_def(lu, k, r);
        if (!def_ok(obj)) continue;
        float x, y, z;
        cl.place(spe.obj_rat_x[lu][k], spe.obj_rat_z[lu][k], &x, &y, &z);
        for (int e = first_elem(obj); e <= last_elem(obj); e++) {
          if (!over_solid_surface(e, x, z, spe.obj_psi[lu][k], px, pz)) continue;
          env.over_obs = 1;
          env.obj_y_top = y + pol_xyz[e][0][0][1];
          env.surf_tex = SURF_PAVED;
        }
      }
    }
}

// ---------------------------------------------------------------------------
// Road cars
// ---------------------------------------------------------------------------

void advance_road_cars()
{
  const float prd = mnw.prd;
  // Cars are kept per land use, not per cell, so cells with the same land use show them at the
  // same fractions. Each one runs from point a to the linked point b, with t as its progress from
  // 0 to 1.
  for (int lu = 0; lu < LAND_TEXES; lu++) {
    const int m = intlim(spe.roa_max[lu], 0, SPEC_ITEMS);
    for (int n = 0; n < m; n++) {
      int& a = spe.act_road[lu][n];
      if (a < 0 || a >= m) a = 0;
      int b = spe.roa_sp1[lu][a];
      // A link outside the table makes the car stay at its point, by way of the zero length below.
      if (b < 0 || b >= m) b = a;
      float& t = spe.act_ratio[lu][n];
      const float dx = spe.roa_rat_x[lu][b] - spe.roa_rat_x[lu][a];
      const float dz = spe.roa_rat_z[lu][b] - spe.roa_rat_z[lu][a];
      // The position is taken before t advances, so it belongs to the progress reached in the
      // previous call.
      spe.act_rat_x[lu][n] = spe.roa_rat_x[lu][a] + dx * t;
      spe.act_rat_z[lu][n] = spe.roa_rat_z[lu][a] + dz * t;
      // Ratio differences of 0.3 and 0.4 make a leg of 250 m.
      const float len = 500 * sqrtf(dx * dx + dz * dz);   // m
      // This keeps the division by len below from dividing by zero; the negated form also catches
      // NaN.
      if (!(len > 1e-3f)) {
        // Two points at one place: the car is there already.
        t = 0;
        a = b;
        continue;
      }
      float& psi = spe.act_psi[lu][n];
      const float target = atan2f(dx, dz) * con.radtodeg;
      const float turn = 45 * prd;
      // Wrapping the difference makes the car turn the shorter way: from 350 to 10 it turns by
      // +20, not -340.
      psi += fltlim(wrap180_any(target - psi), -turn, turn);
      psi = wrap360(psi);
      float step = 15 * prd / len;
      // The car slows near both ends of a leg, down to a tenth of its speed at t = 0 and t = 1.
      // The factor does not reach zero there, so the car cannot stall at a point.
      if (t > 0.75f) step *= 1 - 3.6f * (t - 0.75f);
      if (t < 0.25f) step *= 1 + 3.6f * (t - 0.25f);
      t += step;
      if (t > 1) {
        // The excess is carried into the next leg: 1.02 continues at 0.02.
        t -= 1;
        a = b;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The pass
// ---------------------------------------------------------------------------

// Auto-generated objects the last pass drew.
static int auto_drawn = 0;

int cus_spec_auto_objects() { return auto_drawn; }

void cus_spec_auto_woods(int lu, int* cells, int* trees, int* patches)
{
  const bool ok = lu >= 0 && lu < LAND_TEXES;
  *cells = ok ? wood_cells[lu] : 0;
  *trees = ok ? wood_trees[lu] : 0;
  *patches = ok ? wood_patches[lu] : 0;
}

void plot_cus_spec()
{
  static cell_struct cells[(2 * 20) * (2 * 20)];
  OGL_poly_offset(1);
  // Raises the generated lights with the viewer's height: 500 above env.local_y_vp gives a lift of
  // 11.
  const float lift = (con.view_xyz[1] - env.local_y_vp) * 0.02f + 1;
  lite_mapping = scn.lite_rat_on > 0.25f && add_env_avail ? 1 : 0;
  // The range marks have to be taken between this call and set_cone(0) below; each_object relies
  // on them in every stage that follows.
  set_cone(1000);
  for (int m = 0; m <= mnw.mas_max && m < MAS_CAP; m++)
    mas_inrange[m] = in_cone(mas_xyzpsi[m][0], mas_xyzpsi[m][2]) ? 1 : 0;
  set_cone(0);
  const int level = intlim(set.aglevel, 0, 5);
  const int step = 6 - level;
  const int n = level ? cells_of_frame(cells, (int)(sizeof cells / sizeof cells[0])) : 0;

  // Polygons.
  if (lite_mapping) {
    OGL_setstate(FOG_ON, 2, LIGHT_ON, ATEST_ON, BLEND_OFF, DTEST_ON, DWRITE_ON);
    // Adding lets the second texture brighten the first instead of darkening it. The mode is
    // lasting GL state, so it is put back once the polygons are done.
    second_unit_mode(GL_ADD);
  } else {
    OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_ON, BLEND_OFF, DTEST_ON, DWRITE_ON);
  }
  glShadeModel(GL_FLAT);
  glColor4f(1, 1, 1, 1);   // the texture and the lighting give the colour
  each_object(cells, n, step, plot_an_obj_polys);
  auto_drawn = auto_placed;
  if (lite_mapping) second_unit_mode(GL_MODULATE);

  // Lines.
  glShadeModel(GL_SMOOTH);
  OGL_setstate(FOG_ON, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON);
  each_object(cells, n, step, plot_an_obj_lines);

  // Lights.
  if (scn.lite_rat_on > 0) {
    util_point_lite_init(0);
    each_object(cells, n, step, object_lights);
    if (level)
      for (int c = 0; c < n; c++) {
        const cell_struct& cl = cells[c];
        const int lu = cl.lu;
        for (int k = 0; k < spe.lit_max[lu] && k < SPEC_ITEMS; k += step) {
          if (!(cl.r(k) < spe.lit_chance[lu][k])) continue;
          float x, y, z;
          cl.place(spe.lit_rat_x[lu][k], spe.lit_rat_z[lu][k], &x, &y, &z);
          // Built from cell and entry alone, so a light keeps the same seed in every frame.
          const int seed = cl.i + cl.j + k;
          util_point_lite_draw(x, y + spe.lit_y[lu][k] + lift, z, spe.lit_r[lu][k], spe.lit_g[lu][k],
                               spe.lit_b[lu][k], 1, 2, seed, seed, LIGHT_SPRITE);
        }
      }
    util_point_lite_close();
  }

  if (level) {
    // Trees, parked cars and road cars.
    OGL_setstate(FOG_ON, 1, LIGHT_OFF, ATEST_ON, BLEND_OFF, DTEST_ON, DWRITE_ON);
    OGL_setcolorINDEX(5, 1);
    bind_if_loaded(TEX_TREE_SIDE, 1);
    // Trees and cars are drawn with culling off, so their quads show from both sides.
    glDisable(GL_CULL_FACE);
    // All three are cleared here because forest_patches, further down, adds to wood_patches
    // itself.
    memset(wood_cells, 0, sizeof wood_cells);
    memset(wood_trees, 0, sizeof wood_trees);
    memset(wood_patches, 0, sizeof wood_patches);
    // One batch holds all the trees and cars, so nothing called inside the loop may change GL
    // state or open a batch of its own.
    glBegin(GL_QUADS);
    for (int c = 0; c < n; c++) {
      const cell_struct& cl = cells[c];
      if (cl.airport) continue;
      const int lu = cl.lu;
      wood_cells[lu]++;
      float x, y, z;
      for (int k = 0; k < spe.tre_max[lu] && k < SPEC_ITEMS; k += step) {
        if (!(cl.r(k) < spe.tre_chance[lu][k])) continue;
        cl.place(spe.tre_rat_x[lu][k], spe.tre_rat_z[lu][k], &x, &y, &z);
        OGL_tree(x, y, z, spe.tre_typ[lu][k]);
        wood_trees[lu]++;
      }
      for (int k = 0; k < spe.car_max[lu] && k < SPEC_ITEMS; k += step) {
        if (!(cl.r(k) < spe.car_chance[lu][k])) continue;
        cl.place(spe.car_rat_x[lu][k], spe.car_rat_z[lu][k], &x, &y, &z);
        car_spawn(cl.i + cl.j + k, x, y, z, spe.car_psi[lu][k], 0);
      }
      // Road cars have no chance test; every entry the step reaches is shown, at the place
      // advance_road_cars left it.
      for (int k = 0; k < spe.roa_max[lu] && k < SPEC_ITEMS; k += step) {
        cl.place(spe.act_rat_x[lu][k], spe.act_rat_z[lu][k], &x, &y, &z);
        car_spawn(cl.i + cl.j + k, x, y, z, spe.act_psi[lu][k], 1);
      }
    }
    glEnd();
    glEnable(GL_CULL_FACE);

    static std::vector<forest_patch> patches;
    forest_patches(cells, n, step, patches);
    // Drawn from the shadow upward, one texture bind per layer.
    for (int L = 0; L < FOREST_LAYERS; L++) forest_layer(patches, L);
    // Runs once a pass, after the drawing and outside the cell loop; calling it per cell would
    // speed the cars up with the number of cells.
    advance_road_cars();
  }
  OGL_poly_offset(0);
}
